// The join engine: pairs by the rules of each kind, bulge signs, the
// closing test, the vertex limit, chains with branches, and one Undo back.
#include <cmath>

#include "core/geomops/CAD_TrimJoin.h"
#include "core/tables/KtTblLayer.h"
#include "core/trim/tests/KtTrimTestDrawing.h"
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The cases share one pattern: draw with the base class helpers, open an undo step, call the
// engine on dwg, then read back the entities that are left. An engine result of 1 means the pair
// was joined, and 0 means it was refused.
class TrimJoinTest : public KtTrimTestDrawing {};

// The one polyline of the drawing.
KtDbEntity* OnlyEntity(const std::vector<KtDbEntity*>& all)
{
    EXPECT_EQ(all.size(), 1u);
    return all.empty() ? nullptr : all.front();
}

// The second line is drawn once away from the shared point (5,0) and once towards it. The engine
// has to find the touching ends itself and turn the second line round when needed, so both cases
// must give the same vertices in the same order.
TEST_F(TrimJoinTest, TwoLinesEitherWayGiveTheSameCorner)
{
    struct Case {
        double x0, y0, x1, y1;
    } cases[] = {{5, 0, 5, 5}, {5, 5, 5, 0}};
    for (const Case& c : cases) {
        // The previous case's polyline has to go, or OnlyEntity would count two entities.
        for (KtDbEntity* e : Entities())
            e->Delete(0);
        KtDbLine* l = Line(0, 0, 5, 0);
        KtDbLine* m = Line(c.x0, c.y0, c.x1, c.y1);
        OpenStep();
        KtDbEntity* made = nullptr;
        ASSERT_EQ(CAD_TrimJoin(dwg.get(), l, m, &made, 0), 1);
        // One entity left, and the same one that came back through made, means that both source
        // lines are out of the drawing.
        ASSERT_EQ(OnlyEntity(Entities()), made);
        EXPECT_EQ(CAD_EntGetType(made), 4);
        ExpectVertices(Read(made), {{0, 0}, {5, 0}, {5, 5}});
    }
}

// A bulge is the tangent of a quarter of the sweep, positive when counter-clockwise. The half
// circle sweeps pi, so its bulge is tan(pi/4) = 1.
TEST_F(TrimJoinTest, LineAndCounterClockwiseHalfCircleGiveBulgeOne)
{
    KtDbLine* l = Line(0, 0, 5, 0);
    // From (5,0) through (10,5) to (5,10).
    KtDbArc* a = Arc(5, 5, 5, -kPi / 2, kPi / 2);
    OpenStep();
    KtDbEntity* made = nullptr;
    ASSERT_EQ(CAD_TrimJoin(dwg.get(), l, a, &made, 0), 1);
    ExpectVertices(Read(made), {{0, 0}, {5, 0, 1.0}, {5, 10}});
    // The arc first: the same polyline (the property is the arc's).
    for (KtDbEntity* e : Entities())
        e->Delete(0);
    a = Arc(5, 5, 5, -kPi / 2, kPi / 2);
    l = Line(0, 0, 5, 0);
    // The argument order must not turn the path round. Starting from the arc's free end would give
    // (5,10), then (5,0) with no bulge, then (0,0), with the bulge -1 on the first vertex.
    ASSERT_EQ(CAD_TrimJoin(dwg.get(), a, l, &made, 0), 1);
    ExpectVertices(Read(made), {{0, 0}, {5, 0, 1.0}, {5, 10}});
}

TEST_F(TrimJoinTest, TwoArcsSharingTheirStartRunClockwiseThenCounterClockwise)
{
    // Quarter arcs: (1,0)->(0,1) about the origin, (1,0)->(2,-1) about (2,0).
    KtDbArc* a1 = Arc(0, 0, 1, 0, kPi / 2);
    KtDbArc* a2 = Arc(2, 0, 1, kPi, 1.5 * kPi);
    OpenStep();
    KtDbEntity* made = nullptr;
    ASSERT_EQ(CAD_TrimJoin(dwg.get(), a1, a2, &made, 0), 1);
    // Each arc sweeps pi/2, so the size of its bulge is tan(pi/8), about 0.414. Both arcs start at
    // (1,0), so the first is run backwards from (0,1), which makes its bulge negative, and the
    // second keeps its direction and its sign.
    const double q = std::tan(kPi / 8);
    ExpectVertices(Read(made), {{0, 1, -q}, {1, 0, q}, {2, -1}});
}

TEST_F(TrimJoinTest, LineOnBothEndsOfAnOpenPolylineClosesIt)
{
    // This line is the missing third side of the triangle. Putting its far end in front gives
    // (5,5), (0,0), (5,0), (5,5), and the last vertex repeats the first.
    KtDbLine* l = Line(0, 0, 5, 5);
    KtDbPoly* p = Poly({{0, 0}, {5, 0}, {5, 5}}, false, false);
    OpenStep();
    KtDbEntity* made = nullptr;
    ASSERT_EQ(CAD_TrimJoin(dwg.get(), l, p, &made, 0), 1);
    std::uint32_t flags = 0;
    // L.start = P0: L.end goes before P0, then the repeated end is dropped.
    ExpectVertices(Read(made, &flags), {{5, 5}, {0, 0}, {5, 0}});
    // The three vertices alone would also fit an open path without the side from (5,0) to (5,5),
    // so the flag has to be tested as well.
    EXPECT_TRUE(flags & KtGePoly::kClosed);
}

// Bulge and widths sit on the vertex where their segment starts. Reversing p therefore moves them
// from (0,0) to (5,0), negates the bulge and swaps the widths 1 and 2. The joint at (0,0) then
// carries the data of q's first segment, unchanged.
TEST_F(TrimJoinTest, PolylinesHeadToHeadReverseTheFirstWithWidthsAndBulges)
{
    KtDbPoly* p = Poly({{0, 0, 0.25, 1, 2}, {5, 0}});
    KtDbPoly* q = Poly({{0, 0, 0.5, 3, 4}, {0, 5}});
    OpenStep();
    KtDbEntity* made = nullptr;
    ASSERT_EQ(CAD_TrimJoin(dwg.get(), p, q, &made, 0), 1);
    ExpectVertices(Read(made), {{5, 0, -0.25, 2, 1}, {0, 0, 0.5, 3, 4}, {0, 5}});
}

TEST_F(TrimJoinTest, ArcAfterThePolylineEndAppendsItsBulge)
{
    KtDbPoly* p = Poly({{-5, 0}, {0, 0}});
    // (0,0) -> (0,2) counter-clockwise about (0,1): starts where p ends.
    KtDbArc* a = Arc(0, 1, 1, -kPi / 2, kPi / 2);
    OpenStep();
    KtDbEntity* made = nullptr;
    ASSERT_EQ(CAD_TrimJoin(dwg.get(), p, a, &made, 0), 1);
    // The arc's bulge goes on (0,0), the old last vertex, because that is where the new segment
    // starts. The new end (0,2) starts no segment and has none.
    ExpectVertices(Read(made), {{-5, 0}, {0, 0, 1.0}, {0, 2}});
}

// The joined line brings one new vertex, (-1,0), since its other end is already vertex 0. With 400
// vertices the result would have 401 and is refused; with 399 it has exactly 400 and is accepted,
// so the limit itself is allowed.
TEST_F(TrimJoinTest, TheVertexLimitRefusesAFullPolylineAndTakesOneBelowIt)
{
    const int limit = 400;
    KtIni::SetIndex(kMaxVertices, limit);
    for (int n : {limit, limit - 1}) {
        for (KtDbEntity* e : Entities())
            e->Delete(0);
        std::vector<KtTrimTestVertex> vs;
        // The zigzag makes every inner vertex a real corner, so the count does not depend on
        // straight joints being kept or dropped.
        for (int i = 0; i < n; ++i)
            vs.push_back({double(i), double(i % 2)});
        KtDbPoly* p = Poly(vs);
        KtDbLine* l = Line(-1, 0, 0, 0);
        OpenStep();
        const std::string before = Picture();
        KtDbEntity* made = nullptr;
        const int got = CAD_TrimJoin(dwg.get(), l, p, &made, 0);
        if (n == limit) {
            EXPECT_EQ(got, 0);
            EXPECT_EQ(Picture(), before);
        } else {
            ASSERT_EQ(got, 1);
            EXPECT_EQ(Read(made).size(), std::size_t(limit));
        }
    }
}

// Apart from the line at a gap of 1, the other partners all have a point at l's end (5,0), so a
// gap cannot explain their refusal. The full ellipse passes through (5,0) and the closed polyline
// starts there, but neither has a free end.
TEST_F(TrimJoinTest, RefusedPairsLeaveTheDrawing)
{
    KtDbLine* l = Line(0, 0, 5, 0);
    KtDbLine* apart = Line(6, 0, 9, 0);
    KtDbLine* nan = Line(5, 0, std::nan(""), 1);
    KtDbEntity* full = Add(new KtDbEllipse(KtGePoint3d(7, 0, 0), 0.5, AcGeVector3d(2, 0, 0), AcGeVector3d::kZAxis,
        KtGeAngle(0.0), KtGeAngle(2 * kPi), 0.0));
    KtDbPoly* closed = Poly({{5, 0}, {5, 5}, {9, 5}}, true);
    OpenStep();
    const std::string before = Picture();
    KtDbEntity* made = nullptr;
    EXPECT_EQ(CAD_TrimJoin(dwg.get(), l, l, &made, 0), 0);
    EXPECT_EQ(CAD_TrimJoin(dwg.get(), l, apart, &made, 0), 0);
    EXPECT_EQ(CAD_TrimJoin(dwg.get(), l, nan, &made, 0), 0);
    EXPECT_EQ(CAD_TrimJoin(dwg.get(), l, full, &made, 0), 0);
    EXPECT_EQ(CAD_TrimJoin(dwg.get(), l, closed, &made, 0), 0);
    // The five calls share this pointer, so it also shows that no refusal wrote an entity to it.
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(Picture(), before);
}

TEST_F(TrimJoinTest, AnEllipticalArcJoinsThroughItsPolylineForm)
{
    // From (2,0) to (0,1): a quarter of the ellipse of radii 2 and 1.
    KtDbEntity* e = Add(new KtDbEllipse(KtGePoint3d(0, 0, 0), 0.5, AcGeVector3d(2, 0, 0), AcGeVector3d::kZAxis,
        KtGeAngle(0.0), KtGeAngle(kPi / 2), 0.0));
    KtDbLine* l = Line(2, -3, 2, 0);
    OpenStep();
    KtDbEntity* made = nullptr;
    ASSERT_EQ(CAD_TrimJoin(dwg.get(), l, e, &made, 0), 1);
    ASSERT_EQ(OnlyEntity(Entities()), made);
    const std::vector<KtTrimTestVertex> vs = Read(made);
    // The number of vertices along the curve depends on how the ellipse is turned into a polyline.
    // Only the line's start, the joint and the far end are therefore pinned down.
    ASSERT_GE(vs.size(), 3u);
    EXPECT_NEAR(vs[0].x, 2, 1e-9);
    EXPECT_NEAR(vs[0].y, -3, 1e-9);
    EXPECT_NEAR(vs[1].x, 2, 1e-9);
    EXPECT_NEAR(vs[1].y, 0, 1e-9);
    EXPECT_NEAR(vs.back().x, 0, 1e-9);
    EXPECT_NEAR(vs.back().y, 1, 1e-9);
}

TEST_F(TrimJoinTest, OneUndoGivesTheTwoLinesBackAndRedoTheJoin)
{
    Line(0, 0, 5, 0);
    Line(5, 0, 5, 5);
    OpenStep();
    const std::string before = Picture();
    const std::vector<KtDbEntity*> two = Entities();
    // The output pointer is optional: the join also works with null.
    ASSERT_EQ(CAD_TrimJoin(dwg.get(), two[0], two[1], nullptr, 0), 1);
    const std::string after = Picture();
    // If the join left the picture unchanged, the comparisons after Undo and Redo would prove
    // nothing.
    ASSERT_NE(after, before);
    // A further step is opened first, so that Undo starts from a point after the join's own step.
    dwg->UndoOpen("next");
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Picture(), before);
    ASSERT_EQ(dwg->Redo(true), 1);
    EXPECT_EQ(Picture(), after);
}

// The chain is given only its first line and finds the others in the drawing. The square comes
// back as four vertices, with the starting corner not repeated, and the closed flag stands for the
// last side.
TEST_F(TrimJoinTest, ASquareOfFourLinesChainsIntoOneClosedPolyline)
{
    KtDbLine* first = Line(0, 0, 10, 0);
    Line(10, 0, 10, 10);
    Line(10, 10, 0, 10);
    Line(0, 10, 0, 0);
    OpenStep();
    ASSERT_TRUE(CAD_TrimJoinChain(dwg.get(), first));
    KtDbEntity* made = OnlyEntity(Entities());
    std::uint32_t flags = 0;
    ExpectVertices(Read(made, &flags), {{0, 10}, {10, 10}, {10, 0}, {0, 0}});
    EXPECT_TRUE(flags & KtGePoly::kClosed);
}

TEST_F(TrimJoinTest, AChainStopsAtABranch)
{
    KtDbLine* first = Line(0, 0, 5, 0);
    Line(5, 0, 10, 0);
    Line(5, 0, 5, 5);
    OpenStep();
    const std::string before = Picture();
    // Two other lines end at (5,0), so there is no single continuation, and the free end (0,0) has
    // no neighbour at all. Nothing is joined, and the chain reports false.
    EXPECT_FALSE(CAD_TrimJoinChain(dwg.get(), first));
    EXPECT_EQ(Picture(), before);
    // A branch at the far end of a chain stops it after the pass that got there.
    for (KtDbEntity* e : Entities())
        e->Delete(0);
    first = Line(0, 0, 5, 0);
    Line(-5, 0, 0, 0);
    Line(5, 0, 9, 0);
    Line(5, 0, 5, 4);
    ASSERT_TRUE(CAD_TrimJoinChain(dwg.get(), first));
    // At (0,0) there is exactly one neighbour, so that join is made and the result is true. The
    // two lines that meet at (5,0) stay, which makes three entities with the joined one.
    EXPECT_EQ(Count(), 3u);
}

// A chain passes over the pieces on a masked layer: the straight run
// (0,0)-(5,0)-(10,0)-(15,0) stops where its third piece lies masked, and
// that piece stays as it was.
TEST_F(TrimJoinTest, AChainLeavesOutPiecesOnAMaskedLayer)
{
    auto* layers = static_cast<KtTbl_LAYER*>(dwg->GetLayerPtr());
    ASSERT_NE(layers, nullptr);
    // The index that AddLAY returns is what SetLayer takes below.
    const int masked = layers->AddLAY("Masked", "", KtLayer::kMasked, 1, 1, 0, 2);
    KtDbLine* first = Line(0, 0, 5, 0);
    Line(5, 0, 10, 0);
    KtDbLine* hidden = Line(10, 0, 15, 0);
    hidden->SetLayer(masked);
    OpenStep();
    ASSERT_TRUE(CAD_TrimJoinChain(dwg.get(), first));
    ASSERT_EQ(Count(), 2u);
    EXPECT_EQ(hidden->GetList(), dwg->GetListMain());
    EXPECT_EQ(hidden->startPoint(), KtGePoint3d(10, 0, 0));
    // The chain is cleaned at the end: the joint on the straight run goes.
    for (KtDbEntity* e : Entities())
        if (e != hidden)
            ExpectVertices(Read(e), {{0, 0}, {10, 0}});
}

TEST_F(TrimJoinTest, AChainKeepsItsJoinsBeforeTheVertexLimitStopsIt)
{
    const int limit = 400;
    KtIni::SetIndex(kMaxVertices, limit);
    const int pieces = 450;
    KtDbLine* first = Line(0, 0, 1, 0.5);
    // Piece k runs from x = k to k + 1 while y alternates between 0 and 0.5, for example (1,0.5)
    // to (2,0). The slope changes at each joint, so cleaning the chain finds no straight joint to
    // remove and the vertex count stays exact.
    for (int k = 1; k < pieces; ++k)
        Line(k, 0.5 * (k % 2), k + 1, 0.5 * ((k + 1) % 2));
    OpenStep();
    const std::string before = Picture();
    // Stopping at the limit is not a failure: the result is true because joins were made before
    // it.
    ASSERT_TRUE(CAD_TrimJoinChain(dwg.get(), first));
    // One polyline of limit vertices (limit - 1 pieces), the other pieces
    // still lines.
    std::size_t polys = 0, lines = 0;
    for (KtDbEntity* e : Entities()) {
        if (CAD_EntGetType(e) == 4) {
            ++polys;
            const std::vector<KtTrimTestVertex> vs = Read(e);
            ASSERT_EQ(vs.size(), std::size_t(limit));
            EXPECT_NEAR(vs.front().x, 0, 1e-12);
            EXPECT_NEAR(vs.back().x, limit - 1, 1e-12);
        } else if (CAD_EntGetType(e) == 1) {
            ++lines;
        }
    }
    EXPECT_EQ(polys, 1u);
    // An open polyline of 400 vertices takes up 399 lines, so 51 of the 450 remain.
    EXPECT_EQ(lines, std::size_t(pieces - (limit - 1)));
    dwg->UndoOpen("next");
    ASSERT_EQ(dwg->Undo(true), 1);
    // The lines taken into the polyline all come back with a single Undo, so the whole chain
    // counts as one step.
    EXPECT_EQ(Picture(), before);
}

TEST_F(TrimJoinTest, TouchesAndEndsByKind)
{
    KtDbLine* l = Line(0, 0, 5, 0);
    KtDbArc* a = Arc(0, 0, 2, 0, kPi / 2);
    KtDbEntity* full = Add(new KtDbEllipse(KtGePoint3d(7, 0, 0), 0.5, AcGeVector3d(2, 0, 0), AcGeVector3d::kZAxis,
        KtGeAngle(0.0), KtGeAngle(2 * kPi), 0.0));
    EXPECT_EQ(CAD_TrimJoinTouches(dwg.get(), l, KtGePoint3d(5, 0, 0)), 1);
    // A gap of 2e-6 is already too wide, so the tolerance for touching ends is below that.
    EXPECT_EQ(CAD_TrimJoinTouches(dwg.get(), l, KtGePoint3d(5 + 2e-6, 0, 0)), 0);
    EXPECT_EQ(CAD_TrimJoinTouches(dwg.get(), a, KtGePoint3d(0, 2, 0)), 1);
    EXPECT_EQ(CAD_TrimJoinTouches(dwg.get(), a, KtGePoint3d(2, 0, 0)), 1);
    // The full ellipse starts and ends at (9,0), yet it does not count as touching there, because
    // a closed curve has no free end.
    EXPECT_EQ(CAD_TrimJoinTouches(dwg.get(), full, KtGePoint3d(9, 0, 0)), 0);
    KtGePoint3d e0, e1;
    ASSERT_TRUE(CAD_TrimJoinEnds(dwg.get(), a, &e0, &e1));
    EXPECT_NEAR(e0.x, 2, 1e-12);
    EXPECT_NEAR(e1.y, 2, 1e-12);
    // The ends of a closed curve can still be asked for, and both are (9,0). Success here
    // therefore does not mean that the entity can be joined.
    ASSERT_TRUE(CAD_TrimJoinEnds(dwg.get(), full, &e0, &e1));
    EXPECT_NEAR(e0.x, 9, 1e-9);
    EXPECT_NEAR(e1.x, 9, 1e-9);
}

} // namespace
