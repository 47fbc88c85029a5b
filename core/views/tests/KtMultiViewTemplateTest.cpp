// Kinds of window of a multi-view template, without windows: finding a kind
// by class, iterating the kinds, and what a failed opening leaves.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/views/CMfcView.h"
#include "core/views/KtMultiViewTemplate.h"
#include "core/views/KtViewsState.h"

namespace {

// Two more view classes: one derived from the view window, one unrelated.
const KtViewClassInfo kPlanClass{"CPlanView", &CMfcView::classCMfcView, nullptr};
const KtViewClassInfo kOtherClass{"COtherView", nullptr, nullptr};

TEST(KtViewClassInfoTest, IsKindOfWalksTheBaseClasses)
{
    EXPECT_TRUE(kPlanClass.IsKindOf(&kPlanClass));
    EXPECT_TRUE(kPlanClass.IsKindOf(&CMfcView::classCMfcView));
    EXPECT_FALSE(CMfcView::classCMfcView.IsKindOf(&kPlanClass));
    EXPECT_FALSE(kOtherClass.IsKindOf(&CMfcView::classCMfcView));
}

TEST(KtMultiViewTemplateTest, TheFirstKindIsMainActiveAndCreating)
{
    KtMultiViewTemplate tmpl(100, &CMfcView::classCMfcView, 0, 0, 0x4, 0, nullptr, kNoBar, "Plan", 0);
    tmpl.AddView(&kPlanClass, 1, 0x1, 0x2 | 0x800, 0, nullptr, 7, "3D", 5);
    ASSERT_EQ(tmpl.Kinds().size(), 2u);
    KtViewTemplate* plan = tmpl.Kinds()[0].get();
    EXPECT_EQ(tmpl.MainVWT(), plan);
    EXPECT_EQ(tmpl.ActiveVWT(), plan);
    EXPECT_EQ(tmpl.GetCreationVWT(), plan);
    EXPECT_EQ(tmpl.ViewClass(), &CMfcView::classCMfcView);
    // The second kind keeps what it was given.
    const KtViewTemplate& second = *tmpl.Kinds()[1];
    EXPECT_EQ(second.m_id, 1);
    EXPECT_EQ(second.m_templateFlags, 0x1u);
    EXPECT_EQ(second.m_viewFlags, 0x802u);
    EXPECT_EQ(second.m_bar, 7);
    EXPECT_EQ(second.m_value, 5);
    EXPECT_EQ(second.m_name, "3D");
    // The template is one of the program's.
    bool listed = false;
    for (KtDocTemplate* t : KtViews().templates)
        listed |= t == &tmpl;
    EXPECT_TRUE(listed);
}

TEST(KtMultiViewTemplateTest, FindByClassIsExact)
{
    KtMultiViewTemplate tmpl(100, &CMfcView::classCMfcView, 0, 0, 0x4, 0, nullptr, kNoBar, "Plan", 0);
    tmpl.AddView(&kPlanClass, 1, 0, 0x2, 0, nullptr, kNoBar, "3D", 0);
    EXPECT_EQ(tmpl.FindVWT(&kPlanClass), tmpl.Kinds()[1].get());
    EXPECT_EQ(tmpl.FindVWT(&CMfcView::classCMfcView), tmpl.Kinds()[0].get());
    EXPECT_EQ(tmpl.FindVWT(&kOtherClass), nullptr);
}

TEST(KtMultiViewTemplateTest, IterationVisitsTheKindsInOrderAndRefusesTheEnd)
{
    KtMultiViewTemplate tmpl(100, &CMfcView::classCMfcView, 10, 0, 0, 0, nullptr, kNoBar, "A", 0);
    tmpl.AddView(&kPlanClass, 11, 0, 0, 0, nullptr, kNoBar, "B", 0);
    tmpl.AddView(&kOtherClass, 12, 0, 0, 0, nullptr, kNoBar, "C", 0);
    std::vector<int> ids;
    for (int pos = tmpl.GetFirstVWTPosition(); pos != -1;)
        ids.push_back(tmpl.GetNextVWT(pos)->m_id);
    EXPECT_EQ(ids, (std::vector<int>{10, 11, 12}));
    int end = -1;
    EXPECT_THROW(tmpl.GetNextVWT(end), std::invalid_argument);
}

TEST(KtMultiViewTemplateTest, ATemplateWithoutKindsFindsAndOpensNothing)
{
    KtMultiViewTemplate tmpl;
    EXPECT_TRUE(tmpl.Kinds().empty());
    EXPECT_EQ(tmpl.GetFirstVWTPosition(), -1);
    EXPECT_EQ(tmpl.FindVWT(&CMfcView::classCMfcView), nullptr);
    EXPECT_EQ(tmpl.FindVWT(static_cast<const CMfcView*>(nullptr)), nullptr);
    EXPECT_EQ(tmpl.CreateNewView(nullptr, 0xFFFFFFFFu), nullptr);
    std::string error;
    EXPECT_EQ(tmpl.OpenDocumentFile("/nonexistent.vdn", true, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(KtMultiViewTemplateTest, AFailedOpeningKeepsTheKinds)
{
    KtMultiViewTemplate tmpl(100, &CMfcView::classCMfcView, 0, 0, 0x4, 0, nullptr, kNoBar, "Plan", 0);
    tmpl.AddView(&kPlanClass, 1, 0, 0x2, 0, nullptr, kNoBar, "3D", 0);
    // No kind has bit 0x40: nothing changes.
    EXPECT_EQ(tmpl.CreateNewView(nullptr, 0x40), nullptr);
    EXPECT_EQ(tmpl.GetCreationVWT(), tmpl.Kinds()[0].get());
    // The 3D kind matches, but there is no main frame to open it in: the
    // view class and the creation kind go back, the active kind stays.
    KtViewsState& state = KtViews();
    KtMDIFrame* before = state.mainFrame;
    state.mainFrame = nullptr;
    EXPECT_EQ(tmpl.CreateNewView(nullptr, 0x2), nullptr);
    EXPECT_EQ(tmpl.ViewClass(), &CMfcView::classCMfcView);
    EXPECT_EQ(tmpl.GetCreationVWT(), tmpl.Kinds()[0].get());
    EXPECT_EQ(tmpl.ActiveVWT(), tmpl.Kinds()[0].get());
    EXPECT_EQ(tmpl.CreateNewView(nullptr, &kPlanClass), nullptr);
    EXPECT_EQ(tmpl.ViewClass(), &CMfcView::classCMfcView);
    state.mainFrame = before;
}

TEST(KtViewTemplateTest, NamesKeepAtMost255CharactersWhole)
{
    std::string name;
    for (int i = 0; i < 300; ++i)
        name += "\xC3\xA9"; // é, two bytes each
    KtViewTemplate kind(&kOtherClass, 0, 0, 0, 0, nullptr, kNoBar, name.c_str(), 0);
    EXPECT_EQ(kind.m_name.size(), 510u);
    EXPECT_EQ(kind.m_name, name.substr(0, 510));
    KtViewTemplate unnamed(&kOtherClass, 0, 0, 0, 0, nullptr, kNoBar, nullptr, 0);
    EXPECT_TRUE(unnamed.m_name.empty());
}

} // namespace
