/*
 * Walks the parts of a polygon's hatch lines that lie inside it, for built-in families and for
 * pattern lines. Both walks turn the polygon into a frame where the hatch lines run along x, make
 * scan lines over its extent, add the crossings of the ring edges and take these in pairs as
 * spans. The sink gets a span in frame coordinates together with the map back to world, and a true
 * answer from it ends the walk. The crossings are complete before the first span goes out, so a
 * walk that answers kFailed has reported none.
 */
#include "core/render/KtHatchFrame.h"

#include <algorithm>
#include <cmath>

#include "core/render/KtHatchBuiltins.h"
#include "core/render/KtHatchPattern.h"
#include "core/render/KtHatchScanLines.h"
#include "core/render/KtView.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeInstance.h"

HatchTurn::HatchTurn(double a) : c(std::cos(a)), s(std::sin(a)) {}

bool HatchToFrame(const HvIntArray& counts, const KtGePoint2dArray& points, const KtGePoint2d& origin,
    const HatchTurn& turn, std::vector<KtGePoint2d>& frame, KtGeExtent& extent)
{
    int total = 0;
    for (int i = 0; i < counts.GetCount(); ++i) {
        // Comparing with the points still left keeps the sum from overflowing and the later
        // indexes within points.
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
        // Turns by the negative angle: at 90 degrees the offset (0, 5) becomes (5, 0).
        frame[size_t(i)] = KtGePoint2d(turn.c * x + turn.s * y, -turn.s * x + turn.c * y);
        extent += frame[size_t(i)];
    }
    return total > 0;
}

bool HatchAddRings(const HvIntArray& counts, const std::vector<KtGePoint2d>& frame, HatchScanLine* lines, int n)
{
    size_t at = 0;
    for (int r = 0; r < counts.GetCount(); ++r) {
        const int m = counts[r];
        // Only neighbours within a ring are joined, so a ring must repeat its first point to be
        // closed: a square takes five points. A ring of one point or none adds no edge.
        for (int i = 0; i + 1 < m; ++i)
            if (!AddEdgeCrossings(frame[at + size_t(i)], frame[at + size_t(i) + 1], lines, n))
                return false;
        at += size_t(m);
    }
    return true;
}

bool HatchNextSpan(HatchCrossing*& head, double& x1, double& x2)
{
    // Crossings taken as 1, 4, 6 and 9 give the spans 1 to 4 and 6 to 9; one left without a
    // partner gives no span.
    if (!head || !TakeHatchCrossing(head, x1) || !head)
        return false;
    return TakeHatchCrossing(head, x2) != 0;
}

void HatchDeviceScale(const KtView* view, double& kx, double& ky)
{
    kx = ky = 0;
    if (view)
        view->GetScaleWD(kx, ky);
    kx = std::fabs(kx);
    ky = std::fabs(ky);
}

KtGePoint2d BuiltinHatchOrigin(const KtGePoint2d& gridSnap, double S)
{
    // Each axis takes half the smaller of snap and S: snap (10, 2) with S 4 gives (2, 1).
    return KtGePoint2d(std::min(gridSnap.x, S) / 2, std::min(gridSnap.y, S) / 2);
}

KtGeInstance BuiltinHatchPlacement(const KtBuiltinHatchFamily& f, double rotation, double S,
    const KtGePoint2d& origin)
{
    const KtGeAngle a = KtGeAngle::Normal(rotation + double(f.angle));
    KtGeInstance family;
    family.SetRotation(a);
    // Moves the family along the normal of its lines: at 90 degrees, S 2 and offset 1, that is 2
    // toward negative x.
    family.SetPosition(origin.x - a.Sine() * S * f.offset, origin.y + a.Cosine() * S * f.offset, 0);
    family.SetScaleFactors(S * f.spacing, 1, 1);
    return family;
}

namespace {

// Frees the scan lines whichever way a walk leaves.
struct ScanLines {
    HatchScanLine* lines = nullptr;
    int n = 0;
    ~ScanLines()
    {
        if (lines)
            FreeHatchScanLines(lines, n);
    }
};

} // namespace

HatchWalk WalkBuiltinHatchSpans(const HvIntArray& counts, const KtGePoint2dArray& points, const KtGeInstance& family,
    int minLines, const HatchSpanSink& sink)
{
    const double a = double(family.Rotation());
    const HatchTurn turn(a);
    const KtGePoint2d at(family.Position().x, family.Position().y);
    std::vector<KtGePoint2d> frame;
    KtGeExtent extent;
    // Bad counts, a non-finite point and a polygon without points all end here as nothing to
    // hatch; WalkPatternHatchSpans answers kFailed for the same cases.
    if (!HatchToFrame(counts, points, at, turn, frame, extent))
        return HatchWalk::kDone;
    ScanLines scan;
    scan.n = MakeUniformScanLines(family, extent, scan.lines);
    if (scan.n < std::max(minLines, 1))
        return HatchWalk::kDone;
    if (!HatchAddRings(counts, frame, scan.lines, scan.n))
        return HatchWalk::kFailed;
    KtGeMatrix2d toWorld;
    // Scale 1 leaves out the family's x scale, which carries the line spacing, so span lengths in
    // the frame are world lengths.
    toWorld.setToInstance(KtGeInstance(at.x, at.y, 1, 1, KtGeAngle(a)));
    for (int i = 0; i < scan.n; ++i) {
        double x1, x2;
        while (HatchNextSpan(scan.lines[i].crossings, x1, x2)) {
            if (!std::isfinite(x1) || !std::isfinite(x2))
                continue;
            if (sink(x1, x2, scan.lines[i].y, 0.0, toWorld))
                return HatchWalk::kStopped;
        }
    }
    return HatchWalk::kDone;
}

HatchWalk WalkPatternHatchSpans(const KtHatchLine* line, const HvIntArray& counts, const KtGePoint2dArray& points,
    double rotation, double scale, const std::function<bool()>& stopWanted, const HatchSpanSink& sink)
{
    if (!line)
        return HatchWalk::kDone;
    const double a = double(KtGeAngle::Normal(rotation + double(line->angle())));
    KtGePoint2d o(line->origin().x * scale, line->origin().y * scale);
    // The line's origin turns with the hatch: origin (1, 0) at scale 2 and rotation 90 degrees
    // lands on (0, 2).
    if (!KtGe::IsZero(rotation, 1e-6)) {
        const HatchTurn r(rotation);
        o = KtGePoint2d(r.c * o.x - r.s * o.y, r.s * o.x + r.c * o.y);
    }
    const HatchTurn turn(a);
    std::vector<KtGePoint2d> frame;
    KtGeExtent extent;
    if (!HatchToFrame(counts, points, o, turn, frame, extent))
        return HatchWalk::kFailed;
    // The margin keeps a hatch line on the border of the polygon's box within the extent despite
    // rounding.
    extent.set(AcGePoint3d(extent.Min().x - 0.01, extent.Min().y - 0.01, 0),
        AcGePoint3d(extent.Max().x + 0.01, extent.Max().y + 0.01, 0));
    ScanLines scan;
    // HatchToFrame has already moved the line's origin to the frame's, hence (0, 0).
    scan.n = MakeHatchLineScanLines(line, extent, KtGePoint2d(0, 0), scan.lines, scale);
    if (scan.n < 1)
        return HatchWalk::kDone;
    if (!HatchAddRings(counts, frame, scan.lines, scan.n))
        return HatchWalk::kFailed;
    KtGeMatrix2d toWorld;
    toWorld.setToInstance(KtGeInstance(o.x, o.y, 1, 1, KtGeAngle(a)));
    for (int i = 0; i < scan.n; ++i) {
        // Asked once per scan line, not per span; an empty function is skipped because calling it
        // would throw.
        if (stopWanted && stopWanted())
            return HatchWalk::kStopped;
        const double y = scan.lines[i].y, phase = scan.lines[i].phase;
        double x1, x2;
        while (HatchNextSpan(scan.lines[i].crossings, x1, x2))
            if (sink(x1, x2, y, phase, toWorld))
                return HatchWalk::kStopped;
    }
    return HatchWalk::kDone;
}

bool HatchLineDirection(double x1, double x2, double y, double phase, const KtGeMatrix2d& toWorld,
    AcGeVector2d& direction)
{
    // Measuring from the phase to the farther end gives the longer baseline: x1 2, x2 9 and phase
    // 5 use 5 to 9. Min and max below then make direction point toward growing x.
    const double far = std::fabs(x1 - phase) > std::fabs(x2 - phase) ? x1 : x2;
    // With both ends on the phase there is no length to normalize; direction is left untouched.
    if (!(std::fabs(far - phase) > 1e-6))
        return false;
    const AcGePoint2d p = toWorld * AcGePoint2d(std::min(far, phase), y);
    const AcGePoint2d q = toWorld * AcGePoint2d(std::max(far, phase), y);
    direction = (q - p).normalize();
    return true;
}
