#pragma once
// A popup menu built from a levelled list, answering the chosen entry, and a
// tree control filled from such a list or from slash-separated paths,
// answering the selected entry or its path. The hierarchy rules are
// CHvUIMenuItem's and CHvPathTree's.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "util/dialogs/CHvUICtl.h"
#include "util/shared/CHvUIMenuItem.h"

class wxMenu;
class wxTreeCtrl;

class CHvUIMenu {
public:
    explicit CHvUIMenu(const std::vector<CHvUIMenuItem>* items);
    ~CHvUIMenu();
    CHvUIMenu(const CHvUIMenu&) = delete;
    CHvUIMenu& operator=(const CHvUIMenu&) = delete;

    // Shows the popup at (x, y) on the screen for owner and waits for the
    // choice: a copy of the chosen entry, kept by this menu until the next
    // choice; null when nothing was chosen.
    const CHvUIMenuItem* displayPopupMenu(int x, int y, wxWindow* owner);
    // The popup as it would be shown (owned by the caller).
    wxMenu* BuildPopup() const;

private:
    std::vector<CHvUIMenuItem> m_items;
    std::optional<CHvUIMenuItem> m_chosen;
};

class CHvUICtlTree : public CHvUICtl {
public:
    // Binds tree control id of parent and builds it from a list whose levels
    // start at 1; false when there is no such tree control.
    bool init(wxWindow* parent, int id, const std::vector<CHvUIMenuItem>* items);
    // Binds and builds from paths, each new node with its value (0 without
    // values or where they run out).
    bool init(wxWindow* parent, int id, const std::vector<std::string>* paths, const std::vector<long>* values);

    // The selected node's entry (list-built trees), null without a selection.
    const CHvUIMenuItem* GetCurSel() const;
    // The selected node's value (path-built trees), 0 without a selection.
    long CurSelData() const;
    // The selected node's path from the root, "" without a selection.
    std::string Path() const;
    bool hasChildren() const;
    // Deletes the selected node with everything below it.
    void deleteCurSel();
    // Selects the node of path; false when there is none.
    bool selectPath(const std::string& path);
    wxTreeCtrl* Tree() const { return m_tree; }
    int ItemCount() const { return static_cast<int>(m_nodes.size()); }

protected:
    void Released() override;

private:
    bool BindTree(wxWindow* parent, int id);
    void Fill();
    void FillBelow(void* parentItem, const CHvPathTree::Node& node);
    const CHvPathTree::Node* SelectedNode() const;

    wxTreeCtrl* m_tree = nullptr;
    CHvPathTree m_model;
    std::vector<CHvUIMenuItem> m_items;
    bool m_fromItems = false;
    std::map<void*, CHvPathTree::Node*> m_nodes;
};
