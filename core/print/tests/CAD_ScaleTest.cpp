// Drawing scales: splits and names against hand-worked lengths, the place of
// a scale in the combined list, adding custom scales, changing a drawing's
// scale with one undo step that gives everything back, the automatic fit and
// scale, and the look-up by name.
#include "core/print/CAD_Scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbText.h"
#include "core/print/KtPrintInstall.h"
#include "core/print/KtPrinter.h"
#include "core/print/KtPrinterDevice.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/tables/KtCustomScales.h"
#include "core/tables/KtTblUnits.h"
#include "core/tables/KtVar.h"
#include "core/views/KtViewsSources.h"
#include "core/views/KtViewsState.h"
#include "platform/PfSettings.h"

namespace {

// An in-memory list box for CAD_AddCustomScale. It keeps the names in display order and the last
// selected position, so a test can check both the insertion point and the selection. FindExact
// compares case and all, and gives -1 when the name is absent.
struct Names : KtScaleListBox {
    std::vector<std::string> names;
    int selected = -1;
    int FindExact(const std::string& name) const override
    {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return int(i);
        return -1;
    }
    int Count() const override { return int(names.size()); }
    // position must lie between 0 and Count(); Count() itself appends.
    void Insert(int position, const std::string& name) override { names.insert(names.begin() + position, name); }
    void Select(int position) override { selected = position; }
};

// Each test gets its own drawing in inches, made the active one. Tests change its variables
// through Var(), and the functions under test see those changes either through the drawing passed
// to them or through the active drawing.
class CAD_ScaleTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        m_dwg = NewDrawing();
        // Scale_ToName takes no drawing, yet its text follows the length unit. The drawing must
        // therefore be the active one before a test sets Var().UnitLinearType and asks for a name.
        KtTblDrawing::SetActive(m_dwg.get());
        Var().UnitLinearType = 0; // inches
    }
    void TearDown() override
    {
        // The active pointer is cleared before the drawing is destroyed, so it never points at a
        // dead object.
        KtTblDrawing::SetActive(nullptr);
        m_dwg.reset();
        KtDwgFileFixture::TearDown();
    }
    KtVar& Var() { return m_dwg->Variables(); }
    // Writes one custom scale straight into the settings under the given subkey. It does not touch
    // the count kept in m_tables, so a test that depends on the count sets it with
    // SetCustomScales.
    static void AddCustom(const std::string& subkey, const std::string& name, const char* factor)
    {
        const std::string key = KtRegKeyPath(kRegCurrentUser, {"Scales", "Custom", subkey});
        ASSERT_TRUE(KtRegSettings().SetString(key, "Name", name));
        if (factor) {
            ASSERT_TRUE(KtRegSettings().SetString(key, "Factor", factor));
        }
    }
    KtDbMarker* AddMarker(double size)
    {
        auto* marker = new KtDbMarker();
        marker->setSize(KtGeSize2d(size, size));
        marker->AddToDwg(m_dwg->EntityHost(), m_dwg->GetListMain(), 0);
        return marker;
    }
    // The text holds a single run, which is why the tests read its size from fragments()[0].
    KtDbText* AddText(double height)
    {
        auto* text = new KtDbText();
        KtTextFragment run;
        run.SetHeight(height);
        text->SetTextString("Patio", run);
        text->AddToDwg(m_dwg->EntityHost(), m_dwg->GetListMain(), 0);
        return text;
    }

    std::unique_ptr<KtDwg> m_dwg;
};

// Lengths are expected in inches whatever the unit is. Below full size the paper side is one unit
// and the world side is that unit divided by the factor: in feet, 12 and 12 * 48 = 576. Above full
// size the world side stays at one unit and the paper side grows, so factor 4 gives 4 and 1.
TEST_F(CAD_ScaleTest, SplitsIntoPaperAndWorldInTheLengthUnit)
{
    const struct {
        int unit;
        double factor;
        double paper;
        double world;
    } cases[] = {
        {0, 1, 1, 1},
        {0, 1.0 / 48, 1, 48},
        {0, 4, 4, 1},
        {0, 0, 1, 1},       // at or below 1e-12: full size
        {0, 1e-13, 1, 1},
        {0, -2, 1, 1},
        {1, 1.0 / 48, 12, 576},  // feet: one foot of paper for 48 feet
        {5, 0.01, 1 / 25.4, 100 / 25.4}, // millimetres: 1 mm for 100 mm
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " " << c.factor);
        Var().UnitLinearType = c.unit;
        // Both start at -1, a value no case expects, so an output left unwritten fails the check.
        double paper = -1;
        double world = -1;
        EXPECT_EQ(CAD_ScaleSplit(*m_dwg, c.factor, &paper, &world), 1);
        // The tolerance is relative, because the expected lengths run from about 0.04 to 576.
        EXPECT_NEAR(paper, c.paper, 1e-12 * c.paper);
        EXPECT_NEAR(world, c.world, 1e-12 * c.world);
    }
    double paper = -1;
    double world = -1;
    // NaN compares false with every limit, so it needs a case of its own: it is refused with 0,
    // while zero and negative factors are accepted as full size.
    EXPECT_EQ(CAD_ScaleSplit(*m_dwg, std::nan(""), &paper, &world), 0);
}

TEST_F(CAD_ScaleTest, NamesAStandardScaleByItsRowElseByItsLengths)
{
    // A quarter inch of paper for 12 inches is 0.25 / 12 = 1/48.
    EXPECT_EQ(Scale_ToName(1.0 / 48), "1/4\" = 1'");
    EXPECT_EQ(Scale_ToName(0.01), "1:100");
    EXPECT_EQ(Scale_ToName(0), "1 = 1");
    // 1e-7 is far above the 1e-12 limit of the split, but it is already named as full size.
    EXPECT_EQ(Scale_ToName(1e-7), "1 = 1");
    // 1/49 is no standard row: one inch of paper for 49; 3 is none either.
    EXPECT_EQ(Scale_ToName(1.0 / 49), "1\" = 49\"");
    EXPECT_EQ(Scale_ToName(3), "3\" = 1\"");
    Var().UnitLinearType = 1; // feet: a foot for 49 feet
    EXPECT_EQ(Scale_ToName(1.0 / 49), "1' = 49'");
}

TEST_F(CAD_ScaleTest, FindsCustomScalesFirstThenStandardRowsAfterThem)
{
    // A gap at "1": the scale kept under "2" is still found.
    AddCustom("0", "Site", "0.005");
    AddCustom("2", "Detail", "0.1");
    // The count decides where the standard rows begin in the combined list, so it has to match the
    // two scales just stored.
    m_tables->SetCustomScales(2);
    // Combined indices start at 1, which leaves 0 free to mean "not found".
    EXPECT_EQ(CAD_FindCustomScale(0.005), 1);
    EXPECT_EQ(CAD_FindCustomScale(0.1), 2);
    // 1/4" = 1' is standard row 8: combined index 8 + 2.
    ASSERT_EQ(StandardScales[8].factor, 1.0 / 48);
    EXPECT_EQ(CAD_FindCustomScale(1.0 / 48), 10);
    // A difference of 1e-13 still matches the row, while 1/47, about 4e-4 away, does not.
    EXPECT_EQ(CAD_FindCustomScale(1.0 / 48 + 1e-13), 10);
    EXPECT_EQ(CAD_FindCustomScale(1.0 / 47), 0);
    EXPECT_EQ(CAD_FindCustomScale(0), 0); // row 0 "Custom Scale" is no scale
}

TEST_F(CAD_ScaleTest, AddingStoresNameAndFactorAndSelectsItAfterTheCustomScales)
{
    // One custom scale stands for "Old" at the head of the list, so a new name belongs at position
    // 1, before the first standard row.
    m_tables->SetCustomScales(1);
    Names list;
    list.names = {"Old", "1/4\" = 1'", "1:100"};
    ASSERT_EQ(CAD_AddCustomScale(&list, "Bed", 0.0125), 1);
    EXPECT_EQ(list.names, (std::vector<std::string>{"Old", "Bed", "1/4\" = 1'", "1:100"}));
    EXPECT_EQ(list.selected, 1);
    // Stored as the list reads it back.
    KtScaleRecord r;
    Scale_FromName(&r, nullptr, "Bed");
    EXPECT_EQ(r.factor, 0.0125);
    EXPECT_EQ(r.kind, 1);
    // A name the list shows is only selected.
    ASSERT_EQ(CAD_AddCustomScale(&list, "1:100", 0.0125), 1);
    EXPECT_EQ(list.names.size(), 4u);
    EXPECT_EQ(list.selected, 3);

    // The count goes from 1 to 2 here, which shows that CAD_AddCustomScale left it alone: the
    // caller must adjust it after adding. Going below zero stops at 0, as 2 - 5 does.
    CAD_AdjustCustomScaleCount(+1);
    EXPECT_EQ(m_tables->CustomScales(), 2);
    CAD_AdjustCustomScaleCount(-5);
    EXPECT_EQ(m_tables->CustomScales(), 0);
}

TEST_F(CAD_ScaleTest, AFullListTakesNoFurtherScale)
{
    {
        // The inner block ends the batch before the list is used, so the call below meets stored
        // entries and not pending ones.
        PfSettings::Batch batch(KtRegSettings());
        for (int i = 0; i < KtCustomScales::kCapacity; ++i)
            AddCustom(std::to_string(i), "S" + std::to_string(i), "0.5");
        ASSERT_TRUE(batch.Commit());
    }
    Names list;
    // With every slot taken the call returns 0 and leaves the list box untouched.
    EXPECT_EQ(CAD_AddCustomScale(&list, "One more", 0.25), 0);
    EXPECT_TRUE(list.names.empty());
}

TEST_F(CAD_ScaleTest, TheSameScaleChangesNothingAndOpensNoStep)
{
    Var().DrawingScale = 1.0 / 48;
    AddMarker(2);
    // The named step gives UndoName something to report; a step opened by the command would
    // replace "Before".
    m_dwg->UndoOpen("Before");
    const int steps = m_dwg->UndoIsValid();
    EXPECT_EQ(CAD_CmdScaleData(m_dwg.get(), 1.0 / 48 + 1e-13, 1, 0), 0);
    EXPECT_EQ(m_dwg->UndoIsValid(), steps);
    EXPECT_EQ(m_dwg->UndoName(), "Before");
    // Compared exactly: the nearly equal new value must not be stored in place of the old one.
    EXPECT_EQ(Var().DrawingScale, 1.0 / 48);
}

TEST_F(CAD_ScaleTest, WithoutMarkersOrTextsOnlyTheVariablesChange)
{
    Var().DrawingScale = 1.0 / 48;
    Var().SheetOrigin = KtGePoint2d(10, -4);
    Var().TextHeight = 0.25;
    // A line is neither marker nor text, so its presence must not make the command open an undo
    // step.
    auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(96, 0, 0));
    line->AddToDwg(m_dwg->EntityHost(), m_dwg->GetListMain(), 0);
    m_dwg->UndoOpen("Before");
    EXPECT_EQ(CAD_CmdScaleData(m_dwg.get(), 1.0 / 96, 1, 0), 1);
    EXPECT_EQ(Var().DrawingScale, 1.0 / 96);
    // r = (1/48) / (1/96) = 2.
    EXPECT_DOUBLE_EQ(Var().SheetOrigin.x, 20);
    EXPECT_DOUBLE_EQ(Var().SheetOrigin.y, -8);
    EXPECT_DOUBLE_EQ(Var().TextHeight, 0.5);
    EXPECT_EQ(m_dwg->UndoName(), "Before"); // no "Change Scale" step
    EXPECT_EQ(m_dwg->UndoIsValid(), 0);
}

TEST_F(CAD_ScaleTest, WithoutApplyTheDataStays)
{
    Var().DrawingScale = 1.0 / 48;
    Var().TextHeight = 0.25;
    KtDbText* text = AddText(3);
    // With the third argument 0 only DrawingScale changes; the text height variable and the
    // entities keep their values.
    EXPECT_EQ(CAD_CmdScaleData(m_dwg.get(), 1.0 / 24, 0, 0), 1);
    EXPECT_EQ(Var().DrawingScale, 1.0 / 24);
    EXPECT_DOUBLE_EQ(Var().TextHeight, 0.25);
    EXPECT_DOUBLE_EQ(text->fragments()[0].Height(), 3);
    // Variables only: the variables follow (r = (1/24) / (1/48) = 2), the
    // entities do not.
    EXPECT_EQ(CAD_CmdScaleData(m_dwg.get(), 1.0 / 48, 1, 1), 1);
    EXPECT_DOUBLE_EQ(Var().TextHeight, 0.5);
    EXPECT_DOUBLE_EQ(text->fragments()[0].Height(), 3);
}

// The ratio r is the old scale over the new, (1/48) / (1/192) = 4. Sizes grow by r, so they come
// out the same on paper: a text 6 high at 1/48 and one 24 high at 1/192 both measure 0.125.
TEST_F(CAD_ScaleTest, UndoOfAChangeOfScaleGivesBackScaleOriginVariablesAndSizes)
{
    Var().DrawingScale = 1.0 / 48;
    Var().SheetOrigin = KtGePoint2d(6, 3);
    Var().TextHeight = 0.25;
    KtDbMarker* marker = AddMarker(2);
    KtDbText* text = AddText(6);
    m_dwg->UndoOpen("Draw");
    ASSERT_EQ(CAD_CmdScaleData(m_dwg.get(), 1.0 / 192, 1, 0), 1);
    // r = 4.
    EXPECT_EQ(m_dwg->UndoName(), "Change Scale");
    EXPECT_DOUBLE_EQ(marker->size().width, 8);
    EXPECT_DOUBLE_EQ(marker->size().height, 8);
    EXPECT_DOUBLE_EQ(text->fragments()[0].Height(), 24);
    EXPECT_DOUBLE_EQ(Var().SheetOrigin.x, 24);
    EXPECT_DOUBLE_EQ(Var().TextHeight, 1.0);
    // Another step is opened so that "Change Scale" is no longer the open one when Undo runs.
    m_dwg->UndoOpen("After");

    ASSERT_EQ(m_dwg->Undo(true), 1);
    EXPECT_EQ(Var().DrawingScale, 1.0 / 48);
    EXPECT_DOUBLE_EQ(Var().SheetOrigin.x, 6);
    EXPECT_DOUBLE_EQ(Var().SheetOrigin.y, 3);
    EXPECT_DOUBLE_EQ(Var().TextHeight, 0.25);
    // The entities are looked up again in the list, so the checks do not depend on the earlier
    // pointers still being good after Undo.
    KtDbMarker* m = nullptr;
    KtDbText* t = nullptr;
    for (KtDbEntity* e : m_dwg->GetListMain()->Entities()) {
        if (!m)
            m = dynamic_cast<KtDbMarker*>(e);
        if (!t)
            t = dynamic_cast<KtDbText*>(e);
    }
    ASSERT_TRUE(m && t);
    EXPECT_DOUBLE_EQ(m->size().width, 2);
    EXPECT_DOUBLE_EQ(t->fragments()[0].Height(), 6);
}

// The marker lies in the group's own list, not in the main list, so it is reached only if the
// command descends into groups. Here r = 0.5 / 0.25 = 2, and width and height are each multiplied,
// 1 x 3 becoming 2 x 6.
TEST_F(CAD_ScaleTest, MembersOfGroupsFollowTheScale)
{
    Var().DrawingScale = 0.5;
    auto* group = new KtDbGroup();
    group->AddToDwg(m_dwg->EntityHost(), m_dwg->GetListMain(), 0);
    auto* marker = new KtDbMarker();
    marker->setSize(KtGeSize2d(1, 3));
    marker->AddToDwg(m_dwg->EntityHost(), group->GetEntList(), 0);
    ASSERT_EQ(CAD_CmdScaleData(m_dwg.get(), 0.25, 1, 0), 1);
    EXPECT_DOUBLE_EQ(marker->size().width, 2);
    EXPECT_DOUBLE_EQ(marker->size().height, 6);
}

TEST_F(CAD_ScaleTest, AutoFitCentresTheEnlargedExtentOnTheSheet)
{
    auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(100, 50, 0));
    line->AddToDwg(m_dwg->EntityHost(), m_dwg->GetListMain(), 0);
    Var().SheetSize = KtGePoint2d(11, 8.5);
    // Half an inch on each of the four sides leaves 11 - 1 = 10 by 8.5 - 1 = 7.5.
    Var().SheetMargin = KtGeBox3d(0.5, 0.5, 0, 0.5, 0.5, 0);
    Var().DrawingScale = 1.0 / 48;
    double factor = 0;
    KtGePoint2d origin;
    CAD_AutoScaleDrawing(m_dwg.get(), nullptr, &origin, &factor, kAutoScaleFit);
    // 1 % larger: 101 x 50.5 from (-0.5, -0.25) on 10 x 7.5 usable inches.
    const double f = 10.0 / 101;
    EXPECT_DOUBLE_EQ(factor, f);
    EXPECT_NEAR(origin.x, (10 / f - 101) / 2 - (-0.5 - 0.5 / f), 1e-9);
    EXPECT_NEAR(origin.y, (7.5 / f - 50.5) / 2 - (-0.25 - 0.5 / f), 1e-9);
    EXPECT_EQ(Var().DrawingScale, 1.0 / 48); // not changed

    // Standard: the largest standard factor not above the fit of the
    // extent itself (100 x 50 on 10 x 7.5: 0.1).
    double best = 0;
    // The expected factor is searched from the table itself. Row 0 is skipped because it is no
    // scale, and the 1e-12 lets a row of exactly 0.1 count despite rounding.
    for (int i = 1; i < kStandardScaleCount; ++i)
        if (StandardScales[i].factor <= 0.1 + 1e-12 && StandardScales[i].factor > best)
            best = StandardScales[i].factor;
    CAD_AutoScaleDrawing(m_dwg.get(), nullptr, &origin, &factor, kAutoScaleStandard);
    EXPECT_EQ(factor, best);
}

TEST_F(CAD_ScaleTest, AutoScaleOfAnEmptyDrawingOrNoSheetGivesTheCurrentScale)
{
    Var().DrawingScale = 0.125;
    Var().SheetSize = KtGePoint2d(11, 8.5);
    // The preset 0 shows that the factor is written even when there is nothing to fit, while the
    // origin of 7 shows that it is left alone.
    double factor = 0;
    KtGePoint2d origin(7, 7);
    CAD_AutoScaleDrawing(m_dwg.get(), nullptr, &origin, &factor, kAutoScaleFit);
    EXPECT_EQ(factor, 0.125);
    EXPECT_EQ(origin.x, 7);
    auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 10, 0));
    line->AddToDwg(m_dwg->EntityHost(), m_dwg->GetListMain(), 0);
    Var().SheetSize = KtGePoint2d(0, 8.5);
    // Reset, so that 0.125 must come from the second call and not from the first.
    factor = 0;
    CAD_AutoScaleDrawing(m_dwg.get(), nullptr, &origin, &factor, kAutoScaleFit);
    EXPECT_EQ(factor, 0.125);
}

// kind tells where a name was found: 1 for a custom scale, other positive values for standard
// rows, -1 for no match. A miss still writes factor 1, so a caller must look at kind to tell it
// from full size.
TEST_F(CAD_ScaleTest, LooksScalesUpByName)
{
    AddCustom("0", "Site", "0.005");
    AddCustom("1", "Broken", "abc");
    const struct {
        const char* name;
        double factor;
        int kind;
    } cases[] = {
        {"Site", 0.005, 1},
        {"site", 1.0, -1},      // custom names keep their case
        {"Broken", 1.0, 1},     // no readable factor: 1
        {"1/4\" = 1'", 1.0 / 48, 2},
        {"1:100", 0.01, 5},
        {"Custom Scale", 1.0, -1}, // the first row is not looked at
        {"", 1.0, -1},
        {"1:7", 1.0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KtScaleRecord r;
        // 99 is no expected result, so a factor left unwritten shows up.
        r.factor = 99;
        ASSERT_EQ(Scale_FromName(&r, nullptr, c.name), &r);
        EXPECT_EQ(r.factor, c.factor);
        EXPECT_EQ(r.kind, c.kind);
    }
    KtScaleRecord r;
    Scale_FromName(&r, nullptr, nullptr);
    EXPECT_EQ(r.kind, -1);
    // Without a record to fill the result is null; otherwise the function returns the record it
    // was given.
    EXPECT_EQ(Scale_FromName(nullptr, nullptr, "Site"), nullptr);
    // A name of 10,000 characters is simply not found.
    Scale_FromName(&r, nullptr, std::string(10000, 'x').c_str());
    EXPECT_EQ(r.kind, -1);
}

} // namespace

// The command texts (the drawing-scale control and the sheet information)
// read the active drawing's scale through the views' source, which names it
// once the printing layer is installed, and says nothing before.
TEST_F(CAD_ScaleTest, TheCommandTextsNameTheActiveDrawingsScaleOnceThePrintingLayerIsInstalled)
{
    KtViewsState& views = KtViews();
    // The active drawing, the namer and the printer outlive this test, so they are put back or
    // reset at the end. The checks are all EXPECT, since a failing ASSERT would return before
    // those lines.
    KtDwg* const before = views.activeDrawing;
    views.activeDrawing = m_dwg.get();
    Var().DrawingScale = 1.0 / 96;
    KtViewsDrawingSource source;
    // Setting a namer hands back the previous one. With none set, ScaleText gives an empty text.
    const KtViewsScaleNamer old = KtViewsSetScaleNamer(nullptr);
    EXPECT_EQ(source.ScaleText(), "");

    KtPrinterDevices::Clear();
    KtPrintInstall();
    EXPECT_EQ(source.ScaleText(), "1/8\" = 1'");
    Var().DrawingScale = 1.0 / 49; // no standard row: its lengths
    EXPECT_EQ(source.ScaleText(), "1\" = 49\"");
    // Uninstalling takes the namer away again, so the text falls back to empty although the
    // drawing and its scale are still there.
    KtPrintUninstall();
    EXPECT_EQ(source.ScaleText(), "");

    KtPrinterDevices::Clear();
    KtThePrinter() = KtPrinter();
    KtViewsSetScaleNamer(old);
    views.activeDrawing = before;
}

// Damaged scales: a new scale that is no positive number changes nothing;
// an old one that is no usable number leaves the sizes as they were; names
// of such scales are short texts, never a number the formatter cannot show.
TEST_F(CAD_ScaleTest, ScalesThatAreNoUsableNumbersChangeNothingAndNameShortly)
{
    Var().DrawingScale = 1.0 / 48;
    Var().SheetOrigin = KtGePoint2d(6, 3);
    KtDbText* text = AddText(6);
    // Infinity is refused too: it is positive, but old over new would be 0 and shrink every size
    // to nothing.
    for (double s : {std::nan(""), 0.0, -1.0, -HUGE_VAL, HUGE_VAL}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(CAD_CmdScaleData(m_dwg.get(), s, 1, 0), 0);
        EXPECT_EQ(Var().DrawingScale, 1.0 / 48);
        EXPECT_EQ(Var().SheetOrigin.x, 6);
        EXPECT_EQ(text->fragments()[0].Height(), 6);
    }
    // A NaN old scale gives no usable ratio. The new scale is still taken and 1 returned, so a
    // damaged drawing can be given a good scale, but the origin and text height are not
    // multiplied.
    Var().DrawingScale = std::nan("");
    EXPECT_EQ(CAD_CmdScaleData(m_dwg.get(), 0.5, 1, 0), 1);
    EXPECT_EQ(Var().DrawingScale, 0.5);
    EXPECT_EQ(Var().SheetOrigin.x, 6);
    EXPECT_EQ(text->fragments()[0].Height(), 6);

    Var().UnitLinearType = 1; // feet: 1e308 feet of paper pass the largest double in inches
    // 1e308 * 12 exceeds the largest double, about 1.8e308, and becomes infinity, so a finite
    // factor can still overflow on the way to its name.
    for (double s : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, 1e308, -1.0}) {
        SCOPED_TRACE(s);
        const std::string name = Scale_ToName(s);
        EXPECT_FALSE(name.empty());
        // Written out in full, 1e300 would take 301 digits; the limit of 80 rules that out.
        EXPECT_LT(name.size(), 80u);
        EXPECT_EQ(name.find("inf"), std::string::npos);
        EXPECT_EQ(name.find("nan"), std::string::npos);
    }
}
