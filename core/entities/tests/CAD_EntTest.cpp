// Walkers descend into nested lists and come back, the symbol walk ends and stays ended, and whole-drawing deletions are recorded for undo.
#include "core/entities/CAD_Ent.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/entities/KtDbFields.h"
#include "core/entities/KtProperty.h"
#include "core/entities/KtEntityTypes.h"
#include "core/entities/tests/KtFakeWalkDrawing.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The upper half of a status is the message number and the lower half a code: 0x21DE and 0x9820
// make 0x21DE9820. The first two constants share the message and differ only in the code, so
// comparing whole statuses tells the end of the symbol walk from the other refusals.
constexpr KtStatus kNoMore = KtStatusMake(kIdsNoMoreEntities, 0x9820);
constexpr KtStatus kNoMoreSymbols = KtStatusMake(kIdsNoMoreEntities, 0x1610);
constexpr KtStatus kNoSymbol = KtStatusMake(kIdsSymbolDoesNotExist, 0x9820);
constexpr KtStatus kNoMemory = KtStatusMake(kIdsMemoryAllocationFailed, 0x9820);
static_assert(kNoMore == 0x21DE9820 && kNoSymbol == 0x21E19820 && kNoMemory == 0x21D69820);

constexpr std::int32_t kLine = 2;
constexpr std::int32_t kInsert = 14;
constexpr std::int32_t kGroup = 19;
// A bare KtDbEntity answers this type too, so the type alone does not prove that an entity has
// lists to descend into.
constexpr std::int32_t kSymbol = -1;

class CAD_EntTest : public ::testing::Test {
protected:
    // What walker n returns until its list ends.
    std::vector<KtDbEntity*> Rest(int n)
    {
        std::vector<KtDbEntity*> out;
        // The null that stops this loop ends only the list the walker is in. Inside a group the
        // walker stays down there until CAD_EntEndSubList brings it back up.
        while (KtDbEntity* e = d.GetNext(n))
            out.push_back(e);
        return out;
    }
    KtGet& Walker(int n) { return *d.GetContext(n); }

    // The test framework builds a new fixture for each test, so lists, walkers and journal start
    // fresh every time.
    KtFakeWalkDrawing d;
};

// Coming up without having gone down must fail and leave list, position and depth as the reset set
// them, so that an unpaired call cannot lose the walk.
TEST_F(CAD_EntTest, EndSubListAtDepthZeroChangesNothing)
{
    KtWalkEntity* a = d.Add(kLine);
    ASSERT_EQ(d.GetReset(0, 2), 1);
    EXPECT_EQ(CAD_EntEndSubList(&d, 2), kNoSymbol);
    EXPECT_EQ(Walker(2).m_depth, 0);
    EXPECT_EQ(Walker(2).m_position, a);
    EXPECT_EQ(Walker(2).m_list, &d.main);
    // Walkers that do not exist, and no drawing.
    for (int n : {-1, 8, 1000})
        EXPECT_EQ(CAD_EntEndSubList(&d, n), kNoSymbol) << n;
    EXPECT_EQ(CAD_EntEndSubList(nullptr, 0), kNoSymbol);
}

// Which list a descent walks, by the entity's kind and the walker's flags.
TEST_F(CAD_EntTest, SubListIsChosenByType)
{
    struct Row {
        const char* name;
        std::int32_t type;
        bool list0, list1;     // which lists exist
        bool full0, full1;     // and which of them have an entity
        bool placesSymbols;    // an insert, and whether its symbol exists
        bool hasSymbol;
        std::uint32_t flags;
        KtStatus status;
        int walked; // 0 or 1: the list expected current; -1 none
    };
    // A symbol prefers list 0, or list 1 with flag 0x100, and falls back to the other when the
    // preferred one is missing or empty. The fallback is not tested for entities: with both lists
    // empty and flags 0 the walk goes into list 1. An empty group is likewise entered with
    // success, while an entity without any list gives kNoMore. An insert that places symbols but
    // finds none gives kNoSymbol instead.
    const Row rows[] = {
        {"line", kLine, true, false, true, false, false, false, 0, kNoMore, -1},
        {"text without list", 3, false, false, false, false, false, false, 0, kNoMore, -1},
        {"linear dimension", 10, true, false, true, false, false, false, 0, KT_STATUS_OK, 0},
        {"ordinate dimension", 13, true, false, true, false, false, false, 0, KT_STATUS_OK, 0},
        {"dimension without parts", 11, false, false, false, false, false, false, 0, kNoMore, -1},
        {"group", kGroup, true, false, true, false, false, false, 0, KT_STATUS_OK, 0},
        {"empty group", kGroup, true, false, false, false, false, false, 0, KT_STATUS_OK, 0},
        {"symbol front", kSymbol, true, true, true, true, false, false, 0, KT_STATUS_OK, 0},
        {"symbol back by flag", kSymbol, true, true, true, true, false, false, 0x100, KT_STATUS_OK, 1},
        {"symbol empty front", kSymbol, true, true, false, true, false, false, 0, KT_STATUS_OK, 1},
        {"symbol empty back", kSymbol, true, true, true, false, false, false, 0x100, KT_STATUS_OK, 0},
        {"symbol missing front", kSymbol, false, true, false, true, false, false, 0, KT_STATUS_OK, 1},
        {"symbol both empty", kSymbol, true, true, false, false, false, false, 0, KT_STATUS_OK, 1},
        {"symbol no lists", kSymbol, false, false, false, false, false, false, 0, kNoMore, -1},
        {"insert without symbol", kInsert, false, false, false, false, true, false, 0, kNoSymbol, -1},
        {"insert kind not built", kInsert, false, false, false, false, false, false, 0, kNoMore, -1},
        {"insert", kInsert, true, true, false, true, true, true, 0, KT_STATUS_OK, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        KtFakeWalkDrawing dwg;
        KtWalkEntity* e = dwg.Add(r.type);
        KtWalkEntity symbol(kSymbol, 0);
        // For an insert the lists belong to the symbol it places.
        KtWalkEntity* owner = r.type == kInsert ? &symbol : e;
        // An entry stays null for a list that is missing or empty. The position check below
        // therefore also covers descents into empty lists, where the walker must stand on nothing.
        KtDbEntity* first[2] = {nullptr, nullptr};
        for (int which : {0, 1}) {
            if (!(which == 0 ? r.list0 : r.list1))
                continue;
            KtDbList& list = owner->MakeList(&dwg, which);
            if (which == 0 ? r.full0 : r.full1) {
                first[which] = dwg.Add(kLine, 0, &list);
                dwg.Add(kLine, 0, &list);
            }
        }
        e->placesSymbols = r.placesSymbols;
        e->placed = r.hasSymbol ? &symbol : nullptr;
        ASSERT_EQ(dwg.GetReset(r.flags, 3), 1);
        KtGet& g = *dwg.GetContext(3);
        // Taken before the call, because a refused descent must leave the walker on exactly this
        // entity.
        KtDbEntity* position = g.m_position;
        EXPECT_EQ(CAD_EntGetSubList(&dwg, 3, e), r.status);
        if (r.walked < 0) {
            EXPECT_EQ(g.m_depth, 0);
            EXPECT_EQ(g.m_list, &dwg.main);
            EXPECT_EQ(g.m_position, position);
            EXPECT_EQ(g.m_nest, nullptr);
        } else {
            EXPECT_EQ(g.m_depth, 1);
            // For an insert the owner is the symbol it places, so this also shows that the descent
            // goes through the insert to the symbol's own list.
            EXPECT_EQ(g.m_list, r.walked == 0 ? owner->list0.get() : owner->list1.get());
            EXPECT_EQ(g.m_position, first[r.walked]);
            EXPECT_EQ(CAD_EntEndSubList(&dwg, 3), KT_STATUS_OK);
        }
        owner->list0.reset();
        owner->list1.reset();
    }
}

// Each refusal here gives the same kNoMore, whether the entity, its lists, the walker or the
// drawing is lacking, and walker 0 must still stand on the first entity afterwards.
TEST_F(CAD_EntTest, DescentRefusesWhatHasNoListOrNoWalker)
{
    KtWalkEntity* g = d.Add(kGroup);
    d.Add(kLine, 0, &g->MakeList(&d, 0));
    // A bare entity answers the symbol type but holds no lists: no class of
    // that kind exists behind it.
    auto* bare = new KtDbEntity;
    d.main.Add(bare, true);
    ASSERT_EQ(bare->Type(), kSymbol);
    ASSERT_EQ(d.GetReset(0, 0), 1);
    EXPECT_EQ(CAD_EntGetSubList(&d, 0, bare), kNoMore);
    EXPECT_EQ(CAD_EntGetSubList(&d, 0, nullptr), kNoMore);
    for (int n : {-1, 8, 64})
        EXPECT_EQ(CAD_EntGetSubList(&d, n, g), kNoMore) << n;
    EXPECT_EQ(CAD_EntGetSubList(nullptr, 0, g), kNoMore);
    EXPECT_EQ(Walker(0).m_depth, 0);
    EXPECT_EQ(Walker(0).m_position, g);
}

// GetNext steps on before it returns, so when g comes out the walker already stands on its
// neighbour. The descent has to save that neighbour, and the way up has to restore it. Forwards
// the whole walk gives a, g, m1, m2, b; backwards, with flag 0x20, it gives b, g, m2, m1, a.
// Saving g itself would return the group twice.
TEST_F(CAD_EntTest, WalkContinuesAfterTheEntityItDescendedFrom)
{
    KtWalkEntity* a = d.Add(kLine);
    KtWalkEntity* g = d.Add(kGroup);
    KtWalkEntity* b = d.Add(kLine);
    KtDbList& members = g->MakeList(&d, 0);
    KtWalkEntity* m1 = d.Add(kLine, 0, &members);
    KtWalkEntity* m2 = d.Add(kLine, 0, &members);

    for (std::uint32_t flags : {0u, 0x20u}) {
        SCOPED_TRACE(flags);
        bool back = flags != 0;
        ASSERT_EQ(d.GetReset(flags, 1), 1);
        EXPECT_EQ(d.GetNext(1), back ? b : a);
        EXPECT_EQ(d.GetNext(1), g);
        ASSERT_EQ(CAD_EntGetSubList(&d, 1, g), KT_STATUS_OK);
        // The descent keeps the walker's direction, so a backwards walk enters the members at m2,
        // the last one.
        EXPECT_EQ(Rest(1), back ? (std::vector<KtDbEntity*>{m2, m1}) : (std::vector<KtDbEntity*>{m1, m2}));
        ASSERT_EQ(CAD_EntEndSubList(&d, 1), KT_STATUS_OK);
        EXPECT_EQ(Walker(1).m_depth, 0);
        EXPECT_EQ(Rest(1), std::vector<KtDbEntity*>{back ? a : b});
    }
}

// When no nesting record can be had, the walker must not be half moved: without a record there
// would be no way back to the main list.
TEST_F(CAD_EntTest, DescentWithoutNestingRecordLeavesTheWalker)
{
    KtWalkEntity* g = d.Add(kGroup);
    d.Add(kLine, 0, &g->MakeList(&d, 0));
    ASSERT_EQ(d.GetReset(0, 0), 1);
    d.heapFails = true;
    EXPECT_EQ(CAD_EntGetSubList(&d, 0, g), kNoMemory);
    EXPECT_EQ(Walker(0).m_depth, 0);
    EXPECT_EQ(Walker(0).m_list, &d.main);
    EXPECT_EQ(Walker(0).m_position, g);
    EXPECT_EQ(Walker(0).m_nest, nullptr);
}

TEST_F(CAD_EntTest, ResetFreesNestingAndStartsOver)
{
    KtWalkEntity* g = d.Add(kGroup);
    KtWalkEntity* inner = d.Add(kGroup, 0, &g->MakeList(&d, 0));
    d.Add(kLine, 0, &inner->MakeList(&d, 0));
    KtWalkEntity* last = d.Add(kLine);
    ASSERT_EQ(d.GetReset(0, 4), 1);
    ASSERT_EQ(CAD_EntGetSubList(&d, 4, g), KT_STATUS_OK);
    ASSERT_EQ(CAD_EntGetSubList(&d, 4, inner), KT_STATUS_OK);
    EXPECT_EQ(Walker(4).m_depth, 2);
    ASSERT_NE(Walker(4).m_nest, nullptr);
    // The records form a stack with the newest first. After two descents the first holds the place
    // in g's member list and the next one the place in the main list.
    EXPECT_EQ(Walker(4).m_nest->next->list, &d.main);
    // Both values are spoilt on purpose, so that the checks after the reset show it really sets
    // the index to -1 and the symbol cursor to the first row.
    Walker(4).m_index = 7;
    Walker(4).m_symbolCursor = KtGet::kSymbolsEnded;

    ASSERT_EQ(d.GetReset(0x20, 4), 1);
    EXPECT_EQ(Walker(4).m_depth, 0);
    EXPECT_EQ(Walker(4).m_nest, nullptr);
    EXPECT_EQ(Walker(4).m_list, &d.main);
    // Flag 0x20 walks backwards, so a reset with it starts at the last entity instead of the
    // first.
    EXPECT_EQ(Walker(4).m_position, last);
    EXPECT_EQ(Walker(4).m_index, -1);
    EXPECT_EQ(Walker(4).m_symbolCursor, d.symbolFirst);
    EXPECT_EQ(Walker(4).m_flags, 0x20u);
    // Both records went back to the heap: it keeps one page, and every block
    // of it is free again, so one allocation the size of the page's room fits.
    EXPECT_EQ(CAD_MemPageCount(d.heap), 1u);
    void* whole = CAD_MemBlockAlloc(&d.heap, 4072);
    EXPECT_NE(whole, nullptr);
    EXPECT_EQ(CAD_MemPageCount(d.heap), 1u);
    CAD_MemBlockFree(&d.heap, whole);

    // Keeping the position changes only the flags; the backwards bit stays.
    ASSERT_EQ(CAD_EntGetSubList(&d, 4, g), KT_STATUS_OK);
    ASSERT_EQ(d.GetReset(0x1 | 0x4, 4), 1);
    // Of the 0x5 passed in, bit 0x1 is not stored and 0x4 is; the old backwards bit 0x20 joins it,
    // giving 0x24. The depth stays 1, since this kind of reset frees no nesting.
    EXPECT_EQ(Walker(4).m_flags, 0x24u);
    EXPECT_EQ(Walker(4).m_depth, 1);
    // Walkers run from 0 to 7, so 8 is the first number that names none.
    EXPECT_EQ(d.GetReset(0, 8), 0);
}

// A row whose definition is null ends the walk even when more rows follow. Here the rows are Oak,
// Birch, null and Pine, and Pine is never returned.
TEST_F(CAD_EntTest, SymbolWalkEndsAtARowWithoutSymbolAndStaysEnded)
{
    std::vector<std::unique_ptr<KtWalkEntity>> owned;
    for (const char* name : {"Oak", "Birch", "", "Pine"}) {
        if (!*name) {
            d.symbols.push_back(nullptr);
            continue;
        }
        owned.push_back(std::make_unique<KtWalkEntity>(kSymbol, 0));
        owned.back()->name = name;
        // The size is read after the push, so Oak gets 101 and Birch 102, the values the field
        // check in the loop expects.
        owned.back()->SetUID(100 + static_cast<std::uint32_t>(owned.size()));
        d.symbols.push_back(owned.back().get());
    }
    ASSERT_EQ(d.GetReset(0, 1), 1);
    const char* expected[] = {"Oak", "Birch"};
    for (int i = 0; i < 2; ++i) {
        KtGeSymbol record;
        KtGeExtent extent;
        KtDbFieldsExchange fields;
        KtDbEntity* symbol = nullptr;
        ASSERT_EQ(CAD_EntGetNextSymbol(&d, 1, &record, &extent, &fields, &symbol), KT_STATUS_OK) << i;
        EXPECT_EQ(record.m_name, expected[i]);
        EXPECT_EQ(extent.Max().y, 2.0);
        EXPECT_EQ(fields.uid, 101u + static_cast<std::uint32_t>(i));
        EXPECT_EQ(symbol, owned[static_cast<std::size_t>(i)].get());
    }
    // Asking again must not step over the null row and find Pine. The cursor is parked on
    // kSymbolsEnded, and only a reset takes it back to the first row. The null arguments show that
    // each output may be left out.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CAD_EntGetNextSymbol(&d, 1, nullptr, nullptr, nullptr, nullptr), kNoMoreSymbols) << i;
    EXPECT_EQ(Walker(1).m_symbolCursor, KtGet::kSymbolsEnded);
    ASSERT_EQ(d.GetReset(0, 1), 1);
    KtDbEntity* symbol = nullptr;
    EXPECT_EQ(CAD_EntGetNextSymbol(&d, 1, nullptr, nullptr, nullptr, &symbol), KT_STATUS_OK);
    EXPECT_EQ(symbol, owned[0].get());

    // A table that ends at its last row ends the walk there; a cursor past
    // the largest row number does not wrap round.
    d.symbols = {owned[2].get()};
    // The only row has the largest 32-bit number, so counting on from it would overflow. The first
    // call must still return the symbol, and the second must end the walk.
    d.symbolFirst = 0x7FFFFFFF;
    ASSERT_EQ(d.GetReset(0, 1), 1);
    EXPECT_EQ(CAD_EntGetNextSymbol(&d, 1, nullptr, nullptr, nullptr, &symbol), KT_STATUS_OK);
    EXPECT_EQ(symbol, owned[2].get());
    EXPECT_EQ(CAD_EntGetNextSymbol(&d, 1, nullptr, nullptr, nullptr, &symbol), kNoMoreSymbols);
    EXPECT_EQ(CAD_EntGetNextSymbol(&d, 9, nullptr, nullptr, nullptr, &symbol), kNoMoreSymbols);
}

// A symbol counts as found only if the list it displays has an entity. Back has its line in list 1
// and an empty list 0, so it is found while displayList1 is set and no longer once that is
// cleared.
TEST_F(CAD_EntTest, FindSymbolNeedsEntitiesInTheDisplayedList)
{
    KtWalkEntity empty(kSymbol, 0), front(kSymbol, 0), back(kSymbol, 0);
    empty.name = "Empty";
    front.name = "Front";
    back.name = "Back";
    empty.MakeList(&d, 0);
    d.Add(kLine, 0, &front.MakeList(&d, 0));
    d.Add(kLine, 0, &back.MakeList(&d, 1));
    back.MakeList(&d, 0);
    back.displayList1 = true;
    d.symbols = {&empty, &front, &back};

    struct Row {
        const char* name;
        KtDbEntity* found;
    };
    const Row rows[] = {{"Empty", nullptr}, {"Front", &front}, {"Back", &back}, {"Nowhere", nullptr}};
    for (const Row& r : rows) {
        // Starting from a non-null pointer shows that a failed search writes null and does not
        // just leave the output alone.
        KtDbEntity* out = &empty; // something to be overwritten
        EXPECT_EQ(CAD_EntFindSymbol(&d, r.name, &out), r.found ? KT_STATUS_OK : kNoSymbol) << r.name;
        EXPECT_EQ(out, r.found) << r.name;
    }
    back.displayList1 = false; // its list 0 is empty
    EXPECT_EQ(CAD_EntFindSymbol(&d, "Back", nullptr), kNoSymbol);
    EXPECT_EQ(CAD_EntFindSymbol(&d, nullptr, nullptr), kNoSymbol);
}

// A type table with rows that are easy to predict: the class is ten times the type, and bit 0x1 of
// word3 is set for odd types only. Type 5 gives class 50 and word3 0x11, type 4 gives 40 and 0x10.
// Types outside 0 to 30 have no row.
class TypeTable : public KtEntityTypeTable {
public:
    bool GetRowData(std::int32_t type, KtEntityTypeRow& row) const override
    {
        if (type < 0 || type > 30)
            return false;
        row.typeClass = type * 10;
        // Bit 0x10 is set in every row, so a flag test that looked at the whole word would wrongly
        // answer 1 for type 4.
        row.word3 = (type % 2 ? 0x1u : 0x0u) | 0x10u;
        return true;
    }
};

TEST_F(CAD_EntTest, TypesAnswerFromTheTypeTable)
{
    EXPECT_EQ(CAD_EntGetType(nullptr), static_cast<std::int32_t>(0x80000000u));
    EXPECT_EQ(CAD_EntGetType(d.Add(kGroup)), kGroup);
    // No table yet: no class, no flag.
    EXPECT_EQ(CAD_EntGetTypeClass(nullptr, 5), kEntNoType);
    EXPECT_EQ(CAD_EntTypeFlag(&d, 5), 0);

    TypeTable table;
    // The table is a local object installed for the whole program, so the earlier one has to be
    // put back before this test returns.
    const KtEntityTypeTable* before = KtSetEntityTypeTable(&table);
    EXPECT_EQ(CAD_EntGetTypeClass(nullptr, 5), 50);
    EXPECT_EQ(CAD_EntGetTypeClass(nullptr, kEntNoType), kEntNoType);
    EXPECT_EQ(CAD_EntGetTypeClass(nullptr, 31), kEntNoType);
    EXPECT_EQ(CAD_EntTypeFlag(&d, 5), 1);
    EXPECT_EQ(CAD_EntTypeFlag(&d, 4), 0);
    EXPECT_EQ(CAD_EntTypeFlag(nullptr, 7), 1);
    EXPECT_EQ(CAD_EntTypeFlag(&d, kEntNoType), 0);
    KtSetEntityTypeTable(before);
}

TEST_F(CAD_EntTest, RecordsCopyAndFieldsMarkTheDocument)
{
    KtWalkEntity* e = d.Add(kLine, 2);
    KtProperty property;
    EXPECT_EQ(CAD_EntGetProperty(e, &property), KT_STATUS_OK);
    EXPECT_EQ(property.Layer(), 2);
    // A null entity or a null record counts as success with nothing to do, so callers need not
    // test for either first.
    EXPECT_EQ(CAD_EntGetProperty(nullptr, &property), KT_STATUS_OK);
    EXPECT_EQ(CAD_EntGetProperty(e, nullptr), KT_STATUS_OK);

    KtDbFieldsExchange in;
    in.hyperlink = "http://example.org/plan";
    in.objectID = 42;
    // Cleared so that the flag seen afterwards can only come from CAD_EntSetFields.
    d.modified = false;
    EXPECT_EQ(CAD_EntSetFields(&d, e, &in), KT_STATUS_OK);
    EXPECT_TRUE(d.modified);
    KtDbFieldsExchange out;
    EXPECT_EQ(CAD_EntGetFields(e, &out), KT_STATUS_OK);
    EXPECT_EQ(out.hyperlink, in.hyperlink);
    EXPECT_EQ(out.objectID, 42);
    EXPECT_EQ(out.uid, e->GetUID());
    // A null record changes nothing: the hyperlink set above must still be there.
    EXPECT_EQ(CAD_EntSetFields(&d, e, nullptr), KT_STATUS_OK);
    EXPECT_EQ(e->GetHyperlink(), in.hyperlink);
}

TEST_F(CAD_EntTest, InsertSymbolOnlyFromAnInsert)
{
    KtWalkEntity symbol(kSymbol, 0);
    KtWalkEntity* insert = d.Add(kInsert);
    insert->placesSymbols = true;
    insert->placed = &symbol;
    KtDbEntity* out = nullptr;
    EXPECT_EQ(CAD_EntGetInsertSymbol(insert, &out), KT_STATUS_OK);
    EXPECT_EQ(out, &symbol);
    EXPECT_EQ(CAD_EntGetInsertSymbol(insert, nullptr), KT_STATUS_OK);
    // Set back to null so that the last check shows the three refused calls wrote nothing. Even a
    // symbol definition itself is refused, since it is not an insert.
    out = nullptr;
    EXPECT_EQ(CAD_EntGetInsertSymbol(d.Add(kLine), &out), kNoSymbol);
    EXPECT_EQ(CAD_EntGetInsertSymbol(&symbol, &out), kNoSymbol);
    EXPECT_EQ(CAD_EntGetInsertSymbol(nullptr, &out), kNoSymbol);
    EXPECT_EQ(out, nullptr);
}

TEST_F(CAD_EntTest, PrepareNewTakesTheCurrentSettings)
{
    TypeTable table;
    const KtEntityTypeTable* before = KtSetEntityTypeTable(&table);
    KtProperty property;
    // Flags, pattern and layer start with values of their own, so the checks can tell what is
    // reset from what is kept: flags and pattern go to 0, while the layer stays 2 as the caller
    // chose it.
    property.SetFlags(0x40);
    property.SetPattern(2, 7);
    property.SetLayer(2);
    KtEntTypeData data{{1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_EQ(CAD_EntPrepareNew(&d, 5, 0, 0, &property, &data), KT_STATUS_OK);
    // The pen is the table's row for colour 4, width 2, style 1: a new row.
    ASSERT_EQ(d.pens.size(), 2u);
    EXPECT_EQ(property.Pen(), 1);
    EXPECT_EQ(d.pens[1].colour, 4);
    EXPECT_EQ(property.Mode(), 1u);
    EXPECT_EQ(property.StyleScale(), 2.5);
    EXPECT_EQ(property.Flags(), 0);
    EXPECT_EQ(property.PatternMethod(), 0);
    EXPECT_EQ(property.PatternIndex(), 0);
    EXPECT_EQ(property.Layer(), 2);
    // Type 5 is odd and so has the flag, which makes the data record be reset. The fourth word
    // keeps its 4, the sixth and seventh become -1, and the others become 0.
    const std::int32_t cleared[8] = {0, 0, 0, 4, 0, -1, -1, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(data.words[i], cleared[i]) << i;

    // Type 4 has no flag: the data record stays.
    KtEntTypeData kept{{1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_EQ(CAD_EntPrepareNew(&d, 4, 0, 0, nullptr, &kept), KT_STATUS_OK);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(kept.words[i], i + 1) << i;
    KtSetEntityTypeTable(before);
}

// The search runs on walker 0 and goes down through nested groups, here two levels to reach deep.
// Whoever is in the middle of a walk with walker 0 loses the place, so such a walk must start over
// after the call.
TEST_F(CAD_EntTest, FindByIDSearchesGroupsAndResetsWalkerZero)
{
    d.Add(kLine);
    KtWalkEntity* g = d.Add(kGroup);
    KtWalkEntity* inner = d.Add(kGroup, 0, &g->MakeList(&d, 0));
    KtWalkEntity* deep = d.Add(kLine, 0, &inner->MakeList(&d, 0));
    KtWalkEntity* after = d.Add(kLine);
    deep->SetUID(900);
    ASSERT_EQ(d.GetReset(0, 0), 1);
    // Moves walker 0 off the start, so that the searches succeed only if they reset it themselves.
    d.GetNext(0);

    EXPECT_EQ(CAD_EntFindByID(&d, 900), deep);
    EXPECT_EQ(CAD_EntFindByID(&d, after->GetUID()), after);
    EXPECT_EQ(CAD_EntFindByID(&d, inner->GetUID()), inner);
    EXPECT_EQ(CAD_EntFindByID(&d, 12345), nullptr);
    // Every descent came back up.
    EXPECT_EQ(Walker(0).m_depth, 0);
    EXPECT_EQ(Walker(0).m_nest, nullptr);
    // The walker was reset with flags 0 above, so 0x20 is what the search left behind.
    EXPECT_EQ(Walker(0).m_flags, 0x20u);
    EXPECT_EQ(CAD_EntFindByID(nullptr, 900), nullptr);
}

// The expected order is the main list from front to back, with a group's deleted members recorded
// before the group itself, and then the other list. The group called emptied lies on layer 1 and
// still goes, because its only member was on layer 2. The listless group stays: having no member
// list is not the same as having lost all members.
TEST_F(CAD_EntTest, DeleteOnLayerRecordsEveryDeletion)
{
    KtWalkEntity* keep = d.Add(kLine, 1);
    KtWalkEntity* gone = d.Add(kLine, 2);
    // A group whose members are all on the layer goes with them; one with a
    // member elsewhere stays with that member.
    KtWalkEntity* emptied = d.Add(kGroup, 1);
    KtDbList& emptiedMembers = emptied->MakeList(&d, 0);
    KtWalkEntity* m1 = d.Add(kLine, 2, &emptiedMembers);
    KtWalkEntity* kept = d.Add(kGroup, 1);
    KtDbList& keptMembers = kept->MakeList(&d, 0);
    KtWalkEntity* m2 = d.Add(kLine, 2, &keptMembers);
    KtWalkEntity* m3 = d.Add(kLine, 3, &keptMembers);
    KtWalkEntity* listless = d.Add(kGroup, 1); // a group kind without a member list
    KtWalkEntity* other = d.Add(kLine, 2, &d.extra);
    KtWalkEntity* last = d.Add(kLine, 2);
    // The numbers are read before the call, so the later checks do not touch entities that have
    // been deleted.
    const std::uint32_t uids[] = {gone->GetUID(), m1->GetUID(), emptied->GetUID(), m2->GetUID(),
                                  last->GetUID(), other->GetUID()};
    // Drops whatever building the lists may have recorded, so the six entries counted below belong
    // to the deletion alone.
    d.journal.clear();

    EXPECT_EQ(CAD_EntDeleteOnLayer(&d, 2), KT_STATUS_OK);
    EXPECT_EQ(std::vector<KtDbEntity*>(d.main.Entities().begin(), d.main.Entities().end()),
              (std::vector<KtDbEntity*>{keep, kept, listless}));
    EXPECT_EQ(std::vector<KtDbEntity*>(keptMembers.Entities().begin(), keptMembers.Entities().end()),
              std::vector<KtDbEntity*>{m3});
    EXPECT_TRUE(d.extra.IsEmpty());
    ASSERT_EQ(d.journal.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(d.journal[i].first, KtFakeDrawing::Undo::Delete) << i;
        EXPECT_EQ(d.journal[i].second, uids[i]) << i;
    }
    EXPECT_TRUE(d.modified);
    EXPECT_EQ(CAD_EntDeleteOnLayer(nullptr, 2), KT_STATUS_OK);
}

TEST_F(CAD_EntTest, ClearAllListsClearsUndoThenEveryList)
{
    d.Add(kLine);
    d.Add(kGroup);
    d.Add(kLine, 0, &d.extra);
    // A planted entry gives the clearing something to remove. As the journal must be empty at the
    // end, the entities that go with the lists may not leave delete records either.
    d.journal.emplace_back(KtFakeDrawing::Undo::Add, 1u);
    EXPECT_EQ(CAD_EntClearAllLists(&d), KT_STATUS_OK);
    EXPECT_EQ(d.undoClears, 1);
    EXPECT_TRUE(d.journal.empty());
    EXPECT_TRUE(d.main.IsEmpty());
    EXPECT_TRUE(d.extra.IsEmpty());
}

TEST_F(CAD_EntTest, PolylineGeometryIsCopiedOrBorrowed)
{
    KtGePoint3d points[3];
    KtWalkEntity* poly = d.Add(5);
    poly->points = points;
    KtGePoly out;
    EXPECT_EQ(CAD_EntGetPoly(nullptr, poly, &out), KT_STATUS_OK);
    EXPECT_EQ(out.m_count, 3u);
    EXPECT_TRUE(out.isClosed());
    // The same address comes back, so the record shares the entity's point array and must not be
    // used after that array is gone.
    EXPECT_EQ(out.m_points, points);

    KtGePoly borrowed;
    // A count that does not fit the three points, set beforehand to show that CAD_EntGetPolyPtr
    // writes the array pointers and leaves the count alone.
    borrowed.m_count = 9;
    EXPECT_EQ(CAD_EntGetPolyPtr(poly, &borrowed), KT_STATUS_OK);
    EXPECT_EQ(borrowed.m_points, points);
    EXPECT_EQ(borrowed.m_vertices, nullptr);
    EXPECT_EQ(borrowed.m_count, 9u); // only the arrays are pointed

    // An entity without polyline geometry fails and leaves the record.
    KtGePoly untouched;
    // The preset 7 must survive all three failing calls, so a caller may keep using its record
    // after a failure.
    untouched.m_count = 7;
    EXPECT_EQ(CAD_EntGetPoly(nullptr, d.Add(kLine), &untouched), kNoMore);
    EXPECT_EQ(CAD_EntGetPolyPtr(d.Add(kLine), &untouched), kNoMore);
    EXPECT_EQ(CAD_EntGetPoly(nullptr, nullptr, &untouched), kNoMore);
    EXPECT_EQ(untouched.m_count, 7u);
    EXPECT_EQ(untouched.m_points, nullptr);
}

} // namespace
