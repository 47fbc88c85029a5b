// Handles in the view: their rectangles by zoom, the hit test of selected
// components and the selection marks; the component's repaints and index.
#include "photo/view/tests/ProjectFixtures.h"
#include "photo/document/CLumoraPoly.h"
#include "photo/view/CLumoraTracker.h"
#include "photo/view/tests/ViewFakes.h"
#include "platform/PfGraphics.h"

namespace {

void ExpectRect(const tagRECT& r, int l, int t, int rr, int b)
{
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rr);
    EXPECT_EQ(r.bottom, b);
}

} // namespace

TEST(Tracker, HandleRectanglesReachEightDevicePixelsTimesTheWholeZoom)
{
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    FakeViewWindow window(800, 600);
    view.SetWindow(&window);
    view.SetZoomSizes(tagSIZE{4000, 3000}); // larger than the client: no centring
    const auto zoomTo = [&](float zoom, tagPOINT scroll) {
        view.ResetZoom();
        view.ZoomBy(nullptr, zoom);
        window.SetScrollPosition(scroll);
    };
    CLumoraRect c(tagRECT{10, 20, 31, 41}); // handle 6 is (20, 41)
    ExpectRect(CLumoraTracker::GetHandleRect(c, 6, view), 12, 33, 28, 49);
    // Zoom 2: 8 x 2 device pixels are 8 page pixels again.
    zoomTo(2, tagPOINT{0, 0});
    ExpectRect(CLumoraTracker::GetHandleRect(c, 6, view), 12, 33, 28, 49);
    // Zoom 2.5 scrolled by (13, 25) device pixels: the handle is device
    // pixel (37, 77.5) rounded to (37, 78); 16 device pixels either side,
    // back to the page: (34 / 2.5, 87 / 2.5, 66 / 2.5, 119 / 2.5) rounded.
    zoomTo(2.5f, tagPOINT{13, 25});
    ExpectRect(CLumoraTracker::GetHandleRect(c, 6, view), 14, 35, 26, 48);
    // Below zoom 1 the whole zoom counts as 1: the handle is device pixel
    // (10, 20.5) rounded to (10, 21), 8 device pixels either side are 16.
    zoomTo(0.5f, tagPOINT{0, 0});
    ExpectRect(CLumoraTracker::GetHandleRect(c, 6, view), 4, 26, 36, 58);
    zoomTo(1, tagPOINT{0, 0});
    c.m_nKind = 5; // brush strokes have small handles
    ExpectRect(CLumoraTracker::GetHandleRect(c, 6, view), 17, 38, 23, 44);
    ExpectRect(CLumoraTracker::GetPointHandleRect(tagPOINT{100, 100}, view), 97, 97, 103, 103);
}

TEST(Tracker, HitTestFindsHandlesOfSelectedComponents)
{
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    CLumoraRect c(tagRECT{100, 100, 200, 160});
    struct Case {
        tagPOINT point;
        bool selected;
        int expected;
    };
    const Case cases[] = {
        {{100, 100}, true, 1},  {{150, 100}, true, 2},  {{207, 100}, true, 3}, {{200, 130}, true, 4},
        {{193, 166}, true, 5},  {{150, 160}, true, 6},  {{100, 160}, true, 7}, {{92, 130}, true, 8},
        {{150, 130}, true, 0},  {{150, 130}, false, 1}, {{99, 130}, false, 0}, {{200, 130}, false, 0},
        {{100, 100}, false, 1}, {{300, 300}, true, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.point.x) + "," + std::to_string(k.point.y));
        EXPECT_EQ(CLumoraTracker::HitTest(c, k.point, view, k.selected), k.expected);
    }
}

TEST(Tracker, APolygonsPatternHandlesAreFoundAfterItsPoints)
{
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    struct Case {
        int kind, points;
        int expected; // at the pattern origin, the centre of the bounds
    } cases[] = {{0, 3, 4}, {3, 4, 5}, {6, 3, 0}, {0, 2, 0}};
    for (const Case& k : cases) {
        CLumoraPoly poly(tagRECT{0, 0, 0, 0});
        poly.m_nKind = k.kind;
        const tagPOINT corners[] = {{100, 100}, {300, 100}, {300, 260}, {100, 260}};
        for (int i = 0; i < k.points; ++i)
            poly.AddPoint(corners[i], nullptr);
        SCOPED_TRACE("kind " + std::to_string(k.kind) + ", " + std::to_string(k.points) + " points");
        // The origin handle, asked first, lies at the centre of the bounds.
        EXPECT_EQ(CLumoraTracker::HitTest(poly, tagPOINT{200, 180}, view, true), k.expected);
        EXPECT_EQ(CLumoraTracker::HitTest(poly, tagPOINT{100, 100}, view, true), 1);
    }
}

TEST(Tracker, MarksAreGreenRoundHandlesYellowForGroupsBlueForTheLast)
{
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    struct Case {
        const char* name;
        CLumoraComponent* component;
        int state;
        PfColor fill;
    };
    CLumoraRect rect(tagRECT{20, 20, 60, 60});
    CLumoraGroup group(tagRECT{20, 20, 60, 60});
    CLumoraLight light(tagRECT{20, 20, 60, 60});
    // A light with a beam has 13 handles: its beam points and aim point lie
    // inside, apart from the eight green ones.
    light.m_points = {{28, 50}, {52, 50}, {52, 56}, {28, 56}};
    light.m_ptBrightSpot = tagPOINT{50, 30};
    ASSERT_EQ(light.GetHandleCount(), 13);
    const Case cases[] = {
        {"selected", &rect, 1, PfColor::Rgb(0, 255, 0)},
        {"a group", &group, 1, PfColor::Rgb(255, 255, 0)},
        {"a light", &light, 1, PfColor::Rgb(0, 255, 0)},
        {"the last of several", &rect, 2, PfColor(255, 0, 128, 255)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<PfBitmap> page = PfBitmap::Create(80, 80, PfPixelFormat::Argb32);
        {
            PfGraphics g(*page);
            g.Clear(PfColor::Rgb(255, 255, 255));
            CLumoraTracker::DrawTracker(*k.component, g, view, k.state);
        }
        for (tagPOINT p : {tagPOINT{20, 20}, tagPOINT{40, 20}, tagPOINT{60, 60}, tagPOINT{20, 40}})
            EXPECT_EQ(page->GetPixel(p.x, p.y), k.fill) << p.x << "," << p.y;
        EXPECT_EQ(page->GetPixel(40, 40), PfColor::Rgb(255, 255, 255)); // the inside stays
        EXPECT_EQ(page->GetPixel(30, 20), PfColor::Rgb(255, 255, 255)); // between handles
        if (k.component == &light) {
            for (const tagPOINT& p : light.m_points)
                EXPECT_EQ(page->GetPixel(p.x, p.y), PfColor::Rgb(255, 0, 0)) << p.x << "," << p.y;
            EXPECT_EQ(page->GetPixel(50, 30), PfColor::Rgb(255, 255, 255)); // the aim point, white
            EXPECT_EQ(page->GetPixel(46, 30), PfColor::Rgb(0, 0, 0));       // in its black outline
        }
    }
    // A cut-out rectangle is outlined in black as well.
    CLumoraRect cut(tagRECT{20, 20, 60, 60});
    cut.m_nShape = CLumoraRect::kCutOut;
    std::unique_ptr<PfBitmap> page = PfBitmap::Create(80, 80, PfPixelFormat::Argb32);
    {
        PfGraphics g(*page);
        g.Clear(PfColor::Rgb(255, 255, 255));
        CLumoraTracker::DrawTracker(cut, g, view, 1);
    }
    EXPECT_EQ(page->GetPixel(30, 20), PfColor::Rgb(0, 0, 0));
}

TEST(Tracker, TheDocumentDrawsMarksThroughTheViewHook)
{
    CLumoraTracker::InstallDrawHook();
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    auto* c = new CLumoraRect(tagRECT{20, 20, 60, 60});
    doc.AddComponent(c);
    view.Select(c, false);
    view.m_active = true; // marks show only in the active view
    std::unique_ptr<PfBitmap> page = PfBitmap::Create(80, 80, PfPixelFormat::Argb32);
    {
        PfGraphics g(*page);
        g.Clear(PfColor::Rgb(255, 255, 255));
        doc.DrawComponents(g, &view, tagRECT{0, 0, 80, 80}, false, false, false, false, false);
    }
    EXPECT_EQ(page->GetPixel(20, 20), PfColor::Rgb(0, 255, 0));
    // Page pictures have no marks.
    const tagPOINT unset{-32767, -32767};
    std::unique_ptr<PfBitmap> picture = view.RenderPage(0, unset, unset, false, false);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetPixel(20, 20), PfColor::Rgb(255, 255, 255));
    // The tracking rectangle is outlined over the page.
    view.Select(nullptr, false);
    view.m_rectTracking = tagRECT{10, 10, 70, 70};
    std::unique_ptr<PfBitmap> tracked = PfBitmap::Create(80, 80, PfPixelFormat::Argb32);
    {
        PfGraphics g(*tracked);
        g.Clear(PfColor::Rgb(255, 255, 255));
        doc.DrawComponents(g, &view, tagRECT{0, 0, 80, 80}, false, false, false, false, false);
    }
    // On the outline (a line of width 1 at y 10 covers row 9 or 10 or half of each).
    EXPECT_LT(std::min(tracked->GetPixel(40, 9).R(), tracked->GetPixel(40, 10).R()), 160);
    EXPECT_EQ(tracked->GetPixel(40, 40), PfColor::Rgb(255, 255, 255));
    CLumoraEngineDoc::SetDrawHooks(CLumoraDrawHooks{});
}

TEST(Tracker, ComponentsRepaintThroughTheirDocumentAndKnowTheirPlace)
{
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    auto* a = new CLumoraRect(tagRECT{0, 0, 10, 10});
    auto* b = new CLumoraRect(tagRECT{0, 0, 10, 10});
    auto* c = new CLumoraRect(tagRECT{0, 0, 10, 10});
    doc.AddComponent(a);
    doc.AddComponent(b);
    doc.AddComponent(c);
    EXPECT_EQ(c->GetIndex(), 3);
    EXPECT_EQ(a->GetIndex(), 1);
    CLumoraRect loose(tagRECT{0, 0, 1, 1});
    EXPECT_EQ(loose.GetIndex(), -1);
    doc.RemoveComponent(b);
    EXPECT_EQ(b->GetIndex(), 0); // its document still, but out of the list
    delete b;
    const int before = view.GetUpdateCount();
    c->SetPenWidth(3);
    c->MoveTo(tagRECT{5, 5, 20, 20}); // the old area, then the new
    EXPECT_EQ(view.GetUpdateCount(), before + 3);
    loose.SetPenWidth(2); // no document: nothing to ask
    EXPECT_EQ(view.GetUpdateCount(), before + 3);
}

TEST(Tracker, ATextKeepsItsOwnColourApartFromThePen)
{
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    auto* text = new CLumoraText(tagRECT{0, 0, 50, 20});
    auto* rect = new CLumoraRect(tagRECT{0, 0, 50, 20});
    doc.AddComponent(text);
    doc.AddComponent(rect);
    EXPECT_EQ(text->GetTextColor(), PfRgb(247, 255, 255)); // a new text's colour
    const PfColorRef pen = rect->GetTextColor();
    const int before = view.GetUpdateCount();
    text->SetTextColor(PfRgb(10, 20, 30));
    rect->SetTextColor(PfRgb(10, 20, 30)); // other components ignore it
    EXPECT_EQ(text->GetTextColor(), PfRgb(10, 20, 30));
    EXPECT_EQ(text->m_crText.A(), 255);
    EXPECT_EQ(text->GetPenProperty()->GetColor(), CLumoraPenProperty().GetColor());
    EXPECT_EQ(rect->GetTextColor(), pen);
    EXPECT_EQ(view.GetUpdateCount(), before + 1);
}

TEST(Tracker, TheSquareMarksOfBrushStrokesInvertWhatLiesBeneath)
{
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    CLumoraPoly stroke(tagRECT{20, 20, 60, 60});
    stroke.m_nKind = 5;
    stroke.m_points = {{20, 20}, {60, 60}}; // a polygon's handles are its points
    for (const PfColor ground : {PfColor::Rgb(255, 255, 255), PfColor::Rgb(0, 0, 0), PfColor::Rgb(40, 100, 200)}) {
        std::unique_ptr<PfBitmap> page = PfBitmap::Create(80, 80, PfPixelFormat::Argb32);
        {
            PfGraphics g(*page);
            g.Clear(ground);
            CLumoraTracker::DrawTracker(stroke, g, view, 1);
        }
        const PfColor inverted = PfColor::Rgb(255 - ground.R(), 255 - ground.G(), 255 - ground.B());
        // The 3 x 3 square at the top-left handle (20, 20), from (18, 18).
        EXPECT_EQ(page->GetPixel(19, 19), inverted);
        EXPECT_EQ(page->GetPixel(40, 40), ground);
    }
}
