#pragma once
// The window of every drawing pane: it shows one KtView of one drawing
// through a KtDC of its own and turns mouse, key, character, wheel, timer
// and capture events into KtEvents for the active command.
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/render/KtDCHosts.h"
#include "core/render/KtViewHosts.h"
#include "core/settings/CAD_View.h"
#include "core/views/CAD_ViewScroll.h"
#include "core/views/KtMultiViewTemplate.h"
#include "core/views/KtViewEvents.h"
#include "core/views/KtViewPaint.h"
#include "core/views/KtViewStandIns.h"

class KtChildFrame;
class KtCntrItem;
struct KtCursor;
class KtDC;
class KtDoc;
class KtDwgViewDrawing;
class KtSnap;
class KtView;
class PfDrawTarget;
class wxDC;
class wxScrollBar;

class CMfcView : public wxWindow, public KtViewWindow, public KtDCWindow, public KtViewPane, public KtPaintView {
public:
    static const KtViewClassInfo classCMfcView;
    static CMfcView* CreateObject();
    virtual const KtViewClassInfo* GetRuntimeClass() const { return &classCMfcView; }

    CMfcView();
    ~CMfcView() override;

    // Makes the window in parent, then its drawing context and view over the
    // context's document; false (with the reason in the status pane) when
    // the window or its view cannot be made.
    virtual bool Create(wxWindow* parent, int id, const wxRect& rect, CCreateContext* context);
    // The same with the window's class (unused: every pane is of one kind),
    // its name and its style bits (WS_VSCROLL 0x200000, WS_HSCROLL 0x100000:
    // scroll bars of its own).
    bool Create(const char* className, const char* windowName, uint32_t style, const wxRect& rect,
        wxWindow* parent, int id, CCreateContext* context);
    // After the window is made: the drop target. 0, or -1 when it cannot be
    // registered.
    virtual int OnCreate();

    KtView* GetKtView() const { return m_view.get(); }
    KtDoc* GetDocument() const { return m_document; }
    // The document closes before the window goes: the window forgets it
    // and draws nothing more.
    void DetachDocument() { m_document = nullptr; }
    // The child frame the window sits in; null outside one.
    KtChildFrame* GetParentFrame() const;

    virtual std::string GetTitleComment();
    virtual KtViewTemplate* GetViewTemplate();
    virtual void OnActivateView(bool activate, CMfcView* activated, CMfcView* deactivated);

    // The parent splitter's rulers; without a splitter there is nothing to mark.
    virtual void SetRulerPoint(CPoint point);
    virtual void ClearRuler();
    // The splitter the pane sits in; null while it sits alone.
    KtViewSplitter* GetParentSplitter() const;
    // The scroll bar of bar (1: vertical, else horizontal): the splitter's
    // shared bar of the pane's row or column; null without scroll bars
    // (view flag 0x800), with a bar of the window's own, outside a splitter
    // or for an id that is no pane id (0xE900 to 0xE9FF).
    virtual wxScrollBar* GetScrollBarCtrl(int bar) const;
    // Both bars get the range 0 to 0x7000, unless view flag 0x800.
    void SetScrollBarRanges();
    // The selection holds the entity of the embedded item.
    virtual bool IsSelected(const KtCntrItem* item) const;

    // Draws the whole picture through the drawing context (its back buffer
    // when it keeps one) into the pane's image; after a resize, or when the
    // context cannot show its buffer again.
    virtual void OnDraw();
    // Renders the drawing through dc: the sheet colour, then every entity
    // of the drawing's main list; 1.
    virtual int RenderView(KtDC* dc);
    // Moves the full-screen cursor to point (world: its snapped point,
    // second: a second point, snapKind: how it was snapped); 1.
    bool SetFullScreenCursor(const CPoint* point, const KtGePoint3d* world, const KtGePoint3d* second,
        unsigned snapKind);
    bool SetFullScreenCursor(const KtSnap& snap);
    // Draws the full-screen cursor's lines through the pointer (a figure of
    // the context's rubber band) when the setting FullScreenCursor is on.
    virtual void DrawFullScreenCursor(KtDC* dc, KtCursor* cursor);
    // The picture the pane shows (its drawing context's buffer with the
    // rubber band over it), client-sized; null before the first paint.
    const PfDrawTarget* FrontImage() const { return m_front.get(); }

    // Drag and drop: what a drag over the pane may do (DROPEFFECT_NONE 0
    // while the application accepts no paste format).
    unsigned OnDragEnter(unsigned keyState, CPoint point);
    unsigned OnDragOver(unsigned keyState, CPoint point);
    void OnDragLeave();
    unsigned OnDropEx(unsigned dropEffect, unsigned dropList, CPoint point);
    uint16_t PasteFormat() const { return m_pasteFormat; }

    // Sends message to the pane and handles it before returning (key
    // messages, WM_TIMER); the handler's answer, 0 for a message the pane
    // does not take.
    long SendMessage(unsigned message, uintptr_t wParam, intptr_t lParam);
    // The answer to a click that would activate the pane (see
    // KtViewMouseActivate); GTK asks no such question, so nothing binds it.
    int OnMouseActivate(int defaultAnswer) const { return KtViewMouseActivate(defaultAnswer); }

    // Printing and the print preview.
    virtual void OnFilePrint();
    virtual void OnFilePrintDirect();
    virtual void OnFilePrintPreview();
    virtual bool OnPreparePrinting();
    virtual void OnBeginPrinting() {}
    virtual void OnEndPrinting() {}

    // One message as the pane handles it: the input gate, the event for the
    // active command, and what follows; true when the toolkit's default
    // handling should follow.
    bool HandleInput(const KtViewInput& in);

    // The drawing as the pane shows it, width × height pixels (the client
    // size when either is 0): the sheet colour and every entity of the
    // drawing's main list.
    wxImage RenderImage(int width = 0, int height = 0);

    // The id Create was given: a splitter pane's is 0xE900 + 16 × row + column.
    int GetPaneId() const { return m_paneId; }
    // The splitter renumbers a pane that moved to another row or column.
    void SetPaneId(int id) { m_paneId = id; }

    uint32_t m_viewFlags = 0;
    int m_viewCommand = INT32_MIN;
    int m_viewTemplateIndex = INT32_MIN;

    // ---- KtDCWindow ----
    KtView* GetView() override { return m_view.get(); }
    PfDrawTarget* AcquireTarget() override;
    void ReleaseTarget(PfDrawTarget*) override {}
    void TargetChanged(const CRect& area) override;
    void RenderArea(PfDrawTarget* target, const CRect& area) override;
    bool DrawFullScreenCursor(KtDC* dc, int erase) override;

    // ---- KtViewWindow ----
    using wxWindow::ClientToScreen;
    using wxWindow::GetClientRect;
    bool GetClientRect(CRect& rect) override;
    bool GetWindowRect(CRect& rect) override;
    CPoint ClientToScreen(const CPoint& p) override;
    KtDC* GetKtDC() override { return m_dc.get(); }
    void InvalidateBitmap() override;
    void ResetFont() override {}
    void Invalidate(const CRect* rect, bool erase) override;
    void UpdateWindow() override { Update(); }
    void ResetScrollPos(int reason) override;
    void InvalidateRuler() override;
    // The pane's splitter splits into four panes (the 3D splitter shows its
    // side panes) and joins them again.
    void SplitPanes() override;
    void UnsplitPanes() override;
    // The pane's splitter has more than one row or column.
    bool IsSplit() const;
    void SetStandardView(int command) override { m_viewCommand = command; }
    bool ShowsRubberBand() override;
    void Unrubberband() override;
    void Rubberband() override;
    cairo_t* Surface() override;

    // ---- KtViewPane ----
    uint32_t PaneViewFlags() const override { return m_viewFlags; }
    void PaneScrollBarSize(int& cx, int& cy) const override;
    void PaneSendKey(unsigned vk, unsigned lParam) override;
    void PaneStartTimer(unsigned id, int milliseconds) override;
    void PaneKillTimer(unsigned id) override;
    KtViewPane* PaneUnderCursor() override;
    CPoint PaneCursorClient() override;
    KtView* PaneView() override { return m_view.get(); }

    // ---- KtPaintView: a pane paints whole in its paint message, so once
    // painted it is complete and idle turns find nothing left ----
    bool IsComplete() const override { return m_paintComplete; }
    void SetComplete(bool complete) override { m_paintComplete = complete; }
    bool RestartPending() const override { return false; }
    void ClearRestart() override {}
    bool BackgroundPaintOn() const override;
    int& LayerPosition() override { return m_layerPosition; }
    std::vector<int> PaintOrder() override;
    bool ResetWalkForPainting() override { return false; }
    Step NextEntity(int) override { return Step::Refused; }
    void OpenContext() override {}
    void RenderEntity() override {}
    void FlushToScreen() override;
    void ReleaseContext() override {}
    void SelectViewPen(int, int, uint32_t) override {}

protected:
    std::unique_ptr<KtDwgViewDrawing> m_drawingHost;
    std::unique_ptr<KtDC> m_dc;
    std::unique_ptr<KtView> m_view;
    KtDoc* m_document = nullptr;
    KtChildFrame* m_frame = nullptr;
    int m_paneId = 0;
    uint32_t m_style = 0;
    COleDropTarget m_dropTarget;
    uint16_t m_pasteFormat = 0;
    int m_rightDrag = 0;
    int m_cornerRaised = 0;

    // The class library's print set-up; the printing layer is not built yet.
    bool DoPreparePrinting();

private:
    KtViewInputState InputState(const KtViewInput& in);
    void RecordInput(const KtViewInput& in, bool ctrl, bool shift, bool alt);
    void MouseInput(wxMouseEvent& event, unsigned message);
    void KeyInput(wxKeyEvent& event, unsigned message);
    void CharInput(wxKeyEvent& event, unsigned message);
    void OnMouseMove(wxMouseEvent& event) { MouseInput(event, kWmMouseMove); }
    void OnLButtonDown(wxMouseEvent& event) { MouseInput(event, kWmLButtonDown); }
    void OnLButtonUp(wxMouseEvent& event) { MouseInput(event, kWmLButtonUp); }
    void OnLButtonDblClk(wxMouseEvent& event) { MouseInput(event, kWmLButtonDblClk); }
    void OnRButtonDown(wxMouseEvent& event) { MouseInput(event, kWmRButtonDown); }
    void OnRButtonUp(wxMouseEvent& event) { MouseInput(event, kWmRButtonUp); }
    void OnMButtonDown(wxMouseEvent& event) { MouseInput(event, kWmMButtonDown); }
    void OnMButtonUp(wxMouseEvent& event) { MouseInput(event, kWmMButtonUp); }
    void OnMButtonDblClk(wxMouseEvent& event) { MouseInput(event, kWmMButtonDblClk); }
    void OnMouseLeave(wxMouseEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnWheel(wxMouseEvent& event);
    // The toolkit gives one key event for plain and system keys: a key with
    // Alt, or F10 without Ctrl, goes on as a system key.
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnSysKeyDown(wxKeyEvent& event) { KeyInput(event, kWmSysKeyDown); }
    void OnSysKeyUp(wxKeyEvent& event) { KeyInput(event, kWmSysKeyUp); }
    void OnChar(wxKeyEvent& event);
    // Text committed by an input method (a character without a key).
    void OnIMEChar(wxKeyEvent& event) { CharInput(event, kWmImeChar); }
    void OnTimer(wxTimerEvent& event);
    void OnCaptureChanged(wxMouseCaptureChangedEvent& event);
    // Taken away by the system: the command hears of it as of a change.
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPrintCommand(wxCommandEvent& event);
    void OnDestroy();

    // The client-sized image the window shows.
    PfDrawTarget* Front();
    // Raises and lowers the corner button of an orthographic view.
    bool InCorner(int x, int y) const;
    void RaiseCorner();
    void LowerCorner();
    void CornerMenu();
    void PaintCorner(wxDC& dc);

    PfDrawTarget* m_target = nullptr; // while the pane renders off-screen
    std::unique_ptr<PfDrawTarget> m_front;
    std::unique_ptr<PfDrawTarget> m_cornerBacking;
    bool m_inPaint = false;
    bool m_pictureStale = true; // the view asked for its picture anew
    std::set<unsigned> m_keysDown;
    bool m_paintComplete = false;
    int m_layerPosition = 0;
    std::map<unsigned, std::unique_ptr<wxTimer>> m_timers;
};
