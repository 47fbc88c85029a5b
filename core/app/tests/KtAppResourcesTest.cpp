// Work buffers, font texts, bar metrics, colour mixes and monitor fits.
#include "core/app/KtAppResources.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/app/KtAppPaintColours.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtSysColors.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// Settings and work buffers belong to the whole process, so they are put back on both sides of
// each test. Otherwise a count set by one test would size the buffers of the next.
class KtAppResourcesTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
    }
    void TearDown() override
    {
        KtAppFreeBuffers();
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
};

TEST_F(KtAppResourcesTest, BuffersAreSizedFromTheSettings)
{
    KtIni::SetIndex(kMaxVertices, 100);
    KtIni::SetIndex(kMaxFields, 10);
    ASSERT_TRUE(KtAppAllocateBuffers());
    // 100 vertices and the one following the pointer.
    const size_t expected[] = { 6464, 2424, 2424, 3232, 3232, 2720, 2720 };
    // Buffers count from 1. With 101 entries the first takes 64 bytes each (6464), the second and
    // third 24 (2424), the fourth and fifth 32 (3232). The last two hold 10 x 272 = 2720, with no
    // extra entry.
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(CAD_AppBufSize(n), expected[n - 1]);
        ASSERT_NE(CAD_AppGetBufPtr(n), nullptr);
        const auto* bytes = static_cast<const unsigned char*>(CAD_AppGetBufPtr(n));
        for (size_t i = 0; i < expected[n - 1]; ++i)
            ASSERT_EQ(bytes[i], 0) << i;
    }
    for (int n : { INT_MIN, -1, 0, 8, 70000 })
        EXPECT_EQ(CAD_AppGetBufPtr(n), nullptr) << n;
}

TEST_F(KtAppResourcesTest, ResizingByKindStoresTheCount)
{
    ASSERT_TRUE(KtAppAllocateBuffers());
    // Any vertex kind resizes all five vertex buffers together: kind 3 with 50 gives 51 entries in
    // each, so 51 x 64 bytes in the first.
    EXPECT_EQ(CAD_AppResizeBuf(3, 50), KT_STATUS_OK);
    EXPECT_EQ(KtIni::GetIndex(kMaxVertices), 50);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(CAD_AppBufSize(n), size_t(51) * (n == 1 ? 64 : n <= 3 ? 24 : 32)) << n;
    const size_t fields = CAD_AppBufSize(6);
    EXPECT_EQ(CAD_AppResizeBuf(7, 3), KT_STATUS_OK);
    EXPECT_EQ(KtIni::GetIndex(kMaxFields), 3);
    EXPECT_EQ(CAD_AppBufSize(6), 3u * 272);
    EXPECT_EQ(CAD_AppBufSize(7), 3u * 272);
    // Guards the two checks above: the size before was a different one, so the call really changed
    // it.
    EXPECT_NE(fields, CAD_AppBufSize(6));
    // Other kinds change nothing.
    for (int kind : { 0, 8, -1 })
        EXPECT_EQ(CAD_AppResizeBuf(kind, 9), KT_STATUS_OK);
    // Still 51 entries, so the 9 passed with the unknown kinds was not used.
    EXPECT_EQ(CAD_AppBufSize(1), 51u * 64);
    EXPECT_TRUE(m_out.boxes.empty());
}

TEST_F(KtAppResourcesTest, AnImpossibleSizeKeepsTheBuffers)
{
    ASSERT_TRUE(KtAppAllocateBuffers());
    const size_t before = CAD_AppBufSize(1);
    // A negative count is refused with an error status, and the old buffer keeps its size instead
    // of being freed first.
    EXPECT_NE(CAD_AppResizeBuf(1, -5), KT_STATUS_OK);
    EXPECT_EQ(CAD_AppBufSize(1), before);
    EXPECT_EQ(m_out.boxes.size(), 1u); // the out-of-memory message
}

TEST_F(KtAppResourcesTest, ClearVertexBufferZeroesMaxVerticesTimes32)
{
    KtIni::SetIndex(kMaxVertices, 4);
    // Longer than the part to be cleared and filled with a non-zero byte, so that both a short and
    // an overlong clear show: 4 x 32 = 128 bytes become 0 and the other 72 stay.
    std::vector<unsigned char> bytes(200, 0xAB);
    CAD_ClearVTXBuffer(bytes.data());
    for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], i < 128 ? 0 : 0xAB) << i;
    // A null pointer is accepted and does nothing.
    CAD_ClearVTXBuffer(nullptr);
}

// Stands in for the system's font lookup. It answers -1 for a face it does not know, and the
// description then gets charset 0.
int32_t CharsetOf(const std::string& face)
{
    return face == "Courier New" || face == "courier new" ? 186 : -1;
}

struct FontCase {
    const char* text;
    const char* face;
    int32_t weight;
    bool italic;
    int32_t height;
    int32_t charset;
};

TEST_F(KtAppResourcesTest, FontTexts)
{
    KtSetFontCharsetLookup(CharsetOf);
    // A text is face~bold~italic~height. Missing parts give weight 400, no italic and height 8,
    // while an empty text gives zeros throughout. Only 1 means bold, so 2 stays at 400, and a
    // height that is negative, huge or followed by letters falls back to 8. The face is cut at 31
    // characters.
    const FontCase cases[] = {
        { "", "", 0, false, 0, 0 },
        { "Arial", "Arial", 400, false, 8, 0 },
        { "Arial~0~0~9", "Arial", 400, false, 9, 0 },
        { "Courier New~1~1~12", "Courier New", 700, true, 12, 186 },
        { "Arial~1", "Arial", 700, false, 8, 0 },
        { "Arial~0~1", "Arial", 400, true, 8, 0 },
        { "~~~", "", 400, false, 8, 0 },
        { "Arial~0~0~1000000000", "Arial", 400, false, 8, 0 },
        { "Arial~0~0~12pt", "Arial", 400, false, 8, 0 },
        { "Arial~2~0~-3", "Arial", 400, false, 8, 0 },
        { "An extremely long face name that goes on~0~0~10", "An extremely long face name tha", 400, false, 10, 0 },
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.text);
        KtFontDescription d;
        // Left in place to show that the call overwrites the face even for an empty text.
        d.face = "left over";
        CAD_FontFromText(c.text, d);
        EXPECT_EQ(d.face, c.face);
        EXPECT_EQ(d.weight, c.weight);
        EXPECT_EQ(d.italic, c.italic);
        EXPECT_EQ(d.height, c.height);
        EXPECT_EQ(d.charset, c.charset);
    }
    // The lookup is shared by the process, so it is taken out again for the tests that follow.
    KtSetFontCharsetLookup(nullptr);
}

TEST(KtAppMetrics, BarMetricsFollowTheFontHeights)
{
    // line = min(13, 16) / 2 + 13 = 19; bar = max(21, 22) + 2 + 2 + 2 = 28.
    KtBarMetrics m = KtComputeBarMetrics(13, 16, 14, 3, 1920);
    EXPECT_EQ(m.lineHeight, 19);
    EXPECT_EQ(m.barHeight, 28);
    EXPECT_EQ(m.captionHeight, 17);
    EXPECT_EQ(m.scrollHeight, 11);
    // A tall font: line = 8 / 2 + 30 = 34; bar = 36 + 6 = 42.
    m = KtComputeBarMetrics(30, 8, 0, 0, 640);
    EXPECT_EQ(m.lineHeight, 34);
    EXPECT_EQ(m.barHeight, 42);
    // A point is 1/72 inch and the unit 1/100 inch: 9 x 100 / 72 = 12.5, cut to 12. The minus sign
    // asks for a character height, as in Windows font records.
    EXPECT_EQ(KtPointSizeToLowEnglish(9), -12);
    EXPECT_EQ(KtPointSizeToLowEnglish(72), -100);
}

TEST(KtAppMetrics, TheBarLookHasItsSwitchesMarginsAndInsets)
{
    const KtBarMetrics m;
    EXPECT_TRUE(m.flatControls);
    EXPECT_FALSE(m.flatMenu);
    EXPECT_EQ(m.flatBorder, 5);
    EXPECT_EQ(m.frameWidth, 1);
    EXPECT_EQ((std::vector<int>{ m.marginLeft, m.marginTop, m.marginRight, m.marginBottom }),
        (std::vector<int>{ 2, 2, 2, 2 }));
    EXPECT_EQ(m.imageInsetX, 3);
    EXPECT_EQ(m.imageInsetY, 3);
    EXPECT_EQ(m.buttonExtraWidth, 6);
    EXPECT_EQ(m.buttonExtraHeight, 6);
}

TEST(KtAppMetrics, TheBarColoursMixTheFaceOnlyInTheFlatMenuLook)
{
    // Colours are written 0xBBGGRR, so 0xD77800 is red 0, green 120, blue 215, the numbers used in
    // the mixes below.
    const KtBarSystemColors system{ 0xF0F0F0, 0xFFFFFF, 0xA0A0A0, 0xD77800 };
    KtBarMetrics plain;
    KtComputeBarColors(plain, system, false);
    EXPECT_FALSE(plain.flatMenu);
    EXPECT_EQ(plain.faceColor, 0xF0F0F0u);
    EXPECT_EQ(plain.highlightColor, 0xFFFFFFu);
    EXPECT_EQ(plain.shadowColor, 0xA0A0A0u);
    EXPECT_EQ(plain.selectionColor, 0xD77800u);
    // Outside the flat-menu look nothing is mixed, and all four derived colours are the plain
    // face.
    for (uint32_t colour : { plain.hotColor, plain.mix90Color, plain.pressedColor, plain.face2Color })
        EXPECT_EQ(colour, 0xF0F0F0u);

    KtBarMetrics flat;
    KtComputeBarColors(flat, system, true);
    EXPECT_TRUE(flat.flatMenu);
    // Face: 0.8 x 240 + 0.2 x 255 = 243 in each channel.
    EXPECT_EQ(flat.faceColor, 0xF3F3F3u);
    // The edge highlight is the button face itself.
    EXPECT_EQ(flat.highlightColor, 0xF0F0F0u);
    EXPECT_EQ(flat.shadowColor, 0xA0A0A0u);
    // Hot: 0.75 x 243 + 0.25 x (0, 120, 215) = 182.25, 212.25, 236 (cut).
    EXPECT_EQ(flat.hotColor, 0xECD4B6u);
    // 90 %: 218.7, 230.7, 240.2.
    EXPECT_EQ(flat.mix90Color, 0xF0E6DAu);
    // Pressed, half and half: 121.5, 181.5, 229.
    EXPECT_EQ(flat.pressedColor, 0xE5B579u);
    EXPECT_EQ(flat.face2Color, 0xF3F3F3u);
}

TEST(KtAppMetrics, TheBarColoursComeFromTheDesktopsColoursGiven)
{
    // Four different values, so that two fields taken for each other would show.
    const KtBarSystemColors desktop{ 0x302010, 0x605040, 0x908070, 0x0C0B0A };
    KtSetBarSystemColors(desktop);
    auto expectDesktop = [] {
        const KtBarMetrics& m = KtAppBarMetrics();
        EXPECT_EQ(m.faceColor, 0x302010u);
        EXPECT_EQ(m.highlightColor, 0x605040u);
        EXPECT_EQ(m.shadowColor, 0x908070u);
        EXPECT_EQ(m.selectionColor, 0x0C0B0Au);
        EXPECT_EQ(m.pressedColor, 0x302010u);
    };
    expectDesktop();
    // Measuring the metrics anew keeps the desktop's colours.
    KtBarsInitMetrics();
    expectDesktop();
    // The bar colours are shared by the process; a default object brings the standard ones back.
    KtSetBarSystemColors(KtBarSystemColors());
    EXPECT_EQ(KtAppBarMetrics().faceColor, 0xF0F0F0u);
}

// The DIB painter recolours to the bars' colours from the moment they are
// made, and follows the desktop's colours when they change.
TEST(KtAppMetrics, ThePainterTakesTheBarColoursWhenTheyAreMade)
{
    // The painter's colours are process-wide too and are saved here, to be put back in the last
    // line.
    const KtBitmap::PaintColours before = KtBitmap::GetPaintColours();
    KtSetSysColor(kSysColorInfoBk, 0x11AA22);
    KtSetSysColor(kSysColorBtnText, 0x010203);
    KtSetBarSystemColors(KtBarSystemColors{0x302010, 0x605040, 0x908070, 0x0C0B0A});
    KtBitmap::PaintColours p = KtBitmap::GetPaintColours();
    EXPECT_EQ(p.barFace, 0x302010u);
    EXPECT_EQ(p.buttonHighlight, 0x605040u);
    EXPECT_EQ(p.buttonShadow, 0x908070u);
    EXPECT_EQ(p.accent1, 0x0C0B0Au);
    EXPECT_EQ(p.accent2, 0x302010u); // the hot colour is the face outside the flat-menu look
    // The tooltip and text colours come from the system colour table set above, not from the bar
    // colours.
    EXPECT_EQ(p.tooltip, 0x11AA22u);
    EXPECT_EQ(p.buttonText, 0x010203u);
    EXPECT_EQ(p.flatBars, KtAppBarMetrics().flatControls);
    KtSetBarSystemColors(KtBarSystemColors());
    EXPECT_EQ(KtBitmap::GetPaintColours().barFace, 0xF0F0F0u);
    KtResetSysColors();
    KtBitmap::SetPaintColours(before);
}

TEST(KtAppMetrics, ColourMixes)
{
    // 0.8 x 200 + 0.2 x 255 = 211; 0.8 x 100 + 0.2 x 255 = 131; 0.8 x 0 + 0.2 x 255 = 51.
    EXPECT_EQ(KtColorAverage(0x0064C8u, 0xFFFFFFu, 0.8), 0x3383D3u);
    // The weight belongs to the first colour: 1.0 gives it unchanged, and 0.0 gives the second.
    EXPECT_EQ(KtColorAverage(0x102030u, 0x000000u, 1.0), 0x102030u);
    EXPECT_EQ(KtColorAverage(0x102030u, 0x000000u, 0.0), 0u);
    // 0.5 x 255 + 0.5 x 0 = 127.5, cut to 127.
    EXPECT_EQ(KtColorAverage(0xFFu, 0u, 0.5), 0x7Fu);
}

TEST(KtAppMetrics, RectanglesAreFittedIntoTheMonitor)
{
    const KtRect monitor{ 0, 0, 1920, 1080 };
    struct Row {
        KtRect in, out;
    };
    const Row rows[] = {
        { { -50, 10, 50, 110 }, { 0, 10, 100, 110 } },        // 50 px left of the monitor
        { { -10, 0, 2500, 500 }, { 0, 0, 1920, 500 } },       // wider than the monitor
        { { 1900, 1000, 2000, 1100 }, { 1820, 980, 1920, 1080 } }, // past the right and bottom
        { { 100, 100, 100, 50 }, { 100, 100, 100, 50 } },     // no positive extent: left
        { { 10, 10, 200, 200 }, { 10, 10, 200, 200 } },       // inside already
    };
    for (const Row& r : rows) {
        // A rectangle is moved before it is cut: the third row goes 80 left and 20 up and stays
        // 100 x 100, while the second, 2510 wide, is cut to 1920.
        const KtRect got = KtFitRectInto(r.in, monitor);
        EXPECT_EQ(got.left, r.out.left);
        EXPECT_EQ(got.top, r.out.top);
        EXPECT_EQ(got.right, r.out.right);
        EXPECT_EQ(got.bottom, r.out.bottom);
    }
}

} // namespace
