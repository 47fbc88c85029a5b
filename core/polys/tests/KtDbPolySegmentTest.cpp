// A polyline's segments by index: their ends (the closing segment of a
// closed poly back to the first point), their bulge, the arc of a bulging
// one, and the indices that name no segment.
#include <gtest/gtest.h>

#include <cmath>

#include "core/polys/CAD_GeoFlattenArc.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/primitives/KtGePointArray.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

namespace {

// The square (0,0)-(10,0)-(10,10)-(0,10), its first side a half circle of
// bulge 1 below the chord (centre (5,0), radius 5).
void MakeSquare(KtDbPoly& poly, bool closed)
{
    // SetPOLY has to copy what it is given: these arrays end with this helper, while the tests go
    // on reading the poly afterwards.
    KtGePoint3d points[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    KtGeVertex vertices[4] = {KtGeVertex(1.0, 0u), KtGeVertex(0.0, 0u), KtGeVertex(0.0, 0u), KtGeVertex(0.0, 0u)};
    KtGePoly p;
    // The bulge in vertices[0] counts only with kHasVertexData set; closing the poly adds the
    // fourth side, from (0,10) back to (0,0).
    p.m_flags = KtGePoly::kHasVertexData | (closed ? KtGePoly::kClosed : 0u);
    p.m_count = 4;
    p.m_points = points;
    p.m_vertices = vertices;
    // ASSERT_EQ needs a function that returns void. A failure here leaves this helper only, and
    // the calling test runs on.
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
    // Four points give an open poly the segments 0 to 2 and a closed one 0 to 3. So index 3 is the
    // first missing one when open and the closing side when closed, where 4 is the first missing
    // one.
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
        // No case expects a bulge of -7, so a call that reports a segment without setting its
        // bulge fails the last comparison.
        double bulge = -7;
        ASSERT_EQ(poly.GetSegment(c.index, segment, bulge), c.exists);
        if (!c.exists)
            continue;
        // Exact comparison is right here: the ends are the stored points, with no arithmetic
        // between.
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
    // A vertex's bulge belongs to the segment that leaves it, so this one bends the side from
    // point 6 back to point 4.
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
        // These are indices into points, not coordinates.
        int start, end;
        double bulge;
    };
    // If the loop header were ignored, segment 3 would run from (0,10) to (2,2) and segment 6 from
    // (3,4) to (0,0). Index 7 equals the vertex count, so it names nothing.
    const Case cases[] = {
        {2, 1, 2, 3, 0.0}, {3, 1, 3, 0, 0.0}, {4, 1, 4, 5, 0.0}, {6, 1, 6, 4, -0.5}, {7, 0, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "segment " << c.index);
        // The start values match none of the points, which makes both a missing write and an
        // unwanted one visible.
        AcGeLineSeg3d segment(AcGePoint3d(-1, -1, 0), AcGePoint3d(-2, -2, 0));
        double bulge = 99;
        ASSERT_EQ(poly.GetSegment(c.index, segment, bulge), c.exists);
        if (!c.exists) {
            // A call that finds no segment must leave both the caller's segment and the bulge
            // alone.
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
    // A bulge is the tangent of a quarter of the arc's angle: 4 * atan(1) is pi, a half circle.
    // The chord of length 10 is then its diameter, which puts the centre at (5,0) with radius 5.
    ASSERT_NE(poly.GetBulge(0, arc), 0);
    EXPECT_NEAR(arc.Center().x, 5, 1e-9);
    EXPECT_NEAR(arc.Center().y, 0, 1e-9);
    EXPECT_NEAR(arc.Radius(), 5, 1e-9);
    // Segment 1 exists but is straight, and 9 names no segment; both give 0, so the result alone
    // does not tell them apart.
    EXPECT_EQ(poly.GetBulge(1, arc), 0);
    EXPECT_EQ(poly.GetBulge(9, arc), 0);
}

TEST(KtDbPolySegment, TheArcInThePolysPlane)
{
    KtDbPoly poly;
    MakeSquare(poly, true);
    // The arc begins far from the expected one, so the checks below pass only if GetBulge has
    // filled it in.
    AcGeCircArc3d arc(AcGePoint3d(-1, -1, -1), AcGeVector3d(0, 0, 1), 1.0);
    ASSERT_EQ(poly.GetBulge(0, arc), 1);
    EXPECT_NEAR(arc.center().x, 5, 1e-9);
    EXPECT_NEAR(arc.center().y, 0, 1e-9);
    EXPECT_NEAR(arc.radius(), 5, 1e-9);
    EXPECT_NEAR(arc.normal().z, 1, 1e-12);
    // A straight segment, no segment, a poly without records and one out of
    // its plane leave the arc as it was.
    for (int index : {1, 4, -1}) {
        AcGeCircArc3d kept(AcGePoint3d(-1, -1, -1), AcGeVector3d(0, 0, 1), 1.0);
        EXPECT_EQ(poly.GetBulge(index, kept), 0) << index;
        EXPECT_EQ(kept.radius(), 1.0) << index;
    }
    // Only the third point leaves the plane. Segment 0 itself still lies in z = 0, so the refusal
    // below depends on the whole poly and not on the segment asked for.
    KtGePoint3d points[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 3}, {0, 10, 0}};
    KtGeVertex vertices[4] = {KtGeVertex(1.0, 0u), KtGeVertex(0.0, 0u), KtGeVertex(0.0, 0u), KtGeVertex(0.0, 0u)};
    KtGePoly bent;
    bent.m_flags = KtGePoly::kHasVertexData | KtGePoly::kClosed;
    bent.m_count = 4;
    bent.m_points = points;
    bent.m_vertices = vertices;
    KtDbPoly warped;
    ASSERT_EQ(warped.SetPOLY(bent), KT_STATUS_OK);
    AcGeCircArc3d kept(AcGePoint3d(-1, -1, -1), AcGeVector3d(0, 0, 1), 1.0);
    EXPECT_EQ(warped.GetBulge(0, kept), 0) << "not planar";
    KtDbPoly plain;
    // m_vertices still points at the records with bulge 1; dropping the flag alone makes the poly
    // one without records.
    bent.m_flags = KtGePoly::kClosed;
    // Back in the plane, so that the missing records are the one reason left for a result of 0.
    points[2].z = 0;
    ASSERT_EQ(plain.SetPOLY(bent), KT_STATUS_OK);
    EXPECT_EQ(plain.GetBulge(0, kept), 0) << "no records";
}

// Points of a half circle on the chord (0,0)-(10,0): centre (5,0), radius 5;
// bulge 1 runs below the chord, -1 above; both walk from the start.
TEST(KtDbPolySegment, FlattenedArcRunsFromStartToEnd)
{
    for (double bulge : {1.0, -1.0}) {
        SCOPED_TRACE(testing::Message() << "bulge " << bulge);
        KtGePoint3dArray points;
        CAD_GeoFlattenArc(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), bulge, 36, points);
        ASSERT_GE(points.GetSize(), 8);
        EXPECT_EQ(points[0].x, 0);
        EXPECT_EQ(points[points.GetSize() - 1].x, 10);
        // A negative length means that no step has been measured yet; the first one has nothing to
        // be compared with.
        double chord = -1;
        for (int k = 1; k < points.GetSize(); ++k) {
            const KtGePoint3d& p = points[k];
            EXPECT_NEAR(std::hypot(p.x - 5, p.y), 5, 1e-9) << k;
            EXPECT_GT(p.x, points[k - 1].x) << k;
            // The last point is the chord's end with y = 0, so it lies on neither side and is left
            // out.
            if (k + 1 < points.GetSize()) {
                // Halfway, bulge 1 gives (5,-5) and -5 * 1 < 0; bulge -1 gives (5,5) and 5 * -1 <
                // 0.
                EXPECT_LT(p.y * bulge, 0) << k << ": on the bulge's side";
            }
            // Equal steps along the arc make equal chords.
            const double d = std::hypot(p.x - points[k - 1].x, p.y - points[k - 1].y);
            if (chord >= 0) {
                EXPECT_NEAR(d, chord, 1e-9) << k;
            }
            chord = d;
        }
    }
    KtGePoint3dArray points;
    // The point left in the array shows that the call replaces the contents and does not append:
    // afterwards the size is 1 and x is 1, not 7.
    points.Add(KtGePoint3d(7, 7, 7));
    CAD_GeoFlattenArc(KtGePoint3d(1, 1, 0), KtGePoint3d(1, 1, 0), 1.0, 36, points);
    ASSERT_EQ(points.GetSize(), 1) << "one point for equal ends";
    EXPECT_EQ(points[0].x, 1);
    CAD_GeoFlattenArc(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0), 0.0, 36, points);
    EXPECT_EQ(points.GetSize(), 2) << "a straight segment";
    // Comparisons of NaN with < or > are false, so a test for a small bulge does not catch it by
    // itself.
    CAD_GeoFlattenArc(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0), std::nan(""), 36, points);
    EXPECT_EQ(points.GetSize(), 2) << "a bulge that is no number makes no arc";
    CAD_GeoFlattenArc(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0), 1.0, 2000000000, points);
    EXPECT_LT(points.GetSize(), 5000) << "a huge resolution is held back";
}

// A half circle of widths 1 to 3, then a straight closing side: the arc's
// pieces rise evenly to exactly 3 and only the first starts the loop.
TEST(KtDbPolySegment, FlatteningKeepsTheWidths)
{
    KtGePoint3d points[3] = {{0, 0, 0}, {10, 0, 0}, {5, 8, 0}};
    KtGeVertex vertices[3] = {KtGeVertex(1.0, KtGeVertex::kLoopHeader), KtGeVertex(0.0, 0u), KtGeVertex(0.0, 0u)};
    vertices[0].startWidth = 1;
    vertices[0].endWidth = 3;
    vertices[1].startWidth = vertices[1].endWidth = 3;
    KtGePoly p;
    p.m_flags = KtGePoly::kHasVertexData | KtGePoly::kClosed;
    p.m_count = 3;
    p.m_points = points;
    p.m_vertices = vertices;
    KtDbPoly poly;
    ASSERT_EQ(poly.SetPOLY(p), KT_STATUS_OK);
    // Read before the conversion, because the first piece should carry whatever SetPOLY left on
    // vertex 0, header or not.
    const bool firstStartsLoop = poly.Vertices()[0].isLoopHeader();
    EXPECT_EQ(poly.ConvertForTransform(1), nullptr);
    const int n = static_cast<int>(poly.VertexCount());
    ASSERT_GT(n, 6);
    // Fetched after ConvertForTransform, which changes the vertex count; pointers taken earlier
    // could be stale.
    const KtGeVertex* v = poly.Vertices();
    const KtGePoint3d* q = poly.Points();
    // The arc's vertex becomes one vertex per piece and the other two follow unchanged, so index
    // pieces is the old vertex 1 and n - 1 the old vertex 2.
    const int pieces = n - 2;
    EXPECT_EQ(v[0].startWidth, 1);
    EXPECT_EQ(v[pieces - 1].endWidth, 3) << "exactly the end width";
    EXPECT_EQ(q[pieces].x, 10);
    EXPECT_EQ(q[pieces].y, 0);
    // The width grows by 2 over all pieces. With 8 pieces a step is 0.25: the first runs from 1 to
    // 1.25, the last from 2.75 to 3.
    const double step = 2.0 / pieces;
    for (int k = 0; k < pieces; ++k) {
        EXPECT_EQ(v[k].bulge, 0) << k;
        EXPECT_NEAR(v[k].startWidth, 1 + k * step, 1e-12) << k;
        EXPECT_NEAR(v[k].endWidth, 1 + (k + 1) * step, 1e-12) << k;
        EXPECT_EQ(v[k].isLoopHeader(), k == 0 && firstStartsLoop) << k;
        EXPECT_NEAR(std::hypot(q[k].x - 5, q[k].y), 5, 1e-9) << k;
    }
    EXPECT_EQ(v[pieces].startWidth, 3) << "the next vertex is copied";
    EXPECT_EQ(q[n - 1].y, 8);

    // A hole that starts with an arc: only its first piece starts the loop.
    KtGePoint3d ring[6] = {{0, 0, 0}, {20, 0, 0}, {10, 20, 0}, {8, 4, 0}, {12, 4, 0}, {10, 8, 0}};
    KtGeVertex rv[6] = {};
    // The hole's first side, from (8,4) to (12,4), is the only arc; the outline before it must
    // keep its indices 0 to 2.
    rv[3] = KtGeVertex(1.0, KtGeVertex::kLoopHeader);
    p.m_count = 6;
    p.m_points = ring;
    p.m_vertices = rv;
    KtDbPoly holed;
    ASSERT_EQ(holed.SetPOLY(p), KT_STATUS_OK);
    ASSERT_TRUE(holed.Vertices()[3].isLoopHeader());
    EXPECT_EQ(holed.ConvertForTransform(1), nullptr);
    const int m = static_cast<int>(holed.VertexCount());
    ASSERT_GT(m, 8);
    // Counting over all vertices catches a header copied to the arc's later pieces, which would
    // split the hole into several loops.
    int headers = 0;
    for (int k = 0; k < m; ++k)
        headers += holed.Vertices()[k].isLoopHeader() ? 1 : 0;
    EXPECT_EQ(headers, 1);
    EXPECT_TRUE(holed.Vertices()[3].isLoopHeader());
    EXPECT_EQ(holed.Points()[m - 2].x, 12) << "the hole's second vertex follows its arc";
    EXPECT_EQ(holed.Points()[m - 1].y, 8);

    // Without arcs nothing changes.
    const std::uint32_t count = poly.VertexCount();
    EXPECT_EQ(poly.ConvertForTransform(1), nullptr);
    EXPECT_EQ(poly.VertexCount(), count);
}

} // namespace
