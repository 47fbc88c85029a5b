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
        bool exists;
        KtGePoint3d start, end;
        double bulge;
    };
    const Case cases[] = {
        {false, 0, true, {0, 0, 0}, {10, 0, 0}, 1.0},
        {false, 2, true, {10, 10, 0}, {0, 10, 0}, 0.0},
        {false, 3, false, {}, {}, 0},
        {false, -1, false, {}, {}, 0},
        {true, 3, true, {0, 10, 0}, {0, 0, 0}, 0.0},
        {true, 4, false, {}, {}, 0},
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
