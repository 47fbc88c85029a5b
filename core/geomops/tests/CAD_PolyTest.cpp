// In-place polyline edits: points and their vertex records move together,
// and an edit that would not fit the caller's arrays leaves the record as
// it was.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/geomops/CAD_Poly.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

constexpr uint32_t kCap = 12;

// A record over arrays of kCap entries, as the scratch buffers hold them.
struct Buffer {
    std::array<KtGePoint3d, kCap> points{};
    std::array<KtGeVertex, kCap> vertices{};
    KtGePoly poly;

    Buffer(std::vector<KtGePoint3d> pts, uint32_t flags, std::vector<KtGeVertex> recs = {})
    {
        for (size_t k = 0; k < pts.size(); ++k)
            points[k] = pts[k];
        for (size_t k = 0; k < recs.size(); ++k)
            vertices[k] = recs[k];
        poly.m_flags = flags;
        poly.m_count = static_cast<uint32_t>(pts.size());
        poly.m_points = points.data();
        poly.m_vertices = vertices.data();
    }
    Buffer(const Buffer&) = delete;

    std::vector<double> xs() const
    {
        std::vector<double> v;
        for (uint32_t k = 0; k < poly.m_count; ++k)
            v.push_back(points[k].x);
        return v;
    }
    std::vector<double> bulges() const
    {
        std::vector<double> v;
        for (uint32_t k = 0; k < poly.m_count; ++k)
            v.push_back(vertices[k].bulge);
        return v;
    }
};

KtGePoint3d X(double x) { return {x, 0.0, 0.0}; }
KtGePoint3d XY(double x, double y) { return {x, y, 0.0}; }
KtGeVertex B(double bulge, uint32_t flags = 0) { return KtGeVertex(0.0, 0.0, bulge, flags); }

// The square of the closed rows, point k at x = k.
std::vector<KtGePoint3d> Square() { return {X(0), X(1), X(2), X(3)}; }
std::vector<KtGeVertex> SquareRecords() { return {B(0.1), B(0.2), B(0.3), B(0.4)}; }
constexpr uint32_t kOpenWithRecords = KtGePoly::kHasVertexData;
constexpr uint32_t kClosedWithRecords = KtGePoly::kClosed | KtGePoly::kHasVertexData;

using Xs = std::vector<double>;

TEST(PolyInsertPoint, AVertexGivesARecordWithoutOneVertexData)
{
    Buffer b({X(0), X(1), X(2)}, 0, {B(9), B(9), B(9)});
    KtGeVertex v(1.0, 2.0, 0.5, 0);
    ASSERT_EQ(CAD_PolyInsertPoint(&b.poly, 1, X(0.5), &v, kCap), &b.poly);
    EXPECT_EQ(b.xs(), (Xs{0, 0.5, 1, 2}));
    EXPECT_NE(b.poly.m_flags & KtGePoly::kHasVertexData, 0u);
    EXPECT_EQ(b.bulges(), (Xs{0, 0.5, 0, 0}));
    EXPECT_EQ(b.vertices[1].startWidth, 1.0);
    EXPECT_EQ(b.vertices[1].endWidth, 2.0);
    // Without a vertex a record without vertex data stays without.
    Buffer plain({X(0), X(1)}, 0);
    ASSERT_EQ(CAD_PolyInsertPoint(&plain.poly, 2, X(2), nullptr, kCap), &plain.poly);
    EXPECT_EQ(plain.poly.m_flags, 0u);
    EXPECT_EQ(plain.xs(), (Xs{0, 1, 2}));
}

TEST(PolyInsertPoint, AppendingGivesTheBulgeToTheFormerLastVertex)
{
    Buffer open({X(0), X(1)}, kOpenWithRecords, {B(0.2), B(0)});
    KtGeVertex arc = B(0.7);
    ASSERT_TRUE(CAD_PolyInsertPoint(&open.poly, 2, X(2), &arc, kCap));
    EXPECT_EQ(open.bulges(), (Xs{0.2, 0.7, 0}));
    // Closed: the new last vertex starts the closing segment and takes it.
    Buffer closed({X(0), X(1)}, kClosedWithRecords, {B(0.2), B(0.3)});
    ASSERT_TRUE(CAD_PolyInsertPoint(&closed.poly, 2, X(2), &arc, kCap));
    EXPECT_EQ(closed.bulges(), (Xs{0.2, 0.3, 0.7}));
    // In the middle the others move up.
    Buffer mid({X(0), X(1), X(2)}, kOpenWithRecords, {B(0.1), B(0.2), B(0)});
    ASSERT_TRUE(CAD_PolyInsertPoint(&mid.poly, 1, X(0.5), nullptr, kCap));
    EXPECT_EQ(mid.bulges(), (Xs{0.1, 0, 0.2, 0}));
}

TEST(PolyInsertPoint, ANewLoopStartTakesTheStartFromTheOneAfterIt)
{
    Buffer b({X(0), X(1), X(2), X(5), X(6), X(7)}, kClosedWithRecords,
        {B(0), B(0), B(0), B(0, KtGeVertex::kLoopHeader), B(0), B(0)});
    KtGeVertex start = B(0, KtGeVertex::kLoopHeader);
    ASSERT_TRUE(CAD_PolyInsertPoint(&b.poly, 3, X(4), &start, kCap));
    EXPECT_EQ(b.xs(), (Xs{0, 1, 2, 4, 5, 6, 7}));
    EXPECT_TRUE(b.vertices[3].isLoopHeader());
    EXPECT_FALSE(b.vertices[4].isLoopHeader());
}

TEST(PolyInsertPoint, RefusedWhenFullOrOutsideAndNothingChanges)
{
    std::vector<KtGePoint3d> full;
    for (uint32_t k = 0; k < kCap; ++k)
        full.push_back(X(k));
    Buffer b(full, kOpenWithRecords);
    EXPECT_EQ(CAD_PolyInsertPoint(&b.poly, 3, X(99), nullptr, kCap), nullptr);
    EXPECT_EQ(b.poly.m_count, kCap);
    EXPECT_EQ(b.points[3].x, 3.0);
    Buffer small({X(0), X(1)}, 0);
    EXPECT_EQ(CAD_PolyInsertPoint(&small.poly, -1, X(99), nullptr, kCap), nullptr);
    EXPECT_EQ(CAD_PolyInsertPoint(&small.poly, 3, X(99), nullptr, kCap), nullptr);
    EXPECT_EQ(small.xs(), (Xs{0, 1}));
    // A record claiming more points than its arrays hold.
    small.poly.m_count = kCap + 5;
    EXPECT_EQ(CAD_PolyInsertPoint(&small.poly, 0, X(99), nullptr, kCap), nullptr);
    EXPECT_EQ(small.points[0].x, 0.0);
}

TEST(PolyRemovePointAndTruncate, RecordsFollowTheirPoints)
{
    Buffer b({X(0), X(1), X(2), X(3), X(4)}, kOpenWithRecords, {B(0.1), B(0.2), B(0.3), B(0.4), B(0)});
    ASSERT_TRUE(CAD_PolyRemovePoint(&b.poly, 1));
    EXPECT_EQ(b.xs(), (Xs{0, 2, 3, 4}));
    EXPECT_EQ(b.bulges(), (Xs{0.1, 0.3, 0.4, 0}));
    EXPECT_EQ(CAD_PolyRemovePoint(&b.poly, 4), nullptr);
    EXPECT_EQ(CAD_PolyRemovePoint(&b.poly, -1), nullptr);
    EXPECT_EQ(b.poly.m_count, 4u);

    Buffer head({X(0), X(1), X(2), X(3), X(4)}, kOpenWithRecords, {B(0.1), B(0.2), B(0.3), B(0.4), B(0)});
    ASSERT_TRUE(CAD_PolyTruncate(&head.poly, 2, true));
    EXPECT_EQ(head.xs(), (Xs{2, 3, 4}));
    EXPECT_EQ(head.bulges(), (Xs{0.3, 0.4, 0}));
    Buffer tail({X(0), X(1), X(2), X(3), X(4)}, kOpenWithRecords);
    ASSERT_TRUE(CAD_PolyTruncate(&tail.poly, 2, false));
    EXPECT_EQ(tail.xs(), (Xs{0, 1, 2}));
    EXPECT_EQ(CAD_PolyTruncate(&tail.poly, 3, false), nullptr);
    EXPECT_EQ(CAD_PolyTruncate(&tail.poly, -1, true), nullptr);
    EXPECT_EQ(tail.xs(), (Xs{0, 1, 2}));
}

TEST(PolyOpenAt, RotatesToStartAfterTheIndex)
{
    Buffer last(Square(), kClosedWithRecords, SquareRecords());
    CAD_PolyOpenAt(&last.poly, 3);
    EXPECT_EQ(last.xs(), (Xs{0, 1, 2, 3}));
    EXPECT_FALSE(last.poly.isClosed());

    Buffer one(Square(), kClosedWithRecords, SquareRecords());
    CAD_PolyOpenAt(&one.poly, 1);
    EXPECT_EQ(one.xs(), (Xs{2, 3, 0, 1}));
    EXPECT_EQ(one.bulges(), (Xs{0.3, 0.4, 0.1, 0.2}));
    EXPECT_FALSE(one.poly.isClosed());

    Buffer open(Square(), kOpenWithRecords, SquareRecords());
    CAD_PolyOpenAt(&open.poly, 1);
    EXPECT_EQ(open.xs(), (Xs{0, 1, 2, 3}));
    Buffer outside(Square(), kClosedWithRecords, SquareRecords());
    CAD_PolyOpenAt(&outside.poly, 4);
    EXPECT_TRUE(outside.poly.isClosed());
    EXPECT_EQ(outside.xs(), (Xs{0, 1, 2, 3}));
}

TEST(PolyOpenClosed, RunsRoundTheWholeLoop)
{
    Buffer b(Square(), kClosedWithRecords, SquareRecords());
    ASSERT_EQ(CAD_PolyOpenClosed(&b.poly, 1, kCap), &b.poly);
    EXPECT_EQ(b.xs(), (Xs{2, 3, 0, 1, 2}));
    EXPECT_EQ(b.bulges(), (Xs{0.3, 0.4, 0.1, 0.2, 0.2}));
    EXPECT_FALSE(b.poly.isClosed());
    // No room for the repeated point: refused, unchanged.
    Buffer tight(Square(), kClosedWithRecords, SquareRecords());
    EXPECT_EQ(CAD_PolyOpenClosed(&tight.poly, 1, 4), nullptr);
    EXPECT_EQ(tight.xs(), (Xs{0, 1, 2, 3}));
    EXPECT_TRUE(tight.poly.isClosed());
    Buffer open(Square(), kOpenWithRecords);
    EXPECT_EQ(CAD_PolyOpenClosed(&open.poly, 1, kCap), &open.poly);
    EXPECT_EQ(open.xs(), (Xs{0, 1, 2, 3}));
}

TEST(PolyReverse, SameCurveTheOtherWay)
{
    Buffer b({X(0), X(1), X(2)}, kOpenWithRecords, {KtGeVertex(1.0, 2.0, 0.5, 0), KtGeVertex(3.0, 4.0, 0.25, 0), B(0)});
    CAD_PolyReverse(&b.poly);
    EXPECT_EQ(b.xs(), (Xs{2, 1, 0}));
    // The last segment, now from 1 to 0, was the first: widths 2 -> 1.
    EXPECT_EQ(b.vertices[1].startWidth, 2.0);
    EXPECT_EQ(b.vertices[1].endWidth, 1.0);
    EXPECT_EQ(b.vertices[1].bulge, -0.5);
    EXPECT_EQ(b.vertices[0].startWidth, 4.0);
    EXPECT_EQ(b.vertices[0].bulge, -0.25);
    // Twice is the original.
    CAD_PolyReverse(&b.poly);
    EXPECT_EQ(b.xs(), (Xs{0, 1, 2}));
    EXPECT_EQ(b.bulges(), (Xs{0.5, 0.25, 0}));
    EXPECT_EQ(b.vertices[0].startWidth, 1.0);
}

struct JoinRow {
    const char* name;
    std::vector<KtGePoint3d> a, b;
    std::vector<KtGePoint3d> joined;
};

class PolyJoinEnds : public ::testing::TestWithParam<JoinRow> {};

TEST_P(PolyJoinEnds, PassesTheSharedPointOnce)
{
    const JoinRow& row = GetParam();
    Buffer a(row.a, 0);
    Buffer b(row.b, 0);
    Buffer c({}, 0);
    ASSERT_EQ(CAD_PolyJoinEnds(a.poly, b.poly, &c.poly, kCap), 1);
    ASSERT_EQ(c.poly.m_count, row.joined.size());
    for (size_t k = 0; k < row.joined.size(); ++k)
        EXPECT_TRUE(c.points[k] == row.joined[k]) << k;
    EXPECT_EQ(c.poly.m_flags, 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows, PolyJoinEnds,
    ::testing::Values(
        JoinRow{"FirstPoints", {X(0), X(1), X(2)}, {X(0), XY(0, 1), XY(0, 2)},
            {X(2), X(1), X(0), XY(0, 1), XY(0, 2)}},
        JoinRow{"LastToFirst", {X(0), X(1)}, {X(1), XY(1, 1)}, {X(0), X(1), XY(1, 1)}},
        JoinRow{"LastPoints", {X(0), X(1)}, {XY(1, 1), X(1)}, {X(0), X(1), XY(1, 1)}},
        JoinRow{"FirstToLast", {X(0), X(1)}, {XY(0, 1), X(0)}, {X(1), X(0), XY(0, 1)}},
        // Within 1e-6 counts as shared.
        JoinRow{"NearlyShared", {X(0), X(1)}, {XY(1 + 5e-7, 0), XY(1, 1)}, {X(0), X(1), XY(1, 1)}},
        JoinRow{"OnePointPolylines", {X(1)}, {X(1)}, {X(1)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PolyJoinEndsRecords, ReversedPartsCarryTheirSegmentsRecords)
{
    Buffer a({X(0), X(1)}, kOpenWithRecords, {KtGeVertex(0.5, 0.5, 0.3, 0), B(0)});
    Buffer b({X(5), X(3), X(1)}, kOpenWithRecords, {KtGeVertex(1, 2, 0.4, 0), KtGeVertex(3, 4, 0.1, 0), B(0)});
    Buffer c({}, 0, {B(9), B(9), B(9), B(9), B(9)});
    ASSERT_EQ(CAD_PolyJoinEnds(a.poly, b.poly, &c.poly, kCap), 1);
    EXPECT_EQ(c.xs(), (Xs{0, 1, 3, 5}));
    EXPECT_EQ(c.poly.m_flags, KtGePoly::kHasVertexData);
    EXPECT_EQ(c.bulges(), (Xs{0.3, -0.1, -0.4, 0}));
    EXPECT_EQ(c.vertices[1].startWidth, 4.0);
    EXPECT_EQ(c.vertices[1].endWidth, 3.0);
    EXPECT_EQ(c.vertices[2].startWidth, 2.0);

    // A first reversed, B without records: A's segment runs backwards, the
    // joint's record is zero.
    Buffer a2({X(1), X(0)}, kOpenWithRecords, {KtGeVertex(1, 2, 0.3, 0), B(0)});
    Buffer b2({X(1), X(2)}, 0);
    Buffer c2({}, 0, {B(9), B(9), B(9)});
    ASSERT_EQ(CAD_PolyJoinEnds(a2.poly, b2.poly, &c2.poly, kCap), 1);
    EXPECT_EQ(c2.xs(), (Xs{0, 1, 2}));
    EXPECT_EQ(c2.bulges(), (Xs{-0.3, 0, 0}));
    EXPECT_EQ(c2.vertices[0].startWidth, 2.0);
}

TEST(PolyJoinEndsRefused, ClosedApartOrTooLongLeaveTheTargetAlone)
{
    Buffer a({X(0), X(1)}, 0);
    Buffer closed({X(1), X(2), XY(2, 1)}, KtGePoly::kClosed);
    Buffer apart({X(5), X(6)}, 0);
    Buffer c({X(42)}, 7);
    EXPECT_EQ(CAD_PolyJoinEnds(a.poly, closed.poly, &c.poly, kCap), 0);
    EXPECT_EQ(CAD_PolyJoinEnds(a.poly, apart.poly, &c.poly, kCap), 0);
    Buffer b({X(1), X(2), X(3)}, 0);
    EXPECT_EQ(CAD_PolyJoinEnds(a.poly, b.poly, &c.poly, 3), 0);
    EXPECT_EQ(c.poly.m_count, 1u);
    EXPECT_EQ(c.poly.m_flags, 7u);
    EXPECT_EQ(c.points[0].x, 42.0);
    EXPECT_EQ(CAD_PolyJoinEnds(a.poly, b.poly, &c.poly, 4), 1);
}

TEST(PolySplitAt, OpenRecords)
{
    for (int end : {0, 2}) {
        Buffer b({X(0), X(1), X(2)}, kOpenWithRecords);
        Buffer out({}, 0);
        EXPECT_EQ(CAD_PolySplitAt(&b.poly, end, &out.poly, kCap), 0) << end;
        EXPECT_EQ(b.xs(), (Xs{0, 1, 2}));
        EXPECT_EQ(out.poly.m_count, 0u);
    }
    Buffer b({X(0), X(1), X(2)}, kOpenWithRecords | KtGePoly::kFittedCurve, {B(0.1), B(0.2), B(0)});
    Buffer out({}, 0);
    ASSERT_EQ(CAD_PolySplitAt(&b.poly, 1, &out.poly, kCap), 2);
    EXPECT_EQ(b.xs(), (Xs{0, 1}));
    EXPECT_EQ(out.xs(), (Xs{1, 2}));
    EXPECT_EQ(out.bulges(), (Xs{0.2, 0}));
    EXPECT_EQ(out.poly.m_flags, kOpenWithRecords);
    // A longer out part keeps its curve flags.
    Buffer longer({X(0), X(1), X(2), X(3)}, KtGePoly::kSpline);
    Buffer out2({}, 0);
    ASSERT_EQ(CAD_PolySplitAt(&longer.poly, 1, &out2.poly, kCap), 2);
    EXPECT_EQ(out2.xs(), (Xs{1, 2, 3}));
    EXPECT_EQ(out2.poly.m_flags, KtGePoly::kSpline);
    EXPECT_EQ(CAD_PolySplitAt(&longer.poly, 5, &out2.poly, kCap), 0);
    EXPECT_EQ(CAD_PolySplitAt(&longer.poly, -1, &out2.poly, kCap), 0);
}

TEST(PolySplitAt, ClosedRecordsRunFromTheIndexRoundToItAgain)
{
    Buffer b(Square(), kClosedWithRecords, SquareRecords());
    ASSERT_EQ(CAD_PolySplitAt(&b.poly, 1, nullptr, kCap), 1);
    EXPECT_EQ(b.xs(), (Xs{1, 2, 3, 0, 1}));
    EXPECT_EQ(b.bulges(), (Xs{0.2, 0.3, 0.4, 0.1, 0.2}));
    EXPECT_FALSE(b.poly.isClosed());
    Buffer tight(Square(), kClosedWithRecords, SquareRecords());
    EXPECT_EQ(CAD_PolySplitAt(&tight.poly, 1, nullptr, 4), 0);
    EXPECT_EQ(tight.xs(), (Xs{0, 1, 2, 3}));
    EXPECT_TRUE(tight.poly.isClosed());
}

} // namespace
