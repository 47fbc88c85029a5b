// The polyline builder. The vertex limit is read from the settings when the
// builder is made and at every open (a poly in progress keeps the limit it
// started with); points and vertex records always have the same count.
#include "core/geomops/KtMakePoly.h"

#include <cmath>
#include <vector>

#include "core/geomops/CAD_EntDefaultProperty.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/KtPolyEmitter.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/ge/AcGeTol.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGeMatrix.h"

namespace {

// Collects points and vertex records in two parallel arrays and hands them to the current polyline
// emitter as finished polys. A run begins with open, which resets the state; the curve methods
// turn their shapes into vertices, mostly through add, and close emits what is held. When the
// vertex limit is reached, overflow emits the poly so far and seeds the next one with the carried
// points. The helpers at the top work out the biarcs with which elliptical arcs are approximated.
constexpr double kTwoPi = KtGeAngle::kTwoPi;
constexpr double kPi = KtGeAngle::kPi;
// Widths and bulges below this are stored as exactly 0.
constexpr double kVertexZero = 1e-6;
// Below this a biarc's tangent counts as along its chord.
constexpr double kBiarcTol = 1e-10;
// The fewest points a poly can be built of at the limit: the closed fan's
// two carried points and one more.
constexpr unsigned kFewestLimit = 3;
// The entity type of a new open poly, for its default properties.
constexpr std::int32_t kTypePolyline = 4;

bool finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// A bulge of 5e-7 becomes 0, so such a segment is stored as straight.
double cleaned(double v) { return std::fabs(v) < kVertexZero ? 0.0 : v; }

struct V2 {
    double x = 0.0;
    double y = 0.0;
};
V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator*(V2 a, double k) { return {a.x * k, a.y * k}; }
double cross(V2 a, V2 b) { return a.x * b.y - a.y * b.x; }
double dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
double len(V2 a) { return std::sqrt(dot(a, a)); }
V2 unit(V2 a)
{
    // A zero vector is returned as it is, which avoids a division by zero for coincident points or
    // a missing tangent.
    double l = len(a);
    return l > 0.0 ? a * (1.0 / l) : a;
}

// The tangent of half the angle between a tangent and a chord, from their
// cross and dot products: a quarter of the arc's included angle.
double halfAngleTan(double s, double k)
{
    // With s and k as L sin(a) and L cos(a), s / (k + L) is tan(a / 2), so the lengths of the two
    // vectors cancel and need not be 1. For s = 1 and k = 0 the result is 1, a semicircle.
    double h = std::sqrt(s * s + k * k);
    double d = k + h;
    // The denominator vanishes when the vectors have no length or point in opposite directions; 0,
    // a straight segment, is answered instead of dividing.
    if (std::fabs(s) * 1e-30 >= d)
        return 0.0;
    return s / d;
}

// Where the lines p + u t and q + w t meet; false when parallel.
bool meet(V2 p, V2 u, V2 q, V2 w, V2& at)
{
    // Crossing both sides of the line equation with w removes the second unknown. For p = (0, 0),
    // u = (1, 0), q = (2, -1) and w = (0, 1), c is 1 and t is 2, so the lines meet at (2, 0).
    double c = cross(u, w);
    if (std::fabs(c) < kBiarcTol)
        return false;
    double t = cross(q - p, w) / c;
    at = p + u * t;
    return true;
}

// The joint of the biarc from p0 (tangent t0) to p1 (tangent t1) and the
// bulges of its two arcs.
void biarc(V2 p0, V2 tan0, V2 p1, V2 tan1, V2& joint, double& b1, double& b2)
{
    V2 c = unit(p1 - p0);
    V2 t0 = unit(tan0);
    V2 t1 = unit(tan1);
    // The signs of d0 and d1 tell on which side of the chord each tangent lies, and that selects
    // the construction of the joint.
    double d0 = cross(t0, c);
    double d1 = cross(t1, c);
    // Opposite signs mean a curve that bends one way. The joint is where the bisectors between
    // each tangent and the chord meet. For the unit quarter circle from (1, 0) to (0, 1) that is
    // (0.7071, 0.7071), on the circle itself, and both bulges are about 0.1989.
    if (d0 * d1 < 0.0 && std::fabs(d0) > kBiarcTol && std::fabs(d1) > kBiarcTol) {
        if (!meet(p0, t0 + c, p1, c + t1, joint))
            joint = p0;
    } else if (std::fabs(d0) < kBiarcTol || std::fabs(d1) < kBiarcTol) {
        // With a tangent along the chord the joint falls on the start, so the first arc has no
        // length and bulge 0, and the second spans the whole chord.
        joint = p0;
    } else {
        // Here both tangents lie on the same side of the chord, so the curve has to change its
        // bend between the ends.
        V2 crossing;
        if (meet(p0, tan0, p1, tan1, crossing)) {
            V2 v = unit(t0 + t1);
            if (cross(t0, t1) * d0 < 0.0)
                v = v * -1.0;
            // The joint lies on the bisector through the crossing, at the geometric mean of the
            // distances to the two ends: distances 1 and 4 put it 2 away. The direction was
            // flipped above where the turn between the tangents and d0 disagree in sign.
            joint = crossing + v * std::sqrt(len(crossing - p0) * len(crossing - p1));
        } else {
            // Parallel tangents have no crossing, so the joint is the middle of the chord.
            joint = (p0 + p1) * 0.5;
        }
    }
    V2 a = joint - p0;
    V2 h = p1 - joint;
    // The first arc is measured from its start tangent to its chord, the second from its chord to
    // its end tangent. The swapped order in the second cross product keeps the sign of the bulge
    // right.
    b1 = halfAngleTan(cross(tan0, a), dot(tan0, a));
    b2 = halfAngleTan(cross(h, tan1), dot(tan1, h));
}

// A free-standing poly of the header with the property, through poly;
// false, nothing left behind, when the emitter refuses it.
bool newFreePoly(KtPolyEmitter& emitter, const KtGePoly& header, const KtProperty& property, KtDbEntity*& poly)
{
    // The emitter may have set poly even though it reports a failure, so a partial one is deleted
    // and the pointer cleared.
    if (emitter.NewPoly(header, poly) != KT_STATUS_OK) {
        if (poly)
            emitter.DeletePoly(poly);
        poly = nullptr;
        return false;
    }
    emitter.SetProperty(poly, property);
    return true;
}

} // namespace

// A growth step of zero or less is replaced by 32.
KtMakePoly::KtMakePoly(int growBy) : m_growBy(growBy > 0 ? growBy : 32), m_limit(readLimit()) {}

void KtMakePoly::open(KtPolyDrawing* drawing, unsigned flags, const KtProperty* property, int keepPattern)
{
    m_drawing = drawing;
    // The header, thickness and normal go back to their defaults here, so setWidth, setThickness
    // and setNormal take effect only when called after open.
    m_header = KtGePoly();
    m_header.m_flags = flags;
    m_thickness = 0.0;
    m_normal = AcGeVector3d(0.0, 0.0, 1.0);
    // Emptied with the growth step kept.
    m_points.SetSize(0, m_growBy);
    m_vertices.SetSize(0, m_growBy);
    m_firstPending = true;
    m_limit = readLimit();
    // Without a drawing nothing can supply the properties or the pattern.
    m_usable = drawing != nullptr || (property != nullptr && keepPattern != 0);
    if (!m_usable)
        return;
    if (property)
        m_property = *property;
    else {
        m_property = KtProperty();
        // The drawing cannot be null here: without a property, m_usable is true only with a
        // drawing. The pattern lookup below rests on the same test.
        CAD_EntDefaultProperty(drawing->WalkDrawing(), kTypePolyline, 0, 0, &m_property, nullptr);
    }
    if (keepPattern == 0) {
        std::int32_t method = drawing->PatternMethod();
        std::int32_t value = 0;
        switch (method) {
        case kPatternSolid: value = drawing->FillColor(); break;
        case kPatternHatch: value = drawing->HatchStyle(); break;
        case kPatternGradient: value = drawing->FillGradient(); break;
        // Another method is stored as 0 with value 0, so no value is kept that has no matching
        // variable.
        default: method = 0; break;
        }
        m_property.SetPattern(method, value);
    }
}

unsigned KtMakePoly::readLimit()
{
    // Compared while still signed; a negative setting converted first would turn into a huge limit
    // instead of the smallest one.
    std::int32_t n = KtIni::GetIndex(kMaxVertices);
    return n < static_cast<std::int32_t>(kFewestLimit) ? kFewestLimit : static_cast<unsigned>(n);
}

void KtMakePoly::finishPoly(KtDbEntity* poly) const
{
    // Callers pass on whatever emission gave them, including null. Thickness and normal are
    // applied here because neither the header nor the property argument is given them.
    if (!poly)
        return;
    KtPolyEmitter& emitter = KtPolyEmitterCurrent();
    emitter.SetThickness(poly, m_thickness);
    emitter.SetNormal(poly, m_normal);
}

KtDbEntity* KtMakePoly::add(const KtGePoint3d& point) { return add(point, KtGeVertex()); }

KtDbEntity* KtMakePoly::add(const KtGePoint3d& point, const KtGeVertex& given)
{
    // A point that is no number would spoil every poly it lands in.
    if (!m_usable || !finite(point))
        return nullptr;
    KtGeVertex vertex = given;
    vertex.startWidth = cleaned(vertex.startWidth);
    vertex.endWidth = cleaned(vertex.endWidth);
    vertex.bulge = cleaned(vertex.bulge);
    // The run's first point is kept apart from the arrays because a closed run needs it again
    // after each overflow has emptied them.
    if (m_firstPending) {
        m_firstPoint = point;
        m_firstVertex = vertex;
        // A loop header is kept even if it repeats the last point, since dropping it would join
        // two loops. For another repeated point the whole record is dropped, widths and bulge
        // included.
        m_firstPending = false;
    } else if (!vertex.isLoopHeader() && !m_points.IsEmpty()
        && point.IsEqualTo(m_points[m_points.GetSize() - 1], KtGe::m_tol)) {
        return nullptr;
    }
    KtDbEntity* emitted = nullptr;
    // The full poly is emitted before the new point goes in. With a limit of 5 an open run emits
    // at the sixth point, restarts from the fifth and then takes the sixth. If emission is refused
    // the point is still stored, and the next add tries again.
    if (getSize() >= m_limit) {
        emitted = overflow();
        finishPoly(emitted);
    }
    m_points.Add(point);
    m_vertices.Add(vertex);
    return emitted;
}

KtDbEntity* KtMakePoly::add(const KtGePoint3dArray& points)
{
    for (int i = 0; i < points.GetSize(); ++i)
        add(points[i]);
    return nullptr;
}

KtDbEntity* KtMakePoly::addReversed(const KtGePoint3dArray& points)
{
    // The index is signed so that the loop can end below 0; an empty array starts at -1 and adds
    // nothing.
    for (int i = points.GetSize() - 1; i >= 0; --i)
        add(points[i]);
    return nullptr;
}

void KtMakePoly::setAt(unsigned index, const KtGePoint3d& point)
{
    // An index past the end is ignored, so setAt replaces points but cannot append them.
    if (index < getSize())
        m_points[static_cast<int>(index)] = point;
}

void KtMakePoly::setAt(unsigned index, const KtGePoint3d& point, const KtGeVertex& vertex)
{
    if (index >= getSize())
        return;
    m_points[static_cast<int>(index)] = point;
    m_vertices[static_cast<int>(index)] = vertex;
}

KtDbEntity* KtMakePoly::overflowForCurve(unsigned count)
{
    // Emits ahead of a curve so that it need not be split halfway. With a limit of 100 and 90
    // points held, 9 more still fit but 10 cause an emission. The sum is taken in a wider type so
    // that a large count cannot wrap.
    if (static_cast<unsigned long long>(getSize()) + count < m_limit)
        return nullptr;
    KtDbEntity* emitted = overflow();
    finishPoly(emitted);
    return emitted;
}

KtDbEntity* KtMakePoly::addBezier(const KtGePoint3d& p0, const KtGePoint3d& p1, const KtGePoint3d& p2,
    const KtGePoint3d& p3, unsigned count, double width, unsigned long vertexFlags)
{
    // The scratch array holds count points: beyond the limit it is not had.
    if (!m_usable || count < 2 || count > m_limit)
        return nullptr;
    KtDbEntity* emitted = overflowForCurve(count);
    const KtGeVertex vertex(width, width, 0.0, static_cast<uint32_t>(vertexFlags));
    std::vector<KtGePoint3d> scratch(count);
    // A poly may already have been emitted above, so it is answered even when the curve itself
    // fails.
    if (!KtGe::MakeBezier(p0, p1, p2, p3, scratch.data(), static_cast<int>(count)))
        return emitted;
    // Width and flags matter only in a poly with vertex records; otherwise the points go in with a
    // default record, which keeps the two arrays the same length.
    const bool withVertex = (m_header.m_flags & KtGePoly::kHasVertexData) != 0;
    for (const KtGePoint3d& p : scratch) {
        if (withVertex)
            add(p, vertex);
        else
            add(p);
    }
    return emitted;
}

KtDbEntity* KtMakePoly::addArc(const KtGeCircArc2d& arc, unsigned count, double width, unsigned long vertexFlags)
{
    if (!m_usable)
        return nullptr;
    KtDbEntity* emitted = overflowForCurve(count);
    KtGePoint3d start;
    KtGePoint3d end;
    double bulge = 0.0;
    if (!CAD_GeoArcToBulge(arc, &start, &end, &bulge) || !std::isfinite(bulge))
        return emitted;
    const uint32_t flags = static_cast<uint32_t>(vertexFlags);
    // A bulge belongs to the vertex where its segment starts, so the start carries it and the end
    // gets 0.
    if (m_points.IsEmpty()) {
        add(start, KtGeVertex(width, width, bulge, flags));
        add(end, KtGeVertex(width, width, 0.0, flags));
        return emitted;
    }
    // Taken after the overflow test, which may have emptied the arrays and left only the carried
    // points.
    const int last = m_points.GetSize() - 1;
    if (m_points[last].isEqualTo(end, AcGeContext::gTol)) {
        // The arc runs backwards from the current last point.
        m_vertices[last].bulge = cleaned(-bulge);
        add(start, KtGeVertex(width, width, 0.0, flags));
    } else {
        // The arc's start is not compared: the bulge is put on the segment from the current last
        // point to end, whose widths stay as they were.
        m_vertices[last].bulge = cleaned(bulge);
        add(end, KtGeVertex(width, width, 0.0, flags));
    }
    return emitted;
}

KtDbEntity* KtMakePoly::addArcAsVertices(const KtGeCircArc2d& arc, unsigned count, double, unsigned long)
{
    // A count of 0 would divide by zero in the step below.
    if (!m_usable || count == 0 || count > m_limit)
        return nullptr;
    const double step = double(arc.IncludedAng()) / count;
    const KtGePoint2d& c = arc.Center();
    // Counting from 1 leaves out the start point. A 90 degree arc with count 3 adds points at 30,
    // 60 and 90 degrees.
    for (unsigned k = 1; k <= count; ++k) {
        double a = double(arc.StartAng()) + k * step;
        add(KtGePoint3d(c.x + arc.Radius() * std::cos(a), c.y + arc.Radius() * std::sin(a), 0.0));
    }
    return nullptr;
}

KtDbEntity* KtMakePoly::addEllipticalArc(const KtGePoint3d& centre, const KtGePoint3d& majorEnd, double ratio,
    const KtGeAngle& start, const KtGeAngle& end, unsigned count, double width, unsigned long vertexFlags)
{
    // Written as a negated comparison so that a NaN ratio is refused together with zero and
    // negative ones.
    if (!m_usable || !finite(centre) || !finite(majorEnd) || !(ratio > 0.0) || !std::isfinite(ratio)
        || !std::isfinite(double(start)) || !std::isfinite(double(end)))
        return nullptr;
    AcGeVector3d major(majorEnd.x - centre.x, majorEnd.y - centre.y, 0.0);
    const double majorRadius = major.length();
    // The biarcs square lengths: radii whose square is no number give no curve.
    if (!(majorRadius >= kVertexZero) || !std::isfinite(majorRadius * majorRadius)
        || !(majorRadius * ratio >= kVertexZero))
        return nullptr;
    KtDbEntity* emitted = overflowForCurve(count);
    KtGeVertex vertex(width, width, 0.0, static_cast<uint32_t>(vertexFlags));

    AcGeVector3d unitMajor = major / majorRadius;
    KtGeEllipArc3d ellipse(KtGePoint3d(centre.x, centre.y, 0.0), unitMajor, unitMajor.perpVector(), majorRadius,
        majorRadius * ratio, double(start), double(end));
    const double r = ellipse.minorRadius();
    const double bigR = ellipse.majorRadius();
    const double phi = ellipse.majorAngle();
    const AcGePoint3d c = ellipse.center();
    const double s = ellipse.startAngle();
    const double e = ellipse.endAngle();
    const bool full = KtGeAngle(e - s) == KtGeAngle(kTwoPi);

    double span = full ? kTwoPi : e - s;
    // An arc that passes the zero direction has its end below its start; a full turn makes the
    // span positive. From 270 to 90 degrees the span becomes 180.
    if (!full && e < s)
        span += kTwoPi;
    // One biarc is used for about 45 degrees, rounded to the nearest number: a full ellipse gets 8
    // and a quarter gets 2.
    int pieces = static_cast<int>(span / kPi * 4.0 + 0.5);
    if (pieces < 1)
        pieces = 1;
    const double delta = span / pieces;
    // Raised after delta was fixed, so the step is unchanged and the extra pass only adds the end
    // point. A full ellipse does not repeat its start and needs a closed poly to join up.
    if (!full)
        ++pieces;

    const double cp = std::cos(phi);
    const double sp = std::sin(phi);
    auto pointAt = [&](double t) -> V2 {
        return {c.x + bigR * cp * std::cos(t) - r * sp * std::sin(t), c.y + bigR * sp * std::cos(t) + r * cp * std::sin(t)};
    };
    // The derivative of pointAt by t. Its length varies along the ellipse, which the bulge formula
    // tolerates.
    auto tangentAt = [&](double t) -> V2 {
        return {-bigR * cp * std::sin(t) - r * sp * std::cos(t), -bigR * sp * std::sin(t) + r * cp * std::cos(t)};
    };
    double t = s;
    for (int i = 1; i <= pieces; ++i, t += delta) {
        V2 joint;
        double b1 = 0.0;
        double b2 = 0.0;
        V2 p = pointAt(t);
        biarc(p, tangentAt(t), pointAt(t + delta), tangentAt(t + delta), joint, b1, b2);
        KtGePoint3d here(p.x, p.y, 0.0);
        // add does not report a dropped point, so the size is compared before and after.
        const unsigned before = getSize();
        add(here, KtGeVertex(vertex).setBulge(b1));
        // The curve continues from a last point it repeats: that vertex
        // starts the first arc, else the arc would be drawn as a chord.
        if (getSize() == before && before > 0)
            m_vertices[static_cast<int>(before) - 1].bulge = cleaned(b1);
        // The extra pass of an open arc stops before its joint, which would lie beyond the end of
        // the curve.
        if (!full && i == pieces)
            break;
        add(KtGePoint3d(joint.x, joint.y, 0.0), KtGeVertex(vertex).setBulge(b2));
    }
    return emitted;
}

void KtMakePoly::abort()
{
    // Only the collected vertices go; header, property and the saved first point stay as they are
    // until the next open.
    m_points.RemoveAll();
    m_vertices.RemoveAll();
}

void KtMakePoly::fillHeader()
{
    // The header borrows the arrays' storage, so it must be filled again right before each
    // emission; an add in between may move the data.
    m_header.m_count = getSize();
    m_header.m_points = m_points.GetData();
    m_header.m_vertices = (m_header.m_flags & KtGePoly::kHasVertexData) ? m_vertices.GetData() : nullptr;
}

KtDbEntity* KtMakePoly::overflow()
{
    if (m_points.IsEmpty())
        return nullptr;
    fillHeader();
    KtPolyEmitter& emitter = KtPolyEmitterCurrent();
    KtDbEntity* poly = nullptr;
    if (m_drawing) {
        KtStatus status = emitter.EntAddPoly(m_drawing, m_header, m_property, poly);
        // Refused for want of memory: keep everything and try at the next add.
        if (KtStatusFlags(status) & CADMSG_ERROR)
            return nullptr;
    } else {
        if (!newFreePoly(emitter, m_header, m_property, poly))
            return nullptr;
    }
    // Copied before the arrays are emptied. A closed run restarts with its first and last points:
    // with a limit of 4, points 0 to 5 come out as 0, 1, 2, 3 and then 0, 3, 4, 5. Thickness and
    // normal are left to the caller, through finishPoly.
    const KtGePoint3d last = m_points[m_points.GetSize() - 1];
    const KtGeVertex lastVertex = m_vertices[m_vertices.GetSize() - 1];
    m_points.RemoveAll();
    m_vertices.RemoveAll();
    if (m_header.m_flags & KtGePoly::kClosed) {
        m_points.Add(m_firstPoint);
        m_vertices.Add(m_firstVertex);
    }
    m_points.Add(last);
    m_vertices.Add(lastVertex);
    return poly;
}

KtDbEntity* KtMakePoly::close()
{
    if (!m_usable || getSize() < 2)
        return nullptr;
    fillHeader();
    // A closed poly draws its closing segment itself, so a last point that repeats the first of
    // its loop would add a segment of no length. A square given with five points is emitted with
    // four. Only the header's count shrinks; the arrays keep the point.
    if (m_header.m_count > 2 && (m_header.m_flags & KtGePoly::kClosed)) {
        const int last = static_cast<int>(m_header.m_count) - 1;
        const int first = m_header.findNextVertex(last);
        if (first >= 0 && first < last && m_points[last].IsEqualTo(m_points[first], KtGe::m_tol))
            --m_header.m_count;
    }
    KtPolyEmitter& emitter = KtPolyEmitterCurrent();
    KtDbEntity* poly = nullptr;
    if (m_drawing) {
        // The status is not examined: poly starts as null, and finishPoly accepts null.
        emitter.EntAddPoly(m_drawing, m_header, m_property, poly);
    } else {
        if (!newFreePoly(emitter, m_header, m_property, poly))
            return nullptr;
    }
    finishPoly(poly);
    return poly;
}

KtGePoint3d KtMakePoly::getPoint(unsigned index) const
{
    // An index out of range answers the origin, which cannot be told from a real point there, so
    // callers should compare with getSize first.
    return index < getSize() ? m_points[static_cast<int>(index)] : KtGePoint3d(0.0, 0.0, 0.0);
}

KtGeVertex KtMakePoly::getVertex(unsigned index) const
{
    return index < getSize() ? m_vertices[static_cast<int>(index)] : KtGeVertex();
}

int KtMakePoly::transformBy(const KtGeMatrix3d& m)
{
    for (int i = 0; i < m_points.GetSize(); ++i)
        m_points[i] = m * m_points[i];
    return 1;
}
