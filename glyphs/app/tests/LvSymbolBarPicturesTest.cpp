// Every picture the symbol editor's edit and property bars can show is a
// drawing of its own, never command 100's plain face: each control the
// symbol editor's factory makes, each drop-down's table rows in a symbol
// drawing, and the command buttons of the drawing core's control sets.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/commands/KtSets.h"
#include "core/document/KtDwgSelection.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "glyphs/app/LvSymbolApp.h"
#include "glyphs/app/LvSymbolDwg.h"
#include "tests/support/kt2/KtBarPictureChecks.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

using namespace kt2_tests;

class LvSymbolBarPicturesTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        tables = KtTablesInitTables();
        selectionBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        app = std::make_unique<LvSymbolApp>();
        drawing = std::make_unique<LvSymbolDwg>(app.get(), nullptr, 0);
        ASSERT_TRUE(drawing->Create());
        activeBefore = KtTblDrawing::Active();
        KtTblDrawing::SetActive(drawing.get());
    }
    void TearDown() override
    {
        KtTblDrawing::SetActive(activeBefore);
        drawing.reset();
        app.reset();
        KtDwgSetSelectionFactory(selectionBefore);
        tables.reset();
        KtUtilTest::TearDown();
    }

    std::unique_ptr<KtTables> tables;
    KtDwgSelectionFactory selectionBefore = nullptr;
    std::unique_ptr<LvSymbolApp> app;
    std::unique_ptr<LvSymbolDwg> drawing;
    KtTblDrawing* activeBefore = nullptr;
};

TEST_F(LvSymbolBarPicturesTest, EveryControlTheFactoryMakesShowsItsOwnPictures)
{
    const std::set<int> made = ExpectFactoryControlsShowOwnPictures(*app);
    // The line's start point, the UCS bar's rotation, the grid bar's
    // spacing, the text bar's bold and the bar's close button.
    for (int id : {2373, 2404, 3030, 3820, 2944})
        EXPECT_TRUE(made.count(id)) << "control " << id << " is not made";
}

TEST_F(LvSymbolBarPicturesTest, EveryRowOfEachDropDownsTableShowsItsOwnPicture)
{
    const std::set<int> walked = ExpectDropDownRowsShowOwnPictures(*app, *tables, *drawing);
    for (int table : {2, 88, 90})
        EXPECT_TRUE(walked.count(table)) << "table " << table << " is not walked";
}

TEST_F(LvSymbolBarPicturesTest, EveryCommandButtonOfTheCoresControlSetsHasItsOwnPicture)
{
    for (const auto& [set, commands] : CoreSetCommands())
        for (int command : commands)
            ExpectOwnBarPicture(*app, command, set);
}

} // namespace
