// Several kinds of window on one drawing: a plan kind (the main one) and a
// 3D kind of the same view class; the 3D bit tells their windows apart, the
// active kind follows activation, and the drawing closes with its last plan
// window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/utils.h>

#include "core/app/KtApp.h"
#include "core/settings/KtIni.h"
#include "core/views/CMfcView.h"
#include "core/views/KtBars.h"
#include "core/views/KtChildFrame.h"
#include "core/views/KtDoc.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtMenu.h"
#include "core/views/KtMultiViewTemplate.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblPalette.h"
#include "core/views/KtViewsState.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfWxTestEnvironment.h"

namespace {

// The frame's bars, recording what the template asks of the kinds' bars.
class RecordingBars : public KtFrameBars {
public:
    void ActivateBar(int slot) override { calls.push_back("activate " + std::to_string(slot)); }
    void HideFloatingBar(int slot) override { calls.push_back("hide floating " + std::to_string(slot)); }
    std::vector<std::string> calls;
};

class KindsApp : public KtApp {
public:
    bool IsCommandBuilt(int) override { return true; }
};

class KtMultiViewTemplateGuiTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
        app.m_appName = "Verdigo";
        app.SetMenuBuilder(&KtTheMenuBuilder());
        frame = new KtMDIFrame();
        ASSERT_TRUE(frame->LoadFrame("Verdigo"));
        frame->Show();
        kinds.AddView(&CMfcView::classCMfcView, 1, 0, kViewFlag3D, 0, nullptr, kNoBar, "3D", 0);
    }
    void TearDown() override
    {
        for (KtDoc* doc : kinds.GetDocuments())
            doc->OnCloseDocument();
        Pump();
        if (frame)
            frame->Destroy();
        Pump();
        app.SetMenuBuilder(nullptr);
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    static void Pump() { PfWxPump(5); }
    KtViewTemplate* Plan() { return kinds.Kinds()[0].get(); }
    KtViewTemplate* ThreeD() { return kinds.Kinds()[1].get(); }

    KindsApp app;
    KtMDIFrame* frame = nullptr;
    KtMultiViewTemplate kinds{100, &CMfcView::classCMfcView, 0, 0, 0, 0, nullptr, kNoBar, "Plan", 0};
};

TEST_F(KtMultiViewTemplateGuiTest, TheThreeDBitTellsWindowsOfOneClassApart)
{
    KtDoc* doc = kinds.OpenNewDocument(true);
    ASSERT_NE(doc, nullptr);
    CMfcView* plan = frame->MDIGetActive()->GetActiveView();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(kinds.FindVWT(plan), Plan());
    EXPECT_EQ(plan->m_viewTemplateIndex, 0);
    EXPECT_EQ(plan->GetTitleComment(), "");

    // A window of the 3D kind: made from the first kind whose flags meet the
    // mask; its pane takes the kind's flags and index.
    KtChildFrame* window3d = kinds.CreateNewView(doc, kViewFlag3D);
    ASSERT_NE(window3d, nullptr);
    Pump();
    CMfcView* view3d = window3d->GetActiveView();
    ASSERT_NE(view3d, nullptr);
    EXPECT_NE(view3d->m_viewFlags & kViewFlag3D, 0u);
    EXPECT_EQ(view3d->m_viewTemplateIndex, 1);
    // Its class matches the plan kind too; the 3D bit decides.
    EXPECT_EQ(kinds.FindVWT(view3d), ThreeD());
    EXPECT_EQ(kinds.ActiveVWT(), ThreeD());
    EXPECT_EQ(kinds.GetCreationVWT(), ThreeD());
    EXPECT_EQ(view3d->GetTitleComment(), " (3D)");
    // Two windows of one drawing are numbered in their titles.
    const std::string title = doc->GetTitle();
    EXPECT_EQ(std::string(window3d->GetTitle().utf8_str()), title + ":2 (3D)");
    EXPECT_EQ(std::string(plan->GetParentFrame()->GetTitle().utf8_str()), title + ":1");

    // Activating the plan window makes its kind the active and current one.
    KtViews().currentKind = -1;
    kinds.OnActivateView(plan);
    EXPECT_EQ(kinds.ActiveVWT(), Plan());
    EXPECT_EQ(KtViews().currentKind, 0);
    kinds.OnActivateView(view3d);
    EXPECT_EQ(KtViews().currentKind, 1);
}

TEST_F(KtMultiViewTemplateGuiTest, TheDrawingClosesWithItsLastPlanWindow)
{
    KtDoc* doc = kinds.OpenNewDocument(true);
    ASSERT_NE(doc, nullptr);
    KtChildFrame* first = frame->MDIGetActive();
    KtChildFrame* second = kinds.CreateNewView(doc, &CMfcView::classCMfcView);
    KtChildFrame* window3d = kinds.CreateNewView(doc, kViewFlag3D);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(window3d, nullptr);
    Pump();
    ASSERT_EQ(doc->GetViews().size(), 3u);

    // One of two plan windows closes: the drawing stays.
    second->Close(true);
    Pump();
    ASSERT_EQ(kinds.GetDocuments().size(), 1u);
    EXPECT_EQ(doc->GetViews().size(), 2u);

    // The last plan window closes: the drawing goes, with its 3D window.
    first->Close(true);
    Pump();
    EXPECT_TRUE(kinds.GetDocuments().empty());
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
}

TEST_F(KtMultiViewTemplateGuiTest, EachKindShowsItsBarAndHidesItsFloatingOne)
{
    RecordingBars bars;
    KtFrameBars* before = KtSetFrameBars(&bars);
    KtMultiViewTemplate withBars(100, &CMfcView::classCMfcView, 0, 0, 0, 0, nullptr, 4, "Plan", 0);
    withBars.AddView(&CMfcView::classCMfcView, 1, 0, kViewFlag3D, 0, nullptr, 5, "3D", 0);
    KtDoc* doc = withBars.OpenNewDocument(true);
    ASSERT_NE(doc, nullptr);
    CMfcView* plan = frame->MDIGetActive()->GetActiveView();
    KtChildFrame* window3d = withBars.CreateNewView(doc, kViewFlag3D);
    ASSERT_NE(window3d, nullptr);
    CMfcView* view3d = window3d->GetActiveView();
    withBars.OnActivateView(plan);

    // The 3D window comes forward: the plan kind's floating bar hides, the
    // 3D bar shows (without its close button, the bars' part).
    bars.calls.clear();
    withBars.OnActivateView(view3d);
    EXPECT_EQ(bars.calls, (std::vector<std::string>{ "hide floating 4", "activate 5" }));
    // Back to the plan window.
    bars.calls.clear();
    withBars.OnActivateView(plan);
    EXPECT_EQ(bars.calls, (std::vector<std::string>{ "hide floating 5", "activate 4" }));
    doc->OnCloseDocument();
    Pump();
    KtSetFrameBars(before);
}
} // namespace

namespace {

// Views of a type with a palette of its own share one palette per drawing,
// made from the application's solid colours for the first of them and let
// go with the last.
class KtDocTemplatePaletteGuiTest : public KtMultiViewTemplateGuiTest {};

TEST_F(KtDocTemplatePaletteGuiTest, TheThirdViewSharesThePaletteOfTheFirstAndTheLastTakesItAway)
{
    auto tables = KtTablesInitTables(); // the solid colours
    KtDocTemplate own(100, &CMfcView::classCMfcView, 7, kViewTypeOwnPalette, kViewFlag2DSetUp, 0, nullptr, kNoBar,
        "Plan", 0);
    KtDoc* doc = own.OpenNewDocument(true);
    ASSERT_NE(doc, nullptr);
    KtChildFrame* first = frame->MDIGetActive();
    KtChildFrame* second = own.CreateNewView(doc, kViewFlag2DSetUp);
    KtChildFrame* third = own.CreateNewView(doc, &CMfcView::classCMfcView);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    Pump();
    // A view flag the type does not have makes no view.
    EXPECT_EQ(own.CreateNewView(doc, kViewFlag3D), nullptr);
    const KtDoc::ViewTypeRecord& record = doc->ViewType(7);
    EXPECT_EQ(record.count, 3);
    ASSERT_NE(record.palette, nullptr);
    std::weak_ptr<KtViewPalette> shared = record.palette;
    // One entry per solid colour, as the colour table gives them.
    KtTbl_SOLIDCOLOR* colours = dynamic_cast<KtTbl_SOLIDCOLOR*>(tables->GetTablePtr(8, nullptr));
    ASSERT_NE(colours, nullptr);
    ASSERT_EQ(shared.lock()->size(), size_t(colours->GetCount()));
    EXPECT_EQ(shared.lock()->front(), uint32_t(colours->GetRGB(0)) & 0xFFFFFF);

    third->Close(true);
    second->Close(true);
    Pump();
    EXPECT_EQ(doc->ViewType(7).count, 1);
    EXPECT_FALSE(shared.expired());
    first->Close(true);
    Pump();
    EXPECT_TRUE(shared.expired());
    EXPECT_EQ(own.GetDocCount(), 0);
}

} // namespace
