// The zoom beneath the editing view: the mapping with its centring, zoom by
// a factor, to a rectangle, to fit the window and back; refused factors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "photo/view/CZoomView.h"
#include "photo/view/tests/ViewFakes.h"

namespace {

// Counts the notifications, so that a test can check how many zoom changes were announced.
struct Zoom : CZoomView {
    int notified = 0;
    void NotifyZoom() override { ++notified; }
};

} // namespace

TEST(ZoomView, ZoomToATenByTenRectangleStopsAtTwelve)
{
    FakeViewWindow window(800, 600);
    Zoom zoom;
    zoom.SetWindow(&window);
    zoom.SetZoomSizes(tagSIZE{4000, 3000});
    ASSERT_EQ(zoom.ZoomToRect(tagRECT{500, 400, 510, 410}), 1);
    // The smaller of 801 / 10 and 601 / 10 is 60.1, above the cap.
    EXPECT_FLOAT_EQ(zoom.GetZoomScale(), 12.0f);
    // 4000 and 3000 times 12: the device size follows the capped zoom, not the 60.1 the rectangle
    // asked for.
    EXPECT_EQ(zoom.GetTotalDevSize().cx, 48000);
    EXPECT_EQ(zoom.GetTotalDevSize().cy, 36000);
    // The rectangle's centre (505, 405) is in the middle of the client.
    tagPOINT centre{505, 405};
    zoom.LogicalToClient(&centre, 1);
    EXPECT_EQ(centre.x, 400);
    EXPECT_EQ(centre.y, 300);

    // A larger rectangle fills the window: 801 / 200 against 601 / 100.
    Zoom other;
    other.SetWindow(&window);
    other.SetZoomSizes(tagSIZE{4000, 3000});
    // Left exceeds right and top exceeds bottom here, yet the rectangle counts as 200 x 100. The
    // width decides, as 801 / 200 = 4.005 is less than 601 / 100 = 6.01.
    ASSERT_EQ(other.ZoomToRect(tagRECT{1200, 1100, 1000, 1000}), 1); // either way round
    EXPECT_FLOAT_EQ(other.GetZoomScale(), 801.0f / 200.0f);
}

TEST(ZoomView, ARectangleBelowTenDevicePixelsZoomsInByATenth)
{
    FakeViewWindow window(800, 600);
    Zoom zoom;
    zoom.SetWindow(&window);
    zoom.SetZoomSizes(tagSIZE{4000, 3000});
    // 9 x 5 at zoom 1 has both sides below ten device pixels. Fitting it would ask for 801 / 9 =
    // 89 and end at the cap of 12; a single step of 1.1 is expected instead.
    ASSERT_EQ(zoom.ZoomToRect(tagRECT{100, 100, 109, 105}), 1);
    EXPECT_FLOAT_EQ(zoom.GetZoomScale(), 1.1f);
}

TEST(ZoomView, APageOfThousandByFiveHundredFitsEightHundredSquare)
{
    FakeViewWindow window(800, 800);
    Zoom zoom;
    zoom.SetWindow(&window);
    zoom.SetZoomSizes(tagSIZE{1000, 500});
    ASSERT_EQ(zoom.ZoomFitPage(), 1);
    // Fitted to 800 x 400 (zoom 0.8), then 3 % smaller.
    EXPECT_NEAR(zoom.GetZoomScale(), 0.8 / 1.03, 1e-5);
    const tagSIZE dev = zoom.GetTotalDevSize();
    // The zoom is about 0.7767, so the sides 776.7 and 388.3 are cut to 776 and 388, not rounded.
    EXPECT_EQ(dev.cx, static_cast<int>(1000 * (0.8f / 1.03f)));
    EXPECT_EQ(dev.cy, static_cast<int>(500 * (0.8f / 1.03f)));
    // Centred by the centring rule: the page's corner and far corner sit
    // at equal distances from the client's edges.
    const CZoomMapping dc = zoom.ScreenMapping();
    // With 776 x 388 in a client of 800 x 800 the margins are 206 above and 12 at the left.
    EXPECT_EQ(dc.viewportOrg.y, (800 - dev.cy) / 2);
    EXPECT_EQ(dc.viewportOrg.x, (800 - dev.cx) / 2);
    // An exact fit of 800 x 400 would leave a margin of 200, so anything above it shows that the 3
    // % was taken off.
    EXPECT_GT(dc.viewportOrg.y, 200);
}

TEST(ZoomView, TenStepsInAndTenOutComeBackToOne)
{
    FakeViewWindow window(800, 600);
    Zoom zoom;
    zoom.SetWindow(&window);
    zoom.SetZoomSizes(tagSIZE{640, 480});
    double expected = 1;
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(zoom.ZoomBy(nullptr, 1.1f), 1);
        expected *= 1.1;
        // The device size follows the zoom by truncation.
        EXPECT_EQ(zoom.GetTotalDevSize().cx, static_cast<int>(std::trunc(640.0 * double(zoom.GetZoomScale()))));
        // Truncation can lose almost a whole pixel, hence the tolerance of 1 against the
        // untruncated product.
        EXPECT_NEAR(zoom.GetTotalDevSize().cx, 640 * expected, 1.0);
    }
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(zoom.ZoomOutBy(nullptr, 1.1f), 1);
    // The steps round in float, so the way back ends near 1 and not necessarily on it.
    EXPECT_NEAR(zoom.GetZoomScale(), 1.0f, 1e-5f);
    // One notification comes from the set-up and one from each of the twenty steps.
    EXPECT_EQ(zoom.notified, 1 + 20);
}

TEST(ZoomView, RefusedFactorsLeaveTheZoomAsItWas)
{
    FakeViewWindow window(800, 600);
    Zoom zoom;
    zoom.SetWindow(&window);
    zoom.SetZoomSizes(tagSIZE{4000, 3000});
    // Starting from 2 lets the test tell a refused factor from one that put the zoom back to 1.
    ASSERT_EQ(zoom.ZoomBy(nullptr, 2.0f), 1);
    const tagSIZE before = zoom.GetTotalDevSize();
    const tagPOINT scroll = window.m_scroll;
    const float bad[] = {0.0f,
                         -1.0f,
                         std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         1e9f,   // 8 × 10^12 device pixels
                         1e-9f}; // below one device pixel
    for (float f : bad) {
        SCOPED_TRACE(f);
        EXPECT_EQ(zoom.ZoomBy(nullptr, f), 0);
        // Zooming out by a tiny factor enlarges, so the two extreme factors change places to stay
        // out of range in the same direction. The other values are refused either way and go in as
        // they are.
        EXPECT_EQ(zoom.ZoomOutBy(nullptr, f == 1e9f ? 1e-9f : f == 1e-9f ? 1e9f : f), 0);
        EXPECT_FLOAT_EQ(zoom.GetZoomScale(), 2.0f);
        EXPECT_EQ(zoom.GetTotalDevSize().cx, before.cx);
        EXPECT_EQ(zoom.GetTotalDevSize().cy, before.cy);
        EXPECT_EQ(window.m_scroll.x, scroll.x);
    }
}

TEST(ZoomView, ASmallPageIsCentredAndMapsBothWays)
{
    FakeViewWindow window(800, 600);
    Zoom zoom;
    zoom.SetWindow(&window);
    zoom.SetZoomSizes(tagSIZE{640, 480});
    tagPOINT p{0, 0};
    zoom.LogicalToClient(&p, 1);
    // The page is smaller than the client, so the margins are (800 - 640) / 2 = 80 and (600 - 480)
    // / 2 = 60.
    EXPECT_EQ(p.x, 80);
    EXPECT_EQ(p.y, 60);
    // A large page scrolls: the origin is minus the scroll position.
    Zoom big;
    big.SetWindow(&window);
    big.SetZoomSizes(tagSIZE{2000, 1500});
    // Both views share the window, whose total is now the larger page's 2000 x 1500. The position
    // limits are therefore 1200 and 900, and (300, 200) is kept unclamped.
    window.SetScrollPosition(tagPOINT{300, 200});
    ASSERT_EQ(big.ZoomBy(nullptr, 2.0f), 1);
    // The client centre stays on the page point it showed: (700, 500).
    tagPOINT centre{400, 300};
    big.ClientToLogical(&centre, 1);
    EXPECT_EQ(centre.x, 700);
    EXPECT_EQ(centre.y, 500);
    // Page point 700 lies at device 1400 at zoom 2; less half the client, 400, that is 1000.
    // Vertically 500 x 2 - 300 = 700.
    EXPECT_EQ(window.m_scroll.x, 1000);
    EXPECT_EQ(window.m_scroll.y, 700);
}

TEST(ZoomView, ResetComesBackToOneCentred)
{
    FakeViewWindow window(800, 600);
    Zoom zoom;
    zoom.SetWindow(&window);
    zoom.SetZoomSizes(tagSIZE{640, 480});
    ASSERT_EQ(zoom.ZoomBy(nullptr, 3.0f), 1);
    ASSERT_EQ(zoom.ResetZoom(), 1);
    // Compared exactly: a reset has to land on 1 itself, not near it.
    EXPECT_EQ(zoom.GetZoomScale(), 1.0f);
    EXPECT_EQ(zoom.GetTotalDevSize().cx, 640);
    EXPECT_EQ(zoom.ScreenMapping().viewportOrg.x, 80);
}

TEST(ZoomView, AspectFitPutsThePageAtTheBottomOrTheRight)
{
    struct Case {
        const char* name;
        tagSIZE page, target, fitted;
        tagPOINT origin;
    };
    // Each row gives page, target, fitted size and origin. The origin is the target less the
    // fitted size: 800 - 400 = 400 in the first row, and 0 - 400 = -400 where the target has no
    // height.
    const Case cases[] = {
        {"taller target", {1000, 500}, {800, 800}, {800, 400}, {0, 400}},
        {"wider target", {500, 1000}, {800, 800}, {400, 800}, {400, 0}},
        {"same aspect", {400, 300}, {800, 600}, {800, 600}, {0, 0}},
        // A zero height counts as aspect 1: nothing is divided by zero.
        {"no target height", {1000, 500}, {800, 0}, {800, 400}, {0, -400}},
        {"no page height", {1000, 0}, {800, 600}, {600, 600}, {200, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Zoom zoom;
        zoom.SetZoomSizes(c.page);
        tagSIZE target = c.target;
        // Starts at a value no row expects, so an origin left unwritten fails the test. No window
        // is set, as the fit needs only the page size.
        tagPOINT origin{-1, -1};
        zoom.FitAspect(target, origin);
        EXPECT_EQ(target.cx, c.fitted.cx);
        EXPECT_EQ(target.cy, c.fitted.cy);
        EXPECT_EQ(origin.x, c.origin.x);
        EXPECT_EQ(origin.y, c.origin.y);
    }
}

TEST(ZoomView, AnEmptyTotalSizeIsRepairedToTheBlankPage)
{
    Zoom zoom;
    CZoomMapping dc;
    zoom.OnPrepareDC(dc);
    EXPECT_EQ(dc.windowExt.cx, 640);
    EXPECT_EQ(dc.windowExt.cy, 480);
    // The repaired size is stored in the view as well, not just handed to the mapping.
    EXPECT_EQ(zoom.GetTotalSize().cx, 640);
}

TEST(ZoomView, TheZoomToolClicksInAndOutAboutThePoint)
{
    FakeViewWindow window(800, 600);
    Zoom zoom;
    zoom.SetWindow(&window);
    zoom.SetZoomSizes(tagSIZE{4000, 3000});
    zoom.OnZoomClick(0, tagPOINT{100, 100});
    EXPECT_EQ(zoom.GetZoomScale(), 1.0f); // mode 0: nothing
    // Mode 1 zooms in by 1.1 at a click and mode 2 zooms out by the same, so the pair ends close
    // to where it began.
    zoom.SetZoomMode(1);
    zoom.OnZoomClick(0, tagPOINT{100, 100});
    EXPECT_FLOAT_EQ(zoom.GetZoomScale(), 1.1f);
    zoom.SetZoomMode(2);
    zoom.OnZoomClick(0, tagPOINT{100, 100});
    EXPECT_NEAR(zoom.GetZoomScale(), 1.0f, 1e-6f);
}
