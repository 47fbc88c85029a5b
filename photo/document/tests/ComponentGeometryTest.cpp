// Component geometry: rotation and mirror, handles, dragging and hit tests.
#include <gtest/gtest.h>

#include <vector>

#include "photo/document/CLumoraComponent.h"
#include "photo/document/LumoraGeometry.h"

namespace {

// Compares the four sides as they are, without putting left and right or top and bottom in order
// first. A rectangle with swapped sides is therefore not equal to its ordered form.
bool Equal(const tagRECT& a, const tagRECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The box of a polygon's points or of a turned rectangle's corners: the
// farthest points on each side, worked out by hand.
TEST(PointBounds, HoldTheFarthestPointsOnEachSide)
{
    const std::vector<tagPOINT> none;
    EXPECT_TRUE(Equal(lumora_geometry::PointBounds(none), tagRECT{0, 0, 0, 0}));
    // The far sides are the greatest coordinates themselves and not one past them, so a single
    // point gives a box without width or height.
    const std::vector<tagPOINT> one{{7, -3}};
    EXPECT_TRUE(Equal(lumora_geometry::PointBounds(one), tagRECT{7, -3, 7, -3}));
    // Each side comes from a different point: left from (-4, 3), top from (2, -6), right from (9,
    // 7) and bottom from (0, 11). The first point sets none of them.
    const std::vector<tagPOINT> star{{5, 0}, {9, 7}, {-4, 3}, {2, -6}, {0, 11}};
    EXPECT_TRUE(Equal(lumora_geometry::PointBounds(star), tagRECT{-4, -6, 9, 11}));
    const tagPOINT corners[4] = {{10, 0}, {20, 10}, {10, 20}, {0, 10}};
    EXPECT_TRUE(Equal(lumora_geometry::PointBounds(corners), tagRECT{0, 0, 20, 20}));
}

// The stored angle is cut to whole degrees and brought into 0 to 359: 370 becomes 10, -90 becomes
// 270 and 45.9 becomes 45. A result of 0 leaves no matrix at all, so callers have to expect null.
TEST(ComponentRotation, AnglesComeIntoWholeDegrees)
{
    struct Case {
        float angle;
        int stored;
    } cases[] = {{370, 10}, {-90, 270}, {0, 0}, {360, 0}, {-360, 0}, {45.9f, 45}, {719, 359}};
    for (const Case& k : cases) {
        CLumoraComponent c(tagRECT{0, 0, 20, 10});
        c.Rotate(k.angle, true);
        EXPECT_EQ(c.GetRotation(), k.stored) << k.angle;
        EXPECT_EQ(c.GetRotationMatrix() == nullptr, k.stored == 0) << k.angle;
    }
    CLumoraComponent c(tagRECT{0, 0, 20, 10});
    // With false the turn only goes into the matrix, and the stored angle stays 0. A matrix can
    // therefore exist while the rotation reads 0.
    c.Rotate(30, false);
    EXPECT_EQ(c.GetRotation(), 0);
    EXPECT_NE(c.GetRotationMatrix(), nullptr);
}

// Mirroring reverses the sense of a turn, so 30 becomes 360 - 30 = 330. The second flip clears the
// bit again, turns 330 back into 30 and leaves no mirror matrix.
TEST(ComponentRotation, ToggledFlipNegatesTheRotation)
{
    CLumoraComponent c(tagRECT{0, 0, 20, 10});
    c.SetRotation(30);
    c.Flip(CLumoraComponent::kFlagFlipX, true);
    EXPECT_EQ(c.GetRotation(), 330);
    EXPECT_EQ(c.GetFlags() & 0x30, 0x10);
    EXPECT_NE(c.GetFlipMatrix(), nullptr);
    c.Flip(CLumoraComponent::kFlagFlipX, true);
    EXPECT_EQ(c.GetRotation(), 30);
    EXPECT_EQ(c.GetFlags() & 0x30, 0);
    EXPECT_EQ(c.GetFlipMatrix(), nullptr);
    // Without toggling the bits are not used.
    c.Flip(0xFF, false);
    EXPECT_EQ(c.GetFlags() & 0x30, 0);
}

TEST(ComponentHandles, PositionsCursorsAndExactFinding)
{
    // Both sides are an odd 21 long, which puts the centre at 20.5 and 30.5. The middle handles
    // show that it is cut to 20 and 30.
    CLumoraComponent c(tagRECT{10, 20, 31, 41});
    EXPECT_EQ(c.GetHandleCount(), 8);
    const tagPOINT expected[] = {{10, 20}, {20, 20}, {31, 20}, {31, 30}, {31, 41}, {20, 41}, {10, 41}, {10, 30},
                                 {10, 20}, {31, 20}, {31, 41}, {10, 41}, {10, 41}, {10, 20}};
    // Handles 1 to 8 run clockwise from the top left, corners and middles in turn. The numbers 9
    // to 12 name the four corners again, and 13 and 14 the bottom left and top left, although the
    // handle count is 8.
    for (int i = 1; i <= 14; ++i) {
        const tagPOINT p = c.GetHandle(i);
        EXPECT_EQ(p.x, expected[i - 1].x) << i;
        EXPECT_EQ(p.y, expected[i - 1].y) << i;
    }
    EXPECT_EQ(c.GetHandleCursor(1), 32642);
    EXPECT_EQ(c.GetHandleCursor(6), 32645);
    EXPECT_EQ(c.GetHandleCursor(7), 32643);
    EXPECT_EQ(c.GetHandleCursor(8), 32644);
    EXPECT_EQ(c.GetHandleCursor(12), 1200);
    // A number beyond the known handles gets the same cursor as handle 1 and not an error.
    EXPECT_EQ(c.GetHandleCursor(40), 32642);
    EXPECT_EQ(c.FindHandleAt(tagPOINT{20, 41}), 6);
    // One unit beside the handle is already a miss, as finding allows no tolerance.
    EXPECT_EQ(c.FindHandleAt(tagPOINT{21, 41}), 0);

    // Mirrored in x about the centre 20.5: handle 1 lands at x 31.
    c.Flip(CLumoraComponent::kFlagFlipX, true);
    EXPECT_EQ(c.GetHandle(1).x, 31);
    EXPECT_EQ(c.GetHandle(3).x, 10);
    const tagRECT bounds = c.GetBounds();
    EXPECT_TRUE(Equal(bounds, tagRECT{10, 20, 31, 41}));
    tagPOINT local{30, 25};
    // A point goes through the mirror the other way: 41 - 30 = 11. The hit test below makes the
    // same step, and y 41 misses because the bottom edge is not part of the component.
    c.ToLocalPoints(&local, 1);
    EXPECT_EQ(local.x, 11);
    EXPECT_EQ(c.HitTestUnselected(tagPOINT{30, 25}), 1);
    EXPECT_EQ(c.HitTestUnselected(tagPOINT{30, 41}), 0);
}

// A middle handle uses one coordinate of the target and ignores the other: handle 4 dragged to
// (120, 0) changes the right side and leaves the bottom at 50. Handles 11 and 13 act as the bottom
// right and bottom left corners, and 0 moves nothing.
TEST(ComponentDrag, HandlesWithAndWithoutCtrl)
{
    struct Case {
        int handle;
        tagPOINT to;
        unsigned keys;
        tagRECT result;
    } cases[] = {
        // Ctrl on handle 5: W' = 50, H' = 25, left 50 - 2500 / 100, top 25 - (int)(625 / 50).
        {5, {50, 25}, 8, {25, 13, 50, 25}},
        {5, {50, 25}, 0, {0, 0, 50, 25}},
        {1, {10, 5}, 0, {10, 5, 100, 50}},
        {6, {0, 70}, 0, {0, 0, 100, 70}},
        {4, {120, 0}, 0, {0, 0, 120, 50}},
        {11, {7, 8}, 0, {0, 0, 7, 8}},
        {13, {7, 8}, 0, {7, 0, 100, 8}},
        {0, {7, 8}, 0, {0, 0, 100, 50}},
    };
    for (const Case& k : cases) {
        CLumoraComponent c(tagRECT{0, 0, 100, 50});
        c.MoveHandleTo(k.handle, k.to, nullptr, k.keys);
        EXPECT_TRUE(Equal(c.m_rect, k.result))
            << k.handle << ": " << c.m_rect.left << ',' << c.m_rect.top << ',' << c.m_rect.right << ','
            << c.m_rect.bottom;
        // The saved rectangle has to follow the drag, or a later step that starts from it would
        // bring the old size back.
        EXPECT_TRUE(Equal(c.m_rectSaved, k.result)) << k.handle;
    }
}

// A shadow tip lying on the right edge goes along when that edge is dragged, from x 100 to 150,
// and keeps its y. MoveTo changes the two rectangles but neither the tip nor the corner points of
// a kind 4 component.
TEST(ComponentDrag, ShadowTipFollowsTheRightEdgeAndMoveToLeavesItAlone)
{
    CLumoraComponent c(tagRECT{0, 0, 100, 50});
    c.m_ptShadowTip = tagPOINT{100, 20};
    c.MoveHandleTo(4, tagPOINT{150, 0}, nullptr, 0);
    EXPECT_EQ(c.m_ptShadowTip.x, 150);
    EXPECT_EQ(c.m_ptShadowTip.y, 20);

    c.m_nKind = 4;
    c.m_quad[0] = tagPOINT{3, 4};
    c.MoveTo(tagRECT{10, 10, 60, 60});
    EXPECT_EQ(c.m_ptShadowTip.x, 150);
    EXPECT_EQ(c.m_quad[0].x, 3);
    EXPECT_TRUE(Equal(c.m_rectSaved, tagRECT{10, 10, 60, 60}));
}

TEST(ComponentHitTests, InsideOverlapAndMargin)
{
    // Without the extra unit a vertical line would have no area and could never be hit. It counts
    // as x 10 to 11, so a frame that ends at 10 does not enclose it.
    CLumoraComponent line(tagRECT{10, 10, 10, 30}); // no width: one unit wide
    EXPECT_TRUE(line.IsInside(tagRECT{10, 10, 11, 30}));
    EXPECT_FALSE(line.IsInside(tagRECT{10, 10, 10, 30}));
    CLumoraComponent c(tagRECT{50, 50, 10, 10}); // un-normalised
    EXPECT_TRUE(c.Intersects(tagRECT{40, 40, 60, 60}));
    // The frame starts exactly where the component ends, at 50, and sharing an edge is not an
    // overlap. With the margin of 5 a frame at 55 still counts, and one at 56 does not.
    EXPECT_FALSE(c.Intersects(tagRECT{50, 50, 60, 60}));
    EXPECT_TRUE(c.IntersectsWithMargin(tagRECT{55, 55, 60, 60}));
    EXPECT_FALSE(c.IntersectsWithMargin(tagRECT{56, 56, 60, 60}));
    // The margin would push the right side past the largest 32-bit value. If the sum wrapped to a
    // negative number, the component would miss a frame that lies on top of it.
    CLumoraComponent far(tagRECT{INT32_MAX - 2, 0, INT32_MAX, 5});
    EXPECT_TRUE(far.IntersectsWithMargin(tagRECT{INT32_MAX - 1, 0, INT32_MAX, 1}));
}

// The band runs along the segment from (0, 0) to (100, 0) and stops near its ends, so (105, 0) and
// (-6, 0) miss although they lie on its line. A pen of 9 widens it enough to reach y 9 but not 11.
TEST(ComponentHitTests, SegmentBandIsAtLeastFiveEachSide)
{
    CLumoraComponent c(tagRECT{0, 0, 1, 1});
    c.SetPenWidth(2); // still a half width of 5
    struct Case {
        int x, y;
        bool hit;
    } cases[] = {{50, 0, true}, {50, 4, true}, {50, -4, true}, {50, 7, false}, {50, -7, false}, {105, 0, false},
                 {-6, 0, false}};
    for (const Case& k : cases)
        EXPECT_EQ(c.HitTestSegment(k.x, k.y, 0, 0, 100, 0), k.hit) << k.x << ',' << k.y;
    c.SetPenWidth(9);
    EXPECT_TRUE(c.HitTestSegment(50, 9, 0, 0, 100, 0));
    EXPECT_FALSE(c.HitTestSegment(50, 11, 0, 0, 100, 0));
    // A segment without length has no direction to measure across, so it needs an answer of its
    // own: (3, 3) lies about 4.2 from the point and counts as a hit.
    EXPECT_TRUE(c.HitTestSegment(3, 3, 0, 0, 0, 0));
}

TEST(ComponentProperties, ChangeCodesAndArrows)
{
    CLumoraComponent c(tagRECT{0, 0, 1, 1});
    EXPECT_EQ(c.OnPropertyChanged(1, 3), 1);
    EXPECT_EQ(c.GetPenProperty()->GetDashStyle(), 3);
    // An unknown code is handed back like a known one, so the return value does not tell whether
    // anything changed; the dash style still being 3 does.
    EXPECT_EQ(c.OnPropertyChanged(7, 4), 7);
    EXPECT_EQ(c.GetPenProperty()->GetDashStyle(), 3);
    EXPECT_EQ(c.GetArrow(61465), 16);
    EXPECT_EQ(c.GetArrow(1), 16);
    EXPECT_EQ(c.GetStartArrowSize(), 1);

    // A plain component has no text colour of its own and answers with its pen colour, without the
    // alpha of 90.
    c.SetPenColor(PfColor(90, 10, 20, 30));
    EXPECT_EQ(c.GetTextColor(), PfRgb(10, 20, 30));
    CLumoraCharFormat format;
    // Filled in beforehand to show that the call clears the effects and does not just leave them
    // alone.
    format.dwEffects = 3;
    c.GetCharFormat(format);
    EXPECT_EQ(format.szFaceName, "Arial");
    EXPECT_EQ(format.yHeight, 240);
    EXPECT_EQ(format.dwMask, 0xA0000000u);
    EXPECT_EQ(format.dwEffects, 0u);
}

TEST(ComponentMoving, OffsetAndPivot)
{
    CLumoraComponent c(tagRECT{0, 0, 20, 10});
    c.Offset(5, -5);
    EXPECT_TRUE(Equal(c.m_rect, tagRECT{5, -5, 25, 5}));
    EXPECT_TRUE(Equal(c.m_rectSaved, c.m_rect));
    // Puts the pivot at the centre of the moved rectangle: (5 + 25) / 2 = 15 and (-5 + 5) / 2 = 0.
    c.ResetPivot();
    EXPECT_EQ(c.GetPivot(), (PfPointF{15, 0}));

    // A mirror in x about x 15 takes the pivot (5, 0) to (25, 0) and moves the component by 20.
    c.Flip(CLumoraComponent::kFlagFlipX, true);
    // The mirror gives 2 * 15 - 5 = 25 for x. The component moves by the same 20 as the pivot, so
    // its left side goes from 5 to 25.
    c.MovePivot(PfPointF{5, 0});
    EXPECT_EQ(c.GetPivot(), (PfPointF{25, 0}));
    EXPECT_EQ(c.m_rect.left, 25);

    // Scaling by 2 about the pivot through the second matrix's shift.
    CLumoraComponent d(tagRECT{10, 10, 20, 20});
    d.ResetPivot();
    PfMatrix scale;
    scale.Scale(2, 2);
    // The second matrix is the identity and adds no shift, so every coordinate simply doubles: 10
    // to 20 and 20 to 40.
    d.TransformBy(scale, PfMatrix());
    EXPECT_TRUE(Equal(d.m_rect, tagRECT{20, 20, 40, 40}));
}

} // namespace
