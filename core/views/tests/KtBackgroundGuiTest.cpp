// A drawing window on the X server shows the grid behind the plan: major
// lines every 40 pixels and three minor lines between them, in the colours
// mixed from the sheet and the workspace, as the screen shows them; and a
// new drawing's window with the default settings shows the sheet with the
// workspace around it, its outline and shadow, and the grid on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/document/KtDwg.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/views/tests/KtDrawingWindowsFixture.h"
#include "platform/PfImage.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

// weight x a + (1 - weight) x b per channel, cut to a whole number.
PfRgba Mix(uint32_t a, uint32_t b, double weight)
{
    auto channel = [&](int shift) {
        return uint8_t(weight * ((a >> shift) & 0xFF) + (1 - weight) * ((b >> shift) & 0xFF) + 1e-9);
    };
    return PfRgba::Opaque(channel(0), channel(8), channel(16));
}

class KtBackgroundGuiTest : public KtDrawingPaneFixture {};

TEST_F(KtBackgroundGuiTest, TheDrawingWindowShowsTheGridBehindThePlan)
{
    KtIni::SetBool(kDisplaySheet, false);
    KtIni::SetBool(kDisplayGrid, true);
    KtIni::SetBool(kDisplayTriad, false);
    double major = 0;
    ASSERT_NO_FATAL_FAILURE(ShowPane("Grid Window", [&](KtDoc& doc) {
        KtDwg* dwg = doc.GetDwg();
        ASSERT_NE(dwg, nullptr);
        major = 40 * pane->GetKtView()->onePixel();
        dwg->Variables().GridType = 0;
        dwg->Variables().GridLines = KtGePoint2d(major, major);
        dwg->Variables().GridDots = KtGePoint2d(major / 4, major / 4);
        dwg->Variables().GridMinorStyleX = 1;
        dwg->Variables().GridMinorStyleY = 1;
    }));
    ASSERT_GT(major, 0);
    // The window painted before the grid was set: Redraw All shows it.
    ASSERT_NO_FATAL_FAILURE(RedrawAllByMenu());
    PfWxPump(5);
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    const PfImage shot = input.Capture(top);
    ASSERT_GT(shot.Width(), 0);
    ASSERT_TRUE(input.KeepScreenshot(top, "background-grid.png")) << input.Error();
    if (const char* folder = std::getenv("VERDIGO_TEST_OUTPUT")) {
        EXPECT_TRUE(input.Screenshot(top, std::string(folder) + "/background-grid.png")) << input.Error();
    }

    // The colours on the sheet: the grid's 0.6 and 0.8 of the sheet against
    // the workspace grey.
    const uint32_t sheet = KtGetDCApp().SheetColor();
    const PfRgba majorColour = Mix(sheet, 0xABABAB, 0.6), minorColour = Mix(sheet, 0xABABAB, 0.8);
    // A row an eighth of a spacing above a major row crosses only columns:
    // one major column per multiple of the spacing on the screen and three
    // minor ones in each whole gap.
    KtView* view = pane->GetKtView();
    const KtGeBox2d box = view->Box2d();
    const double rowY = std::floor(box.Center().y / major) * major + major / 8;
    CPoint at;
    ASSERT_TRUE(view->MapXYZ_WCtoDC(AcGePoint3d(box.Center().x, rowY, 0), at, 0));
    const int width = pane->GetClientSize().x;
    int majorsExpected = 0, minorsExpected = 0;
    for (double k = std::ceil(box.Min().x / major) - 1; k * major <= box.Max().x + major; ++k)
        for (int q = 0; q < 4; ++q) {
            CPoint d;
            ASSERT_TRUE(view->MapXYZ_WCtoDC(AcGePoint3d((k + q / 4.0) * major, rowY, 0), d, 0));
            if (d.x >= 0 && d.x < width)
                ++(q == 0 ? majorsExpected : minorsExpected);
        }
    int majors = 0, minors = 0;
    for (int x = 0; x < width; ++x) {
        const wxPoint p = InTop(x, at.y);
        const PfRgba c = shot.Pixel(p.x, p.y);
        majors += c == majorColour;
        minors += c == minorColour;
    }
    EXPECT_GE(majorsExpected, 4);
    EXPECT_EQ(majors, majorsExpected);
    // The last gap, cut by the window's edge, may show fewer minor lines.
    EXPECT_LE(std::abs(minors - minorsExpected), 3) << minors << " of " << minorsExpected;
    EXPECT_GE(minors, 3 * (majorsExpected - 1));
}

} // namespace

namespace {

class KtBackgroundDefaultsGuiTest : public KtDrawingPaneFixture {};

TEST_F(KtBackgroundDefaultsGuiTest, ANewDrawingsWindowWithTheDefaultSettingsShowsTheSheetAndTheGrid)
{
    KtIni::ResetToDefaults(); // the fixture's plain sheet undone
    ASSERT_NO_FATAL_FAILURE(ShowPane("Default Window", [](KtDoc&) {}));
    PfWxPump(5);
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    const PfImage shot = input.Capture(top);
    ASSERT_GT(shot.Width(), 0);
    ASSERT_TRUE(input.KeepScreenshot(top, "background-defaults.png")) << input.Error();

    // The sheet's corners on the screen, and a row through its middle.
    KtView* view = pane->GetKtView();
    const KtGeBox3d sheet = KtViews().activeView->GetDocument()->GetDwg()->DrawingSheet();
    CPoint lo, hi;
    ASSERT_TRUE(view->MapXYZ_WCtoDC(AcGePoint3d(sheet.Min().x, sheet.Min().y, 0), lo, 0));
    ASSERT_TRUE(view->MapXYZ_WCtoDC(AcGePoint3d(sheet.Max().x, sheet.Max().y, 0), hi, 0));
    const int width = pane->GetClientSize().x;
    ASSERT_GE(lo.x, 4) << "the window shows the workspace left of the sheet";
    ASSERT_LT(hi.x + 12, width) << "and right of its shadow";
    const int y = (lo.y + hi.y) / 2;
    auto at = [&](int x) {
        const wxPoint p = InTop(x, y);
        return shot.Pixel(p.x, p.y);
    };
    const uint32_t paper = KtGetDCApp().SheetColor();
    const PfRgba black = PfRgba::Opaque(0, 0, 0);
    // Around the sheet 0.9 of the workspace grey against the sheet; its
    // outline and the shadow, half a 17-pixel scroll bar wide, in black.
    EXPECT_EQ(at(lo.x - 3), Mix(0xABABAB, paper, 0.9));
    EXPECT_EQ(at(lo.x), black);
    EXPECT_EQ(at(hi.x), black);
    EXPECT_EQ(at(hi.x + 4), black);
    EXPECT_EQ(at(hi.x + 12), Mix(0xABABAB, paper, 0.9));
    // On the sheet the grid's major and minor lines.
    int majors = 0, minors = 0;
    for (int x = lo.x + 1; x < hi.x; ++x) {
        majors += at(x) == Mix(paper, 0xABABAB, 0.6);
        minors += at(x) == Mix(paper, 0xABABAB, 0.8);
    }
    EXPECT_GE(majors, 2);
    EXPECT_GT(minors, majors);
    // Off the sheet, on the workspace and the shadow, no grid line: along
    // the middle row and the middle column, out to the window's edges.
    const int height = pane->GetClientSize().y;
    const int x = (lo.x + hi.x) / 2;
    auto grid = [&](int cx, int cy) {
        const wxPoint p = InTop(cx, cy);
        const PfRgba c = shot.Pixel(p.x, p.y);
        return c == Mix(paper, 0xABABAB, 0.6) || c == Mix(paper, 0xABABAB, 0.8);
    };
    int off = 0;
    for (int cx = 0; cx < width; ++cx)
        off += (cx < lo.x || cx > hi.x) && grid(cx, y);
    for (int cy = 0; cy < height; ++cy)
        off += (cy < std::min(lo.y, hi.y) || cy > std::max(lo.y, hi.y)) && grid(x, cy);
    EXPECT_EQ(off, 0) << "grid lines run off the sheet";
}

} // namespace
