#pragma once
// The Symbol Explorer's rules, free of any window toolkit: the tab rows and
// the one explorer state of the process, which buttons are enabled, how a
// library and a symbol become current, what the keys do, how a run ends, the
// layout and splitter arithmetic, and the settings stored between runs. The
// dialog window (core/dialogs) presents them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Dialog 93 and its control ids (also the wx window ids of its layout).
inline constexpr int kSymExpDialog = 93;
inline constexpr int kSymExpHelpId = 93;
inline constexpr int kSymExpCommandId = 253;
inline constexpr int kSymExpTabControl = 2851;
inline constexpr int kSymExpSymbolTree = 3827;
inline constexpr int kSymExpDrawingsTree = 2841;
inline constexpr int kSymExpList = 2843;
inline constexpr int kSymExpClose = 1;
inline constexpr int kSymExpEscape = 2;
inline constexpr int kSymExpSetCurrent = 2849;
inline constexpr int kSymExpEditFields = 2836;
inline constexpr int kSymExpDelete = 2840;
inline constexpr int kSymExpImport = 3080;
inline constexpr int kSymExpToolbar = 2852;
inline constexpr int kSymExpStatusBar = 2850;
inline constexpr int kSymExpNewLibrary = 2848;
inline constexpr int kSymExpStyleIcons = 2845;
inline constexpr int kSymExpStyleList = 2846;
inline constexpr int kSymExpStyleDetails = 2844;
inline constexpr int kSymExpSelectAll = 781;
inline constexpr int kSymExpListSetCurrent = 780;

// The application flag that refuses libraries on optical discs.
inline constexpr uint32_t kSymExpAppFlagNoOptical = 0x800000;

// The list's view styles as stored under "Style".
enum KtSymExpStyle : int {
    kSymExpStyleIconView = 0,
    kSymExpStyleDetailsView = 1,
    kSymExpStyleSmallIconView = 2,
    kSymExpStyleListView = 3,
};

// One tab of the explorer: its constant part and what changes during a run.
struct SymExpTab {
    int textId;          // message id of the tab's text
    int treeId;          // its tree control
    int listId;          // the list it fills
    int folderSetting;   // program setting of its folder
    int librarySetting;  // program setting of the current library
    const char* extension; // up to 4 characters; empty on the Drawings tab
    // Changing during a run: the tree item marked as current library (an
    // opaque handle of the presenter, 0 for none), the image the current
    // list item had before it was marked, and that item.
    intptr_t currentTreeItem = 0;
    int savedImage = -1;
    int currentListItem = -1;
};

// The one explorer state of the process; the explorer is modal and serves
// one run at a time.
struct KtSymExpState {
    SymExpTab tabs[2];
    int selectedTab = 0; // kept from one run to the next
    int activeRow = 0;
    bool running = false; // a run is open: a second start is refused
    bool libraryChanged = false;
    bool currentLibraryModified = false;
    bool labelEdit = false;
    bool refresh = false;
    bool menuHelp = false;
    bool dragging = false;

    SymExpTab& Active() { return tabs[activeRow]; }
    // Sets up everything a run starts anew (the selected tab is kept).
    void BeginRun();
};

KtSymExpState& KtSymExp();

extern "C" {
// Stores the tab to open on (0 Symbol, 1 Drawings; any other value counts
// as 0) and makes its row the active one.
void CAD_SymExpSetMode(int tab);
}

// A tree item's name is a library file's: it ends in "." and the extension,
// the extension compared without regard to case. An empty extension never
// matches.
bool KtSymExpIsLibraryName(std::string_view name, std::string_view extension);

// Which of the explorer's buttons are enabled.
struct KtSymExpButtons {
    bool setCurrent = false;
    bool editFields = false;
    bool remove = false;
    bool import = false;
};
KtSymExpButtons KtSymExpButtonStates(int selectedItems, int tab, bool treeSelectionIsLibrary);

// What Set Current does.
enum class KtSymExpSetCurrentAction {
    Nothing,
    LibraryOnly,       // the tree's library becomes current
    LibraryAndSymbol,  // Symbol tab: the library, then the item's symbol
    DrawingSymbol,     // Drawings tab: the item's symbol in the active drawing
};
KtSymExpSetCurrentAction KtSymExpDecideSetCurrent(int selectedItems, int tab);

// Whether a path may become the current library: 0 when it may, else the
// message to show (9639 when it is not an existing regular file or a link
// to one, 8738 when appFlags refuse optical discs and it lies on one).
// mounts is the text of the mount table (as /proc/self/mounts holds it);
// empty reads the process's own.
int KtSymExpCheckLibraryFile(const std::string& path, uint32_t appFlags, std::string_view mounts = {});
// The file system type of the mount that holds path, from a mount table
// text; empty when none holds it. Mount points compare exactly, by whole
// path elements.
std::string KtSymExpMountType(std::string_view mounts, const std::string& path);
// The folder of a library path, cleaned ("a/./b/x.slb" gives "a/b"), empty
// when the path has no folder.
std::string KtSymExpLibraryFolder(const std::string& path);
// Stores path as `DefaultSymbolLibrary` and its folder as folderSetting
// (`PathSymbol` on the Symbol tab), written through. A setting that cannot
// hold the whole text would name another file: both keep what they held
// and the answer is false.
bool KtSymExpStoreCurrentLibrary(const std::string& path, int folderSetting);
// Paths are the same when they are the same bytes: on this system
// "Trees.slb" and "trees.slb" are two files.
inline bool KtSymExpSamePath(std::string_view a, std::string_view b)
{
    return a == b;
}

// The keys the explorer's key hook looks at.
enum class KtSymExpKey { Other, A, Delete, Tab, F5 };
enum class KtSymExpFocus { Other, SymbolTree, DrawingsTree, List };
enum class KtSymExpKeyAction {
    None,
    SelectAll,        // every list item selected, the list focused
    DeleteLibrary,    // the selected library file deleted
    DeleteSymbols,    // the selected symbols deleted
    NextTab,
    RebuildTree,
};
struct KtSymExpKeyDecision {
    KtSymExpKeyAction action = KtSymExpKeyAction::None;
    bool passOn = true; // the key still goes to the focused window
};
KtSymExpKeyDecision KtSymExpDecideKey(KtSymExpKey key, bool ctrl, KtSymExpFocus focus, int tab, bool refreshing);
// The tab after tab, the first after the last.
inline int KtSymExpNextTab(int tab)
{
    return tab == 0 ? 1 : 0;
}

// What ending a run by command 1 (Close) or 2 (Escape, closing the window)
// does at this moment.
enum class KtSymExpEnd {
    Ignore,            // a command of a label editor
    KeepLabelEdit,     // the label edit ends keeping the text; stays open
    DiscardLabelEdit,  // the label edit ends discarding the text; stays open
    NoLibrary,         // 9637 on the Symbol tab; stays open
    CancelDrag,        // the drag ends; stays open
    End,               // the run ends with the command as result
};
struct KtSymExpEndFacts {
    int command = kSymExpClose;
    bool fromLabelEditor = false;
    bool labelEditing = false;
    bool dragging = false;
    bool libraryExists = false;
};
KtSymExpEnd KtSymExpDecideEnd(const KtSymExpEndFacts& facts);

// ---- Layout ----------------------------------------------------------------------

struct KtSymExpRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const KtSymExpRect&) const = default;
};

// The controls' rectangles in client coordinates.
struct KtSymExpLayout {
    KtSymExpRect tab;
    KtSymExpRect tree; // both trees
    KtSymExpRect list;
    KtSymExpRect buttons[5]; // Close, Set Current, Edit Fields, Delete, Import
    KtSymExpRect toolbar;
    KtSymExpRect splitter;
};

// The narrowest list and the bounds of the splitter bar.
inline constexpr int kSymExpMinListWidth = 25;
inline constexpr int kSymExpSplitterMinLeft = 26;
inline constexpr int kSymExpSplitterRightGap = 24;
inline constexpr int kSymExpSplitterWidth = 4;

// Lays the controls out for a client area. resource is the layout as the
// dialog resource places it in a client area of resourceWidth; statusTop is
// the status bar's top; toolButton the toolbar's button size.
KtSymExpLayout KtSymExpLayOut(const KtSymExpLayout& resource, int resourceWidth, int clientWidth, int statusTop,
    int toolButtonWidth, int toolButtonHeight, const KtSymExpLayout& current);
// The splitter rectangle of a layout: the gap between trees and list, as
// high as the list.
KtSymExpRect KtSymExpSplitterRect(const KtSymExpLayout& layout);
// The splitter's position: the trees' right edge plus 2.
inline int KtSymExpSplitterPosition(const KtSymExpLayout& layout)
{
    return layout.tree.right + 2;
}
// The left edge of the dragged bar for a mouse x: mouse x minus 1, at least
// 26 and at most the list's right edge minus 24.
int KtSymExpSplitterBarLeft(int mouseX, int listRight);
// Moves the splitter to position: the trees end 2 pixels left of it, the
// list begins 2 pixels right of it and keeps its right edge. The position
// is held within the bar's bounds.
void KtSymExpApplySplitter(KtSymExpLayout& layout, int position);
// The smallest window for the Close button's size.
inline int KtSymExpMinWidth(int closeWidth)
{
    return 6 * closeWidth + 25;
}
inline int KtSymExpMinHeight(int closeHeight)
{
    return 10 * closeHeight;
}

// ---- Stored settings ---------------------------------------------------------------

// "Rectangle": four integers with a non-empty extent whose width and height
// fit an int; none for anything else (the default "0 0" among them).
std::optional<KtSymExpRect> KtSymExpParseRectangle(std::string_view text);
// "Splitter": applied only when greater than 25.
std::optional<int> KtSymExpSplitterToApply(std::string_view text);
// "Style": 0 to 3; anything else, or no value, gives 0 (icons).
int KtSymExpParseStyle(std::string_view text);
// The style button checked for a style; 0 for small icons (none checked).
int KtSymExpStyleButton(int style);
// The style of a style button; -1 for any other id.
int KtSymExpStyleOfButton(int buttonId);

struct KtSymExpSettings {
    std::optional<KtSymExpRect> rectangle;
    std::optional<int> splitter;
    int style = kSymExpStyleIconView;
    std::optional<int> sizeName; // the widths of list columns 0 and 1
    std::optional<int> sizeType;
};
// Read from and written to "Dialogs\Symbol Explorer" of the program key.
KtSymExpSettings KtSymExpReadSettings();
void KtSymExpWriteSettings(const KtSymExpRect& rectangle, int splitter, int sizeName, int sizeType, int style);
