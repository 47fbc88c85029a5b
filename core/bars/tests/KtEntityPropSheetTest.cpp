// The entity properties sheet: the selected entities' pens and fills merge
// into the general rows (differing values start empty), only touched rows
// are written back, fills go only to entities that enclose an area, and the
// whole apply is one undo step; bad numbers and a second sheet change
// nothing.
#include "core/bars/KtEntityPropSheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbText.h"
#include "core/polys/KtDbPoly.h"
#include "core/services/KtServices.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/primitives/KtGePoly.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

// The smallest 32-bit int marks a row without one common value: a merged row holds it when the
// selected entities differ. The fill cases also use it for a list nobody touched, because -1 is a
// real choice there (By-Layer).
constexpr int kNoValue = int(0x80000000u);

// Gives a test a fresh active drawing with services, test number settings and a command host. The
// usual path is to add entities, select them, build a sheet, choose rows and call Apply, then read
// the entities back. Tests that build sheets one after another scope them, since a second sheet is
// refused while one is open.
class PropSheetTest : public KtUtilTest {
protected:
    // The number settings and services are in place before the drawing is created, and the drawing
    // is active before the command host is swapped in. The replaced settings source and host are
    // remembered so that TearDown can put them back.
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_numbersBefore = KtSetNumberSettingSource(&m_numbers);
        KtInstallServices();
        m_dwg = std::make_unique<KtDwg>();
        m_dwg->Create();
        KtTblDrawing::SetActive(m_dwg.get());
        m_hostBefore = KtSetCmdHost(&m_host);
    }
    // Undoes SetUp in reverse. The active drawing is cleared before m_dwg is reset, so the global
    // never points at a destroyed drawing, and the services outlive the drawing that was created
    // under them.
    void TearDown() override
    {
        KtSetCmdHost(m_hostBefore);
        KtTblDrawing::SetActive(nullptr);
        m_dwg.reset();
        KtRemoveServices();
        KtSetNumberSettingSource(m_numbersBefore);
        KtUtilTest::TearDown();
    }
    // Adding without undo keeps the undo list empty, so a test that later finds one name in
    // UndoNames knows that Apply made it. Returning the pointer lets the helpers below create and
    // add in one expression.
    KtDbEntity* Add(KtDbEntity* e)
    {
        e->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        return e;
    }
    KtDbEntity* AddLine(double y) { return Add(new KtDbLine(KtGePoint3d(0, y, 0), KtGePoint3d(10, y, 0))); }
    KtDbEntity* AddCircle() { return Add(new KtDbCircle(KtGePoint3d(5, 5, 0), 2)); }
    // Both variants use the same three corners and differ in the kClosed flag alone, so a
    // different area answer can come from nothing but the flag. The header borrows the vector's
    // storage, which therefore has to live until SetPOLY returns.
    KtDbEntity* AddPoly(bool closed)
    {
        std::vector<KtGePoint3d> points = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};
        KtGePoly header;
        header.m_count = static_cast<std::uint32_t>(points.size());
        header.m_points = points.data();
        header.m_flags = closed ? KtGePoly::kClosed : 0;
        auto* poly = new KtDbPoly();
        EXPECT_EQ(poly->SetPOLY(header), KT_STATUS_OK);
        return Add(poly);
    }
    // The start angle is fixed at 0 and sweep is the end angle in radians: 2 * M_PI makes the full
    // ellipse, 1.0 an open arc.
    KtDbEntity* AddEllipse(double sweep)
    {
        return Add(new KtDbEllipse(KtGePoint3d(0, 0, 0), 0.5, AcGeVector3d(3, 0, 0), AcGeVector3d::kZAxis,
            KtGeAngle(0), KtGeAngle(sweep), 0));
    }
    KtDbEntity* AddText() { return Add(new KtDbText()); }
    // Replaces the current selection instead of adding to it, so a loop that adds new entities on
    // each pass still gives its sheet just the latest ones. Call it before building the sheet.
    void Select(const std::vector<KtDbEntity*>& entities) { KtDwgGetSets(m_dwg.get())->MakeEntityListCurrent(entities); }
    // Resolves the entity's pen to its colour through the drawing. The result starts as kNoValue,
    // so a failed lookup, besides failing the expectation, is not mistaken for a real colour.
    int ColourOf(KtDbEntity* e)
    {
        int32_t colour = kNoValue;
        EXPECT_TRUE(m_dwg->EntityHost()->GetActuals(e->Pen(), &colour, nullptr, nullptr));
        return colour;
    }
    // Changes a copy of the property and stores it back, which leaves the entity's other fill
    // values, such as hatch scale and gradient type, as they were.
    void SetFill(KtDbEntity* e, int method, int index)
    {
        KtProperty p = e->Property();
        p.SetPattern(method, index);
        e->SetProperty(p);
    }
    int FirstRow(int table)
    {
        int first = 0;
        unsigned count = 0;
        m_dwg->GetTablePtr(table)->GetRange(&first, &count);
        return first;
    }
    // One past the table's last row: a table starting at -2 with 30 rows ends at row 27, so this
    // gives 28. Rows can start below zero, so the count alone would not do.
    int PastLastRow(int table)
    {
        int first = 0;
        unsigned count = 0;
        m_dwg->GetTablePtr(table)->GetRange(&first, &count);
        return first + int(count);
    }

    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_numbersBefore = nullptr;
    std::unique_ptr<KtDwg> m_dwg;
    KtCmdHost m_host;
    KtCmdHost* m_hostBefore = nullptr;
};

// ---- Which entities enclose an area -------------------------------------------------

TEST_F(PropSheetTest, CirclesClosedPolygonsAndClosedEllipsesEncloseAnAreaOthersDoNot)
{
    // The pairs matter here: the two polygons differ only in being closed and the two ellipses
    // only in their sweep, so neither the kind of entity nor its points can decide the answer.
    const struct {
        const char* name;
        KtDbEntity* entity;
        bool area;
    } cases[] = {
        {"line", AddLine(0), false},
        {"circle", AddCircle(), true},
        {"closed polygon", AddPoly(true), true},
        {"open polyline", AddPoly(false), false},
        {"text", AddText(), false},
        {"full ellipse", AddEllipse(2 * M_PI), true},
        {"elliptical arc", AddEllipse(1.0), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAD_EntHasArea(c.entity), c.area) << c.name;
    // Null is a permitted argument and counts as having no area.
    EXPECT_FALSE(CAD_EntHasArea(nullptr));
}

TEST_F(PropSheetTest, TheGeneralPageShowsTheFillGroupOnlyWhenAnEntityEnclosesAnArea)
{
    KtDbEntity* line = AddLine(0);
    Select({line});
    {
        KtEntityPropSheet sheet(*m_dwg);
        EXPECT_EQ(sheet.GeneralTemplate(), kDlgEntityGeneral);
    }
    // One entity with an area is enough to bring in the fill group, even though the line beside it
    // has none. The first sheet had to go out of scope before this one could open.
    Select({line, AddCircle()});
    KtEntityPropSheet sheet(*m_dwg);
    EXPECT_EQ(sheet.GeneralTemplate(), kDlgEntityGeneralArea);
}

// ---- Merging the selected entities' values --------------------------------------------

TEST_F(PropSheetTest, TwoLinesOfDifferentColoursLeaveTheColourEmptyAndUntouchedKeepBoth)
{
    // Colours 3 and 5 differ while both widths are 2, so one sheet shows both outcomes of a merge:
    // an empty row and a row with the common value.
    KtDbEntity* a = AddLine(0);
    KtDbEntity* b = AddLine(1);
    a->SetPenColor(3);
    b->SetPenColor(5);
    a->SetPenWidth(2);
    b->SetPenWidth(2);
    Select({a, b});
    KtEntityPropSheet sheet(*m_dwg);
    EXPECT_TRUE(sheet.Row(kPropRowPenColor).Differs());
    EXPECT_EQ(sheet.Row(kPropRowPenColor).row, kNoValue);
    EXPECT_FALSE(sheet.Row(kPropRowPenWidth).Differs());
    EXPECT_EQ(sheet.Row(kPropRowPenWidth).row, 2);
    // Width is the only row touched. Apply must write 4 to both lines and still leave 3 and 5
    // alone, although the merged colour row holds kNoValue; writing that row back would destroy
    // both colours.
    ASSERT_TRUE(sheet.ChooseRow(kPropRowPenWidth, 4));
    EXPECT_EQ(sheet.Apply(), 2);
    EXPECT_EQ(ColourOf(a), 3);
    EXPECT_EQ(ColourOf(b), 5);
    int32_t width = 0;
    m_dwg->EntityHost()->GetActuals(a->Pen(), nullptr, &width, nullptr);
    EXPECT_EQ(width, 4);
}

TEST_F(PropSheetTest, FillValuesMergeByMethodAndDifferencesMarkTheirRows)
{
    // Each case gives the method and index of two circles and the rows that must be marked as
    // differing; rows not listed must agree.
    struct Case {
        const char* name;
        int methodA, indexA, methodB, indexB;
        std::vector<int> differing;
    };
    const Case cases[] = {
        {"same solid", 1, 4, 1, 4, {}},
        {"two solids", 1, 4, 1, 6, {kPropRowSolid}},
        // The first entity's hatch scale 1 and gradient type -1 stand until a
        // hatch or gradient brings its own.
        {"solid and hatch", 1, 4, 2, 3, {kPropRowFillMethod, kPropRowSolid, kPropRowHatch, kPropRowHatchScale}},
        {"solid and gradient", 1, 4, 6, 4, {kPropRowFillMethod, kPropRowSolid, kPropRowGradient, kPropRowGradientType}},
        {"two hatches", 2, 3, 2, 5, {kPropRowHatch}},
    };
    // New circles are made on each pass and selected alone, and the sheet closes at the end of the
    // pass, so no case sees the fills of an earlier one.
    for (const Case& c : cases) {
        KtDbEntity* a = AddCircle();
        KtDbEntity* b = AddCircle();
        SetFill(a, c.methodA, c.indexA);
        SetFill(b, c.methodB, c.indexB);
        Select({a, b});
        KtEntityPropSheet sheet(*m_dwg);
        // Walks all rows from the fill method to the gradient type, which relies on their
        // constants being consecutive. For two hatches, 2/3 and 2/5, the method agrees and only
        // the hatch row may differ; a stray mark on the scale or angle row would fail too.
        for (int row = kPropRowFillMethod; row <= kPropRowGradientType; ++row) {
            const bool expected = std::find(c.differing.begin(), c.differing.end(), row) != c.differing.end();
            EXPECT_EQ(sheet.Row(row).Differs(), expected) << c.name << ", row " << row;
        }
    }
}

// ---- Applying ----------------------------------------------------------------------------

TEST_F(PropSheetTest, ALineAndACircleBothTakeTheColourOnlyTheCircleTheFillAndOneUndoRestoresAll)
{
    KtDbEntity* line = AddLine(0);
    KtDbEntity* circle = AddCircle();
    const int lineColour = ColourOf(line), circleColour = ColourOf(circle);
    const KtProperty lineBefore = line->Property(), circleBefore = circle->Property();
    // Colour 6 must be new to both entities, otherwise the checks after Apply would pass without
    // anything having been written.
    ASSERT_NE(lineColour, 6);
    ASSERT_NE(circleColour, 6);
    Select({line, circle});
    KtEntityPropSheet sheet(*m_dwg);
    ASSERT_TRUE(sheet.ChooseRow(kPropRowPenColor, 6));
    ASSERT_TRUE(sheet.ChooseRow(kPropRowFillMethod, 2));
    ASSERT_TRUE(sheet.ChooseRow(kPropRowHatch, 3));
    // The count is of entities, not of rows or fills: the line counts for its colour although the
    // hatch passes it by.
    ASSERT_EQ(sheet.Apply(), 2);
    EXPECT_EQ(ColourOf(line), 6);
    EXPECT_EQ(ColourOf(circle), 6);
    EXPECT_EQ(circle->Property().PatternMethod(), 2);
    EXPECT_EQ(circle->Property().PatternIndex(), 3);
    EXPECT_EQ(line->Property().PatternMethod(), lineBefore.PatternMethod());
    ASSERT_EQ(m_dwg->UndoNames().size(), 1u);
    // A single Undo has to bring back the pens of both entities and the circle's fill. Comparing
    // whole properties also catches a fill value that the test never chose.
    m_dwg->Undo(true);
    EXPECT_EQ(ColourOf(line), lineColour);
    EXPECT_EQ(ColourOf(circle), circleColour);
    EXPECT_TRUE(circle->Property() == circleBefore);
    EXPECT_TRUE(line->Property() == lineBefore);
}

TEST_F(PropSheetTest, FillRowsSwitchTheMethodAsChosenOrAsTheOneChangedCombo)
{
    // A case lists what the user picks and the fill that should result. Two markers share
    // wantIndex: kNoValue stands for the first row of the hatch table, and -1 for the index the
    // circle started with.
    struct Case {
        const char* name;
        int method;  // chosen in the Mode list, or kNoValue
        int solid, hatch, gradient;  // chosen in their lists, or kNoValue
        int wantMethod, wantIndex;   // wantIndex kNoValue: the hatch table's first row
    };
    // With no mode chosen, a single changed list switches the method: hatch 4 alone turns the
    // solid fill into 2/4. Two changed lists are ambiguous, so solid 7 with hatch 5 leaves 1 and
    // the old index; adding mode 2 settles it as 2/5. Out-of-range picks are raised to the lowest
    // usable row: solid -1 to 0, hatch 0 to 1.
    const Case cases[] = {
        {"only the hatch combo", kNoValue, kNoValue, 4, kNoValue, 2, 4},
        {"hatch mode and hatch combo", 2, kNoValue, 5, kNoValue, 2, 5},
        {"hatch mode alone, value outside the hatch rows", 2, kNoValue, kNoValue, kNoValue, 2, kNoValue},
        {"only the gradient combo", kNoValue, kNoValue, kNoValue, 9, 6, 9},
        {"solid and hatch combos, hatch mode", 2, 7, 5, kNoValue, 2, 5},
        {"solid and hatch combos, no mode: neither switches", kNoValue, 7, 5, kNoValue, 1, -1},
        {"solid combo at By-Layer becomes row 0", kNoValue, -1, kNoValue, kNoValue, 1, 0},
        {"hatch combo below 1 becomes 1", kNoValue, kNoValue, 0, kNoValue, 2, 1},
    };
    for (const Case& c : cases) {
        // Every case starts from its own circle, so a method switched by one case cannot be the
        // starting point of the next.
        KtDbEntity* circle = AddCircle();
        // A solid fill whose value lies beyond the hatch table's rows.
        const int outside = PastLastRow(10) + 3;
        // The index lies three rows past the end of the hatch table. Choosing hatch mode alone
        // therefore cannot carry it over and has to fall back to the table's first row.
        SetFill(circle, 1, outside);
        Select({circle});
        KtEntityPropSheet sheet(*m_dwg);
        if (c.method != kNoValue) {
            ASSERT_TRUE(sheet.ChooseRow(kPropRowFillMethod, c.method)) << c.name;
        }
        if (c.solid != kNoValue) {
            ASSERT_TRUE(sheet.ChooseRow(kPropRowSolid, c.solid)) << c.name;
        }
        if (c.hatch != kNoValue) {
            ASSERT_TRUE(sheet.ChooseRow(kPropRowHatch, c.hatch)) << c.name;
        }
        if (c.gradient != kNoValue) {
            ASSERT_TRUE(sheet.ChooseRow(kPropRowGradient, c.gradient)) << c.name;
        }
        sheet.Apply();
        // Translates the markers of the case into a row: kNoValue becomes the first hatch row, -1
        // the untouched starting index, and any other number stands for itself.
        const int wantIndex = c.wantIndex == kNoValue ? FirstRow(10) : c.wantIndex == -1 ? outside : c.wantIndex;
        EXPECT_EQ(circle->Property().PatternMethod(), c.wantMethod) << c.name;
        EXPECT_EQ(circle->Property().PatternIndex(), wantIndex) << c.name;
    }
}

TEST_F(PropSheetTest, HatchScaleAndAngleGoToHatchedEntitiesAndGradientTypeToGradients)
{
    KtDbEntity* hatched = AddCircle();
    KtDbEntity* gradient = AddCircle();
    SetFill(hatched, 2, 3);
    SetFill(gradient, 6, 2);
    // Remembered because the typed scale of 2.5 must not reach the gradient circle, even though it
    // is selected and does enclose an area.
    const double gradientScale = gradient->Property().HatchScale();
    Select({hatched, gradient});
    KtEntityPropSheet sheet(*m_dwg);
    ASSERT_TRUE(sheet.EnterNumber(kPropRowHatchScale, "2.5"));
    ASSERT_TRUE(sheet.EnterNumber(kPropRowHatchAngle, "0.5"));
    ASSERT_TRUE(sheet.ChooseRow(kPropRowGradientType, 4));
    sheet.Apply();
    EXPECT_DOUBLE_EQ(hatched->Property().HatchScale(), 2.5);
    // Only checked for being non-zero, so the test does not depend on the unit in which 0.5 is
    // read.
    EXPECT_GT(std::fabs(double(hatched->Property().HatchAngle())), 0.0);
    EXPECT_DOUBLE_EQ(gradient->Property().HatchScale(), gradientScale);
    EXPECT_EQ(gradient->Property().GradientType(), 4);
    EXPECT_NE(hatched->Property().GradientType(), 4);
}

TEST_F(PropSheetTest, TheModeListOffersNoTextureAndATexturedEntityKeepsItUnlessTheModeChanges)
{
    // Method 3, the texture, is absent from the list, so an entity can have it already but a user
    // cannot pick it here.
    const std::vector<int32_t> modes = KtEntityPropSheet::ModeListRows();
    EXPECT_EQ(modes, (std::vector<int32_t>{0, 1, 2, 4, 5, 6}));
    KtDbEntity* textured = AddCircle();
    KtDbEntity* solid = AddCircle();
    SetFill(textured, 3, 7);
    SetFill(solid, 1, 2);
    Select({textured, solid});
    {
        KtEntityPropSheet sheet(*m_dwg);
        // A refused choice must also leave the row unmarked; a changed mode row would make Apply
        // switch the method of both circles.
        EXPECT_FALSE(sheet.ChooseRow(kPropRowFillMethod, 3));
        EXPECT_FALSE(sheet.Row(kPropRowFillMethod).Changed());
        // Picking a solid row reaches the solid circle, which goes from 2 to 9. The textured one
        // keeps 3/7: a changed solid list alone does not pull it out of its method, unlike the
        // plain fills in the test above.
        ASSERT_TRUE(sheet.ChooseRow(kPropRowSolid, 9));
        sheet.Apply();
    }
    EXPECT_EQ(textured->Property().PatternMethod(), 3);
    EXPECT_EQ(textured->Property().PatternIndex(), 7);
    EXPECT_EQ(solid->Property().PatternIndex(), 9);
    KtEntityPropSheet sheet(*m_dwg);
    // An explicit mode does replace the texture, which shows that the earlier protection came from
    // the mode row being untouched.
    ASSERT_TRUE(sheet.ChooseRow(kPropRowFillMethod, 1));
    sheet.Apply();
    EXPECT_EQ(textured->Property().PatternMethod(), 1);
}

TEST_F(PropSheetTest, TheWidthListShowsByLayerAndRowZeroThenRowsFiveToTwentySevenThenOneToFour)
{
    // Builds the expected order by hand: -1 and 0 first, then 5 to 27, and rows 1 to 4 at the end.
    std::vector<int32_t> full = {-1, 0};
    for (int r = 5; r <= 27; ++r)
        full.push_back(r);
    for (int r = 1; r <= 4; ++r)
        full.push_back(r);
    // The arguments are the first row and the number of rows, so -2 and 30 cover rows -2 to 27.
    // Row -2 exists in that range but is not offered.
    EXPECT_EQ(KtEntityPropSheet::WidthListOrder(-2, 30), full);
    // A table without By-Layer, and a short one.
    EXPECT_EQ(KtEntityPropSheet::WidthListOrder(0, 7), (std::vector<int32_t>{0, 5, 6, 1, 2, 3, 4}));
    // An empty table must give an empty list, not the fixed leading rows.
    EXPECT_TRUE(KtEntityPropSheet::WidthListOrder(0, 0).empty());
}

// ---- Pages -------------------------------------------------------------------------------

TEST_F(PropSheetTest, TwoLinesGiveOneLinePageAndALineAndACircleTwoPages)
{
    // Pages follow the kinds in the selection, not the entities: two lines share one page.
    Select({AddLine(0), AddLine(1)});
    {
        KtEntityPropSheet sheet(*m_dwg);
        EXPECT_EQ(sheet.Pages().size(), 1u);
    }
    // The lines are separated by a circle on purpose, so grouping only neighbouring entities would
    // give three pages instead of two.
    Select({AddLine(2), AddCircle(), AddLine(3)});
    KtEntityPropSheet sheet(*m_dwg);
    EXPECT_EQ(sheet.Pages().size(), 2u);
}

TEST_F(PropSheetTest, AnEntityPageNeverOpenedAppliesNothingAndAnOpenedOneApplies)
{
    // Both passes change the row in the same way and differ only in the call to OpenPage, so that
    // call alone decides whether Apply writes the page.
    for (bool open : {false, true}) {
        KtDbEntity* line = AddLine(open ? 4 : 3);
        Select({line});
        KtEntityPropSheet sheet(*m_dwg);
        ASSERT_EQ(sheet.Pages().size(), 1u);
        // Row 0 of the line's page is the x of the start point. The test writes its value directly
        // and sets the changed mark itself, without going through a control; the null check guards
        // the cast to double.
        EDITDLGDATA& first = sheet.Pages()[0].rows[0];
        ASSERT_NE(first.value, nullptr);
        *static_cast<double*>(first.value) = 77;
        first.state |= KtPropSheetRow::kChanged;
        if (open)
            sheet.OpenPage(0);
        sheet.Apply();
        KtGePoint3d start = static_cast<KtDbLine*>(line)->startPoint();
        // Opened, the start moves to x = 77; never opened, it stays at 0 in spite of the changed
        // mark.
        EXPECT_EQ(start.x == 77, open) << (open ? "opened" : "never opened");
    }
}

// ---- Bad input ---------------------------------------------------------------------------

TEST_F(PropSheetTest, NumbersThatAreNoUsableScaleOrAngleAreSkippedAndTheEntityKeepsItsValue)
{
    // Covers the ways a scale can fail: no number at all, not a number, infinite, too large for a
    // double (1e309 overflows) and parsed but not positive (0 and -1).
    const char* const texts[] = {"", "abc", "nan", "inf", "-inf", "1e309", "0", "-1"};
    KtDbEntity* circle = AddCircle();
    SetFill(circle, 2, 3);
    const double scale = circle->Property().HatchScale();
    for (const char* text : texts) {
        // A new sheet for each text, so a row changed by one input could not hide behind the next.
        Select({circle});
        KtEntityPropSheet sheet(*m_dwg);
        EXPECT_FALSE(sheet.EnterNumber(kPropRowHatchScale, text)) << text;
        EXPECT_FALSE(sheet.EnterNumber(kPropRowStyleScale, text)) << text;
        EXPECT_FALSE(sheet.Row(kPropRowHatchScale).Changed()) << text;
        sheet.Apply();
        EXPECT_DOUBLE_EQ(circle->Property().HatchScale(), scale) << text;
    }
    // Angles get a shorter list, because zero is a usable angle though not a usable scale.
    for (const char* text : {"inf", "-inf", "abc"}) {
        Select({circle});
        KtEntityPropSheet sheet(*m_dwg);
        EXPECT_FALSE(sheet.EnterNumber(kPropRowHatchAngle, text)) << text;
    }
    Select({circle});
    KtEntityPropSheet sheet(*m_dwg);
    // Near the top of the double range but still finite, so it must be accepted; the limit is
    // overflow, not size.
    EXPECT_TRUE(sheet.EnterNumber(kPropRowHatchScale, "1e308"));
    EXPECT_TRUE(sheet.EnterNumber(kPropRowHatchAngle, "0"));
}

TEST_F(PropSheetTest, ASecondSheetWhileOneIsOpenIsRefusedAndAppliesNothing)
{
    KtDbEntity* line = AddLine(0);
    const int colour = ColourOf(line);
    Select({line});
    KtEntityPropSheet first(*m_dwg);
    ASSERT_TRUE(first.IsOpen());
    // The second sheet can be constructed but does not open, and its calls are harmless: choices
    // return false and Apply reports 0 entities. The command itself answers kEntityPropNoMemory in
    // this state.
    KtEntityPropSheet second(*m_dwg);
    EXPECT_FALSE(second.IsOpen());
    // One above the present colour, so a write that slipped through would show in the final check.
    EXPECT_FALSE(second.ChooseRow(kPropRowPenColor, colour + 1));
    EXPECT_EQ(second.Apply(), 0);
    EXPECT_EQ(CAD_DlgEntityProperties(m_dwg.get()), kEntityPropNoMemory);
    EXPECT_EQ(ColourOf(line), colour);
}

TEST_F(PropSheetTest, AnEntityDeletedWhileTheSheetIsOpenIsSkipped)
{
    KtDbEntity* kept = AddLine(0);
    KtDbEntity* gone = AddLine(1);
    Select({kept, gone});
    KtEntityPropSheet sheet(*m_dwg);
    // The selection is narrowed before the deletion, so it does not hold a deleted entity. The
    // sheet was built with both lines and has to find out for itself that one is gone.
    KtDwgGetSets(m_dwg.get())->MakeEntityListCurrent({kept});
    gone->Delete(KtDbEntity::kAddNoUndo);
    ASSERT_TRUE(sheet.ChooseRow(kPropRowPenColor, 6));
    // Only the surviving line is counted. The test does not touch the deleted entity again after
    // this point.
    EXPECT_EQ(sheet.Apply(), 1);
    EXPECT_EQ(ColourOf(kept), 6);
}

TEST_F(PropSheetTest, ManySelectedEntitiesOfEightKindsAllTakeTheColourInOneUndoStep)
{
    // Eight entities per pass and 1250 passes make 10000, a mix of shapes with and without an
    // area, to show that the single undo step does not depend on the size of the selection.
    std::vector<KtDbEntity*> all;
    constexpr int kEach = 1250;
    for (int i = 0; i < kEach; ++i) {
        all.push_back(AddLine(i));
        all.push_back(AddCircle());
        all.push_back(AddPoly(true));
        all.push_back(AddPoly(false));
        all.push_back(AddText());
        all.push_back(AddEllipse(2 * M_PI));
        all.push_back(AddEllipse(1.0));
        all.push_back(Add(new KtDbLine(KtGePoint3d(0, 0, i), KtGePoint3d(1, 1, i))));
    }
    Select(all);
    KtEntityPropSheet sheet(*m_dwg);
    ASSERT_TRUE(sheet.ChooseRow(kPropRowPenColor, 6));
    ASSERT_TRUE(sheet.ChooseRow(kPropRowFillMethod, 1));
    // Every entity takes the colour, so the count is all 10000 even though the fill mode reaches
    // only some of them.
    EXPECT_EQ(sheet.Apply(), int(all.size()));
    int areas = 0;
    for (KtDbEntity* e : all) {
        EXPECT_EQ(ColourOf(e), 6);
        if (CAD_EntHasArea(e)) {
            ++areas;
            EXPECT_EQ(e->Property().PatternMethod(), 1);
        }
    }
    // In each pass the circle, the closed polygon and the full ellipse enclose an area, so 3 *
    // 1250 = 3750 entities must have become solid. This also keeps the loop above from passing
    // with no areas found.
    EXPECT_EQ(areas, 3 * kEach);
    EXPECT_EQ(m_dwg->UndoNames().size(), 1u);
}

} // namespace

namespace {

// The sheet as a user leaves it: OK after choosing colour 6, or Cancel.
bool g_okay = true;
// Takes the place of the sheet's window: the command hands it the open sheet, and the result tells
// whether to apply. The runner is passed as a plain function, so the answer comes from g_okay. The
// colour is chosen in both cases, which means Cancel has a real change to discard.
bool ChooseColourSix(KtEntityPropSheet& sheet)
{
    sheet.ChooseRow(kPropRowPenColor, 6);
    return g_okay;
}

TEST_F(PropSheetTest, OkAppliesWhatTheSheetShowedAndCancelLeavesEverythingWithoutAnUndoStep)
{
    KtDbEntity* line = AddLine(0);
    const int colour = ColourOf(line);
    ASSERT_NE(colour, 6);
    Select({line});
    // The previous runner is kept and put back at the end, because the setting is global and would
    // otherwise reach later tests.
    const KtEntityPropSheetRunner before = KtSetEntityPropSheetRunner(&ChooseColourSix);
    g_okay = false;
    // Cancel also answers kEntityPropDone, so the return value does not tell it from OK; the
    // colour and the undo list do.
    EXPECT_EQ(CAD_DlgEntityProperties(m_dwg.get()), kEntityPropDone);
    EXPECT_EQ(ColourOf(line), colour);
    EXPECT_TRUE(m_dwg->UndoNames().empty());
    // The command must have closed its sheet after Cancel, or the second call below would be
    // refused.
    EXPECT_FALSE(KtEntityPropSheet::AnyOpen());
    g_okay = true;
    EXPECT_EQ(CAD_DlgEntityProperties(m_dwg.get()), kEntityPropDone);
    EXPECT_EQ(ColourOf(line), 6);
    EXPECT_EQ(m_dwg->UndoNames().size(), 1u);
    KtSetEntityPropSheetRunner(before);
}

} // namespace

// ---- The entity pages' controls ----------------------------------------------------------

namespace {

// The sheet's page whose rows are the entity's.
int PageOf(const KtEntityPropSheet& sheet, KtDbEntity* entity)
{
    // Matches by the address of the row array, not its contents: a page uses the very array its
    // entity returns from EditDlgDataPtr. The result is -1 if no page does.
    for (size_t i = 0; i < sheet.Pages().size(); ++i)
        if (sheet.Pages()[i].rows == entity->EditDlgDataPtr())
            return int(i);
    return -1;
}

// Finds the entity's page first and then the control on it; null if either is missing. Callers
// that dereference the result rely on a control they know the page has.
EDITDLGDATA* RowOf(KtEntityPropSheet& sheet, KtDbEntity* entity, int control)
{
    const int page = PageOf(sheet, entity);
    return page < 0 ? nullptr : sheet.PageRow(size_t(page), control);
}

// The value pointer is untyped, so the bytes are copied into an int instead of being read through
// a cast.
int32_t IntOf(const EDITDLGDATA& row)
{
    int32_t value = 0;
    std::memcpy(&value, row.value, sizeof value);
    return value;
}

TEST_F(PropSheetTest, EntityRowsShowTheirItemTheirNumberOrTextOrTheirCheckAndNothingWhereTheyDiffer)
{
    // The fourth number of a row is its state: 0x2 for differing values, 0x20 for a free-text list
    // and 0x80 for a disabled field, so 0x22 is a free-text list that must show nothing. The sixth
    // is the buffer size: "abc" with size 3 shows "ab", one byte being left for the terminator. In
    // the expected view the last number is the check, with 2 for boxes that differ.
    int32_t item = 3, zero = 0, one = 1;
    double length = 2.5;
    char name[16] = "Oak", text[4] = "abc";
    struct Case {
        const char* what;
        EDITDLGDATA row;
        KtEntityRowView view;
    } cases[] = {
        {"a list's item", {1, 4, 7, 0, &item, 4, 0}, {false, true, 3, "", 0}},
        {"a sorted list's item", {1, 23, 7, 0, &item, 4, 0}, {false, true, 3, "", 0}},
        {"a list whose items differ", {1, 4, 7, 0x2, &item, 4, 0}, {false, false, 0, "", 0}},
        {"a free-text list", {1, 4, 31, 0x20, name, sizeof name, 0}, {false, false, 0, "Oak", 0}},
        {"a free-text list whose texts differ", {1, 4, 31, 0x22, name, sizeof name, 0}, {false, false, 0, "", 0}},
        {"a length", {1, 17, 0, 0, &length, 8, 0x04020103}, {false, false, 0, "2.5\"", 0}},
        {"lengths that differ", {1, 17, 0, 0x2, &length, 8, 0x04020103}, {false, false, 0, "", 0}},
        {"a text cut to its buffer", {1, 17, 0, 0, text, 3, 0x204}, {false, false, 0, "ab", 0}},
        {"a ticked box", {1, 14, 0, 0, &one, 4, 0}, {false, false, 0, "", 1}},
        {"a clear box", {1, 14, 0, 0, &zero, 4, 0}, {false, false, 0, "", 0}},
        {"boxes that differ", {1, 14, 0, 0x2, &one, 4, 0}, {false, false, 0, "", 2}},
        {"a disabled field", {1, 17, 0, 0x80, &length, 8, 0x04020103}, {true, false, 0, "2.5\"", 0}},
    };
    for (const Case& c : cases) {
        const KtEntityRowView view = KtEntityPropSheet::ViewRow(c.row);
        EXPECT_EQ(view.disabled, c.view.disabled) << c.what;
        EXPECT_EQ(view.selects, c.view.selects) << c.what;
        // The item means something only when the view selects one, so it is not compared
        // otherwise.
        if (c.view.selects) {
            EXPECT_EQ(view.item, c.view.item) << c.what;
        }
        EXPECT_EQ(view.text, c.view.text) << c.what;
        EXPECT_EQ(view.check, c.view.check) << c.what;
    }
}

TEST_F(PropSheetTest, EntityPageControlsMarkTheirRowsChangedAndStoreWhatTheUserChose)
{
    auto* insert = new KtDbInsert();
    insert->setName("Oak");
    Add(insert);
    KtDbEntity* text = AddText();
    KtDbEntity* line = AddLine(0);
    Select({insert, text, line});
    KtEntityPropSheet sheet(*m_dwg);
    ASSERT_EQ(sheet.Pages().size(), 3u);
    // Page positions are looked up through the entities, so the test does not depend on the order
    // in which the sheet lists its kinds.
    const size_t insertPage = size_t(PageOf(sheet, insert));
    const size_t textPage = size_t(PageOf(sheet, text));
    const size_t linePage = size_t(PageOf(sheet, line));
    for (size_t page : {insertPage, textPage, linePage})
        for (int i = 0; i < sheet.Pages()[page].rowCount; ++i)
            ASSERT_FALSE(sheet.Pages()[page].rows[i].state & 0x4) << page << " row " << i << " starts unchanged";

    // Lists: the symbol name is free text, the font an item of its table.
    EXPECT_FALSE(sheet.ChooseItem(insertPage, 3463, 2)) << "a free-text list takes no item";
    EXPECT_TRUE(sheet.ChooseText(insertPage, 3463, "Birch"));
    EXPECT_STREQ(static_cast<const char*>(RowOf(sheet, insert, 3463)->value), "Birch");
    EXPECT_TRUE(RowOf(sheet, insert, 3463)->state & 0x4);
    EXPECT_TRUE(sheet.ChooseText(insertPage, 3463, std::string(100, 'x')));
    // A text of 100 characters keeps 63, which with the terminator fills a 64-byte buffer. The
    // call still succeeds: long names are shortened, not refused.
    EXPECT_EQ(std::strlen(static_cast<const char*>(RowOf(sheet, insert, 3463)->value)), 63u)
        << "cut to the buffer with its terminator";
    EXPECT_FALSE(sheet.ChooseText(textPage, 3471, "Arial")) << "a table list takes no text";
    EXPECT_TRUE(sheet.ChooseItem(textPage, 3471, 4));
    EXPECT_EQ(IntOf(*RowOf(sheet, text, 3471)), 4);
    EXPECT_TRUE(RowOf(sheet, text, 3471)->state & 0x4);

    // Check boxes: the state, an indeterminate one as unchecked.
    struct Check {
        int control, state, value;
    } const checks[] = {{3480, KtEntityRowView::kChecked, 1}, {3481, KtEntityRowView::kIndeterminate, 0},
        {3482, KtEntityRowView::kUnchecked, 0}};
    // The value is set to 7 before each call, so a stored 0 is proof of a write and not just what
    // was there already.
    for (const Check& c : checks) {
        *static_cast<int32_t*>(RowOf(sheet, text, c.control)->value) = 7;
        EXPECT_TRUE(sheet.SetCheck(textPage, c.control, c.state)) << c.control;
        EXPECT_EQ(IntOf(*RowOf(sheet, text, c.control)), c.value) << c.control;
        EXPECT_TRUE(RowOf(sheet, text, c.control)->state & 0x4) << c.control;
    }
    EXPECT_FALSE(sheet.SetCheck(textPage, 3471, 1)) << "a list is no check box";

    // Edit fields count only once their page was filled.
    EXPECT_FALSE(sheet.TypeText(linePage, 3430, "5"));
    EXPECT_FALSE(RowOf(sheet, line, 3430)->state & 0x4);
    // After the same call was refused above, InitPage is the one thing that changes, so it is what
    // lets typed text count. Text that arrives earlier must not mark the row as changed by the
    // user.
    sheet.InitPage(linePage);
    EXPECT_TRUE(sheet.TypeText(linePage, 3430, "5"));
    EXPECT_TRUE(RowOf(sheet, line, 3430)->state & 0x4);
    EXPECT_FALSE(RowOf(sheet, line, 3431)->state & 0x4) << "only the typed field";

    // Controls the page does not hold.
    EXPECT_EQ(sheet.PageRow(insertPage, 3430), nullptr);
    // Three kinds of miss: a line's control asked of the insert's page, an id that no page here
    // has, and a page index one past the end. All answer false or null and change nothing.
    EXPECT_FALSE(sheet.TypeText(insertPage, 3430, "5"));
    EXPECT_FALSE(sheet.ChooseItem(linePage, 9999, 1));
    EXPECT_EQ(sheet.PageRow(sheet.Pages().size(), 3430), nullptr);
}

TEST_F(PropSheetTest, EntityPagesAreTitledByTheirKind)
{
    auto* insert = new KtDbInsert();
    Add(insert);
    // Four kinds in a mixed order; the titles are expected in the order of selection. An insert's
    // page is titled "Symbol".
    Select({AddLine(0), insert, AddText(), AddCircle()});
    KtEntityPropSheet sheet(*m_dwg);
    std::vector<std::string> titles;
    for (const KtEntityPropPage& page : sheet.Pages())
        titles.push_back(page.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Line", "Symbol", "Text", "Circle"}));
}

TEST_F(PropSheetTest, LeavingAnEntityPageLetsAnEntityOfItsKindCheckTheRows)
{
    // The insert is selected first: the line's own rule still checks the
    // line's page.
    auto* insert = new KtDbInsert();
    Add(insert);
    KtDbEntity* line = AddLine(0);
    Select({insert, line});
    // The end point to enter and the answer of ValidatePage, where -1 means the rows are accepted.
    struct Case {
        const char* what;
        double end[3];
        int refused;
    } const cases[] = {
        {"ends apart", {4, 0, 0}, -1},
        {"the end on the start", {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        // Boxes from the pass before are dropped, so the count below is of this validation alone:
        // none when accepted, one when refused.
        m_out.Clear();
        KtEntityPropSheet sheet(*m_dwg);
        const int page = PageOf(sheet, line);
        ASSERT_GE(page, 0);
        EDITDLGDATA* rows = sheet.Pages()[size_t(page)].rows;
        // Rows 3 to 5 hold the end point's x, y and z. The line starts at the origin, so entering
        // 0, 0, 0 puts both ends on one point and is refused with 0 and one message.
        for (int i = 0; i < 3; ++i)
            *static_cast<double*>(rows[3 + i].value) = c.end[i];
        EXPECT_EQ(sheet.ValidatePage(size_t(page), nullptr), c.refused) << c.what;
        EXPECT_EQ(m_out.boxes.size(), c.refused < 0 ? 0u : 1u) << c.what;
        // The insert's page passes in both cases, so bad rows on the line's page do not spill over
        // to another page.
        EXPECT_EQ(sheet.ValidatePage(size_t(PageOf(sheet, insert)), nullptr), -1) << c.what;
    }
    // A page whose entities went meanwhile has nothing to check.
    KtEntityPropSheet sheet(*m_dwg);
    const int page = PageOf(sheet, line);
    ASSERT_GE(page, 0);
    EDITDLGDATA* rows = sheet.Pages()[size_t(page)].rows;
    // Enters the same end that was refused above, so a result of -1 after the deletion can only
    // mean that no line was left to object.
    for (int i = 0; i < 3; ++i)
        *static_cast<double*>(rows[3 + i].value) = 0;
    line->Delete(KtDbEntity::kAddNoUndo);
    EXPECT_EQ(sheet.ValidatePage(size_t(page), nullptr), -1);
}

} // namespace
