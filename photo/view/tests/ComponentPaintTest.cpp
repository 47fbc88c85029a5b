// The concrete components painted on the page through the view: each class
// shows its colour where it stands, a light gets its default beam, texts,
// groups and cut-out rectangles paint nothing of their own, a hidden layer
// paints nothing, and the marks of the selection come over the components.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "photo/document/CLumoraShapeDraw.h"
#include "photo/document/tests/FilledBitmap.h"
#include "photo/view/CDocView.h"
#include "photo/view/tests/ViewFakes.h"
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

const PfColor kGround = PfColor::Rgb(200, 200, 200);
const tagPOINT kWhole{kLumoraUnset, kLumoraUnset};

// A document with its view on a plain grey page of 160 x 120.
struct Page {
    Page()
    {
        const std::unique_ptr<PfBitmap> ground = Filled(160, 120, kGround);
        view.SetBackgroundPicture(ground.get());
        doc.UpdatePageSize();
    }
    std::unique_ptr<PfBitmap> Render() { return view.RenderPage(0, kWhole, kWhole, false, false); }
    // The page with its selection marks, as the window shows it.
    std::unique_ptr<PfBitmap> Screen()
    {
        std::unique_ptr<PfBitmap> b = Filled(160, 120, kGround);
        PfGraphics g(*b);
        view.m_active = true; // marks show only in the active view
        doc.DrawComponents(g, &view, tagRECT{0, 0, 160, 120}, false, false, false, false, false);
        return b;
    }
    CLumoraEngineDoc doc;
    CDocView view{&doc};
};

bool Near(PfColor a, PfColor b, int tolerance = 2)
{
    return std::abs(a.R() - b.R()) <= tolerance && std::abs(a.G() - b.G()) <= tolerance &&
           std::abs(a.B() - b.B()) <= tolerance;
}

::testing::AssertionResult Shows(const PfBitmap& b, int x, int y, PfColor expected, int tolerance = 2)
{
    const PfColor got = b.GetPixel(x, y);
    if (Near(got, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") got (" << int(got.R()) << ", "
                                         << int(got.G()) << ", " << int(got.B()) << "), expected ("
                                         << int(expected.R()) << ", " << int(expected.G()) << ", "
                                         << int(expected.B()) << ")";
}

// A plain opaque fill of the colour.
template <class T> T* Filled(T* c, PfColor colour)
{
    c->SetOutlined(false);
    c->SetBrushColor(colour);
    c->GetBrushProperty()->SetAlpha(255);
    return c;
}

// A catalogue-like picture component of one colour.
template <class T> T* Pictured(T* c, PfColor colour)
{
    c->SetOutlined(false);
    c->m_nKind = 4;
    c->m_bObjectPicture = 1;
    c->SetPicture(Filled(c->m_rect.right - c->m_rect.left, c->m_rect.bottom - c->m_rect.top, colour));
    return c;
}

TEST(ComponentPaint, EachClassShowsItsColourWhereItStands)
{
    const PfColor red = PfColor::Rgb(220, 30, 30), blue = PfColor::Rgb(30, 40, 210),
                  green = PfColor::Rgb(20, 160, 40), yellow = PfColor::Rgb(250, 220, 0);
    Page p;
    p.doc.AddComponent(Filled(new CLumoraRect(tagRECT{10, 10, 40, 40}), red));
    p.doc.AddComponent(Pictured(new CLumoraImage(tagRECT{50, 10, 80, 40}), green));
    p.doc.AddComponent(Pictured(new CLumoraLight(tagRECT{90, 10, 120, 40}), yellow));
    // A triangle: its bounds' far corner stays ground.
    auto* poly = new CLumoraPoly(tagRECT{10, 60, 70, 110});
    poly->m_points = {{10, 60}, {70, 60}, {10, 110}};
    poly->m_nCapacity = 3;
    p.doc.AddComponent(Filled(poly, blue));

    const std::unique_ptr<PfBitmap> page = p.Render();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Shows(*page, 25, 25, red));
    EXPECT_TRUE(Shows(*page, 65, 25, green));
    EXPECT_TRUE(Shows(*page, 105, 25, yellow));
    EXPECT_TRUE(Shows(*page, 20, 70, blue));
    EXPECT_TRUE(Shows(*page, 65, 105, kGround));
    // Between the components the page is untouched.
    EXPECT_TRUE(Shows(*page, 45, 25, kGround));
    EXPECT_TRUE(Shows(*page, 140, 80, kGround));
}

TEST(ComponentPaint, ALightWithoutAPoolGetsItsDefaultPoolWrittenBack)
{
    Page p;
    auto* light = Pictured(new CLumoraLight(tagRECT{40, 40, 80, 90}), PfColor::Rgb(250, 220, 0));
    p.doc.AddComponent(light);
    ASSERT_NE(p.Render(), nullptr);
    // R = (40, 40, 40, 50): the beam reaches one width out on each side, its
    // top 0.8 of the height below the top, its bottom half the height below
    // the bottom.
    ASSERT_EQ(light->m_points.size(), 4u);
    EXPECT_EQ(light->m_nCapacity, 4);
    EXPECT_EQ(light->m_points[0].x, 0);
    EXPECT_EQ(light->m_points[0].y, 80);
    EXPECT_EQ(light->m_points[1].x, 120);
    EXPECT_EQ(light->m_points[1].y, 80);
    EXPECT_EQ(light->m_points[2].x, 120);
    EXPECT_EQ(light->m_points[2].y, 115);
    EXPECT_EQ(light->m_points[3].x, 0);
    EXPECT_EQ(light->m_points[3].y, 115);
    EXPECT_EQ(light->m_ptBrightSpot.x, 60);
    EXPECT_EQ(light->m_ptBrightSpot.y, 97);
    // It is the light's own pool: handles 9 to 13 show it.
    EXPECT_EQ(light->GetHandle(11).x, 120);
    EXPECT_EQ(light->GetHandle(13).y, 97);
    // A placed pool stays.
    light->m_points[0] = tagPOINT{5, 6};
    ASSERT_NE(p.Render(), nullptr);
    EXPECT_EQ(light->m_points[0].x, 5);
    EXPECT_EQ(light->m_points[0].y, 6);
}

TEST(ComponentPaint, GroupsAndCutOutsPaintNothingOfTheirOwnAndTextsTheirFrameByTheirMode)
{
    const PfColor red = PfColor::Rgb(220, 30, 30);
    Page p;
    // A text of frame mode 0 is drawn over its rectangle; one of mode 3
    // draws its text alone.
    p.doc.AddComponent(Filled(new CLumoraText(tagRECT{10, 10, 50, 50}), red));
    auto* bare = Filled(new CLumoraText(tagRECT{10, 60, 50, 100}), red);
    bare->m_nFrameMode = 3;
    p.doc.AddComponent(bare);
    auto* cut = Filled(new CLumoraRect(tagRECT{60, 10, 100, 50}), red);
    cut->m_nShape = CLumoraRect::kCutOut;
    p.doc.AddComponent(cut);
    // The group covers the page; only its member paints.
    auto* member = Filled(new CLumoraRect(tagRECT{110, 10, 150, 50}), red);
    p.doc.AddComponent(member);
    auto* group = Filled(new CLumoraGroup(tagRECT{0, 0, 160, 120}), PfColor::Rgb(0, 0, 255));
    group->AddMember(member);
    p.doc.AddComponent(group);

    const std::unique_ptr<PfBitmap> page = p.Render();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Shows(*page, 13, 13, red));
    EXPECT_TRUE(Shows(*page, 13, 63, kGround));
    EXPECT_TRUE(Shows(*page, 80, 30, kGround));
    EXPECT_TRUE(Shows(*page, 130, 30, red));
    EXPECT_TRUE(Shows(*page, 80, 100, kGround));
}

TEST(ComponentPaint, AHiddenLayerPaintsNothing)
{
    const PfColor red = PfColor::Rgb(220, 30, 30), green = PfColor::Rgb(20, 160, 40);
    Page p;
    auto* shrub = Pictured(new CLumoraImage(tagRECT{10, 10, 50, 50}), green);
    shrub->m_objectData.Category = "Shrubs";
    auto* path = Filled(new CLumoraRect(tagRECT{60, 10, 100, 50}), red);
    path->m_objectData.Category = "Hardscape";
    p.doc.AddComponent(shrub);
    p.doc.AddComponent(path);

    std::unique_ptr<PfBitmap> page = p.Render();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Shows(*page, 30, 30, green));
    EXPECT_TRUE(Shows(*page, 80, 30, red));

    struct LayerApp : FakeViewApp {
        std::string asked;
        bool IsCategoryShown(const std::string& category) override
        {
            asked += category + ";";
            return category != "Shrubs";
        }
    } app;
    std::string& asked = app.asked;
    page = p.Render();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Shows(*page, 30, 30, kGround));
    EXPECT_TRUE(Shows(*page, 80, 30, red));
    EXPECT_NE(asked.find("Shrubs;"), std::string::npos);
    EXPECT_NE(asked.find("Hardscape;"), std::string::npos);
}

TEST(ComponentPaint, SelectionMarksComeOverThePaintedComponents)
{
    const PfColor red = PfColor::Rgb(220, 30, 30), blue = PfColor::Rgb(30, 40, 210);
    Page p;
    auto* a = Filled(new CLumoraRect(tagRECT{20, 20, 60, 60}), red);
    auto* b = Filled(new CLumoraRect(tagRECT{90, 20, 130, 60}), blue);
    p.doc.AddComponent(a);
    p.doc.AddComponent(b);
    p.view.Select(a, false);

    std::unique_ptr<PfBitmap> screen = p.Screen();
    // Inside, away from the handles, the component's colour; on its corner
    // the green handle of a selected component over it.
    EXPECT_TRUE(Shows(*screen, 40, 40, red));
    EXPECT_TRUE(Shows(*screen, 20, 20, PfColor::Rgb(0, 255, 0), 0));
    // The unselected one has no handle on its corner.
    EXPECT_TRUE(Shows(*screen, 90, 20, blue));

    // Two selected: the last one is marked as the last of several, the
    // first keeps green.
    p.view.Select(b, true);
    screen = p.Screen();
    EXPECT_TRUE(Shows(*screen, 20, 20, PfColor::Rgb(0, 255, 0), 0));
    EXPECT_FALSE(Near(screen->GetPixel(90, 20), blue, 10));
    // The page rendering itself has no marks.
    const std::unique_ptr<PfBitmap> page = p.Render();
    EXPECT_TRUE(Shows(*page, 20, 20, red));
    EXPECT_TRUE(Shows(*page, 90, 20, blue));
}

TEST(ComponentPaint, TheViewsLayerFadeReachesThePictures)
{
    const PfColor green = PfColor::Rgb(20, 160, 40);
    Page p;
    p.doc.AddComponent(Pictured(new CLumoraImage(tagRECT{10, 10, 50, 50}), green));
    p.view.m_animationPercent = 40;
    p.view.m_animationLayer = "Global";
    const std::unique_ptr<PfBitmap> page = p.Render();
    ASSERT_NE(page, nullptr);
    // 40 % of the picture over 60 % of the ground.
    EXPECT_TRUE(Shows(*page, 30, 30, PfColor::Rgb(128, 184, 136), 3));
    // The fade over, the picture is whole again.
    p.view.m_animationPercent = 100;
    EXPECT_TRUE(Shows(*p.Render(), 30, 30, green));
}

// The application's preferences reach the painter with the view's state.
TEST(ComponentPaint, TheViewHandsThePainterThePreferences)
{
    FakeViewApp app;
    Page p;
    app.m_options.render.hqObject = 1;
    app.m_options.render.draftMode = 1;
    app.m_options.render.showOrnament = 0;
    app.m_options.maxTextureSize = 512;
    p.view.m_singleImage = 1;
    p.view.m_nightDraw = 1;
    p.view.m_nightLevel = 120;
    p.view.m_nCurrentTool = kLumoraCloneOriginTool;
    CLumoraPaintContext ctx = p.view.PaintContext();
    EXPECT_TRUE(ctx.hqObject);
    EXPECT_TRUE(ctx.draftMode);
    EXPECT_FALSE(ctx.showOrnament);
    EXPECT_EQ(ctx.maxTextureSize, 512);
    EXPECT_TRUE(ctx.sharedPictures);
    EXPECT_EQ(ctx.pictureCache, static_cast<CLumoraPictureSource*>(&p.view));
    EXPECT_TRUE(ctx.nightView);
    EXPECT_EQ(ctx.lightingLevel, 120);
    EXPECT_EQ(ctx.currentTool, kLumoraCloneOriginTool);
    EXPECT_EQ(ctx.aliasObject, &app.m_options.render.aliasObject);
    EXPECT_EQ(ctx.shadowPoint, &app.m_options.shadowPoint);
}

} // namespace

// A selected picture is painted from a kept copy with its white keyed out:
// the same pixels as painting it unselected, and a picture put in its place
// shows at once, keyed by its own white.
TEST(ComponentPaint, ASelectedPictureShowsAsUnselectedAndFollowsANewPicture)
{
    const PfColor red = PfColor::Rgb(220, 30, 30), blue = PfColor::Rgb(30, 40, 210);
    // Left half the colour, right half white.
    const auto halves = [](PfColor left, PfColor right) {
        std::unique_ptr<PfBitmap> b = PfBitmap::Create(40, 40, PfPixelFormat::Rgb24);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                b->SetPixel(x, y, x < 20 ? left : right);
        return b;
    };
    Page p;
    auto* image = Pictured(new CLumoraImage(tagRECT{40, 40, 80, 80}), red);
    image->SetPicture(halves(red, kPfWhite));
    p.doc.AddComponent(image);

    const std::unique_ptr<PfBitmap> unselected = p.Render();
    p.view.Select(image, false);
    for (int paint = 0; paint < 2; ++paint) {
        SCOPED_TRACE(paint);
        const std::unique_ptr<PfBitmap> selected = p.Render();
        EXPECT_TRUE(Shows(*selected, 50, 60, red));
        EXPECT_TRUE(Shows(*selected, 70, 60, kGround));
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                ASSERT_EQ(selected->GetPixel(x, y).argb, unselected->GetPixel(x, y).argb) << x << ", " << y;
    }
    // The white on the other side now.
    image->SetPicture(halves(kPfWhite, blue));
    const std::unique_ptr<PfBitmap> replaced = p.Render();
    EXPECT_TRUE(Shows(*replaced, 50, 60, kGround));
    EXPECT_TRUE(Shows(*replaced, 70, 60, blue));
}
