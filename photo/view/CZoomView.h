#pragma once
// The zoom beneath the editing view, without its window: a floating-point
// zoom factor and the mapping of page units to client pixels whose window
// extent is the page size and whose viewport extent is the zoomed page,
// with the scroll position (or, for a page smaller than the window, the
// centring offset) as its origin. Zoom by a factor about a point, to a
// rectangle, to fit the window, and back to 1. The window that shows the
// view (CViewWindow) keeps the scroll bars and the position; without one
// the mapping is the plain scale.
#include <cstdint>

#include "platform/PfGdiTypes.h"

class CViewWindow;
class PfMatrix;

// What preparing a drawing context sets: device = (logical × viewport
// extent / window extent) + viewport origin, rounded to the nearest pixel.
struct CZoomMapping {
    tagSIZE windowExt{1, 1};
    tagSIZE viewportExt{1, 1};
    tagPOINT viewportOrg{0, 0};

    tagPOINT LogicalToDevice(tagPOINT p) const;
    tagPOINT DeviceToLogical(tagPOINT p) const;
    // Both corners mapped (the result is not normalised).
    tagRECT LogicalToDevice(const tagRECT& r) const;
    tagRECT DeviceToLogical(const tagRECT& r) const;
    double ScaleX() const;
    double ScaleY() const;
    // The page-to-device transform of a drawing context, after a shift of
    // the device origin by minus offset (a back buffer's corner).
    PfMatrix Matrix(tagPOINT offset = tagPOINT{0, 0}) const;
};

class CZoomView {
public:
    // Zoom factors whose zoomed page would reach beyond this many device
    // pixels (or below one) are refused: the zoom stays.
    static constexpr std::int64_t kMaxDeviceExtent = std::int64_t{1} << 27;
    // The cursor resource of the zoom tool.
    static constexpr int kZoomCursorId = 149;

    CZoomView();
    virtual ~CZoomView();
    CZoomView(const CZoomView&) = delete;
    CZoomView& operator=(const CZoomView&) = delete;

    // The window that shows the view, borrowed; null while there is none.
    void SetWindow(CViewWindow* window) { m_pWindow = window; }
    CViewWindow* GetWindow() const { return m_pWindow; }

    // Total size in page units; page and line scroll sizes in device units
    // (zero: a tenth of the next larger).
    void SetZoomSizes(tagSIZE total, tagSIZE page = tagSIZE{0, 0}, tagSIZE line = tagSIZE{0, 0});
    // The mapping of the screen, or (printing) of a printable area of the
    // given size fitted to the page's aspect.
    virtual void OnPrepareDC(CZoomMapping& dc, bool printing = false, tagSIZE printArea = tagSIZE{0, 0});

    // Each answers 1, or 0 when the factor is refused (0, negative, not
    // finite, or a zoomed page beyond the device range), which changes
    // nothing. A null point zooms about the centre of the window.
    int ZoomBy(const tagPOINT* point, float factor);
    int ZoomOutBy(const tagPOINT* point, float factor);
    int ZoomToRect(tagRECT rect);
    int ZoomFitPage();
    int ResetZoom();
    void SetZoomMode(int mode);
    // The zoom tool's click at a client point: in (1) or out (2) by 1.1.
    void OnZoomClick(unsigned flags, tagPOINT point);

    float GetZoomScale() const { return m_zoomScale; }
    int GetZoomScaleInt() const { return static_cast<int>(m_zoomScale); }
    tagPOINT GetLogicalCenterPoint() const;
    void CenterOnLogicalPoint(tagPOINT point);
    void ClientToLogical(tagPOINT* points, int count) const;
    void LogicalToClient(tagPOINT* points, int count) const;
    // The screen mapping as OnPrepareDC leaves it, without repairs.
    CZoomMapping ScreenMapping() const;

    // Fits target to the page's aspect; the page sits at the bottom or the
    // right of the target, origin its corner there.
    void FitAspect(tagSIZE& target, tagPOINT& origin) const;
    void ReCalcBars();
    // Called after every change of the zoom.
    virtual void NotifyZoom() {}

    tagSIZE GetTotalSize() const { return m_totalLog; }
    tagSIZE GetTotalDevSize() const { return m_totalDev; }
    tagSIZE GetPageDevSize() const { return m_pageDev; }
    tagSIZE GetLineDevSize() const { return m_lineDev; }
    tagPOINT GetDeviceScrollPosition() const;
    tagSIZE GetClientSize() const;

    int m_zoomMode = 0;
    tagSIZE m_origTotalDev{0, 0};
    tagSIZE m_origPageDev{0, 0};
    tagSIZE m_origLineDev{0, 0};
    int m_zoomCursor = kZoomCursorId;
    float m_zoomScale = 1.0f;
    bool m_bCenter = true;

protected:
    // An empty total size met while preparing a context: the editing view
    // repairs it from its document and page.
    virtual void RepairTotalSize();

private:
    bool ApplyZoom(float zoom);
    void UpdateBars();
    bool NegativeMove() const;

    CViewWindow* m_pWindow = nullptr;
    tagSIZE m_totalLog{0, 0};
    tagSIZE m_totalDev{0, 0};
    tagSIZE m_pageDev{0, 0};
    tagSIZE m_lineDev{0, 0};
};
