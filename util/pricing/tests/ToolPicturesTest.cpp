// The price editors' tool bar buttons have pictures of what they do: each
// of the five commands finds one of its own in the drawn sheet; the record
// buttons take the desktop theme's where it has them.
#include <gtest/gtest.h>

#include "platform/PfIconTheme.h"
#include "tests/support/platform/PfTestButtonPictures.h"
#include "util/pricing/CPriceGridEditor.h"

extern const unsigned char g_halvernPriceButtons16[];
extern const unsigned long g_halvernPriceButtons16_size;
extern const unsigned char g_halvernPriceButtonList[];
extern const unsigned long g_halvernPriceButtonList_size;

namespace {

using E = CPriceGridEditor;

TEST(PriceEditorToolPictures, EveryButtonHasADrawnPictureOfItsOwn)
{
    const PfButtonSheet sheet{g_halvernPriceButtons16, g_halvernPriceButtons16_size, g_halvernPriceButtonList,
                              g_halvernPriceButtonList_size};
    PfExpectDrawnBarPictures(sheet, {E::kCmdAdd, E::kCmdDelete, E::kCmdEdit, E::kCmdIncreaseFont, E::kCmdDecreaseFont});
    const struct {
        int command;
        const char* name;
    } themed[] = {{E::kCmdAdd, "list-add"}, {E::kCmdDelete, "edit-delete"}, {E::kCmdEdit, "document-properties"},
                  {E::kCmdIncreaseFont, ""}, {E::kCmdDecreaseFont, ""}};
    for (const auto& t : themed)
        EXPECT_EQ(PfButtonThemeName("prices", t.command), t.name) << t.command;
}

} // namespace
