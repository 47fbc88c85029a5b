// A polyline's segments by index: their ends (the closing segment of a
// closed poly back to the first point), their bulge, the arc of a bulging
// one, and the indices that name no segment.
#include <gtest/gtest.h>

#include <cmath>

#include "core/polys/KtDbPoly.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

namespace {

// The square (0,0)-(10,0)-(10,10)-(0,10), its first side a half circle of
// bulge 1 below the chord (centre (5,0), radius 5).
void MakeSquare(KtDbPoly& poly, bool closed)
{
    KtGePoint3d points[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    KtGeVertex vertices[4] = {KtGeVertex(1.0, 0u), KtGeVertex(0.0, 0u), KtGeVertex(0.0, 0u), KtGeVertex(0.0, 0u)};
    KtGePoly p;
    p.m_flags = KtGePoly::kHasVertexData | (closed ? KtGePoly::kClosed : 0u);
    p.m_count = 4;
    p.m_points = points;
    p.m_vertices = vertices;
    ASSERT_EQ(poly.SetPOLY(p), KT_STATUS_OK);
}

TEST(KtDbPolySegment, SegmentsByIndex)
{
    struct Case {
        bool closed;
        int index;
        int exists;
        KtGePoint3d start, end;
        double bulge;
    };
    const Case cases[] = {
        {false, 0, 1, {0, 0, 0}, {10, 0, 0}, 1.0},
        {false, 2, 1, {10, 10, 0}, {0, 10, 0}, 0.0},
        {false, 3, 0, {}, {}, 0},
        {false, -1, 0, {}, {}, 0},
        {true, 3, 1, {0, 10, 0}, {0, 0, 0}, 0.0},
        {true, 4, 0, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.closed ? "closed " : "open ") << c.index);
        KtDbPoly poly;
        MakeSquare(poly, c.closed);
        AcGeLineSeg3d segment;
        double bulge = -7;
        ASSERT_EQ(poly.GetSegment(c.index, segment, bulge), c.exists);
        if (!c.exists)
            continue;
        EXPECT_EQ(segment.startPoint().x, c.start.x);
        EXPECT_EQ(segment.startPoint().y, c.start.y);
        EXPECT_EQ(segment.endPoint().x, c.end.x);
        EXPECT_EQ(segment.endPoint().y, c.end.y);
        EXPECT_EQ(bulge, c.bulge);
    }
}

// A closed poly with a hole: the outer square 0-3, then the triangle 4-6
// (its first vertex starts the loop). The last segment of each loop closes
// that loop, not the next one; the hole's closing arc keeps its bulge.
TEST(KtDbPolySegment, EachLoopClosesOnItsOwnFirstVertex)
{
    KtGePoint3d points[7] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {2, 2, 0}, {4, 2, 0}, {3, 4, 0}};
    KtGeVertex vertices[7] = {};
    vertices[4].flags = KtGeVertex::kLoopHeader;
    vertices[6].bulge = -0.5;
    KtGePoly p;
    p.m_flags = KtGePoly::kHasVertexData | KtGePoly::kClosed;
    p.m_count = 7;
    p.m_points = points;
    p.m_vertices = vertices;
    KtDbPoly poly;
    ASSERT_EQ(poly.SetPOLY(p), KT_STATUS_OK);
    struct Case {
        int index;
        int exists;
        int start, end;
        double bulge;
    };
    const Case cases[] = {
        {2, 1, 2, 3, 0.0}, {3, 1, 3, 0, 0.0}, {4, 1, 4, 5, 0.0}, {6, 1, 6, 4, -0.5}, {7, 0, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "segment " << c.index);
        AcGeLineSeg3d segment(AcGePoint3d(-1, -1, 0), AcGePoint3d(-2, -2, 0));
        double bulge = 99;
        ASSERT_EQ(poly.GetSegment(c.index, segment, bulge), c.exists);
        if (!c.exists) {
            EXPECT_EQ(bulge, 99);
            EXPECT_EQ(segment.startPoint().x, -1);
            continue;
        }
        EXPECT_EQ(segment.startPoint().x, points[c.start].x);
        EXPECT_EQ(segment.startPoint().y, points[c.start].y);
        EXPECT_EQ(segment.endPoint().x, points[c.end].x);
        EXPECT_EQ(segment.endPoint().y, points[c.end].y);
        EXPECT_EQ(bulge, c.bulge);
    }
}

TEST(KtDbPolySegment, OnlyABulgingSegmentHasAnArc)
{
    KtDbPoly poly;
    MakeSquare(poly, true);
    KtGeCircArc2d arc;
    ASSERT_NE(poly.GetBulge(0, arc), 0);
    EXPECT_NEAR(arc.Center().x, 5, 1e-9);
    EXPECT_NEAR(arc.Center().y, 0, 1e-9);
    EXPECT_NEAR(arc.Radius(), 5, 1e-9);
    EXPECT_EQ(poly.GetBulge(1, arc), 0);
    EXPECT_EQ(poly.GetBulge(9, arc), 0);
}

} // namespace
