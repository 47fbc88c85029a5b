// The docking areas of the main frame on the toolkit.
#include "core/views/KtDockBarsWx.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include <algorithm>

#include "core/app/CAD_AppFocus.h"
#include "core/app/KtApp.h"
#include "core/views/KtChildFrame.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtTipWx.h"
#include "core/views/KtViewsState.h"

namespace {

// The edge lines lie outside every bar: bars dropped at the top or bottom
// are kept in the layers inside them.
constexpr int kEdgeLayer = 9;
// The manager's pane names of the edge windows.
constexpr const char* kTopEdgeName = "KtDockTopEdge";
constexpr const char* kBottomEdgeName = "KtDockBottomEdge";

KtDockAreas* g_areas = nullptr;

int DirectionOf(int side)
{
    switch (side) {
    case kDockTop: return wxAUI_DOCK_TOP;
    case kDockBottom: return wxAUI_DOCK_BOTTOM;
    case kDockRight: return wxAUI_DOCK_RIGHT;
    default: return wxAUI_DOCK_LEFT;
    }
}

int SideOf(int direction)
{
    switch (direction) {
    case wxAUI_DOCK_TOP: return kDockTop;
    case wxAUI_DOCK_BOTTOM: return kDockBottom;
    case wxAUI_DOCK_RIGHT: return kDockRight;
    case wxAUI_DOCK_LEFT: return kDockLeft;
    default: return 0;
    }
}

wxColour StrokeColour(KtDockStroke::Colour colour)
{
    switch (colour) {
    case KtDockStroke::Colour::Shadow: return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    case KtDockStroke::Colour::Highlight: return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    case KtDockStroke::Colour::Face: break;
    }
    return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
}

// The edge lines of the top or bottom area: the row under the menu (top)
// or above the status bar (bottom), and for an empty top area the
// highlight row under it.
class KtDockEdgeWindow : public wxWindow {
public:
    KtDockEdgeWindow(wxWindow* frame, int side, int id) : wxWindow(frame, id, wxDefaultPosition, wxSize(-1, 2)), m_side(side)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &KtDockEdgeWindow::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        const wxSize size = GetClientSize();
        const KtDockLook& look = KtDockAreasLook();
        dc.SetBrush(wxBrush(StrokeColour(KtDockStroke::Colour::Face)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(0, 0, size.x, size.y);
        // The bottom area's window is its last row: the strokes of that row.
        for (const KtDockStroke& stroke : KtDockAreaEdges(m_side, size.x, size.y, look.flatLook, look.flatMenus)) {
            const wxColour colour = StrokeColour(stroke.colour);
            dc.SetBrush(wxBrush(colour));
            dc.DrawRectangle(stroke.rect.x, stroke.rect.y, stroke.rect.width, stroke.rect.height);
        }
    }
    int m_side;
};

// Makes frame the desktop's active window. The toolkit's own raise dates
// the request at the user's last input, which the desktop refuses once it
// has moved the focus since; the request is dated now.
void ActivateFrame(wxWindow* frame)
{
#ifdef __WXGTK__
    if (GtkWidget* widget = frame->GetHandle())
        if (GdkWindow* window = gtk_widget_get_window(widget)) {
            gdk_window_focus(window, GDK_CURRENT_TIME);
            return;
        }
#endif
    frame->Raise();
}

bool IsEdgePane(const wxAuiPaneInfo& pane)
{
    return pane.name == kTopEdgeName || pane.name == kBottomEdgeName;
}

} // namespace

// ---- The areas -------------------------------------------------------------------

bool KtDockBar::Create(KtDockAreas& areas, uint32_t style, int id)
{
    m_style = style;
    if (m_side != kDockTop && m_side != kDockBottom)
        return true;
    m_edge = new KtDockEdgeWindow(areas.Frame(), m_side, KtWxWindowId(id));
    wxAuiPaneInfo pane;
    pane.Name(m_side == kDockTop ? kTopEdgeName : kBottomEdgeName)
        .Direction(DirectionOf(m_side))
        .Layer(kEdgeLayer)
        .Row(0)
        .CaptionVisible(false)
        .PaneBorder(false)
        .Gripper(false)
        .Floatable(false)
        .Movable(false)
        .CloseButton(false)
        .MinSize(wxSize(-1, 2))
        .BestSize(wxSize(-1, 2));
    return areas.Manager().AddPane(m_edge, pane);
}

int KtDockBar::CalcDynamicLayout(int libraryHeight, bool flatLook) const
{
    return KtDockAreaHeight(m_side, libraryHeight, flatLook);
}

// ---- The floating frame ------------------------------------------------------

KtMiniDockFrameWnd::KtMiniDockFrameWnd(wxWindow* parent, wxAuiManager* owner, const wxAuiPaneInfo& pane)
    : wxAuiFloatingFrame(parent, owner, pane), m_bar(pane.window)
{
    Bind(wxEVT_ACTIVATE, &KtMiniDockFrameWnd::OnActivate, this);
    Bind(wxEVT_CONTEXT_MENU, &KtMiniDockFrameWnd::OnContextMenu, this);
#ifdef __WXGTK__
    // The frame draws its caption and border itself, on the event box
    // around its client, and takes any button pressed there for a move; the
    // right button asks for the frame's context menu instead.
    GtkWidget* box = m_widget ? gtk_bin_get_child(GTK_BIN(m_widget)) : nullptr;
    if (box && GTK_IS_EVENT_BOX(box))
        g_signal_connect(box, "event", G_CALLBACK(&KtMiniDockFrameWnd::OnFrameEvent), this);
#endif
}

#ifdef __WXGTK__
int KtMiniDockFrameWnd::OnFrameEvent(GtkWidget* widget, GdkEvent* event, KtMiniDockFrameWnd* frame)
{
    if (event->type != GDK_BUTTON_PRESS || event->button.button != 3
        || event->button.window != gtk_widget_get_window(widget))
        return FALSE;
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, frame->GetId(),
        wxPoint(int(event->button.x_root), int(event->button.y_root)));
    menu.SetEventObject(frame);
    frame->HandleWindowEvent(menu);
    return TRUE;
}
#endif

void KtMiniDockFrameWnd::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    // The desktop activates a window that is clicked: the program's own
    // window keeps the focus, the frame only comes forward. The click
    // itself makes the program the active one (the main frame has just let
    // its activation go to this frame), so the program's active mark is
    // not asked here.
    if (!event.GetActive())
        return;
    KtHideTip(0);
    CallAfter([this] {
        // The focus given back inside the main frame reaches the keyboard
        // only while the main frame is the active window again. A main
        // frame a modal dialog has disabled stays as it is: the dialog
        // keeps the focus.
        KtMDIFrame* main = KtViews().mainFrame;
        if (main && main->IsEnabled() && !main->IsActive())
            ActivateFrame(main);
        CAD_AppRestoreFocus();
        // In front of the main frame again; the toolkit's own raise would
        // activate this frame anew.
        RaiseWithoutActivating();
    });
}

void KtMiniDockFrameWnd::RaiseWithoutActivating()
{
#ifdef __WXGTK__
    if (GtkWidget* widget = GetHandle())
        if (GdkWindow* window = gtk_widget_get_window(widget))
            gdk_window_raise(window);
#endif
}

void KtMiniDockFrameWnd::OnContextMenu(wxContextMenuEvent& event)
{
    if (event.GetEventObject() != this || !m_bar) {
        event.Skip();
        return;
    }
    wxContextMenuEvent toBar(wxEVT_CONTEXT_MENU, m_bar->GetId(), event.GetPosition());
    toBar.SetEventObject(m_bar);
    m_bar->GetEventHandler()->ProcessEvent(toBar);
}

// ---- The look ------------------------------------------------------------------

KtFlatDockArt::KtFlatDockArt(const KtDockManager* manager) : m_manager(manager)
{
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    SetMetric(wxAUI_DOCKART_GRADIENT_TYPE, wxAUI_GRADIENT_NONE);
    SetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE, 1);
    // The areas lie against each other and the client as the frame's dock
    // bars do: the bars size themselves, the docks have no sashes.
    SetMetric(wxAUI_DOCKART_SASH_SIZE, 0);
    SetColour(wxAUI_DOCKART_BACKGROUND_COLOUR, face);
    SetColour(wxAUI_DOCKART_SASH_COLOUR, face);
    SetColour(wxAUI_DOCKART_BORDER_COLOUR, shadow);
    SetColour(wxAUI_DOCKART_GRIPPER_COLOUR, shadow);
    SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, face);
    SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR, face);
    SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
}

void KtFlatDockArt::DrawBackground(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect)
{
    wxAuiDefaultDockArt::DrawBackground(dc, window, orientation, rect);
    wxRect dock;
    const int side = m_manager ? m_manager->DockAt(rect.GetPosition(), dock) : 0;
    if (side != kDockTop && side != kDockBottom)
        return;
    // The area is the bars' dock and its edge window's one row (above the
    // dock at the top, below it at the bottom); the edge window draws its
    // own row.
    const KtDockLook& look = KtDockAreasLook();
    const int offset = side == kDockTop ? 1 : 0;
    for (const KtDockStroke& stroke :
        KtDockAreaEdges(side, dock.width, dock.height + 1, look.flatLook, look.flatMenus)) {
        wxRect line(dock.x + stroke.rect.x, dock.y + stroke.rect.y - offset, stroke.rect.width, stroke.rect.height);
        line.Intersect(rect);
        if (line.IsEmpty() || stroke.colour == KtDockStroke::Colour::Face)
            continue;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(StrokeColour(stroke.colour)));
        dc.DrawRectangle(line);
    }
}

// ---- The manager -----------------------------------------------------------------

KtDockManager::KtDockManager() : wxAuiManager(nullptr, wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_TRANSPARENT_HINT)
{
    SetArtProvider(new KtFlatDockArt(this));
}

wxAuiFloatingFrame* KtDockManager::CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane)
{
    return new KtMiniDockFrameWnd(parent, this, pane);
}

bool KtDockManager::ProcessDockResult(wxAuiPaneInfo& target, const wxAuiPaneInfo& drop)
{
    wxAuiPaneInfo inside = drop;
    if (!IsEdgePane(drop) && inside.IsDocked() && inside.dock_layer >= kEdgeLayer)
        inside.dock_layer = kEdgeLayer - 1;
    return wxAuiManager::ProcessDockResult(target, inside);
}

int KtDockManager::AreaAt(const wxPoint& point) const
{
    for (size_t i = 0; i < m_docks.GetCount(); ++i) {
        const wxAuiDockInfo& dock = m_docks.Item(i);
        if (dock.dock_direction == wxAUI_DOCK_CENTER || !dock.rect.Contains(point))
            continue;
        for (size_t n = 0; n < dock.panes.GetCount(); ++n) {
            const wxAuiPaneInfo* pane = dock.panes.Item(n);
            if (pane->IsShown() && !IsEdgePane(*pane) && pane->rect.Contains(point))
                return 0; // on a bar: the bar's own
        }
        return SideOf(dock.dock_direction);
    }
    return 0;
}

int KtDockManager::DockAt(const wxPoint& point, wxRect& rect) const
{
    for (size_t i = 0; i < m_docks.GetCount(); ++i) {
        const wxAuiDockInfo& dock = m_docks.Item(i);
        if (dock.dock_direction != wxAUI_DOCK_CENTER && dock.dock_layer != kEdgeLayer && dock.rect.Contains(point)) {
            rect = dock.rect;
            return SideOf(dock.dock_direction);
        }
    }
    return 0;
}

wxPoint KtDockManager::DockOrigin(const wxWindow* bar) const
{
    for (size_t i = 0; i < m_docks.GetCount(); ++i)
        for (size_t n = 0; n < m_docks.Item(i).panes.GetCount(); ++n)
            if (m_docks.Item(i).panes.Item(n)->window == bar)
                return m_docks.Item(i).rect.GetPosition();
    return wxPoint(0, 0);
}

bool KtDockManager::SetEdgeHeights(int top, int bottom)
{
    // The manager gives a dock at least 10 pixels when it measures it
    // itself: the edge docks are given their heights (and so are no docks
    // of fixed bars, whose sizes the manager measures anew each time).
    bool changed = false;
    for (size_t i = 0; i < m_docks.GetCount(); ++i) {
        wxAuiDockInfo& dock = m_docks.Item(i);
        if (dock.dock_layer != kEdgeLayer)
            continue;
        const int height = dock.dock_direction == wxAUI_DOCK_TOP ? top : bottom;
        if (height > 0 && dock.size != height) {
            dock.size = height;
            changed = true;
        }
    }
    return changed;
}

// ---- The areas of one frame ---------------------------------------------------------

KtDockAreas::KtDockAreas(wxWindow* frame, wxWindow* client) : m_frame(frame), m_client(client)
{
    m_manager.SetManagedWindow(frame);
    if (client)
        m_manager.AddPane(client, wxAuiPaneInfo().Name("KtDockClient").CenterPane().PaneBorder(false));
    m_manager.Bind(wxEVT_AUI_RENDER, &KtDockAreas::OnPaneChange, this);
    m_frame->Bind(wxEVT_CONTEXT_MENU, &KtDockAreas::OnContextMenu, this);
    g_areas = this;
}

KtDockAreas::~KtDockAreas()
{
    Release();
    if (g_areas == this)
        g_areas = nullptr;
}

void KtDockAreas::Release()
{
    if (m_released)
        return;
    m_released = true;
    m_frame->Unbind(wxEVT_CONTEXT_MENU, &KtDockAreas::OnContextMenu, this);
    m_manager.Unbind(wxEVT_AUI_RENDER, &KtDockAreas::OnPaneChange, this);
    m_manager.UnInit();
}

bool KtDockAreas::Create()
{
    // The frame's order and the areas' window styles and ids.
    struct Made {
        int side;
        uint32_t style;
    };
    static constexpr Made kAreas[] = {
        { kDockTop, 0x56002800 }, { kDockBottom, 0x56008200 }, { kDockLeft, 0x56001400 }, { kDockRight, 0x56004100 }
    };
    KtDockReadLook();
    for (size_t i = 0; i < std::size(kAreas); ++i) {
        const Made& made = kAreas[i];
        std::unique_ptr<KtDockBar> area;
        if (made.side == kDockTop)
            area = std::make_unique<KtDockBar_Top>();
        else if (made.side == kDockBottom)
            area = std::make_unique<KtDockBar_Bottom>();
        else
            area = std::make_unique<KtDockBar>(made.side);
        if (!area->Create(*this, made.style, made.side))
            return false;
        m_areas[i] = std::move(area);
    }
    Update();
    return true;
}

KtDockBar* KtDockAreas::Area(int side) const
{
    for (const auto& area : m_areas)
        if (area && area->Side() == side)
            return area.get();
    return nullptr;
}

void KtDockAreas::AddBar(wxWindow* bar, const std::string& section, const std::string& caption,
    const KtDockPlace& defaults)
{
    if (!bar)
        return;
    KtDockPlace place = defaults;
    KtReadDockPlace(section, place);
    const int side = place.dockId > 0 ? place.dockId : -place.dockId;
    const bool across = side == kDockTop || side == kDockBottom;
    wxAuiPaneInfo pane;
    pane.Name(wxString::FromUTF8(section))
        .Caption(wxString::FromUTF8(caption))
        .Direction(DirectionOf(side))
        .Layer(0)
        .Row(0)
        .Position(std::max(0, across ? place.dockPoint.x : place.dockPoint.y))
        .CloseButton(false)
        .Floatable(true)
        .Movable(true)
        .Resizable(false)
        .BestSize(wxSize(std::max(1, place.dockWidth), std::max(1, place.dockHeight)))
        .FloatingPosition(wxPoint(place.floating.x, place.floating.y));
    if (place.dockId <= 0)
        pane.Float();
    m_manager.AddPane(bar, pane);
    m_bars.push_back({ bar, section, place });
    Update();
}

KtDockPlace KtDockAreas::PlaceOf(wxWindow* bar) const
{
    const auto found = std::find_if(m_bars.begin(), m_bars.end(), [bar](const Bar& b) { return b.window == bar; });
    if (found == m_bars.end())
        return {};
    KtDockPlace place = found->defaults;
    wxAuiPaneInfo& pane = const_cast<KtDockManager&>(m_manager).GetPane(bar);
    if (!pane.IsOk())
        return place;
    const int side = SideOf(pane.dock_direction);
    if (side)
        place.dockId = side;
    if (pane.IsFloating()) {
        place.dockId = -std::abs(place.dockId);
        const wxPoint at = pane.frame ? pane.frame->GetScreenPosition() : pane.floating_pos;
        place.floating = { at.x, at.y };
        return place;
    }
    // The docked rectangle within its area's dock.
    const wxRect rect = pane.rect;
    const wxPoint origin = m_manager.DockOrigin(bar);
    place.dockPoint = { rect.x - origin.x, rect.y - origin.y };
    place.dockWidth = rect.width;
    place.dockHeight = rect.height;
    return place;
}

void KtDockAreas::SaveBars()
{
    for (const Bar& bar : m_bars)
        KtWriteDockPlace(bar.section, PlaceOf(bar.window));
}

void KtDockAreas::Update()
{
    if (m_released)
        return;
    bool top = false, bottom = false;
    wxAuiPaneInfoArray& panes = m_manager.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        const wxAuiPaneInfo& pane = panes.Item(i);
        if (IsEdgePane(pane) || !pane.IsShown() || !pane.IsDocked())
            continue;
        top = top || pane.dock_direction == wxAUI_DOCK_TOP;
        bottom = bottom || pane.dock_direction == wxAUI_DOCK_BOTTOM;
    }
    // The top area is its line alone beside bars, its line and highlight
    // when empty; the bottom area its line beside bars, nothing when empty.
    const KtDockLook& look = KtDockAreasLook();
    const int topEdge = !look.flatLook ? 0 : top ? 1 : KtDockAreaHeight(kDockTop, 0, true);
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        wxAuiPaneInfo& pane = panes.Item(i);
        if (pane.name == kTopEdgeName) {
            pane.MinSize(wxSize(-1, topEdge)).BestSize(wxSize(-1, topEdge)).Show(topEdge > 0);
        } else if (pane.name == kBottomEdgeName) {
            pane.MinSize(wxSize(-1, 1)).BestSize(wxSize(-1, 1)).Show(bottom && look.flatLook);
        }
    }
    m_manager.Update();
    if (m_manager.SetEdgeHeights(topEdge, 1))
        m_manager.Update();
}

void KtDockAreas::OnPaneChange(wxAuiManagerEvent& event)
{
    event.Skip();
    // A bar dropped into or taken out of the top or bottom area changes
    // their edges; laid out once the manager's own change is done.
    bool top = false, bottom = false;
    bool topEdge = false, bottomEdge = false;
    wxAuiPaneInfoArray& panes = m_manager.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        const wxAuiPaneInfo& pane = panes.Item(i);
        if (pane.name == kTopEdgeName)
            topEdge = pane.best_size.y == 1;
        else if (pane.name == kBottomEdgeName)
            bottomEdge = pane.IsShown();
        else if (pane.IsShown() && pane.IsDocked()) {
            top = top || pane.dock_direction == wxAUI_DOCK_TOP;
            bottom = bottom || pane.dock_direction == wxAUI_DOCK_BOTTOM;
        }
    }
    const bool flat = KtDockAreasLook().flatLook;
    if (flat && (top != topEdge || bottom != bottomEdge) && !m_edgesQueued) {
        m_edgesQueued = true;
        m_frame->CallAfter([this] {
            m_edgesQueued = false;
            Update();
        });
    }
}

void KtDockAreas::OnContextMenu(wxContextMenuEvent& event)
{
    wxObject* source = event.GetEventObject();
    int side = 0;
    for (const auto& area : m_areas)
        if (area && area->EdgeWindow() && source == area->EdgeWindow())
            side = area->Side();
    if (!side && source == m_frame) {
        const wxPoint screen = event.GetPosition() == wxDefaultPosition ? wxGetMousePosition() : event.GetPosition();
        side = m_manager.AreaAt(m_frame->ScreenToClient(screen));
    }
    if (!side) {
        event.Skip();
        return;
    }
    ShowContextMenu(side);
}

void KtDockAreas::ShowContextMenu(int /*side*/)
{
    KtApp* app = KtGetApp();
    // The menu's owner is the bar collection's fifth bar, which is no
    // window yet: the menu is shown over the frame.
    KtDockAreaContextMenu(KtViewsActiveCommand(), app ? app->AppFlags() : 0, nullptr);
}

KtDockAreas* KtTheDockAreas()
{
    return g_areas;
}
