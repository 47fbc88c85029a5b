// The call-out dialogs' font lists without a window: "Annotate" and
// "Annotate Poly" list the drawing's font table by name, each item's data
// its row (the table's rows need not start at 0); they open on the
// drawing's dimension text font and OK stores the row chosen; a font the
// table has no row for selects nothing and is kept.
#include "planner/app/LvDlg_Annotate.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtVar.h"
#include "planner/app/LvCallouts.h"
#include "planner/drawing/tests/LvPlannerDwgFixture.h"
#include "tests/support/dialogs/KtDlgFake.h"

namespace {

using dlg_fake::Control;
using dlg_fake::FakeDialogs;
using dlg_fake::Kind;
using Symbol = LvDlg_AnnotateSymbol;
using Poly = LvDlg_AnnotatePoly;

// Fields other than the kind keep the fake's defaults, so a layout says no more than which sort of
// control stands behind an id.
Control Of(Kind kind)
{
    Control control;
    control.kind = kind;
    return control;
}

// Lays out both call-out dialogs in one fake, so a test can show either. SetUp records the font
// table in first and names, and ShowAndChoose checks the dialog against that record.
class LvDlgAnnotateTest : public LvPlannerDwgFixture {
protected:
    void SetUp() override
    {
        // The font table is read from dwg further down, so the base set-up and Make come ahead of
        // it.
        LvPlannerDwgFixture::SetUp();
        Make(true);
        ui = std::make_unique<FakeDialogs>();
        std::map<int, Control> symbol;
        for (int id : {kDlgIdOk, kDlgIdCancel})
            symbol[id] = Of(Kind::Button);
        for (int id : {Symbol::kIncludeName, Symbol::kIncludeSize, Symbol::kIncludeImage})
            symbol[id] = Of(Kind::Check);
        for (int id : {Symbol::kNameCombo, Symbol::kNameList, Symbol::kFont, Symbol::kImageSize})
            symbol[id] = Of(Kind::List);
        symbol[Symbol::kHeight] = Of(Kind::Edit);
        for (int id : {Symbol::kFontLabel, Symbol::kHeightLabel})
            symbol[id] = Of(Kind::Static);
        ui->Layout(Symbol::kDialogId, symbol);
        std::map<int, Control> poly;
        for (int id : {kDlgIdOk, kDlgIdCancel})
            poly[id] = Of(Kind::Button);
        for (int id : {Poly::kIncludeGroupType, Poly::kIncludeValues})
            poly[id] = Of(Kind::Check);
        poly[Poly::kFont] = Of(Kind::List);
        poly[Poly::kHeight] = Of(Kind::Edit);
        for (int id : {Poly::kFontLabel, Poly::kHeightLabel})
            poly[id] = Of(Kind::Static);
        ui->Layout(Poly::kDialogId, poly);
        // LvCallouts() gives access to options that outlive a test. They are saved and set to the
        // defaults here, so that no test starts from what another one's OK left behind.
        before = LvCallouts();
        LvCallouts() = LvCalloutOptions();
        KtTbl* table = dwg->GetTablePtr(kTblIdFont);
        ASSERT_NE(table, nullptr);
        unsigned count = 0;
        // Table rows are numbered from first, list entries from 0: entry k is row first + k. With
        // first = 1 and three fonts, the entries 0, 1, 2 are the rows 1, 2, 3.
        table->GetRange(&first, &count);
        // The areas test chooses entry 2, which takes three fonts.
        ASSERT_GE(count, 3u) << "the drawing lists too few fonts to choose among";
        for (unsigned k = 0; k < count; ++k)
            names.push_back(table->GetRowName(first + int(k)));
    }
    void TearDown() override
    {
        LvCallouts() = before;
        ui.reset();
        LvPlannerDwgFixture::TearDown();
    }
    // The dialog shown: its font list as the fake shows it and as the
    // dialog keeps it, then the row at index chosen and OK.
    template <class D> int ShowAndChoose(D& dialog, int shownIndex, int choose)
    {
        // Runs inside DoModal, while the dialog and the arguments captured by reference are still
        // alive. A failed ASSERT leaves just this function, not the test.
        ui->user = [&](FakeDialogs& fake, KtDlg&) {
            const Control* list = fake.Find(D::kFont);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->entries, names);
            // A shownIndex of -1 stands for no selection.
            EXPECT_EQ(list->selection, shownIndex);
            ASSERT_EQ(dialog.Fonts().Items().size(), names.size());
            for (size_t k = 0; k < names.size(); ++k) {
                EXPECT_EQ(dialog.Fonts().Items()[k].first, names[k]);
                EXPECT_EQ(dialog.Fonts().Items()[k].second, first + int(k));
            }
            // A negative choose leaves the list untouched, so OK is clicked on the selection the
            // dialog opened with.
            if (choose >= 0) {
                ASSERT_TRUE(fake.Choose(D::kFont, choose));
            }
            ASSERT_TRUE(fake.Click(kDlgIdOk));
        };
        return dialog.DoModal();
    }

    std::unique_ptr<FakeDialogs> ui;
    LvCalloutOptions before;
    int first = 0;
    std::vector<std::string> names;
    const std::vector<std::string> forms{"Common Name", "Botanical Name"};
};

TEST_F(LvDlgAnnotateTest, ThePlantsDialogListsTheFontsByRowAndStoresTheRowChosen)
{
    const int last = first + int(names.size()) - 1;
    // Opens on the last row and then chooses entry 1. With three or more fonts these differ, so
    // the stored row can only come from the choice.
    dwg->Variables().DimTextFont = last;
    Symbol dialog(*dwg, false, forms, 1831);
    EXPECT_EQ(ShowAndChoose(dialog, int(names.size()) - 1, 1), kDlgIdOk);
    EXPECT_EQ(dwg->Variables().DimTextFont, first + 1);
}

TEST_F(LvDlgAnnotateTest, TheAreasDialogListsTheFontsByRowAndStoresTheRowChosen)
{
    dwg->Variables().DimTextFont = first + 1;
    Poly dialog(*dwg, 1887);
    EXPECT_EQ(ShowAndChoose(dialog, 1, 2), kDlgIdOk);
    EXPECT_EQ(dwg->Variables().DimTextFont, first + 2);
}

TEST_F(LvDlgAnnotateTest, AFontThatIsNoRowSelectsNothingAndIsKept)
{
    // Rows end at first + size - 1, so this lies past them: with first = 1 and three fonts it is
    // 9, while the last row is 3.
    const int none = first + int(names.size()) + 5;
    dwg->Variables().DimTextFont = none;
    {
        // The scope ends the plants dialog before the areas dialog is made. The second one also
        // relies on the first having kept the unknown font, as it is not set again.
        Symbol dialog(*dwg, false, forms, 1831);
        EXPECT_EQ(ShowAndChoose(dialog, -1, -1), kDlgIdOk);
        EXPECT_EQ(dwg->Variables().DimTextFont, none);
    }
    Poly dialog(*dwg, 1887);
    EXPECT_EQ(ShowAndChoose(dialog, -1, -1), kDlgIdOk);
    EXPECT_EQ(dwg->Variables().DimTextFont, none);
}

} // namespace
