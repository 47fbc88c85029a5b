// The planner's Options menu reaches what its rows start, in the built
// program through real input: Climate Zones opens the zone picker over the
// main window; Instant Proposal on a drawing never saved ends without a
// word; once the drawing is saved, it saves the greenhouse and asks for the
// customer, and Cancel there starts no proposal.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace std::chrono_literals;
using namespace vozuruz_tests;

// The rows of the Options menu (no separator above the first ones; one above
// the price editor's block).
constexpr MenuRow kClimateZones{ 2, 0 };
constexpr MenuRow kInstantProposal{ 9, 1 };
const char* const kChooserTitle = "Choose Customer";
const char* const kProposalTitle = "Verdigo Proposal";

class VozuruzOptionsMenu : public VozuruzPlanner {
protected:
    VozuruzOptionsMenu() : VozuruzPlanner("options-menu") {}
    // Whether a window titled title is shown within ms.
    bool Shown(const char* title, int ms)
    {
        return input.WaitFor([&] {
            for (PfXWindow w : input.FindWindows(title))
                if (input.TopLevel(w) == w && input.IsMapped(w))
                    return true;
            return false;
        }, ms);
    }
    bool Away() { return input.MoveTo(main, 8, input.Geometry(main).height - 6) && input.Sync(main); }
};

} // namespace

TEST_F(VozuruzOptionsMenu, ClimateZonesAndInstantProposalReachTheirDialogs)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());

    // Climate Zones: the picker opens; Cancel (the longer word) closes it.
    ASSERT_TRUE(PickFromMenu("Alt+O", { kClimateZones }, "vozuruz-options-climate-zones.png")) << input.Error();
    const PfXWindow picker = input.WaitForWindow(kPickerTitle, 20000);
    ASSERT_NE(picker, 0u) << "no zone picker: " << input.Error();
    ASSERT_TRUE(input.Sync(picker, kStartAnswerMs)) << input.Error();
    std::vector<Box> buttons;
    PfImage shot;
    ASSERT_TRUE(input.WaitFor([&] {
        shot = input.Capture(picker);
        buttons = ButtonFaces(shot, kButtonFace);
        return buttons.size() == 2;
    })) << "the picker shows " << buttons.size() << " buttons";
    EXPECT_TRUE(input.KeepScreenshot(picker, "vozuruz-options-zone-picker.png")) << input.Error();
    const Box cancel = InkColumns(shot, buttons[0], kButtonFace) > InkColumns(shot, buttons[1], kButtonFace)
        ? buttons[0]
        : buttons[1];
    ASSERT_TRUE(input.Click(picker, cancel.CentreX(), cancel.CentreY())) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone(kPickerTitle, 10000)) << input.Error();
    ASSERT_TRUE(MenusClosed() && Away()) << input.Error();

    // Instant Proposal on the new drawing, never saved: no greenhouse, so
    // no chooser and no proposal.
    ASSERT_TRUE(PickFromMenu("Alt+O", { kInstantProposal }, "vozuruz-options-instant-proposal.png")) << input.Error();
    EXPECT_FALSE(Shown(kChooserTitle, 3000));
    EXPECT_FALSE(Shown(kProposalTitle, 1000));
    ASSERT_TRUE(MenusClosed() && Away()) << input.Error();

    // Saved as "Patio".
    ASSERT_TRUE(input.Key("Ctrl+S")) << input.Error();
    const PfXWindow ask = input.WaitForWindow("Save Drawing File", 20000);
    ASSERT_NE(ask, 0u) << input.Error();
    ASSERT_TRUE(input.Sync(ask)) << input.Error();
    ASSERT_TRUE(NameFieldTakesTheTyping(ask)) << "the name field does not take the typing";
    ASSERT_TRUE(input.Type("Patio") && input.Key("Return")) << input.Error();
    // An empty drawing leaves nothing out of its greenhouse; should the
    // save's check come all the same, Return confirms it.
    if (Shown("Greenhouse Save", 3000)) {
        const PfXWindow check = input.WaitForWindow("Greenhouse Save", 1000);
        ASSERT_TRUE(StandsStill(check)) << "the save check does not settle: " << input.Error();
        ASSERT_TRUE(input.Key("Return")) << input.Error();
    }
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("Patio") != std::string::npos; }, 20000))
        << "not saved: " << input.Title(main);
    ASSERT_TRUE(MenusClosed() && Away()) << input.Error();

    // Now the chooser asks for the customer; Escape cancels it, and no
    // proposal starts.
    ASSERT_TRUE(PickFromMenu("Alt+O", { kInstantProposal }, "vozuruz-options-instant-proposal-saved.png"))
        << input.Error();
    const PfXWindow chooser = input.WaitForWindow(kChooserTitle, 20000);
    ASSERT_NE(chooser, 0u) << "no customer chooser: " << input.Error();
    ASSERT_TRUE(input.Sync(chooser, kStartAnswerMs)) << input.Error();
    ASSERT_TRUE(StandsStill(chooser)) << "the chooser does not settle: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(chooser, "vozuruz-options-customer-chooser.png")) << input.Error();
    ASSERT_TRUE(input.Key("Escape")) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone(kChooserTitle, 10000)) << input.Error();
    EXPECT_FALSE(Shown(kProposalTitle, 3000));
}
