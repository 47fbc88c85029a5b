// The 131 table ids after start-up: each id as its list record says and as
// typed here from the table of ids, class lookup by class text, the factory's
// classes, and ids registered later as rows of the table of tables.
#include "core/tables/KtTableClasses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <typeinfo>

#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtVar.h"
#include "core/util/KtGrammar.h"
#include "core/tables/tests/KtTblStartupFixture.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// The registry that start-up builds is checked from two sides: against the list of id records, and
// against values typed here by hand. Ids are then looked up the other way, from class text and
// from keyword, through the table of tables, which has one row for each registered id. The last
// tests cover the objects the factory makes, an id registered after start-up, and the tables a
// drawing receives in its slots.
class KtTableIdsTest : public KtTblStartupTest {
protected:
    // Takes the getter as a member pointer, so name, class and parse text share one buffer and one
    // check. A getter that answers 0 gives a visible marker, which cannot be confused with a text
    // that is really empty.
    std::string Text(int (KtTables::*get)(int, char*, unsigned), int id)
    {
        char buf[256];
        return (m_tables.get()->*get)(id, buf, sizeof buf) ? std::string(buf) : std::string("<empty>");
    }
    // Null when the table has another class, so callers assert on it first. The table is
    // application-wide and needs no drawing.
    KtTbl_TBL* TableOfTables()
    {
        return dynamic_cast<KtTbl_TBL*>(m_tables->GetTablePtr(kTblIdTable, nullptr));
    }
};

TEST_F(KtTableIdsTest, EveryIdAsItsRecord)
{
    // Fatal, because the loop below indexes by id up to 130 and dereferences what it gets.
    ASSERT_EQ(m_tables->GetCount(), 131);
    const KtTableIdRecord* list = KtTableIdList();
    // Counts the per-drawing tables met so far. Slots must follow id order without gaps: the first
    // such table has slot 0, the next slot 1.
    int perDrawing = 0;
    for (int id = 0; id < 131; ++id) {
        const KtTableIdRecord& r = list[id];
        SCOPED_TRACE(id);
        EXPECT_EQ(r.id, id);
        EXPECT_EQ(Text(&KtTables::GetTableName, id), r.name); // text 13000 + id
        EXPECT_EQ(Text(&KtTables::GetTableClass, id), r.classText);
        EXPECT_EQ(Text(&KtTables::GetTableParse, id), r.parse); // text 14000 + id
        const KtTableMeta* meta = m_tables->GetMetaPtr(id);
        ASSERT_NE(meta, nullptr);
        EXPECT_EQ(meta->flags, r.flags);
        EXPECT_EQ(meta->base, r.base);
        EXPECT_EQ(meta->defaultRow, r.defaultRow);
        EXPECT_EQ(meta->variable, r.variable);
        // 6 is 2 with 4 added. A record combining 1 and 2, which gives 3, would fail here.
        EXPECT_TRUE(r.flags == 1 || r.flags == 2 || r.flags == 6);
        if (r.flags & kTblPerDrawing)
            EXPECT_EQ(meta->slot, perDrawing++);
        else
            EXPECT_NE(meta->table, nullptr);
    }
    // After the loop the counter is the number of slots, which has to be the registry's own count.
    EXPECT_EQ(m_tables->PerDrawingCount(), perDrawing);
}

TEST_F(KtTableIdsTest, IdsAsTypedFromTheTableOfIds)
{
    // Typed apart from the list, so a wrong entry there is caught even though the registry repeats
    // it faithfully. The texts are compared letter for letter, odd spellings included, and must
    // not be tidied here alone.
    const struct {
        int id;
        const char* name;
        const char* classText;
        const char* parse;
        unsigned flags;
        int base;
        int defaultRow;
        const char* klass;
    } cases[] = {
        {0, "Table", "Table", "tab*le", 1, 0, 0, "KtTbl_TBL"},
        {1, "Drawing Variables", "Drawing Variables", "var*iable|dra*wing", 2, 1, 0, "KtTbl_VAR"},
        {2, "Layer", "Layer", "lay*er", 6, 0, 0, "KtTbl_LAYER"},
        {7, "Color", "Color", "col*or", 1, -1, 0, "KtTbl_COLOR"},
        {10, "Hatch", "Hatch Style", "hat*ch", 1, 1, 0, "KtTbl_HATCH"},
        {27, "Entity Types", "Entity Types", "type", 1, -1, 1, "KtTbl_ETI"},
        {30, "Solid Color", "Color Palette", "pal*ette", 2, 0, 0, "KtTbl_PALETTE"},
        {57, "DB Numeric Operators", "DB Numeric Operators", "dbc*number", 1, 0, 0, "KtTbl"},
        {59, "Entity Class Properties", "Entity Class Properties", "ecp_roperties", 1, 0, 0, "KtTbl"},
        {62, "Message Level", "Message Level", "mes*ssage|msg", 1, 0, 0, "KtTbl"},
        {63, "Virtual Open Mode", "Virtual Open Mode", "open mode|open", 1, 0, 0, "KtTbl"},
        {65, "Month", "Month", "month", 1, 1, 0, "KtTbl"},
        {69, "Skew Direction", "Skew Direction", "skewdir*rection", 1, 0, 0, "KtTbl"},
        {71, "Command Line Interpeter", "Command Line Interpeter", "cli", 1, 0, 0, "KtTbl"},
        {105, "Jump", "Jump Mode", "jump", 1, 0, 0, "KtTbl"},
        {109, "Image", "Image", "image", 2, 0, 0, "KtTbl_IMAGE"},
        {112, "Coordinate System", "SetXYZ", "setxyz", 1, 0, 0, "KtTbl_SETXYZ"},
        {130, "Garden Kit", "Garden Kit", "kit", 1, 0, 0, "KtTbl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Text(&KtTables::GetTableName, c.id), c.name);
        EXPECT_EQ(Text(&KtTables::GetTableClass, c.id), c.classText);
        EXPECT_EQ(Text(&KtTables::GetTableParse, c.id), c.parse);
        EXPECT_EQ(m_tables->GetTableFlags(c.id), c.flags);
        EXPECT_EQ(m_tables->GetTableBase(c.id), c.base);
        EXPECT_EQ(m_tables->GetMetaPtr(c.id)->defaultRow, c.defaultRow);
        // This compares only the class name written in the list; FactoryClasses checks the type of
        // the objects really made.
        EXPECT_STREQ(KtTableIdList()[c.id].className, c.klass);
    }
    // The enumerators are tied to their numbers, since the other tests reach tables through these
    // names.
    EXPECT_EQ(kTblIdHatchStyle, 10);
    EXPECT_EQ(kTblIdColorPalette, 30);
    EXPECT_EQ(m_tables->GetMetaPtr(kTblIdLayer)->variable, 12); // LayerNumber
}

TEST_F(KtTableIdsTest, BoundVariablesAreTheCatalogueIdsOfTheirNames)
{
    // Ids as the variables catalogue numbers them: 2 PenWidth, 8 SnapMode,
    // 22 DistanceInputMethod, 23 AngleInputMethod, 72 MarkerType.
    const struct {
        int id;
        const char* variable;
        int variableId;
    } cases[] = {
        {2, "LayerNumber", 12}, {17, "SnapMode", 8}, {19, "DistanceInputMethod", 22},
        {20, "AngleInputMethod", 23}, {21, "PenWidth", 2}, {28, "MarkerType", 72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_STREQ(KtTableIdList()[c.id].variableName, c.variable);
        EXPECT_EQ(m_tables->GetMetaPtr(c.id)->variable, c.variableId);
    }
    // Every table that names a bound variable is bound to that variable's id.
    for (int id = 0; id < 131; ++id) {
        const KtTableIdRecord& r = KtTableIdList()[id];
        // An empty name means the table is bound to no variable.
        if (!*r.variableName)
            continue;
        SCOPED_TRACE(r.variableName);
        // Looked up by name, so the expected id comes from the variables catalogue and not from
        // the table list.
        const KtVarEntry* variable = KtVar::EntryByName(r.variableName);
        ASSERT_NE(variable, nullptr);
        EXPECT_EQ(m_tables->GetMetaPtr(id)->variable, variable->id);
    }
}

TEST_F(KtTableIdsTest, ClassTextsFindTheirIds)
{
    KtTbl_TBL* t = TableOfTables();
    ASSERT_NE(t, nullptr);
    const struct {
        const char* text;
        int answer;
        int id;
    } cases[] = {
        {"layer", 1, 2}, {"Alignment", 1, 85}, {"Message Level", 1, 62}, {"HATCH STYLE", 1, 10},
        {"Hatch", 0, -7}, {"Nothing", 0, -7}, {"", 0, -7},
    };
    for (const auto& c : cases) {
        // -7 is no table id, so finding it unchanged proves that a failed look-up leaves the
        // output alone.
        int id = -7;
        // Case does not matter, but the whole class text does: table 10 is found by HATCH STYLE
        // and not by Hatch, which is only its name.
        EXPECT_EQ(t->ParseClass(c.text, &id), c.answer) << c.text;
        EXPECT_EQ(id, c.id) << c.text;
    }
    EXPECT_EQ(t->ParseClass(nullptr, nullptr), 0);
    EXPECT_EQ(t->GetCount(), 131);
    EXPECT_EQ(t->GetRowName(10), "Hatch");
    char buf[32];
    EXPECT_EQ(t->GetRowClass(10, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "Hatch Style");
    // Rows run from 0 to 130, so 131 is the first one missing.
    EXPECT_EQ(t->GetRowClass(131, buf, sizeof buf), 0);
    // Exactly one box: the missing row is reported, while the failed class look-ups above stay
    // silent.
    EXPECT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes.back().text, "Can't find row 131 in table 'Table.'");
}

TEST_F(KtTableIdsTest, TableIdsParseByKeyword)
{
    KtTbl_TBL* t = TableOfTables();
    const struct {
        const char* text;
        int id;
    } cases[] = {{"hat", 10}, {"hatch", 10}, {"layer", 2}, {"open mode", 63}, {"dra", 1}, {"kit", 130}};
    for (const auto& c : cases) {
        int id = -1;
        // The star in a parse text marks where it may be cut short and the bar separates
        // alternatives: hat*ch takes both hat and hatch, and dra matches the second half of
        // var*iable|dra*wing.
        EXPECT_EQ(t->ParseRow(0, nullptr, c.text, &id), 1) << c.text;
        EXPECT_EQ(id, c.id) << c.text;
    }
}

TEST_F(KtTableIdsTest, FactoryClasses)
{
    const struct {
        int id;
        // Held by reference because type_info cannot be copied; the objects behind typeid live
        // until the program ends.
        const std::type_info& type;
    } cases[] = {
        {0, typeid(KtTbl_TBL)}, {2, typeid(KtTbl_LAYER)}, {3, typeid(KtTbl_FIELD)}, {11, typeid(KtTbl_PEN)},
        {57, typeid(KtTbl)}, {122, typeid(KtTbl_POTOPEN)}, {131, typeid(KtTbl)}, {500, typeid(KtTbl)},
    };
    for (const auto& c : cases) {
        std::unique_ptr<KtTbl> t(KtTablesGetTableObject(c.id));
        ASSERT_NE(t, nullptr);
        const KtTbl& made = *t;
        // Through a reference to a polymorphic class, typeid gives the class of the object itself
        // and not the declared KtTbl.
        EXPECT_EQ(typeid(made), c.type) << c.id;
        EXPECT_EQ(t->GetTable(), Hv::kidNotInTable); // bound by the registry only
    }
    std::unique_ptr<KtTbl> layer(KtTablesGetTableObject(kTblIdLayer));
    EXPECT_NE(dynamic_cast<KtTblSort*>(layer.get()), nullptr);
    // The row factory answers an empty row for these pairs, negative numbers included, so each
    // field has to be at its default.
    for (auto [table, row] : {std::pair{0, 0}, {7, -1}, {-5, 99}}) {
        std::unique_ptr<KtRow> r(KtTablesGetRowObject(table, row));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Name(), "");
        EXPECT_EQ(r->Parse(), "");
        EXPECT_EQ(r->GetDataPtr(), nullptr);
        EXPECT_EQ(r->GetFlags(), 0u);
        EXPECT_EQ(r->GetObjectPtr(), nullptr);
    }
}

TEST_F(KtTableIdsTest, LaterIdsAreRowsOfTheTableOfTables)
{
    // The class and parse texts are left null, and both come back as the name below.
    const int id = m_tables->Register("Macro Table", nullptr, nullptr, kTblAppWide, 0, 0, 0);
    EXPECT_EQ(id, 131);
    KtTbl_TBL* t = TableOfTables();
    // The new row appears without any call on the table of tables itself.
    EXPECT_EQ(t->GetCount(), 132);
    char buf[32];
    EXPECT_EQ(t->GetRowClass(id, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "Macro Table");
    EXPECT_EQ(t->GetRowParse(id, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "Macro Table");
    const KtTbl& later = *m_tables->GetTablePtr(id, nullptr);
    // An id added later has no class of its own in the factory and gets the plain table.
    EXPECT_EQ(typeid(later), typeid(KtTbl));
}

TEST_F(KtTableIdsTest, DrawingTablesTakeTheirSlots)
{
    KtTblDrawing drawing;
    // The answer is the number of tables made, one for each per-drawing slot.
    EXPECT_EQ(m_tables->CreateDrawingTables(drawing), m_tables->PerDrawingCount());
    EXPECT_NE(m_tables->GetSortPtr(kTblIdLayer, &drawing), nullptr);
    EXPECT_NE(m_tables->GetSortPtr(kTblIdField, &drawing), nullptr);
    KtTbl* pen = m_tables->GetTablePtr(kTblIdPen, &drawing);
    ASSERT_NE(pen, nullptr);
    // The table knows its drawing, which is how two drawings' tables of the same id are told
    // apart.
    EXPECT_EQ(pen->GetDrawing(), &drawing);
    const KtTbl& penTable = *pen;
    EXPECT_EQ(typeid(penTable), typeid(KtTbl_PEN));
    // A per-drawing table cannot be had without a drawing: the answer is null, so callers have to
    // pass one.
    EXPECT_EQ(m_tables->GetTablePtr(kTblIdPen, nullptr), nullptr);
}

} // namespace
