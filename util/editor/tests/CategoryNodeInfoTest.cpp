// The tree's node records: their starting values, that a record cannot be
// copied, and how an object record's assignment moves its thumbnail and cuts
// its texts.
#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

#include "util/editor/CategoryNodeInfo.h"

namespace {

// A copy would share the owned object array and free it twice.
static_assert(!std::is_copy_constructible_v<CategoryNodeInfo>);
// The language treats the two copy operations separately, so ruling out the copy constructor says
// nothing about assignment, and each gets its own check.
static_assert(!std::is_copy_assignable_v<CategoryNodeInfo>);

TEST(CategoryNodeInfo, StartsUnpopulatedWithoutObjects)
{
    // The record is const, so the getters called on it must be usable without changing it; all
    // three ids read -1 until they are given.
    const CategoryNodeInfo blank;
    EXPECT_EQ(blank.GetCategoryID(), -1);
    EXPECT_EQ(blank.GetSubCategoryID(), -1);
    EXPECT_EQ(blank.GetObjectID(), -1);
    EXPECT_FALSE(blank.IsUpdateable());

    // The arguments are the updateable flag, then the category, subcategory and object ids. The
    // three ids differ, so two of them swapped in the constructor would show below.
    CategoryNodeInfo node(true, 3, 17, 42);
    EXPECT_EQ(node.GetCategoryID(), 3);
    EXPECT_EQ(node.GetSubCategoryID(), 17);
    EXPECT_EQ(node.GetObjectID(), 42);
    EXPECT_TRUE(node.IsUpdateable());
    EXPECT_FALSE(node.IsPopulated());
    EXPECT_FALSE(node.IsExpanded());
    EXPECT_FALSE(node.IsFavorite());
    EXPECT_EQ(node.GetRecordCount(), 0);
    EXPECT_EQ(node.GetObjectNodeInfo(), nullptr);

    // The array form of make_unique default-constructs both elements, so element 0, which gets no
    // id here, must still read -1 at the end.
    auto objects = std::make_unique<ObjectNodeInfo[]>(2);
    objects[1].SetObjectID(9);
    // The array and its count go in through two setters. Holding the lock across both keeps them a
    // pair for whoever else takes it.
    node.Lock();
    node.SetObjectNodeInfo(std::move(objects));
    node.SetRecordCount(2);
    node.Unlock();
    // The next lines index into the array, so a null pointer has to end the test here.
    ASSERT_NE(node.GetObjectNodeInfo(), nullptr);
    EXPECT_EQ(node.GetObjectNodeInfo()[1].GetObjectID(), 9);
    EXPECT_EQ(node.GetObjectNodeInfo()[0].GetObjectID(), -1);
    EXPECT_EQ(node.GetObjectNodeInfo()[0].GetImageID(), -1);
}

TEST(ObjectNodeInfo, AssignmentMovesTheThumbnailAndKeepsTheRest)
{
    ObjectNodeInfo source;
    source.SetName("Rosa 'Iceberg'");
    source.SetClimateZones("4,5,6");
    source.SetPictureFileName("C:\\Images\\Roses\\iceberg.jpg");
    source.SetObjectID(12);
    source.SetImageID(3);
    auto bytes = std::make_unique<uint8_t[]>(4);
    std::memcpy(bytes.get(), "\x89PNG", 4);
    // The address is noted before ownership moves away. Later checks compare only this address,
    // which shows the same block travelling from source to target to third.
    const uint8_t* block = bytes.get();
    source.SetThumbnail(std::move(bytes));
    // SetThumbnail receives no length, so the size is set on its own and has to move together with
    // the block.
    source.SetSize(4);
    source.SetUpdateable(true);

    ObjectNodeInfo target;
    // The source is not const: this assignment empties its thumbnail and sets its size to 0.
    target = source;
    EXPECT_EQ(target.GetName(), "Rosa 'Iceberg'");
    EXPECT_EQ(target.GetClimateZones(), "4,5,6");
    EXPECT_EQ(target.GetPictureFileName(), "C:\\Images\\Roses\\iceberg.jpg");
    EXPECT_EQ(target.GetObjectID(), 12);
    EXPECT_EQ(target.GetImageID(), 3);
    EXPECT_EQ(target.GetSize(), 4);
    EXPECT_TRUE(target.IsUpdateable());
    EXPECT_EQ(target.GetThumbnail(), block) << "handed over, not duplicated";
    EXPECT_EQ(source.GetThumbnail(), nullptr);
    EXPECT_EQ(source.GetSize(), 0) << "no bytes are left behind the source's length";
    EXPECT_EQ(source.GetName(), "Rosa 'Iceberg'") << "the texts stay with the source";

    ObjectNodeInfo third;
    // The pointer form of assignment returns the address of the assigned record and moves the
    // thumbnail on as well.
    EXPECT_EQ(third = &target, &third);
    EXPECT_EQ(third.GetThumbnail(), block);
    EXPECT_EQ(third.GetSize(), 4);
    EXPECT_EQ(target.GetThumbnail(), nullptr);
    EXPECT_EQ(target.GetSize(), 0);
    // Both locks still work on their own: the lock was not copied.
    third.Lock();
    target.Lock();
    target.Unlock();
    third.Unlock();
}

TEST(ObjectNodeInfo, TextsAreCutToTheirWidthsOnACharacterBoundary)
{
    // 300 characters of two bytes each exceed all three widths.
    std::string accents;
    for (int i = 0; i < 300; ++i)
        accents += "\xC3\xA9"; // é, two bytes
    ObjectNodeInfo o;
    o.SetName(accents);
    o.SetClimateZones(accents);
    o.SetPictureFileName(accents);
    // The widths count characters here, not bytes: 255, 127 and 259 of them give 510, 254 and 518
    // bytes. A cut at 255 bytes would split a character, as 255 is odd.
    EXPECT_EQ(o.GetName().size(), 255u * 2);
    EXPECT_EQ(o.GetClimateZones().size(), 127u * 2);
    EXPECT_EQ(o.GetPictureFileName().size(), 259u * 2);
    const std::string ascii(10000, 'x');
    o.SetName(ascii);
    EXPECT_EQ(o.GetName(), std::string(255, 'x'));
}

TEST(ObjectNodeInfo, FileNameIsThePartAfterTheLastSeparator)
{
    // Slash and backslash both separate, and whichever comes last decides. Without one the whole
    // text is the name, and a trailing one leaves an empty name.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\Images\\Roses\\iceberg.jpg", "iceberg.jpg"},
        {"/home/u/Images/tulip.png", "tulip.png"},
        {"Images\\Mixed/last\\end.bmp", "end.bmp"},
        {"Images/Mixed\\last/end.bmp", "end.bmp"},
        {"INA.BMP", "INA.BMP"},
        {"folder\\", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        ObjectNodeInfo o;
        o.SetPictureFileName(c.path);
        EXPECT_EQ(o.GetFileName(), c.name) << c.path;
    }
}

} // namespace
