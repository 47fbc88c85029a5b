#pragma once
// The Symbol Explorer's library folder tree as a model without a window
// toolkit: the file system from its one root "/", reduced to folders and
// symbol library files, enumerated lazily, and the file operations on
// libraries (new, rename, copy into the symbol folder, delete to the trash).
//
// The namespace: folders and regular files (or links to them) only; names
// beginning with a dot are hidden; a folder is never entered twice on one
// path (link loops). The order is folders first, then names not regarding
// case. Paths are compared exactly (two names differing in case are two
// files); only extensions are compared without case.
//
// Everything the user is told or asked goes through KtSymTreeHost; the
// presenter shows the model's items and calls the operations on the user's
// input.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A tree item: 0 is none.
using KtSymTreeItem = int;

struct KtSymTreeNode {
    enum class Kind { Root, Folder, Library, NewLibrary };
    Kind kind = Kind::Folder;
    KtSymTreeItem parent = 0;
    std::vector<KtSymTreeItem> children;
    // The label: the display form of the name (valid UTF-8, at most 256
    // characters); "/" for the root.
    std::string text;
    // The whole path as bytes (the item data); empty for a new library item
    // whose name is being typed.
    std::string path;
    int image = 0;
    int selectedImage = 0;
    bool childrenIndicator = false;
    bool expandedOnce = false;
    bool expanded = false;
    bool HasData() const { return kind != Kind::NewLibrary; }
};

// The messages of the tree.
struct KtSymTreeMsg {
    static constexpr int kNotFound = 9645;        // "Unable to locate the Current Symbol Library."
    static constexpr int kCantCreate = 9646;      // "Unable to create '%s'."
    static constexpr int kCantRename = 9647;      // "Unable to rename to '%s'."
    static constexpr int kNewLibrary = 9650;      // "New Library"
    static constexpr int kInvalidChars = 9653;    // "Invalid character(s) in filename"
    static constexpr int kCantReadSymbol = 8738;  // "Unable to read symbol (%s) from library file."
    static constexpr int kAskDelete = 9654;       // the delete question naming the companions
    static constexpr int kAskDeleteNoTrash = 9655; // the second question when there is no trash
    static constexpr int kCantDelete = 9656;      // a delete that failed; every file is kept
    static constexpr int kAskReplace = 9657;      // a copy would replace a file
    static constexpr int kCantCopy = 9658;        // a copy that failed
    static constexpr int kCompanionKept = 9659;   // a companion that could not follow a rename
};

// What the tree asks of the dialog and the program.
class KtSymTreeHost {
public:
    virtual ~KtSymTreeHost() = default;
    // Shows message id (with its one %s argument) in an error box.
    virtual void ShowMessage(int id, const std::string& arg) = 0;
    // Asks message id with Yes and No; true for Yes.
    virtual bool Ask(int id, const std::string& arg) = 0;
    // The message's text (for "New Library").
    virtual std::string MessageText(int id) = 0;
    // The settings `DefaultSymbolLibrary` and `PathSymbol`; SetCurrentLibrary
    // writes through and updates the status bar.
    virtual std::string CurrentLibrary() = 0;
    virtual void SetCurrentLibrary(const std::string& path) = 0;
    virtual std::string SymbolFolder() = 0;
    // Moves path to the desktop's trash. Answers 1 when moved, 0 when there
    // is no trash for it (nothing moved), -1 on another failure.
    virtual int MoveToTrash(const std::string& path);
    // Whether the application flag 0x800000 is set.
    virtual bool CdRomFlag() { return false; }
    // Whether path lies on a CD-ROM (an iso9660 or udf mount).
    virtual bool IsOnCdRom(const std::string& path);
};

// The program's host: messages by CAD_MsgBox (owner: the dialog's window
// handle, may be null), settings by KtIni, the trash by GIO.
std::unique_ptr<KtSymTreeHost> KtSymTreeMakeAppHost(void* ownerWindow);

class KtSymTree {
public:
    // Names, paths and depths beyond these are not followed.
    static constexpr int kMaxDisplayChars = 256;
    static constexpr int kMaxDepth = 4096;

    explicit KtSymTree(KtSymTreeHost& host);
    ~KtSymTree();
    KtSymTree(const KtSymTree&) = delete;
    KtSymTree& operator=(const KtSymTree&) = delete;

    // ---- Items
    void DeleteAllItems();
    KtSymTreeItem Root() const { return m_root; }
    // The item's node, or nullptr for none or a deleted item.
    const KtSymTreeNode* Node(KtSymTreeItem item) const;
    KtSymTreeItem Selected() const { return m_selected; }
    void Select(KtSymTreeItem item);
    // The user expands an item: enumerated on its first expansion.
    void Expand(KtSymTreeItem item);
    // Collapses; discard deletes its children and forgets the enumeration.
    void Collapse(KtSymTreeItem item, bool discard);
    void DeleteItem(KtSymTreeItem item);
    // The item marked as current library (image 0), or 0.
    KtSymTreeItem CurrentLibraryItem() const { return m_current; }
    void ForgetCurrentLibraryItem() { m_current = 0; }
    // Changes whenever items change; the presenter redraws then.
    uint64_t Revision() const { return m_revision; }

    // ---- Building
    // Rebuilds the whole tree from "/" with the path's folders enumerated
    // and expanded and selects the item of the path (9645 when a path is
    // given and not found; the root's first level is shown then).
    KtSymTreeItem FillLibraryTree(const std::string& path, const std::string& extension = "slb");
    // Inserts the children of the item's folder (folders, and files ending
    // in "." + extension), sorted.
    void ExpandLibraryFolder(KtSymTreeItem item);
    // The item whose path equals path exactly, among items enumerated so
    // far (from start, or the root).
    KtSymTreeItem FindTreeItemByPath(const std::string& path, KtSymTreeItem start = 0);
    // Marks the current library item (the old one gets image 2 back).
    void MarkCurrentLibraryItem(KtSymTreeItem item);
    // The item's path (forParsing) or label; false for none or an item
    // without data.
    bool GetTreeItemPath(KtSymTreeItem item, bool forParsing, std::string& out) const;

    // ---- Label editing
    // Whether the label of item may be edited: a library file, or a new
    // library item that is not the root.
    bool CanEditLabel(KtSymTreeItem item) const;
    // The typed text of an ended label edit; accepted false when it was
    // discarded. For a library: renames; for a new library item: creates.
    // The item the edit ended on remains or is deleted; the result is true
    // when a file was created or renamed.
    bool EndLabelEdit(KtSymTreeItem item, const std::string& text, bool accepted);

    // ---- File operations
    // Inserts a new library item "New Library" under the selected folder
    // (or the selected library's folder); the item whose label the presenter
    // edits next, or 0.
    KtSymTreeItem NewLibraryItem();
    // Deletes the selected library to the trash after asking (naming its
    // companions "SIS", "SIM", "SIL"); without a trash a second question
    // before deleting. A failure keeps every file. True when deleted.
    bool DeleteLibraryFile();
    // Copies the selected library (and its companions) into `PathSymbol`,
    // asking before it replaces a file, through the atomic file.
    bool CopyLibraryToSymbolFolder();
    // Whether entry 772 shows: the selected library's folder is not
    // `PathSymbol`'s.
    bool CanCopyToSymbolFolder() const;
    // The entries of the menu of item (a right click selects it first): for
    // a library file 770 "make current" (the default entry), 772 "copy into
    // the symbol folder" when CanCopyToSymbolFolder holds for it, a
    // separator (id 0), 771 "rename" and 773 "delete"; none for any other
    // item (the desktop's own menus of other items have no counterpart
    // here).
    struct MenuEntry {
        int id = 0;
        bool isDefault = false;
    };
    std::vector<MenuEntry> LibraryItemContextMenu(KtSymTreeItem item);
    // The folder of a mount that came or went is enumerated again.
    void RefreshDriveItem(const std::string& mountPath);

    // Whether name is a library name (ends in ".slb", not regarding case).
    static bool HasExtension(const std::string& name, const std::string& extension);
    // Whether the folder holds a regular file with the extension.
    static bool FolderHasMatchingFile(const std::string& folder, const std::string& extension);
    // The display form of a name: valid UTF-8 (invalid bytes shown as
    // U+FFFD), cut to 256 characters at a character.
    static std::string DisplayName(const std::string& bytes);
    // Whether a typed name holds a character a library name may not have
    // (< > : " / \ | * ?) or is "." or "..".
    static bool HasInvalidCharacters(const std::string& name);
    // The name with ".slb" added unless it ends in ".slb" (case ignored),
    // for a new library also when it has another extension.
    static std::string LibraryFileName(const std::string& typed);
    // The companions of a library path: the path with its extension
    // replaced by "SIS", "SIM", "SIL".
    static std::vector<std::string> Companions(const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
    KtSymTreeHost& m_host;
    KtSymTreeItem m_root = 0;
    KtSymTreeItem m_selected = 0;
    KtSymTreeItem m_current = 0;
    uint64_t m_revision = 0;
};
