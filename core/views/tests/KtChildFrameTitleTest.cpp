// The title of a drawing window: the document's name, its window number,
// the view's comment, the read-only mark and the modified mark.
#include <gtest/gtest.h>

#include <string>

#include "core/app/KtApp.h"
#include "core/views/KtFrameRules.h"
#include "resources/lexifile/LexifileStringIds.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// Feeds rows of window state through KtFrameTitle and compares the whole string, so the order and
// the spacing of the marks are checked together. A separate test loads the read-only text from the
// program's own strings.
KtFrameTitleParts Parts(const char* document)
{
    KtFrameTitleParts parts;
    parts.document = document;
    return parts;
}

struct TitleCase {
    const char* name;
    // A number of 0 or -1 adds nothing, while 2 gives "Garden.vdg:2".
    int window;
    // Goes into the title as it stands, so a row brings its own leading space.
    const char* comment;
    bool readOnly;
    bool modified;
    const char* title;
};

class KtChildFrameTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(KtChildFrameTitle, IsBuiltInOrder)
{
    const TitleCase& c = GetParam();
    KtFrameTitleParts parts = Parts("Garden.vdg");
    parts.windowNumber = c.window;
    parts.comment = c.comment;
    parts.readOnly = c.readOnly;
    parts.modified = c.modified;
    EXPECT_EQ(KtFrameTitle(parts), c.title);
}

// The row's name becomes part of the test's name, so it must be unique and hold no spaces or
// dashes.
INSTANTIATE_TEST_SUITE_P(Titles, KtChildFrameTitle,
    testing::Values(TitleCase{ "Plain", 0, "", false, false, "Garden.vdg" },
        TitleCase{ "SecondWindow", 2, "", false, false, "Garden.vdg:2" },
        TitleCase{ "ReadOnly", 0, "", true, false, "Garden.vdg (RO)" },
        TitleCase{ "Modified", 0, "", false, true, "Garden.vdg *" },
        TitleCase{ "ReadOnlyThenModified", 0, "", true, true, "Garden.vdg (RO) *" },
        TitleCase{ "ThreeDWindow", 3, " (3D View*)", false, true, "Garden.vdg:3 (3D View*) *" },
        TitleCase{ "NegativeNumberLeftOut", -1, "", false, false, "Garden.vdg" }),
    [](const testing::TestParamInfo<TitleCase>& info) { return info.param.name; });

class KtChildFrameTitleText : public KtUtilTest {};

TEST_F(KtChildFrameTitleText, TheReadOnlyMarkIsTheProgramsText)
{
    KtApp app;
    // The text carries its own leading space, the gap seen before the mark in the expected titles.
    EXPECT_EQ(KtApp::LoadStringA(kIdsRO, nullptr), " (RO)");
}

} // namespace
