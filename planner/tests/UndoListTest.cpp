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
// The picture's cell at 16 pixels, the bar's image inset and the drop
// arrow's room right of it.
constexpr int kPicture = 16;
constexpr int kArrowWidth = 11;

// The list's frame height for dialog base unit height y: 60 units of list,
// 12 of caption strip, grown by 5 on each side, 2 off the bottom and 2 more
// at the top.
int FrameHeight(int y) { return y * 60 / 8 + y * 12 / 8 + 10 - 2 + 2; }

class VozuruzUndoList : public VozuruzPlanner {
protected:
    VozuruzUndoList() : VozuruzPlanner("vozuruz-undo-list") {}

    bool Shows(const std::vector<Pixel>& shown, const std::vector<Pixel>& gone)
    {
        return input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            for (const Pixel& p : shown)
                if (ShapeInkNear(shot, p.x, p.y) == 0)
                    return false;
            for (const Pixel& p : gone)
                if (ShapeInkNear(shot, p.x, p.y) != 0)
                    return false;
            return true;
        }, 20000);
    }
    // A line from the Draw menu between a and b.
    void DrawLine(Pixel a, Pixel b, const char* shot)
    {
        ASSERT_TRUE(NoCommandPrompts() && PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineSingle }, shot)
            && MenusClosed() && CommandPrompts()) << input.Error();
        ASSERT_TRUE(Click(a) && Click(b) && Away()) << input.Error();
        ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    }
    // Where the Standard bar shows command's picture, waited for.
    Place Button(int command)
    {
        const PfImage image = ButtonImage(command);
        Place at;
        input.WaitFor([&] {
            at = FindImage(input.Capture(main), image);
            return at.found;
        }, 20000);
        return at;
    }
    // The list the arrow beside command's picture opens: its frame on the
    // screen, its base unit height and its rows' height.
    struct List {
        PfXRect frame;
        int unit = 0;
    };
    List OpenList(int command, const char* shot)
    {
        List list;
        const Place at = Button(command);
        input.KeepScreenshot(main, std::string("bar-") + shot);
        if (!at.found) {
            std::cerr << "the picture of " << command << " does not show" << std::endl;
            return list;
        }
        // A box that closed just before (the save's) may have left the
        // main window without the keyboard: a click that only gave it back
        // opens nothing, and the arrow is clicked again.
        for (int attempt = 0; attempt < 3 && list.frame.width == 0; ++attempt) {
            if (!MainHasTheKeys() || !input.Click(main, at.x + kPicture + kArrowWidth / 2 + 1, at.y + kPicture / 2)
                || !input.Sync(main))
                return list;
            list.frame = NewPopup({}, 10000);
        }
        if (list.frame.width == 0)
            return list;
        for (int y = 1; y < 80; ++y)
            if (FrameHeight(y) == list.frame.height)
                list.unit = y;
        input.KeepScreenshot(input.Root(), shot);
        return list;
    }
    // The centre of row index of the list, in root coordinates: the rows
    // start under the frame's border, the list's edge inside it.
    PfXPoint Row(const List& list, int index) const
    {
        return { list.frame.x + 40, list.frame.y + 5 + index * list.unit + list.unit / 2 };
    }
    // The words tesseract reads in the list's frame, written as name.
    std::vector<Word> ListWords(const List& list, const std::string& name)
    {
        const std::filesystem::path path = folder.Path() / name;
        const PfImage screen = input.Capture(input.Root());
        PfImage part(list.frame.width, list.frame.height);
        for (int y = 0; y < list.frame.height; ++y)
            for (int x = 0; x < list.frame.width; ++x)
                part.SetPixel(x, y, screen.Pixel(list.frame.x + x, list.frame.y + y));
        KeepPart(screen, { list.frame.x, list.frame.y, list.frame.width, list.frame.height }, name.c_str());
        std::vector<uint8_t> png;
        if (!PfEncodePng(part, png))
            return {};
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        // The selected rows read white on the highlight: as sparse text,
        // made grey with its contrast stretched.
        return ReadSparseWords(path.string());
    }
    // Row by row in the picture ListWords wrote as name: three of the
    // line's step, and no fourth.
    void ExpectThreeLineSteps(const List& list, const std::string& name)
    {
        const std::string rows = (folder.Path() / name).string();
        for (int i = 0; i < 4; ++i) {
            const std::string line = Letters(ReadLine(rows, 3, 5 + i * list.unit, list.frame.width - 6, list.unit));
            // The highlight's edge may read as a letter before the text.
            if (i < 3)
                EXPECT_NE(line.find("linesingle"), std::string::npos) << name << " row " << i << " reads " << line;
            else
                EXPECT_EQ(line, "") << name << " row " << i;
        }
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
    ASSERT_TRUE(Shows({ ma, mb, mc }, {})) << "the three lines do not show";

    // The Undo arrow lists three steps of the line's name.
    List undo = OpenList(kCmdUndo, "vozuruz-undo-list-open.png");
    ASSERT_GT(undo.frame.width, 0) << "the Undo arrow opens no list";
    ASSERT_GT(undo.unit, 0) << "the list's height is no list's: " << undo.frame.height;
    std::vector<Word> words;
    ASSERT_TRUE(input.WaitFor([&] {
        words = ListWords(undo, "vozuruz-undo-list-rows.png");
        return Letters(TextOf(words)).find("undo1action") != std::string::npos;
    }, 30000)) << "the list reads: " << TextOf(words);
    ExpectThreeLineSteps(undo, "vozuruz-undo-list-rows.png");
    // The pointer on the third row selects the three and the caption
    // counts them.
    const PfXPoint third = Row(undo, 2);
    ASSERT_TRUE(input.MoveTo(input.Root(), third.x, third.y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        words = ListWords(undo, "vozuruz-undo-list-three.png");
        return Letters(TextOf(words)).find("undo3actions") != std::string::npos;
    }, 30000)) << "the list reads: " << TextOf(words);

    // A click there takes the three back.
    ASSERT_TRUE(input.Click(input.Root(), third.x, third.y) && input.Sync(main)) << input.Error();
    EXPECT_TRUE(Shows({}, { ma, mb, mc })) << "the three lines are still there";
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
    List redo = OpenList(kCmdRedo, "vozuruz-redo-list-open.png");
    ASSERT_GT(redo.frame.width, 0) << "the Redo arrow opens no list";
    ASSERT_TRUE(input.WaitFor([&] {
        words = ListWords(redo, "vozuruz-redo-list.png");
        return Letters(TextOf(words)).find("redo1action") != std::string::npos;
    }, 30000)) << "the redo list reads: " << TextOf(words);
    ExpectThreeLineSteps(redo, "vozuruz-redo-list.png");
    const PfXPoint second = Row(redo, 1);
    ASSERT_TRUE(input.MoveTo(input.Root(), second.x, second.y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.Click(input.Root(), second.x, second.y) && input.Sync(main)) << input.Error();
    EXPECT_TRUE(Shows({ ma, mb }, { mc })) << "the first two lines are not back alone";

    // The Undo picture alone takes back one: the second line.
    const Place picture = Button(kCmdUndo);
    ASSERT_TRUE(picture.found) << "the Undo picture does not show";
    ASSERT_TRUE(input.Click(main, picture.x + kPicture / 2, picture.y + kPicture / 2) && input.Sync(main))
        << input.Error();
    EXPECT_TRUE(Shows({ ma }, { mb, mc })) << "the Undo picture did not take back one line";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-undo-picture.png")) << input.Error();
    // Saved again under its name, so that File > Exit asks nothing.
    ASSERT_TRUE(Away() && MainHasTheKeys() && Keys({ "Alt+F", "s" })) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find('*') == std::string::npos; }, 30000))
        << "the drawing was not saved again: " << input.Title(main);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
