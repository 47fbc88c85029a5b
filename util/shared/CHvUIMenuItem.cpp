#include "util/shared/CHvUIMenuItem.h"

#include <algorithm>

namespace {

constexpr int kLevels = 256;

int placed(int level)
{
    return std::clamp(level, 0, kLevels - 1);
}

} // namespace

std::vector<HvMenuPlanRow> HvMenuPlan(const std::vector<CHvUIMenuItem>& items)
{
    std::vector<HvMenuPlanRow> plan;
    for (size_t i = 0; i < items.size(); ++i) {
        HvMenuPlanRow row;
        row.item = static_cast<int>(i);
        row.level = placed(items[i].Level());
        const bool heads = i + 1 < items.size() && placed(items[i + 1].Level()) > row.level;
        if (heads)
            row.kind = HvMenuPlanRow::Kind::kSubmenu;
        else if (items[i].Name().empty())
            row.kind = HvMenuPlanRow::Kind::kSeparator;
        plan.push_back(row);
    }
    return plan;
}

const CHvUIMenuItem* HvMenuChoice(const std::vector<CHvUIMenuItem>& items, int chosen)
{
    if (chosen == 0)
        return nullptr;
    auto it = std::find_if(items.begin(), items.end(), [&](const CHvUIMenuItem& item) { return item.Id() == chosen; });
    return it == items.end() ? nullptr : &*it;
}

void HvSplitPath(const std::string& path, std::string& head, std::string& tail)
{
    const size_t slash = path.find('/');
    if (slash == std::string::npos) {
        head = path;
        tail.clear();
        return;
    }
    head = path.substr(0, slash);
    tail = path.substr(slash + 1);
}

CHvPathTree::Node* CHvPathTree::append(Node* parent, const std::string& name, long data)
{
    auto node = std::make_unique<Node>();
    node->name = name;
    node->data = data;
    node->parent = parent;
    Node* made = node.get();
    siblings(parent).push_back(std::move(node));
    return made;
}

CHvPathTree::Node* CHvPathTree::MatchSibling(const std::vector<std::unique_ptr<Node>>& level, const std::string& name)
{
    // Exact and case-sensitive, the first of the siblings in their order.
    auto it = std::find_if(level.begin(), level.end(), [&](const auto& n) { return n->name == name; });
    return it == level.end() ? nullptr : it->get();
}

CHvPathTree::Node* CHvPathTree::findDeepest(Node* start, const std::string& path, Node*& deepest, std::string& head,
                                            std::string& tail) const
{
    deepest = start;
    HvSplitPath(path, head, tail);
    const std::vector<std::unique_ptr<Node>>* level = start ? &start->children : &m_roots;
    // A path starting with "/" names a root without a name; only a path that
    // is empty as a whole matches nothing.
    if (path.empty())
        return nullptr;
    for (;;) {
        Node* matched = MatchSibling(*level, head);
        if (!matched)
            return nullptr;
        if (tail.empty())
            return matched;
        deepest = matched;
        const std::string rest = tail;
        HvSplitPath(rest, head, tail);
        level = &matched->children;
    }
}

CHvPathTree::Node* CHvPathTree::find(Node* start, const std::string& path) const
{
    Node* deepest = nullptr;
    std::string head, tail;
    return findDeepest(start, path, deepest, head, tail);
}

CHvPathTree::Node* CHvPathTree::addItem(Node* start, const std::string& path)
{
    Node* deepest = nullptr;
    std::string head, tail;
    if (path.empty() || findDeepest(start, path, deepest, head, tail))
        return nullptr;
    Node* current = deepest;
    while (!tail.empty()) {
        current = append(current, head, 0);
        const std::string rest = tail;
        HvSplitPath(rest, head, tail);
    }
    return append(current, head, 0);
}

void CHvPathTree::remove(Node* node)
{
    if (!node)
        return;
    auto& list = siblings(node->parent);
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& n) { return n.get() == node; }), list.end());
}

std::vector<CHvPathTree::Node*> CHvPathTree::buildFromPaths(const std::vector<std::string>& paths,
                                                            const std::vector<long>* values)
{
    std::vector<Node*> made;
    for (size_t i = 0; i < paths.size(); ++i) {
        Node* node = addItem(nullptr, paths[i]);
        if (!node)
            continue;
        node->data = values && i < values->size() ? (*values)[i] : 0;
        made.push_back(node);
    }
    return made;
}

std::vector<CHvPathTree::Node*> CHvPathTree::buildFromItems(const std::vector<CHvUIMenuItem>& items)
{
    std::vector<Node*> made;
    if (items.empty())
        return made;
    // The node recorded for each level: every entry goes under the node
    // recorded for the first entry's level, an entry records itself for its
    // own level when the next one is deeper, and level 1 starts again at the
    // roots. With levels 1 and 2 this is the two-level tree.
    std::vector<Node*> record(kLevels, nullptr);
    const size_t first = static_cast<size_t>(placed(items.front().Level()));
    for (size_t i = 0; i < items.size(); ++i) {
        const int level = placed(items[i].Level());
        if (level == 1)
            record[1] = nullptr;
        Node* node = append(record[first], items[i].Name(), static_cast<long>(i));
        made.push_back(node);
        if (i + 1 < items.size() && placed(items[i + 1].Level()) > level)
            record[static_cast<size_t>(level)] = node;
    }
    return made;
}

std::string CHvPathTree::Path(const Node* node)
{
    std::string path;
    for (const Node* n = node; n; n = n->parent)
        path = n->parent ? "/" + n->name + path : n->name + path;
    return path;
}
