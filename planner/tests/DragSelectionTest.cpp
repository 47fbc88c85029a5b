// The selection dragged in the built planner by real input: two lines boxed,
// a press inside their grips and a drag of 100 pixels moves both by one
// displacement in one undo step, a Ctrl-drag copies them and leaves the
// originals, and each Ctrl+Z gives back the exact coordinates. The drawing
// is read after each Ctrl+S by the native reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

// The font cache the fonts of the tests' drawings fill is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace vozuruz_tests;

using Lines = std::vector<std::vector<double>>;

class VozuruzDragSelection : public VozuruzPlanner {
protected:
    VozuruzDragSelection() : VozuruzPlanner("vozuruz-drag-selection") {}

    std::filesystem::path Documents() const { return folder.Path() / "home" / "Documents"; }
    std::filesystem::path Drawing() const { return Documents() / "dragtwo.vdn"; }
    std::filesystem::path Other() const { return Documents() / "dragother.vdn"; }

    // Two level lines one above the other left of the sheet's middle.
    void WriteDrawing()
    {
        std::unique_ptr<KtDwg> dwg = NewPlannerDrawing();
        ASSERT_TRUE(dwg);
        const KtGeBox3d s = dwg->Variables().DrawingSheet;
        sheetBox = s;
        const double w = s.Max().x - s.Min().x, h = s.Max().y - s.Min().y;
        for (double fy : { 0.60, 0.45 }) {
            const double x0 = s.Min().x + 0.25 * w, x1 = s.Min().x + 0.40 * w, y = s.Min().y + fy * h;
            auto* line = new KtDbLine({ x0, y, 0 }, { x1, y, 0 });
            line->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        }
        std::filesystem::create_directories(Documents());
        const Bytes bytes = Save(*dwg);
        std::ofstream(Drawing(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::unique_ptr<KtDwg> back = NewDrawing();
        ASSERT_TRUE(Load(*back, bytes));
        original = LinesOf(*back);
        ASSERT_EQ(original.size(), 2u);
        // The other drawing: a new planner drawing with nothing on it.
        std::unique_ptr<KtDwg> other = NewPlannerDrawing();
        const Bytes empty = Save(*other);
        std::ofstream(Other(), std::ios::binary)
            .write(reinterpret_cast<const char*>(empty.data()), std::streamsize(empty.size()));
    }
    void OpenTheDrawing() { OpenTheDrawing(Drawing()); }
    void OpenTheDrawing(const std::filesystem::path& path)
    {
        ASSERT_NO_FATAL_FAILURE(OpenByName(path));
        ASSERT_TRUE(FindStillSheet()) << "the opened drawing shows no sheet";
        MapSheet(sheetBox);
    }
    // The lines of dwg as their ends, sorted.
    static Lines LinesOf(KtDwg& dwg)
    {
        Lines out;
        if (KtDbList* list = dwg.GetListMain())
            for (KtDbEntity* e = list->Head(); e; e = list->Next(e))
                if (auto* line = dynamic_cast<KtDbLine*>(e))
                    out.push_back({ line->startPoint().x, line->startPoint().y, line->endPoint().x, line->endPoint().y });
        std::sort(out.begin(), out.end());
        return out;
    }
    // Ctrl+S, and the lines of the saved drawing once test takes them; the
    // last ones read on timeout.
    Lines SavedWhen(const std::function<bool(const Lines&)>& test) { return SavedWhen(Drawing(), test); }
    Lines SavedWhen(const std::filesystem::path& path, const std::function<bool(const Lines&)>& test)
    {
        Lines lines;
        if (!Keys({ "Ctrl+s" }))
            return lines;
        input.WaitFor([&] {
            std::unique_ptr<KtDwg> dwg = ReadDrawing(path);
            lines = dwg ? LinesOf(*dwg) : Lines{};
            return test(lines);
        }, 60000);
        // The planner brings its plan up to date after the file is written
        // (a progress window shows): the next input waits until it is done.
        StandsStill(main);
        return lines;
    }
    // Whether a grip's green handle shows around the selection's top-left
    // corner, where the upper line starts.
    bool GripsShow()
    {
        const Pixel corner = Screen({ original[1][0], original[1][1] });
        return input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            int green = 0;
            for (int y = corner.y - 6; y <= corner.y + 6; ++y)
                for (int x = corner.x - 6; x <= corner.x + 6; ++x) {
                    const PfRgba c = shot.Pixel(x, y);
                    green += c.g > 150 && c.r < 100 && c.b < 100;
                }
            return green > 8;
        }, 20000);
    }
    // Both lines boxed from left to right.
    bool BoxBoth()
    {
        const Pixel from = Screen({ original[0][0] - 40 * perPixelX, original[1][1] + 30 * perPixelY });
        const Pixel to = Screen({ original[0][2] + 40 * perPixelX, original[0][1] - 30 * perPixelY });
        return input.Drag(main, from.x, from.y, to.x, to.y, 1, 20) && input.Sync(main) && Away() && GripsShow();
    }
    // A press inside the grips, a quarter along and between the lines, and
    // a drag of 100 pixels to the right.
    bool DragInside(bool ctrl)
    {
        const Pixel p = Screen({ original[0][0] + 0.25 * (original[0][2] - original[0][0]),
            (original[0][1] + original[1][1]) / 2 });
        if (ctrl && !(input.MoveTo(main, p.x, p.y) && input.KeyDown("Ctrl") && input.Sync(main)))
            return false;
        const bool dragged = input.Drag(main, p.x, p.y, p.x + 100, p.y, 1, 25) && input.Sync(main);
        if (ctrl && !(input.KeyUp("Ctrl") && input.Sync(main)))
            return false;
        return dragged && Away();
    }
    // Whether to has the two lines of from moved by one displacement.
    static bool SameShape(const Lines& from, const Lines& to)
    {
        double dx = 0, dy = 0;
        return MovedAlike(from, to, dx, dy);
    }
    // The displacement of moved from original, when both lines moved alike
    // and kept their length.
    static bool MovedAlike(const Lines& from, const Lines& to, double& dx, double& dy)
    {
        if (from.size() != 2 || to.size() != 2)
            return false;
        dx = to[0][0] - from[0][0];
        dy = to[0][1] - from[0][1];
        // Each coordinate is moved by one addition: the differences agree
        // to the last bits of the coordinates.
        const auto same = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
        for (size_t i = 0; i < 2; ++i)
            if (!same(to[i][0] - from[i][0], dx) || !same(to[i][2] - from[i][2], dx)
                || !same(to[i][1] - from[i][1], dy) || !same(to[i][3] - from[i][3], dy))
                return false;
        return std::fabs(dx) > 1e-6;
    }

    KtGeBox3d sheetBox;
    Lines original;
};

TEST_F(VozuruzDragSelection, APressInsideTheGripsDragsTheSelectionCtrlCopiesAndEachIsOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(WriteDrawing());
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_NO_FATAL_FAILURE(OpenTheDrawing());

    // The move: both lines by one displacement, about 100 pixels right.
    ASSERT_TRUE(BoxBoth()) << "the box selects nothing: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-drag-selected.png")) << input.Error();
    ASSERT_TRUE(DragInside(false)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-drag-moved.png")) << input.Error();
    double dx = 0, dy = 0;
    const Lines moved = SavedWhen([&](const Lines& lines) { return MovedAlike(original, lines, dx, dy); });
    ASSERT_TRUE(MovedAlike(original, moved, dx, dy)) << "the lines did not move by one displacement";
    // The drop snaps: within a few pixels of the pointer's 100.
    EXPECT_NEAR(dx / perPixelX, 100, 12);
    EXPECT_NEAR(dy / perPixelY, 0, 12);

    // One Ctrl+Z: the exact coordinates again.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+z" }) && Away()) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    const Lines undone = SavedWhen([&](const Lines& lines) { return lines == original; });
    EXPECT_EQ(undone, original) << "Ctrl+Z did not take the move back";

    // The copy: the originals stay and two more lie a drag away.
    ASSERT_TRUE(BoxBoth()) << "the box selects nothing after the undo: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-drag-selected-again.png")) << input.Error();
    ASSERT_TRUE(DragInside(true)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-drag-copied.png")) << input.Error();
    const Lines copied = SavedWhen([](const Lines& lines) { return lines.size() == 4; });
    ASSERT_EQ(copied.size(), 4u) << "Ctrl and a drag made no copy";
    Lines kept, copies;
    for (const auto& line : copied)
        (std::find(original.begin(), original.end(), line) != original.end() ? kept : copies).push_back(line);
    EXPECT_EQ(kept, original) << "the copy moved the originals";
    double cx = 0, cy = 0;
    EXPECT_TRUE(MovedAlike(original, copies, cx, cy)) << "the copies lie apart";
    EXPECT_NEAR(cx / perPixelX, 100, 12);

    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+z" }) && Away()) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    const Lines back = SavedWhen([&](const Lines& lines) { return lines == original; });
    EXPECT_EQ(back, original) << "Ctrl+Z did not take the copy back";
}

// While the button is held the two lines show at the pointer's place: each
// moved line inks the window where nothing was before the press (the part
// of it past the originals' right ends), and the drop moves them there.
TEST_F(VozuruzDragSelection, WhileTheButtonIsHeldTheSelectedLinesShowWhereTheyGo)
{
    ASSERT_NO_FATAL_FAILURE(WriteDrawing());
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_NO_FATAL_FAILURE(OpenTheDrawing());
    ASSERT_TRUE(BoxBoth()) << "the box selects nothing: " << input.Error();
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    const PfImage before = input.Capture(main);

    const Pixel p = Screen({ original[0][0] + 0.25 * (original[0][2] - original[0][0]),
        (original[0][1] + original[1][1]) / 2 });
    constexpr int kShift = 100;
    ASSERT_TRUE(input.MoveTo(main, p.x, p.y) && input.Sync(main) && input.Press(1)) << input.Error();
    for (int step = 1; step <= 25; ++step)
        ASSERT_TRUE(input.MoveTo(main, p.x + step * kShift / 25, p.y) && input.Sync(main)) << input.Error();
    // Each line's row past the originals' right ends and short of the moved
    // ones: the pixels that changed since the press, of those on the row
    // (one row either side for rounding).
    const auto changedAlong = [&](const PfImage& shot, const std::vector<double>& line) {
        const Pixel a = Screen({ line[0], line[1] }), b = Screen({ line[2], line[3] });
        const int from = std::max(a.x + kShift, b.x) + 6, to = b.x + kShift - 6;
        int changed = 0, total = 0;
        for (int x = from; x <= to; ++x) {
            ++total;
            bool differs = false;
            for (int dy = -1; dy <= 1; ++dy) {
                const PfRgba c = shot.Pixel(x, a.y + dy), was = before.Pixel(x, a.y + dy);
                differs = differs || std::abs(int(c.r) - int(was.r)) + std::abs(int(c.g) - int(was.g)) +
                        std::abs(int(c.b) - int(was.b)) > 60;
            }
            changed += differs;
        }
        return total > 10 && changed * 10 >= total * 8;
    };
    PfImage shot;
    const bool shown = input.WaitFor([&] {
        shot = input.Capture(main);
        return changedAlong(shot, original[0]) && changedAlong(shot, original[1]);
    }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-drag-while-held.png")) << input.Error();
    EXPECT_TRUE(shown) << "the dragged lines do not show while the button is held";
    ASSERT_TRUE(input.Release(1) && input.Sync(main) && Away()) << input.Error();
    double dx = 0, dy = 0;
    const Lines moved = SavedWhen([&](const Lines& lines) { return MovedAlike(original, lines, dx, dy); });
    ASSERT_TRUE(MovedAlike(original, moved, dx, dy)) << "the lines did not move by one displacement";
    EXPECT_NEAR(dx / perPixelX, kShift, 12);
}

TEST_F(VozuruzDragSelection, ADragIntoTheTiledWindowOfAnotherDrawingCopiesWithCtrlAndMovesWithout)
{
    ASSERT_NO_FATAL_FAILURE(WriteDrawing());
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    // The start's untitled drawing goes, so that the two tiled are the two
    // files.
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_TRUE(PickFromMenu("Alt+F", { MenuRow{ 3, 0 } }, "vozuruz-drag-file-menu.png") && MenusClosed())
        << input.Error();
    const bool closed = input.WaitFor([&] { return !FindSheet(input.Capture(main)).found; }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-drag-untitled-closed.png")) << input.Error();
    ASSERT_TRUE(closed) << "the untitled drawing stays";
    ASSERT_NO_FATAL_FAILURE(OpenTheDrawing(Other()));
    ASSERT_NO_FATAL_FAILURE(OpenTheDrawing(Drawing()));
    // Selected while its window fills the frame, then the two side by side.
    ASSERT_TRUE(BoxBoth()) << "the box selects nothing: " << input.Error();
    ASSERT_TRUE(PickFromMenu("Alt+W", { MenuRow{ 2, 0 } }, "vozuruz-drag-window-menu.png") && MenusClosed())
        << input.Error();
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    PfImage shot;
    bool sourceLeft = false;
    const bool oneSide = input.WaitFor([&] {
        shot = input.Capture(main);
        const Box left = GripsIn(shot, true), right = GripsIn(shot, false);
        sourceLeft = left.width > 0;
        return (left.width > 0) != (right.width > 0);
    }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-drag-tiled.png")) << input.Error();
    ASSERT_TRUE(oneSide) << "the tiled windows do not show the selection in one of them";

    // Without Ctrl: the lines go there, and the other drawing, active after
    // the drop, holds them selected.
    ASSERT_TRUE(DragAcross(sourceLeft, false)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-drag-moved-across.png")) << input.Error();
    const Lines there = SavedWhen(Other(), [](const Lines& lines) { return lines.size() == 2; });
    ASSERT_EQ(there.size(), 2u) << "the move brought nothing into the other drawing";
    EXPECT_TRUE(SameShape(original, there)) << "the lines there are not the selection moved by one displacement";

    // With Ctrl from there back here: a copy here, which is the active
    // drawing after the drop. Here only the copy is: the move deleted the
    // lines it took.
    // The save let the selection go: a box around where the lines went
    // selects them again.
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the save: " << input.Error();
    {
        const int across = (sourceLeft ? 1 : -1) * input.Geometry(main).width / 2;
        const Box& g = lastGrips;
        ASSERT_TRUE(input.Drag(main, g.x + across - 25, g.y - 25, g.x + across + g.width + 25, g.y + g.height + 25, 1, 20)
            && input.Sync(main) && Away())
            << input.Error();
    }
    lastGrips = Box{ 0, 0, 0, 0 };
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-drag-selected-there.png")) << input.Error();
    ASSERT_TRUE(DragAcross(!sourceLeft, true)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-drag-copied-back.png")) << input.Error();
    const Lines here = SavedWhen(Drawing(), [](const Lines& lines) { return lines.size() == 2; });
    ASSERT_EQ(here.size(), 2u) << "the copy back brought " << here.size() << " lines";
    EXPECT_TRUE(SameShape(there, here)) << "the copy is not the selection moved by one displacement";
    EXPECT_NE(here, original) << "the copy lies where the originals were: the move did not take them";
    {
        std::unique_ptr<KtDwg> other = ReadDrawing(Other());
        ASSERT_TRUE(other);
        EXPECT_EQ(LinesOf(*other), there) << "the copy changed the drawing it came from";
    }
}

} // namespace
