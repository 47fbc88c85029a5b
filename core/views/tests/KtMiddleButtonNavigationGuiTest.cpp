// A person navigates a drawing window with the mouse's wheel and middle
// button while a command runs: the X server's wheel zooms in and out about
// the pointer, the world point under it staying under it, and a middle
// drag pans so that the point pressed ends under the release; the command
// is back on top afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/app/KtApp.h"
#include "core/commands/CAD_Snap.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/KtCmd_MMBHandler.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/tables/KtTblPen.h"
#include "core/views/CMfcView.h"
#include "core/views/KtChildFrame.h"
#include "core/views/KtDoc.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtMultiViewTemplate.h"
#include "core/views/KtViewsFront.h"
#include "core/views/KtViewsState.h"
#include "core/views/tests/KtDrawingWindowsFixture.h"
#include "core/views/tests/KtMenuTestApp.h"
#include "platform/PfImage.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

const char* const kProgram = "Middle Button";
constexpr int kButtonMiddle = 2;

// A command that takes the mouse as every command does, middle button and
// wheel included.
class Idle : public KtCmd {
};

class KtMiddleButtonNavigationGuiTest : public KtDrawingPaneFixture {
protected:
    void SetUp() override
    {
        KtDrawingPaneFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(ShowPane(kProgram, [&](KtDoc& doc) { DrawCross(doc); }));

        command = new Idle();
        ASSERT_TRUE(front->Stack().Create(900, 0, command, 1, 0, 0));
        ASSERT_EQ(KtViewsActiveCommand(), command);
    }

    // Two red lines crossing in the middle of the view, to see the view move.
    void DrawCross(KtDoc& doc)
    {
        auto* pens = dynamic_cast<KtTbl_PEN*>(doc.GetDwg()->GetPenPtr());
        ASSERT_NE(pens, nullptr);
        const KtGeBox2d box = pane->GetKtView()->Box2d();
        const double x0 = box.Min().x, y0 = box.Min().y;
        const double w = box.Max().x - x0, h = box.Max().y - y0;
        const int32_t red = pens->Merge(1, 0, 0);
        for (const auto& [a, b] : {std::pair{KtGePoint3d(x0 + 0.2 * w, y0 + 0.5 * h, 0),
                                       KtGePoint3d(x0 + 0.8 * w, y0 + 0.5 * h, 0)},
                 std::pair{KtGePoint3d(x0 + 0.5 * w, y0 + 0.2 * h, 0), KtGePoint3d(x0 + 0.5 * w, y0 + 0.8 * h, 0)}}) {
            auto* line = new KtDbLine(a, b);
            line->SetPen(red, false);
            doc.GetDwg()->GetListMain()->Add(line);
        }
        // As an edit does: the view is asked to show the drawing again.
        pane->GetKtView()->InvalidateView(nullptr, false, false);
    }

    // The world point the view shows at the client point (x, y) now.
    KtGePoint3d Under(int x, int y) const
    {
        CPoint d(x, y);
        KtGePoint3d w;
        CAD_SnapDCtoWC(pane->GetKtView(), d, w, 0, nullptr, nullptr);
        return w;
    }
    double Pixel() const { return pane->GetKtView()->onePixel(); }
    // Where the screen shows the red cross's middle, in client pixels: the
    // column and the row with the most red pixels inside the pane.
    bool CrossOnScreen(double& cx, double& cy)
    {
        const PfImage shot = input.Capture(top);
        const wxPoint origin = InTop(0, 0);
        const wxSize size = pane->GetClientSize();
        auto red = [&](int x, int y) {
            const PfRgba p = shot.Pixel(origin.x + x, origin.y + y);
            return p.r > 150 && p.g < 100 && p.b < 100;
        };
        int bestColumn = -1, bestColumnCount = 0, bestRow = -1, bestRowCount = 0;
        for (int x = 2; x < size.x - 2; ++x) {
            int n = 0;
            for (int y = 2; y < size.y - 2; ++y)
                n += red(x, y);
            if (n > bestColumnCount) {
                bestColumnCount = n;
                bestColumn = x;
            }
        }
        for (int y = 2; y < size.y - 2; ++y) {
            int n = 0;
            for (int x = 2; x < size.x - 2; ++x)
                n += red(x, y);
            if (n > bestRowCount) {
                bestRowCount = n;
                bestRow = y;
            }
        }
        // Both lines are far longer than a few stray pixels.
        if (bestColumnCount < 40 || bestRowCount < 40)
            return false;
        cx = bestColumn;
        cy = bestRow;
        return true;
    }
    // Waits for the screen to show the cross, as the paint after an edit or
    // a view change reaches it.
    bool WaitForCross(double& cx, double& cy)
    {
        return input.WaitFor([&] { return CrossOnScreen(cx, cy); }, 5000);
    }
    // Waits for the cross's middle to show at (x, y), within a pixel and a half.
    bool CrossComesTo(double x, double y, double& cx, double& cy)
    {
        return input.WaitFor(
            [&] { return CrossOnScreen(cx, cy) && std::fabs(cx - x) <= 1.5 && std::fabs(cy - y) <= 1.5; }, 5000);
    }
    // The scale as the window shows it: world units a pixel.
    double Width() const { return Pixel(); }
    bool Settle()
    {
        if (!input.Sync(top))
            return false;
        PfWxPump(5);
        return input.Sync(top);
    }

    Idle* command = nullptr;
};

TEST_F(KtMiddleButtonNavigationGuiTest, TheWheelZoomsAboutThePointerKeepingItsWorldPointUnderIt)
{
    const int x = 220, y = 70;
    const wxPoint at = InTop(x, y);
    ASSERT_TRUE(input.MoveTo(top, at.x, at.y)) << input.Error();
    ASSERT_TRUE(Settle()) << input.Error();
    const KtGePoint3d before = Under(x, y);
    const double width = Width();
    double cx = 0, cy = 0;
    ASSERT_TRUE(WaitForCross(cx, cy)) << "the cross is not on the screen";
    ASSERT_TRUE(input.KeepScreenshot(top, "wheel-before.png"));

    // One notch away from the user zooms in by WheelZoomFactor (1.2).
    ASSERT_TRUE(input.Wheel(top, at.x, at.y, 1)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return Width() < width * 0.99; })) << Width();
    EXPECT_NEAR(Width(), width / 1.2, width * 1e-6);
    KtGePoint3d now = Under(x, y);
    EXPECT_NEAR(now.x, before.x, Pixel());
    EXPECT_NEAR(now.y, before.y, Pixel());
    ASSERT_TRUE(Settle()) << input.Error();
    // On the screen the cross's middle moved away from the pointer by the
    // factor, the pointer's spot staying put.
    double ix = 0, iy = 0;
    EXPECT_TRUE(CrossComesTo(x + (cx - x) * 1.2, y + (cy - y) * 1.2, ix, iy)) << ix << ", " << iy;
    ASSERT_TRUE(input.KeepScreenshot(top, "wheel-in.png"));

    // Two notches towards the user zoom out twice.
    ASSERT_TRUE(input.Wheel(top, at.x, at.y, -2)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return Width() > width * 1.19; })) << Width();
    EXPECT_NEAR(Width(), width * 1.2, width * 1e-6);
    now = Under(x, y);
    EXPECT_NEAR(now.x, before.x, Pixel());
    EXPECT_NEAR(now.y, before.y, Pixel());
    ASSERT_TRUE(Settle()) << input.Error();
    double ox = 0, oy = 0;
    EXPECT_TRUE(CrossComesTo(x + (cx - x) / 1.2, y + (cy - y) / 1.2, ox, oy)) << ox << ", " << oy;
    ASSERT_TRUE(input.KeepScreenshot(top, "wheel-out.png"));
    EXPECT_EQ(KtViewsActiveCommand(), command);
}

TEST_F(KtMiddleButtonNavigationGuiTest, AMiddleDragPansThePointPressedToTheRelease)
{
    const int x0 = 160, y0 = 110, x1 = 260, y1 = 60;
    const KtGePoint3d pressed = Under(x0, y0);
    const double width = Width();
    double cx = 0, cy = 0;
    ASSERT_TRUE(WaitForCross(cx, cy)) << "the cross is not on the screen";
    ASSERT_TRUE(input.KeepScreenshot(top, "pan-before.png"));
    const wxPoint a = InTop(x0, y0), b = InTop(x1, y1);
    ASSERT_TRUE(input.Drag(top, a.x, a.y, b.x, b.y, kButtonMiddle, 20)) << input.Error();
    ASSERT_TRUE(Settle()) << input.Error();
    const KtGePoint3d now = Under(x1, y1);
    EXPECT_NEAR(now.x, pressed.x, Pixel());
    EXPECT_NEAR(now.y, pressed.y, Pixel());
    // A pan keeps the scale, and the command is back on top.
    EXPECT_NEAR(Width(), width, width * 1e-9);
    EXPECT_EQ(KtViewsActiveCommand(), command);
    // The screen shows the cross moved by the drag.
    double px = 0, py = 0;
    EXPECT_TRUE(CrossComesTo(cx + (x1 - x0), cy + (y1 - y0), px, py)) << px << ", " << py;
    ASSERT_TRUE(input.KeepScreenshot(top, "pan-after.png"));
}

TEST_F(KtMiddleButtonNavigationGuiTest, AMiddleClickZoomsInByTheZoomFactorAboutThePointClicked)
{
    const int x = 120, y = 150;
    const KtGePoint3d clicked = Under(x, y);
    const double width = Width();
    const wxPoint at = InTop(x, y);
    ASSERT_TRUE(input.Click(top, at.x, at.y, kButtonMiddle)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return Width() < width * 0.9; })) << Width();
    EXPECT_NEAR(Width(), width / 2, width * 1e-6);
    // The point clicked comes to the middle of the view.
    const KtGeBox2d box = pane->GetKtView()->Box2d();
    EXPECT_NEAR(box.Center().x, clicked.x, Pixel());
    EXPECT_NEAR(box.Center().y, clicked.y, Pixel());
    EXPECT_EQ(KtViewsActiveCommand(), command);
}

TEST_F(KtMiddleButtonNavigationGuiTest, CtrlAndTheMiddleButtonDriftTheViewTowardsThePointerUntilReleased)
{
    const int x0 = 160, y0 = 110, x1 = 220;
    const double width = Width();
    const KtGePoint2d centre = pane->GetKtView()->Box2d().Center();
    double cx = 0, cy = 0;
    ASSERT_TRUE(WaitForCross(cx, cy)) << "the cross is not on the screen";
    const wxPoint a = InTop(x0, y0), b = InTop(x1, y0);
    ASSERT_TRUE(input.MoveTo(top, a.x, a.y)) << input.Error();
    ASSERT_TRUE(input.KeyDown("Ctrl")) << input.Error();
    ASSERT_TRUE(input.Press(kButtonMiddle)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    for (int step = 1; step <= 6; ++step) {
        ASSERT_TRUE(input.MoveTo(top, a.x + (b.x - a.x) * step / 6, a.y)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }
    PfWxPump(5);
    auto* drift = dynamic_cast<KtCmd_MMBHandler*>(KtViewsActiveCommand());
    EXPECT_TRUE(drift && drift->IsAutoPan()) << "no drift running";
    // Sixty pixels right of the press: the view drifts right six pixels a
    // tick of 50 ms, while the button is held.
    const bool drifted = input.WaitFor(
        [&] { return pane->GetKtView()->Box2d().Center().x - centre.x > 30 * Pixel(); }, 5000);
    ASSERT_TRUE(input.Release(kButtonMiddle)) << input.Error();
    ASSERT_TRUE(input.KeyUp("Ctrl")) << input.Error();
    ASSERT_TRUE(drifted) << "the view did not drift";
    ASSERT_TRUE(Settle()) << input.Error();
    const KtGePoint2d released = pane->GetKtView()->Box2d().Center();
    // Straight towards the pointer, at the scale it had: no zoom on release.
    EXPECT_NEAR(released.y, centre.y, Pixel());
    EXPECT_NEAR(Width(), width, width * 1e-9);
    EXPECT_EQ(KtViewsActiveCommand(), command);
    // The screen shows the cross moved left by the drift.
    double dx = 0, dy = 0;
    EXPECT_TRUE(CrossComesTo(cx - (released.x - centre.x) / Pixel(), cy, dx, dy)) << dx << ", " << dy;
    ASSERT_TRUE(input.KeepScreenshot(top, "drift-after.png"));
    // Released: the drift has stopped.
    PfWxPump(30, 10);
    ASSERT_TRUE(Settle()) << input.Error();
    EXPECT_NEAR(pane->GetKtView()->Box2d().Center().x, released.x, 1e-9);
}

} // namespace
