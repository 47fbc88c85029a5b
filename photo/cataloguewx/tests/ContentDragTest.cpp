// Where the drag picture of a content entry hangs on the pointer.
#include <gtest/gtest.h>

#include "photo/cataloguewx/ContentViewDrag.h"

TEST(ContentDrag, TheHotSpotFollowsTheThumbnailSizeOutsideListStyle)
{
    struct Case {
        int size;
        bool listStyle;
        int x, y;
    };
    // Outside list style the rows fit x = size / 2 + 10 in whole numbers and y = size, so 25 gives
    // (22, 25); the list style rows stay at (16, 33).
    const Case cases[] = {
        {50, false, 35, 50}, {25, false, 22, 25}, {80, false, 50, 80},
        {50, true, 16, 33},  {25, true, 16, 33},  {80, true, 16, 33},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, as the rows share the same two checks.
        SCOPED_TRACE(testing::Message() << c.size << (c.listStyle ? " list style" : ""));
        const pictavo::CDragHotSpot hot = pictavo::DragHotSpot(c.size, c.listStyle);
        EXPECT_EQ(hot.x, c.x);
        EXPECT_EQ(hot.y, c.y);
    }
}
