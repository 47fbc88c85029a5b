/*
 * Holds the menus, tool bar and accelerators of the 3D editor as tables and builds the wxWidgets
 * menu bars from them. MenuTable picks one of two trees, and BuildMenuBar walks it through Fill;
 * CommandName and FrameCommandIds read the same trees, so a new menu row reaches all of them. The
 * tables use the ids of SolidorIds.h, while wxWidgets sees the numbers from WxId; accelerator
 * entries already carry the wx numbers, and CommandOf turns them back.
 */
#include "viewer3d/shell/SolidorMenus.h"

#include <set>

#include <wx/menu.h>

#include "platform/PfIconTheme.h"
#include "viewer3d/shell/SolidorIds.h"

extern const unsigned char g_solidorButtons16[];
extern const unsigned long g_solidorButtons16_size;
extern const unsigned char g_solidorButtonList[];
extern const unsigned long g_solidorButtonList_size;

namespace solidor {

namespace {

struct WxIdRange {
    int first, last, wxFirst;
};
// wxWidgets menu items take explicit ids only below 32767, so the high blocks move down. The
// blocks hold 532, 100 and 58 ids, so their targets do not overlap; a widened block has to keep it
// so.
constexpr WxIdRange kWxIdRanges[] = {
    {32768, 33299, 20000}, {57600, 57699, 22000}, {59392, 59449, 23000},
};

MenuNode Item(const char* text, int id)
{
    return MenuNode{text, id, {}};
}
MenuNode Separator()
{
    // Id 0 with no children is what Fill and CollectIds take as a separator.
    return MenuNode{};
}
MenuNode Popup(const char* text, std::vector<MenuNode> children)
{
    // Id 0 keeps a popup out of the id searches; its children alone set it apart from a separator,
    // so a popup must have at least one.
    return MenuNode{text, 0, std::move(children)};
}

// The recent-file list stands where this id is.
constexpr int kRecentFilePlace = kIdFileMruFirst;

MenuNode HelpMenu()
{
    return Popup("&Help", {Item("Verdigo 3D Editor &Help", kIdHelpFile), Item("Verdigo &Tutorials...", kIdTutorials),
                              Separator(), Item("&About Verdigo 3D Editor...", kIdAppAbout)});
}

std::vector<MenuNode> Menu128()
{
    return {
        Popup("&File", {Item("&Open...\tCtrl+O", kIdFileOpen), Item("P&rint Setup...", kIdFilePrintSetup), Separator(),
                           Item("Recent File", kRecentFilePlace), Separator(), Item("3D Editor &Options", kIdOptions),
                           Separator(), Item("E&xit", kIdAppExit)}),
        Popup("&View", {Item("&Toolbar", kIdViewToolbar), Item("&Status Bar", kIdViewStatusBar),
                           Item("&Workspace Bar", kIdViewWorkspace), Item("&Content Explorer", kIdViewContentExplorer)}),
        HelpMenu(),
    };
}

std::vector<MenuNode> Menu129()
{
    return {
        Popup("&File",
            {Item("&Open...\tCtrl+O", kIdFileOpen), Item("&Close", kIdFileClose), Item("&Save\tCtrl+S", kIdFileSave),
                Item("Save &As...", kIdFileSaveAs), Separator(), Item("&Export", kIdExport),
                Item("Create AVI and MP4 &Videos...", kIdCreateVideo), Separator(),
                Popup("&Import", {Popup("&Project", {Item("&Left View", kIdImportLeftView), Item("&Right View", kIdImportRightView),
                                                        Item("&Back View", kIdImportBackView), Item("Back View &Only", kIdImportBackOnly)}),
                                     Item("Image &Plane", kIdImportImagePlane), Item("&SketchUp 3D Model", kIdImportSketchUp)}),
                Separator(), Item("&Print...\tCtrl+P", kIdFilePrint), Item("Print Pre&view", kIdFilePrintPreview),
                Item("P&rint Setup...", kIdFilePrintSetup), Separator(), Item("Recent File", kRecentFilePlace), Separator(),
                Item("3D Editor &Options", kIdOptions), Separator(), Item("E&xit", kIdAppExit)}),
        Popup("&Edit", {Item("&Copy\tCtrl+C", kIdEditCopy), Separator(), Item("&Insert House Shell", kIdInsertHouseShell),
                           Popup("Change House Shell &Images", {Item("&Front", kIdHouseFront), Item("&Back", kIdHouseBack),
                                                                  Item("&Left", kIdHouseLeft), Item("&Right", kIdHouseRight)}),
                           Separator(), Item("&Delete Object", kIdDeleteObject),
                           Item("Change or Edit Image &Plane Bitmap", kIdEditImagePlane),
                           Item("Create &Image Plane Bitmap from Project Background", kIdImagePlaneFromBackground),
                           Item("Change to &Editable Plane", kIdToEditablePlane)}),
        Popup("&View", {Item("&Project Background", kIdProjectBackground), Item("Gro&und Texture", kIdGroundTexture),
                           Item("S&ky Background", kIdSkyBackground), Item("&Roof", kIdRoof), Separator(),
                           Item("R&eset View Camera\tCtrl+R", kIdResetCamera), Separator(),
                           Item("Change Default &Ground Texture", kIdDefaultGround),
                           Item("Change Default Sky Backgr&ound", kIdDefaultSky),
                           Item("Change Default Roof Te&xture", kIdDefaultRoof), Separator(),
                           Item("Terrain Ed&iting", kIdTerrainEditing), Item("Reset Terrai&n", kIdResetTerrain),
                           Item("Ground Plane Editing", kIdGroundPlaneEditing), Separator(), Item("&Shadows", kIdShadows),
                           Item("Transparent Ground Bit&maps", kIdTransparentGround),
                           Item("&Lock Object Movement", kIdLockObjects), Separator(), Item("&Toolbar", kIdViewToolbar),
                           Item("&Status Bar", kIdViewStatusBar), Item("&Workspace Bar", kIdViewWorkspace),
                           Item("Content &Explorer", kIdViewContentExplorer), Separator(),
                           Item("&Customize Toolbars", kIdCustomizeToolbars)}),
        Popup("&Window", {Item("&Cascade", kIdWindowCascade), Item("&Tile", kIdWindowTile),
                             Item("&Arrange Icons", kIdWindowArrange)}),
        HelpMenu(),
    };
}

bool IsToggle(int id)
{
    switch (id) {
    case kIdViewToolbar: case kIdViewStatusBar: case kIdViewWorkspace: case kIdViewContentExplorer:
        return true;
    default:
        return false;
    }
}

// Appends the nodes to menu in order, calling itself for popups. wxWidgets menus own their items
// and submenus, so the new menus are freed with the bar.
void Fill(wxMenu* menu, const std::vector<MenuNode>& nodes)
{
    bool afterRecentFiles = false;
    for (const MenuNode& node : nodes) {
        // The recent-file list brings the separator that follows its place.
        const bool skipSeparator = afterRecentFiles && node.id == 0 && node.children.empty();
        // Cleared at each node, so only the separator directly after the place is dropped. In
        // Menu128 the File menu gets one separator between Print Setup and Options, not two.
        afterRecentFiles = false;
        if (skipSeparator)
            continue;
        // Tested before the id, because a popup has id 0 as well as a separator.
        if (!node.children.empty()) {
            auto* sub = new wxMenu();
            Fill(sub, node.children);
            menu->AppendSubMenu(sub, wxString::FromUTF8(node.text));
        } else if (node.id == 0) {
            menu->AppendSeparator();
        } else if (node.id == kRecentFilePlace) {
            // The document manager's list (SolidorRecentFiles) goes here.
            afterRecentFiles = true;
            continue;
        } else {
            menu->Append(WxId(node.id), wxString::FromUTF8(node.text), wxString(),
                IsToggle(node.id) ? wxITEM_CHECK : wxITEM_NORMAL);
        }
    }
}

// Depth-first search for the plain name of a command: the first leaf with the id wins. For
// "&Open...\tCtrl+O" the tab ends the copy, the & is left out and the dots are cut, giving "Open".
std::string FindName(const std::vector<MenuNode>& nodes, int id)
{
    for (const MenuNode& node : nodes) {
        if (node.id == id && node.children.empty()) {
            std::string text;
            for (const char c : node.text) {
                if (c == '\t')
                    break;
                if (c != '&')
                    text += c;
            }
            if (text.size() > 3 && text.compare(text.size() - 3, 3, "...") == 0)
                text.resize(text.size() - 3);
            return text;
        }
        if (std::string found = FindName(node.children, id); !found.empty())
            return found;
    }
    return std::string();
}

} // namespace

// Maps a command id to the number wxWidgets uses: 57601 lies in the second block and becomes 22000
// + 1 = 22001, while 3097 lies in none and is returned as it is.
int WxId(int command)
{
    for (const WxIdRange& r : kWxIdRanges)
        if (command >= r.first && command <= r.last)
            return r.wxFirst + (command - r.first);
    return command;
}

// The inverse of WxId: 22001 lies 1 past 22000 and gives 57601. It works because no id in
// SolidorIds.h lies in a target range; one that did would come back as a different command.
int CommandOf(int wxId)
{
    for (const WxIdRange& r : kWxIdRanges)
        if (wxId >= r.wxFirst && wxId <= r.wxFirst + (r.last - r.first))
            return r.first + (wxId - r.wxFirst);
    return wxId;
}

// Both trees are built on the first call, whichever is asked for, and kept, so the reference stays
// valid.
const std::vector<MenuNode>& MenuTable(int menuId)
{
    static const std::vector<MenuNode> menu128 = Menu128();
    static const std::vector<MenuNode> menu129 = Menu129();
    return menuId == kIdrSolidorTypeRes ? menu129 : menu128;
}

// Makes a new bar for each call; the caller owns it until a frame takes it over. The top level of
// the tree must hold popups only, as only text and children are read here.
wxMenuBar* BuildMenuBar(int menuId)
{
    auto* bar = new wxMenuBar();
    for (const MenuNode& popup : MenuTable(menuId)) {
        auto* menu = new wxMenu();
        Fill(menu, popup.children);
        bar->Append(menu, wxString::FromUTF8(popup.text));
    }
    return bar;
}

// A row with id 0 and a null text is a separator, so code reading the text has to test the id
// first. The ids are command ids, not yet passed through WxId.
const std::vector<ToolButton>& ToolBarTable()
{
    static const std::vector<ToolButton> table = {
        {kIdFileOpen, "Open"}, {kIdFileClose, "Close"}, {kIdFileSave, "Save"}, {kIdExport, "Export"},
        {kIdCreateVideo, "Create Videos"}, {0, nullptr}, {kIdEditCopy, "Copy"}, {0, nullptr},
        {kIdFilePrint, "Print"}, {kIdFilePrintPreview, "Print Preview"}, {kIdFilePrintSetup, "Print Setup"},
        {0, nullptr}, {kIdProjectBackground, "Project Background"}, {kIdGroundTexture, "Ground Texture"},
        {kIdSkyBackground, "Sky Background"}, {kIdRoof, "Roof"}, {kIdResetCamera, "Reset View Camera"},
        {kIdDefaultGround, "Change Default Ground Texture"}, {kIdDefaultSky, "Change Default Sky Background"},
        {kIdDefaultRoof, "Change Default Roof Texture"}, {0, nullptr}, {kIdTerrainEditing, "Terrain Editing"},
        {kIdGroundPlaneEditing, "Ground Plane Editing"}, {0, nullptr}, {kIdLockObjects, "Lock Object Movement"},
        {0, nullptr}, {kIdInsertHouseShell, "Insert House Shell"}, {kIdImportImagePlane, "Image Plane"}, {0, nullptr},
        {kIdImportSketchUp, "SketchUp 3D Model"},
    };
    return table;
}

const PfButtonSheet& ToolBarSheet()
{
    static const PfButtonSheet sheet{g_solidorButtons16, g_solidorButtons16_size, g_solidorButtonList,
        g_solidorButtonList_size};
    return sheet;
}

// Some commands have two keys, such as Ctrl+C and Ctrl+Insert for Copy. New, Undo, Cut, Paste and
// the pane commands appear in these entries but in no menu or tool bar row.
std::vector<wxAcceleratorEntry> AcceleratorEntries()
{
    return {
        {wxACCEL_CTRL, 'N', WxId(kIdFileNew)}, {wxACCEL_CTRL, 'O', WxId(kIdFileOpen)},
        {wxACCEL_CTRL, 'S', WxId(kIdFileSave)}, {wxACCEL_CTRL, 'P', WxId(kIdFilePrint)},
        {wxACCEL_CTRL, 'Z', WxId(kIdEditUndo)}, {wxACCEL_ALT, WXK_BACK, WxId(kIdEditUndo)},
        {wxACCEL_CTRL, 'X', WxId(kIdEditCut)}, {wxACCEL_SHIFT, WXK_DELETE, WxId(kIdEditCut)},
        {wxACCEL_CTRL, 'C', WxId(kIdEditCopy)}, {wxACCEL_CTRL, WXK_INSERT, WxId(kIdEditCopy)},
        {wxACCEL_CTRL, 'V', WxId(kIdEditPaste)}, {wxACCEL_SHIFT, WXK_INSERT, WxId(kIdEditPaste)},
        {wxACCEL_CTRL, 'R', WxId(kIdResetCamera)}, {wxACCEL_NORMAL, WXK_F6, WxId(kIdNextPane)},
        {wxACCEL_SHIFT, WXK_F6, WxId(kIdPrevPane)},
    };
}

namespace {

// Takes leaves only: separators have id 0, and the recent-file place is left out, since Fill makes
// no item for it.
void CollectIds(const std::vector<MenuNode>& nodes, std::set<int>& ids)
{
    for (const MenuNode& node : nodes) {
        if (node.children.empty() && node.id != 0 && node.id != kRecentFilePlace)
            ids.insert(node.id);
        CollectIds(node.children, ids);
    }
}

} // namespace

// Gathers the ids from both menus, the tool bar and the accelerators, in rising order with no
// duplicates, as the set sorts and merges them. The recent-file ids 57616 to 57623 are not in it.
std::vector<int> FrameCommandIds()
{
    std::set<int> ids;
    CollectIds(MenuTable(kIdrMainFrameRes), ids);
    CollectIds(MenuTable(kIdrSolidorTypeRes), ids);
    for (const ToolButton& button : ToolBarTable())
        if (button.id != 0)
            ids.insert(button.id);
    for (const wxAcceleratorEntry& entry : AcceleratorEntries())
        ids.insert(CommandOf(entry.GetCommand()));
    return std::vector<int>(ids.begin(), ids.end());
}

// The document's menu is searched first, then menu 128. An id that neither carries, such as
// kIdEditUndo, gives an empty name.
std::string CommandName(int id)
{
    std::string name = FindName(MenuTable(kIdrSolidorTypeRes), id);
    return name.empty() ? FindName(MenuTable(kIdrMainFrameRes), id) : name;
}

// Covers the frame's own commands. A document command such as kIdResetCamera gives false here even
// though its row in DocCommandTable is built, so that table has to be asked for those.
bool IsBuiltCommand(int id)
{
    switch (id) {
    case kIdFileOpen: case kIdFileClose: case kIdAppExit: case kIdAppAbout: case kIdHelpFile: case kIdTutorials:
    case kIdOptions: case kIdFilePrintSetup: case kIdViewToolbar: case kIdViewStatusBar: case kIdViewWorkspace: case kIdViewContentExplorer:
    case kIdWindowCascade: case kIdWindowTile: case kIdWindowArrange: case kIdUseOpenGL: case kIdNoShadows:
        return true;
    default:
        return id >= kIdFileMruFirst && id < kIdFileMruFirst + kRecentFileCount;
    }
}

} // namespace solidor
