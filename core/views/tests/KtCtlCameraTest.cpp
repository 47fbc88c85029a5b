// The camera controls of the edit bar: the lens field's value and icon for
// the active command, what a typed lens becomes and where it goes, and the
// target height.
#include "core/views/KtCtl_Camera.h"
#include "core/views/KtCmd_EditColors.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <numbers>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmd.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtCtlTable.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "tests/support/kt2/KtTestControls.h"

namespace {

// Angles are in radians in the settings, the view and the fields, so the tests write degrees times
// this factor: a 50 degree lens is 50 * kDeg, about 0.873.
constexpr double kDeg = std::numbers::pi / 180;

// The host the controls ask for the active command. A posted command is only noted by its id and
// never run, so a redraw shows up here as an entry in the list; the second argument is dropped.
class CameraHost : public KtCmdTestHost {
public:
    KtCmd* ActiveCommand() override { return active; }
    void PostCommand(int id, int) override { posted.push_back(id); }
    // Borrowed, not owned: SetUp points it at the fixture's own command.
    KtCmd* active = nullptr;
    std::vector<int> posted;
};

class KtCtlCameraTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        KtCmdTest::SetUp();
        // The tables are made before the drawing and released after it in TearDown, so they
        // outlive the drawing.
        m_tables = KtTablesInitTables();
        dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(dwg->Create());
        camera.activeView = view.get();
        camera.drawing = dwg.get();
        camera.active = &command;
        // The host is global and camera lives only as long as this test, so the earlier host is
        // kept here and put back in TearDown.
        m_before = KtSetCmdHost(&camera);
        // The settings are shared by the whole process. Resetting them here and again in TearDown
        // gives each test the defaults (walk lens 50 degrees, fly lens 35) and leaves nothing
        // behind for the next one.
        KtIni::ResetToDefaults();
    }
    void TearDown() override
    {
        KtIni::ResetToDefaults();
        // The earlier host goes back before the drawing is destroyed, so the global host never
        // hands out a drawing that is gone.
        KtSetCmdHost(m_before);
        dwg.reset();
        m_tables.reset();
        KtCmdTest::TearDown();
    }
    // Changes the id of the one command object without starting anything. The controls look only
    // at the active command's id here, so this is enough to switch between cases.
    void Run(int id) { command.SetCommandID(id); }

    CameraHost camera;
    KtCmd command;
    std::unique_ptr<KtDwg> dwg;

private:
    std::unique_ptr<KtTables> m_tables;
    KtCmdHost* m_before = nullptr;
};

TEST_F(KtCtlCameraTest, TheFactoryMakesTheCameraControls)
{
    KtExpectFactoryMakes({2425, 2426, 2427, 2428, 3006, 3007});
}

TEST_F(KtCtlCameraTest, TheLensFieldShowsTheCommandsLensWithTheIconOfItsRow)
{
    // The walk lens (50 degrees) lies in row 2, Medium Wide Angle; the fly
    // lens (35) in row 3, Normal; a view's lens of 100 degrees in row 0.
    view->SetViewAngle(KtGeAngle(100 * kDeg));
    // The icons run with the lens table's rows: 3350 plus the row, so row 2 gives 3352 and row 3
    // gives 3353. Commands 1653 and 699 read the view's 100 degrees, while id 0 falls back to the
    // fly lens, 35, although the view stands at 100.
    const struct {
        int command;
        double value;
        int icon;
    } cases[] = {{1663, 50 * kDeg, 3352}, {1662, 35 * kDeg, 3353}, {1653, 100 * kDeg, 3350}, {699, 100 * kDeg, 3350},
        {0, 35 * kDeg, 3353}};
    for (const auto& c : cases) {
        // The id is set before Init, because Init is where the field picks the lens it shows.
        Run(c.command);
        KtCtl_Lens lens;
        ASSERT_TRUE(lens.Init());
        EXPECT_NEAR(lens.GetField().values[0], c.value, 1e-6) << c.command;
        EXPECT_EQ(lens.GetIcon(), c.icon) << c.command;
        EXPECT_EQ(lens.GetField().numberType, 0x30103);
    }
}

TEST_F(KtCtlCameraTest, ATypedLensOutsideFiveToNinetyDegreesIsStoredAsThirty)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A refused lens becomes 30 and does not keep the old value: the fly lens starts at 35, yet
    // typing 3 stores 30. NaN has a case of its own because it compares false with both limits, so
    // a test for "below 5 or above 90" alone would let it through.
    const struct {
        double typed, stored;
    } cases[] = {{3 * kDeg, 30 * kDeg}, {120 * kDeg, 30 * kDeg}, {0, 30 * kDeg}, {nan, 30 * kDeg}, {60 * kDeg, 60 * kDeg}};
    // With 1662 active a typed lens goes to the fly setting, which is the one read back below.
    Run(1662);
    for (const auto& c : cases) {
        KtCtl_Lens lens;
        ASSERT_TRUE(lens.Init());
        lens.ApplyNumber(0, c.typed);
        EXPECT_NEAR(KtIni::GetNumber(kAngleFly), c.stored, 1e-9) << c.typed;
        EXPECT_NEAR(lens.GetField().values[0], c.stored, 1e-9) << c.typed;
    }
    // Stored only: the view keeps its lens and nothing is redrawn.
    EXPECT_TRUE(camera.posted.empty());
}

TEST_F(KtCtlCameraTest, TheActiveCommandDecidesWhereATypedLensGoes)
{
    const double before = double(view->ViewAngle());
    // Angles are in degrees. A walk of 50 or a fly of 35 is the default, meaning untouched, and a
    // view of -1 means the view keeps the lens it had before.
    const struct {
        int command;
        double walk, fly, view;
        int redraws;
    } cases[] = {
        {1663, 40, 35, -1, 0}, // stored as the walk lens only
        {1659, 40, 35, 40, 1}, // the walk: stored and shown
        {698, 50, 40, 40, 1},  // dynamic pan and zoom: the fly lens, shown
        {1653, 50, 35, 40, 1}, // the camera bar: shown only
        {1664, 50, 40, -1, 0}, // any other: the fly lens only
    };
    for (const auto& c : cases) {
        // Without this reset a 40 stored by one case would still be there in the next, where 50 or
        // 35 has to be found.
        KtIni::ResetToDefaults();
        view->SetViewAngle(KtGeAngle(before));
        camera.posted.clear();
        Run(c.command);
        KtCtl_Lens lens;
        ASSERT_TRUE(lens.Init());
        lens.ApplyNumber(0, 40 * kDeg);
        EXPECT_NEAR(KtIni::GetNumber(kAngleWalk), c.walk * kDeg, 1e-5) << c.command;
        EXPECT_NEAR(KtIni::GetNumber(kAngleFly), c.fly * kDeg, 1e-5) << c.command;
        EXPECT_NEAR(double(view->ViewAngle()), c.view < 0 ? before : c.view * kDeg, 1e-9) << c.command;
        EXPECT_EQ(int(camera.posted.size()), c.redraws) << c.command;
        // Only the cases that expect a redraw have a posted id to look at; 328 is the redraw.
        if (c.redraws) {
            EXPECT_EQ(camera.posted[0], 328);
        }
    }
}

TEST_F(KtCtlCameraTest, ALensRowChosenShowsItsAngleAndIconAndIsApplied)
{
    // Row 4, Medium Telephoto, is 24 degrees; row 6, Super Telephoto, 6.2.
    Run(1653);
    KtCtl_Lens lens;
    ASSERT_TRUE(lens.Init());
    // The list opens on the lens table, no row current.
    static int openedTable, openedRow, opened;
    openedTable = openedRow = opened = 0;
    // A list of rows counts 1 and a list of text counts 100, so a total of 1 proves that exactly
    // one row list opened; one of each would give 101.
    const KtCtlDropDownOpen before = KtCtlSetDropDownOpen([](KtCtl&, int table, int row, bool text) {
        openedTable = table, openedRow = row, opened += text ? 100 : 1;
        return true;
    });
    lens.DropDown();
    // The opener is shared by all controls, so the earlier one goes back as soon as the call is
    // done.
    KtCtlSetDropDownOpen(before);
    EXPECT_EQ(opened, 1) << "one list of rows opens";
    EXPECT_EQ(openedTable, 72);
    // The smallest int, -2147483648, stands for no row, which keeps it apart from row 0 and from
    // -1.
    EXPECT_EQ(openedRow, int(0x80000000u)) << "no row is current";
    lens.DropRow(4);
    EXPECT_NEAR(lens.GetField().values[0], 24 * kDeg, 1e-6);
    EXPECT_EQ(lens.GetIcon(), 3354);
    EXPECT_NEAR(double(view->ViewAngle()), 24 * kDeg, 1e-6) << "the camera bar shows it in the view";
    EXPECT_EQ(camera.posted, std::vector<int>{328});
    // The same control now stores into the fly setting without a new Init: where a lens goes is
    // decided when it is applied. Row 6 is 6.2 degrees, still inside the 5 to 90 that a lens may
    // have.
    Run(1662);
    lens.DropRow(6);
    EXPECT_NEAR(KtIni::GetNumber(kAngleFly), 6.2 * kDeg, 1e-6);
    EXPECT_EQ(lens.GetIcon(), 3356);
    // A row outside the table changes nothing.
    for (int row : {7, -1, 1000}) {
        lens.DropRow(row);
        EXPECT_NEAR(KtIni::GetNumber(kAngleFly), 6.2 * kDeg, 1e-6) << row;
        EXPECT_EQ(lens.GetIcon(), 3356) << row;
    }
}

TEST_F(KtCtlCameraTest, TheTargetHeightIsStoredAndRefusedHeightsLeaveIt)
{
    KtCtl_TargetHeight height;
    ASSERT_TRUE(height.Init());
    EXPECT_EQ(height.GetField().values[0], 48);
    EXPECT_EQ(height.GetIcon(), 1655);
    height.ApplyNumber(0, 30);
    EXPECT_EQ(KtIni::GetNumber(kTargetHeight), 30);
    EXPECT_EQ(height.GetField().values[0], 30);
    // 1e300 is a finite number, so a check for NaN and infinity alone would not refuse it; the
    // height has a limit on its size as well. A refusal must leave both the setting and the field
    // at 30.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
        height.ApplyNumber(0, bad);
        EXPECT_EQ(KtIni::GetNumber(kTargetHeight), 30) << bad;
        EXPECT_EQ(height.GetField().values[0], 30) << bad;
    }
}

// A bar that holds the bird's-eye fields, as the edit bar finds them.
class BirdBar : public KtQuietEditBar {
public:
    KtCtl* FindData(int id) override
    {
        // The two fields are of different classes, so each is cast to the common base to give the
        // conditional one type. An id the bar does not hold gives null.
        return id == KtCtl_Azimuth::kId ? static_cast<KtCtl*>(&azimuth)
               : id == KtCtl_EyeHeight::kId ? static_cast<KtCtl*>(&height)
                                            : nullptr;
    }
    KtCtl_Azimuth azimuth;
    KtCtl_EyeHeight height;
};

TEST_F(KtCtlCameraTest, TheBirdsEyeFieldsFollowTheChoiceThePlacementUses)
{
    Run(1662);
    BirdBar bar;
    // Each field finds its partner through the host's bar. The bar is local to this test, so the
    // pointer is cleared at the end, before the bar is destroyed.
    camera.editBar = &bar;
    // BirdUseAzimuth 1 (the default): the angle is used, so its field is on.
    ASSERT_TRUE(bar.azimuth.Init());
    ASSERT_TRUE(bar.height.Init());
    EXPECT_EQ(bar.azimuth.GetRadio(), 1);
    EXPECT_TRUE(bar.azimuth.IsEnabled());
    EXPECT_EQ(bar.height.GetRadio(), 0);
    EXPECT_FALSE(bar.height.IsEnabled());
    EXPECT_NEAR(bar.azimuth.GetField().values[0], 50 * kDeg, 1e-6);
    EXPECT_EQ(bar.height.GetField().values[0], 400);
    EXPECT_EQ(bar.azimuth.GetIcon(), 3207);
    EXPECT_EQ(bar.height.GetIcon(), 1654);

    // Only the height field is called, yet the angle field changes too: both radios follow the one
    // setting, so turning the height on stores false and switches the angle's field off.
    bar.height.ApplyRadio(1);
    EXPECT_FALSE(KtIni::GetBool(kBirdUseAzimuth));
    EXPECT_TRUE(bar.height.IsEnabled());
    EXPECT_EQ(bar.height.GetRadio(), 1);
    EXPECT_FALSE(bar.azimuth.IsEnabled());
    EXPECT_EQ(bar.azimuth.GetRadio(), 0);

    bar.azimuth.ApplyRadio(1);
    EXPECT_TRUE(KtIni::GetBool(kBirdUseAzimuth));
    EXPECT_TRUE(bar.azimuth.IsEnabled());
    EXPECT_FALSE(bar.height.IsEnabled());
    EXPECT_EQ(bar.height.GetRadio(), 0);
    camera.editBar = nullptr;
}

TEST_F(KtCtlCameraTest, TypedBirdValuesAreStoredAndNoNumbersRefused)
{
    // With 1662 the height field belongs to the bird's eye and stores kBirdHeight. With 1663 the
    // same control stores kEyeHeight and moves the view's eye, as the next test shows.
    Run(1662);
    KtCtl_Azimuth azimuth;
    ASSERT_TRUE(azimuth.Init());
    azimuth.ApplyNumber(0, 30 * kDeg);
    EXPECT_NEAR(KtIni::GetNumber(kBirdAzimuth), 30 * kDeg, 1e-9);
    KtCtl_EyeHeight height;
    ASSERT_TRUE(height.Init());
    const KtGePoint3d eye = view->EyePoint();
    height.ApplyNumber(0, 250);
    EXPECT_EQ(KtIni::GetNumber(kBirdHeight), 250);
    // The bird's eye only stores its height.
    EXPECT_EQ(view->EyePoint().z, eye.z);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity(), 1e300}) {
        azimuth.ApplyNumber(0, bad);
        height.ApplyNumber(0, bad);
        EXPECT_NEAR(KtIni::GetNumber(kBirdAzimuth), 30 * kDeg, 1e-9) << bad;
        EXPECT_EQ(KtIni::GetNumber(kBirdHeight), 250) << bad;
    }
}

TEST_F(KtCtlCameraTest, AnEyeHeightTypedForTheViewMovesItsEye)
{
    // The eye's x, y and z all differ, so the checks below can tell that only z moved: from (10,
    // 20, 70) to (10, 20, 66).
    view->SetView(KtGePoint3d(10, 20, 70), KtGePoint3d(100, 20, 48));
    Run(1663);
    KtCtl_EyeHeight height;
    ASSERT_TRUE(height.Init());
    EXPECT_EQ(height.GetField().values[0], 70);
    height.ApplyNumber(0, 66);
    EXPECT_EQ(KtIni::GetNumber(kEyeHeight), 66);
    EXPECT_EQ(view->EyePoint().x, 10);
    EXPECT_EQ(view->EyePoint().y, 20);
    EXPECT_EQ(view->EyePoint().z, 66);
    EXPECT_EQ(view->TargetPoint().x, 100);
    height.ApplyNumber(0, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(view->EyePoint().z, 66);
    EXPECT_EQ(KtIni::GetNumber(kEyeHeight), 66);
}

TEST_F(KtCtlCameraTest, TheEyeLevelCamerasHeightCanBeTypedWhicheverWayTheBirdsEyeStands)
{
    // Only the bird's eye chooses between its angle and its height; the
    // eye-level camera's field has no such choice and is always on.
    Run(1663);
    // The radio reads 0 in both rounds while the field stays on, so for this camera a radio of 0
    // does not mean a disabled field, as it does for the bird's eye.
    for (int useAzimuth : {1, 0}) {
        KtIni::SetBoolean(kBirdUseAzimuth, useAzimuth, false);
        KtCtl_EyeHeight height;
        ASSERT_TRUE(height.Init());
        EXPECT_TRUE(height.IsEnabled()) << useAzimuth;
        EXPECT_EQ(height.GetRadio(), 0) << useAzimuth;
        height.ApplyNumber(0, 66);
        EXPECT_EQ(KtIni::GetNumber(kEyeHeight), 66) << useAzimuth;
    }
}

TEST_F(KtCtlCameraTest, TypedEyeAndTargetPointsMoveOneAndKeepTheOther)
{
    view->SetView(KtGePoint3d(1, 2, 60), KtGePoint3d(50, 2, 48));
    KtCtl_ViewEye eye;
    KtCtl_ViewTarget target;
    ASSERT_TRUE(eye.Init());
    ASSERT_TRUE(target.Init());
    // The three values are x, y and z in that order: index 2 of the eye is its z, 60, and index 0
    // of the target is its x, 50.
    EXPECT_EQ(eye.GetField().values[2], 60);
    EXPECT_EQ(target.GetField().values[0], 50);
    EXPECT_EQ(eye.GetIcon(), 1654);
    EXPECT_EQ(target.GetIcon(), 1655);
    EXPECT_EQ(eye.GetField().count, 3);

    eye.ApplyXYZ(0, KtGePoint3d(5, 6, 70));
    EXPECT_EQ(view->EyePoint().x, 5);
    EXPECT_EQ(view->EyePoint().z, 70);
    EXPECT_EQ(view->TargetPoint().x, 50);
    target.ApplyXYZ(0, KtGePoint3d(-10, 8, 30));
    EXPECT_EQ(view->TargetPoint().x, -10);
    EXPECT_EQ(view->TargetPoint().z, 30);
    EXPECT_EQ(view->EyePoint().x, 5);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One bad coordinate refuses the whole point. The target's new x would be a valid 0, but its y
    // is infinite, so x stays at -10.
    eye.ApplyXYZ(0, KtGePoint3d(nan, 0, 0));
    target.ApplyXYZ(0, KtGePoint3d(0, std::numeric_limits<double>::infinity(), 0));
    EXPECT_EQ(view->EyePoint().x, 5);
    EXPECT_EQ(view->TargetPoint().x, -10);

    // Without a view the fields show nothing to change and a point does nothing.
    camera.activeView = nullptr;
    KtCtl_ViewEye none;
    ASSERT_TRUE(none.Init());
    none.ApplyXYZ(0, KtGePoint3d(1, 1, 1));
    EXPECT_EQ(none.GetField().values[0], 0);
}

// A bar that records how a command fills it.
using RecordingBar = KtRecordingEditBar<BirdBar>;

TEST_F(KtCtlCameraTest, TheSceneCommandFillsTheBarWithTheGroundSkyAndBackground)
{
    // The command is looked up by its class name, and the cast below proves that the creator found
    // makes that very class.
    const KtCmdCreator create = KtFindCommandClass("KtCmd_EditColors");
    ASSERT_NE(create, nullptr);
    std::unique_ptr<KtCmd> made(create());
    EXPECT_NE(dynamic_cast<KtCmd_EditColors*>(made.get()), nullptr);

    RecordingBar bar;
    camera.editBar = &bar;
    KtCmd_EditColors cmd;
    EXPECT_NE(cmd.Init(0, 0), 0);
    EXPECT_EQ(cmd.GetCursorId(), 32);
    // Each entry is a control's id and the number passed with it, and the order counts. The
    // divider, 2345, splits the bar into 3009 with 2999, then 3010, then 2395, then 3035 with
    // 2944.
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"begin 132", "3009 0", "2999 0", "2345 0", "3010 128", "2345 0",
                             "2395 0", "2345 0", "3035 128", "2944 128", "end"}));
    // A refused set adds nothing; the command still starts.
    RecordingBar refusing;
    // The bar now refuses to begin, so the attempt is all that is recorded: no controls and no
    // "end" either.
    refusing.open = false;
    camera.editBar = &refusing;
    KtCmd_EditColors again;
    EXPECT_NE(again.Init(0, 0), 0);
    EXPECT_EQ(refusing.calls, (std::vector<std::string>{"begin 132"}));
    // Both bars are local to this test, so the host must not keep a pointer to the last one.
    camera.editBar = nullptr;
}

} // namespace
