// The inquiry commands: the result dialog each measure opens, with its rows
// (controls, values worked out by hand, the signed deltas), the unit lists
// that show one value in every unit without touching the drawing's units,
// the copy text, "Inquire Again" and Close, the two-corner area, and the
// start of each inquiry id.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtAppRoad.h"
#include "core/commands/KtCmdStack.h"
#include "core/edit/KtEditHost.h"
#include "core/entities/KtDbLine.h"
#include "core/draw/KtCmd_Inquire.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/tables/KtVar.h"
#include "core/util/KtDlgRunner.h"
#include "core/util/KtDwgUnits.h"
#include "core/util/KtNumberSettings.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

// What one result dialog was opened with.
struct Opened {
    int dialogId = 0;
    // Taken from the request's template id. It can differ from dialogId, because some dialogs
    // share a remembered place.
    int positionKey = 0;
    bool ownLayout = false;
    int commandId = 0;
    // A full copy, so the rows can still be checked after the command that filled them has ended
    // or measured again.
    KtInquireResult result;
};

// Plays the result dialogs: records each and answers the end code given.
class RecordingRunner : public KtDlgRunner {
public:
    // Treats userData as a KtInquireResult without checking, so while this runner is installed
    // just inquiry dialogs may be opened through it.
    int RunModal(KtDialog& request) override
    {
        Opened o;
        o.positionKey = request.idTemplate;
        o.ownLayout = request.hTemplate != nullptr;
        o.commandId = request.commandId;
        o.result = *reinterpret_cast<KtInquireResult*>(request.userData);
        // The dialog's real id comes from the result, since the request's template id carries the
        // position key instead.
        o.dialogId = o.result.dialogId;
        opened.push_back(o);
        // Stands for the button the user pressed. The inquiry reads it to decide whether to end or
        // to ask again.
        return endCode;
    }
    std::vector<Opened> opened;
    int endCode = kDlgIdCancel;
};

// Does nothing, because RecordingRunner opens no window. It has to be installed all the same: with
// a null procedure the dialog commands answer kDialogNotBuilt.
intptr_t NoProc(PfWindow*, KtDlgMsg, intptr_t, intptr_t) { return 0; }

// These are globals because RecordList is installed as a plain function pointer and has no object
// to keep its records in. They outlive a test, so each test clears or resets what it relies on.
std::vector<int> g_listIds;
KtDbEntity* g_listEntity = nullptr;
int g_listEnd = 2; // Close
// Stands in for the property list: notes the inquiry id and entity it was run with and answers
// g_listEnd, where 2 is Close and 1 is Inquire Again.
int RecordList(int id, KtDbEntity* entity)
{
    g_listIds.push_back(id);
    g_listEntity = entity;
    return g_listEnd;
}

// Hands the commands the fixture's stack and a selection of one entity at most. With selected
// null, the count is 0 and there is no first entity.
class StackHost : public KtEditHost {
public:
    KtCmdStack* CommandStack() override { return stack; }
    unsigned SelectedCount(KtDwg*) override { return selected ? 1u : 0u; }
    KtDbEntity* FirstSelected(KtDwg*) override { return selected; }
    // The null test matters when nothing is selected: without it a null entity would equal the
    // null selection and count as selected.
    bool IsUserSelected(KtDwg*, KtDbEntity* entity) override { return entity && entity == selected; }
    KtCmdStack* stack = nullptr;
    KtDbEntity* selected = nullptr;
};

class KtCmdInquireTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        KtDrawTest::SetUp();
        UsePixelView();
        stack = std::make_unique<KtCmdStack>();
        // The log command stays at the bottom of the stack, so a count of 1 means that no inquiry
        // is running and 2 means that one is waiting for input.
        ASSERT_TRUE(stack->Create(1, 1, new KtLogCmd, 1, 0, 0));
        edit.stack = stack.get();
        // The host, number settings and runner are process-wide. The previous ones are kept so
        // that TearDown can put them back.
        m_editBefore = KtSetEditHost(&edit);
        // Fixed characters keep the expected texts, such as 5.00", independent of the machine's
        // regional settings.
        m_numbers.values[kDecimalChar] = '.';
        m_numbers.values[kSeparatorChar] = ',';
        m_numbersBefore = KtSetNumberSettingSource(&m_numbers);
        m_runnerBefore = KtDlgSetRunner(&runner);
        KtInquireSetDialogProc(&NoProc);
        // Sets the units that the expected texts are written in: inches, degrees and square inches
        // with two decimals. Tests that need others change them before starting their command.
        KtVar& v = dwg->Variables();
        v.UnitLinearType = 0; // inches
        v.UnitLinearDecPrec = 2;
        v.UnitAngularType = 0; // degrees
        v.UnitAngularDecPrec = 2;
        v.UnitAreaType = 0; // square inches
        v.UnitAreaDecPrec = 2;
        v.UnitAnglesCompass = 0;
        v.UnitNoLabels = 0;
        // With scale 1 and origin 0, page coordinates equal world coordinates until a test changes
        // them.
        v.DrawingScale = 1.0;
        v.SheetOrigin.x = 0;
        v.SheetOrigin.y = 0;
    }
    // Unhooks the fixture's own objects before they are destroyed, so no global is left pointing
    // into a dead fixture. The stack goes before the base class takes down what it set up.
    void TearDown() override
    {
        KtInquireSetDialogProc(nullptr);
        KtInquireSetPropertiesRun(nullptr);
        KtDlgSetRunner(m_runnerBefore);
        KtSetNumberSettingSource(m_numbersBefore);
        KtSetEditHost(m_editBefore);
        stack.reset();
        KtDrawTest::TearDown();
    }
    void RightClick(KtCmd& cmd)
    {
        KtEvent right = Click(0, 0);
        cmd.RBUp(&right);
    }
    // A dialog that was not opened makes at() throw; the row index is not checked, so it must lie
    // within the result's rows.
    const KtInquireRow& Row(size_t dialog, int index) const { return runner.opened.at(dialog).result.rows[index]; }
    KtCmd* Active() const { return stack->GetActiveCommand(); }
    // A press and release at the world point (x, y) on the active command.
    void Press(double x, double y)
    {
        // The active command is looked up anew for the press and for the release, because handling
        // the first may change which command is on top.
        KtEvent down = At(x, y);
        Active()->SendLBDown(&down);
        KtEvent up = At(x, y);
        Active()->SendLBUp(&up);
    }

    RecordingRunner runner;
    StackHost edit;
    std::unique_ptr<KtCmdStack> stack;

private:
    // Has to stay alive while it is installed as the number source, hence a member and not a local
    // of SetUp.
    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_numbersBefore = nullptr;
    KtDlgRunner* m_runnerBefore = nullptr;
    KtEditHost* m_editBefore = nullptr;
};

TEST_F(KtCmdInquireTest, TwoPointDistanceShowsTheDistanceAndTheSignedDeltas)
{
    const struct {
        KtGePoint3d from, to;
        double distance, dx, dy;
        const char *text, *dxText, *dyText;
    } rows[] = {
        {{1, 2, 0}, {4, 6, 0}, 5, 3, 4, "5.00\"", "3.00\"", "4.00\""},
        {{4, 6, 0}, {1, 2, 0}, 5, -3, -4, "5.00\"", "-3.00\"", "-4.00\""},
        {{0, 0, 0}, {-12, 5, 0}, 13, -12, 5, "13.00\"", "-12.00\"", "5.00\""},
    };
    // The second row swaps the points of the first: the distance stays 5 while both deltas change
    // sign. The third is a 5-12-13 triangle with one negative delta.
    for (const auto& r : rows) {
        runner.opened.clear();
        ASSERT_EQ(CAD_InquireCommand(dwg.get(), kInqCmdDistance, 0), 0x0FFFFF0Fu);
        // The log command plus the inquiry just started, which now waits for its first point.
        ASSERT_EQ(stack->GetCount(), 2u);
        EXPECT_EQ(Active()->GetCommandID(), kInqCmdDistance);
        // Both points are moved by 20, which cancels out in the distance and the deltas. It turns
        // the x of -12 in the last row into 8.
        Press(r.from.x + 20, r.from.y + 20);
        Press(r.to.x + 20, r.to.y + 20);
        ASSERT_EQ(runner.opened.size(), 1u);
        EXPECT_EQ(runner.opened[0].dialogId, kDlgInquireDistanceDelta);
        EXPECT_EQ(runner.opened[0].commandId, kInqCmdDistance);
        EXPECT_EQ(Row(0, 0).valueId, kInqDistance);
        EXPECT_EQ(Row(0, 1).valueId, kInqDeltaX);
        EXPECT_EQ(Row(0, 2).valueId, kInqDeltaY);
        // A value id of 0 marks the first unused row, so this proves that the dialog shows three
        // rows.
        EXPECT_EQ(Row(0, 3).valueId, 0);
        EXPECT_DOUBLE_EQ(Row(0, 0).value, r.distance);
        EXPECT_DOUBLE_EQ(Row(0, 1).value, r.dx);
        EXPECT_DOUBLE_EQ(Row(0, 2).value, r.dy);
        EXPECT_STREQ(Row(0, 0).valueText, r.text);
        EXPECT_STREQ(Row(0, 1).valueText, r.dxText);
        EXPECT_STREQ(Row(0, 2).valueText, r.dyText);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Row(0, i).valueType, 0x4020103u);
        // Closed: the command ends.
        EXPECT_EQ(stack->GetCount(), 1u);
    }
}

// Set by SomeLayout alone, so it stays false unless a layout function is really run.
bool g_layoutMade = false;
bool SomeLayout(PfWindow*) { return g_layoutMade = true; }
std::vector<int> g_layoutsAsked;
// Records which dialog a layout was asked for and answers the same non-null layout for any id.
KtDlgLayout LayoutOf(int dialogId)
{
    g_layoutsAsked.push_back(dialogId);
    return &SomeLayout;
}

TEST_F(KtCmdInquireTest, PairsOfResultDialogsShareTheFirstOnesPlaceWithTheirOwnLayouts)
{
    const struct {
        int dialog, key;
    } rows[] = {{46, 46}, {47, 46}, {48, 48}, {49, 49}, {50, 50}, {51, 50}, {121, 121}};
    // 47 takes the place of 46, and 51 that of 50; the other dialogs listed keep a place of their
    // own.
    for (const auto& r : rows)
        EXPECT_EQ(KtInquirePositionKey(r.dialog), r.key) << r.dialog;
    // Installed just around the one call and removed straight after, because TearDown does not
    // reset the layouts.
    KtInquireSetLayouts(&LayoutOf);
    g_layoutsAsked.clear();
    KtInquireResult result;
    KtInquireRunDialog(kDlgInquireDistanceDelta, result);
    KtInquireSetLayouts(nullptr);
    ASSERT_EQ(runner.opened.size(), 1u);
    // The place comes from the first dialog of the pair, while the id and the layout belong to the
    // delta dialog itself.
    EXPECT_EQ(runner.opened[0].positionKey, kDlgInquireDistance);
    EXPECT_EQ(runner.opened[0].dialogId, kDlgInquireDistanceDelta);
    EXPECT_TRUE(runner.opened[0].ownLayout);
    EXPECT_EQ(g_layoutsAsked, std::vector<int>{kDlgInquireDistanceDelta});
    // The runner's answer is written back into the result that the caller passed in.
    EXPECT_EQ(result.endCode, kDlgIdCancel);
}

TEST_F(KtCmdInquireTest, InquireAgainAsksForTheNextDistanceAndOpensTheDialogAgain)
{
    // Set before the first pair of points, because the dialog opens, and is answered, within the
    // second press.
    runner.endCode = kInqAgain;
    ASSERT_EQ(CAD_InquireCommand(dwg.get(), kInqCmdDistance, 0), 0x0FFFFF0Fu);
    Press(10, 10);
    Press(13, 14);
    ASSERT_EQ(runner.opened.size(), 1u);
    // Inquire Again leaves the same command on the stack, ready for a new first point.
    ASSERT_EQ(stack->GetCount(), 2u);
    // Switched to Cancel so that the second dialog ends the command.
    runner.endCode = kDlgIdCancel;
    // The second measurement needs two new points: (10,10) to (16,18) is 6 across and 8 up, so 10.
    // Had the old end point (13,14) been kept as the start, this press alone would have opened a
    // dialog showing 5.
    Press(10, 10);
    Press(16, 18);
    ASSERT_EQ(runner.opened.size(), 2u);
    EXPECT_DOUBLE_EQ(Row(1, 0).value, 10.0);
    EXPECT_EQ(runner.opened[1].result.commandId, kInqCmdDistance);
    EXPECT_EQ(stack->GetCount(), 1u);
}

TEST_F(KtCmdInquireTest, AngleShowsOneRowOrTheCompassRowsAndNote)
{
    // Runs the same three clicks with the compass setting off and on; the setting is changed
    // before the command starts.
    for (int compass : {0, 1}) {
        runner.opened.clear();
        dwg->Variables().UnitAnglesCompass = compass;
        ASSERT_EQ(CAD_InquireCommand(dwg.get(), kInqCmdAngle, 0), 0x0FFFFF0Fu);
        EXPECT_EQ(Active()->GetCommandID(), kInqCmdAngle);
        // The centre, then east, then north: a quarter turn.
        Press(50, 50);
        // East of the centre is angle 0 and north is a quarter turn, so the plain value is pi / 2.
        // In compass mode the stored value is pi / 2 - pi / 2 = 0, yet its text still reads 90
        // degrees.
        Press(60, 50);
        Press(50, 60);
        ASSERT_EQ(runner.opened.size(), 1u) << compass;
        // The input hands a compass drawing its bearing (a quarter turn less);
        // either way the user reads the right angle.
        EXPECT_NEAR(Row(0, 0).value, compass ? 0.0 : std::acos(-1.0) / 2, 1e-12);
        EXPECT_STREQ(Row(0, 0).valueText, "90.00\u00B0");
        EXPECT_EQ(runner.opened[0].dialogId, compass ? kDlgInquireAngleCompass : kDlgInquireAngle);
        EXPECT_EQ(Row(0, 0).valueId, kInqAngle);
        EXPECT_EQ(Row(0, 0).valueType, 0x30103u);
        if (compass) {
            EXPECT_EQ(Row(0, 1).valueId, kInqRelativeAngle);
            EXPECT_EQ(Row(0, 1).valueType, 0x4030103u);
            // Both compass rows hold the same number and differ in their value type.
            EXPECT_DOUBLE_EQ(Row(0, 1).value, Row(0, 0).value);
            // The note is a label without a value, so its value text has to be empty.
            EXPECT_EQ(Row(0, 2).labelId, kInqCompassNote);
            EXPECT_EQ(Row(0, 2).labelFlags, 1);
            EXPECT_STREQ(Row(0, 2).labelText, "Relative Angle is in Compass Orientation.");
            EXPECT_STREQ(Row(0, 2).valueText, "");
        } else {
            // Without the compass the angle is the sole row; id 0 ends the list.
            EXPECT_EQ(Row(0, 1).valueId, 0);
        }
    }
}

TEST_F(KtCmdInquireTest, AreaOfFourClicksShowsAreaPerimeterAndVertexCount)
{
    auto cmd = Begin<KtCmd_InquireGetArea>(0);
    EXPECT_EQ(cmd->GetCommandID(), kInqCmdArea);
    // A 30 by 40 right triangle with its hypotenuse split: area 600, sides 30 + 40 + 50.
    for (const KtGePoint3d& p : {KtGePoint3d(0, 0, 0), KtGePoint3d(40, 0, 0), KtGePoint3d(20, 15, 0),
             KtGePoint3d(0, 30, 0)})
        LeftClick(*cmd, p.x, p.y);
    // Four clicks do not finish the area by themselves; the right click closes the polygon and
    // opens the dialog.
    RightClick(*cmd);
    ASSERT_EQ(runner.opened.size(), 1u);
    EXPECT_EQ(runner.opened[0].dialogId, kDlgInquireArea);
    EXPECT_EQ(Row(0, 0).valueId, kInqArea);
    EXPECT_EQ(Row(0, 0).valueType, 0x40103u);
    // The third click, (20,15), is the midpoint of the slanted side from (40,0) to (0,30). It
    // splits 50 into 25 + 25, which leaves the area at 40 x 30 / 2 and the perimeter at 120 but
    // raises the vertex count to 4.
    EXPECT_NEAR(Row(0, 0).value, 600.0, 1e-9);
    EXPECT_EQ(Row(0, 1).valueId, kInqPerimeter);
    EXPECT_NEAR(Row(0, 1).value, 120.0, 1e-9);
    EXPECT_STREQ(Row(0, 1).valueText, "120.00\"");
    EXPECT_EQ(Row(0, 2).valueId, kInqVertices);
    // A count has no unit, so its type is 0 and its text is a bare number.
    EXPECT_EQ(Row(0, 2).valueType, 0u);
    EXPECT_STREQ(Row(0, 2).valueText, "4");
}

TEST_F(KtCmdInquireTest, TwoCornersMeasureTheirRectangleOfFourVertices)
{
    auto cmd = Begin<KtCmd_InquireGetArea>(0);
    // Two clicks count here as opposite corners of a rectangle: (2,3) and (12,8) give 10 by 5, so
    // area 50 and perimeter 30. The vertex count is that of the rectangle, 4, not the number of
    // clicks.
    LeftClick(*cmd, 2, 3);
    LeftClick(*cmd, 12, 8);
    RightClick(*cmd);
    ASSERT_EQ(runner.opened.size(), 1u);
    EXPECT_NEAR(Row(0, 0).value, 50.0, 1e-9);
    EXPECT_NEAR(Row(0, 1).value, 30.0, 1e-9);
    EXPECT_STREQ(Row(0, 2).valueText, "4");
}

TEST_F(KtCmdInquireTest, TwoCornersOnOneLineSayInvalidRegionAndAskAgain)
{
    // The first point shares its x with (2,3), which leaves no width, and the second shares its y,
    // which leaves no height. Both rectangles would have area 0.
    for (const KtGePoint3d& second : {KtGePoint3d(2, 9, 0), KtGePoint3d(7, 3, 0)}) {
        runner.opened.clear();
        Ui().boxes.clear();
        auto cmd = Begin<KtCmd_InquireGetArea>(0);
        LeftClick(*cmd, 2, 3);
        LeftClick(*cmd, second.x, second.y);
        RightClick(*cmd);
        EXPECT_TRUE(runner.opened.empty());
        ASSERT_EQ(Ui().boxes.size(), 1u);
        EXPECT_NE(Ui().boxes[0].text.find("Invalid region defined"), std::string::npos);
        // The command has to survive the message, so that the user can pick other corners.
        EXPECT_FALSE(cmd->IsReleased());
    }
}

TEST_F(KtCmdInquireTest, PathLengthShowsTheOpenLengthAndItsVertices)
{
    auto cmd = Begin<KtCmd_InquireGetPerimeter>(0);
    EXPECT_EQ(cmd->GetCommandID(), kInqCmdPerimeter);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 3, 4);
    LeftClick(*cmd, 3, 10);
    RightClick(*cmd);
    ASSERT_EQ(runner.opened.size(), 1u);
    EXPECT_EQ(runner.opened[0].dialogId, kDlgInquireLength);
    EXPECT_EQ(Row(0, 0).valueId, kInqPerimeter);
    // The two sides are 5, from the 3-4-5 triangle, and 6. The way back to the start is not added;
    // it would bring about 10.44 more.
    EXPECT_NEAR(Row(0, 0).value, 11.0, 1e-9);
    EXPECT_STREQ(Row(0, 1).valueText, "3");
    EXPECT_EQ(Row(0, 2).valueId, 0);
}

TEST_F(KtCmdInquireTest, PointShowsWorldAndPageCoordinates)
{
    // A scale and an origin other than the defaults make the page point differ from the world
    // point, so a mix-up of the two rows would show.
    dwg->Variables().DrawingScale = 0.5;
    dwg->Variables().SheetOrigin.x = 2;
    dwg->Variables().SheetOrigin.y = 4;
    auto cmd = Begin<KtCmd_InquireGetXYZ>(0);
    EXPECT_EQ(cmd->GetCommandID(), kInqCmdPoint);
    // One click is enough for a point; no right click is needed to open the dialog.
    LeftClick(*cmd, 10, 20);
    ASSERT_EQ(runner.opened.size(), 1u);
    EXPECT_EQ(runner.opened[0].dialogId, kDlgInquirePoint);
    EXPECT_EQ(Row(0, 0).valueId, kInqWorldPoint);
    EXPECT_EQ(Row(0, 0).pointType, 0x20103u);
    EXPECT_EQ(Row(0, 1).valueId, kInqPagePoint);
    EXPECT_EQ(Row(0, 1).pointType, 0x20020103u);
    EXPECT_STREQ(Row(0, 0).valueText, "10.00\", 20.00\"");
    // Page: (x + origin) times the scale, (10 + 2) / 2 and (20 + 4) / 2.
    EXPECT_STREQ(Row(0, 1).valueText, "6.00\", 12.00\"");
}

TEST_F(KtCmdInquireTest, UnitListShowsTheSameLengthInEveryUnitAndKeepsTheDrawingsUnits)
{
    KtInquireRow row;
    // The same value type that the distance rows carry, which selects the list of length units.
    row.valueType = 0x4020103;
    row.value = 12.0; // one foot
    dwg->Variables().UnitLinearType = 1;
    int current = -1;
    const std::vector<std::string> entries = KtInquireUnitEntries(dwg.get(), row, &current);
    // The current entry follows UnitLinearType: 1 picks the second text, 1.00'.
    EXPECT_EQ(current, 1);
    EXPECT_EQ(dwg->Variables().UnitLinearType, 1);
    // One foot is 0.3048 m.
    const std::vector<std::string> expected = {"12.00\"", "1.00'", "1' 0.00\"", "0.30 m", "30.48 cm",
        "304.80 mm", "12\"", "1'", "1' 0\""};
    // The order of the list is part of what is checked, since an index into it stands for a unit.
    // The last three texts show no decimals although the precision is set to 2.
    EXPECT_EQ(entries, expected);
}

TEST_F(KtCmdInquireTest, UnitListsOfAreasAnglesAndPoints)
{
    KtInquireRow area;
    area.valueType = 0x40103;
    area.value = 144.0; // one square foot
    // Null is accepted for the current index when the caller does not need it.
    const std::vector<std::string> areas = KtInquireUnitEntries(dwg.get(), area, nullptr);
    // Guards the two lookups below; the rest of the area list is left unchecked.
    ASSERT_GE(areas.size(), 2u);
    EXPECT_EQ(areas[0], "144.00 sq in");
    EXPECT_EQ(areas[1], "1.00 sq ft");
    KtInquireRow angle;
    angle.valueType = 0x30103;
    angle.value = std::acos(-1.0); // half a turn
    const std::vector<std::string> angles = KtInquireUnitEntries(dwg.get(), angle, nullptr);
    ASSERT_GE(angles.size(), 2u);
    EXPECT_EQ(angles[0], "180.00\u00B0");
    KtInquireRow point;
    point.valueType = 0x4020103;
    // With a point type set, the list converts both coordinates together: 24 and -6 inches become
    // 2 and -0.5 feet, the sign being kept.
    point.pointType = 0x20103;
    point.point[0] = 24;
    point.point[1] = -6;
    const std::vector<std::string> points = KtInquireUnitEntries(dwg.get(), point, nullptr);
    ASSERT_GE(points.size(), 2u);
    EXPECT_EQ(points[0], "24.00\", -6.00\"");
    EXPECT_EQ(points[1], "2.00', -0.50'");
    // A plain text row has no unit list.
    KtInquireRow plain;
    EXPECT_TRUE(KtInquireUnitEntries(dwg.get(), plain, nullptr).empty());
    // Checked after all the lists were made, to show that none of them left another unit behind in
    // the drawing.
    EXPECT_EQ(dwg->Variables().UnitAreaType, 0);
    EXPECT_EQ(dwg->Variables().UnitAngularType, 0);
}

TEST_F(KtCmdInquireTest, CopyTextEndsEveryValueWithCrLf)
{
    // The last value gets its line end too, so the text has as many line ends as values, and no
    // values give an empty text.
    EXPECT_EQ(KtInquireCopyText({"5.00\"", "3.00\"", "4"}), "5.00\"\r\n3.00\"\r\n4\r\n");
    EXPECT_EQ(KtInquireCopyText({}), "");
    EXPECT_EQ(KtInquireCopyText({"12\u00B0"}), "12\u00B0\r\n");
}

TEST_F(KtCmdInquireTest, EachCommandKeepsItsOwnResult)
{
    // Both commands are alive at once and measure 3-4-5 and 6-8-10. If they shared one result, the
    // first would read 10 after the second had finished.
    auto first = Begin<KtCmd_InquireGetDistance>(0);
    auto second = Begin<KtCmd_InquireGetDistance>(0);
    LeftClick(*first, 0, 0);
    LeftClick(*first, 3, 4);
    LeftClick(*second, 0, 0);
    LeftClick(*second, 6, 8);
    EXPECT_DOUBLE_EQ(first->Result().rows[0].value, 5.0);
    EXPECT_DOUBLE_EQ(second->Result().rows[0].value, 10.0);
}

TEST_F(KtCmdInquireTest, ListInquiriesRunThePropertyListWithoutAnEntity)
{
    KtInquireSetPropertiesRun(&RecordList);
    g_listIds.clear();
    for (int id : {kInqCmdSelection, kInqCmdDrawing, kInqCmdSymbols}) {
        EXPECT_EQ(CAD_InquireCommand(dwg.get(), id, 0), 0x0FFFFF0Fu);
        EXPECT_EQ(KtInquireLastCommand(), id);
    }
    EXPECT_EQ(g_listIds, (std::vector<int>{91, 348, 350}));
    // RecordList overwrites the entity on each run, so null here means that the last list was
    // started without one.
    EXPECT_EQ(g_listEntity, nullptr);
    // 346, 347 and 349 do nothing but are remembered.
    EXPECT_EQ(CAD_InquireCommand(dwg.get(), 347, 0), 0x0FFFFF0Fu);
    EXPECT_EQ(KtInquireLastCommand(), 347);
    // Still three: the remembered id 347 did not run the property list.
    EXPECT_EQ(g_listIds.size(), 3u);
}

TEST_F(KtCmdInquireTest, EntityInquiryListsTheSelectedEntityAndAsksAgainOnInquireAgain)
{
    KtInquireSetPropertiesRun(&RecordList);
    auto* line = new KtDbLine(KtGePoint3d(10, 10, 0), KtGePoint3d(40, 10, 0));
    // The test does not delete the line after this; it is left with the drawing.
    line->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    edit.selected = line;
    // Close comes first because it leaves the stack as it was. Inquire Again keeps its command
    // waiting on the stack, where it would upset the count of a following round; TearDown drops it
    // with the stack.
    for (int end : {2, 1}) {
        g_listIds.clear();
        g_listEntity = nullptr;
        g_listEnd = end;
        ASSERT_EQ(CAD_InquireCommand(dwg.get(), kInqCmdEntity, 0), 0x0FFFFF0Fu);
        EXPECT_EQ(KtInquireLastCommand(), kInqCmdEntity);
        // The entity already selected is listed at once, without a click.
        EXPECT_EQ(g_listIds, std::vector<int>{341}) << end;
        EXPECT_EQ(g_listEntity, line);
        // Close ends the inquiry; Inquire Again waits for the next pick.
        EXPECT_EQ(stack->GetCount(), end == 2 ? 1u : 2u) << end;
        if (stack->GetCount() == 2u) {
            EXPECT_EQ(Active()->GetCommandID(), kInqCmdEntity);
        }
    }
    // Put back to Close, because the global outlives this test.
    g_listEnd = 2;
}

TEST_F(KtCmdInquireTest, WithoutTheWindowsTheDialogCommandsAreNotBuilt)
{
    KtInquireSetDialogProc(nullptr);
    // The property list is installed on purpose, so that the missing dialog procedure alone has to
    // stop the list inquiries as well.
    KtInquireSetPropertiesRun(&RecordList);
    g_listIds.clear();
    KtDialog request;
    for (int id : {91, 341, 342, 343, 344, 345, 348, 350, 1001})
        EXPECT_EQ(KtInquireDialogCommand(id, request, 0), kDialogNotBuilt) << id;
    EXPECT_TRUE(g_listIds.empty());
    // No inquiry was left behind on the stack by the refused ids.
    EXPECT_EQ(stack->GetCount(), 1u);
    KtInquireSetDialogProc(&NoProc);
    // With the procedure back, the same id answers 1 and reaches the property list, which shows
    // that the refusals came from the missing procedure.
    EXPECT_EQ(KtInquireDialogCommand(348, request, 0), 1);
    EXPECT_EQ(g_listIds, std::vector<int>{348});
}

} // namespace
