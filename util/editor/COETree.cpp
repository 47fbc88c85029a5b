#include "util/editor/COETree.h"

#include <algorithm>

struct COETreeStore::Item {
    OETreeItem parent = 0;
    std::vector<OETreeItem> children;
    std::string text;
    int image = 0;
    bool askChildren = false;
    bool hasChildren = false;
    bool expanded = false;
    bool deleted = false;
    CategoryNodeInfo* node = nullptr;
};

COETreeStore::COETreeStore() = default;
COETreeStore::~COETreeStore() = default;

COETreeStore::Item* COETreeStore::At(OETreeItem item) const
{
    if (item == 0 || item > m_items.size())
        return nullptr;
    Item* it = m_items[item - 1].get();
    return it->deleted ? nullptr : it;
}

OETreeItem COETreeStore::InsertItem(OETreeItem parent, OETreeItem after, const std::string& text, int image,
                                    bool askChildren)
{
    Item* p = At(parent);
    if (parent && !p)
        return 0;
    std::vector<OETreeItem>& siblings = p ? p->children : m_roots;
    auto item = std::make_unique<Item>();
    item->parent = parent;
    item->text = text;
    item->image = image;
    item->askChildren = askChildren;
    m_items.push_back(std::move(item));
    const OETreeItem handle = m_items.size();
    auto at = siblings.end();
    if (after == kFirst)
        at = siblings.begin();
    else if (after != kLast) {
        auto found = std::find(siblings.begin(), siblings.end(), after);
        if (found != siblings.end())
            at = found + 1;
    }
    siblings.insert(at, handle);
    return handle;
}

void COETreeStore::DeleteItem(OETreeItem item)
{
    Item* it = At(item);
    if (!it)
        return;
    while (!it->children.empty())
        DeleteItem(it->children.back());
    std::vector<OETreeItem>& siblings = it->parent ? At(it->parent)->children : m_roots;
    siblings.erase(std::find(siblings.begin(), siblings.end(), item));
    it->deleted = true;
    if (m_selected == item)
        m_selected = 0;
}

OETreeItem COETreeStore::GetChildItem(OETreeItem item) const
{
    if (item == 0)
        return m_roots.empty() ? 0 : m_roots.front();
    const Item* it = At(item);
    return it && !it->children.empty() ? it->children.front() : 0;
}

OETreeItem COETreeStore::GetNextSiblingItem(OETreeItem item) const
{
    const Item* it = At(item);
    if (!it)
        return 0;
    const std::vector<OETreeItem>& siblings = it->parent ? At(it->parent)->children : m_roots;
    auto found = std::find(siblings.begin(), siblings.end(), item);
    return found + 1 < siblings.end() ? *(found + 1) : 0;
}

OETreeItem COETreeStore::GetParentItem(OETreeItem item) const
{
    const Item* it = At(item);
    return it ? it->parent : 0;
}

std::string COETreeStore::GetItemText(OETreeItem item) const
{
    const Item* it = At(item);
    return it ? it->text : std::string();
}

void COETreeStore::SetItemText(OETreeItem item, const std::string& text)
{
    if (Item* it = At(item))
        it->text = text;
}

int COETreeStore::GetItemImage(OETreeItem item) const
{
    const Item* it = At(item);
    return it ? it->image : -1;
}

void COETreeStore::SetItemImage(OETreeItem item, int image)
{
    if (Item* it = At(item))
        it->image = image;
}

CategoryNodeInfo* COETreeStore::GetItemData(OETreeItem item) const
{
    const Item* it = At(item);
    return it ? it->node : nullptr;
}

void COETreeStore::SetItemData(OETreeItem item, CategoryNodeInfo* node)
{
    if (Item* it = At(item))
        it->node = node;
}

void COETreeStore::SetHasChildren(OETreeItem item)
{
    if (Item* it = At(item))
        it->hasChildren = true;
}

bool COETreeStore::HasChildrenMark(OETreeItem item) const
{
    const Item* it = At(item);
    return it && (it->askChildren || it->hasChildren || !it->children.empty());
}

void COETreeStore::Expand(OETreeItem item)
{
    if (Item* it = At(item))
        it->expanded = true;
}

bool COETreeStore::IsExpanded(OETreeItem item) const
{
    const Item* it = At(item);
    return it && it->expanded;
}

void COETreeStore::SelectItem(OETreeItem item)
{
    m_selected = At(item) ? item : 0;
}

OETreeItem COETreeStore::GetSelectedItem() const { return m_selected; }

void COETreeStore::EnsureVisible(OETreeItem item)
{
    if (At(item))
        m_visible = item;
}
