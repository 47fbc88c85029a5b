// The editing view without its window: selection, background and page size,
// the page rendered into a bitmap.
#include "photo/view/tests/ProjectFixtures.h"

namespace {

std::unique_ptr<PfBitmap> Filled(int w, int h, PfColor colour)
{
    std::unique_ptr<PfBitmap> b = PfBitmap::Create(w, h, PfPixelFormat::Rgb24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->SetPixel(x, y, colour);
    return b;
}

} // namespace

TEST(DocView, NewViewHoldsTheDefaults)
{
    CLumoraEngineDoc doc;
    CDocViewDefaults defaults;
    defaults.projectDimension = 80;
    defaults.autoScale = 0;
    defaults.brushSize = 33;
    defaults.depthShadow = 1;
    CDocView view(&doc, defaults);
    EXPECT_EQ(doc.GetView(), &view);
    EXPECT_EQ(view.m_nDimension, 80);
    EXPECT_EQ(view.m_bAutoScale, 0);
    EXPECT_EQ(view.m_nBrushSize, 33);
    EXPECT_EQ(view.m_bDepthShadowDefault, 1);
    EXPECT_EQ(view.m_nLightingLevel, 175);
    EXPECT_EQ(view.m_nFadePercent, 100);
    EXPECT_EQ(view.m_strFadeLayer, "Global");
    EXPECT_EQ(view.m_nDimensionUnit, 1);
    EXPECT_EQ(view.m_nLinkUnit, -32767);
    EXPECT_EQ(view.m_nPasteCount, 0);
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
    // The area between two corners, given either way round.
    std::unique_ptr<PfBitmap> part = view.RenderPage(0, tagPOINT{30, 20}, tagPOINT{15, 10}, false, false);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Width(), 15);
    EXPECT_EQ(part->Height(), 10);
    EXPECT_EQ(part->GetPixel(0, 0), PfColor::Rgb(10, 20, 30));
    EXPECT_EQ(part->GetPixel(14, 9), PfColor::Rgb(200, 100, 0));
    EXPECT_EQ(view.RenderPage(0, tagPOINT{50, 50}, tagPOINT{60, 60}, false, false), nullptr); // off the page
}
