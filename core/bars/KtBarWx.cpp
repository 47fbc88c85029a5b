// The window of a control bar: a pane of the main frame's docking.
#include "core/bars/KtBarWx.h"

#include <wx/aui/framemanager.h>
#include <wx/aui/floatpane.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/region.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include <algorithm>
#include <cstdlib>

#include "core/app/KtApp.h"
#include "core/app/KtAppResources.h"
#include "core/views/KtDockBarsWx.h"
#include "platform/PfDrawTarget.h"

namespace {

// The sizing outline's line width.
constexpr int kOutlineWidth = 2;
// How often a moved floating frame looks whether the button went up, and
// the drop zones along the frame's edges: inside and outside the client.
constexpr int kDropWatchMs = 50;
constexpr int kDropBand = 16;
constexpr int kDropOutside = 40;

int DirectionOf(int dockId)
{
    switch (dockId) {
    case kBarDockTop: return wxAUI_DOCK_TOP;
    case kBarDockBottom: return wxAUI_DOCK_BOTTOM;
    case kBarDockRight: return wxAUI_DOCK_RIGHT;
    default: return wxAUI_DOCK_LEFT;
    }
}

int DockIdOf(int direction)
{
    switch (direction) {
    case wxAUI_DOCK_TOP: return kBarDockTop;
    case wxAUI_DOCK_BOTTOM: return kBarDockBottom;
    case wxAUI_DOCK_RIGHT: return kBarDockRight;
    case wxAUI_DOCK_LEFT: return kBarDockLeft;
    default: return 0;
    }
}

wxColour ColourOf(uint32_t rgb)
{
    return wxColour(static_cast<unsigned char>(rgb & 0xFF), static_cast<unsigned char>((rgb >> 8) & 0xFF),
        static_cast<unsigned char>((rgb >> 16) & 0xFF));
}

wxColour StrokeColour(KtBarStroke::Colour colour)
{
    const KtBarMetrics& metrics = KtAppBarMetrics();
    // Before the metrics are taken the desktop's own colours stand in.
    const bool taken = metrics.faceColor != 0 || metrics.highlightColor != 0 || metrics.shadowColor != 0;
    switch (colour) {
    case KtBarStroke::Colour::Shadow:
        return taken ? ColourOf(metrics.shadowColor) : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    case KtBarStroke::Colour::Highlight:
        return taken ? ColourOf(metrics.highlightColor) : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    case KtBarStroke::Colour::Face: break;
    }
    return taken ? ColourOf(metrics.faceColor) : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
}

// The screen point of the frame's client top-left. The frame's menu bar
// lies above its client, outside the client origin the toolkit gives, so a
// shown frame asks its client; before it shows, its place stands in (the
// same for every bar placed then).
wxPoint ClientCorner(wxWindow& frame)
{
    if (frame.IsShownOnScreen())
        return frame.ClientToScreen(wxPoint(0, 0));
    return frame.GetScreenPosition() + frame.GetClientAreaOrigin();
}

PfRect RectOf(const wxRect& r)
{
    return { r.x, r.y, r.width, r.height };
}

} // namespace

KtBarWnd::KtBarWnd(KtBar& bar, wxWindow* parent, int id, bool visible)
    // The toolkit's window ids end below the bars' (0xE820 + index): the
    // window takes one of its own and keeps the bar's as its number.
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxCLIP_CHILDREN | wxFULL_REPAINT_ON_RESIZE),
      m_bar(bar), m_barWindowId(id)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!visible)
        wxWindow::Show(false);
    Bind(wxEVT_PAINT, &KtBarWnd::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &KtBarWnd::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &KtBarWnd::OnMouse, this);
    Bind(wxEVT_MOTION, &KtBarWnd::OnMouse, this);
    Bind(wxEVT_LEAVE_WINDOW, &KtBarWnd::OnMouse, this);
    Bind(wxEVT_ENTER_WINDOW, &KtBarWnd::OnEnter, this);
    Bind(wxEVT_RIGHT_DOWN, &KtBarWnd::OnMouse, this);
    Bind(wxEVT_RIGHT_UP, &KtBarWnd::OnMouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &KtBarWnd::OnCaptureLost, this);
    Bind(wxEVT_CONTEXT_MENU, &KtBarWnd::OnContextMenu, this);
    Bind(wxEVT_HELP, &KtBarWnd::OnHelp, this);
    Bind(wxEVT_SIZE, &KtBarWnd::OnSize, this);
    Bind(wxEVT_MOVE, &KtBarWnd::OnMove, this);
    Bind(wxEVT_SHOW, &KtBarWnd::OnShow, this);
    m_dropWatch.Bind(wxEVT_TIMER, &KtBarWnd::OnDropWatch, this);
}

KtBarWnd::~KtBarWnd()
{
    m_dropWatch.Stop();
    if (m_outline)
        m_outline->Destroy();
    if (m_boundFrame)
        m_boundFrame->Unbind(wxEVT_MOVE, &KtBarWnd::OnFloatingMove, this);
    if (wxAuiManager* manager = Manager())
        manager->DetachPane(this);
    m_bar.WindowDestroyed();
}

wxAuiManager* KtBarWnd::Manager() const
{
    KtDockAreas* areas = KtTheDockAreas();
    return areas ? &areas->Manager() : nullptr;
}

wxAuiPaneInfo* KtBarWnd::Pane() const
{
    wxAuiManager* manager = Manager();
    if (!manager)
        return nullptr;
    wxAuiPaneInfo& pane = manager->GetPane(const_cast<KtBarWnd*>(this));
    return pane.IsOk() ? &pane : nullptr;
}

wxRect KtBarWnd::InsideRect() const
{
    const wxSize size = GetClientSize();
    const KtBarInsets insets = m_bar.NcInsets();
    return wxRect(insets.left, insets.top, std::max(0, size.x - insets.left - insets.right),
        std::max(0, size.y - insets.top - insets.bottom));
}

void KtBarWnd::UpdateManager(bool delayed)
{
    wxAuiManager* manager = Manager();
    if (!manager)
        return;
    if (delayed)
        CallAfter([this] {
            if (wxAuiManager* later = Manager())
                later->Update();
        });
    else
        manager->Update();
}

wxSize KtBarWnd::PaneSize(int dockId) const
{
    uint32_t mode = kLmMruWidth;
    if (dockId == kBarDockLeft || dockId == kBarDockRight)
        mode = kLmVertDock;
    else if (dockId > 0)
        mode = kLmHorzDock | kLmHorz;
    const KtBarSize size = m_bar.CalcDynamicLayout(-1, mode);
    return wxSize(std::max(1, size.cx), std::max(1, size.cy));
}

wxAuiPaneInfo KtBarWnd::NewPaneInfo() const
{
    // The user may dock the bar only at the sides its creation names; it
    // floats whatever they are.
    const uint32_t sides = m_bar.GetDockStyle();
    wxAuiPaneInfo info;
    info.Name(wxString::Format("KtBar%d", m_barWindowId)).Caption(GetLabel()).ToolbarPane().Gripper(false)
        .CloseButton(m_bar.IsCloseEnabled()).Floatable(true).Movable(true).Resizable(false).PaneBorder(false)
        .TopDockable((sides & kCbrsAlignTop) != 0).BottomDockable((sides & kCbrsAlignBottom) != 0)
        .LeftDockable((sides & kCbrsAlignLeft) != 0).RightDockable((sides & kCbrsAlignRight) != 0)
        .Show(m_bar.IsVisible());
    return info;
}

void KtBarWnd::FitPane(wxAuiPaneInfo& pane, const wxSize& size)
{
    // A pane of fixed size without a minimum of its own keeps its best size
    // in its dock; one with a minimum is stretched along the dock by the
    // docking's proportions.
    pane.BestSize(size).MinSize(wxDefaultSize).MaxSize(size);
}

void KtBarWnd::Relayout()
{
    wxAuiPaneInfo* pane = Pane();
    if (!pane)
        return;
    const wxSize size = PaneSize(pane->IsFloating() ? 0 : DockIdOf(pane->dock_direction));
    FitPane(*pane, size);
    if (pane->IsFloating()) {
        // The docking's floating size is the frame's outer one, caption and
        // border included: the frame's client takes the bar's size instead.
        pane->FloatingSize(wxDefaultSize);
        if (pane->frame)
            pane->frame->SetClientSize(size);
    }
    UpdateManager(false);
    Refresh(false);
}

// ---- KtBarWindow ----------------------------------------------------------------

void KtBarWnd::SetText(const std::string& text, bool floating)
{
    const wxString label = wxString::FromUTF8(text);
    SetLabel(label);
    if (wxAuiPaneInfo* pane = Pane()) {
        pane->Caption(label);
        if (floating && pane->frame)
            pane->frame->SetTitle(label);
    }
}

bool KtBarWnd::IsShown() const
{
    // The toolkit's own answer: the docking hides and shows the window by
    // it, so an answer taken from the pane would keep a hidden pane's
    // window on the screen.
    return wxWindow::IsShown();
}

bool KtBarWnd::HasDockBar() const
{
    return m_placed && Pane() != nullptr;
}

bool KtBarWnd::IsFloating() const
{
    wxAuiPaneInfo* pane = m_placed ? Pane() : nullptr;
    return pane && pane->IsFloating();
}

int KtBarWnd::DockBarId() const
{
    wxAuiPaneInfo* pane = m_placed ? Pane() : nullptr;
    if (!pane || pane->IsFloating())
        return 0;
    return DockIdOf(pane->dock_direction);
}

int KtBarWnd::DockBarLength() const
{
    const int dockId = DockBarId();
    KtDockAreas* areas = KtTheDockAreas();
    if (!dockId || !areas)
        return 0;
    // The docks run along the whole frame client: across it at the top and
    // bottom, down it at the sides.
    const wxSize size = areas->Frame()->GetClientSize();
    return dockId == kBarDockTop || dockId == kBarDockBottom ? size.x : size.y;
}

PfRect KtBarWnd::WindowRect() const
{
    return RectOf(GetScreenRect());
}

bool KtBarWnd::DockBarOrigin(int dockId, PfPoint& origin) const
{
    KtDockAreas* areas = KtTheDockAreas();
    if (!areas || !DockIdOf(DirectionOf(dockId)))
        return false;
    // The docks lie around the frame's client: the top and left ones start
    // at its top-left, the others at its far edges.
    wxWindow* frame = areas->Frame();
    const wxPoint corner = ClientCorner(*frame);
    const wxSize size = frame->GetClientSize();
    // The side docks lie between the top and bottom ones, beside the
    // centre: they start where the centre does.
    int sideTop = corner.y;
    const wxAuiPaneInfoArray& panes = areas->Manager().GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        const wxAuiPaneInfo& pane = panes.Item(i);
        if (pane.dock_direction == wxAUI_DOCK_CENTER && pane.window && pane.IsShown()) {
            sideTop = pane.window->GetScreenPosition().y;
            break;
        }
    }
    switch (dockId) {
    case kBarDockRight: origin = { corner.x + size.x, sideTop }; break;
    case kBarDockLeft: origin = { corner.x, sideTop }; break;
    case kBarDockBottom: origin = { corner.x, corner.y + size.y }; break;
    default: origin = { corner.x, corner.y }; break;
    }
    return true;
}

void KtBarWnd::ShowBar(bool show, bool delayed)
{
    if (wxAuiPaneInfo* pane = Pane()) {
        pane->Show(show);
        UpdateManager(delayed);
    } else {
        wxWindow::Show(show);
    }
}

void KtBarWnd::FloatAt(PfPoint screen)
{
    wxAuiManager* manager = Manager();
    if (!manager)
        return;
    const wxSize size = PaneSize(0);
    wxAuiPaneInfo* pane = Pane();
    if (!pane) {
        manager->AddPane(this, NewPaneInfo());
        pane = Pane();
    }
    if (!pane)
        return;
    // Without a floating size of its own the docking makes the frame's
    // client the pane's best size; the floating size would be the frame's
    // outer size, caption and border included.
    pane->Float().FloatingPosition(wxPoint(screen.x, screen.y)).FloatingSize(wxDefaultSize).Show(m_bar.IsVisible());
    FitPane(*pane, size);
    m_placed = true;
    UpdateManager(false);
    if (pane->frame && pane->frame->GetClientSize() != size)
        pane->frame->SetClientSize(size);
    SyncFromPane();
}

void KtBarWnd::DockAt(int dockId, const PfRect& rect)
{
    wxAuiManager* manager = Manager();
    if (!manager)
        return;
    const wxSize size = PaneSize(dockId);
    wxAuiPaneInfo* pane = Pane();
    if (!pane) {
        manager->AddPane(this, NewPaneInfo());
        pane = Pane();
    }
    if (!pane)
        return;
    // The rectangle's place in its dock: the row from the offset across the
    // dock in bar thicknesses, the position along the dock in pixels.
    PfPoint origin{};
    DockBarOrigin(dockId, origin);
    const bool across = dockId == kBarDockTop || dockId == kBarDockBottom;
    const int thickness = std::max(1, across ? size.y : size.x);
    int offsetAcross = across ? rect.y - origin.y : rect.x - origin.x;
    if (dockId == kBarDockRight || dockId == kBarDockBottom)
        offsetAcross = -offsetAcross - (across ? rect.height : rect.width);
    const int row = std::clamp(offsetAcross / thickness, 0, 8);
    const int along = std::max(0, across ? rect.x - origin.x : rect.y - origin.y);
    pane->Dock().Direction(DirectionOf(dockId)).Layer(0).Row(row).Position(along).Show(m_bar.IsVisible());
    FitPane(*pane, size);
    m_placed = true;
    UpdateManager(false);
    SyncFromPane();
}

void KtBarWnd::SetCloseBox(bool enable)
{
    if (wxAuiPaneInfo* pane = Pane()) {
        pane->CloseButton(enable);
        if (pane->frame) {
            const long style = pane->frame->GetWindowStyleFlag();
            pane->frame->SetWindowStyleFlag(enable ? style | wxCLOSE_BOX | wxSYSTEM_MENU : style & ~wxCLOSE_BOX);
        }
    }
}

void KtBarWnd::RaiseFloating()
{
    wxAuiPaneInfo* pane = Pane();
    if (!pane || !pane->frame)
        return;
#ifdef __WXGTK__
    // The toolkit's raise would activate the frame as well.
    if (GtkWidget* widget = pane->frame->GetHandle())
        if (GdkWindow* window = gtk_widget_get_window(widget))
            gdk_window_raise(window);
#else
    pane->frame->Raise();
#endif
}

void KtBarWnd::FrameChanged()
{
    Layout();
    Refresh(false);
}

void KtBarWnd::Invalidate()
{
    Refresh(false);
}

void KtBarWnd::CaptureMouse()
{
    if (!HasCapture())
        wxWindow::CaptureMouse();
}

void KtBarWnd::ReleaseMouse()
{
    if (HasCapture())
        wxWindow::ReleaseMouse();
}

void KtBarWnd::ShowOutline(const PfRect& rect)
{
    // No XOR on the screen under GTK 3: a borderless frame shaped as the
    // outline's four lines, as the docking's own hint.
    if (rect.width <= 0 || rect.height <= 0) {
        HideOutline();
        return;
    }
    if (!m_outline) {
        m_outline = new wxFrame(wxGetTopLevelParent(this), wxID_ANY, wxEmptyString, wxDefaultPosition,
            wxSize(1, 1), wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR | wxFRAME_SHAPED | wxBORDER_NONE);
        // The screen XOR of a white pen shows dark over the light bars and
        // drawings: the outline is drawn dark.
        m_outline->SetBackgroundColour(*wxBLACK);
    }
    m_outline->SetSize(rect.x, rect.y, rect.width, rect.height);
    wxRegion shape(0, 0, rect.width, rect.height);
    if (rect.width > 2 * kOutlineWidth && rect.height > 2 * kOutlineWidth)
        shape.Subtract(wxRect(kOutlineWidth, kOutlineWidth, rect.width - 2 * kOutlineWidth, rect.height - 2 * kOutlineWidth));
    m_outline->SetShape(shape);
    if (!m_outline->IsShown())
        m_outline->ShowWithoutActivating();
}

void KtBarWnd::HideOutline()
{
    if (m_outline)
        m_outline->Hide();
}

void KtBarWnd::DestroyBarWindow()
{
    if (wxAuiManager* manager = Manager()) {
        manager->DetachPane(this);
        manager->Update();
    }
    m_placed = false;
    wxWindow::Destroy();
}

// ---- Events -----------------------------------------------------------------------

void KtBarWnd::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(StrokeColour(KtBarStroke::Colour::Face)));
    dc.Clear();
    for (const KtBarStroke& stroke : m_bar.NcStrokes(size.x, size.y)) {
        const wxColour colour = StrokeColour(stroke.colour);
        const wxRect rect(stroke.rect.x, stroke.rect.y, stroke.rect.width, stroke.rect.height);
        switch (stroke.kind) {
        case KtBarStroke::Kind::Line:
            dc.SetPen(wxPen(colour, 1));
            for (size_t i = 1; i < stroke.points.size(); ++i)
                dc.DrawLine(stroke.points[i - 1].x, stroke.points[i - 1].y, stroke.points[i].x, stroke.points[i].y);
            break;
        case KtBarStroke::Kind::Fill:
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(colour));
            dc.DrawRectangle(rect);
            break;
        case KtBarStroke::Kind::Raised:
        case KtBarStroke::Kind::Etched: {
            const bool raised = stroke.kind == KtBarStroke::Kind::Raised;
            const wxColour light = StrokeColour(KtBarStroke::Colour::Highlight);
            const wxColour dark = StrokeColour(KtBarStroke::Colour::Shadow);
            const int l = rect.x, t = rect.y, r = rect.GetRight(), b = rect.GetBottom();
            dc.SetPen(wxPen(raised ? light : dark, 1));
            dc.DrawLine(l, b, l, t);
            dc.DrawLine(l, t, r + 1, t);
            dc.SetPen(wxPen(raised ? dark : light, 1));
            dc.DrawLine(r, t, r, b);
            dc.DrawLine(r, b, l - 1, b);
            break;
        }
        }
    }
    PaintClient(dc, InsideRect());
}

void KtBarWnd::OnMouse(wxMouseEvent& event)
{
    const wxPoint screen = ClientToScreen(event.GetPosition());
    const PfPoint at{ screen.x, screen.y };
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MOTION) {
        if (m_bar.OnMouseMove(at))
            return;
    } else if (type == wxEVT_LEFT_UP) {
        if (m_bar.OnLButtonUp(at))
            return;
    } else if (type == wxEVT_LEFT_DOWN) {
        const int hit = m_bar.HitTest(at, WindowRect());
        if (hit != kHitClient) {
            m_bar.OnNcLButtonDown(hit, at);
            return;
        }
        const wxSize size = GetClientSize();
        const PfRect grip = m_bar.GripperRect(size.x, size.y);
        const KtBarInsets insets = m_bar.NcInsets();
        const wxPoint p = event.GetPosition();
        const bool onGripper = grip.width > 0 && p.x - insets.left >= grip.x && p.x - insets.left < grip.Right()
            && p.y - insets.top >= grip.y && p.y - insets.top < grip.Bottom();
        m_bar.OnLButtonDown();
        if (onGripper) {
            // The docking's own drag: to another dock, or out to float.
            if (wxAuiManager* manager = Manager(); manager && Pane()) {
                manager->StartPaneDrag(this, p);
                return;
            }
        }
    }
    // In context-help mode the help cursor stays.
    if (type == wxEVT_MOTION && !m_bar.SizingHitCode() && !CAD_HelpModeCursor()) {
        // The cursor over the frame's parts.
        const wxSize size = GetClientSize();
        const int hit = m_bar.HitTest(at, WindowRect());
        const PfRect grip = m_bar.GripperRect(size.x, size.y);
        const KtBarInsets insets = m_bar.NcInsets();
        const wxPoint p = event.GetPosition();
        const bool onGripper = grip.width > 0 && p.x - insets.left >= grip.x && p.x - insets.left < grip.Right()
            && p.y - insets.top >= grip.y && p.y - insets.top < grip.Bottom();
        if (hit == kHitLeft || hit == kHitRight)
            SetCursor(wxCursor(wxCURSOR_SIZEWE));
        else if (hit == kHitBottom || hit == kHitTop)
            SetCursor(wxCursor(wxCURSOR_SIZENS));
        else if (onGripper)
            SetCursor(wxCursor(wxCURSOR_SIZING));
        else
            SetCursor(wxNullCursor);
    }
    if (!ClientMouse(event))
        event.Skip();
}

void KtBarWnd::OnEnter(wxMouseEvent& event)
{
    event.Skip();
    // The pointer arriving over the bar is a move over it, as a move onto a
    // window is on the system the bars were laid out for; X may bring only
    // the crossing when the pointer jumps onto a button and rests there,
    // and the button's tip would never come.
    wxMouseEvent moved(event);
    moved.SetEventType(wxEVT_MOTION);
    moved.SetEventObject(this);
    OnMouse(moved);
}

void KtBarWnd::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    m_bar.OnCaptureChanged();
}

void KtBarWnd::OnContextMenu(wxContextMenuEvent&)
{
    m_bar.OnContextMenu();
}

void KtBarWnd::OnHelp(wxHelpEvent& event)
{
    const bool modifiers = wxGetKeyState(WXK_SHIFT) || wxGetKeyState(WXK_CONTROL) || wxGetKeyState(WXK_ALT);
    m_bar.OnHelp(event.GetId() != GetId() ? event.GetId() : 0, modifiers);
}

void KtBarWnd::OnSize(wxSizeEvent& event)
{
    event.Skip();
    m_bar.OnWindowPosChanging();
    SyncFromPane();
    Refresh(false);
}

void KtBarWnd::OnMove(wxMoveEvent& event)
{
    event.Skip();
    m_bar.OnWindowPosChanging();
    SyncFromPane();
    m_bar.OnWindowPosChanged(false, false, true);
}

void KtBarWnd::OnShow(wxShowEvent& event)
{
    event.Skip();
    // A floating frame lays its bar out (and shows the bar's window) while
    // the frame itself stays hidden: that is no showing of the bar.
    const wxWindow* top = wxGetTopLevelParent(this);
    if (event.IsShown() && top && top != this && dynamic_cast<const wxAuiFloatingFrame*>(top) && !top->IsShown())
        return;
    m_bar.OnWindowPosChanged(event.IsShown(), !event.IsShown(), false);
}

void KtBarWnd::OnFloatingMove(wxMoveEvent& event)
{
    event.Skip();
    SyncFromPane();
    // The user moves the floating frame: where the button goes up decides
    // whether it docks.
    if (wxGetMouseState().LeftIsDown() && !m_dropWatch.IsRunning())
        m_dropWatch.Start(kDropWatchMs);
}

int KtBarWnd::DropDockAt(const wxPoint& screen) const
{
    KtDockAreas* areas = KtTheDockAreas();
    if (!areas)
        return 0;
    wxWindow* frame = areas->Frame();
    const wxRect client(ClientCorner(*frame), frame->GetClientSize());
    // A band along each edge of the frame's client, reaching a little
    // outside it, as the dock bars' own drop zones do.
    const bool acrossY = screen.y >= client.y && screen.y < client.GetBottom();
    const bool acrossX = screen.x >= client.x && screen.x < client.GetRight();
    if (acrossY && screen.x >= client.GetRight() - kDropBand && screen.x < client.GetRight() + kDropOutside)
        return kBarDockRight;
    if (acrossY && screen.x < client.x + kDropBand && screen.x >= client.x - kDropOutside)
        return kBarDockLeft;
    if (acrossX && screen.y < client.y + kDropBand && screen.y >= client.y - kDropOutside)
        return kBarDockTop;
    if (acrossX && screen.y >= client.GetBottom() - kDropBand && screen.y < client.GetBottom() + kDropOutside)
        return kBarDockBottom;
    return 0;
}

void KtBarWnd::OnDropWatch(wxTimerEvent&)
{
    if (wxGetMouseState().LeftIsDown())
        return;
    m_dropWatch.Stop();
    if (!IsFloating())
        return;
    const wxPoint at = wxGetMousePosition();
    const int dockId = DropDockAt(at);
    wxAuiPaneInfo* pane = Pane();
    if (!dockId || !pane || !pane->IsDockable())
        return;
    const bool allowed = dockId == kBarDockTop ? pane->IsTopDockable()
        : dockId == kBarDockBottom             ? pane->IsBottomDockable()
        : dockId == kBarDockLeft               ? pane->IsLeftDockable()
                                               : pane->IsRightDockable();
    if (!allowed)
        return;
    const wxSize size = PaneSize(dockId);
    PfPoint origin{};
    DockBarOrigin(dockId, origin);
    // Docked where the pointer let go: along the dock at the pointer, in
    // the dock's first row.
    PfRect rect{ at.x, at.y, size.x, size.y };
    if (dockId == kBarDockLeft || dockId == kBarDockRight)
        rect.x = dockId == kBarDockLeft ? origin.x : origin.x - size.x;
    else
        rect.y = dockId == kBarDockTop ? origin.y : origin.y - size.y;
    DockAt(dockId, rect);
}

void KtBarWnd::UpdateRecord()
{
    SyncFromPane();
    // A floating tool box keeps the width its frame shows as its floating
    // width: the docking floats a box dragged out of its dock at its docked
    // length. Read only from a frame on the screen, whose size has settled.
    wxAuiPaneInfo* pane = m_placed ? Pane() : nullptr;
    if (!pane || !pane->IsFloating() || !pane->frame || !pane->frame->IsShownOnScreen() || !m_bar.IsToolBar())
        return;
    const int width = pane->frame->GetClientSize().x;
    if (width > 0 && static_cast<uint32_t>(width) != m_bar.GetMruWidth())
        m_bar.CalcDynamicLayout(width, kLmCommit);
}

void KtBarWnd::SyncFromPane()
{
    if (m_syncing || !m_placed)
        return;
    wxAuiPaneInfo* pane = Pane();
    if (!pane)
        return;
    m_syncing = true;
    if (pane->IsFloating()) {
        if (pane->frame && pane->frame != m_boundFrame.get()) {
            if (m_boundFrame)
                m_boundFrame->Unbind(wxEVT_MOVE, &KtBarWnd::OnFloatingMove, this);
            m_boundFrame = pane->frame;
            m_boundFrame->Bind(wxEVT_MOVE, &KtBarWnd::OnFloatingMove, this);
        }
        const wxPoint at = pane->frame ? pane->frame->GetScreenPosition() : pane->floating_pos;
        const wxSize size = pane->frame ? pane->frame->GetSize() : pane->floating_size;
        m_bar.PaneChanged(0, { at.x, at.y, size.x, size.y });
    } else if (const int dockId = DockIdOf(pane->dock_direction); dockId && IsShownOnScreen()) {
        PfRect rect = WindowRect();
        PfPoint origin{};
        if (DockBarOrigin(dockId, origin)) {
            rect.x -= origin.x;
            rect.y -= origin.y;
        }
        m_bar.PaneChanged(dockId, rect);
    }
    m_syncing = false;
}

// ---- Making the windows -------------------------------------------------------------

KtBarWindow* KtMakeBarWnd(KtBar& bar, wxWindow* parent, uint32_t style, int id)
{
    if (!parent)
        return nullptr;
    return new KtBarWnd(bar, parent, id, (style & kBarWindowVisible) != 0);
}

void KtUseBarWindows()
{
    KtSetBarWindowMaker(&KtMakeBarWnd);
}

// ---- Showing a drawn picture -------------------------------------------------------

void KtBarDrawPicture(wxDC& dc, const PfDrawTarget& target, int x, int y)
{
    const int width = target.Width();
    const int height = target.Height();
    if (width <= 0 || height <= 0 || !target.Data())
        return;
    wxImage image(width, height, false);
    unsigned char* rgb = image.GetData();
    const uint8_t* data = target.Data();
    const int stride = target.Stride();
    for (int row = 0; row < height; ++row) {
        const auto* words = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(row) * stride);
        for (int column = 0; column < width; ++column, rgb += 3) {
            const uint32_t word = words[column]; // 0x00RRGGBB
            rgb[0] = static_cast<unsigned char>(word >> 16);
            rgb[1] = static_cast<unsigned char>(word >> 8);
            rgb[2] = static_cast<unsigned char>(word);
        }
    }
    dc.DrawBitmap(wxBitmap(image), x, y);
}
