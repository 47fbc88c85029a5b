#include "util/dialogs/CHvUIMenu.h"

#include <algorithm>
#include <array>
#include <memory>

#include <wx/menu.h>
#include <wx/treectrl.h>
#include <wx/window.h>

namespace {

wxString wx(const std::string& text)
{
    return wxString::FromUTF8(text);
}

} // namespace

CHvUIMenu::CHvUIMenu(const std::vector<CHvUIMenuItem>* items)
{
    if (items)
        m_items = *items;
}

CHvUIMenu::~CHvUIMenu() = default;

wxMenu* CHvUIMenu::BuildPopup() const
{
    auto* top = new wxMenu();
    std::array<wxMenu*, 256> menus{};
    menus[0] = top;
    for (const HvMenuPlanRow& row : HvMenuPlan(m_items)) {
        const CHvUIMenuItem& item = m_items[static_cast<size_t>(row.item)];
        // An entry deeper than any submenu made so far goes into the
        // nearest menu above it.
        int level = row.level;
        while (level > 0 && !menus[static_cast<size_t>(level)])
            --level;
        wxMenu* into = menus[static_cast<size_t>(level)];
        switch (row.kind) {
        case HvMenuPlanRow::Kind::kSubmenu: {
            auto* sub = new wxMenu();
            into->AppendSubMenu(sub, wx(item.Name()));
            menus[static_cast<size_t>(row.level + 1)] = sub;
            for (size_t deeper = static_cast<size_t>(row.level) + 2; deeper < menus.size(); ++deeper)
                menus[deeper] = nullptr;
            break;
        }
        case HvMenuPlanRow::Kind::kSeparator:
            into->AppendSeparator();
            break;
        case HvMenuPlanRow::Kind::kItem:
            into->Append(item.Id(), wx(item.Name()));
            break;
        }
    }
    return top;
}

const CHvUIMenuItem* CHvUIMenu::displayPopupMenu(int x, int y, wxWindow* owner)
{
    if (!owner)
        return nullptr;
    std::unique_ptr<wxMenu> popup(BuildPopup());
    const int chosen = owner->GetPopupMenuSelectionFromUser(*popup, owner->ScreenToClient(wxPoint(x, y)));
    const CHvUIMenuItem* item = chosen == wxID_NONE ? nullptr : HvMenuChoice(m_items, chosen);
    if (!item)
        return nullptr;
    m_chosen = *item;
    return &*m_chosen;
}

bool CHvUICtlTree::BindTree(wxWindow* parent, int id)
{
    if (!Init(parent, id))
        return false;
    m_tree = dynamic_cast<wxTreeCtrl*>(m_window);
    if (!m_tree)
        return false;
    // Several top-level nodes hang below one hidden root.
    if (!m_tree->HasFlag(wxTR_HIDE_ROOT))
        m_tree->SetWindowStyle(m_tree->GetWindowStyle() | wxTR_HIDE_ROOT);
    return true;
}

bool CHvUICtlTree::init(wxWindow* parent, int id, const std::vector<CHvUIMenuItem>* items)
{
    if (!BindTree(parent, id))
        return false;
    m_items = items ? *items : std::vector<CHvUIMenuItem>();
    m_fromItems = true;
    m_model.clear();
    m_model.buildFromItems(m_items);
    Fill();
    return true;
}

bool CHvUICtlTree::init(wxWindow* parent, int id, const std::vector<std::string>* paths,
                        const std::vector<long>* values)
{
    if (!BindTree(parent, id))
        return false;
    m_items.clear();
    m_fromItems = false;
    m_model.clear();
    if (paths)
        m_model.buildFromPaths(*paths, values);
    Fill();
    return true;
}

void CHvUICtlTree::Fill()
{
    m_nodes.clear();
    m_tree->DeleteAllItems();
    const wxTreeItemId root = m_tree->AddRoot("");
    for (const auto& node : m_model.Roots())
        FillBelow(root.GetID(), *node);
}

void CHvUICtlTree::FillBelow(void* parentItem, const CHvPathTree::Node& node)
{
    const wxTreeItemId item = m_tree->AppendItem(wxTreeItemId(parentItem), wx(node.name));
    m_nodes[item.GetID()] = const_cast<CHvPathTree::Node*>(&node);
    for (const auto& child : node.children)
        FillBelow(item.GetID(), *child);
    if (!node.children.empty())
        m_tree->Expand(item);
}

const CHvPathTree::Node* CHvUICtlTree::SelectedNode() const
{
    if (!m_tree)
        return nullptr;
    const wxTreeItemId selected = m_tree->GetSelection();
    if (!selected.IsOk())
        return nullptr;
    const auto it = m_nodes.find(selected.GetID());
    return it == m_nodes.end() ? nullptr : it->second;
}

const CHvUIMenuItem* CHvUICtlTree::GetCurSel() const
{
    const CHvPathTree::Node* node = SelectedNode();
    if (!node || !m_fromItems || node->data < 0 || node->data >= static_cast<long>(m_items.size()))
        return nullptr;
    return &m_items[static_cast<size_t>(node->data)];
}

long CHvUICtlTree::CurSelData() const
{
    const CHvPathTree::Node* node = SelectedNode();
    return node && !m_fromItems ? node->data : 0;
}

std::string CHvUICtlTree::Path() const
{
    const CHvPathTree::Node* node = SelectedNode();
    return node ? CHvPathTree::Path(node) : std::string();
}

bool CHvUICtlTree::hasChildren() const
{
    const CHvPathTree::Node* node = SelectedNode();
    return node && !node->children.empty();
}

void CHvUICtlTree::deleteCurSel()
{
    CHvPathTree::Node* node = const_cast<CHvPathTree::Node*>(SelectedNode());
    if (!node)
        return;
    const wxTreeItemId selected = m_tree->GetSelection();
    // The tree's item handles of the node and everything below it go first.
    std::vector<const CHvPathTree::Node*> gone{node};
    for (size_t i = 0; i < gone.size(); ++i)
        for (const auto& child : gone[i]->children)
            gone.push_back(child.get());
    for (auto it = m_nodes.begin(); it != m_nodes.end();)
        it = std::find(gone.begin(), gone.end(), it->second) != gone.end() ? m_nodes.erase(it) : std::next(it);
    m_tree->Delete(selected);
    m_model.remove(node);
}

bool CHvUICtlTree::selectPath(const std::string& path)
{
    const CHvPathTree::Node* node = m_model.find(nullptr, path);
    for (const auto& [id, n] : m_nodes)
        if (n == node) {
            m_tree->SelectItem(wxTreeItemId(id));
            return true;
        }
    return false;
}

void CHvUICtlTree::Released()
{
    m_tree = nullptr;
    m_nodes.clear();
}
