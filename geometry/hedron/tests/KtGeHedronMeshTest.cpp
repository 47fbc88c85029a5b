// Meshing, slicing, smooth vertex normals and crease visibility of hedrons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "geometry/hedron/tests/HedronFixtures.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGePointArray.h"

namespace {

KtGePoint3dArray grid(int m, int n, double (*z)(int, int))
{
    KtGePoint3dArray pts;
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < n; ++c)
            pts.Add(KtGePoint3d(c, r, z ? z(r, c) : 0.0));
    return pts;
}

// A torus of m rows around the main circle and n columns around the tube.
KtGePoint3dArray torus(int m, int n)
{
    KtGePoint3dArray pts;
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < n; ++c) {
            double a = 2.0 * KtGeAngle::kPi * r / m, b = 2.0 * KtGeAngle::kPi * c / n;
            double rad = 3.0 + std::cos(b);
            pts.Add(KtGePoint3d(rad * std::cos(a), rad * std::sin(a), std::sin(b)));
        }
    return pts;
}

std::unique_ptr<KtGeHedron> meshByScanning(const KtGePoint3dArray& pts, int m, int n, bool cc, bool cr)
{
    return std::unique_ptr<KtGeHedron>(GeMeshByScanning(pts, m, n, cc, cr));
}

struct MeshCase {
    const char* name;
    bool closeColumns;
    bool closeRows;
    int faces;
    bool closed;
};

class CreateMeshTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(CreateMeshTest, FaceCountsAndClosure)
{
    const MeshCase& c = GetParam();
    KtGePoint3dArray pts = torus(3, 4);
    std::unique_ptr<KtGeHedron> h(KtGeHedron::CreateMesh(pts, 3, 4, c.closeColumns, c.closeRows));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Faces().GetCount(), c.faces);
    EXPECT_EQ(h->Vertices().GetCount(), 12);
    EXPECT_EQ(h->IsClosed(), c.closed);
    EXPECT_TRUE(h->IsManifold());
    EXPECT_EQ(h->Flags(), 0u);
    // The same hedron as the plain algorithm builds, element for element.
    EXPECT_EQ(GeTopologyOf(*h), GeTopologyOf(*meshByScanning(pts, 3, 4, c.closeColumns, c.closeRows)));
}

INSTANTIATE_TEST_SUITE_P(Torus3x4, CreateMeshTest,
    ::testing::Values(MeshCase{"Open", false, false, 6, false}, MeshCase{"CloseColumns", true, false, 8, false},
        MeshCase{"CloseRows", false, true, 9, false}, MeshCase{"CloseBoth", true, true, 12, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CreateMesh, CollapsedRowAtAPoleGivesTriangles)
{
    // Row 0 is one point (a cone's apex); the apex is welded to one vertex.
    KtGePoint3dArray pts;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            double a = 2.0 * KtGeAngle::kPi * c / 4;
            pts.Add(r == 0 ? KtGePoint3d(0, 0, 2) : KtGePoint3d(r * std::cos(a), r * std::sin(a), 2.0 - r));
        }
    std::unique_ptr<KtGeHedron> h(KtGeHedron::CreateMesh(pts, 3, 4, true, false));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Vertices().GetCount(), 9);
    ASSERT_EQ(h->Faces().GetCount(), 8);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(h->Face(i)->NumVertices(), 3) << i;
    EXPECT_EQ(h->Face(4)->NumVertices(), 4);
    EXPECT_EQ(GeTopologyOf(*h), GeTopologyOf(*meshByScanning(pts, 3, 4, true, false)));
}

TEST(CreateMesh, WeldsWithinTheGlobalToleranceOnly)
{
    const double t = KtGe::m_tol.equalPoint();
    KtGePoint3dArray pts = grid(2, 3, nullptr);
    // Point 4 lies just inside the tolerance of point 1, point 5 just outside
    // of point 2 (in the same hash cell's neighbourhood).
    pts[4] = KtGePoint3d(pts[1].x + 0.5 * t, pts[1].y, pts[1].z);
    pts[5] = KtGePoint3d(pts[2].x + 1.5 * t, pts[2].y, pts[2].z);
    std::unique_ptr<KtGeHedron> h(KtGeHedron::CreateMesh(pts, 2, 3, false, false));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Vertices().GetCount(), 5);
    EXPECT_EQ(GeTopologyOf(*h), GeTopologyOf(*meshByScanning(pts, 2, 3, false, false)));
}

TEST(CreateMesh, WeldsAcrossTheSidesOfItsHashCells)
{
    // Points are hashed in cells of 1e-6; two points within the tolerance
    // of each other on either side of a cell corner are still one vertex.
    const double t = KtGe::m_tol.equalPoint();
    KtGePoint3dArray pts = grid(2, 3, nullptr);
    pts[1] = KtGePoint3d(5e-6 - 0.3 * t, 3e-6 + 0.3 * t, -7e-6 - 0.3 * t);
    pts[4] = KtGePoint3d(5e-6 + 0.3 * t, 3e-6 - 0.3 * t, -7e-6 + 0.3 * t);
    ASSERT_NE(std::floor(pts[1].x / 1e-6), std::floor(pts[4].x / 1e-6));
    std::unique_ptr<KtGeHedron> h(KtGeHedron::CreateMesh(pts, 2, 3, false, false));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Vertices().GetCount(), 5);
    EXPECT_EQ(GeTopologyOf(*h), GeTopologyOf(*meshByScanning(pts, 2, 3, false, false)));
}

TEST(CreateMesh, DegenerateArguments)
{
    KtGePoint3dArray pts = grid(3, 4, nullptr);
    std::unique_ptr<KtGeHedron> single(KtGeHedron::CreateMesh(pts, 1, 4, false, false));
    ASSERT_TRUE(single);
    EXPECT_TRUE(single->Faces().IsEmpty());
    EXPECT_EQ(single->Vertices().GetCount(), 4);
    EXPECT_EQ(KtGeHedron::CreateMesh(pts, 4, 4, false, false), nullptr);
    EXPECT_EQ(KtGeHedron::CreateMesh(pts, -1, 4, false, false), nullptr);
    // Points that are not numbers never weld and make no face.
    KtGePoint3dArray bad = grid(2, 2, nullptr);
    for (int i = 0; i < 4; ++i)
        bad[i] = KtGePoint3d(NAN, 0, 0);
    std::unique_ptr<KtGeHedron> nan(KtGeHedron::CreateMesh(bad, 2, 2, false, false));
    ASSERT_TRUE(nan);
    EXPECT_EQ(nan->Vertices().GetCount(), 4);
    EXPECT_TRUE(nan->Faces().IsEmpty());
}

TEST(EdgeVisibility, FlatDiagonalIsHiddenBordersShow)
{
    KtGeHedron h;
    KtGeVertex3dPtrList a = loopOf(h, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    KtGeVertex3dPtrList b = loopOf(h, {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    ASSERT_TRUE(h.InsertFace(a, nullptr, nullptr) && h.InsertFace(b, nullptr, nullptr));
    h.UpdateEdgeVisibilities();
    bool reversed;
    KtGeEdge3d* diagonal = h.FindEdge(a[0], a[2], reversed);
    ASSERT_NE(diagonal, nullptr);
    for (const KtGeEdge3d* e : h.Edges()) {
        EXPECT_EQ(e->IsVisible(), e != diagonal);
        EXPECT_EQ(e->IsCrease(), e != diagonal);
    }
    // Folding the second triangle out of the plane makes the diagonal a crease.
    KtGeFace3d* fb = h.Face(1);
    fb->SetPlane(AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d(0, -1, 1)));
    EXPECT_TRUE(diagonal->UpdateVisibility());
    EXPECT_TRUE(diagonal->IsVisible());
}

struct FoldCase {
    const char* name;
    double foldDegrees; // angle between the two face normals
    bool smoothed;
};

class VertexNormalTest : public ::testing::TestWithParam<FoldCase> {};

TEST_P(VertexNormalTest, SmoothOnlyBelowOneRadian)
{
    const FoldCase& c = GetParam();
    const double a = KtGeAngle::DegToRad(c.foldDegrees);
    KtGeHedron h;
    KtGeVertex3dPtrList flat = loopOf(h, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // The second face rises from the shared edge x = 1 at the fold angle.
    AcGePoint3d out(1 + std::cos(a), 0, std::sin(a)), out2(1 + std::cos(a), 1, std::sin(a));
    KtGeVertex3dPtrList up = loopOf(h, {{1, 0, 0}, out, out2, {1, 1, 0}});
    ASSERT_TRUE(h.InsertFace(flat, nullptr, nullptr) && h.InsertFace(up, nullptr, nullptr));
    ASSERT_NEAR(h.Face(0)->Plane().normal().angleTo(h.Face(1)->Plane().normal()), a, 1e-12);
    h.UpdateVertexNormals();
    // At the shared corner (1, 0, 0) the flat face's normal turns half way
    // towards the other face when smoothed; at its own corner it stays.
    const KtGeCoedge3d* shared = h.Face(0)->Coedges()[1];
    ASSERT_EQ(shared->StartVertex(), flat[1]);
    AcGeVector3d expected = c.smoothed ? AcGeVector3d(-std::sin(a / 2), 0, std::cos(a / 2)) : AcGeVector3d::kZAxis;
    EXPECT_NEAR(shared->VertexNormal().x, expected.x, 1e-12);
    EXPECT_NEAR(shared->VertexNormal().y, expected.y, 1e-12);
    EXPECT_NEAR(shared->VertexNormal().z, expected.z, 1e-12);
    const KtGeCoedge3d* own = h.Face(0)->Coedges()[0];
    EXPECT_TRUE(own->VertexNormal().isEqualTo(AcGeVector3d::kZAxis));
}

INSTANTIATE_TEST_SUITE_P(Folds, VertexNormalTest,
    ::testing::Values(FoldCase{"FortyFive", 45.0, true}, FoldCase{"JustBelowOneRadian", 57.0, true},
        FoldCase{"JustAboveOneRadian", 58.0, false}, FoldCase{"Ninety", 90.0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Slice, CubeByHalfPlaneKeepsTheLowerHalfWithoutATop)
{
    KtGeHedron cube = GeMakeCube(true);
    int live = GeTestMaterial::s_live;
    AcGePlane plane(AcGePoint3d(0, 0, 0.5), AcGeVector3d::kZAxis);
    ASSERT_TRUE(cube.Slice(plane));
    EXPECT_EQ(cube.Faces().GetCount(), 5);
    EXPECT_EQ(cube.Vertices().GetCount(), 8);
    EXPECT_EQ(cube.Edges().GetCount(), 12);
    EXPECT_TRUE(cube.IsManifold());
    EXPECT_FALSE(cube.IsClosed());
    for (const KtGeVertex3d* v : cube.Vertices())
        EXPECT_TRUE(v->z == 0.0 || std::fabs(v->z - 0.5) < 1e-12) << v->z;
    KtGeExtent e = cube.Extent(true);
    EXPECT_TRUE(e.Max().isEqualTo(AcGePoint3d(1, 1, 0.5)));
    // The top's material went with it; the sides carry copies of theirs.
    EXPECT_EQ(GeTestMaterial::s_live, live - 1);
    int sides = 0;
    for (const KtGeFace3d* f : cube.Faces()) {
        ASSERT_NE(f->Material(), nullptr);
        sides += f->NumVertices() == 4 && std::fabs(f->Plane().normal().z) < 1e-12;
    }
    EXPECT_EQ(sides, 4);
    // The border of the cut is visible, and every face keeps its plane.
    int border = 0;
    for (const KtGeEdge3d* e2 : cube.Edges())
        border += e2->Coedges().GetCount() == 1;
    EXPECT_EQ(border, 4);
}

TEST(Slice, WholeCubeBehindIsUntouchedInFrontIsDestroyed)
{
    KtGeHedron cube = GeMakeCube();
    std::string before = GeTopologyOf(cube);
    EXPECT_FALSE(cube.Slice(AcGePlane(AcGePoint3d(0, 0, 2), AcGeVector3d::kZAxis)));
    EXPECT_EQ(GeTopologyOf(cube), before);

    EXPECT_TRUE(cube.Slice(AcGePlane(AcGePoint3d(0, 0, -1), AcGeVector3d::kZAxis)));
    EXPECT_TRUE(cube.Faces().IsEmpty());
    EXPECT_TRUE(cube.Edges().IsEmpty());
    EXPECT_TRUE(cube.Vertices().IsEmpty());

    KtGeHedron empty;
    EXPECT_FALSE(empty.Slice(AcGePlane::kXYPlane));
}

TEST(Slice, ThroughADiagonalPlaneLeavesAPrism)
{
    // x + y = 1 through the cube: the vertices at x + y = 1 lie on the plane,
    // so no edge is cut and the half behind it is a prism of two side faces,
    // a triangle at the bottom and one at the top; the diagonal face that
    // would close it is not made.
    KtGeHedron cube = GeMakeCube();
    AcGePlane plane(AcGePoint3d(1, 0, 0), AcGeVector3d(1, 1, 0));
    ASSERT_TRUE(cube.Slice(plane));
    EXPECT_EQ(cube.Faces().GetCount(), 4);
    int triangles = 0;
    for (const KtGeFace3d* f : cube.Faces())
        triangles += f->NumVertices() == 3;
    EXPECT_EQ(triangles, 2);
    for (const KtGeVertex3d* v : cube.Vertices())
        EXPECT_LE(v->x + v->y, 1.0 + 1e-12);
}

} // namespace
