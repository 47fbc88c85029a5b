// The edging band and the soldier course of the planner's paved areas and
// paths: the band is the ring between the area's outline and its offset copy,
// on the Edging layer and linked to the drawing's edging poly type; the
// soldier course is a group of short lines across the band at the drawing's
// soldier-course distance, measured continuously along the whole outline.
#include <cmath>
#include <memory>
#include <vector>

#include "base/hv/Hv.h"
#include "core/app/KtApp.h"
#include "core/commands/KtGrips.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/geomops/CAD_OffsetPoly.h"
#include "core/geomops/KtMakePoly.h"
#include "core/landscape/LvLayers.h"
#include "core/landscape/LvPoly.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeRingArea.h"
#include "planner/drawing/LvPlannerDwg.h"
#include "planner/drawing/LvPolyRead.h"

namespace {

constexpr double kZeroWidth = 1e-6;
// A plain OK box.
constexpr unsigned kBoxOk = 0;
// The source code of a posted command.
constexpr int kCmdPosted = 2;

// Written as a negated comparison so that NaN counts as zero too. Infinity and negative widths
// pass, which is why callers also test isfinite.
bool IsZeroWidth(double w) { return !(std::fabs(w) >= kZeroWidth); }

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// A poly's geometry in arrays of its own.
struct Ring {
    // vertices is either empty or as long as points, since record() hands out both under a single
    // count.
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
    uint32_t flags = 0;

    bool closed() const { return (flags & KtGePoly::kClosed) != 0; }
    // The record only borrows the arrays. It is valid while this Ring lives and its vectors are
    // not resized.
    KtGePoly record()
    {
        KtGePoly poly;
        poly.m_flags = flags;
        poly.m_count = uint32_t(points.size());
        poly.m_points = points.data();
        poly.m_vertices = vertices.empty() ? nullptr : vertices.data();
        // A record that claims vertex data without an array would send readers through a null
        // pointer.
        if (!poly.m_vertices)
            poly.m_flags &= ~KtGePoly::kHasVertexData;
        return poly;
    }
};

bool ReadRing(const KtDbPoly& poly, Ring& out) { return LvReadPoly(poly, out); }

bool CopyRing(const KtGePoly& poly, Ring& out)
{
    // On false, out may already be partly filled, so callers must drop it.
    if (!poly.m_points || poly.m_count == 0)
        return false;
    out.points.assign(poly.m_points, poly.m_points + poly.m_count);
    if (poly.hasVertexData())
        out.vertices.assign(poly.m_vertices, poly.m_vertices + poly.m_count);
    else
        out.vertices.clear();
    out.flags = poly.m_flags;
    for (const KtGePoint3d& p : out.points)
        if (!Finite(p))
            return false;
    return true;
}

// The ring moved by d to the right of its edges; false when the offset
// fails or leaves fewer than two points.
bool Offset(Ring& ring, double d, Ring& out)
{
    if (!std::isfinite(d))
        return false;
    const uint32_t count = uint32_t(ring.points.size());
    // A mitred offset has no more corners than its source.
    const uint32_t capacity = 2 * count + 2;
    // The offset is written straight into these buffers, so they need their full size beforehand:
    // a ring of 4 points gets room for 10. They are cut back to the count returned.
    out.points.assign(capacity, KtGePoint3d());
    out.vertices.assign(capacity, KtGeVertex());
    const KtGePoly source = ring.record();
    KtGePoly result;
    result.m_points = out.points.data();
    result.m_vertices = out.vertices.data();
    result.m_count = capacity;
    if (!CAD_OffsetPoly(source, d, 1.0, &result, capacity) || result.m_count < 2 || result.m_count > capacity)
        return false;
    out.points.resize(result.m_count);
    out.vertices.resize(result.m_count);
    out.flags = result.m_flags;
    if (!(out.flags & KtGePoly::kHasVertexData))
        out.vertices.clear();
    for (const KtGePoint3d& p : out.points)
        if (!Finite(p))
            return false;
    return true;
}

// The inset of an area: a closed ring of at least three points that keeps
// the winding, is smaller than the outline and does not cross itself.
bool IsSoundInset(const Ring& outline, const Ring& inset)
{
    if (inset.points.size() < 3)
        return false;
    // The sign of the doubled area tells the winding. A counter-clockwise 10 by 10 square gives
    // 200 and its inset by 1 gives 128: same sign and smaller, so it passes.
    const double before = KtGeTwiceRingArea(outline.points);
    const double after = KtGeTwiceRingArea(inset.points);
    if (!std::isfinite(after) || after == 0 || (after > 0) != (before > 0) || std::fabs(after) >= std::fabs(before))
        return false;
    // An edge that turned round was passed by its neighbours: the area is
    // narrower than twice the width there.
    const size_t n = outline.points.size();
    // The area test alone misses an inset that has passed through itself. The 10 by 10 square
    // inset by 6 becomes a 2 by 2 square with the same winding and doubled area 8, but its edges
    // run backwards: (10,0)·(-2,0) = -20. Edges can be paired by index only while both rings have
    // the same number of points.
    if (inset.points.size() == n) {
        for (size_t i = 0; i < n; ++i) {
            const KtGePoint3d& a = outline.points[i];
            const KtGePoint3d& b = outline.points[(i + 1) % n];
            const KtGePoint3d& c = inset.points[i];
            const KtGePoint3d& d = inset.points[(i + 1) % n];
            if ((b.x - a.x) * (d.x - c.x) + (b.y - a.y) * (d.y - c.y) <= 0)
                return false;
        }
    }
    // The polygon takes a non-const pointer, hence the cast. This test also covers insets whose
    // point count changed, which the edge comparison has to leave out.
    const KtGePolygon polygon(const_cast<KtGePoint3d*>(inset.points.data()), unsigned(inset.points.size()));
    return !polygon.IsSelfIntersecting();
}

void ShowInsideEdgingTooWide() { KtApp::MessageBoxA(unsigned(LvPlannerDwg::kMsgInsideEdgingTooWide), kBoxOk, 0); }

// The outline of an ellipse as count points (closed: count points around,
// open: from its start to its end angle).
std::vector<KtGePoint3d> EllipsePoints(const KtDbEllipse& ellipse, unsigned count, bool closed)
{
    std::vector<KtGePoint3d> points;
    // Also keeps the open case below from dividing by zero steps.
    if (count < 2)
        return points;
    const KtGePoint3d c = ellipse.center();
    const AcGeVector3d major = ellipse.majorAxis();
    const AcGeVector3d minor = ellipse.minorAxis();
    const double start = double(ellipse.startAngle());
    // An arc whose end angle is not beyond its start runs through zero: from 270 to 90 degrees the
    // difference is -180, and adding a full turn gives a sweep of 180.
    double sweep = double(ellipse.endAngle()) - start;
    if (closed)
        sweep = 2 * M_PI;
    else if (sweep <= 0)
        sweep += 2 * M_PI;
    // A closed outline leaves out the point that would repeat the first, so 96 points lie 3.75
    // degrees apart. An open one has one step fewer than points, which puts the last point exactly
    // on the end angle.
    const unsigned steps = closed ? count : count - 1;
    for (unsigned i = 0; i < count; ++i) {
        const double t = start + sweep * double(i) / double(steps);
        // The angle is the ellipse's parameter, measured from the major axis. Because the axes are
        // used as vectors, a rotated ellipse needs no further turning.
        points.emplace_back(c.x + major.x * std::cos(t) + minor.x * std::sin(t),
            c.y + major.y * std::cos(t) + minor.y * std::sin(t), c.z);
    }
    return points;
}

} // namespace

// ---- Inside edging ---------------------------------------------------------------------

void LvPlannerDwg::InsetPaverForEdging(KtDbEntity* entity, double w)
{
    if (!m_paverEdge || IsZeroWidth(w) || !std::isfinite(w) || !m_edgingInside)
        return;
    if (!LvPoly::IsValid(entity))
        return;
    if (entity->Type() == KtDbEllipse::kType) {
        auto* ellipse = static_cast<KtDbEllipse*>(entity);
        const double major = ellipse->majorRadius() - w;
        const double minor = ellipse->minorRadius() - w;
        // Negated comparisons refuse NaN as well. With radii 5 and 1 and a width of 1 the minor
        // radius would be 0, so the ellipse keeps its size and the message is shown.
        if (!(major >= Hv::kEpsilonFloat) || !(minor >= Hv::kEpsilonFloat)) {
            ShowInsideEdgingTooWide();
            return;
        }
        ellipse->setRadii(major, minor);
        return;
    }
    auto* poly = dynamic_cast<KtDbPoly*>(entity);
    Ring outline;
    if (!poly || !ReadRing(*poly, outline))
        return;
    // Inward: to the right of a clockwise outline's edges.
    const double d = poly->isClockwise() ? w : -w;
    Ring inset;
    // An inset that fails or turns the area inside out keeps the outline, as
    // an ellipse too narrow for the edging does.
    if (!Offset(outline, d, inset) || (outline.closed() && !IsSoundInset(outline, inset))) {
        ShowInsideEdgingTooWide();
        return;
    }
    // The outline's own flags are kept so that the offset cannot change whether the poly is
    // closed. Vertex data survives only if both rings have it.
    inset.flags = outline.flags;
    if (outline.vertices.empty() || inset.vertices.empty()) {
        inset.flags &= ~KtGePoly::kHasVertexData;
        inset.vertices.clear();
    }
    const KtGePoly record = inset.record();
    poly->BeginChange(nullptr);
    const KtStatus status = poly->SetPOLY(record);
    // The change is closed before the status is looked at, so a refused geometry does not leave
    // the poly in an open change.
    poly->EndChange();
    if (status != KT_STATUS_OK)
        ShowInsideEdgingTooWide();
}

// ---- The band and its soldier course ---------------------------------------------------------

void LvPlannerDwg::AddPaverEdging(KtDbEntity* entity, double w)
{
    if (!m_paverEdge || IsZeroWidth(w) || !std::isfinite(w) || !LvPoly::IsValid(entity))
        return;
    KtProperty p = entity->Property();
    p.SetPattern(0, 0);

    // Owns the straight-edged copy made for an ellipse or a curve. boundary only points at it or
    // at the entity itself, so it must live until the band is built.
    std::unique_ptr<KtDbPoly> temporary;
    KtDbPoly* boundary = nullptr;
    if (entity->Type() == KtDbEllipse::kType) {
        const auto* ellipse = static_cast<const KtDbEllipse*>(entity);
        // Without a drawing setting, 36 segments are used; 36 * 8 / 3 in whole numbers gives 96
        // points.
        const unsigned segments = EllipseSegments() ? EllipseSegments() : 36;
        const bool closed = ellipse->isClosed() != 0;
        std::vector<KtGePoint3d> points = EllipsePoints(*ellipse, segments * 8 / 3, closed);
        KtGePoly record;
        record.m_flags = closed ? KtGePoly::kClosed : 0;
        record.m_count = uint32_t(points.size());
        record.m_points = points.data();
        temporary = std::make_unique<KtDbPoly>();
        temporary->SetProperty(p);
        if (points.size() < 2 || temporary->SetPOLY(record) != KT_STATUS_OK)
            return;
        boundary = temporary.get();
    } else {
        auto* poly = dynamic_cast<KtDbPoly*>(entity);
        if (!poly)
            return;
        if (poly->PolyType() == KtDbPoly::kTypeCurve) {
            uint32_t count = 0;
            const KtGePoint3d* curve = poly->GetCurvePts(0.0, count);
            if (!curve || count < 2)
                return;
            // Copied because the points are edited below, and the curve's own array must stay
            // untouched.
            std::vector<KtGePoint3d> points(curve, curve + count);
            KtGePoly record;
            record.m_flags = 0;
            if (poly->IsClosed()) {
                // The closed flag supplies the edge back to the start, so the last curve point is
                // dropped.
                points.pop_back();
                record.m_flags = KtGePoly::kClosed;
            }
            record.m_count = uint32_t(points.size());
            record.m_points = points.data();
            temporary = std::make_unique<KtDbPoly>();
            temporary->SetProperty(p);
            if (temporary->SetPOLY(record) != KT_STATUS_OK)
                return;
            boundary = temporary.get();
        } else {
            boundary = poly;
        }
    }

    Ring ring;
    if (!ReadRing(*boundary, ring) || ring.points.size() < 2)
        return;
    // Outward from the boundary: +w is outward for a counter-clockwise one.
    const double x = boundary->isClockwise() ? -w : w;
    // Passing half of x as the second distance places the lines between the boundary and the
    // band's far edge, with x carrying the side.
    if (m_soldierSides != 0)
        AddSoldierCourse(boundary, x, x / 2, m_soldierSides);

    p.SetPattern(0, 0);
    if (Layers())
        p.SetLayer(Layers()->Handle(LvLayers::kEdging));
    Ring grown;
    if (!Offset(ring, x, grown))
        return;
    // Both records point into ring and grown, which therefore have to outlive the call that builds
    // the band.
    const KtGePoly first = ring.record();
    const KtGePoly second = grown.record();
    AddBand(MakeBandPoly(p, first, second));
}

void LvPlannerDwg::AddEdgingAlong(KtDbEntity* edge, const KtGePoly& geometry, double w)
{
    // Here w is taken as it comes: positive lies to the right of the geometry's edges, with no
    // test of the winding. The edge entity serves the soldier course, while the band follows the
    // geometry.
    if (IsZeroWidth(w) || !std::isfinite(w) || !edge)
        return;
    if (m_soldierSides != 0)
        AddSoldierCourse(edge, w, w / 2, m_soldierSides);
    KtProperty p(this);
    p.SetPattern(0, 0);
    if (Layers())
        p.SetLayer(Layers()->Handle(LvLayers::kEdging));
    Ring ring;
    // The offset needs a Ring, and copying also rejects empty or non-finite geometry.
    if (!CopyRing(geometry, ring))
        return;
    Ring moved;
    if (!Offset(ring, w, moved))
        return;
    const KtGePoly first = ring.record();
    const KtGePoly second = moved.record();
    AddBand(MakeBandPoly(p, first, second));
}

void LvPlannerDwg::AddBand(KtDbPoly* band)
{
    // Takes ownership of the band: it goes to the drawing, or is deleted when there is no host.
    // Null, as MakeBandPoly may return, is simply ignored.
    if (!band)
        return;
    KtDbDrawing* host = EntityHost();
    if (!host) {
        delete band;
        return;
    }
    band->AddToDwg(host, nullptr, 0);
    SetPolyGroup2(band);
    KtGripsClear(this);
    if (KtDbEntities* entities = Entities()) {
        if (KtAutoSelect* autoSelect = entities->GetAutoSelectObject())
            autoSelect->Append(band);
        entities->Paint(band, nullptr, 1);
    }
}

KtDbEntity* LvPlannerDwg::AddSoldierCourse(KtDbEntity* entity, double a, double b, int /*sides*/)
{
    const double d = m_soldierCourseDistance;
    // A distance that is no positive number lays no line.
    if (!(d > 0) || !std::isfinite(d) || !std::isfinite(a) || !std::isfinite(b))
        return nullptr;
    auto* poly = dynamic_cast<KtDbPoly*>(entity);
    Ring ring;
    if (!poly || !ReadRing(*poly, ring) || ring.points.size() < 2)
        return nullptr;
    const std::vector<KtGePoint3d>& P = ring.points;
    const size_t n = P.size();
    const bool closed = ring.closed();
    const size_t segments = closed ? n : n - 1;

    // Refused before anything is made when the course would be too long.
    double length = 0;
    for (size_t i = 0; i < segments; ++i) {
        const KtGePoint3d& s = P[i];
        const KtGePoint3d& e = P[(i + 1) % n];
        length += std::hypot(e.x - s.x, e.y - s.y);
    }
    // Limits the number of lines by comparing the length over the distance with kMaxSoldierLines.
    // Testing before the group exists means a refusal leaves nothing behind in the drawing.
    if (!std::isfinite(length) || length / d > kMaxSoldierLines)
        return nullptr;

    KtDbDrawing* host = EntityHost();
    if (!host)
        return nullptr;
    KtProperty q = poly->Property();
    q.SetHighlight(false);
    auto* group = new KtDbGroup;
    group->SetProperty(q);
    group->AddToDwg(host, nullptr, 0);
    // Lines go into the group's list, so the course is selected as one object.
    KtDbList* list = group->GetEntList();

    // Ends of each line, measured along the left-hand perpendicular. With a = 6 and b = 3 they are
    // 0 and -6: from the outline to 6 on its right, the same side to which Offset moves a positive
    // distance. With a = -6 and b = -3 they are 0 and 6, on the left.
    const double s1 = a * 0.5 - b;
    const double s2 = -a * 0.5 - b;
    // Distance walked since the last line, carried round corners to keep the spacing even. With d
    // = 4 and two segments of 10, the first gets lines at 4 and 8 and carries 2; the second gets
    // them at 2, 6 and 10 and carries 0. The outline's start gets no line of its own.
    double carry = 0;
    for (size_t i = 0; i < segments; ++i) {
        const KtGePoint3d& from = P[i];
        const KtGePoint3d& to = P[(i + 1) % n];
        const double vx = to.x - from.x;
        const double vy = to.y - from.y;
        const double L = std::hypot(vx, vy);
        // A segment without length has no direction to divide out. Skipping it leaves carry as it
        // was.
        if (!(L > 0)) {
            continue;
        }
        const double ux = vx / L;
        const double uy = vy / L;
        double sx = from.x + ux * (d - carry);
        double sy = from.y + uy * (d - carry);
        const double count = std::trunc((L + carry) / d);
        // Must be updated before short segments are skipped: with d = 4 and carry 2, a segment of
        // 1 gets no line but raises carry to 3.
        carry = L - count * d + carry;
        if (count <= 0)
            continue;
        // The perpendicular: u turned a quarter turn counter-clockwise.
        const double nx = -uy;
        const double ny = ux;
        // The counter is a double to match count, which trunc returns as one; the length check
        // above keeps it small enough to count exactly.
        for (double j = 0; j < count; ++j) {
            const KtGePoint3d start(sx + nx * s1, sy + ny * s1, from.z);
            const KtGePoint3d end(sx + nx * s2, sy + ny * s2, from.z);
            auto* line = new KtDbLine(start, end, &q);
            line->AddToDwg(host, list, 0);
            sx += ux * d;
            sy += uy * d;
        }
    }
    // Selection and repaint are asked for once, after the last line, instead of per line.
    if (KtDbEntities* entities = Entities())
        if (KtAutoSelect* autoSelect = entities->GetAutoSelectObject())
            autoSelect->Append(group);
    if (App())
        App()->PostCommand(kCmdInvalidateView, kCmdPosted, kPostToMainFrame);
    return group;
}

KtDbPoly* LvPlannerDwg::MakeBandPoly(const KtProperty& property, const KtGePoly& first, const KtGePoly& second)
{
    if (!first.m_points || !second.m_points || first.m_count < 2 || second.m_count < 2)
        return nullptr;
    KtMakePoly maker(32);
    const KtGeVertex plain;
    const KtGeVertex hidden(KtGeVertex::kHidden);
    const uint32_t n1 = first.m_count;
    const uint32_t n2 = second.m_count;
    // Two closed rings become one outline: round the first, across to the second, round that one
    // in reverse and back across. The reverse direction leaves the space between them as the
    // filled area. Two squares give 4 + 1 + 1 + 3 + 1 = 10 points.
    if (first.isClosed() && second.isClosed()) {
        maker.open(nullptr, KtGePoly::kClosed | KtGePoly::kHasVertexData, &property, 1);
        for (uint32_t i = 0; i < n1; ++i)
            maker.add(first.m_points[i], plain);
        // Repeats the start to finish the first ring. Hidden applies to the edge leaving this
        // point, the crossing to the second ring.
        maker.add(first.m_points[0], hidden);
        maker.add(second.m_points[0], plain);
        // Stops at 1 because point 0 is added separately, hidden, so that the closing edge back to
        // the first ring does not show.
        for (uint32_t i = n2 - 1; i >= 1; --i)
            maker.add(second.m_points[i], plain);
        maker.add(second.m_points[0], hidden);
    } else {
        // Open lines need no hidden edges: the joins at both ends are the band's visible short
        // sides. Two lines of 3 points give a closed outline of 6.
        maker.open(nullptr, KtGePoly::kClosed, &property, 1);
        for (uint32_t i = 0; i < n1; ++i)
            maker.add(first.m_points[i]);
        // The decrement inside the test lets an unsigned index reach 0 and still stop.
        for (uint32_t i = n2; i-- > 0;)
            maker.add(second.m_points[i]);
    }
    // Gives null when the maker yields no poly; the caller then owns whatever is returned.
    return dynamic_cast<KtDbPoly*>(maker.close());
}

// ---- Paved half widths of a path ------------------------------------------------------------

double LvPlannerDwg::RightHalfWidth() const
{
    double half = PlannerValue(kPathWidth) * 0.5;
    // Inside edging takes its width out of the paving. Sides 1 and 3 count for the right: a path
    // 48 wide with edging of 4 gives 24 - 4 = 20, and other values leave 24.
    if (m_paverEdge && m_edgingInside && (m_soldierSides == 1 || m_soldierSides == 3))
        half -= PlannerValue(kPathEdgingWidth);
    return half;
}

double LvPlannerDwg::LeftHalfWidth() const
{
    double half = PlannerValue(kPathWidth) * 0.5;
    // The left side is reduced for 1 and 2, so 1 narrows both halves while 2 and 3 narrow one
    // each.
    if (m_paverEdge && m_edgingInside && (m_soldierSides == 1 || m_soldierSides == 2))
        half -= PlannerValue(kPathEdgingWidth);
    return half;
}
