// Rectangle, line, rounded-rectangle and picture components: handles, the
// corner-size handle, shape tests, copies, the real-size rules of placing a
// picture, bad picture files; and the 13 handles of lights with a beam.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include "photo/document/CLumoraShapes.h"
#include "photo/document/tests/FakeView.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfHexFixture.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

// Compares the four edges as they are stored, without normalising either side. Tests rely on that
// to tell a swapped rectangle from an ordered one: {100, 0, 10, 90} is not equal to {10, 0, 100,
// 90}.
bool Equal(const tagRECT& a, const tagRECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Gives a square of side 2 * half centred on the point, so Around(50, 50, 1) is {49, 49, 51, 51}.
// The sums are plain int arithmetic, so the point must lie at least half away from the ends of the
// int range.
tagRECT Around(int x, int y, int half) { return tagRECT{x - half, y - half, x + half, y + half}; }

// Rounded rectangles -------------------------------------------------------

TEST(RoundRect, NewRectanglesHaveCornerSize16AndTheCornerHandle)
{
    CLumoraRect r(tagRECT{0, 0, 100, 60});
    EXPECT_EQ(r.m_nShape, CLumoraRect::kRectangle);
    EXPECT_EQ(r.m_ptCorner.x, 16);
    EXPECT_EQ(r.m_ptCorner.y, 16);
    EXPECT_EQ(r.GetHandleCount(), 8);
    r.m_nShape = CLumoraRect::kRoundRect;
    EXPECT_EQ(r.GetHandleCount(), 9);
    // With the corner size at 16 this is 100 - 16 / 2 = 92 across and 60 - 16 / 2 = 52 down.
    const tagPOINT h = r.GetHandle(9); // bottom-right less half the corner size
    EXPECT_EQ(h.x, 92);
    EXPECT_EQ(h.y, 52);
    // Handle 9 lies 8 pixels inside handle 5, the bottom-right resize handle, so the two must show
    // different cursors for the user to tell them apart.
    EXPECT_EQ(r.GetHandleCursor(9), 32646);
    EXPECT_EQ(r.GetHandleCursor(5), 32642);
}

TEST(RoundRect, ATenPixelWideOneHasCornersAsWideAsItself)
{
    // The corner size keeps its initial 16, which is more than the width of 10. The path has to
    // limit the horizontal diameter to 10, or the corner curves would cross each other.
    CLumoraRect r(tagRECT{0, 0, 10, 40});
    r.m_nShape = CLumoraRect::kRoundRect;
    PfPath path;
    r.AddToPath(path);
    // This is an ASSERT because the loop below indexes the first figure, which would be out of
    // range for an empty path.
    ASSERT_EQ(path.Figures().size(), 1u);
    // Corner ellipses of diameter 10 meet at the middle of the top edge:
    // the outline touches the top only there.
    for (const PfPointF& p : path.Figures()[0]) {
        if (p.y < 0.01f) {
            EXPECT_NEAR(p.x, 5.0f, 0.01f);
        }
    }
    // The top-left pixel lies outside the rounded corner, while the pixels around x = 5 touch the
    // outline's highest point.
    EXPECT_FALSE(r.Intersects(tagRECT{0, 0, 1, 1}));
    EXPECT_TRUE(r.Intersects(tagRECT{4, 0, 6, 1}));
    // Changing the shape on the same object changes the answer at once, so the hit test has to
    // follow the current m_nShape and not an outline kept from before.
    r.m_nShape = CLumoraRect::kRectangle;
    EXPECT_TRUE(r.Intersects(tagRECT{0, 0, 1, 1}));
}

TEST(RoundRect, DraggingTheCornerHandleSetsTheCornerSize)
{
    // The corner size is twice the distance from the bottom-right corner to the dragged point,
    // held between 2 and the side of the rectangle. For {80, 50} that is 2 * (100 - 80) = 40 and 2
    // * (60 - 50) = 20. For {-20, -20} it would be 240 and 160, which is cut to 100 and 60, and a
    // point beyond the corner gives a negative size, which is raised to 2.
    struct Case {
        const char* name;
        tagPOINT to;
        tagPOINT corner;
    } cases[] = {
        {"beyond the bottom-right corner", {500, 500}, {2, 2}},
        {"to the centre", {50, 30}, {100, 60}},
        {"beyond the centre", {-20, -20}, {100, 60}},
        {"between", {80, 50}, {40, 20}},
    };
    for (const Case& k : cases) {
        CLumoraRect r(tagRECT{0, 0, 100, 60});
        r.m_nShape = CLumoraRect::kRoundRect;
        r.MoveHandleTo(9, k.to, nullptr, 0);
        EXPECT_EQ(r.m_ptCorner.x, k.corner.x) << k.name;
        EXPECT_EQ(r.m_ptCorner.y, k.corner.y) << k.name;
        // Handle 9 may change the corner size alone. The rectangle has to stay put even when the
        // drag ends far outside it.
        EXPECT_TRUE(Equal(r.m_rect, tagRECT{0, 0, 100, 60})) << k.name;
    }
}

// Lines and arrows --------------------------------------------------------

TEST(LineShape, TwoHandlesTheSecondBeingTheSecondCorner)
{
    // The rectangle is deliberately not normalised: a line runs from (left, top) to (right,
    // bottom), here from (100, 0) to (0, 100). Ordering the edges would turn it into the other
    // diagonal.
    CLumoraRect line(tagRECT{100, 0, 0, 100});
    line.m_nShape = CLumoraRect::kLine;
    EXPECT_EQ(line.GetHandleCount(), 2);
    const tagPOINT second = line.GetHandle(2);
    EXPECT_EQ(second.x, 0);
    EXPECT_EQ(second.y, 100);
    EXPECT_EQ(line.GetHandleCursor(2), line.GetHandleCursor(5));
    // Dragging handle 2 writes right and bottom and leaves left and top alone. The result still
    // has left greater than right, which keeps the line's direction.
    line.MoveHandleTo(2, tagPOINT{10, 90}, nullptr, 0);
    EXPECT_TRUE(Equal(line.m_rect, tagRECT{100, 0, 10, 90}));
}

TEST(LineShape, TheBandAroundTheSegmentIsHitAndTheSideIsNot)
{
    // The test squares are small, so the distance of their centre from the segment decides. With a
    // half width of 6, (53, 47) is 6 / sqrt(2) = 4.2 from the diagonal and is hit, while (60, 60)
    // is 14.1 from the falling line and is not. The point (110, 110) lies on the endless line but
    // 14.1 past the end of the segment. A line of zero length has no direction, yet it is hit
    // within 6 of its point: (44, 44) is 5.7 away.
    struct Case {
        const char* name;
        tagRECT line;
        tagRECT test;
        bool hit;
    } cases[] = {
        {"on the line", {100, 0, 0, 100}, Around(50, 50, 1), true},
        {"beside the band", {100, 0, 0, 100}, Around(60, 60, 1), false},
        {"within the half width", {0, 0, 100, 100}, Around(53, 47, 1), true},
        {"past the end", {0, 0, 100, 100}, Around(110, 110, 1), false},
        {"a point line, near it", {40, 40, 40, 40}, Around(44, 44, 1), true},
        {"a point line, off it", {40, 40, 40, 40}, Around(60, 40, 1), false},
    };
    for (const Case& k : cases) {
        CLumoraRect line(k.line);
        line.m_nShape = CLumoraRect::kArrow;
        line.SetPenWidth(2); // half width (2 + 10) / 2 = 6
        EXPECT_EQ(line.Intersects(k.test), k.hit) << k.name;
    }
}

// Other shapes and copies -------------------------------------------------

TEST(RectShape, EllipseAndTurnedShapes)
{
    // The point (3, 3) is inside the rectangle but outside the ellipse, since (47 / 50)^2 + (22 /
    // 25)^2 is about 1.66, more than 1.
    CLumoraRect e(tagRECT{0, 0, 100, 50});
    e.m_nShape = CLumoraRect::kEllipse;
    EXPECT_FALSE(e.Intersects(Around(3, 3, 1)));
    EXPECT_TRUE(e.Intersects(Around(50, 25, 1)));
    // A 100 x 10 bar turned a quarter about its centre stands upright.
    CLumoraRect bar(tagRECT{0, 45, 100, 55});
    // The centre is (50, 50), so the turned bar covers x from 45 to 55 and y from 0 to 100, while
    // m_rect still describes the lying bar. The two checks below would swap their results if the
    // rotation were ignored.
    bar.SetRotation(90);
    EXPECT_TRUE(bar.Intersects(Around(50, 10, 1)));
    EXPECT_FALSE(bar.Intersects(Around(10, 50, 1)));
}

TEST(RectShape, RegionsAreCutToTheOutline)
{
    // Starts from a full region of 20 x 20 = 400 pixels and returns what the component leaves of
    // it. The region is changed in place by IntersectRegion, so each call needs a fresh one.
    const auto cut = [](const tagRECT& r, int shape) {
        CLumoraRect c(r);
        c.m_nShape = shape;
        PfRegion region(PfRect{0, 0, 20, 20});
        c.IntersectRegion(region);
        return region;
    };
    // Once ordered, the rectangle is {2, 3, 8, 9}, which covers 6 x 6 = 36 pixels. The right and
    // bottom edges are exclusive: (2, 3) is inside and (8, 9) is not.
    const PfRegion rect = cut(tagRECT{8, 9, 2, 3}, CLumoraRect::kRectangle); // not normalised
    EXPECT_EQ(rect.Area(), 36);
    EXPECT_TRUE(rect.Contains(2, 3));
    EXPECT_FALSE(rect.Contains(8, 9));
    // A circle of diameter 10: about 25 pi pixels, none at the corners.
    const PfRegion circle = cut(tagRECT{0, 0, 10, 10}, CLumoraRect::kEllipse);
    // The tolerance of 4 pixels leaves room for how pixels on the rim are counted.
    EXPECT_NEAR(double(circle.Area()), 78.5, 4.0);
    EXPECT_FALSE(circle.Contains(0, 0));
    EXPECT_TRUE(circle.Contains(5, 5));
    // Lines have no outline to keep; a component far out costs no rows.
    EXPECT_TRUE(cut(tagRECT{0, 0, 10, 10}, CLumoraRect::kLine).IsEmpty());
    // The sides are 2^32 - 1 long, which a 32-bit int cannot hold, so the extent must not be
    // computed as an int. The whole region lies inside the component, hence all 400 pixels stay.
    EXPECT_EQ(cut(tagRECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, CLumoraRect::kRectangle).Area(), 400);
}

TEST(RectShape, ThePicturesOutlineDecidesWithAViewUnlessPlain)
{
    // A 20 x 20 picture black on its outer quarters, white between.
    auto picture = PfBitmap::Create(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            picture->SetPixel(x, y, x < 5 || x >= 15 ? PfColor(255, 0, 0, 0) : PfColor(255, 255, 255, 255));
    CLumoraImage image(tagRECT{100, 100, 140, 140}); // drawn twice as large
    image.PlacePicture(std::move(picture), nullptr, nullptr, false, true, true);
    CLumoraEngineDoc document;
    FakeView view(&document);
    // Sets the 40 x 40 rectangle again after placing, because the checks below need the picture
    // enlarged by exactly 2. Picture columns 0 to 4 then cover x from 100 to 110, columns 5 to 14
    // cover 110 to 130 and columns 15 to 19 cover 130 to 140.
    image.MoveTo(tagRECT{100, 100, 140, 140});
    EXPECT_TRUE(image.Intersects(Around(105, 120, 1), &view));
    EXPECT_TRUE(image.Intersects(Around(135, 120, 1), &view));
    EXPECT_FALSE(image.Intersects(Around(120, 120, 1), &view)); // the white middle
    EXPECT_TRUE(image.Intersects(Around(120, 120, 1), &view, 1)); // plain: the rectangle
    EXPECT_TRUE(image.Intersects(Around(120, 120, 1)));            // no view: the rectangle
    // Picking goes through the same test: with the view a click on the white
    // middle finds what lies behind.
    auto* behind = new CLumoraRect(tagRECT{0, 0, 200, 200});
    document.AddComponent(behind);
    // Cloned without a document, so the copy belongs to no list until it is added below. It is
    // added after the rectangle, which puts it in front.
    auto* front = static_cast<CLumoraImage*>(image.Clone(nullptr));
    document.AddComponent(front);
    EXPECT_EQ(document.ComponentAt(tagPOINT{120, 120}, &view), behind);
    EXPECT_EQ(document.ComponentAt(tagPOINT{105, 120}, &view), front);
    // Without a view the hit test falls back to the rectangle, so the front picture wins even
    // where it is white. Callers that want to pick through the white parts have to pass the view.
    EXPECT_EQ(document.ComponentAt(tagPOINT{120, 120}), front);
}

TEST(RectShape, RectangleRecordsAddNineBytesAndPicturesNoMore)
{
    // Stores into a new archive each time, so the length is that of one record with nothing in
    // front of it.
    const auto size = [](const PfSerializable& s) {
        CLumoraArchiveWriter ar;
        s.Store(ar);
        return ar.TakeBuffer().size();
    };
    // All three have the same rectangle and are otherwise untouched, so a difference in length
    // comes from what the derived types store in addition.
    CLumoraComponent base(tagRECT{1, 2, 3, 4});
    CLumoraRect rect(tagRECT{1, 2, 3, 4});
    CLumoraImage image(tagRECT{1, 2, 3, 4});
    EXPECT_EQ(size(rect), size(base) + 9);
    // A picture's record has the length of a rectangle's. A field added to the picture's record
    // would show up here.
    EXPECT_EQ(size(image), size(rect));
}

TEST(RectShape, CopiesKeepShapeAndCornersAndJoinTheGivenDocument)
{
    CLumoraEngineDoc document;
    CLumoraRect r(tagRECT{0, 0, 30, 20});
    r.m_nShape = CLumoraRect::kRoundRect;
    r.m_ptCorner = tagPOINT{6, 8};
    // Cloning a rectangle into a document adds the copy to that document's list itself. The caller
    // must not add it again; a picture behaves differently, as the next test shows.
    CLumoraComponent* copy = r.Clone(&document);
    auto* rect = dynamic_cast<CLumoraRect*>(copy);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->m_nShape, CLumoraRect::kRoundRect);
    EXPECT_EQ(rect->m_ptCorner.x, 6);
    EXPECT_EQ(rect->m_ptCorner.y, 8);
    ASSERT_EQ(document.GetComponents().size(), 1u);
    EXPECT_EQ(document.GetComponents()[0], copy);
}

TEST(ImageShape, CopiesAreSetUpAsPicturesWithTheirOwnPicture)
{
    CLumoraImage image(tagRECT{0, 0, 30, 20});
    auto picture = PfBitmap::Create(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture->SetPixel(x, y, PfColor(255, 10, 20, 30));
    image.PlacePicture(std::move(picture), nullptr, nullptr, false, true, true);
    // The source is given an outline so that the check on the copy means something: the copy comes
    // back without one, because it is set up anew as a picture and does not take over this
    // property.
    image.SetOutlined(true);
    image.m_bObjectPicture = 1;
    image.m_objectData.ObjectID = 77;
    image.m_objectData.PlantSizes = "5";
    CLumoraEngineDoc document;
    // The picture's copy is not put into the document although one is given, so the test owns it
    // and has to delete it.
    std::unique_ptr<CLumoraComponent> copy(image.Clone(&document));
    EXPECT_TRUE(document.GetComponents().empty()); // the caller adds it
    auto* c = dynamic_cast<CLumoraImage*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetBrushType(), 2);
    EXPECT_EQ(c->GetBrushProperty()->GetPatternMode(), 4);
    EXPECT_FALSE(c->IsOutlined());
    // As a 16-bit value -32767 is 0x8001, whose low byte is 0x01.
    EXPECT_EQ(c->GetPenWidth(), 1); // -32767 kept as its low byte
    EXPECT_EQ(c->m_bObjectPicture, 1);
    EXPECT_EQ(c->m_objectData.ObjectID, 77);
    EXPECT_EQ(c->m_objectData.PlantSizes, "5");
    ASSERT_NE(c->GetPicture(), nullptr);
    // The copy must have a bitmap of its own. With a shared one, changing or releasing the picture
    // of one component would affect the other.
    EXPECT_NE(c->GetPicture(), image.GetPicture());
    EXPECT_FALSE(c->GetRegion().IsEmpty());
}

// Real size -----------------------------------------------------------------

struct SizeCase {
    // Also becomes the name of the generated test, so it must be unique in the table and consist
    // of letters and digits.
    const char* name;
    const char* category;
    const char* plantSize;
    // Zero or a negative value switches the real-size factor off; the doubling of small pictures
    // still applies.
    int dimension;
    int pageHeight;
    // When false, neither the factor nor the doubling is applied and the picture keeps its own
    // size.
    bool autoScale;
    // When true, it overrides autoScale: both the factor and the doubling are skipped.
    bool keepRealSize;
    int w, h;           // the picture
    int expectW, expectH;
};

class RealSizeTest : public ::testing::TestWithParam<SizeCase> {};

// Traced for TenFeetOnA100High: 1000 / 1.25 = 800, times 10 / 100 = 80, and 80 * 100 / 100 / 100
// gives f = 0.8, so 200 x 100 becomes 160 x 80. The factor is capped at 3: a size of 100 would
// give 8 and yields 600 x 300.
TEST_P(RealSizeTest, PlacedSizeFollowsTheRules)
{
    const SizeCase& k = GetParam();
    CLumoraImage image(tagRECT{0, 0, 1, 1});
    image.m_objectData.Category = k.category;
    image.m_objectData.PlantSizes = k.plantSize;
    CLumoraPlacementSettings settings;
    settings.autoScale = k.autoScale;
    settings.projectDimension = k.dimension;
    settings.pageHeight = k.pageHeight;
    // Fitting is off and the fit size is empty, so the result comes from the size rules alone.
    // After scaling, both sides are doubled together until each reaches 30: 20 x 10 goes through
    // 40 x 20 to 80 x 40, since 20 is still too small.
    const tagSIZE s = image.PlacedSize(k.w, k.h, settings, k.keepRealSize, false, tagSIZE{0, 0});
    EXPECT_EQ(s.cx, k.expectW);
    EXPECT_EQ(s.cy, k.expectH);
}

// f = ((page height / 1.25) x size / dimension) x 100 / h / 100; with a
// page of 1000 and a dimension of 100 that is 8 x size / h.
const SizeCase kSizeCases[] = {
    {"TenFeetOnA100High", "TREES", "10", 100, 1000, true, false, 200, 100, 160, 80},
    // 4 feet: f = 0.32 in single precision (0.31999999...); 200 x f in
    // single precision rounds to 64 (in double it would truncate to 63).
    {"InchesCountAsFeetAndAtLeast4", "TREES", "6\"", 100, 1000, true, false, 200, 100, 64, 32},
    {"SixtyInchesAreFiveFeet", "TREES", "60\"", 100, 1000, true, false, 200, 100, 80, 40},
    {"TheFactorIsCappedAt3", "TREES", "100", 100, 1000, true, false, 200, 100, 600, 300},
    {"AnOverflowingSizeIsCappedToo", "TREES", "1e300", 100, 1000, true, false, 200, 100, 600, 300},
    {"NegativeSizesCountAs4", "TREES", "-5", 100, 1000, true, false, 200, 100, 64, 32},
    {"TextWithoutANumberCountsAs4", "TREES", "abc", 100, 1000, true, false, 200, 100, 64, 32},
    {"NotANumberCountsAs4", "TREES", "NaN", 100, 1000, true, false, 200, 100, 64, 32},
    // f = 0.7 in single precision (0.69999998...): 100 x f is 70 and 80 x f
    // is 56 in single precision (69 and 55 in double).
    {"ASingleFactorOf07GivesSeventy", "TREES", "7", 100, 1000, true, false, 100, 80, 70, 56},
    {"NoSizeTextOnlyDoubles", "TREES", "", 100, 1000, true, false, 20, 10, 80, 40},
    {"GroundcoverIsNeverScaled", "GROUNDCOVER", "10", 100, 1000, true, false, 20, 10, 20, 10},
    {"GermanGroundcover", "Bodendecker", "10", 100, 1000, true, false, 20, 10, 20, 10},
    {"SpanishGroundcover", "matorral", "10", 100, 1000, true, false, 20, 10, 20, 10},
    {"ItalianGroundcover", "Erba e Terra", "10", 100, 1000, true, false, 20, 10, 20, 10},
    // f = 0.02 (0.0199999...): 2 x 32 in single precision, doubled together
    // until both reach 30.
    {"SmallResultsAreDoubledTogether", "TREES", "4", 100, 1000, true, false, 100, 1600, 32, 512},
    {"NoDimensionNoRealSizeButDoubling", "TREES", "10", 0, 1000, true, false, 20, 10, 80, 40},
    {"NegativeDimension", "TREES", "10", -1, 1000, true, false, 20, 10, 80, 40},
    {"NoPageHeight", "TREES", "10", 100, 0, true, false, 20, 10, 80, 40},
    // A factor that truncates the sides to 0 leaves one pixel each, which
    // doubles to 32 instead of doubling 0 for ever.
    {"HugeDimensionCutsToOnePixel", "TREES", "4", 2147483647, 1000, true, false, 200, 100, 32, 32},
    {"WithoutAutoScaleNothingChanges", "TREES", "10", 100, 1000, false, false, 20, 10, 20, 10},
    {"KeepingTheRealSizeSkipsBoth", "TREES", "10", 100, 1000, true, true, 20, 10, 20, 10},
};

// Names the tests after the table rows, so a failure shows the rule that broke and not just an
// index.
INSTANTIATE_TEST_SUITE_P(Cases, RealSizeTest, ::testing::ValuesIn(kSizeCases),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST(RealSize, PlantSizeTexts)
{
    // A text in inches is divided by 12, so 60 inches give 5 feet and 6 inches give 0.5, which is
    // raised to 4. Ten thousand nines count as 4 too, whereas 1e300 becomes infinity and is left
    // to the cap in PlacedSize.
    struct Case {
        std::string text;
        float feet;
    } cases[] = {{"", 4}, {"abc", 4}, {"6\"", 4}, {"-5", 4}, {"NaN", 4}, {"10", 10}, {"60\"", 5}, {"12.5", 12.5f},
                 {std::string(10000, '9'), 4}};
    // The floats can be compared exactly because 4, 5, 10 and 12.5 have exact binary forms. The
    // text is cut to 20 characters to keep the message for the long entry readable.
    for (const Case& k : cases)
        EXPECT_EQ(CLumoraImage::PlantSizeFeet(k.text), k.feet) << k.text.substr(0, 20);
    EXPECT_TRUE(std::isinf(CLumoraImage::PlantSizeFeet("1e300")));
}

TEST(RealSize, TheFitSizeWinsWhenFittingAndLargerThan30)
{
    CLumoraImage image(tagRECT{0, 0, 1, 1});
    CLumoraPlacementSettings settings;
    const tagSIZE fitted = image.PlacedSize(200, 100, settings, false, true, tagSIZE{120, 60});
    EXPECT_EQ(fitted.cx, 120);
    EXPECT_EQ(fitted.cy, 60);
    // A side of exactly 30 does not count as larger than 30, so the fit size is dropped as a whole
    // and the picture keeps its own 200 x 100.
    const tagSIZE small = image.PlacedSize(200, 100, settings, false, true, tagSIZE{120, 30});
    EXPECT_EQ(small.cx, 200);
    EXPECT_EQ(small.cy, 100);
}

// Loading pictures ----------------------------------------------------------

std::string TempPath(const std::string& name) { return ::testing::TempDir() + "/h51doc-" + name; }

// Binary mode keeps line-end bytes inside the picture data unchanged on Windows, and truncation
// removes what an earlier run left under the same name. The stream is closed on return, so the
// file is complete before a test loads it.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Png(int w, int h, PfColor colour)
{
    auto bitmap = PfBitmap::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bitmap->SetPixel(x, y, colour);
    std::vector<std::uint8_t> png;
    // This is an EXPECT because ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(PfEncodePng(bitmap->ToImage(), png));
    return png;
}

class LoadPictureTest : public ::testing::Test {
protected:
    // Every picture starts at {10, 20, 50, 60}, which the expected rectangles below build on. The
    // component is handed to the fixture's document, so tests use the returned pointer without
    // deleting it.
    CLumoraImage* Image(const std::string& file)
    {
        auto* image = new CLumoraImage(tagRECT{10, 20, 50, 60});
        image->GetBrushProperty()->SetPatternFile(file);
        document.AddComponent(image);
        return image;
    }
    // GoogleTest builds a new fixture for each test, so each one starts with an empty document.
    CLumoraEngineDoc document;
};

TEST_F(LoadPictureTest, FilesThatAreNoPictureLeaveNoPictureAndTheRectangle)
{
    const std::vector<std::uint8_t> good = Png(8, 8, PfColor(255, 0, 0, 0));
    WriteBytes(TempPath("empty.png"), {});
    WriteBytes(TempPath("text.png"), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
    // The first half of a valid file has a correct start, so the failure comes later in decoding
    // than it does for the text file.
    WriteBytes(TempPath("truncated.png"), std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2));
    // A picture of 65536 x 65536 has 2^32 pixels, one more than an unsigned 32-bit count can hold,
    // so a size computed in 32 bits would wrap to 0.
    WriteBytes(TempPath("huge.png"), PfReadHexFixture("data/picture-65536x65536.hex"));
    // The path exists but is a folder, so checking for existence is not enough to tell that it can
    // be read as a picture.
    std::filesystem::create_directories(TempPath("folder.png"));
    const char* names[] = {"missing.png", "folder.png", "empty.png", "text.png", "truncated.png", "huge.png"};
    for (const char* name : names) {
        CLumoraImage* image = Image(TempPath(name));
        EXPECT_FALSE(image->LoadPicture(nullptr, nullptr, false, false, false)) << name;
        EXPECT_EQ(image->GetPicture(), nullptr) << name;
        EXPECT_TRUE(image->GetRegion().IsEmpty()) << name;
        EXPECT_TRUE(Equal(image->m_rect, tagRECT{10, 20, 50, 60})) << name;
    }
    EXPECT_FALSE(Image("")->LoadPicture(nullptr, nullptr, false, false, false));
}

TEST_F(LoadPictureTest, APictureGetsItsSizeAtTheTopLeftOrOnTheDropPoint)
{
    WriteBytes(TempPath("one.png"), Png(1, 1, PfColor(255, 0, 0, 0)));
    WriteBytes(TempPath("white.png"), Png(40, 20, PfColor(255, 255, 255, 255)));
    CLumoraImage* one = Image(TempPath("one.png"));
    ASSERT_TRUE(one->LoadPicture(nullptr, nullptr, false, false, false));
    // The top-left corner stays at (10, 20) and the rectangle shrinks from 40 x 40 to the
    // picture's single pixel. Nothing is doubled here.
    EXPECT_TRUE(Equal(one->m_rect, tagRECT{10, 20, 11, 21}));
    // All white: nothing to crop to, the picture stays whole.
    CLumoraImage* white = Image(TempPath("white.png"));
    const tagPOINT drop{100, 200};
    ASSERT_TRUE(white->LoadPicture(nullptr, &drop, false, false, false));
    EXPECT_TRUE(Equal(white->m_rect, tagRECT{80, 180, 120, 200})); // bottom centre on the drop point
    ASSERT_NE(white->GetPicture(), nullptr);
    EXPECT_EQ(white->GetPicture()->Width(), 40);
    // Keeping the position ignores the drop point.
    CLumoraImage* kept = Image(TempPath("white.png"));
    ASSERT_TRUE(kept->LoadPicture(nullptr, &drop, false, false, true));
    // The old top-left corner is kept but not the old size: 10 + 40 = 50 and 20 + 20 = 40.
    EXPECT_TRUE(Equal(kept->m_rect, tagRECT{10, 20, 50, 40}));
}

// The view of a 1000 x 1000 screen that fits large pictures without asking.
class FittingView : public FakeView {
public:
    using FakeView::FakeView;
    CLumoraPlacementSettings GetPlacementSettings() const override
    {
        CLumoraPlacementSettings s;
        s.sizeImport = true;
        s.screen = tagSIZE{1000, 1000};
        s.frameClient = tagSIZE{1000, 1000};
        return s;
    }
    // Records the offer and answers whether the view takes the picture over; the loader acts on
    // that answer.
    bool OfferCachedPicture(int objectId, int pictureIndex, const PfBitmap&) override
    {
        offered.push_back({objectId, pictureIndex});
        return cacheTakes;
    }
    // The points serve as plain pairs here: x is the object id and y the picture index.
    std::vector<tagPOINT> offered;
    bool cacheTakes = true;
};

TEST_F(LoadPictureTest, APictureLargerThanTheScreenIsFittedKeepingItsProportions)
{
    FittingView view(&document);
    WriteBytes(TempPath("wide.png"), Png(1600, 400, PfColor(255, 0, 0, 0)));
    CLumoraImage* image = Image(TempPath("wide.png"));
    ASSERT_TRUE(image->LoadPicture(&view, nullptr, true, false, false));
    // 80 % of the screen: 800 wide, 400 x 800 / 1600 = 200 high.
    EXPECT_TRUE(Equal(image->m_rect, tagRECT{10, 20, 810, 220}));
    ASSERT_NE(image->GetPicture(), nullptr);
    // The bitmap itself is reduced to the new size, not just the rectangle it is drawn in.
    EXPECT_EQ(image->GetPicture()->Width(), 800);
    EXPECT_EQ(image->GetPicture()->Height(), 200);
    EXPECT_TRUE(view.offered.empty()); // not a catalogue object
}

// The same screen without "SizeImport": the user is asked.
class AskingView : public FittingView {
public:
    using FittingView::FittingView;
    // Takes the parent's settings and changes one flag, so the screen and frame sizes stay the
    // same and differences in behaviour come from the question alone.
    CLumoraPlacementSettings GetPlacementSettings() const override
    {
        CLumoraPlacementSettings s = FittingView::GetPlacementSettings();
        s.sizeImport = false;
        return s;
    }
};

TEST_F(LoadPictureTest, TheUserIsAskedBeforeAPictureLargerThanTheScreenIsFitted)
{
    AskingView view(&document);
    // The object is not passed to anything, yet it collects the message boxes and answers them. It
    // therefore has to exist before the first load and live through the last.
    PfTestUi ui;
    WriteBytes(TempPath("wide.png"), Png(1600, 400, PfColor(255, 0, 0, 0)));
    WriteBytes(TempPath("screen.png"), Png(800, 800, PfColor(255, 0, 0, 0)));

    // The answer must be set before loading, because the box is raised and answered inside
    // LoadPicture.
    ui.answer = PfMessageAnswer::No;
    CLumoraImage* kept = Image(TempPath("wide.png"));
    ASSERT_TRUE(kept->LoadPicture(&view, nullptr, true, false, false));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Verdigo Image Editor");
    // Searching backwards from position 0 can match at the start alone, so this tests for a prefix
    // and leaves the rest of the wording open.
    EXPECT_EQ(ui.boxes[0].text.rfind("The imported image is larger than the screen resolution.\n\n", 0), 0u);
    EXPECT_EQ(ui.boxes[0].buttons, PfMessageButtons::YesNo);
    EXPECT_EQ(kept->GetPicture()->Width(), 1600); // not resized
    // It is placed at the fit size within 95 % of the frame: 950 wide,
    // 400 x 950 / 1600 = 237.5, rounded to 238 high.
    EXPECT_TRUE(Equal(kept->m_rect, tagRECT{10, 20, 960, 258}));

    ui.answer = PfMessageAnswer::Yes;
    CLumoraImage* resized = Image(TempPath("wide.png"));
    ASSERT_TRUE(resized->LoadPicture(&view, nullptr, true, false, false));
    // After Yes the picture is resized to 80 % of the screen, 800 wide, and not to the 950 that a
    // refused resize uses for its placement.
    EXPECT_EQ(resized->GetPicture()->Width(), 800);
    EXPECT_EQ(resized->GetPicture()->Height(), 200);

    // Exactly 80 % of the screen is not offered.
    ui.boxes.clear();
    CLumoraImage* fits = Image(TempPath("screen.png"));
    ASSERT_TRUE(fits->LoadPicture(&view, nullptr, true, false, false));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(LoadPictureTest, ACataloguePictureGoesToTheViewsCacheWhenItTakesIt)
{
    FittingView view(&document);
    WriteBytes(TempPath("plant.png"), Png(40, 40, PfColor(255, 0, 0, 0)));
    CLumoraImage* image = Image(TempPath("plant.png"));
    image->m_objectData.ObjectID = 12;
    image->m_nPictureIndex = 2;
    // Loading still reports success when the view takes the picture. True therefore does not mean
    // that the component has a bitmap; callers have to check GetPicture.
    ASSERT_TRUE(image->LoadPicture(&view, nullptr, false, false, false));
    ASSERT_EQ(view.offered.size(), 1u);
    EXPECT_EQ(view.offered[0].x, 12);
    EXPECT_EQ(view.offered[0].y, 2);
    EXPECT_EQ(image->GetPicture(), nullptr);
    EXPECT_EQ(image->GetBrushProperty()->GetPatternFile(), "");
    // Once the picture has gone to the view, the component is not placed: it keeps its 40 x 40
    // rectangle.
    EXPECT_TRUE(Equal(image->m_rect, tagRECT{10, 20, 50, 60}));
}

TEST_F(LoadPictureTest, ResetSizeGivesThePicturesOwnSize)
{
    WriteBytes(TempPath("square.png"), Png(25, 15, PfColor(255, 0, 0, 0)));
    CLumoraImage* image = Image(TempPath("square.png"));
    ASSERT_TRUE(image->LoadPicture(nullptr, nullptr, false, true, false));
    // The smaller coordinates form the top-left corner, so resetting starts from (5, 6) and adds
    // the picture's 25 x 15 to reach (30, 21).
    image->MoveTo(tagRECT{70, 80, 5, 6}); // not normalised
    image->ResetSize(nullptr);
    EXPECT_TRUE(Equal(image->m_rect, tagRECT{5, 6, 30, 21}));
    // A component without a picture has no size to go back to, so its rectangle must stay as it
    // is.
    CLumoraImage none(tagRECT{1, 2, 3, 4});
    none.ResetSize(nullptr);
    EXPECT_TRUE(Equal(none.m_rect, tagRECT{1, 2, 3, 4}));
}

// Lights --------------------------------------------------------------------

CLumoraLight* BeamLight(CLumoraEngineDoc& document)
{
    // The beam is a square from 20 to 80 inside a light from 0 to 100 with the aim point at the
    // common centre, which keeps the expected values below easy to work out.
    auto* light = new CLumoraLight(tagRECT{0, 0, 100, 100});
    light->m_points = {{20, 20}, {80, 20}, {80, 80}, {20, 80}};
    // Set by hand to match the four entries of m_points, as the test fills the list directly.
    light->m_nCapacity = 4;
    light->m_ptBrightSpot = tagPOINT{50, 50};
    document.AddComponent(light);
    return light;
}

TEST(LightHandles, ThirteenExceptForRoundAndPlainLights)
{
    struct Case {
        int type;
        int handles;
    } cases[] = {{500, 8}, {503, 8}, {505, 13}, {501, 13}};
    for (const Case& k : cases) {
        CLumoraLight light(tagRECT{0, 0, 10, 10});
        light.m_nLightType = k.type;
        EXPECT_EQ(light.GetHandleCount(), k.handles) << k.type;
    }
    // Membership in a group overrides the light type and leaves no handles at all. The group is
    // declared before the light, so it is destroyed after it and the pointer stays valid.
    CLumoraGroup group;
    CLumoraLight grouped(tagRECT{0, 0, 10, 10});
    grouped.m_pGroup = &group;
    EXPECT_EQ(grouped.GetHandleCount(), 0);
}

TEST(LightHandles, NineToTwelveAreTheBeamAndThirteenTheAimPoint)
{
    CLumoraEngineDoc document;
    CLumoraLight* light = BeamLight(document);
    // Handle i stands for m_points[i - 9] from 9 to 12, so handle 10 moves m_points[1], and handle
    // 13 stands for m_ptBrightSpot.
    const tagPOINT expected[] = {{20, 20}, {80, 20}, {80, 80}, {20, 80}, {50, 50}};
    for (int i = 9; i <= 13; ++i) {
        EXPECT_EQ(light->GetHandle(i).x, expected[i - 9].x) << i;
        EXPECT_EQ(light->GetHandle(i).y, expected[i - 9].y) << i;
        EXPECT_EQ(light->GetHandleCursor(i), 1200) << i;
    }
    light->MoveHandleTo(10, tagPOINT{90, 10}, nullptr, 0);
    EXPECT_EQ(light->m_points[1].x, 90);
    EXPECT_EQ(light->m_points[1].y, 10);
    light->MoveHandleTo(13, tagPOINT{40, 60}, nullptr, 0);
    EXPECT_EQ(light->m_ptBrightSpot.x, 40);
    EXPECT_EQ(light->m_ptBrightSpot.y, 60);
    // Dragging beam handles must not resize the light itself.
    EXPECT_TRUE(Equal(light->m_rect, tagRECT{0, 0, 100, 100}));
    // Without a beam point placed, 9 to 13 are the corners and move nothing
    // of a beam.
    CLumoraLight plain(tagRECT{0, 0, 10, 20});
    EXPECT_EQ(plain.GetHandle(13).x, 0);
    EXPECT_EQ(plain.GetHandle(13).y, 20);
    // Dragging those beam handles leaves the light as it is.
    for (int i = 9; i <= 12; ++i) {
        plain.MoveHandleTo(i, tagPOINT{-40, 70}, nullptr, 0);
        EXPECT_TRUE(Equal(plain.m_rect, tagRECT{0, 0, 10, 20})) << i;
    }
}

TEST(LightHandles, MovingWithAViewTakesBeamAimQuadAndShadowTipAlong)
{
    CLumoraEngineDoc document;
    FakeView view(&document);
    CLumoraLight* light = BeamLight(document);
    light->m_nKind = 4;
    light->m_quad[0] = tagPOINT{1, 2};
    light->m_ptShadowTip = tagPOINT{30, 40};
    // The light moves by (10, 5), and everything attached moves by the same amount: (20, 20)
    // becomes (30, 25) and (1, 2) becomes (11, 7).
    light->MoveTo(tagRECT{10, 5, 110, 105}, &view);
    EXPECT_EQ(light->m_points[0].x, 30);
    EXPECT_EQ(light->m_points[0].y, 25);
    EXPECT_EQ(light->m_points[2].x, 90);
    EXPECT_EQ(light->m_ptBrightSpot.x, 60);
    EXPECT_EQ(light->m_ptBrightSpot.y, 55);
    EXPECT_EQ(light->m_quad[0].x, 11);
    EXPECT_EQ(light->m_quad[0].y, 7);
    EXPECT_EQ(light->m_ptShadowTip.x, 40);
    EXPECT_EQ(light->m_ptShadowTip.y, 45);
    EXPECT_EQ(view.invalidated.size(), 2u); // the old area and the new
    // Without a view they stay.
    light->MoveTo(tagRECT{0, 0, 100, 100});
    // Only the rectangle goes back. Code that moves a light and wants the beam to follow has to
    // pass a view.
    EXPECT_EQ(light->m_points[0].x, 30);
    EXPECT_EQ(light->m_ptBrightSpot.x, 60);
    EXPECT_EQ(light->m_ptShadowTip.x, 40);
}

TEST(LightHandles, ResizingTheLightWidensTheBeamAndScalesItByTheCentresMove)
{
    CLumoraEngineDoc document;
    FakeView view(&document);
    CLumoraLight* light = BeamLight(document);
    // The beam is handled in two steps. Widening takes the edges from 20 and 80 to 20 - 30 = -10
    // and 80 + 30 = 110; the centre's move from 50 to 100 then multiplies by 2 and gives -20 and
    // 220.
    light->MoveHandleTo(5, tagPOINT{200, 200}, &view, 0);
    EXPECT_TRUE(Equal(light->m_rect, tagRECT{0, 0, 200, 200}));
    // Width and height doubled: the 60-wide edges grow by 30 each way, then
    // every point doubles with the centre's move from (50, 50) to (100, 100).
    const tagPOINT expected[] = {{-20, -20}, {220, -20}, {220, 220}, {-20, 220}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(light->m_points[i].x, expected[i].x) << i;
        EXPECT_EQ(light->m_points[i].y, expected[i].y) << i;
    }
    // The aim point takes part in the scaling but not in the widening: 50 * 2 = 100.
    EXPECT_EQ(light->m_ptBrightSpot.x, 100);
    EXPECT_EQ(light->m_ptBrightSpot.y, 100);
    EXPECT_EQ(view.invalidated.size(), 2u);
}

TEST(FarOut, ComponentsAtTheEndsOfTheRangeSaturate)
{
    CLumoraEngineDoc document;
    FakeView view(&document);
    CLumoraLight* light = BeamLight(document);
    // The tip starts one step from either end of the range, so a move of nearly the full range
    // would overflow both coordinates. They must stop at the ends and not wrap to the other side.
    light->m_ptShadowTip = tagPOINT{INT32_MAX - 1, INT32_MIN + 1};
    light->MoveTo(tagRECT{INT32_MAX - 100, INT32_MIN, INT32_MAX, INT32_MIN + 100}, &view);
    EXPECT_EQ(light->m_ptShadowTip.x, INT32_MAX);
    EXPECT_EQ(light->m_ptShadowTip.y, INT32_MIN);
    // 20 + INT32_MIN still fits, so this value must come out exact and not be clamped.
    EXPECT_EQ(light->m_points[0].y, INT32_MIN + 20);
    light->MoveHandleTo(5, tagPOINT{INT32_MIN, INT32_MAX}, &view, 8);
    light->MoveHandleTo(13, tagPOINT{INT32_MIN, INT32_MAX}, &view, 0);
    EXPECT_EQ(light->m_ptBrightSpot.x, INT32_MIN);

    // The squared length of this diagonal is about 2^65, beyond a 64-bit integer, so the distance
    // test cannot use plain integer products.
    CLumoraRect line(tagRECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
    line.m_nShape = CLumoraRect::kLine;
    EXPECT_TRUE(line.Intersects(Around(0, 0, 1)));
    // The point (1000, -1000) is about 1414 from the diagonal. It shows that the large numbers do
    // not make everything count as a hit.
    EXPECT_FALSE(line.Intersects(Around(1000, -1000, 1)));

    CLumoraImage image(tagRECT{0, 0, 1, 1});
    const tagPOINT drop{INT32_MAX, INT32_MIN};
    auto picture = PfBitmap::Create(40, 40);
    ASSERT_TRUE(image.PlacePicture(std::move(picture), nullptr, &drop, false, false, false));
    // The drop point is the bottom centre, so the right edge would be INT32_MAX + 20 and the top
    // INT32_MIN - 40. Both stop at the end of the range.
    EXPECT_EQ(image.m_rect.right, INT32_MAX);
    EXPECT_EQ(image.m_rect.top, INT32_MIN);
}

// Records refused part-way ------------------------------------------------

using Record = std::vector<std::uint8_t>;

// Two components count as equal in these tests when their stored bytes are equal, so a field that
// is not stored is not compared.
Record StoredRecord(const CLumoraComponent& c)
{
    CLumoraArchiveWriter ar;
    c.Store(ar);
    return ar.TakeBuffer();
}

// Every cut of the source's whole record is refused and leaves the target's
// record (its common part among it) as it was; the whole record is read.
void ExpectCutsChangeNothing(const CLumoraComponent& source, CLumoraComponent& target)
{
    const Record whole = StoredRecord(source);
    const Record before = StoredRecord(target);
    ASSERT_NE(whole, before); // otherwise a taken-over cut could not show
    // Starts with an empty input and ends one byte short of the whole, so each field is cut at its
    // start and, if longer than a byte, in its middle. To pass, Load has to read everything before
    // it changes the object.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        CLumoraArchiveReader ar(std::span<const std::uint8_t>(whole.data(), n));
        EXPECT_THROW(target.Load(ar), PfArchiveError) << "cut at " << n;
        // Stops at the first cut that changed the target, because later cuts would be compared
        // with an object that is already altered.
        ASSERT_EQ(StoredRecord(target), before) << "cut at " << n << " of " << whole.size();
    }
    // The whole record comes last because reading it replaces the target's state, which the cuts
    // above are compared with.
    CLumoraArchiveReader ar(std::span<const std::uint8_t>(whole.data(), whole.size()));
    target.Load(ar);
    EXPECT_EQ(StoredRecord(target), whole);
}

TEST(RectRecord, ARecordRefusedInItsShapeLeavesTheRectangleAsItWas)
{
    CLumoraRect source(tagRECT{5, 6, 70, 80});
    source.m_nShape = CLumoraRect::kRoundRect;
    source.m_ptCorner = tagPOINT{30, 9};
    // The rotation and rectangle also differ from the target's, so a load that took these over and
    // then failed on the shape would be noticed.
    source.SetRotation(45);
    CLumoraRect target(tagRECT{100, 200, 300, 400});
    ExpectCutsChangeNothing(source, target);
    EXPECT_EQ(target.m_ptCorner.x, 30);
}

TEST(LightRecord, ARecordRefusedInItsPoolLeavesTheLightAsItWas)
{
    CLumoraLight source(tagRECT{0, 0, 100, 200});
    source.m_points = {tagPOINT{1, 2}, tagPOINT{3, 4}, tagPOINT{5, 6}, tagPOINT{7, 8}};
    source.m_nCapacity = 4;
    // The aim point lies below the light's bottom edge of 200. The check at the end shows that 230
    // is read back as it is and not limited to the rectangle.
    source.m_ptBrightSpot = tagPOINT{50, 230};
    source.m_nLightType = 507;
    CLumoraLight target(tagRECT{-40, -30, 10, 20});
    // The target has its own rotation and no beam points, so both a changed common part and a
    // partly filled point list would alter its record.
    target.SetRotation(180);
    ExpectCutsChangeNothing(source, target);
    EXPECT_EQ(target.m_ptBrightSpot.y, 230);
}

TEST(TextRecord, ARecordRefusedInItsTextLeavesTheTextAsItWas)
{
    CLumoraText source(tagRECT{10, 10, 210, 60});
    // The strings have different lengths, so the cuts fall inside their characters as well as
    // between fields.
    source.m_strText = "Rose bed";
    source.m_strFace = "Liberation Serif";
    source.m_nFrameMode = 3;
    CLumoraText target(tagRECT{400, 300, 500, 330});
    ExpectCutsChangeNothing(source, target);
    EXPECT_EQ(target.m_strText, "Rose bed");
}

} // namespace
