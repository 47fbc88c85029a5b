// The background image dialog: the size a large background is fitted to on
// the screen, the values kept in their ranges, the adjusted picture against
// the colour filters' closed forms, and runs driven by real input: typed
// brightness shown at once and kept by Apply and Yes, Reset and Cancel
// giving the unchanged picture back, and the resize box offered only to a
// page without components.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/shell/BackgroundAdjust.h"
#include "photo/shell/CBackgroundDlg.h"
#include "photo/view/CDocView.h"
#include "tests/support/platform/PfTestUi.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXDialogFixture.h"
#include "tests/support/xinput/PfXInput.h"

using namespace pictavo;

namespace {

std::unique_ptr<PfBitmap> Filled(int width, int height, PfColor colour)
{
    std::unique_ptr<PfBitmap> b = PfBitmap::Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b->SetPixel(x, y, colour);
    return b;
}

// A channel through brightness t (added) and contrast c (scaled about the
// middle), in 0..1 as the colour matrices work, back to 0..255.
int ThroughMatrix(int v, double t, double c)
{
    double f = std::clamp(v / 255.0 + t, 0.0, 1.0);
    f = std::clamp(c * f + (1 - c) / 2, 0.0, 1.0);
    return int(f * 255.0 + 0.5);
}

TEST(BackgroundFit, ALargeBackgroundFitsNinetyFivePercentOfTheScreen)
{
    const struct {
        int w, h, screenW, screenH, fitW, fitH;
    } rows[] = {
        {3000, 2000, 1600, 1200, 1520, 1013}, // the target 1520 x 1140, width bound
        {2000, 3000, 1600, 1200, 760, 1140},  // height bound: 2000 x 1140 / 3000
        {1520, 1140, 1600, 1200, 1520, 1140}, // exactly the target: unchanged
        {800, 600, 1600, 1200, 800, 600},     // smaller: unchanged
        {1600, 900, 1600, 1200, 1520, 855},   // only wider than the target
        {100000, 2, 1600, 1200, 1520, 1},     // a side that would round to 0 stays 1
        {2, 100000, 1600, 1200, 1, 1140},
    };
    for (const auto& r : rows) {
        const tagSIZE size = BackgroundFitSize(r.w, r.h, r.screenW, r.screenH);
        EXPECT_EQ(size.cx, r.fitW) << r.w << " x " << r.h;
        EXPECT_EQ(size.cy, r.fitH) << r.w << " x " << r.h;
    }
}

TEST(BackgroundValues, TypedValuesEndInTheirRanges)
{
    const struct {
        BackgroundValue value;
        long long typed;
        int kept;
    } rows[] = {
        {BackgroundValue::Brightness, 500, 100}, {BackgroundValue::Brightness, -101, -100},
        {BackgroundValue::Contrast, -1000000000, -100}, {BackgroundValue::Contrast, 37, 37},
        {BackgroundValue::Sharpness, 4, 3},     {BackgroundValue::Sharpness, -1, 0},
        {BackgroundValue::Colour, 26, 25},      {BackgroundValue::Colour, 1000000000000LL, 25},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ClampBackgroundValue(r.value, r.typed), r.kept) << r.typed;
}

TEST(BackgroundAdjust, TheFiltersRunInOrderOnACopy)
{
    const std::unique_ptr<PfBitmap> grey = Filled(8, 6, PfColor::Rgb(100, 100, 100));
    CBackgroundValues v;
    v.brightness = 20;
    std::unique_ptr<PfBitmap> out = AdjustBackground(*grey, v);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Format(), PfPixelFormat::Rgb24);
    EXPECT_NEAR(out->GetPixel(3, 3).R(), ThroughMatrix(100, 0.04, 1.0), 1);
    EXPECT_EQ(grey->GetPixel(3, 3).R(), 100) << "the unchanged picture stays as it was";

    v.contrast = 20;
    out = AdjustBackground(*grey, v);
    EXPECT_NEAR(out->GetPixel(3, 3).G(), ThroughMatrix(100, 0.04, 1.2), 1);

    // Colour 5: saturation 1.5 with the luminance weights 0.3086, 0.6094, 0.082.
    const std::unique_ptr<PfBitmap> warm = Filled(4, 4, PfColor::Rgb(200, 100, 50));
    CBackgroundValues colour;
    colour.colour = 5;
    out = AdjustBackground(*warm, colour);
    const double lum = 0.3086 * 200 + 0.6094 * 100 + 0.082 * 50;
    EXPECT_NEAR(out->GetPixel(1, 1).R(), lum + 1.5 * (200 - lum), 1.5);
    EXPECT_NEAR(out->GetPixel(1, 1).G(), lum + 1.5 * (100 - lum), 1.5);
    EXPECT_NEAR(out->GetPixel(1, 1).B(), lum + 1.5 * (50 - lum), 1.5);

    // Nothing set, or only the sharpness that is not built yet: a plain copy.
    CBackgroundValues sharp;
    sharp.sharpness = 2;
    for (const CBackgroundValues& none : {CBackgroundValues(), sharp}) {
        out = AdjustBackground(*warm, none);
        EXPECT_EQ(out->GetPixel(2, 2).argb, warm->GetPixel(2, 2).argb);
    }
}

// The dialog over a view of a grey photograph, driven by the pointer and keys.
class BackgroundInputTest : public ::testing::Test, protected PfXDialogFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenFrame("Pictavo Background Test"));
        view = std::make_unique<CDocView>(&doc);
        const std::unique_ptr<PfBitmap> photo = Filled(400, 300, PfColor::Rgb(100, 100, 100));
        view->SetBackgroundPicture(photo.get());
    }
    void TearDown() override
    {
        view.reset();
        CloseFrame();
    }
    void Click(int id)
    {
        ClickCentreOf(id);
        PfWxPump(5, 20);
    }
    int Shown() const { return view->GetBackground()->GetPixel(200, 150).R(); }
    static bool Enabled(int id)
    {
        wxWindow* w = wxWindow::FindWindowById(id);
        return w && w->IsEnabled();
    }
    // Runs the dialog while act drives it; false when it never came up.
    bool Run(const std::function<void(PfXWindow)>& act, int& result)
    {
        return DriveDialog("Background Image Processing", act, [&] {
            CBackgroundDlg dialog(view.get(), frame);
            result = dialog.DoModal();
        });
    }

    PfTestUi ui;
    CLumoraEngineDoc doc;
    std::unique_ptr<CDocView> view;
};

TEST_F(BackgroundInputTest, TypedBrightnessShowsAtOnceAndApplyWithYesKeepsIt)
{
    ui.answer = PfMessageAnswer::Yes;
    int shownWhileOpen = -1;
    bool applyOffAtFirst = false, applyOnAfter = false;
    int result = 0;
    ASSERT_TRUE(Run(
        [&](PfXWindow window) {
            applyOffAtFirst = !Enabled(kIdcBackgroundApply);
            TypeInto(kIdcBrightnessEdit, "40");
            shownWhileOpen = Shown();
            applyOnAfter = Enabled(kIdcBackgroundApply);
            input.KeepScreenshot(window, "background-brightness-40.png");
            Click(kIdcBackgroundApply);
        },
        result));
    EXPECT_EQ(result, kIdcBackgroundApply);
    EXPECT_TRUE(applyOffAtFirst);
    EXPECT_TRUE(applyOnAfter);
    EXPECT_NEAR(shownWhileOpen, ThroughMatrix(100, 0.08, 1.0), 1);
    EXPECT_NEAR(Shown(), ThroughMatrix(100, 0.08, 1.0), 1) << "Apply keeps the adjusted picture";
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].buttons, PfMessageButtons::YesNo);
    EXPECT_NE(ui.boxes[0].text.find("permanently changes the image"), std::string::npos);
}

TEST_F(BackgroundInputTest, ATypedValueBeyondTheRangeIsTakenAtItsEnd)
{
    int slider = 0, result = 0, shown = -1;
    ASSERT_TRUE(Run(
        [&](PfXWindow) {
            TypeInto(kIdcBrightnessEdit, "500");
            slider = dynamic_cast<wxSlider*>(wxWindow::FindWindowById(kIdcBrightnessSlider))->GetValue();
            shown = Shown();
            input.Key("Escape");
        },
        result));
    EXPECT_EQ(slider, 100);
    // Brightness 100 adds 0.2; the 500 typed would have added 1 (white).
    EXPECT_NEAR(shown, ThroughMatrix(100, 0.2, 1.0), 1);
    EXPECT_EQ(Shown(), 100) << "Escape puts the unchanged picture back";
    EXPECT_EQ(result, kIdcBackgroundCancel);
}

TEST_F(BackgroundInputTest, ResetShowsTheUnchangedPictureAndNoLeavesTheDialogOpen)
{
    ui.answer = PfMessageAnswer::No;
    int afterTyping = -1, afterReset = -1, result = 0;
    bool applyAfterReset = true, openAfterNo = false;
    ASSERT_TRUE(Run(
        [&](PfXWindow) {
            TypeInto(kIdcContrastEdit, "20");
            afterTyping = Shown();
            Click(kIdcBackgroundReset);
            afterReset = Shown();
            applyAfterReset = Enabled(kIdcBackgroundApply);
            TypeInto(kIdcBrightnessEdit, "20");
            Click(kIdcBackgroundApply); // answered No
            openAfterNo = wxWindow::FindWindowById(kIddBackground) != nullptr;
            Click(kIdcBackgroundCancel);
        },
        result));
    EXPECT_NEAR(afterTyping, ThroughMatrix(100, 0, 1.2), 1);
    EXPECT_EQ(afterReset, 100);
    EXPECT_FALSE(applyAfterReset);
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(result, kIdcBackgroundCancel);
    EXPECT_EQ(Shown(), 100);
}

TEST_F(BackgroundInputTest, TheResizeBoxScalesALargeBackgroundToTheScreenOnlyWithoutComponents)
{
    const wxSize screen = wxGetClientDisplayRect().GetSize();
    const std::unique_ptr<PfBitmap> large = Filled(screen.x * 2, screen.y * 2, PfColor::Rgb(100, 100, 100));
    view->SetBackgroundPicture(large.get());
    doc.AddComponent(new CLumoraImage(tagRECT{10, 10, 50, 50}));
    bool enabledWithComponent = true;
    int result = 0;
    ASSERT_TRUE(Run(
        [&](PfXWindow) {
            enabledWithComponent = Enabled(kIdcResizeToScreen);
            input.Key("Escape");
        },
        result));
    EXPECT_FALSE(enabledWithComponent);

    doc.DeleteContents();
    ui.answer = PfMessageAnswer::Yes;
    bool enabled = false;
    ASSERT_TRUE(Run(
        [&](PfXWindow) {
            enabled = Enabled(kIdcResizeToScreen);
            Click(kIdcResizeToScreen);
        },
        result));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(result, kIdcBackgroundApply);
    // Twice the screen both ways: fitted into 95 % of it, one side on it.
    const int tw = screen.x * 95 / 100, th = screen.y * 95 / 100;
    const int w = view->GetBackground()->Width(), h = view->GetBackground()->Height();
    EXPECT_TRUE((w == tw && h <= th) || (h == th && w <= tw)) << w << " x " << h;
    EXPECT_NEAR(double(w) / h, double(screen.x) / screen.y, 0.01);
    EXPECT_TRUE(doc.IsModified());
}

} // namespace
