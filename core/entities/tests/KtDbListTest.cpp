// Entity lists and the drawing's walkers: linking in the entities' own nodes,
// removals during walks that neither skip nor repeat, layer filters, the
// extent, and the list record against hand-written list bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "base/hv/HvArray.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbList.h"
#include "core/entities/tests/KtFakeWalkDrawing.h"
#include "core/entities/tests/KtTestEntity.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "platform/PfArchive.h"
#include "tests/support/platform/PfHexFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
// A named unsigned constant, so a braced list such as {0u, kBackwards} deduces one element type
// and the bit can be tested with & on a row's flags.
constexpr unsigned kBackwards = KtGet::kBackwards;

// Copies the pointers in forward order. The copy owns nothing but stays usable as a record of the
// old order while the list itself is relinked.
std::vector<KtDbEntity*> Contents(const KtDbList& list)
{
    return std::vector<KtDbEntity*>(list.Entities().begin(), list.Entities().end());
}

// Follows the links from the tail through Prev, so a wrong back link shows here even when the
// forward order that Contents sees is right.
std::vector<KtDbEntity*> Backwards(const KtDbList& list)
{
    std::vector<KtDbEntity*> out;
    for (KtDbEntity* e = list.Tail(); e; e = list.Prev(e))
        out.push_back(e);
    return out;
}

// Fixture for walks. The drawing holds several walk contexts, addressed by the index passed to
// GetReset and GetNext, so walkers can run side by side over one list.
class KtDbListWalk : public ::testing::Test {
protected:
    // Entities 0 .. n-1 on layer 0 of the main list.
    std::vector<KtDbEntity*> Fill(int n, std::int32_t layer = 0)
    {
        std::vector<KtDbEntity*> made;
        for (int i = 0; i < n; ++i)
            made.push_back(d.Add(30, layer));
        return made;
    }
    // Collects from wherever context n stands until GetNext gives null. It does not reset, so the
    // caller has to call GetReset first to choose the flags and the start.
    std::vector<KtDbEntity*> WalkAll(int n = 0)
    {
        std::vector<KtDbEntity*> out;
        while (KtDbEntity* e = d.GetNext(n))
            out.push_back(e);
        return out;
    }

    // gtest builds a new fixture object for each test, so layers, contexts and entities set here
    // do not leak from one test into the next.
    KtFakeWalkDrawing d;
};

TEST(KtDbList, LinksAtEitherEndAndMovesEntitiesBetweenLists)
{
    KtFakeDrawing dwg;
    KtDbList other(&dwg, 3);
    auto* a = new KtDbEntity;
    auto* b = new KtDbEntity;
    auto* c = new KtDbEntity;
    dwg.main.Add(a);
    dwg.main.Add(b);
    // With false the entity goes in at the head: adding a, b and then c this way gives c, a, b.
    dwg.main.Add(c, false);
    EXPECT_EQ(Contents(dwg.main), (std::vector<KtDbEntity*>{c, a, b}));
    EXPECT_EQ(Backwards(dwg.main), (std::vector<KtDbEntity*>{b, a, c}));
    EXPECT_EQ(dwg.main.GetCount(), 3u);

    // a is still linked in the main list here. Add has to take it out there first, because an
    // entity carries its own links and can be in one list at a time; the main count drops from 3
    // to 2.
    other.Add(a);
    EXPECT_EQ(a->GetList(), &other);
    EXPECT_EQ(Contents(dwg.main), (std::vector<KtDbEntity*>{c, b}));
    EXPECT_EQ(dwg.main.GetCount(), 2u);
    EXPECT_EQ(dwg.main.Next(a), nullptr) << "an entity of another list has no neighbour here";

    // Removing through the wrong list must fail and leave a where it is; the call on the right
    // list then succeeds.
    EXPECT_FALSE(dwg.main.Remove(a));
    EXPECT_TRUE(other.Remove(a));
    EXPECT_EQ(a->GetList(), nullptr);
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_EQ(other.Head(), nullptr);
    EXPECT_EQ(other.Tail(), nullptr);
    // Remove unlinks without deleting, so from then on the entity belongs to the caller.
    delete a;

    delete c; // its destructor unlinks it
    EXPECT_EQ(Contents(dwg.main), std::vector<KtDbEntity*>{b});
    // With one entity left, head and tail must both name it; a stale tail or head after the
    // unlinking would show here.
    EXPECT_EQ(dwg.main.Head(), b);
    EXPECT_EQ(dwg.main.Tail(), b);
}

TEST(KtDbList, ClearDeletesFromTheLastToTheFirst)
{
    // Static because a member function of a local class cannot use the automatic variables of the
    // function around it.
    static std::vector<int> deleted;
    struct Counted : KtDbEntity {
        explicit Counted(int id) : id(id) {}
        // Runs through the base class's virtual destructor when the list deletes, so the order of
        // the ids is the order of the deletions.
        ~Counted() override { deleted.push_back(id); }
        int id;
    };
    // The static vector outlives the test body, so a repeated run in the same process would
    // otherwise start with the old ids.
    deleted.clear();
    KtDbList list(nullptr, KtDbList::kKindScratch);
    for (int i = 1; i <= 3; ++i)
        list.Add(new Counted(i));
    list.Clear();
    EXPECT_EQ(deleted, (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetCount(), 0u);
}

// Reorder accepts exactly a permutation of the list's own entities. Anything else returns false
// and must leave the links untouched, which is why the contents are compared after each refusal.
TEST(KtDbList, ReorderRelinksItsOwnEntitiesAndRefusesAnyOtherOrder)
{
    KtDbList list(nullptr, KtDbList::kKindScratch);
    KtDbList other(nullptr, KtDbList::kKindScratch);
    std::vector<KtDbEntity*> e;
    for (int i = 0; i < 4; ++i) {
        e.push_back(new KtDbEntity);
        list.Add(e.back());
    }
    KtDbEntity* stranger = new KtDbEntity;
    other.Add(stranger);
    const std::vector<KtDbEntity*> before = Contents(list);
    // The second, third and fourth orders have the right length of 4, so comparing lengths is not
    // enough to refuse them: duplicates, foreign entities and null need their own checks.
    const std::vector<std::vector<KtDbEntity*>> refused = {
        {e[0], e[1], e[2]},                  // one short
        {e[0], e[1], e[2], e[2]},            // one twice
        {e[0], e[1], e[2], stranger},        // another list's
        {e[0], e[1], e[2], nullptr},         // none
        {e[0], e[1], e[2], e[3], e[0]},      // one too many
    };
    for (const auto& order : refused) {
        EXPECT_FALSE(list.Reorder(order));
        EXPECT_EQ(Contents(list), before);
    }
    const std::vector<KtDbEntity*> wanted = {e[2], e[0], e[3], e[1]};
    ASSERT_TRUE(list.Reorder(wanted));
    EXPECT_EQ(Contents(list), wanted);
    // The back links must be rewritten along with the forward ones: 2, 0, 3, 1 read from the tail
    // is 1, 3, 0, 2.
    EXPECT_EQ(Backwards(list), (std::vector<KtDbEntity*>{e[1], e[3], e[0], e[2]}));
    EXPECT_EQ(list.Head(), e[2]);
    EXPECT_EQ(list.Tail(), e[1]);
    EXPECT_EQ(list.GetCount(), 4u);
    for (KtDbEntity* entity : e)
        EXPECT_EQ(entity->GetList(), &list);
    KtDbList empty(nullptr, KtDbList::kKindScratch);
    // No entities is a valid permutation of an empty list, so this is a success and not a refusal.
    EXPECT_TRUE(empty.Reorder({}));
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(KtDbList, ADefaultListHasNoDrawingAndIsScratch)
{
    KtDbList list;
    EXPECT_EQ(list.GetDrawing(), nullptr);
    EXPECT_EQ(list.Kind(), KtDbList::kKindScratch);
    EXPECT_EQ(list.GetOwner(), nullptr);
}

// The list type the entity-list table writes is the kind the list was made
// with; an entity is a drawing's only in its main list.
TEST(KtDbList, TheListTypeIsTheKindItWasMadeWith)
{
    EXPECT_EQ(KtDbList().GetListType(), -1);
    KtFakeDrawing dwg;
    EXPECT_EQ(dwg.main.GetListType(), 0);
    // The extremes of the range show that the type is stored as given, with no clamping and no
    // check against known kinds.
    for (std::int32_t type : {0, 2, 3, -1, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(type);
        KtDbList list(&dwg, type);
        EXPECT_EQ(list.GetListType(), type);
        // Type 0 is also the main list's type, so the check that an entity here is not the
        // drawing's is left to the other types.
        if (type == 0)
            continue;
        auto* entity = new KtDbEntity;
        list.Add(entity);
        EXPECT_EQ(entity->IsDrawingEntity(), false);
    }
    // An entity in no list has no drawing either; it becomes the drawing's by being added to the
    // main list.
    auto* entity = new KtDbEntity;
    EXPECT_EQ(entity->GetDwg(), nullptr);
    EXPECT_EQ(entity->IsDrawingEntity(), false);
    dwg.main.Add(entity);
    EXPECT_EQ(entity->IsDrawingEntity(), true);
}

TEST(KtDbList, SetDwgNumbersTheUnnumberedEntities)
{
    KtFakeDrawing dwg;
    // The next free number is lastUid + 1. The first entity gets 11, while the one that already
    // has 3 keeps it and uses up no number, so lastUid ends at 11 and not 12.
    dwg.lastUid = 10;
    KtDbList list;
    list.Add(new KtDbEntity);
    auto* numbered = new KtDbEntity;
    numbered->SetUID(3);
    list.Add(numbered);
    // Without a drawing there is nothing to number from, so the entity waits with UID 0 until
    // SetDwg.
    EXPECT_EQ(list.Head()->GetUID(), 0u);
    list.SetDwg(&dwg);
    EXPECT_EQ(list.GetDrawing(), &dwg);
    EXPECT_EQ(list.Head()->GetUID(), 11u);
    EXPECT_EQ(numbered->GetUID(), 3u);
    EXPECT_EQ(dwg.lastUid, 11u);
}

// Removing an entity while walking: the entity the walker would return next,
// the one it returned last, or one far ahead. Every entity that stays is
// returned exactly once, in list order for the walker's direction.
TEST_F(KtDbListWalk, RemovalsDuringWalksNeitherSkipNorRepeat)
{
    enum class Victim { Next, Returned, TwoAhead };
    struct Row {
        const char* name;
        unsigned flags;
        Victim victim;
    };
    const Row rows[] = {
        {"forward, the next one", 0, Victim::Next},
        {"backward, the next one", kBackwards, Victim::Next},
        {"forward, the one just returned", 0, Victim::Returned},
        {"backward, the one just returned", kBackwards, Victim::Returned},
        {"forward, two ahead", 0, Victim::TwoAhead},
        {"backward, two ahead", kBackwards, Victim::TwoAhead},
    };
    for (const Row& row : rows) {
        // Deletes the survivors of the previous row; the entities removed from the list were
        // already deleted at the end of that row.
        d.main.Clear();
        std::vector<KtDbEntity*> all = Fill(9);
        std::vector<KtDbEntity*> expected, removed;
        // Independent of the walker: the survivors in the walk's order.
        std::vector<KtDbEntity*> order = all;
        if (row.flags & kBackwards)
            order.assign(all.rbegin(), all.rend());

        ASSERT_EQ(d.GetReset(row.flags, 0), 1);
        std::vector<KtDbEntity*> returned;
        std::size_t i = 0;
        while (KtDbEntity* e = d.GetNext(0)) {
            returned.push_back(e);
            // Every third returned entity triggers a removal.
            if (returned.size() % 3 != 1)
                continue;
            // order mirrors the list in walk direction and loses each victim as the list does, so
            // at + 1 is the entity the walker would return next in either direction.
            auto at = std::find(order.begin(), order.end(), e);
            KtDbEntity* victim = nullptr;
            if (row.victim == Victim::Returned)
                victim = e;
            else if (row.victim == Victim::Next && at + 1 < order.end())
                victim = *(at + 1);
            else if (row.victim == Victim::TwoAhead && at + 2 < order.end())
                victim = *(at + 2);
            if (!victim)
                continue;
            // Remove is called between two GetNext calls, when the walker already stands on its
            // next entity. When that is the victim, Remove itself has to move the walker on.
            ASSERT_TRUE(d.main.Remove(victim)) << row.name;
            order.erase(std::find(order.begin(), order.end(), victim));
            removed.push_back(victim);
            ++i;
        }
        // A victim removed after it was returned still counts as returned. With Next, the forward
        // walk over 0 to 8 loses 1 and 5 and must give 0, 2, 3, 4, 6, 7, 8.
        for (KtDbEntity* e : all)
            if (std::find(removed.begin(), removed.end(), e) == removed.end() || row.victim == Victim::Returned)
                expected.push_back(e);
        // all is in list order, so the expectation is turned round for a backward walk.
        if (row.flags & kBackwards)
            std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(returned, expected) << row.name;
        // Guards against an empty pass: without removals the comparison above would hold for a
        // walker that is never moved on.
        EXPECT_GT(i, 1u) << row.name << ": the fixture removed entities";
        // Removed entities are in no list any more, so clearing the list would not free them.
        for (KtDbEntity* e : removed)
            delete e;
    }
}

TEST_F(KtDbListWalk, RemovingEveryEntityDuringAWalkReturnsEachOnce)
{
    for (unsigned flags : {0u, kBackwards}) {
        d.main.Clear();
        std::vector<KtDbEntity*> all = Fill(50);
        d.GetReset(flags, 0);
        std::vector<KtDbEntity*> returned;
        while (KtDbEntity* e = d.GetNext(0)) {
            returned.push_back(e);
            // The successor goes too, so the walker must step over it.
            KtDbEntity* next = (flags & kBackwards) ? d.main.Prev(e) : d.main.Next(e);
            // next was fetched before this call because the neighbour has to be looked up while e
            // is still linked in the list.
            e->Delete(KtDbEntity::kAddNoUndo);
            if (next)
                next->Delete(KtDbEntity::kAddNoUndo);
        }
        std::vector<KtDbEntity*> expected;
        // Each step deletes the returned entity and its successor, so every other one is returned:
        // of 50 that is 0, 2 to 48 forward and 49, 47 down to 1 backward.
        for (std::size_t i = 0; i < all.size(); i += 2)
            expected.push_back(flags ? all[all.size() - 1 - i] : all[i]);
        EXPECT_EQ(returned, expected) << "flags " << flags;
        EXPECT_TRUE(d.main.IsEmpty());
    }
}

TEST_F(KtDbListWalk, OnlyWalkersOnTheListAndOnTheEntityMove)
{
    std::vector<KtDbEntity*> all = Fill(4);
    KtWalkEntity* other = d.Add(30, 0, &d.extra);
    // A context's m_position is the entity it will return next, so after a reset it is already on
    // the first one, and after one GetNext on the second.
    d.GetReset(0, 0); // on all[0]
    d.GetReset(0, 1);
    d.GetNext(1); // on all[1]
    d.GetReset(kBackwards, 2); // on all[3]
    // Set by hand to put this context on a different list; a removal from the main list must leave
    // it alone.
    d.contexts[3].m_list = &d.extra; // another list's walker
    d.contexts[3].m_position = other;
    d.main.Remove(all[1]);
    EXPECT_EQ(d.contexts[0].m_position, all[0]);
    // A forward walker on the removed entity moves to the following one, while the walkers on
    // all[0] and all[3] stay put.
    EXPECT_EQ(d.contexts[1].m_position, all[2]);
    EXPECT_EQ(d.contexts[2].m_position, all[3]);
    EXPECT_EQ(d.contexts[3].m_position, other);
    d.main.Remove(all[3]);
    EXPECT_EQ(d.contexts[2].m_position, all[2]) << "backwards: the preceding one";
    delete all[1];
    delete all[3];
}

// A walker inside a group keeps the place it will return to in the main
// list; removing that entity must move the kept place on too, or the walker
// would come back to a deleted entity.
TEST_F(KtDbListWalk, RemovalMovesThePlacesKeptForTheWayBack)
{
    KtWalkEntity* group = d.Add(KtDbEntity::kTypeGroup);
    KtDbList& members = group->MakeList(&d, 0);
    KtWalkEntity* member = d.Add(30, 0, &members);
    KtWalkEntity* after = d.Add(30);
    KtWalkEntity* last = d.Add(30);
    d.GetReset(0, 0);
    // Having returned the group, the walker stands on after, and entering the group stores that as
    // the place to come back to.
    ASSERT_EQ(d.GetNext(0), group);
    ASSERT_EQ(CAD_EntGetSubList(&d, 0, group), KT_STATUS_OK);
    // The walker is inside the members now, so its current position is not affected; it is the
    // stored place that has to go from after to last.
    after->Delete(KtDbEntity::kAddNoUndo);
    EXPECT_EQ(d.GetNext(0), member);
    // The end of the members does not lead back by itself: null is returned until
    // CAD_EntEndSubList restores the place in the main list.
    EXPECT_EQ(d.GetNext(0), nullptr);
    ASSERT_EQ(CAD_EntEndSubList(&d, 0), KT_STATUS_OK);
    EXPECT_EQ(d.GetNext(0), last);
}

TEST_F(KtDbListWalk, ResetWithKeepPositionChangesFiltersAndDirectionOnly)
{
    d.layerStates = {0, KtDbEntities::kLayerMasked, 0};
    KtWalkEntity* a = d.Add(30, 0);
    KtWalkEntity* b = d.Add(30, 1);
    KtWalkEntity* c = d.Add(30, 0);
    KtWalkEntity* e = d.Add(30, 1);
    KtWalkEntity* f = d.Add(30, 0);
    d.GetReset(0, 0);
    ASSERT_EQ(d.GetNext(0), a);
    ASSERT_EQ(d.GetNext(0), b) << "no filter yet";
    // The walker stands on c after returning a and b. The new filter applies from there on: c
    // passes, e on masked layer 1 is stepped over, f passes.
    ASSERT_EQ(d.GetReset(KtGet::kKeepPosition | KtDbEntities::kSkipMaskedLayers, 0), 1);
    // kKeepPosition is an instruction to this one reset and is not stored among the context's
    // flags.
    EXPECT_EQ(d.contexts[0].m_flags, KtDbEntities::kSkipMaskedLayers);
    EXPECT_EQ(d.GetNext(0), c);
    EXPECT_EQ(d.GetNext(0), f) << "e is on a masked layer";
    EXPECT_EQ(d.GetNext(0), nullptr);

    // A reset without kKeepPosition goes back to the first entity and drops the filter, so the
    // three calls return a, b and c.
    d.GetReset(0, 0);
    d.GetNext(0);
    d.GetNext(0);
    d.GetNext(0); // next: e
    ASSERT_EQ(d.GetReset(KtGet::kKeepPosition | kBackwards, 0), 1);
    EXPECT_EQ(d.contexts[0].m_flags, kBackwards);
    EXPECT_EQ(d.GetNext(0), e) << "the position is kept";
    EXPECT_EQ(d.GetNext(0), c) << "and the walk turned backwards";

    // Keeping the position keeps an old backwards bit too.
    d.GetReset(kBackwards, 1);
    d.GetReset(KtGet::kKeepPosition, 1);
    // So a reset that keeps the position can turn a walk backwards but not forwards again; that
    // takes a plain reset.
    EXPECT_EQ(d.contexts[1].m_flags, kBackwards);
}

TEST_F(KtDbListWalk, LayerFiltersApplyAtDepthZeroOnly)
{
    // Layers 0 plain, 1 masked, 2 background, 3 current, 4 state 0x8,
    // 5 masked and current.
    d.layers = {"0", "Masked", "Back", "Current", "Eight", "MaskedCurrent"};
    // The states are bits and can combine: 0x84 is 0x80 and 0x4, so layer 5 must be caught by the
    // filter for masked layers and also by the one for current layers.
    d.layerStates = {0, 0x4, 0x2, 0x80, 0x8, 0x84};
    std::vector<KtDbEntity*> on;
    for (std::int32_t layer = 0; layer < 6; ++layer)
        on.push_back(d.Add(30, layer));
    struct Row {
        const char* name;
        unsigned flags;
        std::vector<int> layers;
    };
    // Each row lists the layers that remain. Flag 0x4 works the other way round from the rest: it
    // drops layers with none of the three states, here 0 and 4. Flags add up, so 0x18 drops layers
    // 1, 2 and 5.
    const std::vector<Row> rows = {
        {"no filter", 0, {0, 1, 2, 3, 4, 5}},
        {"0x2 current", 0x2, {0, 1, 2, 4}},
        {"0x4 neither background, masked nor current", 0x4, {1, 2, 3, 5}},
        {"0x8 background", 0x8, {0, 1, 3, 4, 5}},
        {"0x10 masked", 0x10, {0, 2, 3, 4}},
        {"0x40 state 0x8", 0x40, {0, 1, 2, 3, 5}},
        {"0x10 and 0x8", 0x18, {0, 3, 4}},
    };
    for (const Row& row : rows) {
        d.GetReset(row.flags, 0);
        std::vector<KtDbEntity*> expected;
        for (int layer : row.layers)
            expected.push_back(on[static_cast<std::size_t>(layer)]);
        EXPECT_EQ(WalkAll(), expected) << row.name;
    }
}

TEST_F(KtDbListWalk, MaskedEntitiesInsideAGroupAreReturned)
{
    // Layer 1 is masked. The filter steps over a masked entity in the main list but must not touch
    // the members of a group that was itself returned.
    d.layerStates = {0, KtDbEntities::kLayerMasked, 0};
    KtWalkEntity* group = d.Add(KtDbEntity::kTypeGroup, 0);
    KtDbList& members = group->MakeList(&d, 0);
    KtWalkEntity* maskedMember = d.Add(30, 1, &members);
    KtWalkEntity* rowless = d.Add(30, 7, &members);
    d.Add(30, 1); // masked, at depth 0
    KtWalkEntity* plain = d.Add(30, 0);
    d.GetReset(KtDbEntities::kSkipMaskedLayers, 0);
    ASSERT_EQ(d.GetNext(0), group);
    ASSERT_EQ(CAD_EntGetSubList(&d, 0, group), KT_STATUS_OK);
    EXPECT_EQ(d.GetNext(0), maskedMember);
    EXPECT_EQ(d.GetNext(0), rowless) << "a layer without a row is no filter inside";
    EXPECT_EQ(d.GetNext(0), nullptr);
    CAD_EntEndSubList(&d, 0);
    // Back at depth 0 the filter works again: the masked entity after the group is stepped over
    // and plain comes next.
    EXPECT_EQ(d.GetNext(0), plain);
    EXPECT_EQ(d.GetNext(0), nullptr);
}

TEST_F(KtDbListWalk, EntitiesOnLayersWithoutARowAreSkipped)
{
    KtWalkEntity* kept = d.Add(30, 2);
    d.Add(30, 3); // past the three rows
    // As a signed number this layer is negative, so a check against the upper bound alone would
    // let it through as an index.
    d.Add(30, static_cast<std::int32_t>(0x80000000u));
    // No filter flag is set: a layer without a row is left out at depth 0 whatever the flags say.
    d.GetReset(0, 0);
    EXPECT_EQ(WalkAll(), std::vector<KtDbEntity*>{kept});
}

// Returns the entities whose layer has the order asked for. A layer that is no index into the
// array, such as 7 or -3, has no order and so comes back for each order asked, even 9, which no
// layer has.
TEST_F(KtDbListWalk, GetNextInOrderReturnsTheOrderAskedAndLayersOutsideTheArray)
{
    HvIntArray order(5, 0);
    order[1] = 1;
    order[2] = 2;
    d.layerStates = {KtDbEntities::kLayerMasked}; // no layer-state filter here
    KtWalkEntity* l0 = d.Add(30, 0);
    KtWalkEntity* l1 = d.Add(30, 1);
    KtWalkEntity* l2 = d.Add(30, 2);
    KtWalkEntity* l7 = d.Add(30, 7);
    KtWalkEntity* negative = d.Add(30, -3);
    struct Row {
        int order;
        std::vector<KtDbEntity*> expected;
    };
    const Row rows[] = {
        {0, {l0, l7, negative}},
        {1, {l1, l7, negative}},
        {2, {l2, l7, negative}},
        {9, {l7, negative}},
    };
    for (const Row& row : rows) {
        // Layer 0 is masked and the skip flag is set, yet the first row expects l0: this walk goes
        // by the order array and ignores the layer state.
        d.GetReset(KtDbEntities::kSkipMaskedLayers, 0);
        std::vector<KtDbEntity*> got;
        // Takes the context itself and not its index; it must be the one that was just reset.
        while (KtDbEntity* e = d.entities.GetNextInOrder(row.order, order, d.contexts[0]))
            got.push_back(e);
        EXPECT_EQ(got, row.expected) << "order " << row.order;
    }
}

TEST(KtDbList, ExtentIsCachedUntilMarkedDirty)
{
    KtFakeDrawing dwg;
    KtDbList list(&dwg, 3);
    KtGeExtent out;
    EXPECT_FALSE(list.GetExtent(out)) << "empty list";
    auto* a = new KtTestEntity;
    a->hasExtent = true;
    a->extent = KtGeExtent(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 1, 0));
    auto* b = new KtTestEntity;
    b->hasExtent = true;
    b->extent = KtGeExtent(AcGePoint3d(-1, 3, 0), AcGePoint3d(1, 5, 4));
    list.Add(a);
    list.Add(b);
    ASSERT_TRUE(list.GetExtent(out));
    // The union goes axis by axis: x from -1 (b) to 2 (a), y from 0 to 5, z from 0 to 4.
    EXPECT_EQ(out, KtGeExtent(AcGePoint3d(-1, 0, 0), AcGePoint3d(2, 5, 4)));
    EXPECT_FALSE(list.IsExtentDirty());

    // A change the list is not told of keeps the cache.
    b->extent = KtGeExtent(AcGePoint3d(10, 10, 0), AcGePoint3d(11, 11, 0));
    ASSERT_TRUE(list.GetExtent(out));
    // A fresh computation would give 11 here, so 2 proves that the cached box was returned.
    EXPECT_EQ(out.Max().x, 2);
    // The entity passes the change on to the list that holds it, which is what makes the next
    // GetExtent compute again.
    b->SetExtentDirty();
    EXPECT_TRUE(list.IsExtentDirty());
    ASSERT_TRUE(list.GetExtent(out));
    // The minimum x is back at 0, so the box is built anew from the entities; enlarging the old
    // one would have kept -1.
    EXPECT_EQ(out, KtGeExtent(AcGePoint3d(0, 0, 0), AcGePoint3d(11, 11, 0)));
}

TEST(KtDbList, TheDrawingHearsOfAChangeOnceUntilTheExtentIsComputed)
{
    KtFakeDrawing dwg;
    KtDbList list(&dwg, 3);
    KtGeExtent out;
    // Although it returns false, this call counts as computing the extent, so the first addition
    // after it is a change the drawing must hear of.
    EXPECT_FALSE(list.GetExtent(out));
    auto* a = new KtTestEntity;
    list.Add(a);
    list.Add(new KtTestEntity);
    EXPECT_EQ(dwg.extentChanges, std::vector<KtDbList*>{&list}) << "two additions, one notice";
    // Called for its effect alone: once the extent is computed, the next change is announced
    // again.
    list.GetExtent(out);
    a->SetExtentDirty();
    EXPECT_EQ(dwg.extentChanges.size(), 2u);
    list.Remove(a);
    // The extent has been dirty since the last notice, so the removal adds none.
    EXPECT_EQ(dwg.extentChanges.size(), 2u);
    delete a;
}

TEST(KtDbList, VisibleExtentLeavesOutMaskedLayers)
{
    KtFakeDrawing dwg;
    dwg.layerStates = {0, 0x4, 0};
    KtDbList list(&dwg, 3);
    KtGeExtent out;
    EXPECT_FALSE(list.GetVisibleExtent(out));
    auto add = [&](std::int32_t layer, bool hasExtent, double x) {
        auto* e = new KtTestEntity;
        KtProperty p;
        p.SetLayer(layer);
        // The layer is set before the entity joins the list, so the list sees it on its final
        // layer from the start.
        e->SetProperty(p);
        e->hasExtent = hasExtent;
        e->extent = KtGeExtent(AcGePoint3d(x, 0, 0), AcGePoint3d(x + 1, 1, 0));
        list.Add(e);
        return e;
    };
    add(1, true, 100); // masked
    EXPECT_FALSE(list.GetVisibleExtent(out)) << "only a masked layer";
    add(2, false, 0);
    // True means that some entity on a visible layer was met, not that the box holds anything, so
    // a caller has to test IsEmpty as well.
    EXPECT_TRUE(list.GetVisibleExtent(out)) << "a visible layer passed, without an extent";
    EXPECT_TRUE(out.IsEmpty());
    add(0, true, 5);
    ASSERT_TRUE(list.GetVisibleExtent(out));
    EXPECT_EQ(out, KtGeExtent(AcGePoint3d(5, 0, 0), AcGePoint3d(6, 1, 0)));
    KtGeExtent all;
    ASSERT_TRUE(list.GetExtent(all));
    // The masked entity spans x from 100 to 101. It counts in the full extent, so the visible
    // extent has to be worked out separately and must not be stored in the cache.
    EXPECT_EQ(all.Max().x, 101) << "the cache holds every layer";
}

class KtDbListRecord : public ::testing::Test {
protected:
    // With lastUid at 4 the entities added to the main list are numbered 5, 6 and 7, the numbers
    // the record tests expect to read back.
    KtDbListRecord() { dwg.lastUid = 4; }

    Bytes Save(const KtDbList& list, std::uint32_t saveFlags = 0)
    {
        PfMemFile file;
        KtSaveContext ctx(&dwg, &file, saveFlags);
        list.Save_CAD3D(ctx);
        // Flushing comes before GetData, so that bytes still held by the context are in the file
        // when it is copied.
        ctx.Flush();
        return file.GetData();
    }

    KtFakeDrawing dwg;
};

TEST_F(KtDbListRecord, ListBodiesMatchTheHandWrittenOnes)
{
    for (int i = 0; i < 3; ++i)
        dwg.main.Add(new KtDbEntity);
    EXPECT_EQ(Save(dwg.main), PfReadHexFixture("data/list-of-three-bare-entities.hex"));
    KtDbList empty(&dwg, 3);
    EXPECT_EQ(Save(empty), PfReadHexFixture("data/list-empty.hex"));
}

TEST_F(KtDbListRecord, SelectionOnlyWritesTheSelectedEntitiesAndReadsBackExactlyThose)
{
    std::vector<KtDbEntity*> made;
    for (int i = 0; i < 3; ++i) {
        made.push_back(new KtDbEntity);
        dwg.main.Add(made.back());
    }
    // Selected in the order third, first, but written in list order: the selection decides which
    // entities are saved, not their sequence.
    dwg.userSelection = {made[2], made[0]};
    Bytes bytes = Save(dwg.main, KtSaveContext::kSaveSelectionOnly);
    EXPECT_EQ(bytes, PfReadHexFixture("data/list-selection-only-first-and-third.hex"));

    KtFakeDrawing reader;
    KtDbList back(&reader, 3);
    PfMemFile file(bytes);
    KtLoad load(&reader, &file);
    EXPECT_TRUE(back.Load_CAD3D(load));
    std::vector<std::uint32_t> uids;
    for (KtDbEntity* e : back)
        uids.push_back(e->GetUID());
    // The numbers come from the records. Numbering afresh would give consecutive values and lose
    // the gap where 6 was left out.
    EXPECT_EQ(uids, (std::vector<std::uint32_t>{5, 7}));
}

TEST_F(KtDbListRecord, AnUnknownRecordIsSkippedAndTheRestRead)
{
    PfMemFile file(PfReadHexFixture("data/list-second-record-of-unknown-kind.hex"));
    KtLoad load(&dwg, &file);
    KtDbList list(&dwg, 3);
    // False does not mean that nothing was read: the entities before and after the skipped record
    // are in the list.
    EXPECT_FALSE(list.Load_CAD3D(load)) << "the skip is reported";
    std::vector<std::uint32_t> uids;
    for (KtDbEntity* e : list)
        uids.push_back(e->GetUID());
    EXPECT_EQ(uids, (std::vector<std::uint32_t>{5, 7}));
    EXPECT_EQ(list.SkippedRecords(), 1u);
    EXPECT_EQ(dwg.skipReports, std::vector<std::uint32_t>{1});
    // The skip must consume exactly the unknown record; a byte more or less would misplace the
    // third record and whatever follows the list.
    EXPECT_EQ(load.BytesLeft(), 0u);

    // A clean read clears the count and tells nobody.
    PfMemFile clean(PfReadHexFixture("data/list-of-three-bare-entities.hex"));
    KtFakeDrawing other;
    KtDbList again(&other, 3);
    KtLoad load2(&other, &clean);
    EXPECT_TRUE(again.Load_CAD3D(load2));
    EXPECT_EQ(again.SkippedRecords(), 0u);
    EXPECT_TRUE(other.skipReports.empty());
}

TEST_F(KtDbListRecord, AFileWithSkipsInSeveralListsIsReportedOnce)
{
    Bytes one = PfReadHexFixture("data/list-second-record-of-unknown-kind.hex");
    Bytes two = one;
    // Two complete list bodies back to back, read through one KtLoad as two lists of the same file
    // would be.
    two.insert(two.end(), one.begin(), one.end());
    PfMemFile file(two);
    KtLoad load(&dwg, &file);
    KtDbList first(&dwg, 3), second(&dwg, 3);
    EXPECT_FALSE(first.Load_CAD3D(load));
    EXPECT_FALSE(second.Load_CAD3D(load));
    EXPECT_EQ(second.GetCount(), 2u);
    // The drawing is told at the first skip, when the count is 1, and not again for the second
    // list. The full total of 2 is kept by the load object, which sees the whole file.
    EXPECT_EQ(dwg.skipReports, std::vector<std::uint32_t>{1}) << "one warning for the file";
    EXPECT_EQ(load.SkippedRecords(), 2u) << "the reader has the total";
}

TEST_F(KtDbListRecord, SelectFlagSelectsOnlyIntoTheDrawingsOwnList)
{
    Bytes bytes = PfReadHexFixture("data/list-of-three-bare-entities.hex");
    struct Row {
        const char* name;
        std::uint32_t loadFlags;
        bool mainList;
        std::size_t selected;
    };
    const Row rows[] = {
        {"main list, select flag", KtLoad::kLoadSelect, true, 3},
        {"main list, no flag", 0, true, 0},
        {"other list, select flag", KtLoad::kLoadSelect, false, 0},
    };
    for (const Row& row : rows) {
        KtFakeDrawing reader;
        KtDbList other(&reader, 3);
        // Both lists belong to the same drawing, so the third row shows that having a drawing is
        // not enough for selection: it must be its main list.
        KtDbList& list = row.mainList ? reader.main : other;
        PfMemFile file(bytes);
        KtLoad load(&reader, &file, row.loadFlags);
        EXPECT_TRUE(list.Load_CAD3D(load)) << row.name;
        EXPECT_EQ(list.GetCount(), 3u) << row.name;
        EXPECT_EQ(reader.userSelection.size(), row.selected) << row.name;
    }
}

// The entity of the reading class takes the extent of the next row, as the
// base record carries no geometry.
struct GeometryRow {
    const char* name;
    AcGePoint3d min, max;
    bool kept;
};
// The create function takes no arguments, so the row to use is passed through this pointer. It has
// to be set before a load and moves on once for each entity made.
const GeometryRow* g_nextGeometry = nullptr;

std::unique_ptr<KtDbEntity> CreateWithNextGeometry()
{
    auto e = std::make_unique<KtTestEntity>();
    e->hasExtent = true;
    e->extent = KtGeExtent(g_nextGeometry->min, g_nextGeometry->max);
    // Advances for rows that will be dropped too, since the entity is made before its geometry can
    // be judged; otherwise rows and records would drift apart.
    ++g_nextGeometry;
    return e;
}

TEST_F(KtDbListRecord, InvalidGeometryIsDroppedAndVerticalGeometryKept)
{
    // A box must have some size in at least one axis and not be too large. The vertical line has
    // no width in plan but a height of 8 and stays; the single point goes, and so does the box 3e9
    // wide.
    const GeometryRow rows[] = {
        {"ordinary", {0, 0, 0}, {3, 2, 0}, true},
        {"vertical line: a point in plan", {1, 1, 0}, {1, 1, 8}, true},
        {"a point", {1, 1, 1}, {1, 1, 1}, false},
        {"too wide", {-1.5e9, 0, 0}, {1.5e9, 1, 0}, false},
        {"tilted", {0, 0, 0}, {1, 1, 1}, true},
    };
    // These entities merely supply one record per row; their extents are not set, as the geometry
    // comes from the create function when reading.
    KtDbList source(&dwg, 3);
    for (std::size_t i = 0; i < std::size(rows); ++i)
        source.Add(new KtTestEntity);
    Bytes bytes = Save(source);

    static const KtDbClass readingClass{"KtTestEntity", 30, &CreateWithNextGeometry};
    // Has to stay alive during the load, so that records of this class are made by
    // CreateWithNextGeometry.
    KtDbClassRegistration reading(readingClass);
    g_nextGeometry = rows;
    PfMemFile file(bytes);
    KtLoad load(&dwg, &file);
    KtDbList list(&dwg, 3);
    // Dropping invalid geometry is not reported as a failure, unlike skipping a record of unknown
    // kind.
    EXPECT_TRUE(list.Load_CAD3D(load));
    std::vector<KtDbEntity*> read = Contents(list);
    std::size_t r = 0;
    for (const GeometryRow& row : rows) {
        if (!row.kept)
            continue;
        // Stops the test before read[r] could go past the end when too few entities were kept.
        ASSERT_LT(r, read.size()) << row.name;
        EXPECT_EQ(static_cast<KtTestEntity*>(read[r])->extent, KtGeExtent(row.min, row.max))
            << row.name << ": kept as it was";
        ++r;
    }
    EXPECT_EQ(read.size(), 3u);
}

TEST_F(KtDbListRecord, CountsBeyondTheBytesAreRefusedBeforeAnythingIsMade)
{
    PfMemFile file(PfReadHexFixture("data/list-count-all-ones.hex"));
    KtLoad load(&dwg, &file);
    KtDbList list(&dwg, 3);
    // A count the file cannot hold ends the read with an exception instead of the false that a
    // skipped record gives, and the list stays empty.
    EXPECT_THROW(list.Load_CAD3D(load), PfArchiveError);
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(KtDbListRecord, EveryPrefixOfAListBodyFailsCleanly)
{
    Bytes whole = PfReadHexFixture("data/list-second-record-of-unknown-kind.hex");
    // Runs from the empty file to one byte short; the whole body is left out because it can be
    // read.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        PfMemFile file(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
        KtLoad load(&dwg, &file);
        KtDbList list(&dwg, 3);
        bool threw = false;
        // Where the cut falls decides which of the two exceptions is thrown; both count, but
        // returning normally from a truncated body does not.
        try {
            list.Load_CAD3D(load);
        } catch (const PfArchiveError&) {
            threw = true;
        } catch (const KtFileException&) {
            threw = true;
        }
        EXPECT_TRUE(threw) << "prefix of " << n << " bytes";
        // Entities read before the cut may stay in the list, but the body has two readable
        // records, so there can be no more than 2.
        EXPECT_LE(list.GetCount(), 2u);
    }
}

} // namespace
