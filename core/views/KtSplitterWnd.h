#pragma once
// The splitter of a drawing window: up to 2 × 2 panes, each with its own
// scroll bars and its rulers along the top and left edges, a corner box
// that switches the rulers between world and sheet units, and the
// next-pane button between the first pane's bars. The toolkit's splitter
// holds two panes only, so the whole splitter is ours; its arithmetic is
// KtSplitterRules', and this window turns events into those rules and
// paints what they give.
#include <wx/bitmap.h>
#include <wx/window.h>

#include <array>
#include <vector>

#include "core/views/KtSplitterRules.h"
#include "core/views/KtViewStandIns.h"

class CMfcView;
class KtChildFrame;
class KtDoc;
class KtDocTemplate;
class KtDwg;
struct KtViewClassInfo;
class KtView;
class wxDC;
class wxScrollBar;
class wxScrollEvent;
struct CCreateContext;

class KtSplitterWnd : public wxWindow, public KtViewSplitter {
public:
    KtSplitterWnd();
    ~KtSplitterWnd() override;

    // The window in parent with pane (0, 0) of the context's view class and
    // its pair of scroll bars; false when the window or the pane cannot be
    // made.
    virtual bool CreateDynamic(wxWindow* parent, int maxRows, int maxColumns, CCreateContext* context);

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    bool IsDivided() const { return GetRowCount() > 1 || GetColumnCount() > 1; }
    CMfcView* GetPane(int row, int column) const;
    // The pane window's row and column; false for a window that is no pane.
    bool FindPane(const wxWindow* window, int& row, int& column) const;
    // Where everything lies now.
    const KtSplitLayout& SplitLayout() const { return m_layout; }

    virtual void RecalcLayout();
    virtual bool SplitRow(int y);
    virtual bool SplitColumn(int x);
    virtual void DeleteRow(int row);
    virtual void DeleteColumn(int column);
    virtual void SetActivePane(int row, int column);
    // Whether the next (or previous) pane can be activated: more than one
    // pane and an active one.
    virtual bool CanActivateNext(bool backwards = false) const;
    virtual void ActivateNext(bool backwards);
    // The client less the border and the room of the scroll bars.
    CRect GetInsideRect() const { return KtSplitInsideRect(Metrics()); }
    virtual void TrackRowSize(int y, int row);
    virtual void TrackColumnSize(int x, int column);

    virtual bool CanSplit() const { return GetRowCount() == 1 || GetColumnCount() == 1; }
    virtual bool CanUnsplit() const { return GetRowCount() > 1 || GetColumnCount() > 1; }
    virtual bool GetRulerRects(const wxWindow* pane, CRect& top, CRect& left, CRect& corner) const;
    virtual void SplitPanes();
    virtual void UnsplitPanes();
    virtual bool UpdateExtents(KtView* view);

    // KtViewSplitter
    void SetRulerPoint(KtView* view, CPoint point) override;
    void InvalidateRuler(KtView* view) override;
    void ClearRuler() override;
    void OnScrollKey(wxWindow* pane, unsigned vk) override;
    void UpdateScrollBars(KtView* view, int reason) override;
    wxWindow* GetActivePane() override;
    void ActivatePane(wxWindow* pane) override;
    wxScrollBar* GetPaneScrollBar(int row, int column, bool vertical) override;

    // One pane's rulers and corner box painted on dc: the rectangles of
    // pane, its view of the drawing d (without either only the strips and
    // the corner box), the view window's client origin on dc, and whether
    // the pointer lies over the corner box.
    static void PaintRulers(wxDC& dc, const KtSplitPaneLayout& pane, KtView* view, const KtDwg* d, bool hot,
                            wxPoint origin);
    // What the rulers of a pane show, top ruler first: their ticks and
    // labels as the view and its drawing give them, the labels measured on
    // dc; false when the rulers stay empty.
    static bool RulerContent(wxDC& dc, const KtSplitPaneLayout& pane, KtView& view, const KtDwg& d, wxPoint origin,
                             KtRulerPicture out[2]);
    // The cursor marks: erased by putting back the buffer's pixels under
    // them, and drawn centred on their anchors, their rectangles given back.
    static void EraseMarks(wxDC& dc, const wxBitmap& buffer, const CRect& top, const CRect& left);
    static void DrawMarks(wxDC& dc, CPoint topAnchor, CPoint leftAnchor, CRect& top, CRect& left);
    // Every splitter laid out with other DisplayRulers or DisplayScrollBars
    // settings than now is laid out and painted again (each also does so
    // by itself when the program is idle).
    static void FollowSettings();
    // This splitter so.
    void FollowSettingsHere();

    // The hit code of a client point.
    int HitTest(CPoint point) const;
    // One scroll of pane (row, column)'s bar by code; the thumb for a
    // thumb position.
    void ScrollPane(int row, int column, bool vertical, int code, int thumb);

protected:
    KtSplitMetrics Metrics() const;
    // Paints the whole client into the back buffer.
    virtual void PaintBuffer();
    void DrawRulers(wxDC& dc, const KtSplitPaneLayout& pane);
    // The split boxes (the bars between panes are the client's face).
    void DrawAllSplitBars(wxDC& dc);
    void DrawNextPaneButton(wxDC& dc);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDouble(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnScroll(wxScrollEvent& event);
    void ToggleUnits();
    void StopTracking(bool accept, CPoint at);
    KtDwg* DrawingOf(KtView* view) const;
    CMfcView* PaneOfView(const KtView* view, int& row, int& column) const;
    // The pane (row, column) of the dynamic view class, made at the size
    // the layout gives it; null when it cannot be made.
    virtual CMfcView* CreateView(int row, int column);
    // One pane scroll bar, hidden until a layout places it.
    virtual wxScrollBar* CreateScrollBarCtrl(bool vertical);
    bool MakeBars(int row, int column);
    // Destroys the pane and bars at a place and leaves it empty.
    void DestroySlot(int row, int column);
    // The bars' and panes' ids follow their places after a row or column
    // came or went.
    void RenumberBars();

    struct Slot {
        CMfcView* pane = nullptr;
        wxScrollBar* vBar = nullptr;
        wxScrollBar* hBar = nullptr;
        // The bars' thumbs as last set: the toolkit moves a thumb itself
        // before it reports the step.
        int vPos = 0, hPos = 0, vPage = kPaneScrollMax, hPage = kPaneScrollMax;
    };
    Slot& At(int row, int column) { return m_slots[row * 2 + column]; }
    const Slot& At(int row, int column) const { return m_slots[row * 2 + column]; }

    // What new panes are made of.
    KtDoc* m_document = nullptr;
    KtDocTemplate* m_docTemplate = nullptr;
    const KtViewClassInfo* m_viewClass = nullptr;
    KtChildFrame* m_frame = nullptr;
    std::array<Slot, 4> m_slots{};
    wxWindow* m_sizeBox = nullptr;
    std::vector<KtSplitTrack> m_rows;
    std::vector<KtSplitTrack> m_columns;
    int m_maxRows = 2;
    int m_maxColumns = 2;
    int m_activeRow = 0;
    int m_activeColumn = 0;
    KtSplitLayout m_layout;
    wxBitmap m_buffer;

    // Ruler state.
    bool m_bRulerClick = false;
    bool m_bScrollBarsPlaced = false;
    int m_nLastWidth = 0;
    int m_nLastHeight = 0;
    int m_nGrowHeight = 0;
    int m_nGrowWidth = 0;
    bool m_bInResize = false;
    KtScrollBox m_boxExtents;
    bool m_haveExtents = false;

    // The settings of the last layout.
    bool m_laidRulers = true;
    bool m_laidBars = true;

    // Tracking a split box or bar: the hit code and the point reached.
    int m_trackHit = 0;
    CPoint m_trackAt;

    // ---- Tracking feedback and context help ----
    // The tracking bars of the drag from press with the pointer at point,
    // shown over the panes; the panes and the splitter's buffer show again
    // where a bar was when it moves on or goes.
    void ShowTrackers(int hit, CPoint press, CPoint point);
    void HideTrackers();
    // Where a drag released at point ends: at the tracking bars.
    CPoint TrackerPlace(CPoint point) const;
    // Shows the help topic of a press in context-help mode.
    virtual void ShowHelpTopic(int topic);
    // Escape ends a drag without moving anything.
    void OnTrackKey(wxKeyEvent& event);
    // Ends a drag under way without moving anything: the panes it was
    // aimed at may be about to change.
    void CancelTracking();
    // The keys back where they belong at the end of a drag.
    void GiveBackFocus();
    void SetResizeCursor(int hit);
    std::array<wxWindow*, 2> m_trackBars{};
    CPoint m_trackPress;
};

// The splitter of drawings shown in 3D (view templates with flag 0x800):
// the main 3D pane on the right and up to three orthographic side panes in
// a column on its left, without rulers and scroll bars.
class KtSplitterWnd3d : public KtSplitterWnd {
public:
    KtSplitterWnd3d();
    // The splitter with the main pane, and the side panes when OrthoViews
    // is above 0.
    virtual bool Create3d(wxWindow* parent, CCreateContext* context);

    void RecalcLayout() override;
    bool SplitColumn(int x) override;
    void DeleteColumn(int column) override;
    void TrackColumnSize(int x, int column) override;
    void SplitPanes() override;
    void UnsplitPanes() override;
    bool UpdateExtents(KtView*) override { return false; }
    void SetRulerPoint(KtView*, CPoint) override {}
    void InvalidateRuler(KtView*) override {}
    void ClearRuler() override {}
    void UpdateScrollBars(KtView*, int) override {}
    wxWindow* GetActivePane() override;
    void ActivatePane(wxWindow*) override {}
    wxScrollBar* GetPaneScrollBar(int, int, bool) override { return nullptr; }
    int SideCount() const { return static_cast<int>(m_sides.size()); }
    CMfcView* GetSidePane(int i) const { return i >= 0 && i < SideCount() ? m_sides[i] : nullptr; }
    const KtSplit3dLayout& Layout3d() const { return m_layout3d; }
    // The failure of the last SplitColumn, for the status line.
    bool LastSplitFailed() const { return m_splitFailed; }

protected:
    void PaintBuffer() override;
    void OnLeftDown3d(wxMouseEvent& event);
    void OnLeftDouble3d(wxMouseEvent& event);
    void OnLeftUp3d(wxMouseEvent& event);
    void OnSize3d(wxSizeEvent& event);
    // The main pane (column 0), or the orthographic side view of column 1 …
    // 3; null when it cannot be made.
    CMfcView* CreateView(int row, int column) override;
    int Hit3d(CPoint point) const;

    std::vector<CMfcView*> m_sides;
    KtSplit3dLayout m_layout3d;
    int m_ideal0 = -1;
    bool m_splitFailed = false;
    bool m_tracking3d = false;
    int m_pressX = 0;
    // The tracking bar of a drag on the strip or the bar.
    void ShowTracker3d(int x);
};
