#pragma once
// What the drawing panes call of layers that are not built yet: each piece
// stands for its layer with the least answer (its failure value, or
// nothing done) until that layer lands.
#include <cstdint>
#include <string>

#include "core/render/KtViewTypes.h"

class KtGeBox3d;
class KtGePoint3d;

struct KtCursor;
class KtDC;
class KtDwg;
class KtSet;
class KtView;
class wxWindow;
class wxScrollBar;

// The OLE drop target of a window. Stands for the drag-and-drop layer until
// it lands: no drag source reaches a window on this system, so registering
// succeeds and no drop ever arrives.
class COleDropTarget {
public:
    virtual ~COleDropTarget() = default;
    virtual bool Register(wxWindow* window);
    void Revoke() { m_window = nullptr; }
    wxWindow* Window() const { return m_window; }

private:
    wxWindow* m_window = nullptr;
};

// The parent splitter of a pane, as the pane calls it (the splitter with
// rulers derives from this).
class KtViewSplitter {
public:
    virtual ~KtViewSplitter() = default;
    virtual void SetRulerPoint(KtView* view, CPoint point) = 0;
    virtual void InvalidateRuler(KtView* view) = 0;
    virtual void ClearRuler() = 0;
    // Scrolls pane by the navigation key vk.
    virtual void OnScrollKey(wxWindow* pane, unsigned vk) = 0;
    // Sets the scroll bars of view's pane after a view change by the
    // operation reason.
    virtual void UpdateScrollBars(KtView* view, int reason) = 0;
    virtual wxWindow* GetActivePane() = 0;
    // Makes pane, which a click gave the focus, the active pane, so that
    // the keys given back to the active view reach it.
    virtual void ActivatePane(wxWindow* pane) = 0;
    // The vertical or horizontal scroll bar of pane (row, column); null
    // when the pane has none.
    virtual wxScrollBar* GetPaneScrollBar(int row, int column, bool vertical) = 0;
};

// The window-class field index of the background brush.
inline constexpr int kGclHbrBackground = -10;
// A window-class field of window set to value; the field's old value. GTK
// windows have no class fields: the background brush 0 makes the window
// paint its whole area itself, and there never was an old brush (0).
uintptr_t SetClassLong(wxWindow* window, int index, uintptr_t value);

// The state of a bar button of command id. Stands for the control bars
// until they land: there are no buttons to update.
void CAD_BarSetCommandState(int id);
