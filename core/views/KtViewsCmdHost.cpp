/*
 * Answers what the commands ask about the windows, the pointer and the application. Most methods
 * that take a view first turn it into its CMfcView through WindowOf, then work on that window or
 * its document, and do nothing or return an empty answer when there is none. Key, button and
 * pointer questions are mostly answered from the one record behind KtViewsLastInput, so they tell
 * the state at the last recorded event and not at the moment of the call. Context menus are built
 * here as a menu record, turned into a wx menu and run to the user's choice.
 */
#include "core/views/KtViewsCmdHost.h"

#include "core/views/KtBars.h"

#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/display.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <string_view>

#include <algorithm>
#include <memory>

#include "platform/PfClipboard.h"

#include "core/app/KtApp.h"
#include "core/appwx/KtAppWx.h"
#include "core/document/KtDwgRenderTables.h"
#include "core/edit/CAD_CmdSelect.h"
#include "core/entities/KtEvent.h"
#include "core/polys/CAD_SnapOnEntity.h"
#include "core/render/KtView.h"
#include "core/views/CAD_ViewCommands.h"
#include "core/views/CAD_ViewScroll.h"
#include "core/views/CMfcView.h"
#include "core/views/KtChildFrame.h"
#include "core/views/KtDoc.h"
#include "core/views/KtDragSource.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtMenu.h"
#include "core/views/KtMenuWx.h"
#include "core/views/CAD_Mnu.h"
#include "core/views/KtMultiViewTemplate.h"
#include "core/views/KtViewShortCut.h"
#include "core/views/CAD_StatusReadout.h"
#include "core/views/KtViewStandIns.h"
#include "core/views/KtTipWx.h"
#include "core/views/KtViewsState.h"

namespace {

// The application never enters help mode with this flag.
constexpr uint32_t kAppFlagNoContextHelp = 0x2000;

// Null for a null view and for a view whose window is not a CMfcView, such as one that has no
// window at all; callers must test the result.
CMfcView* WindowOf(KtView* view)
{
    return view ? dynamic_cast<CMfcView*>(view->ViewWindow()) : nullptr;
}

// Windows that have no view at the moment are left out, so the lists built here gain no null
// entries. Adds to out without clearing it, which lets DrawingViews gather several documents in
// one list.
void AddViews(const KtDoc& doc, std::vector<KtView*>& out)
{
    for (CMfcView* window : doc.GetViews())
        if (window && window->GetKtView())
            out.push_back(window->GetKtView());
}

} // namespace

KtViewsInputRecord& KtViewsLastInput()
{
    // Made at the first call and shared from then on: the reference leads to the same record for
    // whoever writes it and whoever reads it.
    static KtViewsInputRecord record;
    return record;
}

KtView* KtViewsCmdHost::ActiveView()
{
    CMfcView* window = KtViews().activeView;
    return window ? window->GetKtView() : nullptr;
}

KtDwg* KtViewsCmdHost::DrawingOf(KtView* view)
{
    CMfcView* window = WindowOf(view);
    KtDoc* doc = window ? window->GetDocument() : nullptr;
    if (doc)
        return doc->GetDwg();
    // A view of no window (the print job's) belongs to the drawing whose
    // tables it draws with.
    auto* tables = view ? dynamic_cast<KtDwgRenderTables*>(view->Drawing()) : nullptr;
    // The tables belong to a drawing, so their address serves as the answer; a view that draws
    // with other tables, or with none, gives null.
    return tables ? &tables->Drawing() : nullptr;
}

std::vector<KtView*> KtViewsCmdHost::DocumentViews(KtView* view)
{
    CMfcView* window = WindowOf(view);
    KtDoc* doc = window ? window->GetDocument() : nullptr;
    // With no document to list, the answer is the given view alone.
    if (!doc)
        return {view};
    std::vector<KtView*> views;
    AddViews(*doc, views);
    // The asked view is in the result even when its window currently reports another view; it then
    // comes last.
    if (std::find(views.begin(), views.end(), view) == views.end())
        views.push_back(view);
    return views;
}

std::vector<KtView*> KtViewsCmdHost::DrawingViews(KtDwg* drawing)
{
    std::vector<KtView*> views;
    if (!drawing)
        return views;
    for (KtDocTemplate* docTemplate : KtViews().templates) {
        if (!docTemplate)
            continue;
        // A drawing can be open in more than one document, so the search goes on after the first
        // match.
        for (KtDoc* doc : docTemplate->GetDocuments())
            if (doc && doc->GetDwg() == drawing)
                AddViews(*doc, views);
    }
    return views;
}

void KtViewsCmdHost::SetActiveCommand(KtCmd* command)
{
    m_active = command;
    // Tells a command set to null from one never set. After SetActiveCommand(nullptr),
    // ActiveCommand returns null; before the first call it falls back to the command from
    // KtViewsActiveCommand.
    m_activeSet = true;
}

KtCmd* KtViewsCmdHost::ActiveCommand()
{
    return m_activeSet ? m_active : KtViewsActiveCommand();
}

void KtViewsCmdHost::ShowCoordinates(KtView* view, const KtGePoint3d& world)
{
    CAD_StatusShowWorldXYZ(view, world);
}

long KtViewsCmdHost::CommandSend(int id, int code, long value, unsigned param)
{
    KtApp* app = KtGetApp();
    return app ? app->CommandSend(id, code, value, param) : 0;
}

void KtViewsCmdHost::PostCommand(int id, int code)
{
    if (KtApp* app = KtGetApp())
        app->PostCommand(id, code, kPostToMainFrame);
}

bool KtViewsCmdHost::IsContextHelpMode()
{
    KtApp* app = KtGetApp();
    // Help mode counts only while the application's flags do not rule it out, so both are tested
    // at each call.
    return app && app->m_helpMode && !(app->m_appFlags & kAppFlagNoContextHelp);
}

int KtViewsCmdHost::RunShortCutCommand(KtEvent* event)
{
    // Shortcuts act only while both Ctrl and Shift are down.
    const KtViewsInputRecord& input = KtViewsLastInput();
    if (!event || !input.ctrl || !input.shift)
        return 0;
    return KtViewRunShortCut(event->GetKey());
}

bool KtViewsCmdHost::IsCtrlDown() { return KtViewsLastInput().ctrl; }
bool KtViewsCmdHost::IsShiftDown() { return KtViewsLastInput().shift; }
bool KtViewsCmdHost::IsPrimaryButtonDown() { return KtViewsLastInput().primaryDown; }

int KtViewsCmdHost::DeleteSelection(KtView* view) { return CAD_CmdDeleteSelection(view); }

// Builds the rows as a PfMenu, makes a wx menu of it and waits for the choice. The last two
// parameters have no names because the place comes from the real pointer. The window pointer is
// reinterpreted as a wxWindow, so it must be one that was cast from a wxWindow pointer in the
// first place.
int KtViewsCmdHost::TrackContextMenu(PfWindow* window, const std::vector<KtCmdMenuItem>& items, int, int)
{
    // The commands give the pointer's place in their view's window (or
    // nothing where they have none): the real pointer is where the menu goes.
    wxWindow* owner = window ? reinterpret_cast<wxWindow*>(window) : static_cast<wxWindow*>(KtViews().mainFrame);
    if (!owner || items.empty())
        return 0;
    // The rows as a menu record, the commands' own texts through
    // CAD_MnuAppend, so that the wx menu gets the rows' pictures and shortcuts.
    PfMenu record;
    // A lambda cannot name itself, so it gets itself as the first argument to recurse into
    // submenus. The result says whether any row that can be chosen, or any submenu, went in.
    const auto fill = [](const auto& self, PfMenu& into, const std::vector<KtCmdMenuItem>& rows) -> bool {
        bool any = false;
        for (const KtCmdMenuItem& item : rows) {
            if (!item.popup.empty()) {
                auto popup = std::make_unique<PfMenu>();
                // A submenu that ends up with no usable row is dropped together with its title,
                // and does not count as content.
                if (self(self, *popup, item.popup) && into.AppendPopup(std::move(popup), item.text))
                    any = true;
                continue;
            }
            if (item.id == 0) {
                // A separator ahead of the first real row is skipped. The rows separator, A,
                // separator, B come out as A, separator, B.
                if (any)
                    into.Append(MF_SEPARATOR, 0, {});
                continue;
            }
            const uint32_t flags = (item.checked ? MF_CHECKED : 0) | (item.grayed ? MF_GRAYED : 0);
            // When CAD_MnuAppend cannot supply the row, it goes in with the command's own text, so
            // an id it does not know still shows.
            if (!CAD_MnuAppend(&into, item.id, flags))
                into.Append(flags, item.id, item.text);
            // The row just added is the last one by either path, so it must be fetched before
            // anything else is appended.
            PfMenu::Item& added = *into.ItemAt(into.GetItemCount() - 1);
            // The command's text wins over the one CAD_MnuAppend gave; an empty text leaves that
            // one in place.
            added.text = item.text.empty() ? added.text : item.text;
            // The command says whether it can run; the menu text alone does not.
            added.flags = (added.flags & ~MF_GRAYED) | (item.grayed ? MF_GRAYED : 0);
            any = true;
        }
        return any;
    };
    const bool any = fill(fill, record, items);
    // An empty menu is never shown; the caller gets the same 0 as when the user picks nothing.
    if (!any)
        return 0;
    // Its records go with the menu.
    std::unique_ptr<wxMenu> menu(KtWxMenuOf(&record, KtViewsMenuItemsOf(owner)));
    // GTK has no default item of its own: its label reads bold.
    for (const KtCmdMenuItem& item : items) {
        // Looked up by id, so a default row without an id stays plain. The loop covers the top
        // level only: a default inside a submenu is not made bold.
        wxMenuItem* row = item.isDefault && item.id ? menu->FindItem(item.id) : nullptr;
        // The GTK widget exists only once wx has built the row, and its child may be something
        // other than a label; in both cases the text stays as it is.
        if (row && row->GetMenuItem())
            if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(row->GetMenuItem())); label && GTK_IS_LABEL(label))
                gtk_label_set_markup_with_mnemonic(GTK_LABEL(label), KtMenuDefaultMarkup(item.text).c_str());
    }
    // The pop-up call takes client coordinates of owner, while the pointer is read in screen
    // coordinates.
    const wxPoint at = owner->ScreenToClient(wxGetMousePosition()) + wxPoint(2, 2);
    // Returns only when the menu has closed, so menu, record and items must live until then. Since
    // wxID_NONE becomes 0, no row may use 0 as its id.
    const int chosen = owner->GetPopupMenuSelectionFromUser(*menu, at);
    return chosen == wxID_NONE ? 0 : chosen;
}

bool KtViewsCmdHost::CursorPosition(KtView* view, int& x, int& y)
{
    const KtViewsInputRecord& input = KtViewsLastInput();
    // The recorded point is in the client coordinates of the view that got the last mouse event
    // and means nothing in another. For any other view, x and y are left untouched.
    if (!view || input.view != view)
        return false;
    x = input.point.x;
    y = input.point.y;
    return true;
}

// True for a capture by any window of this program, not just by a drawing pane.
bool KtViewsCmdHost::IsMouseCaptured() { return wxWindow::GetCapture() != nullptr; }

void KtViewsCmdHost::CaptureMouse(KtView* view)
{
    // wx stacks captures and wants one release for each, so a second capture by the same window is
    // skipped and one ReleaseMouse is enough.
    if (CMfcView* window = WindowOf(view); window && !window->HasCapture())
        window->CaptureMouse();
}

void KtViewsCmdHost::ReleaseMouse(KtView* view)
{
    // wx asserts when a window releases a capture it does not hold, so a call without one does
    // nothing.
    if (CMfcView* window = WindowOf(view); window && window->HasCapture())
        window->ReleaseMouse();
}

void KtViewsCmdHost::StartViewTimer(KtView* view, unsigned id, int milliseconds)
{
    if (CMfcView* window = WindowOf(view))
        window->PaneStartTimer(id, milliseconds);
}

void KtViewsCmdHost::KillViewTimer(KtView* view, unsigned id)
{
    if (CMfcView* window = WindowOf(view))
        window->PaneKillTimer(id);
}

int KtViewsCmdHost::AutoScroll(KtView* view, int x, int y) { return KtViewAutoScrollDrag(view, x, y); }

void KtViewsCmdHost::KillAutoScroll() { KtViewAutoScrollKill(); }

bool KtViewsCmdHost::IsAtViewEdge(KtView* view, int x, int y)
{
    KtViewWindow* window = view ? view->ViewWindow() : nullptr;
    CRect rect;
    if (!window || !window->GetWindowRect(rect))
        return false;
    // The window's rectangle is in screen coordinates, so the client point has to be converted
    // before the two are compared.
    const CPoint screen = window->ClientToScreen(CPoint(x, y));
    return CAD_AutoScrollTest(view, &rect, screen.x, screen.y) != 0;
}

// Never the keyboard's own state: not every display server lets a program
// read it.
bool KtViewsCmdHost::IsAltDown() { return KtViewsLastInput().alt; }

KtView* KtViewsCmdHost::ViewUnderCursor()
{
    // Matches only when the pane itself is the window under the pointer; ViewAtPoint also accepts
    // a child of the pane.
    auto* under = dynamic_cast<CMfcView*>(wxFindWindowAtPoint(wxGetMousePosition()));
    return under ? under->GetKtView() : nullptr;
}

void KtViewsCmdHost::ScreenSize(int& width, int& height)
{
    width = wxSystemSettings::GetMetric(wxSYS_SCREEN_X);
    height = wxSystemSettings::GetMetric(wxSYS_SCREEN_Y);
}

int KtViewsCmdHost::ViewCenterOnPoint(KtView* view, CPoint* device, double factor)
{
    return CAD_ViewCenterOnPoint(view, device, factor);
}

bool KtViewsCmdHost::PointUnder(KtView* view, CPoint* device, KtGePoint3d* out)
{
    // Picked on entities, as a pan in perspective grabs its point.
    return device && CAD_SnapOnEntity(view, device->x, device->y, out, kSnapOnPanZoom) != 0;
}

void KtViewsCmdHost::SetFullScreenCursor(KtView* view, const CPoint* point, const KtGePoint3d* world,
    const KtGePoint3d* second, unsigned snapKind)
{
    if (CMfcView* window = WindowOf(view))
        window->SetFullScreenCursor(point, world, second, snapKind);
}

void KtViewsCmdHost::SetFullScreenCursor(KtView* view, const KtSnap& snap)
{
    if (CMfcView* window = WindowOf(view))
        window->SetFullScreenCursor(snap);
}

void KtViewsCmdHost::EnableFullScreenCursor(bool on)
{
    if (KtApp* app = KtGetApp())
        app->EnableFullScreenCursor(on);
}

void KtViewsCmdHost::ShowCommandCursor(const PfCursor* cursor)
{
    CMfcView* window = WindowOf(ActiveView());
    if (!window)
        return;
    // With no wx cursor to match, wxNullCursor gives the window its default cursor back.
    const wxCursor* ours = KtWxCursorOf(cursor);
    window->SetCursor(ours ? *ours : wxNullCursor);
}

void KtViewsCmdHost::HideTip()
{
    KtHideTip();
}

void KtViewsCmdHost::BarsSelectTool(int id)
{
    CAD_BarsSelectTool(id);
}

// Turns a menu text into markup one byte at a time. "&Fit A_B" becomes "_Fit A__B" between the
// bold tags: the "&" turns into the mnemonic mark, and the real underscore is doubled so that GTK
// does not take it for one. UTF-8 text passes unharmed, as the bytes of its longer characters
// never equal the ASCII ones handled here.
std::string KtMenuDefaultMarkup(const std::string& text)
{
    std::string out = "<b>";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '&') {
            // A doubled "&" stands for a literal one: it is written once, escaped for the markup,
            // and the second is skipped so that it does not start a mnemonic. A single "&" at the
            // very end has no letter to mark and is dropped.
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += "&amp;";
                ++i;
            } else if (i + 1 < text.size()) {
                out += '_';
            }
            continue;
        }
        switch (c) {
        case '_': out += "__"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out + "</b>";
}

bool KtViewsCmdHost::DesktopOfView(KtView* view, CRect& desktop)
{
    CMfcView* window = WindowOf(view);
    if (!window)
        return false;
    const int index = wxDisplay::GetFromWindow(window);
    // A window that lies on no display is treated as being on the first one.
    const wxRect screen = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetGeometry();
    if (screen.width <= 0 || screen.height <= 0)
        return false;
    // The result is in the client coordinates of view's window, so its corner is often negative.
    // With a 1920 by 1080 display at (0, 0) and the client area starting at screen point (300,
    // 200), desktop runs from (-300, -200) to (1620, 880).
    const wxPoint origin = window->ScreenToClient(screen.GetTopLeft());
    desktop = CRect(origin.x, origin.y, origin.x + screen.width, origin.y + screen.height);
    return true;
}

bool KtViewsCmdHost::WarpPointer(KtView* view, int x, int y)
{
    CMfcView* window = WindowOf(view);
    GdkDisplay* display = gdk_display_get_default();
    // Named rather than tested with the X11 header, whose macros clash with
    // names of ours.
    if (!window || !display || std::string_view(G_OBJECT_TYPE_NAME(display)) != "GdkX11Display")
        return false;
    // Takes client coordinates of the window, as x and y already are. The true returned means that
    // the warp was asked for on an X11 display.
    window->WarpPointer(x, y);
    return true;
}

bool KtViewsCmdHost::IsInMainWindow(KtView* view, int x, int y)
{
    CMfcView* window = WindowOf(view);
    KtMDIFrame* frame = KtViews().mainFrame;
    // Without a window or a main frame there is nothing to compare with, and the point counts as
    // inside.
    if (!window || !frame)
        return true;
    return frame->GetScreenRect().Contains(window->ClientToScreen(wxPoint(x, y)));
}

KtView* KtViewsCmdHost::ViewAtPoint(KtView* view, int x, int y, CPoint& client)
{
    CMfcView* window = WindowOf(view);
    if (!window)
        return nullptr;
    const wxPoint screen = window->ClientToScreen(wxPoint(x, y));
    // The pane under the pointer, or the pane a part of it (a scroll bar)
    // belongs to.
    wxWindow* under = wxFindWindowAtPoint(screen);
    CMfcView* pane = nullptr;
    for (wxWindow* w = under; w && !pane; w = w->GetParent())
        pane = dynamic_cast<CMfcView*>(w);
    // A hidden pane, or one with no view, is no target; client is written only when a view is
    // returned.
    if (!pane || !pane->GetKtView() || !pane->IsShownOnScreen())
        return nullptr;
    const wxPoint inside = pane->ScreenToClient(screen);
    client = CPoint(inside.x, inside.y);
    return pane->GetKtView();
}

void KtViewsCmdHost::ActivateViewFrame(KtView* view)
{
    CMfcView* window = WindowOf(view);
    KtChildFrame* frame = window ? window->GetParentFrame() : nullptr;
    // A view outside any child frame is quietly left alone.
    if (frame)
        frame->Activate();
}

unsigned KtViewsCmdHost::DragOut(KtView* view, const std::vector<std::uint8_t>& bytes, const std::string& extension)
{
    CMfcView* window = WindowOf(view);
    if (!window)
        return kDragOutNone;
    KtApp* app = KtGetApp();
    // Without an application the format name is empty, and the drag is still started.
    const std::string format = app ? PfClipboardFormatName(app->ClipboardFormat()) : std::string();
    return KtDragSelectionOut(window, bytes, format, extension);
}
