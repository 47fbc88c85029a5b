/*
 * Scales page units to client pixels for a scrolled or centred page, and changes that scale while
 * keeping a chosen page point in view. The mapping is built afresh from the total sizes, the
 * window's scroll position and the client size, so a change to any of them shows in the next
 * conversion. A zoom step first fixes its centre in page units, then sets scale and zoomed size
 * together, refreshes the scroll bars, scrolls the centre back and notifies last. The order
 * matters because the centre is read through the old mapping and the scroll limits come from the
 * new size.
 */
#include "photo/view/CZoomView.h"

#include <algorithm>
#include <cmath>

#include "photo/view/CViewWindow.h"
#include "platform/PfGraphics.h"

namespace {

// Rounds halves upwards (2.5 gives 3, -2.5 gives -2) and answers 0 for NaN. The clamp comes before
// the cast because converting a double outside the integer's range is undefined.
std::int32_t Saturate(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<std::int32_t>(std::clamp(std::floor(v + 0.5), double(INT32_MIN), double(INT32_MAX)));
}

// A zero window extent counts as scale 1, so an empty page never divides by zero.
double Ratio(std::int32_t num, std::int32_t den) { return den == 0 ? 1.0 : double(num) / double(den); }

tagRECT Normalised(tagRECT r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

} // namespace

// ---- The mapping ---------------------------------------------------------------------

double CZoomMapping::ScaleX() const { return Ratio(viewportExt.cx, windowExt.cx); }
double CZoomMapping::ScaleY() const { return Ratio(viewportExt.cy, windowExt.cy); }

tagPOINT CZoomMapping::LogicalToDevice(tagPOINT p) const
{
    return tagPOINT{Saturate(double(p.x) * ScaleX() + viewportOrg.x), Saturate(double(p.y) * ScaleY() + viewportOrg.y)};
}

tagPOINT CZoomMapping::DeviceToLogical(tagPOINT p) const
{
    // A zoomed extent of 0 gives scale 0, which has no inverse; every device coordinate on that
    // axis then maps to logical 0.
    const double sx = ScaleX(), sy = ScaleY();
    return tagPOINT{Saturate(sx == 0 ? 0 : (double(p.x) - viewportOrg.x) / sx),
                    Saturate(sy == 0 ? 0 : (double(p.y) - viewportOrg.y) / sy)};
}

tagRECT CZoomMapping::LogicalToDevice(const tagRECT& r) const
{
    const tagPOINT a = LogicalToDevice(tagPOINT{r.left, r.top}), b = LogicalToDevice(tagPOINT{r.right, r.bottom});
    return tagRECT{a.x, a.y, b.x, b.y};
}

tagRECT CZoomMapping::DeviceToLogical(const tagRECT& r) const
{
    const tagPOINT a = DeviceToLogical(tagPOINT{r.left, r.top}), b = DeviceToLogical(tagPOINT{r.right, r.bottom});
    return tagRECT{a.x, a.y, b.x, b.y};
}

PfMatrix CZoomMapping::Matrix(tagPOINT offset) const
{
    // The origin difference is taken in 64 bits, since two 32-bit coordinates of opposite sign can
    // overflow.
    return PfMatrix(float(ScaleX()), 0, 0, float(ScaleY()), float(std::int64_t{viewportOrg.x} - offset.x),
                    float(std::int64_t{viewportOrg.y} - offset.y));
}

// ---- The zoom view ---------------------------------------------------------------------

CZoomView::CZoomView() = default;
CZoomView::~CZoomView() = default;

tagPOINT CZoomView::GetDeviceScrollPosition() const
{
    return m_pWindow ? m_pWindow->GetScrollPosition() : tagPOINT{0, 0};
}

tagSIZE CZoomView::GetClientSize() const
{
    if (!m_pWindow)
        return tagSIZE{0, 0};
    const tagRECT r = m_pWindow->GetClientRect();
    return tagSIZE{std::max(0, r.right - r.left), std::max(0, r.bottom - r.top)};
}

void CZoomView::SetZoomSizes(tagSIZE total, tagSIZE page, tagSIZE line)
{
    m_totalLog = total;
    // A screen context with default extents maps one to one.
    m_totalDev = total;
    // The unzoomed size is kept apart from the zoomed one, because each later zoom is computed
    // from it.
    m_origTotalDev = total;
    m_origPageDev = page;
    m_origLineDev = line;
    ReCalcBars();
    NotifyZoom();
}

CZoomMapping CZoomView::ScreenMapping() const
{
    CZoomMapping dc;
    dc.windowExt = m_totalLog;
    dc.viewportExt = m_totalDev;
    const tagPOINT scroll = GetDeviceScrollPosition();
    dc.viewportOrg = tagPOINT{-scroll.x, -scroll.y};
    // Centring works per axis and replaces the scroll offset there: a 640 pixel page in an 800
    // pixel client starts at (800 - 640) / 2 = 80. An axis at least as long as the client keeps
    // its scroll origin.
    if (m_bCenter) {
        const tagSIZE client = GetClientSize();
        if (m_totalDev.cx < client.cx)
            dc.viewportOrg.x = (client.cx - m_totalDev.cx) / 2;
        if (m_totalDev.cy < client.cy)
            dc.viewportOrg.y = (client.cy - m_totalDev.cy) / 2;
    }
    return dc;
}

void CZoomView::RepairTotalSize() { SetZoomSizes(tagSIZE{640, 480}); }

void CZoomView::OnPrepareDC(CZoomMapping& dc, bool printing, tagSIZE printArea)
{
    // Repairs only when both sides are empty, and before the mapping is built, so that the context
    // receives the repaired size.
    if (m_totalLog.cx <= 0 && m_totalLog.cy <= 0)
        RepairTotalSize();
    if (!printing) {
        dc = ScreenMapping();
        return;
    }
    dc.windowExt = m_totalLog;
    tagPOINT origin{0, 0};
    FitAspect(printArea, origin);
    dc.viewportExt = printArea;
    dc.viewportOrg = origin;
}

// Compares the aspects of target and page and shortens the side that has room to spare. A page of
// 800 x 400 in a target of 600 x 600 has a = 1 and b = 2, so the height becomes 600 / 2 = 300 and
// the origin (0, 300). A page of 400 x 800 gives width 300 and origin (300, 0).
void CZoomView::FitAspect(tagSIZE& target, tagPOINT& origin) const
{
    float a = target.cy != 0 ? float(target.cx) / float(target.cy) : 0;
    float b = m_totalLog.cy != 0 ? float(m_totalLog.cx) / float(m_totalLog.cy) : 0;
    // An empty or negative side yields no usable aspect; 1 stands in, which also keeps the divisor
    // b above zero.
    if (!(a > 0))
        a = 1;
    if (!(b > 0))
        b = 1;
    origin = tagPOINT{0, 0};
    if (a < b) {
        const auto h = static_cast<std::int32_t>(float(target.cx) / b);
        origin = tagPOINT{0, target.cy - h};
        target.cy = h;
    } else if (a > b) {
        const auto w = static_cast<std::int32_t>(float(target.cy) * b);
        origin = tagPOINT{target.cx - w, 0};
        target.cx = w;
    }
}

bool CZoomView::NegativeMove() const
{
    const tagPOINT scroll = GetDeviceScrollPosition();
    return scroll.x < 0 || scroll.y < 0;
}

void CZoomView::UpdateBars()
{
    if (!m_pWindow)
        return;
    m_pWindow->SetScrollSizes(m_totalDev, m_pageDev, m_lineDev);
    m_pWindow->InvalidateAll(true);
}

// Derives the scroll steps from the requested sizes, not from the previous results, so that
// default steps follow the zoom: a zoomed width of 2000 gives a page step of 200 and a line step
// of 20. The page step must be settled first, as the line step falls back on it.
void CZoomView::ReCalcBars()
{
    m_pageDev = tagSIZE{m_origPageDev.cx, std::abs(m_origPageDev.cy)};
    m_lineDev = tagSIZE{m_origLineDev.cx, std::abs(m_origLineDev.cy)};
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    if (!m_pWindow)
        return;
    if (NegativeMove()) {
        // The sizes again from the page scroll size (an empty total, which
        // the next preparation repairs); not through SetZoomSizes, whose own
        // recalculation would meet the same state again.
        m_totalLog = m_origPageDev;
        m_totalDev = m_origPageDev;
        m_origTotalDev = m_origPageDev;
        // Cleared only after the three totals above have been read from it.
        m_origPageDev = m_origLineDev = tagSIZE{0, 0};
        m_pageDev = tagSIZE{m_totalDev.cx / 10, m_totalDev.cy / 10};
        m_lineDev = tagSIZE{m_pageDev.cx / 10, m_pageDev.cy / 10};
    }
    UpdateBars();
}

// Sets scale and zoomed size together, or neither. Working from the unzoomed size keeps truncation
// from adding up over many steps: 640 x 480 at 1.1 becomes 704 x 528.
bool CZoomView::ApplyZoom(float zoom)
{
    if (!std::isfinite(zoom) || !(zoom > 0))
        return false;
    const double w = std::trunc(double(m_origTotalDev.cx) * zoom);
    const double h = std::trunc(double(m_origTotalDev.cy) * zoom);
    const auto outside = [](double v, std::int32_t unzoomed) {
        // The lower limit applies only to an axis that has a length. A page of 640 x 480 at 0.002
        // is refused, because its height of 0.96 truncates to 0.
        return v > double(kMaxDeviceExtent) || (unzoomed > 0 && v < 1);
    };
    if (outside(w, m_origTotalDev.cx) || outside(h, m_origTotalDev.cy))
        return false;
    m_zoomScale = zoom;
    m_totalDev = tagSIZE{static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
    return true;
}

int CZoomView::ZoomBy(const tagPOINT* point, float factor)
{
    // Taken before the scale changes, while the mapping still describes what the window shows.
    const tagPOINT centre = point ? *point : GetLogicalCenterPoint();
    if (!ApplyZoom(m_zoomScale * factor))
        return 0;
    ReCalcBars();
    CenterOnLogicalPoint(centre);
    NotifyZoom();
    return 1;
}

int CZoomView::ZoomOutBy(const tagPOINT* point, float factor)
{
    const tagPOINT centre = point ? *point : GetLogicalCenterPoint();
    // A zero factor makes the quotient infinite, which ApplyZoom refuses.
    if (!std::isfinite(factor) || !ApplyZoom(m_zoomScale / factor))
        return 0;
    ReCalcBars();
    CenterOnLogicalPoint(centre);
    NotifyZoom();
    return 1;
}

int CZoomView::ZoomToRect(tagRECT rect)
{
    rect = Normalised(rect);
    // Summed in 64 bits, as two large coordinates can exceed 32 bits before the halving.
    const tagPOINT centre{static_cast<std::int32_t>((std::int64_t{rect.left} + rect.right) / 2),
                          static_cast<std::int32_t>((std::int64_t{rect.top} + rect.bottom) / 2)};
    const tagRECT device = Normalised(ScreenMapping().LogicalToDevice(rect));
    const std::int64_t dw = std::int64_t{device.right} - device.left, dh = std::int64_t{device.bottom} - device.top;
    // A rectangle under 10 pixels on both sides acts like a click and zooms in one step about its
    // centre.
    if (std::max(dw, dh) < 10)
        return ZoomBy(&centre, 1.1f);
    const tagSIZE client = GetClientSize();
    const float rw = float(std::int64_t{rect.right} - rect.left), rh = float(std::int64_t{rect.bottom} - rect.top);
    // A side of no length does not limit the zoom.
    const float zx = rw > 0 ? float(client.cx + 1) / rw : 12.0f;
    const float zy = rh > 0 ? float(client.cy + 1) / rh : 12.0f;
    // This zoom is absolute, not a factor on the current one. The tighter side decides: a client
    // of 799 x 599 and a rectangle of 200 x 100 give 4 and 6, so 4 is used.
    const float zoom = std::min({zx, zy, 12.0f});
    if (!ApplyZoom(zoom))
        return 0;
    ReCalcBars();
    CenterOnLogicalPoint(centre);
    NotifyZoom();
    return 1;
}

int CZoomView::ZoomFitPage()
{
    tagSIZE fitted = m_pWindow ? m_pWindow->GetTrueClientSize() : tagSIZE{0, 0};
    tagPOINT origin{0, 0};
    FitAspect(fitted, origin);
    if (m_origTotalDev.cx <= 0 || fitted.cx <= 0 || fitted.cy <= 0)
        return 0;
    const float zoom = float(fitted.cx) / float(m_origTotalDev.cx);
    if (!std::isfinite(zoom) || !(zoom > 0))
        return 0;
    m_zoomScale = zoom;
    m_totalDev = fitted;
    UpdateBars();
    NotifyZoom();
    // Leaves a small margin and recentres. A 640 x 480 page fitted to 800 x 600 has zoom 1.25;
    // dividing by 1.03 leaves 776 x 582.
    ZoomOutBy(nullptr, 1.03f);
    return 1;
}

int CZoomView::ResetZoom()
{
    m_zoomScale = 1.0f;
    if (!m_pWindow) {
        m_totalDev = m_origTotalDev;
        return 1;
    }
    if (NegativeMove())
        ReCalcBars();
    // The zoomed size is still the old one here, so this step reads the old centre before
    // resizing. The pair of steps brings the scale back to 1 through the usual scrolling and
    // notification.
    ZoomBy(nullptr, 1.1f);
    ZoomOutBy(nullptr, 1.1f);
    UpdateBars();
    return 1;
}

void CZoomView::SetZoomMode(int mode)
{
    if (mode != m_zoomMode)
        m_zoomMode = mode;
}

void CZoomView::OnZoomClick(unsigned, tagPOINT point)
{
    if (m_zoomMode != 1 && m_zoomMode != 2)
        return;
    // Converted before zooming, since the click belongs to the mapping on screen at that moment.
    ClientToLogical(&point, 1);
    if (m_zoomMode == 1)
        ZoomBy(&point, 1.1f);
    else
        ZoomOutBy(&point, 1.1f);
}

tagPOINT CZoomView::GetLogicalCenterPoint() const
{
    const tagSIZE client = GetClientSize();
    tagPOINT p{client.cx / 2, client.cy / 2};
    ClientToLogical(&p, 1);
    return p;
}

void CZoomView::CenterOnLogicalPoint(tagPOINT point)
{
    if (!m_pWindow)
        return;
    tagPOINT device = ScreenMapping().LogicalToDevice(point);
    const tagPOINT scroll = GetDeviceScrollPosition();
    if (device.x >= 0 && device.y >= 0) {
        // The mapping gives a client pixel; adding the scroll position turns it into a distance
        // from the start of the zoomed page.
        device.x = Saturate(double(device.x) + scroll.x);
        device.y = Saturate(double(device.y) + scroll.y);
    }
    // The scroll view's centring: the point to the middle of the client,
    // within the scroll range.
    const tagSIZE client = GetClientSize();
    // With a total of 2000 and a client of 800 the range is 0 to 1200: a point at 1500 wants 1500
    // - 400 = 1100 and gets it, one at 1900 wants 1500 and stops at 1200. A page smaller than the
    // client gets 0.
    const auto axis = [](std::int64_t want, std::int32_t total, std::int32_t clientSide) {
        const std::int64_t range = std::max<std::int64_t>(0, std::int64_t{total} - clientSide);
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(want, 0, range));
    };
    m_pWindow->SetScrollPosition(tagPOINT{axis(std::int64_t{device.x} - client.cx / 2, m_totalDev.cx, client.cx),
                                          axis(std::int64_t{device.y} - client.cy / 2, m_totalDev.cy, client.cy)});
}

// Converts in place with one mapping for all points; a count of zero leaves the array untouched.
void CZoomView::ClientToLogical(tagPOINT* points, int count) const
{
    const CZoomMapping dc = ScreenMapping();
    for (int i = 0; i < count; ++i)
        points[i] = dc.DeviceToLogical(points[i]);
}

void CZoomView::LogicalToClient(tagPOINT* points, int count) const
{
    const CZoomMapping dc = ScreenMapping();
    for (int i = 0; i < count; ++i)
        points[i] = dc.LogicalToDevice(points[i]);
}
