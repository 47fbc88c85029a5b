// Every picture the planner's edit and property bars can show is a drawing
// of its own, never command 100's plain face: each control the planner's
// factory makes is initialised as the bar does and its pictures looked up as
// the bar paints them, with each drop-down's table rows; the command buttons
// are those of the planner's edit-bar tables and of the drawing core's
// control sets.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "planner/app/LvEditBar.h"
#include "planner/app/LvPlannerApp.h"
#include "planner/drawing/LvPlannerDwg.h"
#include "tests/support/kt2/KtBarPictureChecks.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

using namespace kt2_tests;

class LvBarPicturesTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        tables = KtTablesInitTables();
        planner = std::make_unique<LvPlannerApp>();
        planner->InitFinal();
        // The drawing's own tables (layers, UCS, pens) are those of the
        // active drawing.
        drawing = std::make_unique<LvPlannerDwg>(planner.get(), nullptr, 0);
        ASSERT_TRUE(drawing->Create());
        activeBefore = KtTblDrawing::Active();
        KtTblDrawing::SetActive(drawing.get());
    }
    void TearDown() override
    {
        KtTblDrawing::SetActive(activeBefore);
        drawing.reset();
        planner.reset();
        tables.reset();
        KtUtilTest::TearDown();
    }

    std::unique_ptr<KtTables> tables;
    std::unique_ptr<LvPlannerApp> planner;
    std::unique_ptr<LvPlannerDwg> drawing;
    KtTblDrawing* activeBefore = nullptr;
};

TEST_F(LvBarPicturesTest, CommandOneHundredsFaceIsTheFallbackThisTestCompares)
{
    // An id no table knows shows the face: the comparison below can fail.
    for (int size : {16, 24, 32, 48}) {
        ASSERT_FALSE(BarFallbackFace(*planner, size).empty()) << size;
        EXPECT_EQ(BarPicture(99999, size), BarFallbackFace(*planner, size)) << size;
    }
}

TEST_F(LvBarPicturesTest, EveryControlTheFactoryMakesShowsItsOwnPictures)
{
    const std::set<int> made = ExpectFactoryControlsShowOwnPictures(*planner);
    // The walk reaches the controls of every folder that fills the bars: the
    // line's start point, the UCS bar's rotation, the grid bar's spacing,
    // the camera's azimuth, the text bar's bold, the symbol's origin, the
    // bar's close button and the planner's edging width.
    for (int id : {2373, 2404, 3030, 2425, 3820, 2399, 2944, 4186})
        EXPECT_TRUE(made.count(id)) << "control " << id << " is not made";
}

TEST_F(LvBarPicturesTest, EveryRowOfEachDropDownsTableShowsItsOwnPicture)
{
    const std::set<int> walked = ExpectDropDownRowsShowOwnPictures(*planner, *tables, *drawing);
    // Among them the layers, the UCS presets and the grid kinds.
    for (int table : {2, 88, 90})
        EXPECT_TRUE(walked.count(table)) << "table " << table << " is not walked";
}

TEST_F(LvBarPicturesTest, EveryCommandButtonOfThePlannersEditBarTablesHasItsOwnPicture)
{
    std::set<int> commands;
    auto take = [&](const std::vector<LvEditBar::Item>& items) {
        for (const LvEditBar::Item& item : items)
            if (item.kind == LvEditBar::Item::Command)
                commands.insert(item.id);
    };
    for (int group = 0; group < 64; ++group) {
        take(LvEditBar::EntityControlItems(group));
        for (int command : {0, 1864, 1835, 1829})
            take(LvEditBar::PolyControlItems(group, command));
    }
    for (int kind = 0; kind < 16; ++kind)
        for (bool beginner : {false, true})
            take(LvEditBar::CommandControlItems(kind, 0, beginner));
    EXPECT_GT(commands.size(), 10u);
    for (int command : commands)
        ExpectOwnBarPicture(*planner, command, "planner edit bar");
}

TEST_F(LvBarPicturesTest, EveryCommandButtonOfTheCoresControlSetsHasItsOwnPicture)
{
    for (const auto& [set, commands] : CoreSetCommands())
        for (int command : commands)
            ExpectOwnBarPicture(*planner, command, set);
}

} // namespace
