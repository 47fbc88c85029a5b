// Every picture the planner's and the symbol editor's edit and property bars
// can show is a drawing of its own, never command 100's plain face: each
// control the programs' factory makes is initialised as the bar does and its
// pictures looked up as the bar paints them; the command buttons are those
// of the planner's edit-bar tables and of the drawing core's control sets.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/bars/CAD_CmdButtonBitmap.h"
#include "core/entities/KtCtl.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlSimple.h"
#include "core/entities/KtCtlTable.h"
#include "core/landscape/LvApp.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"
#include "planner/app/LvEditBar.h"
#include "planner/app/LvPlannerApp.h"
#include "planner/drawing/LvPlannerDwg.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// The command buttons the drawing core's control sets add by hand, by the
// set that shows them.
const std::map<std::string, std::vector<int>> kCoreSetCommands = {
    {"UCS bar", {kCmdCommand1604, kCmdCommand1618, kCmdCommand1619, kCmdUcs3Point, kCmdUcsEntity, kCmdUcsEntity2,
                 kCmdViewPlanUcs}},
    {"guide bar", {kCmdViewSettings, kCmdGuideLineHorizontal, kCmdGuideLineVertical, kCmdGuideLine2Points,
                   kCmdGuideLineRotated, kCmdGuideCircleCenterSide, kCmdGuideCircleSideSide, kCmdGuideCircle3Points,
                   kCmdGuideCircleCenterRadius, kCmdGuideDelete, kCmdCommand477}},
    {"grid bar", {333, 449}},
    {"selection summary", {kCmdCommand149, kCmdCommand91, kCmdCommand92, kCmdExplode, kCmdCommand595}},
    {"camera bar", {kCmdCommand1656, kCmdViewRecall, kCmdViewSetPerspective, kCmdViewSetParallel,
                    kCmdViewSetOblique}},
    {"property dropper", {kCmdTakeLayer, 312, 313, 314, 315}},
    {"entity", {341, kCmdExplode, 285}},
    {"picture entity", {456, 993, 457, 458}},
    {"poly vertices", {85, 57, 81, 84, 66, 82, 83, 599, kCmdSegmentMove}},
};

// An icon id that stands for no picture: the control paints none.
bool NoPicture(int icon) { return icon == 0 || icon == kCtlNoId; }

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

    // The picture of icon at size as the bar paints it, the user's own
    // files left out.
    static std::vector<uint8_t> Picture(int icon, int size)
    {
        bool fromFile = false;
        const KtButtonImage image = CAD_CmdButtonBitmap(icon, size, fromFile, false);
        return image ? *image : std::vector<uint8_t>();
    }
    // Command 100's face as the bar falls back on it at size.
    std::vector<uint8_t> Face(int size) const
    {
        const auto face = planner->GetButtonBitmap(kCmdCommand100, KtFallbackSizeCode(size));
        return face ? *face : std::vector<uint8_t>();
    }
    void ExpectOwnPicture(int icon, const std::string& where)
    {
        for (int size : {16, 24, 32, 48}) {
            const std::vector<uint8_t> picture = Picture(icon, size);
            EXPECT_FALSE(picture.empty()) << where << ": picture " << icon << " at " << size;
            EXPECT_NE(picture, Face(size))
                << where << ": picture " << icon << " at " << size << " is command 100's face";
        }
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
        ASSERT_FALSE(Face(size).empty()) << size;
        EXPECT_EQ(Picture(99999, size), Face(size)) << size;
    }
}

TEST_F(LvBarPicturesTest, EveryControlTheFactoryMakesShowsItsOwnPictures)
{
    std::set<int> made;
    for (int id = 1; id < 10000; ++id) {
        std::unique_ptr<KtCtl> control(planner->GetControlObject(id));
        if (!control)
            continue;
        made.insert(id);
        control->Init(0, 0);
        std::set<int> icons{control->GetControlIcon()};
        if (auto* box = dynamic_cast<KtCtlCheckBox*>(control.get()))
            icons.insert({box->GetIconOn(), box->GetIconOff()});
        if (auto* command = dynamic_cast<KtCtlCommand*>(control.get()))
            icons.insert(command->GetCommand());
        if (auto* data = dynamic_cast<KtCtlData*>(control.get());
            data && (data->GetControlStyle() & kCtlDataStyleConstrainIcon))
            icons.insert({kCtlLinkedIcon, kCtlUnlinkedIcon});
        for (int icon : icons)
            if (!NoPicture(icon))
                ExpectOwnPicture(icon, "control " + std::to_string(id));
    }
    // The walk reaches the controls of every folder that fills the bars: the
    // line's start point, the UCS bar's rotation, the grid bar's spacing,
    // the camera's azimuth, the text bar's bold, the symbol's origin, the
    // bar's close button and the planner's edging width.
    for (int id : {2373, 2404, 3030, 2425, 3820, 2399, 2944, 4186})
        EXPECT_TRUE(made.count(id)) << "control " << id << " is not made";
}

// A drop-down shows its current row's picture on the bar and each row's in
// its list: every row of the table of each drop-down the factory makes.
TEST_F(LvBarPicturesTest, EveryRowOfEachDropDownsTableShowsItsOwnPicture)
{
    std::set<int> tablesSeen;
    for (int id = 1; id < 10000; ++id) {
        std::unique_ptr<KtCtl> control(planner->GetControlObject(id));
        auto* box = dynamic_cast<KtCtlTable*>(control.get());
        if (!box)
            continue;
        box->Init(0, 0);
        KtTbl* table = box->GetTable() >= 0 ? tables->GetTablePtr(box->GetTable(), drawing.get()) : nullptr;
        if (!table || !tablesSeen.insert(box->GetTable()).second)
            continue;
        int first = 0;
        unsigned count = 0;
        table->GetRange(&first, &count);
        for (unsigned i = 0; i < count && i < 4096; ++i) {
            const int row = first + static_cast<int>(i);
            const int icon = table->MapRowToID(row);
            char name[256] = {};
            table->GetRowName(row, name, sizeof name);
            if (!NoPicture(icon))
                ExpectOwnPicture(icon, "control " + std::to_string(id) + " table " + std::to_string(box->GetTable())
                                           + " row " + std::to_string(row) + " \"" + name + "\"");
        }
    }
    EXPECT_GT(tablesSeen.size(), 5u);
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
        ExpectOwnPicture(command, "planner edit bar");
}

TEST_F(LvBarPicturesTest, EveryCommandButtonOfTheCoresControlSetsHasItsOwnPicture)
{
    for (const auto& [set, commands] : kCoreSetCommands)
        for (int command : commands)
            ExpectOwnPicture(command, set);
}

} // namespace
