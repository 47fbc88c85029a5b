#pragma once
// The window of every drawing pane: it shows one KtView of one drawing
// through a KtDC of its own and turns mouse, key, character, wheel, timer
// and capture events into KtEvents for the active command.
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <map>
#include <memory>
#include <string>

#include "core/render/KtDCHosts.h"
#include "core/render/KtViewHosts.h"
#include "core/views/CAD_ViewScroll.h"
#include "core/views/KtMultiViewTemplate.h"
#include "core/views/KtViewEvents.h"

class KtChildFrame;
class KtDC;
class KtDoc;
class KtDwgViewDrawing;
class KtView;
class PfDrawTarget;

class CMfcView : public wxWindow, public KtViewWindow, public KtDCWindow, public KtViewPane {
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
    // Scroll bars belong to the splitter: without one there are none.
    void SetScrollBarRanges();

    // Printing and the print preview.
    virtual void OnFilePrint();
    virtual void OnFilePrintDirect();
    virtual void OnFilePrintPreview();
    virtual bool OnPreparePrinting();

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

    uint32_t m_viewFlags = 0;
    int m_viewCommand = INT32_MIN;
    int m_viewTemplateIndex = INT32_MIN;

    // ---- KtDCWindow ----
    KtView* GetView() override { return m_view.get(); }
    PfDrawTarget* AcquireTarget() override { return m_target; }
    void ReleaseTarget(PfDrawTarget*) override {}

    // ---- KtViewWindow ----
    using wxWindow::ClientToScreen;
    using wxWindow::GetClientRect;
    bool GetClientRect(CRect& rect) override;
    bool GetWindowRect(CRect& rect) override;
    CPoint ClientToScreen(const CPoint& p) override;
    KtDC* GetKtDC() override { return m_dc.get(); }
    void InvalidateBitmap() override { Refresh(false); }
    void ResetFont() override {}
    void Invalidate(const CRect* rect, bool erase) override;
    void UpdateWindow() override { Update(); }
    void ResetScrollPos(int) override {}
    void InvalidateRuler() override {}
    void SplitPanes() override {}
    void UnsplitPanes() override {}
    void SetStandardView(int command) override { m_viewCommand = command; }
    bool ShowsRubberBand() override { return false; }
    void Unrubberband() override {}
    void Rubberband() override {}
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

protected:
    std::unique_ptr<KtDwgViewDrawing> m_drawingHost;
    std::unique_ptr<KtDC> m_dc;
    std::unique_ptr<KtView> m_view;
    KtDoc* m_document = nullptr;
    KtChildFrame* m_frame = nullptr;
    int m_paneId = 0;

private:
    KtViewInputState InputState(const KtViewInput& in);
    void RecordInput(const KtViewInput& in, bool ctrl, bool shift);
    void MouseInput(wxMouseEvent& event, unsigned message);
    void KeyInput(wxKeyEvent& event, bool release);
    void OnMouse(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event) { KeyInput(event, false); }
    void OnKeyUp(wxKeyEvent& event) { KeyInput(event, true); }
    void OnChar(wxKeyEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnCaptureChanged(wxMouseCaptureChangedEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPrintCommand(wxCommandEvent& event);
    void OnDestroy();

    PfDrawTarget* m_target = nullptr; // while the pane renders
    std::map<unsigned, std::unique_ptr<wxTimer>> m_timers;
};
