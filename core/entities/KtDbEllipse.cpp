/*
 * Keeps an ellipse or elliptical arc as centre, major axis vector, radius ratio, unit normal, two
 * angles and a thickness. The minor axis is not stored but worked out from the normal, the major
 * axis and the ratio. Drawing, hit tests, region tests, grips and inquiry first build a
 * geometry-library arc with get(), which turns the stored angles into curve parameters, and set()
 * makes the way back. Setters wrap their writes in a KtEntityChange and, where they touch the axis
 * or the angles, restore the rules that the axis lies in the plane and the end follows the start.
 * The extent is cached and recomputed when it is marked dirty.
 */
#include "core/entities/KtDbEllipse.h"

#include <cmath>

#include "core/entities/CAD_Region.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGePointArray.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeTurns.h"
#include "core/entities/CAD_Hit.h"
#include "core/entities/KtHit.h"

using namespace kt_curves;

const KtDbClass KtDbEllipse::classKtDbEllipse{"KtDbEllipse", KtDbEllipse::kType, &KtDbEllipse::CreateObject};

namespace {

const KtDbClassRegistration registration(KtDbEllipse::classKtDbEllipse);

constexpr double kTwoPi = KtGeAngle::kTwoPi;
// Records older than this version carry one more integer at their end, which Load_CAD3D has to
// consume.
constexpr std::uint16_t kVersionNoExtraInt = 410;
// Inclusive: a file of version 412 still gets the polyline form, one of 413 the ellipse record.
constexpr std::int32_t kLastPolyVersion = 412;
constexpr std::int32_t kTypePolyline = 6;
constexpr int kOutlinePoints = 36;

// Built on the first call and then shared by every ellipse; IsSelectable passes it on with the
// thickness and closed state.
const KtSelectList& SelectList()
{
    static const KtSelectList list{
        {20, 21, 178, 179, 181, 182, 183, 184, 188, 189, 195, 197, 213, 214, 221, 222, 256, 257, 258, 259, 263, 418,
         419, 420, 422, 423, 424, 425, 426, 468, 598, 1646},
        {1611},
        {1647, 1649, 1650},
        {1648}};
    return list;
}

// The rows below point into this array, so there is one set of dialog values for all ellipses, and
// EditDlgSetData has to fill it before EditDlgApply reads it. Slots 0 to 2 are the centre, 3 and 4
// the radii, 5 the major angle, 6 the start angle and 7 the included angle.
double g_values[KtDbEllipse::kEditRows];
EDITDLGDATA g_rows[KtDbEllipse::kEditRows] = {
    {3436, kRowNumber, kRowReserved, 0, &g_values[0], sizeof(double), kFmtLength},
    {3437, kRowNumber, kRowReserved, 0, &g_values[1], sizeof(double), kFmtLength},
    {3438, kRowNumber, kRowReserved, 0, &g_values[2], sizeof(double), kFmtLength},
    {3550, kRowNumber, kRowReserved, 0x18, &g_values[3], sizeof(double), kFmtLength},
    {3551, kRowNumber, kRowReserved, 0x18, &g_values[4], sizeof(double), kFmtLength},
    {3441, kRowNumber, kRowReserved, 0, &g_values[5], sizeof(double), kFmtAngle},
    {3439, kRowNumber, kRowReserved, 0, &g_values[6], sizeof(double), kFmtAngle},
    {3440, kRowNumber, kRowReserved, 0x18, &g_values[7], sizeof(double), kFmtSpan},
};

// The test is on the absolute value, so a negative radius passes; NaN, infinity and anything
// closer to zero than kZeroTol do not.
bool UsableRadius(double r) { return std::isfinite(r) && std::fabs(r) >= kZeroTol; }

} // namespace

// Projects the major axis onto the plane of the normal but keeps its full length. With major
// (3,0,4) and normal Z, u is (0,3,0), the direction becomes (1,0,0) and the result is (5,0,0), not
// (3,0,0). A zero normal, or a major axis parallel to the normal, leaves no direction to project
// to, and the vector comes back unchanged.
AcGeVector3d KtDbEllipse::InPlane(const AcGeVector3d& major, const AcGeVector3d& normal)
{
    if (major.isPerpendicularTo(normal) || normal.isZeroLength())
        return major;
    const AcGeVector3d u = normal.crossProduct(major);
    if (u.isZeroLength())
        return major;
    return u.normal().crossProduct(normal).normal() * major.length();
}

KtDbEllipse::KtDbEllipse() = default;

// A zero normal falls back to the Z axis and any other is made unit length. The axis is projected
// in the body because that needs the finished normal.
KtDbEllipse::KtDbEllipse(const KtGePoint3d& centre, double ratio, const AcGeVector3d& majorAxis,
                         const AcGeVector3d& normal, KtGeAngle start, KtGeAngle end, double thickness)
    : m_center(centre), m_ratio(ratio), m_majorAxis(majorAxis),
      m_normal(normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal()), m_start(start), m_end(end),
      m_thickness(thickness)
{
    KtGeAngle::NormalizeStartEnd(m_start, m_end);
    m_majorAxis = InPlane(m_majorAxis, m_normal);
}

KtDbEllipse::KtDbEllipse(const AcGeEllipArc3d& arc) { set(arc); }

KtDbEllipse::KtDbEllipse(const KtDbEllipse& other) : KtDbEntity(other) { CopyData(other); }

KtDbEllipse& KtDbEllipse::operator=(const KtDbEllipse& other)
{
    if (this != &other)
        CopyData(other);
    return *this;
}

KtDbEllipse::~KtDbEllipse() = default;

// Serves both the copy constructor and the assignment, so a new member has to be added here to be
// copied by either. The extent is copied with its dirty mark, which is right because the geometry
// it was computed from is copied too.
void KtDbEllipse::CopyData(const KtDbEllipse& other)
{
    ClearCache();
    KtDbEntity::CopyData(other);
    m_center = other.m_center;
    m_ratio = other.m_ratio;
    m_majorAxis = other.m_majorAxis;
    m_normal = other.m_normal;
    m_start = other.m_start;
    m_end = other.m_end;
    m_thickness = other.m_thickness;
    m_extent = other.m_extent;
}

// The normal is a unit vector at right angles to the major axis, so the product has the major
// radius as its length and the ratio scales it to the minor one: major (10,0,0), normal Z and
// ratio 0.5 give (0,5,0).
AcGeVector3d KtDbEllipse::minorAxis() const { return m_normal.crossProduct(m_majorAxis) * m_ratio; }

// ---- Exchange with the geometry library ------------------------------------------------

KtStatus KtDbEllipse::get(KtGeEllipArc3d& arc) const
{
    // The stored angles are those seen from the centre, whereas the arc wants curve parameters,
    // and the two agree only on the axes or for a circle. With ratio 0.5 the point at parameter 45
    // degrees is seen at about 26.6 degrees. The parameters are put in order again after the
    // conversion.
    KtGeAngle ps = KtGeEllipArc3d::angleToParam(m_start, m_ratio);
    KtGeAngle pe = KtGeEllipArc3d::angleToParam(m_end, m_ratio);
    KtGeAngle::NormalizeStartEnd(ps, pe);
    const double a = majorRadius();
    // A zero major axis still yields an arc with valid directions, X and then a perpendicular, but
    // with both radii 0.
    const AcGeVector3d x = m_majorAxis.isZeroLength() ? AcGeVector3d::kXAxis : m_majorAxis.normal();
    const AcGeVector3d y = m_normal.crossProduct(x);
    arc = KtGeEllipArc3d(m_center, x, y.isZeroLength() ? AcGeVector3d::kYAxis : y.normal(), a, a * m_ratio, ps, pe);
    return KT_STATUS_OK;
}

// The plan view of the ellipse: z is dropped from the centre and from both axis directions, while
// the radii and parameters stay those of the 3D arc.
KtStatus KtDbEllipse::get(AcGeEllipArc2d& arc) const
{
    KtGeEllipArc3d a3;
    get(a3);
    const AcGeVector3d x = a3.majorAxis(), y = a3.minorAxis();
    arc.set(AcGePoint2d(m_center.x, m_center.y), AcGeVector2d(x.x, x.y), AcGeVector2d(y.x, y.y), a3.majorRadius(),
            a3.minorRadius(), a3.startAng(), a3.endAng());
    return KT_STATUS_OK;
}

KtStatus KtDbEllipse::get(KtGePoint3d& centre, double& ratio, AcGeVector3d& majorAxis, AcGeVector3d& normal,
                          KtGeAngle& start, KtGeAngle& end, double& thickness) const
{
    centre = m_center;
    ratio = m_ratio;
    majorAxis = m_majorAxis;
    normal = m_normal;
    start = m_start;
    end = m_end;
    thickness = m_thickness;
    return KT_STATUS_OK;
}

// ---- Setters ---------------------------------------------------------------------------------

void KtDbEllipse::setCenter(const KtGePoint3d& c)
{
    KtEntityChange change(*this);
    m_center = c;
}

void KtDbEllipse::setRadiusRatio(double r)
{
    KtEntityChange change(*this);
    m_ratio = r;
}

bool KtDbEllipse::setMajorRadius(double r)
{
    // A zero major radius leaves no ratio: refused, as is an axis without a
    // direction to scale.
    if (!UsableRadius(r) || m_majorAxis.isZeroLength())
        return false;
    KtEntityChange change(*this);
    // The old radius and ratio are taken before the axis changes, so that the minor radius stays
    // as it was: radii 10 and 5 with a new major radius of 20 give ratio 10 * 0.5 / 20 = 0.25,
    // which is again a minor radius of 5.
    const double a = majorRadius(), q = m_ratio;
    m_majorAxis = m_majorAxis.normal() * r;
    m_ratio = a * q / r;
    return true;
}

bool KtDbEllipse::setMinorRadius(double r)
{
    // The ratio is the new radius divided by the major one, so a major radius near zero is
    // refused.
    if (!std::isfinite(r) || !UsableRadius(majorRadius()))
        return false;
    KtEntityChange change(*this);
    m_ratio = r / majorRadius();
    return true;
}

// Sets both radii in one change and keeps the direction of the major axis; nothing is written when
// either value is refused.
bool KtDbEllipse::setRadii(double major, double minor)
{
    if (!UsableRadius(major) || !std::isfinite(minor) || m_majorAxis.isZeroLength())
        return false;
    KtEntityChange change(*this);
    m_majorAxis = m_majorAxis.normal() * major;
    m_ratio = minor / major;
    return true;
}

// The ratio is left alone, so the minor radius grows with the axis: at ratio 0.5 an axis of length
// 20 means a minor radius of 10. This differs from setMajorRadius, which holds the minor radius.
void KtDbEllipse::setMajorAxis(const AcGeVector3d& v)
{
    KtEntityChange change(*this);
    m_majorAxis = InPlane(v, m_normal);
}

void KtDbEllipse::setMajorAngle(KtGeAngle a)
{
    KtEntityChange change(*this);
    const double r = majorRadius();
    m_majorAxis.x = std::cos(a) * r;
    m_majorAxis.y = std::sin(a) * r;
}

void KtDbEllipse::setNormal(const AcGeVector3d& v)
{
    if (v.isZeroLength())
        return;
    KtEntityChange change(*this);
    m_normal = v.normal();
    // The axis has to follow the new plane, or minorAxis() would no longer have the length the
    // ratio promises.
    m_majorAxis = InPlane(m_majorAxis, m_normal);
}

void KtDbEllipse::setAngles(KtGeAngle start, KtGeAngle end)
{
    KtEntityChange change(*this);
    m_start = start;
    m_end = end;
    KtGeAngle::NormalizeStartEnd(m_start, m_end);
}

void KtDbEllipse::setStartAngle(KtGeAngle a)
{
    KtEntityChange change(*this);
    m_start = a;
    KtGeAngle::NormalizeStartEnd(m_start, m_end);
}

// Moves the end by whole turns until it lies after the start and at most one turn beyond it. With
// the start at 270 degrees an end of 90 is stored as 450, and an end equal to the start becomes a
// full turn. The start never moves. The finite checks keep NaN and infinity out of the loops.
void KtDbEllipse::setEndAngle(KtGeAngle e)
{
    KtEntityChange change(*this);
    const double s = m_start;
    // Brought near the start first, so that no value makes the loops long.
    double v = std::isfinite(double(e)) ? kt_turns::nearTurns(e, s) : double(e);
    while (std::isfinite(v) && KtGeAngle(v) <= KtGeAngle(s))
        v += kTwoPi;
    while (std::isfinite(v) && v > s + kTwoPi)
        v -= kTwoPi;
    m_end = v;
}

void KtDbEllipse::setIncludedAngle(KtGeAngle a)
{
    KtEntityChange change(*this);
    // More than one turn is cut to exactly one, so 400 degrees closes the ellipse. The end is
    // counted from the stored start.
    const double span = double(a) > kTwoPi ? kTwoPi : double(a);
    m_end = double(m_start) + span;
}

void KtDbEllipse::setThickness(double t)
{
    KtEntityChange change(*this);
    m_thickness = t;
}

KtStatus KtDbEllipse::set(const KtGePoint3d& centre, double ratio, const AcGeVector3d& majorAxis,
                          const AcGeVector3d& normal, KtGeAngle start, KtGeAngle end, double thickness)
{
    KtEntityChange change(*this);
    m_normal = normal;
    m_majorAxis = InPlane(majorAxis, normal);
    m_center = centre;
    m_ratio = ratio;
    m_start = start;
    m_end = end;
    KtGeAngle::NormalizeStartEnd(m_start, m_end);
    m_thickness = thickness;
    return KT_STATUS_OK;
}

void KtDbEllipse::set(const AcGeEllipArc3d& arc)
{
    KtEntityChange change(*this);
    m_center = arc.center();
    // The ratio has to be known before the two angle conversions below, which depend on it. A
    // major radius of 0 gives ratio 0 instead of a division by zero.
    m_ratio = arc.majorRadius() != 0.0 ? arc.minorRadius() / arc.majorRadius() : 0.0;
    m_majorAxis = arc.majorAxis().normal() * arc.majorRadius();
    m_normal = arc.normal();
    m_start = KtGeEllipArc3d::paramToAngle(arc.startAng(), m_ratio);
    m_end = KtGeEllipArc3d::paramToAngle(arc.endAng(), m_ratio);
    // The two ends of a closed arc are the same point, so the end is rebuilt as the start plus one
    // turn rather than trusted to the separate conversions.
    if (arc.isClosed())
        m_end = double(m_start) + kTwoPi;
    KtGeAngle::NormalizeStartEnd(m_start, m_end);
    // A geometry-library arc has no thickness, so any earlier thickness of this ellipse is
    // dropped.
    m_thickness = 0.0;
}

void KtDbEllipse::set(const AcGeEllipArc2d& arc)
{
    const AcGePoint2d c = arc.center();
    const AcGeVector2d x = arc.majorAxis(), y = arc.minorAxis();
    const AcGeEllipArc3d a3(AcGePoint3d(c.x, c.y, 0.0), AcGeVector3d(x.x, x.y, 0.0), AcGeVector3d(y.x, y.y, 0.0),
                            arc.majorRadius(), arc.minorRadius(), arc.startAng(), arc.endAng());
    set(a3);
    KtEntityChange change(*this);
    // A plan arc lies in the drawing plane, so the normal is fixed to Z whatever the 3D form above
    // derived from the axes.
    m_normal = AcGeVector3d::kZAxis;
}

// ---- The ellipse's own operations -------------------------------------------------------------

int KtDbEllipse::isClosed() const
{
    KtGeEllipArc3d arc;
    get(arc);
    return arc.isClosed() ? 1 : 0;
}

// Takes an angle seen from the centre, like the stored ones, and converts it to the curve's
// parameter before evaluating; evalAngle goes the opposite way.
KtGePoint3d KtDbEllipse::evalPoint(const KtGeAngle& a) const
{
    KtGeEllipArc3d arc;
    get(arc);
    return arc.evalPoint(arc.paramAtAngle(a));
}

// Returns 0 and leaves the angle untouched for a point at the centre, which has no direction, or
// when the arc finds no parameter. TransformBy relies on that to keep its preset angle.
int KtDbEllipse::evalAngle(const KtGePoint3d& p, KtGeAngle& a) const
{
    if (p.isEqualTo(m_center, KtGe::m_tol))
        return 0;
    KtGeEllipArc3d arc;
    get(arc);
    double t = 0.0;
    if (!arc.evalAngle(p, t))
        return 0;
    a = arc.angleAtParam(t);
    return 1;
}

// ---- Identity, validity, selection -------------------------------------------------------------

bool KtDbEllipse::IsGeometryValid()
{
    // Checked as stored: a tilted ellipse keeps its plane.
    if (!IsFinite(m_center) || !IsUsableNormal(m_normal) || !IsFinite(m_majorAxis) ||
        m_majorAxis.length() < kZeroTol || !std::isfinite(m_ratio) || m_ratio <= 0.0 ||
        !std::isfinite(double(m_start)) || !std::isfinite(double(m_end)) || !std::isfinite(m_thickness))
        return false;
    return KtDbEntity::IsGeometryValid();
}

// Decides both the type GetTYPE announces and the body Save_CAD3D writes, so the two cannot
// disagree. It holds for a closed ellipse with a pattern method other than 0 that is saved to
// version 412 or older.
bool KtDbEllipse::IsOldPolyRecord(const KtSaveContext& ctx) const
{
    std::int32_t method = 0, index = 0;
    Pattern(method, index);
    return ctx.GetVersion() <= kLastPolyVersion && isClosed() && method != 0;
}

std::int32_t KtDbEllipse::GetTYPE(KtSaveContext& ctx) const
{
    return IsOldPolyRecord(ctx) ? kTypePolyline : kType;
}

int KtDbEllipse::IsSelectable(std::int32_t commandId, int flag)
{
    return IsSelectableBy(*this, SelectList(), commandId, flag, HasThickness(m_thickness), isClosed() != 0);
}

// Works on the plan projection. Any mode but 0 tests against the box, mode 0 against the polygon.
int KtDbEllipse::RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView*)
{
    AcGeEllipArc2d arc;
    get(arc);
    if (mode != 0)
        return box.IsInOut(arc);
    return KtGetCurveServices().EllipseInPoly(arc, poly);
}

int KtDbEllipse::RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view)
{
    KtGeEllipArc3d arc;
    get(arc);
    // The 3D test sees the ellipse as sampled points, not as an exact curve.
    return CAD_GeoRegionTestPoly(SamplePoints(arc, 16), mode, box, poly, view);
}

int KtDbEllipse::IsOnFence(KtTransform&, const KtGePoint3d* fence, int count, KtView*)
{
    AcGeEllipArc2d arc;
    get(arc);
    // Tests each leg between neighbouring points; three points make two legs, and the last is not
    // joined to the first. A null fence or fewer than two points gives 0.
    for (int i = 0; fence && i + 1 < count; ++i) {
        const AcGeLineSeg2d leg(AcGePoint2d(fence[i].x, fence[i].y), AcGePoint2d(fence[i + 1].x, fence[i + 1].y));
        int n = 0;
        AcGePoint2d p1, p2;
        if (arc.intersectWith(leg, n, p1, p2) && n > 0)
            return 1;
    }
    return 0;
}

void KtDbEllipse::AppendContextMenu_Edit(int, KtCmd* cmd)
{
    if (!isClosed())
        CAD_MnuAppend(cmd, kCmdTransformFlip, 0);
}

// ---- Drawing and extent ---------------------------------------------------------------------------

KtStatus KtDbEllipse::Render(KtDC* dc, unsigned flags)
{
    if (!PreRender(dc, flags))
        return KT_STATUS_OK;
    KtGeEllipArc3d arc;
    get(arc);
    SetCurvePen(*this, dc, flags);
    SetCurveFill(*this, dc, false);
    // Without a face model for the thickness the flat curve is drawn, so
    // that a wall-like ellipse never vanishes from a 3D view.
    const KtGeHedron* faces =
        KtGetEntityAidsHost().Is3D() && HasThickness(m_thickness) ? GetHedron() : nullptr;
    if (faces)
        DrawFaces(*this, dc, *faces, flags);
    else
        dc->DrawEllipse(arc, flags);
    RenderDBA(dc, flags);
    return KT_STATUS_OK;
}

KtStatus KtDbEllipse::RubberbandGripEdit(KtDC* dc, int) const
{
    KtGeEllipArc3d arc;
    get(arc);
    dc->SetGlobalColor(0x00FF00);
    dc->StartRubberband(1);
    // An arc shows its two end radii as well; a full ellipse has no ends to show.
    if (includedAngle() != KtGeAngle(kTwoPi)) {
        dc->DrawLine(m_center, arc.startPoint(), 0x80);
        dc->DrawLine(m_center, arc.endPoint(), 0x80);
    }
    // The parallelogram of the full ellipse's conjugate axes.
    const AcGeVector3d d1 = arc.majorAxis() * (2.0 * arc.majorRadius());
    const AcGeVector3d d2 = arc.minorAxis() * (2.0 * arc.minorRadius());
    // Half of each full axis back from the centre is one corner: radii 10 and 5 around the origin
    // give sides of 20 and 10 starting at (-10,-5).
    const KtGePoint3d base = m_center - d1 * 0.5 - d2 * 0.5;
    dc->LineStripBegin(base, 1, 0x80);
    dc->LineStripPoint(base + d1, 0x80);
    dc->LineStripPoint(base + d1 + d2, 0x80);
    dc->LineStripPoint(base + d2, 0x80);
    dc->LineStripEnd(0x80);
    dc->EndRubberband();
    dc->ClearGlobalColor();
    return KT_STATUS_OK;
}

bool KtDbEllipse::GetExtent(KtGeExtent& extent)
{
    // An empty extent counts as not yet computed, so it is rebuilt even when it is not marked
    // dirty.
    if (m_extent.IsDirty() || m_extent.IsEmpty()) {
        KtGeEllipArc3d arc;
        get(arc);
        m_extent = arc.extent();
        m_extent.SetDirty(false);
    }
    extent = m_extent;
    return true;
}

void KtDbEllipse::SetExtentDirty()
{
    // The list is told as well, because its own extent covers this ellipse; an ellipse in no list
    // only marks itself.
    if (m_list)
        m_list->SetExtentDirty(this);
    m_extent.SetDirty(true);
}

void KtDbEllipse::ClearCache() { KtDbEntity::ClearCache(); }

void KtDbEllipse::GetFieldPosition(KtGePoint3d& position)
{
    if (includedAngle() == KtGeAngle(kTwoPi)) {
        position = m_center;
        return;
    }
    KtGeEllipArc3d arc;
    get(arc);
    // The middle is found by arc length, not by halving the angles, since equal angles do not cut
    // equal lengths on an ellipse.
    const double half = arc.length(arc.startAng(), arc.endAng()) / 2.0;
    position = arc.evalPoint(arc.evalOffsetAngle(arc.startAng(), half));
}

KtGeMatrix3d KtDbEllipse::ECSMatrix() const
{
    KtGeEllipArc3d arc;
    get(arc);
    KtGeMatrix3d m;
    m.setCoordSystem(m_center, arc.majorAxis(), arc.minorAxis(), arc.normal());
    return m;
}

int KtDbEllipse::GetAbout(KtGePoint3d& point) const
{
    point = m_center;
    return 1;
}

bool KtDbEllipse::Is3D() const { return !IsFlat(m_center.z, m_thickness, m_normal); }

int KtDbEllipse::GetDistance(double& d, KtGePoint3d& p)
{
    const AcGeLine3d majorLine(m_center, m_majorAxis.isZeroLength() ? AcGeVector3d::kXAxis : m_majorAxis);
    const AcGeVector3d minor = minorAxis();
    // With ratio 0 the minor axis has no length, so its unscaled direction stands in to define the
    // line.
    const AcGeLine3d minorLine(m_center, minor.isZeroLength() ? m_normal.crossProduct(m_majorAxis) : minor);
    const double dMajor = majorLine.distanceTo(p), dMinor = minorLine.distanceTo(p);
    // Picks the radius whose axis the point lies closer to. With the major axis along X, a point
    // at (9,1) is 1 from the major line and 9 from the minor line, so the major radius is
    // returned. Equal distances give the minor radius.
    d = dMinor > dMajor ? majorRadius() : minorRadius();
    return 1;
}

int KtDbEllipse::GetAngle(KtGeAngle& a, KtGePoint3d& p)
{
    if (isClosed())
        return 0;
    KtGeEllipArc3d arc;
    get(arc);
    const double s = arc.startAng(), e = arc.endAng();
    // The picked point is turned into a parameter near the start, then its distance along the
    // curve to each end is compared. The nearer end supplies the angle, and a tie gives the end
    // angle.
    const double q = arc.angleOf(p, s);
    const double ls = arc.length(std::min(s, q), std::max(s, q));
    const double le = arc.length(std::min(q, e), std::max(q, e));
    a = le > ls ? m_start : m_end;
    return 1;
}

// ---- Grips, transform, stretch -------------------------------------------------------------------------

int KtDbEllipse::GetGripPoints(KtGripArray& grips, std::uint32_t) const
{
    KtGeEllipArc3d arc;
    get(arc);
    const AcGeVector3d x = arc.majorAxis(), y = arc.minorAxis();
    const AcGePlane plane(m_center, m_normal);
    // The ids given here are the cases of gripMove: 1 moves the centre, 9 and 10 set the major and
    // minor radius, 5 and 6 the start and end angle. A new grip needs an entry in both. Each grip
    // is limited to the plane of the ellipse.
    auto add = [&](const KtGePoint3d& p, int kind, int id, const AcGeVector3d& dir) {
        KtGrip g;
        g.SetFlags(16);
        g.LimitTo(plane);
        g.set(p, kind, this, id, dir, KtGePoint3d());
        grips.SetAtGrow(grips.GetSize(), g);
    };
    add(m_center, 1, 1, x);
    add(m_center + m_majorAxis, 3, 9, x);
    add(m_center + minorAxis(), 3, 10, y);
    if (!isClosed()) {
        const KtGePoint3d s = arc.startPoint(), e = arc.endPoint();
        // The angle grips sit halfway between the centre and the arc's ends. Only their direction
        // from the centre matters when they are dragged.
        add(KtGe::Center(AcGePoint3d(m_center), AcGePoint3d(s)), 4, 5, (s - m_center).perpVector());
        add(KtGe::Center(AcGePoint3d(m_center), AcGePoint3d(e)), 4, 6, (e - m_center).perpVector());
    }
    return 1;
}

int KtDbEllipse::gripMove(KtView*, KtGrip& grip, KtEvent& event)
{
    const KtGePoint3d p = event.WorldPoint();
    switch (grip.id()) {
    case 1: {
        KtEntityChange change(*this);
        setCenter(p);
        return 1;
    }
    case 5:
    case 6: {
        KtGeAngle a;
        if (!evalAngle(p, a))
            return 0;
        KtEntityChange change(*this);
        if (grip.id() == 5)
            setStartAngle(a);
        else
            setEndAngle(a);
        return 1;
    }
    case 9:
    case 10: {
        // The distance to the other axis' line is the new radius.
        const AcGeVector3d along = grip.id() == 9 ? m_normal.crossProduct(m_majorAxis) : m_majorAxis;
        if (along.isZeroLength())
            return 0;
        // With the centre at the origin and the major axis along X, dragging grip 9 to (12,3)
        // measures 12 from the minor axis line, the new major radius; grip 10 at the same point
        // would measure 3.
        const double d = AcGeLine3d(m_center, along).distanceTo(p);
        // A point on the other axis' line would collapse the ellipse, so the drag is ignored.
        if (d < kZeroTol)
            return 0;
        KtEntityChange change(*this);
        if (grip.id() == 9)
            setMajorRadius(d);
        else
            setMinorRadius(d);
        return 1;
    }
    default:
        return 0;
    }
}

// Transforms the axes and the two end points, fits a new ellipse to the axis images, then finds
// the new angles from the moved end points. Returns 0 with nothing changed for an unusable matrix
// or an image that is no ellipse.
int KtDbEllipse::TransformBy(const KtGeMatrix3d& m)
{
    if (!IsUsableMatrix(m))
        return 0;
    AcGeVector3d major = m_majorAxis, minor = minorAxis(), n = m_normal;
    // The end points are evaluated now because evalPoint reads the members that are overwritten
    // below.
    KtGePoint3d c = m_center, ps = evalPoint(m_start), pe = evalPoint(m_end);
    const bool closed = isClosed() != 0;
    if (m.IsMirrored())
        std::swap(ps, pe);
    c.transformBy(m);
    major.transformBy(m);
    minor.transformBy(m);
    n.transformBy(m);
    ps.transformBy(m);
    pe.transformBy(m);
    AcGeVector3d newMajor, newMinor;
    // The images of the axes are conjugate semi-diameters of the image. Its
    // normal keeps the side of the transformed normal, so a mirror reverses
    // the sense of the arc (hence the swap of its ends above).
    AcGeVector3d plane = major.crossProduct(minor);
    if (plane.isZeroLength() || major.isZeroLength())
        return 0; // the image is no ellipse
    plane = plane.normal();
    if (plane.dotProduct(n) < 0.0)
        plane = -plane;
    if (!KtGeEllipArc3d::AxesFromConjugateRadii(major, minor, plane, newMajor, newMinor) || newMajor.isZeroLength())
        return 0;
    // The change opens only after every refusal is past, so a rejected matrix leaves no half-made
    // change.
    BeginChange(nullptr);
    m_center = c;
    m_normal = plane;
    m_majorAxis = newMajor;
    // A shear shows why the axes are refitted: a unit circle under x + y has the images (1,0) and
    // (1,1), which are not perpendicular. The true semi-axes are about 1.618 and 0.618, so the
    // ratio is about 0.382.
    m_ratio = newMinor.length() / newMajor.length();
    KtGeAngle s = m_start, e = m_end;
    // Has to follow the four assignments above, since evalAngle measures on the ellipse as the
    // members now describe it.
    evalAngle(ps, s);
    if (closed) {
        // Both ends are the one start point; the end is taken from the start
        // so that rounding cannot shrink the full turn to a sliver.
        e = double(s) + kTwoPi;
    } else {
        evalAngle(pe, e);
        // An arc from 0 to 90 degrees mirrored in the X axis starts at the image of its old end.
        // If the angles come back as 270 and 0, one turn is added and the arc runs from 270 to
        // 360.
        if (e <= s)
            e = double(e) + kTwoPi;
    }
    m_start = s;
    m_end = e;
    KtDbEntity::TransformBy(m);
    EndChange();
    return 1;
}

int KtDbEllipse::StretchBy(const KtStretch& stretch, KtSet& set)
{
    const KtGePoint3d moved = m_center + stretch.displacement;
    // The whole ellipse moves; its thickness goes with it.
    return KtStretchApply(*this, stretch, set, [&](KtDbEllipse& e) { e.setCenter(moved); });
}

int KtDbEllipse::Stretch2D(const KtStretch& stretch, KtSet& set) { return StretchBy(stretch, set); }

int KtDbEllipse::Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set)
{
    if (!CAD_EntityInRegion3D(this, stretch.regionKind, stretch.box3d, stretch.polygon, 0x21, view))
        return 0;
    return StretchBy(stretch, set);
}

KtSet* KtDbEllipse::Flatten(const AcGePlane& plane) const
{
    // With a thickness the faces are flattened rather than the curve.
    if (HasThickness(m_thickness))
        return CAD_HedronFlatten(GetHedron(), plane, Property());
    auto set = std::make_unique<KtSet>();
    KtGeEllipArc3d arc, projected;
    get(arc);
    if (ProjectOntoPlane(arc, plane, projected))
        if (std::unique_ptr<KtDbEntity> e = CAD_EntFromGeCurve(projected, Property())) {
            e->setNormal(AcGeVector3d::kZAxis);
            set->Add(e.release());
        }
    // An ellipse without a usable projection gives null, not an empty set. A set that is returned
    // belongs to the caller.
    if (!set->IsAny())
        return nullptr;
    return set.release();
}

int KtDbEllipse::TrimChannelMath(const AcGeLineSeg3d& a, const AcGeLineSeg3d& b, const KtGePoint3d& point)
{
    ClearCache();
    return KtGetCurveServices().TrimChannel(KtChannelTrim::Ellipse, GetDwg(), this, a, b, point);
}

// ---- Bars, inquiry, edit dialog ----------------------------------------------------------------------

void KtDbEllipse::AddControls(KtControlBarFace* bar, int how)
{
    if (KtGetEntityAidsHost().Is3D())
        bar->AddControl(kCtlExtrusionThickness, 0, false);
    for (int id : {3619, 3622, 3623, 3620, 3621})
        bar->AddControl(id, 0, false);
    bar->AddCommand(kCmdEditVertices, 0x80, false);
    bar->AddCommand(276, 0, false);
    bar->AddCommand(277, 0, false);
    KtDbEntity::AddControls(bar, how);
}

void KtDbEllipse::Inquire(KtDlg_InquireProperties* d)
{
    if (!d)
        return;
    int row = 0;
    // The planner's rows of an area need the landscape layer; without it the
    // ellipse shows its geometry only.
    row = d->AddPointRow(8870, m_center, kFmtLength, row);
    KtGeEllipArc3d arc;
    get(arc);
    row = d->AddNumberRow(9782, majorRadius(), kFmtLength, row);
    row = d->AddNumberRow(9783, minorRadius(), kFmtLength, row);
    row = d->AddNumberRow(9906, double(majorAngle()), kFmtAngle, row);
    row = d->AddNumberRow(8877, double(m_start), kFmtAngle, row);
    row = d->AddNumberRow(8876, double(includedAngle()), kFmtSpan, row);
    row = d->AddNumberRow(8905, arc.length(), kFmtLength, row);
    row = d->AddNumberRow(8927, double(arc.pieArea()), kFmtArea, row);
    row = d->AddNumberRow(8928, arc.piePerimeter(), kFmtLength, row);
    row = d->AddNumberRow(8933, double(arc.segmentArea()), kFmtArea, row);
    row = d->AddNumberRow(8934, arc.segmentPerimeter(), kFmtLength, row);
    // The two masks differ only in bit 0x20, which an open arc leaves out.
    d->AddPropertyRows(this, row, isClosed() ? 0xFF : 0xDF);
}

int KtDbEllipse::EditDlgID() { return KtGetEntityAidsHost().Is3D() ? kEditDlg3D : kEditDlg2D; }

EDITDLGDATA* KtDbEllipse::EditDlgDataPtr() { return g_rows; }

void KtDbEllipse::EditDlgSetData()
{
    // The order has to match the rows and the indices that EditDlgApply tests.
    EditRowsSetData(g_rows, g_values,
                    {m_center.x, m_center.y, m_center.z, majorRadius(), minorRadius(), double(majorAngle()),
                     double(m_start), double(includedAngle())});
}

void KtDbEllipse::EditDlgApply()
{
    bool changed = false;
    for (int i = 0; i < 3; ++i)
        if (RowChanged(g_rows, i)) {
            (i == 0 ? m_center.x : i == 1 ? m_center.y : m_center.z) = g_values[i];
            changed = true;
        }
    if (RowChanged(g_rows, 3))
        changed |= setMajorRadius(g_values[3]);
    if (RowChanged(g_rows, 4))
        changed |= setMinorRadius(g_values[4]);
    if (RowChanged(g_rows, 5)) {
        setMajorAngle(g_values[5]);
        changed = true;
    }
    if (RowChanged(g_rows, 6) || RowChanged(g_rows, 7)) {
        // Both values are used even when one row changed, so a new start carries the included
        // angle along: start 30 and span 60 with the start edited to 45 gives an end of 105.
        setAngles(g_values[6], g_values[6] + g_values[7]);
        changed = true;
    }
    if (changed)
        ClearCache();
}

// ---- Record -----------------------------------------------------------------------------------------------

void KtDbEllipse::Save_CAD3D(KtSaveContext& ctx)
{
    // Older files get a closed outline in place of the ellipse; the base and ellipse fields below
    // are then not written here.
    if (IsOldPolyRecord(ctx)) {
        KtGeEllipArc3d arc;
        get(arc);
        KtGePoint3dArray points;
        arc.GetEllipseOutline(points, kOutlinePoints);
        KtGePoly poly;
        poly.m_flags = KtGePoly::kClosed;
        poly.m_count = static_cast<std::uint32_t>(points.GetSize());
        // The polygon borrows the array's storage, so points has to stay alive and unchanged until
        // SaveAsPolyline returns.
        poly.m_points = points.GetSize() ? &points.ElementAt(0) : nullptr;
        SaveAsPolyline(ctx, *this, poly);
        return;
    }
    KtDbEntity::Save_CAD3D(ctx);
    // A flat record leaves out the normal and the thickness and keeps only x and y of the centre.
    // Load_CAD3D reads the fields in this same order under the same flag, so the two have to be
    // changed together.
    const bool in3D = (ctx.GetEntityFlags() & kRec3d) != 0;
    if (in3D)
        ctx.WritePoint3d(m_center);
    else
        ctx.WritePoint2d(AcGePoint2d(m_center.x, m_center.y));
    ctx.WriteDouble(m_ratio);
    ctx.WriteVector3d(m_majorAxis);
    if (in3D)
        ctx.WriteVector3d(m_normal);
    ctx.WriteAngle(m_start);
    ctx.WriteAngle(m_end);
    if (in3D)
        ctx.WriteDouble(m_thickness);
}

void KtDbEllipse::Load_CAD3D(KtLoad& load)
{
    KtDbEntity::Load_CAD3D(load);
    const bool in3D = (load.GetEntityFlags() & kRec3d) != 0;
    if (in3D)
        load.ReadPoint3d(m_center);
    else
        load.ReadPoint2d(m_center);
    m_ratio = ReadFiniteDouble(load, "radius ratio");
    load.ReadVector3d(m_majorAxis);
    if (in3D)
        load.ReadVector3d(m_normal);
    else
        m_normal = AcGeVector3d::kZAxis;
    load.ReadAngle(m_start);
    load.ReadAngle(m_end);
    m_thickness = in3D ? ReadFiniteDouble(load, "thickness") : 0.0;
    // The value is not used, but it has to be read so that the stream stands at the next record.
    if (load.Version() < kVersionNoExtraInt)
        (void)load.ReadInt();
    m_extent.SetDirty(true);
    // A merge moves the ellipse into the receiving drawing. It comes after all the fields because
    // TransformBy works from the complete geometry.
    if (load.GetLoadFlags() & KtLoad::kLoadMerge)
        TransformBy(load.GetTransform());
    ClearCache();
}

// ---- Hit test ------------------------------------------------------------------------------------

int KtDbEllipse::isHit(KtHit& hit)
{
    const bool closed = isClosed() != 0;
    if (hit.Flags() & KtHit::kNormalised) {
        int result = 0;
        // The helper says whether it has settled the test by itself; only otherwise is the outline
        // sampled. The faces are built only for an ellipse with a thickness.
        if (CAD_HitCentreOrBody(hit, m_center, m_thickness != 0.0 ? GetHedron() : nullptr, result))
            return result;
        // Every 5 degrees of the ellipse's own angle; an open arc adds its
        // two ends.
        constexpr double kStep = KtGeAngle::kTwoPi / 72;
        std::vector<KtGePoint3d> samples;
        if (closed) {
            for (int i = 0; i < 72; ++i)
                samples.push_back(evalPoint(KtGeAngle(kStep * i)));
        } else {
            const double start = double(m_start), end = double(m_end);
            samples.push_back(evalPoint(m_start));
            // The first multiple of 5 degrees strictly after the start, so the start is not
            // sampled twice. An arc from 12 to 31 degrees gives 12, 15, 20, 25, 30 and 31.
            const double first = (std::floor(start / kStep) + 1) * kStep;
            // The small margin keeps an end that falls on a multiple from being added twice, and
            // the size limit bounds the loop however far apart the stored angles are.
            for (double a = first; a < end - 1e-9 && samples.size() < 80; a += kStep)
                samples.push_back(evalPoint(KtGeAngle(a)));
            samples.push_back(evalPoint(m_end));
        }
        return CAD_HitChords(hit, samples, closed);
    }
    KtGeEllipArc3d arc;
    if (get(arc) != KT_STATUS_OK)
        return 0;
    // Without the normalised flag the test uses the arc itself instead of chords.
    return CAD_HitPlanEllipse(hit, arc, closed);
}
