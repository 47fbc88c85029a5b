// Menu plans from levelled lists, paths split, found and added, and the
// trees built from paths and from lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/shared/CHvUIMenuItem.h"

namespace {

using Kind = HvMenuPlanRow::Kind;

// Covers how a flat list with levels becomes menu rows or a tree, and how slash-separated paths
// become nodes. Items turns short name and level pairs into entries for both uses. HvMenuPlan and
// HvMenuChoice read the same list, one for the rows to show and the other for the entry behind a
// chosen id. The CHvPathTree tests build nodes, then look them up, join their paths, and add or
// remove branches through the returned pointers.
std::vector<CHvUIMenuItem> Items(const std::vector<std::pair<std::string, int>>& rows)
{
    std::vector<CHvUIMenuItem> items;
    int id = 1;
    for (const auto& [name, level] : rows) {
        // The parameter is ten times the id, and ids count from 1, so the third entry has id 3 and
        // parameter 30.
        items.emplace_back(name, level, nullptr, 10L * id);
        items.back().setId(id++);
    }
    return items;
}

TEST(HvMenuPlan, OneSubmenuOfTwoThenAPlainEntry)
{
    const auto items = Items({{"Trees", 0}, {"Oak", 1}, {"Maple", 1}, {"Shrubs", 0}});
    const auto plan = HvMenuPlan(items);
    ASSERT_EQ(plan.size(), 4u);
    // An entry becomes a submenu because the one after it lies deeper; nothing in the entry itself
    // says so.
    EXPECT_EQ(plan[0].kind, Kind::kSubmenu);
    EXPECT_EQ(plan[1].kind, Kind::kItem);
    EXPECT_EQ(plan[1].level, 1);
    EXPECT_EQ(plan[2].kind, Kind::kItem);
    EXPECT_EQ(plan[3].kind, Kind::kItem);
    EXPECT_EQ(plan[3].level, 0);
    const CHvUIMenuItem* chosen = HvMenuChoice(items, 3);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Name(), "Maple");
    EXPECT_EQ(chosen->Param(), 30);
    // Neither 0 nor an id beyond the list belongs to an entry, and both give null.
    EXPECT_EQ(HvMenuChoice(items, 0), nullptr);
    EXPECT_EQ(HvMenuChoice(items, 99), nullptr);
}

TEST(HvMenuPlan, EmptyNameIsASeparatorAndLevelsStayInTheTable)
{
    const auto plan = HvMenuPlan(Items({{"", 0}, {"deep", 300}, {"deeper", 400}, {"neg", -5}}));
    EXPECT_EQ(plan[0].kind, Kind::kSubmenu); // the next entry is deeper
    EXPECT_EQ(plan[1].level, 255);
    EXPECT_EQ(plan[1].kind, Kind::kItem); // 255 heads nothing: 400 is placed at 255 too
    EXPECT_EQ(plan[2].level, 255);
    EXPECT_EQ(plan[3].level, 0);
    // The same empty name is a separator here, because no deeper entry follows it.
    EXPECT_EQ(HvMenuPlan(Items({{"", 0}}))[0].kind, Kind::kSeparator);
    EXPECT_TRUE(HvMenuPlan({}).empty());
}

TEST(HvSplitPath, HeadAndTail)
{
    // The cut is made at the first slash, so a/b/c leaves b/c for the next step. A leading slash
    // gives an empty head, and a and a/ give the same result.
    const struct {
        const char *path, *head, *tail;
    } rows[] = {{"a", "a", ""}, {"a/b/c", "a", "b/c"}, {"/x", "", "x"}, {"", "", ""}, {"a/", "a", ""}};
    for (const auto& row : rows) {
        // Filled beforehand, so that an output left unwritten would not pass for an empty one.
        std::string head = "?", tail = "?";
        HvSplitPath(row.path, head, tail);
        EXPECT_EQ(head, row.head) << row.path;
        EXPECT_EQ(tail, row.tail) << row.path;
    }
}

TEST(CHvPathTree, RepeatedPathTakesNoNodeAndNoValue)
{
    CHvPathTree tree;
    const std::vector<long> values{7, 8, 9};
    const auto made = tree.buildFromPaths({"a/b", "a/c", "a/b"}, &values);
    // The result lists the end nodes that were newly made: b and c, but neither the node a on the
    // way nor the repeated path.
    ASSERT_EQ(made.size(), 2u);
    ASSERT_EQ(tree.Roots().size(), 1u);
    const auto& a = *tree.Roots()[0];
    EXPECT_EQ(a.name, "a");
    ASSERT_EQ(a.children.size(), 2u);
    EXPECT_EQ(a.children[0]->name, "b");
    EXPECT_EQ(a.children[0]->data, 7);
    EXPECT_EQ(a.children[1]->name, "c");
    EXPECT_EQ(a.children[1]->data, 8);
    EXPECT_EQ(a.data, 0); // made on the way, no value of its own
}

TEST(CHvPathTree, LeadingSlashMakesANamelessRoot)
{
    CHvPathTree tree;
    tree.buildFromPaths({"/x"}, nullptr);
    ASSERT_EQ(tree.Roots().size(), 1u);
    EXPECT_EQ(tree.Roots()[0]->name, "");
    ASSERT_EQ(tree.Roots()[0]->children.size(), 1u);
    EXPECT_EQ(tree.Roots()[0]->children[0]->name, "x");
    EXPECT_EQ(CHvPathTree::Path(tree.Roots()[0]->children[0].get()), "/x");
}

TEST(CHvPathTree, PathJoinsFromTheRootDown)
{
    CHvPathTree tree;
    const auto made = tree.buildFromPaths({"a/b/c", "Roses/Climbing"}, nullptr);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(CHvPathTree::Path(made[0]), "a/b/c");
    EXPECT_EQ(CHvPathTree::Path(made[0]->parent), "a/b");
    // A null start searches from the roots, and the node found is the very one in the tree.
    EXPECT_EQ(tree.find(nullptr, "a/b"), made[0]->parent);
    EXPECT_EQ(tree.find(nullptr, "a/B"), nullptr); // names compare exactly
    EXPECT_EQ(tree.find(nullptr, ""), nullptr);
    // A path that exists already gives null, not the existing node.
    EXPECT_EQ(tree.addItem(nullptr, "a/b/c"), nullptr);
    CHvPathTree::Node* d = tree.addItem(made[0]->parent, "d");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(CHvPathTree::Path(d), "a/b/d");
    // Removing a/b takes everything below it along. The nodes behind made[0] and d lay there, so
    // neither pointer is used afterwards.
    tree.remove(made[0]->parent);
    EXPECT_EQ(tree.find(nullptr, "a/b/c"), nullptr);
    EXPECT_NE(tree.find(nullptr, "a"), nullptr);
}

TEST(CHvPathTree, ShortValueListStoresZero)
{
    CHvPathTree tree;
    const std::vector<long> values{5};
    const auto made = tree.buildFromPaths({"p", "q"}, &values);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->data, 5);
    // The second path has no value at its index and gets 0.
    EXPECT_EQ(made[1]->data, 0);
}

TEST(CHvPathTree, TwoLevelListBuildsRootsAndChildren)
{
    CHvPathTree tree;
    // The roots stand at level 1 here. Each entry yields one node in list order, so made[4] is the
    // node for Box.
    const auto made = tree.buildFromItems(Items({{"Trees", 1}, {"Oak", 2}, {"Maple", 2}, {"Shrubs", 1}, {"Box", 2}}));
    ASSERT_EQ(made.size(), 5u);
    ASSERT_EQ(tree.Roots().size(), 2u);
    EXPECT_EQ(CHvPathTree::Path(made[2]), "Trees/Maple");
    EXPECT_EQ(CHvPathTree::Path(made[4]), "Shrubs/Box");
    EXPECT_EQ(made[2]->data, 2); // the entry's index in the list
    EXPECT_TRUE(tree.buildFromItems({}).empty());
}

} // namespace
