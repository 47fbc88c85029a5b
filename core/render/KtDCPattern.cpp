// Pattern fills of the drawing context: solid and gradient fills through the
// renderer, hatches of the hatch table and the built-in hatches laid over
// the clipped outline by scan lines, and picture hatches.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/render/KtDC.h"
#include "core/render/KtHatchBuiltins.h"
#include "core/render/KtHatchDashes.h"
#include "core/render/KtHatchFrame.h"
#include "core/render/KtHatchPattern.h"
#include "core/render/KtHatchScanLines.h"
#include "core/render/KtRenderer.h"
#include "core/render/KtView.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfDrawTarget.h"


int KtDC::DrawPattern(const KtGePoly& poly, unsigned pass, unsigned flags)
{
    if (!m_pRenderer)
        return 0;
    switch (m_pattern) {
    case 1:
        RealizePattern(flags);
        return m_pRenderer->DrawPatternSolid(poly, pass, flags);
    case 6:
        RealizePattern(flags);
        return m_pRenderer->DrawPatternGradient(poly, pass, flags);
    case 2: {
        const int32_t hatch = m_patternColour;
        if (hatch < 1)
            return 0;
        KtDCDrawing* dwg = GetDwg();
        KtHatchPattern* pattern = nullptr;
        if (dwg && dwg->HatchRow(hatch, pattern) && pattern) {
            if (!DrawHatchPattern(pattern, poly, pass, flags))
                FillInPenColour(poly, pass, flags);
        } else {
            DrawBuiltinHatch(hatch, poly, pass, flags);
        }
        return 0;
    }
    default: return 0;
    }
}

void KtDC::FillInPenColour(const KtGePoly& poly, unsigned pass, unsigned flags)
{
    if (!m_pRenderer)
        return;
    RealizePen(flags);
    KtDCDrawing* dwg = GetDwg();
    const int32_t colour = dwg ? dwg->ColorToPalette(m_realisedPen.colourIndex) : m_realisedPen.colourIndex;
    const int32_t method = m_pattern, index = m_patternColour;
    const bool changed = m_pattern != 1 || m_patternColour != colour;
    if (changed) {
        m_pattern = 1;
        m_patternColour = colour;
        m_patternRealised = false;
    }
    RealizePattern(flags);
    m_pRenderer->DrawPatternSolid(poly, pass, flags);
    m_pattern = method;
    m_patternColour = index;
    // The brush now holds the pen's colour, not that of the pattern put back.
    if (changed)
        m_patternRealised = false;
}

int32_t KtDC::HatchPenColour(unsigned flags)
{
    KtDCDrawing* dwg = GetDwg();
    int32_t colour = 0, width = 0, style = 0;
    // The special pens (black, white) are no rows of the pen table: asking
    // the table for one reports an invalid pen.
    if (dwg && !IsSpecialPen(m_pen) && dwg->GetPenRows(m_pen, m_layer, &m_parents, colour, width, style))
        return colour;
    RealizePen(flags);
    return m_realisedPen.colourIndex;
}

void KtDC::DrawBuiltinHatch(int32_t hatch, const KtGePoly& poly, unsigned pass, unsigned flags)
{
    int first = 0, end = 0;
    KtDCDrawing* dwg = GetDwg();
    // The built-in table ends at 15: a higher index with no pattern of its
    // own fills in the pen's colour rather than reading past it.
    if (!BuiltinHatchFamilies(hatch, first, end) || !dwg) {
        FillInPenColour(poly, pass, flags);
        return;
    }
    const double S = dwg->HatchSpacing() * m_hatchScale;
    double kx, ky;
    HatchDeviceScale(m_pView, kx, ky);
    // Lines one target pixel or less apart fill solid on every target: a
    // printer's pixels are counted as the screen's are.
    if (!(S * kx > 1)) {
        FillInPenColour(poly, pass, flags);
        return;
    }
    HvIntArray counts;
    KtGePoint2dArray points;
    if (!PolyLCtoClippedWC(poly, flags, counts, points))
        return;
    const int32_t colour = HatchPenColour(flags);
    const KtGePoint2d origin = BuiltinHatchOrigin(dwg->GridSnap(), S);
    const int32_t pen = m_pen;
    const int highlight = m_highlight, hairline = m_hairline;
    for (int i = first; i < end; ++i) {
        const KtBuiltinHatchFamily& f = kBuiltinHatchFamilies[size_t(i)];
        KtGeInstance family = BuiltinHatchPlacement(f, double(m_hatchRotation), S, origin);
        const int32_t merged = dwg->MergePen(colour, 0, f.lineStyle);
        if (merged >= 0)
            SetPen(merged, highlight, hairline);
        RealizePen(flags);
        DrawHatchPart(counts, points, family, flags);
    }
    SetPen(pen, highlight, hairline);
}

void KtDC::DrawHatchPart(HvIntArray& counts, KtGePoint2dArray& points, KtGeInstance& family, unsigned flags)
{
    if (!m_pRenderer)
        return;
    WalkBuiltinHatchSpans(counts, points, family, 1,
        [&](double x1, double x2, double y, double, const KtGeMatrix2d& toWorld) {
            const AcGePoint2d p = toWorld * AcGePoint2d(x1, y), q = toWorld * AcGePoint2d(x2, y);
            m_pRenderer->MoveTo(KtGePoint3d(p.x, p.y, 0), flags);
            m_pRenderer->LineTo(KtGePoint3d(q.x, q.y, 0), flags, 0);
            return false;
        });
}

int KtDC::DrawHatchPattern(KtHatchPattern* pattern, const KtGePoly& poly, unsigned pass, unsigned flags)
{
    if (KtGetDCApp().Is3D() || !pattern)
        return 0;
    if (m_patternColour < 1)
        return 1;
    if (pattern->isBitmap())
        return DrawBitmapHatch(pattern, poly, pass, flags);
    HvIntArray counts;
    KtGePoint2dArray points;
    if (!PolyLCtoClippedWC(poly, flags, counts, points))
        return 1;
    // The families the pattern holds; a count set past them ends where they do.
    std::vector<KtHatchLine*> families;
    for (int i = 0; i < pattern->hatchLineCount(); ++i) {
        try {
            families.push_back(pattern->hatchLinePtr(i));
        } catch (const std::invalid_argument&) {
            break;
        }
    }
    // Lines one target pixel or less apart fill solid on every target. A
    // family whose lines lie no distance apart draws nothing and does not
    // count.
    double m = 2147483647.0;
    for (const KtHatchLine* line : families) {
        const double dy = std::fabs(line->delta().y);
        if (dy > 0 && std::isfinite(dy))
            m = std::min(m, dy);
        if (line->loopLength() < 0 && std::isfinite(line->loopLength()))
            m = std::min(m, std::fabs(line->loopLength()));
    }
    double kx, ky;
    HatchDeviceScale(m_pView, kx, ky);
    if (!(m * m_hatchScale * kx > 1) && !(m * m_hatchScale * ky > 1))
        return 0;
    const int32_t pen = m_pen;
    const int highlight = m_highlight, hairline = m_hairline;
    if (KtDCDrawing* dwg = GetDwg()) {
        const int32_t merged = dwg->MergePen(HatchPenColour(flags), 0, 0);
        if (merged >= 0)
            SetPen(merged, highlight, hairline);
    }
    RealizePen(flags);
    for (KtHatchLine* line : families) {
        if (KtGetDCApp().SpaceHeld())
            break;
        DrawHatchLine(line, counts, points, flags);
    }
    SetPen(pen, highlight, hairline);
    return 1;
}

int KtDC::DrawHatchLine(KtHatchLine* line, HvIntArray& counts, KtGePoint2dArray& points, unsigned flags)
{
    if (!line || !m_pRenderer)
        return 0;
    AcGeVector2d direction;
    bool haveDirection = false;
    const HatchWalk walk = WalkPatternHatchSpans(line, counts, points, double(m_hatchRotation), m_hatchScale,
        [] { return KtGetDCApp().SpaceHeld(); },
        [&](double x1, double x2, double y, double phase, const KtGeMatrix2d& toWorld) {
            if (!haveDirection && !(haveDirection = HatchLineDirection(x1, x2, y, phase, toWorld, direction)))
                return false;
            DrawHatchSeg(line, direction, phase, x1, x2, y, toWorld, flags);
            return false;
        });
    return walk == HatchWalk::kDone ? 1 : 0;
}

void KtDC::DrawHatchSeg(KtHatchLine* line, AcGeVector2d& direction, double phase, double x1, double x2, double y,
    KtGeMatrix2d toWorld, unsigned flags)
{
    if (!line || !m_pRenderer)
        return;
    // A repeat of one target pixel or less shows as a plain line, so a span
    // never lays more dashes than it has pixels.
    double kx, ky;
    HatchDeviceScale(m_pView, kx, ky);
    const double repeat = std::fabs(line->loopLength() * m_hatchScale) * std::max(kx, ky);
    if (line->segmentCount() > 0 && !(repeat > 1) && std::isfinite(x1) && std::isfinite(x2) && std::isfinite(y)) {
        const AcGePoint2d p = toWorld * AcGePoint2d(x1, y), q = toWorld * AcGePoint2d(x2, y);
        m_pRenderer->MoveTo(KtGePoint3d(p.x, p.y, 0), flags);
        m_pRenderer->LineTo(KtGePoint3d(q.x, q.y, 0), flags, 0);
        return;
    }
    LayHatchDashes(line, direction, phase, x1, x2, y, toWorld, nullptr, nullptr, nullptr, m_pRenderer.get(),
        m_hatchScale, flags);
}

int KtDC::DrawBitmapHatch(KtHatchPattern* pattern, const KtGePoly& poly, unsigned, unsigned flags)
{
    HvIntArray counts;
    KtGePoint2dArray points;
    if (!pattern || !PolyLCtoClippedWC(poly, flags, counts, points))
        return 1;
    std::vector<PfPoint> device;
    for (int i = 0; i < points.GetCount(); ++i) {
        CPoint d;
        if (!MapXYZ_WCtoDC(points[i], d))
            return 1;
        device.push_back(PfPoint{d.x, d.y});
    }
    std::vector<int> rings;
    int total = 0;
    for (int i = 0; i < counts.GetCount(); ++i) {
        const int n = std::clamp(counts[i], 0, int(device.size()) - total);
        rings.push_back(n);
        total += n;
    }
    if (total == 0 || !m_canvasDC)
        return 1;
    if (flags & 0x40) {
        // Painted over in the sheet's colour, the outline included.
        const COLORREF sheet = KtGetDCApp().SheetColor();
        const bool was = m_canvasDC->IsTransparent();
        m_canvasDC->SetTransparent(false);
        m_canvasDC->SetPen(PfDrawTarget::kSolid, 1, sheet);
        if (rings.size() == 1)
            m_canvasDC->Polygon(device.data(), std::max(rings[0] - 1, 0), sheet, true);
        else
            m_canvasDC->PolyPolygon(device.data(), rings.data(), int(rings.size()), sheet, true);
        m_canvasDC->SetTransparent(was);
        if (m_pRenderer)
            m_penRealised = false;
        return 1;
    }
    // The tiles are the picture's rows; a picture that has none lays none.
    return 1;
}
