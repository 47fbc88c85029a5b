// The polyline's hit test: its fill by the inside and fill flags and by its
// fill method, its straight and bulged segments in walk order with the
// segment recorded, hidden segments, the closing segment of each loop, the
// extent box, and the same in a 3-D view.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "core/entities/KtHit.h"
#include "core/entities/KtPickRecord.h"
#include "core/entities/tests/KtFakeWalkDrawing.h"
#include "core/entities/tests/KtHitViewTest.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "geometry/primitives/KtGePoly.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtCmdFlags.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

constexpr unsigned kInside = KtHit::kInside;
constexpr unsigned kFills = KtHit::kFills;
constexpr unsigned kCentres = KtHit::kCentres;
constexpr std::int32_t kFillSolid = 1;
constexpr std::int32_t kFillHatch = 2;
constexpr std::int32_t kFillGradient = 6;

// Gives the hit test a pick record the tests can read back: what isHit stores through PickRecord
// lands in record. One record serves every hit of a test, so an assertion on it has to come right
// after the hit it is about, before another click can write over it.
class HitDrawing : public KtFakeWalkDrawing {
public:
    KtPickRecord* PickRecord() override { return &record; }
    KtPickRecord record;
};

// Builds a poly through SetPOLY from plain vectors. The point count comes from points alone, so
// vertices, when given, must hold at least one entry per point. The ASSERT ends only this helper:
// a test goes on after a failed SetPOLY and then shows further failures.
void SetFrom(KtDbPoly& poly, std::vector<KtGePoint3d>& points, std::uint32_t flags,
             std::vector<KtGeVertex>* vertices = nullptr)
{
    KtGePoly header;
    // The vertex pointer and its flag go together: kHasVertexData is set exactly when there is an
    // array to read.
    header.m_flags = flags | (vertices ? KtGePoly::kHasVertexData : 0u);
    header.m_count = static_cast<std::uint32_t>(points.size());
    header.m_points = points.data();
    header.m_vertices = vertices ? vertices->data() : nullptr;
    ASSERT_EQ(poly.SetPOLY(header), KT_STATUS_OK);
}

class PolyHitTest : public KtHitViewTest {
protected:
    // Makes a fresh click on the plan view, tied to the drawing that holds the pick record. Tests
    // that look at CurrentResult keep this pointer, since the result is read from the hit after
    // isHit returns.
    std::unique_ptr<KtHit> Plan(double x, double y, unsigned flags = 0)
    {
        auto hit = std::make_unique<KtHit>(&plan, At(x, y), KtHit::kGripCommand, flags);
        hit->SetDrawing(&dwg);
        return hit;
    }
    // The hit is a temporary that is gone when the statement ends, so this suits tests that want
    // only the answer, not the recorded segment.
    int PlanHit(KtDbPoly& poly, double x, double y, unsigned flags = 0) { return poly.isHit(*Plan(x, y, flags)); }
    // The counterpart of Plan for a given view: the click is written in world coordinates at z = 0
    // and Device turns it into a point of that view. The view is passed by reference, so the
    // caller's view must outlive the hit.
    std::unique_ptr<KtHit> View3D(KtView& view, double x, double y, unsigned flags = 0)
    {
        auto hit = std::make_unique<KtHit>(&view, Device(view, KtGePoint3d(x, y, 0)), KtHit::kGripCommand, flags);
        hit->SetDrawing(&dwg);
        return hit;
    }
    // The square 2..10, closed unless flags say otherwise.
    void Square(KtDbPoly& poly, std::uint32_t flags = KtDbPoly::kClosed, std::vector<KtGeVertex>* vertices = nullptr)
    {
        // The corners run counter-clockwise from (2, 2), and segment i starts at corner i: 0 is
        // the bottom, 1 the right side, 2 the top, and 3 the closing left side, there only when
        // the poly is closed. The expected segment numbers in the tests rest on this order.
        square = {KtGePoint3d(2, 2, 0), KtGePoint3d(10, 2, 0), KtGePoint3d(10, 10, 0), KtGePoint3d(2, 10, 0)};
        SetFrom(poly, square, flags, vertices);
    }
    // The square 2..10 closed, with the square hole 4..8.
    void SquareWithHole(KtDbPoly& poly)
    {
        // The outline runs counter-clockwise and the hole clockwise. Vertex 4 carries the loop
        // header, which splits the eight points into two loops of four: 0 to 3 and 4 to 7.
        square = {KtGePoint3d(2, 2, 0), KtGePoint3d(10, 2, 0), KtGePoint3d(10, 10, 0), KtGePoint3d(2, 10, 0),
                  KtGePoint3d(4, 4, 0), KtGePoint3d(4, 8, 0),   KtGePoint3d(8, 8, 0),   KtGePoint3d(8, 4, 0)};
        std::vector<KtGeVertex> vertices(8);
        vertices[4].flags = KtGeVertex::kLoopHeader;
        SetFrom(poly, square, KtDbPoly::kClosed, &vertices);
    }
    // One click in drawing coordinates, that is, after the placement, with the answer isHit must
    // give for it.
    struct PlacedCase {
        const char* what;
        double x, y;
        unsigned flags;
        int expected;
    };
    // Plan clicks at poly as a member of an insert that placement places.
    void ExpectPlacedHits(KtDbPoly& poly, const KtGeMatrix3d& placement, std::initializer_list<PlacedCase> cases)
    {
        for (const PlacedCase& c : cases) {
            // Each case needs its own hit, because push changes the hit's stack: a shared one
            // would gather a placement per case. The placement is pushed and the nesting level set
            // to 1 before isHit, as the poly is to be tested as a member of an insert one level
            // deep.
            auto hit = Plan(c.x, c.y, c.flags);
            hit->push(placement);
            hit->SetNested(1);
            EXPECT_EQ(poly.isHit(*hit), c.expected) << c.what;
        }
    }

    HitDrawing dwg;
    std::vector<KtGePoint3d> square;
};

// Each fill method is clicked at three places with the same flags. Only the middle of the square
// depends on method and flags; the outline must hit and the outside must miss in every row.
TEST_F(PolyHitTest, FillIsHitByTheFlagsAndTheFillMethod)
{
    struct Case {
        const char* what;
        std::int32_t method;
        unsigned flags;
        int expected;
    } cases[] = {
        {"no fill, no flag", 0, 0, 0},
        {"no fill, inside", 0, kInside, 1},
        {"no fill, fills", 0, kFills, 0},
        {"solid, no flag", kFillSolid, 0, 0},
        {"solid, fills", kFillSolid, kFills, 1},
        {"solid, inside", kFillSolid, kInside, 1},
        // This view has no hatch tables: no line is laid under the click.
        {"line hatch, fills", kFillHatch, kFills, 0},
        {"line hatch, inside alone", kFillHatch, kInside, 1},
        {"gradient, fills", kFillGradient, kFills, 1},
        // A method a damaged file names is drawn as the outline alone.
        {"unknown method 99, fills", 99, kFills, 0},
        {"unknown method -5, fills", -5, kFills, 0},
        {"unknown method 99, inside", 99, kInside, 1},
    };
    for (const Case& c : cases) {
        KtDbPoly poly;
        Square(poly);
        // The qualified name calls KtDbEntity's own SetPattern, whatever KtDbPoly may declare
        // under that name.
        poly.KtDbEntity::SetPattern(c.method, 3);
        // (6, 6) is 4 from each side, too far for the outline to answer, so a 1 here can come only
        // from the inside or the fill.
        EXPECT_EQ(PlanHit(poly, 6, 6, c.flags), c.expected) << c.what;
        EXPECT_EQ(PlanHit(poly, 6, 2.5, c.flags), 1) << c.what << ": the outline always is";
        EXPECT_EQ(PlanHit(poly, 12, 6, c.flags), 0) << c.what << ": outside";
    }
}

TEST_F(PolyHitTest, OpenPolyIsNeverHitInside)
{
    KtDbPoly poly;
    // With no flags the left side from (2, 10) to (2, 2) does not exist. The click at (2.5, 6)
    // would be 0.5 from it and must miss, while (6, 9.5), just as near to the top side, hits.
    Square(poly, 0);
    EXPECT_EQ(PlanHit(poly, 6, 6, kInside | kFills), 0);
    EXPECT_EQ(PlanHit(poly, 2.5, 6), 0) << "no closing segment";
    EXPECT_EQ(PlanHit(poly, 6, 9.5), 1);
}

TEST_F(PolyHitTest, PlanSegmentRecordedWithItsEndsAndInTheDrawing)
{
    KtDbPoly poly;
    Square(poly);
    // The click is 0.25 right of the side x = 10, which is segment 1 and runs from point 1 to
    // point 2. The ends are checked twice, in the hit's own result and in the record the drawing
    // hands out.
    auto hit = Plan(10.25, 6);
    ASSERT_EQ(poly.isHit(*hit), 1);
    const KtHitResult& r = hit->CurrentResult();
    EXPECT_EQ(r.edgeStart, 1);
    EXPECT_EQ(r.edgeEnd, 2);
    EXPECT_EQ(r.firstPoint, KtGePoint3d(10, 2, 0));
    EXPECT_EQ(r.secondPoint, KtGePoint3d(10, 10, 0));
    EXPECT_EQ(r.onArc, 0);
    EXPECT_EQ(dwg.record.segment.startPoint(), AcGePoint3d(10, 2, 0));
    EXPECT_EQ(dwg.record.segment.endPoint(), AcGePoint3d(10, 10, 0));
    EXPECT_EQ(dwg.record.bulge, 0.0);
}

TEST_F(PolyHitTest, PlanFirstSegmentInWalkOrderWinsOverANearerOne)
{
    // Segment 0 along y = 2 and segment 2 along y = 3, back towards x = 2:
    // a click at y = 2.6 is 0.6 from the first and 0.4 from the third.
    std::vector<KtGePoint3d> points = {KtGePoint3d(2, 2, 0), KtGePoint3d(10, 2, 0), KtGePoint3d(10, 3, 0),
                                       KtGePoint3d(2, 3, 0)};
    KtDbPoly poly;
    SetFrom(poly, points, 0);
    // The click is 0.625 above segment 0 and 0.375 below segment 2, so both are within reach. The
    // recorded start 0 shows that the walk takes the first segment it finds and does not look for
    // the nearest.
    auto hit = Plan(6, 2.625);
    ASSERT_EQ(poly.isHit(*hit), 1);
    EXPECT_EQ(hit->CurrentResult().edgeStart, 0);
}

TEST_F(PolyHitTest, HiddenSegmentIsNotHit)
{
    KtDbPoly poly;
    std::vector<KtGeVertex> vertices(4);
    // A segment takes its flags from the vertex it starts at, so the mark on vertex 0 hides the
    // bottom side only. The next nearest sides are 4 away from a click at x = 6 and cannot answer
    // for it.
    vertices[0].flags = KtGeVertex::kHidden;
    Square(poly, KtDbPoly::kClosed, &vertices);
    EXPECT_EQ(PlanHit(poly, 6, 2.25), 0) << "segment 0 is hidden";
    EXPECT_EQ(PlanHit(poly, 10.25, 6), 1) << "segment 1 is not";
    auto view = TopView();
    EXPECT_EQ(poly.isHit(*View3D(*view, 6, 2)), 0) << "hidden in 3D too";
    EXPECT_EQ(poly.isHit(*View3D(*view, 10, 6)), 1);
}

TEST_F(PolyHitTest, TwoLoopsCloseEachBackToItsOwnFirstPoint)
{
    std::vector<KtGePoint3d> points = {KtGePoint3d(2, 2, 0),  KtGePoint3d(6, 2, 0),  KtGePoint3d(6, 6, 0),
                                       KtGePoint3d(2, 6, 0),  KtGePoint3d(8, 8, 0),  KtGePoint3d(12, 8, 0),
                                       KtGePoint3d(12, 12, 0), KtGePoint3d(8, 12, 0)};
    std::vector<KtGeVertex> vertices(8);
    vertices[4].flags = KtGeVertex::kLoopHeader;
    KtDbPoly poly;
    SetFrom(poly, points, KtDbPoly::kClosed, &vertices);
    struct Case {
        double x, y;
        int segment, end;
    } cases[] = {
        {2.25, 4, 3, 0},   // the first loop's closing side, from (2, 6) back to (2, 2)
        {8.25, 10, 7, 4},  // the second loop's, from (8, 12) back to (8, 8)
        {10, 8.25, 4, 5},  // the second loop's first side
    };
    for (const Case& c : cases) {
        // A closing segment is numbered by its last vertex and ends at the first vertex of its own
        // loop: 3 goes to 0 and 7 goes to 4, not to 0.
        auto hit = Plan(c.x, c.y);
        ASSERT_EQ(poly.isHit(*hit), 1) << c.x << "," << c.y;
        EXPECT_EQ(hit->CurrentResult().edgeStart, c.segment);
        EXPECT_EQ(hit->CurrentResult().edgeEnd, c.end);
    }
    // A line from (2, 6) on to (8, 8), as if the loops were one chain, would pass about 0.63 from
    // this click. The nearest real corners, (6, 6) and (8, 8), are about 1.41 away.
    EXPECT_EQ(PlanHit(poly, 7, 7), 0) << "no segment joins the loops";
}

TEST_F(PolyHitTest, HoleIsNoPartOfTheInside)
{
    KtDbPoly poly;
    SquareWithHole(poly);
    poly.KtDbEntity::SetPattern(kFillSolid, 3);
    // In the middle of the 2 wide band between x = 2 and x = 4. The click at (6, 6) is 2 from
    // every side of the hole, so a hit there could come only from a fill that ignores the hole.
    EXPECT_EQ(PlanHit(poly, 3, 6, kFills), 1) << "between the outline and the hole";
    EXPECT_EQ(PlanHit(poly, 6, 6, kFills), 0) << "in the hole, away from its sides";
    EXPECT_EQ(PlanHit(poly, 6, 6, kInside), 0);
    EXPECT_EQ(PlanHit(poly, 6, 7.75, kFills), 1) << "on the hole's side";
}

TEST_F(PolyHitTest, ThreeDTriangleIsHitInsideAndAHoleIsNot)
{
    auto view = TopView();
    // At y = 3 the triangle spans x from 1.5 to 6.5, so (4, 3) is well inside: 3 from the base and
    // about 2.2 from the slanted sides. Without a flag no side is near enough to answer.
    std::vector<KtGePoint3d> triangle = {KtGePoint3d(0, 0, 0), KtGePoint3d(8, 0, 0), KtGePoint3d(4, 8, 0)};
    KtDbPoly poly;
    SetFrom(poly, triangle, KtDbPoly::kClosed);
    EXPECT_EQ(poly.isHit(*View3D(*view, 4, 3, kInside)), 1) << "three points bound a region";
    EXPECT_EQ(poly.isHit(*View3D(*view, 4, 3)), 0);

    KtDbPoly bed;
    SquareWithHole(bed);
    EXPECT_EQ(bed.isHit(*View3D(*view, 3, 6, kInside)), 1) << "between the outline and the hole";
    EXPECT_EQ(bed.isHit(*View3D(*view, 6, 6, kInside)), 0) << "in the hole";
}

TEST_F(PolyHitTest, BulgedSegmentIsHitOnItsArcAndItsCentreOnlyWithTheFlag)
{
    // From (2, 8) to (10, 8) with bulge 1: the half circle about (6, 8)
    // counter-clockwise, through (6, 4).
    std::vector<KtGePoint3d> points = {KtGePoint3d(2, 8, 0), KtGePoint3d(10, 8, 0)};
    std::vector<KtGeVertex> vertices(2);
    // A bulge is the tangent of a quarter of the arc's angle: 1 gives 45 degrees times 4, a half
    // circle, and the positive sign makes it run counter-clockwise. It belongs to the segment that
    // starts at its vertex.
    vertices[0].bulge = 1.0;
    KtDbPoly poly;
    SetFrom(poly, points, 0, &vertices);
    // The lowest point of the arc is (6, 4), so this click is 0.25 inside it. The record is read
    // before the next click, which may write to it as well.
    auto onArc = Plan(6, 4.25);
    ASSERT_EQ(poly.isHit(*onArc), 1);
    EXPECT_EQ(onArc->CurrentResult().onArc, 1);
    EXPECT_EQ(dwg.record.bulge, 1.0);
    EXPECT_EQ(PlanHit(poly, 6, 12), 0) << "the other half of the circle";
    // This point is 0.5 from the chord and also 0.5 from the centre (6, 8), so the miss shows both
    // that the chord is no segment and that the centre does not count without kCentres.
    EXPECT_EQ(PlanHit(poly, 6, 8.5), 0) << "on the chord: a bulged segment is never tested straight";
    EXPECT_EQ(PlanHit(poly, 6, 8, kCentres), 1) << "the centre with centres";

    auto view = TopView();
    EXPECT_EQ(poly.isHit(*View3D(*view, 6, 4)), 1) << "3D: on the sampled arc";
    EXPECT_EQ(poly.isHit(*View3D(*view, 6, 8)), 1) << "3D: the centre is always tested";
    EXPECT_EQ(poly.isHit(*View3D(*view, 6, 12)), 0);
}

TEST_F(PolyHitTest, ThreeDClosedPolyIsHitInsideWithEitherFlag)
{
    KtDbPoly poly;
    Square(poly);
    auto view = TopView();
    EXPECT_EQ(poly.isHit(*View3D(*view, 6, 6)), 0);
    EXPECT_EQ(poly.isHit(*View3D(*view, 6, 6, kInside)), 1);
    // No SetPattern call comes first, yet kFills alone hits. In plan the same click with kFills
    // misses when the fill method is 0, so the two kinds of view differ here.
    EXPECT_EQ(poly.isHit(*View3D(*view, 6, 6, kFills)), 1);
    auto edge = View3D(*view, 6, 2);
    ASSERT_EQ(poly.isHit(*edge), 1);
    EXPECT_EQ(edge->CurrentResult().edgeStart, 0);
    EXPECT_EQ(edge->CurrentResult().edgeEnd, 1);
    // Only the points are swapped: the indices still read 0 and 1, while firstPoint is point 1.
    // Code that pairs edgeStart with firstPoint has to allow for this in a 3-D view.
    EXPECT_EQ(edge->CurrentResult().firstPoint, KtGePoint3d(10, 2, 0)) << "3D records the end first";
}

TEST_F(PolyHitTest, NestedPolyIsTestedWhereTheStackPlacesIt)
{
    // The square 2..10 placed 4 to the right: its right side lies at x = 14.
    KtDbPoly poly;
    Square(poly);
    KtGeExtent extent;
    // Has the poly work out its own box, 2..10, before the nested clicks. The placed side at x =
    // 14 lies outside that box, so a box test that left out the stack would turn down the first
    // case.
    ASSERT_TRUE(poly.GetExtent(extent));
    // The placed square covers x from 6 to 14. The click at 12.5 is 1.5 from its right side and
    // needs kInside to hit; the click at 4 is inside 2..10 but 2 to the left of the placed square.
    ExpectPlacedHits(poly, KtGeMatrix3d(AcGeMatrix3d::translation(AcGeVector3d(4, 0, 0))),
                     {
                         {"the placed right side", 14.25, 6, 0, 1},
                         {"where the right side lies unplaced", 10.25, 6, 0, 0},
                         {"inside the placed square", 12.5, 6, kInside, 1},
                         {"inside the unplaced square only", 4, 6, kInside, 0},
                     });
}

TEST_F(PolyHitTest, AMirroringInsertTurnsTheArcsWithTheirEnds)
{
    // From (2, 8) to (10, 8) with bulge 1: the half circle about (6, 8)
    // through (6, 4), closed by its chord. Mirrored about x = 8 it is the
    // half circle about (10, 8) through (10, 4), as the mirrored poly is
    // drawn.
    std::vector<KtGePoint3d> points = {KtGePoint3d(2, 8, 0), KtGePoint3d(10, 8, 0)};
    std::vector<KtGeVertex> vertices(2);
    vertices[0].bulge = 1.0;
    KtDbPoly poly;
    SetFrom(poly, points, KtDbPoly::kClosed, &vertices);
    // The scaling applies first and the shift second, so x becomes 16 - x: the ends go from 2 and
    // 10 to 14 and 6, and y stays. The arc now runs from (14, 8) to (6, 8); keeping it
    // counter-clockwise would take it through (10, 12), where the second and fourth clicks look.
    const KtGeMatrix3d mirror(AcGeMatrix3d::translation(AcGeVector3d(16, 0, 0)) *
                              AcGeMatrix3d::scaling(AcGeScale3d(-1, 1, 1)));
    ExpectPlacedHits(poly, mirror,
                     {
                         {"on the mirrored arc", 10, 4.25, 0, 1},
                         {"where the arc would lie unmirrored", 10, 11.75, 0, 0},
                         {"inside the mirrored half disc", 10, 6, kInside, 1},
                         {"inside the half disc turned the wrong way", 10, 10, kInside, 0},
                     });
}

// A 3-D program's plan view nests through a 3-D stack, whose 2-D matrix
// alone would be the identity: the segments still lie where it places them.
TEST_F(PolyHitTest, NestedPolyOfA3DProgramsPlanViewIsTestedWhereTheStackPlacesIt)
{
    KtDbPoly poly;
    Square(poly);
    KtTestAppFlags app;
    app.flags = CAF_3D;
    // The hits must be made while the 3-D flags are in force, since the kind of stack is already
    // settled when push is called. The earlier commands are put back at once, before any ASSERT
    // can leave the test, so that no pointer to the local app stays installed.
    KtAppCommands* before = KtSetAppCommands(&app);
    auto placed = Plan(14.25, 6);
    auto unplaced = Plan(10.25, 6);
    KtSetAppCommands(before);
    for (auto* hit : {placed.get(), unplaced.get()}) {
        // Makes sure the case is the one meant: with a 2-D stack the test would only repeat the
        // plain nested one.
        ASSERT_EQ(hit->Flags() & KtHit::kStack2D, 0u);
        // The shift by 3 in z goes along with the 4 in x; seen in plan, the right side is still at
        // x = 14.
        hit->push(KtGeMatrix3d(AcGeMatrix3d::translation(AcGeVector3d(4, 0, 3))));
        hit->SetNested(1);
    }
    EXPECT_EQ(poly.isHit(*placed), 1);
    EXPECT_EQ(poly.isHit(*unplaced), 0);
}

TEST_F(PolyHitTest, BadGeometryIsNoHitAndNoCrash)
{
    const double nan = std::nan("");
    const double inf = INFINITY;
    // A single point exactly under the click, points that are not numbers, and points that are
    // infinite or huge. Each vertex also gets a NaN bulge and a loop header, so loops and arcs are
    // as bad as the points.
    std::vector<std::vector<KtGePoint3d>> shapes = {
        {KtGePoint3d(6, 6, 0)},
        {KtGePoint3d(nan, 2, 0), KtGePoint3d(10, nan, 0), KtGePoint3d(10, 10, 0)},
        {KtGePoint3d(-inf, 2, 0), KtGePoint3d(inf, 2, 0), KtGePoint3d(1e300, 1e300, 0)},
    };
    for (auto& points : shapes) {
        std::vector<KtGeVertex> vertices(points.size());
        for (KtGeVertex& v : vertices) {
            v.bulge = nan;
            v.flags = KtGeVertex::kLoopHeader;
        }
        KtDbPoly poly;
        KtGePoly header;
        header.m_flags = KtDbPoly::kClosed | KtGePoly::kHasVertexData;
        header.m_count = static_cast<std::uint32_t>(points.size());
        header.m_points = points.data();
        header.m_vertices = vertices.data();
        // The status is left unchecked, which is why SetFrom with its ASSERT is not used: SetPOLY
        // may take or refuse these points, and either way the click must miss.
        poly.SetPOLY(header);
        EXPECT_EQ(PlanHit(poly, 6, 6, kInside | kFills | kCentres), 0) << points[0].x << " count " << points.size();
    }
}

TEST_F(PolyHitTest, BadBulgesOnASquareAreNoHitFarAwayAndNoCrash)
{
    const double values[] = {std::nan(""), INFINITY, -INFINITY, 1e300, -1e300};
    auto view = TopView();
    for (double bulge : values) {
        std::vector<KtGeVertex> vertices(4);
        for (KtGeVertex& v : vertices) {
            v.bulge = bulge;
            v.startWidth = bulge;
            v.endWidth = bulge;
        }
        KtDbPoly poly;
        // Unlike the shapes above, these must be accepted: SetFrom asserts that SetPOLY returns OK
        // with the bad bulges and widths.
        Square(poly, KtDbPoly::kClosed, &vertices);
        poly.KtDbEntity::SetPattern(kFillSolid, 3);
        const unsigned all = kInside | kFills | kCentres;
        // (15, 15) is 5 beyond the corner (10, 10) in both directions, so no arc built from a bad
        // bulge and no fill may spread that far.
        EXPECT_EQ(PlanHit(poly, 15, 15, all), 0) << bulge;
        EXPECT_EQ(poly.isHit(*View3D(*view, 15, 15, all)), 0) << bulge;
        // Near the sides and inside: whatever the answer, it comes.
        PlanHit(poly, 6, 6, all);
        PlanHit(poly, 6, 2.25, all);
        poly.isHit(*View3D(*view, 6, 6, all));
        poly.isHit(*View3D(*view, 6, 2, all));
    }
}

TEST_F(PolyHitTest, FortyThousandPointsAreHitOnTheirOutlineAndInside)
{
    // A circle of radius 6 about (8, 8) in 40,000 straight pieces.
    constexpr int kCount = 40000;
    std::vector<KtGePoint3d> points;
    for (int i = 0; i < kCount; ++i) {
        // Each piece is about 0.001 long, so a click on the outline has many segments within
        // reach. The last point stops one step short of the first, and the closing segment fills
        // that gap.
        const double a = 2 * M_PI * i / kCount;
        points.emplace_back(8 + 6 * std::cos(a), 8 + 6 * std::sin(a), 0);
    }
    KtDbPoly poly;
    SetFrom(poly, points, KtDbPoly::kClosed);
    EXPECT_EQ(PlanHit(poly, 8, 8), 0);
    EXPECT_EQ(PlanHit(poly, 8, 8, kInside), 1);
    EXPECT_EQ(PlanHit(poly, 14.25, 8), 1) << "on the outline";
    // 1.5 beyond the outline at x = 14, which is out of reach, and outside the circle, so kInside
    // does not help.
    EXPECT_EQ(PlanHit(poly, 15.5, 8, kInside), 0) << "outside";
    auto view = TopView();
    EXPECT_EQ(poly.isHit(*View3D(*view, 8, 8, kInside)), 1);
    EXPECT_EQ(poly.isHit(*View3D(*view, 8, 8)), 0);
}

TEST_F(PolyHitTest, LoopHeadersOnEveryVertexLeaveNoSideAndAHoleOutsideStaysApart)
{
    // Every vertex starts a loop of its own: each side closes back onto
    // its own start, so none has a length.
    KtDbPoly points;
    std::vector<KtGeVertex> headers(4);
    for (KtGeVertex& v : headers)
        v.flags = KtGeVertex::kLoopHeader;
    Square(points, KtDbPoly::kClosed, &headers);
    auto view = TopView();
    // On the plain closed square this click would hit the bottom side, 0.25 away.
    EXPECT_EQ(PlanHit(points, 6, 2.25), 0);
    EXPECT_EQ(points.isHit(*View3D(*view, 6, 2)), 0);
    PlanHit(points, 6, 6, kInside | kFills);
    points.isHit(*View3D(*view, 6, 6, kInside));

    // The square 2..6 with a "hole" 8..10 beside it: the outline's sides
    // and inside are where they are, the far loop's sides its own.
    std::vector<KtGePoint3d> beside = {KtGePoint3d(2, 2, 0), KtGePoint3d(6, 2, 0), KtGePoint3d(6, 6, 0),
                                       KtGePoint3d(2, 6, 0), KtGePoint3d(8, 8, 0), KtGePoint3d(10, 8, 0),
                                       KtGePoint3d(10, 10, 0), KtGePoint3d(8, 10, 0)};
    std::vector<KtGeVertex> vertices(8);
    vertices[4].flags = KtGeVertex::kLoopHeader;
    KtDbPoly bed;
    SetFrom(bed, beside, KtDbPoly::kClosed, &vertices);
    EXPECT_EQ(PlanHit(bed, 4, 4, kInside), 1);
    EXPECT_EQ(PlanHit(bed, 7, 7, kInside), 0) << "between the loops";
    // Being no hole in the outline does not take the far loop out of the walk: its right side at x
    // = 10 is still hit.
    EXPECT_EQ(PlanHit(bed, 10.25, 9), 1) << "the far loop's side";
    bed.isHit(*View3D(*view, 9, 9, kInside));
}

TEST_F(PolyHitTest, ExtentBoxRejectsAFarClickBeforeTheSegments)
{
    KtDbPoly poly;
    Square(poly);
    KtGeExtent extent;
    ASSERT_TRUE(poly.GetExtent(extent));
    auto far = Plan(14, 14);
    ASSERT_NE(far->Flags() & KtHit::kStack2D, 0u);
    EXPECT_EQ(poly.isHit(*far), 0);
    // (10.5, 10.5) is outside the bare box 2..10 but only about 0.71 from the corner. If the box
    // were not widened by the pick distance, this click would be lost before the sides are tested.
    EXPECT_EQ(PlanHit(poly, 10.5, 10.5), 1) << "the corner, within the widened box";
}

} // namespace
