// The catalogue editor's tool bar buttons have pictures of what they do:
// Add and Delete each find one of their own in the drawn sheet, and take
// the desktop theme's where it has them.
#include <gtest/gtest.h>

#include "platform/PfIconTheme.h"
#include "tests/support/platform/PfTestButtonPictures.h"
#include "util/editor/COEIds.h"

extern const unsigned char g_hvEditorButtons16[];
extern const unsigned long g_hvEditorButtons16_size;
extern const unsigned char g_hvEditorButtonList[];
extern const unsigned long g_hvEditorButtonList_size;

namespace {

TEST(CatalogueEditorToolPictures, AddAndDeleteHaveDrawnPicturesOfTheirOwn)
{
    const PfButtonSheet sheet{g_hvEditorButtons16, g_hvEditorButtons16_size, g_hvEditorButtonList,
                              g_hvEditorButtonList_size};
    PfExpectDrawnBarPictures(sheet, {oe::kCmdAdd, oe::kCmdDelete});
    EXPECT_EQ(PfButtonThemeName("catalogue", oe::kCmdAdd), "list-add");
    EXPECT_EQ(PfButtonThemeName("catalogue", oe::kCmdDelete), "edit-delete");
}

} // namespace
