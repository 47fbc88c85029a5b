// The symbol editor's view commands, Standard bar drop-downs and menu
// pictures, used as a person uses them on the editor's first start: View >
// Dynamic Zoom and drags of half the view's height halve and double what is
// drawn about the view's centre, View > Previous View gives the picture
// before back to the pixel, the Standard bar's Dynamic Pan moves the drawing
// with the pointer, Shift makes the same kind of drag zoom, the middle button
// held right of its press drifts the drawing left a tenth of the offset a
// tick, and the right button's menu ends the command; three lines
// drawn, the Undo arrow lists their steps and takes all three back, the Redo
// arrow brings two back, the Undo picture alone takes back one; the File and
// Edit menus show their commands' pictures, a row without one shows none,
// Edit > Undo shows its shortcut and Ctrl+Z takes back one step; the grips of
// a selected line go while Dynamic Zoom runs and come back at its End; the
// view stands inside its rulers and scroll bars, and its split box makes two
// panes with the symbol left in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/PfImage.h"
#include "tests/support/glyphor/GlyphorEditor.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace glyphor_tests;

constexpr int kCmdNew = 111, kCmdSave = 114, kCmdUndo = 299, kCmdRedo = 298, kCmdDynamicPan = 698;
// View > Dynamic Zoom and View > Previous View, as resources/glyphor/menus.txt
// lists the View menu.
constexpr MenuRow kViewDynamicZoom{ 1, 1 };
constexpr MenuRow kViewPrevious{ 6, 3 };
// The File menu's rows: New Symbol, a separator, Save Symbol and Save Symbol
// As (which has no picture of its own).
constexpr MenuRow kFileSaveAs{ 2, 1 };

class GlyphorStandardBar : public GlyphorEditor {
protected:
    GlyphorStandardBar() : GlyphorEditor("glyphor-standard-bar") {}

    // The editor as its desktop entry starts it, its view found where it
    // stands once its place stands still (kept as the sheet's inside, so
    // that At() gives points of the view).
    void StartOnItsFirstSymbol()
    {
        ASSERT_NO_FATAL_FAILURE(StartEditor());
        ASSERT_TRUE(input.WaitUncovered(main, kStartAnswerMs)) << input.Error();
        ASSERT_TRUE(FindStillView()) << "the editor shows no view";
        pane = sheet.inside;
    }
    // A single line from a to b from the Draw menu; the first Escape ends
    // the command, the second clears the selection it leaves.
    void DrawLine(Pixel a, Pixel b, const char* shot)
    {
        ASSERT_TRUE(NoCommandPrompts() && PickFromMenu("Alt+D", { kLinesPopup, kLineSingleRow }, shot)
            && MenusClosed() && CommandPrompts()) << input.Error();
        ASSERT_TRUE(Click(a) && Click(b) && Away()) << input.Error();
        ASSERT_TRUE(InkShows({ { (a.x + b.x) / 2, (a.y + b.y) / 2 } })) << "the line drawn does not show";
        ASSERT_TRUE(Keys({ "Escape", "Escape" })) << input.Error();
    }
    // The box of the drawing's black ink within the view, in the main
    // window's pixels: the dark grey pixels, which the light grid and the
    // coloured origin mark are not, clear of the strips a pane may carry
    // along its edges (rulers, scroll bars), where the line never comes.
    static Box Ink(const PfImage& shot, const Box& in)
    {
        constexpr int kEdge = 24;
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        for (int y = in.y + kEdge; y < in.y + in.height - kEdge; ++y)
            for (int x = in.x + kEdge; x < in.x + in.width - kEdge; ++x) {
                const PfRgba c = shot.Pixel(x, y);
                const int spread = std::max({ c.r, c.g, c.b }) - std::min({ c.r, c.g, c.b });
                if (int(c.r) + c.g + c.b < 3 * 128 && spread < 40) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
            }
        return x1 < 0 ? Box{} : Box{ x0, y0, x1 - x0 + 1, y1 - y0 + 1 };
    }
    // The ink once two looks in a row find it in one place.
    Box StillInk()
    {
        Box last{ -1, -1, 0, 0 }, now;
        input.WaitFor([&] {
            now = Ink(input.Capture(main), pane);
            const bool same = now.width > 0 && now.x == last.x && now.y == last.y && now.width == last.width
                && now.height == last.height;
            last = now;
            return same;
        }, 20000);
        return now;
    }
    static double CentreX(const Box& b) { return b.x + (b.width - 1) / 2.0; }
    static double CentreY(const Box& b) { return b.y + (b.height - 1) / 2.0; }

    Box pane;
};

TEST_F(GlyphorStandardBar, DynamicZoomAndPanMoveTheDrawingAndTheMenuEndsTheCommand)
{
    ASSERT_NO_FATAL_FAILURE(StartOnItsFirstSymbol());
    // A diagonal across the view's middle: its box gives what the view
    // shows of the drawing.
    ASSERT_NO_FATAL_FAILURE(DrawLine(At(0.35, 0.35), At(0.65, 0.65), "glyphor-panzoom-line-menu.png"));
    const Box drawn = StillInk();
    ASSERT_GT(drawn.width, 100) << "the line drawn does not show";
    ASSERT_GT(drawn.height, 100) << "the line drawn does not show";
    // The view's centre.
    const double cx = pane.x + (pane.width - 1) / 2.0, cy = pane.y + (pane.height - 1) / 2.0;
    const int px = pane.x + pane.width / 2, py = pane.y + pane.height / 2, half = pane.height / 2;

    ASSERT_TRUE(Away() && PickFromMenu("Alt+V", { kViewDynamicZoom }, "glyphor-panzoom-view-menu.png") && MenusClosed())
        << input.Error();
    ASSERT_TRUE(PromptsFor([](const std::string& name) { return name == "dynamic zoom"; }, 20000))
        << "Dynamic Zoom does not start";

    // Down by half the view's height from a quarter of it: half the size,
    // about the view's centre.
    ASSERT_TRUE(DragBy({ px, pane.y + pane.height / 4 }, { px, pane.y + pane.height / 4 + half }) && Away())
        << input.Error();
    const Box halved = StillInk();
    const PfImage halvedShot = ViewShot();
    EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-panzoom-halved.png")) << input.Error();
    EXPECT_NEAR(halved.width, drawn.width / 2.0, 2);
    EXPECT_NEAR(CentreX(halved), cx + (CentreX(drawn) - cx) / 2, 2) << "not about the view's centre";
    EXPECT_NEAR(CentreY(halved), cy + (CentreY(drawn) - cy) / 2, 2) << "not about the view's centre";

    // Up by half its height from three quarters of it: twice the size.
    ASSERT_TRUE(DragBy({ px, pane.y + pane.height * 3 / 4 }, { px, pane.y + pane.height * 3 / 4 - half }) && Away())
        << input.Error();
    const Box doubled = StillInk();
    EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-panzoom-doubled.png")) << input.Error();
    EXPECT_NEAR(doubled.width, 2.0 * halved.width, 2);
    EXPECT_NEAR(doubled.height, 2.0 * halved.height, 2);
    EXPECT_NEAR(CentreX(doubled), cx + 2 * (CentreX(halved) - cx), 2) << "not about the view's centre";
    EXPECT_NEAR(CentreY(doubled), cy + 2 * (CentreY(halved) - cy), 2) << "not about the view's centre";

    // View > Previous View: the picture before, to the pixel.
    ASSERT_TRUE(PickFromMenu("Alt+V", { kViewPrevious }, "glyphor-panzoom-previous-menu.png") && MenusClosed() && Away())
        << input.Error();
    const Box previous = StillInk();
    EXPECT_EQ(previous.width, halved.width);
    EXPECT_TRUE(StandsStill(main));
    EXPECT_TRUE(ViewShot() == halvedShot) << "Previous View does not give the earlier picture back";

    // The Standard bar's Dynamic Pan, while the zoom runs: a drag by (150,
    // 100) moves the drawing by as much.
    const Place button = WaitForImage(ButtonImage(kCmdDynamicPan));
    ASSERT_TRUE(button.found) << "no Dynamic Pan button shows enabled";
    ASSERT_TRUE(Click({ button.x + kBarPicture / 2, button.y + kBarPicture / 2 }) && Away()) << input.Error();
    ASSERT_TRUE(PromptsFor([](const std::string& name) { return name == "dynamic pan"; }, 20000))
        << "the bar's Dynamic Pan does not switch the mode";
    ASSERT_TRUE(DragBy({ px - 75, py - 50 }, { px + 75, py + 50 }) && Away()) << input.Error();
    const Box panned = StillInk();
    EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-panzoom-panned.png")) << input.Error();
    EXPECT_NEAR(panned.x - previous.x, 150, 1);
    EXPECT_NEAR(panned.y - previous.y, 100, 1);
    EXPECT_EQ(panned.width, previous.width);
    EXPECT_EQ(panned.height, previous.height);

    // Back by (-150, -100); then with Shift held the same mode zooms: up by
    // half the height doubles, about the view's centre.
    ASSERT_TRUE(DragBy({ px + 75, py + 50 }, { px - 75, py - 50 }) && Away()) << input.Error();
    const Box back = StillInk();
    EXPECT_EQ(back.x, previous.x);
    EXPECT_EQ(back.y, previous.y);
    ASSERT_TRUE(input.KeyDown("Shift") && input.Sync(main)) << input.Error();
    const bool shifted = DragBy({ px, pane.y + pane.height * 3 / 4 }, { px, pane.y + pane.height * 3 / 4 - half });
    ASSERT_TRUE(input.KeyUp("Shift") && shifted && Away()) << input.Error();
    const Box grown = StillInk();
    EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-panzoom-shift.png")) << input.Error();
    EXPECT_NEAR(grown.width, 2.0 * back.width, 2) << "the drag with Shift did not zoom";
    EXPECT_NEAR(CentreX(grown), cx + 2 * (CentreX(back) - cx), 2) << "not about the view's centre";

    // The middle button held 100 pixels right of its press: the drawing goes
    // left 10 pixels a tick, each step seen once it has come.
    int moved = 0;
    bool steps = true;
    ASSERT_TRUE(MiddleButtonDrift(px, py, [&](const PfImage& shot) { return Ink(shot, pane).x; }, moved, steps))
        << input.Error();
    EXPECT_TRUE(steps) << "the drawing moved by " << moved << ", not by steps of 10 pixels";
    EXPECT_GE(moved, 30) << "the drawing does not drift left";

    // The right button's menu: End, its first row, ends the command.
    const PfXRect before = NewPopup({}, 1);
    ASSERT_TRUE(Click({ px, py }, 3)) << input.Error();
    const PfXRect menu = NewPopup(before);
    ASSERT_GT(menu.width, 0) << "no context menu";
    // It reads End first, then the two modes.
    const PfXWindow shown = DrawnPopup(menu);
    ASSERT_NE(shown, 0u) << "the context menu shows no rows";
    const std::vector<Word> words = WordsOf(shown, "glyphor-panzoom-context-menu.png");
    const std::string rows = Letters(TextOf(words));
    EXPECT_EQ(rows.rfind("end", 0), 0u) << "the context menu reads " << rows;
    EXPECT_NE(rows.find("dynamicpan"), std::string::npos) << "the context menu reads " << rows;
    EXPECT_NE(rows.find("dynamiczoom"), std::string::npos) << "the context menu reads " << rows;
    // The current mode's row, Dynamic Pan, reads in bold: its "Dynamic"
    // stands wider than the same word on the Dynamic Zoom row.
    const auto dynamicBeside = [&](const std::string& mode) -> const Word* {
        for (size_t i = 0; i + 1 < words.size(); ++i)
            if (Letters(words[i].text) == "dynamic" && Letters(words[i + 1].text) == mode)
                return &words[i];
        return nullptr;
    };
    const Word* onPan = dynamicBeside("pan");
    const Word* onZoom = dynamicBeside("zoom");
    ASSERT_TRUE(onPan && onZoom) << "the mode rows read " << rows;
    EXPECT_GT(onPan->width, onZoom->width + 2) << "the current mode's row does not read in bold";
    ASSERT_TRUE(input.Click(input.Root(), menu.x + 30, menu.y + kMenuRow / 2 + 2) && MenusClosed()) << input.Error();
    EXPECT_TRUE(NoCommandPrompts()) << "End leaves the command running";
}

TEST_F(GlyphorStandardBar, TheArrowsListTheStepsAndTakeBackOrRedoAsManyAsThePointerMarks)
{
    ASSERT_NO_FATAL_FAILURE(StartOnItsFirstSymbol());
    const Pixel a0 = At(0.2, 0.3), a1 = At(0.4, 0.3);
    const Pixel b0 = At(0.2, 0.45), b1 = At(0.4, 0.45);
    const Pixel c0 = At(0.2, 0.6), c1 = At(0.4, 0.6);
    const Pixel ma{ (a0.x + a1.x) / 2, a0.y }, mb{ (b0.x + b1.x) / 2, b0.y }, mc{ (c0.x + c1.x) / 2, c0.y };
    ASSERT_NO_FATAL_FAILURE(DrawLine(a0, a1, "glyphor-undo-line-1.png"));
    ASSERT_NO_FATAL_FAILURE(DrawLine(b0, b1, "glyphor-undo-line-2.png"));
    ASSERT_NO_FATAL_FAILURE(DrawLine(c0, c1, "glyphor-undo-line-3.png"));
    ASSERT_TRUE(InkShows({ ma, mb, mc })) << "the three lines do not show";

    // The Undo arrow lists three steps of the line's name.
    const StepList undo = OpenStepList(kCmdUndo, "glyphor-undo-list-open.png");
    ASSERT_GT(undo.frame.width, 0) << "the Undo arrow opens no list";
    ASSERT_GT(undo.unit, 0) << "the list's height is no list's: " << undo.frame.height;
    std::vector<Word> words;
    ASSERT_TRUE(input.WaitFor([&] {
        words = StepListWords(undo, "glyphor-undo-list-rows.png");
        return Letters(TextOf(words)).find("undo1action") != std::string::npos;
    }, 30000)) << "the list reads: " << TextOf(words);
    ExpectStepRows(undo, "glyphor-undo-list-rows.png", 3, "linesingle");
    // The pointer on the third row selects the three and the caption
    // counts them; a click there takes the three back.
    const PfXPoint third = StepRow(undo, 2);
    ASSERT_TRUE(input.MoveTo(input.Root(), third.x, third.y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        words = StepListWords(undo, "glyphor-undo-list-three.png");
        return Letters(TextOf(words)).find("undo3actions") != std::string::npos;
    }, 30000)) << "the list reads: " << TextOf(words);
    ASSERT_TRUE(input.Click(input.Root(), third.x, third.y) && input.Sync(main)) << input.Error();
    EXPECT_TRUE(InkShows({}, { ma, mb, mc })) << "the three lines are still there";
    EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-undo-list-undone.png")) << input.Error();

    // The Redo arrow lists the three; a click on the second brings the first
    // two drawn back.
    ASSERT_TRUE(Away()) << input.Error();
    const StepList redo = OpenStepList(kCmdRedo, "glyphor-redo-list-open.png");
    ASSERT_GT(redo.frame.width, 0) << "the Redo arrow opens no list";
    ASSERT_TRUE(input.WaitFor([&] {
        words = StepListWords(redo, "glyphor-redo-list.png");
        return Letters(TextOf(words)).find("redo1action") != std::string::npos;
    }, 30000)) << "the redo list reads: " << TextOf(words);
    ExpectStepRows(redo, "glyphor-redo-list.png", 3, "linesingle");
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
    EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-undo-picture.png")) << input.Error();
}

TEST_F(GlyphorStandardBar, TheMenusShowTheirCommandsPicturesAndUndoItsShortcut)
{
    const PfImage imageNew = ButtonImage(kCmdNew), imageSave = ButtonImage(kCmdSave), imageUndo = ButtonImage(kCmdUndo);
    ASSERT_FALSE(imageNew.IsEmpty() || imageSave.IsEmpty() || imageUndo.IsEmpty()) << "the button sheet cannot be read";
    ASSERT_NO_FATAL_FAILURE(StartOnItsFirstSymbol());

    // The File menu: New Symbol and Save Symbol show their pictures at one
    // column; Save Symbol As, a command without a picture of its own, shows
    // none there.
    PfXRect popup;
    PfImage shot;
    ASSERT_TRUE(Away() && MainHasTheKeys() && OpenPaintedMenu(popup, shot, "Alt+F")) << input.Error();
    KeepPart(shot, { popup.x, popup.y, popup.width, popup.height }, "glyphor-file-menu-pictures.png");
    const Place pictureNew = FindMenuPicture(imageNew, shot, popup), pictureSave = FindMenuPicture(imageSave, shot, popup);
    ASSERT_TRUE(pictureNew.found) << "New Symbol shows no picture";
    ASSERT_TRUE(pictureSave.found) << "Save Symbol shows no picture";
    EXPECT_EQ(pictureSave.x, pictureNew.x);
    EXPECT_LT(pictureNew.y, pictureSave.y);
    const int top = popup.y + kFileSaveAs.Centre() - 8;
    const PfRgba ground = shot.Pixel(pictureNew.x - 1, top - 1);
    int other = 0;
    for (int y = top - 1; y < top + 17; ++y)
        for (int x = pictureNew.x - 1; x < pictureNew.x + 17; ++x) {
            const PfRgba c = shot.Pixel(x, y);
            other += c.r != ground.r || c.g != ground.g || c.b != ground.b;
        }
    EXPECT_EQ(other, 0) << "the Save Symbol As row shows a picture";
    ASSERT_TRUE(Keys({ "Escape", "Escape" }) && MenusClosed()) << input.Error();

    // Two lines: Edit's first row, Undo, shows its picture and, at its
    // right, its shortcut.
    const Pixel a0 = At(0.20, 0.30), a1 = At(0.45, 0.30), b0 = At(0.55, 0.70), b1 = At(0.80, 0.70);
    const Pixel ma{ (a0.x + a1.x) / 2, a0.y }, mb{ (b0.x + b1.x) / 2, b0.y };
    ASSERT_NO_FATAL_FAILURE(DrawLine(a0, a1, "glyphor-undo-key-line-1.png"));
    ASSERT_NO_FATAL_FAILURE(DrawLine(b0, b1, "glyphor-undo-key-line-2.png"));
    ASSERT_TRUE(Away() && MainHasTheKeys() && OpenPaintedMenu(popup, shot, "Alt+E")) << input.Error();
    KeepPart(shot, { popup.x, popup.y, popup.width, popup.height }, "glyphor-edit-menu-shortcut.png");
    const Place pictureUndo = FindMenuPicture(imageUndo, shot, popup);
    EXPECT_TRUE(pictureUndo.found) << "Undo shows no picture";
    EXPECT_LT(pictureUndo.y, popup.y + kMenuRow) << "Undo's picture is not on its row";
    const std::string read = MenuRowShortcut(popup, shot, { 0, 0 });
    EXPECT_NE(read.find("Ctrl+Z"), std::string::npos) << "the Undo row's right reads: " << read;
    ASSERT_TRUE(Keys({ "Escape", "Escape" }) && MenusClosed()) << input.Error();

    // The key runs Undo once: the second line goes, the first stays, and
    // still so once the editor stands still.
    ASSERT_TRUE(Away() && Keys({ "Ctrl+z" })) << input.Error();
    EXPECT_TRUE(InkShows({ ma }, { mb })) << "Ctrl+Z did not take back the second line alone";
    EXPECT_TRUE(StandsStill(main));
    EXPECT_TRUE(InkShows({ ma }, { mb })) << "Ctrl+Z took back more than one step";
    input.KeepScreenshot(main, "glyphor-undo-key-one-step.png");
}

// A line drawn and left selected shows its grips; Dynamic Zoom hides them
// while it runs, and End from its menu shows them again.
TEST_F(GlyphorStandardBar, TheGripsGoWhileDynamicZoomRunsAndComeBackAtItsEnd)
{
    ASSERT_NO_FATAL_FAILURE(StartOnItsFirstSymbol());
    const Pixel a = At(0.35, 0.35), b = At(0.65, 0.65);
    ASSERT_TRUE(NoCommandPrompts() && PickFromMenu("Alt+D", { kLinesPopup, kLineSingleRow }, "glyphor-grips-line-menu.png")
        && MenusClosed() && CommandPrompts()) << input.Error();
    ASSERT_TRUE(Click(a) && Click(b) && Away()) << input.Error();
    // Escape ends the command and leaves the new line selected.
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    // The grips at the line's ends: the green of a grip's square near both,
    // which the origin mark far from them and the line's highlight are not.
    const auto gripsShow = [&](bool shown) {
        return input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            const auto near = [&](const Pixel& p) {
                int green = 0;
                for (int y = p.y - 8; y <= p.y + 8; ++y)
                    for (int x = p.x - 8; x <= p.x + 8; ++x) {
                        const PfRgba c = shot.Pixel(x, y);
                        green += c.g > 150 && c.r < 100 && c.b < 100;
                    }
                return green;
            };
            return (near(a) > 4 && near(b) > 4) == shown && (shown || (near(a) == 0 && near(b) == 0));
        }, 20000);
    };
    ASSERT_TRUE(gripsShow(true)) << "the selected line shows no grips";
    EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-grips-selected.png")) << input.Error();

    ASSERT_TRUE(Away() && PickFromMenu("Alt+V", { kViewDynamicZoom }, "glyphor-grips-view-menu.png") && MenusClosed())
        << input.Error();
    ASSERT_TRUE(PromptsFor([](const std::string& name) { return name == "dynamic zoom"; }, 20000))
        << "Dynamic Zoom does not start";
    EXPECT_TRUE(gripsShow(false)) << "the grips stay while Dynamic Zoom runs";
    EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-grips-zoom.png")) << input.Error();

    // End, the first row of the right button's menu.
    const PfXRect before = NewPopup({}, 1);
    ASSERT_TRUE(Click({ pane.x + pane.width / 2, pane.y + pane.height / 5 }, 3)) << input.Error();
    const PfXRect menu = NewPopup(before);
    ASSERT_GT(menu.width, 0) << "no context menu";
    ASSERT_NE(DrawnPopup(menu), 0u) << "the context menu shows no rows";
    ASSERT_TRUE(input.Click(input.Root(), menu.x + 30, menu.y + kMenuRow / 2 + 2) && MenusClosed() && Away())
        << input.Error();
    EXPECT_TRUE(NoCommandPrompts()) << "End leaves the command running";
    EXPECT_TRUE(gripsShow(true)) << "the grips do not come back after End";
    EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-grips-back.png")) << input.Error();
}

// The view at the first start stands inside its rulers and scroll bars: the
// top ruler's and the left ruler's ticks, the globe in their corner box, a
// thumb on each bar; the split box above the vertical bar dragged to the
// view's middle parts it in two, each with its top ruler, the upper one
// showing the symbol's top where it was.
TEST_F(GlyphorStandardBar, TheViewStandsInsideItsRulersAndItsSplitBoxMakesTwoPanes)
{
    ASSERT_NO_FATAL_FAILURE(StartOnItsFirstSymbol());
    ASSERT_TRUE(StandsStill(main));
    const PfImage shot = input.Capture(main);
    EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-rulers-first.png")) << input.Error();
    const Box ruled = RuledPane(shot);
    ASSERT_GT(ruled.width, 200) << "no view inside the rulers' lines";
    const auto dark = [&](int x, int y) {
        const PfRgba c = shot.Pixel(x, y);
        return int(c.r) + c.g + c.b < 3 * 90;
    };
    // Ticks in the 15 pixels of each ruler, clear of the two lines that
    // part it from the view.
    int topTicks = 0, leftTicks = 0;
    for (int x = ruled.x; x < ruled.x + ruled.width; ++x)
        for (int y = ruled.y - kRulerBand; y < ruled.y - 2; ++y)
            topTicks += dark(x, y);
    for (int y = ruled.y; y < ruled.y + ruled.height; ++y)
        for (int x = ruled.x - kRulerBand; x < ruled.x - 2; ++x)
            leftTicks += dark(x, y);
    EXPECT_GT(topTicks, ruled.width / 10) << "the top ruler shows no ticks";
    EXPECT_GT(leftTicks, ruled.height / 10) << "the left ruler shows no ticks";
    int globe = 0;
    for (int y = ruled.y - kRulerBand; y < ruled.y - 2; ++y)
        for (int x = ruled.x - kRulerBand; x < ruled.x - 2; ++x) {
            const PfRgba c = shot.Pixel(x, y);
            globe += c.b >= 150 && c.r <= 120 && c.b > c.g + 40;
        }
    EXPECT_GT(globe, 10) << "the corner box shows no globe";
    // A bar's thumb: a run of at least ten pixels darker by 30 than the
    // lightest of the line along the bar's middle.
    const auto thumb = [&](int x, int y, int length, bool vertical) {
        const auto luma = [&](int i) {
            const PfRgba c = vertical ? shot.Pixel(x, y + i) : shot.Pixel(x + i, y);
            return (int(c.r) * 3 + int(c.g) * 6 + int(c.b)) / 10;
        };
        int light = 0, run = 0, best = 0;
        for (int i = 0; i < length; ++i)
            light = std::max(light, luma(i));
        for (int i = 0; i < length; ++i)
            best = std::max(best, run = luma(i) < light - 30 ? run + 1 : 0);
        return best >= 10;
    };
    int barX = -1;
    for (int d = 2; d < 20 && barX < 0; ++d)
        if (thumb(ruled.x + ruled.width + d, ruled.y, ruled.height, true))
            barX = ruled.x + ruled.width + d;
    ASSERT_GE(barX, 0) << "no vertical scroll bar with a thumb right of the view";
    bool hBar = false;
    for (int d = 2; d < 20 && !hBar; ++d)
        hBar = thumb(ruled.x, ruled.y + ruled.height + d, ruled.width, false);
    EXPECT_TRUE(hBar) << "no horizontal scroll bar with a thumb below the view";

    // The split box, in the top ruler's rows above the vertical bar.
    ASSERT_TRUE(DragBy({ barX, ruled.y - kRulerBand + 4 }, { barX, ruled.CentreY() }) && Away()) << input.Error();
    // The lower pane's top ruler ends in its black line across the view.
    int lowerLine = -1;
    PfImage split;
    ASSERT_TRUE(input.WaitFor([&] {
        split = input.Capture(main);
        for (int y = ruled.y + 40; y < ruled.y + ruled.height - 40 && lowerLine < 0; ++y) {
            int black = 0;
            for (int x = ruled.x; x < ruled.x + ruled.width; ++x)
                black += split.Pixel(x, y) == PfRgba::Opaque(0, 0, 0);
            if (black > ruled.width * 9 / 10)
                lowerLine = y;
        }
        return lowerLine >= 0;
    }, 20000)) << "the split box made no second pane";
    ASSERT_TRUE(StandsStill(main));
    split = input.Capture(main);
    EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-rulers-split.png")) << input.Error();
    EXPECT_NEAR(lowerLine, ruled.CentreY(), kRulerBand + 20) << "the split stands away from where the box was let go";
    // The upper pane shows the view's top rows where they were: its left
    // ruler's ticks, which reach the view's edge, stand on the rows they
    // stood on, within the pixel a box's rounding moves them.
    const auto tickRows = [&](const PfImage& picture) {
        std::vector<int> rows;
        for (int y = ruled.y + 2; y < lowerLine - kRulerBand - 20; ++y) {
            const PfRgba c = picture.Pixel(ruled.x - 4, y);
            if (int(c.r) + c.g + c.b < 3 * 90)
                rows.push_back(y);
        }
        return rows;
    };
    const std::vector<int> was = tickRows(shot), now = tickRows(split);
    ASSERT_GE(was.size(), 4u) << "the left ruler shows too few ticks to tell";
    EXPECT_EQ(now.size(), was.size()) << "the upper pane's left ruler shows other ticks";
    for (size_t i = 0; i < std::min(was.size(), now.size()); ++i)
        EXPECT_NEAR(now[i], was[i], 1) << "tick " << i << " of the left ruler moved";
}

} // namespace
