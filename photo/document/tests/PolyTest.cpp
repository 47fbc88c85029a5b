// The polygon component: its point list, bounds, handles, moves, hit tests,
// pending pattern and record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraPoly.h"
#include "photo/document/CLumoraRender.h"
#include "photo/document/CLumoraShapeDraw.h"
#include "photo/document/LumoraGeometry.h"
#include "photo/document/tests/FakeView.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfHexFixture.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The rectangle is exactly the box of the three points, so a test starts with bounds that are
// already up to date. The points are stored straight into the array, past AddPoint, and the
// capacity therefore has to be set by hand. It is a right triangle: (x, y) lies inside while x /
// 100 + y / 80 stays below 1, which the hit tests rely on.
std::unique_ptr<CLumoraPoly> Triangle(int style = CLumoraPoly::kStylePolygon)
{
    auto poly = std::make_unique<CLumoraPoly>(tagRECT{0, 0, 100, 80});
    poly->m_nStyle = static_cast<std::uint8_t>(style);
    poly->m_points = {{0, 0}, {100, 0}, {0, 80}};
    poly->m_nCapacity = 10;
    return poly;
}

bool Equal(tagPOINT a, tagPOINT b) { return a.x == b.x && a.y == b.y; }

TEST(PolyPoints, TheArrayGrowsByTenAndRepeatsAreSkipped)
{
    CLumoraPoly poly(tagRECT{0, 0, 0, 0});
    // The ten points all differ from their predecessor, so none is skipped as a repeat, and the
    // tenth fills the first block of ten exactly. The eleventh point is the one that has to raise
    // the capacity to 20.
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(poly.AddPoint(tagPOINT{i, 2 * i}, nullptr));
    EXPECT_EQ(poly.m_nCapacity, 10);
    EXPECT_TRUE(poly.AddPoint(tagPOINT{11, 22}, nullptr));
    EXPECT_EQ(poly.m_nCapacity, 20);
    // A repeat of the last point is refused with false, and the count stays at 11.
    EXPECT_FALSE(poly.AddPoint(tagPOINT{11, 22}, nullptr));
    EXPECT_EQ(poly.m_points.size(), 11u);
    // The rectangle follows the points.
    EXPECT_TRUE(lumora_geometry::SameRect(poly.m_rect, tagRECT{1, 2, 11, 22}));
}

TEST(PolyPoints, NoPointIsAddedPastTheCountTheFileHolds)
{
    CLumoraPoly poly(tagRECT{0, 0, 0, 0});
    poly.m_points.assign(CLumoraPoly::kMaxPoints, tagPOINT{0, 0});
    // The coordinates spell out the index, for example 2345 becomes (345, 2), so no two points are
    // equal and a shifted or overwritten end of the list shows up. None of them is (-5, -5), so
    // the refusals below come from the limit and not from the skipping of repeats.
    for (std::size_t i = 0; i < poly.m_points.size(); ++i)
        poly.m_points[i] = tagPOINT{int(i % 1000), int(i / 1000)};
    poly.m_nCapacity = CLumoraPoly::kMaxPoints;
    const std::vector<tagPOINT> before = poly.m_points;
    EXPECT_FALSE(poly.AddPoint(tagPOINT{-5, -5}, nullptr));
    EXPECT_FALSE(poly.InsertPoint(1, tagPOINT{-5, -5}));
    EXPECT_EQ(poly.m_points.size(), before.size());
    EXPECT_TRUE(Equal(poly.m_points.front(), before.front()));
    EXPECT_TRUE(Equal(poly.m_points.back(), before.back()));
    // One below the limit still takes one, and the capacity stops at it.
    poly.m_points.pop_back();
    // The array now holds kMaxPoints - 1 points and its capacity is just as large, so the next
    // point has to grow it. A full step of ten would pass the limit, and the capacity must be cut
    // to kMaxPoints instead.
    poly.m_nCapacity = CLumoraPoly::kMaxPoints - 1;
    EXPECT_TRUE(poly.AddPoint(tagPOINT{-5, -5}, nullptr));
    EXPECT_EQ(poly.m_nCapacity, CLumoraPoly::kMaxPoints);
}

TEST(PolyPoints, InsertingAlwaysInsertsEvenAPointEqualToTheLast)
{
    auto polyOwned = Triangle();
    CLumoraPoly& poly = *polyOwned;
    // Positions count from 1, as handle numbers do: inserting at 2 puts the point at index 1 and
    // moves the old second point to index 2.
    ASSERT_TRUE(poly.InsertPoint(2, tagPOINT{50, -10}));
    ASSERT_EQ(poly.m_points.size(), 4u);
    EXPECT_TRUE(Equal(poly.m_points[1], tagPOINT{50, -10}));
    EXPECT_TRUE(Equal(poly.m_points[2], tagPOINT{100, 0}));
    // Equal to the last point: it is inserted, the last point stays.
    ASSERT_TRUE(poly.InsertPoint(4, tagPOINT{0, 80}));
    // The list held four points, so position 4 is index 3, in front of the last point, which moves
    // on to index 4. AddPoint would have skipped this equal point; InsertPoint must not, and both
    // copies stay.
    ASSERT_EQ(poly.m_points.size(), 5u);
    EXPECT_TRUE(Equal(poly.m_points[3], tagPOINT{0, 80}));
    EXPECT_TRUE(Equal(poly.m_points[4], tagPOINT{0, 80}));
    EXPECT_TRUE(Equal(poly.m_points[2], tagPOINT{100, 0}));
    // Removal counts from 1 too, so this takes out (50, -10) at index 1.
    poly.RemovePoint(2);
    ASSERT_EQ(poly.m_points.size(), 4u);
    EXPECT_TRUE(Equal(poly.m_points[1], tagPOINT{100, 0}));
    // With four points the valid positions are 1 to 4. Position 0 and position 5 lie just outside
    // on either side and must leave the list alone.
    poly.RemovePoint(0);
    poly.RemovePoint(5);
    EXPECT_EQ(poly.m_points.size(), 4u);
}

TEST(PolyBounds, LinesAndPolygonsTakeTheBoxCurvesTheirBulge)
{
    auto polyOwned = Triangle();
    CLumoraPoly& poly = *polyOwned;
    EXPECT_FALSE(poly.RecalcBounds(nullptr)); // (0, 0, 100, 80) already
    // Writing to the array directly leaves the rectangle stale until RecalcBounds runs. The result
    // tells whether the rectangle changed: false above, where it already fitted, and true here.
    poly.m_points[1] = tagPOINT{120, -5};
    EXPECT_TRUE(poly.RecalcBounds(nullptr));
    EXPECT_TRUE(lumora_geometry::SameRect(poly.m_rect, tagRECT{0, -5, 120, 80}));

    // A closed curve through a square's corners bulges out: on the right
    // the Bézier from (100, 0) to (100, 100) has control points (120, 20)
    // and (120, 80) and reaches x = 115 at its middle; on the left the
    // repeated first point pulls the curve to -8.9 near t = 1/3.
    CLumoraPoly curve(tagRECT{0, 0, 100, 100});
    curve.m_nStyle = CLumoraPoly::kStyleClosedCurve;
    curve.m_points = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    EXPECT_TRUE(curve.RecalcBounds(nullptr));
    // At the middle of a Bézier the ends weigh 1/8 and the control points 3/8, so x = (100 + 3 *
    // 120 + 3 * 120 + 100) / 8 = 115.
    EXPECT_EQ(curve.m_rect.right, 115);
    EXPECT_EQ(curve.m_rect.bottom, 115);
    // On this side the control points have x = -20 and x = 0, so x = -60 * t * (1 - t)^2. At t =
    // 1/3 that is -8.9, which ends up as -9 in whole units.
    EXPECT_EQ(curve.m_rect.left, -9);
    EXPECT_EQ(curve.m_rect.top, -9);
    // No points: nothing changes.
    CLumoraPoly empty(tagRECT{1, 2, 3, 4});
    // An empty list has no box, so the old rectangle must survive and the call reports no change.
    EXPECT_FALSE(empty.RecalcBounds(nullptr));
    EXPECT_TRUE(lumora_geometry::SameRect(empty.m_rect, tagRECT{1, 2, 3, 4}));
}

TEST(PolyHandles, PointsThenPatternHandlesWithTheirDefaults)
{
    auto polyOwned = Triangle();
    CLumoraPoly& poly = *polyOwned;
    // The count covers the points alone, although GetHandle also answers for the numbers after
    // them. With three points, 4 is the pattern origin, 5 the height point and 6 to 9 the four
    // corners of the quad.
    EXPECT_EQ(poly.GetHandleCount(), 3);
    EXPECT_TRUE(Equal(poly.GetHandle(2), tagPOINT{100, 0}));
    // The first request for the height point sets it to (left, top + 32).
    EXPECT_TRUE(Equal(poly.GetHandle(5), tagPOINT{0, 32}));
    EXPECT_TRUE(Equal(poly.m_ptPatternHeight, tagPOINT{0, 32}));
    // The default origin is the middle of the rectangle, (100 / 2, 80 / 2). The four corners that
    // follow lie 10 units outside the rectangle, starting at the top left and going round by the
    // top right.
    EXPECT_TRUE(Equal(poly.GetHandle(4), tagPOINT{50, 40}));
    EXPECT_TRUE(Equal(poly.GetHandle(6), tagPOINT{-10, -10}));
    EXPECT_TRUE(Equal(poly.GetHandle(7), tagPOINT{110, -10}));
    EXPECT_TRUE(Equal(poly.GetHandle(8), tagPOINT{110, 90}));
    EXPECT_TRUE(Equal(poly.GetHandle(9), tagPOINT{-10, 90}));
    // Tiled (neither masked nor stretched): 6 pattern handles.
    poly.SetPatternStretched(0);
    // Both settings matter here: a mask mode or stretching would drop the four quad corners and
    // leave 2 handles.
    poly.SetPatternMode(0);
    EXPECT_EQ(poly.GetPatternHandleCount(), 6);
    // Kinds 6 and 13 keep their height value.
    auto perspectiveOwned = Triangle();
    CLumoraPoly& perspective = *perspectiveOwned;
    // GetHandle writes defaults into the polygon as it answers, so asking for a handle can change
    // its state. For this kind the same request must leave the height point unset.
    perspective.m_nKind = 6;
    perspective.GetHandle(5);
    EXPECT_EQ(perspective.m_ptPatternHeight.x, kLumoraUnset);
    // An open line has no pattern handles.
    auto lineOwned = Triangle(CLumoraPoly::kStyleLine);
    CLumoraPoly& line = *lineOwned;
    line.GetHandle(5);
    EXPECT_EQ(line.m_ptPatternHeight.x, kLumoraUnset);
    // Number 4 lies past the three points, but an open line has no pattern origin there, so the
    // cursor is the one an ordinary point gets. The closed triangle answers the same number with a
    // different cursor.
    EXPECT_EQ(line.GetHandleCursor(4), 1200);
    EXPECT_EQ(poly.GetHandleCursor(4), 32646);
    EXPECT_EQ(poly.GetHandleCursor(5), 32645);
    EXPECT_EQ(poly.GetHandleCursor(1), 1200);
}

TEST(PolyMoves, MovingTranslatesThePointsAndNeverScales)
{
    CLumoraPoly poly(tagRECT{0, 0, 100, 100});
    poly.m_points = {{0, 0}, {100, 0}, {100, 100}, {10, 90}};
    poly.m_ptPatternOrigin = tagPOINT{50, 50};
    poly.m_rectPattern = tagRECT{5, 5, 25, 15};
    // The target is 250 units wide where the polygon is 100, but only its left and top count: they
    // give a shift of (50, 50) and the size is ignored. The points, the pattern origin and the
    // pattern rectangle all take that same shift.
    poly.MoveTo(tagRECT{50, 50, 300, 300}, nullptr);
    const tagPOINT expected[] = {{50, 50}, {150, 50}, {150, 150}, {60, 140}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Equal(poly.m_points[std::size_t(i)], expected[i])) << i;
    EXPECT_TRUE(Equal(poly.m_ptPatternOrigin, tagPOINT{100, 100}));
    EXPECT_EQ(poly.m_ptPatternHeight.x, kLumoraUnset); // unset points stay unset
    EXPECT_TRUE(lumora_geometry::SameRect(poly.m_rectPattern, tagRECT{55, 55, 75, 65}));
    // Offset moves the points, not the pattern handles.
    poly.Offset(-50, -50);
    // The offset of -50 brings the first point back to (0, 0), while the origin stays where MoveTo
    // left it.
    EXPECT_TRUE(Equal(poly.m_points[0], tagPOINT{0, 0}));
    EXPECT_TRUE(Equal(poly.m_ptPatternOrigin, tagPOINT{100, 100}));
}

TEST(PolyMoves, DraggingAQuadCornerMirrorsItsPartner)
{
    auto polyOwned = Triangle();
    CLumoraPoly& poly = *polyOwned;
    // The corners are unset until GetHandle has been asked for them. Without this loop the drags
    // below would have no partner positions to mirror.
    for (int h = 4; h <= 9; ++h)
        poly.GetHandle(h); // the defaults
    // The last argument is the horizontal part that the partner mirrors. Handle 6 pairs with 7,
    // whose x goes from 110 to 110 - 5 = 105.
    poly.MoveHandleTo(6, tagPOINT{-15, -10}, nullptr, 0, 5);
    EXPECT_TRUE(Equal(poly.m_quad[0], tagPOINT{-15, -10}));
    EXPECT_TRUE(Equal(poly.m_quad[1], tagPOINT{105, -10})); // 5 to the left
    // Handle 8 pairs with 9, so x goes from -10 to -10 + 3 = -7. The partner's y stays at 90
    // although the dragged corner itself moves down to 95: only the horizontal part is mirrored.
    poly.MoveHandleTo(8, tagPOINT{120, 95}, nullptr, 0, -3);
    EXPECT_TRUE(Equal(poly.m_quad[3], tagPOINT{-7, 90})); // 3 to the right
    // A point drag moves the point and the rectangle; the height point
    // stays pinned to the left edge at its distance from the top.
    poly.MoveHandleTo(1, tagPOINT{-20, 10}, nullptr, 0, 0);
    EXPECT_TRUE(Equal(poly.m_points[0], tagPOINT{-20, 10}));
    // The box is taken from the points again: the left edge follows the dragged point to -20,
    // while the top stays 0 because of (100, 0). The height point therefore moves in x and keeps y
    // = 0 + 32.
    EXPECT_TRUE(lumora_geometry::SameRect(poly.m_rect, tagRECT{-20, 0, 100, 80}));
    EXPECT_TRUE(Equal(poly.m_ptPatternHeight, tagPOINT{-20, 32}));
}

TEST(PolyHits, ShapesAreHitByTheirAreaOrBand)
{
    auto polyOwned = Triangle();
    CLumoraPoly& poly = *polyOwned;
    // At (10, 10) the sum is 10 / 100 + 10 / 80 = 0.225, well inside the triangle. At (80, 60) it
    // is 1.55, so a test of the bounding box alone would wrongly report a hit.
    EXPECT_TRUE(poly.IntersectsShape(tagRECT{10, 10, 12, 12}, nullptr));
    EXPECT_FALSE(poly.IntersectsShape(tagRECT{80, 60, 82, 62}, nullptr)); // in the box, off the triangle
    EXPECT_TRUE(poly.Intersects(tagRECT{10, 10, 12, 12}));
    // A line is hit within half of its width (at least 5) of its points.
    CLumoraPoly line(tagRECT{0, 0, 100, 0});
    line.m_nStyle = CLumoraPoly::kStyleLine;
    line.m_points = {{0, 0}, {100, 0}};
    // The pen is 1 wide, but the hit band is computed for a width of at least 5, which gives 2.5
    // on each side. A probe from y = 2 to 3 overlaps that band and one from 3 to 4 does not.
    line.SetPenWidth(1);
    EXPECT_TRUE(line.IntersectsShape(tagRECT{50, 2, 51, 3}, nullptr));
    EXPECT_FALSE(line.IntersectsShape(tagRECT{50, 3, 51, 4}, nullptr));
    CLumoraPoly lone(tagRECT{0, 0, 0, 0});
    lone.m_nStyle = CLumoraPoly::kStyleLine;
    lone.m_points = {{0, 0}};
    // One point makes no segment, so there is no band to hit, even though the probe rectangle
    // surrounds the point.
    EXPECT_FALSE(lone.IntersectsShape(tagRECT{-1, -1, 1, 1}, nullptr));
    // Points and segments.
    EXPECT_EQ(poly.HitTestPoints(101, 2, nullptr, true), 2);
    // The point is near enough, as the call before shows, so the 0 comes from the last argument
    // alone. Results count from 1, which leaves 0 free to mean that nothing was hit.
    EXPECT_EQ(poly.HitTestPoints(101, 2, nullptr, false), 0);
    EXPECT_EQ(poly.HitTestPoints(104, 0, nullptr, true), 0);
    // A segment is reported by the number of the point it ends at: from point 1 to point 2 gives
    // 2, and the closing one from point 3 back to point 1 gives 1. The value 2 is also the
    // position at which InsertPoint puts a new point between those two.
    EXPECT_EQ(poly.HitTestSegment(50, 0), 2);
    EXPECT_EQ(poly.HitTestSegment(0, 40), 1); // the closing segment
    // The same spot hits nothing on an open line, which has no segment from its last point back to
    // the first.
    EXPECT_EQ(Triangle(CLumoraPoly::kStyleLine)->HitTestSegment(0, 40), 0);
}

TEST(PolyHits, EachStyleIsHitOnItsOwnBand)
{
    // Straight lines along y = 0 from x = 0 to 100, pen width 10: lines and
    // curves cover 5 on each side, the offset kinds twice the pen (20),
    // shifted up (13) or down (15, 16) by half of that, their plain band
    // kept. A line's end is a round cap for brush strokes (kind 5), a
    // diamond anchor reaching one width past the end otherwise.
    struct Case {
        int style, kind;
        int x, y;
        bool hit;
    } cases[] = {
        {CLumoraPoly::kStyleLine, 0, 50, 4, true},       {CLumoraPoly::kStyleLine, 0, 50, 6, false},
        {CLumoraPoly::kStyleLine, 0, 108, 0, true},      {CLumoraPoly::kStyleLine, 5, 108, 0, false},
        {CLumoraPoly::kStyleLine, 5, 104, 0, true},      {CLumoraPoly::kStyleLine, 0, -8, 0, false},
        {CLumoraPoly::kStyleCurve, 2, 50, 4, true},      {CLumoraPoly::kStyleCurve, 2, 50, 6, false},
        {CLumoraPoly::kStyleCurveUp, 13, 50, -15, true}, {CLumoraPoly::kStyleCurveUp, 13, 50, 15, false},
        {CLumoraPoly::kStyleCurveUp, 13, 50, 8, true},   {CLumoraPoly::kStyleCurveDown, 15, 50, 15, true},
        {CLumoraPoly::kStyleCurveDown, 15, 50, -15, false}, {CLumoraPoly::kStyleLineDown, 16, 50, 15, true},
        {CLumoraPoly::kStyleLineDown, 16, 50, -15, false},  {CLumoraPoly::kStyleLineDown, 16, 50, 25, false},
    };
    // With kind 13 the plain band runs from -10 to 10 and the shifted one from -20 to 0, so y =
    // -15 and y = 8 hit while 15 misses. The downward kinds mirror this: 15 hits, and both -15 and
    // 25 miss. At the end of a line, x = 108 is within the anchor's reach of 10 but beyond the
    // round cap's 5.
    for (const Case& c : cases) {
        CLumoraPoly line(tagRECT{0, 0, 100, 0});
        line.m_nStyle = static_cast<std::uint8_t>(c.style);
        line.m_nKind = c.kind;
        // The three points lie on one line, so the curve styles run straight as well and can be
        // measured against the same bands as the line styles.
        line.m_points = {{0, 0}, {50, 0}, {100, 0}};
        line.SetPenWidth(10);
        // The probe is a single unit square, so a case tests one spot of the band and not a wide
        // stretch of it.
        EXPECT_EQ(line.IntersectsShape(tagRECT{c.x, c.y, c.x + 1, c.y + 1}, nullptr), c.hit)
            << "style " << c.style << ", kind " << c.kind << " at " << c.x << ", " << c.y;
    }
    // A closed curve through a square's corners bulges out to x = 115 at
    // the middle of its right side (tension 0.6).
    CLumoraPoly curve(tagRECT{0, 0, 100, 100});
    curve.m_nStyle = CLumoraPoly::kStyleClosedCurve;
    curve.m_points = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // The middle is hit because a closed curve counts by its area. The next two probes sit on
    // either side of the bulge at 115: x = 112 is outside the square but inside the curve, and x =
    // 117 is outside both.
    EXPECT_TRUE(curve.IntersectsShape(tagRECT{50, 50, 51, 51}, nullptr));
    EXPECT_TRUE(curve.IntersectsShape(tagRECT{112, 50, 113, 51}, nullptr));
    EXPECT_FALSE(curve.IntersectsShape(tagRECT{117, 50, 118, 51}, nullptr));
}

// A view at a zoom: the handle boxes are 3 device pixels times the whole
// zoom (at least 1) around each point.
class ZoomedView : public FakeView {
public:
    // Only the zoom differs from the plain fake view, so a change in a hit result can come from
    // nothing else.
    explicit ZoomedView(double zoom) : FakeView(nullptr), m_zoom(zoom) {}
    double GetZoomFactor() const override { return m_zoom; }

private:
    double m_zoom;
};

TEST(PolyHits, PointBoxesFollowTheZoom)
{
    auto polyOwned = Triangle();
    CLumoraPoly& poly = *polyOwned;
    ZoomedView half(0.5), twice(2.5);
    // The whole part of 0.5 is 0, which is raised to 1 before the division. Without that minimum
    // the box would shrink to nothing when zoomed out.
    EXPECT_EQ(poly.HitTestPoints(106, 0, &half, true), 2);  // 3 / 0.5 = 6 page units
    EXPECT_EQ(poly.HitTestPoints(107, 0, &half, true), 0);
    EXPECT_EQ(poly.HitTestPoints(102, 0, &twice, true), 2); // 3 x 2 / 2.5 = 2.4
    EXPECT_EQ(poly.HitTestPoints(103, 0, &twice, true), 0);
}

TEST(PolyHandles, PatternHandlesShowOnlyToTheSelectTool)
{
    auto polyOwned = Triangle();
    CLumoraPoly& poly = *polyOwned;
    // The tool code comes through a static function pointer that all polygons share. The other
    // tests run with it null, and a null pointer lets the pattern handles show just as the select
    // tool does.
    CLumoraPoly::s_pCurrentToolCode = [] { return 23; };
    // Under another tool the request must not write the default height point, so the polygon stays
    // as it was.
    poly.GetHandle(5);
    EXPECT_EQ(poly.m_ptPatternHeight.x, kLumoraUnset);
    CLumoraPoly::s_pCurrentToolCode = [] { return CLumoraPoly::kToolDimensionLinkables; };
    EXPECT_EQ(poly.GetHandleCursor(1), 32645); // every handle a north-south size
    CLumoraPoly::s_pCurrentToolCode = [] { return CLumoraPoly::kToolSelect; };
    EXPECT_TRUE(Equal(poly.GetHandle(5), tagPOINT{0, 32}));
    EXPECT_EQ(poly.GetHandleCursor(1), 1200);
    // The pointer has to go back to null, or the polygons of later tests would answer according to
    // the tool set here.
    CLumoraPoly::s_pCurrentToolCode = nullptr;
}

TEST(PolyHits, MovePointStoresItAndTheBoundsFollow)
{
    auto polyOwned = Triangle();
    CLumoraPoly& poly = *polyOwned;
    poly.MovePoint(2, tagPOINT{150, 0}, nullptr);
    EXPECT_TRUE(Equal(poly.GetPoint(2), tagPOINT{150, 0}));
    EXPECT_EQ(poly.m_rect.right, 150);
    // The triangle has no ninth point. The call must be ignored, and the unchanged right edge
    // shows that (500, 500) went nowhere.
    poly.MovePoint(9, tagPOINT{500, 500}, nullptr);
    EXPECT_EQ(poly.m_rect.right, 150);
}

TEST(PolyCopies, ACopyHoldsThePointsAndCapsButDefaultPatternHandles)
{
    CLumoraEngineDoc document;
    auto polyOwned = Triangle(CLumoraPoly::kStyleClosedCurve);
    CLumoraPoly& poly = *polyOwned;
    poly.m_nStartArrow = 20;
    poly.m_nEndArrowSize = 7;
    poly.m_ptPatternOrigin = tagPOINT{5, 5};
    poly.m_rectPattern = tagRECT{1, 2, 3, 4};
    poly.m_nSpacing = 40;
    // The copy comes back as a plain pointer and the document lists it among its components, so
    // the test does not delete it. The document is declared first and stays alive while the copy
    // is inspected.
    auto* copy = dynamic_cast<CLumoraPoly*>(poly.Clone(&document));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_points.size(), 3u);
    EXPECT_EQ(copy->m_nCapacity, 10);
    EXPECT_EQ(copy->m_nStyle, CLumoraPoly::kStyleClosedCurve);
    EXPECT_EQ(copy->m_nStartArrow, 20);
    EXPECT_EQ(copy->m_nEndArrowSize, 7);
    EXPECT_TRUE(lumora_geometry::SameRect(copy->m_rectPattern, tagRECT{1, 2, 3, 4}));
    // The source had its origin at (5, 5) and a spacing of 40, so these two values show what a
    // copy does not take over: the origin is unset again and the spacing is back at its default of
    // 11. The pattern rectangle, in contrast, is carried over.
    EXPECT_EQ(copy->m_ptPatternOrigin.x, kLumoraUnset);
    EXPECT_EQ(copy->m_nSpacing, 11);
    ASSERT_EQ(document.GetComponents().size(), 1u);
}

TEST(PolyCaps, ThePenTakesTheStoredCapsAtTheirSizesForTheEndsAsked)
{
    // A diamond (code 19, inset 3 cap units) of size 4 at the start and an
    // arrow (20, inset 2) of size 3 at the end: insets 12 and 6.
    auto poly = Triangle(CLumoraPoly::kStyleLine);
    poly->SetStartArrow(19);
    poly->SetStartArrowSize(4);
    poly->SetEndArrow(20);
    poly->SetEndArrowSize(3);
    struct Case {
        int type;
        bool start, end;
    } cases[] = {{0, true, true}, {1, true, false}, {2, false, true}, {3, false, false}};
    // The type picks the ends: 0 both, 1 the start, 2 the end and 3 neither. The two insets
    // differ, so caps put on the wrong ends would be noticed. An end that was not asked for must
    // be set to no anchor, and the pen's width has to stay as it was.
    for (const Case& c : cases) {
        PfPen pen(PfColor::Rgb(0, 0, 0), 6);
        poly->ApplyArrows(&pen, c.type);
        EXPECT_EQ(pen.CustomStartCap() != nullptr, c.start) << c.type;
        EXPECT_EQ(pen.CustomEndCap() != nullptr, c.end) << c.type;
        if (c.start)
            EXPECT_EQ(pen.CustomStartCap()->BaseInset(), 12) << c.type;
        else
            EXPECT_EQ(pen.StartCap(), PfLineCap::NoAnchor) << c.type;
        if (c.end)
            EXPECT_EQ(pen.CustomEndCap()->BaseInset(), 6) << c.type;
        else
            EXPECT_EQ(pen.EndCap(), PfLineCap::NoAnchor) << c.type;
        EXPECT_FLOAT_EQ(pen.Width(), 6) << c.type;
    }
    // A plain end (16) has no cap.
    poly->SetEndArrow(16);
    // A fresh pen is needed, as the ones in the loop already carry caps. The last call passes no
    // pen at all, which ApplyArrows has to accept.
    PfPen plain(PfColor::Rgb(0, 0, 0), 6);
    poly->ApplyArrows(&plain, 0);
    EXPECT_EQ(plain.EndCap(), PfLineCap::NoAnchor);
    poly->ApplyArrows(nullptr, 0);
}

TEST(PolyPattern, NothingPendingLeavesNoPictureAndQuadRecordsBecomeSix)
{
    auto polyOwned = Triangle();
    CLumoraPoly& poly = *polyOwned;
    // The polygon is given a picture first so that the next call has something to drop. Taking a
    // pattern while nothing is pending clears the old picture and does not keep it.
    poly.SetPicture(PfBitmap::Create(2, 2));
    poly.TakePatternPicture(nullptr, false);
    EXPECT_EQ(poly.GetPicture(), nullptr);

    // The pending pattern is one shared object: whoever picks a pattern fills it, and a polygon
    // then takes it. The reference lets the test see what the polygon removed from it.
    CLumoraPendingPattern& pending = LumoraPendingPattern();
    // With the name TEMP the picture comes from memory, out of pending.picture, and no file is
    // read.
    pending.file = "TEMP";
    pending.picture = PfBitmap::Create(3, 2);
    pending.record.GrowthSpeed = "QUAD";
    pending.record.ObjectID = 9;
    poly.TakePatternPicture(nullptr, false);
    ASSERT_NE(poly.GetPicture(), nullptr);
    EXPECT_EQ(poly.GetPicture()->Width(), 3);
    // Taking the pattern uses up the file name, so a second polygon does not pick up the same
    // pattern.
    EXPECT_TRUE(pending.file.empty());
    // The word QUAD in the record is turned into the number 6 and sets the picture index to 7. The
    // rest of the record, such as the object id, is copied unchanged.
    EXPECT_EQ(poly.m_objectData.GrowthSpeed, "6");
    EXPECT_EQ(poly.m_nPictureIndex, 7);
    EXPECT_EQ(poly.m_objectData.ObjectID, 9);
    // The object outlives this test, so anything left in it would reach the next polygon that
    // looks for a pattern.
    pending = CLumoraPendingPattern();

    // A new polygon takes the pending pattern rectangle and clears it.
    pending.rect = tagRECT{3, 4, 30, 40};
    CLumoraPoly taken(tagRECT{0, 0, 1, 1});
    EXPECT_TRUE(lumora_geometry::SameRect(taken.m_rectPattern, tagRECT{3, 4, 30, 40}));
    // The constructor itself empties the pending rectangle, so the next new polygon would start
    // without it.
    EXPECT_TRUE(lumora_geometry::SameRect(pending.rect, tagRECT{0, 0, 0, 0}));
}

TEST(PolyPattern, APatternFileIsTakenOpaqueItsTransparentPartsOnBlack)
{
    // Four pixels: clear white, half-covered red, opaque green, a quarter
    // of white.
    PfImage image(4, 1);
    image.SetPixel(0, 0, PfRgba{255, 255, 255, 0});
    image.SetPixel(1, 0, PfRgba{255, 0, 0, 128});
    image.SetPixel(2, 0, PfRgba{0, 200, 0, 255});
    image.SetPixel(3, 0, PfRgba{200, 200, 200, 64});
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(PfEncodePng(image, png));
    PfTestFolder folder;
    const std::filesystem::path file = folder.Path() / "pattern.png";
    PfTestWriteFile(file, std::string(png.begin(), png.end()));
    auto poly = Triangle();
    CLumoraPendingPattern& pending = LumoraPendingPattern();
    // A real path takes the other route: the picture is decoded from the file and not from
    // pending.picture.
    pending.file = file.string();
    poly->TakePatternPicture(nullptr, false);
    pending = CLumoraPendingPattern();
    const PfBitmap* picture = poly->GetPicture();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Width(), 4);
    // Each colour times its alpha over 255, rounded; all of it opaque.
    const PfColor expected[] = {PfColor::Rgb(0, 0, 0), PfColor::Rgb(128, 0, 0), PfColor::Rgb(0, 200, 0),
                                PfColor::Rgb(50, 50, 50)};
    // The alpha of the source is worked into the colours and then dropped. For the last pixel that
    // is 200 * 64 / 255 = 50.2, stored as 50, and the clear white one becomes 255 * 0 / 255 = 0,
    // so black.
    for (int x = 0; x < 4; ++x) {
        const PfColor c = picture->GetPixel(x, 0);
        EXPECT_EQ(int(c.A()), 255) << x;
        EXPECT_EQ(int(c.R()), int(expected[x].R())) << x;
        EXPECT_EQ(int(c.G()), int(expected[x].G())) << x;
        EXPECT_EQ(int(c.B()), int(expected[x].B())) << x;
    }
    // A file that is not a picture leaves none.
    PfTestWriteFile(file, "not a picture");
    // The name has to be set again, since the pending pattern was reset. The polygon still holds
    // the picture from the first round, and a failed read must drop it and not leave the old
    // pattern showing.
    pending.file = file.string();
    poly->TakePatternPicture(nullptr, false);
    pending = CLumoraPendingPattern();
    EXPECT_EQ(poly->GetPicture(), nullptr);
}

TEST(PolyHandles, PatternHandlesCountForKindsZeroThreeAndTwelveWithMoreThanTwoPoints)
{
    struct Case {
        int kind, points, mask, stretch;
        int expected; // 2, 4 more when tiled, 1 for kind 12
    } cases[] = {
        {0, 3, 0, 0, 6},  {3, 5, 0, 0, 6},  {0, 3, 4, 0, 2},  {0, 3, 0, 1, 2},  {3, 3, 4, 1, 2},
        {0, 2, 0, 0, 0},  {12, 3, 0, 0, 1}, {12, 3, 4, 1, 1}, {12, 2, 0, 0, 0}, {12, 0, 0, 0, 0},
        {1, 4, 0, 0, 0},  {6, 4, 0, 0, 0},
    };
    // A kind 0 polygon with three points has 2 handles, the origin and the height point, and 4
    // quad corners more when it is neither masked nor stretched. Kind 12 has 1 whatever the mask
    // and stretch settings are. With two points or fewer, and for kinds such as 1 and 6, there are
    // none.
    for (const Case& k : cases) {
        CLumoraPoly poly(tagRECT{0, 0, 0, 0});
        poly.m_nKind = k.kind;
        // The y values alternate between 0 and 30 and x grows, so neighbours differ and AddPoint
        // skips none. The polygon really has the number of points the case asks for.
        for (int i = 0; i < k.points; ++i)
            poly.AddPoint(tagPOINT{10 * i, (i % 2) * 30}, nullptr);
        poly.SetPatternMode(k.mask);
        poly.SetPatternStretched(k.stretch);
        EXPECT_EQ(poly.GetPatternHandleCount(), k.expected)
            << "kind " << k.kind << ", " << k.points << " points, mask " << k.mask << ", stretch " << k.stretch;
    }
}

TEST(PolyPattern, APatternWithoutAPictureIndexTakesTheViewsAndGoesToTheSharedCache)
{
    struct Case {
        bool shared, keepOwn;
        int viewIndex;
        bool quad;        // the record is a perspective quad (index 7)
        int expected;     // the polygon's picture index afterwards
        bool cached;      // offered, taken, the polygon keeps no picture
    } cases[] = {
        {true, false, 3, false, 3, true},    {true, false, 0, false, -1, true},
        {true, false, 9, false, -1, true},   {true, false, 3, true, 7, true},
        {true, false, 8, false, 8, false},   {false, false, 3, false, -1, false},
        {true, true, 3, false, -1, false},
    };
    // With a shared cache and no picture of its own to keep, an index of 3 is taken from the view,
    // while 0 and 9 leave -1 and the picture is still handed over. A quad record has already set
    // 7, so the view's 3 is not used. Index 8 is taken too, but that picture stays with the
    // polygon. Without a shared cache, or with keepOwn, the index remains -1.
    for (const Case& k : cases) {
        FakeView view(nullptr);
        view.sharedPictures = k.shared;
        view.currentPictureIndex = k.viewIndex;
        auto poly = Triangle();
        // The view's index is considered only while the polygon has none, so the cases depend on
        // this starting value.
        ASSERT_EQ(poly->m_nPictureIndex, -1);
        poly->GetBrushProperty()->SetPatternFile("TEMP");
        CLumoraPendingPattern& pending = LumoraPendingPattern();
        pending.file = "TEMP";
        pending.picture = PfBitmap::Create(3, 2);
        pending.record.ObjectID = 12;
        pending.record.GrowthSpeed = k.quad ? "QUAD" : "4";
        poly->TakePatternPicture(&view, k.keepOwn);
        pending = CLumoraPendingPattern();
        const std::string what = std::to_string(k.viewIndex) + (k.shared ? " shared" : "") +
                                 (k.keepOwn ? " own" : "") + (k.quad ? " quad" : "");
        EXPECT_EQ(poly->m_nPictureIndex, k.expected) << what;
        EXPECT_EQ(poly->GetPicture() == nullptr, k.cached) << what;
        // The brush's pattern file goes together with the picture: it is emptied when the cache
        // takes the picture and kept when the polygon holds on to it.
        EXPECT_EQ(poly->GetBrushProperty()->GetPatternFile().empty(), k.cached) << what;
        if (k.cached) {
            // The count is asserted first because the next line reads the first entry, which would
            // not exist if nothing had been offered.
            ASSERT_EQ(view.offered.size(), 1u) << what;
            EXPECT_EQ(view.offered[0], std::make_pair(12, k.expected)) << what;
        }
    }
}

TEST(PolyDraw, AFilledPolygonCoversItsShoelaceArea)
{
    CLumoraPoly poly(tagRECT{0, 0, 0, 0});
    poly.m_nStyle = CLumoraPoly::kStylePolygon;
    const std::vector<tagPOINT> pts = {{20, 15}, {170, 30}, {150, 120}, {70, 140}, {10, 90}};
    for (const tagPOINT& p : pts)
        poly.AddPoint(p, nullptr);
    // With the outline off, the painted pixels come from the fill alone; a pen would add a border
    // that the area formula does not know about.
    poly.SetOutlined(false);
    poly.GetBrushProperty()->SetBrushType(CLumoraBrushProperty::kSolid);
    poly.SetBrushColor(PfColor::Rgb(0, 0, 0));
    auto target = PfBitmap::Create(200, 160);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x)
            target->SetPixel(x, y, PfColor::Rgb(255, 255, 255));
    CLumoraPaintContext ctx;
    LumoraDrawComponent(poly, *target, ctx);
    // A pixel counts as soon as it is darker than white, so one that an edge covers only in part
    // adds a whole pixel. The sum can therefore differ from the true area by a narrow strip along
    // the edges.
    double covered = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x)
            covered += target->GetPixel(x, y).R() < 255 ? 1 : 0;
    double twice = 0, perimeter = 0;
    // The index wraps round so that the last point connects to the first. Here twice comes to
    // 29800, which gives an area of 14900, and the perimeter of about 479 is the tolerance.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const tagPOINT a = pts[i], b = pts[(i + 1) % pts.size()];
        twice += double(a.x) * b.y - double(b.x) * a.y;
        perimeter += std::hypot(double(b.x) - a.x, double(b.y) - a.y);
    }
    // The sign of the sum depends on the direction in which the points run, so the absolute value
    // is taken.
    const double area = std::abs(twice) / 2;
    EXPECT_NEAR(covered, area, perimeter); // within a pixel's band along the edges
}

// The polygon fields of a record, written from the layout by hand.
struct RecordBytes {
    Bytes b;
    void Byte(int v) { b.push_back(std::uint8_t(v)); }
    // The low byte goes first, so 12 is written as 0C 00. BadCountsAreRefusedAndTheShapeStays
    // depends on this order when it patches the count in place.
    void Word(int v)
    {
        Byte(v & 0xFF);
        Byte((v >> 8) & 0xFF);
    }
    // The four bytes are copied as they lie in memory, so they match the low-byte-first order of
    // Word on a little-endian machine.
    void Long(std::int32_t v)
    {
        std::uint8_t x[4];
        std::memcpy(x, &v, 4);
        b.insert(b.end(), x, x + 4);
    }
};

// The order of the writes is the record layout, and moving one line would shift everything after
// it. The two flags stand for the parts that depend on the version: 9.0 has neither, 10.0 has the
// lights and 15.1 has both. Count and capacity are written as given, without a check, so that
// impossible pairs can be produced.
Bytes PolyFields(int count, int capacity, bool lights, bool edges)
{
    RecordBytes r;
    r.Byte(2);
    r.Byte(3);   // cap sizes
    r.Byte(20);
    r.Byte(16);  // caps
    r.Word(count);
    r.Word(capacity);
    r.Byte(0);   // closed polygon
    r.Long(7);
    r.Long(8);   // origin
    r.Long(9);
    r.Long(40);  // height point
    for (int v : {1, 2, 3, 4})
        r.Long(v); // pattern rectangle
    for (int i = 0; i < 8; ++i)
        r.Long(100 + i); // quad
    // The points are (0, 0), (10, 5), (20, 10) and so on, so the expected value of a point follows
    // from its index.
    for (int i = 0; i < count; ++i) {
        r.Long(10 * i);
        r.Long(5 * i);
    }
    if (lights) {
        for (int v : {1, 2, 1005, 4, 6})
            r.Long(v);
        // The reader takes these four bytes as a float, so the bit pattern of 1.0 is written and
        // not the integer 1.
        r.Long(0x3F800000); // 1.0f
        for (int v : {12, 7, 321})
            r.Long(v);
        r.Long(0x00112233);
        for (int v : {4, 2, 9})
            r.Long(v);
        // The name is stored as a length byte followed by its characters, without a terminating
        // zero.
        r.Byte(3);
        r.Byte('N');
        r.Byte('e');
        r.Byte('t');
        r.Long(200);
        r.Long(1);
        r.Long(0x00445566);
        r.Long(77);
    }
    if (edges) {
        r.Long(0x00778899);
        r.Long(6);
    }
    return r.b;
}

// The fixture supplies the part of the record that comes before the polygon's own fields. The
// version goes to the reader separately and has to match both the fixture and the flags given to
// PolyFields, or the fields would be read from the wrong places. An archive error becomes false
// and leaves atEnd untouched; other exceptions pass through.
bool ReadPoly(CLumoraPoly& poly, const char* base, float version, const Bytes& fields, bool* atEnd = nullptr)
{
    Bytes bytes = PfReadHexFixture(base);
    bytes.insert(bytes.end(), fields.begin(), fields.end());
    CLumoraArchiveReader ar(std::span<const std::uint8_t>(bytes.data(), bytes.size()), version);
    try {
        poly.Load(ar);
    } catch (const PfArchiveError&) {
        return false;
    }
    if (atEnd)
        *atEnd = ar.IsAtEnd();
    return true;
}

TEST(PolyRecord, NinePointOhKeepsTheLightDefaultsAndHasNoTintOrEdge)
{
    CLumoraPoly poly;
    bool atEnd = false;
    ASSERT_TRUE(ReadPoly(poly, "data/component-v9.0.hex", 9.0f, PolyFields(3, 10, false, false), &atEnd));
    // Being at the end shows that a 9.0 record was read without looking for lights or edges, and
    // that none of its bytes were left over.
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(poly.m_nStartArrowSize, 2);
    EXPECT_EQ(poly.m_nEndArrow, 16);
    ASSERT_EQ(poly.m_points.size(), 3u);
    EXPECT_TRUE(Equal(poly.m_points[2], tagPOINT{20, 10}));
    EXPECT_EQ(poly.m_nCapacity, 10);
    EXPECT_TRUE(Equal(poly.m_ptPatternHeight, tagPOINT{9, 40}));
    // The quad is written as the eight values 100 to 107 in x, y order, so the y of the last
    // corner is the final one.
    EXPECT_EQ(poly.m_quad[3].y, 107);
    // The light defaults.
    EXPECT_EQ(poly.m_nStringBrightSpotSize, 1);
    EXPECT_EQ(poly.m_nStringSize, 3);
    EXPECT_EQ(poly.m_nStringGlow, 5);
    EXPECT_EQ(poly.m_nSpacing, 11);
    EXPECT_EQ(poly.m_nBulbs, 5);
    EXPECT_EQ(poly.m_crStringLight, PfColorRef(0x9AFFFF));
    EXPECT_EQ(poly.m_nStringDepth, 5);
    EXPECT_EQ(poly.m_nStringLength, 1);
    EXPECT_EQ(poly.m_bTint, 0);
    EXPECT_EQ(poly.m_nEdgeWidth, 0);
    EXPECT_EQ(poly.m_crEdge, PfColorRef(0));
}

TEST(PolyRecord, TenPointOhReadsTheLightsButNoEdge)
{
    CLumoraPoly poly;
    bool atEnd = false;
    // Two points with a capacity of 2 are accepted: a full array is allowed, and the stored
    // capacity need not be a multiple of ten.
    ASSERT_TRUE(ReadPoly(poly, "data/component-v10.0.hex", 10.0f, PolyFields(2, 2, true, false), &atEnd));
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(poly.m_nStringLightType, 1005);
    EXPECT_FLOAT_EQ(poly.m_fCurve, 1.0f);
    EXPECT_EQ(poly.m_nLightObjectId, 321);
    EXPECT_EQ(poly.m_crStringLight, PfColorRef(0x00112233));
    EXPECT_EQ(poly.m_strLightName, "Net");
    EXPECT_EQ(poly.m_nStrokeMode2, 200);
    EXPECT_EQ(poly.m_crTint, PfColorRef(0x00445566));
    EXPECT_EQ(poly.m_nTintAlpha, 77);
    // The record ends after the lights, so the edge width keeps the value it has when no edge is
    // stored.
    EXPECT_EQ(poly.m_nEdgeWidth, 0);
}

TEST(PolyRecord, BadCountsAreRefusedAndTheShapeStays)
{
    struct Case {
        int count, capacity;
        bool truncate;
        bool read;
    };
    const Case cases[] = {
        {0, 0, false, true},         {0, 65535, false, true}, {3, 2, false, false},
        {65535, 65535, true, false}, {4, 4, true, false},
    };
    // Count 3 with capacity 2 is refused because the points would not fit. In the truncated cases
    // the count promises points that were never written: for 4 the reader can take 32 bytes of the
    // lights as points, but the record then runs out. The polygon must keep its old points even
    // when the failure comes that late.
    for (const Case& c : cases) {
        auto polyOwned = Triangle();
    CLumoraPoly& poly = *polyOwned;
        Bytes fields = PolyFields(c.truncate ? 0 : c.count, c.capacity, true, true);
        if (c.truncate) {
            // Four single bytes for the cap sizes and caps come first, so the count sits at
            // offsets 4 and 5, low byte first.
            fields[4] = std::uint8_t(c.count & 0xFF);
            fields[5] = std::uint8_t(c.count >> 8);
        }
        EXPECT_EQ(ReadPoly(poly, "data/component-v15.1.hex", 15.1f, fields), c.read) << c.count << "/" << c.capacity;
        if (!c.read)
            EXPECT_EQ(poly.m_points.size(), 3u);
        else
            EXPECT_EQ(poly.m_nCapacity, c.capacity);
    }
}

TEST(PolyRecord, EveryFieldIsWrittenAndReadBackByteForByte)
{
    CLumoraPoly poly;
    // The capacity of 12 differs from both the count and the usual steps of ten, so it can only
    // come back right if it is really stored.
    ASSERT_TRUE(ReadPoly(poly, "data/component-v15.1.hex", 15.1f, PolyFields(5, 12, true, true)));
    CLumoraArchiveWriter first;
    poly.Store(first);
    const Bytes once = first.TakeBuffer();
    CLumoraPoly again;
    // Store writes the newest layout whatever version the polygon was read from, so the reader is
    // given the current version.
    CLumoraArchiveReader ar(std::span<const std::uint8_t>(once.data(), once.size()), kLumoraVersionCurrent);
    again.Load(ar);
    EXPECT_TRUE(ar.IsAtEnd());
    CLumoraArchiveWriter second;
    again.Store(second);
    // Two equal passes show that nothing changes on the way, but a field that both Store and Load
    // left out would go unnoticed. The comparison with the hand-written bytes below covers that
    // case.
    EXPECT_EQ(second.TakeBuffer(), once);
    // The hand-written fields come back as they were written.
    const Bytes fields = PolyFields(5, 12, true, true);
    // The next line steps back from the end by the size of the fields, which would land before the
    // start of a shorter buffer.
    ASSERT_GE(once.size(), fields.size());
    // The polygon's fields are the last part of the record, so they are compared with its tail,
    // and the part written before them is left out.
    EXPECT_TRUE(std::equal(fields.begin(), fields.end(), once.end() - std::ptrdiff_t(fields.size())));
}

} // namespace
