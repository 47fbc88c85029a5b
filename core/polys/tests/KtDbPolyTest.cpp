// The polyline entity's data model: poly types and type codes, validity,
// the keep-or-drop of vertex data, the arrays always matching the count,
// clockwise tests against closed-form areas, hole edges, widths, the 3D
// test and copies.
#include <gtest/gtest.h>

#include <cmath>

#include "core/polys/KtDbPoly.h"
#include "core/polys/tests/KtPolyTestRecord.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

TEST(KtDbPolyTypes, PolyTypeFollowsTheFirstMatchingTest)
{
    // Bit 0x8 is tested first, then 0x10, then 0x4, and bit 0x1 picks the even type of the pair.
    // So 0x1C, with all three set, gives 5, while 0x14 gives 7 and 0x19 gives 6. Bits outside
    // these, as in 0x20 or 0x10001, do not change the type.
    struct {
        std::uint32_t flags;
        std::int32_t type;
    } cases[] = {{0x0, 1},  {0x1, 2},   {0x4, 3},   {0x5, 4},    {0x8, 5},      {0x9, 6},
                 {0x10, 7}, {0x11, 8},  {0x19, 6},  {0x1C, 5},   {0x14, 7},     {0x301, 2},
                 {0x20, 1}, {0x21, 2},  {0xD, 6},   {0x10001, 2}, {0xFFFFFFFF, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(KtDbPoly::PolyFlagToType(c.flags), c.type) << std::hex << c.flags;
}

TEST(KtDbPolyTypes, EntityTypeCodes)
{
    // Here 0x8 and 0x10 win over everything else and give 7, as 0x311 shows. Of the rest, a poly
    // without 0x1 is 4, whatever else is set: 0x100 alone stays 4. With 0x1 it is 5 if 0x100 or
    // 0x200 is set too, and otherwise 6.
    struct {
        std::uint32_t flags;
        std::int32_t code;
    } cases[] = {{0x0, 4},   {0x1, 6},   {0x8, 7},   {0x10, 7}, {0x9, 7}, {0x101, 5},
                 {0x201, 5}, {0x100, 4}, {0x5, 6},   {0x4, 4},  {0x311, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(KtDbPoly::TypeOfFlags(c.flags), c.code) << std::hex << c.flags;
        // The entity must report the same code after its flags have gone through SetPOLY, by both
        // Type and GetTYPE, and the class stays 3 for each kind.
        KtDbPoly poly;
        std::vector<KtGePoint3d> pts{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
        SetFrom(poly, pts, c.flags);
        EXPECT_EQ(poly.Type(), c.code);
        EXPECT_EQ(poly.GetTYPE(), c.code);
        EXPECT_EQ(poly.Class(), 3);
    }
}

TEST(KtDbPolyModel, DefaultState)
{
    KtDbPoly poly;
    EXPECT_EQ(poly.normal(), AcGeVector3d::kZAxis);
    EXPECT_EQ(poly.thickness(), 0.0);
    EXPECT_EQ(poly.PolyFlags(), 0u);
    EXPECT_EQ(poly.VertexCount(), 0u);
    // An empty poly has a null array, so callers must look at the count before they read a point.
    EXPECT_EQ(poly.Points(), nullptr);
    EXPECT_FALSE(poly.HasVertexData());
    EXPECT_EQ(poly.currentSeg(), -1);
    EXPECT_EQ(poly.EditDlgDataCount(), 4);
    EXPECT_EQ(poly.CanExtrude(), 1);
    EXPECT_FALSE(poly.Is3D());
    // No points at all is as invalid as the single point in the next test.
    EXPECT_FALSE(poly.IsGeometryValid());
}

TEST(KtDbPolyModel, GeometryValidity)
{
    // Two different points are enough for a plain poly, and z counts in telling them apart. A
    // circle takes exactly two points, so a third makes it invalid, while a spline or a fitted
    // curve is refused with two.
    struct {
        const char* what;
        std::vector<KtGePoint3d> points;
        std::uint32_t flags;
        bool valid;
    } cases[] = {
        {"one point", {{0, 0, 0}}, 0, false},
        {"two equal points", {{1, 1, 0}, {1, 1, 0}}, 0, false},
        {"two points", {{0, 0, 0}, {1, 0, 0}}, 0, true},
        {"two points apart only in z", {{0, 0, 0}, {0, 0, 1}}, 0, true},
        {"circle of two", {{0, 0, 0}, {1, 0, 0}}, KtDbPoly::kCircle, true},
        {"circle of three", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, KtDbPoly::kCircle, false},
        {"spline of two", {{0, 0, 0}, {1, 0, 0}}, KtDbPoly::kSpline, false},
        {"spline of three", {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}, KtDbPoly::kSpline, true},
        {"fitted of two", {{0, 0, 0}, {1, 0, 0}}, KtDbPoly::kFitted, false},
        {"closed of three", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, KtDbPoly::kClosed, true},
    };
    for (auto& c : cases) {
        KtDbPoly poly;
        SetFrom(poly, c.points, c.flags);
        EXPECT_EQ(poly.IsGeometryValid(), c.valid) << c.what;
    }
}

TEST(KtDbPolyModel, VertexDataIsKeptOnlyWhenItCarriesSomething)
{
    // Just the middle vertex differs from zero, so one record that carries something is enough to
    // keep the data for the whole poly.
    struct {
        const char* what;
        // With four arguments the constructor takes start width, end width, bulge and flags; with
        // two it takes bulge and flags.
        KtGeVertex middle;
        bool kept;
    } cases[] = {
        {"all zero", KtGeVertex(), false},
        {"bulge below 1e-6", KtGeVertex(0.0, 0.0, 5e-7, 0), false},
        {"bulge", KtGeVertex(0.0, 0.0, 0.5, 0), true},
        {"hidden", KtGeVertex(0.0, 0.0, 0.0, KtGeVertex::kHidden), true},
        {"start width", KtGeVertex(0.25, 0.0, 0.0, 0), true},
        {"end width", KtGeVertex(0.0, 0.25, 0.0, 0), true},
    };
    for (const auto& c : cases) {
        std::vector<KtGePoint3d> pts{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
        std::vector<KtGeVertex> v{KtGeVertex(), c.middle, KtGeVertex()};
        KtDbPoly poly;
        ASSERT_EQ(SetFrom(poly, pts, 0, v), KT_STATUS_OK);
        // The query, the flag bit and the array must agree. If they did not, code that trusts the
        // flag could read a null array, or miss records that are there.
        EXPECT_EQ(poly.HasVertexData(), c.kept) << c.what;
        EXPECT_EQ((poly.PolyFlags() & KtDbPoly::kHasVertexData) != 0, c.kept) << c.what;
        KtGePoint3d* points = nullptr;
        KtGeVertex* vertices = nullptr;
        poly.GetPolyArrays(points, vertices);
        EXPECT_EQ(vertices != nullptr, c.kept) << c.what << ": no array stays behind the flag";
    }
}

TEST(KtDbPolyModel, FirstVertexNeverKeepsTheLoopHeader)
{
    std::vector<KtGePoint3d> pts{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}};
    // No vertex has a width or bulge, so the header on vertex 3 alone is what makes the vertex
    // data worth keeping.
    std::vector<KtGeVertex> v(6);
    v[0].flags = KtGeVertex::kLoopHeader;
    v[3].flags = KtGeVertex::kLoopHeader;
    KtDbPoly poly;
    SetFrom(poly, pts, KtDbPoly::kClosed, v);
    ASSERT_TRUE(poly.HasVertexData());
    EXPECT_EQ(poly.Vertices()[0].flags, 0u);
    // Each header after the first vertex starts a hole. One left on vertex 0 would mark the
    // outline itself as one.
    EXPECT_EQ(poly.NumberHoles(), 1);
    EXPECT_EQ(v[0].flags, KtGeVertex::kLoopHeader) << "the source is not touched";

    // The second way in, through a polygon, must clean the first vertex just as SetPOLY does.
    KtGePolygon polygon;
    polygon.SetPointsVertices(6, pts.data(), v.data());
    KtDbPoly fromPolygon;
    ASSERT_EQ(fromPolygon.Set(polygon), KT_STATUS_OK);
    // The polygon is given points and records but no flags, so Set adds both of these itself.
    EXPECT_EQ(fromPolygon.PolyFlags(), KtDbPoly::kClosed | KtDbPoly::kHasVertexData);
    EXPECT_EQ(fromPolygon.Vertices()[0].flags, 0u);
    EXPECT_EQ(fromPolygon.NumberHoles(), 1);
    EXPECT_EQ(fromPolygon.Width(), 0.0);
}

TEST(KtDbPolyModel, ArraysAlwaysMatchTheCount)
{
    std::vector<KtGePoint3d> pts{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    // The bulge keeps the records alive, so that there is an array for the header below to drop.
    std::vector<KtGeVertex> v{KtGeVertex(0.0, 0.0, 0.5, 0), KtGeVertex(), KtGeVertex()};
    KtDbPoly poly;
    SetFrom(poly, pts, 0, v);
    ASSERT_TRUE(poly.HasVertexData());

    // A header without points and with another count keeps the points and
    // their own count; without vertex data the old records go.
    KtGePoly header;
    // Had the poly taken over this count, loops up to VertexCount would run past its three points.
    header.m_count = 50;
    header.m_flags = KtDbPoly::kClosed;
    ASSERT_EQ(poly.SetPOLY(header), KT_STATUS_OK);
    EXPECT_EQ(poly.VertexCount(), 3u);
    EXPECT_EQ(poly.Points()[2], KtGePoint3d(1, 1, 0));
    EXPECT_FALSE(poly.HasVertexData());
    KtGePoint3d* points = nullptr;
    KtGeVertex* vertices = nullptr;
    poly.GetPolyArrays(points, vertices);
    EXPECT_EQ(vertices, nullptr);
    // The header's flags do take effect, even though its count does not.
    EXPECT_TRUE(poly.IsClosed());

    // The flag alone cannot bring an array back.
    poly.SetPolyFlags(KtDbPoly::kHasVertexData | KtDbPoly::kClosed);
    EXPECT_FALSE(poly.HasVertexData());
    EXPECT_EQ(poly.PolyFlags(), KtDbPoly::kClosed);
}

TEST(KtDbPolyModel, GetPolyCopiesIntoTheCallersBuffers)
{
    std::vector<KtGePoint3d> pts{{0, 0, 0}, {3, 0, 0}, {3, 2, 0}};
    KtDbPoly poly;
    SetFrom(poly, pts, KtDbPoly::kClosed, {}, 0.75);
    poly.setNormal(AcGeVector3d(0, 0, -1));
    std::vector<KtGePoint3d> outPoints(3);
    // The records start out non-zero, so the zeros checked below can only have been written by
    // GetPOLY.
    std::vector<KtGeVertex> outVertices(3, KtGeVertex(1.0, 1.0, 1.0, 7));
    KtGePoly out;
    out.m_points = outPoints.data();
    out.m_vertices = outVertices.data();
    // On the way in the count is the room in the buffers; on the way out it is the number of
    // vertices.
    out.m_count = 3;
    ASSERT_TRUE(poly.GetPOLY(out));
    EXPECT_EQ(out.m_count, 3u);
    // The vertex buffer is filled with zeros, yet the flags do not claim vertex data, because the
    // poly has none.
    EXPECT_EQ(out.m_flags, KtDbPoly::kClosed);
    EXPECT_EQ(out.m_width, 0.75);
    EXPECT_EQ(out.bulgeNormal(), AcGeVector3d(0, 0, -1));
    EXPECT_EQ(outPoints[1], KtGePoint3d(3, 0, 0));
    EXPECT_NE(out.m_points, poly.Points()) << "copied, not borrowed";
    for (const KtGeVertex& v : outVertices)
        EXPECT_TRUE(v.flags == 0 && v.bulge == 0.0 && v.startWidth == 0.0) << "zeros without vertex data";

    KtGePoly borrowed;
    // GetPolyPtr lends the poly's own array. The pointer holds only as long as the poly lives and
    // keeps that array, and the caller must not free it.
    poly.GetPolyPtr(borrowed);
    EXPECT_EQ(borrowed.m_points, poly.Points());

    KtGePolygon polygon;
    poly.Get(polygon);
    EXPECT_EQ(polygon.NumberPoints(), 3u);
    EXPECT_EQ(polygon.BulgeNormal(), AcGeVector3d(0, 0, -1));
}

// A poly longer than the work buffers (4096 vertices and the one after, as
// MaxVertices makes them): copying it whole would run past their end.
TEST(KtDbPolyModel, GetPolyRefusesBuffersTooSmallForThePoly)
{
    constexpr std::uint32_t kRoom = 4096 + 1;
    // 4146 vertices against room for 4097: 49 too many.
    constexpr std::uint32_t kCount = 4096 + 50;
    std::vector<KtGePoint3d> pts;
    std::vector<KtGeVertex> vtx;
    for (std::uint32_t i = 0; i < kCount; ++i) {
        // The y values repeat every 7 points and the bulges every 3, so a copy shifted by one
        // place does not match.
        pts.emplace_back(double(i), double(i % 7), 0.0);
        // The widths of 0.5 make sure that the records are kept.
        vtx.emplace_back(0.5, 0.5, 0.1 * double(i % 3), 0u);
    }
    KtDbPoly poly;
    ASSERT_EQ(SetFrom(poly, pts, 0, vtx), KT_STATUS_OK);
    ASSERT_EQ(poly.VertexCount(), kCount);

    const KtGePoint3d mark(-1, -1, -1);
    // One buffer that is too small is enough for a refusal, even when the other is null.
    struct {
        const char* name;
        bool points;
        bool vertices;
    } cases[] = {{"both buffers", true, true}, {"points only", true, false}, {"vertices only", false, true}};
    for (const auto& c : cases) {
        std::vector<KtGePoint3d> outPoints(kRoom, mark);
        std::vector<KtGeVertex> outVertices(kRoom, KtGeVertex(9.0, 9.0, 0.0, 1));
        KtGePoly out;
        out.m_points = c.points ? outPoints.data() : nullptr;
        out.m_vertices = c.vertices ? outVertices.data() : nullptr;
        out.m_count = kRoom;
        // The poly itself is open, so a refusal that had already written the flags would show up
        // as a lost kClosed.
        out.m_flags = KtGePoly::kClosed;
        EXPECT_FALSE(poly.GetPOLY(out)) << c.name;
        EXPECT_EQ(out.m_count, kRoom) << c.name << ": the record as it was";
        EXPECT_EQ(out.m_flags, KtGePoly::kClosed) << c.name;
        // The room has to be checked before anything is copied: not even the first element may
        // change.
        EXPECT_EQ(outPoints.front(), mark) << c.name;
        EXPECT_EQ(outVertices.front().startWidth, 9.0) << c.name;

        // Buffers for every vertex take the whole poly.
        outPoints.assign(kCount, mark);
        outVertices.assign(kCount, KtGeVertex());
        out.m_points = c.points ? outPoints.data() : nullptr;
        out.m_vertices = c.vertices ? outVertices.data() : nullptr;
        out.m_count = kCount;
        ASSERT_TRUE(poly.GetPOLY(out)) << c.name;
        EXPECT_EQ(out.m_count, kCount) << c.name;
        for (std::uint32_t i = 0; i < kCount; ++i) {
            if (c.points) {
                // ASSERT stops at the first wrong element, where EXPECT could print thousands of
                // failures.
                ASSERT_EQ(outPoints[i], pts[i]) << c.name << " " << i;
            }
            if (c.vertices) {
                ASSERT_EQ(outVertices[i].bulge, vtx[i].bulge) << c.name << " " << i;
            }
        }
    }

    // A record without buffers still borrows, whatever its count says.
    KtGePoly borrowed;
    // With both buffers null GetPOLY copies nothing, so there is no room to check; it hands out
    // the poly's own array and overwrites the count.
    ASSERT_TRUE(poly.GetPOLY(borrowed));
    EXPECT_EQ(borrowed.m_points, poly.Points());
    EXPECT_EQ(borrowed.m_count, kCount);
}

// Clockwise against the sign of areas worked out by hand.
TEST(KtDbPolyModel, ClockwiseFollowsTheSignOfTheArea)
{
    // The sign comes from the area between the chords plus the area each arc adds or takes away,
    // where a positive bulge adds. An open outline is never clockwise here, though its points are
    // those of the clockwise square.
    struct {
        const char* what;
        std::vector<KtGePoint3d> points;
        std::vector<double> bulges; // empty: no vertex data
        std::uint32_t flags;
        bool clockwise;
    } cases[] = {
        {"counter-clockwise square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {}, KtDbPoly::kClosed, false},
        {"clockwise square", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {}, KtDbPoly::kClosed, true},
        {"open clockwise outline", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {}, 0, false},
        // Two points and two half circles: the whole area is the circle's, pi.
        {"circle left about", {{0, 0, 0}, {2, 0, 0}}, {1.0, 1.0}, KtDbPoly::kClosed, false},
        {"circle right about", {{0, 0, 0}, {2, 0, 0}}, {-1.0, -1.0}, KtDbPoly::kClosed, true},
        // A clockwise 1 x 0.1 strip (area -0.1) whose bottom edge, walked
        // leftwards, bows up through the top by a half circle of radius 0.5
        // turning left: + pi/8 makes the sum positive.
        {"clockwise strip bowed through", {{0, 0, 0}, {0, 0.1, 0}, {1, 0.1, 0}, {1, 0, 0}},
         {0.0, 0.0, 0.0, 1.0}, KtDbPoly::kClosed, false},
        // A counter-clockwise 1 x 0.1 strip (area 0.1) whose long bottom edge
        // bows inwards past the top by a half circle of radius 0.5, taking
        // pi/8 away: 0.1 - 0.39 < 0.
        {"strip bowed through", {{0, 0, 0}, {1, 0, 0}, {1, 0.1, 0}, {0, 0.1, 0}}, {-1.0, 0.0, 0.0, 0.0},
         KtDbPoly::kClosed, true},
    };
    for (auto& c : cases) {
        KtDbPoly poly;
        // Without bulges the list stays empty, and the poly is built without records.
        std::vector<KtGeVertex> v;
        for (double b : c.bulges)
            v.emplace_back(0.0, 0.0, b, 0);
        SetFrom(poly, c.points, c.flags, v);
        EXPECT_EQ(poly.isClockwise(), c.clockwise) << c.what;
    }
}

TEST(KtDbPolyModel, HoleLoopsCloseOnTheirOwnStart)
{
    // A counter-clockwise outer square of side 4 (area 16) with a clockwise
    // hole of side 3 (area -9): 7, counter-clockwise. Were the hole closed
    // back to the outline's start the sum would change sign.
    std::vector<KtGePoint3d> pts{{0, 0, 0},   {4, 0, 0},   {4, 4, 0},   {0, 4, 0},
                                 {0.5, 0.5, 0}, {0.5, 3.5, 0}, {3.5, 3.5, 0}, {3.5, 0.5, 0}};
    std::vector<KtGeVertex> v(8);
    // This header is the only thing that separates the two squares; without it the eight points
    // would be one outline.
    v[4].flags = KtGeVertex::kLoopHeader;
    KtDbPoly poly;
    SetFrom(poly, pts, KtDbPoly::kClosed, v);
    EXPECT_FALSE(poly.isClockwise());
    // The outer square clockwise, the hole now counter-clockwise: -7.
    std::vector<KtGePoint3d> flipped{{0, 0, 0},   {0, 4, 0},   {4, 4, 0},   {4, 0, 0},
                                     {0.5, 0.5, 0}, {3.5, 0.5, 0}, {3.5, 3.5, 0}, {0.5, 3.5, 0}};
    KtDbPoly other;
    // The same records serve again, because the hole starts at index 4 here too.
    SetFrom(other, flipped, KtDbPoly::kClosed, v);
    EXPECT_TRUE(other.isClockwise());
}

TEST(KtDbPolyModel, EdgesAndWidthsOfTheVertexRecords)
{
    std::vector<KtGePoint3d> pts{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}};
    std::vector<KtGeVertex> v(6);
    v[1].bulge = 0.5;
    v[3].flags = KtGeVertex::kLoopHeader;
    KtDbPoly poly;
    SetFrom(poly, pts, KtDbPoly::kClosed, v);
    poly.HideHoleEdges();
    // The one hole starts at vertex 3 and runs to the end, so the outline's vertices 0 to 2 must
    // stay visible.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(poly.Vertices()[i].isHidden(), i >= 3) << i;
    poly.HideAllEdges();
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(poly.Vertices()[i].isHidden()) << i;
    // The records still have their initial widths, all equal, which counts as constant.
    EXPECT_TRUE(poly.IsConstantWC());
    poly.SetWidth(0.3);
    EXPECT_EQ(poly.Width(), 0.3);
    // SetWidth changes the poly's own width and both ends of each record. If the records kept
    // their old values, the two would contradict each other.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(poly.Vertices()[i].startWidth == 0.3 && poly.Vertices()[i].endWidth == 0.3) << i;
    EXPECT_TRUE(poly.IsConstantWC());

    KtDbPoly plain;
    SetFrom(plain, pts, KtDbPoly::kClosed);
    // Hiding is a flag in the vertex records. A poly without them has nowhere to put it, and the
    // call must not create any.
    plain.HideAllEdges();
    EXPECT_FALSE(plain.HasVertexData()) << "nothing to hide without vertex data";
    // The points are the same as above, but holes are known by their headers alone.
    EXPECT_EQ(plain.NumberHoles(), 0);
}

TEST(KtDbPolyModel, ThreeDimensionalWhenAnythingLeavesThePlane)
{
    // Each row moves one quantity at a time, so z, thickness or normal is enough by itself to make
    // the poly 3D. Around the limit of 1e-6, 5e-7 still counts as flat and 1e-5 does not.
    struct {
        const char* what;
        double z;
        double thickness;
        AcGeVector3d normal;
        bool is3d;
    } cases[] = {
        {"flat", 0.0, 0.0, AcGeVector3d::kZAxis, false},
        {"z below 1e-6", 5e-7, 0.0, AcGeVector3d::kZAxis, false},
        {"z", 1e-5, 0.0, AcGeVector3d::kZAxis, true},
        {"thickness below 1e-6", 0.0, -5e-7, AcGeVector3d::kZAxis, false},
        {"thickness", 0.0, 2.0, AcGeVector3d::kZAxis, true},
        {"tilted normal", 0.0, 0.0, AcGeVector3d(0, 1, 0), true},
    };
    for (const auto& c : cases) {
        std::vector<KtGePoint3d> pts{{0, 0, 0}, {1, 0, c.z}};
        KtDbPoly poly;
        SetFrom(poly, pts, 0);
        poly.setThickness(c.thickness);
        poly.setNormal(c.normal);
        EXPECT_EQ(poly.Is3D(), c.is3d) << c.what;
    }
}

TEST(KtDbPolyModel, CopiesOwnTheirArrays)
{
    std::vector<KtGePoint3d> pts{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    std::vector<KtGeVertex> v{KtGeVertex(0.0, 0.0, 0.5, 0), KtGeVertex(), KtGeVertex()};
    KtDbPoly poly;
    SetFrom(poly, pts, KtDbPoly::kClosed | KtDbPoly::kCacheMark, v, 0.2);
    poly.setThickness(1.5);
    poly.setCurrentSeg(1);
    std::unique_ptr<KtDbEntity> copy = poly.Copy();
    // Copy returns the base type, so the cast also checks that the copy is really a polyline.
    auto* p = dynamic_cast<KtDbPoly*>(copy.get());
    ASSERT_TRUE(p);
    // With shared arrays a change to one poly would show in the other, and an array freed by one
    // would leave the other with a dangling pointer.
    EXPECT_NE(p->Points(), poly.Points());
    EXPECT_NE(p->Vertices(), poly.Vertices());
    EXPECT_EQ(p->Points()[2], KtGePoint3d(1, 1, 0));
    EXPECT_EQ(p->Vertices()[0].bulge, 0.5);
    EXPECT_EQ(p->thickness(), 1.5);
    EXPECT_EQ(p->Width(), 0.2);
    EXPECT_EQ(p->currentSeg(), 1);
    EXPECT_EQ(p->PolyFlags() & KtDbPoly::kCacheMark, 0u) << "copies start with empty caches";

    KtDbPoly assigned;
    // The target already holds two points and no records, so the assignment has to replace its
    // arrays, count and flags together.
    std::vector<KtGePoint3d> other{{5, 5, 5}, {6, 6, 6}};
    SetFrom(assigned, other, 0);
    assigned = poly;
    EXPECT_EQ(assigned.VertexCount(), 3u);
    EXPECT_TRUE(assigned.HasVertexData());
    EXPECT_EQ(assigned.PolyType(), 2);
}

TEST(KtDbPolyModel, ClearCacheDropsTheCacheBits)
{
    std::vector<KtGePoint3d> pts{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    KtDbPoly poly;
    SetFrom(poly, pts, KtDbPoly::kClosed | KtDbPoly::kHedronFailed | KtDbPoly::kCacheMark);
    EXPECT_EQ(poly.PolyFlags(), KtDbPoly::kClosed) << "SetPOLY ends in ClearCache";
    EXPECT_TRUE(poly.isPlanar());
    // Three points always lie in one plane, but the fourth, at z = 3, leaves it. An answer
    // remembered from the three points would be true and wrong here.
    std::vector<KtGePoint3d> bent{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 3}};
    SetFrom(poly, bent, KtDbPoly::kClosed);
    EXPECT_FALSE(poly.isPlanar()) << "the planarity cache follows the points";
}

} // namespace

#include "core/entities/KtDbEntityAids.h"
#include "tests/support/entities/KtFakeDrawing.h"

namespace {

class Host3d : public KtEntityAidsHost {
public:
    bool Is3D() override { return is3d; }
    KtDbDrawing* ActiveDrawing() override { return drawing; }
    bool is3d = true;
    // Not owned: the test sets it to a drawing of its own, which must live as long as this host is
    // in use.
    KtDbDrawing* drawing = nullptr;
};

// A 3D program fills a solid poly in its pen's colour: colour 12 is palette
// row 252 (colours 8 to 15 are the rows 248 to 255).
TEST(KtDbPolyModel, SolidFillTakesThePenColourInA3DProgram)
{
    KtFakeDrawing dwg;
    dwg.pens.push_back({12, 0, 0});
    Host3d host;
    host.drawing = &dwg;
    // The call returns the host that was set before. It has to be put back at the end, since host
    // and dwg are locals and a later test would otherwise reach them after they are gone.
    KtEntityAidsHost* before = KtSetEntityAidsHost(&host);
    // Colour 12 is the fifth of the colours from 8, so its row is 248 + 4 = 252. Just the first
    // case, method 1 in a 3D program, replaces the index; the other two keep the 3 set below.
    struct {
        bool is3d;
        std::int32_t method;
        std::int32_t index;
    } cases[] = {{true, 1, 252}, {false, 1, 3}, {true, 2, 3}};
    for (const auto& c : cases) {
        host.is3d = c.is3d;
        KtDbPoly poly;
        KtProperty property;
        property.SetPen(1);
        property.SetPattern(c.method, 3);
        poly.SetProperty(property);
        std::int32_t method = 0, index = 0;
        poly.Pattern(method, index);
        EXPECT_EQ(method, c.method);
        EXPECT_EQ(index, c.index) << c.is3d << " " << c.method;
        // The material depends on the host alone, so it is there for method 2 as well, although
        // that fill keeps its own index.
        EXPECT_EQ(poly.HasMaterial(), c.is3d ? 1 : 0);
    }
    KtSetEntityAidsHost(before);
}

// Which commands may pick a polyline, by its kind: open (flags 0, type 4),
// closed (0x1, type 6), regular (0x101, type 5), closed spline (0x9, type 7)
// and open fitted curve (0x10, type 7).
TEST(KtDbPolySelection, CommandsThatMayPickEachKind)
{
    const std::uint32_t kinds[5] = {0x0, 0x1, 0x101, 0x9, 0x10};
    // The five results stand in the order of kinds. Some rows split on one property: 195 takes
    // just the plain open poly, 1648 the two open kinds, 1647 the three closed ones, and 67
    // whatever is neither spline nor fitted.
    struct {
        std::int32_t command;
        int expected[5];
    } cases[] = {
        {20, {1, 1, 1, 1, 1}},   {188, {1, 1, 1, 1, 1}},  {257, {1, 1, 1, 1, 1}},  {419, {1, 1, 1, 1, 1}},
        {1649, {1, 1, 1, 1, 1}}, {67, {1, 1, 1, 0, 0}},   {178, {1, 1, 1, 0, 0}},  {184, {1, 1, 1, 0, 0}},
        {221, {1, 1, 1, 0, 0}},  {222, {1, 1, 1, 0, 0}},  {223, {1, 1, 1, 0, 0}},  {260, {1, 1, 1, 0, 0}},
        {263, {1, 1, 1, 0, 0}},  {420, {1, 1, 1, 0, 0}},  {424, {1, 1, 1, 0, 0}},  {468, {1, 1, 1, 0, 0}},
        {598, {1, 1, 1, 0, 0}},  {1609, {1, 1, 1, 0, 0}}, {185, {0, 1, 1, 0, 0}},  {187, {0, 1, 1, 0, 0}},
        {195, {1, 0, 0, 0, 0}},  {1647, {0, 1, 1, 1, 0}}, {1650, {0, 1, 1, 1, 0}}, {1648, {1, 0, 0, 0, 1}},
        {1611, {0, 0, 0, 0, 0}}, {216, {0, 0, 0, 0, 0}},  {264, {0, 0, 0, 0, 0}},  {427, {0, 0, 0, 0, 0}},
        {101, {1, 1, 1, 1, 1}},
        {179, {1, 1, 1, 0, 0}},  {180, {1, 1, 1, 0, 0}},  {181, {1, 1, 1, 0, 0}},  {182, {1, 1, 1, 0, 0}},
        {183, {1, 1, 1, 0, 0}},  {186, {0, 1, 1, 0, 0}},  {196, {1, 1, 1, 0, 0}},  {197, {1, 1, 1, 0, 0}},
        {213, {1, 1, 1, 0, 0}},  {238, {1, 1, 1, 0, 0}},  {426, {1, 1, 1, 0, 0}},  {1646, {1, 1, 1, 1, 1}},
        {21, {1, 1, 1, 1, 1}},   {189, {1, 1, 1, 1, 1}},  {256, {1, 1, 1, 1, 1}},  {258, {1, 1, 1, 1, 1}},
        {259, {1, 1, 1, 1, 1}},  {418, {1, 1, 1, 1, 1}},  {68, {1, 1, 1, 0, 0}},   {214, {1, 1, 1, 0, 0}},
        {237, {1, 1, 1, 0, 0}},  {261, {1, 1, 1, 0, 0}},  {262, {1, 1, 1, 0, 0}},  {422, {1, 1, 1, 0, 0}},
        {423, {1, 1, 1, 0, 0}},  {425, {1, 1, 1, 0, 0}},  {597, {1, 1, 1, 0, 0}},  {177, {0, 0, 0, 0, 0}},
        {198, {0, 0, 0, 0, 0}},  {1733, {0, 0, 0, 0, 0}},
    };
    for (int k = 0; k < 5; ++k) {
        KtDbPoly poly;
        std::vector<KtGePoint3d> pts{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
        // The points are the same for each kind, so the flags alone make the difference.
        SetFrom(poly, pts, kinds[k]);
        for (const auto& c : cases)
            EXPECT_EQ(poly.IsSelectable(c.command, 0), c.expected[k])
                << "command " << c.command << ", flags 0x" << std::hex << kinds[k];
        // Set after the table has been checked, since thickness changes the answer: 1611 picks
        // none of the five kinds while they are flat, and each of them once it is thick.
        poly.setThickness(2.5);
        EXPECT_EQ(poly.IsSelectable(1611, 0), 1) << "a thick polyline, flags 0x" << std::hex << kinds[k];
    }
}

} // namespace
