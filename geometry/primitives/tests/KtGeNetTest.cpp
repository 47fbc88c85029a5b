// The node-link network: links by mode, deletion, roots, sort, loops, walks.
#include "geometry/primitives/KtGeNet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The sort returns how many nodes it wrote, and the buffer is cut to that number. A net with a
// loop sorts to 0 nodes, so it shows up here as an empty vector.
std::vector<uint32_t> Sorted(const KtGeNet& net)
{
    std::vector<uint32_t> out(net.NodeCount());
    out.resize(net.TopologicSort(out.data(), net.NodeCount()));
    return out;
}

// A loop is written with its first node repeated at the end, so one through all n nodes takes n +
// 1 entries: 0, 1, 2, 0 for three nodes. That is why the buffer is one longer than the node count.
// An empty vector means no loop.
std::vector<uint32_t> Loop(const KtGeNet& net)
{
    std::vector<uint32_t> out(net.NodeCount() + 1);
    uint32_t n = 0;
    if (!net.FindLoop(out.data(), &n))
        return {};
    out.resize(n);
    return out;
}

// The buffer and the maximum passed must stay equal. A refused call fails the test here but still
// returns, with an empty list as n stays 0.
std::vector<uint32_t> Linked(const KtGeNet& net, uint32_t node)
{
    std::vector<uint32_t> out(16);
    uint32_t n = 0;
    EXPECT_TRUE(net.GetLinkedNodes(node, out.data(), &n, 16));
    out.resize(n);
    return out;
}

TEST(KtGeNet, ChainSortsThenLoopClosesIt)
{
    KtGeNet net(2, 0, 3);
    ASSERT_TRUE(net.AddLink(0, 1, 0));
    ASSERT_TRUE(net.AddLink(1, 2, 0));
    EXPECT_EQ(Sorted(net), (std::vector<uint32_t>{0, 1, 2}));
    // With null outputs the search only answers whether a loop exists.
    EXPECT_FALSE(net.FindLoop(nullptr, nullptr));
    ASSERT_TRUE(net.AddLink(2, 0, 0));
    EXPECT_EQ(net.TopologicSort(std::vector<uint32_t>(3).data(), 3), 0u);
    EXPECT_EQ(Loop(net), (std::vector<uint32_t>{0, 1, 2, 0}));
}

TEST(KtGeNet, TwoNodeLoop)
{
    KtGeNet net(2, 0, 2);
    net.AddLink(0, 1, 0);
    net.AddLink(1, 0, 0);
    EXPECT_EQ(Loop(net), (std::vector<uint32_t>{0, 1, 0}));
}

TEST(KtGeNet, LinkDirectionByMode)
{
    // Mode 1 stores a link at its far end: adding 3 to 5 lists 3 under node 5 and leaves node 3
    // with none.
    KtGeNet reversed(1, 0, 6);
    ASSERT_TRUE(reversed.AddLink(3, 5, 7));
    EXPECT_EQ(Linked(reversed, 5), (std::vector<uint32_t>{3}));
    EXPECT_EQ(reversed.GetLinkedCount(3), 0u);
    EXPECT_EQ(reversed.GetNodePtr(5)->links->value, 7);

    // Mode 0 stores a link at both ends, so one AddLink counts as 2. Deleting it with the ends
    // swapped removes both halves, and the second delete finds nothing.
    KtGeNet undirected(0, 0, 2);
    undirected.AddLink(0, 1, 0);
    EXPECT_EQ(undirected.LinkCount(), 2u);
    EXPECT_TRUE(undirected.DeleteLink(1, 0));
    EXPECT_EQ(undirected.LinkCount(), 0u);
    EXPECT_FALSE(undirected.DeleteLink(0, 1));

    // A mode of 3 is refused by leaving the net without nodes, although 4 were asked for.
    KtGeNet bad(3, 0, 4);
    EXPECT_EQ(bad.NodeCount(), 0u);
}

TEST(KtGeNet, DeleteNodeRemovesEveryLinkToIt)
{
    // Node 0 links to 1 twice with the link to 2 in between, so the deletion has to go through the
    // whole list and not stop at the first match.
    KtGeNet net(2, KtGeNet::kKeepNames, 3);
    net.AddNode(1, "bed", 42);
    net.AddLink(0, 1, 0);
    net.AddLink(0, 2, 0);
    net.AddLink(0, 1, 0);
    net.AddLink(1, 2, 0);
    ASSERT_TRUE(net.DeleteNode(1));
    EXPECT_EQ(Linked(net, 0), (std::vector<uint32_t>{2}));
    EXPECT_EQ(net.GetLinkedCount(1), 0u);
    // Deleting a node takes its links only. Its number stays valid, and its data and name can
    // still be read.
    EXPECT_EQ(net.GetNodeData(1), 42);
    char name[8];
    EXPECT_TRUE(net.GetNodeName(1, name, sizeof name));
    EXPECT_STREQ(name, "bed");
    EXPECT_EQ(net.LinkCount(), 1u);
}

TEST(KtGeNet, RootsCountedBeyondMaximum)
{
    KtGeNet net(2, 0, 4);
    net.AddLink(1, 3, 0);
    uint32_t first = 99;
    // Only node 3 has a link coming in, so 0, 1 and 2 are roots. The result counts all three while
    // the maximum of 1 limits what is written.
    EXPECT_EQ(net.GetRoots(&first, 1), 3u);
    EXPECT_EQ(first, 0u);
}

TEST(KtGeNet, NamesShortenedAndKeptOnlyWhenAsked)
{
    KtGeNet named(2, KtGeNet::kKeepNames, 1);
    named.AddNode(0, "Patio", 1);
    // Five bytes hold four characters and the terminator, so "Patio" is cut to "Pati". The filler
    // shows that the call really wrote.
    char buffer[5] = "xxxx";
    EXPECT_TRUE(named.GetNodeName(0, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Pati");

    KtGeNet plain(2, 0, 1);
    plain.AddNode(0, "Patio", 1);
    EXPECT_FALSE(plain.GetNodeName(0, buffer, sizeof buffer));
    // A failed read empties the buffer, so the "Pati" from the call before does not linger.
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(named.GetNodeName(1, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
}

TEST(KtGeNet, OutOfRangeNumbersChangeNothing)
{
    KtGeNet net(2, 0, 2);
    EXPECT_FALSE(net.AddLink(0, 2, 0));
    EXPECT_FALSE(net.AddNode(2, "x", 1));
    EXPECT_FALSE(net.SetNodeData(5, 1));
    // The two answers differ on purpose in this check: 0 for a number outside the net, kNoData for
    // a valid node that was given no data.
    EXPECT_EQ(net.GetNodeData(5), 0);
    EXPECT_EQ(net.GetNodeData(0), KtGeNode::kNoData);
    EXPECT_EQ(net.GetNodePtr(2), nullptr);
    EXPECT_FALSE(net.DeleteNode(2));
    EXPECT_FALSE(net.GetLinkedNodes(2, nullptr, nullptr, 0));
    EXPECT_EQ(net.LinkCount(), 0u);
}

TEST(KtGeNet, AddNodeClearsOutgoingLinks)
{
    KtGeNet net(2, 0, 2);
    net.AddLink(0, 1, 0);
    net.AddLink(1, 0, 0);
    // Adding a node under a number in use resets the links going out of it. The link from 1 into
    // it survives, and a null name is accepted.
    net.AddNode(0, nullptr, 3);
    EXPECT_EQ(net.GetLinkedCount(0), 0u);
    EXPECT_EQ(Linked(net, 1), (std::vector<uint32_t>{0}));
}

TEST(KtGeNet, ShrinkDropsLinksIntoRemovedNodes)
{
    KtGeNet net(2, 0, 4);
    net.AddLink(0, 3, 0);
    net.AddLink(0, 1, 0);
    net.AddLink(3, 0, 0);
    // Nodes 2 and 3 go. With them go the link 0 to 3, whose target vanished, and 3 to 0, whose
    // owner did; only 0 to 1 remains.
    ASSERT_TRUE(net.ResizeNodeArray(2));
    EXPECT_EQ(net.NodeCount(), 2u);
    EXPECT_EQ(Linked(net, 0), (std::vector<uint32_t>{1}));
    EXPECT_EQ(net.LinkCount(), 1u);
    // Growing again must keep that link and give the new nodes fresh data.
    ASSERT_TRUE(net.ResizeNodeArray(5));
    EXPECT_EQ(net.GetNodeData(4), KtGeNode::kNoData);
    EXPECT_EQ(Linked(net, 0), (std::vector<uint32_t>{1}));
}

TEST(KtGeNet, SortPopsHighestRootFirst)
{
    KtGeNet net(2, 0, 4);
    net.AddLink(0, 2, 0);
    net.AddLink(1, 2, 0);
    net.AddLink(2, 3, 0);
    // Roots 0 and 1 are stacked; 1 is on top, 2 becomes free only after 0.
    EXPECT_EQ(Sorted(net), (std::vector<uint32_t>{1, 0, 2, 3}));
}

TEST(KtGeNet, LoopBehindAReachedNodeStillFound)
{
    // 0 -> 1 -> 2 and 0 -> 3 -> 4 -> 3: the first branch is searched out
    // first, the loop on the second branch is then found.
    KtGeNet net(2, 0, 5);
    net.AddLink(0, 1, 0);
    net.AddLink(1, 2, 0);
    net.AddLink(0, 3, 0);
    net.AddLink(3, 4, 0);
    net.AddLink(4, 3, 0);
    // The loop is reported from where it closes, so the way in from node 0 is not part of it.
    EXPECT_EQ(Loop(net), (std::vector<uint32_t>{3, 4, 3}));
}

TEST(KtGeNet, LoopSearchOnManyPathsIsFast)
{
    // A ladder of 60 diamonds has 2^60 paths; ending in a loop at the far
    // end, the search must not walk them all.
    const uint32_t rungs = 60;
    // Each diamond uses three numbers: its top and its two sides. Its bottom is the next one's
    // top, so 60 diamonds need 180, and the last bottom (180) and the tail (181) make 182.
    KtGeNet net(2, 0, rungs * 3 + 2);
    for (uint32_t r = 0; r < rungs; ++r) {
        const uint32_t top = r * 3;
        net.AddLink(top, top + 1, 0);
        net.AddLink(top, top + 2, 0);
        net.AddLink(top + 1, top + 3, 0);
        net.AddLink(top + 2, top + 3, 0);
    }
    const uint32_t end = rungs * 3;
    net.AddLink(end, end + 1, 0);
    // The loop-free net is the harder case, since no early find can cut the search short.
    EXPECT_FALSE(net.FindLoop(nullptr, nullptr));
    net.AddLink(end + 1, end, 0);
    EXPECT_EQ(Loop(net), (std::vector<uint32_t>{end, end + 1, end}));
}

TEST(KtGeNet, TreeLevelsAndPaths)
{
    KtGeNet net(2, 0, 4);
    net.AddLink(0, 1, 0);
    net.AddLink(0, 2, 0);
    net.AddLink(1, 3, 0);
    net.AddLink(2, 3, 0);
    std::vector<uint32_t> levels(8), nodes(8);
    uint32_t n = 0;
    ASSERT_TRUE(net.Tree(0, levels.data(), nodes.data(), &n));
    ASSERT_EQ(n, 5u);
    nodes.resize(n);
    levels.resize(n);
    // Node 3 is reached through both 1 and 2 and is written under each. Levels start at 0 and go
    // on with 2 for the direct links, so 1 does not occur.
    EXPECT_EQ(nodes, (std::vector<uint32_t>{0, 1, 3, 2, 3}));
    EXPECT_EQ(levels, (std::vector<uint32_t>{0, 2, 3, 2, 3}));

    KtGeNet undirected(0, 0, 2);
    EXPECT_FALSE(undirected.Tree(0, levels.data(), nodes.data(), &n));
}

TEST(KtGeNet, TreeThroughALoopEndsAndGoesDeep)
{
    // A chain of 1000 nodes closed into a loop: deeper than any fixed
    // stack, and the link back to the start is written once, not followed.
    const uint32_t count = 1000;
    KtGeNet net(2, 0, count);
    for (uint32_t i = 0; i < count; ++i)
        net.AddLink(i, (i + 1) % count, 0);
    // One entry more than there are nodes, for the start node written again when the chain closes.
    std::vector<uint32_t> levels(count + 1), nodes(count + 1);
    uint32_t n = 0;
    ASSERT_TRUE(net.Tree(0, levels.data(), nodes.data(), &n));
    ASSERT_EQ(n, count + 1);
    EXPECT_EQ(nodes[count - 1], count - 1);
    // Level 1 is skipped, so node i of the chain sits at level i + 1: node 999 at 1000.
    EXPECT_EQ(levels[count - 1], count);
    EXPECT_EQ(nodes[count], 0u);
    EXPECT_EQ(levels[count], count + 1);
}

TEST(KtGeNet, TreeStopsAtMaximum)
{
    KtGeNet net(2, 0, 3);
    net.AddLink(0, 1, 0);
    net.AddLink(0, 2, 0);
    std::vector<uint32_t> levels(2), nodes(2);
    uint32_t n = 0;
    // The maximum counts the start node too, so 2 leaves room for 0 and 1. Reaching it is not a
    // failure: the call still returns true.
    ASSERT_TRUE(net.Tree(0, levels.data(), nodes.data(), &n, 2));
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(nodes[1], 1u);
}

} // namespace
