// The picture Export Options dialogs (148 for JPEG, 149 for the other
// types) as a person uses them: opened from a harness button, the size typed
// in or taken from the view window, Keep Proportional filling the other
// field when a field is left, the view, the page and the JPEG quality
// clicked; OK stores them all, Cancel nothing.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <functional>
#include <string>
#include <vector>

#include "core/dialogs/KtDlgBridge.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/exchange/KtImageExport.h"
#include "core/services/KtDwgDialogLayouts.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "tests/support/dialogs/KtDlgGuiHarness.h"
#include "tests/support/dialogs/KtDlgGuiSteps.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

const testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("kt2_services_image_gui_tests"));

using dlg_gui::Enabled;
using dlg_gui::Step;
using dlg_gui::Text;
using dlg_gui::TypeInto;
using dlg_gui::Until;

bool On(wxWindow* dialog, int id)
{
    if (auto* radio = dynamic_cast<wxRadioButton*>(dialog->FindWindow(id)))
        return radio->GetValue();
    if (auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id)))
        return box->GetValue();
    return false;
}

// Clicks a radio button or check box on its box and waits until it shows
// checked (or unchecked for a check box clicked off).
Step Click(int id, bool becomes = true)
{
    auto clicked = std::make_shared<bool>(false);
    return [=](wxWindow* dialog, PfXInput& input) {
        if (!*clicked) {
            const wxRect r = dialog->FindWindow(id)->GetScreenRect();
            input.Click(input.Root(), r.x + 8, r.y + r.height / 2);
            *clicked = true;
            return false;
        }
        return On(dialog, id) == becomes;
    };
}

class KtImageOptionsGui : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtDwgRegisterDialogLayouts();
        m_uiBefore = PfSetUi(&m_ui);
        for (int id : kSettings)
            m_saved.push_back(KtIni::GetIndex(id));
    }
    void TearDown() override
    {
        size_t i = 0;
        for (int id : kSettings)
            KtIni::SetIndex(id, m_saved[i++], true);
        PfSetUi(m_uiBefore);
        KtUtilTest::TearDown();
    }

    // Opens the dialog of filterId from the harness, checks at on opening,
    // runs the steps, keeps a screenshot and clicks the button end.
    void Run(int filterId, std::function<void(wxWindow*)> atOpening, std::vector<Step> steps, int end,
        const char* screenshot)
    {
        dlg_gui::Harness harness(
            "Picture options harness", "Options...", [filterId] { CAD_ImageExportOptions(nullptr, filterId); });
        PfXInput input;
        ASSERT_TRUE(input.Ok()) << input.Error();
        input.SetPump([] { PfWxPump(1); });
        EXPECT_NE(input.WaitForWindow("Picture options harness", 5000), 0u) << input.Error();
        PfWxPump(10, 20);
        size_t step = 0;
        int ticks = 0;
        bool rescued = false, opened = false, ended = false;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            wxWindow* dialog = dlg_gui::Shown("Export Options");
            if (!dialog || ended || !dlg_gui::ScriptTick(input, dialog, ticks, rescued))
                return;
            if (!opened) {
                atOpening(dialog);
                opened = true;
                return;
            }
            if (step < steps.size()) {
                if (steps[step](dialog, input))
                    ++step;
                return;
            }
            if (const PfXWindow top = input.WaitForWindow("Export Options", 1000))
                input.KeepScreenshot(top, screenshot);
            const wxPoint c = dlg_gui::Centre(dialog->FindWindow(end));
            input.Click(input.Root(), c.x, c.y);
            ended = true;
        });
        harness.Run(input, timer);
        EXPECT_TRUE(harness.closed) << "the dialog did not close";
        EXPECT_FALSE(rescued) << "the dialog ignored the input at step " << step;
    }

    static constexpr int kSettings[] = {kImageSaveWidth, kImageSaveHeight, kImageSaveSizeProp, kImageSaveViewType,
        kImageSaveBackgroundColor, kImageSaveIncludePage, kJpegImageQuality};
    dlg_gui::QuietBridge m_ui;

private:
    PfUi* m_uiBefore = nullptr;
    std::vector<int> m_saved;
};

TEST_F(KtImageOptionsGui, JpegOptionsTypedAndClickedAreStoredByOk)
{
    KtIni::SetIndex(kImageSaveWidth, -1, true);
    KtIni::SetIndex(kImageSaveHeight, -1, true);
    KtIni::SetBoolean(kImageSaveSizeProp, 0, true);
    KtIni::SetIndex(kImageSaveViewType, 7, true);
    KtIni::SetIndex(kJpegImageQuality, 1, true);
    KtIni::SetIndex(kImageSaveBackgroundColor, -1, true);
    KtIni::SetBoolean(kImageSaveIncludePage, 0, true);
    Run(
        kFilterJpgExportId,
        [](wxWindow* dialog) {
            // Width -1: the drawing window's size, the fields disabled; a
            // view type of 7 shows Current; the quality Medium.
            EXPECT_TRUE(On(dialog, kImageWindowSize));
            EXPECT_FALSE(On(dialog, kImageSelectSize));
            EXPECT_FALSE(Enabled(dialog, kImageWidth));
            EXPECT_FALSE(Enabled(dialog, kImageKeepProportional));
            EXPECT_TRUE(On(dialog, kImageViewCurrent));
            EXPECT_TRUE(On(dialog, kImageQualityMedium));
            auto* colours = dynamic_cast<wxChoice*>(dialog->FindWindow(kImageColour));
            ASSERT_TRUE(colours);
            ASSERT_GE(colours->GetCount(), 1u);
            EXPECT_EQ(colours->GetString(0).utf8_string(), "Standard");
        },
        {Click(kImageSelectSize), Until([](wxWindow* d) { return Enabled(d, kImageWidth); }),
            TypeInto(kImageWidth, "640"), TypeInto(kImageHeight, "480"), Click(kImageViewExtent),
            Click(kImageQualityHigh), Click(kImageIncludePage)},
        kDlgIdOk, "image-options-jpeg-ok.png");
    EXPECT_EQ(KtIni::GetIndex(kImageSaveWidth), 640);
    EXPECT_EQ(KtIni::GetIndex(kImageSaveHeight), 480);
    EXPECT_EQ(KtIni::GetIndex(kImageSaveViewType), 1);
    EXPECT_EQ(KtIni::GetIndex(kJpegImageQuality), 2);
    EXPECT_EQ(KtIni::GetBoolean(kImageSaveIncludePage), 1);
    EXPECT_EQ(KtIni::GetBoolean(kImageSaveSizeProp), 0);
    // "Standard" stays chosen: the sheet colour, -1.
    EXPECT_EQ(KtIni::GetIndex(kImageSaveBackgroundColor), -1);
}

TEST_F(KtImageOptionsGui, KeepProportionalFillsTheOtherFieldWhenOneIsLeft)
{
    // No view window here: its proportions are those of a square.
    KtIni::SetIndex(kImageSaveWidth, 300, true);
    KtIni::SetIndex(kImageSaveHeight, 200, true);
    KtIni::SetBoolean(kImageSaveSizeProp, 1, true);
    KtIni::SetIndex(kImageSaveViewType, 2, true);
    Run(
        kFilterJpgExportId + 1,
        [](wxWindow* dialog) {
            EXPECT_TRUE(On(dialog, kImageSelectSize));
            EXPECT_EQ(Text(dialog, kImageWidth), "300");
            EXPECT_EQ(Text(dialog, kImageHeight), "200");
            EXPECT_TRUE(On(dialog, kImageKeepProportional));
            EXPECT_TRUE(On(dialog, kImageViewMarquee));
            // Dialog 149 has no quality.
            EXPECT_EQ(dialog->FindWindow(kImageQualityLow), nullptr);
        },
        {TypeInto(kImageWidth, "512"), TypeInto(kImageHeight, "512"),
            Until([](wxWindow* d) { return Text(d, kImageHeight) == "512"; }), TypeInto(kImageHeight, "250"),
            // Leaving the height field for a radio button fills the width.
            Click(kImageViewCurrent), Until([](wxWindow* d) { return Text(d, kImageWidth) == "250"; })},
        kDlgIdOk, "image-options-proportional.png");
    EXPECT_EQ(KtIni::GetIndex(kImageSaveWidth), 250);
    EXPECT_EQ(KtIni::GetIndex(kImageSaveHeight), 250);
    EXPECT_EQ(KtIni::GetIndex(kImageSaveViewType), 0);
}

TEST_F(KtImageOptionsGui, DrawingWindowStoresMinusOneAndCancelStoresNothing)
{
    KtIni::SetIndex(kImageSaveWidth, 800, true);
    KtIni::SetIndex(kImageSaveHeight, 600, true);
    KtIni::SetIndex(kImageSaveViewType, 0, true);
    KtIni::SetBoolean(kImageSaveIncludePage, 0, true);
    // Drawing Window, Marquee and Include Page, then Cancel: nothing stored.
    Run(
        kFilterJpgExportId + 2, [](wxWindow* dialog) { EXPECT_TRUE(On(dialog, kImageSelectSize)); },
        {Click(kImageWindowSize), Until([](wxWindow* d) { return !Enabled(d, kImageWidth); }),
            Click(kImageViewMarquee), Click(kImageIncludePage)},
        kDlgIdCancel, "image-options-cancelled.png");
    EXPECT_EQ(KtIni::GetIndex(kImageSaveWidth), 800);
    EXPECT_EQ(KtIni::GetIndex(kImageSaveHeight), 600);
    EXPECT_EQ(KtIni::GetIndex(kImageSaveViewType), 0);
    EXPECT_EQ(KtIni::GetBoolean(kImageSaveIncludePage), 0);
    // Drawing Window and OK: both -1.
    Run(
        kFilterJpgExportId + 2, [](wxWindow* dialog) { EXPECT_TRUE(On(dialog, kImageSelectSize)); },
        {Click(kImageWindowSize), Until([](wxWindow* d) { return !Enabled(d, kImageHeight); })}, kDlgIdOk,
        "image-options-window.png");
    EXPECT_EQ(KtIni::GetIndex(kImageSaveWidth), -1);
    EXPECT_EQ(KtIni::GetIndex(kImageSaveHeight), -1);
}

} // namespace
