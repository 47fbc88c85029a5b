// The break engine.
#include "core/geomops/CAD_TrimBreak.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbEntity.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/CAD_TrimEngine.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/util/CAD_Msg.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// One tolerance serves several units here: a fraction of a line's length, a length in drawing
// units, an angle in radians and a bulge. Changing it moves all of those tests together.
constexpr double kTiny = 1e-6;
// The flags a closed polyline loses when it is broken open: closed and the
// regular-polygon and region marks.
constexpr std::uint32_t kClosedFlags = 0x1 | 0xF00;

// A fraction of a line lies on it.
bool InRange(double t) { return t > -kTiny && t < 1.0 + kTiny; }

// What became of one piece given to the polyline layer.
enum class Piece { Added, Skipped, Failed };

// The pieces added so far, drawn once the source is erased: the source's
// erasing paints over where they lie.
using Added = std::vector<KtDbEntity*>;

// An error (flag 0x20) is shown and fails the pass; a refusal without it
// (a piece of no length) only skips that piece. The piece is read through
// out once the add has written it.
Piece Take(KtStatus status, KtDbEntity* const* out, Added& added)
{
    // The callers pass &made next to the add call that fills it, in one argument list. The order
    // in which arguments are evaluated is unspecified, so made passed by value could still be
    // null; reading through the pointer here happens after the add has returned.
    KtDbEntity* made = *out;
    if (status == KT_STATUS_OK && made) {
        added.push_back(made);
        return Piece::Added;
    }
    // A good status that comes without an entity counts as a failure too, since the source would
    // otherwise be deleted with a piece missing.
    if (status == KT_STATUS_OK || CAD_MsgIsErr(0x20, status))
        return Piece::Failed;
    return Piece::Skipped;
}

// The source goes once its pieces are in the drawing.
int Finish(KtDwg* dwg, KtDbEntity* entity, KtTrimPass& pass, const Added& added)
{
    // The source has to be erased from the screen while it still exists, then deleted, and only
    // then are the pieces drawn, so that the erasing does not wipe them. Commit comes last, when
    // nothing more can fail.
    CAD_TrimErase(dwg, entity);
    entity->Delete(0);
    for (KtDbEntity* made : added)
        CAD_TrimRender(dwg, made);
    return pass.Commit();
}

// Projects the point on the line and works in fractions of its length. For a line from (0,0) to
// (10,0), a foot at x = 4 and a gap of 2, h is 0.1 and the gap runs from 0.3 to 0.5, which leaves
// the pieces 0 to 3 and 5 to 10.
int BreakLine(KtDwg* dwg, KtDbEntity* entity, const KtGePoint3d& p, double gap, KtTrimPass& pass)
{
    if (CAD_TrimRefuse3D(entity))
        return 0;
    KtDwgAddDrawing add(*dwg);
    AcGeLineSeg3d line;
    if (CAD_EntGetLine(&add, entity, &line) != KT_STATUS_OK)
        return 0;
    const KtGePoint3d s(line.startPoint());
    const KtGePoint3d e(line.endPoint());
    KtGePoint3d f;
    if (!CAD_TrimIsFinite(s) || !CAD_TrimIsFinite(e) || !CAD_GeoPerpendicularFoot(line, p, &f))
        return 0;
    const double length = s.distanceTo(e);
    if (!(length >= kTiny) || !std::isfinite(length))
        return 0;
    // The half gap as a fraction of the line; whether the gap leaves
    // anything is the range test's to say.
    const double h = gap / (2.0 * length);
    // Dividing by the larger of the two extents keeps horizontal and vertical lines from dividing
    // by zero. A line with no extent in x and y gives a t that is not finite, which the next test
    // turns away.
    const double t = std::fabs(e.y - s.y) < std::fabs(e.x - s.x) ? (f.x - s.x) / (e.x - s.x) : (f.y - s.y) / (e.y - s.y);
    const double t0 = t - h, t1 = t + h;
    // With both ends of the gap off the line, the gap either covers the line or misses it; the
    // line stays in both cases. With one end on it, a single piece is left.
    if (!std::isfinite(t0) || !std::isfinite(t1) || (!InRange(t0) && !InRange(t1)))
        return 0;
    const KtProperty property = CAD_TrimSourceProperty(entity);
    Added added;
    std::vector<AcGeLineSeg3d> pieces;
    if (InRange(t0))
        pieces.emplace_back(s, AcGePoint3d(s.x + t0 * (e.x - s.x), s.y + t0 * (e.y - s.y), e.z));
    if (InRange(t1))
        pieces.emplace_back(AcGePoint3d(s.x + t1 * (e.x - s.x), s.y + t1 * (e.y - s.y), s.z), e);
    // The source is still untouched while the pieces are added, so a failed add can leave through
    // pass.Fail() without anything to restore by hand.
    for (const AcGeLineSeg3d& piece : pieces) {
        KtDbEntity* made = nullptr;
        if (Take(CAD_EntAddLine(&add, &piece, nullptr, &property, &made), &made, added) == Piece::Failed)
            return pass.Fail();
    }
    return Finish(dwg, entity, pass, added);
}

// The gap is a length along the arc, so half of it becomes the angle gap / (2 * radius): radius 10
// and gap 2 give 0.1 radians either side of the point's direction from the centre.
int BreakArc(KtDwg* dwg, KtDbEntity* entity, const KtGePoint3d& p, double gap, KtTrimPass& pass)
{
    if (CAD_TrimRefuse3D(entity))
        return 0;
    KtDwgAddDrawing add(*dwg);
    KtGeCircArc2d arc;
    if (CAD_EntGetArc(&add, entity, &arc) != KT_STATUS_OK)
        return 0;
    const double radius = arc.Radius();
    const double start = double(arc.StartAng());
    const double included = double(arc.IncludedAng());
    const double h = gap / (2.0 * radius);
    if (!std::isfinite(h) || !std::isfinite(start) || !std::isfinite(included) || !(radius > 0.0))
        return 0;
    // The gap would take the whole arc.
    if (KtGeAngle(h) >= KtGeAngle(included) || h >= included)
        return 0;
    const double a = KtGeAngle::Angle(arc.Center(), AcGePoint2d(p.x, p.y));
    const double a0 = a - h, a1 = a + h;
    // Each end of the gap is tested by itself: an end on the arc leaves the piece on its side, an
    // end off the arc leaves none there.
    const bool on0 = !CAD_GeoIsAngleOffArc(arc, a0);
    const bool on1 = !CAD_GeoIsAngleOffArc(arc, a1);
    if (!on0 && !on1)
        return 0;
    const KtProperty property = CAD_TrimSourceProperty(entity);
    Added added;
    std::vector<std::pair<double, double>> pieces; // start, included angle
    if (on0)
        pieces.emplace_back(start, double(KtGeAngle::Difference(start, a0)));
    if (on1)
        pieces.emplace_back(a1, double(KtGeAngle::Difference(a1, start + included)));
    for (const auto& [from, sweep] : pieces) {
        if (!(sweep < included))
            continue;
        // The copy keeps the centre and radius of the source; only the start and the included
        // angle are replaced.
        KtGeCircArc2d piece(arc);
        piece.SetStartAngle(KtGeAngle(from));
        piece.SetIncludedAngle(KtGeAngle(sweep));
        KtDbEntity* made = nullptr;
        if (Take(CAD_EntAddArc(&add, &piece, nullptr, &property, &made), &made, added) == Piece::Failed)
            return pass.Fail();
    }
    return Finish(dwg, entity, pass, added);
}

// Leaves one arc that starts where the gap ends and runs round to where it begins. Radius 10 and
// gap 2 give h = 0.1, so the arc starts 0.1 radians past the point's direction and sweeps about
// 6.083.
int BreakCircle(KtDwg* dwg, KtDbEntity* entity, const KtGePoint3d& p, double gap, KtTrimPass& pass)
{
    if (CAD_TrimRefuse3D(entity))
        return 0;
    KtDwgAddDrawing add(*dwg);
    KtGeCircArc2d circle;
    if (CAD_EntGetCircle(&add, entity, &circle) != KT_STATUS_OK)
        return 0;
    const double h = gap / (2.0 * circle.Radius());
    // A half gap of pi or more means the gap is at least as long as the circumference, and no arc
    // would remain.
    if (!std::isfinite(h) || !(circle.Radius() > 0.0) || h >= KtGeAngle::kPi)
        return 0;
    const double a = KtGeAngle::Angle(circle.Center(), AcGePoint2d(p.x, p.y));
    KtGeCircArc2d arc(circle.Center(), circle.Radius());
    arc.SetStartAngle(KtGeAngle(a + h));
    arc.SetIncludedAngle(KtGeAngle(kTwoPi - 2.0 * h));
    const KtProperty property = CAD_TrimSourceProperty(entity);
    Added added;
    KtDbEntity* made = nullptr;
    // A skipped piece is a failure here, unlike for lines and arcs: this arc is the only
    // replacement, and without it the circle would be deleted with nothing in its place.
    if (Take(CAD_EntAddArc(&add, &arc, nullptr, &property, &made), &made, added) != Piece::Added)
        return pass.Fail();
    return Finish(dwg, entity, pass, added);
}

// Equal steps of an ellipse's parameter are not equal lengths, so the ends of the gap are found by
// offsetting along the curve by half the gap each way.
int BreakEllipse(KtDwg* dwg, KtDbEntity* entity, const KtGePoint3d& p, double gap, KtTrimPass& pass)
{
    KtDwgAddDrawing add(*dwg);
    KtGeEllipArc3d ellipse;
    if (CAD_EntGetEllipse(&add, entity, &ellipse) != KT_STATUS_OK)
        return 0;
    const double alpha = ellipse.startAngle();
    const double beta = ellipse.endAngle();
    KtGeEllipArc3d turn(ellipse);
    // The whole ellipse, starting at the arc's own start. Offsets are taken on it and not on the
    // arc, so that the gap may run past the arc's ends.
    turn.setAngles(alpha, alpha + kTwoPi);
    const double perimeter = turn.length();
    if (!std::isfinite(perimeter) || !std::isfinite(alpha) || !std::isfinite(beta) || !(perimeter > gap))
        return 0;
    const AcGePoint3d nearest = ellipse.closestPointTo(AcGePoint3d(p.x, p.y, p.z));
    const double s = ellipse.angleOf(nearest, 0.0);
    double g0 = turn.evalOffsetAngle(s, -gap / 2.0);
    double g1 = turn.evalOffsetAngle(s, gap / 2.0);
    if (!std::isfinite(s) || !std::isfinite(g0) || !std::isfinite(g1))
        return 0;
    // The gap's width in parameter: less than a turn, as the gap is shorter
    // than the ellipse (and none for a gap of no length).
    double width = g1 - g0;
    // The two angles can lie on either side of the wrap: g0 = 6.2 and g1 = 0.1 differ by -6.1,
    // which becomes a width of about 0.183.
    if (width < 0.0)
        width += kTwoPi;
    // Set outright, since rounding could leave g1 just below g0 and the wrap above would then turn
    // no gap into nearly a full turn.
    if (gap == 0.0)
        width = 0.0;

    const bool full = std::fabs(ellipse.includedAngle() - kTwoPi) < kTiny;
    if (full) {
        // The ellipse itself becomes the arc from the gap's end round to its
        // start.
        KtGeEllipArc3d rest(ellipse);
        rest.setAngles(g1, g1 + kTwoPi - width);
        // The entity is changed in place, so its old shape must be erased before the new angles
        // are set. Finish is not used on this path because it would delete the entity.
        CAD_TrimErase(dwg, entity);
        if (CAD_EntSetEllipse(&add, entity, &rest) != KT_STATUS_OK)
            return pass.Fail();
        CAD_TrimRender(dwg, entity);
        return pass.Commit();
    }

    // The copy of the gap one turn below the one around s; each turn's copy
    // then cuts what it meets of [alpha, beta].
    while (g0 > s)
        g0 -= kTwoPi;
    g0 -= kTwoPi;
    g1 = g0 + width;
    // c is where the part not yet dealt with begins. With alpha = 0, beta = 3 and a gap from 0.9
    // to 1.1, the first copy lies wholly below c and cuts nothing; the second gives the piece 0 to
    // 0.9 and moves c to 1.1; the rest, 1.1 to 3, is added after the loop.
    double c = alpha;
    bool met = false;
    std::vector<std::pair<double, double>> pieces;
    for (int guard = 0; g0 < beta && guard < 8; ++guard) {
        if (c < g1) {
            if (c < g0)
                pieces.emplace_back(c, g0);
            c = g1;
            met = true;
        }
        g0 += kTwoPi;
        g1 += kTwoPi;
    }
    // If the last cut carried c to beta or past it, there is no tail. A gap over the whole arc
    // thus leaves pieces empty, and Finish deletes the source with no replacement.
    if (c < beta) {
        if (!met)
            return 0; // the gap does not meet the arc
        pieces.emplace_back(c, beta);
    }
    const KtProperty property = CAD_TrimSourceProperty(entity);
    Added added;
    for (const auto& [from, to] : pieces) {
        KtGeEllipArc3d piece(ellipse);
        piece.setAngles(from, to);
        KtDbEntity* made = nullptr;
        if (Take(CAD_EntAddEllipse(&add, &piece, nullptr, &property, &made), &made, added) == Piece::Failed)
            return pass.Fail();
    }
    return Finish(dwg, entity, pass, added);
}

// One polyline piece being built: points with their records.
struct PolyPiece {
    // The two vectors must stay the same length, as they are handed on as parallel arrays under
    // one count; Add is what keeps them in step.
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
    void Add(const KtGePoint3d& p, KtGeVertex v)
    {
        v.flags &= ~KtGeVertex::kLoopHeader;
        points.push_back(p);
        vertices.push_back(v);
    }
};

// Cuts the gap out of the one picked segment, never beyond its ends, and then rebuilds the vertex
// list round it. The walk starts behind the gap, goes to the last point, takes up the first point
// again and ends at the gap's start. Every plain return 0 comes before the first piece is added.
int BreakPoly(KtDwg* dwg, KtDbEntity* entity, int segment, const KtGePoint3d& p, double gap, KtTrimPass& pass)
{
    auto* poly = dynamic_cast<KtDbPoly*>(entity);
    if (!poly || CAD_TrimRefuse3D(entity) || poly->NumberHoles() != 0 || segment < 0)
        return 0;
    AcGeLineSeg3d seg;
    double b = 0.0;
    if (!poly->GetSegment(segment, seg, b) || !std::isfinite(b))
        return 0;
    KtGePoly record;
    if (CAD_EntGetPoly(nullptr, entity, &record) != KT_STATUS_OK || !record.m_points || record.m_count < 2)
        return 0;
    const int n = static_cast<int>(record.m_count);
    const bool closed = record.isClosed();
    const bool records = record.hasVertexData();
    const int i = segment;
    // Segment n - 1 runs from the last point back to the first, so it exists only in a closed
    // polyline.
    if (i >= n || (i == n - 1 && !closed))
        return 0;
    const std::vector<KtGePoint3d> pts(record.m_points, record.m_points + n);
    std::vector<KtGeVertex> recs(static_cast<std::size_t>(n));
    if (records)
        std::copy(record.m_vertices, record.m_vertices + n, recs.begin());
    const int next = (i + 1) % n;
    const KtGePoint3d s = pts[static_cast<std::size_t>(i)];
    const KtGePoint3d e = pts[static_cast<std::size_t>(next)];
    if (!CAD_TrimIsFinite(s) || !CAD_TrimIsFinite(e))
        return 0;

    // The gap on the segment: fractions w0 <= w1 from S and its end points,
    // and the bulges of the parts next to S and to E.
    double w0 = 0.0, w1 = 1.0;
    KtGePoint3d g0, g1;
    double bulgeS = 0.0, bulgeE = 0.0;
    if (std::fabs(b) < kTiny) {
        KtGePoint3d f;
        const AcGeLineSeg3d straight(s, e);
        if (!CAD_GeoPerpendicularFoot(straight, p, &f))
            return 0;
        const double length = s.distanceTo(e);
        if (!(length >= kTiny))
            return 0;
        // Measured along the segment (a foot before S counts as before it).
        const double d = ((f.x - s.x) * (e.x - s.x) + (f.y - s.y) * (e.y - s.y)) / length;
        // The gap is clamped to the segment. On a length of 10, a foot at 1 with a gap of 4 gives
        // 0 to 3. A foot at -3 gives a0 = 0 and a1 = -1, which the next test takes as a miss.
        const double a0 = std::max(d - gap / 2.0, 0.0);
        const double a1 = std::min(d + gap / 2.0, length);
        if (!(a0 <= a1))
            return 0; // the gap misses the segment
        w0 = a0 / length;
        w1 = a1 / length;
        g0 = KtGePoint3d(s.x + w0 * (e.x - s.x), s.y + w0 * (e.y - s.y), s.z);
        g1 = KtGePoint3d(s.x + w1 * (e.x - s.x), s.y + w1 * (e.y - s.y), s.z);
    } else {
        KtGeCircArc2d arc;
        if (CAD_GeoBulgeToArc(s, e, b, &arc) != KT_STATUS_OK)
            return 0;
        const double alpha = double(arc.StartAng());
        const double theta = double(arc.IncludedAng());
        const double r = arc.Radius();
        const double m = KtGeAngle::Angle(arc.Center(), AcGePoint2d(p.x, p.y));
        if (!(r > 0.0) || !(theta > 0.0) || CAD_GeoIsAngleOffArc(arc, m))
            return 0;
        // The point's angle counted from the arc's start, brought up to zero or more so that it
        // can be compared with theta.
        double u = m - alpha;
        while (u < 0.0)
            u += kTwoPi;
        const double h = (gap / 2.0) / r;
        const double lowA = std::max(u - h, 0.0);
        const double highC = std::min(u + h, theta);
        if (!std::isfinite(lowA) || !std::isfinite(highC) || !(lowA <= highC))
            return 0;
        const double sign = b > 0.0 ? 1.0 : -1.0;
        auto at = [&](double angle) {
            return KtGePoint3d(arc.Center().x + r * std::cos(angle), arc.Center().y + r * std::sin(angle), 0.0);
        };
        // A bulge is the tangent of a quarter of the part's included angle.
        if (b > 0.0) {
            w0 = lowA / theta;
            w1 = highC / theta;
            bulgeS = std::tan(lowA / 4.0);
            bulgeE = std::tan((theta - highC) / 4.0);
            g0 = at(alpha + lowA);
            g1 = at(alpha + highC);
        } else {
            // With a negative bulge the segment runs from S to E against the arc's angles, so the
            // arc's start lies at E and the fractions are mirrored. For theta = 2, lowA = 0.5 and
            // highC = 1, w0 is 0.5 and w1 is 0.75, and the part next to S spans 1 radian, with
            // bulge -tan(0.25).
            w0 = 1.0 - highC / theta;
            w1 = 1.0 - lowA / theta;
            bulgeS = sign * std::tan((theta - highC) / 4.0);
            bulgeE = sign * std::tan(lowA / 4.0);
            g0 = at(alpha + highC);
            g1 = at(alpha + lowA);
        }
    }
    if (!CAD_TrimIsFinite(g0) || !CAD_TrimIsFinite(g1))
        return 0;

    std::uint32_t flags = record.m_flags;
    if (closed)
        flags &= ~kClosedFlags;
    const KtGeVertex ri = recs[static_cast<std::size_t>(i)];
    // The width changes evenly along the segment, so the cut ends take it in proportion: from 2 to
    // 6, a gap between w0 = 0.25 and w1 = 0.75 ends the first part at 3 and starts the second at
    // 5.
    const double dw = ri.endWidth - ri.startWidth;

    std::vector<PolyPiece> pieces(1);
    // When the gap reaches E this point is left out, as the piece then starts at E itself and
    // would otherwise hold a doubled point.
    if (w1 < 1.0 && !g1.isEqualTo(e)) {
        KtGeVertex v = ri;
        v.startWidth = ri.startWidth + w1 * dw;
        v.bulge = bulgeE;
        pieces.back().Add(g1, v);
    }
    for (int k = i + 1; k < n; ++k)
        pieces.back().Add(pts[static_cast<std::size_t>(k)], recs[static_cast<std::size_t>(k)]);
    // An open polyline starts a second piece here, while a closed one carries on in the same piece
    // across its old closing side. With points 0 to 3 and a gap inside segment 1, the closed one
    // becomes g1, 2, 3, 0, 1, g0 and the open one g1, 2, 3 and 0, 1, g0.
    if (!closed)
        pieces.emplace_back();
    for (int k = 0; k < i; ++k)
        pieces.back().Add(pts[static_cast<std::size_t>(k)], recs[static_cast<std::size_t>(k)]);
    if (w0 > 0.0) {
        KtGeVertex v = ri;
        v.endWidth = ri.startWidth + w0 * dw;
        v.bulge = bulgeS;
        pieces.back().Add(s, v);
        // A record describes the segment that leaves its point. None leaves the last point, so its
        // bulge is cleared and its width held constant.
        KtGeVertex last = ri;
        last.startWidth = last.endWidth = v.endWidth;
        last.bulge = 0.0;
        pieces.back().Add(g0, last);
    } else {
        KtGeVertex v = ri;
        v.bulge = 0.0;
        pieces.back().Add(s, v);
    }

    // All pieces are checked before any is added. The count can grow: a closed polyline of 4
    // points broken inside a segment has 6 afterwards.
    for (const PolyPiece& piece : pieces)
        if (CAD_TrimWouldExceed(static_cast<std::int64_t>(piece.points.size())))
            return 0;
    const KtProperty property = CAD_TrimSourceProperty(entity);
    Added added;
    KtDwgAddDrawing add(*dwg);
    for (PolyPiece& piece : pieces) {
        // A gap that starts at the first point of an open polyline leaves a piece of that point
        // alone, which is dropped and not treated as a failure.
        if (piece.points.size() < 2)
            continue;
        KtGePoly out;
        // The vertex data flag and the m_vertices pointer below must agree, so both follow from
        // whether the source had records.
        out.m_flags = records ? (flags | KtGePoly::kHasVertexData) : (flags & ~KtGePoly::kHasVertexData);
        out.m_count = static_cast<std::uint32_t>(piece.points.size());
        out.m_points = piece.points.data();
        out.m_vertices = records ? piece.vertices.data() : nullptr;
        KtDbEntity* made = nullptr;
        if (Take(CAD_EntAddPoly(&add, &out, nullptr, &property, &made), &made, added) == Piece::Failed)
            return pass.Fail();
    }
    return Finish(dwg, entity, pass, added);
}

} // namespace

// Checks the input, opens the pass that the chosen break routine fails or commits, and picks that
// routine by entity type. The segment index matters only for polylines.
int CAD_TrimBreak(KtDwg* dwg, KtDbEntity* entity, int segment, const KtGePoint3d& point)
{
    if (!dwg || !entity)
        return 0;
    CAD_TrimUnhighlight(dwg, entity);
    // A gap of zero is let through: a line is then split at the foot into two pieces that touch.
    const double gap = dwg->Variables().BreakDistance;
    if (!std::isfinite(gap) || gap < 0.0 || !CAD_TrimIsFinite(point))
        return 0;
    KtTrimPass pass(dwg);
    if (!pass.CanRollBack())
        return 0;
    switch (CAD_EntGetType(entity)) {
    case kTrimTypeLine: return BreakLine(dwg, entity, point, gap, pass);
    case kTrimTypeArc: return BreakArc(dwg, entity, point, gap, pass);
    case kTrimTypeCircle: return BreakCircle(dwg, entity, point, gap, pass);
    case kTrimTypeEllipse: return BreakEllipse(dwg, entity, point, gap, pass);
    case kTrimTypePolyline:
    case kTrimTypePolyRegular:
    case kTrimTypePolyIrregular: return BreakPoly(dwg, entity, segment, point, gap, pass);
    default: return 0;
    }
}
