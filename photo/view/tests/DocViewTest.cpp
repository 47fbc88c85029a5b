// The editing view without its window: selection, background and page size,
// the page rendered into a bitmap.
#include "photo/document/tests/FilledBitmap.h"
#include "photo/view/tests/ProjectFixtures.h"
#include "photo/view/tests/ViewFakes.h"

namespace {

// A catalogue plant whose picture is all colour (nothing to crop).
CLumoraImage* Plant(const char* sizeText)
{
    auto* c = new CLumoraImage(tagRECT{10, 20, 11, 21});
    c->m_bObjectPicture = 1;
    c->m_objectData.ObjectID = 77;
    c->m_objectData.Category = "Shrubs";
    c->m_objectData.PlantSizes = sizeText;
    return c;
}

} // namespace

TEST(DocView, APlacedPlantTakesTheViewsRealSizeAndGoesIntoItsPictureCache)
{
    FakeViewApp app;
    app.m_prefs.autoScale = 1;
    app.m_prefs.defaultProjectDimension = 20;
    app.m_options.singleImage = 1;
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    view.SetBackgroundPicture(Filled(1000, 1250, PfColor::Rgb(250, 250, 250)).get());
    ASSERT_EQ(view.GetBackgroundSize().cy, 1250);
    CLumoraImage* plant = Plant("10");
    doc.AddComponent(plant);
    ASSERT_TRUE(plant->PlacePicture(Filled(100, 200, PfColor::Rgb(30, 140, 60)), &view, nullptr, false, false, false));
    // (1250 / 1.25) x 10 feet / 20 feet x 100 / 200 / 100 = 2.5.
    EXPECT_EQ(plant->m_rect.left, 10);
    EXPECT_EQ(plant->m_rect.top, 20);
    EXPECT_EQ(plant->m_rect.right - plant->m_rect.left, 250);
    EXPECT_EQ(plant->m_rect.bottom - plant->m_rect.top, 500);
    // The view keeps the one picture of the plant; the component none.
    const PfBitmap* cached = view.m_imageCache.FindImage(77, plant->m_nPictureIndex);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->Width(), 100);
    EXPECT_EQ(cached->GetPixel(50, 50), PfColor::Rgb(30, 140, 60));
    EXPECT_EQ(plant->GetPicture(), nullptr);

    // Without "AutoScale" in the view the picture keeps its size, and a view
    // without the one-picture cache leaves the picture with the component.
    view.m_autoScale = 0;
    view.m_singleImage = 0;
    CLumoraImage* other = Plant("10");
    other->m_objectData.ObjectID = 78;
    doc.AddComponent(other);
    ASSERT_TRUE(other->PlacePicture(Filled(100, 200, PfColor::Rgb(30, 140, 60)), &view, nullptr, false, false, false));
    EXPECT_EQ(other->m_rect.right - other->m_rect.left, 100);
    EXPECT_EQ(other->m_rect.bottom - other->m_rect.top, 200);
    EXPECT_EQ(view.m_imageCache.FindImage(78, other->m_nPictureIndex), nullptr);
    EXPECT_NE(other->GetPicture(), nullptr);
}

TEST(DocView, APictureLargerThanTheScreenIsFittedToTheScreenAndTheViewsWindow)
{
    FakeViewApp app;
    app.m_prefs.autoScale = 0;
    app.m_options.sizeImport = 1; // resized without asking
    app.m_screen = tagSIZE{1000, 800};
    FakeViewWindow window(800, 600);
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    view.SetWindow(&window);
    CLumoraImage* plant = Plant("");
    doc.AddComponent(plant);
    ASSERT_TRUE(plant->PlacePicture(Filled(2000, 1000, PfColor::Rgb(200, 40, 40)), &view, nullptr, true, false, false));
    // The screen's limit is (800, 640): 800 x 1000 < 2000 x 640, so the
    // picture becomes 800 x 1000 x 800 / 2000 = 800 x 400. The window's limit
    // is (760, 570): 760 x 400 < 800 x 570, so the component is 760 x 380.
    ASSERT_NE(plant->GetPicture(), nullptr);
    EXPECT_EQ(plant->GetPicture()->Width(), 800);
    EXPECT_EQ(plant->GetPicture()->Height(), 400);
    EXPECT_EQ(plant->m_rect.right - plant->m_rect.left, 760);
    EXPECT_EQ(plant->m_rect.bottom - plant->m_rect.top, 380);
    view.SetWindow(nullptr);
}

TEST(DocView, NewViewHoldsTheDefaults)
{
    FakeViewApp app;
    app.m_prefs.defaultProjectDimension = 80;
    app.m_prefs.autoScale = 0;
    app.m_prefs.brushSize = 33;
    app.m_prefs.brushColor = PfRgb(1, 2, 3);
    app.m_options.render.depthShadow = 1;
    app.m_options.singleImage = 1;
    app.m_pattern.rect = tagRECT{1, 2, 3, 4};
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    EXPECT_EQ(doc.GetView(), &view);
    EXPECT_EQ(view.GetUndoDocument(), &doc);
    EXPECT_EQ(view.m_projectDimension, 80);
    EXPECT_EQ(view.m_autoScale, 0);
    EXPECT_EQ(view.m_brushSize, 33);
    EXPECT_EQ(view.m_brushColor, PfRgb(1, 2, 3));
    EXPECT_EQ(view.m_depthShadow, 1);
    EXPECT_EQ(view.m_singleImage, 1);
    EXPECT_EQ(view.m_nightLevel, 175);
    EXPECT_EQ(view.m_animationPercent, 100);
    EXPECT_EQ(view.m_animationLayer, "");
    EXPECT_EQ(view.m_dimensionSetting, 1);
    EXPECT_EQ(view.m_linkableDimension.unit, -32767);
    EXPECT_EQ(view.m_pasteCount, 0);
    EXPECT_EQ(view.m_lastDraw.pictureIndex, 1); // the sixth int
    EXPECT_EQ(view.m_cloneSource.x, -32767);
    EXPECT_EQ(view.m_splitPoint.x, -1);
    EXPECT_EQ(view.m_slopeSource, -1);
    EXPECT_EQ(view.m_cloneSquare, 1);
    EXPECT_TRUE(view.m_contextMenuArmed);
    EXPECT_EQ(view.m_fontName, "HalvernScript");
    EXPECT_EQ(view.m_charFormat.yHeight, 200);
    EXPECT_EQ(view.m_charFormat.szFaceName, "HalvernScript");
    // The pattern rectangle is emptied, the panes refreshed once (1).
    EXPECT_EQ(app.m_pattern.rect.right, 0);
    ASSERT_EQ(app.m_refreshes.size(), 1u);
    EXPECT_EQ(app.m_refreshes[0], 1);
}

TEST(DocView, IsSelectedAnswersZeroOneOrTwo)
{
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    auto* a = new CLumoraRect(tagRECT{0, 0, 10, 10});
    auto* b = new CLumoraRect(tagRECT{20, 0, 30, 10});
    auto* c = new CLumoraRect(tagRECT{40, 0, 50, 10});
    doc.AddComponent(a);
    doc.AddComponent(b);
    doc.AddComponent(c);
    EXPECT_EQ(view.IsSelected(a), 0);
    view.Select(a, false);
    EXPECT_EQ(view.IsSelected(a), 1); // the only one
    view.Select(b, true);
    EXPECT_EQ(view.IsSelected(a), 1);
    EXPECT_EQ(view.IsSelected(b), 2); // the last of more than one
    EXPECT_EQ(view.IsSelected(c), 0);
    view.Select(c, false); // starts again
    EXPECT_EQ(view.IsSelected(a), 0);
    EXPECT_EQ(view.IsSelected(c), 1);
    view.Select(nullptr, false);
    EXPECT_TRUE(view.GetSelection().empty());

    // Members of a group are not selected alone; removing takes them out of
    // the selection.
    auto* group = new CLumoraGroup(tagRECT{0, 0, 30, 10});
    group->AddMember(a);
    doc.AddComponent(group);
    view.Select(a, false);
    EXPECT_EQ(view.IsSelected(a), 0);
    view.Select(b, false);
    ASSERT_TRUE(doc.RemoveComponent(b));
    EXPECT_EQ(view.IsSelected(b), 0);
    delete b;
}

// Closing a project deletes its contents before its views: the view's
// selection lets the deleted components go with them, so that the view's
// deactivation after paints none of them.
TEST(DocView, DeletedContentsLeaveTheSelection)
{
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    auto* a = new CLumoraRect(tagRECT{0, 0, 10, 10});
    auto* b = new CLumoraRect(tagRECT{20, 0, 30, 10});
    doc.AddComponent(a);
    doc.AddComponent(b);
    view.OnActivateView(true);
    view.Select(a, false);
    view.Select(b, true);
    ASSERT_EQ(view.GetSelection().size(), 2u);
    doc.DeleteContents();
    EXPECT_TRUE(view.GetSelection().empty());
    view.OnActivateView(false);
    EXPECT_TRUE(view.GetSelection().empty());
}

TEST(DocView, PageSizeFollowsTheBackground)
{
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    EXPECT_EQ(doc.m_sizePage.cx, 640);
    EXPECT_EQ(doc.m_sizePage.cy, 480);
    const auto picture = Filled(300, 200, PfColor::Rgb(10, 20, 30));
    view.SetBackgroundPicture(picture.get());
    EXPECT_TRUE(doc.IsModified());
    doc.UpdatePageSize();
    EXPECT_EQ(doc.m_sizePage.cx, 300);
    EXPECT_EQ(view.GetPageSize().cy, 200);
    // A size of 0 falls back to the background's, then to 640 x 480.
    view.SetPageSize(tagSIZE{0, 50});
    EXPECT_EQ(view.GetPageSize().cx, 300);
    EXPECT_EQ(view.GetPageSize().cy, 50);
    CDocView bare(nullptr);
    bare.SetPageSize(tagSIZE{-1, 0});
    EXPECT_EQ(bare.GetPageSize().cx, 640);
    EXPECT_EQ(bare.GetPageSize().cy, 480);
    view.SetBackgroundPicture(nullptr); // nothing
    EXPECT_EQ(view.GetBackgroundSize().cx, 300);
}

TEST(DocView, RenderPageDrawsTheBackgroundWholeOrInPart)
{
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    std::unique_ptr<PfBitmap> picture = Filled(40, 30, PfColor::Rgb(10, 20, 30));
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 40; ++x)
            picture->SetPixel(x, y, PfColor::Rgb(200, 100, 0));
    view.SetBackgroundPicture(picture.get());
    doc.UpdatePageSize();
    const tagPOINT unset{-32767, -32767};
    std::unique_ptr<PfBitmap> page = view.RenderPage(0, unset, unset, false, false);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Width(), 40);
    EXPECT_EQ(page->Height(), 30);
    EXPECT_EQ(page->GetPixel(5, 5), PfColor::Rgb(10, 20, 30));
    EXPECT_EQ(page->GetPixel(35, 25), PfColor::Rgb(200, 100, 0));
    // A shifted copy: white becomes (247, 255, 255), the page moves by
    // (to - from) onto white.
    picture->SetPixel(0, 0, PfColor::Rgb(255, 255, 255));
    view.SetBackgroundPicture(picture.get());
    std::unique_ptr<PfBitmap> shifted = view.RenderPage(0, tagPOINT{10, 10}, tagPOINT{15, 12}, false, false);
    ASSERT_NE(shifted, nullptr);
    EXPECT_EQ(shifted->Width(), 40);
    EXPECT_EQ(shifted->GetPixel(2, 1), PfColor::Rgb(255, 255, 255)); // uncovered
    EXPECT_EQ(shifted->GetPixel(5, 2), PfColor::Rgb(247, 255, 255)); // the white corner
    EXPECT_EQ(shifted->GetPixel(6, 3), PfColor::Rgb(10, 20, 30));
    EXPECT_EQ(shifted->GetPixel(39, 29), PfColor::Rgb(200, 100, 0));
    CDocView none(nullptr);
    EXPECT_EQ(none.RenderPage(0, unset, unset, false, false), nullptr);
}

TEST(DocView, APlantPlacedInANewProjectIsDrawnFromThePictureCache)
{
    // The view keeps the one picture; the page still shows the plant before
    // any project was read.
    FakeViewApp app;
    app.m_prefs.autoScale = 0;
    app.m_options.singleImage = 1;
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    view.SetBackgroundPicture(Filled(200, 150, PfColor::Rgb(250, 250, 250)).get());
    doc.UpdatePageSize();
    CLumoraImage* plant = Plant("10");
    plant->m_nKind = 4; // a plain picture
    plant->SetOutlined(false);
    doc.AddComponent(plant);
    ASSERT_TRUE(plant->PlacePicture(Filled(40, 30, PfColor::Rgb(30, 140, 60)), &view, nullptr, false, false, false));
    ASSERT_EQ(plant->GetPicture(), nullptr);
    ASSERT_NE(view.m_imageCache.FindImage(77, plant->m_nPictureIndex), nullptr);
    const tagPOINT unset{-32767, -32767};
    std::unique_ptr<PfBitmap> page = view.RenderPage(0, unset, unset, false, false);
    ASSERT_NE(page, nullptr);
    // The plant lies at (10, 20) to (50, 50).
    ASSERT_EQ(plant->m_rect.left, 10);
    ASSERT_EQ(plant->m_rect.bottom, 50);
    EXPECT_EQ(page->GetPixel(30, 35), PfColor::Rgb(30, 140, 60));
    EXPECT_EQ(page->GetPixel(100, 100), PfColor::Rgb(250, 250, 250));
}
