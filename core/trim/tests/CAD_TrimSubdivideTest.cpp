// The subdivide engine: pieces from closed forms (equal steps, equal angles,
// equal ellipse lengths by an independent quadrature, bulges tan(atan(b)/k)),
// the piece count's range, the vertex limit, refusals that leave the drawing
// as it was, and one Undo back to the exact old entities.
#include <cmath>
#include <cstdint>

#include "core/entities/KtDbCircle.h"
#include "core/geomops/CAD_TrimSubdivide.h"
#include "core/trim/tests/KtTrimTestDrawing.h"
#include "tests/support/geometry/GeArcLengthReference.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The number of pieces is not an argument of the engine: it is read from the drawing. A case
// therefore has to call SetSubdivisions before CAD_TrimSubdivide. The helpers here add the round
// kinds that these cases cut, and read the resulting arcs back.
class TrimSubdivideTest : public KtTrimTestDrawing {
protected:
    KtDbCircle* Circle(double cx, double cy, double r) { return Add(new KtDbCircle(KtGePoint3d(cx, cy, 0), r)); }
    // Takes both half axes directly, a along x and b along y, with start and end as angles in
    // radians about the origin.
    KtDbEllipse* Ellipse(double a, double b, double start, double end)
    {
        const KtGeEllipArc3d arc(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), a, b, start, end);
        return Add(new KtDbEllipse(arc));
    }
    // Entities of other kinds, and arcs that cannot be read, are skipped without an error. A case
    // that must know that nothing else is left has to compare with Count as well.
    std::vector<KtGeCircArc2d> Arcs() const
    {
        std::vector<KtGeCircArc2d> out;
        KtDwgAddDrawing add(*dwg);
        for (KtDbEntity* e : Entities()) {
            KtGeCircArc2d arc;
            if (CAD_EntGetType(e) == 2 && CAD_EntGetArc(&add, e, &arc) == KT_STATUS_OK)
                out.push_back(arc);
        }
        return out;
    }
};

TEST_F(TrimSubdivideTest, ALineBecomesAnOpenPolylineOfEqualStepsWithTheLinesProperty)
{
    struct Case {
        int k;
        double x1, y1;
    } cases[] = {{2, 4, 2}, {3, -6, 9}, {5, 10, 0}};
    for (const Case& c : cases) {
        for (KtDbEntity* e : Entities())
            e->Delete(KtDbEntity::kAddNoUndo);
        KtDbLine* line = Line(1, 1, c.x1, c.y1);
        // The layer is set on the source line and read back from the polyline that replaces it,
        // which shows that the property is carried over.
        line->SetLayer(7);
        dwg->SetSubdivisions(c.k);
        OpenStep();
        ASSERT_EQ(CAD_TrimSubdivide(dwg.get(), line, 0), 1);
        const std::vector<KtDbEntity*> all = Entities();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(CAD_EntGetType(all[0]), 4);
        EXPECT_EQ(all[0]->Layer(), 7);
        std::vector<KtTrimTestVertex> want;
        // Each point is worked out from the start rather than by adding steps, so rounding does
        // not build up. For k = 2 and the end (4,2) this gives (1,1), (2.5,1.5) and (4,2).
        for (int j = 0; j <= c.k; ++j)
            want.push_back({1 + j * (c.x1 - 1) / c.k, 1 + j * (c.y1 - 1) / c.k});
        std::uint32_t flags = 0;
        const std::vector<KtTrimTestVertex> got = Read(all[0], &flags);
        EXPECT_EQ(flags & KtGePoly::kClosed, 0u);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-12);
            EXPECT_NEAR(got[i].y, want[i].y, 1e-12);
        }
    }
}

TEST_F(TrimSubdivideTest, ACircleGivesQuarterArcsFromAngleZero)
{
    KtDbCircle* circle = Circle(2, -1, 3);
    dwg->SetSubdivisions(4);
    OpenStep();
    ASSERT_EQ(CAD_TrimSubdivide(dwg.get(), circle, 0), 1);
    const std::vector<KtGeCircArc2d> arcs = Arcs();
    ASSERT_EQ(arcs.size(), 4u);
    // Arcs leaves out anything that is not an arc, so this count is what shows that the circle
    // itself is gone.
    EXPECT_EQ(Count(), 4u);
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(arcs[j].Center().x, 2, 1e-12);
        EXPECT_NEAR(arcs[j].Center().y, -1, 1e-12);
        EXPECT_NEAR(arcs[j].Radius(), 3, 1e-12);
        EXPECT_NEAR(double(arcs[j].StartAng()), j * kPi / 2, 1e-12) << j;
        // The last piece must end at 2 pi and not at 0, so that its end angle stays above its
        // start.
        EXPECT_NEAR(double(arcs[j].EndAng()), (j + 1) * kPi / 2, 1e-12) << j;
    }
}

TEST_F(TrimSubdivideTest, AnArcGivesThirdsFromItsStartAngle)
{
    // The sweep of 1.5 pi gives three pieces of pi/2. The last one runs from 7 pi/6 to 5 pi/3, so
    // no angle here passes a full turn.
    KtDbArc* arc = Arc(0, 0, 2, kPi / 6, kPi / 6 + 1.5 * kPi);
    dwg->SetSubdivisions(3);
    OpenStep();
    ASSERT_EQ(CAD_TrimSubdivide(dwg.get(), arc, 0), 1);
    const std::vector<KtGeCircArc2d> arcs = Arcs();
    ASSERT_EQ(arcs.size(), 3u);
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(double(arcs[j].StartAng()), kPi / 6 + j * kPi / 2, 1e-12) << j;
        EXPECT_NEAR(double(arcs[j].EndAng()), kPi / 6 + (j + 1) * kPi / 2, 1e-12) << j;
    }
}

// Equal lengths on an ellipse are not equal angles, and the cut angles have no simple formula. The
// test therefore measures each piece with the reference integral and compares it with total / k.
// The second case is a whole ellipse.
TEST_F(TrimSubdivideTest, AnEllipticalArcGivesPiecesOfEqualLength)
{
    struct Case {
        double a, b, start, end;
        int k;
    } cases[] = {{3, 1, 0.2, 2.9, 2}, {5, 2, 0.0, 2 * kPi, 4}, {4, 0.5, 1.0, 5.5, 7}};
    for (const Case& c : cases) {
        for (KtDbEntity* e : Entities())
            e->Delete(KtDbEntity::kAddNoUndo);
        KtDbEllipse* ellipse = Ellipse(c.a, c.b, c.start, c.end);
        dwg->SetSubdivisions(c.k);
        OpenStep();
        ASSERT_EQ(CAD_TrimSubdivide(dwg.get(), ellipse, 0), 1);
        const std::vector<KtDbEntity*> all = Entities();
        ASSERT_EQ(all.size(), static_cast<std::size_t>(c.k));
        const double total = static_cast<double>(GeEllipseArcLengthReference(c.a, c.b, c.start, c.end));
        // Holds the end of the previous piece. It carries the check round the curve, so the pieces
        // must come in drawing order without a gap or an overlap.
        double from = c.start;
        KtDwgAddDrawing add(*dwg);
        for (KtDbEntity* e : all) {
            KtGeEllipArc3d piece;
            ASSERT_EQ(CAD_EntGetEllipse(&add, e, &piece), KT_STATUS_OK);
            double s = piece.startAngle();
            double t = piece.endAngle();
            // The pieces follow one another round the ellipse.
            while (s < from - 1e-9)
                s += 2 * kPi, t += 2 * kPi;
            EXPECT_NEAR(s, from, 1e-9);
            EXPECT_NEAR(static_cast<double>(GeEllipseArcLengthReference(c.a, c.b, s, t)), total / c.k, 1e-9);
            from = t;
        }
        // The last piece has to reach the end of the source, or the pieces would cover only part
        // of it.
        EXPECT_NEAR(from, c.end, 1e-9);
    }
}

TEST_F(TrimSubdivideTest, PolylineSegmentsGetEqualPartsWidthsAndBulges)
{
    // The bulge of half a half circle: tan(atan(1) / 2) = tan(pi/8). Cutting an arc divides its
    // sweep, not its bulge, so the parts do not get 0.5.
    const double q = std::tan(kPi / 8);
    struct Case {
        std::vector<KtTrimTestVertex> poly;
        bool closed;
        // A segment is named by the index of its start vertex. Cutting it in k parts adds k - 1
        // vertices; three parts of the segment from (3,0) to (3,9) add (3,3) and (3,6).
        int segment, k;
        std::vector<KtTrimTestVertex> want;
    } cases[] = {
        // Widths 1 to 4 in three parts.
        {{{0, 0, 0, 1, 4}, {6, 0}}, false, 0, 3, {{0, 0, 0, 1, 2}, {2, 0, 0, 2, 3}, {4, 0, 0, 3, 4}, {6, 0}}},
        // A half circle counter-clockwise from (0,0) to (2,0) passes (1,-1).
        {{{0, 0, 1}, {2, 0}}, false, 0, 2, {{0, 0, q}, {1, -1, q}, {2, 0}}},
        {{{0, 0, -1}, {2, 0}}, false, 0, 2, {{0, 0, -q}, {1, 1, -q}, {2, 0}}},
        // The closing segment: the new vertex goes after the last one.
        {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true, 3, 2, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 2}}},
        // A middle segment of an open polyline.
        {{{0, 0}, {3, 0}, {3, 9}, {5, 9}}, false, 1, 3, {{0, 0}, {3, 0}, {3, 3}, {3, 6}, {3, 9}, {5, 9}}},
    };
    for (const Case& c : cases) {
        for (KtDbEntity* e : Entities())
            e->Delete(KtDbEntity::kAddNoUndo);
        KtDbPoly* poly = Poly(c.poly, c.closed);
        dwg->SetSubdivisions(c.k);
        OpenStep();
        ASSERT_EQ(CAD_TrimSubdivide(dwg.get(), poly, c.segment), 1);
        // A polyline is changed in place: the same entity must still be there. A line or a circle
        // is replaced by new entities instead.
        ASSERT_EQ(Entities(), std::vector<KtDbEntity*>{poly});
        ExpectVertices(Read(poly), c.want);
    }
}

TEST_F(TrimSubdivideTest, ARegularHexagonBecomesAnIrregularPolygonOfSevenVertices)
{
    std::vector<KtTrimTestVertex> six;
    for (int j = 0; j < 6; ++j)
        six.push_back({2 * std::cos(j * kPi / 3), 2 * std::sin(j * kPi / 3)});
    KtDbPoly* poly = Poly(six, true);
    KtGePoly record;
    ASSERT_TRUE(poly->GetPOLY(record));
    // SetPOLY is given this copy of the points instead of the array that GetPOLY handed out.
    std::vector<KtGePoint3d> points(record.m_points, record.m_points + record.m_count);
    record.m_points = points.data();
    record.m_vertices = nullptr;
    // The flag for vertex data is cleared because m_vertices is null; the two have to agree. With
    // kInscribed set, the entity then reads as type 5, the regular polygon this case starts from.
    record.m_flags = (record.m_flags & ~KtGePoly::kHasVertexData) | KtGePoly::kInscribed;
    ASSERT_EQ(poly->SetPOLY(record), KT_STATUS_OK);
    ASSERT_EQ(CAD_EntGetType(poly), 5);
    dwg->SetSubdivisions(2);
    OpenStep();
    ASSERT_EQ(CAD_TrimSubdivide(dwg.get(), poly, 0), 1);
    // The extra vertex lies in the middle of a side, so the seven vertices no longer form a
    // regular polygon and the type has to change with them.
    EXPECT_EQ(CAD_EntGetType(poly), 6);
    const std::vector<KtTrimTestVertex> got = Read(poly);
    ASSERT_EQ(got.size(), 7u);
    // The first side runs from (2,0) to (1, sqrt(3)), so its midpoint is (1.5, sqrt(3)/2).
    EXPECT_NEAR(got[1].x, (2 + 1) / 2.0, 1e-12);
    EXPECT_NEAR(got[1].y, std::sqrt(3.0) / 2, 1e-12);
}

// A count out of range is not refused: the call still succeeds with the nearest allowed number. A
// stored 65 gives 64 pieces and so 65 vertices, and a stored -5 gives 2 pieces and 3 vertices.
TEST_F(TrimSubdivideTest, APieceCountOutsideTwoToSixtyFourIsClamped)
{
    struct Case {
        int stored, pieces;
    } cases[] = {{1, 2}, {0, 2}, {-5, 2}, {65, 64}, {2147483647, 64}, {64, 64}, {2, 2}};
    for (const Case& c : cases) {
        for (KtDbEntity* e : Entities())
            e->Delete(KtDbEntity::kAddNoUndo);
        // At a length of 128 even 64 pieces are 2 units long, so no case fails because its pieces
        // are too short.
        KtDbLine* line = Line(0, 0, 128, 0);
        dwg->SetSubdivisions(c.stored);
        OpenStep();
        ASSERT_EQ(CAD_TrimSubdivide(dwg.get(), line, 0), 1) << c.stored;
        ASSERT_EQ(Count(), 1u);
        EXPECT_EQ(Read(Entities()[0]).size(), static_cast<std::size_t>(c.pieces + 1)) << c.stored;
    }
}

TEST_F(TrimSubdivideTest, TheVertexLimitRefusesAPolylineThatWouldExceedIt)
{
    KtIni::SetIndex(kMaxVertices, 400);
    const std::int32_t limit = KtIni::GetIndex(kMaxVertices);
    ASSERT_GE(limit, 4);
    std::vector<KtTrimTestVertex> vs;
    // The polyline starts one vertex below the limit, at 399. Three parts would add two vertices
    // and reach 401, which is refused; two parts add one and reach exactly 400, which is allowed.
    for (int j = 0; j < limit - 1; ++j)
        vs.push_back({double(j), double(j % 2)});
    KtDbPoly* poly = Poly(vs);
    OpenStep();
    const std::string before = Picture();
    dwg->SetSubdivisions(3);
    EXPECT_EQ(CAD_TrimSubdivide(dwg.get(), poly, 0), 0);
    EXPECT_EQ(Picture(), before);
    // A refused pass leaves no undo step behind.
    EXPECT_EQ(dwg->UndoIsValid(), 0);
    dwg->SetSubdivisions(2);
    ASSERT_EQ(CAD_TrimSubdivide(dwg.get(), poly, 0), 1);
    EXPECT_EQ(Read(poly).size(), static_cast<std::size_t>(limit));
}

TEST_F(TrimSubdivideTest, AVertexLimitOfNothingRefusesEveryPolylineAndAHugeOneRefusesNone)
{
    // A limit of 0 or below leaves no room for any polyline: a segment is
    // not subdivided and a line does not become a polyline. The largest
    // limit holds any polyline.
    struct Case {
        // The two extreme values also test the arithmetic: a check that added to INT32_MAX or
        // subtracted from INT32_MIN in 32 bits would overflow.
        std::int32_t limit;
        int done;
    } cases[] = {{0, 0}, {-1, 0}, {INT32_MIN, 0}, {INT32_MAX, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        for (KtDbEntity* e : Entities())
            e->Delete(KtDbEntity::kAddNoUndo);
        KtDbPoly* poly = Poly({{0, 0}, {6, 0}, {6, 6}});
        KtDbLine* line = Line(0, 10, 8, 10);
        KtIni::SetIndex(kMaxVertices, c.limit);
        dwg->SetSubdivisions(3);
        OpenStep();
        const std::string before = Picture();
        // The number is taken before the calls and compared afterwards, so a refusal that left an
        // empty undo step behind would show even though the picture is the same.
        const int steps = dwg->UndoIsValid();
        EXPECT_EQ(CAD_TrimSubdivide(dwg.get(), poly, 0), c.done);
        EXPECT_EQ(CAD_TrimSubdivide(dwg.get(), line, 0), c.done);
        if (c.done) {
            // Three parts add two vertices to the three that were there. The count of two entities
            // fits as well: the polyline is changed in place, and the line is replaced by one
            // polyline.
            EXPECT_EQ(Read(poly).size(), 5u);
            EXPECT_EQ(Count(), 2u);
        } else {
            EXPECT_EQ(Picture(), before);
            EXPECT_EQ(dwg->UndoIsValid(), steps);
        }
    }
}

TEST_F(TrimSubdivideTest, RefusedEntitiesLeaveTheDrawingAsItWas)
{
    const double nan = std::nan("");
    // Too short to cut, at a length of 1e-7. The arc called flat below has the same length, from a
    // radius of 1 and a sweep of 1e-7.
    KtDbLine* tiny = Line(0, 0, 1e-7, 0);
    KtDbLine* notFinite = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(nan, 1, 0)));
    // The square of this length is beyond the range of a double, so a length taken from plain
    // squares would become infinite.
    KtDbLine* huge = Line(-1e300, 0, 1e300, 0);
    KtDbArc* flat = Arc(0, 0, 1, 0, 1e-7);
    KtDbPoly* curve = Poly({{0, 0}, {1, 1}, {2, 0}, {3, 1}});
    KtGePoly record;
    ASSERT_TRUE(curve->GetPOLY(record));
    std::vector<KtGePoint3d> points(record.m_points, record.m_points + record.m_count);
    record.m_points = points.data();
    // With kSpline set and the vertex data removed, the polyline reads as type 7. A segment
    // between two of its points is then not a straight or bulged piece that could be divided.
    record.m_flags = (record.m_flags & ~KtGePoly::kHasVertexData) | KtGePoly::kSpline;
    record.m_vertices = nullptr;
    ASSERT_EQ(curve->SetPOLY(record), KT_STATUS_OK);
    ASSERT_EQ(CAD_EntGetType(curve), 7);
    KtDbPoly* open = Poly({{0, 0}, {1, 0}, {1, 1}});
    KtDbLine* rising = Line(0, 0, 4, 4);
    // The end gets a height of 3, which the Line helper cannot give because it takes only x and y.
    // Such a line is refused.
    rising->SetLINE(AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 4, 3)));
    ASSERT_TRUE(rising->Is3D());
    dwg->SetSubdivisions(4);
    OpenStep();
    const std::string before = Picture();
    const int steps = dwg->UndoIsValid();
    EXPECT_EQ(CAD_TrimSubdivide(dwg.get(), tiny, 0), 0);
    EXPECT_EQ(CAD_TrimSubdivide(dwg.get(), notFinite, 0), 0);
    EXPECT_EQ(CAD_TrimSubdivide(dwg.get(), flat, 0), 0);
    EXPECT_EQ(CAD_TrimSubdivide(dwg.get(), curve, 0), 0);
    EXPECT_EQ(CAD_TrimSubdivide(dwg.get(), rising, 0), 0);
    // The last vertex of an open polyline starts no segment; nor does -1.
    EXPECT_EQ(CAD_TrimSubdivide(dwg.get(), open, 2), 0);
    EXPECT_EQ(CAD_TrimSubdivide(dwg.get(), open, -1), 0);
    EXPECT_EQ(CAD_TrimSubdivide(dwg.get(), nullptr, 0), 0);
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(dwg->UndoIsValid(), steps);
    // A line of 1e300 steps is cut like any other, with no overflow.
    ASSERT_EQ(CAD_TrimSubdivide(dwg.get(), huge, 0), 1);
    // The replacement is expected at the end of the entity list. Only x is tested, because y is 0
    // along the whole line.
    for (const KtTrimTestVertex& v : Read(Entities().back()))
        EXPECT_TRUE(std::isfinite(v.x));
}

TEST_F(TrimSubdivideTest, OneUndoGivesBackTheExactOldEntitiesAndRedoTheNewOnes)
{
    // This line is never cut. It keeps index 0 in the list, which puts the circle at 1 and the
    // polyline at 2 when they are looked up again below.
    Line(0, 0, 6, 3);
    KtDbCircle* circle = Circle(5, 5, 1);
    KtDbPoly* poly = Poly({{0, 0, 0.5, 1, 2}, {4, 0}, {4, 4}}, true);
    const std::string before = Picture();
    dwg->SetSubdivisions(3);
    // The first round replaces an entity, the circle by its arcs, and the second changes the
    // polyline in place. Undo has to handle both.
    for (int which = 0; which < 2; ++which) {
        OpenStep();
        ASSERT_EQ(CAD_TrimSubdivide(dwg.get(), which == 0 ? static_cast<KtDbEntity*>(circle) : poly, 0), 1);
        const std::string after = Picture();
        ASSERT_NE(after, before);
        OpenStep();
        ASSERT_EQ(dwg->Undo(true), 1);
        EXPECT_EQ(Picture(), before);
        ASSERT_EQ(dwg->Redo(true), 1);
        EXPECT_EQ(Picture(), after);
        // The second Undo also puts the drawing back to its first state, which the next round
        // needs for its own comparison with before.
        ASSERT_EQ(dwg->Undo(true), 1);
        ASSERT_EQ(Picture(), before);
        // The engine and Undo may leave other objects in the list than before, so the pointers are
        // fetched again. A cast gives null if the kind or the order has changed.
        circle = dynamic_cast<KtDbCircle*>(Entities()[1]);
        poly = dynamic_cast<KtDbPoly*>(Entities()[2]);
        ASSERT_TRUE(circle && poly);
    }
}

TEST_F(TrimSubdivideTest, NewVerticesInAPolylineWithAHoleBelongToThePickedSegmentsLoop)
{
    // The square (0,0)..(4,4) with the hole (1,1)..(3,3) starting at vertex 4.
    // Each case halves one segment; the new vertex is the segment's midpoint
    // and no new vertex starts a loop, so the hole keeps its first vertex.
    struct Case {
        // The end of the segment is not always the next vertex in the array. After vertex 7 comes
        // vertex 4, the hole's first, which gives the midpoint (1,2); going to vertex 0 would give
        // (0.5,1.5). After vertex 3 comes vertex 0, although the array goes on with the hole.
        int segment;
        std::vector<KtTrimTestVertex> want;
        int header; // the index of the hole's first vertex afterwards
    } cases[] = {
        // The hole's first side.
        {4, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {2, 1}, {3, 1}, {3, 3}, {1, 3}}, 4},
        // The hole's closing side, from (1,3) back to its first vertex (1,1).
        {7, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 2}}, 4},
        // The outer loop's closing side, from (0,4) back to (0,0).
        {3, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 2}, {1, 1}, {3, 1}, {3, 3}, {1, 3}}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        for (KtDbEntity* e : Entities())
            e->Delete(KtDbEntity::kAddNoUndo);
        KtDbPoly* poly = Poly({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {3, 1}, {3, 3}, {1, 3}}, true);
        // A fatal failure inside a helper only returns from that helper. The wrapper makes it end
        // this test too.
        ASSERT_NO_FATAL_FAILURE(MarkLoopFrom(poly, 4));
        ASSERT_EQ(poly->NumberHoles(), 1);
        dwg->SetSubdivisions(2);
        OpenStep();
        ASSERT_EQ(CAD_TrimSubdivide(dwg.get(), poly, c.segment), 1);
        ExpectVertices(Read(poly), c.want);
        KtGePoly after;
        ASSERT_EQ(CAD_EntGetPoly(nullptr, poly, &after), KT_STATUS_OK);
        ASSERT_TRUE(after.hasVertexData());
        // The new vertex on the outer loop is placed before the hole and moves the hole's first
        // vertex from 4 to 5. The other cases add theirs behind it, so it stays at 4. No other
        // vertex may carry the mark, or the number of holes would change.
        for (std::uint32_t i = 0; i < after.m_count; ++i)
            EXPECT_EQ(after.m_vertices[i].isLoopHeader(), static_cast<int>(i) == c.header) << "vertex " << i;
        EXPECT_EQ(poly->NumberHoles(), 1);
    }
}

TEST_F(TrimSubdivideTest, AFlatEllipseWhosePiecesAreRefusedLeavesTheDrawingAsItWas)
{
    // Long enough to cut, but no piece of it is a valid ellipse: the first
    // refused piece ends the pass with the source whole and nothing added.
    const KtGeEllipArc3d flat(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 5, 1e-14, 0, 2 * kPi);
    KtDbEllipse* ellipse = Add(new KtDbEllipse(flat));
    Line(0, 0, 3, 3);
    KtDwgAddDrawing add(*dwg);
    KtGeEllipArc3d read;
    ASSERT_EQ(CAD_EntGetEllipse(&add, ellipse, &read), KT_STATUS_OK);
    // With a half axis of 5 and almost no height, the curve runs along its long axis and back,
    // about 20 in all. The source can thus be read and is long enough, which leaves the refusal to
    // the pieces.
    ASSERT_GE(read.length(), 19.0);
    dwg->SetSubdivisions(3);
    OpenStep();
    const std::string before = Picture();
    const int steps = dwg->UndoIsValid();
    EXPECT_EQ(CAD_TrimSubdivide(dwg.get(), ellipse, 0), 0);
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(dwg->UndoIsValid(), steps);
    // The ellipse and the untouched line: no piece made before the refusal may be left behind.
    EXPECT_EQ(Count(), 2u);
}

// The bulge is both input and output. Only its sign counts on the way in: a negative value swaps
// start and end so that the arc runs clockwise, and zero counts as positive. Its size is replaced
// by that of the arc, so 0.5 comes back as tan(pi/8).
TEST(CAD_GeoArcToBulgeOriented, RunsTheArcTheWayTheBulgeAsks)
{
    const KtGeCircArc2d quarter(AcGePoint2d(0, 0), 1, KtGeAngle(0.0), KtGeAngle(kPi / 2), AcGeVector2d(1, 0), false);
    const double q = std::tan(kPi / 8);
    struct Case {
        double in;
        double sx, sy, ex, ey, out;
    } cases[] = {{-1, 0, 1, 1, 0, -q}, {0.5, 1, 0, 0, 1, q}, {0, 1, 0, 0, 1, q}};
    for (const Case& c : cases) {
        KtGePoint3d s, e;
        double b = c.in;
        ASSERT_EQ(CAD_GeoArcToBulgeOriented(quarter, &s, &e, &b), 1);
        EXPECT_NEAR(s.x, c.sx, 1e-12);
        EXPECT_NEAR(s.y, c.sy, 1e-12);
        EXPECT_NEAR(e.x, c.ex, 1e-12);
        EXPECT_NEAR(e.y, c.ey, 1e-12);
        EXPECT_NEAR(b, c.out, 1e-12);
    }
    // Start and end angle are equal, so the arc has no sweep from which a bulge could be made, and
    // the call returns 0.
    const KtGeCircArc2d none(AcGePoint2d(0, 0), 1, KtGeAngle(1.0), KtGeAngle(1.0), AcGeVector2d(1, 0), false);
    KtGePoint3d s, e;
    double b = 1;
    EXPECT_EQ(CAD_GeoArcToBulgeOriented(none, &s, &e, &b), 0);
}

} // namespace
