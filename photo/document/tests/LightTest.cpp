// The light component: its pool laid out around a placed picture, its
// handles on the pool, its record and its copy.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/document/tests/FakeView.h"
#include "photo/document/tests/FilledBitmap.h"

namespace {

// Pins down a light from its layout to its bytes: where pool and bright spot land around a
// rectangle, when placing a picture lays them out, what the outline meets, and what a record and a
// copy carry. Bytes and ReadInto move a component's body out and back in, while Word and Long
// build the expected bytes by hand. A light added to a document belongs to it, and each view is
// declared after its document and so destroyed before it. The light type steers the results: of
// the types tried, 500 and 503 get no pool, and 503 alone has an outline that includes white.
bool SamePoint(tagPOINT a, tagPOINT b) { return a.x == b.x && a.y == b.y; }

// Stores the body alone, with no class record in front, so a field's offset can be worked out from
// the sizes of the parts before it.
std::vector<std::uint8_t> Bytes(const CLumoraComponent& c)
{
    CLumoraArchiveWriter writer;
    c.Store(writer);
    return writer.TakeBuffer();
}

// The reader looks at the caller's bytes and lives for this call alone. An exception from Load
// passes through, which the refusal test relies on; bytes left over after Load are not reported.
void ReadInto(const std::vector<std::uint8_t>& bytes, CLumoraComponent& into)
{
    CLumoraArchiveReader reader(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
    into.Load(reader);
}

// Little-endian fields as the record lays them out.
void Word(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    // Low byte first, so 3 goes out as 03 00.
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Long(std::vector<std::uint8_t>& out, std::int32_t v)
{
    // Made unsigned first, so that the shifts work on the two's complement bits: -8 goes out as F8
    // FF FF FF.
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

// The pool reaches one width beyond the rectangle on either side, from 0.8 of the height below the
// top to half a height below the bottom. For 100 x 200 that is x from -100 to 200 and y from 160
// to 300, with the spot at the middle, (50, 230). At the end of the range the right edge stops at
// INT32_MAX instead of wrapping round.
TEST(LightPool, AHundredByTwoHundredLightAtTheOriginGetsThePartsPool)
{
    struct Case {
        const char* name;
        tagRECT rect;
        tagPOINT pool[4];
        tagPOINT spot;
    } cases[] = {
        {"100 x 200 at (0, 0)", {0, 0, 100, 200}, {{-100, 160}, {200, 160}, {200, 300}, {-100, 300}}, {50, 230}},
        // 0.8 x 25 = 20 and 0.5 x 25 = 12.5 truncate; the spot's halves
        // too: -7 + 21 / 2 = 3, 10 + 17 / 2 = 18.
        {"7 x 25 at (0, -10)", {0, -10, 7, 15}, {{-7, 10}, {14, 10}, {14, 27}, {-7, 27}}, {3, 18}},
        {"at the ends of the range",
         {INT32_MAX - 10, INT32_MIN, INT32_MAX, INT32_MIN + 10},
         {{INT32_MAX - 20, INT32_MIN + 8}, {INT32_MAX, INT32_MIN + 8}, {INT32_MAX, INT32_MIN + 15},
          {INT32_MAX - 20, INT32_MIN + 15}},
         {INT32_MAX - 10, INT32_MIN + 11}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        tagPOINT pool[4];
        tagPOINT spot;
        CLumoraLight::PoolLayout(k.rect, pool, spot);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(SamePoint(pool[i], k.pool[i])) << i << ": " << pool[i].x << "," << pool[i].y;
        EXPECT_TRUE(SamePoint(spot, k.spot)) << spot.x << "," << spot.y;
    }
}

// The rectangle must take the picture's size before the pool is laid out. The light starts at 100
// x 100, which would put the pool's top at 80; the expected 160 comes from the picture's height of
// 200.
TEST(LightPool, PlacingThePictureLaysThePoolOutUnlessTheLightHasNone)
{
    // Any type value tried other than 500 and 503 gets a pool, including zero, negative numbers
    // and both ends of the range.
    struct Case {
        int type;
        bool laidOut;
    } cases[] = {{505, true}, {501, true}, {0, true}, {-1, true}, {INT32_MIN, true}, {INT32_MAX, true},
                 {500, false}, {503, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        CLumoraEngineDoc document;
        FakeView view(&document);
        auto* light = new CLumoraLight(tagRECT{0, 0, 100, 100});
        // The type has to be set before PlacePicture, which decides by it whether to lay the pool
        // out.
        light->m_nLightType = k.type;
        light->m_points.assign(4, tagPOINT{0, 0}); // as the insert command gives it
        light->m_nCapacity = 4;
        document.AddComponent(light);
        ASSERT_TRUE(light->PlacePicture(Filled(100, 200, PfColor::Rgb(200, 30, 30)), &view, nullptr, true));
        EXPECT_EQ(light->m_rect.right, 100);
        EXPECT_EQ(light->m_rect.bottom, 200);
        ASSERT_EQ(light->m_points.size(), 4u);
        EXPECT_EQ(light->m_nCapacity, 4);
        if (k.laidOut) {
            EXPECT_TRUE(SamePoint(light->m_points[0], tagPOINT{-100, 160}));
            EXPECT_TRUE(SamePoint(light->m_points[2], tagPOINT{200, 300}));
            EXPECT_TRUE(SamePoint(light->m_ptBrightSpot, tagPOINT{50, 230}));
            // Eight handles belong to the rectangle, and the pool adds its four corners and then
            // the bright spot. Handles count from 1, so number 12 is m_points[3] and number 13 the
            // spot.
            EXPECT_EQ(light->GetHandleCount(), 13);
            EXPECT_TRUE(SamePoint(light->GetHandle(12), tagPOINT{-100, 300}));
            EXPECT_TRUE(SamePoint(light->GetHandle(13), tagPOINT{50, 230}));
        } else {
            EXPECT_TRUE(SamePoint(light->m_points[0], tagPOINT{0, 0}));
            // Without a layout the spot keeps its unset mark, and the four zero points the light
            // was given stay as they were.
            EXPECT_EQ(light->m_ptBrightSpot.x, kLumoraUnset);
            EXPECT_EQ(light->GetHandleCount(), 8);
        }
    }
}

// For type 503 the whole picture counts as outline, white included; the other types here leave the
// white out and are met over the black posts alone.
TEST(LightShape, ADisplayFigureMeetsOverTheWhiteOfItsPictureAndOtherLightsDoNot)
{
    // A 20 x 20 lamp picture: black posts on its outer quarters, white
    // between them, placed at its own size.
    const auto lamp = [] {
        std::unique_ptr<PfBitmap> picture = Filled(20, 20, PfColor::Rgb(255, 255, 255));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                if (x < 5 || x >= 15)
                    picture->SetPixel(x, y, PfColor::Rgb(0, 0, 0));
        return picture;
    };
    // With the picture's corner at (100, 100), this probe covers columns 9 and 10 of the picture,
    // which are white. The next one covers columns 1 and 2, inside the left post.
    const tagRECT overWhite{109, 109, 111, 111};
    const tagRECT overPost{101, 109, 103, 111};
    struct Case {
        int type;
        bool meetsWhite;
    } cases[] = {{503, true}, {505, false}, {500, false}, {0, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        CLumoraEngineDoc document;
        FakeView view(&document);
        auto* light = new CLumoraLight(tagRECT{100, 100, 120, 120});
        light->m_nLightType = k.type;
        document.AddComponent(light);
        ASSERT_TRUE(light->PlacePicture(lamp(), &view, nullptr, true));
        // Both probes count on one picture pixel per unit; at another size they would no longer
        // lie over the columns meant.
        ASSERT_EQ(light->m_rect.right - light->m_rect.left, 20);
        EXPECT_EQ(light->Intersects(overWhite, &view), k.meetsWhite);
        EXPECT_TRUE(light->Intersects(overPost, &view));
        // Its copy rebuilds the outline by the same rule.
        std::unique_ptr<CLumoraComponent> copy(light->Clone(&document));
        EXPECT_EQ(copy->Intersects(overWhite, &view), k.meetsWhite);
    }
}

// A failed placement still drops the picture the light had, but it neither moves the rectangle to
// the drop point nor touches the pool.
TEST(LightPool, APictureThatDoesNotLoadLeavesRectangleAndPool)
{
    CLumoraEngineDoc document;
    FakeView view(&document);
    auto* light = new CLumoraLight(tagRECT{10, 20, 30, 40});
    // Eight different numbers, so a pool that was laid out again or shuffled would show.
    light->m_points = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    light->m_nCapacity = 4;
    light->SetPicture(Filled(4, 4, PfColor::Rgb(0, 0, 255)));
    document.AddComponent(light);
    const tagPOINT drop{500, 500};
    EXPECT_FALSE(light->PlacePicture(nullptr, &view, &drop, false));
    EXPECT_EQ(light->GetPicture(), nullptr);
    EXPECT_EQ(light->m_rect.left, 10);
    EXPECT_EQ(light->m_rect.bottom, 40);
    EXPECT_TRUE(SamePoint(light->m_points[3], tagPOINT{7, 8}));
    // A file that is not there loads nothing either.
    light->GetBrushProperty()->SetPatternFile("/nonexistent/lamp.png");
    EXPECT_FALSE(light->LoadPicture(&view, &drop, false));
    EXPECT_TRUE(SamePoint(light->m_points[0], tagPOINT{1, 2}));
}

// The rectangle is given with its corners swapped. The new size is measured from its smaller
// coordinates, (10, 20), so a 25 x 15 picture ends at (35, 35).
TEST(LightPool, ResetSizeTakesThePicturesOwnSizeAtTheSameCorner)
{
    CLumoraLight light(tagRECT{50, 60, 10, 20});
    // With no picture the call does not even put the swapped corners in order: left is still 50.
    light.ResetSize(nullptr);
    EXPECT_EQ(light.m_rect.left, 50); // no picture: nothing
    light.SetPicture(Filled(25, 15, PfColor::Rgb(0, 0, 0)));
    light.ResetSize(nullptr);
    EXPECT_EQ(light.m_rect.left, 10);
    EXPECT_EQ(light.m_rect.top, 20);
    EXPECT_EQ(light.m_rect.right, 35);
    EXPECT_EQ(light.m_rect.bottom, 35);
}

TEST(LightRecord, AnAimedPoolAndBrightSpotSurviveSaving)
{
    CLumoraEngineDoc document;
    auto* light = new CLumoraLight(tagRECT{0, 0, 100, 200});
    document.AddComponent(light);
    light->LayOutPool();
    // Dragging comes after LayOutPool, which has put corner 1 at (200, 160) and the spot at (50,
    // 230). Neither dragged value equals the layout's, so a reader that laid the pool out afresh
    // would be caught.
    light->MoveHandleTo(10, tagPOINT{260, 150}, nullptr, 0);
    light->MoveHandleTo(13, tagPOINT{70, 250}, nullptr, 0);
    // Reading needs no document, view or picture: the points and the spot come from the record
    // itself.
    CLumoraLight back;
    ReadInto(Bytes(*light), back);
    ASSERT_EQ(back.m_points.size(), 4u);
    EXPECT_TRUE(SamePoint(back.m_points[0], tagPOINT{-100, 160}));
    EXPECT_TRUE(SamePoint(back.m_points[1], tagPOINT{260, 150}));
    EXPECT_TRUE(SamePoint(back.m_ptBrightSpot, tagPOINT{70, 250}));
    EXPECT_TRUE(SamePoint(back.GetHandle(10), tagPOINT{260, 150}));
    EXPECT_TRUE(SamePoint(back.GetHandle(13), tagPOINT{70, 250}));
}

TEST(LightRecord, TheBodyFollowsTheRectanglesAsLaidOut)
{
    // Count 0 of capacity 3: no points written, the capacity kept.
    for (bool withPoints : {false, true}) {
        SCOPED_TRACE(withPoints);
        CLumoraLight light(tagRECT{1, 2, 3, 4});
        if (withPoints)
            light.m_points = {{-5, 6}, {7, -8}};
        // Capacity is a field of its own and may exceed the number of points: here 3 against 0 or
        // 2.
        light.m_nCapacity = 3;
        // In record order neighbouring fields hold different values, so two of them written the
        // wrong way round would show.
        light.m_ptBrightSpot = tagPOINT{11, 12};
        light.m_ptSecondMarker = tagPOINT{13, 14};
        light.m_bBrightSpot = 1;
        light.m_nMarkerWord = 15;
        light.m_bLedDisplay = 1;
        light.m_nBrightSpotSize = 40;
        light.m_crLight = 0x00112233;
        light.m_nDepth = 5;
        light.m_nLightType = 506;
        CLumoraRect rect(tagRECT{1, 2, 3, 4});
        // A plain rectangle with the same corners writes exactly the part that comes before the
        // light's own fields, so its length tells where they start.
        const std::vector<std::uint8_t> head = Bytes(rect);
        const std::vector<std::uint8_t> all = Bytes(light);
        std::vector<std::uint8_t> expected;
        Word(expected, withPoints ? 2 : 0);
        Word(expected, 3);
        for (std::int32_t v : {11, 12, 13, 14, 1, 15, 1, 40, 0x00112233, 5, 506})
            Long(expected, v);
        if (withPoints)
            for (std::int32_t v : {-5, 6, 7, -8})
                Long(expected, v);
        // Strictly longer, because the display shape's object comes after the points.
        ASSERT_GT(all.size(), head.size() + expected.size());
        EXPECT_TRUE(std::equal(head.begin(), head.end(), all.begin()));
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), all.begin() + std::ptrdiff_t(head.size())));
        // The empty shape written and read gives count 0 and an empty canvas.
        CLumoraLight back;
        // Set so that the zero checked below must come from the record and not from a fresh
        // light's default.
        back.m_displayLight.m_nCount = 1;
        ReadInto(all, back);
        EXPECT_EQ(back.m_nCapacity, 3);
        EXPECT_EQ(back.m_points.size(), withPoints ? 2u : 0u);
        EXPECT_EQ(back.m_displayLight.m_nCount, 0);
        EXPECT_EQ(back.m_displayLight.m_rcCanvas.right, 0);
        // Writing the light again covers every stored field at once, including those not compared
        // one by one.
        EXPECT_EQ(Bytes(back), all);
    }
}

TEST(LightRecord, ANullShapeClearsTheLightsShape)
{
    CLumoraLight light(tagRECT{0, 0, 4, 4});
    CLumoraRect rect(tagRECT{0, 0, 4, 4});
    std::vector<std::uint8_t> bytes = Bytes(light);
    // The same record with a null reference where the shape's object is.
    const std::size_t shapeAt = Bytes(rect).size() + 4 + 11 * 4;
    // Cuts the record right before the shape: the rectangle's part, two words and eleven longs, 48
    // bytes in all after the rectangle. The sum has no term for points because a new light writes
    // none.
    bytes.resize(shapeAt);
    CLumoraArchiveWriter nothing;
    nothing.WriteObject(nullptr);
    const std::vector<std::uint8_t> tail = nothing.TakeBuffer();
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    CLumoraLight back;
    // The shape holds two points beforehand, so a reader that merely skipped the null reference
    // would leave them behind.
    back.m_displayLight.m_nCount = 2;
    back.m_displayLight.m_aPoints.Add(tagPOINT{1, 1});
    back.m_displayLight.m_aPoints.Add(tagPOINT{2, 2});
    ReadInto(bytes, back);
    EXPECT_EQ(back.m_displayLight.m_nCount, 0);
    EXPECT_EQ(back.m_displayLight.m_aPoints.GetSize(), 0);
}

// Two separate rules are tried. A count of 3 breaks the limit set by capacity 2, while 65,535 of
// 65,535 satisfies that limit and has to be refused for lack of data.
TEST(LightRecord, ACountAboveTheCapacityOrPastTheDataIsRefused)
{
    CLumoraLight light(tagRECT{0, 0, 4, 4});
    light.m_points = {{1, 1}, {2, 2}};
    light.m_nCapacity = 2;
    const std::vector<std::uint8_t> good = Bytes(light);
    // The count is the first word after the rectangle's part, and the capacity follows it.
    const std::size_t countAt = Bytes(CLumoraRect(tagRECT{0, 0, 4, 4})).size();
    struct Case {
        const char* name;
        std::uint16_t count, capacity;
    } cases[] = {{"count above capacity", 3, 2}, {"65,535 points in a few bytes", 65535, 65535}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::uint8_t> bad = good;
        // Count and capacity are patched in place, low byte first; the rest of the record stays
        // valid, so the refusal can be traced to these four bytes.
        bad[countAt] = static_cast<std::uint8_t>(k.count);
        bad[countAt + 1] = static_cast<std::uint8_t>(k.count >> 8);
        bad[countAt + 2] = static_cast<std::uint8_t>(k.capacity);
        bad[countAt + 3] = static_cast<std::uint8_t>(k.capacity >> 8);
        CLumoraLight back;
        EXPECT_THROW(ReadInto(bad, back), PfArchiveError);
        EXPECT_TRUE(back.m_points.empty()); // left as it was
    }
}

TEST(LightCopy, TheCopyHoldsPoolSettingsShapeAndPicture)
{
    CLumoraEngineDoc document;
    auto* light = new CLumoraLight(tagRECT{0, 0, 100, 200});
    document.AddComponent(light);
    // Called directly, since placing a picture on a light of type 503, set further down, would lay
    // out no pool.
    light->LayOutPool();
    light->m_ptSecondMarker = tagPOINT{3, 4};
    light->m_bBrightSpot = 1;
    light->m_nMarkerWord = 9;
    light->m_bLedDisplay = 1;
    light->m_nBrightSpotSize = 77;
    light->m_crLight = 0x00ABCDEF;
    light->m_nDepth = 1;
    light->m_nLightType = 503;
    light->m_bObjectPicture = 1;
    light->m_objectData.ObjectID = 42;
    // The count and the three lists go together: one lamp has one point, one colour and one size.
    light->m_displayLight.m_nCount = 1;
    light->m_displayLight.m_aPoints.Add(tagPOINT{5, 6});
    light->m_displayLight.m_aColors.Add(0x123456u);
    light->m_displayLight.m_aSizes.Add(tagSIZE{2, 2});
    // White throughout, so the copy's outline can contain (3, 4) only if it was built by the rule
    // for type 503.
    light->SetPicture(Filled(6, 8, PfColor::Rgb(255, 255, 255)));
    // The caller owns the clone. As the document does not list it, the unique_ptr is its one
    // owner.
    std::unique_ptr<CLumoraComponent> copy(light->Clone(&document));
    auto* l = dynamic_cast<CLumoraLight*>(copy.get());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(document.GetComponents().size(), 1u); // the copy is not added
    EXPECT_EQ(l->m_points.size(), 4u);
    EXPECT_EQ(l->m_nCapacity, 4);
    EXPECT_TRUE(SamePoint(l->m_points[1], tagPOINT{200, 160}));
    EXPECT_TRUE(SamePoint(l->m_ptBrightSpot, tagPOINT{50, 230}));
    EXPECT_TRUE(SamePoint(l->m_ptSecondMarker, tagPOINT{3, 4}));
    EXPECT_EQ(l->m_bBrightSpot, 1);
    EXPECT_EQ(l->m_nMarkerWord, 9);
    EXPECT_EQ(l->m_bLedDisplay, 1);
    EXPECT_EQ(l->m_nBrightSpotSize, 77);
    EXPECT_EQ(l->m_crLight, 0x00ABCDEFu);
    EXPECT_EQ(l->m_nDepth, 1);
    EXPECT_EQ(l->m_nLightType, 503);
    EXPECT_EQ(l->m_bObjectPicture, 1);
    EXPECT_EQ(l->m_objectData.ObjectID, 42);
    EXPECT_EQ(l->m_displayLight.m_nCount, 1);
    EXPECT_EQ(l->m_displayLight.m_aColors[0], 0x123456u);
    ASSERT_NE(l->GetPicture(), nullptr);
    // The copy must have a bitmap of its own, not a second pointer to the original's.
    EXPECT_NE(l->GetPicture(), light->GetPicture());
    EXPECT_EQ(l->GetBrushType(), CLumoraBrushProperty::kPattern);
    // A display figure's outline is its whole picture, white as it is.
    EXPECT_TRUE(l->GetRegion().Contains(3, 4));
}

} // namespace
