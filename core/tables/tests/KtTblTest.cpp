// Plain tables: rows numbered from the base, names and keywords, parsing with
// its fallbacks, list and menu filling, and the row references of the stream.
#include "core/tables/KtTbl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/tests/KtTblFixture.h"
#include "core/util/KtGrammar.h"
#include "platform/PfArchive.h"

namespace {

// Row data is passed as raw bytes with a size. Two int32_t fields give eight bytes without
// padding, so the first four bytes are exactly a, which the partial copies below count on.
struct Data {
    int32_t a;
    int32_t b;
};

// Three rows A, B, C in a table of base -1, each with its own data.
KtTbl* FillAbc(KtTbl* t)
{
    // Both arrays are gone when this function returns, while callers look up names and data
    // afterwards. That works only as long as a row keeps copies of what it is given.
    const Data d[3] = {{1, 10}, {2, 20}, {3, 30}};
    const char* names[3] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i)
        t->AddRow(new KtRow(names[i], nullptr, &d[i], sizeof(Data)));
    return t;
}

// A row number is the position plus the base, not a lasting id. With base -1 the rows A, B, C are
// -1, 0, 1, and deleting row 0 moves C from 1 to 0, so a number kept across a deletion can mean
// another row.
TEST_F(KtTblTest, RowsFollowTheBaseThroughDeletion)
{
    KtTbl* t = FillAbc(AppTable("Colour", -1));
    EXPECT_EQ(t->GetBase(), -1);
    EXPECT_EQ(t->GetRowName(-1), "A");
    EXPECT_EQ(t->GetRowName(0), "B");
    EXPECT_EQ(t->GetRowName(1), "C");
    t->DeleteRow(0);
    EXPECT_EQ(t->GetCount(), 2);
    EXPECT_EQ(t->GetRowName(-1), "A");
    EXPECT_EQ(t->GetRowName(0), "C");
    HvStringArray names;
    EXPECT_EQ(t->GetRowNames(names), 2);
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_EQ(names[0], "A");
    EXPECT_EQ(names[1], "C");
    const Data c = {3, 30};
    int row = 99;
    // The answer is only found or not found; the row number comes through the pointer. C's bytes
    // are now found at row 0, its number after the deletion.
    EXPECT_EQ(t->FindRowData(&c, sizeof c, &row), 1);
    EXPECT_EQ(row, 0);
    const Data b = {2, 20};
    EXPECT_EQ(t->FindRowData(&b, sizeof b, &row), 0);
    EXPECT_EQ(t->FindRowData(&c, sizeof c - 1, &row), 0); // size must match exactly
    // A search that finds nothing is an ordinary answer and shows no message box, unlike GetRowPtr
    // with a bad row number.
    EXPECT_EQ(Boxes(), 0u);
}

// AddRow answers the base plus the count before the call. A null row answers kidNotInTable and is
// not counted, which is why the range below still holds two rows.
TEST_F(KtTblTest, AddRowAnswersTheRowNumberForEachBase)
{
    for (int base : {-1, 0, 1}) {
        KtTbl* t = AppTable("List", base);
        EXPECT_EQ(t->AddRow(new KtRow("x")), base) << base;
        EXPECT_EQ(t->AddRow(new KtRow("y")), base + 1) << base;
        EXPECT_EQ(t->AddRow(nullptr), Hv::kidNotInTable) << base;
        int first = 0;
        unsigned count = 0;
        t->GetRange(&first, &count);
        EXPECT_EQ(first, base);
        EXPECT_EQ(count, 2u);
        // Both outputs are optional, so a call with neither must simply return.
        t->GetRange(nullptr, nullptr);
    }
}

// Valid rows run from the base to base + count - 1, here -1 to 1. The numbers 2 and -2 are the
// first ones outside at either end, and each failed GetRowPtr adds one box.
TEST_F(KtTblTest, MissingRowIsReportedByTableName)
{
    KtTbl* t = FillAbc(AppTable("Colour", -1));
    EXPECT_EQ(t->GetRowPtr(2), nullptr); // base + count
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(LastBox(), "Can't find row 2 in table 'Colour.'");
    EXPECT_EQ(t->GetRowPtr(-2), nullptr);
    EXPECT_EQ(t->GetRowPtr(Hv::kidNotInTable), nullptr);
    EXPECT_EQ(Boxes(), 3u);
    // The buffer form has to cope with a missing row and a null buffer of size zero at once: it
    // answers 0 and has nowhere to write.
    EXPECT_EQ(t->GetRowName(5, nullptr, 0), 0);
    EXPECT_EQ(t->GetCount(), 3);
}

TEST_F(KtTblTest, MissingRowWithoutTableOfTablesNamesTheId)
{
    // The fixture's tables are replaced, because the message normally takes the table's name from
    // the table with id 0. That one is per drawing and no drawing is passed, so the text falls
    // back to the number. Ids follow the order of registration, so "One" is table 1.
    m_tables = std::make_unique<KtTables>();
    m_tables->Register("Zero", nullptr, nullptr, kTblPerDrawing, 0, 0, 0); // no table object for id 0
    const int id = m_tables->Register("One", nullptr, nullptr, kTblAppWide, 0, 0, 0);
    KtTbl* t = m_tables->GetTablePtr(id, nullptr);
    EXPECT_EQ(t->GetRowPtr(0), nullptr);
    EXPECT_EQ(LastBox(), "Can't find row 0 in table 1.");
}

// The name comes first, then the keyword exactly as written, star included, and a row with neither
// has an empty name.
TEST_F(KtTblTest, RowNameFallsBackToKeywordAndDataCopiesAreBounded)
{
    KtTbl* t = AppTable("List", 0);
    const Data d = {7, 8};
    t->AddRow(new KtRow(nullptr, "only*key", &d, sizeof d));
    t->AddRow(new KtRow());
    EXPECT_EQ(t->GetRowName(0), "only*key");
    char buf[8];
    EXPECT_EQ(t->GetRowName(1, buf, sizeof buf), 0);
    Data out = {0, 0};
    // The copy takes the smaller of the buffer size and the data size. Asking for 4 of the 8 bytes
    // fills a and leaves b at 0; asking for 100 copies 8 and no more.
    EXPECT_EQ(t->GetRowData(0, &out, 4), 4u);
    EXPECT_EQ(out.a, 7);
    EXPECT_EQ(out.b, 0);
    EXPECT_EQ(t->GetRowData(0, &out, 100), sizeof(Data));
    EXPECT_EQ(out.b, 8);
    EXPECT_EQ(t->GetRowData(1, &out, sizeof out), 0u);
    const Data e = {1, 2};
    EXPECT_EQ(t->SetRowData(0, &e, 4), 0); // another size keeps the row
    EXPECT_EQ(t->SetRowData(1, &e, sizeof e), 0); // no data to replace
    EXPECT_EQ(t->SetRowData(0, &e, sizeof e), 1);
    t->GetRowData(0, &out, sizeof out);
    EXPECT_EQ(out.a, 1);
    EXPECT_EQ(out.b, 2);
}

TEST_F(KtTblTest, KeysAndKeywordSetters)
{
    KtTbl* t = AppTable("List", 0);
    t->AddRow(new KtRow("Variable", "var*iable|dra*wing"));
    t->AddRow(new KtRow("Plain"));
    char buf[32];
    // The key is the first alternative of the keyword with its star removed: "var*iable|dra*wing"
    // gives "variable".
    EXPECT_EQ(t->GetRowKey(0, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "variable");
    EXPECT_EQ(t->GetRowKey(1, buf, sizeof buf), 0); // no keyword
    // Four bytes hold three characters and the terminator. A key that is cut still counts as
    // answered.
    EXPECT_EQ(t->GetRowKey(0, buf, 4), 1);
    EXPECT_STREQ(buf, "var");
    // The setter has three kinds of result: 1 when the name was set, 0 for an empty name, and for
    // a null pointer a status packed from two 16-bit halves. That status is not zero either, so
    // only 1 means success.
    EXPECT_EQ(t->SetRowName(0, nullptr), (8743u << 16) | 0x9820u);
    EXPECT_EQ(Boxes(), 0u); // the bad pointer status is not shown
    EXPECT_EQ(t->SetRowName(0, ""), 0u);
    EXPECT_EQ(t->SetRowName(0, "New"), 1u);
    EXPECT_EQ(t->SetRowParse(1, "pl*ain"), 1u);
    EXPECT_EQ(t->GetRowParse(1, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "pl*ain");
}

// The star marks the shortest abbreviation accepted: "var*iable" takes "var" up to "variable", but
// not "va" or "variables". A bar separates alternatives. In a keyword of two words each has its
// own star, so "op mo" matches while "open" lacks the second word. A row without a keyword is
// matched by its whole name in either case.
TEST_F(KtTblTest, KeywordAbbreviationsAndAlternatives)
{
    KtTbl* t = AppTable("Options", 0, 1);
    t->AddRow(new KtRow("Variable", "var*iable|dra*wing"));
    t->AddRow(new KtRow("Open mode", "op*en mo*de"));
    t->AddRow(new KtRow("Named"));
    t->AddRow(new KtRow());
    const struct {
        const char* text;
        int row; // Hv::kidNotInTable: not found
    } cases[] = {
        {"var", 0}, {"vari", 0}, {"variable", 0}, {"dra", 0}, {"drawing", 0},
        {"va", Hv::kidNotInTable}, {"variables", Hv::kidNotInTable},
        {"open mode", 1}, {"op mo", 1}, {"open", Hv::kidNotInTable},
        {"named", 2}, {"NAMED", 2}, {"", Hv::kidNotInTable},
    };
    // Flags 0 ask for neither a fallback nor a report, so a text that matches nothing answers 0
    // without a box, although the table was made with 1 as its third argument.
    for (const auto& c : cases) {
        int row = Hv::kidNotInTable;
        const int ok = t->ParseRow(0, nullptr, c.text, &row);
        EXPECT_EQ(ok, c.row != Hv::kidNotInTable ? 1 : 0) << c.text;
        if (ok) {
            EXPECT_EQ(row, c.row) << c.text;
        }
    }
    EXPECT_EQ(Boxes(), 0u);
    EXPECT_NE(t->GetParseTreePtr(), nullptr); // kept between parses
    t->SetRowName(2, "Other");
    EXPECT_NE(t->GetParseTreePtr(), nullptr); // renaming keeps the index
    t->AddRow(new KtRow("Late"));
    // A new row discards the index, which renaming does not.
    EXPECT_EQ(t->GetParseTreePtr(), nullptr);
}

// A fallback wins over the report: with kParseCurrent and kParseReport together the parse succeeds
// and no box appears. Without a fallback the answer is 0, and the caller's row is left as it was.
TEST_F(KtTblTest, ParseFallbacks)
{
    // Both fallbacks answer 2, the third argument here, although the only row is 0. The fallback
    // row is thus not held to the table's range, and a caller cannot take it for an existing row.
    KtTbl* t = AppTable("Hatch", 0, 2);
    t->AddRow(new KtRow("Solid", "sol*id"));
    const struct {
        unsigned flags;
        int answer;
        int row;
        size_t boxes;
    } cases[] = {
        {kParseCurrent, 1, 2, 0},
        {kParseDefault, 1, 2, 0},
        {kParseCurrent | kParseReport, 1, 2, 0},
        {kParseReport, 0, -5, 1},
        {0, 0, -5, 0},
    };
    for (const auto& c : cases) {
        const size_t before = Boxes();
        // No case answers -5 as a row, so finding it afterwards shows that nothing was written.
        int row = -5;
        EXPECT_EQ(t->ParseRow(c.flags, nullptr, "nothing", &row), c.answer) << c.flags;
        EXPECT_EQ(row, c.row) << c.flags;
        EXPECT_EQ(Boxes() - before, c.boxes) << c.flags;
    }
    EXPECT_EQ(LastBox(), "Bad 'Hatch' table row name: 'nothing'.");
    // With a tokenizer in place of a text, the message quotes the next token only, and an
    // exhausted tokenizer is quoted as EOL.
    KtGrammar eol("");
    EXPECT_EQ(t->ParseRow(kParseReport, &eol, nullptr, nullptr), 0);
    EXPECT_EQ(LastBox(), "Bad 'Hatch' table row name: 'EOL'.");
    KtGrammar next("unknownword more");
    EXPECT_EQ(t->ParseRow(kParseReport, &next, nullptr, nullptr), 0);
    EXPECT_EQ(LastBox(), "Bad 'Hatch' table row name: 'unknownword'.");
    // The quoted text is cut to 31 characters, so the length of the message does not depend on the
    // input.
    const std::string longName(10000, 'x');
    EXPECT_EQ(t->ParseRow(kParseReport, nullptr, longName.c_str(), nullptr), 0);
    EXPECT_EQ(LastBox(), "Bad 'Hatch' table row name: '" + std::string(31, 'x') + "'.");
    EXPECT_EQ(t->ParseRow(kParseReport, nullptr, nullptr, nullptr), 0); // neither tokenizer nor text
}

// A match moves the tokenizer past all the words it used, here two, so the caller goes on reading
// at "rest".
TEST_F(KtTblTest, GrammarTokensAreConsumedByAMatch)
{
    KtTbl* t = AppTable("Options", 0);
    t->AddRow(new KtRow("Open mode", "op*en mo*de"));
    KtGrammar g("open mode rest");
    int row = -1;
    EXPECT_EQ(t->ParseRow(0, &g, nullptr, &row), 1);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(g.Token(), "rest");
}

TEST_F(KtTblTest, NumericListHasVirtualRows)
{
    m_tables = std::make_unique<KtTables>();
    int id = 0;
    // Register hands out ids in order, so fillers are registered until the next id is
    // kTblIdNumbers. It is the id that makes the table numeric, not the name.
    for (; id <= kTblIdNumbers; ++id)
        m_tables->Register(id == kTblIdNumbers ? "Number" : "Filler", nullptr, nullptr, kTblAppWide, 0, 0, 0);
    KtTbl* t = m_tables->GetTablePtr(kTblIdNumbers, nullptr);
    ASSERT_NE(t, nullptr);
    // The 512 rows are there without any call of AddRow, and the name of each row is its number in
    // decimal.
    EXPECT_EQ(t->GetCount(), 512);
    EXPECT_EQ(t->GetRowName(17), "17");
    // The text must be a number to its last character and must name a row: "17x" has a tail, and
    // 1e300 is a number far outside the table. "-0" comes to 0 and is accepted. A failure leaves
    // the row at -9.
    const struct {
        const char* text;
        int answer;
        int row;
    } cases[] = {{"17", 1, 17}, {"-0", 1, 0}, {"1e300", 0, -9}, {"17x", 0, -9}, {"abc", 0, -9}};
    for (const auto& c : cases) {
        int row = -9;
        EXPECT_EQ(t->ParseRow(0, nullptr, c.text, &row), c.answer) << c.text;
        EXPECT_EQ(row, c.row) << c.text;
    }
    // Renaming a virtual row reports success and changes nothing, as its name is made from the
    // number.
    EXPECT_EQ(t->SetRowName(17, "x"), 1u);
    EXPECT_EQ(t->GetRowName(17), "17");
    char buf[8];
    EXPECT_EQ(t->GetRowParse(3, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "3");
}

TEST_F(KtTblTest, TableOfTablesAnswersRegisteredKeywords)
{
    AppTable("Hatch", 0);
    KtTbl* tables = m_tables->GetTablePtr(kTblIdTables, nullptr);
    char buf[32];
    EXPECT_EQ(tables->GetRowParse(1, buf, sizeof buf), 0); // no rows yet: outside the table
    // These rows only bring the numbers 0 and 1 into range. The keyword then comes from the table
    // registered under that id, not from the row's own text.
    for (int i = 0; i < 2; ++i)
        tables->AddRow(new KtRow("row"));
    EXPECT_EQ(tables->GetRowParse(0, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "tab*les");
    EXPECT_EQ(tables->GetRowParse(1, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "Hatch");
}

// Keeps what FillList sends so that it can be compared. The log holds only the calls that control
// the list, in their order; items, values and selections are kept apart from it.
class RecordingList : public KtTblListSink {
public:
    void ResetContent() override { items.clear(), values.clear(), log += "reset "; }
    int AddItem(const std::string& text) override
    {
        items.push_back(text);
        values.push_back(0);
        return int(items.size()) - 1;
    }
    // The index must be one that AddItem has answered, since AddItem makes room in values for each
    // item.
    void SetItemData(int index, intptr_t value) override { values[size_t(index)] = value; }
    void SetCurSel(int index) override { selection = index; }
    void SetRedraw(bool on) override { log += on ? "redraw " : "noredraw "; }
    void Invalidate() override { log += "invalidate "; }
    void ClearSelections() override { log += "clearsel "; }
    void SetSel(int index) override { selected.push_back(index); }

    std::vector<std::string> items;
    std::vector<intptr_t> values;
    // Stays -1 until SetCurSel is called, which shows that a multiple-selection fill does not use
    // that call.
    int selection = -1;
    std::vector<int> selected;
    std::string log;
};

TEST_F(KtTblTest, FillListValuesAndSelection)
{
    KtTbl* t = AppTable("Ten", 0);
    for (int i = 0; i < 10; ++i)
        t->AddRow(new KtRow(i == 4 ? "" : ("r" + std::to_string(i)).c_str()));
    RecordingList list;
    // With these flags the ten rows carry the values -10 to -1 instead of their row numbers. Row 4
    // is added too although its name is empty, whereas the fill by name below leaves it out.
    EXPECT_EQ(t->FillList(&list, 0, 10, kFillValues | kFillNegative, 3), 10);
    std::vector<intptr_t> expected;
    for (int v = -10; v <= -1; ++v)
        expected.push_back(v);
    EXPECT_EQ(list.values, expected);
    EXPECT_EQ(list.selection, 3);
    // The order matters to a real control: redrawing is off while items are added, and the list is
    // invalidated only after redrawing is on again.
    EXPECT_EQ(list.log, "reset noredraw redraw invalidate ");

    RecordingList named;
    // The selection is given as a row and must be turned into a list index. Rows 2 to 6 without
    // row 4 give r2, r3, r5, r6, so row 5 is index 2.
    EXPECT_EQ(t->FillList(&named, 2, 5, 0, 5), 4); // row 4 has no name
    EXPECT_EQ(named.items, (std::vector<std::string>{"r2", "r3", "r5", "r6"}));
    EXPECT_EQ(named.values, (std::vector<intptr_t>{2, 3, 5, 6}));
    EXPECT_EQ(named.selection, 2);

    RecordingList multi;
    EXPECT_EQ(t->FillList(&multi, 0, 3, kFillMultiple, 1), 3);
    EXPECT_EQ(multi.selection, -1);
    EXPECT_EQ(multi.selected, std::vector<int>{1});
    EXPECT_EQ(t->FillList(nullptr, 0, 3, 0, 0), 0);
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(KtTblTest, FillListReportsEmptyTablesAndBadRanges)
{
    KtTbl* t = AppTable("Three", 0);
    RecordingList list;
    EXPECT_EQ(t->FillList(&list, 0, 1, 0, 0), 0);
    // An empty table is no error for the user: the note goes to the macro output, and no box is
    // shown.
    EXPECT_NE(m_out.macro.find("No rows in table 1."), std::string::npos);
    EXPECT_EQ(Boxes(), 0u);
    for (int i = 0; i < 3; ++i)
        t->AddRow(new KtRow("x"));
    // Three rows from row 1 would reach row 3, but the last is 2. The message gives the table's
    // base and count in square brackets and the requested start and count in round ones.
    EXPECT_EQ(t->FillList(&list, 1, 3, 0, 0), 0);
    EXPECT_EQ(LastBox(), "Subscript violation for table 1[0:3] (1:3)");
    EXPECT_EQ(t->FillList(&list, -1, 1, 0, 0), 0);
    EXPECT_EQ(Boxes(), 2u);
}

class RecordingMenu : public KtTblMenuSink {
public:
    void AppendItem(unsigned command, const std::string& text) override { items.emplace_back(command, text); }
    std::vector<std::pair<unsigned, std::string>> items;
};

TEST_F(KtTblTest, FillMenuNumbersCommandsByRow)
{
    KtTbl* t = AppTable("Five", 1);
    for (const char* n : {"a", "b", "", "d", "e"})
        t->AddRow(new KtRow(n));
    RecordingMenu menu;
    // A command is the first id plus the row's distance from the base, so row 1 gets 5000 and row
    // 4 gets 5003. The unnamed row 3 adds no item but leaves its number free, so a command still
    // leads back to its row.
    EXPECT_EQ(t->FillMenu(menu, 5000), 4);
    using Item = std::pair<unsigned, std::string>;
    EXPECT_EQ(menu.items, (std::vector<Item>{{5000, "a"}, {5001, "b"}, {5003, "d"}, {5004, "e"}}));
    KtTbl* all = AppTable("All", 0);
    for (int i = 0; i < 5; ++i)
        all->AddRow(new KtRow(std::string(40, char('a' + i)).c_str()));
    RecordingMenu full;
    EXPECT_EQ(all->FillMenu(full, 5000), 5);
    EXPECT_EQ(full.items.front().first, 5000u);
    EXPECT_EQ(full.items.back().first, 5004u);
    // Menu texts are cut to 31 characters, here from 40.
    EXPECT_EQ(full.items.back().second, std::string(31, 'e'));
}

// Seven units a byte and a fixed height make the expected sizes countable without a font: ten
// letters are 70 wide.
class FixedMeasure : public KtTblTextMeasure {
public:
    void Measure(const std::string& text, int* width, int* height) override
    {
        *width = int(text.size()) * 7;
        *height = 12;
    }
};

// The last two arguments are lower limits, applied to width and height separately. The widest text
// is 70 by 12, so limits of 20 and 30 give 70 by 30, and limits of 100 and 5 give 100 by 12.
TEST_F(KtTblTest, MaxTextExtentTakesTheLargest)
{
    KtTbl* t = AppTable("List", 0);
    t->AddRow(new KtRow("abc"));
    t->AddRow(new KtRow("abcdefghij"));
    FixedMeasure dc;
    KtTblSize size;
    t->MaxTextExtent(dc, &size, 20, 30);
    EXPECT_EQ(size.cx, 70);
    EXPECT_EQ(size.cy, 30);
    t->MaxTextExtent(dc, &size, 100, 5);
    EXPECT_EQ(size.cx, 100);
    EXPECT_EQ(size.cy, 12);
}

// ParseName compares whole names, so "Aria" does not find "Arial" as a keyword abbreviation might.
// Case is ignored beyond ASCII as well, as Ä and ä show.
TEST_F(KtTblTest, ParseNameIgnoresCase)
{
    KtTbl* t = AppTable("Fonts", 0);
    EXPECT_EQ(t->ParseName("x", nullptr), 0); // empty table
    t->AddRow(new KtRow("Arial"));
    t->AddRow(new KtRow("Ärger"));
    int row = -1;
    EXPECT_EQ(t->ParseName("ARIAL", &row), 1);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(t->ParseName("ärger", &row), 1);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(t->ParseName("Aria", &row), 0);
}

TEST_F(KtTblTest, RowReferencesTravelByName)
{
    KtTbl* t = FillAbc(AppTable("Style", -1));
    KtMemFile file;
    {
        // The inner block ends the save context before the file is read, so that whatever it still
        // holds has been written by then.
        KtSaveContext save(nullptr, &file);
        // The reference is stored as the name of row 1, "C", not as its number. The string written
        // after it has the same form and so reads as a second reference.
        t->SaveIndex(save, 1);
        save.WriteString("unknown");
    }
    file.Seek(0, PfSeekFrom::Begin);
    KtLoad load(nullptr, &file);
    int row = 99;
    t->LoadIndex(load, row);
    EXPECT_EQ(row, 1);
    t->LoadIndex(load, row);
    EXPECT_EQ(row, -1); // an unknown name gives the base row
    // An unknown name is tolerated, but a missing string is not: the third read finds no data and
    // must throw rather than answer the base row.
    EXPECT_THROW(t->LoadIndex(load, row), PfArchiveError); // cut off by the stream's end
}

TEST_F(KtTblTest, BaseReaderRefusesItsRecord)
{
    KtTbl* t = AppTable("Style", 0);
    KtMemFile file;
    KtLoad load(nullptr, &file);
    try {
        // The file is empty, yet the failure must be about the table type and not about the end of
        // the data: the base class refuses the record whatever it holds.
        t->Load_CAD3D(load);
        FAIL() << "no exception";
    } catch (const KtFileException& e) {
        EXPECT_NE(std::string(e.what()).find("Invalid Table Type"), std::string::npos) << e.what();
    }
}

TEST_F(KtTblTest, OwnedObjectsAndMarksGoWithTheRow)
{
    struct Probe : KtTblObject {
        // Counts destructions through a pointer to the test's local counter, so the counter has to
        // outlive the probe.
        explicit Probe(int* count) : m_count(count) {}
        ~Probe() override { ++*m_count; }
        int* m_count;
    };
    int deleted = 0;
    KtTbl* t = AppTable("Scenes", 0);
    t->AddRow(new KtRow("a", nullptr, nullptr, 0, kRowMarked, new Probe(&deleted)));
    t->AddRow(new KtRow("b", nullptr, nullptr, 0, 0, new Probe(&deleted)));
    EXPECT_EQ(t->MarkedCount(), 1);
    EXPECT_NE(t->GetRowObjectPtr(1), nullptr);
    t->DeleteRow(0);
    EXPECT_EQ(deleted, 1);
    // The mark count falls with the marked row; nobody has to unmark it first.
    EXPECT_EQ(t->MarkedCount(), 0);
    // Clear destroys the second probe while the counter still exists. The table itself lives on
    // until the fixture is torn down, when the counter is gone.
    t->Clear();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(t->GetCount(), 0);
}

} // namespace
