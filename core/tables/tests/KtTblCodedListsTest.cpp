// The coded option lists after start-up: entity types by type code, the
// value rows checked against their meaning, the records of dialog controls,
// filter classes and garden kits, and the builders that must not repeat rows.
#include "core/tables/KtTblCodedLists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/app/KtApp.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbClass.h"
#include "core/entities/KtDbEntity.h"
#include "core/tables/KtFilterObject.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDefaults.h"
#include "core/tables/tests/KtTblStartupFixture.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// Extends the start-up fixture, whose Table and Parse helpers the tests use to reach a table by id
// and to turn typed text into a row.
class KtTblCodedListsTest : public KtTblStartupTest {
protected:
    // Reads one 32-bit word of a row's data; index must be 0 to 2. The row must be long enough to
    // hold the word, so index 1 needs at least 8 bytes. A shorter row fails the test, and the
    // zeroed buffer then yields 0 for a word that was not filled.
    int32_t Word(int table, int row, int index = 0)
    {
        int32_t words[3] = {};
        const unsigned size = Table(table)->GetRowData(row, words, sizeof words);
        EXPECT_GE(size, unsigned(sizeof(int32_t) * (index + 1))) << "table " << table << " row " << row;
        return words[index];
    }
};

TEST_F(KtTblCodedListsTest, EntityTypeRowsAreTheirTypeCodes)
{
    KtTbl* types = Table(kTblIdEntityTypes);
    // The rows start at -1, so 36 of them end at 34 and a row number is the type code itself.
    ASSERT_EQ(types->GetCount(), 36);
    EXPECT_EQ(types->GetRowName(-1), "Symbol Definition");
    EXPECT_EQ(types->GetRowName(9), "Text");
    EXPECT_EQ(types->GetRowName(34), "Axis of Revolution");
    EXPECT_EQ(Parse(kTblIdEntityTypes, "text"), 9);
    // Parsing ignores case and accepts a shortened word: "ell" is enough for Ellipse, type 18.
    EXPECT_EQ(Parse(kTblIdEntityTypes, "ell"), 18);
    // Row 9: class Text (5), flags 4.
    EXPECT_EQ(Word(kTblIdEntityTypes, 9, 0), 5);
    EXPECT_EQ(Word(kTblIdEntityTypes, 9, 1), 4);
    EXPECT_EQ(Word(kTblIdEntityTypes, -1, 0), kEntityNoClass);
    // The solids, custom and proxy types: classes 10, 11, 12 and no class to make.
    for (int32_t type : {20, 21, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34}) {
        // The list runs from 20 to 34 without 22; the trace names the type when a check in the
        // loop fails.
        SCOPED_TRACE(type);
        const int32_t cls = Word(kTblIdEntityTypes, type, 0);
        EXPECT_TRUE(cls == 10 || cls == 11 || cls == 12);
        // The record must exist before its fields are read. A type without a class still has a
        // row, and only its runtimeClass is null, so creating it yields null.
        ASSERT_NE(KtEntityTypeRecordOf(type), nullptr);
        EXPECT_EQ(KtEntityTypeRecordOf(type)->runtimeClass, nullptr);
        EXPECT_EQ(KtEntityTypeCreate(type), nullptr);
    }
    // The codes -2 and 35 lie just outside the range -1 to 34 on either side.
    EXPECT_EQ(KtEntityTypeRecordOf(-2), nullptr);
    EXPECT_EQ(KtEntityTypeRecordOf(35), nullptr);
    // For the largest code, a range check that first subtracted the base of -1 in signed
    // arithmetic would overflow, so this value must be turned down without that step.
    EXPECT_EQ(KtEntityTypeCreate(int32_t(0x7FFFFFFF)), nullptr);
}

TEST_F(KtTblCodedListsTest, EntityTypesCreateTheirClassesWhereBuilt)
{
    // The classes of this build register by name; each made entity reports
    // the type it was made for.
    const struct {
        // Type codes paired with the run-time class each must produce.
        int32_t type;
        const char* className;
    } built[] = {{1, "KtDbLine"}, {2, "KtDbArc"}, {3, "KtDbCircle"}, {18, "KtDbEllipse"}, {19, "KtDbGroup"}};
    for (const auto& c : built) {
        SCOPED_TRACE(c.className);
        std::unique_ptr<KtDbEntity> entity = KtEntityTypeCreate(c.type);
        ASSERT_NE(entity, nullptr);
        EXPECT_STREQ(entity->GetRuntimeClass().name, c.className);
        // The check closes the circle: the code selects a row, the row a class, and the class
        // reports the same code.
        EXPECT_EQ(entity->GetRuntimeClass().type, c.type);
    }
    // The entity layer's queries read the table: lines and markers have
    // flags 5 (bit 0 set), texts 4 and groups 0.
    EXPECT_EQ(CAD_EntTypeFlag(nullptr, 1), 1);
    EXPECT_EQ(CAD_EntTypeFlag(nullptr, 8), 1);
    // Only bit 0 is returned, not the whole flag word: 5 & 1 is 1 for a marker, while 4 & 1 is 0
    // for a text.
    EXPECT_EQ(CAD_EntTypeFlag(nullptr, 9), 0);
    EXPECT_EQ(CAD_EntTypeFlag(nullptr, 19), 0);
    // The same 5 that row 9 holds as its first word; with no entity given, the type code alone
    // decides.
    EXPECT_EQ(CAD_EntGetTypeClass(nullptr, 9), 5);
    EXPECT_EQ(CAD_EntGetTypeClass(nullptr, 18), 2);
}

TEST_F(KtTblCodedListsTest, EntitiesAreNamedByTheRowOfTheirClass)
{
    // The user-visible kind names of table 27, by run-time class.
    const struct {
        int32_t type;
        const char* name;
    } named[] = {{1, "Line"}, {2, "Arc"}, {3, "Circle"}, {18, "Ellipse"}, {19, "Group"}};
    for (const auto& c : named) {
        std::unique_ptr<KtDbEntity> entity = KtEntityTypeCreate(c.type);
        ASSERT_NE(entity, nullptr) << c.name;
        // The entity is not told its name: it comes from the row whose class matches its own, so
        // each type needs a class of its own for this to work.
        EXPECT_EQ(entity->GetEntityName(), c.name);
    }
    // The base class has no row of its own.
    KtDbEntity bare;
    // An entity without a matching row answers an empty name instead of failing.
    EXPECT_EQ(bare.GetEntityName(), "");
}

TEST_F(KtTblCodedListsTest, JustificationIsAHorizontalAndAVerticalBit)
{
    // Rows run left, centre, right within bottom, centre, top.
    const int32_t horizontal[] = {0x1, 0x2, 0x4};
    // The vertical bits fall as the rows rise: bottom is 0x20, centre 0x10 and top 0x8.
    const int32_t vertical[] = {0x20, 0x10, 0x8};
    ASSERT_EQ(Table(kTblIdJustification)->GetCount(), 9);
    for (int row = 0; row < 9; ++row) {
        SCOPED_TRACE(row);
        // The remainder picks the column and the quotient the line. Row 5 gives 5 % 3 = 2 and 5 /
        // 3 = 1, so 0x4 | 0x10 = 0x14, right and centre.
        EXPECT_EQ(Word(kTblIdJustification, row), horizontal[row % 3] | vertical[row / 3]);
    }
    // Two letters are enough for centre centre, row 4, whose value is 0x2 | 0x10 = 0x12.
    EXPECT_EQ(Parse(kTblIdJustification, "cc"), 4);
    EXPECT_EQ(Parse(kTblIdJustification, "right top"), 8);
}

TEST_F(KtTblCodedListsTest, ValueRowsAsListed)
{
    // Each case names a table, a row, the row's visible name and the first word of its data, so a
    // row moved or inserted shows up as a wrong name as well as a wrong value.
    const struct {
        int table;
        int row;
        const char* name;
        int32_t value;
    } cases[] = {
        {kTblIdPolygonTypes, 0, "Line", 0x0},
        {kTblIdPolygonTypes, 2, "Irregular Polygon", 0x1},
        {kTblIdPolygonTypes, 4, "Circle", 0x5},
        {kTblIdPolygonTypes, 6, "Closed Spline", 0x9},
        {kTblIdPolygonTypes, 8, "Closed Fitted", 0x11},
        {kTblIdDataType, 0, "String", 0x204},
        {kTblIdDataType, 5, "Sheet Length", 0x24020103},
        {kTblIdLayerState, 0, "Current", 0x80},
        {kTblIdLayerState, 1, "Editable", 0x0},
        {kTblIdLayerState, 2, "Background", 0x2},
        {kTblIdLayerState, 3, "Masked", 0x4},
        {kTblIdMessageLevel, 0, "Clear", 0x100},
        {kTblIdMessageLevel, 5, "Warning", 0x1610},
        {kTblIdMessageLevel, 9, "Error", 0x9820},
        {kTblIdMessageLevel, 11, "Fatal", 0x9930},
        {kTblIdVirtualOpenMode, 0, "Read Mode", 0x11},
        {kTblIdVirtualOpenMode, 3, "Global Memory", 0x12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Table(c.table)->GetRowName(c.row), c.name);
        EXPECT_EQ(Word(c.table, c.row), c.value);
    }
    // A closed polygon kind has bit 0x1, and only those whose names say so.
    for (int row = 0; row < Table(kTblIdPolygonTypes)->GetCount(); ++row) {
        const std::string name = Table(kTblIdPolygonTypes)->GetRowName(row);
        // Two kinds are closed although their names do not begin with "Closed", so they are listed
        // by hand. A new closed kind with another name has to be added here.
        const bool closed = name.starts_with("Closed") || name == "Irregular Polygon" || name == "Circle";
        // Only bit 0x1 is tested: 0x5, 0x9 and 0x11 all have it, while 0x0 for "Line" does not.
        EXPECT_EQ((Word(kTblIdPolygonTypes, row) & 0x1) != 0, closed) << name;
    }
    EXPECT_EQ(Table(kTblIdEntityClass)->GetCount(), 15);
    EXPECT_EQ(Table(kTblIdEntityClass)->GetRowName(14), "Group");
    // The words a row accepts need not be its name: "active" finds row 1, which is shown as
    // "Editable".
    EXPECT_EQ(Parse(kTblIdLayerState, "active"), 1);
    // The longer text must reach row 10 and not stop at row 9, whose name "Error" is its first
    // word.
    EXPECT_EQ(Parse(kTblIdMessageLevel, "error cancel"), 10);
}

TEST_F(KtTblCodedListsTest, DialogControlsCarryTheirWindowClassAndStyle)
{
    KtTbl* controls = Table(kTblIdDialogControl);
    ASSERT_EQ(controls->GetCount(), 34);
    // A sample of rows that takes in both ends of the table, 0 and 33.
    const struct {
        int row;
        const char* windowClass;
        uint32_t style;
    } cases[] = {{0, "BUTTON", 0x50010003}, {5, "EDIT", 0x50B100C4}, {26, "RIZ32_Picture", 0x50000001},
        {33, "STATIC", 0x50001000}};
    for (const auto& c : cases) {
        KtDialogControlRecord record;
        // The returned size ties the record's layout to the 40 bytes the table stores. A mismatch
        // stops the test before windowClass is read as a string pointer.
        ASSERT_EQ(controls->GetRowData(c.row, &record, sizeof record), 40u);
        EXPECT_STREQ(record.windowClass, c.windowClass);
        EXPECT_EQ(record.style, c.style);
        EXPECT_EQ(record.zero, 0u);
    }
}

TEST_F(KtTblCodedListsTest, FilterClassesOfferATypeAndAFolder)
{
    KtTbl* classes = Table(kTblIdFilterClass);
    ASSERT_EQ(classes->GetCount(), 16);
    KtFilterClassRecord inventory;
    // As with the controls, the size fixes the record's layout, here 12 bytes.
    ASSERT_EQ(classes->GetRowData(11, &inventory, sizeof inventory), 12u);
    EXPECT_EQ(classes->GetRowName(11), "Inventory File");
    // Type 0 is a real type id and not a mark for "none": the loop below looks it up for this row
    // and expects a record.
    EXPECT_EQ(inventory.filterType, 0);
    EXPECT_EQ(inventory.folderSetting, 32); // PathDrawing
    KtFilterClassRecord palette;
    classes->GetRowData(12, &palette, sizeof palette);
    EXPECT_EQ(palette.folderSetting, 259); // PathProperty
    EXPECT_EQ(palette.filterType, 33);
    // Each class's first type is a file type of that class.
    for (int row = 1; row < 16; ++row) {
        KtFilterClassRecord record;
        classes->GetRowData(row, &record, sizeof record);
        const KtFilterRow* type = KtFilterRowOf(record.filterType);
        ASSERT_NE(type, nullptr);
        if (row != 10 && row != 11) { // estimator and inventory files offer a neighbour's type
            // The type's classes field is a mask with one bit per class row. For row 12 the bit is
            // 1 << 12 = 0x1000, and type 33, which that row offers, must have it set.
            EXPECT_NE(type->classes & (1u << row), 0u) << classes->GetRowName(row);
        }
    }
}

TEST_F(KtTblCodedListsTest, FilterTypesHaveOneRowPerIdWithoutAFactory)
{
    KtTbl* types = Table(kTblIdFilterType);
    // There are as many rows as ids, so an id serves directly as a row number, as the last loop
    // does from 0 up.
    ASSERT_EQ(types->GetCount(), kFilterIdCount);
    EXPECT_EQ(types->GetRowName(29), "Verdigo Vozuruz");
    EXPECT_EQ(types->GetRowName(3), "Fixed ASCII IGES");
    EXPECT_EQ(Parse(kTblIdFilterType, "dwg"), 19);
    EXPECT_EQ(Parse(kTblIdFilterType, "toolbar"), 22);
    // No descriptor maker is installed here: every row is there, none owns one.
    for (int id = 0; id < kFilterIdCount; ++id)
        EXPECT_EQ(types->GetRowObjectPtr(id), nullptr);
}

TEST_F(KtTblCodedListsTest, GardenKitsInInches)
{
    KtTbl* kits = Table(kTblIdGardenKit);
    ASSERT_EQ(kits->GetCount(), 2);
    KtGardenKitRecord metric;
    // The size is checked first, so the three lengths below are read from a completely filled
    // record.
    ASSERT_EQ(kits->GetRowData(1, &metric, sizeof metric), 24u);
    EXPECT_EQ(kits->GetRowName(1), "Metric Kit (5x2)");
    // Lengths are stored in inches, and 0.0254 turns them into metres: 5 m is stored as about
    // 196.85. The division is not exact in binary, hence the small tolerance.
    EXPECT_NEAR(metric.width * 0.0254, 5.0, 1e-12);
    EXPECT_NEAR(metric.depth * 0.0254, 2.0, 1e-12);
    EXPECT_NEAR(metric.cellSize * 0.0254, 0.2, 1e-12);
    KtGardenKitRecord kit;
    kits->GetRowData(0, &kit, sizeof kit);
    // The ratio is the number of cells along a side, so kit 0 is 20 by 10 cells. It must come out
    // whole, which is why this is an exact comparison.
    EXPECT_EQ(kit.width / kit.cellSize, 20.0);
    EXPECT_EQ(kit.depth / kit.cellSize, 10.0);
}

TEST_F(KtTblCodedListsTest, TheTextureRowIsAddedOnce)
{
    KtTbl* textures = Table(kTblIdTexture);
    // Start-up has already run the builder once, so its row is present before the test calls it
    // again.
    ASSERT_EQ(textures->GetCount(), 1);
    EXPECT_EQ(textures->GetRowName(0), "Default");
    // The second call reports success but adds nothing; without that check each further call would
    // repeat "Default".
    EXPECT_EQ(CAD_TblInitTextures(textures), 1);
    EXPECT_EQ(textures->GetCount(), 1);
    // A null table counts as success here, unlike in CAD_TblInitMarkers, which answers 0 for it.
    EXPECT_EQ(CAD_TblInitTextures(nullptr), 1);
}

TEST_F(KtTblCodedListsTest, RowsOwnTheObjectsTheMakersGive)
{
    struct Made : KtTblObject {
        explicit Made(int k) : kind(k) {}
        int kind;
    };
    KtTblRowObjects makers;
    makers.markerGeometry = [](int type, uint32_t) -> KtTblObject* { return new Made(type); };
    makers.texture = []() -> KtTblObject* { return new Made(-1); };
    makers.wizard = [](int id, const char*, const char*, const char*) -> KtTblObject* { return new Made(id); };
    // The makers are shared by all table builders, so the previous set is kept and put back
    // afterwards.
    const KtTblRowObjects before = KtTblSetRowObjects(makers);

    // A registry of its own keeps the start-up tables unchanged; its three tables begin empty, so
    // the builders' rows can be counted from 0.
    KtTables tables;
    const int markerId = tables.Register("Markers", nullptr, nullptr, kTblAppWide, 0, 0, 0);
    const int wizardId = tables.Register("Wizards", nullptr, nullptr, kTblAppWide, 0, 0, 0);
    const int textureId = tables.Register("Textures", nullptr, nullptr, kTblAppWide, 0, 0, 0);
    KtTbl* markers = tables.GetTablePtr(markerId, nullptr);
    KtTbl* wizards = tables.GetTablePtr(wizardId, nullptr);
    KtTbl* textures = tables.GetTablePtr(textureId, nullptr);
    EXPECT_EQ(CAD_TblInitMarkers(markers), 1);
    EXPECT_EQ(CAD_TblInitWizards(wizards), 1);
    EXPECT_EQ(CAD_TblInitTextures(textures), 1);
    // Restored before the first ASSERT that follows, because a failed ASSERT leaves the test at
    // once and would carry these makers into later tests. The rows already have their objects by
    // now.
    KtTblSetRowObjects(before);

    ASSERT_EQ(markers->GetCount(), 24);
    EXPECT_EQ(markers->GetRowName(23), "Point");
    for (int k = 0; k < 24; ++k) {
        // The cast gives null for a missing object as well as for one of another type, so one
        // check covers both.
        auto* made = dynamic_cast<Made*>(markers->GetRowObjectPtr(k));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->kind, k);
    }
    ASSERT_EQ(wizards->GetCount(), 2);
    // The wizard maker receives a wizard id and not the row number: rows 0 and 1 are made for 841
    // and 842.
    EXPECT_EQ(dynamic_cast<Made*>(wizards->GetRowObjectPtr(0))->kind, 841);
    EXPECT_EQ(dynamic_cast<Made*>(wizards->GetRowObjectPtr(1))->kind, 842);
    EXPECT_EQ(dynamic_cast<Made*>(textures->GetRowObjectPtr(0))->kind, -1);
    EXPECT_EQ(CAD_TblInitMarkers(nullptr), 0);
}

TEST_F(KtTblCodedListsTest, DrawMethodsCarryTheirCommandIds)
{
    // The table must be of the draw-method class itself, since the builder turns down a table of
    // another class, as the last check shows.
    auto* methods = dynamic_cast<KtTbl_DRAWMETHOD*>(Table(kTblIdDrawingMethod));
    ASSERT_NE(methods, nullptr);
    ASSERT_EQ(methods->GetCount(), 4);
    // The command ids in row order; each is the first word of its row's data.
    const int32_t ids[] = {216, 230, 233, 148};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(Word(kTblIdDrawingMethod, row), ids[row]);
    EXPECT_EQ(CAD_TblInitDrawMethods(Table(kTblIdGardenKit)), 0); // not a draw-method table
}

// An application whose wizard hook adds a row of its own.
class WizardApp : public KtApp {
public:
    // Called by the wizard builder with the table being filled. It returns 1 if its row was added
    // and 0 if AddRow reports "not in table".
    int WizardInitialize(KtTbl* table) override
    {
        ++calls;
        return table->AddRow(new KtRow("Landscape Wizard")) != Hv::kidNotInTable ? 1 : 0;
    }
    int calls = 0;
};

TEST_F(KtTblCodedListsTest, TheApplicationHookAddsWizards)
{
    WizardApp app;
    // Constructing the application makes it the current one, and that is how the builder finds the
    // hook.
    ASSERT_EQ(KtGetApp(), &app);
    KtTables tables;
    const int id = tables.Register("Wizards", nullptr, nullptr, kTblAppWide, 0, 0, 0);
    KtTbl* wizards = tables.GetTablePtr(id, nullptr);
    EXPECT_EQ(CAD_TblInitWizards(wizards), 1);
    EXPECT_EQ(app.calls, 1);
    // Two built-in rows and one from the hook. The hook's row comes last, so the builder calls it
    // after adding its own.
    ASSERT_EQ(wizards->GetCount(), 3);
    EXPECT_EQ(wizards->GetRowName(0), "Start Drawing Immediately");
    EXPECT_EQ(wizards->GetRowName(2), "Landscape Wizard");
}

} // namespace

namespace {

TEST_F(KtTblCodedListsTest, DrawMethodsAreNamedByTheirCommandsTips)
{
    // The application must exist before the builder runs, because the row names come from its
    // command texts.
    KtApp app; // the command texts
    // The factory makes only the draw-method table and answers null for the other ids, whose
    // registration goes on regardless.
    KtTables tables([](int id) -> KtTbl* { return id == kTblIdDrawingMethod ? new KtTbl_DRAWMETHOD : nullptr; });
    // Ids are handed out in order from 0, so filler tables are registered up to and including the
    // wanted id to make it land there.
    for (int id = 0; id <= kTblIdDrawingMethod; ++id)
        tables.Register("Table", nullptr, nullptr, kTblAppWide, 0, 0, 0);
    KtTbl* methods = tables.GetTablePtr(kTblIdDrawingMethod, nullptr);
    ASSERT_EQ(CAD_TblInitDrawMethods(methods), 1);
    ASSERT_EQ(methods->GetCount(), 4);
    // The tips of the command table's rows 216, 230 and 233.
    EXPECT_EQ(methods->GetRowName(0), "Line Single");
    EXPECT_EQ(methods->GetRowName(1), "Arc2 Points Angle");
    EXPECT_EQ(methods->GetRowName(2), "Circle Center Side");
    // Starts at 0 so that a row giving no data cannot pass for the expected 148.
    int32_t id = 0;
    methods->GetRowData(3, &id, sizeof id);
    EXPECT_EQ(id, 148);
}

} // namespace
