// Group and Ungroup on a view without a window: what they offer, what they
// make, and their undo.
#include <gtest/gtest.h>

#include <algorithm>

#include "photo/commands/GroupCommands.h"
#include "photo/document/CLumoraGroup.h"
#include "photo/document/CUndoManager.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/document/LumoraGeometry.h"
#include "photo/view/CDocView.h"

namespace {

// Compares addresses only and never dereferences c, so it can be asked about a component that has
// already left the document's list.
bool Listed(const CLumoraEngineDoc& doc, const CLumoraComponent* c)
{
    const auto& list = doc.GetComponents();
    return std::find(list.begin(), list.end(), c) != list.end();
}

class GroupCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        LumoraSetUndoManager(&manager);
        manager.Register(&doc, 25, nullptr);
    }
    // Runs before the fixture's members are destroyed, so the global pointer never outlives the
    // manager it points to.
    void TearDown() override { LumoraSetUndoManager(nullptr); }

    CUndoManager manager;
    CLumoraEngineDoc doc;
    // Declared after doc because it is built from its address; members are destroyed in reverse
    // order, so the view goes before the document and the manager last.
    CDocView view{&doc};
};

TEST_F(GroupCommands, TheSelectionBecomesOneGroupAndUndoAndRedoTakeItOutAndBack)
{
    auto* a = new CLumoraRect(tagRECT{10, 10, 50, 40});
    auto* b = new CLumoraPoly(tagRECT{0, 0, 0, 0});
    for (const tagPOINT& p : {tagPOINT{60, 20}, tagPOINT{90, 30}, tagPOINT{70, 80}})
        b->AddPoint(p, nullptr);
    doc.AddComponent(a);
    doc.AddComponent(b);
    EXPECT_FALSE(view.CanGroup()); // nothing selected
    view.Select(a, false);
    EXPECT_FALSE(view.CanGroup()); // one
    // With true the component joins the selection instead of replacing it, which gives the two
    // that grouping needs.
    view.Select(b, true);
    ASSERT_TRUE(view.CanGroup());
    EXPECT_FALSE(view.CanUngroup());

    view.OnGroup();
    // The members stay in the document's list and the group is appended behind them, so 2 + 1 = 3
    // and back() is the group.
    ASSERT_EQ(doc.GetComponents().size(), 3u);
    auto* group = dynamic_cast<CLumoraGroup*>(doc.GetComponents().back());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetMembers(), (std::vector<CLumoraComponent*>{a, b}));
    EXPECT_EQ(a->m_pGroup, group);
    EXPECT_EQ(b->m_pGroup, group);
    // The union of both members: the rectangle gives left 10 and top 10, the polygon's points give
    // right 90 and bottom 80.
    EXPECT_TRUE(lumora_geometry::SameRect(group->m_rect, tagRECT{10, 10, 90, 80}));
    EXPECT_EQ(view.GetSelection(), (std::vector<CLumoraComponent*>{group}));
    EXPECT_EQ(group->m_objectData.ObjectID, 0);
    EXPECT_EQ(group->m_bInProposal, 1);
    // A page that holds a group offers no second one.
    view.Select(a, false);
    view.Select(b, true);
    EXPECT_FALSE(view.CanGroup());
    view.Select(group, false);
    EXPECT_TRUE(view.CanUngroup());

    manager.Undo(&doc, 1);
    EXPECT_FALSE(Listed(doc, group));
    EXPECT_EQ(a->m_pGroup, nullptr);
    // Redo puts the same group object back, so the pointer taken before the undo still matches.
    manager.Redo(&doc, 1);
    EXPECT_TRUE(Listed(doc, group));
    EXPECT_EQ(a->m_pGroup, group);
}

TEST_F(GroupCommands, UngroupSelectsTheMembersAndUndoGroupsThemAgain)
{
    auto* a = new CLumoraRect(tagRECT{10, 10, 50, 40});
    auto* b = new CLumoraRect(tagRECT{60, 10, 90, 40});
    doc.AddComponent(a);
    doc.AddComponent(b);
    view.Select(a, false);
    view.Select(b, true);
    view.OnGroup();
    auto* group = dynamic_cast<CLumoraGroup*>(doc.GetComponents().back());
    ASSERT_NE(group, nullptr);
    // No Select is needed here, since OnGroup left the new group selected.
    ASSERT_TRUE(view.CanUngroup());
    view.OnUngroup();
    EXPECT_FALSE(Listed(doc, group));
    EXPECT_EQ(a->m_pGroup, nullptr);
    EXPECT_EQ(b->m_pGroup, nullptr);
    EXPECT_EQ(view.GetSelection(), (std::vector<CLumoraComponent*>{a, b}));
    EXPECT_FALSE(view.CanUngroup());
    // One step takes back the ungrouping alone; the grouping before it stays done.
    manager.Undo(&doc, 1);
    EXPECT_TRUE(Listed(doc, group));
    EXPECT_EQ(a->m_pGroup, group);
}

} // namespace
