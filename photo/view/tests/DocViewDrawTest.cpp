// The editing view's page on screen: the blank page with its shadow and
// frame, the marks by kind, the inverted grid, the repaint area of one
// component, the update hints and the automatic backup.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>

#include "photo/view/CDocView.h"
#include "photo/view/tests/ProjectFixtures.h"
#include "photo/view/tests/ViewFakes.h"
#include "platform/PfGraphics.h"

namespace {

constexpr PfColor kWhiteColour = PfColor::Rgb(255, 255, 255);
constexpr PfColor kBlackColour = PfColor::Rgb(0, 0, 0);

// A view shown in a window of the given client size, created as the
// window creates it.
struct Shown {
    explicit Shown(int w = 800, int h = 600) : window(w, h)
    {
        view.SetWindow(&window);
        EXPECT_EQ(view.OnCreate(), 0);
        view.m_active = true;
        window.ClearRecord();
    }
    // The whole client painted as the window paints it.
    std::unique_ptr<PfBitmap> Paint()
    {
        const tagRECT client = window.GetClientRect();
        std::unique_ptr<PfBitmap> buffer = PfBitmap::Create(client.right, client.bottom, PfPixelFormat::Argb32);
        view.OnDraw(*buffer, client);
        return buffer;
    }
    FakeViewApp app;
    FakeViewWindow window;
    CLumoraEngineDoc doc;
    CDocView view{&doc};
};

bool Same(const tagRECT& a, const tagRECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST(DocViewDraw, ANewViewShowsAWhitePageWithShadowAndFrame)
{
    Shown s;
    EXPECT_EQ(s.doc.m_sizePage.cx, 640);
    EXPECT_EQ(s.doc.m_sizePage.cy, 480);
    EXPECT_EQ(s.view.GetZoomScale(), 1.0f);
    std::unique_ptr<PfBitmap> screen = s.Paint();
    // 640 x 480 centred in 800 x 600: the page from (80, 60) to (720, 540).
    EXPECT_EQ(screen->GetPixel(400, 300), kWhiteColour);
    EXPECT_EQ(screen->GetPixel(80, 60), kWhiteColour);
    EXPECT_EQ(screen->GetPixel(719, 539), kWhiteColour);
    // The one-pixel black frame just outside.
    EXPECT_EQ(screen->GetPixel(79, 300), kBlackColour);
    EXPECT_EQ(screen->GetPixel(720, 300), kBlackColour);
    EXPECT_EQ(screen->GetPixel(400, 59), kBlackColour);
    EXPECT_EQ(screen->GetPixel(400, 540), kBlackColour);
    // The grey shadow offset by (8, 10): right of the frame from y 70.
    EXPECT_EQ(screen->GetPixel(724, 300), PfColor::Rgb(64, 64, 64));
    EXPECT_EQ(screen->GetPixel(400, 545), PfColor::Rgb(64, 64, 64));
    EXPECT_EQ(screen->GetPixel(724, 65), PfColor::Rgb(171, 171, 171)); // above the shadow
    // The workspace around.
    EXPECT_EQ(screen->GetPixel(5, 5), PfColor::Rgb(171, 171, 171));
    EXPECT_EQ(screen->GetPixel(795, 595), PfColor::Rgb(171, 171, 171));
}

TEST(DocViewDraw, ABackBufferOfPartOfTheClientShowsWhatTheWholeShows)
{
    Shown s;
    auto* rect = new CLumoraRect(tagRECT{100, 100, 300, 200});
    rect->SetOutlined(false);
    rect->SetBrushColor(PfColor::Rgb(200, 30, 40));
    rect->GetBrushProperty()->SetAlpha(255);
    s.doc.AddComponent(rect);
    s.view.ZoomBy(nullptr, 1.5f);
    const std::unique_ptr<PfBitmap> whole = s.Paint();
    const tagRECT part = s.view.BackBufferRect(tagRECT{200, 150, 420, 330});
    EXPECT_LE(part.left, 200);
    EXPECT_GE(part.right, 420);
    std::unique_ptr<PfBitmap> buffer =
        PfBitmap::Create(part.right - part.left, part.bottom - part.top, PfPixelFormat::Argb32);
    s.view.OnDraw(*buffer, part);
    int differing = 0;
    for (int y = 150; y < 330; ++y)
        for (int x = 200; x < 420; ++x)
            if (buffer->GetPixel(x - part.left, y - part.top) != whole->GetPixel(x, y))
                ++differing;
    EXPECT_EQ(differing, 0);
}

// Components that reach a few pixels into a small back buffer from outside
// it are painted there as in the whole client: a picture by its edge, a
// turned picture by its corner although its rectangle stays outside.
TEST(DocViewDraw, WhatReachesIntoABackBufferIsPaintedThere)
{
    const auto solid = [](int w, int h, PfColor colour) {
        std::unique_ptr<PfBitmap> b = PfBitmap::Create(w, h, PfPixelFormat::Rgb24);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                b->SetPixel(x, y, colour);
        return b;
    };
    const auto picture = [&](const tagRECT& r, PfColor colour) {
        auto* c = new CLumoraImage(r);
        c->SetOutlined(false);
        c->m_nKind = 4;
        c->m_bObjectPicture = 1;
        c->SetPicture(solid(r.right - r.left, r.bottom - r.top, colour));
        return c;
    };
    Shown s;
    // The page lies at (80, 60) in the client; the buffer below covers page
    // (220, 190) to (280, 250).
    const tagRECT client{300, 250, 360, 310};
    // Its right edge 2 pixels into the buffer.
    s.doc.AddComponent(picture(tagRECT{150, 192, 222, 200}, PfColor::Rgb(30, 160, 40)));
    // Right of the buffer; turned by 30 degrees a lower corner comes to x 276.
    CLumoraImage* turned = picture(tagRECT{282, 200, 342, 240}, PfColor::Rgb(200, 30, 40));
    turned->SetRotation(30);
    s.doc.AddComponent(turned);

    const std::unique_ptr<PfBitmap> whole = s.Paint();
    const tagRECT part = s.view.BackBufferRect(client);
    std::unique_ptr<PfBitmap> buffer =
        PfBitmap::Create(part.right - part.left, part.bottom - part.top, PfPixelFormat::Argb32);
    s.view.OnDraw(*buffer, part);
    int differing = 0, background = 0;
    for (int y = client.top; y < client.bottom; ++y)
        for (int x = client.left; x < client.right; ++x) {
            const PfColor w = whole->GetPixel(x, y);
            differing += buffer->GetPixel(x - part.left, y - part.top) != w ? 1 : 0;
            background += w == kWhiteColour ? 1 : 0;
        }
    EXPECT_EQ(differing, 0);
    // Both show in the whole client's part too.
    EXPECT_EQ(whole->GetPixel(301, 252), PfColor::Rgb(30, 160, 40));
    EXPECT_EQ(whole->GetPixel(357, 281), PfColor::Rgb(200, 30, 40));
    EXPECT_LT(background, (client.right - client.left) * (client.bottom - client.top));
}

// Mark kinds: none, a single selection, the last of several and the others.
TEST(DocViewDraw, MarksShowByKindOnlyInTheActiveView)
{
    Shown s(700, 500); // the page at (30, 10)
    auto* a = new CLumoraRect(tagRECT{100, 100, 200, 200});
    auto* b = new CLumoraRect(tagRECT{300, 100, 400, 200});
    s.doc.AddComponent(a);
    s.doc.AddComponent(b);
    const auto handleColour = [&](CLumoraComponent* c) {
        const std::unique_ptr<PfBitmap> screen = s.Paint();
        tagPOINT p = c->GetHandle(1);
        s.view.DocToClient(p);
        return screen->GetPixel(p.x, p.y);
    };
    const PfColor green = PfColor::Rgb(0, 255, 0), pink = PfColor(255, 0, 128, 255);
    EXPECT_EQ(s.view.IsSelected(a), 0);
    EXPECT_NE(handleColour(a), green);
    s.view.Select(a, false);
    EXPECT_EQ(s.view.IsSelected(a), 1);
    EXPECT_EQ(handleColour(a), green);
    s.view.Select(b, true);
    EXPECT_EQ(s.view.IsSelected(a), 1);
    EXPECT_EQ(s.view.IsSelected(b), 2);
    EXPECT_EQ(handleColour(a), green);
    EXPECT_EQ(handleColour(b), pink);
    s.view.OnActivateView(false);
    EXPECT_NE(handleColour(a), green);
    EXPECT_NE(handleColour(b), pink);
}

TEST(DocViewDraw, TheGridInvertsDotsAndLinesAndDropsTheDotsAtHalfZoom)
{
    Shown s(200, 200);
    s.view.ResizePage(2000, 2000); // larger than the window: no centring
    s.doc.m_nGridSize = 10;
    s.view.m_showGrid = 1;
    std::unique_ptr<PfBitmap> screen = s.Paint();
    // The area is the client inflated by 50: dots every 10 from -50, lines
    // every 60 from -50 (x and y = 10, 70, 130, 190).
    EXPECT_EQ(screen->GetPixel(20, 20), kBlackColour);  // a dot
    EXPECT_EQ(screen->GetPixel(15, 35), kWhiteColour);  // neither
    EXPECT_EQ(screen->GetPixel(10, 35), kBlackColour);  // a vertical line
    EXPECT_EQ(screen->GetPixel(35, 70), kBlackColour);  // a horizontal line
    EXPECT_EQ(screen->GetPixel(10, 20), kWhiteColour);  // a dot on a line: inverted twice
    // At exactly half zoom no dots; the gap stays 50. The page's area is
    // (-50, -50)..(450, 450): lines at page 10 and 70, device 5 and 35.
    ASSERT_EQ(s.view.ZoomOutBy(nullptr, 2.0f), 1);
    s.window.SetScrollPosition(tagPOINT{0, 0});
    screen = s.Paint();
    EXPECT_EQ(screen->GetPixel(10, 10), kWhiteColour); // page (20, 20): no dot
    EXPECT_EQ(screen->GetPixel(5, 17), kBlackColour);
    EXPECT_EQ(screen->GetPixel(35, 17), kBlackColour);
    EXPECT_EQ(screen->GetPixel(20, 17), kWhiteColour);
}

TEST(DocViewDraw, ALightStringOfKindElevenGrowsByAtLeastFifty)
{
    Shown s(800, 600);
    s.view.ResizePage(4000, 3000);
    s.view.m_lightingView = 1;
    auto* string = new CLumoraPoly(tagRECT{1000, 1000, 1100, 1010});
    string->m_nKind = 11;
    string->m_points = {tagPOINT{1000, 1000}, tagPOINT{1100, 1010}};
    string->m_nStartArrow = string->m_nEndArrow = CLumoraComponent::kNoArrow;
    s.doc.AddComponent(string);
    s.window.ClearRecord();
    bool whole = true;
    const tagRECT r = s.view.ComponentClientRect(string, whole);
    EXPECT_FALSE(whole);
    // 10 × 1.3 = 13 is below the clamp: 50 up and down; 100 × 0.35 = 35
    // across. Then the zoom (1), the pen and (no arrows) 6 more.
    const int pen = string->GetPenWidth();
    const int more = 1 + pen + 6;
    const tagPOINT scroll = s.window.m_scroll;
    EXPECT_TRUE(Same(r, tagRECT{1000 - 35 - more - scroll.x, 1000 - 50 - more - scroll.y, 1100 + 35 + more - scroll.x,
                                1010 + 50 + more - scroll.y}))
        << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    // Without points the whole window repaints.
    string->m_points.clear();
    s.view.InvalidateComponent(string);
    EXPECT_EQ(s.window.m_all, 1);
    EXPECT_TRUE(s.window.m_lastAllErase);
}

TEST(DocViewDraw, AComponentAtTheEndsOfTheRangeSaturates)
{
    Shown s;
    s.view.ResizePage(4000, 3000); // no centring offset
    auto* huge = new CLumoraRect(tagRECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
    huge->m_bShadow = 1;
    s.doc.AddComponent(huge);
    s.view.Select(huge, false);
    s.window.ClearRecord();
    s.view.InvalidateComponent(huge);
    ASSERT_EQ(s.window.m_rects.size(), 1u);
    const tagRECT r = s.window.m_rects[0];
    EXPECT_EQ(r.left, INT32_MIN);
    EXPECT_EQ(r.top, INT32_MIN);
    EXPECT_EQ(r.right, INT32_MAX);
    EXPECT_EQ(r.bottom, INT32_MAX);
    EXPECT_FALSE(s.window.m_erase[0]);
}

TEST(DocViewDraw, UpdateHintsRepaintWhatTheySay)
{
    Shown s;
    auto* a = new CLumoraRect(tagRECT{10, 10, 20, 20});
    auto* b = new CLumoraRect(tagRECT{40, 40, 50, 50});
    auto* c = new CLumoraRect(tagRECT{70, 70, 80, 80});
    for (CLumoraComponent* k : {a, b, c})
        s.doc.AddComponent(k);
    s.view.Select(a, false);
    s.view.Select(b, true);
    bool whole = false;
    const tagRECT ra = s.view.ComponentClientRect(a, whole), rc = s.view.ComponentClientRect(c, whole);

    struct Case {
        const char* name;
        int hint;
        std::vector<CLumoraComponent*> list;
        int all;
        std::size_t rects;
    };
    const Case cases[] = {
        {"0 everything", 0, {}, 1, 0},
        {"2 the selection when no list", 2, {}, 0, 2},
        {"2 the list", 2, {c}, 0, 1},
        {"7 nothing", 7, {c}, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        s.window.ClearRecord();
        if (k.hint == 2 || k.hint == 3)
            s.view.OnUpdateComponents(k.hint, k.list);
        else
            s.view.OnUpdate(k.hint, k.list.empty() ? nullptr : k.list[0]);
        EXPECT_EQ(s.window.m_all, k.all);
        EXPECT_EQ(s.window.m_rects.size(), k.rects);
        if (k.hint == 0) {
            EXPECT_FALSE(s.window.m_lastAllErase);
        }
    }
    s.window.ClearRecord();
    s.view.OnUpdate(1, c);
    ASSERT_EQ(s.window.m_rects.size(), 1u);
    EXPECT_TRUE(Same(s.window.m_rects[0], rc));

    // Hint 3 with the selection itself changes nothing and refreshes no pane.
    s.app.m_refreshes.clear();
    s.window.ClearRecord();
    s.view.OnUpdateComponents(3, s.view.m_selection);
    EXPECT_EQ(s.view.m_selection.size(), 2u);
    EXPECT_TRUE(s.app.m_refreshes.empty());
    EXPECT_TRUE(s.window.m_rects.empty());
    // Any other list: each repainted and dropped from the selection, then
    // the workspace pane refreshed.
    s.view.OnUpdateComponents(3, {a, c});
    ASSERT_EQ(s.window.m_rects.size(), 2u);
    EXPECT_TRUE(Same(s.window.m_rects[0], ra));
    EXPECT_EQ(s.view.m_selection, std::vector<CLumoraComponent*>{b});
    ASSERT_EQ(s.app.m_refreshes.size(), 1u);
    EXPECT_EQ(s.app.m_refreshes[0], 1);
}

TEST(DocViewDraw, ABackupOpenedNamesItsProject)
{
    Shown s;
    s.doc.SetPathName("/jobs/front yard.VDB");
    s.view.OnInitialUpdate();
    EXPECT_EQ(s.doc.GetPathName(), "/jobs/front yard.vdp");
    EXPECT_EQ(s.view.GetProjectTimerTitle(), "front yard");
    // The font face and size go into the format bar when it shows none.
    bool face = false, size = false;
    for (const auto& [control, text] : s.app.m_barTexts) {
        face = face || (control == CLumoraBarControl::FontFace && text == "HalvernScript");
        size = size || (control == CLumoraBarControl::FontSize && text == "240");
    }
    EXPECT_TRUE(face);
    EXPECT_TRUE(size);
    EXPECT_EQ(s.view.m_fontSize, 12);
}

TEST(DocViewDraw, TheProjectTimerStartsHiddenAndShowsOnlyWhileItsActiveProjectAsks)
{
    using Log = std::vector<std::string>;
    Log log;
    {
        Shown s;
        s.app.m_makesTimers = true;
        s.app.m_timerLogTo = &log;
        s.app.m_greenhouseTimes["front yard"] = 3661;
        s.doc.SetPathName("/jobs/front yard.vdp");
        s.view.OnInitialUpdate();
        EXPECT_EQ(log, (Log{"execute", "title New Project", "hide", "title front yard", "reset 3661"}));
        EXPECT_EQ(s.view.m_projectSeconds, 3661);
        s.view.OnInitialUpdate(); // once made, the same window
        EXPECT_EQ(std::count(log.begin(), log.end(), "execute"), 1);
        log.clear();
        s.view.OnActivateView(false);
        EXPECT_EQ(log, Log{"hide"});
        log.clear();
        s.view.m_showTimer = 1;
        s.view.OnActivateView(true);
        EXPECT_EQ(log, (Log{"show", "title front yard"}));
        log.clear();
        s.view.m_showTimer = 0;
        s.view.OnActivateView(true);
        EXPECT_EQ(log, (Log{"hide", "title front yard"}));
        log.clear();
        s.view.SetTimerTitle("back yard");
        s.view.SetTimerTitle(nullptr);
        EXPECT_EQ(log, Log{"title back yard"});
        log.clear();
    }
    EXPECT_EQ(log, Log{"destroy"});
}

TEST(DocViewDraw, TheStartUpActionPostsItsCommandOnce)
{
    Shown s;
    s.app.m_options.startupMode = 3;
    s.view.OnInitialUpdate();
    EXPECT_EQ(s.app.m_posted, std::vector<int>{33073});
    EXPECT_EQ(s.app.m_options.startupMode, -2); // kept for the Background Image command
    s.app.m_options.startupMode = 8;
    s.view.OnInitialUpdate();
    EXPECT_EQ(s.app.m_posted, (std::vector<int>{33073, 32962}));
    EXPECT_EQ(s.app.m_options.startupMode, -1);
}

// The backup goes beside its project by its full path; one never saved goes
// to the state folder under its own name; a failed save answers 0.
TEST(DocViewDraw, TheAutomaticBackupGoesBesideItsProject)
{
    PfTestUi ui;
    TempFolder tmp;
    FakeViewApp app;
    std::filesystem::create_directories(tmp.File("a"));
    std::filesystem::create_directories(tmp.File("b"));
    std::filesystem::create_directories(tmp.File("state"));
    app.m_unsavedFolder = tmp.File("state");

    CLumoraEngineDoc first, second;
    CDocView v1(&first), v2(&second);
    first.AddComponent(new CLumoraRect(tagRECT{0, 0, 10, 10}));
    second.AddComponent(new CLumoraRect(tagRECT{0, 0, 20, 20}));
    second.AddComponent(new CLumoraRect(tagRECT{0, 0, 30, 30}));
    EXPECT_EQ(v1.AutoSavePath(), tmp.File("state") + "/Untitled.vdb");
    first.SetModifiedFlag(false);
    EXPECT_EQ(v1.OnAutoSave(), 0); // not modified: nothing written
    EXPECT_FALSE(std::filesystem::exists(tmp.File("state/Untitled.vdb")));
    first.SetModifiedFlag(true);
    EXPECT_EQ(v1.OnAutoSave(), 1);
    EXPECT_TRUE(std::filesystem::exists(tmp.File("state/Untitled.vdb")));

    // Two "garden" projects in two folders keep a backup each.
    ASSERT_TRUE(first.OnSaveDocument(tmp.File("a/garden.vdp")));
    ASSERT_TRUE(second.OnSaveDocument(tmp.File("b/garden.vdp")));
    first.SetModifiedFlag(true);
    second.SetModifiedFlag(true);
    EXPECT_EQ(v1.OnAutoSave(), 1);
    EXPECT_EQ(v2.OnAutoSave(), 1);
    EXPECT_TRUE(first.IsModified());
    EXPECT_EQ(app.m_progressBegun, 3);
    EXPECT_EQ(app.m_progressEnded, 3);
    Project a, b;
    ASSERT_TRUE(a.doc.OnOpenDocument(tmp.File("a/garden.vdb")));
    ASSERT_TRUE(b.doc.OnOpenDocument(tmp.File("b/garden.vdb")));
    EXPECT_EQ(a.doc.GetComponents().size(), 1u);
    EXPECT_EQ(b.doc.GetComponents().size(), 2u);

    // A backup that cannot be written answers 0 and keeps the project modified.
    std::filesystem::remove_all(tmp.File("b"));
    EXPECT_EQ(v2.OnAutoSave(), 0);
    EXPECT_TRUE(second.IsModified());
}

// Two projects never saved keep a backup each; the name goes back to the
// pool with its view.
TEST(DocViewDraw, TwoUnsavedProjectsBackUpApart)
{
    PfTestUi ui;
    TempFolder tmp;
    FakeViewApp app;
    std::filesystem::create_directories(tmp.File("state"));
    app.m_unsavedFolder = tmp.File("state");
    const std::string first = tmp.File("state") + "/Untitled.vdb", second = tmp.File("state") + "/Untitled (2).vdb";

    CLumoraEngineDoc one, two;
    auto v1 = std::make_unique<CDocView>(&one);
    auto v2 = std::make_unique<CDocView>(&two);
    one.AddComponent(new CLumoraRect(tagRECT{0, 0, 10, 10}));
    two.AddComponent(new CLumoraRect(tagRECT{0, 0, 20, 20}));
    two.AddComponent(new CLumoraRect(tagRECT{0, 0, 30, 30}));
    one.SetModifiedFlag(true);
    two.SetModifiedFlag(true);
    EXPECT_EQ(v1->OnAutoSave(), 1);
    EXPECT_EQ(v2->OnAutoSave(), 1);
    EXPECT_EQ(v1->AutoSavePath(), first);
    EXPECT_EQ(v2->AutoSavePath(), second);
    Project a, b;
    ASSERT_TRUE(a.doc.OnOpenDocument(first));
    ASSERT_TRUE(b.doc.OnOpenDocument(second));
    EXPECT_EQ(a.doc.GetComponents().size(), 1u);
    EXPECT_EQ(b.doc.GetComponents().size(), 2u);

    // The first view gone, a new unsaved project takes its name.
    v1.reset();
    CLumoraEngineDoc three;
    CDocView v3(&three);
    EXPECT_EQ(v3.AutoSavePath(), first);
    EXPECT_EQ(v2->AutoSavePath(), second);
}
