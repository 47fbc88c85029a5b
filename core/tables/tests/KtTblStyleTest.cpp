// The line style and hatch tables: which user rows a drawing's entities use,
// the records that carry those rows' definitions (checked against layouts
// written by hand), row references by number and name, and the hatch
// table's display order.
#include "core/tables/KtTblStyle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "platform/PfFile.h"
#include "tests/support/entities/KtFakeDrawing.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A line style record as its layout gives it: no file, no description, the
// origin and step at 0, the loop length, the segments.
void StyleBytes(KtTestBytes& b, std::vector<double> segments)
{
    // The loop length is the sum of the magnitudes: 0.5, -0.25, 0 and -0.25 give 1, where a plain
    // sum would give 0.
    double loop = 0;
    for (double s : segments)
        loop += s < 0 ? -s : s;
    b.str("").str("").f64(0).f64(0).f64(0).f64(0).f64(loop).i32(int32_t(segments.size()));
    for (double s : segments)
        b.f64(s);
}

// A one-family hatch pattern record: continuous lines 0.25 apart at 0.
void HatchBytes(KtTestBytes& b, const std::string& name)
{
    // The pattern carries its own name, so a block holds it twice: once as the row's name, which
    // the caller writes, and once here. The 0.25 is the second coordinate of the line offset set
    // in SetUp.
    b.str(name).str("").str("").i32(0).i32(1);
    b.str("").str("").f64(0).f64(0).f64(0).f64(0.25).f64(0).i32(0).f64(0);
}

// A drawing whose inserts find their definitions among the test's.
class SymbolDrawing : public KtFakeDrawing {
public:
    KtDbEntity* FindSymbolDefinition(const std::string& name) override
    {
        for (const auto& s : symbols)
            if (s->Name() == name)
                return s.get();
        return nullptr;
    }
    std::vector<std::unique_ptr<KtDbSymbol>> symbols;
};

// SetUp adds two user rows to each of the start-up tables, and the tests then place entities in a
// fake drawing that refer to those rows. Save and MarkUsedRows find the references by walking the
// drawing, and the resulting flags decide which definitions are written. Load and LoadIndex go the
// other way, from bytes to rows.
class KtTblStyleTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_tables = KtTablesInitTables();
        m_styles = dynamic_cast<KtTbl_STYLE*>(m_tables->GetTablePtr(kTblIdStyle, nullptr));
        m_hatches = dynamic_cast<KtTbl_HATCH*>(m_tables->GetTablePtr(kTblIdHatchStyle, nullptr));
        ASSERT_NE(m_styles, nullptr);
        ASSERT_NE(m_hatches, nullptr);
        // The row numbers used throughout the tests depend on these start-up counts, so a change
        // in the built-in rows stops the tests here instead of making them fail obscurely.
        ASSERT_EQ(m_styles->GetCount(), 10);
        ASSERT_EQ(m_hatches->GetCount(), 17);
        // Rows 9 and 10, 18 and 19.
        for (const auto& [name, segments] : {std::pair<const char*, std::vector<double>>{"Edge", {1, -0.5}},
                 {"Hedge", {0.5, -0.25, 0, -0.25}}}) {
            auto* style = new KtTblLineStyle;
            for (size_t i = 0; i < segments.size(); ++i)
                style->setSegment(int(i), segments[i]);
            // The table holds on to the object: UserStyle later hands out the definition by
            // pointer.
            m_styles->AddUserRow(name, style);
        }
        for (const char* name : {"Brick", "Gravel"}) {
            auto* pattern = new KtTblHatchPattern;
            pattern->setName(name);
            auto* line = new KtHatchLine;
            line->setDelta({0, 0.25});
            pattern->AddHatchLine(line);
            m_hatches->AddUserRow(name, pattern);
        }
        // Pen 1 draws in style 10 (Hedge), pen 2 in the built-in style 3.
        m_dwg.pens = {{0, 0, 0}, {0, 0, 10}, {0, 0, 3}};
    }
    void TearDown() override
    {
        // Entities go before the definitions, so that no insert in the drawing is left pointing at
        // a freed symbol, and the tables go last.
        m_dwg.main.Clear();
        m_dwg.symbols.clear();
        m_tables.reset();
        KtUtilTest::TearDown();
    }

    KtDbLine* Line(int32_t pen, int32_t layer = 0, int32_t hatch = 0)
    {
        KtProperty property;
        property.SetPen(pen);
        property.SetLayer(layer);
        // Hatch 0 stands for no pattern at all. Method 2 is the one whose number refers to the
        // hatch table.
        if (hatch)
            property.SetPattern(2, hatch);
        return new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), &property);
    }
    KtDbSymbol* Symbol(const char* name)
    {
        // Each symbol is allocated on its own, so the returned pointer stays good when the vector
        // grows.
        m_dwg.symbols.push_back(std::make_unique<KtDbSymbol>());
        m_dwg.symbols.back()->SetName(name);
        return m_dwg.symbols.back().get();
    }
    KtDbInsert* Insert(KtDbSymbol* symbol)
    {
        auto* insert = new KtDbInsert;
        insert->SetDefinition(symbol);
        return insert;
    }
    Bytes Save(KtTbl& table, uint32_t flags = 0)
    {
        PfMemFile file;
        {
            KtSaveContext save(&m_dwg, &file, flags);
            table.Save_CAD3D(save);
            // The bytes must be flushed to the file before it is read below.
            save.Flush();
        }
        return file.GetData();
    }
    void Load(KtTbl& table, const Bytes& bytes)
    {
        PfMemFile file(bytes);
        KtLoad load(&m_dwg, &file, 0);
        EXPECT_EQ(table.Load_CAD3D(load), -1);
        // A load has to use up its input, so a test's record must end exactly at the closing empty
        // name.
        EXPECT_EQ(load.BytesLeft(), 0u);
    }
    bool Used(KtTbl& table, int row) { return (table.GetRowPtr(row)->GetFlags() & kRowUsed) != 0; }

    std::unique_ptr<KtTables> m_tables;
    KtTbl_STYLE* m_styles = nullptr;
    KtTbl_HATCH* m_hatches = nullptr;
    SymbolDrawing m_dwg;
};

TEST_F(KtTblStyleTest, ADrawingThatUsesNoUserStyleWritesNoRecord)
{
    m_dwg.main.Add(Line(0));
    // Pen 2 leads to style 3, which is built in and needs no definition. With nothing to write,
    // the closing name is left out too.
    m_dwg.main.Add(Line(2));
    EXPECT_TRUE(Save(*m_styles).empty());
    EXPECT_TRUE(Save(*m_hatches).empty());
}

TEST_F(KtTblStyleTest, AUsedStyleIsWrittenWithItsDefinitionAndTheEmptyName)
{
    m_dwg.main.Add(Line(1));
    KtTestBytes expected;
    expected.str("Hedge");
    StyleBytes(expected, {0.5, -0.25, 0, -0.25});
    expected.str("");
    // Nothing has marked the rows before this: saving does the marking itself, as the two flag
    // checks below confirm.
    EXPECT_EQ(Save(*m_styles), expected.data);
    EXPECT_FALSE(Used(*m_styles, 9));
    EXPECT_TRUE(Used(*m_styles, 10));
}

TEST_F(KtTblStyleTest, AStyleUsedOnlyAsALayersStyleIsMarked)
{
    m_dwg.layerStyles = {0, 9};
    // Pen 0 has style 0, so the only way to style 9 is through layer 1.
    m_dwg.main.Add(Line(0, 1));
    m_styles->MarkUsedRows(&m_dwg, false, 0);
    EXPECT_TRUE(Used(*m_styles, 9));
    EXPECT_FALSE(Used(*m_styles, 10));
    // The marks are made afresh: a drawing without the layer clears them.
    m_dwg.main.Clear();
    m_styles->MarkUsedRows(&m_dwg, false, 0);
    EXPECT_FALSE(Used(*m_styles, 9));
}

TEST_F(KtTblStyleTest, AHatchUsedInsideADefinitionOrAGroupIsMarked)
{
    KtDbSymbol* bed = Symbol("Bed");
    // The line sits in the definition alone; the drawing holds just an insert of it, which the
    // walk has to follow.
    bed->GetEntList(kSymListCurrent)->Add(Line(0, 0, 19));
    // A definition that reaches itself through its own insert ends the walk.
    KtDbSymbol* loop = Symbol("Loop");
    loop->GetEntList(kSymListCurrent)->Add(Insert(loop));
    m_dwg.main.Add(Insert(bed));
    m_dwg.main.Add(Insert(loop));
    m_hatches->MarkUsedRows(&m_dwg, false, 0);
    EXPECT_FALSE(Used(*m_hatches, 18));
    EXPECT_TRUE(Used(*m_hatches, 19));

    auto* group = new KtDbGroup;
    group->GetEntList()->Add(Line(0, 0, 18));
    m_dwg.main.Add(group);
    KtTestBytes expected;
    // Records come in row order, not in the order of discovery: the walk meets Gravel through the
    // insert before it gets to Brick in the group.
    HatchBytes(expected.str("Brick"), "Brick");
    HatchBytes(expected.str("Gravel"), "Gravel");
    expected.str("");
    EXPECT_EQ(Save(*m_hatches), expected.data);
    // Hatches other than the table's pattern method are no reference.
    m_dwg.main.Clear();
    KtProperty solid;
    // The number is that of Brick, but under method 1 it doesn't refer to the table.
    solid.SetPattern(1, 18);
    m_dwg.main.Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0), &solid));
    EXPECT_TRUE(Save(*m_hatches).empty());
}

TEST_F(KtTblStyleTest, ASelectionSaveWritesOnlyWhatTheSelectionUses)
{
    KtDbLine* chosen = Line(0, 0, 18);
    m_dwg.main.Add(chosen);
    // This line uses both a user style and a user hatch, but lies outside the selection, so
    // neither may appear in the output.
    m_dwg.main.Add(Line(1, 0, 19));
    m_dwg.userSelection = {chosen};
    KtTestBytes expected;
    HatchBytes(expected.str("Brick"), "Brick");
    expected.str("");
    EXPECT_EQ(Save(*m_hatches, KtSaveContext::kSaveSelectionOnly), expected.data);
    EXPECT_TRUE(Save(*m_styles, KtSaveContext::kSaveSelectionOnly).empty());
}

TEST_F(KtTblStyleTest, ReadingKeepsTheDefinitionOfANameTheTableHas)
{
    // Kept to show that the very same object is still in the table after reading, not an equal
    // copy.
    KtLineStyle* before = m_styles->UserStyle(10);
    KtTestBytes record;
    // Matches Hedge whatever the case. The definition is read to its end and dropped, so that the
    // next name is found.
    record.str("HEDGE");
    StyleBytes(record, {3, -3});
    record.str("Path");
    StyleBytes(record, {2, -1});
    // Repeats a name this same record has just added; the first definition, with segment 2, stays.
    record.str("path");
    StyleBytes(record, {9, -9});
    // A built-in name is a name the table has too.
    record.str("Solid");
    StyleBytes(record, {7, -7});
    record.str("");
    Load(*m_styles, record.data);
    // Of the four definitions only Path makes a new row.
    ASSERT_EQ(m_styles->GetCount(), 13);
    EXPECT_EQ(m_styles->UserStyle(10), before);
    EXPECT_DOUBLE_EQ(before->segment(0), 0.5);
    EXPECT_EQ(m_styles->GetRowName(11), "Path");
    ASSERT_NE(m_styles->UserStyle(11), nullptr);
    EXPECT_DOUBLE_EQ(m_styles->UserStyle(11)->segment(0), 2);
    int row = 0;
    EXPECT_TRUE(m_styles->ParseUserStyle("PATH", row));
    EXPECT_EQ(row, 11);
}

TEST_F(KtTblStyleTest, ABadDefinitionEndsTheRecordWithTheRowsBeforeIt)
{
    KtTestBytes record;
    record.str("Path");
    StyleBytes(record, {2, -1});
    // All fields are in place up to the segment count, and -1 is not a possible count.
    record.str("Bad").str("").str("").f64(0).f64(0).f64(0).f64(0).f64(1).i32(-1);
    PfMemFile file(record.data);
    // The Load helper can't be used here, since it expects the read to succeed and leave nothing
    // over.
    KtLoad load(&m_dwg, &file, 0);
    EXPECT_THROW(m_styles->Load_CAD3D(load), PfArchiveError);
    EXPECT_EQ(m_styles->GetCount(), 13);
    EXPECT_EQ(m_styles->GetRowName(11), "Path");
    int row = 0;
    EXPECT_FALSE(m_styles->ParseUserStyle("Bad", row));
}

TEST_F(KtTblStyleTest, ReferencesAreTheNumberAndTheName)
{
    PfMemFile file;
    {
        KtSaveContext save(&m_dwg, &file, 0);
        m_styles->SaveIndex(save, 10);
        save.Flush();
    }
    EXPECT_EQ(file.GetData(), KtTestBytes().i32(10).str("Hedge").data);

    const struct {
        int number;
        const char* name;
        int styleRow;
        int hatchRow;
    } cases[] = {
        {12, "Missing", -1, 12}, {5, "Hedge", 5, 5}, {5, "Whatever", 5, 5},
        {12, "hedge", 10, 12},   {9, "Edge", 9, 9},  {-1, "", -1, -1},
    };
    for (const auto& c : cases) {
        const Bytes bytes = KtTestBytes().i32(c.number).str(c.name).data;
        // A value that no case expects, so a reader that leaves the row unset is noticed.
        int row = 777;
        PfMemFile in(bytes);
        KtLoad load(&m_dwg, &in, 0);
        m_styles->LoadIndex(load, row);
        EXPECT_EQ(row, c.styleRow) << c.number << " " << c.name;
        PfMemFile again(bytes);
        KtLoad hatchLoad(&m_dwg, &again, 0);
        m_hatches->LoadIndex(hatchLoad, row);
        EXPECT_EQ(row, c.hatchRow) << c.number << " " << c.name;
    }
}

TEST_F(KtTblStyleTest, UserRowsAnswerTheStyleRecordRequestWithTheFirstFieldCleared)
{
    int32_t record[14];
    // The filler shows which fields the call leaves alone. For a user row it reports the full 56
    // bytes, 14 fields of 4, but changes only the first.
    for (int32_t& v : record)
        v = 0x55;
    EXPECT_EQ(m_styles->GetStyle(10, record), 56);
    EXPECT_EQ(record[0], 0);
    EXPECT_EQ(record[1], 0x55);
    // Asked through the general data call, a user row has no bytes to give.
    EXPECT_EQ(m_styles->GetRowData(10, record, 40), 0u);
    // A built-in row gives its own record.
    EXPECT_EQ(m_styles->GetStyle(1, record), 56);
    EXPECT_EQ(record[1], 2);
}

TEST_F(KtTblStyleTest, UserLookUpsPassOverTheBuiltInRows)
{
    int row = 77;
    EXPECT_FALSE(m_styles->ParseUserStyle("Solid", row));
    // A failed look-up still sets the row, to 0 for styles and to 1 for hatches.
    EXPECT_EQ(row, 0);
    EXPECT_TRUE(m_styles->ParseUserStyle("EDGE", row));
    EXPECT_EQ(row, 9);
    EXPECT_FALSE(m_hatches->ParseUserHatch("CrossHatch", row));
    EXPECT_EQ(row, 1);
    EXPECT_TRUE(m_hatches->ParseUserHatch("gravel", row));
    EXPECT_EQ(row, 19);
    // A row that goes takes its name with it.
    m_hatches->DeleteRow(18);
    EXPECT_TRUE(m_hatches->ParseUserHatch("gravel", row));
    EXPECT_EQ(row, 18);
    EXPECT_FALSE(m_hatches->ParseUserHatch("brick", row));
}

// Item data is appended without regard to the index, so it lines up with the items only when each
// item gets its data in the order of adding. ResetContent leaves the data standing, which is why
// each fill below has a fresh recorder.
struct Recorder : KtTblListSink {
    void ResetContent() override { items.clear(); }
    int AddItem(const std::string& text) override
    {
        items.push_back(text);
        return int(items.size()) - 1;
    }
    void SetItemData(int, intptr_t value) override { data.push_back(value); }
    void SetCurSel(int) override {}
    void SetRedraw(bool) override {}
    void Invalidate() override {}
    void ClearSelections() override {}
    void SetSel(int) override {}
    std::vector<std::string> items;
    std::vector<intptr_t> data;
};

TEST_F(KtTblStyleTest, TheHatchListFollowsTheDisplayOrder)
{
    KtTbl_HATCH table;
    for (const char* name : {"Z", "A", "M", "Q", "B"})
        table.AddRow(new KtRow(name, name));
    // Sorts only the first three rows: Z, A, M become rows 1, 2, 0, while Q and B keep their
    // places despite their names.
    table.UpdateSortOrder(3);
    EXPECT_EQ(table.SortOrder(), (std::vector<int>{1, 2, 0, 3, 4}));
    // A row added after the order was made is listed after it.
    table.AddRow(new KtRow("C", "C"));
    Recorder list;
    table.FillList(&list, 0, 6, 0, 0);
    EXPECT_EQ(list.items, (std::vector<std::string>{"A", "M", "Z", "Q", "B", "C"}));
    // Each item carries its row number, so a choice in the list leads back to the row whatever the
    // order.
    EXPECT_EQ(list.data, (std::vector<intptr_t>{1, 2, 0, 3, 4, 5}));
}

struct SelectingRecorder : Recorder {
    void SetCurSel(int index) override { selected = index; }
    // Starts at a value that is neither an index nor the usual -1 for no selection, so a call that
    // never comes can be told apart.
    int selected = -2;
};

TEST_F(KtTblStyleTest, TheHatchListBoxListsTheDisplayOrderAndSelectsTheCurrentRow)
{
    KtTbl_HATCH table;
    SelectingRecorder empty;
    EXPECT_FALSE(table.FillCombo(&empty, 0));
    for (const char* name : {"Z", "A", "M", "Q", "B"})
        table.AddRow(new KtRow(name, name));
    table.UpdateSortOrder(3);
    table.AddRow(new KtRow("C", "C"));
    const struct {
        int current;
        int selected;
    } cases[] = {{2, 1}, {-1, 2}, {5, 5}, {4, 4}, {99, -2}};
    for (const auto& c : cases) {
        SelectingRecorder list;
        // Filling must empty the list first, or this entry would stay at its head.
        list.items = {"stale"};
        ASSERT_TRUE(table.FillCombo(&list, c.current)) << c.current;
        EXPECT_EQ(list.items, (std::vector<std::string>{"A", "M", "Z", "Q", "B", "C"})) << c.current;
        EXPECT_EQ(list.data, (std::vector<intptr_t>{1, 2, 0, 3, 4, 5})) << c.current;
        EXPECT_EQ(list.selected, c.selected) << c.current;
    }
}

TEST_F(KtTblStyleTest, StylesSortUserRowsByTextAndTheOthersByRow)
{
    // Rows 11 and 12 agree in their first 15 characters.
    m_styles->AddUserRow("GardenPathBorderNorth", new KtTblLineStyle);
    m_styles->AddUserRow("GardenPathBorderSouth", new KtTblLineStyle);
    const struct {
        // Rows below 9 compare by number and come before the user rows, which compare by text:
        // Edge before Hedge. A built-in row against itself gives 1, a user row against itself 0.
        // Rows 11 and 12 count as equal because only the first 15 characters are compared.
        int first, second, order;
    } cases[] = {{2, 2, 1}, {3, 5, -1}, {5, 3, 1}, {2, 9, -1}, {9, 2, 1}, {8, 9, -1}, {9, 10, -1}, {10, 9, 1},
        {9, 9, 0}, {11, 12, 0}, {12, 9, 1}};
    for (const auto& c : cases) {
        const int order = m_styles->CompareItem(c.first, c.second);
        // Reduced to its sign, so the size of the result is left open.
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.first << " " << c.second;
    }
}

} // namespace
