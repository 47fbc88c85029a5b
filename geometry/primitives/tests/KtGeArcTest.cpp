// Circular arcs: bulge and three-point constructions, sweeps and complements, angle queries, line intersection, extent and transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeScale.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGeMatrix.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// The angles are compared as plain numbers, not modulo a full turn, so pi to 0 and pi to 2*pi
// count as different arcs although their end points agree. The clockwise flag and the reference
// vector are not compared here; a test that depends on them has to check them itself.
void expectArc(const KtGeCircArc2d& a, double cx, double cy, double r, double start, double end,
    double tol = 1e-12)
{
    EXPECT_NEAR(a.Center().x, cx, tol);
    EXPECT_NEAR(a.Center().y, cy, tol);
    EXPECT_NEAR(a.Radius(), r, tol);
    EXPECT_NEAR(double(a.StartAng()), start, tol);
    EXPECT_NEAR(double(a.EndAng()), end, tol);
}

void expectNear(const AcGePoint2d& p, const AcGePoint2d& q, double tol = 1e-12)
{
    EXPECT_NEAR(p.x, q.x, tol);
    EXPECT_NEAR(p.y, q.y, tol);
}

// A marker arc whose fields show whether a construction changed anything.
KtGeCircArc2d marker() { return KtGeCircArc2d({7, 8}, 3, 0.25, 0.5, {0, 1}, true); }

TEST(KtGeCircArc2d, DefaultsAndCopies)
{
    KtGeCircArc2d unit;
    expectArc(unit, 0, 0, 1, 0, kTwoPi);
    EXPECT_FALSE(unit.IsClockWise());

    // The marker has the clockwise flag set and the reference vector (0, 1), both unlike the
    // defaults. The copy takes over centre, radius and angles, but in the copy and in the assigned
    // arc the flag is back to false and the vector points along x again. A plain memberwise copy
    // would therefore fail this test.
    KtGeCircArc2d a = marker();
    EXPECT_TRUE(a.IsClockWise());
    KtGeCircArc2d copy(a);
    expectArc(copy, 7, 8, 3, 0.25, 0.5);
    EXPECT_FALSE(copy.IsClockWise());
    EXPECT_DOUBLE_EQ(copy.RefVec().x, 1);
    EXPECT_DOUBLE_EQ(copy.RefVec().y, 0);
    KtGeCircArc2d assigned;
    assigned = a;
    EXPECT_FALSE(assigned.IsClockWise());
    EXPECT_DOUBLE_EQ(assigned.RefVec().x, 1);
}

// If changes is false, Set has to refuse the input and the five expected numbers are not read; the
// zeros in those rows carry no meaning.
struct BulgeCase {
    std::string name;
    AcGePoint2d p1, p2;
    double bulge;
    bool changes;
    double cx, cy, r, start, end;
};

TEST(KtGeCircArc2d, FromBulge)
{
    // A bulge is the tangent of a quarter of the sweep. A quarter circle sweeps pi/2, so its bulge
    // is tan(pi/8), about 0.4142.
    const double quarter = std::tan(kPi / 8);
    // The sign of the bulge shows up in the angles: +1 gives pi to 2*pi, while -1 gives pi down to
    // 0, an end below the start. Refusal covers more than exact zeros: a bulge of 1e-7 counts as
    // straight, a chord of 0.0005 as too short, and 1e300 is refused like infinity and NaN.
    const std::vector<BulgeCase> cases = {
        {"half circle counter-clockwise", {0, 0}, {2, 0}, 1, true, 1, 0, 1, kPi, kTwoPi},
        {"half circle clockwise", {0, 0}, {2, 0}, -1, true, 1, 0, 1, kPi, 0},
        {"quarter circle", {1, 0}, {0, 1}, quarter, true, 0, 0, 1, 0, kPi / 2},
        {"straight", {0, 0}, {2, 0}, 0, false, 0, 0, 0, 0, 0},
        {"nearly straight", {0, 0}, {2, 0}, 1e-7, false, 0, 0, 0, 0, 0},
        {"chord too short", {0, 0}, {0.0005, 0}, 1, false, 0, 0, 0, 0, 0},
        {"infinite bulge", {0, 0}, {2, 0}, std::numeric_limits<double>::infinity(), false, 0, 0, 0, 0, 0},
        {"huge bulge", {0, 0}, {2, 0}, 1e300, false, 0, 0, 0, 0, 0},
        {"NaN bulge", {0, 0}, {2, 0}, std::nan(""), false, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KtGeCircArc2d a = marker();
        a.Set(c.p1, c.p2, c.bulge);
        if (c.changes) {
            expectArc(a, c.cx, c.cy, c.r, c.start, c.end);
            expectNear(a.StartPoint(), c.p1);
            expectNear(a.EndPoint(), c.p2);
            // An accepted bulge clears the marker's clockwise flag even when the bulge is
            // negative, because the direction is already held by the order of the two angles.
            EXPECT_FALSE(a.IsClockWise());
        } else {
            // A refused Set leaves the whole arc as it was, including the radius and the flag. The
            // three-point Set behaves differently and zeroes the radius.
            expectArc(a, 7, 8, 3, 0.25, 0.5);
            EXPECT_TRUE(a.IsClockWise());
        }
        // The constructor gives degenerate input a defined arc of radius 0.
        KtGeCircArc2d built(c.p1, c.p2, c.bulge);
        EXPECT_NEAR(built.Radius(), c.changes ? c.r : 0.0, 1e-12);
    }
}

// The included angle keeps the sign of the bulge: 5 sweeps 4*atan(5), about 5.49, and -20 sweeps
// about -6.08. At 1e4 the radius is about 3536 for a chord of 1.414, so rounding in centre and
// angles is magnified at the ends; that is why they get 1e-9 while the sweep keeps 1e-12.
TEST(KtGeCircArc2d, LargeBulgeStaysOnItsEnds)
{
    for (double bulge : {5.0, -20.0, 1e4}) {
        SCOPED_TRACE(bulge);
        KtGeCircArc2d a({3, 1}, {4, 2}, bulge);
        expectNear(a.StartPoint(), {3, 1}, 1e-9);
        expectNear(a.EndPoint(), {4, 2}, 1e-9);
        EXPECT_NEAR(double(a.IncludedAng()), 4 * std::atan(bulge), 1e-12);
    }
}

struct ThreePointCase {
    std::string name;
    AcGePoint2d p1, p2, p3;
    double cx, cy, r, start, end;
};

// The stored arc runs counter-clockwise whatever the order of the points, so clockwise input comes
// back with its ends exchanged. Equal first and last points mean a full circle with the segment to
// p2 as diameter: (0, 0) and (2, 0) give centre (1, 0), starting at pi, the angle of p1. In the
// last row the end direction, about 1.00, lies below the start, about 4.79, so the end is raised
// by a full turn to 7.29.
TEST(KtGeCircArc2d, FromThreePoints)
{
    const std::vector<ThreePointCase> cases = {
        {"counter-clockwise", {1, 0}, {0, 1}, {-1, 0}, 0, 0, 1, 0, kPi},
        {"clockwise runs from p3 to p1", {-1, 0}, {0, 1}, {1, 0}, 0, 0, 1, 0, kPi},
        {"closed on a diameter", {0, 0}, {2, 0}, {0, 0}, 1, 0, 1, kPi, kPi + kTwoPi},
        // From (1, 0) counter-clockwise over (0, 1) and (-1, 0) to (0, -1).
        {"through the far side", {0, -1}, {-1, 0}, {1, 0}, 0, 0, 1, 0, 3 * kPi / 2},
        {"no chord horizontal", {3, 1}, {5, 3}, {4, 5}, 17.0 / 6, 19.0 / 6, std::hypot(1.0 / 6, 13.0 / 6),
            std::atan2(-13.0 / 6, 1.0 / 6) + kTwoPi, std::atan2(11.0 / 6, 7.0 / 6) + kTwoPi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KtGeCircArc2d a(c.p1, c.p2, c.p3);
        expectArc(a, c.cx, c.cy, c.r, c.start, c.end, 1e-9);
    }
}

TEST(KtGeCircArc2d, ThreePointsOnALineFail)
{
    // The triples cover a slanted line, a horizontal line and two equal points, which leave no
    // single circle to choose.
    for (auto pts : std::vector<std::vector<AcGePoint2d>>{
             {{0, 0}, {1, 1}, {2, 2}}, {{0, 5}, {1, 5}, {2, 5}}, {{0, 0}, {0, 0}, {1, 3}}}) {
        KtGeCircArc2d a = marker();
        a.Set(pts[0], pts[1], pts[2]);
        // Radius 0 is how this Set reports failure. Centre and start angle keep the marker's
        // values exactly, hence the tolerance of 0, so a caller has to look at the radius and not
        // at the centre.
        EXPECT_EQ(a.Radius(), 0.0);
        EXPECT_NEAR(a.Center().x, 7, 0);
        EXPECT_NEAR(double(a.StartAng()), 0.25, 0);
    }
}

TEST(KtGeCircArc2d, SweepsAndComplement)
{
    KtGeCircArc2d a;
    // The start is brought into the first turn and the end is then placed above it: -pi/2 becomes
    // 3*pi/2, and pi/2 becomes 5*pi/2, which keeps the sweep of pi.
    a.SetAngles(-kPi / 2, kPi / 2);
    EXPECT_NEAR(double(a.StartAng()), 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(double(a.EndAng()), 3 * kPi / 2 + kPi, 1e-12);
    a.SetAngles(1, 1);
    EXPECT_NEAR(double(a.EndAng()), 1 + kTwoPi, 1e-12) << "an end equal to the start is a full turn";
    EXPECT_TRUE(a.IsClosed());

    // The length is radius times sweep, 2 * 1.5 = 3. The complement starts at the old end, 2.0,
    // and runs on to the old start one turn later, about 6.78.
    KtGeCircArc2d b({0, 0}, 2, 0.5, 2.0, {1, 0}, false);
    EXPECT_NEAR(b.Length(), 3.0, 1e-12);
    b.SetToComplement();
    EXPECT_NEAR(double(b.StartAng()), 2.0, 1e-12);
    EXPECT_NEAR(double(b.EndAng()), 0.5 + kTwoPi, 1e-12);
    // The start is normalised here too, from -1 to about 5.28. The included angle is measured from
    // that new start, so 0.25 puts the end at about 5.53 and discards whatever end the arc had
    // before.
    b.SetStartAngle(-1.0);
    EXPECT_NEAR(double(b.StartAng()), kTwoPi - 1.0, 1e-12);
    b.SetIncludedAngle(0.25);
    EXPECT_NEAR(double(b.EndAng()), kTwoPi - 0.75, 1e-12);
    EXPECT_FALSE(b.IsClosed());
}

TEST(KtGeCircArc2d, AngleQueries)
{
    KtGeCircArc2d a({0, 0}, 1, 0.0, kPi, {1, 0}, false);
    EXPECT_FALSE(a.IsAngleIncluded(0.0, KtGe::m_tol)) << "the ends are not included";
    EXPECT_TRUE(a.IsAngleIncluded(kPi / 2, KtGe::m_tol));
    EXPECT_FALSE(a.IsAngleIncluded(3 * kPi / 2, KtGe::m_tol));
    EXPECT_TRUE(KtGeCircArc2d().IsAngleIncluded(5.0, KtGe::m_tol)) << "a full circle includes everything";

    // The sweep runs from 5.5 to 7.0. The angle 0.2 lies outside those numbers, but one turn later
    // it is about 6.48 and inside, so the query has to compare modulo a full turn.
    KtGeCircArc2d wrap({0, 0}, 1, 5.5, 5.5 + 1.5, {1, 0}, false);
    EXPECT_TRUE(wrap.IsAngleIncluded(0.2, KtGe::m_tol)) << "past the zero direction";
    KtGeCircArc2d reversed({0, 0}, 1, kPi, 0.0, {1, 0}, false);
    EXPECT_FALSE(reversed.IsAngleIncluded(kPi / 2, KtGe::m_tol)) << "an end below the start includes nothing";

    // The second argument names where the wanted turn begins: the result is the direction's angle,
    // shifted by whole turns to the first value not below that argument. For (0, 1) and 100 this
    // is pi/2 + 16 turns, about 102.1; for -100 it is about -98.96. An angle equal to the argument
    // stays, as the -2*pi case shows.
    EXPECT_NEAR(double(a.AngleOf({0, -1}, 0.0)), 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(double(a.AngleOf({0, 1}, 4 * kPi)), 4 * kPi + kPi / 2, 1e-12);
    EXPECT_NEAR(double(a.AngleOf({1, 0}, -kTwoPi)), -kTwoPi, 1e-12);
    EXPECT_NEAR(double(a.AngleOf({0, 1}, 100.0)), kPi / 2 + 16 * kTwoPi, 1e-9) << "many turns from zero";
    EXPECT_NEAR(double(a.AngleOf({0, 1}, -100.0)), kPi / 2 - 16 * kTwoPi, 1e-9);
    // Far-away and non-finite turns answer at once.
    double far = double(a.AngleOf({0, 1}, 1e300));
    // Near 1e300 adding one turn no longer changes a double, so stepping turn by turn would not
    // end. The exact value has no meaning at that distance; the test asks for a finite answer, and
    // for an infinite argument merely for one that is not NaN.
    EXPECT_TRUE(std::isfinite(far));
    EXPECT_FALSE(std::isnan(double(a.AngleOf({0, 1}, std::numeric_limits<double>::infinity()))));
}

TEST(KtGeCircArc2d, IntersectWithLine)
{
    // The arc covers pi/4 to pi/2, yet the line is cut with its whole circle. The line y = 1
    // touches at (0, 1) and yields one point; the second output is not checked then.
    KtGeCircArc2d circle({0, 0}, 1, kPi / 4, kPi / 2, {1, 0}, false);
    int count = 0;
    AcGePoint2d p1(9, 9), p2(9, 9);
    ASSERT_TRUE(circle.IntersectWith(AcGeLine2d({-5, 1}, AcGeVector2d(3, 0)), count, p1, p2, KtGe::m_tol));
    EXPECT_EQ(count, 1);
    expectNear(p1, {0, 1});

    // The segment ends at x = -1.5, before the circle, and still gives both crossings of its line.
    // The point further along the segment's direction comes first, so (1, 0) precedes (-1, 0).
    ASSERT_TRUE(circle.IntersectWith(AcGeLineSeg2d({-2, 0}, {-1.5, 0}), count, p1, p2, KtGe::m_tol));
    EXPECT_EQ(count, 2) << "the whole line and the whole circle";
    expectNear(p1, {1, 0});
    expectNear(p2, {-1, 0});

    // Count and point hold recognisable values so that the test can tell that a miss writes to
    // neither.
    count = 7;
    p1.set(9, 9);
    EXPECT_FALSE(circle.IntersectWith(AcGeLine2d({0, 2}, AcGeVector2d(1, 0)), count, p1, p2, KtGe::m_tol));
    EXPECT_EQ(count, 7);
    expectNear(p1, {9, 9});
    EXPECT_FALSE(circle.IntersectWith(AcGeLine2d({0, 0}, AcGeVector2d(0, 0)), count, p1, p2, KtGe::m_tol))
        << "a line without direction";
}

TEST(KtGeCircArc2d, Extent)
{
    // From 0.1 to 3.0 the arc passes one axis direction, pi/2, which gives the top its value of 1.
    // The other three sides come from the end points: the lowest y is sin(0.1), about 0.0998,
    // since sin(3.0) is about 0.1411.
    KtGeExtent e = KtGeCircArc2d({0, 0}, 1, 0.1, 3.0, {1, 0}, false).extent();
    EXPECT_NEAR(e.Min().x, std::cos(3.0), 1e-12);
    EXPECT_NEAR(e.Max().x, std::cos(0.1), 1e-12);
    EXPECT_NEAR(e.Min().y, std::sin(0.1), 1e-12);
    EXPECT_NEAR(e.Max().y, 1, 1e-12);

    KtGeExtent full = KtGeCircArc2d({2, 3}, 2).extent();
    EXPECT_NEAR(full.Min().x, 0, 1e-12);
    EXPECT_NEAR(full.Max().x, 4, 1e-12);
    EXPECT_NEAR(full.Min().y, 1, 1e-12);
    EXPECT_NEAR(full.Max().y, 5, 1e-12);

    // A negative bulge leaves end < start: only the two end points.
    KtGeCircArc2d cw({0, 0}, {2, 0}, -1.0);
    // The arc is drawn over (1, 1), but its angles run from pi down to 0, so the top of the curve
    // is missing and both y limits stay 0.
    KtGeExtent ends = cw.extent();
    EXPECT_NEAR(ends.Min().y, 0, 1e-12);
    EXPECT_NEAR(ends.Max().y, 0, 1e-12);

    // Angles far from one turn end the walk after the four axis points.
    KtGeExtent wide = KtGeCircArc2d({0, 0}, 1, 0.0, 1e300, {1, 0}, false).extent();
    EXPECT_NEAR(wide.Min().x, -1, 1e-12);
    EXPECT_NEAR(wide.Max().y, 1, 1e-12);
}

struct TransformCase {
    std::string name;
    KtGeMatrix3d m;
    bool mirror;
};

TEST(KtGeCircArc2d, TransformMovesTheEndPoints)
{
    const AcGePoint3d pivot(1, 2, 0);
    // In a matrix product the right factor acts first, so the move follows the rotation or the
    // mirroring. The scaling rows keep x and y factors equal in size, so the image is still a
    // circle.
    const std::vector<TransformCase> cases = {
        {"rotation", AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis, pivot), false},
        {"rotation and move",
            AcGeMatrix3d::translation({3, -1, 0}) * AcGeMatrix3d::rotation(2.5, AcGeVector3d::kZAxis), false},
        {"scaling in the plane", KtGeMatrix3d::scaling(2, 2, 1, pivot), false},
        {"mirror in the y axis", KtGeMatrix3d::scaling(-1, 1, 1, AcGePoint3d::kOrigin), true},
        {"mirror in the x axis, moved", AcGeMatrix3d::translation({0, 4, 0}) * KtGeMatrix3d::scaling(1, -1, 1, pivot),
            true},
    };
    const KtGeCircArc2d original({2, 1}, 1.5, 0.3, 1.9, {1, 0}, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KtGeCircArc2d a = original;
        a.TransformBy(c.m);
        // The angle 1.1 is halfway between 0.3 and 1.9, so mid is the middle point of the original
        // arc.
        KtGePoint2d s = original.StartPoint(), e = original.EndPoint(), mid(original.Center(), 1.5, 1.1);
        s.transformBy(c.m);
        e.transformBy(c.m);
        mid.transformBy(c.m);
        // A mirror reverses the sweep: the image starts at the old end's image.
        expectNear(a.StartPoint(), c.mirror ? e : s, 1e-9);
        expectNear(a.EndPoint(), c.mirror ? s : e, 1e-9);
        // The sweep of 1.9 - 0.3 = 1.6 stays positive even under a mirror. The two end points
        // alone would also fit the complementary arc of about 4.68; sweep and middle point rule
        // that out.
        EXPECT_NEAR(double(a.IncludedAng()), 1.6, 1e-12);
        EXPECT_TRUE(a.IsAngleIncluded(KtGeAngle::Angle(a.Center(), mid), KtGe::m_tol)) << "the middle stays inside";
    }
}

// The position is where the local origin lands, and the normal picks the local x and y axes. With
// the normal (0, 0, -1) the local x axis points along -x while y is kept, so at (10, 0, 0) the
// centre (1, 0) goes to (9, 0).
KtGeMatrix3d placedAt(const AcGePoint3d& position, const AcGeVector3d& normal, double fx = 1, double fy = 1,
    double fz = 1)
{
    KtGeInstance inst;
    inst.SetPosition(position).SetNormal(normal).SetScaleFactors(fx, fy, fz);
    return KtGeMatrix3d::instance(inst);
}

struct ImageCase {
    std::string name;
    KtGeMatrix3d m;
    // The image worked out by hand: centre, radius, start and end.
    double cx, cy, r, start, end;
};

// The arc about (1, 0) of radius 1 from 0 to pi/2, (2, 0) to (1, 1), under
// matrices that keep, move, turn over or stretch its plane. The expected
// images follow from where the two end points and the middle go and from
// which way the image plane faces: a plane turned upside down is seen from
// above running the other way round.
TEST(KtGeCircArc2d, TransformImageOfEveryPlaneMap)
{
    const double h = kPi / 2;
    // What turns the sweep round is the handedness of the map within x and y, not the sign of the
    // full determinant: scale (-1, 1, -1) has a positive determinant and turns it, (1, 1, -1) has
    // a negative one and does not. Under the rotation about x, (2, 0) stays and (1, 1) goes to (1,
    // -1), so the image starts at 3*pi/2 and ends at 2*pi, not at 0. Height is dropped, as the
    // move to z = 5 shows.
    const std::vector<ImageCase> cases = {
        {"identity", KtGeMatrix3d(), 1, 0, 1, 0, h},
        {"instance facing down at (10, 0, 0)", placedAt({10, 0, 0}, {0, 0, -1}), 9, 0, 1, h, kPi},
        {"rotation by pi about x", AcGeMatrix3d::rotation(kPi, AcGeVector3d::kXAxis), 1, 0, 1, 3 * h, kTwoPi},
        {"rotation by pi about y", AcGeMatrix3d::rotation(kPi, AcGeVector3d::kYAxis), -1, 0, 1, h, kPi},
        {"half turn about the diagonal", AcGeMatrix3d::rotation(kPi, AcGeVector3d(1, 1, 0)), 0, 1, 1, 0, h},
        {"instance scale (-1, 1, -1)", placedAt({0, 0, 0}, {0, 0, 1}, -1, 1, -1), -1, 0, 1, h, kPi},
        {"instance scale (-1, 1, 1)", placedAt({0, 0, 0}, {0, 0, 1}, -1, 1, 1), -1, 0, 1, h, kPi},
        {"z mirrored only", KtGeMatrix3d::scaling(1, 1, -1, AcGePoint3d::kOrigin), 1, 0, 1, 0, h},
        {"uniform scaling by 2", KtGeMatrix3d::scaling(2, AcGePoint3d::kOrigin), 2, 0, 2, 0, h},
        {"z stretched by 5", KtGeMatrix3d::scaling(1, 1, 5, AcGePoint3d::kOrigin), 1, 0, 1, 0, h},
        {"moved up to z = 5", AcGeMatrix3d::translation({3, 4, 5}), 4, 4, 1, 0, h},
        {"quarter turn about z", AcGeMatrix3d::rotation(h, AcGeVector3d::kZAxis), 0, 1, 1, h, kPi},
        {"facing down, then scaled by 3 about (10, 0, 0)",
            KtGeMatrix3d::scaling(3, AcGePoint3d(10, 0, 0)) * placedAt({10, 0, 0}, {0, 0, -1}), 7, 0, 3, h, kPi},
    };
    const KtGeCircArc2d original({1, 0}, 1, 0.0, h, {1, 0}, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KtGeCircArc2d a = original;
        a.TransformBy(c.m);
        expectArc(a, c.cx, c.cy, c.r, c.start, c.end, 1e-12);
        // The image of the middle of the old arc lies inside the new sweep.
        AcGePoint3d mid(1 + std::cos(h / 2), std::sin(h / 2), 0);
        mid.transformBy(c.m);
        // This checks the expected centre and radius themselves against the mapped point,
        // independently of what TransformBy computed.
        EXPECT_NEAR(std::hypot(mid.x - c.cx, mid.y - c.cy), c.r, 1e-12);
        EXPECT_TRUE(a.IsAngleIncluded(KtGeAngle::Angle(a.Center(), AcGePoint2d(mid.x, mid.y)), KtGe::m_tol));
    }
}

// Sweeps of either sign and full circles keep their size under a turn-over.
TEST(KtGeCircArc2d, TransformKeepsSweepsOfAnySign)
{
    const KtGeMatrix3d flip = AcGeMatrix3d::rotation(kPi, AcGeVector3d::kXAxis);
    KtGeCircArc2d cw({0, 0}, {2, 0}, -1.0); // from (0, 0) clockwise over (1, 1) to (2, 0)
    cw.TransformBy(flip);
    // The ends change places and the sweep stays negative: from (2, 0) the image runs clockwise
    // over (1, -1) to (0, 0). Making the sweep positive would draw the other half of the circle.
    EXPECT_NEAR(double(cw.IncludedAng()), -kPi, 1e-12);
    expectNear(cw.StartPoint(), {2, 0}, 1e-12);
    expectNear(cw.EndPoint(), {0, 0}, 1e-12);
    KtGeCircArc2d full({3, 4}, 2);
    full.TransformBy(flip);
    // A full circle keeps the angles 0 to 2*pi, since exchanging its coinciding ends must not
    // collapse the sweep to zero.
    expectArc(full, 3, -4, 2, 0, kTwoPi, 1e-12);
}

} // namespace
