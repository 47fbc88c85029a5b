// The arc and circle entities: grips and their moves, transforms (and the
// ellipse that stands for them under a transform that does not keep circles
// round), curved walls, flattening, the older-version record of a filled
// circle, the command filter and the edit dialog.
#include <gtest/gtest.h>

#include <cmath>

#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/entities/tests/KtAidsFakes.h"
#include "core/entities/tests/KtCurveFakes.h"
#include "core/entities/tests/KtCurveTestAids.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtSaveContext.h"
#include "geometry/ge/AcGePlane.h"
#include "tests/support/entities/KtFakeDrawing.h"

namespace {

constexpr double kPi = KtGeAngle::kPi;

// A quarter arc of radius 2 about (1, 1, 0), from 0 to pi/2.
KtDbArc Quarter() { return KtDbArc(KtGePoint3d(1, 1, 0), 2.0, 0.0, kPi / 2); }

// The ellipse ConvertForTransform hands back, transformed by m.
std::unique_ptr<KtDbEllipse> StandIn(KtDbEntity& e, const KtGeMatrix3d& m)
{
    std::unique_ptr<KtSet> set(e.ConvertForTransform(0));
    // The type check has to come before the static_cast below, which checks nothing itself.
    // Callers stop at their ASSERT_TRUE on a null result.
    if (!set || set->GetEntityCount() != 1 || set->GetOneEntity()->GetTYPE() != 18)
        return nullptr;
    std::unique_ptr<KtDbEllipse> ellipse(static_cast<KtDbEllipse*>(set->GetOneEntity()));
    // The ellipse belongs to the unique_ptr from here on, so the set has to let go of its pointer
    // before it is destroyed at the end of the function.
    set->ClearArray();
    if (!ellipse->TransformBy(m))
        return nullptr;
    return ellipse;
}

// Grips 5 and 6 lie halfway between the centre and the two ends: (1, 1) and (3, 1) give (2, 1).
// Ids 7 and 3 share the middle of the arc and differ in kind, so their order matters.
TEST(KtDbArc, OffersSevenGripsInItsOrder)
{
    const KtDbArc arc = Quarter();
    const std::vector<KtGripRow> g = GripRows(arc);
    // Both coordinates of the arc's middle at 45 degrees: 1 + 2 * 0.7071 = 2.4142.
    const double m = 1 + 2 * std::cos(kPi / 4);
    const struct {
        int id, kind;
        KtGePoint3d p;
    } expected[] = {{1, 1, {1, 1, 0}}, {2, 1, {3, 1, 0}}, {5, 4, {2, 1, 0}}, {4, 1, {1, 3, 0}},
                    {6, 4, {1, 2, 0}}, {7, 3, {m, m, 0}}, {3, 1, {m, m, 0}}};
    ASSERT_EQ(g.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(g[i].id, expected[i].id) << i;
        EXPECT_EQ(g[i].kind, expected[i].kind) << i;
        EXPECT_TRUE(Near(g[i].point, expected[i].p)) << i;
    }
}

TEST(KtDbArc, GripMovesRebuildTheArcAndRefuseDegenerateOnes)
{
    KtDbArc arc = Quarter();
    // KtGrip takes the kind first and the id second, the reverse of KtGripRow: radial is kind 3,
    // id 7.
    KtGrip centre(1, 1, {}), start(1, 2, {}), middle(1, 3, {}), radial(3, 7, {}), startAngle(4, 5, {});
    KtEvent onCentre = EventAt({1, 1, 0});
    // The middle point put on the chord's line: three points on one line.
    KtEvent onChord = EventAt({2, 2, 0});
    // Four moves that return 0: the centre dropped where it already is; (3, 1), (2, 2) and (1, 3)
    // on one line, through which no circle passes; a radius of 0; and a start angle equal to the
    // end angle pi/2.
    EXPECT_EQ(arc.gripMove(nullptr, centre, onCentre), 0);
    EXPECT_EQ(arc.gripMove(nullptr, middle, onChord), 0);
    EXPECT_EQ(arc.gripMove(nullptr, radial, onCentre), 0);
    KtEvent onEnd = EventAt({1, 3, 0});
    EXPECT_EQ(arc.gripMove(nullptr, startAngle, onEnd), 0);
    EXPECT_DOUBLE_EQ(arc.radius(), 2.0);

    // (1, 6) lies 5 above the centre (1, 1), so the radial grip makes the radius 5 and leaves the
    // angles alone.
    KtEvent far = EventAt({1, 6, 0});
    ASSERT_EQ(arc.gripMove(nullptr, radial, far), 1);
    EXPECT_DOUBLE_EQ(arc.radius(), 5.0);
    EXPECT_NEAR(double(arc.startAngle()), 0.0, 1e-12);
    EXPECT_NEAR(double(arc.endAngle()), kPi / 2, 1e-12);

    // A fresh arc, since the first now has radius 5. The point (1, -1) lies straight below the
    // centre, at -pi/2, while the end stays at pi/2.
    KtDbArc other = Quarter();
    KtEvent below = EventAt({1, -1, 0});
    ASSERT_EQ(other.gripMove(nullptr, startAngle, below), 1);
    EXPECT_NEAR(double(other.endAngle()) - double(other.startAngle()), kPi, 1e-12) << "from -pi/2 to pi/2";
}

TEST(KtDbArc, DraggingTheStartAcrossTheChordKeepsItCounterClockwise)
{
    KtFakeAidsHost host; // a 2D program
    KtDbArc arc = Quarter();
    KtGrip start(1, 2, {});
    // Beyond the chord from the middle (1 + sqrt2, 1 + sqrt2) to the end
    // (1, 3): the three points now turn clockwise.
    KtEvent across = EventAt({-2, 6, 0});
    // The cross product shows the turn: (4.41, -3.59) from start to middle and (-1.41, 0.59) from
    // middle to end give about -2.5, which is clockwise. The move is accepted all the same.
    ASSERT_EQ(arc.gripMove(nullptr, start, across), 1);
    AcGeCircArc3d a;
    arc.GetARC(a);
    // A clockwise run could also be held by a normal of -Z; the arc keeps +Z and exchanges its
    // ends instead.
    EXPECT_EQ(a.normal(), AcGeVector3d::kZAxis);
    EXPECT_GT(double(arc.endAngle()), double(arc.startAngle()));
    // First and last point exchanged: the arc now starts at the old end.
    EXPECT_TRUE(Near(a.startPoint(), AcGePoint3d(1, 3, 0), 1e-9));
    EXPECT_TRUE(Near(a.endPoint(), AcGePoint3d(-2, 6, 0), 1e-9));
}

TEST(KtDbArc, TransformsByUniformScalesAndFlattensBackIn2D)
{
    KtFakeAidsHost host;
    KtDbArc arc = Quarter();
    EXPECT_EQ(arc.TransformBy(KtGeMatrix3d::scaling(0.0, AcGePoint3d::kOrigin)), 0);
    EXPECT_DOUBLE_EQ(arc.radius(), 2.0);
    // The scale is about the origin, not the arc's centre, so the centre moves from (1, 1) to (3,
    // 3) while the radius grows from 2 to 6.
    ASSERT_EQ(arc.TransformBy(KtGeMatrix3d::scaling(3.0, AcGePoint3d::kOrigin)), 1);
    EXPECT_NEAR(arc.radius(), 6.0, 1e-12);
    EXPECT_TRUE(Near(arc.center(), AcGePoint3d(3, 3, 0)));
    // Turned over about X: in a 2D program it comes back into the XY plane,
    // facing up, over the same points.
    KtDbArc flip = Quarter();
    ASSERT_EQ(flip.TransformBy(AcGeMatrix3d::rotation(kPi, AcGeVector3d::kXAxis)), 1);
    EXPECT_TRUE(Near(flip.normal(), AcGeVector3d::kZAxis));
    AcGeCircArc3d a;
    flip.GetARC(a);
    // The half turn maps (x, y) to (x, -y): the old start (3, 1) lands on (3, -1) and the old end
    // (1, 3) on (1, -3). With the normal back at +Z, counter-clockwise runs from the old end to
    // the old start, so the two change places.
    EXPECT_TRUE(Near(a.startPoint(), AcGePoint3d(1, -3, 0), 1e-9));
    EXPECT_TRUE(Near(a.endPoint(), AcGePoint3d(3, -1, 0), 1e-9));
}

TEST(KtDbArc, UnderANonUniformScaleItsStandInIsAnEllipse)
{
    KtDbArc arc(KtGePoint3d(0, 0, 0), 1.0, 0.0, kPi / 2);
    std::unique_ptr<KtDbEllipse> e = StandIn(arc, KtGeMatrix3d::scaling(2, 8, 1, AcGePoint3d::kOrigin));
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->majorRadius(), 8.0, 1e-9);
    EXPECT_NEAR(e->minorRadius(), 2.0, 1e-9);
    // The ends are compared as points, because the major axis lies along y and the ellipse's
    // angles need not match the arc's: (1, 0) goes to (2, 0) and (0, 1) to (0, 8).
    EXPECT_TRUE(Near(e->evalPoint(e->startAngle()), AcGePoint3d(2, 0, 0), 1e-9));
    EXPECT_TRUE(Near(e->evalPoint(e->endAngle()), AcGePoint3d(0, 8, 0), 1e-9));
    EXPECT_EQ(e->thickness(), 0.0);
}

TEST(KtDbArc, TheCommandFilterLeavesOutChamferAndTakesTheUcsOnlyWithAThickness)
{
    KtDbArc arc = Quarter();
    // The columns are the command id, the answer of an arc without thickness and that of one with
    // it. 1611 is the one row where the two differ.
    const struct {
        int id, thin, thick;
    } cases[] = {{180, 0, 0}, {196, 0, 0}, {223, 0, 0}, {260, 0, 0}, {261, 1, 1}, {195, 1, 1}, {1648, 1, 1},
                 {1647, 0, 0}, {1611, 0, 1}, {424, 1, 1}, {430, 0, 0}};
    KtDbArc thick = Quarter();
    thick.setThickness(1.0);
    for (const auto& c : cases) {
        EXPECT_EQ(arc.IsSelectable(c.id, 0), c.thin) << c.id;
        EXPECT_EQ(thick.IsSelectable(c.id, 0), c.thick) << c.id;
    }
}

TEST(KtDbArc, ValidationKeepsATiltedNormal)
{
    KtDbArc arc(KtGePoint3d(0, 0, 0), 2.0, 0.0, 1.0, AcGeVector3d(1, 0, 0));
    EXPECT_TRUE(arc.IsGeometryValid());
    EXPECT_EQ(arc.normal(), AcGeVector3d(1, 0, 0));
    KtDbArc zero(KtGePoint3d(0, 0, 0), 0.0, 0.0, 1.0);
    EXPECT_FALSE(zero.IsGeometryValid()) << "the zero radius was ignored: 0 stays";
    // Start and end both at 1.0 leave no sweep; this is invalid, not a full turn.
    KtDbArc closedUp(KtGePoint3d(0, 0, 0), 2.0, 1.0, 1.0);
    EXPECT_FALSE(closedUp.IsGeometryValid());
}

TEST(KtDbArc, AWallIsSampledWithTheDrawingsSegments)
{
    KtFakeAidsHost host;
    host.in3d = true;
    KtFakeCurveServices services;
    KtRecordingDC dc;
    KtDbArc arc = Quarter();
    arc.setThickness(2.5);
    ASSERT_NE(arc.GetHedron(), nullptr);
    EXPECT_EQ(services.wallPoints, 36);
    EXPECT_FALSE(services.wallClosed);
    EXPECT_EQ(services.wallThickness, 2.5);
    EXPECT_EQ(arc.Render(&dc, 0), KT_STATUS_OK);
    EXPECT_EQ(dc.Count("DrawHedron"), 1);
    services.buildWalls = false;
    // Drops the wall built above. Otherwise the arc could go on drawing it, and switching the
    // builder off would prove nothing.
    arc.ClearCache();
    EXPECT_EQ(arc.Render(&dc, 0), KtDbEntity::kRenderNothing) << "no face list: not drawn";
    KtGeExtent e;
    EXPECT_TRUE(arc.GetExtent(e)) << "the curve's box instead";
    EXPECT_NEAR(e.Max().y, 3.0, 1e-12);
}

TEST(KtDbArc, TheEditDialogKeepsTheIncludedAngleWhenOnlyTheStartChanges)
{
    KtDbArc arc = Quarter();
    arc.EditDlgDataClear();
    arc.EditDlgSetData();
    EDITDLGDATA* rows = arc.EditDlgDataPtr();
    EXPECT_EQ(rows[3].state & 0x18, 0x18u);
    EXPECT_EQ(rows[5].state & 0x18, 0x10u);
    *static_cast<double*>(rows[4].value) = 1.0;
    // The new value alone is not the whole edit: bit 0x4 is set on the same row before
    // EditDlgApply runs.
    rows[4].state |= 0x4;
    arc.EditDlgApply();
    EXPECT_DOUBLE_EQ(double(arc.startAngle()), 1.0);
    // The sweep of pi/2 is kept: the start goes from 0 to 1.0, so the end goes from pi/2 to 1.0 +
    // pi/2.
    EXPECT_DOUBLE_EQ(double(arc.endAngle()), 1.0 + kPi / 2);
    arc.EditDlgDataClear();
}

TEST(KtDbArc, InquiresPieAndSegment)
{
    KtRecordingInquiry d;
    // With radius 2 and angle pi several results meet at 2 pi: the length 2 * pi, the pie area 2 *
    // 2 * pi / 2, and the segment area, since the triangle on the chord is flat. The perimeters
    // add two radii or the chord, 4 either way.
    KtDbArc half(KtGePoint3d(0, 0, 0), 2.0, 0.0, kPi);
    half.Inquire(&d);
    ASSERT_EQ(d.rows.size(), 9u);
    EXPECT_NEAR(d.rows[4][1], 2 * kPi, 1e-12);       // length
    EXPECT_NEAR(d.rows[5][1], 2 * kPi, 1e-12);       // pie area: half of 4 pi
    EXPECT_NEAR(d.rows[6][1], 4 + 2 * kPi, 1e-12);   // pie perimeter
    EXPECT_NEAR(d.rows[7][1], 2 * kPi, 1e-12);       // a half disc is its own segment
    EXPECT_NEAR(d.rows[8][1], 2 * kPi + 4, 1e-12);   // segment perimeter
}

TEST(KtDbCircle, TransformsByTheAreaScaleOfItsPlane)
{
    // The radius grows by the square root of the area factor in the circle's plane: scaling (2, 8)
    // gives sqrt(16) = 4. The factor 7 along z does not count, and a mirror counts by its size,
    // sqrt(2 * 2) = 2.
    const struct {
        KtGeMatrix3d m;
        double radius;
    } cases[] = {
        {KtGeMatrix3d::scaling(2, 8, 1, AcGePoint3d::kOrigin), 4.0},
        {KtGeMatrix3d::scaling(3.0, AcGePoint3d::kOrigin), 3.0},
        {KtGeMatrix3d::scaling(1, 1, 7, AcGePoint3d::kOrigin), 1.0}, // off the plane
        {KtGeMatrix3d::scaling(-2, 2, 2, AcGePoint3d::kOrigin), 2.0},
    };
    for (const auto& c : cases) {
        KtDbCircle circle(KtGePoint3d(0, 0, 0), 1.0);
        ASSERT_EQ(circle.TransformBy(c.m), 1);
        EXPECT_NEAR(circle.radius(), c.radius, 1e-12);
    }
    KtDbCircle circle(KtGePoint3d(0, 0, 0), 1.0);
    EXPECT_EQ(circle.TransformBy(KtGeMatrix3d::scaling(0.0, AcGePoint3d::kOrigin)), 0);
    EXPECT_EQ(circle.radius(), 1.0);
}

TEST(KtDbCircle, UnderANonUniformScaleItsStandInIsAnEllipse)
{
    KtDbCircle circle(KtGePoint3d(0, 0, 0), 1.0);
    std::unique_ptr<KtDbEllipse> e = StandIn(circle, KtGeMatrix3d::scaling(2, 8, 1, AcGePoint3d::kOrigin));
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->majorRadius(), 8.0, 1e-9);
    EXPECT_NEAR(e->minorRadius(), 2.0, 1e-9);
    EXPECT_NE(e->isClosed(), 0);
    // StandIn transforms the ellipse and leaves the circle alone, so this starts again from radius
    // 1, not from the result above.
    std::unique_ptr<KtDbEllipse> round = StandIn(circle, KtGeMatrix3d::scaling(3.0, AcGePoint3d::kOrigin));
    ASSERT_TRUE(round);
    EXPECT_NEAR(round->majorRadius(), 3.0, 1e-9);
    EXPECT_NEAR(round->radiusRatio(), 1.0, 1e-9);
}

TEST(KtDbCircle, AThickCircleOffersItsTopGripFirstWhichMovesNothing)
{
    // Thickness 4 adds grip 8 above the centre, at z = 0 + 4. Grip 9 sits on the rim at x = 1 + 3.
    KtDbCircle circle(KtGePoint3d(1, 2, 0), 3.0, AcGeVector3d::kZAxis, 4.0);
    const std::vector<KtGripRow> g = GripRows(circle);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].id, 8);
    EXPECT_TRUE(Near(g[0].point, AcGePoint3d(1, 2, 4)));
    EXPECT_EQ(g[1].id, 1);
    EXPECT_EQ(g[2].id, 9);
    EXPECT_TRUE(Near(g[2].point, AcGePoint3d(4, 2, 0)));
    KtGrip top(1, 8, {}), radius(1, 9, {});
    KtEvent e = EventAt({9, 9, 9});
    // The result is 1 although centre and radius stay, so it does not tell a caller that anything
    // changed.
    EXPECT_EQ(circle.gripMove(nullptr, top, e), 1);
    EXPECT_EQ(circle.center(), KtGePoint3d(1, 2, 0));
    EXPECT_EQ(circle.radius(), 3.0);
    KtEvent onCentre = EventAt({1, 2, 0});
    EXPECT_EQ(circle.gripMove(nullptr, radius, onCentre), 0);
    EXPECT_EQ(GripRows(KtDbCircle(KtGePoint3d(), 1.0)).size(), 2u);
}

TEST(KtDbCircle, OffersNoEndsAndNoJoin)
{
    KtDbCircle circle(KtGePoint3d(0, 0, 0), 1.0);
    // The columns are the command id and the expected answer. The arc takes 195 and 1648, which
    // the circle refuses; with 1647 it is the other way round.
    const struct {
        int id, expected;
    } cases[] = {{195, 0}, {21, 0}, {418, 0}, {420, 0}, {468, 0}, {1647, 1}, {1648, 0}, {426, 1}, {262, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(circle.IsSelectable(c.id, 0), c.expected) << c.id;
}

TEST(KtDbCircle, AFilledCircleForAnOlderVersionIsAPolylineOfTwoHalves)
{
    KtFakeDrawing dwg;
    KtDbCircle circle(KtGePoint3d(5, 6, 0), 2.0);
    KtProperty p = circle.Property();
    p.SetPattern(1, 3);
    circle.SetProperty(p);
    PfMemFile file;
    KtSaveContext ctx(&dwg, &file);
    ctx.SetVersion(412);
    // Type 6 needs both a fill and the older version. The checks at the end take away one
    // condition at a time.
    EXPECT_EQ(circle.GetTYPE(ctx), 6);
    // Until the polyline entity exists the save fails, saying so.
    EXPECT_THROW(circle.WriteEntity(ctx), KtFileException);
    {
        // While the fake services live, the polyline is recorded and the save goes through.
        KtFakeCurveServices services;
        circle.WriteEntity(ctx);
        ASSERT_EQ(services.savedPolys.size(), 1u);
        const auto& poly = services.savedPolys[0];
        EXPECT_EQ(poly.flags, 0x21u);
        // The points are the ends of the diameter, x = 5 - 2 and 5 + 2 at y = 6. A bulge is the
        // tangent of a quarter of the arc's angle, so tan(45 degrees) = 1 makes both segments half
        // circles.
        EXPECT_EQ(poly.points, (std::vector<KtGePoint3d>{{3, 6, 0}, {7, 6, 0}}));
        EXPECT_EQ(poly.bulges, (std::vector<double>{1.0, 1.0}));
    }
    ctx.SetVersion(413);
    EXPECT_EQ(circle.GetTYPE(ctx), 3);
    circle.SetProperty(KtProperty());
    ctx.SetVersion(412);
    EXPECT_EQ(circle.GetTYPE(ctx), 3) << "an unfilled circle stays a circle";
}

TEST(KtDbCircle, FillsPatternAndHatchFromTheDrawing)
{
    KtRecordingDC dc;
    KtDbCircle circle(KtGePoint3d(0, 0, 0), 1.0);
    KtProperty p = circle.Property();
    p.SetPattern(2, 18);
    p.SetHatchScale(3.0);
    circle.SetProperty(p);
    EXPECT_EQ(circle.Render(&dc, 0), KT_STATUS_OK);
    // The context logs calls as text, so the form of a number counts too: 3.0, not 3.
    EXPECT_EQ(dc.Count("SetPattern 2 18"), 1);
    EXPECT_EQ(dc.Count("SetHatchScale 3.0"), 1);
    ASSERT_EQ(dc.arcs2d.size(), 1u);
    EXPECT_EQ(dc.arcs2d[0].Radius(), 1.0);
}

TEST(KtDbCircle, InARubberBandItIsDrawnThroughTheContextsMatrix)
{
    KtRecordingDC dc;
    // The factor applies to the centre as well as the radius: (1, 0) with radius 1 is drawn at (2,
    // 0) with radius 2.
    dc.localScale = 2.0;
    KtDbCircle circle(KtGePoint3d(1, 0, 0), 1.0);
    EXPECT_EQ(circle.Render(&dc, 0x80), KT_STATUS_OK);
    ASSERT_EQ(dc.arcs2d.size(), 1u);
    EXPECT_DOUBLE_EQ(dc.arcs2d[0].Radius(), 2.0);
    EXPECT_DOUBLE_EQ(dc.arcs2d[0].Center().x, 2.0);
    // The push needs its pop, or the matrix would stay on the context for whatever is drawn next.
    EXPECT_EQ(dc.Count("push"), 1);
    EXPECT_EQ(dc.Count("pop"), 1);
}

TEST(KtDbCircle, FlattensAndStretches)
{
    KtDbCircle circle(KtGePoint3d(1, 2, 3), 2.0);
    std::unique_ptr<KtSet> flat(circle.Flatten(AcGePlane::kXYPlane));
    ASSERT_TRUE(flat);
    auto* c = static_cast<KtDbCircle*>(flat->GetOneEntity());
    ASSERT_EQ(c->GetTYPE(), 3);
    EXPECT_EQ(c->center(), KtGePoint3d(1, 2, 0));
    EXPECT_EQ(c->radius(), 2.0);
    flat->DeleteEntities(0);

    KtStretch s;
    s.displacement = AcGeVector3d(1, 1, 0);
    // Copy mode puts a moved circle into out and leaves the source in place. The displacement has
    // no z, so z stays 3.
    s.mode = KtStretch::kModeCopy;
    KtSet out;
    ASSERT_EQ(circle.Stretch2D(s, out), 1);
    ASSERT_EQ(out.GetEntityCount(), 1);
    EXPECT_EQ(static_cast<KtDbCircle*>(out.GetOneEntity())->center(), KtGePoint3d(2, 3, 3));
    EXPECT_EQ(circle.center(), KtGePoint3d(1, 2, 3));
    out.DeleteEntities(0);
}

} // namespace
