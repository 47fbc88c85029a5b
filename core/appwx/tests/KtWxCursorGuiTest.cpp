// The core's cursors as wx cursors on a window of the display, and the
// user's actions the bridge ends when the loop goes idle (run under
// xvfb-run -a).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/cursor.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <cstdlib>

#include "core/app/KtCursors.h"
#include "core/appwx/KtAppWx.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTestActions.h"
#include "tests/support/platform/PfWxTestEnvironment.h"

namespace {

struct ForeignCursor : PfCursor {};

const testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("kt2_appwx_gui_tests"));

class KtWxCursorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(wxTheApp, nullptr);
        m_before = PfSetUi(&m_ui);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Cursors", wxDefaultPosition, wxSize(200, 150));
        m_frame->Show();
        wxTheApp->Yield();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        wxTheApp->Yield();
        PfSetUi(m_before);
    }
    PfWindow* Window() const { return reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(m_frame)); }

    KtWxUi m_ui;
    PfUi* m_before = nullptr;
    wxFrame* m_frame = nullptr;
};

TEST_F(KtWxCursorTest, EachCursorOfTheLibraryIsAWxCursorWithItsHotSpot)
{
    struct Row {
        int id;
        int hotX, hotY;
    };
    // The hot spots: the centre of the cross hair, the tip of the help arrow.
    for (const Row& row : { Row{ 21, 15, 15 }, Row{ 6, 0, 0 } }) {
        SCOPED_TRACE(row.id);
        // The image the cursor is made of: the picture's pixels, its
        // transparency as alpha, the hot spot as the image's options.
        const PfImage picture = KtCursorPicture(row.id);
        const wxImage image = KtWxCursorImage(picture, row.hotX, row.hotY);
        ASSERT_TRUE(image.IsOk());
        ASSERT_TRUE(image.HasAlpha());
        EXPECT_EQ(image.GetWidth(), 32);
        EXPECT_EQ(image.GetHeight(), 32);
        EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X), row.hotX);
        EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y), row.hotY);
        int differing = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const PfRgba p = picture.Pixel(x, y);
                differing += image.GetAlpha(x, y) != p.a
                    || (p.a != 0 && (image.GetRed(x, y) != p.r || image.GetGreen(x, y) != p.g
                                        || image.GetBlue(x, y) != p.b));
            }
        EXPECT_EQ(differing, 0);
        // The hot spot pixel is black and opaque in the image too.
        EXPECT_EQ(image.GetAlpha(row.hotX, row.hotY), 255);
        EXPECT_EQ(image.GetRed(row.hotX, row.hotY), 0);

        std::unique_ptr<PfCursor> cursor = Kt_GetCursor(row.id);
        ASSERT_NE(cursor, nullptr);
        const wxCursor* wx = KtWxCursorOf(cursor.get());
        ASSERT_NE(wx, nullptr);
        ASSERT_TRUE(wx->IsOk());

        // Set on the window, and back to the window's default.
        m_ui.SetWindowCursor(Window(), cursor.get());
        wxTheApp->Yield();
        ASSERT_TRUE(m_frame->GetCursor().IsOk());
        EXPECT_TRUE(m_frame->GetCursor().IsSameAs(*wx));
        m_ui.SetWindowCursor(Window(), nullptr);
        EXPECT_FALSE(m_frame->GetCursor().IsOk());
    }
}

TEST_F(KtWxCursorTest, PicturesTheLayerCannotUseMakeNoCursor)
{
    EXPECT_EQ(m_ui.CreateCursor(PfImage(), 0, 0), nullptr);
    const PfImage picture = KtCursorPicture(kCursorCross);
    for (const auto& [x, y] : { std::pair{ -1, 0 }, std::pair{ 0, -1 }, std::pair{ 32, 0 }, std::pair{ 0, 32 } }) {
        EXPECT_FALSE(KtWxCursorImage(picture, x, y).IsOk()) << x << "," << y;
        EXPECT_EQ(m_ui.CreateCursor(picture, x, y), nullptr) << x << "," << y;
    }
    EXPECT_NE(m_ui.CreateCursor(picture, 31, 31), nullptr);
    // A cursor another layer made is none of ours: the window keeps its default.
    ForeignCursor foreign;
    EXPECT_EQ(KtWxCursorOf(&foreign), nullptr);
    EXPECT_EQ(KtWxCursorOf(nullptr), nullptr);
    m_ui.SetWindowCursor(Window(), &foreign);
    EXPECT_FALSE(m_frame->GetCursor().IsOk());
    m_ui.SetWindowCursor(nullptr, nullptr); // no window: nothing happens
}

TEST_F(KtWxCursorTest, ThePicturesAsTheyAreShown)
{
    // Both cursors, four times their size, on a grey and a dark ground, for
    // a look (KT_CURSOR_SHOT names the file).
    wxImage sheet(4 * 32 * 2, 4 * 32 * 2);
    for (int y = 0; y < sheet.GetHeight(); ++y)
        for (int x = 0; x < sheet.GetWidth(); ++x) {
            const unsigned char ground = y < 128 ? 160 : 40;
            sheet.SetRGB(x, y, ground, ground, ground);
        }
    int painted = 0;
    for (int band = 0; band < 2; ++band)
        for (int n = 0; n < 2; ++n) {
            const PfImage picture = KtCursorPicture(n == 0 ? kCursorCross : kCursorHelp);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const PfRgba p = picture.Pixel(x, y);
                    if (p.a == 0)
                        continue;
                    ++painted;
                    for (int k = 0; k < 16; ++k)
                        sheet.SetRGB(n * 128 + x * 4 + k % 4, band * 128 + y * 4 + k / 4, p.r, p.g, p.b);
                }
        }
    EXPECT_GT(painted, 0);
    if (const char* shot = std::getenv("KT_CURSOR_SHOT")) {
        EXPECT_TRUE(sheet.SaveFile(shot, wxBITMAP_TYPE_PNG));
    }
}

// What the user does is one action until the program's loop has handled it
// and waits for more; a yield in the middle of it (pumped events, progress)
// goes idle without ending it.
TEST_F(KtWxCursorTest, TheLoopGoingIdleEndsTheUserActionAYieldDoesNot)
{
    m_ui.SetFrame(m_frame);
    const PfWxActionCounts counts = PfWxRunOneAction([] { wxTheApp->Yield(true); });
    m_ui.SetFrame(nullptr);
    EXPECT_EQ(counts.afterYield, counts.inAction);
    EXPECT_GT(counts.afterWait, counts.afterYield);
}

} // namespace

TEST_F(KtWxCursorTest, TheWaitCursorShowsForTheLongestWaitAndAnExtraEndIsIgnored)
{
    EXPECT_FALSE(wxIsBusy());
    {
        PfWaitCursor outer;
        EXPECT_TRUE(wxIsBusy());
        {
            PfWaitCursor inner;
            EXPECT_TRUE(wxIsBusy());
        }
        EXPECT_TRUE(wxIsBusy());
    }
    EXPECT_FALSE(wxIsBusy());
    // An end without its start (a caller's stray reset) takes no other
    // wait's cursor away.
    m_ui.SetWaitCursor(false);
    PfWaitCursor wait;
    EXPECT_TRUE(wxIsBusy());
}
