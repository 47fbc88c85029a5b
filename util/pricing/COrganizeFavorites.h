#pragma once
// "Organize Favorites" (dialog 8026): the favourites tree, whose folders are
// created, renamed, moved and deleted and whose entries are moved and
// removed, by buttons, a context menu and drag and drop. Selecting an item
// shows its creation date and, for an entry, the object's botanical name,
// classification and picture. Every change goes to the object database at
// once; a folder's subtree is deleted in one transaction.
//
// The logic holds the tree and what the controls show; the window is shown
// by the installed search views and calls the handlers below.
#include <string>
#include <vector>

#include "platform/PfImage.h"
#include "platform/PfWindow.h"
#include "util/pricing/CFavorites.h"
#include "util/sql/CSql.h"

class COrganizeFavorites {
public:
    enum : int { IDD = 8026, IDOK = 1, IDCANCEL = 2 };
    enum eControl : int {
        kIdcTree = 7274,
        kIdcInfo = 7281,
        kIdcCreateFolder = 7278,
        kIdcRenameFolder = 7280,
        kIdcMoveToFolder = 7279,
        kIdcRemove = 7004,
        kIdcPicture = 7292
    };
    enum eCommand : int { kCmdRename = 2035, kCmdAddFolder = 2036, kCmdDeleteFolder = 2037, kCmdDeleteFavorite = 2038 };
    // The context menu an item offers.
    enum eMenu : int { kMenuNone = 0, kMenuFolder = 7, kMenuFavorite = 8 };
    static constexpr int kPictureWidth = 148;
    static constexpr int kPictureHeight = 162;

    // Opens the connection to the object database; a failure is thrown.
    explicit COrganizeFavorites(PfWindow* parent = nullptr);
    ~COrganizeFavorites();
    COrganizeFavorites(const COrganizeFavorites&) = delete;
    COrganizeFavorites& operator=(const COrganizeFavorites&) = delete;
    // IDOK from Close or Enter, IDCANCEL from Escape (or no window layer).
    int DoModal();

    struct Node {
        int parent = -1;            // -1 at the top
        std::vector<int> children;  // in the tree's order
        std::string label;
        CFavoritesItem item;
        bool expanded = false;
        bool alive = true;
        bool IsFolder() const { return item.GetFolderID() != -1; }
        int Image() const { return IsFolder() ? (expanded ? kImageFolderOpen : kImageFolderClosed) : kImageEntry; }
    };
    // Every node made, removed ones not alive; the top-level folders.
    const std::vector<Node>& Nodes() const { return m_nodes; }
    const std::vector<int>& Tops() const { return m_tops; }
    int GetRoot() const { return m_tops.empty() ? -1 : m_tops.front(); }
    int GetSelected() const { return m_selected; }
    // The node of that folder within node's subtree (node included); -1: none.
    int FindFolder(int node, int folderID) const;
    // The node an entry of that ItemID is; -1: none.
    int FindEntry(int itemID) const;

    // What the controls show.
    std::string m_info;
    PfImage m_picture;
    bool m_createEnabled = false, m_renameEnabled = false, m_moveEnabled = false, m_removeEnabled = false;
    bool m_labelEditing = false;

    // ---- Handlers the window calls ------------------------------------------
    void OnInitDialog();
    void OnSelChanged(int node);
    void OnExpanded(int node, bool expanded);
    // "&Create Folder" and "&Add Folder...": a new folder under the selected one.
    void OnCreateFolder();
    // Whether the label of node may be edited (folders only).
    bool OnBeginLabelEdit(int node);
    // The edit ended; false when the text was refused (an empty name).
    bool OnEndLabelEdit(int node, const std::string& text, bool cancelled);
    // "&Remove" and the menus' Delete: the selected item after asking.
    void OnDelete();
    // "&Move To Folder...": the selected item into a folder the user picks.
    void OnMoveToFolder();
    // Whether node may be dragged (not the root folder: that is told).
    bool OnBeginDrag(int node);
    // The dragged node dropped on target (-1: outside the tree).
    void OnDrop(int node, int target);
    // The menu the context menu over node shows (none over the root); node
    // becomes the selection.
    int OnContextMenu(int node);

    // The window goes: every item's record is freed, children before their folder.
    void ClearTree();

    // Whether folder node may move into target: not into itself or its subtree.
    bool CanMove(int node, int target) const;
    // Moves node into the folder target, in the database and the tree.
    void MoveItem(int node, int target);

    PfWindow* m_parent;
    PfWindow* m_window = nullptr;

private:
    PfWindow* Owner() const { return m_window ? m_window : m_parent; }
    int AddNode(int parent, std::string label, const CFavoritesItem& item);
    void Detach(int node);
    void RemoveSubtree(int node);
    void Warn(const std::string& text) const;
    bool Ask(const std::string& text) const;
    std::string FormatDate(const CSqlDateTime& date) const;
    void ShowEntry(const Node& node);

    CSqlConnection m_connection;
    std::vector<Node> m_nodes;
    std::vector<int> m_tops;
    int m_selected = -1;
};
