/*
 * Connects one project window to the engine: a canvas inside an MDI child frame takes wx events,
 * and the view passes them to its renderer. OnCreate builds the frame and canvas, the first
 * OnUpdate makes the renderer, and the paints that follow call its Render. Until the renderer
 * exists, and again after OnClose, the handlers find a null pointer and do no engine work. Mouse
 * input goes straight from the canvas to the renderer, while a context menu choice goes to the
 * main frame as a command.
 */
#include "viewer3d/scene/CLumoraSolidorView.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <wx/menu.h>

#include "viewer3d/scene/C3DPickRules.h"
#include "viewer3d/scene/C3DRenderer.h"
#include "viewer3d/scene/CLumora3DSceneObject.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"
#include "viewer3d/shell/CLumoraSolidorDoc.h"
#include "viewer3d/shell/CMainFrame.h"
#include "viewer3d/shell/LoadResString.h"
#include "viewer3d/shell/SolidorMenus.h"

// Last: the X headers' macros (None, Status) would rename our own words.
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace solidor {

wxIMPLEMENT_DYNAMIC_CLASS(CLumoraSolidorView, wxView);

// Keeps a reference to the view, so the view must outlive event delivery to the canvas. A size
// change invalidates the whole window, not just the uncovered strip.
CSolidorCanvas::CSolidorCanvas(wxWindow* parent, CLumoraSolidorView& view)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE), m_view(view)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CSolidorCanvas::OnPaint, this);
    Bind(wxEVT_SIZE, &CSolidorCanvas::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CSolidorCanvas::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &CSolidorCanvas::OnMouse, this);
    Bind(wxEVT_MOTION, &CSolidorCanvas::OnMouse, this);
    Bind(wxEVT_MOUSEWHEEL, &CSolidorCanvas::OnMouse, this);
    Bind(wxEVT_RIGHT_DOWN, &CSolidorCanvas::OnMouse, this);
    Bind(wxEVT_RIGHT_UP, &CSolidorCanvas::OnMouse, this);
    Bind(wxEVT_CONTEXT_MENU, &CSolidorCanvas::OnContextMenu, this);
    Bind(wxEVT_ERASE_BACKGROUND, [this](wxEraseEvent&) { m_view.OnEraseBkgnd(); });
}

unsigned long CSolidorCanvas::NativeHandle()
{
    // Returns 0 before GTK has made the widget, and also when GDK runs on a backend other than
    // X11, such as Wayland.
    GtkWidget* widget = GetHandle();
    if (!widget)
        return 0;
    gtk_widget_realize(widget);
    GdkWindow* window = GTKGetDrawingWindow();
    if (!window || !GDK_IS_X11_WINDOW(window))
        return 0;
    // A GDK window may exist only on the client side; this gives it an X window of its own. The
    // sync below waits until the server has processed that, so the id is already valid for another
    // X connection.
    gdk_window_ensure_native(window);
    const unsigned long xid = gdk_x11_window_get_xid(window);
    gdk_display_sync(gdk_window_get_display(window));
    return xid;
}

void CSolidorCanvas::OnPaint(wxPaintEvent&)
{
    // A paint handler must create this object even if it draws nothing, or the area stays invalid.
    // The grey fill must come before the view's OnPaint, which clears firstPaint.
    wxPaintDC dc(this);
    if (m_view.firstPaint) {
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE)));
        dc.Clear();
    }
    m_view.OnPaint();
}

void CSolidorCanvas::OnSize(wxSizeEvent& event)
{
    m_view.OnSize();
    event.Skip();
}

void CSolidorCanvas::OnMouse(wxMouseEvent& event)
{
    CLumoraSolidorApp* app = SolidorApp();
    // Clicks made during a long operation are not replayed.
    if (app && app->MouseFlushed())
        return;
    if (event.GetEventType() == wxEVT_LEFT_UP && app)
        app->RefreshPanes(0, false);
    C3DRenderer* renderer = m_view.GetRenderer();
    if (renderer && renderer->GetSceneManager()) {
        const unsigned flags = MouseFlags(event);
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_LEFT_DOWN) {
            // With the capture, a drag keeps receiving motion and its release outside the canvas.
            // The HasCapture test below covers a release whose press was not captured here, since
            // ReleaseMouse requires the capture.
            CaptureMouse();
            renderer->OnLButtonDown(flags, event.GetX(), event.GetY());
        } else if (type == wxEVT_MOTION) {
            renderer->OnMouseMove(flags, event.GetX(), event.GetY());
        } else if (type == wxEVT_MOUSEWHEEL) {
            renderer->WheelZoom(event.GetWheelRotation());
        }
        if (type == wxEVT_LEFT_UP && HasCapture())
            ReleaseMouse();
    }
    event.Skip();
}

unsigned MouseFlags(const wxMouseState& state)
{
    // Each held button or key adds its own bit: left with Ctrl is 1 + 8 = 9.
    return (state.LeftIsDown() ? kMouseLeft : 0u) | (state.RightIsDown() ? kMouseRight : 0u)
        | (state.ShiftDown() ? kMouseShift : 0u) | (state.ControlDown() ? kMouseCtrl : 0u)
        | (state.MiddleIsDown() ? kMouseMiddle : 0u);
}

void CSolidorCanvas::OnContextMenu(wxContextMenuEvent& event)
{
    // No menu opens while the left button is held, as during a drag.
    if (wxGetMouseState().LeftIsDown())
        return;
    CLumoraSolidorApp* app = SolidorApp();
    auto* active = app ? dynamic_cast<CLumoraSolidorView*>(app->GetActiveView()) : nullptr;
    C3DRenderer* renderer = active ? active->GetRenderer() : nullptr;
    const CLumora3DSceneObject* selected = renderer ? renderer->GetSelectedObject() : nullptr;
    if (!selected)
        return;
    wxMenu menu;
    // Id 0 marks a separator. An image plane with render type 0 gives ids 32802, 0, 32803, 0,
    // 32805: three items and two separators.
    for (const C3DContextRow& row : ContextMenuRows(selected->objectType, selected->renderType)) {
        if (row.id == 0) {
            menu.AppendSeparator();
            continue;
        }
        const std::string text = LoadResString(row.stringId);
        // The rows whose work comes later say why they are greyed.
        std::string name = text;
        name.erase(std::remove(name.begin(), name.end(), '&'), name.end());
        const std::string help = row.enabled ? std::string() : NotBuiltText(name);
        wxMenuItem* item = menu.Append(WxId(row.id), wxString::FromUTF8(text), wxString::FromUTF8(help));
        item->Enable(row.enabled);
    }
    wxPoint at = event.GetPosition();
    // A menu opened from the keyboard carries no position, so the pointer's is used. Both are
    // screen coordinates, and the popup needs client ones.
    at = at == wxDefaultPosition ? ScreenToClient(wxGetMousePosition()) : ScreenToClient(at);
    // Blocks until the menu closes and returns wxID_NONE if nothing was chosen, so the command
    // runs after the menu is gone.
    const int chosen = GetPopupMenuSelectionFromUser(menu, at);
    CMainFrame* frame = app->GetMainFrame();
    if (chosen != wxID_NONE && frame)
        frame->RunCommand(CommandOf(chosen));
}

CLumoraSolidorView::~CLumoraSolidorView()
{
    // The renderer's teardown runs before the window goes.
    renderer.reset();
}

bool CLumoraSolidorView::OnCreate(wxDocument* document, long flags)
{
    if (!wxView::OnCreate(document, flags))
        return false;
    CLumoraSolidorApp* app = SolidorApp();
    wxMDIParentFrame* parent = app ? app->GetMainFrame() : nullptr;
    if (!parent)
        return false;
    auto* frame = new CChildFrame(document, this, parent, document->GetUserReadableName());
    // The frame owns the canvas as its child window; m_canvas only points to it.
    m_canvas = new CSolidorCanvas(frame, *this);
    SetFrame(frame);
    frame->Show(true);
    return true;
}

CLumoraSolidorDoc* CLumoraSolidorView::GetDocument() const
{
    return dynamic_cast<CLumoraSolidorDoc*>(wxView::GetDocument());
}

void CLumoraSolidorView::OnDraw(wxDC*) {}

void CLumoraSolidorView::OnUpdate(wxView* sender, wxObject* hint)
{
    // The flag is set before the call, so a nested update cannot make a second renderer.
    if (!m_initialised) {
        m_initialised = true;
        OnInitialUpdate();
    }
    wxView::OnUpdate(sender, hint);
}

void CLumoraSolidorView::OnInitialUpdate()
{
    CLumoraSolidorApp* app = SolidorApp();
    if (app && app->GetOgreRoot())
        renderer = std::make_unique<C3DRenderer>(this, app->GetOgreRoot());
    if (m_canvas)
        m_canvas->Refresh();
}

void CLumoraSolidorView::OnPaint()
{
    // Cleared even without a renderer, so the grey fill happens once.
    firstPaint = false;
    if (renderer)
        renderer->Render();
}

void CLumoraSolidorView::OnSize()
{
    if (!renderer)
        return;
    renderer->OnSize();
    if (CLumoraSolidorApp* app = SolidorApp())
        app->FlushMouseMessages();
}

bool CLumoraSolidorView::OnClose(bool deleteWindow)
{
    // The base class can refuse the close; the renderer is then kept and the view goes on working.
    if (!wxView::OnClose(deleteWindow))
        return false;
    // The renderer goes before the frame, because its render window sits on the canvas.
    renderer.reset();
    if (deleteWindow && GetFrame()) {
        GetFrame()->Destroy();
        SetFrame(nullptr);
        m_canvas = nullptr;
    }
    return true;
}

void CLumoraSolidorView::OnActivateView(bool activate, wxView* activatedView, wxView* deactivatedView)
{
    // Panes are refreshed here when either view is null or both are the same, as when the first
    // window opens; a switch between two different views skips it.
    if (!activatedView || !deactivatedView || activatedView == deactivatedView)
        if (CLumoraSolidorApp* app = SolidorApp())
            app->RefreshPanes(0, true);
    wxView::OnActivateView(activate, activatedView, deactivatedView);
}

void CLumoraSolidorView::CloseAfterFailedBuild()
{
    wxDocument* document = wxView::GetDocument();
    CLumoraSolidorApp* app = SolidorApp();
    if (!document || !app)
        return;
    // Captures the document, not this view, which may be gone when the call runs. The lookup
    // compares pointers only, so a document closed meanwhile is never dereferenced.
    app->CallAfter([app, document] {
        wxDocManager* manager = app->GetDocManager();
        if (!manager || manager->GetDocuments().IndexOf(document) == wxNOT_FOUND)
            return;
        // Only this renderer's own document closes, whichever window is active.
        manager->CloseDocument(document, true);
    });
}

} // namespace solidor
