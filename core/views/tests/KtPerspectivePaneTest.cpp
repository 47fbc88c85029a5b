// A 3D pane's picture through the eye-level camera: the lines of a drawing
// standing in front of the camera are drawn where a pinhole camera with the
// same eye, target and lens puts them, in a program that works in plan.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/views/KtDwgViewDrawing.h"
#include "core/views/KtViewsDCApp.h"
#include "core/views/tests/KtPinholeCamera.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kWidth = 800, kHeight = 600;
// The view flags and the commands a 3D window gives its view: made 3D,
// fitted to the drawing, then a redraw recorded as a scene.
constexpr uint32_t kView3DFlags = 0x817;
constexpr int kCmdFitExtent = 324, kCmdRedraw = 327;
constexpr uint32_t kUpdateRecord = 2;
// The eye-level camera from the plan point (4, 5) towards (12, 6): eye 60
// inches high, target 48 inches high, the 50 degree walk lens across the
// pane's width.
const KtGePoint3d kEye(4, 5, 60), kTarget(12, 6, 48);
constexpr double kLens = 50 * std::numbers::pi / 180;

// The pinhole camera of the same eye, target and lens on the pane.
KtPinholeCamera Pinhole()
{
    KtPinholeCamera camera;
    camera.eye[0] = kEye.x, camera.eye[1] = kEye.y, camera.eye[2] = kEye.z;
    camera.target[0] = kTarget.x, camera.target[1] = kTarget.y, camera.target[2] = kTarget.z;
    camera.lens = kLens;
    camera.width = kWidth;
    camera.height = kHeight;
    return camera;
}

struct Line {
    const char* what;
    KtGePoint3d a, b;
};

// A post straight ahead through the target, a post to the left of it, and
// a rail across at the target's height.
const Line kLines[] = {
    {"post ahead", {12, 6, 0}, {12, 6, 100}},
    {"post on the left", {13, 8, 0}, {13, 8, 60}},
    {"rail across", {13, 2, 40}, {13, 10, 40}},
};

class KtPerspectivePaneTest : public KtUtilTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_tables = KtTablesInitTables();
        m_dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(m_dwg->Create());
        m_dwg->SetShowGround(0);
        for (const Line& line : kLines)
            m_dwg->GetListMain()->Add(new KtDbLine(line.a, line.b));
    }
    void TearDown() override
    {
        m_dwg.reset();
        m_tables.reset();
        KtUtilTest::TearDown();
    }
    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtDwg> m_dwg;
};

bool InkNear(const PfDrawTarget& image, int u, int v)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = u + dx, y = v + dy;
            if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && (image.GetPixel(x, y) & 0xFFFFFF) != kWhite)
                return true;
        }
    return false;
}

TEST_P(KtPerspectivePaneTest, LinesInFrontOfTheEyeLevelCameraFallWhereAPinholePutsThem)
{
    const std::string pass = GetParam();
    // The drawing windows' answers: a program that works in plan.
    KtViewsDCApp app;
    ASSERT_FALSE(KtGetDCApp().Is3D());
    KtDwgViewDrawing drawing(*m_dwg);
    FakeViewWindow window;
    window.client = CRect(0, 0, kWidth, kHeight);
    std::unique_ptr<PfDrawTarget> image = PfDrawTarget::Image(kWidth, kHeight);
    image->FillRect(PfRect{0, 0, kWidth, kHeight}, kWhite);
    KtView view(&drawing, kView3DFlags, nullptr, nullptr, &window);
    KtFakeDCWindow dcWindow;
    dcWindow.view = &view;
    dcWindow.target = image.get();
    KtDC dc(&dcWindow, 0);
    dc.SetView(&view);
    window.dc = &dc;
    // The window is made as a 3D window makes its view, then sized.
    KtGeBox2d box = view.Box2d();
    view.SetView2d(CRect(0, 0, 100, 100), box, nullptr);
    view.UpdateAspect();
    view.SetView(KtGePoint3d(1000, -1000, 2000), KtGePoint3d(0, 0, 0));
    view.Update(kCmdFitExtent, kUpdateRecord);
    box = view.Box2d();
    view.SetView2d(window.client, box, nullptr);
    view.UpdateAspect();
    view.UpdateMatrices();
    // The camera as the eye-level placement sets it.
    view.SetViewAngle(KtGeAngle(kLens));
    view.SetView(kEye, kTarget);
    view.Update(kCmdRedraw, kUpdateRecord);
    ASSERT_TRUE(view.IsPerspective());

    ASSERT_EQ(dc.Attach(image.get(), 0, 0), 1);
    if (pass == "pane") {
        KtDCHolder hold(&dc);
        ASSERT_NE(hold.Get(), nullptr);
        for (KtDbEntity* entity : m_dwg->GetListMain()->Entities())
            entity->Render(&dc, 0);
    } else {
        EXPECT_EQ(m_dwg->RenderDrawing(&dc, 0), 1);
    }
    dc.Detach(1);
    image->Finish();

    const KtPinholeCamera pinhole = Pinhole();
    for (const Line& line : kLines) {
        int checked = 0;
        for (int i = 0; i <= 100; ++i) {
            const double t = i / 100.0;
            const KtGePoint3d p(line.a.x + t * (line.b.x - line.a.x), line.a.y + t * (line.b.y - line.a.y),
                line.a.z + t * (line.b.z - line.a.z));
            double u = 0, v = 0;
            if (!pinhole.Project(p.x, p.y, p.z, u, v))
                continue; // behind the eye
            const int pu = int(std::floor(u)), pv = int(std::floor(v));
            if (pu < 2 || pv < 2 || pu >= kWidth - 2 || pv >= kHeight - 2)
                continue;
            ++checked;
            EXPECT_TRUE(InkNear(*image, pu, pv)) << line.what << " at t " << t << ": pixel " << pu << ", " << pv;
        }
        EXPECT_GT(checked, 10) << line.what << " lies in the pane";
    }
    // Away from the lines the pane stays blank: its lower left and upper
    // right corners, far from the posts and the rail.
    for (const CPoint corner : {CPoint(10, kHeight - 60), CPoint(kWidth - 60, 10)})
        for (int y = corner.y; y < corner.y + 50; y += 7)
            for (int x = corner.x; x < corner.x + 50; x += 7)
                EXPECT_EQ(image->GetPixel(x, y) & 0xFFFFFF, kWhite) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Passes, KtPerspectivePaneTest, ::testing::Values("pane", "drawing"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
