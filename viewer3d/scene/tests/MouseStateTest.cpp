// The mouse record and its chord codes.
#include <gtest/gtest.h>

#include <climits>

#include "viewer3d/scene/C3DMouseState.h"

using namespace solidor;

namespace {

int CodeOf(unsigned flags)
{
    C3DMouseState state;
    state.Update(flags, 0, 0);
    return MapMouseButtons(state);
}

TEST(MouseState, ChordCodesFollowTheTable)
{
    // flags 1..15 as the mouse handling's table gives them.
    const int codes[16] = {0, 4, 8, 12, 2, 6, 10, 14, 1, 5, 9, 13, 3, 7, 11, 15};
    for (unsigned flags = 0; flags < 16; ++flags)
        EXPECT_EQ(CodeOf(flags), codes[flags]) << "flags " << flags;
    EXPECT_EQ(CodeOf(9), 5);   // left with Ctrl
    EXPECT_EQ(CodeOf(17), 0);  // left with the middle button
    EXPECT_EQ(CodeOf(16), 0);
    EXPECT_EQ(CodeOf(32 | 1), 0);
    EXPECT_EQ(CodeOf(0x80000000u | 2), 0);
}

TEST(MouseState, UpdateKeepsTwoPointsAndTheirDifference)
{
    C3DMouseState state;
    state.Update(1, 30, 40);
    // The first message counts from (0, 0).
    EXPECT_EQ(state.relativeX, 30);
    EXPECT_EQ(state.relativeY, 40);
    state.Update(3, 25, 90);
    EXPECT_EQ(state.buttons, 3u);
    EXPECT_EQ(state.previousPoint, (CPoint{30, 40}));
    EXPECT_EQ(state.currentPoint, (CPoint{25, 90}));
    EXPECT_EQ(state.relativeX, -5);
    EXPECT_EQ(state.relativeY, 50);
    EXPECT_EQ(state.absoluteX, 25);
    EXPECT_EQ(state.absoluteY, 90);
    EXPECT_EQ(state.relativeWheel, 0);
    EXPECT_EQ(state.absoluteWheel, 0);
}

TEST(MouseState, PointsFarOutsideTheViewGiveABoundedMovement)
{
    C3DMouseState state;
    state.Update(1, INT_MIN, INT_MAX);
    state.Update(1, INT_MAX, INT_MIN);
    EXPECT_EQ(state.relativeX, 1000000000);
    EXPECT_EQ(state.relativeY, -1000000000);
}

} // namespace

#include "viewer3d/scene/C3DRenderer.h"

namespace {

TEST(ResizeDrag, TheArrowsSideAndTheDragsDirectionGiveTheSign)
{
    // Left, top and front grow when dragged towards negative x, y, z (the
    // difference last - hit then points the other way), right, bottom and
    // back towards positive.
    const struct {
        int arrow;
        Ogre::Vector3 n;
        int sign;
    } cases[] = {
        {128, {-1, 0, 0}, 1}, {128, {1, 0, 0}, -1}, {256, {-1, 0, 0}, -1}, {256, {1, 0, 0}, 1},
        {512, {0, -1, 0}, 1}, {512, {0, 1, 0}, -1}, {1024, {0, -1, 0}, -1}, {1024, {0, 1, 0}, 1},
        {32, {0, 0, -1}, 1}, {32, {0, 0, 1}, -1}, {64, {0, 0, -1}, -1}, {64, {0, 0, 1}, 1},
        {0, {1, 0, 0}, 0}, {8, {1, 0, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(C3DRenderer::ResizeSign(c.arrow, c.n), c.sign) << c.arrow << " " << c.n;
}

} // namespace
