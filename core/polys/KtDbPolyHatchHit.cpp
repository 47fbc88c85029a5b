// Picking a hatched poly by its hatch lines: the families the fill lays are
// laid again over the poly's own outline and every visible piece of every
// line is tested against the click, box or fence instead of being drawn.
#include <algorithm>
#include <cmath>

#include "core/entities/KtDbDrawing.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtGeFacelist2d.h"
#include "core/render/KtDCHosts.h"
#include "core/render/KtHatchBuiltins.h"
#include "core/render/KtHatchDashes.h"
#include "core/render/KtHatchFrame.h"
#include "core/render/KtHatchPattern.h"
#include "core/render/KtView.h"
#include "core/render/KtViewHosts.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

constexpr std::int32_t kMethodHatch = 2;
// The fill's outline is the face list of this level when the poly has one.
constexpr unsigned kFillLevel = 2;

KtDCDrawing* TablesOf(const KtView* view)
{
    return view && view->Drawing() ? view->Drawing()->RenderTables() : nullptr;
}

KtGePoint3d World(const KtGeMatrix2d& toWorld, double x, double y)
{
    const AcGePoint2d p = toWorld * AcGePoint2d(x, y);
    return KtGePoint3d(p.x, p.y, 0);
}

// Each ring as its last point followed by all its points, as the fill
// takes them when it is not clipped to a view.
void CopyRings(const KtGePoly& outline, HvIntArray& counts, KtGePoint2dArray& points)
{
    if (!outline.m_points || outline.m_count == 0)
        return;
    HvIntArray loops;
    outline.getLoopCounts(loops);
    int start = 0;
    for (int l = 0; l < loops.GetCount(); ++l) {
        const int n = loops[l];
        if (n <= 0 || start + n > static_cast<int>(outline.m_count))
            break;
        const KtGePoint3d& last = outline.m_points[start + n - 1];
        points.Add(KtGePoint2d(last.x, last.y));
        for (int i = 0; i < n; ++i)
            points.Add(KtGePoint2d(outline.m_points[start + i].x, outline.m_points[start + i].y));
        counts.Add(n + 1);
        start += n;
    }
}

// The dash sink of the hit test: once a piece hits, later pieces of the
// same span are not tested.
struct SegProbe {
    KtDbPoly::_HatchLineTest* test = nullptr;
    bool hit = false;
    static int Take(void* context, const AcGeLineSeg3d& dash, void*)
    {
        auto* probe = static_cast<SegProbe*>(context);
        if (!probe->hit)
            probe->hit = probe->test->TestSegment(KtGePoint3d(dash.startPoint()), KtGePoint3d(dash.endPoint()));
        return 0;
    }
};

// Even-odd: whether (x, y) lies inside the rings.
bool InsideRings(const HvIntArray& counts, const KtGePoint2dArray& points, double x, double y)
{
    bool inside = false;
    int at = 0;
    for (int r = 0; r < counts.GetCount(); ++r) {
        const int n = counts[r];
        for (int i = 0; i + 1 < n && at + i + 1 < points.GetCount(); ++i) {
            const KtGePoint2d& a = points[at + i];
            const KtGePoint2d& b = points[at + i + 1];
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y))
                inside = !inside;
        }
        at += n;
    }
    return inside;
}

// Whether the test geometry reaches the hatched area at all: a hatch too
// dense to lay counts as hit only then, as a solid fill would. A ring edge
// that the geometry meets, or geometry lying wholly inside, reaches it; a
// click is asked for only once it lies inside the outline.
bool MeetsArea(const KtDbPoly::_HatchLineTest& test, const HvIntArray& counts, const KtGePoint2dArray& points)
{
    if (test.kind == KtDbPoly::_HatchLineTest::kHit)
        return test.hit != nullptr;
    int at = 0;
    for (int r = 0; r < counts.GetCount(); ++r) {
        const int n = counts[r];
        for (int i = 0; i + 1 < n && at + i + 1 < points.GetCount(); ++i) {
            const KtGePoint2d& a = points[at + i];
            const KtGePoint2d& b = points[at + i + 1];
            if (test.TestSegment(KtGePoint3d(a.x, a.y, 0), KtGePoint3d(b.x, b.y, 0)))
                return true;
        }
        at += n;
    }
    if (test.kind == KtDbPoly::_HatchLineTest::kWindow && test.window)
        return InsideRings(counts, points, test.window->Min().x, test.window->Min().y);
    if (test.kind == KtDbPoly::_HatchLineTest::kFence && test.fence && test.fence->m_points && test.fence->m_count)
        return InsideRings(counts, points, test.fence->m_points[0].x, test.fence->m_points[0].y);
    return false;
}

} // namespace

bool KtDbPoly::IsHitHatch(KtGePoly& outline, double angle, double scale, const KtView* view, _HatchLineTest& test)
{
    std::int32_t method = 0, hatch = 0;
    Pattern(method, hatch);
    if (method != kMethodHatch || hatch < 1)
        return false;
    HvIntArray counts;
    KtGePoint2dArray points;
    CopyRings(outline, counts, points);
    if (counts.GetCount() == 0)
        return false;
    KtDCDrawing* tables = TablesOf(view);
    KtHatchPattern* pattern = nullptr;
    if (tables && tables->HatchRow(hatch, pattern) && pattern)
        return IsHitHatchPattern(pattern, counts, points, angle, scale, view, test);

    int first = 0, end = 0;
    if (!view || !tables || !BuiltinHatchFamilies(hatch, first, end))
        return false;
    const double S = tables->HatchSpacing() * scale;
    if (!std::isfinite(S) || !std::isfinite(angle))
        return false;
    double kx, ky;
    HatchDeviceScale(view, kx, ky);
    // Lines a device unit apart or less fill solid: the whole inside is hit,
    // which the callers ask only once the test geometry meets the outline.
    if (!(S * kx > 1))
        return MeetsArea(test, counts, points);
    const KtGePoint2d origin = BuiltinHatchOrigin(tables->GridSnap(), S);
    for (int i = first; i < end; ++i) {
        KtGeInstance family = BuiltinHatchPlacement(kBuiltinHatchFamilies[size_t(i)], angle, S, origin);
        if (IsHitHatchPart(counts, points, family, test))
            return true;
    }
    return false;
}

bool KtDbPoly::IsHitHatchPart(HvIntArray& counts, KtGePoint2dArray& points, KtGeInstance& family, _HatchLineTest& test)
{
    const HatchWalk walk = WalkBuiltinHatchSpans(counts, points, family, 1,
        [&](double x1, double x2, double y, double, const KtGeMatrix2d& toWorld) {
            return test.TestSegment(World(toWorld, x1, y), World(toWorld, x2, y));
        });
    return walk == HatchWalk::kStopped;
}

bool KtDbPoly::IsHitHatchPattern(KtHatchPattern* pattern, HvIntArray& counts, KtGePoint2dArray& points, double angle,
    double scale, const KtView* view, _HatchLineTest& test)
{
    if (!pattern || KtGetDCApp().Is3D() || !std::isfinite(angle) || !std::isfinite(scale))
        return false;
    std::int32_t method = 0, hatch = 0;
    Pattern(method, hatch);
    if (hatch < 1)
        return false;
    std::vector<KtHatchLine*> families;
    for (int i = 0; i < pattern->hatchLineCount(); ++i) {
        try {
            families.push_back(pattern->hatchLinePtr(i));
        } catch (const std::invalid_argument&) {
            break;
        }
    }
    // The density the fill decides by: a family whose lines lie no distance
    // apart is none, as the fill draws nothing for it.
    double m = 2147483647.0;
    for (const KtHatchLine* line : families) {
        if (!line)
            continue;
        const double dy = std::fabs(line->delta().y);
        if (dy > 0 && std::isfinite(dy))
            m = std::min(m, dy);
        if (line->loopLength() < 0 && std::isfinite(line->loopLength()))
            m = std::min(m, std::fabs(line->loopLength()));
    }
    m *= std::fabs(scale);
    if (!view)
        return false;
    double kx, ky;
    HatchDeviceScale(view, kx, ky);
    if (!families.empty() && !(m * kx > 1) && !(m * ky > 1))
        return MeetsArea(test, counts, points);
    for (KtHatchLine* line : families) {
        if (KtGetDCApp().SpaceHeld())
            return false;
        if (IsHitHatchLine(line, counts, points, angle, scale, test))
            return true;
    }
    return false;
}

bool KtDbPoly::IsHitHatchLine(KtHatchLine* line, HvIntArray& counts, KtGePoint2dArray& points, double angle,
    double scale, _HatchLineTest& test)
{
    if (!line)
        return false;
    AcGeVector2d direction;
    bool haveDirection = false;
    const HatchWalk walk = WalkPatternHatchSpans(line, counts, points, angle, scale,
        [] { return KtGetDCApp().SpaceHeld(); },
        [&](double x1, double x2, double y, double phase, const KtGeMatrix2d& toWorld) {
            if (!haveDirection && !(haveDirection = HatchLineDirection(x1, x2, y, phase, toWorld, direction)))
                return false;
            return IsHitHatchSeg(line, direction, phase, x1, x2, y, toWorld, scale, test);
        });
    return walk == HatchWalk::kStopped && !KtGetDCApp().SpaceHeld();
}

bool KtDbPoly::IsHitHatchSeg(KtHatchLine* line, AcGeVector2d& direction, double phase, double x1, double x2, double y,
    KtGeMatrix2d toWorld, double scale, _HatchLineTest& test)
{
    if (!line || !std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y))
        return false;
    // A plain family's span is tested whole, a point-like one too.
    if (line->segmentCount() == 0)
        return test.TestSegment(World(toWorld, x1, y), World(toWorld, x2, y));
    SegProbe probe;
    probe.test = &test;
    LayHatchDashes(line, direction, phase, x1, x2, y, toWorld, &SegProbe::Take, &probe, nullptr, nullptr, scale, 0);
    return probe.hit;
}

bool KtDbPoly::HitsOwnHatch(const KtView* view, _HatchLineTest& test)
{
    if (!IsClosed())
        return false;
    KtGePoly outline;
    bool have = false;
    if (KtGeFacelist2d* list = GetFaceList(kFillLevel))
        have = list->GetFillPOLY(outline, false, kFillLevel, true);
    else
        have = GetPOLY(outline);
    if (!have || outline.m_count < 3 || !outline.m_points)
        return false;
    const KtProperty& p = Property();
    const KtDbDrawing* dwg = GetDwg();
    const double angle = double(p.HatchAngle()) + (dwg ? dwg->HatchAngle() : 0.0);
    const double scale = p.HatchScale() * (dwg ? dwg->HatchScale() : 1.0);
    return IsHitHatch(outline, angle, scale, view, test);
}
