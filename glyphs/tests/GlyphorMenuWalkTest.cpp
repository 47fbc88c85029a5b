// Every enabled row of every menu of the symbol editor, chosen by real input
// on a start on an empty home: each shows a window, a message or a change of
// the main window; none does nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/glyphor/GlyphorEditor.h"
#include "tests/support/xinput/PfXMenuWalk.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace glyphor_tests;

class GlyphorMenuWalk : public GlyphorEditor {
protected:
    GlyphorMenuWalk() : GlyphorEditor("glyphor-menu-walk") {}
};

} // namespace

TEST_F(GlyphorMenuWalk, EveryEnabledRowOfEveryMenuShowsWhatItDid)
{
    // A new symbol, as the planner's symbol commands start the editor.
    ASSERT_NO_FATAL_FAILURE(StartEditor({ "/new" }));
    ASSERT_TRUE(input.Sync(main, kStartAnswerMs)) << input.Error();

    std::filesystem::create_directories(folder.Path() / "ocr");
    PfXMenuWalkOptions options;
    options.scratch = (folder.Path() / "ocr").string();
    // File > Exit ends the editor.
    options.skip = [](const std::string& words) { return words.rfind("exit", 0) == 0; };
    // Rows whose job leaves a new, empty symbol as it shows: a redraw, the
    // views of a history and a selection there are none of, the page and
    // the extents the view shows already, and a repeat of the drawing
    // command the Escape after it ended.
    options.quiet = [](const std::string& words) {
        for (const char* quiet : { "viewupdate", "previousview", "viewnext", "viewselection", "zoompage",
                 "zoomextents", "repeat" })
            if (words.rfind(quiet, 0) == 0)
                return true;
        return false;
    };
    PfXMenuWalk walk(input, main, options);
    ASSERT_TRUE(walk.Run()) << walk.Error();
    EXPECT_EQ(walk.Silent(), "") << "rows that did nothing:\n" << walk.Silent();
    EXPECT_GT(walk.Rows().size(), 20u) << walk.Report();
}
