#pragma once
// The docking areas of the main frame on the toolkit: the four dock
// directions of one wxAuiManager around the frame's client, drawn flat by
// our dock art, with the top and bottom areas' edge lines as thin windows of
// their own; the floating frame of an undocked bar; the bars the areas hold
// and where their settings keep them (under "Bars", until the bar layer
// keeps its own).
#include <wx/aui/framemanager.h>
#include <wx/aui/dockart.h>
#include <wx/aui/floatpane.h>
#include <wx/window.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/views/KtDockBars.h"

class KtDockAreas;
#ifdef __WXGTK__
typedef union _GdkEvent GdkEvent;
#endif

// A docking area at one side of the frame. The top and bottom areas own a
// window one or two pixels high that draws their flat edge lines; the left
// and right areas are the manager's dock directions alone.
class KtDockBar {
public:
    explicit KtDockBar(int side = kDockLeft) : m_side(side) {}
    virtual ~KtDockBar() = default;
    KtDockBar(const KtDockBar&) = delete;
    KtDockBar& operator=(const KtDockBar&) = delete;
    // Makes the area on areas' frame; false when its window cannot be made.
    virtual bool Create(KtDockAreas& areas, uint32_t style, int id);
    int Side() const { return m_side; }
    // The area's height when its bars need libraryHeight pixels.
    int CalcDynamicLayout(int libraryHeight, bool flatLook) const;
    // The window of the edge lines; null for the left and right areas.
    wxWindow* EdgeWindow() const { return m_edge; }
    uint32_t Style() const { return m_style; }

private:
    int m_side;
    uint32_t m_style = 0;
    wxWindow* m_edge = nullptr; // a child of the frame
};
class KtDockBar_Top : public KtDockBar {
public:
    KtDockBar_Top() : KtDockBar(kDockTop) {}
};
class KtDockBar_Bottom : public KtDockBar {
public:
    KtDockBar_Bottom() : KtDockBar(kDockBottom) {}
};

// The floating frame of an undocked bar. A click that brings it forward
// (its activation) hides the tip and gives the focus back to the program's
// window; a context menu over the frame itself goes to the bar it holds.
class KtMiniDockFrameWnd : public wxAuiFloatingFrame {
public:
    KtMiniDockFrameWnd(wxWindow* parent, wxAuiManager* owner, const wxAuiPaneInfo& pane);

private:
    void OnActivate(wxActivateEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    // Puts the frame at the top of the desktop's order; its activation and
    // its owner's place stay as they are.
    void RaiseWithoutActivating();
#ifdef __WXGTK__
    // A right button pressed on the frame's own caption or border.
    static int OnFrameEvent(GtkWidget* widget, GdkEvent* event, KtMiniDockFrameWnd* frame);
#endif
    wxWindow* m_bar;
};

class KtDockManager;

// The flat look: no gradients, the button-face colour behind the bars, thin
// shadow borders, captions in the face colour; beside the bars of the top
// and bottom areas the lines of the areas' flat edges.
class KtFlatDockArt : public wxAuiDefaultDockArt {
public:
    explicit KtFlatDockArt(const KtDockManager* manager);
    void DrawBackground(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect) override;

private:
    const KtDockManager* m_manager;
};

// The manager of the frame's docking: floats bars in our floating frames and
// keeps the edge lines outside every bar docked at the top or bottom.
class KtDockManager : public wxAuiManager {
public:
    KtDockManager();
    wxAuiFloatingFrame* CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) override;
    // The area whose dock holds point (frame client coordinates) where no
    // bar lies; 0 where there is none.
    int AreaAt(const wxPoint& point) const;
    // The side and rectangle of the dock of bars (not an edge's) that holds
    // point; 0 where there is none.
    int DockAt(const wxPoint& point, wxRect& dock) const;
    // The top-left of the dock that holds bar, frame client coordinates.
    wxPoint DockOrigin(const wxWindow* bar) const;
    // The top and bottom edge docks take these heights; true when one
    // changed (the next layout shows it).
    bool SetEdgeHeights(int top, int bottom);

protected:
    bool ProcessDockResult(wxAuiPaneInfo& target, const wxAuiPaneInfo& drop) override;
};

// The four areas of one frame and the bars they hold.
class KtDockAreas {
public:
    // client: the frame's client window, the manager's centre.
    KtDockAreas(wxWindow* frame, wxWindow* client);
    ~KtDockAreas();
    KtDockAreas(const KtDockAreas&) = delete;
    KtDockAreas& operator=(const KtDockAreas&) = delete;

    // Makes the four areas in the frame's order (top, bottom, left, right);
    // false when one cannot be made.
    bool Create();
    wxWindow* Frame() const { return m_frame; }
    KtDockManager& Manager() { return m_manager; }
    // The area of side; null before Create.
    KtDockBar* Area(int side) const;

    // Puts bar in the areas with its caption, where its section's settings
    // say (defaults where they say nothing).
    void AddBar(wxWindow* bar, const std::string& section, const std::string& caption, const KtDockPlace& defaults);
    // Where bar lies now; defaults for a bar the areas do not hold.
    KtDockPlace PlaceOf(wxWindow* bar) const;
    // Writes every bar's place into its section.
    void SaveBars();
    // Lays the areas out again: the edge windows take their heights from
    // the bars docked beside them.
    void Update();
    // The manager lets the frame go (before the frame is destroyed).
    void Release();

private:
    struct Bar {
        wxWindow* window;
        std::string section;
        KtDockPlace defaults;
    };
    void OnContextMenu(wxContextMenuEvent& event);
    void OnPaneChange(wxAuiManagerEvent& event);
    void ShowContextMenu(int side);

    wxWindow* m_frame;
    wxWindow* m_client;
    KtDockManager m_manager;
    std::unique_ptr<KtDockBar> m_areas[4];
    std::vector<Bar> m_bars;
    bool m_released = false;
    // A layout of the edges asked for by a render and not yet run: renders
    // that follow before it ask for no second one.
    bool m_edgesQueued = false;
};

// The areas of the program's main frame; null before it makes them.
KtDockAreas* KtTheDockAreas();
