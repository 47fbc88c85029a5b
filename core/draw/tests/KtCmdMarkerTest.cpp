// The marker point command as clicks place its markers: the drawing's
// type, size and rotation, the CTRL direction click, the keyboard rotation,
// a zero size and one undo step per marker.
#include "core/draw/KtCmd_Marker.h"

#include <cmath>
#include <limits>

#include "core/app/KtCmdRegistry.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtCtlSymbols.h"
#include "core/entities/KtDbMarker.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/primitives/KtGeBox.h"
#include "resources/lexifile/LexifileStringIds.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// Angles here are in radians, so expected values are written as degrees times this factor: 30 *
// kDeg is about 0.5236.
constexpr double kDeg = M_PI / 180;
// The Windows virtual key codes of the numeric keypad's plus and minus and of F5, handed to the
// event unchanged by Key().
constexpr unsigned kVkAdd = 0x6B;
constexpr unsigned kVkSubtract = 0x6D;
constexpr unsigned kVkF5 = 0x74;

// Gives the drawing marker values that differ from one another, so a test can tell which setting
// ended up in a marker.
class KtCmdMarkerTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the lines below already use dwg.
        KtDrawTest::SetUp();
        dwg->SetMarkerType(3);
        // The x and y sizes differ, so a marker that swapped them or used one for both would fail
        // the size checks.
        dwg->SetMarkerScale(KtGePoint2d(2, 3));
        dwg->SetMarkerAngle(KtGeAngle(30 * kDeg));
        // The step by which one press of a plus or minus key turns the marker's rotation.
        dwg->SetPlusMinusAngle(KtGeAngle(15 * kDeg));
    }
    // Filters the drawing's entities in their list order, which is why tests can take markers[0]
    // as the first one placed. An undo changes that list, so the tests call this again afterwards
    // instead of keeping the old pointers.
    std::vector<KtDbMarker*> Markers() const
    {
        std::vector<KtDbMarker*> out;
        for (KtDbEntity* e : Entities())
            if (auto* m = dynamic_cast<KtDbMarker*>(e))
                out.push_back(m);
        return out;
    }
    // Sends just the release of the key, the event on which this command changes the rotation.
    // Shift and Ctrl are not part of it: tests set them on host beforehand.
    void Key(KtCmd& cmd, unsigned key)
    {
        KtEvent event(view.get(), 0);
        event.SetKey(key, 1, 0, 0);
        cmd.KeyUp(&event);
    }
};

TEST_F(KtCmdMarkerTest, TheCommandIsFoundByItsClassNameAndFillsTheMarkerSet)
{
    KtCmdCreator create = KtFindCommandClass("KtCmd_MarkerPoint");
    ASSERT_NE(create, nullptr);
    // The creator returns a new command that the caller owns, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<KtCmd> made(create());
    EXPECT_NE(dynamic_cast<KtCmd_MarkerPoint*>(made.get()), nullptr);
    auto cmd = Begin<KtCmd_MarkerPoint>(kCmdMarkerPoint);
    // Asserted, not just expected, because back() on an empty vector is undefined behaviour.
    ASSERT_FALSE(bar.sets.empty());
    EXPECT_EQ(bar.sets.back(), kCmdMarkerPoint);
    // The vectors are compared element by element, so the order of the controls counts as well as
    // their number.
    EXPECT_EQ(bar.controls, (std::vector<int>{3688, 2345, 2380, 2378, 2379, 2375}));
}

TEST_F(KtCmdMarkerTest, OneClickPlacesTheDrawingsMarkerAsOneUndoStep)
{
    auto cmd = Begin<KtCmd_MarkerPoint>(kCmdMarkerPoint);
    cmd->SetCommandFlags(0);
    MoveAndClick(*cmd, 4, 5);
    MoveAndClick(*cmd, -1, 2);
    const std::vector<KtDbMarker*> markers = Markers();
    ASSERT_EQ(markers.size(), 2u);
    const KtDbMarker& m = *markers[0];
    EXPECT_EQ(m.MarkerType(), 3);
    EXPECT_DOUBLE_EQ(m.position().x, 4.0);
    EXPECT_DOUBLE_EQ(m.position().y, 5.0);
    EXPECT_NEAR(double(m.rotation()), 30 * kDeg, 1e-12);
    EXPECT_DOUBLE_EQ(m.Placement().ScaleFactors().sx, 2.0);
    EXPECT_DOUBLE_EQ(m.Placement().ScaleFactors().sy, 3.0);
    // Each click without Ctrl completes a marker, and the count returns to zero. If it stayed at
    // one, the next click would be taken as a direction.
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(dwg->UndoIsValid(), 2);
    // One undo removes the newer marker alone, so the one left over is the marker at (4, 5).
    ASSERT_EQ(dwg->Undo(true), 1);
    ASSERT_EQ(Markers().size(), 1u);
    EXPECT_DOUBLE_EQ(Markers()[0]->position().x, 4.0);
}

TEST_F(KtCmdMarkerTest, WithCtrlTheSecondClickGivesTheDirectionAndTheSameXYIsIgnored)
{
    auto cmd = Begin<KtCmd_MarkerPoint>(kCmdMarkerPoint);
    // Ctrl is a state of the host, not of one click, so it holds for every event until it is reset
    // below.
    host.ctrl = true;
    // This click only fixes the position; the marker has to wait for a direction.
    LeftClick(*cmd, 1, 1);
    EXPECT_TRUE(Markers().empty());
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    // From (1, 1) to (1, 4) the direction is (0, 3), straight up, hence 90 degrees.
    MoveTo(*cmd, 1, 4);
    EXPECT_NEAR(double(cmd->Marker().Rotation()), 90 * kDeg, 1e-12); // the preview turns with the pointer
    // A point on top of the first has no direction. It must neither place a marker nor drop the
    // first point, so the command goes on waiting.
    LeftClick(*cmd, 1, 1); // the same x and y
    EXPECT_TRUE(Markers().empty());
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    LeftClick(*cmd, 0, 0);
    host.ctrl = false;
    const std::vector<KtDbMarker*> markers = Markers();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_DOUBLE_EQ(markers[0]->position().x, 1.0);
    EXPECT_DOUBLE_EQ(markers[0]->position().y, 1.0);
    // From (1, 1) to (0, 0) the direction is (-1, -1), which is 225 degrees. It replaces the
    // drawing's 30 degrees for this marker.
    EXPECT_NEAR(double(markers[0]->rotation()), 225 * kDeg, 1e-12);
    // The two clicks share one undo step, because only the second adds anything.
    EXPECT_EQ(dwg->UndoIsValid(), 1);
}

TEST_F(KtCmdMarkerTest, ThePlusMinusKeysTurnTheRotationNormalised)
{
    auto cmd = Begin<KtCmd_MarkerPoint>(kCmdMarkerPoint);
    Key(*cmd, kVkAdd);
    EXPECT_NEAR(double(dwg->MarkerAngle()), 45 * kDeg, 1e-12);
    // Four steps of 15 degrees down from 45 give -15, which is stored as 345.
    Key(*cmd, kVkSubtract);
    Key(*cmd, kVkSubtract);
    Key(*cmd, kVkSubtract);
    Key(*cmd, kVkSubtract);
    EXPECT_NEAR(double(dwg->MarkerAngle()), 345 * kDeg, 1e-12);
    host.shift = true;
    // F5 does the work of both keys: with Shift it subtracts a step, 345 to 330, and without Shift
    // it adds one, back to 345.
    Key(*cmd, kVkF5);
    host.shift = false;
    EXPECT_NEAR(double(dwg->MarkerAngle()), 330 * kDeg, 1e-12);
    Key(*cmd, kVkF5);
    EXPECT_NEAR(double(dwg->MarkerAngle()), 345 * kDeg, 1e-12);
    // With Ctrl held the plus key must leave the rotation as it is.
    host.ctrl = true;
    Key(*cmd, kVkAdd);
    host.ctrl = false;
    EXPECT_NEAR(double(dwg->MarkerAngle()), 345 * kDeg, 1e-12);
    // Adding a NaN step would turn the stored angle into NaN for every later marker, so the key
    // press has to be ignored.
    dwg->SetPlusMinusAngle(KtGeAngle(std::numeric_limits<double>::quiet_NaN()));
    Key(*cmd, kVkAdd);
    EXPECT_NEAR(double(dwg->MarkerAngle()), 345 * kDeg, 1e-12);
    // The keys change the drawing's own angle, so the next marker is placed with it.
    MoveAndClick(*cmd, 0, 0);
    ASSERT_EQ(Markers().size(), 1u);
    EXPECT_NEAR(double(Markers()[0]->rotation()), 345 * kDeg, 1e-12);
}

TEST_F(KtCmdMarkerTest, AZeroSizeAddsNothingAndLeavesNoUndoStep)
{
    dwg->SetMarkerScale(KtGePoint2d(0, 0));
    auto cmd = Begin<KtCmd_MarkerPoint>(kCmdMarkerPoint);
    MoveAndClick(*cmd, 2, 2);
    EXPECT_TRUE(Markers().empty());
    // The refused click must not open an undo step, or the user would later undo something that
    // changed nothing.
    EXPECT_EQ(dwg->UndoIsValid(), 0);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
}

TEST_F(KtCmdMarkerTest, ANonFinitePointAddsNothing)
{
    auto cmd = Begin<KtCmd_MarkerPoint>(kCmdMarkerPoint);
    // The bad value is in x here and in y below, so a check of one coordinate alone would not
    // pass.
    LeftClick(*cmd, std::numeric_limits<double>::quiet_NaN(), 1);
    LeftClick(*cmd, 1, std::numeric_limits<double>::infinity());
    EXPECT_TRUE(Markers().empty());
    EXPECT_EQ(dwg->UndoIsValid(), 0);
}

} // namespace

namespace {

// The aligned markers on picked entities. The view shows world 0..100 on
// 100 x 100 pixels, y up, pick radius 4 pixels.
class KtCmdMarkerAlignTest : public KtCmdMarkerTest {
protected:
    // Puts a level line at y = 50 and a circle of radius 10 about (50, 20) into the drawing. The
    // circle's top is at y = 30, 20 units below the line, so no pick can reach both.
    void SetUp() override
    {
        KtCmdMarkerTest::SetUp();
        UsePixelView();
        KtDwgAddDrawing add(*dwg);
        AcGeLineSeg3d seg(KtGePoint3d(10, 50, 0), KtGePoint3d(90, 50, 0));
        KtDbEntity* out = nullptr;
        ASSERT_EQ(CAD_EntAddLine(&add, &seg, nullptr, nullptr, &out), KT_STATUS_OK);
        KtGeCircArc2d circle(KtGePoint2d(50, 20), 10);
        ASSERT_EQ(CAD_EntAddCircle(&add, &circle, nullptr, nullptr, &out), KT_STATUS_OK);
        // Adding the two entities may leave undo steps, and the tests count from zero.
        dwg->UndoClear();
    }
    // Moves to the point before pressing the button there. The aligned commands place their marker
    // on the button going down, without waiting for its release.
    void Press(KtCmd& cmd, double x, double y)
    {
        KtEvent move = At(x, y);
        cmd.Move(&move);
        KtEvent down = At(x, y);
        cmd.LBDown(&down);
    }
};

TEST_F(KtCmdMarkerAlignTest, AtTheEndOfALinePointingIntoIt)
{
    ASSERT_NE(KtFindCommandClass("KtCmd_MarkerAlignEnd"), nullptr);
    auto cmd = Begin<KtCmd_MarkerAlignEnd>(kCmdMarkerAlignEnd);
    EXPECT_EQ(cmd->GetPrompt(), kIdsSelectEntity);
    Press(*cmd, 70, 50);
    const std::vector<KtDbMarker*> markers = Markers();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_NEAR(markers[0]->position().x, 70, 1e-9);
    EXPECT_NEAR(markers[0]->position().y, 50, 1e-9);
    // The pick at x = 70 is 20 from the right end and 60 from the left, so the right end counts
    // and the direction into the line is towards -x.
    EXPECT_NEAR(double(markers[0]->rotation()), M_PI, 1e-9); // seen from the nearer end (90, 50)
    EXPECT_EQ(markers[0]->MarkerType(), 3);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
}

TEST_F(KtCmdMarkerAlignTest, AtTheEndOfACircleNothing)
{
    auto cmd = Begin<KtCmd_MarkerAlignEnd>(kCmdMarkerAlignEnd);
    // The point lies on the circle, so the pick itself hits; there is no marker because a full
    // circle has no end to point from.
    Press(*cmd, 60, 20);
    EXPECT_TRUE(Markers().empty());
    EXPECT_EQ(dwg->UndoIsValid(), 0);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
}

TEST_F(KtCmdMarkerAlignTest, AlongTheEntityAtThePick)
{
    ASSERT_NE(KtFindCommandClass("KtCmd_MarkerAlignEntity"), nullptr);
    auto cmd = Begin<KtCmd_MarkerAlignEntity>(kCmdMarkerAlignEntity);
    Press(*cmd, 30, 50);
    Press(*cmd, 50, 30); // the top of the circle
    const std::vector<KtDbMarker*> markers = Markers();
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_NEAR(markers[0]->position().x, 30, 1e-9);
    EXPECT_NEAR(markers[0]->position().y, 50, 1e-9);
    // The pick at x = 30 is 20 from the left end and 60 from the right, so the marker points
    // towards +x.
    EXPECT_NEAR(double(markers[0]->rotation()), 0, 1e-9); // away from the nearer end (10, 50)
    EXPECT_NEAR(markers[1]->position().x, 50, 1e-6);
    EXPECT_NEAR(markers[1]->position().y, 30, 1e-6);
    EXPECT_EQ(dwg->UndoIsValid(), 2);
    Press(*cmd, 80, 80); // nothing there
    EXPECT_EQ(Markers().size(), 2u);
}

} // namespace

namespace {

TEST_F(KtCmdMarkerTest, TheBarsFieldsSetTheDrawingsMarkerThatTheNextClickPlaces)
{
    auto cmd = Begin<KtCmd_MarkerPoint>(kCmdMarkerPoint);
    cmd->SetCommandFlags(0);
    // The command's bar has no marker of its own: its fields are the
    // drawing's current shape, size and rotation.
    KtCtl_MkrType type;
    KtCtl_MkrSize size;
    KtCtl_MkrAngleZ angle;
    ASSERT_TRUE(type.Init() && size.Init() && angle.Init());
    // Copies the drawing's current values into the fields, so it has to come before the fields are
    // read.
    type.UpdateOnChange();
    size.UpdateOnChange();
    angle.UpdateOnChange();
    EXPECT_EQ(type.GetRow(), 3);
    EXPECT_DOUBLE_EQ(size.GetField().values[0], 2.0);
    EXPECT_DOUBLE_EQ(size.GetField().values[1], 3.0);
    EXPECT_NEAR(angle.GetField().values[0], 30 * kDeg, 1e-12);
    // Applying a value writes through to the drawing at once; the command itself is not told.
    type.ApplyRow(5);
    size.ApplyXYZ(0, KtGePoint3d(4, 1, 0));
    angle.ApplyNumber(0, 90 * kDeg);
    EXPECT_EQ(dwg->MarkerType(), 5);
    EXPECT_DOUBLE_EQ(dwg->MarkerScale().x, 4.0);
    EXPECT_DOUBLE_EQ(dwg->MarkerScale().y, 1.0);
    EXPECT_NEAR(double(dwg->MarkerAngle()), 90 * kDeg, 1e-12);
    // A size that is no size and an angle that is no number are not taken.
    size.ApplyXYZ(0, KtGePoint3d(0, 1, 0));
    // The call above has a zero x and this one a NaN y beside a good x, so both parts of a size
    // have to be checked before either is stored.
    size.ApplyXYZ(0, KtGePoint3d(2, std::numeric_limits<double>::quiet_NaN(), 0));
    angle.ApplyNumber(0, std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(dwg->MarkerScale().x, 4.0);
    EXPECT_NEAR(double(dwg->MarkerAngle()), 90 * kDeg, 1e-12);
    MoveAndClick(*cmd, 4, 5);
    const std::vector<KtDbMarker*> markers = Markers();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0]->MarkerType(), 5);
    EXPECT_DOUBLE_EQ(markers[0]->Placement().ScaleFactors().sx, 4.0);
    EXPECT_DOUBLE_EQ(markers[0]->Placement().ScaleFactors().sy, 1.0);
    EXPECT_NEAR(double(markers[0]->rotation()), 90 * kDeg, 1e-12);
}

} // namespace
