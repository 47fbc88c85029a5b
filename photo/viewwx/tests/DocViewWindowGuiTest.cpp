// The editing view's window shows its page as the page renders, scaled by
// the zoom: at 100 %, 25 % and 400 % the window's picture matches the page
// rendering scaled alike, also after the wheel has scrolled it; a figure
// laid over the page goes without a trace.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>

#include "photo/view/CDocView.h"
#include "photo/viewwx/CDocViewWindow.h"
#include "photo/viewwx/tests/PageMatch.h"
#include "photo/viewwx/tests/ViewWindowGuiFixture.h"
#include "platform/PfGraphics.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

const char* const kTitle = "Pictavo View Window";
constexpr int kClientWidth = 900, kClientHeight = 700;
constexpr int kPageWidth = 1600, kPageHeight = 1200;
constexpr int kTolerance = 8;
constexpr double kMatching = 0.99;

// A photograph-like page: smooth gradients with hard-edged shapes on them.
std::unique_ptr<PfBitmap> Photo()
{
    std::unique_ptr<PfBitmap> b = PfBitmap::Create(kPageWidth, kPageHeight, PfPixelFormat::Rgb24);
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x) {
            const int band = ((x / 40) + (y / 40)) % 2 ? 30 : 0;
            b->SetPixel(x, y, PfColor::Rgb(static_cast<std::uint8_t>(60 + x * 150 / kPageWidth),
                                           static_cast<std::uint8_t>(110 + band),
                                           static_cast<std::uint8_t>(200 - y * 150 / kPageHeight)));
        }
    return b;
}

// A catalogue-like picture: a coloured disc on white, which is keyed out.
CLumoraImage* Plant(const tagRECT& r, PfColor colour)
{
    auto* c = new CLumoraImage(r);
    c->SetOutlined(false);
    c->m_nKind = 4;
    c->m_bObjectPicture = 1;
    const int w = r.right - r.left, h = r.bottom - r.top;
    std::unique_ptr<PfBitmap> picture = PfBitmap::Create(w, h, PfPixelFormat::Rgb24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
            picture->SetPixel(x, y, dx * dx + dy * dy < 0.8 ? colour : PfColor::Rgb(255, 255, 255));
        }
    c->SetPicture(std::move(picture));
    return c;
}

class DocViewWindowTest : public ViewWindowGuiTest {
protected:
    void SetUp() override
    {
        ViewWindowGuiTest::SetUp();
        if (HasFatalFailure())
            return;
        frame = new wxFrame(nullptr, wxID_ANY, kTitle, wxPoint(20, 20), wxDefaultSize);
        window = new pictavo::CDocViewWindow(frame, &view, wxID_ANY, wxDefaultPosition,
                                             wxSize(kClientWidth, kClientHeight));
        frame->SetClientSize(kClientWidth, kClientHeight);
        const std::unique_ptr<PfBitmap> photo = Photo();
        view.SetBackgroundPicture(photo.get());
        doc.AddComponent(Plant(tagRECT{300, 250, 600, 650}, PfColor::Rgb(30, 150, 40)));
        doc.AddComponent(Plant(tagRECT{900, 500, 1150, 800}, PfColor::Rgb(200, 60, 30)));
        doc.UpdatePageSize();
        view.ResetZoom();
        page = view.RenderPage(0, tagPOINT{kLumoraUnset, kLumoraUnset}, tagPOINT{kLumoraUnset, kLumoraUnset}, false,
                               false);
        ASSERT_NE(page, nullptr);
        ShowFrame(kTitle, window);
    }

    // Where the window's client corner lies in the top-level X window.
    wxPoint ClientInTop() const
    {
        const PfXRect r = input.Geometry(top);
        const wxPoint at = window->GetScreenPosition();
        return wxPoint(at.x - r.x, at.y - r.y);
    }

    // The window's picture against the page scaled by the view's mapping.
    PageMatchResult Shown(const std::string& keep)
    {
        window->Refresh(false);
        window->Update();
        EXPECT_TRUE(input.Sync(top)) << input.Error();
        input.KeepScreenshot(top, keep);
        const PfImage shot = input.Capture(top);
        const wxPoint corner = ClientInTop();
        const wxSize client = window->GetClientSize();
        return MatchPage(shot, corner.x, corner.y, tagSIZE{client.x, client.y}, *page, view.ScreenMapping(),
                         kTolerance);
    }

    // The zoom is the view's state the window starts from: no key, wheel or
    // menu of the editor zooms yet.
    void ZoomTo(float zoom, const tagPOINT* about = nullptr)
    {
        ASSERT_EQ(view.ResetZoom(), 1);
        if (zoom != 1.0f) {
            ASSERT_EQ(view.ZoomBy(about, zoom), 1);
        }
    }

    CLumoraEngineDoc doc;
    CDocView view{&doc};
    pictavo::CDocViewWindow* window = nullptr;
    std::unique_ptr<PfBitmap> page;
};

} // namespace

TEST_F(DocViewWindowTest, ThePageShowsAsItRendersAtEachZoom)
{
    struct Case {
        float zoom;
        tagPOINT about; // x unset: the window's centre
        const char* shot;
        std::int64_t least; // page pixels on screen at least
    };
    const Case cases[] = {
        {1.0f, {kLumoraUnset, 0}, "pictavo-view-100.png", std::int64_t{kClientWidth - 30} * (kClientHeight - 30)},
        {0.25f, {kLumoraUnset, 0}, "pictavo-view-25.png", std::int64_t{kPageWidth / 4 - 2} * (kPageHeight / 4 - 2)},
        // About the green plant's right edge, so its outline is on screen.
        {4.0f, {584, 450}, "pictavo-view-400.png", std::int64_t{kClientWidth - 30} * (kClientHeight - 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        ZoomTo(c.zoom, c.about.x == kLumoraUnset ? nullptr : &c.about);
        EXPECT_FLOAT_EQ(view.GetZoomScale(), c.zoom);
        const PageMatchResult r = Shown(c.shot);
        EXPECT_GE(r.compared, c.least);
        EXPECT_GE(r.Fraction(), kMatching) << r.within << " of " << r.compared;
    }
    // At 25 % the whole page sits centred in the window, on the workspace;
    // at 400 % the point zoomed about is in the window's middle.
    ZoomTo(0.25f);
    const CZoomMapping dc = view.ScreenMapping();
    EXPECT_EQ(dc.viewportOrg.x, (kClientWidth - kPageWidth / 4) / 2);
    EXPECT_EQ(dc.viewportOrg.y, (kClientHeight - kPageHeight / 4) / 2);
    const tagPOINT about{584, 450};
    ZoomTo(4.0f, &about);
    tagPOINT p = about;
    view.LogicalToClient(&p, 1);
    const wxSize client = window->GetClientSize(); // less the scroll bars
    EXPECT_NEAR(p.x, client.x / 2, 1);
    EXPECT_NEAR(p.y, client.y / 2, 1);
}

TEST_F(DocViewWindowTest, TheWheelScrollsAndThePageFollows)
{
    ZoomTo(4.0f);
    const tagPOINT before = window->GetScrollPosition();
    const wxPoint corner = ClientInTop();
    ASSERT_TRUE(input.Wheel(top, corner.x + 200, corner.y + 200, -5)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return window->GetScrollPosition().y > before.y; })) << "the wheel did not scroll";
    const PageMatchResult r = Shown("pictavo-view-400-scrolled.png");
    EXPECT_GE(r.Fraction(), kMatching) << r.within << " of " << r.compared;
}

// While the view waits for the horizon to be picked, the two-row band
// follows the pointer across the page; the click that picks it takes the
// band away and leaves the page as it was.
TEST_F(DocViewWindowTest, TheHorizonBandFollowsThePointerAndGoesWithoutATrace)
{
    ZoomTo(1.0f);
    ASSERT_GE(Shown("pictavo-view-before-figure.png").Fraction(), kMatching);
    const wxPoint corner = ClientInTop();
    const PfImage clean = input.Capture(top);
    const int width = window->GetClientSize().x;
    view.m_active = true;
    view.m_splitMode = true;
    for (const int y : {470, 485, 500}) {
        ASSERT_TRUE(input.MoveTo(top, corner.x + 300, corner.y + y)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }
    ASSERT_TRUE(input.WaitFor([&] { return window->GetCursorPos().y == 500; }));
    input.KeepScreenshot(top, "pictavo-view-figures.png");
    const PfImage with = input.Capture(top);
    ASSERT_TRUE(input.Press(1));
    ASSERT_TRUE(input.Release(1));
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    input.KeepScreenshot(top, "pictavo-view-after-figure.png");
    const PfImage after = input.Capture(top);
    EXPECT_FALSE(view.m_splitMode);

    // The band's rows under the pointer, inverted while it shows, as before
    // after the click; the rows beside it and the earlier bands' rows stay
    // as they were. A part of the page the view renders again may differ in
    // its last units from the whole page rendered, and at the scaled page's
    // last columns by a few more, which are left out: far less than a band's
    // trace, as no colour of the page lies within a few units of its inverse.
    const auto near = [](PfRgba a, PfRgba b) {
        return std::abs(int(a.r) - b.r) <= 2 && std::abs(int(a.g) - b.g) <= 2 && std::abs(int(a.b) - b.b) <= 2;
    };
    const auto inverse = [](PfRgba c) {
        return PfRgba{std::uint8_t(255 - c.r), std::uint8_t(255 - c.g), std::uint8_t(255 - c.b), c.a};
    };
    int band = 0, inverted = 0, restored = 0, beside = 0, untouched = 0;
    for (int x = 0; x < width - 8; x += 7) {
        for (const int y : {499, 500}) {
            const PfRgba c = clean.Pixel(corner.x + x, corner.y + y);
            ++band;
            inverted += near(with.Pixel(corner.x + x, corner.y + y), inverse(c)) ? 1 : 0;
            restored += near(after.Pixel(corner.x + x, corner.y + y), c) ? 1 : 0;
        }
        for (const int y : {469, 470, 484, 485, 498, 501}) {
            ++beside;
            untouched += near(with.Pixel(corner.x + x, corner.y + y), clean.Pixel(corner.x + x, corner.y + y)) ? 1 : 0;
        }
    }
    EXPECT_EQ(inverted, band);
    EXPECT_EQ(restored, band);
    EXPECT_EQ(untouched, beside);
}

// A band dragged with the select tool over an empty part of the page shows
// as the dotted focus rectangle while the button is held and leaves the
// page as it was when released.
TEST_F(DocViewWindowTest, ARubberBandShowsWhileDraggedAndGoesWithTheButton)
{
    ZoomTo(1.0f);
    view.m_active = true;
    const PfImage clean = input.Capture(top);
    ASSERT_GE(Shown("pictavo-view-before-band.png").Fraction(), kMatching);
    const wxPoint corner = ClientInTop();
    // Client (650, 60) to (850, 200), right of the green plant: no
    // component lies there.
    const tagPOINT from{650, 60}, to{850, 200};
    for (const tagPOINT& p : {from, to}) {
        tagPOINT page = p;
        view.ClientToLogical(&page, 1);
        ASSERT_EQ(doc.ComponentAt(page), nullptr);
    }
    ASSERT_TRUE(input.MoveTo(top, corner.x + from.x, corner.y + from.y));
    ASSERT_TRUE(input.Press(1));
    // Each step read by the window before the next, as from a hand.
    for (int step = 1; step <= 5; ++step) {
        ASSERT_TRUE(input.MoveTo(top, corner.x + from.x + (to.x - from.x) * step / 5,
                                 corner.y + from.y + (to.y - from.y) * step / 5));
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }
    input.KeepScreenshot(top, "pictavo-view-band.png");
    const PfImage during = input.Capture(top);
    ASSERT_TRUE(input.Release(1));
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    input.KeepScreenshot(top, "pictavo-view-after-band.png");
    const PfImage after = input.Capture(top);

    int inverted = 0, positions = 0, restored = 0, compared = 0;
    for (int x = from.x + 2; x < to.x - 2; ++x) {
        const PfRgba c = clean.Pixel(corner.x + x, corner.y + from.y), d = during.Pixel(corner.x + x, corner.y + from.y);
        ++positions;
        if (std::abs(int(d.r) - (255 - c.r)) <= 2 && std::abs(int(d.g) - (255 - c.g)) <= 2 &&
            std::abs(int(d.b) - (255 - c.b)) <= 2)
            ++inverted;
    }
    for (int y = from.y - 3; y <= to.y + 3; ++y)
        for (int x = from.x - 3; x <= to.x + 3; ++x) {
            ++compared;
            if (after.Pixel(corner.x + x, corner.y + y) == clean.Pixel(corner.x + x, corner.y + y))
                ++restored;
        }
    // Every other pixel of the top edge is inverted: a dotted line.
    EXPECT_GE(inverted, positions * 2 / 5) << inverted << " of " << positions;
    EXPECT_LE(inverted, positions * 3 / 5) << inverted << " of " << positions;
    EXPECT_EQ(restored, compared);
    EXPECT_TRUE(view.GetSelection().empty());
}
