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
    // The view of the main window once its place stands still, kept as the
    // sheet's inside so that At() gives points of the view.
    bool FindStillView()
    {
        Box last{ -1, -1, 0, 0 };
        return input.WaitFor([&] {
            const PfXWindow view = View();
            if (view == 0)
                return false;
            const PfXRect r = input.Geometry(view), m = input.Geometry(main);
            const Box now{ r.x - m.x, r.y - m.y, r.width, r.height };
            const bool still = now.x == last.x && now.y == last.y && now.width == last.width && now.height == last.height;
            last = now;
            sheet.inside = now;
            sheet.found = true;
            return still;
        }, 20000);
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
