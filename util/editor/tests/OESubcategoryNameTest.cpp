// How a stored subcategory name splits into a group and the node's text.
#include <gtest/gtest.h>

#include "util/editor/OESubcategoryName.h"

namespace {

TEST(SubcategoryName, SplitsAtTheFirstSlashAndDecodesAfterwards)
{
    const struct {
        const char* stored;
        // An empty half makes no group: "/Climbing" and "Roses/" both come out as plain names
        // without their slash.
        bool grouped;
        // The key keeps the stored escapes while both texts are decoded. "Big%047Small/Tree%047s"
        // splits at its one real slash into the key "Big%047Small", the group text "Big/Small" and
        // the text "Tree/s". Decoding first would split it after "Big".
        const char* groupKey;
        const char* groupText;
        const char* text;
    } cases[] = {
        {"Roses", false, "Roses", "", "Roses"},
        {"Roses/Climbing", true, "Roses", "Roses", "Climbing"},
        {"Roses/Shrub/Dwarf", true, "Roses", "Roses", "Shrub/Dwarf"},
        {"Tulips%047Early", false, "Tulips%047Early", "", "Tulips/Early"},
        {"Big%047Small/Tree%047s", true, "Big%047Small", "Big/Small", "Tree/s"},
        {"/Climbing", false, "Climbing", "", "Climbing"},
        {"Roses/", false, "Roses", "", "Roses"},
        {"/", false, "", "", ""},
        {"", false, "", "", ""},
        {"%04", false, "%04", "", "%04"},
        {"%0477", false, "%0477", "", "/7"},
        {"%%047%047", false, "%%047%047", "", "%//"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const OESubcategoryName n = SplitSubcategoryName(c.stored);
        EXPECT_EQ(n.grouped, c.grouped);
        EXPECT_EQ(n.groupKey, c.groupKey);
        EXPECT_EQ(n.groupText, c.groupText);
        EXPECT_EQ(n.text, c.text);
    }
}

} // namespace
