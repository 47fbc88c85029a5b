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
    for (int id : { INT_MIN, -1, 0, 1, 5, 7, 20, 22, 53, 70000, INT_MAX }) {
        SCOPED_TRACE(id);
        EXPECT_EQ(KtFindCursorShape(id), nullptr);
        EXPECT_TRUE(KtCursorPicture(id).IsEmpty());
        EXPECT_EQ(Kt_GetCursor(id), nullptr);
    }
    EXPECT_TRUE(ui.pictures.empty());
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
