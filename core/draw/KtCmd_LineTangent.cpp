/*
 * Two clicks pick two curves, and the line touching both is computed from the curves and the click
 * positions and then added to the drawing. LBUp takes the first pick and then the second; Move
 * runs the same TangentLine on the curve under the pointer and shows the result as a rubber band.
 * TangentLine reduces the entities to circles, or to ellipses once either is one, and calls the
 * matching solver. Saved points and the remembered first entity carry the state between events, so
 * the highlight has to go before that entity is forgotten.
 */
#include "core/draw/KtCmd_LineTangent.h"

#include <array>
#include <cmath>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtCmd_Poly.h"
#include "core/draw/KtDrawAids.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtPickRecord.h"
#include "core/geomops/CAD_Geo.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/CAD_PickPolySeg.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/render/KtView.h"
#include "core/util/CAD_Mth.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Snap requests: a click mapped to the drawing without object snap and
// saved; a plain mapping of the pointer.
constexpr unsigned long kSnapPick = 0x1a0000;
constexpr unsigned long kSnapPlain = 0x100000;
// The searches of a click and of a hover (no cycling with the Alt key).
constexpr unsigned kSearchClick = 0x10;
constexpr unsigned kSearchHover = 0x410;
// UnsaveXYZ without the warning sound.
constexpr unsigned kUnsaveQuiet = 0x2;
constexpr int kCursorPick = 4;
// The whole entity highlighted, not one vertex of it.
constexpr std::int32_t kHighlightWhole = static_cast<std::int32_t>(0x80000000u);
constexpr double kBulgeZero = 1e-6;
// Compared with the squared distance of the centres, so centres within 0.001 of each other count
// as concentric.
constexpr double kConcentric = 1e-6;
// How much a circle may stick out of the other and still count as inside.
constexpr double kInsideShare = 0.00001;
// Newton's method on the ellipses' parameters.
constexpr int kMostSteps = 100;
constexpr double kLengthZero = 1e-12;
constexpr double kDenominatorZero = 1e-24;
constexpr double kConverged = 1e-24;

bool IsPoly(int type)
{
    return type == KtDbPoly::kTypeOpen || type == KtDbPoly::kTypeRegular || type == KtDbPoly::kTypeClosed;
}

using KtDrawAids::Finite;

// The pick went through a transformed symbol or group: the member's own
// coordinates are not the drawing's.
bool ThroughTransform(KtDwg& dwg) { return !dwg.PickRecord().matrix.isEqualTo(KtGeMatrix3d()); }

// The arc of a polyline's segment nearest pick; false for a straight one.
bool PolySegmentArc(KtDwg* dwg, KtDbEntity* entity, const KtGePoint3d& pick, KtGeCircArc2d& arc, int* index)
{
    KtGePoint3d start, end;
    double bulge = 0;
    if (!CAD_EntPickPolySeg(dwg, &pick, entity, index, &start, &end, &bulge, kPolySegNone))
        return false;
    // The size test alone would let a NaN through, because comparisons with NaN are false.
    if (!std::isfinite(bulge) || std::fabs(bulge) <= kBulgeZero)
        return false;
    return CAD_GeoBulgeToArc(start, end, bulge, &arc) == KT_STATUS_OK;
}

// A 2D vector and its operations for the ellipse iteration.
struct V2 {
    double x = 0, y = 0;
};
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
double Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
double Length(V2 a) { return std::sqrt(Dot(a, a)); }

// An ellipse in the plane as the iteration sees it: the point at t is
// centre + a cos t major + b sin t minor.
struct PlaneEllipse {
    V2 centre, major, minor;
    double a = 0, b = 0;

    explicit PlaneEllipse(const KtGeEllipArc3d& e)
        : centre{e.center().x, e.center().y}, major{e.majorAxis().x, e.majorAxis().y},
          minor{e.minorAxis().x, e.minorAxis().y}, a(e.majorRadius()), b(e.minorRadius())
    {
        // Point multiplies the axes by the radii, so they must have length 1: (3, 4) becomes (0.6,
        // 0.8). A zero axis is left as it is to avoid a division by zero. Z is dropped, as the
        // iteration works in the XY plane.
        const double lm = Length(major), ln = Length(minor);
        if (lm > 0)
            major = {major.x / lm, major.y / lm};
        if (ln > 0)
            minor = {minor.x / ln, minor.y / ln};
    }
    V2 Point(double t) const
    {
        const double c = std::cos(t), s = std::sin(t);
        return {centre.x + a * c * major.x + b * s * minor.x, centre.y + a * c * major.y + b * s * minor.y};
    }
    V2 Tangent(double t) const
    {
        const double c = std::cos(t), s = std::sin(t);
        return {-a * s * major.x + b * c * minor.x, -a * s * major.y + b * c * minor.y};
    }
    // The second derivative: the way back to the centre.
    V2 Curvature(double t) const { return centre - Point(t); }
};

// Brings a parameter into one turn. fmod keeps the sign of its first argument, so -1 stays -1 and
// the added turn makes it about 5.283. NaN or infinity comes out as NaN, which the solver tests
// for.
double Wrap(double t)
{
    double w = std::fmod(t, KtGeAngle::kTwoPi);
    if (w < 0)
        w += KtGeAngle::kTwoPi;
    return w;
}

struct Registration {
    Registration()
    {
        KtRegisterCommandClass("KtCmd_LineTangent", [] { return static_cast<KtCmd*>(new KtCmd_LineTangent); });
    }
};
const Registration kRegistration;

} // namespace

// The result is collected in a local circle and handed over at the end, so circle keeps its old
// value whenever 0 is returned. Centre and radius alone are passed on: an arc counts as its full
// circle, and the touching point may lie outside the drawn arc.
int CircleOfPick(KtDwg* dwg, KtDbEntity* entity, const KtGePoint3d& pick, KtGeCircArc2d& circle)
{
    if (!entity || !dwg)
        return 0;
    KtDwgAddDrawing add(*dwg);
    const int type = entity->GetTYPE();
    KtGeCircArc2d found;
    if (type == KtDbArc::kType) {
        if (CAD_EntGetArc(&add, entity, &found) != KT_STATUS_OK)
            return 0;
    } else if (type == KtDbCircle::kType) {
        if (CAD_EntGetCircle(&add, entity, &found) != KT_STATUS_OK)
            return 0;
    } else if (IsPoly(type)) {
        if (!PolySegmentArc(dwg, entity, pick, found, nullptr))
            return 0;
    } else {
        return 0;
    }
    const double r = found.Radius();
    if (!std::isfinite(found.Center().x) || !std::isfinite(found.Center().y) || !std::isfinite(r) || !(r > 0))
        return 0;
    circle.Set(found.Center(), r);
    return 1;
}

int EllipseOfPick(KtDwg* dwg, KtDbEntity* entity, const KtGePoint3d& pick, KtGeEllipArc3d& ellipse)
{
    if (!entity || !dwg)
        return 0;
    if (entity->GetTYPE() == KtDbEllipse::kType) {
        KtDwgAddDrawing add(*dwg);
        KtGeEllipArc3d found;
        if (CAD_EntGetEllipse(&add, entity, &found) != KT_STATUS_OK)
            return 0;
        if (!Finite(found.center()) || !std::isfinite(found.majorRadius()) || !std::isfinite(found.minorRadius())
            || !(found.majorRadius() > 0) || !(found.minorRadius() > 0))
            return 0;
        ellipse = found;
        return 1;
    }
    KtGeCircArc2d circle;
    if (!CircleOfPick(dwg, entity, pick, circle))
        return 0;
    // Equal radii with the axes along X and Y turn the ellipse parameter into the plain angle from
    // the X axis. The full turn drops an arc's ends, and Z becomes 0.
    const AcGePoint3d centre(circle.Center().x, circle.Center().y, 0.0);
    ellipse = KtGeEllipArc3d(centre, AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), circle.Radius(), circle.Radius(), 0.0,
        KtGeAngle::kTwoPi);
    return 1;
}

// Each touching point is its centre plus the radius times the unit normal n / d2. That normal has
// the component (r1 - r2) / d along the centre line for an outer tangent and (r1 + r2) / d for a
// crossing one. line is written on success alone.
int CircleTangentLine(const KtGeCircArc2d& circle1, const KtGeCircArc2d& circle2, const KtGePoint3d& pick1,
    const KtGePoint3d& pick2, AcGeLineSeg3d& line)
{
    const AcGePoint2d c1 = circle1.Center(), c2 = circle2.Center();
    const double r1 = circle1.Radius(), r2 = circle2.Radius();
    // The sides of the picks against the directed line c1 to c2: negative
    // is the left, Y up.
    const auto side = [&](const KtGePoint3d& p) { return (p.x - c1.x) * (c2.y - c1.y) - (p.y - c1.y) * (c2.x - c1.x); };
    if (!Finite(pick1) || !Finite(pick2))
        return 0;
    // With centres (0, 0) and (10, 0) a pick at (0, 3) gives -30, the left side. A pick exactly on
    // the centre line gives 0 and counts as right.
    const bool left1 = side(pick1) < 0, left2 = side(pick2) < 0;
    const double a = c2.x - c1.x, b = c2.y - c1.y;
    const double d2 = a * a + b * b;
    if (!std::isfinite(d2) || d2 <= kConcentric)
        return 0;
    double d = 0;
    CAD_MthSqrt(d2, &d);
    const bool overlap = d < r1 + r2;
    // Either circle inside the other has no common tangent.
    if (r1 - r2 - r1 * kInsideShare > d || r2 - r1 - r2 * kInsideShare > d)
        return 0;
    const double q = r1 - r2, u = r1 + r2;
    const double k1 = r1 / d2, k2 = r2 / d2;
    double he = 0, hi = 0;
    // fabs keeps the argument of the root from going negative: for he when the slack of the inside
    // test lets d fall just short of the radius difference, for hi when the circles overlap, in
    // which case hi is not used.
    CAD_MthSqrt(std::fabs(d2 - q * q), &he);
    CAD_MthSqrt(std::fabs(d2 - u * u), &hi);
    double nx = 0, ny = 0;
    double sign2 = 1;
    if (left1 && left2) {
        nx = q * a - he * b;
        ny = q * b + he * a;
    } else if (!left1 && !left2) {
        nx = q * a + he * b;
        ny = q * b - he * a;
    } else {
        if (overlap)
            return 0;
        // A crossing tangent has the circles on opposite sides, so the second normal is reversed.
        // Radii 3 around (0, 0) and (10, 0) give u = 6 and hi = 8; a left first pick makes the
        // normal (60, 80), and with k1 = k2 = 0.03 the points are (1.8, 2.4) and (8.2, -2.4).
        sign2 = -1;
        if (left1) {
            nx = u * a - hi * b;
            ny = u * b + hi * a;
        } else {
            nx = u * a + hi * b;
            ny = u * b - hi * a;
        }
    }
    const AcGePoint3d p1(c1.x + k1 * nx, c1.y + k1 * ny, 0.0);
    const AcGePoint3d p2(c2.x + sign2 * k2 * nx, c2.y + sign2 * k2 * ny, 0.0);
    if (!Finite(p1) || !Finite(p2))
        return 0;
    line.set(p1, p2);
    return 1;
}

int EllipsesBlockTangent(const KtGeEllipArc3d& e1, const KtGeEllipArc3d& e2)
{
    const double d = e1.center().distanceTo(e2.center());
    const double a1 = e1.majorRadius(), b1 = e1.minorRadius(), a2 = e2.majorRadius(), b2 = e2.minorRadius();
    // An ellipse stays within its major radius of its centre and holds the circle of its minor
    // radius. With d = 5, a2 = 3 and b1 = 10 the second reaches 8 from the first's centre and so
    // lies inside.
    if (d + a2 < b1 || d + a1 < b2)
        return 1;
    if (!e2.contains(e1.center()) && !e1.contains(e2.center()))
        return 0;
    const auto unit = [](const AcGeVector3d& v) { return v.length() > 0 ? v.normal() : v; };
    const auto corners = [&](const KtGeEllipArc3d& e) {
        const AcGeVector3d m = unit(e.majorAxis()) * e.majorRadius(), n = unit(e.minorAxis()) * e.minorRadius();
        return std::array<AcGePoint3d, 4>{e.center() + m + n, e.center() + m - n, e.center() - m + n,
            e.center() - m - n};
    };
    const auto axisEnds = [&](const KtGeEllipArc3d& e) {
        const AcGeVector3d m = unit(e.majorAxis()) * e.majorRadius(), n = unit(e.minorAxis()) * e.minorRadius();
        return std::array<AcGePoint3d, 4>{e.center() + m, e.center() - m, e.center() + n, e.center() - n};
    };
    const auto allInside = [](const std::array<AcGePoint3d, 4>& points, const KtGeEllipArc3d& e) {
        for (const AcGePoint3d& p : points)
            if (!e.contains(p))
                return false;
        return true;
    };
    const auto someOutside = [](const std::array<AcGePoint3d, 4>& points, const KtGeEllipArc3d& e) {
        for (const AcGePoint3d& p : points)
            if (!e.contains(p))
                return true;
        return false;
    };
    // These are the corners of the box around an ellipse along its own axes. Ellipses are convex,
    // so four corners inside the other put the whole box and the curve in it inside.
    if (allInside(corners(e1), e2) || allInside(corners(e2), e1))
        return 1;
    // An axis end is a point of the curve, so one found outside proves that its ellipse is not
    // contained.
    if (someOutside(axisEnds(e1), e2) && someOutside(axisEnds(e2), e1))
        return 0;
    KtGePoint3dArray crossings;
    // The earlier tests leave cases where axis ends lie inside but a box corner does not. Crossing
    // outlines mean that neither ellipse holds the other; without a crossing one of them lies
    // inside.
    return e1.intersectWith(e2, crossings) ? 0 : 1;
}

// Solves two equations in two parameters: at both touching points the tangent must be parallel to
// the chord joining them. Newton steps bring the cosines of the two angles to 1 or -1, and
// different picks can lead to different tangents.
int EllipseTangentLine(const KtGeEllipArc3d& ellipse1, const KtGeEllipArc3d& ellipse2, const KtGePoint3d& pick1,
    const KtGePoint3d& pick2, AcGeLineSeg3d& line)
{
    // Picks or curves that are no numbers choose no side to start from.
    for (const KtGeEllipArc3d* e : {&ellipse1, &ellipse2})
        if (!Finite(e->center()) || !std::isfinite(e->majorRadius()) || !std::isfinite(e->minorRadius()))
            return 0;
    if (!Finite(pick1) || !Finite(pick2) || EllipsesBlockTangent(ellipse1, ellipse2))
        return 0;
    const PlaneEllipse e[2] = {PlaneEllipse(ellipse1), PlaneEllipse(ellipse2)};
    // The picks become start parameters, so a parameter must mean the same point in angleOf, in
    // PlaneEllipse::Point and in evalPoint at the end.
    double t[2] = {ellipse1.angleOf(pick1, 0.0), ellipse2.angleOf(pick2, 0.0)};
    if (!std::isfinite(t[0]) || !std::isfinite(t[1]))
        return 0;
    double sign[2] = {0, 0};
    for (int step = 0; step <= kMostSteps; ++step) {
        const V2 p1 = e[0].Point(t[0]), p2 = e[1].Point(t[1]);
        const V2 tangent[2] = {e[0].Tangent(t[0]), e[1].Tangent(t[1])};
        const V2 curve[2] = {e[0].Curvature(t[0]), e[1].Curvature(t[1])};
        const V2 chord = p2 - p1;
        const double m = Length(chord);
        const double n[2] = {Length(tangent[0]), Length(tangent[1])};
        if (!(n[0] > kLengthZero) || !(n[1] > kLengthZero) || !(m > kLengthZero))
            return 0;
        const double g[2] = {Dot(tangent[0], chord), Dot(tangent[1], chord)};
        // Each tangent is driven to lie along the chord in the direction it
        // started nearer to.
        if (step == 0)
            for (int i = 0; i < 2; ++i)
                sign[i] = g[i] < 0 ? 1.0 : -1.0;
        // The residual is the cosine between tangent and chord plus the sign. Take radii 2 around
        // (0, 0) and (10, 0), axes along X and Y, both picked at the top: tangent (-2, 0) and
        // chord (10, 0) give g = -20, cosine -1 and sign 1. The residual is 0 on the first pass,
        // and the line runs from (0, 2) to (10, 2).
        double f[2];
        for (int i = 0; i < 2; ++i)
            f[i] = g[i] / (n[i] * m) + sign[i];
        if (!std::isfinite(f[0]) || !std::isfinite(f[1]))
            return 0;
        // The cosine is flat at 1 and -1, so a residual of 1e-12 still allows an angle of about
        // 1.4e-6 radians.
        if (f[0] * f[0] + f[1] * f[1] <= kConverged) {
            const AcGePoint3d a = ellipse1.evalPoint(t[0]), b = ellipse2.evalPoint(t[1]);
            if (!Finite(a) || !Finite(b))
                return 0;
            line.set(a, b);
            return 1;
        }
        // The last pass tests the outcome of the hundredth step; a further step would go
        // unchecked.
        if (step == kMostSteps)
            break;
        // The chord moves against the first point and with the second.
        const double dm[2] = {-Dot(chord, tangent[0]) / m, Dot(chord, tangent[1]) / m};
        const double dn[2] = {Dot(tangent[0], curve[0]) / n[0], Dot(tangent[1], curve[1]) / n[1]};
        const double cross = Dot(tangent[0], tangent[1]);
        // Product rule on tangent times chord. A point's own parameter turns its tangent and moves
        // its end of the chord, while the other parameter moves just the other end. The minus
        // signs come from the first point, where the chord starts.
        const double dg[2][2] = {{Dot(curve[0], chord) - n[0] * n[0], cross},
            {-cross, Dot(curve[1], chord) + n[1] * n[1]}};
        double jacobian[2][2];
        for (int i = 0; i < 2; ++i) {
            const double denominator = n[i] * m;
            if (!(std::fabs(denominator) > kDenominatorZero))
                return 0;
            for (int k = 0; k < 2; ++k) {
                const double own = i == k ? dn[i] / n[i] : 0.0;
                jacobian[i][k] = (dg[i][k] - g[i] * (own + dm[k] / m)) / denominator;
            }
        }
        // The two by two system is solved by Cramer's rule; a determinant near 0 gives no usable
        // step and ends the search.
        const double det = jacobian[0][0] * jacobian[1][1] - jacobian[0][1] * jacobian[1][0];
        if (!std::isfinite(det) || !(std::fabs(det) > kDenominatorZero))
            return 0;
        const double d0 = (f[0] * jacobian[1][1] - f[1] * jacobian[0][1]) / det;
        const double d1 = (f[1] * jacobian[0][0] - f[0] * jacobian[1][0]) / det;
        t[0] = Wrap(t[0] - d0);
        t[1] = Wrap(t[1] - d1);
        if (!std::isfinite(t[0]) || !std::isfinite(t[1]))
            return 0;
    }
    return 0;
}

int TangentLine(KtDwg* dwg, KtDbEntity* first, KtDbEntity* second, const KtGePoint3d& pick1,
    const KtGePoint3d& pick2, AcGeLineSeg3d& line)
{
    // Entities are compared, not segments, so two arcs of one polyline are refused as well.
    if (!first || !second || first == second)
        return 0;
    if (first->GetTYPE() == KtDbEllipse::kType || second->GetTYPE() == KtDbEllipse::kType) {
        KtGeEllipArc3d e1, e2;
        if (!EllipseOfPick(dwg, first, pick1, e1) || !EllipseOfPick(dwg, second, pick2, e2))
            return 0;
        return EllipseTangentLine(e1, e2, pick1, pick2, line);
    }
    KtGeCircArc2d c1, c2;
    if (!CircleOfPick(dwg, first, pick1, c1) || !CircleOfPick(dwg, second, pick2, c2))
        return 0;
    return CircleTangentLine(c1, c2, pick1, pick2, line);
}

// ---- KtCmd_LineTangent ----

void KtCmd_LineTangent::Start()
{
    SetMsgPrompt(kIdsSelectCircleArc);
    SetCursor(kCursorPick, 0);
    ForgetPicked();
    KtCmd_Line::Start();
}

void KtCmd_LineTangent::UnhighlightFirst()
{
    int type = 0;
    KtDbEntity* first = m_savedCount > 0 ? FindPicked(type) : nullptr;
    if (first && m_dwg && m_dwg->Entities())
        m_dwg->Entities()->Unhighlight(first, 1);
}

void KtCmd_LineTangent::End(unsigned wParam, long lParam)
{
    UnhighlightFirst();
    ForgetPicked();
    KtCmd_Line::End(wParam, lParam);
}

// Called when the first entity can't be found any more. UnhighlightFirst precedes ForgetPicked
// because it looks up the remembered pick, and the restart follows once the marks are cleared.
void KtCmd_LineTangent::StartOver(KtView* view)
{
    Unrubberband(view, 0);
    UnhighlightFirst();
    ForgetPicked();
    if (m_dwg)
        m_dwg->SpotClearAll(true);
    KtRestartShape(*this);
}

// segment is what Highlight gets: the whole entity, or the index of the arc segment for a
// polyline. A straight segment is refused, as it offers no circle.
bool KtCmd_LineTangent::Usable(KtDbEntity* entity, int type, const KtGePoint3d& pick, int& segment)
{
    segment = kHighlightWhole;
    if (!entity || !m_dwg || ThroughTransform(*m_dwg))
        return false;
    if (type == KtDbArc::kType || type == KtDbCircle::kType || type == KtDbEllipse::kType)
        return true;
    if (!IsPoly(type))
        return false;
    KtGeCircArc2d arc;
    int index = 0;
    if (!PolySegmentArc(m_dwg, entity, pick, arc, &index))
        return false;
    segment = index;
    return true;
}

// m_savedCount tells the two stages apart. A refused click takes back its own point, so the count
// keeps saying which pick is due.
void KtCmd_LineTangent::LBUp(KtEvent* event)
{
    if (!event || !m_dwg)
        return;
    KtView* view = event->GetView();
    if (m_savedCount == 0) {
        if (!SnapXYZ(event, kSnapPick, 0) || m_savedCount == 0)
            return;
        int type = 0, segment = kHighlightWhole;
        KtDbEntity* entity = PickEntity(event, type);
        const KtGePoint3d pick = m_saves[0].world;
        if (!Usable(entity, type, pick, segment)) {
            // Entity and point are dropped together; a leftover of either would put the two stages
            // out of step.
            ForgetPicked();
            UnsaveXYZ(kUnsaveQuiet);
            return;
        }
        if (KtDbEntities* entities = m_dwg->Entities())
            entities->Highlight(entity, 1, segment);
        m_dwg->SpotMark(pick, true);
        EnableMove(1);
        return;
    }
    // The first pick is found again: an undo or a delete since may have
    // taken it.
    int firstType = 0;
    KtDbEntity* first = FindPicked(firstType);
    if (!first) {
        StartOver(view);
        return;
    }
    if (!SnapXYZ(event, kSnapPick, 0) || m_savedCount < 2)
        return;
    int type = 0, segment = kHighlightWhole;
    // Unlike PickEntity above, this lookup must leave the remembered first pick alone, since
    // UnhighlightFirst still needs it further down.
    KtDbEntity* second = EntityUnder(event, type, kSearchClick);
    if (!Usable(second, type, m_saves[1].world, segment)) {
        UnsaveXYZ(kUnsaveQuiet);
        return;
    }
    Unrubberband(view, 0);
    // Curves without a common tangent on the chosen sides cost the second click alone; the first
    // pick stays and another curve can be tried.
    if (!TangentLine(m_dwg, first, second, m_saves[0].world, m_saves[1].world, m_rubber.line)) {
        UnsaveXYZ(kUnsaveQuiet);
        return;
    }
    UnhighlightFirst();
    ForgetPicked();
    m_dwg->SpotClearAll(true);
    AddEntity(event, 0);
    KtRestartShape(*this);
}

void KtCmd_LineTangent::Move(KtEvent* event)
{
    if (!event || !m_dwg || SnapXYZ(event, kSnapPlain, 0) != 1)
        return;
    KtView* view = event->GetView();
    // The old band goes before the early returns below, so no tangent stays on screen once the
    // pointer leaves a suitable curve.
    Unrubberband(view, 0);
    if (m_savedCount == 0)
        return;
    int firstType = 0;
    KtDbEntity* first = FindPicked(firstType);
    if (!first) {
        StartOver(view);
        return;
    }
    const KtGePoint3d cursor = event->WorldPoint();
    if (cursor.isEqualTo(m_saves[0].world))
        return;
    int type = 0, segment = kHighlightWhole;
    KtDbEntity* under = EntityUnder(event, type, kSearchHover);
    if (!Usable(under, type, cursor, segment))
        return;
    if (TangentLine(m_dwg, first, under, m_saves[0].world, cursor, m_rubber.line))
        Rubberband(view, 0);
}
