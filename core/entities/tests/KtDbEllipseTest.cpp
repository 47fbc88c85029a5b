// The ellipse entity: geometric angles against the parameters of the
// geometry library, its setters' rules, grips and their refusals,
// transforms by conjugate radii, stretches, drawing and the command filter.
#include <gtest/gtest.h>

#include <cmath>

#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/entities/tests/KtAidsFakes.h"
#include "core/entities/tests/KtCurveFakes.h"
#include "core/entities/tests/KtCurveTestAids.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/primitives/KtGeEllipArc.h"

namespace {

constexpr double kPi = KtGeAngle::kPi;
constexpr double kTwoPi = KtGeAngle::kTwoPi;

// Builds an ellipse about the origin in the XY plane with no thickness. The minor radius is major
// * ratio, so Flat(10, 0.5, ...) has radii 10 and 5. Both angles are geometric, measured from the
// X axis, and are not parameters of the curve.
KtDbEllipse Flat(double major, double ratio, double start, double end)
{
    return KtDbEllipse(KtGePoint3d(0, 0, 0), ratio, AcGeVector3d(major, 0, 0), AcGeVector3d::kZAxis, start, end, 0.0);
}

TEST(KtDbEllipse, TheDefaultIsAUnitCircleWithThreeGrips)
{
    KtDbEllipse e;
    EXPECT_EQ(e.radiusRatio(), 1.0);
    EXPECT_EQ(e.majorAxis(), AcGeVector3d(1, 0, 0));
    EXPECT_EQ(e.normal(), AcGeVector3d(0, 0, 1));
    EXPECT_EQ(double(e.startAngle()), 0.0);
    EXPECT_EQ(double(e.endAngle()), kTwoPi);
    EXPECT_NE(e.isClosed(), 0);
    // A full sweep has no ends to drag, so only ids 1, 9 and 10 remain. Grips 5 and 6 join them on
    // an open arc.
    const std::vector<KtGripRow> g = GripRows(e);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].id, 1);
    EXPECT_EQ(g[1].id, 9);
    EXPECT_EQ(g[2].id, 10);
}

TEST(KtDbEllipse, StoresGeometricAnglesAndHandsParametersToTheArc)
{
    // Major radius 10, minor 5: the quarter turn ends on the minor axis with
    // the same parameter; at 45 degrees the ray meets the ellipse where
    // x = y = sqrt(20), the parameter atan(2).
    KtDbEllipse quarter = Flat(10, 0.5, 0, kPi / 2);
    EXPECT_TRUE(Near(quarter.evalPoint(quarter.endAngle()), AcGePoint3d(0, 5, 0)));
    KtGeEllipArc3d arc;
    quarter.get(arc);
    EXPECT_NEAR(arc.startAng(), 0.0, 1e-12);
    EXPECT_NEAR(arc.endAng(), kPi / 2, 1e-12);

    KtDbEllipse eighth = Flat(10, 0.5, 0, kPi / 4);
    // With x = y on the curve, x²/100 + x²/25 = 1 gives x² = 20. The parameter t satisfies tan t =
    // (y/5) / (x/10) = 2, which is why the arc below ends at atan(2) while the entity keeps pi/4.
    EXPECT_TRUE(Near(eighth.evalPoint(kPi / 4), AcGePoint3d(std::sqrt(20.0), std::sqrt(20.0), 0)));
    eighth.get(arc);
    EXPECT_NEAR(arc.endAng(), std::atan(2.0), 1e-12);
    KtGeAngle a;
    // The point (3, 3) lies inside the ellipse. Only its direction from the centre counts, so it
    // need not be on the curve.
    ASSERT_EQ(eighth.evalAngle(KtGePoint3d(3, 3, 0), a), 1);
    EXPECT_NEAR(double(a), kPi / 4, 1e-12) << "the direction of the point, not its parameter";
    EXPECT_EQ(eighth.evalAngle(KtGePoint3d(0, 0, 0), a), 0) << "the centre has no direction";
}

TEST(KtDbEllipse, AngleSettersKeepTheirOwnRules)
{
    KtDbEllipse e = Flat(10, 0.5, 1.0, 2.0);
    // An included angle above one turn is cut to a full turn: the end becomes 1 + 2 pi, not 1 + 7.
    e.setIncludedAngle(7.0);
    EXPECT_DOUBLE_EQ(double(e.endAngle()), 1.0 + kTwoPi);
    // A negative sweep is stored as it comes: 1 + (-1) = 0 leaves the end below the start.
    // setEndAngle behaves differently and lifts the end above the start.
    e.setIncludedAngle(-1.0);
    EXPECT_DOUBLE_EQ(double(e.endAngle()), 0.0) << "no normalisation";
    e.setEndAngle(1.0);
    EXPECT_DOUBLE_EQ(double(e.endAngle()), 1.0 + kTwoPi) << "the end at the start: a full ellipse";
    // At 1e300 neighbouring doubles lie much further apart than 2 pi, so taking off one turn at a
    // time would never change the value. Only the range above the start and up to one turn past it
    // is checked, as the folded value itself carries no meaning.
    e.setEndAngle(1e300);
    EXPECT_GT(double(e.endAngle()), 1.0);
    EXPECT_LE(double(e.endAngle()), 1.0 + kTwoPi + 1e-9) << "a huge angle ends, folded";
    // The start is folded into one turn: -pi/2 + 2 pi = 1.5 pi.
    e.setStartAngle(-kPi / 2);
    EXPECT_NEAR(double(e.startAngle()), 1.5 * kPi, 1e-12);
}

TEST(KtDbEllipse, RadiusSettersKeepTheOtherRadiusAndRefuseAZeroMajorRadius)
{
    KtDbEllipse e = Flat(10, 0.5, 0, kTwoPi);
    // The ratio is what gives way when one radius changes: the minor radius stays 5, so the ratio
    // becomes 5 / 20 = 0.25.
    EXPECT_TRUE(e.setMajorRadius(20));
    EXPECT_DOUBLE_EQ(e.minorRadius(), 5.0);
    EXPECT_DOUBLE_EQ(e.radiusRatio(), 0.25);
    KtDbEllipse f = Flat(10, 0.5, 0, kTwoPi);
    EXPECT_TRUE(f.setRadii(20, 5));
    EXPECT_DOUBLE_EQ(f.radiusRatio(), 0.25);
    // Ratio 2 / 20 = 0.1, the value the refusals below must leave in place.
    EXPECT_TRUE(f.setMinorRadius(2));
    EXPECT_DOUBLE_EQ(f.majorRadius(), 20.0);
    EXPECT_DOUBLE_EQ(f.minorRadius(), 2.0);
    // 1e-7 is not zero but is still too small for a major radius. The minor radius passed to
    // setRadii is a valid 1.0, so the refusal comes from the major radius alone, and the unchanged
    // ratio shows that nothing was half written.
    for (double bad : {0.0, 1e-7, double(NAN), double(INFINITY)}) {
        EXPECT_FALSE(f.setMajorRadius(bad)) << bad;
        EXPECT_FALSE(f.setRadii(bad, 1.0)) << bad;
        EXPECT_DOUBLE_EQ(f.majorRadius(), 20.0);
        EXPECT_DOUBLE_EQ(f.radiusRatio(), 0.1);
    }
}

TEST(KtDbEllipse, TheMajorAngleTurnsTheAxisAtItsLength)
{
    KtDbEllipse e = Flat(10, 0.5, 0, kTwoPi);
    // The minor axis is not stored on its own terms here but follows the turn: normal x major axis
    // x ratio, or Z x (0, 10, 0) * 0.5 = (-5, 0, 0).
    e.setMajorAngle(kPi / 2);
    EXPECT_TRUE(Near(e.majorAxis(), AcGeVector3d(0, 10, 0)));
    EXPECT_TRUE(Near(e.minorAxis(), AcGeVector3d(-5, 0, 0)));
}

TEST(KtDbEllipse, OffersTheRadiusOfTheNearerAxis)
{
    KtDbEllipse e = Flat(10, 0.5, 0, kTwoPi);
    // The nearer axis line decides, not the nearer point of the curve. (3, 1) is 1 away from the
    // major line and 3 from the minor one, so it yields 10; (1, 3) is the reverse. At the centre
    // both distances are 0 and the tie goes to the minor radius.
    const struct {
        KtGePoint3d p;
        double d;
    } cases[] = {{{7, 0, 0}, 10.0}, {{0, 3, 0}, 5.0}, {{0, 0, 0}, 5.0}, {{3, 1, 0}, 10.0}, {{1, 3, 0}, 5.0}};
    for (const auto& c : cases) {
        double d = 0;
        KtGePoint3d p = c.p;
        ASSERT_EQ(e.GetDistance(d, p), 1);
        EXPECT_EQ(d, c.d) << p.x << ", " << p.y;
    }
}

TEST(KtDbEllipse, AnOpenArcAddsItsTwoAngleGrips)
{
    KtDbEllipse e = Flat(10, 0.5, 0, kPi / 2);
    const std::vector<KtGripRow> g = GripRows(e);
    ASSERT_EQ(g.size(), 5u);
    // The order matters as well as the ids: centre, the two axis grips, then the two angle grips.
    // The angle grips sit halfway between the centre and the arc's ends, (10, 0) giving (5, 0) and
    // (0, 5) giving (0, 2.5). At the ends themselves they would cover the axis grips of this arc.
    const int ids[] = {1, 9, 10, 5, 6}, kinds[] = {1, 3, 3, 4, 4};
    const KtGePoint3d points[] = {{0, 0, 0}, {10, 0, 0}, {0, 5, 0}, {5, 0, 0}, {0, 2.5, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g[i].id, ids[i]);
        EXPECT_EQ(g[i].kind, kinds[i]);
        EXPECT_TRUE(Near(g[i].point, points[i])) << i;
    }
}

TEST(KtDbEllipse, GripMovesRefuseTheCentreAndTheOtherAxis)
{
    KtDbEllipse e = Flat(10, 0.5, 0, kPi / 2);
    // The arguments are kind, id and point, with the same kinds and ids that the grip rows above
    // report: 4 and 5 for the start angle, 3 and 9 for the major axis, 3 and 10 for the minor
    // axis.
    KtGrip start(4, 5, KtGePoint3d()), major(3, 9, KtGePoint3d()), minor(3, 10, KtGePoint3d());
    KtEvent centre = EventAt(KtGePoint3d(0, 0, 0)), onMinorLine = EventAt(KtGePoint3d(0, 4, 0)),
            onMajorLine = EventAt(KtGePoint3d(6, 0, 0));
    // The centre gives no direction for a start angle, and a point on the other axis has no extent
    // along the dragged one, which would mean a zero radius. Each such move answers 0 and leaves
    // the radii alone.
    EXPECT_EQ(e.gripMove(nullptr, start, centre), 0);
    EXPECT_EQ(e.gripMove(nullptr, major, onMinorLine), 0);
    EXPECT_EQ(e.gripMove(nullptr, minor, onMajorLine), 0);
    EXPECT_DOUBLE_EQ(e.majorRadius(), 10.0);
    EXPECT_DOUBLE_EQ(e.minorRadius(), 5.0);
    // Only the part along the dragged axis counts: (12, 3) gives a major radius of 12 and its 3 is
    // ignored. The minor radius stays 5, so the ratio has to drop to 5 / 12.
    KtEvent out = EventAt(KtGePoint3d(12, 3, 0));
    EXPECT_EQ(e.gripMove(nullptr, major, out), 1);
    EXPECT_DOUBLE_EQ(e.majorRadius(), 12.0);
    EXPECT_DOUBLE_EQ(e.minorRadius(), 5.0);
    // (-3, -3) points at 225 degrees, or 1.25 pi. Its distance from the centre plays no part.
    KtEvent diagonal = EventAt(KtGePoint3d(-3, -3, 0));
    EXPECT_EQ(e.gripMove(nullptr, start, diagonal), 1);
    EXPECT_NEAR(double(e.startAngle()), 1.25 * kPi, 1e-12);
}

TEST(KtDbEllipse, TransformsByConjugateRadii)
{
    // A unit circle scaled by (2, 8, 1): the major axis along Y, radii 8 and 2.
    KtDbEllipse circle;
    ASSERT_EQ(circle.TransformBy(KtGeMatrix3d::scaling(2, 8, 1, AcGePoint3d::kOrigin)), 1);
    EXPECT_NEAR(circle.majorRadius(), 8.0, 1e-9);
    EXPECT_NEAR(circle.minorRadius(), 2.0, 1e-9);
    // The longer radius now lies along Y, so the axes have to change roles. Either end of that
    // axis describes the same ellipse, hence the absolute value.
    EXPECT_NEAR(std::fabs(circle.majorAxis().y), 8.0, 1e-9);
    EXPECT_NE(circle.isClosed(), 0);

    // A sheared ellipse keeps its points: the image of the old end point is
    // the new end point.
    KtDbEllipse arc = Flat(10, 0.5, 0, kPi / 2);
    // After a shear the images of the two axes are no longer perpendicular. They are only
    // conjugate radii, and the new axes and angles have to be worked out from them.
    const KtGeMatrix3d shear = KtGeMatrix3d::shearing(0.5, 0.0);
    // The points must be taken before the arc is transformed, since TransformBy changes the arc
    // itself.
    KtGePoint3d end = arc.evalPoint(arc.endAngle()), start = arc.evalPoint(arc.startAngle());
    end.transformBy(shear);
    start.transformBy(shear);
    ASSERT_EQ(arc.TransformBy(shear), 1);
    EXPECT_TRUE(Near(arc.evalPoint(arc.endAngle()), end, 1e-7));
    EXPECT_TRUE(Near(arc.evalPoint(arc.startAngle()), start, 1e-7));
}

TEST(KtDbEllipse, AClosedEllipseStartsAtTheImageOfItsStartPoint)
{
    // A closed ellipse of radii 10 and 5 starting at (0, 5), the end of its
    // minor axis (geometric angle pi/2).
    const struct {
        const char* name;
        // A product applies its right factor first. In the first row the rotation takes (0, 5) to
        // (-5, 0) and the translation then takes that to (-2, 4).
        KtGeMatrix3d m;
        AcGePoint3d start; // the image of (0, 5, 0)
    } cases[] = {
        {"a quarter turn, then a move by (3, 4)",
            KtGeMatrix3d(AcGeMatrix3d::translation(AcGeVector3d(3, 4, 0))
                         * AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis)),
            AcGePoint3d(-2, 4, 0)},
        {"twice as wide", KtGeMatrix3d::scaling(2, 1, 1, AcGePoint3d::kOrigin), AcGePoint3d(0, 5, 0)},
        {"a mirror in the x axis", KtGeMatrix3d::scaling(1, -1, 1, AcGePoint3d::kOrigin), AcGePoint3d(0, -5, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sweep starts at pi/2, so this ellipse is closed by its full turn and not by having
        // the angles 0 and 2 pi.
        KtDbEllipse e = Flat(10, 0.5, kPi / 2, kPi / 2 + kTwoPi);
        ASSERT_NE(e.isClosed(), 0);
        ASSERT_TRUE(Near(e.evalPoint(e.startAngle()), AcGePoint3d(0, 5, 0), 1e-9));
        ASSERT_EQ(e.TransformBy(c.m), 1);
        EXPECT_NE(e.isClosed(), 0);
        // Start and end fall on the same point, so angles recomputed from points alone could
        // collapse to a sweep of 0. The full turn must survive.
        EXPECT_NEAR(double(e.includedAngle()), kTwoPi, 1e-12);
        EXPECT_TRUE(Near(e.evalPoint(e.startAngle()), c.start, 1e-9));
        EXPECT_TRUE(Near(e.evalPoint(e.endAngle()), c.start, 1e-9));
    }
}

TEST(KtDbEllipse, AMirrorKeepsTheArcOnTheMirroredPoints)
{
    // The mirror reverses the direction of travel while an arc still runs counter-clockwise, so
    // the ends trade places: the old end (0, 5) becomes the start and the old start, now (-10, 0),
    // becomes the end.
    KtDbEllipse arc = Flat(10, 0.5, 0, kPi / 2); // from (10, 0) to (0, 5)
    ASSERT_EQ(arc.TransformBy(KtGeMatrix3d::scaling(-1, 1, 1, AcGePoint3d::kOrigin)), 1);
    // The image runs counter-clockwise from (0, 5) to (-10, 0).
    EXPECT_TRUE(Near(arc.evalPoint(arc.startAngle()), AcGePoint3d(0, 5, 0), 1e-9));
    EXPECT_TRUE(Near(arc.evalPoint(arc.endAngle()), AcGePoint3d(-10, 0, 0), 1e-9));
    // With the ends left unswapped the arc would join the same two points the long way round, a
    // sweep of 3 pi/2.
    EXPECT_NEAR(double(arc.includedAngle()), kPi / 2, 1e-9);
    EXPECT_TRUE(Near(arc.evalPoint(double(arc.startAngle()) + kPi / 4), AcGePoint3d(-std::sqrt(20.0), std::sqrt(20.0), 0), 1e-9))
        << "a point inside the sweep";
}

TEST(KtDbEllipse, RefusesSingularAndBrokenMatrices)
{
    KtDbEllipse e = Flat(10, 0.5, 0, kPi / 2);
    KtGeMatrix3d nan;
    nan.entry[0][0] = NAN;
    // A zero scale along X squashes the ellipse onto a line, leaving no second radius. The other
    // matrix has just one bad entry. Both calls must answer 0 before anything is written, which
    // the unchanged radii confirm.
    EXPECT_EQ(e.TransformBy(KtGeMatrix3d::scaling(0, 1, 1, AcGePoint3d::kOrigin)), 0);
    EXPECT_EQ(e.TransformBy(nan), 0);
    EXPECT_DOUBLE_EQ(e.majorRadius(), 10.0);
    EXPECT_DOUBLE_EQ(e.minorRadius(), 5.0);
}

TEST(KtDbEllipse, ClosedAndOpenCommandsAndTheThickOne)
{
    KtDbEllipse closed = Flat(10, 0.5, 0, kTwoPi), open = Flat(10, 0.5, 0, 1.0);
    // Each row gives the answer for the full ellipse, then for the arc. Command 1648 takes only
    // the arc; 1647, 1649 and 1650 take only the full ellipse. For the others shown, closure makes
    // no difference.
    const struct {
        int id;
        int closed, open;
    } cases[] = {{1648, 0, 1}, {1647, 1, 0}, {1649, 1, 0}, {1650, 1, 0}, {263, 1, 1}, {221, 1, 1},
                 {180, 0, 0},  {196, 0, 0},  {223, 0, 0},  {1611, 0, 0}, {421, 0, 0}, {1646, 1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(closed.IsSelectable(c.id, 0), c.closed) << c.id;
        EXPECT_EQ(open.IsSelectable(c.id, 0), c.open) << c.id;
    }
    // Thickness alone turns the answer for 1611 from 0 to 1, so the filter has to read the
    // entity's present state.
    closed.setThickness(2.0);
    EXPECT_EQ(closed.IsSelectable(1611, 0), 1);
}

TEST(KtDbEllipse, AStretchMovesItWholeWithItsThickness)
{
    KtDbEllipse e = Flat(10, 0.5, 0, kTwoPi);
    e.setThickness(3.0);
    KtStretch s;
    s.displacement = AcGeVector3d(1, 2, 0);
    KtSet out;
    s.mode = KtStretch::kModeInPlace;
    ASSERT_EQ(e.Stretch2D(s, out), 1);
    EXPECT_EQ(e.center(), KtGePoint3d(1, 2, 0));
    EXPECT_EQ(e.thickness(), 3.0);
    // The same set served the in-place stretch above, so a count of 1 also shows that moving in
    // place adds nothing to it. The copy starts from the moved centre: (1, 2) + (1, 2) = (2, 4).
    s.mode = KtStretch::kModeCopy;
    ASSERT_EQ(e.Stretch2D(s, out), 1);
    ASSERT_EQ(out.GetEntityCount(), 1);
    auto* copy = static_cast<KtDbEllipse*>(out.GetOneEntity());
    EXPECT_EQ(copy->center(), KtGePoint3d(2, 4, 0));
    EXPECT_EQ(copy->thickness(), 3.0);
    EXPECT_EQ(e.center(), KtGePoint3d(1, 2, 0));
    // The copy was never added to a drawing; it is reachable only through the set and has to be
    // deleted there.
    out.DeleteEntities(0);
}

TEST(KtDbEllipse, ValidationKeepsATiltedPlane)
{
    // The normal passed in has length sqrt(2) and is perpendicular to the major axis. The entity
    // keeps its direction but holds it as a unit vector.
    KtDbEllipse tilted(KtGePoint3d(0, 0, 0), 0.5, AcGeVector3d(10, 0, 0), AcGeVector3d(0, 1, 1), 0, kTwoPi, 0);
    EXPECT_TRUE(tilted.IsGeometryValid());
    EXPECT_TRUE(Near(tilted.normal(), AcGeVector3d(0, 1, 1).normal()));
    KtDbEllipse flat;
    flat.setRadiusRatio(0.0);
    EXPECT_FALSE(flat.IsGeometryValid()) << "no minor radius";
}

TEST(KtDbEllipse, AThickEllipseIsDrawnFlatInAThreeDProgram)
{
    KtFakeAidsHost host;
    host.in3d = true;
    KtRecordingDC dc;
    // With the host in 3D and a thickness of 3, drawing still yields one plain ellipse with the
    // entity's own radii.
    KtDbEllipse e = Flat(10, 0.5, 0, kTwoPi);
    e.setThickness(3.0);
    EXPECT_EQ(e.Render(&dc, 0), KT_STATUS_OK);
    ASSERT_EQ(dc.ellipses.size(), 1u);
    EXPECT_NEAR(dc.ellipses[0].majorRadius(), 10.0, 1e-12);
    EXPECT_NEAR(dc.ellipses[0].minorRadius(), 5.0, 1e-12);
}

TEST(KtDbEllipse, TheGripRubberBandDrawsTheRadiiAndTheAxesParallelogram)
{
    KtRecordingDC dc;
    KtDbEllipse e = Flat(10, 0.5, 0, kPi / 2);
    e.RubberbandGripEdit(&dc, 0);
    ASSERT_EQ(dc.lines.size(), 2u);
    EXPECT_TRUE(Near(dc.lines[1].second, AcGePoint3d(0, 5, 0)));
    // The strip runs round the box spanned by both axes, so entries 0 and 2 are opposite corners:
    // centre - major - minor and centre + major + minor.
    ASSERT_EQ(dc.strip.size(), 4u);
    EXPECT_TRUE(Near(dc.strip[0], AcGePoint3d(-10, -5, 0)));
    EXPECT_TRUE(Near(dc.strip[2], AcGePoint3d(10, 5, 0)));
}

TEST(KtDbEllipse, InquiresItsMeasures)
{
    KtRecordingInquiry d;
    KtDbEllipse e = Flat(10, 0.5, 0, kTwoPi);
    e.Inquire(&d);
    ASSERT_EQ(d.rows.size(), 11u);
    EXPECT_EQ(d.rows[1], (std::vector<double>{9782, 10.0}));
    EXPECT_EQ(d.rows[2], (std::vector<double>{9783, 5.0}));
    // pi * 10 * 5 = 50 pi.
    EXPECT_NEAR(d.rows[7][1], kPi * 50.0, 1e-6) << "the pie of a full ellipse is its area";
    EXPECT_EQ(d.propertySelection, 0xFFu);
}

TEST(KtDbEllipse, FlattensATiltedCircleIntoItsShadowEllipse)
{
    // A unit circle tilted 60 degrees about X: its shadow on XY has radii 1
    // and cos 60 = 0.5.
    const AcGeVector3d n(0, -std::sin(kPi / 3), std::cos(kPi / 3));
    // The normal is perpendicular to X, so the X radius keeps its length 1. The other radius
    // points along (0, 0.5, 0.866), whose shadow has length 0.5. The centre starts at z = 4 to
    // show that it is dropped onto the plane too.
    KtDbEllipse tilted(KtGePoint3d(0, 0, 4), 1.0, AcGeVector3d(1, 0, 0), n, 0, kTwoPi, 0);
    std::unique_ptr<KtSet> flat(tilted.Flatten(AcGePlane::kXYPlane));
    ASSERT_TRUE(flat);
    auto* e = static_cast<KtDbEllipse*>(flat->GetOneEntity());
    // The cast above is unchecked, so the type code is asserted before the radii are read.
    ASSERT_EQ(e->GetTYPE(), 18);
    EXPECT_NEAR(e->majorRadius(), 1.0, 1e-9);
    EXPECT_NEAR(e->minorRadius(), 0.5, 1e-9);
    EXPECT_NEAR(e->center().z, 0.0, 1e-12);
    flat->DeleteEntities(0);
}

} // namespace

namespace {

TEST(KtDbEllipse, Stretch3DMovesItOnlyWhenTheRegionHoldsOrCrossesIt)
{
    // Both 1 and 2 let the stretch go ahead. The -1 row shows that a mere test for non-zero would
    // be wrong, since that answer must leave the ellipse in place.
    const struct {
        int region;
        int moved;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {-1, 0}};
    for (const auto& c : cases) {
        // The fake is never handed to the ellipse; it takes effect by being alive during the call.
        // It returns the scripted region answer and records the points it was asked about.
        KtFakeCurveServices services;
        services.regionAnswers = {c.region};
        KtDbEllipse e = Flat(10, 0.5, 0, kTwoPi);
        KtStretch s;
        // The move is along Z only, so the centre's z alone tells whether the ellipse moved.
        s.displacement = AcGeVector3d(0, 0, 4);
        KtSet out;
        EXPECT_EQ(e.Stretch3D(nullptr, s, out), c.moved) << c.region;
        EXPECT_EQ(e.center().z, c.moved ? 4.0 : 0.0) << c.region;
        ASSERT_EQ(services.regionPoints.size(), 1u);
        EXPECT_EQ(services.regionPoints[0].size(), 16u) << "sixteen points of the curve";
        EXPECT_TRUE(Near(services.regionPoints[0].front(), AcGePoint3d(10, 0, 0)));
    }
}

TEST(KtDbEllipse, ATinyThicknessIsNoThickness)
{
    KtDbEllipse e = Flat(10, 0.5, 0, kTwoPi);
    // 1e-7 is stored as a non-zero number, yet it must count as none. Otherwise command 1611 would
    // accept this ellipse as it does one of thickness 2.
    e.setThickness(1e-7);
    EXPECT_EQ(e.IsSelectable(1611, 0), 0);
    EXPECT_FALSE(e.Is3D());
}

} // namespace
