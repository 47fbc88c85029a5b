// The core's cursor library and the second start-up routine's cursor and
// product texts.
#include "core/app/KtCursors.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "base/lexifile/Lexifile.h"
#include "core/app/KtApp.h"
#include "core/app/KtProductTexts.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

constexpr PfRgba kBlack = PfRgba::Opaque(0, 0, 0);
constexpr PfRgba kWhite = PfRgba::Opaque(255, 255, 255);

// A cursor of the recording bridge that counts its own end.
struct FakeCursor : PfCursor {
    explicit FakeCursor(int& ended) : m_ended(ended) {}
    ~FakeCursor() override { ++m_ended; }
    int& m_ended;
};

// The bridge that makes cursors and remembers what it was given.
struct CursorUi : PfTestUi {
    std::unique_ptr<PfCursor> CreateCursor(const PfImage& picture, int hotX, int hotY) override
    {
        pictures.push_back(picture);
        hotSpots.emplace_back(hotX, hotY);
        return std::make_unique<FakeCursor>(ended);
    }
    std::vector<PfImage> pictures;
    std::vector<std::pair<int, int>> hotSpots;
    int ended = 0;
};

int BlackIn(const PfImage& picture, int x0, int y0, int dx, int dy)
{
    int n = 0;
    for (int x = x0, y = y0; x < picture.Width() && y < picture.Height(); x += dx, y += dy)
        n += picture.Pixel(x, y) == kBlack;
    return n;
}

TEST(KtCursors, TheLibraryHoldsTheCursorsTheCoreAsksFor)
{
    // 6: the help cursor of the context-help command; 21: the core's own.
    EXPECT_EQ(KtCursorIds(), (std::vector<int>{ 6, 21 }));
    for (int id : KtCursorIds()) {
        SCOPED_TRACE(id);
        const KtCursorShape* shape = KtFindCursorShape(id);
        ASSERT_NE(shape, nullptr);
        for (int y = 0; y < kCursorSize; ++y) {
            ASSERT_EQ(std::strlen(shape->rows[y]), size_t(kCursorSize)) << "row " << y;
            EXPECT_EQ(std::strspn(shape->rows[y], ".Xo"), size_t(kCursorSize)) << "row " << y;
        }
        const PfImage picture = KtCursorPicture(id);
        EXPECT_EQ(picture.Width(), 32);
        EXPECT_EQ(picture.Height(), 32);
        // The hot spot is on a black pixel, and every pixel is black, white
        // or fully transparent.
        EXPECT_EQ(picture.Pixel(shape->hotX, shape->hotY), kBlack);
        for (const PfRgba& p : picture.Pixels())
            EXPECT_TRUE(p == kBlack || p == kWhite || p.a == 0);
    }
}

TEST(KtCursors, HotSpotsAreWhereThePicturesPoint)
{
    // The cross hair: where its longest row and its longest column meet.
    const PfImage cross = KtCursorPicture(kCursorCross);
    int bestRow = -1, bestColumn = -1, rowCount = -1, columnCount = -1;
    for (int i = 0; i < kCursorSize; ++i) {
        if (BlackIn(cross, 0, i, 1, 0) > rowCount) {
            rowCount = BlackIn(cross, 0, i, 1, 0);
            bestRow = i;
        }
        if (BlackIn(cross, i, 0, 0, 1) > columnCount) {
            columnCount = BlackIn(cross, i, 0, 0, 1);
            bestColumn = i;
        }
    }
    EXPECT_EQ(KtFindCursorShape(kCursorCross)->hotX, bestColumn);
    EXPECT_EQ(KtFindCursorShape(kCursorCross)->hotY, bestRow);
    EXPECT_EQ(bestRow, 15);
    EXPECT_EQ(bestColumn, 15);
    // Symmetric about the hot spot, so it is the centre of the cross.
    for (int d = 1; d <= 15; ++d) {
        EXPECT_EQ(cross.Pixel(15 - d, 15), cross.Pixel(15 + d, 15)) << d;
        EXPECT_EQ(cross.Pixel(15, 15 - d), cross.Pixel(15, 15 + d)) << d;
    }

    // The help arrow points up and left: its tip is the first painted pixel
    // of the picture, and nothing is painted left of or above it.
    const PfImage help = KtCursorPicture(kCursorHelp);
    int tipX = -1, tipY = -1;
    for (int y = 0; y < kCursorSize && tipY < 0; ++y)
        for (int x = 0; x < kCursorSize; ++x)
            if (help.Pixel(x, y).a != 0) {
                tipX = x;
                tipY = y;
                break;
            }
    EXPECT_EQ(KtFindCursorShape(kCursorHelp)->hotX, tipX);
    EXPECT_EQ(KtFindCursorShape(kCursorHelp)->hotY, tipY);
    EXPECT_EQ(tipX, 0);
    EXPECT_EQ(tipY, 0);
}

TEST(KtCursors, OtherIdsHaveNoCursor)
{
    CursorUi ui;
    // The system's cursors (1, 2), ids past the table and between its
    // snap forms and glyphs, and glyphs of keys without a letter.
    for (int id : { INT_MIN, -1, 1, 2, 54, 99, 100, 101, 104, 106, 400 + 36, 536, 70000, INT_MAX }) {
        SCOPED_TRACE(id);
        EXPECT_EQ(KtFindCursorShape(id), nullptr);
        EXPECT_TRUE(KtCursorPicture(id).IsEmpty());
        EXPECT_EQ(Kt_GetCursor(id), nullptr);
        KtCursorMasks masks;
        EXPECT_FALSE(Kt_GetCursorData(id, masks));
    }
    EXPECT_TRUE(ui.pictures.empty());
}

// Whether pixel (x, y) of masks is transparent.
bool Clear(const KtCursorMasks& m, int x, int y)
{
    const int byte = y * 4 + x / 8;
    const uint8_t bit = uint8_t(0x80 >> (x % 8));
    return (m.andMask[byte] & bit) && !(m.xorMask[byte] & bit);
}

TEST(KtCursors, EveryCommandCursorAndItsSnapFormsAreMasks)
{
    // The command cursors that are not the system's, and the snap forms of
    // those that snap (5, 14 to 19, 22 to 25) for the snap cursor types 1,
    // 2, 3 and 6.
    std::vector<int> ids = {0};
    for (int id = 3; id < 54; ++id)
        ids.push_back(id);
    for (int base : {5, 14, 15, 16, 17, 18, 19, 22, 23, 24, 25})
        for (int type : {1, 2, 3, 6})
            ids.push_back(base + 100 * type);
    for (int id : ids) {
        SCOPED_TRACE(id);
        KtCursorMasks masks;
        ASSERT_TRUE(Kt_GetCursorData(id, masks));
        // Something shows, the hot spot is inside, and the corner the glyphs
        // take (pixels 16 to 31 of rows 21 to 31, but the cross hair's
        // outline in column 16) is free.
        int shown = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                shown += !Clear(masks, x, y);
        EXPECT_GT(shown, 20);
        EXPECT_TRUE(masks.hotX >= 0 && masks.hotX < 32 && masks.hotY >= 0 && masks.hotY < 32);
        for (int y = 21; y < 32; ++y)
            for (int x = 17; x < 32; ++x)
                EXPECT_TRUE(Clear(masks, x, y)) << x << "," << y;
    }
    // Snap cursors without a snap form: 3 does not snap.
    KtCursorMasks none;
    EXPECT_FALSE(Kt_GetCursorData(3 + 200, none));
}

TEST(KtCursors, GlyphsSitInTheirOwnByteOfRows21To31)
{
    // Snap glyphs (400 + p) in pixels 16 to 23, lock glyphs (500 + p) in 24
    // to 31: everything else transparent, something inked in their byte.
    for (int p : {0, 4, 12, 14, 20, 23, 25, 28}) {
        for (int base : {400, 500}) {
            SCOPED_TRACE(base + p);
            KtCursorMasks masks;
            ASSERT_TRUE(Kt_GetCursorData(base + p, masks));
            const int first = base == 400 ? 16 : 24;
            int black = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const bool inside = y >= 21 && y <= 31 && x >= first && x < first + 8;
                    if (!inside) {
                        EXPECT_TRUE(Clear(masks, x, y)) << x << "," << y;
                    }
                    const int byte = y * 4 + x / 8;
                    const uint8_t bit = uint8_t(0x80 >> (x % 8));
                    black += inside && !(masks.andMask[byte] & bit) && !(masks.xorMask[byte] & bit);
                }
            EXPECT_GE(black, 7); // a letter's strokes
        }
    }
    // Two letters differ.
    KtCursorMasks e, m;
    ASSERT_TRUE(Kt_GetCursorData(404, e));
    ASSERT_TRUE(Kt_GetCursorData(412, m));
    EXPECT_NE(std::memcmp(e.xorMask, m.xorMask, 128), 0); // the letters are the black of the plate
}

TEST(KtCursors, MasksBecomeTransparentBlackAndWhitePixels)
{
    // A hand-made mask: row 0 pixel 0 black (AND 0, XOR 0), pixel 1 white
    // (AND 0, XOR 1), pixel 2 inverting (AND 1, XOR 1, shown black), the
    // rest transparent (AND 1, XOR 0).
    KtCursorMasks masks;
    std::memset(masks.andMask, 0xFF, sizeof masks.andMask);
    masks.andMask[0] = 0x3F;  // 0011 1111: pixels 0 and 1 drawn
    masks.xorMask[0] = 0x60;  // 0110 0000: pixels 1 and 2 set
    const PfImage picture = KtCursorMaskPicture(masks);
    EXPECT_EQ(picture.Pixel(0, 0), kBlack);
    EXPECT_EQ(picture.Pixel(1, 0), kWhite);
    EXPECT_EQ(picture.Pixel(2, 0), kBlack);
    EXPECT_EQ(picture.Pixel(3, 0).a, 0);
    EXPECT_EQ(picture.Pixel(31, 31).a, 0);
}

TEST(KtCursors, TheHiddenCursorIsTransparent)
{
    CursorUi ui;
    ASSERT_NE(Kt_GetHiddenCursor(), nullptr);
    ASSERT_EQ(ui.pictures.size(), 1u);
    for (const PfRgba& p : ui.pictures[0].Pixels())
        EXPECT_EQ(p.a, 0);
}

TEST(KtCursors, TheWindowLayerMakesTheCursor)
{
    {
        // Without a window layer that makes cursors there is none.
        PfTestUi plain;
        EXPECT_EQ(Kt_GetCursor(kCursorCross), nullptr);
    }
    CursorUi ui;
    std::unique_ptr<PfCursor> cursor = Kt_GetCursor(kCursorCross);
    ASSERT_NE(cursor, nullptr);
    ASSERT_EQ(ui.pictures.size(), 1u);
    EXPECT_EQ(ui.pictures[0], KtCursorPicture(kCursorCross));
    EXPECT_EQ(ui.hotSpots[0], std::make_pair(15, 15));
    ASSERT_NE(Kt_GetCursor(kCursorHelp), nullptr); // owned by the caller: ended at once
    EXPECT_EQ(ui.hotSpots[1], std::make_pair(0, 0));
    EXPECT_EQ(ui.ended, 1);
    cursor.reset();
    EXPECT_EQ(ui.ended, 2);
}

// An application whose own string table gives the release and product texts.
class TextsApp : public KtApp {
public:
    bool LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module) override
    {
        const char* text = id == 8559 ? "Released 2026-11-30" : id == 30766 ? "Vozuruz" : nullptr;
        if (!text)
            return KtApp::LoadStringA(id, buffer, size, module);
        std::snprintf(buffer, size, "%s", text);
        return true;
    }
    using KtApp::LoadStringA;
};

class KtAppSecondStartTest : public KtUtilTest {
protected:
    void TearDown() override
    {
        KtSetProductTexts(KtProductTexts());
        KtUtilTest::TearDown();
    }
};

TEST_F(KtAppSecondStartTest, TheCoreHoldsCursor21AndHandsOutEachCursorOnce)
{
    CursorUi ui;
    {
        KtApp app;
        EXPECT_EQ(app.GlobalCursor(), nullptr);
        app.InitApplication2();
        ASSERT_NE(app.GlobalCursor(), nullptr);
        ASSERT_EQ(ui.hotSpots.size(), 1u);
        EXPECT_EQ(ui.pictures[0], KtCursorPicture(21));
        // The same cursor for the same id; another id makes its own.
        EXPECT_EQ(app.GetCursor(21), app.GlobalCursor());
        PfCursor* help = app.GetCursor(6);
        ASSERT_NE(help, nullptr);
        EXPECT_NE(help, app.GlobalCursor());
        EXPECT_EQ(app.GetCursor(6), help);
        EXPECT_EQ(app.GetCursor(-1), nullptr);
        EXPECT_EQ(ui.pictures.size(), 2u);
        EXPECT_EQ(ui.ended, 0);
        // The end of the application lets them go, once.
        app.ExitInstance();
        EXPECT_EQ(ui.ended, 2);
        EXPECT_EQ(app.GlobalCursor(), nullptr);
        app.GetCursor(6);
    }
    EXPECT_EQ(ui.ended, 3);
}

TEST_F(KtAppSecondStartTest, ProductTextsAreSetForTheFileWriters)
{
    // Before the start only the fixed texts are there.
    KtSetProductTexts(KtProductTexts());
    EXPECT_EQ(KtGetProductTexts().floatType, "DOUBLE");
    EXPECT_EQ(KtGetProductTexts().releaseDate, "");
    {
        KtApp app;
        app.m_company = "Halvern";
        app.InitApplication2();
        const KtProductTexts& texts = KtGetProductTexts();
        EXPECT_EQ(texts.floatType, "DOUBLE");
        EXPECT_EQ(texts.integerType, "SHORT");
        EXPECT_EQ(texts.processor, "I386");
        EXPECT_EQ(texts.platform, "XP");
        EXPECT_EQ(texts.platformVersion, "XP");
        // The core's own texts: the string library's.
        EXPECT_EQ(texts.releaseDate, Kt_LoadString(nullptr, 8559));
        EXPECT_EQ(texts.releaseDate, "Version 18.2");
        EXPECT_EQ(texts.productName, Kt_LoadString(nullptr, 30766));
        EXPECT_EQ(texts.notice, "(c) Halvern. All rights reserved.");
    }
    {
        // A derived application's own table answers through the application.
        TextsApp app;
        app.m_company = "Maker";
        app.InitApplication2();
        EXPECT_EQ(KtGetProductTexts().releaseDate, "Released 2026-11-30");
        EXPECT_EQ(KtGetProductTexts().productName, "Vozuruz");
        EXPECT_EQ(KtGetProductTexts().notice, "(c) Maker. All rights reserved.");
    }
}

} // namespace
