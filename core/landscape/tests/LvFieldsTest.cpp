// The planner fields: the 23 definitions a planner drawing gets, reading,
// writing, testing and deleting values, and the texts that do not read as
// what they should be.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "base/hv/Hv.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtField.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvPoly.h"
#include "core/landscape/tests/LvDwgFixture.h"
#include "core/polys/KtDbPoly.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Str.h"
#include "geometry/poly/KtGePolygon.h"

namespace {

// Runs LvFields against a live drawing from LvDwgTest: the cases add entities to the main list,
// write values through Fields() and read them back as text, integer or length. Most of them call
// PlannerTables() first, because a field number only resolves to a handle once the drawing's field
// table has its rows. Two cases put rows in that table beforehand to see what the merge keeps, and
// one leaves the table without them to see the calls refuse. kFieldRows is the expected table, its
// row index being the field number.
struct FieldRow {
    const char* name;
    // Compared in this order with type[0], type[1] and type[2] of the stored KtField: Depth
    // expects 2, 8 and 0.
    int type, width, decimals;
};

// The planner's field table, typed by hand.
const FieldRow kFieldRows[23] = {
    {"Depth", 2, 8, 0},
    {"Height", 2, 8, 0},
    {"Instructions", 1, 64, 0},
    {"IrrigationZone", 1, 64, 0},
    {"Landscape Poly Type", 1, 32, 0},
    {"Type", 1, 32, 0},
    {"LegendKey", 2, 8, 0},
    {"PlantSize", 1, 32, 0},
    {"Render View", 1, 2, 0},
    {"SKU", 1, 32, 0},
    {"Transparency", 2, 4, 0},
    {"User1", 1, 64, 0},
    {"User2", 1, 64, 0},
    {"User3", 1, 64, 0},
    {"User4", 1, 64, 0},
    {"ObjectID", 2, 8, 0},
    {"ExistingObject", 2, 8, 0},
    {"LegendString", 1, 32, 0},
    {"Assembly", 1, 128, 0},
    {"Area", 5, 32, 0},
    {"Garden Cell", 1, 8, 0},
    {"Garden Kit", 1, 64, 0},
    {"Garden Kit Number", 2, 8, 0},
};

// The protected readers, over the same drawing's fields.
class LvFieldsAccess : public LvFields {
public:
    using LvFields::LvFields;
    using LvFields::ObjectID;
    using LvFields::PriceID;
};

// Holds no state of its own: dwg is made anew in SetUp for each test, and the helpers add to its
// main list.
class LvFieldsTest : public LvDwgTest {
protected:
    LvFields& Fields() { return *dwg->Fields(); }
    // Each call adds another entity without values, so what one case stores is not seen by the
    // next.
    KtDbLine* Line() { return Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0))); }
    // A closed width x depth rectangle at the origin.
    KtDbPoly* Rectangle(double width, double depth)
    {
        // The first corner is not repeated at the end: Rectangle(10, 10) gives (0,0), (10,0),
        // (10,10), (0,10).
        const KtGePoint3d corners[4] = {{0, 0, 0}, {width, 0, 0}, {width, depth, 0}, {0, depth, 0}};
        auto* poly = new KtDbPoly;
        // EXPECT and not ASSERT: the fatal form returns without a value and does not compile in a
        // function that returns a pointer.
        EXPECT_EQ(poly->Set(KtGePolygon(corners, 4)), KT_STATUS_OK);
        return Add(poly);
    }
};

// Checks each number from 0 to 22 by name, by handle and by the record stored behind that handle,
// all against the same row.
TEST_F(LvFieldsTest, ANewPlannerDrawingHoldsTheTwentyThreeFields)
{
    PlannerTables();
    KtTblSort* table = dwg->GetFieldPtr();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetCount(), 23);
    for (int number = 0; number < 23; ++number) {
        const FieldRow& row = kFieldRows[number];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Fields().Name(number), row.name);
        const int handle = Fields().Handle(number);
        // Fatal, since the handle is used for the record lookup below.
        ASSERT_NE(handle, Hv::kidNotInTable);
        EXPECT_EQ(dwg->FieldHandle(row.name), handle);
        KtField field;
        // The answer must be the full record size, otherwise the type checks below would compare
        // members that were not filled.
        ASSERT_EQ(table->GetHandleData(handle, &field, sizeof field), sizeof field);
        EXPECT_EQ(field.type[0], row.type);
        EXPECT_EQ(field.type[1], row.width);
        EXPECT_EQ(field.type[2], row.decimals);
        // Numbers() is expected to count up in step with Names(): entry 5 is 5 and its name is
        // "Type".
        EXPECT_EQ(Fields().Numbers()[number], number);
        EXPECT_EQ(Fields().Names()[number], row.name);
    }
    // One past the end and one before the start: a number out of range gives the empty name and
    // kidNotInTable.
    EXPECT_EQ(Fields().Name(23), "");
    EXPECT_EQ(Fields().Handle(23), Hv::kidNotInTable);
    EXPECT_EQ(Fields().Handle(-1), Hv::kidNotInTable);
}

TEST_F(LvFieldsTest, AFieldTheDrawingHasKeepsItsWiderWidth)
{
    // AddFLD is called on the concrete table type, hence the cast from what GetFieldPtr() returns.
    auto* table = dynamic_cast<KtTbl_FIELD*>(dwg->GetFieldPtr());
    ASSERT_NE(table, nullptr);
    KtField wide;
    wide.type[0] = KtTbl_FIELD::kString;
    wide.type[1] = 64;
    // Must come before PlannerTables(), so that InitFields meets a PlantSize 64 wide where its own
    // row says 32.
    const int plantSize = table->AddFLD("PlantSize", &wide);
    PlannerTables();
    KtField field;
    ASSERT_EQ(table->GetHandleData(plantSize, &field, sizeof field), sizeof field);
    EXPECT_EQ(field.type[1], 64);
    // The planner's number resolves to the row that was already there, not to a second PlantSize.
    EXPECT_EQ(Fields().Handle(LvFields::kPlantSize), plantSize);
}

// Field rows a drawing file brings: no width, the widest width, a kind this
// program does not know. The merge keeps each row's kind and the larger
// width, and the values still go in and come out.
TEST_F(LvFieldsTest, FieldRowsOfOddWidthsAndKindsAreMergedAndStillHoldValues)
{
    auto* table = dynamic_cast<KtTbl_FIELD*>(dwg->GetFieldPtr());
    ASSERT_NE(table, nullptr);
    KtField narrow;
    narrow.type[0] = 99;
    narrow.type[1] = 0;
    const int depth = table->AddFLD("Depth", &narrow);
    KtField widest;
    widest.type[0] = KtTbl_FIELD::kString;
    widest.type[1] = 255;
    const int user1 = table->AddFLD("User1", &widest);
    PlannerTables();
    KtField field;
    ASSERT_EQ(table->GetHandleData(depth, &field, sizeof field), sizeof field);
    // Depth: kind 99 stays and the width becomes the larger of 0 and 8. User1 below: the larger of
    // 255 and 64, so 255.
    EXPECT_EQ(field.type[0], 99);
    EXPECT_EQ(field.type[1], 8);
    ASSERT_EQ(table->GetHandleData(user1, &field, sizeof field), sizeof field);
    EXPECT_EQ(field.type[1], 255);
    EXPECT_EQ(Fields().Handle(LvFields::kDepth), depth);
    KtDbLine* line = Line();
    // The row's kind is still 99 here, so writing the text and reading it as a length must both
    // work with a kind that is not known.
    ASSERT_TRUE(Fields().SetValue(line, LvFields::kDepth, "12"));
    double value = 0;
    ASSERT_TRUE(Fields().Value(line, LvFields::kDepth, &value, kTypeLength));
    EXPECT_DOUBLE_EQ(value, 12);
    // Exactly as long as the field is wide, so it has to come back uncut.
    ASSERT_TRUE(Fields().SetValue(line, LvFields::kUser1, std::string(255, 'u').c_str()));
    std::string text;
    ASSERT_TRUE(Fields().Value(line, LvFields::kUser1, &text));
    EXPECT_EQ(text, std::string(255, 'u'));
}

// PlannerTables() is not called, so Depth and ExistingObject have no row: writing, finding and
// deleting answer false.
TEST_F(LvFieldsTest, WithoutTheFieldsNothingIsReadOrWritten)
{
    KtDbLine* line = Line();
    EXPECT_FALSE(Fields().SetValue(line, LvFields::kDepth, "12"));
    // A failed FindField must leave the caller's string as it was.
    std::string text = "untouched";
    EXPECT_FALSE(Fields().FindField(line, LvFields::kDepth, &text));
    EXPECT_EQ(text, "untouched");
    EXPECT_FALSE(Fields().Delete(line, LvFields::kDepth));
    // With no value to compare, IsValue hands back its last argument.
    EXPECT_TRUE(Fields().IsValue(line, LvFields::kExistingObject, true, true));
}

struct IsValueCase {
    const char* text; // null: the field is absent
    bool whenAbsent;
    bool expected;
};

// Compared with true, only the exact text "0" gives false. "00" and the empty text are present and
// differ from it, so they give true. A stored "0" also wins over whenAbsent = true.
TEST_F(LvFieldsTest, IsValueIsAnyTextButZero)
{
    PlannerTables();
    const IsValueCase cases[] = {
        {nullptr, false, false}, {nullptr, true, true}, {"0", true, false}, {"1", false, true},
        {"yes", false, true},    {"", false, true},     {"00", false, true},
    };
    for (const IsValueCase& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(absent)");
        // A new line for each case, so that the null case really has no value.
        KtDbLine* line = Line();
        if (c.text) {
            ASSERT_TRUE(Fields().SetValue(line, LvFields::kExistingObject, c.text));
        }
        EXPECT_EQ(Fields().IsValue(line, LvFields::kExistingObject, true, c.whenAbsent), c.expected);
    }
    KtDbLine* line = Line();
    ASSERT_TRUE(Fields().SetValue(line, LvFields::kPlantSize, "5 Gal"));
    // Texts are compared whole and without regard to case: "5 GAL" matches "5 Gal", the beginning
    // "5" does not, and an absent SKU matches nothing.
    EXPECT_TRUE(Fields().IsValue(line, LvFields::kPlantSize, "5 GAL"));
    EXPECT_FALSE(Fields().IsValue(line, LvFields::kPlantSize, "5"));
    EXPECT_FALSE(Fields().IsValue(line, LvFields::kSKU, "5 Gal"));
}

TEST_F(LvFieldsTest, NumbersFlagsAndTextsAreStoredAsTexts)
{
    PlannerTables();
    KtDbLine* line = Line();
    ASSERT_TRUE(Fields().SetValue(line, LvFields::kObjectID, 42));
    std::string text;
    ASSERT_TRUE(Fields().Value(line, LvFields::kObjectID, &text));
    EXPECT_EQ(text, "42");
    int id = 0;
    ASSERT_TRUE(Fields().Value(line, LvFields::kObjectID, &id));
    EXPECT_EQ(id, 42);
    ASSERT_TRUE(Fields().SetValue(line, LvFields::kExistingObject, true));
    ASSERT_TRUE(Fields().Value(line, LvFields::kExistingObject, &text));
    EXPECT_EQ(text, "1");
    // Written over the "1" from above; the next read must find the new text and not the earlier
    // one.
    ASSERT_TRUE(Fields().SetValue(line, LvFields::kExistingObject, false));
    ASSERT_TRUE(Fields().Value(line, LvFields::kExistingObject, &text));
    EXPECT_EQ(text, "0");
    // A length is kept as text and parsed again on reading, hence a tolerance instead of an exact
    // comparison.
    ASSERT_TRUE(Fields().SetValue(line, LvFields::kHeight, 36.0, kTypeLength));
    double height = 0;
    ASSERT_TRUE(Fields().Value(line, LvFields::kHeight, &height, kTypeLength));
    EXPECT_NEAR(height, 36.0, 1e-9);
    // A second reader over the same drawing finds the 42, so the value is not held in the LvFields
    // object that wrote it.
    EXPECT_EQ(LvFieldsAccess(dwg.get()).ObjectID(line), 42);
}

// A negative length stands for "not compared": such a text only has to read as something finite.
struct BadText {
    const char* text;
    int integer;
    double length;
};

// Integers stop at the ends of their range: 99999999999 is above 2147483647 and reads as INT_MAX,
// its negative as INT_MIN. A text without digits reads as 0, and the read still answers true.
TEST_F(LvFieldsTest, TextsThatAreNoNumbersReadAsTheirPartsOrZero)
{
    PlannerTables();
    const BadText cases[] = {
        {"99999999999", INT_MAX, -1}, {"abc", 0, 0}, {"NaN", 0, 0}, {"-99999999999", INT_MIN, -1},
    };
    for (const BadText& c : cases) {
        SCOPED_TRACE(c.text);
        KtDbLine* line = Line();
        ASSERT_TRUE(Fields().SetValue(line, LvFields::kDepth, c.text));
        // 7 is none of the expected integers, so a read that answers true without writing is
        // noticed.
        int integer = 7;
        ASSERT_TRUE(Fields().Value(line, LvFields::kDepth, &integer));
        EXPECT_EQ(integer, c.integer);
        double length = 7;
        ASSERT_TRUE(Fields().Value(line, LvFields::kDepth, &length, kTypeLength));
        if (c.length >= 0) {
            EXPECT_EQ(length, c.length);
        }
        // Matters for "NaN", which the C library's strtod would accept and turn into a value that
        // is not finite.
        EXPECT_TRUE(std::isfinite(length));
    }
    // A value keeps 255 characters.
    KtDbLine* line = Line();
    // SetValue answers true although 45 of the 300 characters are dropped, so its answer does not
    // tell a caller of the cut.
    ASSERT_TRUE(Fields().SetValue(line, LvFields::kUser1, std::string(300, 'x').c_str()));
    std::string text;
    ASSERT_TRUE(Fields().Value(line, LvFields::kUser1, &text));
    EXPECT_EQ(text, std::string(255, 'x'));
}

// Values stand in the order they were first written, and a deletion closes the gap: Depth, Height,
// SKU becomes Depth at 0 and SKU at 1.
TEST_F(LvFieldsTest, DeletingTheSecondOfThreeKeepsTheOthersInOrder)
{
    PlannerTables();
    KtDbLine* line = Line();
    ASSERT_TRUE(Fields().SetValue(line, LvFields::kDepth, "1"));
    ASSERT_TRUE(Fields().SetValue(line, LvFields::kHeight, "2"));
    ASSERT_TRUE(Fields().SetValue(line, LvFields::kSKU, "3"));
    EXPECT_TRUE(Fields().Delete(line, LvFields::kHeight));
    // Fatal, because values[0] and values[1] are read next.
    ASSERT_EQ(line->GetFieldCount(), 2u);
    EXPECT_EQ(line->Fields().values[0].id, Fields().Handle(LvFields::kDepth));
    EXPECT_EQ(line->Fields().values[0].text, "1");
    EXPECT_EQ(line->Fields().values[1].id, Fields().Handle(LvFields::kSKU));
    EXPECT_EQ(line->Fields().values[1].text, "3");
    EXPECT_FALSE(Fields().Delete(line, LvFields::kHeight));
}

// The same "17" is stored in Instructions on both entities; the poly gives 17 and the insert -1,
// the answer for no price id.
TEST_F(LvFieldsTest, APriceIdIsReadOnlyFromPolys)
{
    PlannerTables();
    auto* insert = Add(new KtDbInsert);
    ASSERT_TRUE(Fields().SetValue(insert, LvFields::kInstructions, "17"));
    EXPECT_EQ(LvFieldsAccess(dwg.get()).PriceID(insert), -1);
    KtDbPoly* poly = Rectangle(10, 10);
    ASSERT_TRUE(Fields().SetValue(poly, LvFields::kInstructions, "17"));
    EXPECT_EQ(LvFieldsAccess(dwg.get()).PriceID(poly), 17);
}

// UpdateVersion turns the ObjectID and Instructions texts into the entity's own ids and removes
// them. Of three values one is left, and a second call finds nothing to move and answers false.
TEST_F(LvFieldsTest, OlderDrawingsFieldsBecomeTheEntitysLinks)
{
    PlannerTables();
    KtDbPoly* poly = Rectangle(10, 10);
    ASSERT_TRUE(Fields().SetValue(poly, LvFields::kLandscapePolyType, "Grass"));
    ASSERT_TRUE(Fields().SetValue(poly, LvFields::kObjectID, "12"));
    ASSERT_TRUE(Fields().SetValue(poly, LvFields::kInstructions, "34"));
    // Wraps the same poly, so the changes are visible through the plain pointer below.
    LvPoly wrapped(poly);
    EXPECT_TRUE(Fields().UpdateVersion(&wrapped, 0));
    EXPECT_EQ(poly->ObjectID(), 12);
    EXPECT_EQ(poly->PriceID(), 34);
    EXPECT_EQ(poly->GetFieldCount(), 1u);
    EXPECT_FALSE(Fields().UpdateVersion(&wrapped, 0));

    auto* insert = Add(new KtDbInsert);
    LvInsert plant(insert);
    // False while there is nothing to move, true once an ObjectID text is there, which is then
    // taken off the insert.
    EXPECT_FALSE(Fields().UpdateVersion(&plant, 0));
    ASSERT_TRUE(Fields().SetValue(insert, LvFields::kObjectID, "99"));
    EXPECT_TRUE(Fields().UpdateVersion(&plant, 0));
    EXPECT_EQ(insert->GetFieldCount(), 0u);
}

} // namespace
