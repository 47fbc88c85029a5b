#pragma once
// The window of the image editor's editing view: a scrolled canvas over the
// view's zoom. It keeps the client as last painted; what the view marks for
// repainting is painted again through the view into a back buffer of that
// area and kept, and every paint shows the kept picture with the figures
// that lie over it (the focus rectangle of a rubber band, the placement
// outline, the horizon line), so taking a figure away shows the page again
// without painting it. Mouse, keys and a lost capture go to the view.
#include <memory>

#include <wx/region.h>
#include <wx/scrolwin.h>

#include "photo/view/CViewWindow.h"
#include "platform/PfRegion.h"

class CDocView;
class PfBitmap;

namespace pictavo {

class CDocViewWindow : public wxScrolledCanvas, public CViewWindow {
public:
    // Shows the view (borrowed; it must outlive the window or be taken
    // away with SetView(nullptr)) and creates it as the window is made.
    CDocViewWindow(wxWindow* parent, CDocView* view, wxWindowID id = wxID_ANY,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CDocViewWindow() override;

    CDocView* GetView() const { return m_view; }
    void SetView(CDocView* view);

    // CViewWindow.
    void SetCapture() override;
    void ReleaseCapture() override;
    bool HasCapture() const override { return wxWindow::HasCapture(); }
    using wxScrolledCanvas::SetCursor;
    void SetCursor(int cursorId) override;
    int GetCursor() const override { return m_cursorId; }
    void InvalidateClient(const tagRECT& rect, bool erase) override;
    void InvalidateAll(bool erase) override;
    tagRECT GetClientRect() const override;
    tagPOINT GetCursorPos() const override;
    bool HasScrollBar(bool horizontal) const override;
    void ScrollLine(bool horizontal, int direction) override;
    tagPOINT GetScrollPosition() const override;
    void SetScrollPosition(tagPOINT position) override;
    void SetScrollSizes(tagSIZE total, tagSIZE page, tagSIZE line) override;
    tagSIZE GetTrueClientSize() const override;
    void SetFocusRect(const tagRECT& rect) override;
    void SetPlacementOutline(const PfRegion& outline) override;
    void SetHorizonLine(const tagRECT& line) override;
    void TakeKeyboardFocus() override { SetFocus(); }

    // Paints what is marked for repainting into the kept picture now.
    void UpdatePage();
    // The kept picture of the client (null before the first paint).
    const PfBitmap* GetShown() const { return m_shown.get(); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void DrawOverlays(PfBitmap& target, const wxRect& area) const;
    void RefreshOverlay(const tagRECT& before, const tagRECT& after);

    CDocView* m_view;
    std::unique_ptr<PfBitmap> m_shown;
    wxRegion m_dirty;
    wxPoint m_shownScroll{-1, -1};
    int m_cursorId = 0;
    tagRECT m_focus{0, 0, 0, 0};
    PfRegion m_placement;
    tagRECT m_horizon{0, 0, 0, 0};
};

} // namespace pictavo
