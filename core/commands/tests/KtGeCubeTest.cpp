// The box around a selection: its corners and dimensions, which faces and
// edges each view sees, what it draws, the face under a point and where its
// corner, edge and rotation handles sit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/commands/KtGeCube.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

// Records the lines and strips the cube draws.
class RecordingDC : public KtDC {
public:
    void DrawLine(const KtGePoint3d& a, const KtGePoint3d& b, unsigned) override { lines.push_back({a, b}); }
    void LineStripBegin(const KtGePoint3d& p, int, unsigned) override { strip.assign(1, p); }
    void LineStripPoint(const KtGePoint3d& p, unsigned) override { strip.push_back(p); }
    void LineStripEnd(unsigned) override { ++strips; }
    void SetPen(int32_t, int, int) override {}
    std::vector<std::pair<KtGePoint3d, KtGePoint3d>> lines;
    std::vector<KtGePoint3d> strip;
    int strips = 0;
};

bool Near(const KtGePoint3d& a, const KtGePoint3d& b) { return a.distanceTo(b) < 1e-9; }
bool Near(const AcGeVector3d& a, const AcGeVector3d& b) { return (a - b).length() < 1e-9; }

class KtGeCubeTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtGeBox2d box(-20, -20, 20, 20);
        ASSERT_EQ(plan.SetView2d(CRect(0, 0, 200, 200), box, nullptr), 1);
        window.client = CRect(0, 0, 640, 480);
    }
    // A 3-D view from eye to target, parallel unless perspective.
    std::unique_ptr<KtView> View3d(const KtGePoint3d& eye, const KtGePoint3d& target, bool perspective = false)
    {
        auto view = std::make_unique<KtView>(nullptr, KtView::k3D, nullptr, nullptr, &window);
        view->SetView(eye, target);
        if (!perspective) {
            view->SetParallel();
            KtGeExtent all;
            all.set(AcGePoint3d(-40, -40, -40), AcGePoint3d(40, 40, 40));
            view->SetView(all, 1);
        }
        return view;
    }
    static KtGeExtent Box(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        KtGeExtent e;
        e.set(AcGePoint3d(x0, y0, z0), AcGePoint3d(x1, y1, z1));
        return e;
    }

    KtView plan{nullptr, 0, nullptr, nullptr, nullptr};
    FakeViewWindow window;
};

TEST_F(KtGeCubeTest, AFreshCubeIsTheUnitBoxInThreeDimensions)
{
    KtGeCube cube;
    EXPECT_EQ(cube.GetDimensions(), 3);
    EXPECT_TRUE(Near(cube.GetCenter(), KtGePoint3d(0.5, 0.5, 0.5)));
    const KtGeSize3d s = cube.GetSize();
    EXPECT_DOUBLE_EQ(s.x, 1);
    EXPECT_DOUBLE_EQ(s.y, 1);
    EXPECT_DOUBLE_EQ(s.z, 1);
    // Corners in the order of the box's vertices.
    const KtGePoint3d corners[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                    {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(Near(cube.Corner(i), corners[i])) << i;
}

TEST_F(KtGeCubeTest, FacePlanesFaceOutwards)
{
    KtGeCube cube;
    cube.Set(Box(0, 0, 0, 2, 3, 4), KtGeMatrix3d());
    const AcGeVector3d normals[6] = {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int f = 0; f < 6; ++f) {
        AcGePlane plane;
        ASSERT_EQ(cube.GetFacePlane(f, plane), 1);
        EXPECT_TRUE(Near(plane.normal(), normals[f])) << f;
    }
    // Outside 0..5: refused, the plane as it was.
    AcGePlane untouched(AcGePoint3d(7, 7, 7), AcGeVector3d(1, 0, 0));
    for (int bad : {6, -1}) {
        EXPECT_EQ(cube.GetFacePlane(bad, untouched), 0);
        EXPECT_TRUE(Near(untouched.normal(), AcGeVector3d(1, 0, 0)));
    }
}

TEST_F(KtGeCubeTest, DimensionsCountTheAxesWithExtent)
{
    const struct {
        KtGeExtent box;
        int dimensions;
        int flatFace;
    } cases[] = {
        {Box(1, 1, 1, 1, 1, 1), 0, KtGeCube::kNone}, {Box(0, 0, 0, 5, 0, 0), 1, KtGeCube::kNone},
        {Box(0, 0, 0, 5, 2, 0), 2, 2},               {Box(0, 0, 0, 0, 2, 3), 2, 0},
        {Box(0, 0, 0, 5, 0, 3), 2, 1},               {Box(0, 0, 0, 5, 2, 3), 3, KtGeCube::kNone},
    };
    for (const auto& c : cases) {
        KtGeCube cube;
        cube.Set(c.box, KtGeMatrix3d());
        EXPECT_EQ(cube.GetDimensions(), c.dimensions);
        if (c.dimensions >= 2) {
            EXPECT_EQ(cube.FlatFace(), c.flatFace) << c.dimensions;
        }
    }
}

TEST_F(KtGeCubeTest, ATurnedCubeKeepsItsSizeAlongItsOwnAxes)
{
    KtGeCube cube;
    const KtGeMatrix3d turn = AcGeMatrix3d::rotation(KtGeAngle::kPi / 6, AcGeVector3d::kZAxis, AcGePoint3d());
    cube.Set(Box(0, 0, 0, 4, 2, 0), turn);
    const KtGeSize3d s = cube.GetSize();
    EXPECT_NEAR(s.x, 4, 1e-12);
    EXPECT_NEAR(s.y, 2, 1e-12);
    EXPECT_TRUE(Near(cube.Corner(1), KtGePoint3d(4 * std::cos(KtGeAngle::kPi / 6), 4 * std::sin(KtGeAngle::kPi / 6), 0)));
}

TEST_F(KtGeCubeTest, AOneDimensionalCubeDrawsOneLineAlongItsAxis)
{
    const struct {
        KtGeExtent box;
        KtGePoint3d end;
    } cases[] = {{Box(0, 0, 0, 5, 0, 0), {5, 0, 0}}, {Box(0, 0, 0, 0, 5, 0), {0, 5, 0}}, {Box(0, 0, 0, 0, 0, 5), {0, 0, 5}}};
    for (const auto& c : cases) {
        KtGeCube cube;
        cube.Set(c.box, KtGeMatrix3d());
        RecordingDC dc;
        cube.Draw(&dc);
        ASSERT_EQ(dc.lines.size(), 1u);
        EXPECT_TRUE(Near(dc.lines[0].first, KtGePoint3d(0, 0, 0)));
        EXPECT_TRUE(Near(dc.lines[0].second, c.end));
    }
    KtGeCube point;
    point.Set(Box(1, 1, 1, 1, 1, 1), KtGeMatrix3d());
    RecordingDC dc;
    point.Draw(&dc);
    EXPECT_TRUE(dc.lines.empty());
}

TEST_F(KtGeCubeTest, APlanViewFlattensTheBoxUntilItIsSetAgain)
{
    KtGeCube cube;
    cube.Set(Box(0, 0, 0, 4, 2, 3), KtGeMatrix3d());
    cube.UpdateView(&plan);
    EXPECT_EQ(cube.GetDimensions(), 2);
    EXPECT_EQ(cube.FlatFace(), 2);
    EXPECT_EQ(cube.FrontFaces(), 1);
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(cube.IsFaceHidden(f), f == 2 ? 0 : 1) << f;
    for (int e = 0; e < 12; ++e)
        EXPECT_EQ(cube.EdgeCount(e), e < 4 ? 1 : 0) << e;
    // Drawn as the outline of the bottom face, corners 0 3 2 1 and back.
    RecordingDC dc;
    cube.Draw(&dc);
    EXPECT_EQ(dc.strips, 1);
    ASSERT_EQ(dc.strip.size(), 5u);
    const KtGePoint3d outline[5] = {{0, 0, 0}, {0, 2, 0}, {4, 2, 0}, {4, 0, 0}, {0, 0, 0}};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Near(dc.strip[size_t(i)], outline[i])) << i;
    cube.Set(Box(0, 0, 0, 4, 2, 3), KtGeMatrix3d());
    EXPECT_EQ(cube.GetDimensions(), 3);
}

TEST_F(KtGeCubeTest, AFlatBoxSeenObliquelyShowsOneFaceOutlined)
{
    KtGeCube cube;
    cube.Set(Box(0, 0, 0, 4, 2, 0), KtGeMatrix3d());
    auto view = View3d(KtGePoint3d(30, -40, 50), KtGePoint3d(2, 1, 0));
    cube.UpdateView(view.get());
    EXPECT_EQ(cube.FrontFaces(), 1);
    EXPECT_EQ(cube.IsFaceHidden(5), 0) << "the top side faces an eye above";
    RecordingDC dc;
    cube.Draw(&dc);
    EXPECT_EQ(dc.strips, 1);
    EXPECT_TRUE(dc.lines.empty());
}

TEST_F(KtGeCubeTest, ASolidBoxSeenFromACornerShowsThreeFacesAndItsSilhouette)
{
    KtGeCube cube;
    cube.Set(Box(0, 0, 0, 4, 2, 3), KtGeMatrix3d());
    auto view = View3d(KtGePoint3d(30, -40, 50), KtGePoint3d(2, 1, 1.5));
    cube.UpdateView(view.get());
    // From +x, -y, +z: faces 1 (y min), 3 (x max) and 5 (z max).
    EXPECT_EQ(cube.FrontFaces(), 3);
    const int hidden[6] = {1, 0, 1, 0, 1, 0};
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(cube.IsFaceHidden(f), hidden[f]) << f;
    // Edges shared by two front faces count 2; the silhouette counts 1.
    const int counts[12] = {1, 1, 0, 0, 2, 2, 1, 1, 1, 2, 1, 0};
    for (int e = 0; e < 12; ++e)
        EXPECT_EQ(cube.EdgeCount(e), counts[e]) << e;
    RecordingDC dc;
    cube.Draw(&dc);
    EXPECT_EQ(dc.lines.size(), 9u);
    // Corner 3 (x0 y1 z0) sits where only hidden faces meet: no handle.
    KtGePoint3d p, r;
    AcGeVector3d d;
    EXPECT_EQ(cube.CornerGrip(3, p, d, r), 0);
    EXPECT_EQ(cube.CornerGrip(5, p, d, r), 1);
    // Edge 4 lies between two front faces: not a silhouette, no handle.
    int side = -1;
    EXPECT_EQ(cube.EdgeGrip(4, p, d, r, side), 0);
    ASSERT_EQ(cube.EdgeGrip(0, p, d, r, side), 1);
    EXPECT_EQ(side, 0);
    EXPECT_TRUE(Near(p, KtGePoint3d(2, 0, 0)));
    EXPECT_TRUE(Near(d, AcGeVector3d(0, 0, -1)));
    EXPECT_TRUE(Near(r, KtGePoint3d(2, 0, 3)));
}

TEST_F(KtGeCubeTest, HandlesOfAFlatBoxInAPlanView)
{
    KtGeCube cube;
    cube.Set(Box(0, 0, 0, 4, 2, 0), KtGeMatrix3d());
    cube.UpdateView(&plan);
    KtGePoint3d p, r;
    AcGeVector3d d;
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(cube.CornerGrip(c, p, d, r), c < 4 ? 1 : 0) << c;
    ASSERT_EQ(cube.CornerGrip(0, p, d, r), 1);
    EXPECT_TRUE(Near(p, KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(Near(r, KtGePoint3d(4, 2, 0)));
    EXPECT_TRUE(Near(d, AcGeVector3d(-4, -2, 0).normal()));
    // Edge 0 (corners 0-1): its first face is hidden, so it sits on face 2.
    int side = -1;
    ASSERT_EQ(cube.EdgeGrip(0, p, d, r, side), 1);
    EXPECT_EQ(side, 1);
    EXPECT_TRUE(Near(p, KtGePoint3d(2, 0, 0)));
    EXPECT_TRUE(Near(d, AcGeVector3d(0, -1, 0)));
    EXPECT_TRUE(Near(r, KtGePoint3d(2, 2, 0)));
    for (int e = 4; e < 12; ++e)
        EXPECT_EQ(cube.EdgeGrip(e, p, d, r, side), 0) << e;
    // Only the rotation about z, a quarter of the x size from the about point.
    const KtGePoint3d about(1, 1, 0);
    ASSERT_EQ(cube.RotationGrip(2, about, p, d, r), 1);
    EXPECT_TRUE(Near(p, KtGePoint3d(2, 1, 0)));
    EXPECT_TRUE(Near(d, AcGeVector3d(0, 1, 0)));
    EXPECT_TRUE(Near(r, about));
    EXPECT_EQ(cube.RotationGrip(0, about, p, d, r), 0);
    EXPECT_EQ(cube.RotationGrip(1, about, p, d, r), 0);
    EXPECT_EQ(cube.RotationGrip(3, about, p, d, r), 0);
}

TEST_F(KtGeCubeTest, ABoxStandingOnEdgeInAPlanViewTakesItsOwnBottomFace)
{
    KtGeCube cube;
    cube.Set(Box(0, 0, 0, 4, 2, 0), KtGeMatrix3d());
    cube.UpdateView(&plan);
    // Then a wall without width along y: seen from above its bottom face is
    // the segment x = 5, y 0..2, whose middle the edge along y sits on.
    cube.Set(Box(5, 0, 0, 5, 2, 3), KtGeMatrix3d());
    cube.UpdateView(&plan);
    KtGePoint3d p, r;
    AcGeVector3d d;
    int side = -1;
    ASSERT_EQ(cube.EdgeGrip(1, p, d, r, side), 1);
    EXPECT_TRUE(Near(p, KtGePoint3d(5, 1, 0)));
    EXPECT_TRUE(Near(r, KtGePoint3d(5, 1, 0))) << "not from the earlier box's face";
    EXPECT_TRUE(d.isZeroLength());
    ASSERT_EQ(cube.EdgeGrip(0, p, d, r, side), 1);
    EXPECT_TRUE(Near(p, KtGePoint3d(5, 0, 0)));
    EXPECT_TRUE(Near(d, AcGeVector3d(0, -1, 0)));
    EXPECT_TRUE(Near(r, KtGePoint3d(5, 2, 0)));
}

TEST_F(KtGeCubeTest, ABoxWithoutWidthTakesItsRotationHandleFromItsHeight)
{
    KtGeCube cube;
    cube.Set(Box(0, 0, 0, 0, 8, 3), KtGeMatrix3d());
    auto view = View3d(KtGePoint3d(-30, -40, 50), KtGePoint3d(0, 4, 1.5));
    cube.UpdateView(view.get());
    KtGePoint3d p, r;
    AcGeVector3d d;
    // Flat in x: face 0 faces the eye at x < 0; rotation about x lies a
    // quarter of the y size along y.
    ASSERT_EQ(cube.RotationGrip(0, KtGePoint3d(), p, d, r), 1);
    EXPECT_TRUE(Near(p, KtGePoint3d(0, 2, 0)));
    EXPECT_TRUE(Near(d, AcGeVector3d(0, 0, 1)));
}

TEST_F(KtGeCubeTest, ALineInA3dViewOffersNoFacesAndNoRotation)
{
    KtGeCube cube;
    // An earlier update of a solid box left front faces behind.
    cube.Set(Box(0, 0, 0, 4, 2, 3), KtGeMatrix3d());
    auto view = View3d(KtGePoint3d(30, -40, 50), KtGePoint3d(2, 1, 1.5));
    cube.UpdateView(view.get());
    cube.Set(Box(0, 0, 0, 4, 0, 0), KtGeMatrix3d());
    cube.UpdateView(view.get());
    EXPECT_EQ(cube.FrontFaces(), 0);
    KtGePoint3d p, r;
    AcGeVector3d d;
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(cube.RotationGrip(axis, KtGePoint3d(), p, d, r), 0) << axis;
    EXPECT_EQ(cube.HitFace(view.get(), KtGePoint3d(2, 0, 0)), KtGeCube::kNone);
    EXPECT_EQ(cube.HitFace(&plan, KtGePoint3d(2, 0, 0)), KtGeCube::kNone);
}

TEST_F(KtGeCubeTest, HitFaceFindsTheFaceUnderThePoint)
{
    KtGeCube cube;
    cube.Set(Box(0, 0, 0, 4, 2, 0), KtGeMatrix3d());
    const struct {
        KtGePoint3d at;
        int face;
    } cases[] = {{{1, 1, 0}, 2}, {{3.9, 0.1, 0}, 2}, {{5, 1, 0}, KtGeCube::kNone}, {{2, 3, 0}, KtGeCube::kNone}};
    for (const auto& c : cases)
        EXPECT_EQ(cube.HitFace(&plan, c.at), c.face) << c.at.x << ", " << c.at.y;

    KtGeCube solid;
    solid.Set(Box(0, 0, 0, 4, 2, 3), KtGeMatrix3d());
    auto view = View3d(KtGePoint3d(30, -40, 50), KtGePoint3d(2, 1, 1.5));
    // The middle of the top face is on face 5; the middle of the front face
    // on face 1; a point far away on none.
    EXPECT_EQ(solid.HitFace(view.get(), KtGePoint3d(2, 1, 3)), 5);
    EXPECT_EQ(solid.HitFace(view.get(), KtGePoint3d(2, 0, 1.5)), 1);
    EXPECT_EQ(solid.HitFace(view.get(), KtGePoint3d(30, 30, 0)), KtGeCube::kNone);
}

TEST_F(KtGeCubeTest, ACornerBehindThePerspectiveEyeGetsNoHandleAndPlanViewsForgetIt)
{
    KtGeCube cube;
    // The eye stands inside the box's height: the top corners lie behind it.
    cube.Set(Box(-2, -2, 0, 2, 2, 200), KtGeMatrix3d());
    auto view = View3d(KtGePoint3d(0, -50, 100), KtGePoint3d(0, 0, 100), true);
    cube.UpdateView(view.get());
    int behind = 0;
    for (int c = 0; c < 8; ++c)
        behind += cube.IsCornerBehind(c);
    EXPECT_EQ(behind, 0) << "all corners lie before an eye at y = -50 looking along +y";
    auto inside = View3d(KtGePoint3d(0, 0, 100), KtGePoint3d(0, 0, 0), true);
    cube.UpdateView(inside.get());
    KtGePoint3d p, r;
    AcGeVector3d d;
    for (int c = 4; c < 8; ++c) {
        EXPECT_EQ(cube.IsCornerBehind(c), 1) << c;
        EXPECT_EQ(cube.CornerGrip(c, p, d, r), 0) << c;
    }
    cube.UpdateView(&plan);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(cube.IsCornerBehind(c), 0) << c;
}

} // namespace
