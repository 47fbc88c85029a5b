// Pattern fills of the drawing context: solid and gradient fills through the
// renderer, hatches of the hatch table and the built-in hatches laid over
// the clipped outline by scan lines, and picture hatches.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/render/KtDC.h"
#include "core/render/KtHatchBuiltins.h"
#include "core/render/KtHatchDashes.h"
#include "core/render/KtHatchPattern.h"
#include "core/render/KtHatchScanLines.h"
#include "core/render/KtRenderer.h"
#include "core/render/KtView.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfDrawTarget.h"

namespace {

// A rotation about the world origin.
struct Turn {
    double c = 1, s = 0;
    explicit Turn(double a) : c(std::cos(a)), s(std::sin(a)) {}
};

// The outline's points in a family's frame: p - origin turned back by the
// family's angle. False when a point or a ring count is unsound.
bool ToFrame(const HvIntArray& counts, const KtGePoint2dArray& points, const KtGePoint2d& origin, const Turn& turn,
    std::vector<KtGePoint2d>& frame, KtGeExtent& extent)
{
    int total = 0;
    for (int i = 0; i < counts.GetCount(); ++i) {
        if (counts[i] < 0 || counts[i] > points.GetCount() - total)
            return false;
        total += counts[i];
    }
    frame.resize(size_t(total));
    extent.SetToEmpty();
    for (int i = 0; i < total; ++i) {
        const double x = points[i].x - origin.x, y = points[i].y - origin.y;
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        frame[size_t(i)] = KtGePoint2d(turn.c * x + turn.s * y, -turn.s * x + turn.c * y);
        extent += frame[size_t(i)];
    }
    return total > 0;
}

// Every ring edge's crossings; false when memory ran out.
bool AddRings(const HvIntArray& counts, const std::vector<KtGePoint2d>& frame, HatchScanLine* lines, int n)
{
    size_t at = 0;
    for (int r = 0; r < counts.GetCount(); ++r) {
        const int m = counts[r];
        for (int i = 0; i + 1 < m; ++i)
            if (!AddEdgeCrossings(frame[at + size_t(i)], frame[at + size_t(i) + 1], lines, n))
                return false;
        at += size_t(m);
    }
    return true;
}

// The next span of a line: a pair of crossings by the vertex rules.
bool NextSpan(HatchCrossing*& head, double& x1, double& x2)
{
    if (!head || !TakeHatchCrossing(head, x1) || !head)
        return false;
    return TakeHatchCrossing(head, x2) != 0;
}

// The largest world-to-device scale of the view; 0 without one.
void DeviceScale(const KtView* view, double& kx, double& ky)
{
    kx = ky = 0;
    if (view)
        view->GetScaleWD(kx, ky);
    kx = std::fabs(kx);
    ky = std::fabs(ky);
}

} // namespace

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
    DeviceScale(m_pView, kx, ky);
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
    const KtGePoint2d g = dwg->GridSnap();
    const KtGePoint2d origin(std::min(g.x, S) / 2, std::min(g.y, S) / 2);
    const int32_t pen = m_pen;
    const int highlight = m_highlight, hairline = m_hairline;
    for (int i = first; i < end; ++i) {
        const KtBuiltinHatchFamily& f = kBuiltinHatchFamilies[size_t(i)];
        const KtGeAngle a = KtGeAngle::Normal(double(m_hatchRotation) + double(f.angle));
        KtGeInstance family;
        family.SetRotation(a);
        family.SetPosition(origin.x - a.Sine() * S * f.offset, origin.y + a.Cosine() * S * f.offset, 0);
        family.SetScaleFactors(S * f.spacing, 1, 1);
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
    const double a = double(family.Rotation());
    const Turn turn(a);
    const KtGePoint2d at(family.Position().x, family.Position().y);
    std::vector<KtGePoint2d> frame;
    KtGeExtent extent;
    if (!ToFrame(counts, points, at, turn, frame, extent))
        return;
    HatchScanLine* lines = nullptr;
    const int n = MakeUniformScanLines(family, extent, lines);
    if (n < 1)
        return;
    if (!AddRings(counts, frame, lines, n)) {
        FreeHatchScanLines(lines, n);
        return;
    }
    auto world = [&](double x, double y) {
        return KtGePoint3d(at.x + turn.c * x - turn.s * y, at.y + turn.s * x + turn.c * y, 0);
    };
    for (int i = 0; i < n; ++i) {
        double x1, x2;
        while (NextSpan(lines[i].crossings, x1, x2)) {
            if (!std::isfinite(x1) || !std::isfinite(x2))
                continue;
            m_pRenderer->MoveTo(world(x1, lines[i].y), flags);
            m_pRenderer->LineTo(world(x2, lines[i].y), flags, 0);
        }
    }
    FreeHatchScanLines(lines, n);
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
    DeviceScale(m_pView, kx, ky);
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
    const double S = m_hatchScale;
    const double rotation = double(m_hatchRotation);
    const double a = double(KtGeAngle::Normal(rotation + double(line->angle())));
    KtGePoint2d o(line->origin().x * S, line->origin().y * S);
    if (!KtGe::IsZero(rotation, 1e-6)) {
        const Turn r(rotation);
        o = KtGePoint2d(r.c * o.x - r.s * o.y, r.s * o.x + r.c * o.y);
    }
    const Turn turn(a);
    std::vector<KtGePoint2d> frame;
    KtGeExtent extent;
    if (!ToFrame(counts, points, o, turn, frame, extent))
        return 0;
    extent.set(AcGePoint3d(extent.Min().x - 0.01, extent.Min().y - 0.01, 0),
        AcGePoint3d(extent.Max().x + 0.01, extent.Max().y + 0.01, 0));
    HatchScanLine* lines = nullptr;
    const int n = MakeHatchLineScanLines(line, extent, KtGePoint2d(0, 0), lines, S);
    if (n < 1)
        return 1;
    if (!AddRings(counts, frame, lines, n)) {
        FreeHatchScanLines(lines, n);
        return 0;
    }
    KtGeMatrix2d toWorld;
    toWorld.setToInstance(KtGeInstance(o.x, o.y, 1, 1, KtGeAngle(a)));
    AcGeVector2d direction;
    bool haveDirection = false;
    for (int i = 0; i < n; ++i) {
        if (KtGetDCApp().SpaceHeld()) {
            FreeHatchScanLines(lines, n);
            return 0;
        }
        const double y = lines[i].y, phase = lines[i].phase;
        double x1, x2;
        while (NextSpan(lines[i].crossings, x1, x2)) {
            if (!haveDirection) {
                const double far = std::fabs(x1 - phase) > std::fabs(x2 - phase) ? x1 : x2;
                if (std::fabs(far - phase) <= 1e-6)
                    continue;
                const AcGePoint2d p = toWorld * AcGePoint2d(std::min(far, phase), y);
                const AcGePoint2d q = toWorld * AcGePoint2d(std::max(far, phase), y);
                direction = (q - p).normalize();
                haveDirection = true;
            }
            DrawHatchSeg(line, direction, phase, x1, x2, y, toWorld, flags);
        }
    }
    FreeHatchScanLines(lines, n);
    return 1;
}

void KtDC::DrawHatchSeg(KtHatchLine* line, AcGeVector2d& direction, double phase, double x1, double x2, double y,
    KtGeMatrix2d toWorld, unsigned flags)
{
    if (!line || !m_pRenderer)
        return;
    // A repeat of one target pixel or less shows as a plain line, so a span
    // never lays more dashes than it has pixels.
    double kx, ky;
    DeviceScale(m_pView, kx, ky);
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
