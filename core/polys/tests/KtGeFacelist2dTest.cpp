// The faces of the wide outline and its corner builders: shapes, edge bits
// and folded triangles as the tables give them; mitred, plain, collapsed
// and swapped corners against offsets worked out by hand.
#include <gtest/gtest.h>

#include "core/polys/KtGeFacelist2d.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoly.h"

#include <cmath>

namespace {

KtGeFace2d Face(int sr, int er, int el, int sl, std::uint16_t flags = 0)
{
    KtGeFace2d f;
    f.flags = flags;
    f.startRight = static_cast<std::int16_t>(sr);
    f.endRight = static_cast<std::int16_t>(er);
    f.endLeft = static_cast<std::int16_t>(el);
    f.startLeft = static_cast<std::int16_t>(sl);
    return f;
}

TEST(KtGeFace2d, ShapeFromTheIndices)
{
    struct {
        int sr, er, el, sl;
        std::uint16_t shape;
    } cases[] = {{0, 1, 2, 3, 0x30}, {0, 1, 1, 3, 0x20}, {0, 1, 2, 0, 0x10}, {0, 1, 1, 0, 0x0}};
    for (const auto& c : cases) {
        KtGeFace2d f = Face(c.sr, c.er, c.el, c.sl, 0x3F);
        f.Classify();
        EXPECT_EQ(f.Shape(), c.shape);
        EXPECT_EQ(f.Edges(), 0xF) << "classifying keeps the edge bits";
    }
    KtGeFace2d f = Face(0, 1, 2, 3, 0x30 | 0x5);
    f.SetEdges(0xA);
    EXPECT_EQ(f.flags, 0x30 | 0xA);
}

TEST(KtGeFace2d, EndApexFoldsIntoTheStartLeftCorner)
{
    struct {
        std::uint16_t edgesBefore, edgesAfter;
    } cases[] = {{0xB, 0x7}, {0x3, 0x3}, {0x8, 0x4}, {0xF, 0x7}, {0x4, 0x0}};
    for (const auto& c : cases) {
        KtGeFace2d f = Face(0, 1, 1, 2, 0x20 | c.edgesBefore);
        f.FoldEndApex();
        EXPECT_EQ(f.endLeft, 2);
        EXPECT_EQ(f.Edges(), c.edgesAfter) << std::hex << c.edgesBefore;
        EXPECT_EQ(f.Shape(), 0x20);
    }
    KtGeFace2d quad = Face(0, 1, 2, 3, 0x30 | 0xF);
    quad.FoldEndApex();
    EXPECT_EQ(quad.endLeft, 2) << "only end-collapsed triangles fold";
    EXPECT_EQ(quad.Edges(), 0xF);
}

class Builders : public KtGeFacelist2d {
public:
    using KtGeFacelist2d::CalcSegmentEnd;
    using KtGeFacelist2d::CalcSegmentStart;
    using KtGeFacelist2d::CopySegmentEndFromStart;
    using KtGeFacelist2d::CopySegmentStartFromEnd;
    using KtGeFacelist2d::Widths;
};

Builders::Widths Even(double w) { return {w, w, w, w, w, w}; }

TEST(KtGeFacelist2dCorners, PlainCornersWithoutANeighbour)
{
    std::vector<KtGePoint3d> pts;
    KtGeFace2d f;
    const KtGePoint3d a(0, 0, 0), b(4, 0, 0);
    EXPECT_EQ(Builders::CalcSegmentStart(pts, f, nullptr, a, b, nullptr, Even(2)), 2u);
    bool reversed = false;
    EXPECT_EQ(Builders::CalcSegmentEnd(pts, f, reversed, nullptr, a, b, nullptr, Even(2)), 2u);
    ASSERT_EQ(pts.size(), 4u);
    // Walking along +x the right is -y.
    EXPECT_EQ(pts[f.startRight], KtGePoint3d(0, -1, 0));
    EXPECT_EQ(pts[f.startLeft], KtGePoint3d(0, 1, 0));
    EXPECT_EQ(pts[f.endRight], KtGePoint3d(4, -1, 0));
    EXPECT_EQ(pts[f.endLeft], KtGePoint3d(4, 1, 0));
    EXPECT_FALSE(reversed);
    f.Classify();
    EXPECT_EQ(f.Shape(), 0x30);
}

TEST(KtGeFacelist2dCorners, RightAnglesAreMitred)
{
    std::vector<KtGePoint3d> pts;
    KtGeFace2d f;
    // (-4, 0) to (0, 0) to (0, 4), width 2: the offsets are y = -1 and x = 1
    // on the right, y = 1 and x = -1 on the left.
    const KtGePoint3d prev(-4, 0, 0), a(0, 0, 0), b(0, 4, 0);
    EXPECT_EQ(Builders::CalcSegmentStart(pts, f, &prev, a, b, nullptr, Even(2)), 2u);
    EXPECT_EQ(pts[f.startRight], KtGePoint3d(1, -1, 0));
    EXPECT_EQ(pts[f.startLeft], KtGePoint3d(-1, 1, 0));

    // (0, 0) to (4, 0) then up to (4, 4): left y = 1 meets x = 3, right
    // y = -1 meets x = 5.
    std::vector<KtGePoint3d> endPts;
    KtGeFace2d g;
    bool reversed = false;
    const KtGePoint3d c(0, 0, 0), d(4, 0, 0), next(4, 4, 0);
    EXPECT_EQ(Builders::CalcSegmentEnd(endPts, g, reversed, nullptr, c, d, &next, Even(2)), 2u);
    EXPECT_EQ(endPts[g.endLeft], KtGePoint3d(3, 1, 0));
    EXPECT_EQ(endPts[g.endRight], KtGePoint3d(5, -1, 0));
    EXPECT_FALSE(reversed);
}

TEST(KtGeFacelist2dCorners, ZeroWidthsCollapseToOnePoint)
{
    std::vector<KtGePoint3d> pts;
    KtGeFace2d f;
    const KtGePoint3d a(0, 0, 0), b(4, 0, 0);
    EXPECT_EQ(Builders::CalcSegmentStart(pts, f, nullptr, a, b, nullptr, {0, 0, 0, 2, 0, 0}), 1u);
    bool reversed = false;
    EXPECT_EQ(Builders::CalcSegmentEnd(pts, f, reversed, nullptr, a, b, nullptr, {0, 0, 0, 2, 0, 0}), 2u);
    EXPECT_EQ(f.startRight, f.startLeft);
    EXPECT_EQ(pts[f.startRight], a);
    f.Classify();
    EXPECT_EQ(f.Shape(), 0x10) << "apex at the start";

    std::vector<KtGePoint3d> endPts;
    KtGeFace2d g;
    EXPECT_EQ(Builders::CalcSegmentEnd(endPts, g, reversed, nullptr, a, b, nullptr, {0, 0, 2, 0, 0, 0}), 1u);
    EXPECT_EQ(endPts[g.endRight], b);
    EXPECT_EQ(g.endLeft, g.endRight);

    std::vector<KtGePoint3d> same;
    KtGeFace2d h;
    EXPECT_EQ(Builders::CalcSegmentStart(same, h, nullptr, a, a, nullptr, Even(2)), 1u);
    EXPECT_EQ(same.size(), 1u);
}

TEST(KtGeFacelist2dCorners, DoublingBackSwapsTheSides)
{
    std::vector<KtGePoint3d> pts;
    KtGeFace2d f;
    bool reversed = false;
    const KtGePoint3d a(0, 0, 0), b(4, 0, 0);
    EXPECT_EQ(Builders::CalcSegmentEnd(pts, f, reversed, nullptr, a, b, &a, Even(2)), 2u);
    EXPECT_TRUE(reversed) << "the offsets are parallel and point against each other";
    EXPECT_EQ(pts[f.endLeft], KtGePoint3d(4, 1, 0));
    EXPECT_EQ(pts[f.endRight], KtGePoint3d(4, -1, 0));
    // Walking back along -x the right is +y: the next face's start right
    // corner is this face's end left corner.
    KtGeFace2d next;
    Builders::CopySegmentStartFromEnd(next, f, reversed);
    EXPECT_EQ(pts[next.startRight], KtGePoint3d(4, 1, 0));
    EXPECT_EQ(pts[next.startLeft], KtGePoint3d(4, -1, 0));
    KtGeFace2d straight;
    Builders::CopySegmentStartFromEnd(straight, f, false);
    EXPECT_EQ(straight.startRight, f.endRight);
    KtGeFace2d closing;
    Builders::CopySegmentEndFromStart(closing, next);
    EXPECT_EQ(closing.endLeft, next.startLeft);
    EXPECT_EQ(closing.endRight, next.startRight);
}

TEST(KtGeFacelist2dCorners, SixteenBitIndicesAreNeverExceeded)
{
    std::vector<KtGePoint3d> pts(KtGeFacelist2d::kMaxPoints - 1);
    KtGeFace2d f;
    const KtGePoint3d a(0, 0, 0), b(4, 0, 0);
    EXPECT_EQ(Builders::CalcSegmentStart(pts, f, nullptr, a, b, nullptr, Even(2)), 0u);
    EXPECT_LE(pts.size(), KtGeFacelist2d::kMaxPoints);
}

TEST(KtGeFacelist2d, AFreshListIsEmpty)
{
    KtGeFacelist2d list;
    EXPECT_FALSE(list.IsBuilt());
    EXPECT_FALSE(list.IsSimple());
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(list.HasHiddenSegments());
    EXPECT_FALSE(list.IsAllHiddenSegments());
}

} // namespace

namespace {

struct PolyData {
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
    KtGePoly poly;
    PolyData(std::vector<KtGePoint3d> pts, std::uint32_t flags, double width, std::vector<KtGeVertex> v = {})
        : points(std::move(pts)), vertices(std::move(v))
    {
        poly.m_flags = flags | (vertices.empty() ? 0u : KtGePoly::kHasVertexData);
        poly.m_count = static_cast<std::uint32_t>(points.size());
        poly.m_points = points.data();
        poly.m_vertices = vertices.empty() ? nullptr : vertices.data();
        poly.m_width = width;
    }
};

TEST(KtGeFacelist2dBuild, TwoPointsGiveOneQuadWithEveryEdge)
{
    PolyData d({{0, 0, 0}, {4, 0, 0}}, 0, 2.0);
    KtGeFacelist2d list;
    ASSERT_TRUE(list.Build(d.poly, nullptr, 2));
    ASSERT_EQ(list.Count(), 1u);
    const KtGeFace2d& f = list.Faces()[0];
    EXPECT_EQ(f.Shape(), 0x30);
    EXPECT_EQ(f.Edges(), 15);
    EXPECT_EQ(f.segment, 0);
    EXPECT_EQ(list.Points()[f.startRight], KtGePoint3d(0, -1, 0));
    EXPECT_EQ(list.Points()[f.endRight], KtGePoint3d(4, -1, 0));
    EXPECT_EQ(list.Points()[f.endLeft], KtGePoint3d(4, 1, 0));
    EXPECT_EQ(list.Points()[f.startLeft], KtGePoint3d(0, 1, 0));
    EXPECT_FALSE(list.IsSimple());
}

TEST(KtGeFacelist2dBuild, ClosedSquareIsMitredAndShared)
{
    PolyData d({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, KtGePoly::kClosed, 1.0);
    KtGeFacelist2d list;
    ASSERT_TRUE(list.Build(d.poly, nullptr, 2));
    ASSERT_EQ(list.Count(), 4u);
    const auto& faces = list.Faces();
    const auto& pts = list.Points();
    // Walking counter-clockwise the right is outside: the outer corners lie
    // half the width out on both axes.
    const KtGePoint3d outer[4] = {{-0.5, -0.5, 0}, {4.5, -0.5, 0}, {4.5, 4.5, 0}, {-0.5, 4.5, 0}};
    const KtGePoint3d inner[4] = {{0.5, 0.5, 0}, {3.5, 0.5, 0}, {3.5, 3.5, 0}, {0.5, 3.5, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(faces[i].Edges(), 5) << "sides only, no caps";
        EXPECT_EQ(faces[i].Shape(), 0x30);
        EXPECT_TRUE(pts[faces[i].startRight].isEqualTo(outer[i]));
        EXPECT_TRUE(pts[faces[i].startLeft].isEqualTo(inner[i]));
        EXPECT_TRUE(pts[faces[i].endRight].isEqualTo(outer[(i + 1) % 4]));
        EXPECT_TRUE(pts[faces[i].endLeft].isEqualTo(inner[(i + 1) % 4]));
        if (i > 0) {
            EXPECT_EQ(faces[i].startRight, faces[i - 1].endRight) << "corners are shared";
            EXPECT_EQ(faces[i].startLeft, faces[i - 1].endLeft);
        }
    }
}

TEST(KtGeFacelist2dBuild, WidthStepOnAStraightLineEndsBothFacesSquare)
{
    PolyData d({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, 0, 0.0,
               {KtGeVertex(2.0, 2.0, 0.0, 0), KtGeVertex(1.0, 1.0, 0.0, 0), KtGeVertex()});
    KtGeFacelist2d list;
    ASSERT_TRUE(list.Build(d.poly, nullptr, 2));
    ASSERT_EQ(list.Count(), 2u);
    const auto& f = list.Faces();
    const auto& pts = list.Points();
    EXPECT_EQ(f[0].Edges(), 15);
    EXPECT_EQ(f[1].Edges(), 15);
    EXPECT_EQ(pts[f[0].endLeft], KtGePoint3d(2, 1, 0));
    EXPECT_EQ(pts[f[1].startLeft], KtGePoint3d(2, 0.5, 0));
}

TEST(KtGeFacelist2dBuild, TaperToAPointFoldsTheTriangle)
{
    PolyData d({{0, 0, 0}, {4, 0, 0}}, 0, 0.0, {KtGeVertex(2.0, 0.0, 0.0, 0), KtGeVertex()});
    KtGeFacelist2d list;
    ASSERT_TRUE(list.Build(d.poly, nullptr, 2));
    ASSERT_EQ(list.Count(), 1u);
    const KtGeFace2d& f = list.Faces()[0];
    EXPECT_EQ(f.Shape(), 0x20);
    // Edges 11 before folding (no previous face): right side, end, start
    // cap; folded the start cap becomes the third edge: 7.
    EXPECT_EQ(f.Edges(), 7);
    EXPECT_EQ(list.Points()[f.endRight], KtGePoint3d(4, 0, 0));
    EXPECT_EQ(f.endLeft, f.startLeft);
    EXPECT_EQ(list.Points()[f.endLeft], KtGePoint3d(0, 1, 0));
}

TEST(KtGeFacelist2dBuild, ListsThatAreNotNeededOrCannotBeMade)
{
    KtGeFacelist2d list;
    PolyData thin({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, 0, 0.0);
    EXPECT_FALSE(list.Build(thin.poly, nullptr, 2)) << "no width, arcs or hidden segments";
    EXPECT_TRUE(list.IsEmpty());
    PolyData one({{0, 0, 0}}, 0, 1.0);
    EXPECT_FALSE(list.Build(one.poly, nullptr, 2));
    PolyData hidden({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, 0, 0.0,
                    {KtGeVertex(1.0, 1.0, 0.0, KtGeVertex::kHidden), KtGeVertex(1.0, 1.0, 0.0, KtGeVertex::kHidden),
                     KtGeVertex()});
    EXPECT_TRUE(list.Build(hidden.poly, nullptr, 2)) << "every segment hidden";
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.IsAllHiddenSegments());
    EXPECT_TRUE(list.HasHiddenSegments());
    // More corners than 16-bit indices address: no list, cleanly.
    std::vector<KtGePoint3d> many;
    for (int i = 0; i < 10000; ++i)
        many.emplace_back(i, (i % 2) * 3.0, 0.0);
    PolyData big(many, 0, 0.5);
    EXPECT_FALSE(list.Build(big.poly, nullptr, 2));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_LE(list.Points().size(), 1u);
}

} // namespace

namespace {

TEST(KtGeFacelist2dBuild, ThinPolylineWithAnArcIsOneRun)
{
    // A half circle of radius 1 from (0, 0) to (2, 0) turning left (below
    // the chord), then a straight segment to (2, 3). With the resolution of
    // a drawing-less build (36) the half circle's pieces are
    // CalcSegsInBulge + 1.
    PolyData d({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}}, 0, 0.0, {KtGeVertex(1.0, 0), KtGeVertex(), KtGeVertex()});
    KtGeFacelist2d list;
    ASSERT_TRUE(list.Build(d.poly, nullptr, 2));
    EXPECT_TRUE(list.IsSimple());
    ASSERT_EQ(list.Count(), 1u);
    const unsigned n = KtGePoly::CalcSegsInBulge(KtGeAngle(std::acos(-1.0)), 36) + 1;
    // The arc's start, its n - 1 inner points, the vertex (2, 0), the end.
    ASSERT_EQ(list.RunCounts()[0], static_cast<std::int32_t>(n + 2));
    const auto& pts = list.Points();
    for (unsigned k = 1; k < n; ++k) {
        EXPECT_NEAR(std::hypot(pts[k].x - 1.0, pts[k].y), 1.0, 1e-12) << k;
        EXPECT_LT(pts[k].y, 0.0) << "a left-turning arc from (0, 0) to (2, 0) runs below";
    }
    EXPECT_EQ(pts[n], KtGePoint3d(2, 0, 0));
    EXPECT_EQ(pts[n + 1], KtGePoint3d(2, 3, 0));
    EXPECT_EQ(list.RunSegments()[0], 0);
    EXPECT_EQ(list.RunSegments()[n - 1], 0);
    EXPECT_EQ(list.RunSegments()[n], 1);
    EXPECT_EQ(list.RunSegments()[n + 1], -1);
    EXPECT_TRUE(list.Flags() & KtGeFacelist2d::kHasArcs);

    // Level 0 cuts the same arc with a quarter of the resolution.
    ASSERT_TRUE(list.Build(d.poly, nullptr, 0));
    const unsigned coarse = KtGePoly::CalcSegsInBulge(KtGeAngle(std::acos(-1.0)), 9) + 1;
    EXPECT_EQ(list.RunCounts()[0], static_cast<std::int32_t>(coarse + 2));
    EXPECT_LT(coarse, n);
}

TEST(KtGeFacelist2dBuild, HiddenSegmentsSplitRuns)
{
    // A closed square whose third segment is hidden: one run from the
    // fourth vertex round to the third.
    PolyData d({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, KtGePoly::kClosed, 0.0,
               {KtGeVertex(), KtGeVertex(), KtGeVertex(0u + KtGeVertex::kHidden), KtGeVertex()});
    KtGeFacelist2d list;
    ASSERT_TRUE(list.Build(d.poly, nullptr, 2));
    EXPECT_TRUE(list.HasHiddenSegments());
    EXPECT_FALSE(list.IsAllHiddenSegments());
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.RunCounts()[0], 3) << "(0, 0) (4, 0) and the hidden vertex (4, 4) closing it";
    EXPECT_EQ(list.RunCounts()[1], 2) << "(0, 4) and the loop's first point";
    EXPECT_EQ(list.Points()[3], KtGePoint3d(0, 4, 0));
    EXPECT_EQ(list.Points()[4], KtGePoint3d(0, 0, 0));
}

} // namespace

namespace {

TEST(KtGeFacelist2dBuild, RaisedAndTiltedPolysAreBuiltInTheirPlane)
{
    // The two-point quad of width 2 raised to z = 5: the same corners 5 up.
    PolyData raised({{0, 0, 5}, {4, 0, 5}}, 0, 2.0);
    KtGeFacelist2d list;
    ASSERT_TRUE(list.Build(raised.poly, nullptr, 2));
    ASSERT_EQ(list.Count(), 1u);
    const KtGeFace2d& f = list.Faces()[0];
    EXPECT_TRUE(list.Points()[f.startRight].isEqualTo(KtGePoint3d(0, -1, 5)));
    EXPECT_TRUE(list.Points()[f.endLeft].isEqualTo(KtGePoint3d(4, 1, 5)));

    // In the XZ plane with normal -y: y = n x x = (0, -1, 0) x (1, 0, 0) =
    // (0, 0, 1), so the left is +z and the right -z.
    PolyData upright({{0, 0, 0}, {4, 0, 0}}, 0, 2.0);
    upright.poly.setBulgeNormal(AcGeVector3d(0, -1, 0));
    ASSERT_TRUE(list.Build(upright.poly, nullptr, 2));
    const KtGeFace2d& g = list.Faces()[0];
    EXPECT_TRUE(list.Points()[g.startRight].isEqualTo(KtGePoint3d(0, 0, -1)));
    EXPECT_TRUE(list.Points()[g.startLeft].isEqualTo(KtGePoint3d(0, 0, 1)));
    EXPECT_TRUE(list.Points()[g.endRight].isEqualTo(KtGePoint3d(4, 0, -1)));
}

} // namespace

namespace {

TEST(KtGeFacelist2dBuild, WideArcGivesOneFacePerPiece)
{
    // A half circle of radius 1 about (1, 0) from (0, 0) to (2, 0), turning
    // left (below the chord), its width growing from 0.2 to 0.4. Walking a
    // left-turning arc the right is outside.
    PolyData d({{0, 0, 0}, {2, 0, 0}}, 0, 0.0, {KtGeVertex(0.2, 0.4, 1.0, 0), KtGeVertex()});
    KtGeFacelist2d list;
    ASSERT_TRUE(list.Build(d.poly, nullptr, 2));
    const unsigned n = KtGePoly::CalcSegsInBulge(KtGeAngle(std::acos(-1.0)), 36) + 1;
    ASSERT_EQ(list.Count(), n);
    const auto& faces = list.Faces();
    const auto& pts = list.Points();
    auto radius = [&](int i) { return std::hypot(pts[i].x - 1.0, pts[i].y); };
    // The free ends are the plain corners of the end pieces: half the width
    // off each piece's chord, the chords ending on the circle at the piece
    // angle pi / n from the ends.
    const double pi = std::acos(-1.0), alpha = pi / n;
    auto corner = [](KtGePoint3d at, KtGePoint3d to, double h) {
        const double dx = to.x - at.x, dy = to.y - at.y, len = std::hypot(dx, dy);
        return KtGePoint3d(at.x + dy / len * h, at.y - dx / len * h, 0.0);
    };
    const KtGePoint3d second(1.0 + std::cos(pi + alpha), std::sin(pi + alpha), 0.0);
    const KtGePoint3d beforeLast(1.0 + std::cos(2 * pi - alpha), std::sin(2 * pi - alpha), 0.0);
    EXPECT_TRUE(pts[faces[0].startRight].isEqualTo(corner({0, 0, 0}, second, 0.1)));
    EXPECT_TRUE(pts[faces[0].startLeft].isEqualTo(corner({0, 0, 0}, second, -0.1)));
    EXPECT_TRUE(pts[faces[n - 1].endRight].isEqualTo(corner({2, 0, 0}, beforeLast, -0.2)))
        << "the last piece ends with the full end width";
    EXPECT_TRUE(pts[faces[n - 1].endLeft].isEqualTo(corner({2, 0, 0}, beforeLast, 0.2)));
    EXPECT_GT(radius(faces[0].startRight), 1.0);
    EXPECT_EQ(faces[0].Edges(), 13) << "the first piece caps the free start";
    EXPECT_EQ(faces[n - 1].Edges(), 7) << "the last piece caps the free end";
    for (unsigned i = 1; i + 1 < n; ++i) {
        EXPECT_EQ(faces[i].Edges(), 5) << i;
        EXPECT_EQ(faces[i].startRight, faces[i - 1].endRight) << "pieces share their corners";
        EXPECT_EQ(faces[i].segment, 0);
        // Mitred corners between pieces lie outside and inside the centre
        // line by about half the local width.
        EXPECT_GT(radius(faces[i].startRight), 1.0);
        EXPECT_LT(radius(faces[i].startLeft), 1.0);
    }
    ASSERT_TRUE(list.Build(d.poly, nullptr, 0));
    EXPECT_EQ(list.Count(), KtGePoly::CalcSegsInBulge(KtGeAngle(std::acos(-1.0)), 9) + 1)
        << "level 0 cuts a quarter of the pieces";
}

} // namespace

namespace {

TEST(KtGeFacelist2dCorners, HairpinTurnsTakeTheCrosswiseCorners)
{
    // In along +x to the origin, out again at 160 degrees: a turn back of
    // 160 degrees. The plain right offsets meet far behind the start, so
    // the corners are taken crosswise: the current right offset with the
    // previous left one (y = 1), the current left with the previous right
    // (y = -1). Width 2.
    const double a = 160.0 * std::acos(-1.0) / 180.0;
    const KtGePoint3d prev(-10, 0, 0), start(0, 0, 0), end(10 * std::cos(a), 10 * std::sin(a), 0);
    std::vector<KtGePoint3d> pts;
    KtGeFace2d f;
    EXPECT_EQ(Builders::CalcSegmentStart(pts, f, &prev, start, end, nullptr, Even(2)), 2u);
    // The current right offset runs from (sin a, -cos a) along (cos a, sin a).
    const double tr = (1 + std::cos(a)) / std::sin(a);
    const double tl = (-1 - std::cos(a)) / std::sin(a);
    EXPECT_TRUE(pts[f.startRight].isEqualTo(KtGePoint3d(std::sin(a) + tr * std::cos(a), 1, 0)));
    EXPECT_TRUE(pts[f.startLeft].isEqualTo(KtGePoint3d(-std::sin(a) + tl * std::cos(a), -1, 0)));
}

} // namespace
