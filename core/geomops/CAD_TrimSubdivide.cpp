// The subdivide engine and the oriented arc-to-bulge conversion.
#include "core/geomops/CAD_TrimSubdivide.h"

#include <algorithm>
#include <cmath>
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
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"

namespace {

// Cuts one entity into k pieces by dispatching on its type to a helper that first computes and
// checks, then changes the drawing. Until CAD_TrimErase is called a helper refuses with a plain 0;
// after it, a failure goes through pass.Fail() and success through pass.Commit(). Lines, arcs,
// circles and ellipses are replaced by new entities carrying the source's property, while a
// polyline is rewritten in place from a working copy. The arc-to-bulge function at the end is
// independent of that pass and only reorders the result of CAD_GeoArcToBulge.
constexpr double kTwoPi = 6.283185307179586;
constexpr double kTiny = 1e-6;
constexpr std::uint32_t kRegularFlags = 0x300;

int PieceCount(KtDwg* dwg)
{
    // A stored count outside the command's range is brought into it.
    return std::clamp(dwg->Subdivisions(), 2, 64);
}

// A piece the polyline layer refused: an error box for the errors, and the
// pass fails either way (the source stays whole).
bool Added(KtStatus status, const KtDbEntity* piece)
{
    // An OK status alone is not enough: the callers render the piece next, so a null piece counts
    // as a refusal too.
    if (status == KT_STATUS_OK && piece)
        return true;
    CAD_MsgIsErr(0x20, status);
    return false;
}

int SubdivideLine(KtDwg* dwg, KtDbEntity* entity, int k, KtTrimPass& pass)
{
    // Refusals come before anything is erased, so a plain 0 leaves the line untouched.
    if (CAD_TrimRefuse3D(entity))
        return 0;
    KtDwgAddDrawing add(*dwg);
    AcGeLineSeg3d line;
    if (CAD_EntGetLine(&add, entity, &line) != KT_STATUS_OK)
        return 0;
    const KtGePoint3d s(line.startPoint());
    const KtGePoint3d e(line.endPoint());
    if (!CAD_TrimIsFinite(s) || !CAD_TrimIsFinite(e))
        return 0;
    // The comparison is negated so that a NaN length is refused along with a piece that is too
    // short. A line of length 10 with k = 4 gives pieces of 2.5 and passes.
    if (!(s.distanceTo(e) / k >= kTiny))
        return 0;
    // k pieces share their inner ends, so the new polyline needs k + 1 vertices.
    if (CAD_TrimWouldExceed(k + 1))
        return 0;
    const double ux = (e.x - s.x) / k;
    const double uy = (e.y - s.y) / k;
    std::vector<KtGePoint3d> points;
    // Each point is computed from the start rather than from its neighbour, so rounding does not
    // build up. From x = 0 to 10 with k = 4 the values are 0, 2.5, 5, 7.5 and 10. The start's z
    // serves for the whole polyline.
    for (int j = 0; j <= k; ++j)
        points.emplace_back(s.x + j * ux, s.y + j * uy, s.z);
    // The last point is the line's end itself, not a sum of steps.
    points.back() = KtGePoint3d(e.x, e.y, s.z);
    // The property is taken while the source still exists, because the line is deleted before its
    // replacement is added.
    const KtProperty property = CAD_TrimSourceProperty(entity);
    CAD_TrimErase(dwg, entity);
    entity->Delete(0);
    KtGePoly poly;
    // With no flags set the polyline is open and carries no vertex records, so only the points
    // need to be supplied.
    poly.m_flags = 0;
    poly.m_count = static_cast<std::uint32_t>(points.size());
    // The poly borrows the vector's storage, so points must not be resized or destroyed before
    // CAD_EntAddPoly returns.
    poly.m_points = points.data();
    KtDbEntity* added = nullptr;
    const KtStatus status = CAD_EntAddPoly(&add, &poly, nullptr, &property, &added);
    if (!Added(status, added))
        return pass.Fail();
    CAD_TrimRender(dwg, added);
    return pass.Commit();
}

int SubdivideArc(KtDwg* dwg, KtDbEntity* entity, std::int32_t type, int k, KtTrimPass& pass)
{
    if (CAD_TrimRefuse3D(entity))
        return 0;
    KtDwgAddDrawing add(*dwg);
    KtGeCircArc2d arc;
    // A circle keeps this zero, so its first piece starts at angle 0; an arc overwrites it with
    // its own start angle.
    double a = 0.0;
    double delta = 0.0;
    if (type == kTrimTypeArc) {
        if (CAD_EntGetArc(&add, entity, &arc) != KT_STATUS_OK)
            return 0;
        a = double(arc.StartAng());
        // An arc from 0 to pi/2 with k = 3 gives steps of pi/6.
        delta = (double(arc.EndAng()) - a) / k;
    } else {
        if (CAD_EntGetCircle(&add, entity, &arc) != KT_STATUS_OK)
            return 0;
        delta = kTwoPi / k;
    }
    // The size limit here is on the angle of a piece, not on its length. The finite tests cover
    // the values every piece is built from, so that bad geometry is refused before the source is
    // erased.
    if (!std::isfinite(a) || !std::isfinite(delta) || !(std::fabs(delta) >= kTiny) || !std::isfinite(arc.Radius())
        || !std::isfinite(arc.Center().x) || !std::isfinite(arc.Center().y))
        return 0;
    const KtProperty property = CAD_TrimSourceProperty(entity);
    CAD_TrimErase(dwg, entity);
    const double start = a;
    for (int j = 0; j < k; ++j) {
        // Copying the source arc brings its centre and radius along; only the angles differ from
        // piece to piece.
        KtGeCircArc2d piece(arc);
        // Each boundary from the start, so that no error adds up; the last
        // piece ends where the source ended.
        const double from = start + j * delta;
        const double to = j + 1 == k ? start + k * delta : start + (j + 1) * delta;
        piece.SetAngles(from, to);
        KtDbEntity* added = nullptr;
        const KtStatus status = CAD_EntAddArc(&add, &piece, nullptr, &property, &added);
        if (!Added(status, added))
            return pass.Fail();
        CAD_TrimRender(dwg, added);
    }
    // The source is deleted only once the last piece has been accepted; a refused piece leaves
    // through pass.Fail() before this point.
    entity->Delete(0);
    return pass.Commit();
}

int SubdivideEllipse(KtDwg* dwg, KtDbEntity* entity, int k, KtTrimPass& pass)
{
    KtDwgAddDrawing add(*dwg);
    KtGeEllipArc3d ellipse;
    if (CAD_EntGetEllipse(&add, entity, &ellipse) != KT_STATUS_OK)
        return 0;
    const double length = ellipse.length();
    if (!std::isfinite(length) || !(length / k >= kTiny))
        return 0;
    const double start = ellipse.startAngle();
    double end = ellipse.endAngle();
    // The bounds must ascend, so an end at or below the start is raised by full turns. A start of
    // 4.71 and an end of 1.57 make the end about 7.85.
    while (end <= start)
        end += kTwoPi;
    // A closed ellipse is given exactly one turn from its start, whatever end angle it stores.
    if (ellipse.isClosed())
        end = start + kTwoPi;
    std::vector<double> bounds{start};
    for (int j = 1; j < k; ++j) {
        // Equal steps of angle would give unequal lengths on an ellipse, so each division is found
        // from its distance along the curve: for length 12 and k = 3, at 4 and 8.
        double t = ellipse.evalOffsetAngle(start, j * length / k);
        if (!std::isfinite(t))
            return 0;
        // An angle returned from past the zero direction is raised until it follows the previous
        // bound. After a bound of 4.71, an answer of 0.2 becomes about 6.48.
        while (t <= bounds.back())
            t += kTwoPi;
        bounds.push_back(t);
    }
    bounds.push_back(end);
    const KtProperty property = CAD_TrimSourceProperty(entity);
    CAD_TrimErase(dwg, entity);
    for (int j = 0; j < k; ++j) {
        // The last division is not compared with end while the bounds are collected, so a piece
        // that would run backwards or be empty is caught here. The source is already erased by
        // now, hence pass.Fail().
        if (!(bounds[j + 1] > bounds[j]))
            return pass.Fail();
        KtGeEllipArc3d piece(ellipse);
        piece.setAngles(bounds[j], bounds[j + 1]);
        KtDbEntity* added = nullptr;
        const KtStatus status = CAD_EntAddEllipse(&add, &piece, nullptr, &property, &added);
        if (!Added(status, added))
            return pass.Fail();
        CAD_TrimRender(dwg, added);
    }
    entity->Delete(0);
    return pass.Commit();
}

int SubdividePolySegment(KtDwg* dwg, KtDbEntity* entity, std::int32_t type, int segment, int k, KtTrimPass& pass)
{
    if (CAD_TrimRefuse3D(entity))
        return 0;
    auto* poly = dynamic_cast<KtDbPoly*>(entity);
    if (!poly || segment < 0)
        return 0;
    AcGeLineSeg3d seg;
    double b = 0.0;
    if (!poly->GetSegment(segment, seg, b))
        return 0;
    const KtGePoint3d s(seg.startPoint());
    const KtGePoint3d e(seg.endPoint());
    if (!CAD_TrimIsFinite(s) || !CAD_TrimIsFinite(e) || !std::isfinite(b))
        return 0;
    KtTrimWorkPoly copy;
    // The copy is read with room for k - 1 more vertices, because the arrays are later widened in
    // place.
    if (!copy.Read(entity, static_cast<std::uint32_t>(k - 1)))
        return 0;
    KtGePoly& work = copy.Poly();
    // The count is held in 64 bits so that adding k - 1 below cannot wrap.
    const std::int64_t n = work.m_count;
    if (segment >= n || CAD_TrimWouldExceed(n + k - 1))
        return 0;
    // Noted before the edit, since the code below writes vertex records either way and clears the
    // flag again if the source had none.
    const bool records = work.hasVertexData();
    const bool arc = std::fabs(b) >= kTiny;
    // The division points and the pieces' bulge.
    std::vector<KtGePoint3d> division;
    double pieceBulge = 0.0;
    if (arc) {
        KtGeCircArc2d circle;
        if (CAD_GeoBulgeToArc(s, e, b, &circle) != KT_STATUS_OK)
            return 0;
        const double alpha = double(circle.StartAng());
        const double beta = double(circle.EndAng());
        const double delta = (beta - alpha) / k;
        for (int j = 1; j < k; ++j) {
            // The circle's angles run counter-clockwise from alpha to beta. A negative bulge runs
            // the segment clockwise, so its division points are counted back from beta to keep
            // them in order from s to e.
            const double angle = b > 0.0 ? alpha + j * delta : beta - j * delta;
            division.emplace_back(circle.Center().x + circle.Radius() * std::cos(angle),
                circle.Center().y + circle.Radius() * std::sin(angle), 0.0);
        }
        // A bulge is the tangent of a quarter of the included angle, so the angle is divided, not
        // the bulge. A semicircle, bulge 1, cut in two gives tan(pi/8), about 0.4142, for each
        // half; the sign is kept.
        pieceBulge = std::tan(std::atan(b) / k);
    } else {
        for (int j = 1; j < k; ++j)
            division.emplace_back(s.x + j * (e.x - s.x) / k, s.y + j * (e.y - s.y) / k, s.z);
    }
    for (const KtGePoint3d& p : division)
        if (!CAD_TrimIsFinite(p))
            return 0;

    CAD_TrimErase(dwg, entity);
    // Room after vertex i: the later vertices (and records) move up k - 1.
    const auto i = static_cast<std::size_t>(segment);
    const auto grow = static_cast<std::size_t>(k - 1);
    KtGePoint3d* points = work.m_points;
    KtGeVertex* vertices = work.m_vertices;
    // The move runs from the last vertex down, so none is overwritten before it has been copied.
    // With n = 4, i = 1 and k = 3, vertices 3 and 2 go to 5 and 4, freeing 2 and 3. For the last
    // vertex's segment nothing moves and the new points follow at the end.
    for (std::size_t m = static_cast<std::size_t>(n); m-- > i + 1;) {
        points[m + grow] = points[m];
        vertices[m + grow] = vertices[m];
    }
    KtGeVertex v = vertices[i];
    // The width changes by the same step in each piece: from 1 to 4 with k = 3 the pieces run 1 to
    // 2, 2 to 3 and 3 to 4.
    const double w = (v.endWidth - v.startWidth) / k;
    const double endWidth = v.endWidth;
    v.endWidth = v.startWidth + w;
    v.bulge = arc ? pieceBulge : v.bulge;
    vertices[i] = v;
    // Cleared only after vertex i was stored, so that vertex may still head its loop while the
    // inserted copies do not start loops of their own.
    v.flags &= ~KtGeVertex::kLoopHeader;
    for (std::size_t j = 1; j < static_cast<std::size_t>(k); ++j) {
        points[i + j] = division[j - 1];
        KtGeVertex r = v;
        r.startWidth = vertices[i + j - 1].endWidth;
        // Each piece starts at the width where the previous one ended, and the last takes the old
        // end width itself instead of a sum of steps.
        r.endWidth = j + 1 == static_cast<std::size_t>(k) ? endWidth : r.startWidth + w;
        r.bulge = arc ? pieceBulge : 0.0;
        vertices[i + j] = r;
    }
    if (type == kTrimTypePolyRegular)
        work.m_flags &= ~kRegularFlags;
    work.m_count = static_cast<std::uint32_t>(n + k - 1);
    if (!records)
        work.m_flags &= ~KtGePoly::kHasVertexData;
    KtDwgAddDrawing add(*dwg);
    // The same entity receives the widened poly, so unlike the other cases nothing is deleted or
    // added.
    if (CAD_EntSetPoly(&add, entity, &work) != KT_STATUS_OK)
        return pass.Fail();
    CAD_TrimRender(dwg, entity);
    return pass.Commit();
}

} // namespace

int CAD_TrimSubdivide(KtDwg* dwg, KtDbEntity* entity, int segment)
{
    if (!dwg || !entity)
        return 0;
    // This happens ahead of the checks, so the highlight is removed even when the answer is 0.
    CAD_TrimUnhighlight(dwg, entity);
    KtTrimPass pass(dwg);
    // Tested before any helper runs, because the helpers rely on the pass once they have started
    // to change the drawing.
    if (!pass.CanRollBack())
        return 0;
    const int k = PieceCount(dwg);
    const std::int32_t type = CAD_EntGetType(entity);
    switch (type) {
    case kTrimTypeLine: return SubdivideLine(dwg, entity, k, pass);
    case kTrimTypeArc:
    case kTrimTypeCircle: return SubdivideArc(dwg, entity, type, k, pass);
    case kTrimTypeEllipse: return SubdivideEllipse(dwg, entity, k, pass);
    case kTrimTypePolyline:
    case kTrimTypePolyRegular:
    case kTrimTypePolyIrregular: return SubdividePolySegment(dwg, entity, type, segment, k, pass);
    default: return 0;
    }
}

int CAD_GeoArcToBulgeOriented(const KtGeCircArc2d& arc, KtGePoint3d* start, KtGePoint3d* end, double* bulge)
{
    if (!start || !end || !bulge)
        return 0;
    // The wanted direction must be read first, as the conversion overwrites bulge. Zero on entry
    // counts as counter-clockwise.
    const bool clockwise = *bulge < 0.0;
    if (!CAD_GeoArcToBulge(arc, start, end, bulge))
        return 0;
    // A quarter arc from (1, 0) to (0, 1) has bulge 0.4142. With -1 on entry it comes back as (0,
    // 1) to (1, 0) with bulge -0.4142; only the sign given on entry matters, not its size.
    if (clockwise) {
        std::swap(*start, *end);
        *bulge = -*bulge;
    }
    return 1;
}
