// The Standard bar's Undo and Redo drop-downs, used as a person uses them:
// three lines drawn from the Draw menu, the Undo arrow lists their three
// steps, the pointer on the third shows "Undo 3 actions" and a click takes
// all three back, which the saved drawing confirms; the Redo arrow lists
// them again and a click on the second brings the first two back; the Undo
// picture alone takes back one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"

// The font cache the fonts of the tests' drawings fill is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace vozuruz_tests;

constexpr int kCmdUndo = 299;
constexpr int kCmdRedo = 298;

class VozuruzUndoList : public VozuruzPlanner {
protected:
    VozuruzUndoList() : VozuruzPlanner("vozuruz-undo-list") {}

    // A line from the Draw menu between a and b.
    void DrawLine(Pixel a, Pixel b, const char* shot)
    {
        ASSERT_TRUE(NoCommandPrompts() && PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineSingle }, shot)
            && MenusClosed() && CommandPrompts()) << input.Error();
        ASSERT_TRUE(Click(a) && Click(b) && Away()) << input.Error();
        ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    }
};

TEST_F(VozuruzUndoList, TheArrowsListTheStepsAndTakeBackOrRedoAsManyAsThePointerMarks)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";

    const Pixel a0 = At(0.2, 0.3), a1 = At(0.4, 0.3);
    const Pixel b0 = At(0.2, 0.45), b1 = At(0.4, 0.45);
    const Pixel c0 = At(0.2, 0.6), c1 = At(0.4, 0.6);
    const Pixel ma{ (a0.x + a1.x) / 2, a0.y }, mb{ (b0.x + b1.x) / 2, b0.y }, mc{ (c0.x + c1.x) / 2, c0.y };
    ASSERT_NO_FATAL_FAILURE(DrawLine(a0, a1, "vozuruz-undo-line-1.png"));
    ASSERT_NO_FATAL_FAILURE(DrawLine(b0, b1, "vozuruz-undo-line-2.png"));
    ASSERT_NO_FATAL_FAILURE(DrawLine(c0, c1, "vozuruz-undo-line-3.png"));
    ASSERT_TRUE(InkShows({ ma, mb, mc }, {})) << "the three lines do not show";

    // The Undo arrow lists three steps of the line's name.
    StepList undo = OpenStepList(kCmdUndo, "vozuruz-undo-list-open.png");
    ASSERT_GT(undo.frame.width, 0) << "the Undo arrow opens no list";
    ASSERT_GT(undo.unit, 0) << "the list's height is no list's: " << undo.frame.height;
    std::vector<Word> words;
    ASSERT_TRUE(input.WaitFor([&] {
        words = StepListWords(undo, "vozuruz-undo-list-rows.png");
        return Letters(TextOf(words)).find("undo1action") != std::string::npos;
    }, 30000)) << "the list reads: " << TextOf(words);
    ExpectStepRows(undo, "vozuruz-undo-list-rows.png", 3, "linesingle");
    // The pointer on the third row selects the three and the caption
    // counts them.
    const PfXPoint third = StepRow(undo, 2);
    ASSERT_TRUE(input.MoveTo(input.Root(), third.x, third.y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        words = StepListWords(undo, "vozuruz-undo-list-three.png");
        return Letters(TextOf(words)).find("undo3actions") != std::string::npos;
    }, 30000)) << "the list reads: " << TextOf(words);

    // A click there takes the three back.
    ASSERT_TRUE(input.Click(input.Root(), third.x, third.y) && input.Sync(main)) << input.Error();
    EXPECT_TRUE(InkShows({}, { ma, mb, mc })) << "the three lines are still there";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-undo-list-undone.png")) << input.Error();
    ASSERT_TRUE(Away() && MainHasTheKeys() && Keys({ "Alt+F", "s" })) << input.Error();
    std::filesystem::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("undone", saved));
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
        int lines = 0;
        for (KtDbEntity* e = dwg->GetListMain()->Head(); e; e = dwg->GetListMain()->Next(e))
            lines += dynamic_cast<KtDbLine*>(e) != nullptr;
        EXPECT_EQ(lines, 0) << "the saved drawing still holds lines";
    }

    // The Redo arrow lists the three; a click on the second brings the first
    // two drawn back.
    StepList redo = OpenStepList(kCmdRedo, "vozuruz-redo-list-open.png");
    ASSERT_GT(redo.frame.width, 0) << "the Redo arrow opens no list";
    ASSERT_TRUE(input.WaitFor([&] {
        words = StepListWords(redo, "vozuruz-redo-list.png");
        return Letters(TextOf(words)).find("redo1action") != std::string::npos;
    }, 30000)) << "the redo list reads: " << TextOf(words);
    ExpectStepRows(redo, "vozuruz-redo-list.png", 3, "linesingle");
    const PfXPoint second = StepRow(redo, 1);
    ASSERT_TRUE(input.MoveTo(input.Root(), second.x, second.y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.Click(input.Root(), second.x, second.y) && input.Sync(main)) << input.Error();
    EXPECT_TRUE(InkShows({ ma, mb }, { mc })) << "the first two lines are not back alone";

    // The Undo picture alone takes back one: the second line.
    const Place picture = WaitForImage(ButtonImage(kCmdUndo));
    ASSERT_TRUE(picture.found) << "the Undo picture does not show";
    ASSERT_TRUE(input.Click(main, picture.x + kBarPicture / 2, picture.y + kBarPicture / 2) && input.Sync(main))
        << input.Error();
    EXPECT_TRUE(InkShows({ ma }, { mb, mc })) << "the Undo picture did not take back one line";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-undo-picture.png")) << input.Error();
    // Saved again under its name, so that File > Exit asks nothing.
    ASSERT_TRUE(Away() && MainHasTheKeys() && Keys({ "Alt+F", "s" })) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find('*') == std::string::npos; }, 30000))
        << "the drawing was not saved again: " << input.Title(main);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
