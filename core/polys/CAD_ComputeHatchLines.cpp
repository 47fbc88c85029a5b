/*
 * Reduces the boundary entities once to straight edges and circular arcs in plan coordinates, then
 * treats each hatch family on its own. For a family the pieces are carried into a frame in which
 * its hatch lines run level, the extent there decides which scan lines are made, and each scan
 * line collects its crossings with the pieces. The spans between crossings go back to world
 * coordinates and out through the callback, whole for a built-in hatch and cut into dashes for a
 * pattern from the table. The gathered pieces stay in world coordinates throughout, since every
 * family starts from them again.
 */
#include "core/polys/CAD_ComputeHatchLines.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtProperty.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtDCHosts.h"
#include "core/render/KtHatchAffine.h"
#include "core/render/KtHatchBuiltins.h"
#include "core/render/KtHatchDashes.h"
#include "core/render/KtHatchFrame.h"
#include "core/render/KtHatchPattern.h"
#include "core/render/KtHatchScanLines.h"
#include "core/render/KtViewHosts.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtVar.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeInstance.h"

namespace {

constexpr double kTwoPi = 6.283185307179586476925;
constexpr double kHalfPi = kTwoPi / 4;
// Ellipses are followed in steps of 5 degrees.
constexpr double kEllipseStep = kTwoPi / 72;
// The tolerance of a fitted curve's points.
constexpr double kCurveTolerance = 0.0;

// A circular arc from angle s counter-clockwise through sweep w >= 0.
struct HatchArc {
    // Centre, radius, start angle and sweep, the angles in radians. The start may lie outside one
    // turn; the sweep must not be negative, because the extent and crossing code walk upward from
    // s to s + w.
    KtGePoint2d c;
    double r = 0, s = 0, w = 0;
};

// A straight piece between two plan points; heights are dropped when it is gathered.
struct HatchEdge {
    KtGePoint2d a, b;
};

// The boundary as world pieces, gathered once for every family.
struct HatchBoundary {
    // The pieces keep no link to each other or to their entity, so the crossings of several
    // entities on one scan line pair up together.
    std::vector<HatchEdge> edges;
    std::vector<HatchArc> arcs;
    bool empty() const { return edges.empty() && arcs.empty(); }
};

// The arc that a bulge lays from a to b (positive: counter-clockwise).
HatchArc BulgeArc(const KtGePoint2d& a, const KtGePoint2d& b, double bulge)
{
    // A bulge is the tangent of a quarter of the included angle, so bulge 1 gives 4 * atan(1), a
    // half circle.
    const double theta = 4 * std::atan(bulge);
    const double vx = b.x - a.x, vy = b.y - a.y;
    // The centre lies k chord lengths from the chord's midpoint, to the left of a to b when k is
    // positive. From (0,0) to (2,0) with bulge 0.5, k is 0.75 / 2 = 0.375, the centre is (1, 0.75)
    // and the radius 1.25. Bulge 0 would divide by zero, so callers must send such a segment as an
    // edge.
    const double k = (1 - bulge * bulge) / (4 * bulge);
    HatchArc arc;
    arc.c = KtGePoint2d((a.x + b.x) / 2 - vy * k, (a.y + b.y) / 2 + vx * k);
    arc.r = std::hypot(a.x - arc.c.x, a.y - arc.c.y);
    arc.s = std::atan2(a.y - arc.c.y, a.x - arc.c.x);
    arc.w = theta;
    // A clockwise arc is restated as the same curve run from b back to a, which keeps the sweep
    // from being negative.
    if (arc.w < 0) {
        arc.s += arc.w;
        arc.w = -arc.w;
    }
    return arc;
}

HatchArc FromCircArc(const KtGeCircArc2d& in, bool full)
{
    HatchArc arc;
    arc.c = in.Center();
    // The radius serves as a length from here on, so its sign is dropped.
    arc.r = std::fabs(in.Radius());
    // A circle starts at angle 0, the default of s, and needs no end points.
    if (full) {
        arc.w = kTwoPi;
        return arc;
    }
    // Counter-clockwise from whichever end comes first that way.
    const KtGePoint2d first = in.IsClockWise() ? in.EndPoint() : in.StartPoint();
    arc.s = std::atan2(first.y - arc.c.y, first.x - arc.c.x);
    arc.w = std::fabs(double(in.IncludedAng()));
    return arc;
}

void AddRun(HatchBoundary& out, const std::vector<KtGePoint2d>& points, bool closed)
{
    // Written as i + 1 < size because size() - 1 would wrap round for an empty run; a run of one
    // point gives no edge.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        out.edges.push_back({points[i], points[i + 1]});
    // With two points the closing edge would only retrace the single edge already added.
    if (closed && points.size() > 2)
        out.edges.push_back({points.back(), points.front()});
}

bool AddPolyPieces(KtDbPoly& poly, HatchBoundary& out)
{
    // A fitted curve is followed through its fitted points, so the vertices and their bulges are
    // not consulted. When no points come back the poly adds nothing, yet still counts as a
    // followed kind.
    if (poly.Type() == KtDbPoly::kTypeCurve) {
        std::uint32_t n = 0;
        const KtGePoint3d* fitted = poly.GetCurvePts(kCurveTolerance, n);
        std::vector<KtGePoint2d> run;
        for (std::uint32_t i = 0; fitted && i < n; ++i)
            run.emplace_back(fitted[i].x, fitted[i].y);
        AddRun(out, run, poly.IsClosed());
        return true;
    }
    // Without a point array the count becomes 0, and p is then never read.
    const std::uint32_t n = std::min<std::uint32_t>(poly.VertexCount(), poly.Points() ? poly.VertexCount() : 0);
    const KtGePoint3d* p = poly.Points();
    const KtGeVertex* v = poly.Vertices();
    // Seen from below, a bulge turns the other way in the plan.
    const double turn = poly.normal().z < 0 ? -1.0 : 1.0;
    const bool closed = poly.IsClosed();
    // The bulge of a segment is held by the vertex it starts from. A bulge within 1e-6 of zero, or
    // a segment whose ends coincide, becomes a straight edge, as BulgeArc needs a real bulge and a
    // chord with length.
    auto piece = [&](std::uint32_t from, std::uint32_t to) {
        const KtGePoint2d a(p[from].x, p[from].y), b(p[to].x, p[to].y);
        if (v && v[from].hasBulge() && std::fabs(v[from].bulge) > 1e-6 && !(a.x == b.x && a.y == b.y))
            out.arcs.push_back(BulgeArc(a, b, turn * v[from].bulge));
        else
            out.edges.push_back({a, b});
    };
    // One poly may hold several loops, each starting at a vertex marked as loop header. With 7
    // vertices and a header at 4, a closed poly gives 0-1, 1-2, 2-3 and the closing 3-0, then 4-5,
    // 5-6 and 6-4.
    std::uint32_t loopStart = 0;
    for (std::uint32_t j = 1; j <= n; ++j) {
        // The test j == n must come first: v[n] lies past the last vertex.
        const bool loopEnds = j == n || (v && v[j].isLoopHeader());
        if (!loopEnds) {
            piece(j - 1, j);
            continue;
        }
        // The closing piece takes the bulge of the loop's last vertex. A loop of one vertex gets
        // none, and in an open poly consecutive loops stay unconnected.
        if (closed && j - 1 != loopStart)
            piece(j - 1, loopStart);
        loopStart = j;
    }
    return true;
}

bool AddEllipsePieces(const KtDbEllipse& ellipse, HatchBoundary& out)
{
    AcGeEllipArc2d arc;
    if (ellipse.get(arc) != KT_STATUS_OK)
        return false;
    const double included = double(ellipse.includedAngle());
    // The step count is truncated, so a step is 5 degrees or a little more: 92 degrees gives 18
    // steps of about 5.1.
    int n = int(std::trunc(std::fabs(included) / kEllipseStep));
    // Short arcs still get three chords, and n can't be 0 in the division below: 12 degrees
    // truncates to 2 and becomes 3.
    if (n < 4)
        n = 3;
    const double t0 = arc.startAng(), t1 = arc.endAng();
    std::vector<KtGePoint2d> run;
    // Runs to n inclusive, so n steps give n + 1 points and both ends of the arc are among them.
    for (int i = 0; i <= n; ++i) {
        const AcGePoint2d q = arc.evalPoint(t0 + (t1 - t0) * i / n);
        run.emplace_back(q.x, q.y);
    }
    // Only a full turn closes; an open arc has no closing chord.
    AddRun(out, run, std::fabs(std::fabs(included) - kTwoPi) < 1e-9);
    return true;
}

// The pieces of one entity; false for a kind the hatch does not follow.
bool AddEntityPieces(KtDbEntity* entity, HatchBoundary& out)
{
    // A null entity fails each of these casts and ends at the false below.
    if (auto* line = dynamic_cast<KtDbLine*>(entity)) {
        AcGeLineSeg3d seg;
        line->GetLINE(seg);
        out.edges.push_back({KtGePoint2d(seg.startPoint().x, seg.startPoint().y),
            KtGePoint2d(seg.endPoint().x, seg.endPoint().y)});
        return true;
    }
    if (auto* circle = dynamic_cast<KtDbCircle*>(entity)) {
        KtGeCircArc2d c;
        circle->GetCIRCLE(c);
        out.arcs.push_back(FromCircArc(c, true));
        return true;
    }
    if (auto* arc = dynamic_cast<KtDbArc*>(entity)) {
        KtGeCircArc2d a;
        arc->GetARC(a);
        out.arcs.push_back(FromCircArc(a, false));
        return true;
    }
    if (auto* ellipse = dynamic_cast<KtDbEllipse*>(entity))
        return AddEllipsePieces(*ellipse, out);
    if (auto* poly = dynamic_cast<KtDbPoly*>(entity))
        return AddPolyPieces(*poly, out);
    return false;
}

// One infinite or NaN value rejects the whole boundary. Leaving out just that piece would open the
// outline and upset the pairing of crossings.
bool Finite(const HatchBoundary& b)
{
    for (const HatchEdge& e : b.edges)
        if (!std::isfinite(e.a.x) || !std::isfinite(e.a.y) || !std::isfinite(e.b.x) || !std::isfinite(e.b.y))
            return false;
    for (const HatchArc& a : b.arcs)
        if (!std::isfinite(a.c.x) || !std::isfinite(a.c.y) || !std::isfinite(a.r) || !std::isfinite(a.s) ||
            !std::isfinite(a.w))
            return false;
    return true;
}

// The selection's entities in walk order; false when the walk fails or
// gives none.
bool GetSelectedEntities(KtDwg* drawing, std::vector<KtDbEntity*>& entities)
{
    entities.clear();
    KtSets* sets = drawing ? KtDwgGetSets(drawing) : nullptr;
    if (!sets)
        return false;
    // The count is taken before the walk and serves as its upper bound.
    const unsigned count = sets->GetEntityCount(0);
    if (count == 0 || !sets->GetReset(0))
        return false;
    while (KtDbEntity* entity = sets->GetNext(0)) {
        // A walk giving more than the set counts would never end.
        if (entities.size() >= count)
            return false;
        entities.push_back(entity);
    }
    // A set that counts entities but whose walk yields none is a failure too.
    return !entities.empty();
}

// The arc carried into a frame: centre mapped, angles turned by its turn.
void TransformArcByAffine(HatchArc& arc, const HatchAffine& affine)
{
    // Radius and sweep stay as they are, which is right only for a frame that turns and shifts
    // without scaling or mirroring.
    arc.c = ApplyHatchAffine(arc.c, affine);
    arc.s += affine.angle;
}

// An arc's ends and every quarter-turn point within its sweep.
void AddArcToExtent(const HatchArc& arc, KtGeExtent& extent)
{
    auto add = [&](double t) { extent += KtGePoint2d(arc.c.x + arc.r * std::cos(t), arc.c.y + arc.r * std::sin(t)); };
    add(arc.s);
    add(arc.s + arc.w);
    // The first quarter-turn angle at or after the start. For a start of 30 degrees and a sweep of
    // 100 this is 90, which is added; 180 lies past the end at 130 and stops the loop.
    const double first = std::ceil(arc.s / kHalfPi) * kHalfPi;
    // Five rounds are enough for a full turn that starts on a quarter turn: 0, 90, 180, 270 and
    // 360 degrees.
    for (int k = 0; k < 5; ++k) {
        const double t = first + k * kHalfPi;
        if (t > arc.s + arc.w)
            break;
        add(t);
    }
}

// The crossings of an arc in the frame with the scan lines: both halves of
// the circle where the arc holds its lowest or highest point, one where it
// runs between its end heights. False when memory runs out.
bool AddArcCrossings(const HatchArc& in, HatchScanLine* lines, int count)
{
    // Brings the start into one turn from 0, as the tests below expect. fmod keeps the sign of its
    // argument, hence the correction: -90 degrees becomes 270.
    double s = std::fmod(in.s, kTwoPi);
    if (s < 0)
        s += kTwoPi;
    const double w = in.w, cx = in.c.x, cy = in.c.y, r = in.r;
    double ys = cy + r * std::sin(s), ye = cy + r * std::sin(s + w);
    bool reversed = false;
    // Orders the end heights so that ys is the lower, and remembers whether the arc ends lower
    // than it starts.
    if (ye < ys) {
        std::swap(ys, ye);
        reversed = true;
    }
    // The start is restated as the last angle at or before the lowest point (270 degrees), and
    // below for the highest (90 degrees), so that adding the sweep tells whether the arc gets
    // there. A start of 300 becomes -60 and needs a sweep of 330 to reach 270.
    const double fromLow = s > 3 * kHalfPi ? s - kTwoPi : s;
    const double fromHigh = s > kHalfPi ? s - kTwoPi : s;
    // The strict height test leaves out an arc whose own end is the lowest point, as nothing of it
    // lies below its ends.
    const bool low = fromLow <= 3 * kHalfPi && fromLow + w >= 3 * kHalfPi && cy - r < ys;
    const bool high = fromHigh <= kHalfPi && fromHigh + w >= kHalfPi && cy + r > ye;
    constexpr double tol = 1e-10;
    for (int i = 0; i < count; ++i) {
        const double y = lines[i].y;
        // A line touching the top of the circle is skipped, while one touching the bottom is kept.
        if (y >= cy + r - tol || y < cy - r - tol)
            continue;
        const double d = r * r - (y - cy) * (y - cy);
        // Within the tolerance d can fall slightly below zero, where sqrt would give NaN; the line
        // then counts as touching at the centre's x.
        const double h = d <= 1e-12 ? 0.0 : std::sqrt(d);
        // Below both ends or above both ends the line meets both sides of the circle. For the
        // lower half of a unit circle at the origin, y = -0.5 gives h = 0.866 and crossings at
        // -0.866 and 0.866.
        if ((low && y <= ys) || (high && y > ye)) {
            if (!InsertHatchCrossing(cx - h, lines[i].crossings, HatchCrossing::kPlain) ||
                !InsertHatchCrossing(cx + h, lines[i].crossings, HatchCrossing::kPlain))
                return false;
        } else if (ys < y && y <= ye) {
            // Counter-clockwise travel rises on the right side and falls on the left, so a net
            // rise crosses at cx + h and a net fall at cx - h. Counting the upper end height but
            // not the lower lets two arcs stacked at a joint count it once.
            if (!InsertHatchCrossing(reversed ? cx - h : cx + h, lines[i].crossings, HatchCrossing::kPlain))
                return false;
        }
    }
    return true;
}

// The boundary's exact extent in a family frame.
void GetEntityListExtent(const HatchBoundary& boundary, const HatchAffine& toFrame, KtGeExtent& extent)
{
    extent.SetToEmpty();
    for (const HatchEdge& e : boundary.edges) {
        extent += ApplyHatchAffine(e.a, toFrame);
        extent += ApplyHatchAffine(e.b, toFrame);
    }
    // Taken by value: the arc is changed in place and the boundary must stay in world coordinates
    // for the next family.
    for (HatchArc arc : boundary.arcs) {
        TransformArcByAffine(arc, toFrame);
        AddArcToExtent(arc, extent);
    }
}

// Every piece's crossings in a family frame; false when memory ran out.
bool AddEntityListCrossings(const HatchBoundary& boundary, const HatchAffine& toFrame, HatchScanLine* lines, int n)
{
    // After a false answer the lines hold only part of their crossings, so the caller must drop
    // the family instead of drawing it.
    for (const HatchEdge& e : boundary.edges)
        if (!AddEdgeCrossings(ApplyHatchAffine(e.a, toFrame), ApplyHatchAffine(e.b, toFrame), lines, n))
            return false;
    for (HatchArc arc : boundary.arcs) {
        TransformArcByAffine(arc, toFrame);
        if (!AddArcCrossings(arc, lines, n))
            return false;
    }
    return true;
}

// Every span of every line, mapped back to world, to the callback.
void EmitBuiltinHatchSegments(KtDwg* drawing, const HatchAffine& toWorld, KtProperty* property, HatchScanLine* lines,
    int n, KtHatchLineCallback callback)
{
    for (int i = 0; i < n; ++i) {
        double x1, x2;
        while (HatchNextSpan(lines[i].crossings, x1, x2)) {
            // Skips only this span; the walk along the line goes on.
            if (!std::isfinite(x1) || !std::isfinite(x2))
                continue;
            const KtGePoint2d p = ApplyHatchAffine(KtGePoint2d(x1, lines[i].y), toWorld);
            const KtGePoint2d q = ApplyHatchAffine(KtGePoint2d(x2, lines[i].y), toWorld);
            // The segment lives only for the duration of the call, so a callback that needs it
            // later must copy it.
            AcGeLineSeg3d segment(AcGePoint3d(p.x, p.y, 0), AcGePoint3d(q.x, q.y, 0));
            callback(drawing, &segment, property);
        }
    }
}

// Carries the caller's callback through the untyped context pointer of LayHatchDashes. The context
// passed along with Take must be a DashContext.
struct DashContext {
    KtDwg* drawing;
    KtProperty* property;
    KtHatchLineCallback callback;
    static int Take(void* context, const AcGeLineSeg3d& dash, void*)
    {
        auto* c = static_cast<DashContext*>(context);
        // The callback takes a pointer it may write through, while the dash arrives as const, so
        // it gets a copy of its own.
        AcGeLineSeg3d copy(dash);
        c->callback(c->drawing, &copy, c->property);
        return 0;
    }
};

// Frees the scan lines of one family whichever way it ends.
struct FamilyLines {
    // Lines and count belong together, as the destructor passes both on. An instance must not be
    // copied, since both copies would free the same lines.
    HatchScanLine* lines = nullptr;
    int n = 0;
    ~FamilyLines()
    {
        if (lines)
            FreeHatchScanLines(lines, n);
    }
};

void PatternFamilies(KtDwg* drawing, KtHatchPattern& pattern, const HatchBoundary& boundary, double rotation,
    double S, KtProperty* property, KtHatchLineCallback callback)
{
    DashContext context{drawing, property, callback};
    for (int i = 0; i < pattern.hatchLineCount(); ++i) {
        KtHatchLine* line = nullptr;
        // An invalid_argument for an index ends the pattern there; the families already laid stay.
        try {
            line = pattern.hatchLinePtr(i);
        } catch (const std::invalid_argument&) {
            break;
        }
        if (!line)
            continue;
        // The frame the fill lays this family in.
        const double a = double(KtGeAngle::Normal(rotation + double(line->angle())));
        // The family's origin is scaled and then turned with the hatch, so the families keep their
        // places relative to each other.
        KtGePoint2d o(line->origin().x * S, line->origin().y * S);
        if (std::fabs(rotation) > 1e-6) {
            const HatchTurn t(rotation);
            o = KtGePoint2d(t.c * o.x - t.s * o.y, t.s * o.x + t.c * o.y);
        }
        // The scale is 1, so lengths in the frame are world lengths; S goes separately to the scan
        // lines and the dashes.
        const KtGeInstance placement(o.x, o.y, 1, 1, KtGeAngle(a));
        HatchAffine toFrame;
        HatchAffineInverse(placement, toFrame);
        KtGeExtent extent;
        GetEntityListExtent(boundary, toFrame, extent);
        if (extent.IsEmpty())
            continue;
        // The margin gives even a boundary that is flat in this frame an extent 0.02 high.
        extent.set(AcGePoint3d(extent.Min().x - 0.01, extent.Min().y - 0.01, 0),
            AcGePoint3d(extent.Max().x + 0.01, extent.Max().y + 0.01, 0));
        FamilyLines scan;
        scan.n = MakeHatchLineScanLines(line, extent, KtGePoint2d(0, 0), scan.lines, S);
        if (scan.n < 1 || !AddEntityListCrossings(boundary, toFrame, scan.lines, scan.n))
            continue;
        KtGeMatrix2d toWorld;
        toWorld.setToInstance(placement);
        AcGeVector2d direction;
        bool haveDirection = false;
        for (int k = 0; k < scan.n; ++k) {
            // This leaves the current family only; the next one is still set up and asks again at
            // its first line.
            if (KtGetDCApp().SpaceHeld())
                break;
            const double y = scan.lines[k].y, phase = scan.lines[k].phase;
            double x1, x2;
            while (HatchNextSpan(scan.lines[k].crossings, x1, x2)) {
                // The direction is worked out from the first span that yields one and reused for
                // the whole family; spans before that are passed over.
                if (!haveDirection && !(haveDirection = HatchLineDirection(x1, x2, y, phase, toWorld, direction)))
                    continue;
                LayHatchDashes(line, direction, phase, x1, x2, y, toWorld, &DashContext::Take, &context, property,
                    nullptr, S, 0);
            }
        }
    }
}

} // namespace

void CAD_ComputeHatchLines(KtDwg* drawing, KtDbEntity* boundary, KtProperty* property, int hatch, int useDrawing,
    KtHatchLineCallback callback)
{
    if (!drawing || !property || !callback)
        return;
    const KtVar& var = drawing->Variables();
    const double h0 = useDrawing ? var.HatchEntityScale : property->HatchScale();
    const double a0 = useDrawing ? double(var.HatchEntityAngle) : double(property->HatchAngle());
    KtViewDrawing* host = drawing->ViewHost();
    KtDCDrawing* tables = host ? host->RenderTables() : nullptr;
    if (!tables)
        return;
    // An index at or past first + count falls back to 1: with first 0 and count 5, index 4 stays
    // and 5 becomes 1. The sum is made in 64 bits so that it can't overflow.
    if (KtTbl* table = drawing->GetHatchPtr()) {
        int first = 0;
        unsigned count = 0;
        table->GetRange(&first, &count);
        if (hatch < 1 || std::int64_t(hatch) >= std::int64_t(first) + count)
            hatch = 1;
    } else if (hatch < 1) {
        hatch = 1;
    }
    // A null pattern after this call sends the index to the built-in families further down.
    KtHatchPattern* pattern = nullptr;
    if (!tables->HatchRow(hatch, pattern))
        pattern = nullptr;

    std::vector<KtDbEntity*> entities;
    if (boundary)
        entities.push_back(boundary);
    else if (!GetSelectedEntities(drawing, entities))
        return;
    HatchBoundary pieces;
    for (KtDbEntity* entity : entities)
        AddEntityPieces(entity, pieces);
    if (pieces.empty() || !Finite(pieces))
        return;

    // The property's pen is split up so that its colour and width can be merged with another line
    // style.
    std::int32_t colour = 0, width = 0, style = 0;
    tables->GetPenRows(property->Pen(), property->Layer(), nullptr, colour, width, style);
    const double rotation = double(var.HatchAngle) + a0;
    if (pattern) {
        if (pattern->isBitmap())
            return;
        // The dashes are laid as separate segments, so the pen gets style 0. The new pen is
        // written into the caller's property and is still there on return.
        const std::int32_t pen = tables->MergePen(colour, width, 0);
        if (pen >= 0)
            property->SetPen(pen);
        // A negative scale is accepted for a pattern; only zero and non-finite values stop it.
        const double S = var.HatchScale * h0;
        if (std::isfinite(S) && S != 0 && std::isfinite(rotation))
            PatternFamilies(drawing, *pattern, pieces, rotation, S, property, callback);
        return;
    }
    int first = 0, end = 0;
    if (!BuiltinHatchFamilies(hatch, first, end))
        return;
    // Built-in families also take the drawing's hatch spacing into their scale, and here the scale
    // must be positive.
    const double S = var.HatchSpacing * var.HatchScale * h0;
    if (!std::isfinite(S) || !(S > 0) || !std::isfinite(rotation))
        return;
    const KtGePoint2d origin = BuiltinHatchOrigin(var.GridSnap, S);
    for (int i = first; i < end; ++i) {
        const KtBuiltinHatchFamily& f = kBuiltinHatchFamilies[size_t(i)];
        const KtGeInstance placement = BuiltinHatchPlacement(f, rotation, S, origin);
        // Each built-in family has its own line style, so the pen is set before its segments go
        // out. When the merge gives no pen, the property keeps the one it had.
        const std::int32_t pen = tables->MergePen(colour, width, f.lineStyle);
        if (pen >= 0)
            property->SetPen(pen);
        HatchAffine toFrame, toWorld;
        HatchAffineInverse(placement, toFrame);
        KtGeInstance unscaled = placement;
        unscaled.SetScaleFactors(1, 1, 1);
        HatchAffineFromInstance(unscaled, toWorld);
        KtGeExtent extent;
        GetEntityListExtent(pieces, toFrame, extent);
        FamilyLines scan;
        scan.n = MakeUniformScanLines(placement, extent, scan.lines);
        // A family that meets no line, or runs out of memory, gives no
        // segments; the next family is still laid.
        if (scan.n < 1 || !AddEntityListCrossings(pieces, toFrame, scan.lines, scan.n))
            continue;
        EmitBuiltinHatchSegments(drawing, toWorld, property, scan.lines, scan.n, callback);
    }
}
