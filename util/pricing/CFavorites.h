#pragma once
// Favourites: a tree of folders (table Favorites) holding entries that name a
// catalogue object and maybe one of its pictures (FavoritesDetail), and the
// small dialogs that file an object into a folder ("Add To Favorites"), name
// a new folder ("Create New Folder"), pick a folder ("Browse for Folder")
// and pick an entry ("Select Favorite"). Their windows are shown by the
// installed search views and call the handlers below; the logic has no
// toolkit.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/PfGdiTypes.h"
#include "platform/PfWindow.h"
#include "util/sql/CSql.h"

// What a tree item of the favourites trees stands for: a folder (FolderID
// set) or an entry (ObjectID, PictureID, ItemID set); -1 where unset.
class CFavoritesItem {
public:
    int32_t GetFolderID() const { return m_folderID; }
    void SetFolderID(int32_t id) { m_folderID = id; }
    int32_t GetObjectID() const { return m_objectID; }
    void SetObjectID(int32_t id) { m_objectID = id; }
    int32_t GetPictureID() const { return m_pictureID; }
    void SetPictureID(int32_t id) { m_pictureID = id; }
    int32_t GetItemID() const { return m_itemID; }
    void SetItemID(int32_t id) { m_itemID = id; }

private:
    int32_t m_folderID = -1;
    int32_t m_objectID = -1;
    int32_t m_pictureID = -1;
    int32_t m_itemID = -1;
};

// The images of bitmap 3002 the trees show.
enum eFavoritesImage : int { kImageFolderClosed = 0, kImageFolderOpen = 1, kImageEntry = 2 };

// One item of a favourites tree, in the order the tree shows them (a parent
// before its children, children in their order).
struct CFavoritesNode {
    int parent = -1; // index of the parent node; -1 at the root
    std::string label;
    CFavoritesItem item;
    bool bold = false;
    bool hasChildren = false;
    bool expanded = false;
    bool IsFolder() const { return item.GetFolderID() != -1; }
    int Image() const { return IsFolder() ? (expanded ? kImageFolderOpen : kImageFolderClosed) : kImageEntry; }
};

// The favourites tree of one dialog.
class CFavoritesTree {
public:
    std::vector<CFavoritesNode> m_nodes;
    int m_selected = -1; // node index; -1: none

    // Reads the folders (and, with entries, each folder's entries labelled
    // by the naming choice showAs: 0 common, 1 botanical, 2 Spanish name,
    // anything else empty). Every folder is shown once, under the first
    // parent met from a top-level folder; folders that no top-level folder
    // reaches (a cycle of parents, a parent that does not exist) are not
    // shown. Then the first top-level folder is expanded and selected. A
    // database failure is thrown; the tree keeps what was read.
    void LoadChildren(CSqlConnection& connection, bool withEntries, int showAs);
    // Adds a folder as the last child of parent (a node index).
    int AddFolder(int parent, int folderID, const std::string& name);
    // The FolderID of the selected node when it is a folder, else -1.
    int SelectedFolderID() const;
    // A folder expanded or collapsed: its image follows.
    void SetExpanded(int node, bool expanded);
    void Clear();
};

class CAddToFavorites {
public:
    enum : int { IDD = 8024, IDOK = 1, IDCANCEL = 2 };
    enum eControl : int { kIdcTree = 7274, kIdcAddFolder = 7275, kIdcCommonName = 7276 };

    // Opens the connection to the object database; a failure is thrown.
    explicit CAddToFavorites(PfWindow* parent);

    void SetObjectID(int id) { m_objectID = id; }
    void SetPictureID(int id) { m_pictureID = id; }
    int GetNewItemID() const { return m_newItemID; }
    int GetObjectID() const { return m_objectID; }

    CFavoritesTree m_tree;
    std::string m_commonName; // what control 7276 shows
    bool m_okEnabled = true;

    // ---- Handlers the window calls -------------------------------------------
    void OnInitDialog();
    // "Add Folder": asks for a name and adds the folder under the selected one.
    void OnAddFolder();
    // IDOK when the object was filed, none to stay open.
    std::optional<int> OnOK();
    int DoModal();

    PfWindow* m_parent;
    PfWindow* m_window = nullptr;

private:
    PfWindow* Owner() const { return m_window ? m_window : m_parent; }
    void Refuse(unsigned text);
    int Insert(int folderID, bool withPicture);
    CSqlConnection m_connection;
    int m_objectID = -1;
    int m_pictureID = -1;
    int m_newItemID = -1;
};

class CCreateNewFavoritesFolder {
public:
    enum : int { IDD = 8025, IDOK = 1, IDCANCEL = 2 };
    enum eControl : int { kIdcName = 7277 };
    // A folder name holds at most this many characters.
    static constexpr size_t kNameLimit = 120;

    explicit CCreateNewFavoritesFolder(PfWindow* parent);

    void SetParentID(int id) { m_parentID = id; }
    void SetFolderName(const std::string& name) { m_folderName = name; }
    std::string& GetFolderName() { return m_folderName; }

    std::string m_text; // what the edit holds
    bool m_okEnabled = false;

    void OnInitDialog();
    // The edit changed: OK is enabled exactly when it is not empty.
    void OnTextChanged(const std::string& text);
    // IDOK with the name taken, none to stay open (a sibling of that name).
    std::optional<int> OnOK();
    int DoModal();

    PfWindow* m_parent;
    PfWindow* m_window = nullptr;
    // Set when OK was refused: the edit takes the focus again.
    bool m_focusName = false;

private:
    PfWindow* Owner() const { return m_window ? m_window : m_parent; }
    CSqlConnection m_connection;
    int m_parentID = -1;
    std::string m_folderName;
};

class CFavoritesBrowse {
public:
    enum : int { IDD = 8027, IDOK = 1, IDCANCEL = 2 };
    enum eControl : int { kIdcPrompt = 7079, kIdcTree = 7274 };

    explicit CFavoritesBrowse(PfWindow* parent);

    void SetTitle(const char* title) { m_title = title ? title : ""; }
    void SetMessage(const char* text) { m_message = text ? text : ""; }
    void SetPlacement(PfPoint point) { m_placement = point; }
    void UseThinBorder(bool thin) { m_thinBorder = thin; }
    int GetFolderID() const { return m_folderID; }

    const std::string& Title() const { return m_title; }
    // The prompt shown: the given one, or the default text.
    std::string Prompt() const;
    PfPoint Placement() const { return m_placement; }
    bool HasPlacement() const { return m_placement.x != -1 || m_placement.y != -1; }
    bool ThinBorder() const { return m_thinBorder; }

    CFavoritesTree m_tree;

    void OnInitDialog();
    // IDOK with the chosen folder, none to stay open (no folder selected).
    std::optional<int> OnOK();
    int DoModal();

    PfWindow* m_parent;
    PfWindow* m_window = nullptr;

private:
    PfWindow* Owner() const { return m_window ? m_window : m_parent; }
    CSqlConnection m_connection;
    int m_folderID = -1;
    std::string m_title;
    std::string m_message;
    PfPoint m_placement{-1, -1};
    bool m_thinBorder = false;
};

class CSelectFavorite {
public:
    enum : int { IDD = 8028, IDOK = 1, IDCANCEL = 2 };
    enum eControl : int { kIdcTree = 7274 };

    explicit CSelectFavorite(PfWindow* parent);

    int GetObjectID() const { return m_objectID; }
    int GetPictureID() const { return m_pictureID; }

    CFavoritesTree m_tree;

    void OnInitDialog();
    // IDOK with the chosen entry, none to stay open.
    std::optional<int> OnOK();
    int DoModal();

    PfWindow* m_parent;
    PfWindow* m_window = nullptr;

private:
    PfWindow* Owner() const { return m_window ? m_window : m_parent; }
    CSqlConnection m_connection;
    int m_objectID = -1;
    int m_pictureID = -1;
};
