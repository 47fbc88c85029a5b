// The field record's operations: assign, delete, show and hide on a copy of
// an entity's values, the automatic fields gathered for lines and inserts,
// and an operation applied to one entity and to a selection in one undo step.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/fields/CAD_DBFields.h"
#include "core/entities/KtDbInsert.h"
#include "core/fields/tests/KtFieldsFixture.h"
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

using Values = std::vector<std::pair<int, std::string>>;

// Adds two readers to the shared fixture: the entries of a record as comparable pairs, and a count
// of the message boxes with a given text.
class CAD_DBFieldsTest : public KtFieldsFixture {
protected:
    // Takes id and text in record order, so a comparison checks the order of the entries as well
    // as their values.
    static Values Entries(const KtFieldBuffer& record)
    {
        Values out;
        for (std::uint32_t i = 0; i < record.Count(); ++i)
            out.emplace_back(record.Item(i).id, record.Text(i));
        return out;
    }
    int Boxes(const std::string& text) const
    {
        // Compares the whole text, so a box with a different limit in its message is not counted.
        int n = 0;
        for (const PfMessageRequest& box : m_out.boxes)
            n += box.text == text ? 1 : 0;
        return n;
    }
};

// The formula "=2*3" is stored as typed, not worked out. Price keeps the middle place, and the new
// field goes to the end as the fourth entry.
TEST_F(CAD_DBFieldsTest, AssignReplacesAnExistingKeyInPlaceAndAppendsANewOne)
{
    KtDbEntity* line = Line(0, 0, 10, 0);
    Give(*line, {{bed, "North"}, {price, "12"}, {species, "Oak"}});
    KtFieldBuffer record;
    record.Read(*line);
    EXPECT_EQ(CAD_DBAssignField(dwg.get(), record, price, "=2*3"), 1);
    EXPECT_EQ(Entries(record), (Values{{bed, "North"}, {price, "=2*3"}, {species, "Oak"}}));
    const int extra = AddField("Extra", KtTbl_FIELD::kString, 10, 0);
    EXPECT_EQ(CAD_DBAssignField(dwg.get(), record, extra, "x"), 1);
    EXPECT_EQ(Entries(record).back(), (std::pair<int, std::string>{extra, "x"}));
    EXPECT_EQ(record.Count(), 4u);
}

// The value buffer keeps one of its 256 bytes for the NUL. With two-byte characters 127 of them
// take 254 bytes, and the 255th stays unused because it could hold only the first half of the next
// one. The second assignment has the same key, so it is again entry 0.
TEST_F(CAD_DBFieldsTest, AValueIsCutTo255CharactersNeverInsideACharacter)
{
    KtFieldBuffer record;
    ASSERT_EQ(CAD_DBAssignField(dwg.get(), record, bed, std::string(300, 'a').c_str()), 1);
    EXPECT_EQ(record.Text(0), std::string(255, 'a'));
    // Two-byte characters: the 256-byte value holds 127 of them whole.
    std::string wide;
    for (int i = 0; i < 300; ++i)
        wide += "\xC3\xA9";
    ASSERT_EQ(CAD_DBAssignField(dwg.get(), record, bed, wide.c_str()), 1);
    EXPECT_EQ(record.Text(0), wide.substr(0, 254));
}

// The refusal depends on the key, not only on the count: bed is new and finds no place, price is
// already entry 5 and can change.
TEST_F(CAD_DBFieldsTest, AFullRecordRefusesANewKeyWithTheLimitButTakesAnExistingOne)
{
    KtIni::SetIndex(kMaxFields, 60);
    KtFieldBuffer record;
    ASSERT_EQ(record.Capacity(), 60u);
    // Entries written through Item do not move the count, so it is set by hand after the loop.
    for (int i = 0; i < 60; ++i)
        record.Item(i).id = 1000 + i;
    record.record.count = 60;
    record.Item(5).id = price;
    EXPECT_EQ(CAD_DBAssignField(dwg.get(), record, bed, "x"), 0);
    EXPECT_EQ(record.Count(), 60u);
    EXPECT_EQ(record.Find(bed), nullptr);
    EXPECT_EQ(Boxes("Maximum number of database fields (60) per entity exceeded!"), 1);
    EXPECT_EQ(CAD_DBAssignField(dwg.get(), record, price, "9"), 1);
    EXPECT_EQ(record.Text(5), "9");
    EXPECT_EQ(record.Count(), 60u);
}

// Sizes within 60 to 256 are taken as set. One passed to the constructor is held to the same upper
// end, so 100000 gives 256.
TEST_F(CAD_DBFieldsTest, TheBufferKeepsTheSettingsRange)
{
    const std::vector<std::pair<int, std::uint32_t>> cases = {{60, 60}, {256, 256}, {100, 100}};
    for (const auto& [setting, capacity] : cases) {
        KtIni::SetIndex(kMaxFields, setting);
        EXPECT_EQ(KtFieldBuffer().Capacity(), capacity) << setting;
    }
    EXPECT_EQ(KtFieldBuffer(100000).Capacity(), 256u);
}

// Deleting a key that is not there also answers 1 and leaves the record as it is, so a caller need
// not look for it first.
TEST_F(CAD_DBFieldsTest, DeleteMovesTheLaterEntriesDownInOrder)
{
    KtFieldBuffer record;
    CAD_DBAssignField(dwg.get(), record, bed, "a");
    CAD_DBAssignField(dwg.get(), record, price, "b");
    CAD_DBAssignField(dwg.get(), record, species, "c");
    EXPECT_EQ(CAD_DBDeleteField(record, price), 1);
    EXPECT_EQ(Entries(record), (Values{{bed, "a"}, {species, "c"}}));
    EXPECT_EQ(CAD_DBDeleteField(record, price), 1);
    EXPECT_EQ(Entries(record), (Values{{bed, "a"}, {species, "c"}}));
}

// Bit 0x01 is the one that shows the fields. The 0x40 set beforehand must survive both calls:
// 0x40, 0x41, then 0x40 again. A null record is accepted and answers 1.
TEST_F(CAD_DBFieldsTest, ShowAndHideSetAndClearTheFlagOnly)
{
    KtFieldBuffer record;
    record.record.dbFlag = 0x40;
    EXPECT_EQ(CAD_DBShowFields(&record), 1);
    EXPECT_EQ(record.record.dbFlag, 0x41);
    EXPECT_EQ(CAD_DBHideFields(&record), 1);
    EXPECT_EQ(record.record.dbFlag, 0x40);
    EXPECT_EQ(CAD_DBShowFields(nullptr), 1);
    EXPECT_EQ(CAD_DBHideFields(nullptr), 1);
}

// Each output may be null when the caller does not want that name, as the last call shows.
TEST_F(CAD_DBFieldsTest, TheFiveAutomaticNamesInColumnOrder)
{
    char name[32], type[32], desc[32], uid[32], link[32];
    EXPECT_EQ(CAD_SymbolColumnNames(name, type, desc, uid, link), 1);
    EXPECT_STREQ(name, "SymbolName");
    EXPECT_STREQ(type, "SymbolType");
    EXPECT_STREQ(desc, "SymbolDesc");
    EXPECT_STREQ(uid, "UID");
    EXPECT_STREQ(link, "Hyperlink");
    EXPECT_EQ(CAD_SymbolColumnNames(nullptr, type, nullptr, nullptr, nullptr), 1);
}

// ---- Gathering ------------------------------------------------------------------------

struct GatherCase {
    const char* name;
    std::uint32_t flags;
    bool insert;
    int answer;
    // Keys: -1..-5 the automatic fields, 1 the insert's own Bed, 2 the
    // definition's Species, 3 the definition's Bed.
    std::vector<std::pair<int, std::string>> expected;
};

// Runs each GatherCase on the fixture above, so the cases share its fields and helpers.
class CAD_DBGatherTest : public CAD_DBFieldsTest, public ::testing::WithParamInterface<GatherCase> {};

// Places an insert or a line with UID 417 and a hyperlink, gathers by the case's flags and
// compares the whole record, order included.
TEST_P(CAD_DBGatherTest, GathersInTheFixedOrder)
{
    const GatherCase& c = GetParam();
    KtDbSymbol* symbol = Symbol("Maple", "Tree", "Red maple");
    ASSERT_NE(symbol, nullptr);
    Give(*symbol, {{species, "Acer rubrum"}, {bed, "Definition bed"}});
    KtDbEntity* entity = c.insert ? Insert("Maple", 5, 5) : Line(0, 0, 1, 1);
    ASSERT_NE(entity, nullptr);
    Give(*entity, c.insert ? Values{{bed, "Own bed"}} : Values{}, 417, "https://example.org/m");
    KtFieldBuffer record;
    record.Read(*entity);
    EXPECT_EQ(CAD_DBGetEntityFields(c.flags, *entity, record), c.answer);
    // The insert's own value was read into the record before the gathering, so it comes first in
    // the expected list and the case does not name it.
    Values expected;
    if (c.insert)
        expected.emplace_back(bed, "Own bed");
    for (const auto& [key, text] : c.expected)
        expected.emplace_back(key == 2 ? species : key == 3 ? bed : key, text);
    EXPECT_EQ(Entries(record), expected);
    // Nothing gathered is stored.
    EXPECT_EQ(entity->GetFieldCount(), c.insert ? 1u : 0u);
}

// Read together, the cases give the flags: 0x08 the UID, 0x20 the hyperlink, 0x05 the symbol's
// name and description, 0x10 the definition's values. With 0x3F the order is UID, hyperlink, name,
// type, description, then the definition's. Its Bed is left out because the insert has its own. A
// line asked only for symbol data still answers kDBGathered with nothing added.
const GatherCase kGatherCases[] = {
    {"LineWithoutFlags", 0, false, kDBNothingToGather, {}},
    {"LineSymbolFlagsOnly", 0x05, false, kDBGathered, {}},
    {"LineUid", 0x08, false, kDBGathered, {{-4, "417"}}},
    {"LineUidAndHyperlink", 0x28, false, kDBGathered, {{-4, "417"}, {-5, "https://example.org/m"}}},
    {"InsertWithoutFlags", 0, true, kDBGathered, {}},
    {"InsertOwnValueHidesTheDefinitions", 0x10, true, kDBGathered, {{2, "Acer rubrum"}}},
    {"InsertEverything", 0x3F, true, kDBGathered,
     {{-4, "417"}, {-5, "https://example.org/m"}, {-3, "Maple"}, {-1, "Tree"}, {-2, "Red maple"}, {2, "Acer rubrum"}}},
    {"InsertNameAndDescription", 0x05, true, kDBGathered, {{-3, "Maple"}, {-2, "Red maple"}}},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CAD_DBGatherTest, ::testing::ValuesIn(kGatherCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An entity that says it is an insert but places no definition.
class OrphanInsert : public KtDbEntity {
public:
    // Only the type number says insert; the object is no KtDbInsert, so there is no definition to
    // reach through it.
    std::int32_t Type() const override { return KtDbInsert::kType; }
};

// With 0x08 | 0x01 the UID comes first and is gathered, then the symbol part fails. Asking for the
// definition's values fails too, while the hyperlink alone needs no definition and succeeds.
TEST_F(CAD_DBFieldsTest, AnUnreadableDefinitionIsAFailureNotNothingToGather)
{
    OrphanInsert orphan;
    KtFieldBuffer record;
    EXPECT_EQ(CAD_DBGetEntityFields(0x08 | 0x01, orphan, record), kDBGatherFailed);
    // The UID gathered before the failure stays in the copy.
    EXPECT_EQ(Entries(record), (Values{{-4, "0"}}));
    KtFieldBuffer other;
    EXPECT_EQ(CAD_DBGetEntityFields(0x10, orphan, other), kDBGatherFailed);
    KtFieldBuffer none;
    EXPECT_EQ(CAD_DBGetEntityFields(0x20, orphan, none), kDBGathered) << "nothing asked of the definition";
}

// With 59 of 60 places taken, the UID gets the last one, index 59, and the count stays at 60
// although 0x28 asks for the hyperlink as well. Running out of room still answers kDBGathered.
TEST_F(CAD_DBFieldsTest, GatheringStopsAtTheCapacity)
{
    KtIni::SetIndex(kMaxFields, 60);
    KtDbEntity* line = Line(0, 0, 1, 1);
    KtFieldBuffer record;
    record.Read(*line);
    for (int i = 0; i < 59; ++i)
        ASSERT_EQ(CAD_DBAssignField(dwg.get(), record, 2000 + i, "v"), 1);
    EXPECT_EQ(CAD_DBGetEntityFields(0x28, *line, record), kDBGathered);
    EXPECT_EQ(record.Count(), 60u);
    EXPECT_EQ(record.Item(59).id, KtTbl_FIELD::kUID);
}

// The overload that takes the drawing reads the flags from DBAutoFields: 0x08 gathers the UID
// alone, as the same number passed directly does.
TEST_F(CAD_DBFieldsTest, TheDrawingsVariableChoosesTheFields)
{
    KtDbEntity* line = Line(0, 0, 1, 1);
    Give(*line, {}, 9);
    dwg->Variables().DBAutoFields = 0x08;
    KtFieldBuffer record;
    record.Read(*line);
    EXPECT_EQ(CAD_DBGetEntityFields(dwg.get(), *line, record), kDBGathered);
    EXPECT_EQ(Entries(record), (Values{{-4, "9"}}));
}

// ---- Applying ------------------------------------------------------------------------

TEST_F(CAD_DBFieldsTest, ApplyStoresTheChangedRecord)
{
    // One entity goes through assign, show, hide and delete, and each result is read back from the
    // entity itself, not from a working copy. Show, hide and delete need no text and pass null.
    KtDbEntity* line = Line(0, 0, 1, 1);
    EXPECT_EQ(CAD_DBApplyFieldOperation(dwg.get(), line, kDBFieldAssign, price, "45.50"), 1);
    EXPECT_EQ(Stored(*line), (Values{{price, "45.50"}}));
    EXPECT_EQ(CAD_DBApplyFieldOperation(dwg.get(), line, kDBFieldShow, 0, nullptr), 1);
    EXPECT_EQ(line->Fields().dbFlag & kDBShowFields, kDBShowFields);
    EXPECT_EQ(CAD_DBApplyFieldOperation(dwg.get(), line, kDBFieldHide, 0, nullptr), 1);
    EXPECT_EQ(line->Fields().dbFlag & kDBShowFields, 0);
    EXPECT_EQ(CAD_DBApplyFieldOperation(dwg.get(), line, kDBFieldDelete, price, nullptr), 1);
    EXPECT_TRUE(Stored(*line).empty());
}

// Two ways to fail: operation 9 does not exist and is told in a box, and a full record has no
// place for a new key. Both must leave the stored values untouched.
TEST_F(CAD_DBFieldsTest, AFailedOperationAnswers0AndKeepsTheOldFields)
{
    KtDbEntity* line = Line(0, 0, 1, 1);
    Give(*line, {{bed, "North"}});
    EXPECT_EQ(CAD_DBApplyFieldOperation(dwg.get(), line, 9, bed, "x"), 0);
    EXPECT_EQ(Boxes("bad database operation"), 1);
    EXPECT_EQ(Stored(*line), (Values{{bed, "North"}}));

    KtIni::SetIndex(kMaxFields, 60);
    Values full;
    for (int i = 0; i < 60; ++i)
        full.emplace_back(3000 + i, "v");
    Give(*line, full);
    EXPECT_EQ(CAD_DBApplyFieldOperation(dwg.get(), line, kDBFieldAssign, bed, "x"), 0);
    EXPECT_EQ(Stored(*line), full);
}

// Entities 1 and 3 are full and 0 and 2 have room, so the answer is 2. The limit is told in one
// box, not once per entity, and the status line gives the number that kept their fields.
TEST_F(CAD_DBFieldsTest, ASelectionChangesInOneUndoStepAndAFullRecordIsToldOnce)
{
    KtIni::SetIndex(kMaxFields, 60);
    m_out.hasStatusPane = true;
    dwg->UndoClear();
    std::vector<KtDbEntity*> entities = {Line(0, 0, 1, 1), Line(2, 2, 3, 3), Line(4, 4, 5, 5), Line(6, 6, 7, 7)};
    Values full;
    for (int i = 0; i < 60; ++i)
        full.emplace_back(3000 + i, "v");
    Give(*entities[1], full);
    Give(*entities[3], full);
    Give(*entities[0], {{bed, "old"}});
    // Closes off the setup, so that the step count taken next can grow only through the operation
    // under test.
    dwg->UndoOpen("before");
    const int steps = dwg->UndoIsValid();
    m_out.Clear();
    m_out.hasStatusPane = true;
    EXPECT_EQ(CAD_DBApplyFieldOperationToAll(dwg.get(), entities, 364, kDBFieldAssign, bed, "South"), 2);
    EXPECT_EQ(Stored(*entities[0]), (Values{{bed, "South"}}));
    EXPECT_EQ(Stored(*entities[2]), (Values{{bed, "South"}}));
    EXPECT_EQ(Stored(*entities[1]), full);
    EXPECT_EQ(m_out.boxes.size(), 1u) << (m_out.boxes.empty() ? "" : m_out.boxes.back().text);
    EXPECT_EQ(Boxes("Maximum number of database fields (60) per entity exceeded!"), 1);
    ASSERT_FALSE(m_out.status.empty());
    EXPECT_EQ(m_out.status.back(), "2 entities kept their old fields: their records were full.");
    EXPECT_EQ(dwg->UndoIsValid(), steps + 1);
    // A single undo must bring back both changed entities: the first to "old", the third to no
    // values at all.
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Stored(*entities[0]), (Values{{bed, "old"}}));
    EXPECT_TRUE(Stored(*entities[2]).empty());
}

// With nothing to change the answer is 0 and the step count stays the same, so the user gets no
// undo step that does nothing.
TEST_F(CAD_DBFieldsTest, AnEmptySelectionOpensNoStep)
{
    dwg->UndoClear();
    const int steps = dwg->UndoIsValid();
    EXPECT_EQ(CAD_DBApplyFieldOperationToAll(dwg.get(), {}, 366, kDBFieldShow, 0, nullptr), 0);
    EXPECT_EQ(dwg->UndoIsValid(), steps);
}

} // namespace
