#pragma once
// What the symbol editor's window tests share: the editor started on the
// planner tests' private folders (own HOME and XDG folders), its window and
// view found on the screen, with the checks of GlyphorChecks.h: a symbol
// library read by olefile, an independent reader of compound files, and the
// drawn pixels of a pane compared as masks. The test program that includes it names the built
// editor in VERDIGO_GLYPHOR_PROGRAM, the planner in VERDIGO_VOZURUZ_PROGRAM
// and the source tree in VERDIGO_SOURCE_ROOT.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/PfImage.h"
#include "platform/PfProcess.h"
#include "tests/support/glyphor/GlyphorChecks.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"

namespace glyphor_tests {

using namespace vozuruz_tests;

// The editor's main window title, and the caption of its save dialog.
const char* const kEditorTitle = "Verdigo Symbol Editor";
const char* const kSaveSymbolTitle = "Save Symbol";
// Draw > Lines > Line Single (216), as resources/glyphor/menus.txt lists
// them: the line popup and its first row.
constexpr MenuRow kLinesPopup{ 2, 1 };
constexpr MenuRow kLineSingleRow{ 0, 0 };

class GlyphorEditor : public VozuruzPlanner {
protected:
    explicit GlyphorEditor(const char* folderName) : VozuruzPlanner(folderName) {}

    // The symbol folder both programs share, and its user library.
    std::filesystem::path Symbols() const { return std::filesystem::path(data) / "Halvern" / "Verdigo" / "Symbols"; }
    std::filesystem::path UserLibrary() const { return Symbols() / "User.slb"; }

    // Whether a title is the editor's main window's: its name alone or with
    // the symbol it shows.
    static bool IsEditorTitle(const std::string& title)
    {
        return title == kEditorTitle || title.rfind(std::string(kEditorTitle) + " - ", 0) == 0;
    }
    // The editor's shown main window; 0 when none came in time.
    PfXWindow WaitForEditorWindow(int timeoutMs)
    {
        PfXWindow found = 0;
        input.WaitFor([&] {
            for (PfXWindow w : input.TopLevels())
                if (IsEditorTitle(input.Title(w)) && input.TopLevel(w) == w && input.IsMapped(w)) {
                    found = w;
                    return true;
                }
            return false;
        }, timeoutMs);
        return found;
    }
    // Starts the editor with the arguments and waits for its main window,
    // kept in main, with the sheet of its first symbol standing still.
    void StartEditor(const std::vector<std::string>& arguments = {})
    {
        std::vector<std::string> argv{ VERDIGO_GLYPHOR_PROGRAM };
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const PfStartedProgram started = PfStartProgram(argv);
        ASSERT_GT(started.pid, 0) << started.error;
        pid = started.pid;
        main = WaitForEditorWindow(kStartAnswerMs);
        if (main == 0) {
            EXPECT_TRUE(input.KeepScreenshot(input.Root(), "glyphor-no-window.png")) << input.Error();
        }
        ASSERT_NE(main, 0u) << "no window \"" << kEditorTitle << "\" appeared";
        ASSERT_TRUE(input.Sync(main, kStartAnswerMs)) << input.Error();
        ASSERT_TRUE(Away()) << input.Error();
    }
    // The view of the main window: its deepest descendant that covers at
    // least a third of the window.
    PfXWindow View()
    {
        const PfXRect whole = input.Geometry(main);
        PfXWindow view = 0;
        for (PfXWindow w : input.Descendants(main, 100, 100)) {
            const PfXRect r = input.Geometry(w);
            if (long(r.width) * r.height * 3 >= long(whole.width) * whole.height)
                view = w;
        }
        return view;
    }
    // The inside of the largest box in shot framed by a line one pixel wide
    // and of one colour, at least a third of the picture across and down,
    // whose inside has no pixel of that colour along the frame: the frame
    // the drawing tab draws around its view, not the tab control's around
    // the tabs and that frame, nor lines of the grid inside. Found false
    // when no such frame shows.
    static Box FramedBox(const PfImage& shot, bool& found)
    {
        const int width = shot.Width(), height = shot.Height();
        // The rows' runs of one colour at least a third across, by their
        // ends and colour: a frame's top and bottom are two of one kind.
        struct Run {
            int x0, x1, y;
            PfRgba colour;
        };
        std::vector<Run> runs;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width;) {
                int end = x;
                while (end + 1 < width && shot.Pixel(end + 1, y) == shot.Pixel(x, y))
                    ++end;
                if ((end - x + 1) * 3 >= width)
                    runs.push_back({ x, end, y, shot.Pixel(x, y) });
                x = end + 1;
            }
        auto column = [&](int x, int y0, int y1, const PfRgba& colour) {
            for (int y = y0; y <= y1; ++y)
                if (!(shot.Pixel(x, y) == colour))
                    return false;
            return true;
        };
        auto insideClear = [&](int x0, int y0, int x1, int y1, const PfRgba& colour) {
            for (int x = x0; x <= x1; ++x)
                if (shot.Pixel(x, y0) == colour || shot.Pixel(x, y1) == colour)
                    return false;
            for (int y = y0; y <= y1; ++y)
                if (shot.Pixel(x0, y) == colour || shot.Pixel(x1, y) == colour)
                    return false;
            return true;
        };
        Box best{ 0, 0, 0, 0 };
        found = false;
        for (size_t top = 0; top < runs.size(); ++top)
            // The lowest bottom that closes a frame with this top gives its
            // largest box.
            for (size_t bottom = runs.size(); bottom-- > top + 1;) {
                const Run& t = runs[top];
                const Run& b = runs[bottom];
                if (b.x0 != t.x0 || b.x1 != t.x1 || !(b.colour == t.colour) || (b.y - t.y) * 3 < height
                    || t.x1 - t.x0 < 2 || !column(t.x0, t.y, b.y, t.colour) || !column(t.x1, t.y, b.y, t.colour)
                    || !insideClear(t.x0 + 1, t.y + 1, t.x1 - 1, b.y - 1, t.colour))
                    continue;
                if (long(t.x1 - t.x0 - 1) * (b.y - t.y - 1) > long(best.width) * best.height) {
                    best = Box{ t.x0 + 1, t.y + 1, t.x1 - t.x0 - 1, b.y - t.y - 1 };
                    found = true;
                }
                break;
            }
        return best;
    }
    // The view's place in the main window: its own X window's, or, where
    // the toolkit gave the pane none (it does so only when something of the
    // program asked for one, which a start on a library's symbol does not),
    // the pane inside the lines that part it from its rulers, or without
    // rulers the inside of the frame around it. Found false when none shows.
    Box ViewBox(bool& found)
    {
        const PfXRect m = input.Geometry(main);
        if (const PfXWindow view = View()) {
            const PfXRect r = input.Geometry(view);
            found = true;
            return Box{ r.x - m.x, r.y - m.y, r.width, r.height };
        }
        return PaneBox(input.Capture(main), found);
    }
    // The pane in shot inside its rulers' lines, else the inside of the
    // frame around it.
    static Box PaneBox(const PfImage& shot, bool& found)
    {
        const Box ruled = RuledPane(shot);
        found = ruled.width > 0;
        return found ? ruled : FramedBox(shot, found);
    }
    // The view's pixels, as its window or its place in the main window's
    // picture shows them; empty when no view is found.
    PfImage ViewShot()
    {
        if (const PfXWindow view = View())
            return input.Capture(view);
        const PfImage whole = input.Capture(main);
        bool found = false;
        const Box box = PaneBox(whole, found);
        if (!found)
            return {};
        PfImage part(box.width, box.height);
        for (int y = 0; y < box.height; ++y)
            for (int x = 0; x < box.width; ++x)
                part.SetPixel(x, y, whole.Pixel(box.x + x, box.y + y));
        return part;
    }
    // The view of the main window once its place stands still, kept as the
    // sheet's inside so that At() gives points of the view.
    bool FindStillView()
    {
        Box last{ -1, -1, 0, 0 };
        return input.WaitFor([&] {
            bool found = false;
            const Box now = ViewBox(found);
            if (!found)
                return false;
            const bool still = now.x == last.x && now.y == last.y && now.width == last.width && now.height == last.height;
            last = now;
            sheet.inside = now;
            sheet.found = true;
            return still;
        }, 20000);
    }
    // Waits until shown's picture stands still across a round trip through
    // its program (through program where shown, a menu's popup, answers no
    // ping): whatever the last input made the program draw is drawn. False
    // when it did not within timeoutMs.
    bool Settled(PfXWindow shown, PfXWindow program = 0, int timeoutMs = 20000)
    {
        PfImage last;
        return input.WaitFor([&] {
            if (!input.Sync(program ? program : shown))
                return false;
            PfImage now = input.Capture(shown);
            const bool same = !now.IsEmpty() && now.Width() == last.Width() && now.Height() == last.Height()
                && now.Pixels() == last.Pixels();
            last = std::move(now);
            return same;
        }, timeoutMs);
    }
    // Waits until shown's picture differs from before below its row top
    // and then stands still, as Settled: what an input changed on the
    // screen shows whole.
    bool ChangedFrom(const PfImage& before, PfXWindow shown, PfXWindow program = 0, int top = 0,
        int timeoutMs = 20000)
    {
        const bool changed = input.WaitFor([&] {
            const PfImage now = input.Capture(shown);
            if (now.IsEmpty() || now.Width() != before.Width() || now.Height() != before.Height())
                return !now.IsEmpty();
            for (int y = std::max(0, top); y < now.Height(); ++y)
                for (int x = 0; x < now.Width(); ++x)
                    if (!(now.Pixel(x, y) == before.Pixel(x, y)))
                        return true;
            return false;
        }, timeoutMs);
        return changed && Settled(shown, program, timeoutMs);
    }
    // The popup of a menu at rect, once it shows the dark letters of its
    // rows and stands still; 0 when it did not within 20 s.
    PfXWindow DrawnPopup(const PfXRect& at)
    {
        PfXWindow popup = 0;
        const bool drawn = input.WaitFor([&] {
            popup = 0;
            for (PfXWindow w : input.TopLevels()) {
                const PfXRect r = input.Geometry(w);
                if (input.IsPopup(w) && r.x == at.x && r.y == at.y && r.width == at.width && r.height == at.height)
                    popup = w;
            }
            if (popup == 0)
                return false;
            const PfImage shot = input.Capture(popup);
            int dark = 0;
            for (const PfRgba& p : shot.Pixels())
                dark += int(p.r) + p.g + p.b < 200;
            return dark > 20;
        }, 20000);
        return drawn && Settled(popup, main) ? popup : 0;
    }
    // The name field of the symbol's save dialog, the widest white row of
    // its top third, at least 100 pixels wide: its row and the run's first
    // column and width. Width 0 when none showed within 20 s.
    struct NameField {
        int row = -1, from = 0, width = 0;
    };
    NameField WaitForNameField(PfXWindow dialog)
    {
        NameField field;
        const bool shown = input.WaitFor([&] {
            const PfImage look = input.Capture(dialog);
            field = NameField{};
            for (int y = 0; y < look.Height() / 3; ++y)
                for (int x = 0, run = 0; x < look.Width(); ++x) {
                    run = IsWhite(look.Pixel(x, y)) ? run + 1 : 0;
                    if (run > field.width)
                        field = NameField{ y, x - run + 1, run };
                }
            return field.width >= 100;
        }, 20000);
        if (!shown)
            field.width = 0;
        return field;
    }
    // Waits until the name field shows letters: ink across more columns
    // than the caret's. False when it did not within 20 s.
    bool FieldShowsText(PfXWindow dialog, const NameField& field)
    {
        return input.WaitFor([&] {
            const PfImage look = input.Capture(dialog);
            if (field.from + field.width > look.Width() || field.row >= look.Height())
                return false;
            // The field's white reaches down as far as its right end, where
            // no letter stands.
            int bottom = field.row;
            while (bottom + 1 < look.Height() && IsWhite(look.Pixel(field.from + field.width - 3, bottom + 1)))
                ++bottom;
            int columns = 0;
            for (int x = field.from + 2; x < field.from + field.width - 2; ++x) {
                bool ink = false;
                for (int y = field.row; y <= bottom && !ink; ++y) {
                    const PfRgba p = look.Pixel(x, y);
                    ink = int(p.r) + p.g + p.b < 350;
                }
                columns += ink;
            }
            return columns >= 12;
        }, 20000);
    }
    // Waits until the window manager has settled a box the editor opened: it
    // is the active window, holds the keyboard and stands in one place
    // across a round trip through the editor (the box keeps to its owner's
    // middle while the manager places it, and the keyboard may come to it a
    // moment after it shows). False when it did not within 20 s.
    bool BoxSettled(PfXWindow box)
    {
        PfXRect last{ -1, -1, 0, 0 };
        return input.WaitFor([&] {
            if (!input.Sync(box))
                return false;
            const PfXRect now = input.Geometry(box);
            const bool still = now.x == last.x && now.y == last.y && now.width == last.width
                && now.height == last.height;
            last = now;
            return still && now.width > 0 && input.HasFocus(box)
                && (input.ActiveWindow() == 0 || input.ActiveWindow() == input.TopLevel(box));
        }, 20000);
    }
    // Gives the save dialog key and waits for what it changes below the name
    // field, whose caret blinks: the focus frame moved on, the list's choice.
    bool KeyChangesDialog(PfXWindow dialog, const std::string& key, const NameField& field)
    {
        if (!input.WaitFor([&] { return input.HasFocus(dialog); }, 20000)) {
            input.KeepScreenshot(input.Root(), "glyphor-failed-" + key + "-keyboard.png");
            return false;
        }
        const PfImage before = input.Capture(dialog);
        if (input.Key(key) && input.Sync(dialog) && ChangedFrom(before, dialog, 0, field.row + 40))
            return true;
        input.KeepScreenshot(dialog, "glyphor-failed-" + key + ".png");
        return false;
    }
    // Whether the library list below the name field shows a library: ink in
    // the list's box, left of its arrow. The list takes the left half of the
    // name field's width, its arrow the last 30 pixels or so of that.
    bool LibraryShown(PfXWindow dialog, const NameField& field)
    {
        const PfImage look = input.Capture(dialog);
        const int right = field.from + field.width / 2 - 45;
        int ink = 0;
        for (int y = field.row + 58; y <= field.row + 80 && y < look.Height(); ++y)
            for (int x = field.from + 6; x < right && x < look.Width(); ++x) {
                const PfRgba p = look.Pixel(x, y);
                ink += int(p.r) + p.g + p.b < 350;
            }
        return ink >= 15;
    }
    // Tab from the name field on to the library list and End for its last
    // library, until the list shows one: on a busy machine the dialog may
    // still be taking its layout when the first Tab comes, which then goes
    // past the list. False, with a picture, when three tries did not.
    bool ChooseLastLibrary(PfXWindow dialog, const NameField& field)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (attempt > 0 && !(input.Click(dialog, field.from + field.width - 20, field.row + 4) && input.Sync(dialog)))
                return false;
            if (!KeyChangesDialog(dialog, "Tab", field))
                continue;
            // End shows nothing new where the list had its last library.
            KeyChangesDialog(dialog, "End", field);
            if (input.WaitFor([&] { return LibraryShown(dialog, field); }, 5000))
                return true;
        }
        input.KeepScreenshot(dialog, "glyphor-failed-library.png");
        return false;
    }
    // The words tesseract reads in window, kept as name too.
    std::vector<Word> WordsOf(PfXWindow window, const std::string& name)
    {
        const std::filesystem::path png = folder.Path() / name;
        EXPECT_TRUE(input.KeepScreenshot(window, name)) << input.Error();
        if (!input.Screenshot(window, png.string()))
            return {};
        return ReadWords(png.string());
    }
};

} // namespace glyphor_tests
