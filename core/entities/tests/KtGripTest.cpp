// A grip handle: its markers' pixels, hit areas and cursors by direction and
// handle size, its kind tests, and its geometry kept across copies.
#include <gtest/gtest.h>

#include <climits>

#include "core/entities/KtGrip.h"
#include "core/entities/tests/KtHitViewTest.h"
#include "core/render/KtDC.h"
#include "core/settings/KtIniTable.h"
#include "platform/PfDrawTarget.h"

namespace {

// Checks a grip handle in a small plan view, mostly against tables of expected values. Make fills
// a grip through set; the view tests then draw it with Draw and read pixels back, or ask it for
// its hit area, hit answer or cursor. The handle size is a shared setting rather than part of the
// grip, so a test writes it before it draws or asks. Three of the tables feed parameterised tests,
// in which each row runs as a named test. The tests at the end need no view and check the grip's
// own state: kinds by id, copies, transforms and the rounding of directions.
constexpr PfColorRef kWhite = 0xFFFFFF;
constexpr PfColorRef kBlack = 0x000000;
// Red sits in the lowest byte and blue in the highest, so yellow, red plus green, is 0x00FFFF.
constexpr PfColorRef kRed = 0x0000FF;
constexpr PfColorRef kGreen = 0x00FF00;
constexpr PfColorRef kBlue = 0xFF0000;
constexpr PfColorRef kYellow = 0x00FFFF;

// The entity is null and the reference point is the origin in every grip made here. Without a
// direction the grip gets a zero vector, which suits the types that have no arrow.
KtGrip Make(int type, int id, const KtGePoint3d& at, const AcGeVector3d& direction = AcGeVector3d())
{
    KtGrip g;
    g.set(at, type, nullptr, id, direction, KtGePoint3d());
    return g;
}

class KtGripTest : public KtHitViewTest {
protected:
    // Draws grip into a white image of the plan and answers the image.
    const PfDrawTarget* Draw(const KtGrip& grip)
    {
        // The context is held by the fixture, not by this call, so that the image returned below
        // can still be read afterwards. A second Draw replaces the context, so finish with the
        // first image before drawing again.
        m_dc = std::make_unique<KtDC>();
        // EXPECT is used because ASSERT can only stand in a function that returns void.
        EXPECT_EQ(m_dc->BitmapStart(&plan, kWhite), 1);
        grip.Rubberband(m_dc.get(), nullptr);
        return m_dc->GetCanvasDC();
    }
    std::unique_ptr<KtDC> m_dc;
};

struct PixelCase {
    const char* name;
    int type;
    int id;
    unsigned flags;
    AcGeVector3d direction;
    // In the rows below 0 gives the small marker and both 1 and 2 the doubled one: the square's
    // outline lies at 3 or 6 pixels, the diamond's tip at 4 or 8.
    int handleSize;
    // Offsets from the grip's device point and the colour expected there.
    struct Pixel {
        // Device pixels with y growing downwards, so the tip of an arrow that points up in the
        // world is at (0, -12). All six entries are read: a row with fewer would be filled up with
        // zeros and would then demand black at the grip's own point.
        int dx, dy;
        PfColorRef colour;
    } pixels[6];
};

// Each row samples the outline, the fill and the white just beyond, so a marker one pixel too big
// or too small fails. The small square has black at 3, green at 2 and white at 4. An arrow leaves
// the grip's own point white and ends 12 pixels away, or 10 along each axis on a diagonal. White
// samples on the far side catch an arrow that points the wrong way.
const PixelCase kPixelCases[] = {
    {"SquareGreen", KtGrip::kPoint, 40, 0, {}, 0,
     {{-3, -3, kBlack}, {3, 3, kBlack}, {-2, -2, kGreen}, {0, 0, kGreen}, {4, 0, kWhite}, {0, -4, kWhite}}},
    {"SquareSelectedRed", KtGrip::kPoint, 40, KtGrip::kSelected, {}, 0,
     {{-3, 0, kBlack}, {2, 2, kRed}, {0, 0, kRed}, {3, -3, kBlack}, {-4, -4, kWhite}, {4, 4, kWhite}}},
    {"SquareLarge", KtGrip::kPoint, 40, 0, {}, 1,
     {{-6, -6, kBlack}, {6, 6, kBlack}, {-5, 5, kGreen}, {0, 0, kGreen}, {7, 0, kWhite}, {0, 7, kWhite}}},
    {"AboutDiamond", KtGrip::kPoint, KtGrip::kIdAbout, 0, {}, 0,
     {{0, 0, kBlack}, {1, 0, kYellow}, {4, 0, kBlack}, {5, 0, kWhite}, {2, 2, kBlack}, {3, 3, kWhite}}},
    {"AboutDiamondLarge", KtGrip::kPoint, KtGrip::kIdAbout, 0, {}, 2,
     {{0, 0, kBlack}, {4, 0, kYellow}, {8, 0, kBlack}, {9, 0, kWhite}, {-4, -4, kBlack}, {0, -7, kYellow}}},
    {"ArrowRight", KtGrip::kDirection, 20, 0, {1, 0, 0}, 0,
     {{12, 0, kBlack}, {6, 0, kGreen}, {4, 3, kBlack}, {2, 0, kWhite}, {0, 0, kWhite}, {13, 0, kWhite}}},
    {"ArrowLeftLarge", KtGrip::kDirection, 20, 0, {-1, 0, 0}, 1,
     {{-24, 0, kBlack}, {-12, 0, kGreen}, {-8, 6, kBlack}, {-6, 0, kWhite}, {12, 0, kWhite}, {-25, 0, kWhite}}},
    {"RotationUpBlue", KtGrip::kRotation, KtGrip::kIdRotateZ, 0, {0, 1, 0}, 0,
     {{0, -12, kBlack}, {0, -7, kBlue}, {-3, -4, kBlack}, {0, -2, kWhite}, {0, 4, kWhite}, {0, 0, kWhite}}},
    {"DiagonalDownLeft", KtGrip::kDirection, 20, 0, {-1, -1, 0}, 0,
     {{-10, 10, kBlack}, {-6, 6, kGreen}, {0, 0, kWhite}, {6, -6, kWhite}, {-2, 6, kBlack}, {-11, 11, kWhite}}},
    {"SegmentTypeWithoutDataDrawsNothing", KtGrip::kLineSegment, 1, 0, {}, 0,
     {{0, 0, kWhite}, {1, 1, kWhite}, {-1, -1, kWhite}, {3, 3, kWhite}, {-3, -3, kWhite}, {0, 3, kWhite}}},
};

class KtGripPixels : public KtGripTest, public testing::WithParamInterface<PixelCase> {};

TEST_P(KtGripPixels, MarkerPixelsAreExact)
{
    const PixelCase& c = GetParam();
    // Must come before Draw, since neither Make nor set takes a size.
    KtIni::SetIndex(kHandleSize, c.handleSize, false);
    KtGrip g = Make(c.type, c.id, KtGePoint3d(8, 8, 0), c.direction);
    g.SetFlags(c.flags);
    const CPoint d = At(8, 8);
    const PfDrawTarget* image = Draw(g);
    // Stops here on a null image, which the loop below would dereference.
    ASSERT_NE(image, nullptr);
    for (const auto& p : c.pixels)
        EXPECT_EQ(image->GetPixel(d.x + p.dx, d.y + p.dy), p.colour) << "at " << p.dx << ", " << p.dy;
}

INSTANTIATE_TEST_SUITE_P(Cases, KtGripPixels, testing::ValuesIn(kPixelCases),
                         [](const testing::TestParamInfo<PixelCase>& info) { return std::string(info.param.name); });

TEST_F(KtGripTest, AHandleSizeOutsideItsRangeKeepsTheSmallMarkers)
{
    // Stored from a damaged settings file: the size is refused.
    KtIni::SetIndex(kHandleSize, INT32_MIN, false);
    KtGrip g = Make(KtGrip::kPoint, 40, KtGePoint3d(8, 8, 0));
    const CPoint d = At(8, 8);
    const PfDrawTarget* image = Draw(g);
    EXPECT_EQ(image->GetPixel(d.x - 3, d.y - 3), kBlack);
    // The doubled marker has its outline corner at exactly this offset, so white here rules it
    // out.
    EXPECT_EQ(image->GetPixel(d.x - 6, d.y - 6), kWhite);
    // The hit area falls back together with the drawing: 4 pixels each way, as for size 0.
    EXPECT_EQ(g.rect(&plan, d), CRect(d.x - 4, d.y - 4, d.x + 4, d.y + 4));
}

TEST_F(KtGripTest, APointOutsideTheViewIsNotDrawnNorHit)
{
    // The view shows world 0 to 16 at 8 pixels a unit, so x = 30 would land at pixel 240 of an
    // image 128 wide.
    KtGrip g = Make(KtGrip::kPoint, 40, KtGePoint3d(30, 8, 0));
    const PfDrawTarget* image = Draw(g);
    // The last eight columns, at the grip's height, are where a marker pushed back to the border
    // would show.
    for (int x = 120; x < 128; ++x)
        EXPECT_EQ(image->GetPixel(x, At(8, 8).y), kWhite);
}

struct RectCase {
    const char* name;
    AcGeVector3d direction;
    int handleSize;
    CRect expected; // relative to the device point
};

// The areas are neither mirror images nor exact doubles of one another, which is why each
// direction and size has its own row. Right reaches 14 pixels but Left 12, and RightLarge ends 4
// below the point where doubling Right would give 6.
const RectCase kRectCases[] = {
    {"Right", {1, 0, 0}, 0, {4, -3, 14, 3}},
    {"RightLarge", {1, 0, 0}, 1, {8, -6, 28, 4}},
    {"Left", {-1, 0, 0}, 0, {-12, -3, -4, 3}},
    {"LeftLarge", {-1, 0, 0}, 1, {-24, -6, -8, 4}},
    {"Up", {0, 1, 0}, 0, {-3, -12, 3, -4}},
    {"UpLarge", {0, 1, 0}, 1, {-6, -24, 6, -8}},
    {"Down", {0, -1, 0}, 0, {-3, 4, 3, 12}},
    {"DownLarge", {0, -1, 0}, 1, {-6, 8, 6, 24}},
    {"UpRight", {1, 1, 0}, 0, {2, -10, 10, -2}},
    {"UpRightLarge", {1, 1, 0}, 1, {4, -20, 20, -4}},
    {"UpLeft", {-1, 1, 0}, 0, {-10, -10, -2, -2}},
    {"UpLeftLarge", {-1, 1, 0}, 1, {-20, -20, -4, -4}},
    {"DownLeft", {-1, -1, 0}, 0, {-10, 2, -2, 11}},
    {"DownLeftLarge", {-1, -1, 0}, 1, {-20, 4, -4, 22}},
    {"DownRight", {1, -1, 0}, 0, {2, 2, 10, 10}},
    {"DownRightLarge", {1, -1, 0}, 1, {4, 4, 20, 20}},
    // 20 degrees rounds to the horizontal octant, 70 to the vertical one.
    {"NearlyRight", {0.9397, 0.3420, 0}, 0, {4, -3, 14, 3}},
    {"NearlyUp", {0.3420, 0.9397, 0}, 0, {-3, -12, 3, -4}},
};

class KtGripRects : public KtGripTest, public testing::WithParamInterface<RectCase> {};

TEST_P(KtGripRects, DirectionalHitAreaFollowsTheOctant)
{
    const RectCase& c = GetParam();
    KtIni::SetIndex(kHandleSize, c.handleSize, false);
    // Deliberately not where the grip's world point, the origin, is shown: rect takes its position
    // from this argument.
    const CPoint d(50, 60);
    // For the row Right this gives left 54, top 57, right 64 and bottom 63.
    const CRect want(d.x + c.expected.left, d.y + c.expected.top, d.x + c.expected.right, d.y + c.expected.bottom);
    // The three arrow types share one set of areas, so each row holds for all of them.
    for (int type : {KtGrip::kDirection, KtGrip::kDirection3, KtGrip::kRotation})
        EXPECT_EQ(Make(type, 20, KtGePoint3d(), c.direction).rect(&plan, d), want) << type;
}

INSTANTIATE_TEST_SUITE_P(Cases, KtGripRects, testing::ValuesIn(kRectCases),
                         [](const testing::TestParamInfo<RectCase>& info) { return std::string(info.param.name); });

TEST_F(KtGripTest, PointRectsBySizeAndOtherTypesNever)
{
    const CPoint d(50, 60);
    // No size has been set yet in this test, so the expected 4 pixels each way belong to the
    // default size.
    EXPECT_EQ(Make(KtGrip::kPoint, 1, {}).rect(&plan, d), CRect(46, 56, 54, 64));
    KtIni::SetIndex(kHandleSize, 2, false);
    EXPECT_EQ(Make(KtGrip::kPoint, 1, {}).rect(&plan, d), CRect(42, 52, 58, 68));
    for (int type : {0, 5, 6, 7})
        EXPECT_TRUE(Make(type, 1, {}).rect(&plan, d).IsRectEmpty()) << type;
}

TEST_F(KtGripTest, HitTestsByAreaSegmentAndArc)
{
    const CPoint d = At(8, 8);
    KtGrip point = Make(KtGrip::kPoint, 1, KtGePoint3d(8, 8, 0));
    // The area spans -4 to 4 with its left and top sides inside and its right and bottom sides
    // outside, so -4 in y is a hit and +4 in x, on the next line, is not.
    EXPECT_TRUE(point.HitTest(&plan, CPoint(d.x + 3, d.y - 4)));
    EXPECT_FALSE(point.HitTest(&plan, CPoint(d.x + 4, d.y)));
    KtGrip never = Make(0, 1, KtGePoint3d(8, 8, 0));
    EXPECT_FALSE(never.HitTest(&plan, d));
    KtGrip up = Make(KtGrip::kDirection, 20, KtGePoint3d(8, 8, 0), AcGeVector3d(0, 1, 0));
    // The upward arrow's area runs from 12 to 4 pixels above the point. Eight above is inside it;
    // eight below is on the side where nothing is drawn.
    EXPECT_TRUE(up.HitTest(&plan, CPoint(d.x, d.y - 8)));
    EXPECT_FALSE(up.HitTest(&plan, CPoint(d.x, d.y + 8)));

    // A segment grip is hit anywhere within the pick radius of its segment,
    // whatever its type and point.
    KtGrip seg = Make(KtGrip::kPoint, 1, KtGePoint3d(15, 15, 0));
    // From here on the segment decides, although the type is still kPoint.
    seg.SetLine(KtGePoint3d(2, 4, 0), KtGePoint3d(14, 4, 0));
    // Half a unit off the line is 4 pixels, within the default pick radius of 7. The next line is
    // 2 units off, or 16 pixels.
    EXPECT_TRUE(seg.HitTest(&plan, At(11, 4.5)));
    EXPECT_FALSE(seg.HitTest(&plan, At(11, 6)));
    // The grip's own point, a hit for a plain point grip, no longer counts.
    EXPECT_FALSE(seg.HitTest(&plan, At(15, 15)));

    // An arc grip along its arc, not at its centre.
    KtGrip arc = Make(KtGrip::kArcSegment, 1, KtGePoint3d(8, 8, 0));
    // Without angles the arc is a full circle, here of radius 4 about the grip's point.
    arc.SetArc(AcGeCircArc3d(AcGePoint3d(8, 8, 0), AcGeVector3d::kZAxis, 4.0));
    EXPECT_TRUE(arc.HitTest(&plan, At(8, 12)));
    // 4 * 0.7071 is about 2.83, so this is the circle's point at 225 degrees, near (5.17, 5.17).
    EXPECT_TRUE(arc.HitTest(&plan, At(8 - 4 * 0.7071, 8 - 4 * 0.7071)));
    EXPECT_FALSE(arc.HitTest(&plan, At(8, 8)));
}

struct CursorCase {
    const char* name;
    int type;
    AcGeVector3d direction;
    int limit; // 0 none, 1 line, 2 segment, 3 circle, 4 plane
    // Read for limits 1 and 2 only; the other kinds ignore it.
    AcGeVector3d limitDirection;
    // Zero means that the grip chooses no cursor.
    int cursor;
};

// Opposite directions share a cursor, so eight octants need four sizing cursors. The steep line
// (1, 3) rises at about 71.6 degrees, past the 67.5 where the vertical octant begins, and so gets
// the north-south one.
const CursorCase kCursorCases[] = {
    {"PointFree", KtGrip::kPoint, {}, 0, {}, kGripCursorPoint},
    {"PointInPlane", KtGrip::kPoint, {}, 4, {}, kGripCursorPoint},
    {"PointOnCircleLeavesTheCursor", KtGrip::kPoint, {}, 3, {}, 0},
    {"PointOnHorizontalLine", KtGrip::kPoint, {}, 1, {1, 0, 0}, kGripCursorSizeWE},
    {"PointOnVerticalLine", KtGrip::kPoint, {}, 1, {0, 1, 0}, kGripCursorSizeNS},
    {"PointOnRisingSegment", KtGrip::kPoint, {}, 2, {1, 1, 0}, kGripCursorSizeNESW},
    {"PointOnFallingSegment", KtGrip::kPoint, {}, 2, {1, -1, 0}, kGripCursorSizeNWSE},
    {"PointOnSteepLine", KtGrip::kPoint, {}, 1, {1, 3, 0}, kGripCursorSizeNS},
    {"Segment", KtGrip::kLineSegment, {}, 0, {}, kGripCursorPiece},
    {"Arc", KtGrip::kArcSegment, {}, 0, {}, kGripCursorPiece},
    {"EdgeRight", KtGrip::kDirection, {1, 0, 0}, 0, {}, kGripCursorSizeWE},
    {"EdgeUpRight", KtGrip::kDirection, {1, 1, 0}, 0, {}, kGripCursorSizeNESW},
    {"EdgeUp", KtGrip::kDirection3, {0, 1, 0}, 0, {}, kGripCursorSizeNS},
    {"RotationUpLeft", KtGrip::kRotation, {-1, 1, 0}, 0, {}, kGripCursorSizeNWSE},
    {"EdgeLeft", KtGrip::kDirection, {-1, 0, 0}, 0, {}, kGripCursorSizeWE},
    {"EdgeDownLeft", KtGrip::kDirection, {-1, -1, 0}, 0, {}, kGripCursorSizeNESW},
    {"EdgeDown", KtGrip::kDirection, {0, -1, 0}, 0, {}, kGripCursorSizeNS},
    {"EdgeDownRight", KtGrip::kDirection, {1, -1, 0}, 0, {}, kGripCursorSizeNWSE},
    {"TypeZeroArrow", 0, {}, 0, {}, kGripCursorArrow},
    {"TypeSevenArrow", 7, {}, 0, {}, kGripCursorArrow},
};

class KtGripCursors : public KtGripTest, public testing::WithParamInterface<CursorCase> {};

TEST_P(KtGripCursors, CursorByTypeLimitAndOctant)
{
    const CursorCase& c = GetParam();
    KtGrip g = Make(c.type, 1, KtGePoint3d(8, 8, 0), c.direction);
    const AcGePoint3d on(8, 8, 0);
    switch (c.limit) {
    case 1: g.LimitTo(AcGeLine3d(on, c.limitDirection)); break;
    // A segment is given by its end points, so the direction is added to the start: (1, 1, 0)
    // makes (8, 8) to (9, 9).
    case 2: g.LimitTo(AcGeLineSeg3d(on, on + c.limitDirection)); break;
    case 3: g.LimitTo(AcGeCircArc3d(on, AcGeVector3d::kZAxis, 2.0)); break;
    case 4: g.LimitTo(AcGePlane()); break;
    default: break;
    }
    EXPECT_EQ(g.CursorId(&plan), c.cursor);
}

INSTANTIATE_TEST_SUITE_P(Cases, KtGripCursors, testing::ValuesIn(kCursorCases),
                         [](const testing::TestParamInfo<CursorCase>& info) { return std::string(info.param.name); });

TEST_F(KtGripTest, CursorFromAPlaneLimitIsUpAndDown)
{
    KtGrip g = Make(KtGrip::kPoint, 1, KtGePoint3d());
    g.LimitTo(AcGePlane());
    // CursorId answers the point cursor for the same grip and limit, as the row PointInPlane
    // shows, so the two methods are not interchangeable.
    EXPECT_EQ(g.CursorFromLimit(&plan), kGripCursorSizeNS);
}

TEST(KtGrip, ConstructedEmpty)
{
    KtGrip g;
    EXPECT_EQ(g.IsVisible(), 1);
    // Not 0, because with no entity id 0 is the about grip and an empty grip would pass for one.
    EXPECT_EQ(g.id(), -1);
    EXPECT_EQ(g.type(), 0);
    EXPECT_EQ(g.Flags(), 0u);
    EXPECT_EQ(g.entity(), nullptr);
    EXPECT_EQ(g.DataType(), KtGrip::kDataNone);
    EXPECT_EQ(g.LimitType(), KtGrip::kLimitNone);
    EXPECT_TRUE(g.direction().isZeroLength());
}

struct KindCase {
    int id;
    bool about, rotation, corner, edge;
};

// By these rows id 0 is about, 1 to 3 rotation, 4 to 11 corner and 12 to 35 edge. The rows take
// the ends of each range, with -1 and 36 just outside.
TEST(KtGrip, KindTestsOfTheSelectionBoxById)
{
    const KindCase cases[] = {{0, true, false, false, false},  {1, false, true, false, false},
                              {3, false, true, false, false},  {4, false, false, true, false},
                              {11, false, false, true, false}, {12, false, false, false, true},
                              {35, false, false, false, true}, {36, false, false, false, false},
                              {-1, false, false, false, false}};
    // A non-null address with no object behind it. It serves only while the grip stores and
    // compares the pointer; following it would be undefined behaviour.
    KtDbEntity* someEntity = reinterpret_cast<KtDbEntity*>(alignof(KtDbEntity*));
    for (const KindCase& c : cases) {
        KtGrip g;
        g.SetID(c.id);
        EXPECT_EQ(g.isAbout(), c.about) << c.id;
        EXPECT_EQ(g.isTranslation(), c.about) << c.id;
        EXPECT_EQ(g.isRotation(), c.rotation) << c.id;
        EXPECT_EQ(g.isCorner(), c.corner) << c.id;
        EXPECT_EQ(g.isEdge(), c.edge) << c.id;
        EXPECT_EQ(g.isScaling(), c.corner || c.edge) << c.id;
        // The ids have these meanings only on a grip without an entity, so the same id must now
        // fail the kind tests.
        g.SetEntity(someEntity);
        EXPECT_FALSE(g.isAbout() || g.isRotation() || g.isCorner() || g.isEdge() || g.isScaling()) << c.id;
    }
}

TEST(KtGrip, CopiesCarryTheirOwnGeometry)
{
    KtGrip a;
    // The direction has length 2 so that the check for 1 further down can tell whether set
    // normalised it.
    a.set(KtGePoint3d(1, 2, 3), KtGrip::kArcSegment, nullptr, 7, AcGeVector3d(0, 2, 0), KtGePoint3d(4, 5, 6));
    a.SetFlags(KtGrip::kCanMove | KtGrip::kSelected);
    a.SetArc(AcGeCircArc3d(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 3.0));
    a.LimitTo(AcGeLine3d(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0)));
    KtGrip b;
    // The target first gets a different kind of data and of limit, so the assignment has to
    // replace both and not merely fill an empty grip. The null checks on LineSeg and LimitPlane
    // below show that the old ones are gone.
    b.SetLine(KtGePoint3d(), KtGePoint3d(1, 1, 1));
    b.LimitTo(AcGePlane());
    b = a;
    ASSERT_NE(b.Arc(), nullptr);
    EXPECT_EQ(b.LineSeg(), nullptr);
    EXPECT_DOUBLE_EQ(b.Arc()->radius(), 3.0);
    ASSERT_NE(b.LimitLine(), nullptr);
    EXPECT_EQ(b.LimitPlane(), nullptr);
    EXPECT_EQ(b.point(), KtGePoint3d(1, 2, 3));
    EXPECT_EQ(b.reference(), KtGePoint3d(4, 5, 6));
    EXPECT_DOUBLE_EQ(b.direction().y, 1.0); // made of unit length by set
    EXPECT_EQ(b.Flags(), KtGrip::kCanMove | KtGrip::kSelected);
    EXPECT_EQ(b.id(), 7);
    // The copy is its own: changing the source leaves it.
    a.SetArc(AcGeCircArc3d(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 9.0));
    // A shared arc would answer 9 here.
    EXPECT_DOUBLE_EQ(b.Arc()->radius(), 3.0);
    KtGrip c(b);
    EXPECT_DOUBLE_EQ(c.Arc()->radius(), 3.0);

    // set releases the data and keeps flags and limit.
    b.set(KtGePoint3d(), KtGrip::kPoint, nullptr, 1, AcGeVector3d(), KtGePoint3d());
    EXPECT_EQ(b.DataType(), KtGrip::kDataNone);
    // The limit outlives set, so a grip that is reused stays restricted until LimitClear is
    // called.
    EXPECT_EQ(b.LimitType(), KtGrip::kLimitLine);
    EXPECT_EQ(b.Flags(), KtGrip::kCanMove | KtGrip::kSelected);
    b.LimitClear();
    EXPECT_EQ(b.LimitType(), KtGrip::kLimitNone);
}

TEST(KtGrip, TransformMovesPointsAndDirectionOnly)
{
    KtGrip g;
    g.set(KtGePoint3d(1, 0, 0), KtGrip::kPoint, nullptr, 1, AcGeVector3d(1, 0, 0), KtGePoint3d(2, 0, 0));
    g.SetLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    g.LimitTo(AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    KtGeMatrix3d m = AcGeMatrix3d::rotation(KtGeAngle::kPi / 2, AcGeVector3d::kZAxis, AcGePoint3d());
    // The factor on the right applies first, so points are turned a quarter and then doubled: (1,
    // 0, 0) becomes (0, 1, 0) and then (0, 2, 0), and the reference (2, 0, 0) ends at (0, 4, 0).
    m = AcGeMatrix3d::scaling(2.0, AcGePoint3d()) * m;
    g.transformBy(m);
    EXPECT_NEAR(g.point().y, 2.0, 1e-12);
    EXPECT_NEAR(g.reference().y, 4.0, 1e-12);
    // The matrix alone would stretch the direction to length 2; it is brought back to unit length.
    EXPECT_NEAR(g.direction().y, 1.0, 1e-12);
    EXPECT_NEAR(g.direction().length(), 1.0, 1e-12);
    // The segment and the limit stay where they were set. Code that moves a grip has to give it
    // new ones through SetLine and LimitTo if they are to follow.
    EXPECT_EQ(g.LineSeg()->endPoint(), AcGePoint3d(1, 0, 0));
    EXPECT_EQ(g.LimitLineSeg()->endPoint(), AcGePoint3d(1, 0, 0));
}

TEST(KtGrip, OctantsRoundToTheNearestEighthTurn)
{
    const struct {
        double x, y;
        int octant;
    } cases[] = {{1, 0, 0}, {1, 1, 1}, {0, 1, 2}, {-1, 1, 3}, {-1, 0, 4}, {-1, -1, 5}, {0, -1, 6},
                 {1, -1, 7}, {1, -0.1, 8}, {1, 0.41, 0}, {1, 0.42, 1}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(KtGrip::Octant(c.x, c.y), c.octant) << c.x << ", " << c.y;
}

} // namespace
