// The alcove engine and the back line of an alcove: outlines worked out by
// hand (the mouth at the ends, the corners merged into a straight edge), the
// refusals that leave the drawing as it was (a bulged segment, no room
// under the vertex limit, another kind of entity), one Undo, and the back
// line at 45, 90 and 135 degrees by its closed form.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/geomops/CAD_TrimAlcove.h"
#include "core/trim/tests/KtTrimTestDrawing.h"
#include "geometry/primitives/KtGeAngle.h"

namespace {

// The case tables give angles in degrees; each is multiplied by this before it goes into a
// KtGeAngle, which is built from radians.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

struct Pt {
    double x, y;
};

// Adds to the shared drawing fixture what the table-driven tests need: an emptied drawing for each
// row, a cut made in its own undo step, and expected outlines written as bare points.
class TrimAlcoveTest : public KtTrimTestDrawing {
protected:
    // The rows of a table share one drawing, so each starts by emptying it. Without this the
    // checks for exactly one entity would also count the results of earlier rows.
    void Clear()
    {
        for (KtDbEntity* e : Entities())
            e->Delete(KtDbEntity::kAddNoUndo);
    }
    // p1 and p2 are the ends of the mouth on the segment; p3 is the back corner joined to p1 and
    // p4 the one joined to p2, so the new outline runs p1, p3, p4, p2. A step is opened on every
    // call, so a test that compares undo counts has to call the engine directly.
    int Cut(KtDbEntity* e, int segment, Pt p1, Pt p2, Pt p3, Pt p4)
    {
        OpenStep();
        return CAD_TrimAlcove(dwg.get(), e, segment, KtGePoint3d(p1.x, p1.y, 0), KtGePoint3d(p2.x, p2.y, 0),
            KtGePoint3d(p3.x, p3.y, 0), KtGePoint3d(p4.x, p4.y, 0));
    }
    // Only x and y are given; bulge and widths keep the defaults of the vertex type, so the
    // expected outlines are straight ones.
    static std::vector<KtTrimTestVertex> V(const std::vector<Pt>& pts)
    {
        std::vector<KtTrimTestVertex> out;
        for (const Pt& p : pts)
            out.push_back({p.x, p.y});
        return out;
    }
};

// For a line, the order of the mouth sets the direction of the result: with p1 at (7,0) and p2 at
// (3,0) the polyline starts at (10,0), the end on p1's side. A mouth that reaches an end of the
// line shares its point with that end, so the point appears once and the outline has five
// vertices, not six.
TEST_F(TrimAlcoveTest, ALineBecomesAnOpenPolylineThroughTheMouthAndTheBack)
{
    struct Case {
        const char* name;
        Pt p1, p2, p3, p4;
        std::vector<Pt> want;
    } cases[] = {
        {"mouth inside", {3, 0}, {7, 0}, {3, 2}, {7, 2}, {{0, 0}, {3, 0}, {3, 2}, {7, 2}, {7, 0}, {10, 0}}},
        {"mouth reversed", {7, 0}, {3, 0}, {7, 2}, {3, 2}, {{10, 0}, {7, 0}, {7, 2}, {3, 2}, {3, 0}, {0, 0}}},
        {"from the start point", {0, 0}, {4, 0}, {0, 2}, {4, 2}, {{0, 0}, {0, 2}, {4, 2}, {4, 0}, {10, 0}}},
        {"to the end point", {6, 0}, {10, 0}, {6, 2}, {10, 2}, {{0, 0}, {6, 0}, {6, 2}, {10, 2}, {10, 0}}},
        {"trapezoid below", {2, 0}, {8, 0}, {3, -1}, {7, -1}, {{0, 0}, {2, 0}, {3, -1}, {7, -1}, {8, 0}, {10, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        KtDbLine* line = Line(0, 0, 10, 0);
        // A layer other than the default shows that the new polyline takes over the line's
        // properties.
        line->SetLayer(3);
        ASSERT_EQ(Cut(line, 0, c.p1, c.p2, c.p3, c.p4), 1);
        const std::vector<KtDbEntity*> all = Entities();
        ASSERT_EQ(all.size(), 1u) << "the line is gone";
        EXPECT_EQ(CAD_EntGetType(all[0]), 4);
        EXPECT_EQ(all[0]->Layer(), 3);
        ExpectVertices(Read(all[0]), V(c.want));
    }
}

// A polyline keeps its own direction whichever way the mouth is given. When a mouth end lies on a
// vertex and the back corner beside it lies on the line of the neighbouring side, that vertex is
// dropped: the corner (10,2) on the side from (10,0) to (10,5) removes (10,0), leaving six
// vertices. The corner (11,2) is off that line, so (10,0) stays and there are seven. On the
// closing side the dropped vertex is the first one, so the outline then starts at (10,0). An open
// end has no next side to merge with.
TEST_F(TrimAlcoveTest, APolylineSegmentGainsTheCornersAndMergesThoseOnAStraightEdge)
{
    const std::vector<Pt> rectangle{{0, 0}, {10, 0}, {10, 5}, {0, 5}};
    struct Case {
        const char* name;
        std::vector<Pt> poly;
        bool closed;
        int segment;
        Pt p1, p2, p3, p4;
        std::vector<Pt> want;
    } cases[] = {
        {"inside a side", rectangle, true, 0, {3, 0}, {7, 0}, {3, 2}, {7, 2},
            {{0, 0}, {3, 0}, {3, 2}, {7, 2}, {7, 0}, {10, 0}, {10, 5}, {0, 5}}},
        {"mouth given from the far end", rectangle, true, 0, {7, 0}, {3, 0}, {7, 2}, {3, 2},
            {{0, 0}, {3, 0}, {3, 2}, {7, 2}, {7, 0}, {10, 0}, {10, 5}, {0, 5}}},
        {"far corner merged into the next side", rectangle, true, 0, {6, 0}, {10, 0}, {6, 2}, {10, 2},
            {{0, 0}, {6, 0}, {6, 2}, {10, 2}, {10, 5}, {0, 5}}},
        {"near corner merged into the previous side", rectangle, true, 0, {0, 0}, {4, 0}, {0, 2}, {4, 2},
            {{0, 2}, {4, 2}, {4, 0}, {10, 0}, {10, 5}, {0, 5}}},
        {"closing side, far corner merged", rectangle, true, 3, {0, 2}, {0, 0}, {2, 2}, {2, 0},
            {{10, 0}, {10, 5}, {0, 5}, {0, 2}, {2, 2}, {2, 0}}},
        {"corner off the next side's line", rectangle, true, 0, {6, 0}, {10, 0}, {6, 2}, {11, 2},
            {{0, 0}, {6, 0}, {6, 2}, {11, 2}, {10, 0}, {10, 5}, {0, 5}}},
        {"open, its last segment to the last vertex at the origin", {{10, 10}, {10, 0}, {0, 0}}, false, 1,
            {4, 0}, {0, 0}, {4, -2}, {0, -2}, {{10, 10}, {10, 0}, {4, 0}, {4, -2}, {0, -2}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        std::vector<KtTrimTestVertex> vs;
        for (const Pt& p : c.poly)
            vs.push_back({p.x, p.y});
        KtDbPoly* poly = Poly(vs, c.closed);
        // Read before the cut, so the comparison afterwards does not depend on the old pointer
        // still being the entity in the drawing.
        const std::uint32_t uid = poly->GetUID();
        ASSERT_EQ(Cut(poly, c.segment, c.p1, c.p2, c.p3, c.p4), 1);
        const std::vector<KtDbEntity*> all = Entities();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0]->GetUID(), uid) << "the polyline is changed in place";
        std::uint32_t flags = 0;
        const std::vector<KtTrimTestVertex> got = Read(all[0], &flags);
        EXPECT_EQ((flags & KtGePoly::kClosed) != 0, c.closed);
        ExpectVertices(got, V(c.want));
    }
}

TEST_F(TrimAlcoveTest, TheNewCornersTakeThePickedSegmentsWidthsAndARegularPolygonBecomesIrregular)
{
    // The vertex values are x, y, bulge, start width and end width; only the picked segment 0 has
    // a width.
    KtDbPoly* poly = Poly({{0, 0, 0, 0.5, 0.5}, {10, 0}, {10, 5}, {0, 5}}, true);
    ASSERT_EQ(Cut(poly, 0, {3, 0}, {7, 0}, {3, 2}, {7, 2}), 1);
    const std::vector<KtTrimTestVertex> got = Read(poly);
    ASSERT_EQ(got.size(), 8u);
    // Vertices 0 to 4 are (0,0), (3,0), (3,2), (7,2) and (7,0), the starts of the five pieces that
    // replace segment 0. Vertex 5 is the old corner (10,0), which starts the next side and keeps
    // its zero width.
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(got[static_cast<std::size_t>(i)].startWidth, 0.5) << i;
        EXPECT_DOUBLE_EQ(got[static_cast<std::size_t>(i)].endWidth, 0.5) << i;
    }
    EXPECT_DOUBLE_EQ(got[5].startWidth, 0.0);

    Clear();
    KtDbPoly* regular = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, false);
    KtGePoly record;
    ASSERT_TRUE(regular->GetPOLY(record));
    // The points are copied into a vector of the test's own, so SetPOLY does not read from the
    // array GetPOLY supplied. The vector has to live until SetPOLY returns.
    std::vector<KtGePoint3d> points(record.m_points, record.m_points + record.m_count);
    record.m_points = points.data();
    record.m_flags |= KtGePoly::kInscribed;
    ASSERT_EQ(regular->SetPOLY(record), KT_STATUS_OK);
    // Confirms the starting type, so that the different type after the cut shows a real change.
    ASSERT_EQ(CAD_EntGetType(regular), 5);
    ASSERT_EQ(Cut(regular, 0, {3, 0}, {7, 0}, {3, 2}, {7, 2}), 1);
    EXPECT_EQ(CAD_EntGetType(regular), 6);
    EXPECT_EQ(Read(regular).size(), 8u);
}

TEST_F(TrimAlcoveTest, RefusalsLeaveTheDrawingAsItWas)
{
    KtDbPoly* bulged = Poly({{0, 0, 0.5}, {10, 0}, {10, 5}}, false);
    KtDbArc* arc = Arc(0, 0, 5, 0, 1);
    KtDbLine* line = Line(0, 20, 10, 20);
    // The closed rectangle below has four vertices and an alcove inside a side adds four more, so
    // a limit of 7 is one short.
    KtIni::SetIndex(kMaxVertices, 7);
    KtDbPoly* crowded = Poly({{0, 0}, {10, 0}, {10, 5}, {0, 5}}, true);
    // The step is opened once, before the picture and the undo count are taken; a step opened
    // later would change the count that the refusals must leave alone.
    OpenStep();
    const std::string before = Picture();
    const int steps = dwg->UndoIsValid();
    // Same call as Cut but without opening a step.
    auto cut = [&](KtDbEntity* e, int segment, Pt p1, Pt p2, Pt p3, Pt p4) {
        return CAD_TrimAlcove(dwg.get(), e, segment, KtGePoint3d(p1.x, p1.y, 0), KtGePoint3d(p2.x, p2.y, 0),
            KtGePoint3d(p3.x, p3.y, 0), KtGePoint3d(p4.x, p4.y, 0));
    };
    EXPECT_EQ(cut(bulged, 0, {3, 0}, {7, 0}, {3, 2}, {7, 2}), 0) << "a bulged segment";
    EXPECT_EQ(cut(arc, 0, {3, 0}, {7, 0}, {3, 2}, {7, 2}), 0) << "an arc";
    EXPECT_EQ(cut(crowded, 0, {3, 0}, {7, 0}, {3, 2}, {7, 2}), 0) << "four corners, room for three";
    EXPECT_EQ(cut(line, 0, {3, 20}, {3, 20}, {3, 22}, {3, 22}), 0) << "a mouth of no length";
    EXPECT_EQ(cut(line, 0, {3, 20}, {7, 20}, {3, 20}, {7, 20}), 0) << "no depth";
    // A single coordinate that is not a number, here the y of p3, is enough for a refusal.
    EXPECT_EQ(cut(line, 0, {3, 20}, {7, 20}, {3, std::nan("")}, {7, 22}), 0) << "not a number";
    EXPECT_EQ(cut(crowded, 4, {3, 0}, {7, 0}, {3, 2}, {7, 2}), 0) << "no such segment";
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(dwg->UndoIsValid(), steps);
    // Room for exactly the four corners.
    KtIni::SetIndex(kMaxVertices, 8);
    // 4 + 4 = 8 vertices equals the limit, so the limit itself is still allowed. The same cut was
    // refused above, which also shows that the refusal left the polyline usable.
    EXPECT_EQ(cut(crowded, 0, {3, 0}, {7, 0}, {3, 2}, {7, 2}), 1);
    EXPECT_EQ(Read(crowded).size(), 8u);
}

TEST_F(TrimAlcoveTest, OneUndoGivesBackTheLine)
{
    // Drawn before Cut opens its step, so one Undo takes back the cut and leaves the line in
    // place.
    Line(0, 0, 10, 0);
    const std::string before = Picture();
    ASSERT_EQ(Cut(Entities()[0], 0, {3, 0}, {7, 0}, {3, 2}, {7, 2}), 1);
    const std::string after = Picture();
    ASSERT_NE(after, before);
    // Opens a further step, so that the cut stands as a finished step when Undo is called.
    OpenStep();
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Picture(), before);
    ASSERT_EQ(dwg->Redo(true), 1);
    EXPECT_EQ(Picture(), after);
}

// ---- The back line ----

TEST(GeoAlcoveBackTest, TheBackLineAt45_90And135DegreesOnEitherSide)
{
    // Opening (0,0)->(10,0); the depth point 3 from the to point. o = d
    // tan(90 deg - angle): 3 at 45 degrees, 0 at 90, -3 at 135.
    struct Case {
        // Degrees. At 60 the offset is 3 tan(30 deg) = 1.732, so the back runs from x = 1.732 to
        // 8.268. Above 90 the offset is negative and the back is longer than the opening: at 135
        // it runs from -3 to 13.
        double angle;
        Pt depth;
        // l is the end of the back beside the opening's start and r the one beside its end; the
        // sign of the depth point's y decides the side on which both lie.
        Pt l, r;
    } cases[] = {
        {90, {10, 3}, {0, 3}, {10, 3}},   {45, {10, 3}, {3, 3}, {7, 3}},   {135, {10, 3}, {-3, 3}, {13, 3}},
        {90, {10, -3}, {0, -3}, {10, -3}}, {45, {10, -3}, {3, -3}, {7, -3}}, {135, {10, -3}, {-3, -3}, {13, -3}},
        // d is the distance from the to point, not the perpendicular depth:
        // (13,4) lies 5 from (10,0).
        {90, {13, 4}, {0, 5}, {10, 5}},
        {60, {10, 3}, {3 / std::sqrt(3.0), 3}, {10 - 3 / std::sqrt(3.0), 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const AcGeLineSeg3d opening(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
        const KtGePoint3d to(10, 0, 0);
        const KtGePoint3d depth(c.depth.x, c.depth.y, 0);
        AcGeLineSeg3d back;
        CAD_GeoAlcoveBack(&opening, &to, &depth, KtGeAngle(c.angle * kDegree), &back);
        EXPECT_NEAR(back.startPoint().x, c.l.x, 1e-9);
        EXPECT_NEAR(back.startPoint().y, c.l.y, 1e-9);
        EXPECT_NEAR(back.endPoint().x, c.r.x, 1e-9);
        EXPECT_NEAR(back.endPoint().y, c.r.y, 1e-9);
    }
}

TEST(GeoAlcoveBackTest, ATurnedOpeningGivesTheTurnedBackAndBadInputLeavesTheBack)
{
    // The 45-degree case turned by 30 degrees about (1, 2).
    const double c30 = std::cos(30 * kDegree), s30 = std::sin(30 * kDegree);
    // Turns first, then moves: (10,0) becomes about (9.660, 7) and the expected (3,3) about
    // (2.098, 6.098). An answer that relied on a horizontal opening or one starting at the origin
    // would fail here.
    auto turned = [&](double x, double y) { return KtGePoint3d(1 + x * c30 - y * s30, 2 + x * s30 + y * c30, 0); };
    const AcGeLineSeg3d opening(turned(0, 0), turned(10, 0));
    const KtGePoint3d to = turned(10, 0);
    const KtGePoint3d depth = turned(10, 3);
    AcGeLineSeg3d back;
    CAD_GeoAlcoveBack(&opening, &to, &depth, KtGeAngle(45 * kDegree), &back);
    EXPECT_NEAR(back.startPoint().x, turned(3, 3).x, 1e-9);
    EXPECT_NEAR(back.startPoint().y, turned(3, 3).y, 1e-9);
    EXPECT_NEAR(back.endPoint().x, turned(7, 3).x, 1e-9);
    EXPECT_NEAR(back.endPoint().y, turned(7, 3).y, 1e-9);

    const AcGeLineSeg3d kept(AcGePoint3d(5, 5, 0), AcGePoint3d(6, 6, 0));
    // An opening of no length has no direction from which a back could be laid out.
    const AcGeLineSeg3d nothing(AcGePoint3d(1, 1, 0), AcGePoint3d(1, 1, 0));
    const KtGePoint3d nan(std::nan(""), 0, 0);
    // Each row spoils one input: the opening, the depth point or the angle.
    struct Bad {
        const AcGeLineSeg3d* opening;
        KtGePoint3d depth;
        double angle;
    } bad[] = {
        {&nothing, KtGePoint3d(1, 4, 0), 90 * kDegree},
        {&opening, nan, 90 * kDegree},
        {&opening, depth, std::nan("")},
    };
    for (const Bad& b : bad) {
        // A fresh copy for every row, so that a write made by one row cannot carry over into the
        // next; the values 5 and 6 must survive the call.
        AcGeLineSeg3d out = kept;
        CAD_GeoAlcoveBack(b.opening, &to, &b.depth, KtGeAngle(b.angle), &out);
        EXPECT_EQ(out.startPoint().x, 5);
        EXPECT_EQ(out.endPoint().y, 6);
    }
}

} // namespace
