/*
 * Runs the symbol explorer as a modal dialog: a tree of library files and a tree of open drawings,
 * one per tab, share a list of symbols with previews. CAD_SymExpRun starts it, and SymExpDlgProc
 * turns the dialog's messages into calls on the one SymExpWindow in g_window. The window shows
 * what KtSymTree and KtSymListModel hold: a change goes to the model first, then SyncTree or
 * ShowList rebuilds the control. Operations on symbols take a KtSymExpSource snapshot of the
 * selection and report back in a KtSymExpOutcome. The active tab and the label-edit, drag and
 * changed-library flags live in the shared KtSymExp() state, not in the class.
 */
#include "core/symbolswx/KtDlgSymbolExplorer.h"

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/hv/HvFile.h"
#include "base/lexifile/Lexifile.h"
#include "core/bars/CAD_CmdButtonBitmap.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/CAD_DlgFile.h"
#include "core/settings/KtFileServices.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/document/KtDwg.h"
#include "core/settings/CAD_Mnu.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/KtSlbRO.h"
#include "core/symbols/KtSymExp.h"
#include "core/symbols/KtSymExpOps.h"
#include "core/symbolswx/KtDlgSymbolFields.h"
#include "core/symbols/KtSymList.h"
#include "core/symbols/KtSymTree.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtGrammar.h"
#include "core/util/KtStatus.h"
#include "core/views/CAD_Mnu.h"
#include "core/views/KtMenu.h"
#include "core/views/KtDoc.h"
#include "core/views/KtDocTemplate.h"
#include "core/views/KtViewsState.h"
#include "platform/PfDib.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

// The dialog's XRC description as bytes linked into the program; EnsureResource parses it from
// memory, so no resource file has to be found at run time.
extern const unsigned char g_kt2SymbolExplorerXrc[];
extern const unsigned long g_kt2SymbolExplorerXrc_size;

namespace {

// The desktop's theme pads tool bar buttons for large icons: the row beside
// the tabs, above the list, has room for buttons round 16-pixel pictures,
// as the dialog's small view images are. The tool bar is named so that the
// style reaches its buttons and no other program's.
void MakeCompactToolbar(wxToolBar& toolbar)
{
    // The handle can be a container round the GtkToolbar, so one GtkBin level is unwrapped.
    // Anything that is still no GtkToolbar after that is left with the theme's padding.
    GtkWidget* widget = static_cast<GtkWidget*>(toolbar.GetHandle());
    if (widget && !GTK_IS_TOOLBAR(widget) && GTK_IS_BIN(widget))
        widget = gtk_bin_get_child(GTK_BIN(widget));
    if (!widget || !GTK_IS_TOOLBAR(widget))
        return;
    // The lambda runs on the first call only, because the style is added to the screen and not to
    // a widget. Later runs of the dialog only have to give their new tool bar the same widget
    // name.
    static GtkCssProvider* provider = [] {
        GtkCssProvider* css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(css,
            "#kt-symexp-toolbar { padding: 0; margin: 0; min-height: 0; }"
            "#kt-symexp-toolbar button { padding: 2px; margin: 0; min-height: 0; min-width: 0; }",
            -1, nullptr);
        // Application priority ranks above the theme's own rules; with a lower one the theme's
        // button padding would win and the row would be too high.
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        return css;
    }();
    (void)provider;
    gtk_widget_set_name(widget, "kt-symexp-toolbar");
    gtk_toolbar_set_icon_size(GTK_TOOLBAR(widget), GTK_ICON_SIZE_SMALL_TOOLBAR);
}

// The dialog's timer ids share one number space, and Timer() tells them apart by value: 1 and 2
// scroll, 900 brings in previews, 1000 to 1063 belong to the mount slots. A new timer needs an id
// outside these.
constexpr int kPendingImagesTimer = 900;
// The tree scrolls while a drag of symbols is held above or below it.
constexpr int kScrollUpTimer = 1;
constexpr int kScrollDownTimer = 2;
// The list menu's entries.
constexpr int kCmdDeleteSymbols = 782;
constexpr int kCmdDrawInsert = 783;
constexpr int kCmdEditFieldsEntry = 784;
constexpr int kCmdCopyMenu = 785;
// Drawing i of the copy submenu gets the id 786 + i, so the 32 allowed entries end at 817, below
// kCmdCopyToCurrent (819). With kMaxDrawingEntries above 33 a drawing's id would run into the two
// copy commands.
constexpr int kCmdFirstDrawing = 786;
constexpr int kMaxDrawingEntries = 32;
constexpr int kCmdCopyToCurrent = 819;
constexpr int kCmdCopyToSelected = 820;
constexpr int kCmdAutoExplode = 830;
constexpr int kCmdEditDb = 831;
// The right drag's menu.
constexpr int kCmdDropCopy = 282;
constexpr int kCmdDropCancel = 284;
// The application flag the menu reads.
constexpr uint32_t kAppFlagNoLibraries = 0x10000;
// Characters of a list item's text read as a symbol's name.
constexpr int kItemNameChars = 64;
// The entries of a library file's menu in the tree.
constexpr int kCmdSetLibraryCurrent = 770;
constexpr int kCmdRenameLibrary = 771;
constexpr int kCmdCopyLibraryToSymbolFolder = 772;
constexpr int kCmdDeleteLibrary = 773;
// Previews come in portions so that a large library opens quickly: 40 with the list, then up to 60
// on each timer tick. If each tick reads its full portion, 200 symbols stand at 40, 100, 160 and
// 200 after three ticks.
constexpr int kPendingImagesPeriod = 30;
constexpr int kPendingImagesStep = 60;
constexpr int kFirstImages = 40;
constexpr const char* kCaption = "Symbol Explorer";
// A mount that came or went is enumerated again after this delay, by a
// timer of its own (1000 plus its slot).
constexpr int kMountTimerBase = 1000;
constexpr int kMountTimerDelay = 3000;
constexpr size_t kMountSlots = 64;

// Callbacks into the application, which outlive any one run of the dialog. A callback may be
// unset, so each use tests it first.
KtSymExpAppCalls g_appCalls;

// The length is passed on, so the text need not end at a zero byte. wxString::FromUTF8 returns an
// empty string for bytes that are not valid UTF-8, so such a name would show as blank.
wxString FromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

std::string ToUtf8(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// Copies size by size pixels from the image's top left corner with their alpha; the image's own
// dimensions are not consulted. With no image the result is an opaque black square, since a new
// wxImage is black and InitAlpha makes it opaque.
wxBitmap ToBitmap(const PfImage* image, int size)
{
    wxImage picture(size, size);
    picture.InitAlpha();
    if (image) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const PfRgba p = image->Pixel(x, y);
                picture.SetRGB(x, y, p.r, p.g, p.b);
                picture.SetAlpha(x, y, p.a);
            }
    }
    return wxBitmap(picture);
}

// A tool button's 16-pixel picture: the command's button image (the desktop
// theme's where the program installed it and the table names one, the
// drawn one otherwise), its alpha kept.
wxBitmap ButtonPicture(int command)
{
    constexpr int kSize = 16;
    wxImage picture(kSize, kSize);
    picture.InitAlpha();
    // InitAlpha leaves the picture opaque, so alpha is cleared by hand. The early return below
    // then gives the button a fully transparent picture instead of a black square.
    std::fill_n(picture.GetAlpha(), kSize * kSize, static_cast<unsigned char>(0));
    bool fromFile = false;
    const KtButtonImage image = CAD_CmdButtonBitmap(command, kSize, fromFile, false);
    const auto header = image ? PfReadDibInfoHeader(*image) : std::nullopt;
    // Accepts only a 32-bit, 16 by 16 bitmap stored bottom-up; a top-down one has a negative
    // height and fails the test. The size test covers the 1024 pixel bytes after the header, which
    // keeps the loop below inside the buffer.
    if (!header || header->biBitCount != 32 || header->biWidth != kSize || header->biHeight != kSize
        || image->size() < kPfDibInfoHeaderSize + size_t(4 * kSize * kSize))
        return wxBitmap(picture);
    // Row y of the picture is row 15 - y of the bitmap: the top row, y = 0, starts 4 * 15 * 16 =
    // 960 bytes after the header and the bottom row at byte 0.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Bottom-up rows of blue, green, red and alpha.
            const uint8_t* p = image->data() + kPfDibInfoHeaderSize + size_t(4 * ((kSize - 1 - y) * kSize + x));
            picture.SetRGB(x, y, p[2], p[1], p[0]);
            picture.SetAlpha(x, y, p[3]);
        }
    return wxBitmap(picture);
}

std::string Text(unsigned id)
{
    return KtCoreText(id);
}

// Puts a in place of the first "%s" by cutting and joining, without printf. A text that has no
// "%s" comes back unchanged, and a is then dropped.
std::string Format(unsigned id, const std::string& a)
{
    const std::string f = Text(id);
    const size_t at = f.find("%s");
    if (at == std::string::npos)
        return f;
    return f.substr(0, at) + a + f.substr(at + 2);
}

void NotBuilt(const char* command)
{
    CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsCantExecuteTheCommandBecause), command, "it is not built yet");
}

// Loads the dialog's XRC once per process. The flag is set only by a successful load, so after a
// failure the next opening of the dialog tries again.
bool EnsureResource()
{
    static bool loaded = false;
    if (loaded)
        return true;
    wxXmlResource::Get()->InitAllHandlers();
    wxMemoryInputStream in(g_kt2SymbolExplorerXrc, g_kt2SymbolExplorerXrc_size);
    auto doc = std::make_unique<wxXmlDocument>();
    if (!doc->Load(in))
        return false;
    // The resource system takes ownership of the document, hence release(); a unique_ptr still
    // holding it would delete it a second time.
    loaded = wxXmlResource::Get()->LoadDocument(doc.release(), "kt2-symbol-explorer");
    return loaded;
}

// Layout callback of the dialog: fills the window with the XRC panel and gives the client area the
// panel's size. It has to run before Open(), which finds the controls by id and takes their
// rectangles here as the base for every later layout.
bool SymExpLayout(PfWindow* dialog)
{
    wxWindow* w = KtWx(dialog);
    if (!EnsureResource())
        return false;
    wxPanel* panel = wxXmlResource::Get()->LoadPanel(w, "93");
    if (!panel)
        return false;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 1, wxEXPAND);
    w->SetSizer(sizer);
    w->SetLabel(kCaption);
    w->SetClientSize(panel->GetSize());
    return true;
}

// The open run's window and what it presents.
class SymExpWindow : public KtSymTreeHost {
public:
    explicit SymExpWindow(PfWindow* dialog);
    ~SymExpWindow() override;

    bool Open();
    intptr_t Command(int id, int code);
    void Timer(int id);
    void Destroyed();

    // KtSymTreeHost
    // The tree's texts that only the core's own table holds (the delete,
    // copy and companion texts) are composed from it here: the message
    // service looks in the shared library only.
    void ShowMessage(int id, const std::string& arg) override
    {
        const std::string own = CoreOnlyText(id);
        if (own.empty())
            m_treeHost->ShowMessage(id, arg);
        else
            CAD_MsgBox(m_dialog, 0, kMsgErrorBox, kMsgIdFormat, own.c_str(), arg.c_str());
    }
    bool Ask(int id, const std::string& arg) override
    {
        const std::string own = CoreOnlyText(id);
        if (own.empty())
            return m_treeHost->Ask(id, arg);
        // Only a Yes lets the tree go on; every other way the box can end counts as a refusal.
        constexpr unsigned kAskYesNo = CADMSG_BOX | (KtMsgKind_Question << 8) | KtMsgButtons_YesNo;
        return CAD_MsgBox(m_dialog, 0, kAskYesNo, kMsgIdFormat, own.c_str(), arg.c_str()) == KT_IDYES;
    }
    std::string MessageText(int id) override { return m_treeHost->MessageText(id); }
    // The current library is kept in this setting alone and no member caches it. Code that needs
    // it reads the setting again, and code that changes it has to redraw the status line, as
    // SetCurrentLibrary does.
    std::string CurrentLibrary() override { return KtIni::GetString(kDefaultSymbolLibrary); }
    void SetCurrentLibrary(const std::string& path) override
    {
        KtIni::SetString(kDefaultSymbolLibrary, path.c_str(), true);
        UpdateStatus();
    }
    std::string SymbolFolder() override { return KtIni::GetString(kPathSymbol); }
    int MoveToTrash(const std::string& path) override { return m_treeHost->MoveToTrash(path); }
    bool CdRomFlag() override { return (KtGetDlgHost().AppFlags() & kSymExpAppFlagNoOptical) != 0; }
    bool IsOnCdRom(const std::string& path) override { return m_treeHost->IsOnCdRom(path); }

private:
    KtDwg* ActiveDrawing() const;
    void CreateBars();
    void FillDrawingsTree();
    void SyncTree();
    void AddTreeChildren(KtSymTreeItem item, const wxTreeItemId& wxItem);
    void RefreshSymbolList();
    void ShowList();
    void ShowPendingImages();
    void UpdateButtons();
    void UpdateStatus();
    void SetStyle(int style);
    void FitLastColumn();
    int ColumnWidth(int column) const;
    void ChangeTab(int tab);
    void LayOut();
    bool SetSelLibraryCurrent(bool refresh);
    void LibraryItemContextMenu(const wxTreeItemId& id, const wxPoint& at);
    void AfterLibraryDeleted();
    void SetCurrentFromList();
    void MarkItem(int item);
    void End(int command);
    // The operations on the selected symbols.
    KtSymExpSource Source() const;
    void AfterOperation(const KtSymExpOutcome& outcome);
    void DeleteSymbols();
    void EditSelSymFields();
    void Import();
    void SymListContextMenu(const wxPoint& at);
    void CopyTo(const std::string& destination);
    void LoadTo(KtDwg* drawing);
    // Dragging symbols onto a library or drawing of the tree.
    void BeginSymbolDrag(bool right);
    void OnDragMouse(wxMouseEvent& event);
    // The tree item under a screen point that takes a drop (none: not ok).
    wxTreeItemId DropTarget(const wxPoint& screen) const;
    // The drop on a tree item: a copy into its library or a load into its
    // drawing (a right drag asks first).
    void DropSelSyms(KtDwg* drawing, const std::string& path, const wxPoint& at);
    void EndSymbolDrag();
    void AutoScroll(int direction);
    int SelectedCount() const { return m_list ? m_list->GetSelectedItemCount() : 0; }
    bool TreeSelectionIsLibrary() const;
    // Gives the core's text for id, or an empty string when the shared library has that text and
    // the normal message route will do. Eight bytes are enough for the probe because only the
    // returned count matters; the loaded text is thrown away.
    static std::string CoreOnlyText(int id)
    {
        char shared[8] = {};
        return Kt_LoadString(nullptr, unsigned(id), shared, sizeof shared) > 0 ? std::string() : Text(unsigned(id));
    }
    bool LibraryExists() const;

    static void OnMountChanged(GVolumeMonitor* monitor, GMount* mount, gpointer self);
    void MountChanged(const std::string& path);
    void SymExpKeyHook(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPanelMouse(wxMouseEvent& event);

    PfWindow* m_dialog;
    // The same window as m_dialog, seen as a wxWindow: m_dialog goes to the dialog services,
    // m_window to wx calls.
    wxWindow* m_window;
    wxWindow* m_panel = nullptr;
    wxNotebook* m_tabs = nullptr;
    wxTreeCtrl* m_symbolTree = nullptr;
    wxTreeCtrl* m_drawingsTree = nullptr;
    wxListCtrl* m_list = nullptr;
    wxToolBar* m_toolbar = nullptr;
    wxStatusBar* m_status = nullptr;
    // The application's host, to which this class passes the calls it does not answer itself. It
    // is declared before m_tree so that it is destroyed after it: the tree reaches this host
    // through *this for as long as it exists.
    std::unique_ptr<KtSymTreeHost> m_treeHost;
    std::unique_ptr<KtSymTree> m_tree;
    KtSymListModel m_model;
    // The library object behind the list's previews. It can hold the shown file open between timer
    // ticks, so code that changes library files closes it first.
    std::unique_ptr<KtSlb> m_library;
    // The controls are given only pointers to these lists and do not own them. Destroyed()
    // therefore takes them out of the controls before this object goes.
    wxImageList m_large;
    wxImageList m_small;
    wxImageList m_treeImages;
    // Number of rows, counted from the top, whose previews are already in the image lists.
    // ShowPendingImages goes on from here.
    int m_imagesShown = 0;
    // The two directions between model items and tree control items. SyncTree deletes and rebuilds
    // every control item, so a wxTreeItemId must not be kept across it; keep the KtSymTreeItem and
    // look the control item up again.
    std::map<KtSymTreeItem, wxTreeItemId> m_wxItems;
    std::map<void*, KtSymTreeItem> m_modelItems;
    // Drawings by their item in the Drawings tree. The pointers are not owned.
    std::map<void*, KtDwg*> m_drawingItems;
    // Set while code fills or rebuilds a tree. Those calls send the same selection and expansion
    // events as the user does, and the handlers would write them back into the model.
    bool m_syncing = false;
    // Carries the fact of a right click from the click event to the menu event that follows it; a
    // menu opened by the key finds it false.
    bool m_menuByPointer = false;
    KtSymExpLayout m_resource;
    // The rectangles in use now. m_resource keeps those of the XRC panel and does not change after
    // Open(), so each layout starts from the same base and rounding does not add up.
    KtSymExpLayout m_layout;
    int m_resourceWidth = 0;
    bool m_dragging = false;
    int m_barLeft = 0;
    int m_style = kSymExpStyleIconView;
    // The widths of the name, type and description columns, remembered for the views that have no
    // columns. SetStyle recreates the columns from them and End() stores the first two.
    int m_columnWidths[3] = {0, 0, 0};
    GVolumeMonitor* m_monitor = nullptr;
    gulong m_mountSignals[2] = {0, 0};
    // Paths of mounts that changed during this run; the index plus 1000 is the timer id. Entries
    // are never removed, so an index stays valid for a timer still pending.
    std::vector<std::string> m_mountSlots;
    bool m_ended = false;
    // The drag of symbols: the button and the item drop-highlighted.
    bool m_symbolDrag = false;
    bool m_rightDrag = false;
    wxTreeItemId m_dropItem;
    // Negative while the tree scrolls up, positive while it scrolls down, 0 when it stands still.
    int m_scrollDirection = 0;
    // Where a mouse button went down in the list. wxDefaultPosition means that no press is waiting
    // to become a drag.
    wxPoint m_pressAt = wxDefaultPosition;
};

// The window of the open run. It exists from InitDialog to Destroy; outside that span it is null,
// which SymExpDlgProc tests before passing a message on.
std::unique_ptr<SymExpWindow> g_window;

SymExpWindow::SymExpWindow(PfWindow* dialog)
    : m_dialog(dialog), m_window(KtWx(dialog)), m_treeHost(KtSymTreeMakeAppHost(dialog))
{
    // The tree gets this object as its host, and the calls it makes may be passed on to
    // m_treeHost, which the initializer list has already filled.
    m_tree = std::make_unique<KtSymTree>(*this);
}

SymExpWindow::~SymExpWindow() = default;

// Prefers the drawing of the views' state and falls back to the dialog host's. Both can be null,
// so callers have to test the result.
KtDwg* SymExpWindow::ActiveDrawing() const
{
    if (KtDwg* drawing = KtViews().activeDrawing)
        return drawing;
    return KtGetDlgHost().ActiveDrawing();
}

// Turns position and size into edges, with right and bottom just outside: x 10 and width 75 give
// left 10 and right 85, so Width() is 75 again.
KtSymExpRect RectOf(wxWindow* w)
{
    const wxRect r = w->GetRect();
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

// A null window is passed over, since some controls are optional. Sizes are cut off at 0 because
// wx reads a width or height of -1 as "default" and not as a size.
void Place(wxWindow* w, const KtSymExpRect& r)
{
    if (w)
        w->SetSize(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
}

// Finds the controls, restores the settings and fills both trees and the list. It returns false
// when the tabs, a tree or the list is missing or of another class. The order matters: the columns
// precede the style, each tree is filled before its handlers are bound, and the splitter is
// applied after the first layout.
bool SymExpWindow::Open()
{
    KtSymExpState& state = KtSymExp();
    // 1. The explorer's library object.
    m_library = std::make_unique<KtSlb>();
    // 2. Flags and rows.
    state.BeginRun();
    m_panel = m_window->FindWindow(kSymExpDialog);
    // Falls back to the first child, or to the window itself, so that m_panel is set in any case;
    // the bars are created on it and LayOut measures it.
    if (!m_panel)
        m_panel = m_window->GetChildren().empty() ? m_window : m_window->GetChildren().front();
    m_tabs = dynamic_cast<wxNotebook*>(m_window->FindWindow(kSymExpTabControl));
    m_symbolTree = dynamic_cast<wxTreeCtrl*>(m_window->FindWindow(kSymExpSymbolTree));
    m_drawingsTree = dynamic_cast<wxTreeCtrl*>(m_window->FindWindow(kSymExpDrawingsTree));
    m_list = dynamic_cast<wxListCtrl*>(m_window->FindWindow(kSymExpList));
    if (!m_tabs || !m_symbolTree || !m_drawingsTree || !m_list)
        return false;
    // The layout as the resource places it.
    m_resourceWidth = m_panel->GetClientSize().x;
    m_resource.tab = RectOf(m_tabs);
    m_resource.tree = RectOf(m_symbolTree);
    m_resource.list = RectOf(m_list);
    // The position in this array is the index into m_resource.buttons and m_layout.buttons. LayOut
    // has an array of its own that must keep the same order, or buttons swap places at the first
    // layout.
    const int buttons[5] = {kSymExpClose, kSymExpSetCurrent, kSymExpEditFields, kSymExpDelete, kSymExpImport};
    for (int i = 0; i < 5; ++i)
        if (wxWindow* b = m_window->FindWindow(buttons[i]))
            m_resource.buttons[i] = RectOf(b);
    m_layout = m_resource;

    // 3. The key hook.
    m_window->Bind(wxEVT_CHAR_HOOK, &SymExpWindow::SymExpKeyHook, this);
    // 4. Tabs.
    m_tabs->SetPageText(0, FromUtf8(Text(kKt2IdsSymExpTabSymbol)));
    m_tabs->SetPageText(1, FromUtf8(Text(kKt2IdsSymExpTabDrawings)));
    // ChangeSelection, unlike SetSelection, sends no page event, so the stored tab is shown
    // without ChangeTab running on trees that are not filled yet.
    m_tabs->ChangeSelection(size_t(state.selectedTab));
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        ChangeTab(e.GetSelection());
    });
    // 5. Bars.
    CreateBars();
    // 6. Columns and style.
    const KtSymExpSettings settings = KtSymExpReadSettings();
    // The widths of 64 and of 16 letters in the list's font are passed along with the stored
    // column widths; -1 stands for a width the settings do not hold.
    const int textWidth64 = m_list->GetTextExtent(wxString('r', 64)).x;
    const int textWidth16 = m_list->GetTextExtent(wxString('r', 16)).x;
    const KtSymListColumns columns = InitSymbolListColumns(settings.sizeName.value_or(-1), settings.sizeType.value_or(-1),
        textWidth64, textWidth16, m_list->GetClientSize().x);
    // Columns are made in the details view; the stored style follows.
    m_list->SetSingleStyle(wxLC_REPORT);
    m_list->InsertColumn(0, FromUtf8(Text(KtSymListColumns::kHeaderName)), wxLIST_FORMAT_LEFT, columns.width[0]);
    m_list->InsertColumn(1, FromUtf8(Text(KtSymListColumns::kHeaderType)), wxLIST_FORMAT_LEFT, columns.width[1]);
    m_list->InsertColumn(2, FromUtf8(Text(KtSymListColumns::kHeaderDescription)), wxLIST_FORMAT_LEFT,
        columns.width[2]);
    // Must come before SetStyle, which creates the columns again from these widths if the change
    // of view has dropped them.
    for (int i = 0; i < 3; ++i)
        m_columnWidths[i] = columns.width[i];
    SetStyle(settings.style);

    // 7. The Symbol tab.
    state.activeRow = 0;
    const std::string library = KtIni::GetString(kDefaultSymbolLibrary);
    std::error_code error;
    // The error_code form reports a path that cannot be examined as "no file" instead of throwing,
    // so a stored library that has gone just leaves m_library closed.
    if (!library.empty() && std::filesystem::is_regular_file(library, error))
        m_library->Open(HvFile(library.c_str()), false);
    PfImageList own;
    BuildTreeImageList(own);
    m_treeImages.Create(16, 16, true, own.GetImageCount() + 1);
    // The order has to stay the model's, because tree nodes name their pictures by index into this
    // list.
    for (int i = 0; i < own.GetImageCount(); ++i)
        m_treeImages.Add(ToBitmap(own.Get(i), 16));
    m_symbolTree->SetImageList(&m_treeImages);
    m_drawingsTree->SetImageList(&m_treeImages);
    // With no current library the tree opens on the libraries' folder, which
    // may lie under a hidden folder the tree would not show otherwise.
    std::string opened = library;
    if (opened.empty()) {
        const std::string folder = KtIni::GetString(kPathSymbol);
        if (std::filesystem::is_directory(folder, error))
            opened = folder;
    }
    const KtSymTreeItem selected = m_tree->FillLibraryTree(opened, state.tabs[0].extension);
    if (library.empty() && selected)
        m_tree->Expand(selected); // its libraries in view
    // The selected item need not be the stored library: with no library set it can be the symbol
    // folder. The mark for the current library is therefore set only when the two paths agree.
    if (selected && KtSymExpSamePath(library, m_tree->Node(selected) ? m_tree->Node(selected)->path : std::string()))
        m_tree->MarkCurrentLibraryItem(selected);
    SyncTree();
    // The library tree was filled with row 0 active. From here on the active row follows the shown
    // tab again, and RefreshSymbolList and UpdateStatus below depend on that.
    state.activeRow = state.selectedTab;
    m_symbolTree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& e) {
        if (m_syncing)
            return;
        auto it = m_modelItems.find(e.GetItem().GetID());
        if (it != m_modelItems.end())
            m_tree->Select(it->second);
        // While F5 rebuilds the tree the flag is set and selection changes leave the list alone;
        // the key handler refreshes it once at the end.
        if (!KtSymExp().refresh) {
            RefreshSymbolList();
            UpdateButtons();
        }
    });
    m_symbolTree->Bind(wxEVT_TREE_ITEM_EXPANDING, [this](wxTreeEvent& e) {
        if (m_syncing)
            return;
        auto it = m_modelItems.find(e.GetItem().GetID());
        if (it == m_modelItems.end())
            return;
        const KtSymTreeNode* node = m_tree->Node(it->second);
        // Opening an item for the first time can bring new children, so the control has to be
        // rebuilt. SyncTree deletes every item, also the one now being expanded, so the work waits
        // until the event is over. The lambda keeps the model item, as the control's id will be
        // gone by then; AddTreeChildren opens the new item from the node's expanded flag.
        if (node && !node->expandedOnce) {
            const KtSymTreeItem item = it->second;
            m_window->CallAfter([this, item] {
                m_tree->Expand(item);
                SyncTree();
            });
        } else {
            m_tree->Expand(it->second);
        }
    });
    m_symbolTree->Bind(wxEVT_TREE_ITEM_COLLAPSED, [this](wxTreeEvent& e) {
        if (m_syncing)
            return;
        auto it = m_modelItems.find(e.GetItem().GetID());
        if (it != m_modelItems.end())
            m_tree->Collapse(it->second, false);
    });
    m_symbolTree->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent& e) {
        auto it = m_modelItems.find(e.GetItem().GetID());
        const KtSymTreeNode* node = it != m_modelItems.end() ? m_tree->Node(it->second) : nullptr;
        if (node && node->kind == KtSymTreeNode::Kind::Library) {
            m_tree->Select(it->second);
            // SetSelLibraryCurrent changes the picture of the selected item only, so SyncTree
            // follows to bring the other items in line with the model.
            SetSelLibraryCurrent(true);
            SyncTree();
        }
    });
    // The item menu: a right click on an item's icon or label (the tree has
    // selected that item by then), or the menu key for the selected item at
    // the pointer.
    m_symbolTree->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, [this](wxTreeEvent& e) {
        m_menuByPointer = true;
        e.Skip();
    });
    m_symbolTree->Bind(wxEVT_TREE_ITEM_MENU, [this](wxTreeEvent& e) {
        // Read and cleared in one go; otherwise a later press of the menu key would be taken for a
        // click and tested against a pointer position.
        const bool byPointer = m_menuByPointer;
        m_menuByPointer = false;
        if (byPointer) {
            int flags = 0;
            const wxTreeItemId hit = m_symbolTree->HitTest(e.GetPoint(), flags);
            if (!hit.IsOk()
                || !(flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMSTATEICON)))
                return;
            LibraryItemContextMenu(hit, e.GetPoint());
        } else {
            LibraryItemContextMenu(m_symbolTree->GetSelection(), m_symbolTree->ScreenToClient(wxGetMousePosition()));
        }
    });
    m_symbolTree->Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, [this](wxTreeEvent& e) {
        auto it = m_modelItems.find(e.GetItem().GetID());
        if (it == m_modelItems.end() || !m_tree->CanEditLabel(it->second)) {
            e.Veto();
            return;
        }
        // While this is set SymExpKeyHook leaves all keys to the edit field, so that Delete
        // removes a character and not a library, and End() is told that an edit is open.
        KtSymExp().labelEdit = true;
    });
    m_symbolTree->Bind(wxEVT_TREE_END_LABEL_EDIT, [this](wxTreeEvent& e) {
        KtSymExp().labelEdit = false;
        auto it = m_modelItems.find(e.GetItem().GetID());
        if (it == m_modelItems.end())
            return;
        const KtSymTreeItem item = it->second;
        const std::string text = ToUtf8(e.GetLabel());
        const bool accepted = !e.IsEditCancelled();
        e.Veto(); // the model names the item
        // Runs after the event, because SyncTree deletes the item whose edit is just ending. Text
        // and outcome are copied for the same reason: the event object no longer exists by then.
        m_window->CallAfter([this, item, text, accepted] {
            m_tree->EndLabelEdit(item, text, accepted);
            SyncTree();
            RefreshSymbolList();
            UpdateButtons();
            UpdateStatus();
        });
    });

    // 8. The Drawings tree.
    FillDrawingsTree();
    m_drawingsTree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent&) {
        if (m_syncing)
            return;
        RefreshSymbolList();
        UpdateButtons();
    });

    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateButtons(); });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { SetCurrentFromList(); });
    m_list->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) {
        // The model is sorted and the list rebuilt from it, not sorted in the control, so that row
        // i stays item i of the model. The selection is lost with the old rows.
        m_model.SortByColumn(e.GetColumn());
        ShowList();
    });
    m_list->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) {
        wxPoint at = e.GetPosition();
        // A menu opened by the keyboard carries wxDefaultPosition, and the pointer's place is used
        // instead. Any other position is in screen coordinates and has to be converted for the
        // list.
        at = at == wxDefaultPosition ? m_list->ScreenToClient(wxGetMousePosition()) : m_list->ScreenToClient(at);
        SymListContextMenu(at);
    });
    // A drag starts once the pointer moves past the desktop's threshold with
    // a button held on an item (the list's own drag notice is not sent while
    // its layout is pending, as it is while the previews come in).
    for (wxWindow* child : m_list->GetChildren()) {
        // The generic list control draws its rows in a child window, and that window gets the
        // mouse events, so the handlers go on the children. They skip each event so that the list
        // still selects as usual.
        child->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { m_pressAt = e.GetPosition(); e.Skip(); });
        child->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) { m_pressAt = e.GetPosition(); e.Skip(); });
        child->Bind(wxEVT_MOTION, [this, child](wxMouseEvent& e) {
            e.Skip();
            if (m_symbolDrag || !(e.LeftIsDown() || e.RightIsDown()) || m_pressAt == wxDefaultPosition)
                return;
            const wxPoint moved = e.GetPosition() - m_pressAt;
            // GetMetric returns -1 when the desktop gives no value, and then the slightest motion
            // would start a drag; max keeps the threshold at 1 or more. With a threshold of 4, a
            // move of 3 by 2 pixels is still a click, while 4 in one direction is a drag.
            const int dx = std::max(1, wxSystemSettings::GetMetric(wxSYS_DRAG_X, child));
            const int dy = std::max(1, wxSystemSettings::GetMetric(wxSYS_DRAG_Y, child));
            if (std::abs(moved.x) < dx && std::abs(moved.y) < dy)
                return;
            // Forgets the press so that one press starts at most one drag.
            m_pressAt = wxDefaultPosition;
            // Counts as a right drag only when the right button alone is down; with both held it
            // is a left drag, which copies without asking.
            BeginSymbolDrag(e.RightIsDown() && !e.LeftIsDown());
        });
        child->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) { m_pressAt = wxDefaultPosition; e.Skip(); });
        child->Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& e) { m_pressAt = wxDefaultPosition; e.Skip(); });
    }

    // 9. Status, list, buttons, the toolkit's initialisation.
    UpdateStatus();
    RefreshSymbolList();
    UpdateButtons();
    CAD_DlgInitialize(m_dialog, kDlgCenterOnMainWindow);

    // 10. Rectangle, layout, splitter, trees, focus.
    if (settings.rectangle) {
        int in[4] = {settings.rectangle->left, settings.rectangle->top, settings.rectangle->right,
            settings.rectangle->bottom};
        int out[4] = {in[0], in[1], in[2], in[3]};
        KtGetDlgHost().FitRectToMonitor(in, out);
        // A fitted rectangle that is empty or inverted is dropped and the stored one used as it
        // is.
        if (out[2] <= out[0] || out[3] <= out[1])
            std::copy(in, in + 4, out);
        m_window->SetSize(out[0], out[1], settings.rectangle->Width(), out[3] - out[1]);
    }
    const wxSize close = m_window->FindWindow(kSymExpClose) ? m_window->FindWindow(kSymExpClose)->GetSize()
                                                             : wxSize(75, 23);
    m_window->SetMinSize(wxSize(KtSymExpMinWidth(close.x), KtSymExpMinHeight(close.y)));
    m_window->Bind(wxEVT_SIZE, &SymExpWindow::OnSize, this);
    m_panel->Bind(wxEVT_LEFT_DOWN, &SymExpWindow::OnPanelMouse, this);
    m_panel->Bind(wxEVT_LEFT_UP, &SymExpWindow::OnPanelMouse, this);
    m_panel->Bind(wxEVT_MOTION, &SymExpWindow::OnPanelMouse, this);
    // The size was restored before OnSize was bound, so the first layout has to be called for
    // here.
    LayOut();
    if (settings.splitter) {
        // Comes after LayOut because LayOut computes m_layout anew. Both trees get the same
        // rectangle: they lie on top of each other and only the active tab's tree is shown.
        KtSymExpApplySplitter(m_layout, *settings.splitter);
        Place(m_symbolTree, m_layout.tree);
        Place(m_drawingsTree, m_layout.tree);
        Place(m_list, m_layout.list);
    }
    UpdateButtons();
    m_symbolTree->Show(state.selectedTab == 0);
    m_drawingsTree->Show(state.selectedTab == 1);
    m_list->SetFocus();
    // Discs and drives coming and going.
    m_monitor = g_volume_monitor_get();
    if (m_monitor) {
        // The handlers get a bare pointer to this object, so Destroyed() has to disconnect them by
        // the ids kept here before the object goes.
        m_mountSignals[0] = g_signal_connect(m_monitor, "mount-added", G_CALLBACK(&SymExpWindow::OnMountChanged), this);
        m_mountSignals[1] = g_signal_connect(m_monitor, "mount-removed", G_CALLBACK(&SymExpWindow::OnMountChanged), this);
    }
    return true;
}

void SymExpWindow::OnMountChanged(GVolumeMonitor* /*monitor*/, GMount* mount, gpointer self)
{
    // The returned root is a reference of our own, released below. The path is null for a mount
    // that has no local path, and such a mount is ignored.
    GFile* root = mount ? g_mount_get_root(mount) : nullptr;
    char* path = root ? g_file_get_path(root) : nullptr;
    if (path)
        static_cast<SymExpWindow*>(self)->MountChanged(path);
    // g_free accepts null, g_object_unref does not, hence the test on root only.
    g_free(path);
    if (root)
        g_object_unref(root);
}

void SymExpWindow::MountChanged(const std::string& path)
{
    // A path seen before gets its old slot, so a disc that goes in and out uses one timer id and
    // not several. When all 64 slots are taken, changes of further paths are ignored.
    size_t slot = 0;
    while (slot < m_mountSlots.size() && m_mountSlots[slot] != path)
        ++slot;
    if (slot == m_mountSlots.size()) {
        if (m_mountSlots.size() == kMountSlots)
            return;
        m_mountSlots.push_back(path);
    }
    KtDlgSetTimer(m_dialog, kMountTimerBase + int(slot), kMountTimerDelay);
}

void SymExpWindow::CreateBars()
{
    m_status = new wxStatusBar(m_panel, kSymExpStatusBar, wxSTB_DEFAULT_STYLE & ~wxSTB_SIZEGRIP);
    const int widths[2] = {240, -1};
    m_status->SetFieldsCount(2, widths);
    m_toolbar = new wxToolBar(m_panel, kSymExpToolbar, wxDefaultPosition, wxDefaultSize,
        wxTB_FLAT | wxTB_NODIVIDER | wxTB_HORIZONTAL);
    m_toolbar->SetToolBitmapSize(wxSize(16, 16));
    m_toolbar->AddTool(kSymExpNewLibrary, wxString(), ButtonPicture(kSymExpNewLibrary));
    m_toolbar->AddSeparator();
    // Neighbouring radio tools form one group, which is what keeps exactly one view pressed; the
    // separator above keeps the new-library button out of it.
    m_toolbar->AddRadioTool(kSymExpStyleIcons, wxString(), ButtonPicture(kSymExpStyleIcons));
    m_toolbar->AddRadioTool(kSymExpStyleList, wxString(), ButtonPicture(kSymExpStyleList));
    m_toolbar->AddRadioTool(kSymExpStyleDetails, wxString(), ButtonPicture(kSymExpStyleDetails));
    // With the setting off, or for a command without a text, the button simply has no tip.
    if (KtIni::GetBool(kDisplayToolTips)) {
        for (int id : {kSymExpNewLibrary, kSymExpStyleIcons, kSymExpStyleList, kSymExpStyleDetails}) {
            char tip[81] = {};
            if (KtGetDlgHost().GetCommandString(id, 1, tip, sizeof tip))
                m_toolbar->SetToolShortHelp(id, FromUtf8(tip));
        }
    }
    MakeCompactToolbar(*m_toolbar);
    m_toolbar->Realize();
    // The tools carry the ids of the dialog's commands, so a click goes through the same Command()
    // as the push buttons.
    m_toolbar->Bind(wxEVT_TOOL, [this](wxCommandEvent& e) { Command(e.GetId(), 0); });
}

void SymExpWindow::FillDrawingsTree()
{
    // DeleteAllItems and SelectItem can send selection events, and the handler would refresh the
    // list for a tree that is half filled.
    m_syncing = true;
    m_drawingsTree->DeleteAllItems();
    const wxTreeItemId root = m_drawingsTree->AddRoot("");
    KtDwg* active = ActiveDrawing();
    std::vector<std::pair<std::string, KtDwg*>> drawings;
    for (KtDocTemplate* docTemplate : KtViews().templates)
        for (KtDoc* doc : docTemplate->GetDocuments())
            if (doc && doc->GetDwg())
                drawings.emplace_back(doc->GetTitle(), doc->GetDwg());
    // Sorted by title only; the stable sort leaves drawings with equal titles in the order the
    // templates list them.
    std::stable_sort(drawings.begin(), drawings.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [title, drawing] : drawings) {
        const wxTreeItemId item = m_drawingsTree->AppendItem(root, FromUtf8(title), kSymTreeImageDrawing,
            kSymTreeImageDrawing);
        m_drawingsTree->SetItemData(item, nullptr);
        m_drawingItems[item.GetID()] = drawing;
        if (drawing == active)
            m_drawingsTree->SelectItem(item);
    }
    m_syncing = false;
}

// Adds the model's children of item below wxItem, depth first, and enters each in both maps. A
// node the model does not know ends the branch without an error.
void SymExpWindow::AddTreeChildren(KtSymTreeItem item, const wxTreeItemId& wxItem)
{
    const KtSymTreeNode* node = m_tree->Node(item);
    if (!node)
        return;
    for (KtSymTreeItem child : node->children) {
        const KtSymTreeNode* c = m_tree->Node(child);
        if (!c)
            continue;
        const wxTreeItemId id = m_symbolTree->AppendItem(wxItem, FromUtf8(c->text), c->image, c->selectedImage);
        m_wxItems[child] = id;
        m_modelItems[id.GetID()] = child;
        // A folder can have children that have not been read yet. The indicator still gives it an
        // expander, without which the user could not open it and the model would never be asked to
        // read them.
        m_symbolTree->SetItemHasChildren(id, c->childrenIndicator || !c->children.empty());
        AddTreeChildren(child, id);
        // Only after the children are added: the tree control has nothing to open in an item
        // without children.
        if (c->expanded)
            m_symbolTree->Expand(id);
    }
}

// Rebuilds the library tree control from the model: texts, pictures, open branches and selection.
// The selection is the model's, so a change the model has not been told of is undone here. It must
// not run inside an event of one of the tree's items, since it deletes them all.
void SymExpWindow::SyncTree()
{
    m_syncing = true;
    m_symbolTree->DeleteAllItems();
    m_wxItems.clear();
    m_modelItems.clear();
    if (const KtSymTreeNode* root = m_tree->Node(m_tree->Root())) {
        const wxTreeItemId id = m_symbolTree->AddRoot(FromUtf8(root->text), root->image, root->selectedImage);
        m_wxItems[m_tree->Root()] = id;
        m_modelItems[id.GetID()] = m_tree->Root();
        m_symbolTree->SetItemHasChildren(id, root->childrenIndicator || !root->children.empty());
        AddTreeChildren(m_tree->Root(), id);
        m_symbolTree->Expand(id);
    }
    auto it = m_wxItems.find(m_tree->Selected());
    if (it != m_wxItems.end()) {
        m_symbolTree->SelectItem(it->second);
        m_symbolTree->EnsureVisible(it->second);
    }
    m_syncing = false;
}

bool SymExpWindow::TreeSelectionIsLibrary() const
{
    // Asks the model's selection, not the control's. Both the node's kind and the file extension
    // have to fit, so a folder does not enable the library buttons.
    const KtSymTreeNode* node = m_tree->Node(m_tree->Selected());
    return node && node->kind == KtSymTreeNode::Kind::Library
        && KtSymExpIsLibraryName(node->path, KtSymExp().tabs[0].extension);
}

bool SymExpWindow::LibraryExists() const
{
    std::error_code error;
    const std::string library = KtIni::GetString(kDefaultSymbolLibrary);
    return !library.empty() && std::filesystem::is_regular_file(library, error);
}

// Fills the list for the active tab's tree selection and marks the current symbol in it. An item
// that is no library or drawing empties the list. The selection of rows is lost, so callers update
// the buttons afterwards.
void SymExpWindow::RefreshSymbolList()
{
    KtSymExpState& state = KtSymExp();
    // Stops the loading of previews for the old list first, so that no tick can work on rows that
    // are being replaced.
    KtDlgKillTimer(m_dialog, kPendingImagesTimer);
    // These two describe a row of the list that is about to go. Left as they were, MarkItem would
    // give the old picture back to whatever row has that number next.
    state.Active().currentListItem = -1;
    state.Active().savedImage = -1;
    KtDwg* active = ActiveDrawing();
    const std::string current = active ? active->CurrentName() : std::string();
    if (state.activeRow == 1) {
        KtDwg* drawing = nullptr;
        auto it = m_drawingItems.find(m_drawingsTree->GetSelection().GetID());
        if (it != m_drawingItems.end())
            drawing = it->second;
        m_model.DeleteAllItems();
        if (drawing)
            FillListFromDrawing(m_model, drawing);
        ShowList();
        const int found = current.empty() ? -1 : m_model.FindItem(current);
        // Names are unique only within a drawing, so the mark is set only if the drawing shown is
        // the active one. Another drawing may well have a symbol of the same name.
        if (found >= 0 && drawing == active) {
            MarkItem(found);
            active->SetCurrentSymbolFromControl(-1, -1, current.c_str());
            UpdateStatus();
        }
        return;
    }
    const KtSymTreeNode* node = m_tree->Node(m_tree->Selected());
    if (node && node->HasData() && node->kind == KtSymTreeNode::Kind::Library)
        FillListFromLibrary(m_model, node->path, *m_library, kFirstImages);
    else
        m_model.DeleteAllItems();
    ShowList();
    // Marks the symbol only when the shown library is the current one, because another library can
    // hold a symbol of the same name.
    if (node && KtSymExpSamePath(node->path, KtIni::GetString(kDefaultSymbolLibrary)) && !current.empty()) {
        const int found = m_model.FindItem(current);
        if (found >= 0)
            MarkItem(found);
    }
    // A list that fits into the first portion needs no timer.
    if (m_model.HasPendingImages())
        KtDlgSetTimer(m_dialog, kPendingImagesTimer, kPendingImagesPeriod);
}

// Rebuilds the control from the model with row i showing item i. SetCurrentFromList, MarkItem and
// ShowPendingImages use row numbers as model indices, so rows must not be inserted, removed or
// sorted in the control alone.
void SymExpWindow::ShowList()
{
    m_list->Freeze();
    m_list->DeleteAllItems();
    // Create only sizes a list: the images of the list shown before go
    // first, or the new items' numbers name them.
    m_large.RemoveAll();
    m_small.RemoveAll();
    m_large.Create(KtSymListModel::kLarge, KtSymListModel::kLarge, false, m_model.LargeImages().GetImageCount());
    m_small.Create(KtSymListModel::kSmall, KtSymListModel::kSmall, false, m_model.SmallImages().GetImageCount());
    for (int i = 0; i < m_model.LargeImages().GetImageCount(); ++i)
        m_large.Add(ToBitmap(m_model.LargeImages().Get(i), KtSymListModel::kLarge));
    for (int i = 0; i < m_model.SmallImages().GetImageCount(); ++i)
        m_small.Add(ToBitmap(m_model.SmallImages().Get(i), KtSymListModel::kSmall));
    m_list->SetImageList(&m_large, wxIMAGE_LIST_NORMAL);
    m_list->SetImageList(&m_small, wxIMAGE_LIST_SMALL);
    for (int i = 0; i < m_model.GetItemCount(); ++i) {
        const KtSymListItem* item = m_model.Item(i);
        const long at = m_list->InsertItem(i, FromUtf8(item->name), item->image);
        // Type and description can be set only when the details columns exist; in the other views
        // a row has just its name and picture.
        if (m_list->InReportView() && m_list->GetColumnCount() == 3) {
            m_list->SetItem(at, 1, FromUtf8(item->type));
            m_list->SetItem(at, 2, FromUtf8(item->description));
        }
        m_list->SetItemData(at, item->data);
    }
    // With previews pending only the first portion counts as shown: 40 of 100 symbols, or all 12
    // of 12. With none pending every row is done.
    m_imagesShown = m_model.HasPendingImages() ? std::min(kFirstImages, m_model.GetItemCount()) : m_model.GetItemCount();
    m_list->Thaw();
}

// Runs on each tick of the preview timer: reads the next portion into the model and swaps the
// pictures of just those rows, so the selection and the scroll position are kept.
void SymExpWindow::ShowPendingImages()
{
    const int read = m_model.LoadPendingImages(kPendingImagesStep);
    // With 40 rows shown and 60 pictures read, rows 40 to 99 are renewed. The cap at the item
    // count covers a portion that reports more than there are rows left.
    const int until = std::min(m_imagesShown + read, m_model.GetItemCount());
    for (int i = m_imagesShown; i < until; ++i) {
        if (i < m_large.GetImageCount())
            m_large.Replace(i, ToBitmap(m_model.LargeImages().Get(i), KtSymListModel::kLarge));
        if (i < m_small.GetImageCount())
            m_small.Replace(i, ToBitmap(m_model.SmallImages().Get(i), KtSymListModel::kSmall));
        const KtSymListItem* item = m_model.Item(i);
        if (item)
            m_list->SetItemImage(i, item->image);
    }
    m_imagesShown = until;
    // The timer repeats, so it has to be stopped once the last picture is in.
    if (!m_model.HasPendingImages())
        KtDlgKillTimer(m_dialog, kPendingImagesTimer);
    m_list->Refresh();
}

// Moves the current-symbol mark to item. The model decides which pictures the old and new items
// use; the control then copies only what has changed, without a rebuild of the list.
void SymExpWindow::MarkItem(int item)
{
    SymExpTab& row = KtSymExp().Active();
    // Taken before the call, which gets currentListItem and may change it; afterwards the earlier
    // row could not be found.
    const int old = row.currentListItem;
    if (!MarkCurrentSymbolItem(m_model, row.currentListItem, row.savedImage, item))
        return;
    // The model may have redrawn the marker's picture, so both image lists get a fresh copy before
    // the two rows are pointed at their new pictures.
    const int marker = m_model.MarkerIndex();
    if (marker >= 0 && marker < m_large.GetImageCount())
        m_large.Replace(marker, ToBitmap(m_model.LargeImages().Get(marker), KtSymListModel::kLarge));
    if (marker >= 0 && marker < m_small.GetImageCount())
        m_small.Replace(marker, ToBitmap(m_model.SmallImages().Get(marker), KtSymListModel::kSmall));
    if (old >= 0 && m_model.Item(old))
        m_list->SetItemImage(old, m_model.Item(old)->image);
    if (m_model.Item(item))
        m_list->SetItemImage(item, m_model.Item(item)->image);
    m_list->Refresh();
}

void SymExpWindow::UpdateButtons()
{
    // Has to be called after each change of the selection, the tab or the tree, since the states
    // are worked out from these three and not kept.
    const KtSymExpButtons b = KtSymExpButtonStates(SelectedCount(), KtSymExp().activeRow, TreeSelectionIsLibrary());
    const std::pair<int, bool> states[] = {{kSymExpSetCurrent, b.setCurrent}, {kSymExpEditFields, b.editFields},
        {kSymExpDelete, b.remove}, {kSymExpImport, b.import}};
    for (const auto& [id, on] : states)
        if (wxWindow* w = m_window->FindWindow(id))
            w->Enable(on);
}

void SymExpWindow::UpdateStatus()
{
    if (!m_status)
        return;
    if (m_status->GetFieldsCount() != 2) {
        const int widths[2] = {240, -1};
        m_status->SetFieldsCount(2, widths);
    }
    KtDwg* drawing = ActiveDrawing();
    m_status->SetStatusText(FromUtf8(Format(kKt2IdsSymExpCurrent, drawing ? drawing->CurrentName() : std::string())), 0);
    const std::string library = KtIni::GetString(kDefaultSymbolLibrary);
    if (KtSymExp().activeRow == 1) {
        m_status->SetStatusText(FromUtf8(Format(kKt2IdsSymExpLibraryIs, library)), 1);
        return;
    }
    // A reader of its own is opened just for the symbol count, which leaves m_library and the
    // previews it may still be loading alone.
    KtSlbRO reader;
    std::error_code error;
    if (!library.empty() && std::filesystem::is_regular_file(library, error) && reader.Open(HvFile(library.c_str()))) {
        std::string text = Format(kKt2IdsSymExpLibraryHas, library);
        const size_t at = text.find("%d");
        if (at != std::string::npos)
            text = text.substr(0, at) + std::to_string(reader.GetCount()) + text.substr(at + 2);
        m_status->SetStatusText(FromUtf8(text), 1);
        reader.Close();
    }
}

void SymExpWindow::SetStyle(int style)
{
    m_style = style;
    // The start value also serves a style number the switch does not know, so an odd stored
    // setting opens the icon view.
    long bits = wxLC_ICON;
    switch (style) {
    case kSymExpStyleDetailsView: bits = wxLC_REPORT; break;
    case kSymExpStyleSmallIconView: bits = wxLC_SMALL_ICON; break;
    case kSymExpStyleListView: bits = wxLC_LIST; break;
    default: break;
    }
    m_list->SetSingleStyle(bits);
    // The list forgets its columns and items when its view changes: the
    // details view gets its columns again and the items are shown anew.
    if (bits == wxLC_REPORT && m_list->GetColumnCount() == 0 && m_columnWidths[0] > 0) {
        m_list->InsertColumn(0, FromUtf8(Text(KtSymListColumns::kHeaderName)), wxLIST_FORMAT_LEFT, m_columnWidths[0]);
        m_list->InsertColumn(1, FromUtf8(Text(KtSymListColumns::kHeaderType)), wxLIST_FORMAT_LEFT, m_columnWidths[1]);
        m_list->InsertColumn(2, FromUtf8(Text(KtSymListColumns::kHeaderDescription)), wxLIST_FORMAT_LEFT,
            m_columnWidths[2]);
    }
    if (m_model.GetItemCount() > 0)
        ShowList();
    if (m_toolbar) {
        const int checked = KtSymExpStyleButton(style);
        for (int id : {kSymExpStyleIcons, kSymExpStyleList, kSymExpStyleDetails})
            m_toolbar->ToggleTool(id, id == checked);
    }
    FitLastColumn();
    m_list->Arrange();
}

// Gives the description column the width that the first two leave: 500 pixels with 150 and 80 used
// make 270, and never less than 0. In the details view the first two are read back first, so
// widths dragged by the user are kept; in other views only the remembered numbers change.
void SymExpWindow::FitLastColumn()
{
    if (!m_list->InReportView() || m_list->GetColumnCount() != 3) {
        m_columnWidths[2] = std::max(0, m_list->GetClientSize().x - m_columnWidths[0] - m_columnWidths[1]);
        return;
    }
    m_columnWidths[0] = m_list->GetColumnWidth(0);
    m_columnWidths[1] = m_list->GetColumnWidth(1);
    m_columnWidths[2] = std::max(0, m_list->GetClientSize().x - m_columnWidths[0] - m_columnWidths[1]);
    m_list->SetColumnWidth(2, m_columnWidths[2]);
}

// Lets End() store widths in any view: from the control when it shows columns, otherwise the
// remembered ones.
int SymExpWindow::ColumnWidth(int column) const
{
    if (m_list->InReportView() && column < m_list->GetColumnCount())
        return m_list->GetColumnWidth(column);
    return m_columnWidths[column];
}

// Switches to another tab, whether a click, the Tab key or End() asks for it. The state is set
// first because the status, list and button updates below all read activeRow. A number out of
// range or the tab already shown does nothing.
void SymExpWindow::ChangeTab(int tab)
{
    KtSymExpState& state = KtSymExp();
    if (tab < 0 || tab > 1 || tab == state.selectedTab)
        return;
    state.selectedTab = tab;
    state.activeRow = tab;
    // After a click the control is on the tab already; for the other callers it is moved without
    // an event, so this method is not entered again.
    if (m_tabs->GetSelection() != tab)
        m_tabs->ChangeSelection(size_t(tab));
    m_symbolTree->Show(tab == 0);
    m_drawingsTree->Show(tab == 1);
    UpdateStatus();
    RefreshSymbolList();
    UpdateButtons();
    if (m_toolbar)
        m_toolbar->EnableTool(kSymExpNewLibrary, tab == 0);
}

// Places all controls for the panel's present size. The rectangles are worked out from the
// resource layout and the width it was made for, with the layout in use passed along. The status
// bar's height is taken off first, so nothing is laid under it.
void SymExpWindow::LayOut()
{
    if (!m_status || !m_panel)
        return;
    const wxSize client = m_panel->GetClientSize();
    const int statusHeight = m_status->GetSize().y;
    m_status->SetSize(0, client.y - statusHeight, client.x, statusHeight);
    // The buttons as the toolkit lays them out: the tool bar is five of them
    // wide and one and 2 pixels high, so each shows whole.
    wxSize button(23, 22);
    if (m_toolbar) {
        // The width is the tool bar's best width divided by five and rounded up: 118 gives (118 +
        // 4) / 5 = 24, where 23 would cut the last button off. It is not allowed to fall below the
        // tool bar's own button size.
        const wxSize best = m_toolbar->GetBestSize();
        button = wxSize(std::max(m_toolbar->GetToolSize().x, (best.x + 4) / 5), std::max(best.y - 2, 1));
    }
    // (window updates are held by the toolkit while the controls move)
    m_layout = KtSymExpLayOut(m_resource, m_resourceWidth, client.x, client.y - statusHeight, button.x, button.y,
        m_layout);
    Place(m_tabs, m_layout.tab);
    Place(m_symbolTree, m_layout.tree);
    Place(m_drawingsTree, m_layout.tree);
    Place(m_list, m_layout.list);
    const int buttons[5] = {kSymExpClose, kSymExpSetCurrent, kSymExpEditFields, kSymExpDelete, kSymExpImport};
    for (int i = 0; i < 5; ++i)
        Place(m_window->FindWindow(buttons[i]), m_layout.buttons[i]);
    // A negative top is no place for the tool bar, which then stays where it was.
    if (m_toolbar && m_layout.toolbar.top >= 0)
        Place(m_toolbar, m_layout.toolbar);
    FitLastColumn();
    m_list->Arrange();

}

// Puts the layout off until the size event has been handled, because LayOut measures the panel and
// the sizer gives the panel its new size during that event. Hidden and minimised windows are
// passed over, as their size says nothing useful.
void SymExpWindow::OnSize(wxSizeEvent& event)
{
    event.Skip();
    if (m_window->IsShown() && !static_cast<wxTopLevelWindow*>(m_window)->IsIconized())
        m_window->CallAfter([this] { LayOut(); });
}

// Moves the splitter, a strip of bare panel between tree and list. The panel gets these events
// only where no control covers it, so the strip has to stay free of controls.
void SymExpWindow::OnPanelMouse(wxMouseEvent& event)
{
    const wxPoint at = event.GetPosition();
    const KtSymExpRect s = m_layout.splitter;
    const bool over = at.x >= s.left && at.x < s.right && at.y >= s.top && at.y < s.bottom;
    if (event.LeftDown() && over) {
        m_dragging = true;
        m_barLeft = KtSymExpSplitterBarLeft(at.x, m_layout.list.right);
        m_panel->CaptureMouse();
        return;
    }
    // While the button is held only the bar's position is noted; the controls move once, on
    // release.
    if (event.Dragging() && m_dragging) {
        m_barLeft = KtSymExpSplitterBarLeft(at.x, m_layout.list.right);
        m_panel->SetCursor(wxCursor(wxCURSOR_SIZEWE));
        return;
    }
    if (event.LeftUp() && m_dragging) {
        m_dragging = false;
        // The capture may be gone by the time the button comes up, and wx asserts when a window
        // releases a mouse it does not hold.
        if (m_panel->HasCapture())
            m_panel->ReleaseMouse();
        KtSymExpApplySplitter(m_layout, m_barLeft + 2);
        Place(m_symbolTree, m_layout.tree);
        Place(m_drawingsTree, m_layout.tree);
        Place(m_list, m_layout.list);
        FitLastColumn();
        m_list->Arrange();
        return;
    }
    m_panel->SetCursor(over ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
    event.Skip();
}

// Sees keys before the focused control does. KtSymExpDecideKey chooses an action from the key, the
// focus and the tab, and passOn tells whether the control gets the key as well.
void SymExpWindow::SymExpKeyHook(wxKeyEvent& event)
{
    // Escape ends the run as command 2 (the dialog has no Cancel button for
    // the toolkit to press); a label being edited takes it first.
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers() && !KtSymExp().labelEdit) {
        Command(kSymExpEscape, 0);
        return;
    }
    KtSymExpKey key = KtSymExpKey::Other;
    switch (event.GetKeyCode()) {
    case 'A': key = KtSymExpKey::A; break;
    case WXK_DELETE: key = KtSymExpKey::Delete; break;
    case WXK_TAB: key = KtSymExpKey::Tab; break;
    case WXK_F5: key = KtSymExpKey::F5; break;
    default: break;
    }
    // A key that means nothing here, or any key during a label edit, goes on to the control
    // untouched.
    if (key == KtSymExpKey::Other || KtSymExp().labelEdit) {
        event.Skip();
        return;
    }
    wxWindow* focus = wxWindow::FindFocus();
    // The focus is often in an inner window, such as the list's row area, so descendants count as
    // the control itself.
    auto inside = [focus](wxWindow* w) { return focus && w && (focus == w || w->IsDescendant(focus)); };
    KtSymExpFocus where = KtSymExpFocus::Other;
    if (inside(m_symbolTree))
        where = KtSymExpFocus::SymbolTree;
    else if (inside(m_drawingsTree))
        where = KtSymExpFocus::DrawingsTree;
    else if (inside(m_list))
        where = KtSymExpFocus::List;
    const KtSymExpKeyDecision d = KtSymExpDecideKey(key, event.ControlDown(), where, KtSymExp().activeRow,
        KtSymExp().refresh);
    switch (d.action) {
    case KtSymExpKeyAction::SelectAll: Command(kSymExpSelectAll, 0); m_list->SetFocus(); break;
    case KtSymExpKeyAction::DeleteLibrary:
        if (m_tree->DeleteLibraryFile())
            AfterLibraryDeleted();
        m_symbolTree->SetFocus();
        break;
    case KtSymExpKeyAction::DeleteSymbols: DeleteSymbols(); break;
    case KtSymExpKeyAction::NextTab: ChangeTab(KtSymExpNextTab(KtSymExp().activeRow)); return;
    case KtSymExpKeyAction::RebuildTree: {
        // Keeps the selection handler from refreshing the list for each step of the rebuild; it is
        // cleared after the one refresh below.
        KtSymExp().refresh = true;
        const KtSymTreeNode* node = m_tree->Node(m_tree->Selected());
        std::string path;
        std::error_code error;
        // The selection is restored only for a library file that still exists. For a folder, the
        // root or a deleted file the path stays empty.
        if (node && m_tree->Selected() != m_tree->Root() && node->kind == KtSymTreeNode::Kind::Library
            && std::filesystem::is_regular_file(node->path, error))
            path = node->path;
        const KtSymTreeItem selected = m_tree->FillLibraryTree(path, KtSymExp().tabs[0].extension);
        // Filling the tree replaces its items, so the remembered current one is stale: it is
        // either set to the new item of the same path or forgotten.
        if (selected && KtSymExpSamePath(KtIni::GetString(kDefaultSymbolLibrary), path))
            m_tree->MarkCurrentLibraryItem(selected);
        else
            m_tree->ForgetCurrentLibraryItem();
        SyncTree();
        RefreshSymbolList();
        KtSymExp().refresh = false;
        break;
    }
    case KtSymExpKeyAction::None: break;
    }
    if (d.passOn)
        event.Skip();
}

void SymExpWindow::AfterLibraryDeleted()
{
    SyncTree();
    RefreshSymbolList();
    UpdateButtons();
    UpdateStatus();
}

// Shows the menu of a library item at a point in tree coordinates and carries out the choice. An
// item without entries, such as a folder, gets no menu.
void SymExpWindow::LibraryItemContextMenu(const wxTreeItemId& id, const wxPoint& at)
{
    auto found = id.IsOk() ? m_modelItems.find(id.GetID()) : m_modelItems.end();
    if (found == m_modelItems.end())
        return;
    const KtSymTreeItem item = found->second;
    // The commands below act on the model's selection and not on id. Selecting the item here sends
    // the event that passes it to the model.
    if (!m_symbolTree->IsSelected(id))
        m_symbolTree->SelectItem(id);
    // Only library files have a menu of their own; the desktop's menus of
    // folders and drives have no counterpart here.
    const std::vector<KtSymTree::MenuEntry> entries = m_tree->LibraryItemContextMenu(item);
    if (entries.empty())
        return;
    // The entries go through a PfMenu so that CAD_MnuAppend supplies the texts for their ids; an
    // id of 0 is a separator. The result is then copied into a wxMenu that can be shown.
    PfMenu commands;
    for (const KtSymTree::MenuEntry& entry : entries)
        CAD_MnuAppend(&commands, entry.id, entry.id ? MF_STRING : MF_SEPARATOR);
    wxMenu menu;
    for (int i = 0; i < commands.GetItemCount(); ++i) {
        const PfMenu::Item* entry = commands.ItemAt(i);
        if (!entry)
            continue;
        if (entry->IsSeparator()) {
            menu.AppendSeparator();
            continue;
        }
        menu.Append(entry->id, FromUtf8(entry->text));
        menu.Enable(entry->id, !(entry->flags & MF_GRAYED));
    }
    if (!menu.GetMenuItemCount())
        return;
    const int chosen = m_symbolTree->GetPopupMenuSelectionFromUser(menu, at);
    switch (chosen) {
    case kCmdSetLibraryCurrent:
        if (SetSelLibraryCurrent(true))
            SyncTree();
        break;
    case kCmdCopyLibraryToSymbolFolder:
        if (m_tree->CopyLibraryToSymbolFolder())
            SyncTree();
        break;
    case kCmdRenameLibrary:
        // Only opens the edit field. The begin handler can still refuse it through CanEditLabel,
        // and the new name reaches the model from the end handler.
        if (auto it = m_wxItems.find(m_tree->Selected()); it != m_wxItems.end())
            m_symbolTree->EditLabel(it->second);
        break;
    case kCmdDeleteLibrary:
        if (m_tree->DeleteLibraryFile())
            AfterLibraryDeleted();
        m_symbolTree->SetFocus();
        break;
    default: break;
    }
    UpdateButtons();
    UpdateStatus();
}

// Makes the selected library the current one. The file is checked and stored first and the
// application told only after both have worked; each refusal shows a message and returns false
// with the setting's owner not notified.
bool SymExpWindow::SetSelLibraryCurrent(bool refresh)
{
    KtSymExpState& state = KtSymExp();
    const KtSymTreeNode* node = m_tree->Node(m_tree->Selected());
    if (!node || !node->HasData())
        return false;
    const std::string path = node->path;
    const int refusal = KtSymExpCheckLibraryFile(path, KtGetDlgHost().AppFlags());
    // This text alone takes an argument, so it is shown with an empty one; the other refusals are
    // shown without.
    if (refusal == int(kKt2IdsSymExpUnableToReadSymbol)) {
        CAD_MsgBox(m_dialog, 0, kMsgErrorBox, refusal, "");
        return false;
    }
    if (refusal) {
        CAD_MsgBox(m_dialog, 0, kMsgErrorBox, refusal);
        return false;
    }
    if (!KtSymExpStoreCurrentLibrary(path, state.Active().folderSetting)) {
        CAD_MsgBox(m_dialog, 0, kMsgErrorBox, int(kKt2IdsSymExpLibraryReadError));
        return false;
    }
    if (g_appCalls.symbolLibraryChanged)
        g_appCalls.symbolLibraryChanged(path.c_str());
    if (refresh) {
        // Only a choice made on the Symbol tab goes into the recent files.
        if (state.activeRow == 0)
            CAD_MnuAddRecentFile(path.c_str());
        UpdateStatus();
        m_tree->MarkCurrentLibraryItem(m_tree->Selected());
        auto it = m_wxItems.find(m_tree->Selected());
        if (it != m_wxItems.end())
            m_symbolTree->SetItemImage(it->second, kSymTreeImageCurrent);
    }
    // Makes End() tell the application once more on closing, or Destroyed() if End() did not get
    // that far.
    state.libraryChanged = true;
    return true;
}

// Makes the selected library, symbol or both current, as the tab and the number of selected rows
// call for. It serves the button, a double click and the list's menu.
void SymExpWindow::SetCurrentFromList()
{
    const int count = SelectedCount();
    const long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    KtDwg* drawing = ActiveDrawing();
    switch (KtSymExpDecideSetCurrent(count, KtSymExp().activeRow)) {
    case KtSymExpSetCurrentAction::LibraryAndSymbol: {
        // The library has to come first: if it is refused, the drawing's current symbol stays as
        // it was and does not name a symbol of a library that is not current.
        if (!SetSelLibraryCurrent(true))
            break;
        const KtSymListItem* symbol = m_model.Item(int(item));
        if (drawing && symbol) {
            drawing->SetCurrentSymbolFromControl(-1, -1, symbol->name.c_str());
            MarkItem(int(item));
        }
        break;
    }
    case KtSymExpSetCurrentAction::DrawingSymbol: {
        const KtSymListItem* symbol = m_model.Item(int(item));
        if (!drawing || !symbol)
            break;
        auto it = m_drawingItems.find(m_drawingsTree->GetSelection().GetID());
        if (it != m_drawingItems.end() && it->second != drawing) {
            NotBuilt("Set Current");
            break;
        }
        drawing->SetCurrentSymbolFromControl(-1, -1, symbol->name.c_str());
        MarkItem(int(item));
        break;
    }
    case KtSymExpSetCurrentAction::LibraryOnly: SetSelLibraryCurrent(true); break;
    case KtSymExpSetCurrentAction::Nothing: return;
    }
    UpdateStatus();
}

// Copies what an operation works on, so that it stays valid when the list is rebuilt. Library and
// drawing are both filled in whatever the tab; tab tells which one is the source, and the list's
// menu offers the other tree's library as a destination.
KtSymExpSource SymExpWindow::Source() const
{
    KtSymExpSource source;
    source.tab = KtSymExp().activeRow;
    const KtSymTreeNode* node = m_tree->Node(m_tree->Selected());
    if (node && node->kind == KtSymTreeNode::Kind::Library)
        source.library = node->path;
    auto it = m_drawingItems.find(m_drawingsTree->GetSelection().GetID());
    if (it != m_drawingItems.end())
        source.drawing = it->second;
    // GetNextItem returns -1 after the last selected row. Each name is cut to 64 characters, and
    // nothing selected leaves the names empty.
    for (long i = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = m_list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        source.names.push_back(KtSymCutChars(ToUtf8(m_list->GetItemText(i)), kItemNameChars));
    return source;
}

// Takes over what an operation reports and shows the result. The flags are only ever set here, so
// an operation that changed nothing does not hide the change of an earlier one.
void SymExpWindow::AfterOperation(const KtSymExpOutcome& outcome)
{
    KtSymExpState& state = KtSymExp();
    if (outcome.libraryChanged)
        state.libraryChanged = true;
    if (outcome.currentLibraryModified)
        state.currentLibraryModified = true;
    if (outcome.dataChanged)
        CAD_DlgSetInfo(m_dialog, 0x200, 1);
    RefreshSymbolList();
    UpdateButtons();
    UpdateStatus();
}

void SymExpWindow::DeleteSymbols()
{
    // The previews may still hold the library file open through m_library. It is closed before the
    // file is changed, and the refresh in AfterOperation hands m_library to the list again.
    if (m_library)
        m_library->Close();
    KtSymExpOutcome outcome;
    wxBusyCursor wait;
    if (DeleteSelSyms(Source(), outcome))
        AfterOperation(outcome);
}

// Edits in three steps: Begin reads the fields of the selected symbols, the fields dialog changes
// the record, Apply writes it back. Leaving the dialog without accepting writes nothing.
void SymExpWindow::EditSelSymFields()
{
    const KtSymExpSource source = Source();
    if (source.names.empty())
        return;
    if (m_library)
        m_library->Close();
    KtSymExpFieldEdit edit;
    {
        // The inner block ends the busy cursor before the fields dialog opens; otherwise the user
        // would work in it under an hourglass.
        wxBusyCursor wait;
        if (!edit.Begin(source))
            return;
    }
    if (!KtSymFieldsRun(m_window, edit.Target(), edit.Record(), edit.Single(),
            edit.Single() ? source.names.front() : std::string()))
        return;
    KtSymExpOutcome outcome;
    {
        wxBusyCursor wait;
        edit.Apply(outcome);
    }
    AfterOperation(outcome);
}

void SymExpWindow::Import()
{
    const KtSymExpSource source = Source();
    if (source.library.empty())
        return;
    // Tested before the file dialog, so that the user does not pick a file only to be refused. A
    // library that does not exist passes this test.
    if (HvFile::IsExisting(source.library.c_str()) && HvFile::IsReadOnly(source.library.c_str())) {
        CAD_MsgBox(m_dialog, 0, kMsgErrorBox, int(kIdsUnableToModifyItIsMarkedAs), source.library.c_str());
        return;
    }
    KtFileInfo info;
    KtFileDlgRequest request;
    request.fileInfo = &info;
    request.fileKind = kFileKindDrawing;
    request.requestFlags = kFileDlgOpen | kFileDlgMustExist;
    request.titleId = int32_t(kIdsSelectFileSToImport);
    request.hwndOwner = m_dialog;
    if (!CAD_DlgFileOpen(&request, nullptr) || info.path.empty())
        return;
    if (m_library)
        m_library->Close();
    KtSymExpOutcome outcome;
    {
        // Again in a block of its own, so that the normal cursor is back before the list is
        // refreshed.
        wxBusyCursor wait;
        ImportSymbolFile(source.library, info.path, outcome);
    }
    AfterOperation(outcome);
}

// Copies the selected symbols to the library at destination, for the menu and for a drop alike.
// m_library is closed first, as the file it has open takes part in the copy; when the copy reports
// failure the list is left as it stands.
void SymExpWindow::CopyTo(const std::string& destination)
{
    if (m_library)
        m_library->Close();
    KtSymExpOutcome outcome;
    {
        wxBusyCursor wait;
        if (!CopySelSymsToLibrary(Source(), destination, outcome))
            return;
    }
    AfterOperation(outcome);
}

// Loads the selected symbols into a drawing. Unlike the other operations it does not refresh the
// list: the menu leaves out the source drawing and DropTarget refuses the selected item, so the
// drawing shown in the list is never the destination.
void SymExpWindow::LoadTo(KtDwg* drawing)
{
    if (!drawing)
        return;
    KtSymExpOutcome outcome;
    {
        wxBusyCursor wait;
        LoadSelSymsToDrawing(Source(), *drawing, outcome);
    }
    if (outcome.dataChanged)
        CAD_DlgSetInfo(m_dialog, 0x200, 1);
    UpdateStatus();
}

// Builds the list's menu for the selected symbols, shows it and runs the choice. Source and
// destinations are fixed before the menu opens, and the commands that follow look them up by id.
void SymExpWindow::SymListContextMenu(const wxPoint& at)
{
    const int count = SelectedCount();
    if (count <= 0)
        return;
    const KtSymExpSource source = Source();
    const bool symbolTab = source.tab == 0;
    const std::string current = KtIni::GetString(kDefaultSymbolLibrary);
    const uint32_t appFlags = KtGetDlgHost().AppFlags();
    // Applies to libraries only. A path that begins with two backslashes is a network path and is
    // not asked about.
    if (symbolTab && (appFlags & kSymExpAppFlagNoOptical) && source.library.rfind("\\\\", 0) != 0
        && m_treeHost->IsOnCdRom(source.library)) {
        CAD_MsgBox(m_dialog, 0, kMsgErrorBox, int(kKt2IdsSymExpUnableToReadSymbol), "");
        return;
    }
    // This menu is never shown; it only collects the texts that belong to the command ids. The
    // lambda below finds them, and an id without a text shows as its number.
    PfMenu texts;
    for (int id : {kSymExpListSetCurrent, kSymExpSelectAll, kCmdCopyMenu, kCmdEditFieldsEntry, kCmdDeleteSymbols,
             kCmdAutoExplode, kCmdDrawInsert, kCmdEditDb, kCmdCopyToCurrent, kCmdCopyToSelected})
        CAD_MnuAppend(&texts, id, MF_STRING);
    auto text = [&](int id) {
        for (int i = 0; i < texts.GetItemCount(); ++i)
            if (const PfMenu::Item* item = texts.ItemAt(i); item && item->id == id)
                return FromUtf8(item->text);
        return wxString::Format("%d", id);
    };
    wxMenu menu;
    // Only one symbol can be current, so the entry is left out for a larger selection.
    if (count == 1)
        menu.Append(kSymExpListSetCurrent, text(kSymExpListSetCurrent));
    menu.Append(kSymExpSelectAll, text(kSymExpSelectAll));
    menu.AppendSeparator();
    // The copy destinations.
    auto* copies = new wxMenu;
    std::error_code error;
    const bool currentExists = !current.empty() && std::filesystem::is_regular_file(current, error);
    if (!symbolTab && !(appFlags & kAppFlagNoLibraries)) {
        copies->Append(kCmdCopyToCurrent, text(kCmdCopyToCurrent));
        copies->Enable(kCmdCopyToCurrent, currentExists);
        // On the Drawings tab source.library is the library selected in the other tree. Its path
        // serves as the entry's text, and it is left out when it is the current library, which has
        // an entry already.
        if (!source.library.empty() && source.library != current)
            copies->Append(kCmdCopyToSelected, FromUtf8(source.library));
    }
    if (symbolTab && !source.library.empty() && source.library != current) {
        copies->Append(kCmdCopyToCurrent, text(kCmdCopyToCurrent));
        copies->Enable(kCmdCopyToCurrent, currentExists);
    }
    std::vector<KtDwg*> drawings;
    std::vector<wxString> titles;
    // Collects at most 32 drawings, the number of ids set aside for them. The source drawing is
    // skipped, since copying onto itself makes no sense; entry i of both vectors belongs to id
    // kCmdFirstDrawing + i.
    for (wxTreeItemId item = m_drawingsTree->GetFirstVisibleItem(); item.IsOk() && int(drawings.size()) < kMaxDrawingEntries;
         item = m_drawingsTree->GetNextVisible(item)) {
        auto it = m_drawingItems.find(item.GetID());
        if (it == m_drawingItems.end() || (!symbolTab && it->second == source.drawing))
            continue;
        drawings.push_back(it->second);
        titles.push_back(m_drawingsTree->GetItemText(item));
    }
    if (!drawings.empty() && copies->GetMenuItemCount() > 0)
        copies->AppendSeparator();
    for (size_t i = 0; i < drawings.size(); ++i)
        copies->Append(kCmdFirstDrawing + int(i), titles[i]);
    if (copies->GetMenuItemCount() > 0)
        menu.AppendSubMenu(copies, text(kCmdCopyMenu));
    else
        delete copies;
    menu.Append(kCmdEditFieldsEntry, text(kCmdEditFieldsEntry));
    menu.AppendSeparator();
    menu.Append(kCmdDeleteSymbols, text(kCmdDeleteSymbols));
    KtSymExpFlagStates flags;
    std::unique_ptr<KtSlb> flagLibrary;
    if (symbolTab) {
        // The same file is opened again just below to read and change the symbols' flags, so the
        // previews' hold on it is given up first.
        if (m_library)
            m_library->Close();
        flagLibrary = std::make_unique<KtSlb>();
        if (!source.library.empty() && flagLibrary->Open(HvFile(source.library.c_str()), false))
            flags = KtSymExpReadFlags(*flagLibrary, source.names);
        menu.AppendSeparator();
        menu.AppendCheckItem(kCmdAutoExplode, text(kCmdAutoExplode))->Check(flags.autoExplode);
        menu.AppendCheckItem(kCmdDrawInsert, text(kCmdDrawInsert))->Check(flags.drawInsert);
        menu.AppendCheckItem(kCmdEditDb, text(kCmdEditDb))->Check(flags.editDb);
    }
    // Set just while the menu is open; the call below returns only when the menu has closed.
    KtSymExp().menuHelp = true;
    const int chosen = m_list->GetPopupMenuSelectionFromUser(menu, at);
    KtSymExp().menuHelp = false;
    UpdateStatus();
    switch (chosen) {
    case kSymExpListSetCurrent: SetCurrentFromList(); break;
    case kSymExpSelectAll: Command(kSymExpSelectAll, 0); break;
    case kCmdEditFieldsEntry: EditSelSymFields(); break;
    case kCmdDeleteSymbols: DeleteSymbols(); break;
    case kCmdCopyToCurrent: CopyTo(current); break;
    case kCmdCopyToSelected: CopyTo(source.library); break;
    case kCmdAutoExplode:
    case kCmdDrawInsert:
    case kCmdEditDb: {
        const uint32_t flag = chosen == kCmdAutoExplode ? SLBF_AUTOEXPLODE
            : chosen == kCmdDrawInsert                  ? SLBF_DRAWINSERT
                                                        : SLBF_EDITDB;
        // The value that ticked the entry is passed on, so KtSymExpChangeFlag works from the state
        // the user saw when choosing.
        const bool allSet = chosen == kCmdAutoExplode ? flags.autoExplode
            : chosen == kCmdDrawInsert                ? flags.drawInsert
                                                      : flags.editDb;
        if (flagLibrary && flagLibrary->IsOpen() && KtSymExpChangeFlag(*flagLibrary, source.names, flag, allSet))
            KtSymExp().libraryChanged = true;
        break;
    }
    default:
        // A menu closed without a choice returns an id that fits none of the cases and fails this
        // range test too, so nothing happens. With three drawings the ids 786 to 788 pass, and 788
        // picks index 2.
        if (chosen >= kCmdFirstDrawing && chosen < kCmdFirstDrawing + int(drawings.size()))
            LoadTo(drawings[size_t(chosen - kCmdFirstDrawing)]);
        break;
    }
    if (flagLibrary)
        flagLibrary->Close();
}

// Starts dragging the selected symbols. From here the dialog window captures the mouse and
// OnDragMouse follows it until EndSymbolDrag; the shared dragging flag lets End() cancel the drag
// instead of closing the dialog.
void SymExpWindow::BeginSymbolDrag(bool right)
{
    if (SelectedCount() <= 0 || m_symbolDrag)
        return;
    m_symbolDrag = true;
    m_rightDrag = right;
    KtSymExp().dragging = true;
    // Bound on the dialog window because it takes the capture, so moves and releases arrive there
    // even when the pointer is over another control or outside the dialog.
    m_window->Bind(wxEVT_MOTION, &SymExpWindow::OnDragMouse, this);
    m_window->Bind(wxEVT_LEFT_UP, &SymExpWindow::OnDragMouse, this);
    m_window->Bind(wxEVT_RIGHT_UP, &SymExpWindow::OnDragMouse, this);
    m_window->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { EndSymbolDrag(); });
    m_window->CaptureMouse();
}

wxTreeItemId SymExpWindow::DropTarget(const wxPoint& screen) const
{
    const bool drawings = KtSymExp().activeRow == 1;
    wxTreeCtrl* tree = drawings ? m_drawingsTree : m_symbolTree;
    int flags = 0;
    const wxTreeItemId item = tree->HitTest(tree->ScreenToClient(screen), flags);
    // The selected item is where the symbols come from and cannot be their target. The space to
    // the right of a label counts as part of the item, which makes it easier to hit.
    if (!item.IsOk() || item == tree->GetSelection()
        || !(flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMRIGHT)))
        return {};
    if (drawings)
        return m_drawingItems.count(item.GetID()) ? item : wxTreeItemId();
    auto it = m_modelItems.find(item.GetID());
    const KtSymTreeNode* node = it != m_modelItems.end() ? m_tree->Node(it->second) : nullptr;
    return node && node->kind == KtSymTreeNode::Kind::Library && KtSymExpIsLibraryName(node->path, KtSymExp().tabs[0].extension)
        ? item
        : wxTreeItemId();
}

// Called on every move of a drag. An unchanged direction returns at once; setting the timer again
// on each move could keep it from ever running out.
void SymExpWindow::AutoScroll(int direction)
{
    if (direction == m_scrollDirection)
        return;
    KtDlgKillTimer(m_dialog, kScrollUpTimer);
    KtDlgKillTimer(m_dialog, kScrollDownTimer);
    m_scrollDirection = direction;
    // The delay is half the setting but at least 1: 100 gives 50, and a setting of 1 would
    // otherwise come out as 0.
    if (direction != 0)
        KtDlgSetTimer(m_dialog, direction < 0 ? kScrollUpTimer : kScrollDownTimer,
            std::max(1, KtIni::GetIndex(kAutoScrollDelay) / 2));
}

// Handles moves and button releases while the dialog window holds the mouse. Positions arrive
// relative to that window, so they are turned into screen coordinates before they are compared
// with the tree.
void SymExpWindow::OnDragMouse(wxMouseEvent& event)
{
    if (!m_symbolDrag)
        return;
    wxTreeCtrl* tree = KtSymExp().activeRow == 1 ? m_drawingsTree : m_symbolTree;
    const wxPoint screen = m_window->ClientToScreen(event.GetPosition());
    const wxRect area = tree->GetScreenRect();
    const wxTreeItemId target = area.Contains(screen) ? DropTarget(screen) : wxTreeItemId();
    if (event.Moving() || event.Dragging()) {
        // The highlight is taken off the old item first, so that at most one item is lit.
        if (m_dropItem.IsOk() && m_dropItem != target)
            tree->SetItemDropHighlight(m_dropItem, false);
        m_dropItem = target;
        if (target.IsOk()) {
            tree->EnsureVisible(target);
            tree->SetItemDropHighlight(target, true);
        }
        if (area.Contains(screen))
            AutoScroll(0);
        else if (screen.x >= area.GetLeft() && screen.x < area.GetRight())
            AutoScroll(screen.y < area.GetTop() ? -1 : screen.y >= area.GetBottom() ? 1 : 0);
        else
            AutoScroll(0);
        m_window->SetCursor(target.IsOk() ? wxCursor(wxCURSOR_HAND) : wxCursor(wxCURSOR_NO_ENTRY));
        return;
    }
    const bool released = m_rightDrag ? event.RightUp() : event.LeftUp();
    if (!released) {
        EndSymbolDrag(); // the other button ends the drag
        return;
    }
    const bool drawings = KtSymExp().activeRow == 1;
    // The target is read before the drag is taken down, and the drop follows only after it: the
    // drop can open a menu or a message box, which need the mouse that the drag still holds.
    std::string path;
    KtDwg* drawing = nullptr;
    if (target.IsOk()) {
        if (drawings) {
            // at() cannot throw here, as DropTarget returns an item of the Drawings tree only if
            // it is in this map.
            drawing = m_drawingItems.at(target.GetID());
        } else if (auto it = m_modelItems.find(target.GetID()); it != m_modelItems.end()) {
            if (const KtSymTreeNode* node = m_tree->Node(it->second))
                path = node->path;
        }
    }
    EndSymbolDrag();
    if (target.IsOk())
        DropSelSyms(drawing, path, event.GetPosition());
}

void SymExpWindow::DropSelSyms(KtDwg* drawing, const std::string& path, const wxPoint& at)
{
    const bool drawings = KtSymExp().activeRow == 1;
    int choice = kCmdDropCopy;
    // EndSymbolDrag has already run but leaves m_rightDrag alone, so it still tells which button
    // made the drag. A left drag copies without asking.
    if (m_rightDrag) {
        PfMenu texts;
        CAD_MnuAppend(&texts, kCmdDropCopy, MF_STRING);
        CAD_MnuAppend(&texts, kCmdDropCancel, MF_STRING);
        wxMenu menu;
        for (int i = 0; i < texts.GetItemCount(); ++i)
            if (const PfMenu::Item* item = texts.ItemAt(i)) {
                if (item->id == kCmdDropCancel)
                    menu.AppendSeparator();
                menu.Append(item->id, FromUtf8(item->text));
            }
        choice = m_window->GetPopupMenuSelectionFromUser(menu, at);
    }
    // Covers Cancel as well as a menu closed without a choice.
    if (choice != kCmdDropCopy)
        return;
    if (drawings)
        LoadTo(drawing);
    else
        CopyTo(path);
}

// The one way out of a drag, reached by a release, the other button, Escape or a lost capture. It
// has to undo everything BeginSymbolDrag and OnDragMouse set up: highlight, scrolling, capture,
// handlers, cursor and flags.
void SymExpWindow::EndSymbolDrag()
{
    wxTreeCtrl* tree = KtSymExp().activeRow == 1 ? m_drawingsTree : m_symbolTree;
    if (m_dropItem.IsOk())
        tree->SetItemDropHighlight(m_dropItem, false);
    m_dropItem = wxTreeItemId();
    AutoScroll(0);
    // After a lost capture the window no longer holds the mouse and must not release it.
    if (m_window->HasCapture())
        m_window->ReleaseMouse();
    m_window->Unbind(wxEVT_MOTION, &SymExpWindow::OnDragMouse, this);
    m_window->Unbind(wxEVT_LEFT_UP, &SymExpWindow::OnDragMouse, this);
    m_window->Unbind(wxEVT_RIGHT_UP, &SymExpWindow::OnDragMouse, this);
    m_window->SetCursor(wxNullCursor);
    m_symbolDrag = false;
    KtSymExp().dragging = false;
}

// Ends the run, unless KtSymExpDecideEnd finds something to settle first: an open label edit is
// kept or discarded, a drag cancelled, or the user asked for a library. In all those cases the
// dialog stays open.
void SymExpWindow::End(int command)
{
    KtSymExpState& state = KtSymExp();
    KtSymExpEndFacts facts;
    facts.command = command;
    facts.labelEditing = state.labelEdit;
    facts.dragging = state.dragging;
    facts.libraryExists = LibraryExists();
    switch (KtSymExpDecideEnd(facts)) {
    case KtSymExpEnd::Ignore: return;
    case KtSymExpEnd::KeepLabelEdit:
        // The second argument tells the tree whether to discard the text: false takes over what
        // was typed, true below drops it.
        if (m_symbolTree->GetEditControl())
            m_symbolTree->EndEditLabel(m_symbolTree->GetFocusedItem(), false);
        return;
    case KtSymExpEnd::DiscardLabelEdit:
        m_symbolTree->EndEditLabel(m_symbolTree->GetFocusedItem(), true);
        return;
    case KtSymExpEnd::NoLibrary:
        ChangeTab(0);
        CAD_MsgBox(m_dialog, 0, kMsgErrorBox, int(kKt2IdsSymExpSelectCurrentLibrary));
        return;
    case KtSymExpEnd::CancelDrag: EndSymbolDrag(); return;
    case KtSymExpEnd::End: break;
    }
    const std::string library = KtIni::GetString(kDefaultSymbolLibrary);
    if (facts.libraryExists) {
        KtDwg* drawing = ActiveDrawing();
        if (drawing) {
            const std::string name = drawing->CurrentName();
            // The current symbol is kept if the drawing has it or, failing that, if the current
            // library does. An empty name or one found in neither is replaced by the default, so
            // the drawing is not left naming a symbol that is gone.
            bool valid = !name.empty() && drawing->FindSymbol(name.c_str()) != nullptr;
            if (!valid && !name.empty()) {
                KtSlbRO reader;
                valid = reader.Open(HvFile(library.c_str())) && reader.IsExisting(name.c_str());
            }
            // A second explorer is refused while this one runs: the
            // current symbol then stays as it is.
            if (!valid)
                drawing->SetDefaultCurrentSymbol();
        }
        if (state.libraryChanged) {
            if (g_appCalls.symbolLibraryChanged)
                g_appCalls.symbolLibraryChanged(library.c_str());
            // Cleared so that Destroyed() does not send the same notice again.
            state.libraryChanged = false;
        }
    } else {
        ChangeTab(0);
    }
    // Position, splitter, columns and view are read while the controls still exist. The cases that
    // returned above store nothing.
    const wxRect r = m_window->GetRect();
    KtSymExpWriteSettings({r.x, r.y, r.x + r.width, r.y + r.height}, KtSymExpSplitterPosition(m_layout),
        ColumnWidth(0), ColumnWidth(1), m_style);
    if (m_library) {
        m_library->Close();
        m_library.reset();
    }
    KtDlgKillTimer(m_dialog, kPendingImagesTimer);
    m_ended = true;
    CAD_DlgEnd(m_dialog, command);
}

// The common entry for buttons, tool bar, Escape and menu. It returns 1 for a command it knows,
// even if the tab leaves it nothing to do, and 0 for an unknown one.
intptr_t SymExpWindow::Command(int id, int /*code*/)
{
    switch (id) {
    case kSymExpClose:
    case kSymExpEscape: End(id); return 1;
    case kSymExpSetCurrent: SetCurrentFromList(); return 1;
    case kSymExpEditFields: EditSelSymFields(); return 1;
    case kSymExpDelete: DeleteSymbols(); return 1;
    case kSymExpImport:
        if (KtSymExp().activeRow == 0)
            Import();
        return 1;
    case kSymExpNewLibrary: {
        if (KtSymExp().activeRow != 0)
            return 1;
        // The model makes the item first and the label edit then asks for its name; the text
        // reaches the model through the end-edit handler. SyncTree has to run in between, since
        // the control has no item to edit before that.
        const KtSymTreeItem item = m_tree->NewLibraryItem();
        SyncTree();
        auto it = m_wxItems.find(item);
        if (item && it != m_wxItems.end()) {
            m_symbolTree->SelectItem(it->second);
            m_symbolTree->EditLabel(it->second);
        }
        return 1;
    }
    case kSymExpStyleIcons:
    case kSymExpStyleList:
    case kSymExpStyleDetails: SetStyle(KtSymExpStyleOfButton(id)); return 1;
    case kSymExpSelectAll:
        // Selects the rows one by one, as the list control has no call that selects them all.
        for (long i = 0; i < m_list->GetItemCount(); ++i)
            m_list->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        UpdateButtons();
        return 1;
    default: return 0;
    }
}

// Tells the timers apart by id: tree scrolling during a drag, previews, or a mount that changed.
void SymExpWindow::Timer(int id)
{
    if (id == kScrollUpTimer || id == kScrollDownTimer) {
        wxTreeCtrl* tree = KtSymExp().activeRow == 1 ? m_drawingsTree : m_symbolTree;
        // Scrolls by one item per tick. Up takes the item before the first visible one; down walks
        // from the first visible item to the first below the view, with a cap on the steps. At
        // either end there is no such item and nothing moves.
        wxTreeItemId next = tree->GetFirstVisibleItem();
        if (next.IsOk() && id == kScrollUpTimer) {
            next = tree->GetPrevVisible(next);
        } else {
            // The first item below the tree's view.
            for (int n = 0; next.IsOk() && tree->IsVisible(next) && n < 10000; ++n)
                next = tree->GetNextVisible(next);
        }
        if (next.IsOk())
            tree->EnsureVisible(next);
        return;
    }
    if (id == kPendingImagesTimer) {
        ShowPendingImages();
        return;
    }
    // Turns the id back into a slot: 1003 is slot 3. Ids that belong to no slot in use are
    // ignored.
    const int slot = id - kMountTimerBase;
    if (slot < 0 || size_t(slot) >= m_mountSlots.size())
        return;
    // The timer would repeat, and one fresh look at the drive per change is enough. The slot stays
    // and is used again for the next change of the same path.
    KtDlgKillTimer(m_dialog, id);
    m_tree->RefreshDriveItem(m_mountSlots[size_t(slot)]);
    SyncTree();
    RefreshSymbolList();
    UpdateButtons();
}

// Cuts the ties to things that outlive this object, and has to be called before g_window is reset.
// It also covers a run that did not close through End().
void SymExpWindow::Destroyed()
{
    if (m_monitor) {
        // Disconnected before the monitor is given up, so that no mount signal can reach this
        // object once it is gone.
        for (gulong& id : m_mountSignals)
            if (id)
                g_signal_handler_disconnect(m_monitor, id);
        g_object_unref(m_monitor);
        m_monitor = nullptr;
    }
    // The image lists are members and go with this object, while the controls can exist a little
    // longer; they must not be left pointing at them.
    m_list->SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
    m_list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    m_symbolTree->SetImageList(nullptr);
    m_drawingsTree->SetImageList(nullptr);
    // Still set only if End() did not send the notice, as when the dialog is torn down some other
    // way.
    if (KtSymExp().libraryChanged && g_appCalls.symbolLibraryChanged) {
        g_appCalls.symbolLibraryChanged(KtIni::GetString(kDefaultSymbolLibrary).c_str());
        KtSymExp().libraryChanged = false;
    }
    m_window->Unbind(wxEVT_CHAR_HOOK, &SymExpWindow::SymExpKeyHook, this);
}

} // namespace

// Returns the callbacks in force before, so that a caller can put them back.
KtSymExpAppCalls KtSymExpSetAppCalls(KtSymExpAppCalls calls)
{
    const KtSymExpAppCalls before = g_appCalls;
    g_appCalls = calls;
    return before;
}

// Registers the layout callback once per process, however often the dialog is opened.
void KtSymExpRegisterLayout()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    KtDlgRegisterLayout(nullptr, kSymExpDialog, &SymExpLayout);
}

// The dialog's message procedure. The common handler gets each message first and can use it up,
// except for ContextMenu, which is answered here so that the default does not act on it.
intptr_t SymExpDlgProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    if (message != KtDlgMsg::ContextMenu && CAD_DlgDefProc(dialog, message, wParam, lParam))
        return 1;
    switch (message) {
    case KtDlgMsg::InitDialog: {
        g_window = std::make_unique<SymExpWindow>(dialog);
        if (!g_window->Open()) {
            CAD_MsgOutOfMemory();
            CAD_DlgEnd(dialog, kDlgIdCancel);
        }
        return 1;
    }
    // wParam packs two numbers: 0x00010002 is command 2 with code 1.
    case KtDlgMsg::Command: return g_window ? g_window->Command(int(wParam & 0xFFFF), int(wParam >> 16)) : 0;
    case KtDlgMsg::Timer:
        if (g_window)
            g_window->Timer(int(wParam));
        return 1;
    case KtDlgMsg::ContextMenu:
        // The list's and the library tree's menus come later; the Drawings
        // tree has none.
        return 1;
    case KtDlgMsg::Destroy:
        if (g_window) {
            // First the callbacks and image lists are detached, then the object is deleted; later
            // messages find g_window null.
            g_window->Destroyed();
            g_window.reset();
        }
        return 1;
    default: return 0;
    }
}

// Runs the dialog and returns true when it ended with OK. The drawing passed in is not used: the
// window asks for the active drawing itself. done is set to 1 even when the run is refused.
extern "C" bool CAD_SymExpRun(KtDwg* /*drawing*/, int* done)
{
    KtSymExpState& state = KtSymExp();
    if (done)
        *done = 1;
    // The window and its state exist once only, so a call made while the dialog is open is turned
    // away.
    if (state.running)
        return false;
    KtSymExpRegisterLayout();
    CAD_SymExpSetMode(0);
    KtDialog request;
    request.idTemplate = kSymExpDialog;
    request.dlgProc = &SymExpDlgProc;
    request.helpId = kSymExpHelpId;
    request.commandId = kSymExpCommandId;
    state.running = true;
    const int result = CAD_DlgRunModal(&request);
    // Cleared as soon as the modal loop returns, whatever the result; left set, it would refuse
    // every later run.
    state.running = false;
    return result == kDlgIdOk;
}

bool KtSymExpRunForDrawing(KtDwg& drawing)
{
    int done = 0;
    return CAD_SymExpRun(&drawing, &done);
}

// Edits the fields of symbol index of the current library without opening the explorer. False
// means that no edit took place: no library set, a read-only or unreadable file, or no name at
// that index. True says only that the dialog was shown, also when the user cancelled it.
extern "C" bool CAD_SymExpEditFields(PfWindow* owner, int index)
{
    const std::string library = KtIni::GetString(kDefaultSymbolLibrary);
    if (library.empty())
        return false;
    if (HvFile::IsExisting(library.c_str()) && HvFile::IsReadOnly(library.c_str())) {
        CAD_MsgBox(owner, 0, kMsgErrorBox, int(kIdsUnableToModifyItIsMarkedAs), library.c_str());
        return false;
    }
    // The reader lives in a block of its own, so it is gone before the edit opens the same library
    // for its own work.
    std::string name;
    {
        KtSlbRO reader;
        if (!reader.Open(HvFile(library.c_str())))
            return false;
        name = KtSymCutChars(reader.Name(index), kSymNameChars);
    }
    if (name.empty())
        return false;
    KtSymExpSource source;
    source.library = library;
    source.names = {name};
    KtSymExpFieldEdit edit;
    if (!edit.Begin(source))
        return false;
    if (KtSymFieldsRun(KtWx(owner), edit.Target(), edit.Record(), true, name)) {
        KtSymExpOutcome outcome;
        // Read before Apply, which works on the same record. The application is told only of a
        // rename, since other fields leave the library's list of names as it was.
        const bool renamed = edit.Record().nameChanged;
        edit.Apply(outcome);
        if (renamed && g_appCalls.symbolLibraryChanged)
            g_appCalls.symbolLibraryChanged(library.c_str());
    }
    return true;
}
