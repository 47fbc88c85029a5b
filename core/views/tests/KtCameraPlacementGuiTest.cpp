// Placing the eye-level camera from the plan, as a person does it: in a
// drawing window of the harness F9 starts the command, and a drag with the
// real pointer from one point of the plan to another makes the drawing's 3D
// view look from 60 inches above the press point at 48 inches above the
// release point through the 50 degree walk lens. The pictures show the plan
// before, its field of view while the button is held and the 3D view after,
// where two upright posts of the drawing stand where a pinhole camera with
// the placed eye, target and lens puts them.
#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/views/tests/KtHarnessLog.h"
#include "core/views/tests/KtHarnessPicture.h"
#include "core/views/tests/KtHarnessProgramFixture.h"
#include "core/views/tests/KtPinholeCamera.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace std::chrono_literals;
using namespace kt_harness_picture;

// The frame of lines, (0, 0)-(16, 10) inches; the camera's plan points lie
// on grid points well inside it.
constexpr double kFrameRight = 16, kFrameTop = 10;
const KtGePoint3d kPress(4, 5, 0), kRelease(12, 6, 0);
// The settings' defaults: eye and target heights, the walk lens.
constexpr double kEyeHeight = 60, kTargetHeight = 48;
constexpr double kWalkLens = 50 * std::numbers::pi / 180;
// Two upright posts in front of the camera: one on the target's plan point,
// one to its left. Seen from above each is a point of the plan.
struct Post {
    const char* what;
    double x, y, bottom, top;
};
const Post kPosts[] = {{"post ahead", 12, 6, 0, 100}, {"post on the left", 13, 8, 0, 60}};

struct Camera {
    double eye[3] = {0, 0, 0};
    double target[3] = {0, 0, 0};
    double lens = 0;
};

// The last "camera ..." line of the log; false when there is none.
bool LastCamera(const std::string& log, Camera& camera)
{
    std::istringstream lines(log);
    std::string line;
    bool found = false;
    while (std::getline(lines, line)) {
        if (line.rfind("camera eye ", 0) != 0)
            continue;
        std::istringstream words(line);
        std::string word;
        std::vector<std::string> all;
        while (words >> word)
            all.push_back(word);
        // camera eye x y z target x y z lens a
        if (all.size() != 11)
            continue;
        auto number = [](const std::string& text, double& out) {
            return std::from_chars(text.data(), text.data() + text.size(), out).ec == std::errc();
        };
        Camera c;
        bool ok = number(all[2], c.eye[0]) && number(all[3], c.eye[1]) && number(all[4], c.eye[2])
            && number(all[6], c.target[0]) && number(all[7], c.target[1]) && number(all[8], c.target[2])
            && number(all[10], c.lens);
        if (ok) {
            camera = c;
            found = true;
        }
    }
    return found;
}

class KtCameraPlacementGuiTest : public KtHarnessProgramFixture {
protected:
    KtCameraPlacementGuiTest() : KtHarnessProgramFixture("camera-placement") {}

    void ShowPlan()
    {
        auto dwg = NewDrawing();
        AddFrame(*dwg, kFrameRight, kFrameTop);
        for (const Post& post : kPosts)
            dwg->GetListMain()->Add(
                new KtDbLine(KtGePoint3d(post.x, post.y, post.bottom), KtGePoint3d(post.x, post.y, post.top)));
        dwg->Variables().GridType = 0;
        dwg->Variables().GridSnap = KtGePoint2d(1, 1);
        Start(WriteDrawing(*dwg, "Garden.vdn"), {"--camera-views"});
        ASSERT_TRUE(WaitForLine(m_log, "opened Garden.vdn\n", 30s)) << ReadAll(m_log);
        m_window = x.WaitForWindow("Drawing harness - Garden.vdn", 10000);
        ASSERT_NE(m_window, 0u) << x.Error();
        ASSERT_TRUE(x.Focus(m_window)) << x.Error();
        const PfXRect g = x.Geometry(m_window);
        m_middleX = g.width / 2;
        m_middleY = g.height / 2 + 20;
        const auto found = [&] {
            const PfImage shot = Shot("camera-placement-plan.png");
            const int midX = g.width / 2, midY = g.height / 2 + 20;
            const Pane pane = FindPane(shot, midX, midY);
            return FindFrame(shot, pane, midY, m_map);
        };
        ASSERT_TRUE(x.WaitFor(found, 15000)) << "frame " << m_map.left << "-" << m_map.right;
        m_perInch = (m_map.right - m_map.left) / kFrameRight;
        ASSERT_GT(m_perInch, 20.0) << "the frame fills the window";
    }
    int Column(double wx) const { return int(std::lround(m_map.Column(wx, kFrameRight))); }
    int Row(double wy) const { return int(std::lround(m_map.Row(wy, kFrameTop))); }

    WorldMap m_map;
    double m_perInch = 0;
    // A point inside the drawing pane of the window.
    int m_middleX = 0, m_middleY = 0;
};

TEST_F(KtCameraPlacementGuiTest, ADragInThePlanPlacesTheEyeLevelCamera)
{
    ShowPlan();
    EXPECT_EQ(ReadAll(m_log).find("camera eye"), std::string::npos) << "no 3D view yet";
    ASSERT_TRUE(x.MoveTo(m_window, Column(8), Row(2))) << x.Error();
    ASSERT_TRUE(x.Key("F9")) << x.Error();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    const PfImage before = Shot("camera-placement-started.png");
    ASSERT_TRUE(x.MoveTo(m_window, Column(kPress.x), Row(kPress.y))) << x.Error();
    ASSERT_TRUE(x.Press(1)) << x.Error();
    for (int step = 1; step <= 16; ++step) {
        const double t = step / 16.0;
        ASSERT_TRUE(x.MoveTo(m_window, int(std::lround(Column(kPress.x) + t * (Column(kRelease.x) - Column(kPress.x)))),
            int(std::lround(Row(kPress.y) + t * (Row(kRelease.y) - Row(kPress.y))))))
            << x.Error();
        std::this_thread::sleep_for(15ms); // the pace of a hand's drag
    }
    // While the button is held the field of view follows the pointer: the
    // plan shows it between the press and the release point.
    const PfImage dragging = Shot("camera-placement-fan.png");
    int changed = 0;
    for (int u = Column(kPress.x) + 5; u < Column(kRelease.x) - 5; ++u)
        for (int v = Row(kFrameTop) + 3; v < Row(0) - 3; ++v)
            changed += !(before.Pixel(u, v) == dragging.Pixel(u, v));
    EXPECT_GT(changed, 20) << "the field of view is drawn while dragging";
    ASSERT_TRUE(x.Release(1)) << x.Error();
    Camera camera;
    const bool placed = x.WaitFor(
        [&] {
            return LastCamera(ReadAll(m_log), camera) && std::fabs(camera.eye[2] - kEyeHeight) < 1e-9;
        },
        15000);
    ASSERT_TRUE(placed) << ReadAll(m_log);
    // The pointer lands within a pixel of the grid point; the placement
    // takes the point the command snapped to.
    const double pixel = 1.5 / m_perInch;
    EXPECT_NEAR(camera.eye[0], kPress.x, pixel);
    EXPECT_NEAR(camera.eye[1], kPress.y, pixel);
    EXPECT_EQ(camera.eye[2], kEyeHeight);
    EXPECT_NEAR(camera.target[0], kRelease.x, pixel);
    EXPECT_NEAR(camera.target[1], kRelease.y, pixel);
    EXPECT_EQ(camera.target[2], kTargetHeight);
    EXPECT_NEAR(camera.lens, kWalkLens, 1e-5);
    // The camera stays once the 3D window has settled: drawn, and a few of
    // the harness's looks at the camera (one each 100 ms) later.
    Settle();
    std::this_thread::sleep_for(500ms);
    Camera later;
    ASSERT_TRUE(LastCamera(ReadAll(m_log), later));
    EXPECT_EQ(later.eye[2], kEyeHeight);
    EXPECT_EQ(later.target[2], kTargetHeight);

    // The 3D view shows the posts where the placed camera sees them; the
    // frame on the ground lies below its field of view.
    const PfImage shown = Shot("camera-placement-3d.png");
    const Pane pane = FindPane(shown, m_middleX, m_middleY);
    ASSERT_GT(pane.right - pane.left, 200);
    ASSERT_GT(pane.bottom - pane.top, 200);
    KtPinholeCamera pinhole;
    for (int i = 0; i < 3; ++i) {
        pinhole.eye[i] = later.eye[i];
        pinhole.target[i] = later.target[i];
    }
    pinhole.lens = later.lens;
    pinhole.width = pane.right - pane.left;
    pinhole.height = pane.bottom - pane.top;
    int inked = 0;
    for (const Post& post : kPosts) {
        int checked = 0;
        for (int step = 0; step <= 50; ++step) {
            const double z = post.bottom + step * (post.top - post.bottom) / 50;
            double u = 0, v = 0;
            if (!pinhole.Project(post.x, post.y, z, u, v) || u < 3 || v < 3 || u > pinhole.width - 4
                || v > pinhole.height - 4)
                continue;
            ++checked;
            const bool ink = InkNear(shown, pane.left + u, pane.top + v);
            inked += ink;
            EXPECT_TRUE(ink) << post.what << " at height " << z << ": pane pixel " << u << ", " << v;
        }
        EXPECT_GT(checked, 5) << post.what << " stands in the view";
    }
    // Beside the posts the pane is blank: along its middle row the only
    // ink is where the two posts cross it.
    const int row = pane.CentreY();
    const std::vector<int> across = InkColumns(shown, pane, row);
    EXPECT_EQ(across.size(), 2u) << "two posts cross the middle row";
    EXPECT_GT(inked, 0);
}

} // namespace
