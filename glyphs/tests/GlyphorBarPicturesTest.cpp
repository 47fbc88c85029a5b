// The symbol editor's bars on its first start, as a person meets them:
// every button its bars show is the drawn picture of its command (the
// desktop theme's where it has the standard commands at the bars' size),
// none its id in a frame. The bars' buttons are read from
// resources/glyphor/toolbars.txt here, apart from the bar loader: each
// group shows the tool its style marks, else its first.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/glyphor/GlyphorEditor.h"
#include "tests/support/vozuruz/VozuruzBarPictures.h"

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace glyphor_tests;

class GlyphorBarPictures : public GlyphorEditor {
protected:
    GlyphorBarPictures() : GlyphorEditor("glyphor-bar-pictures") {}
};

TEST_F(GlyphorBarPictures, EveryButtonOfTheFirstStartsBarsShowsItsCommandsPicture)
{
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    ASSERT_TRUE(input.WaitUncovered(main, kStartAnswerMs)) << input.Error();
    const std::string file = std::string(VERDIGO_SOURCE_ROOT) + "/resources/glyphor/toolbars.txt";
    std::map<int, std::string> wanted;
    // The snap bar is hidden on a first start.
    for (const char* bar : { "Default", "StandardBar" })
        for (int command : ShownCommands(file, bar, false))
            wanted.emplace(command, bar);
    ASSERT_GT(wanted.size(), 20u);
    // The zoom level is a text field of its own, showing the level rather
    // than its picture.
    ASSERT_TRUE(wanted.count(3538));
    wanted.erase(3538);
    ExpectBarPictures(input, main, wanted, "glyphor-bar-pictures.png");
}

} // namespace
