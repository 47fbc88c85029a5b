// Groups and the group table: members, bounds, moves, records.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraGroup.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/document/LumoraGeometry.h"
#include "photo/document/tests/FakeView.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using lumora_geometry::SameRect;

void PutLong(Bytes& b, std::int32_t v)
{
    std::uint8_t x[4];
    std::memcpy(x, &v, 4);
    b.insert(b.end(), x, x + 4);
}

// A group record: the base body, then the count and the positions as the
// layout gives them.
Bytes GroupRecord(const std::vector<std::int32_t>& positions, std::int32_t count)
{
    static const Bytes base = [] {
        CLumoraArchiveWriter ar;
        CLumoraComponent(tagRECT{5, 5, 6, 6}).Store(ar);
        return ar.TakeBuffer();
    }();
    Bytes b = base;
    PutLong(b, count);
    for (std::int32_t p : positions)
        PutLong(b, p);
    return b;
}

std::unique_ptr<CLumoraGroup> ReadGroup(const std::vector<std::int32_t>& positions)
{
    const Bytes b = GroupRecord(positions, static_cast<std::int32_t>(positions.size()));
    auto group = std::make_unique<CLumoraGroup>();
    CLumoraArchiveReader ar(std::span<const std::uint8_t>(b.data(), b.size()));
    group->Load(ar);
    return group;
}

TEST(Group, TwoMembersSizedToDoubleWidthDoubleEachAndKeepTheirSpacing)
{
    CLumoraEngineDoc doc;
    auto* a = new CLumoraRect(tagRECT{10, 10, 110, 110});
    auto* b = new CLumoraRect(tagRECT{110, 10, 210, 110});
    doc.AddComponent(a);
    doc.AddComponent(b);
    auto* group = new CLumoraGroup();
    group->AddMember(a);
    group->AddMember(b);
    group->RecalcGroupBounds(nullptr);
    doc.AddComponent(group);
    EXPECT_TRUE(SameRect(group->m_rect, tagRECT{10, 10, 210, 110}));
    EXPECT_EQ(a->m_pGroup, group);
    group->MoveTo(tagRECT{10, 10, 410, 110}, nullptr);
    EXPECT_TRUE(SameRect(a->m_rect, tagRECT{10, 10, 210, 110}));
    EXPECT_TRUE(SameRect(b->m_rect, tagRECT{210, 10, 410, 110}));
    EXPECT_TRUE(SameRect(group->m_rect, tagRECT{10, 10, 410, 110}));
    EXPECT_FLOAT_EQ(group->GetPivot().x, 210);
    // A move by the pointer's distance moves both as far.
    group->MoveTo(tagRECT{40, 30, 440, 130}, nullptr);
    EXPECT_TRUE(SameRect(a->m_rect, tagRECT{40, 30, 240, 130}));
    EXPECT_TRUE(SameRect(b->m_rect, tagRECT{240, 30, 440, 130}));
}

TEST(Group, ARectangleAtXOrYZeroLeavesTheGroupWhereItIs)
{
    CLumoraRect a(tagRECT{10, 10, 50, 50});
    CLumoraGroup group;
    group.AddMember(&a);
    group.RecalcGroupBounds(nullptr);
    for (const tagRECT& to : {tagRECT{0, 20, 40, 60}, tagRECT{20, 0, 60, 40}}) {
        group.MoveTo(to, nullptr);
        EXPECT_TRUE(SameRect(group.m_rect, tagRECT{10, 10, 50, 50}));
        EXPECT_TRUE(SameRect(a.m_rect, tagRECT{10, 10, 50, 50}));
    }
    group.DetachMembers();
}

TEST(Group, AnAxisWithoutExtentOnlyTranslates)
{
    CLumoraRect top(tagRECT{50, 10, 50, 60});
    CLumoraRect low(tagRECT{50, 70, 50, 100});
    CLumoraGroup group;
    group.AddMember(&top);
    group.AddMember(&low);
    group.RecalcGroupBounds(nullptr);
    ASSERT_TRUE(SameRect(group.m_rect, tagRECT{50, 10, 50, 100}));
    group.MoveTo(tagRECT{80, 20, 80, 200}, nullptr); // 30 across, twice as high
    EXPECT_TRUE(SameRect(top.m_rect, tagRECT{80, 20, 80, 120}));
    EXPECT_TRUE(SameRect(low.m_rect, tagRECT{80, 140, 80, 200}));
    group.DetachMembers();
}

TEST(Group, ACopyHasNoMembers)
{
    CLumoraEngineDoc doc;
    CLumoraRect a(tagRECT{10, 10, 50, 50});
    CLumoraGroup group(tagRECT{10, 10, 50, 50});
    group.AddMember(&a);
    auto* copy = dynamic_cast<CLumoraGroup*>(group.Clone(&doc));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetMembers().empty());
    EXPECT_TRUE(SameRect(copy->m_rect, tagRECT{10, 10, 50, 50}));
    EXPECT_EQ(a.m_pGroup, &group);
    ASSERT_EQ(doc.GetComponents().size(), 1u);
    group.DetachMembers();
}

TEST(GroupRecord, MembersAreWrittenByPositionZeroOutsideTheListMinusOneWithoutDocument)
{
    // Declared before the document, so that they outlive the group it owns.
    CLumoraRect loose(tagRECT{1, 1, 2, 2}); // no document
    CLumoraRect outside(tagRECT{1, 1, 2, 2});
    CLumoraEngineDoc doc;
    auto* a = new CLumoraRect(tagRECT{1, 1, 2, 2});
    doc.AddComponent(a);
    outside.m_pDocument = &doc; // of the document but not in its list
    auto* group = new CLumoraGroup();
    group->AddMember(a);
    group->AddMember(&loose);
    group->AddMember(&outside);
    doc.AddComponent(group);
    CLumoraArchiveWriter ar;
    group->Store(ar);
    const Bytes written = ar.TakeBuffer();
    Bytes tail(written.end() - 16, written.end());
    Bytes expected;
    for (std::int32_t v : {3, 1, -1, 0})
        PutLong(expected, v);
    EXPECT_EQ(tail, expected);
    group->DetachMembers();
}

TEST(GroupRecord, PositionsThatNameNoMemberAreSkippedAndCyclesRefused)
{
    CLumoraEngineDoc doc;
    auto* a = new CLumoraRect(tagRECT{1, 1, 2, 2});
    auto* b = new CLumoraRect(tagRECT{3, 3, 4, 4});
    doc.AddComponent(a);
    doc.AddComponent(b);
    // Position 3 is the group itself.
    auto first = ReadGroup({1, 3, 2, 2, 0, -1, 2147483647, 99});
    CLumoraGroup* g1 = first.get();
    doc.AddComponent(first.release());
    // Groups 4 and 5 name each other: the first resolved takes the other,
    // which then may not take the group that holds it.
    auto fourth = ReadGroup({5});
    auto fifth = ReadGroup({4});
    CLumoraGroup* g4 = fourth.get();
    CLumoraGroup* g5 = fifth.get();
    doc.AddComponent(fourth.release());
    doc.AddComponent(fifth.release());
    for (CLumoraComponent* c : doc.GetComponents())
        c->ResolveMembers();
    ASSERT_EQ(g1->GetMembers().size(), 2u);
    EXPECT_EQ(g1->GetMembers()[0], a);
    EXPECT_EQ(g1->GetMembers()[1], b);
    EXPECT_TRUE(g1->GetStoredPositions().empty());
    ASSERT_EQ(g4->GetMembers().size(), 1u);
    EXPECT_EQ(g4->GetMembers()[0], g5);
    EXPECT_TRUE(g5->GetMembers().empty());
    std::vector<CLumoraComponent*> all;
    g4->CollectInto(all);
    EXPECT_EQ(all, (std::vector<CLumoraComponent*>{g5, g4}));
}

TEST(GroupRecord, CountsBeyondTheDataAreRefused)
{
    for (std::int32_t count : {-1, 2147483647, 3}) {
        const Bytes b = GroupRecord({7, 8}, count);
        CLumoraGroup group;
        CLumoraArchiveReader ar(std::span<const std::uint8_t>(b.data(), b.size()));
        EXPECT_THROW(group.Load(ar), PfArchiveError) << count;
    }
}

TEST(GroupNesting, OneHundredThousandLevelsResolveCollectAndMoveWithoutRecursion)
{
    constexpr int kDepth = 100000;
    CLumoraEngineDoc doc;
    auto* leaf = new CLumoraRect(tagRECT{10, 10, 20, 20});
    doc.AddComponent(leaf);
    std::vector<CLumoraGroup*> groups;
    for (int k = 1; k <= kDepth; ++k) {
        auto group = ReadGroup({k}); // the one before it in the list
        group->m_rect = tagRECT{10, 10, 20, 20};
        groups.push_back(group.get());
        doc.AddComponent(group.release());
    }
    for (CLumoraGroup* g : groups)
        g->ResolveMembers();
    ASSERT_EQ(groups.back()->GetMembers().size(), 1u);
    EXPECT_EQ(leaf->m_pGroup, groups.front());
    std::vector<CLumoraComponent*> all;
    groups.back()->CollectInto(all);
    ASSERT_EQ(all.size(), std::size_t(kDepth) + 1);
    EXPECT_EQ(all.front(), leaf);
    EXPECT_EQ(all.back(), groups.back());
    groups.back()->MoveTo(tagRECT{30, 40, 40, 50}, nullptr);
    EXPECT_TRUE(SameRect(leaf->m_rect, tagRECT{30, 40, 40, 50}));
    EXPECT_TRUE(SameRect(groups.front()->m_rect, tagRECT{30, 40, 40, 50}));
    // The pivot: the group moves by its distance from the stored anchor
    // (the centre (35, 45)); each member's anchor is its centre already.
    groups.back()->MovePivot(PfPointF{50, 60});
    EXPECT_TRUE(SameRect(groups.back()->m_rect, tagRECT{45, 55, 55, 65}));
    EXPECT_TRUE(SameRect(leaf->m_rect, tagRECT{30, 40, 40, 50}));
}

TEST(GroupNesting, OneHundredThousandLevelsListedOutermostFirstResolveInTimeOfTheList)
{
    // Each group names the one after it, the rectangle last: every group is
    // resolved under the groups before it, so a check walking up the chain
    // of owners for each member takes time of the depth squared.
    constexpr int kDepth = 100000;
    CLumoraEngineDoc doc;
    std::vector<CLumoraGroup*> groups;
    for (int k = 1; k <= kDepth; ++k) {
        auto group = ReadGroup({k + 1, 1}); // the first group: one holding this one
        groups.push_back(group.get());
        doc.AddComponent(group.release());
    }
    auto* leaf = new CLumoraRect(tagRECT{10, 10, 20, 20});
    doc.AddComponent(leaf);
    const auto start = std::chrono::steady_clock::now();
    CLumoraGroup::ResolveAll(doc.GetComponents());
    const auto took = std::chrono::steady_clock::now() - start;
    // A few hundred milliseconds here, seconds on a loaded machine; the chain
    // walk takes minutes.
    EXPECT_LT(took, std::chrono::seconds(45));
    EXPECT_EQ(leaf->m_pGroup, groups.back());
    EXPECT_EQ(groups.front()->m_pGroup, nullptr);
    for (int k = 0; k + 1 < kDepth; ++k) {
        ASSERT_EQ(groups[std::size_t(k)]->GetMembers(),
                  (std::vector<CLumoraComponent*>{groups[std::size_t(k) + 1]}))
            << k;
        ASSERT_EQ(groups[std::size_t(k) + 1]->m_pGroup, groups[std::size_t(k)]) << k;
    }
    ASSERT_EQ(groups.back()->GetMembers(), (std::vector<CLumoraComponent*>{leaf}));
    std::vector<CLumoraComponent*> all;
    groups.front()->CollectInto(all);
    ASSERT_EQ(all.size(), std::size_t(kDepth) + 1);
    EXPECT_EQ(all.front(), leaf);
}

TEST(GroupNesting, OneHundredThousandLevelsAreWrittenInTimeOfTheList)
{
    // Every group writes its member's position: looked up by a walk
    // through the list for each, the save takes time of the list squared.
    constexpr int kDepth = 100000;
    CLumoraEngineDoc doc;
    CLumoraComponent* inner = new CLumoraRect(tagRECT{10, 10, 20, 20});
    doc.AddComponent(inner);
    for (int k = 1; k <= kDepth; ++k) {
        auto* group = new CLumoraGroup(tagRECT{10, 10, 20, 20});
        group->AddMember(inner);
        doc.AddComponent(group);
        inner = group;
    }
    const auto& list = doc.GetComponents();
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::int32_t> written;
    for (std::size_t i = 1; i < list.size(); ++i) {
        CLumoraArchiveWriter ar;
        list[i]->Store(ar);
        const Bytes b = ar.TakeBuffer();
        std::int32_t position;
        std::memcpy(&position, b.data() + b.size() - 4, 4);
        written.push_back(position);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    // Seconds at most here, even on a loaded machine; the walks take minutes.
    EXPECT_LT(took, std::chrono::seconds(45));
    for (std::size_t i = 0; i < written.size(); ++i)
        ASSERT_EQ(written[i], std::int32_t(i) + 1) << i; // the component before it
    // The list changed: a position given is still the list's own.
    const auto lastPosition = [](const CLumoraComponent* c) {
        CLumoraArchiveWriter ar;
        c->Store(ar);
        const Bytes b = ar.TakeBuffer();
        std::int32_t position;
        std::memcpy(&position, b.data() + b.size() - 4, 4);
        return position;
    };
    auto* first = list[0];
    doc.RemoveComponent(first);
    EXPECT_EQ(lastPosition(list[1]), 1); // one place nearer the front
    EXPECT_EQ(lastPosition(list[0]), 0); // its member left the list
    doc.AddComponent(first);
}

TEST(GroupRecord, ACycleThroughSeveralGroupsIsCutWhereItWouldClose)
{
    // 1 -> 2 -> 3 -> 1, and 3 also names the rectangle at 4: the third
    // group may not take the first, which holds it through the second.
    CLumoraEngineDoc doc;
    std::vector<CLumoraGroup*> groups;
    for (const std::vector<std::int32_t>& positions :
         {std::vector<std::int32_t>{2}, std::vector<std::int32_t>{3}, std::vector<std::int32_t>{1, 4}}) {
        auto group = ReadGroup(positions);
        groups.push_back(group.get());
        doc.AddComponent(group.release());
    }
    auto* rect = new CLumoraRect(tagRECT{1, 1, 2, 2});
    doc.AddComponent(rect);
    CLumoraGroup::ResolveAll(doc.GetComponents());
    EXPECT_EQ(groups[0]->GetMembers(), (std::vector<CLumoraComponent*>{groups[1]}));
    EXPECT_EQ(groups[1]->GetMembers(), (std::vector<CLumoraComponent*>{groups[2]}));
    EXPECT_EQ(groups[2]->GetMembers(), (std::vector<CLumoraComponent*>{rect}));
    EXPECT_EQ(groups[0]->m_pGroup, nullptr);
}

TEST(GroupTable, EntriesAreReadAsWrittenAndBadCountsRefused)
{
    Bytes b;
    for (std::int32_t v : {2, 3, 4, 1, 2, 0})
        PutLong(b, v);
    CLumoraGroupTable table;
    table.Append(0, 9); // cleared by reading
    {
        CLumoraArchiveReader ar(std::span<const std::uint8_t>(b.data(), b.size()));
        table.Load(ar);
        EXPECT_TRUE(ar.IsAtEnd());
    }
    ASSERT_EQ(table.GetEntryCount(), 2);
    EXPECT_EQ(table.CountPositions(0), 3);
    EXPECT_EQ(table.GetEntry(0), (std::vector<std::int32_t>{4, 1, 2}));
    EXPECT_EQ(table.CountPositions(1), 0);
    EXPECT_EQ(table.CountPositions(2), 0);
    EXPECT_EQ(table.CountPositions(-1), 0);
    CLumoraArchiveWriter w;
    table.Store(w);
    EXPECT_EQ(w.TakeBuffer(), b);
    table.Append(1, 6);
    table.Append(2, 7);
    table.Append(2147483647, 8); // beyond the next entry: ignored
    EXPECT_EQ(table.GetEntryCount(), 3);
    EXPECT_EQ(table.CountPositions(1), 1);
    table.Clear();
    EXPECT_EQ(table.GetEntryCount(), 0);

    const Bytes bad[] = {
        {0xFF, 0xFF, 0xFF, 0x7F},                         // 2^31 - 1 entries in four bytes
        {0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},           // m = -1
        {0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x05, 0, 0, 0},     // two positions, one there
        {0xFF, 0xFF, 0xFF, 0xFF},                         // -1 entries
    };
    for (const Bytes& data : bad) {
        CLumoraGroupTable t;
        CLumoraArchiveReader ar(std::span<const std::uint8_t>(data.data(), data.size()));
        EXPECT_THROW(t.Load(ar), PfArchiveError);
        EXPECT_EQ(t.GetEntryCount(), 0);
    }
}

} // namespace
