// Saved points and entities, last points, zero distances and the command's
// side of snapping.
#include <cmath>
#include <limits>

#include "core/commands/CAD_Snap.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/render/KtViewTypes.h"

namespace {

// Drives a logging command with hand-made events and reads back what it remembers: at most eight
// saved records, the two newest last points, and a polyline buffer whose size the test sets.
// World-point events bring their own coordinates and need no mapped view, while tests that turn
// mouse positions into world points call SetView2d first. The beep log runs through a whole test,
// so each expected count includes the earlier beeps.
class KtCmdSaveTest : public KtCmdTest {
protected:
    // The mouse position (3, 4) is fixed and independent of p, so a test can tell a saved device
    // position from a saved world point.
    KtEvent WorldEvent(const KtGePoint3d& p)
    {
        KtEvent event(view.get(), kEvtWorldPoint);
        event.SetMouse(3, 4, 0);
        event.SetWorldPoint(p);
        return event;
    }
    // Sounds under other names are left out, so they cannot upset an expected count.
    size_t Beeps() const
    {
        size_t n = 0;
        for (const std::string& s : m_out.sounds)
            n += s == "WarningBeep";
        return n;
    }
};

// Points 0 to 7 fill indexes 0 to 7 in silence. The ninth, at x = 9, is dropped with one beep, so
// index 7 still holds x = 7.
TEST_F(KtCmdSaveTest, TheNinthPointOnlyBeeps)
{
    KtLogCmd cmd;
    for (int i = 0; i < 8; ++i) {
        KtEvent event = WorldEvent(KtGePoint3d(i, 0, 0));
        cmd.SaveXYZ(&event, 0, nullptr);
    }
    EXPECT_EQ(Beeps(), 0u);
    KtEvent ninth = WorldEvent(KtGePoint3d(9, 0, 0));
    cmd.SaveXYZ(&ninth, 0, nullptr);
    EXPECT_EQ(cmd.NumPointsEntered(), 8u);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(cmd.GetSave(7).world, KtGePoint3d(7, 0, 0));
    EXPECT_EQ(cmd.GetSave(7).kind, kSavePoint);
    // A point saved without a snap record still gets flags, 0x3 here.
    EXPECT_EQ(cmd.GetSave(7).snapFlags, 0x3u);
}

TEST_F(KtCmdSaveTest, SnapRecordGivesReferencePointsAndLowFlags)
{
    KtLogCmd cmd;
    KtSnap snap(1, 2, KtGePoint3d(5, 5, 0));
    // The 0x30 bits are set to show that they do not reach the saved record, whose flags read 0x7.
    snap.flags |= kSnapLocked | 0x30;
    snap.reference1 = KtGePoint3d(4, 4, 0);
    KtEvent event = WorldEvent(KtGePoint3d(5, 5, 0));
    cmd.SaveXYZ(&event, 1, &snap);
    EXPECT_EQ(cmd.GetSave(0).snapFlags, 0x7u);
    EXPECT_EQ(cmd.GetSave(0).reference1, KtGePoint3d(4, 4, 0));
    // The device position comes from the event, not from the snap record: 3 is the mouse x that
    // WorldEvent sets.
    EXPECT_EQ(cmd.GetSave(0).x, 3);
    KtGePoint3d last;
    ASSERT_TRUE(cmd.GetLastXYZ(1, &last)); // flag 0x1 also makes it the last point
    EXPECT_EQ(last, KtGePoint3d(5, 5, 0));
}

// Entities share the eight records with points: seven points leave index 7 for the entity, and a
// second entity is refused with a beep.
TEST_F(KtCmdSaveTest, EntityGoesIntoTheEighthRecord)
{
    KtLogCmd cmd;
    for (int i = 0; i < 7; ++i) {
        KtEvent event = WorldEvent(KtGePoint3d(i, 0, 0));
        cmd.SaveXYZ(&event, 0, nullptr);
    }
    // A made-up address that is only stored and compared. It must not be dereferenced, as no
    // entity lives there.
    auto* entity = reinterpret_cast<KtDbEntity*>(0x40);
    KtEvent event = WorldEvent(KtGePoint3d(1, 1, 1));
    cmd.SaveEntity(&event, entity, 0);
    EXPECT_EQ(cmd.NumPointsEntered(), 8u);
    EXPECT_EQ(cmd.GetSave(7).kind, kSaveEntity);
    EXPECT_EQ(cmd.GetSave(7).entity, entity);
    cmd.SaveEntity(&event, entity, 0);
    EXPECT_EQ(Beeps(), 1u);
}

TEST_F(KtCmdSaveTest, LastPointsKeepTheTwoNewest)
{
    KtLogCmd cmd;
    const KtGePoint3d a(1, 0, 0), b(2, 0, 0), c(3, 0, 0);
    cmd.SaveLastXYZ(a, 0);
    cmd.SaveLastXYZ(b, 0);
    cmd.SaveLastXYZ(c, 0);
    KtGePoint3d p;
    ASSERT_TRUE(cmd.GetLastXYZ(1, &p));
    EXPECT_EQ(p, c);
    ASSERT_TRUE(cmd.GetLastXYZ(2, &p));
    EXPECT_EQ(p, b);
    // Valid counts are 1, the newest, and 2, the one before it. Point a was pushed out by c, so 3
    // finds nothing.
    EXPECT_FALSE(cmd.GetLastXYZ(3, &p));
    EXPECT_FALSE(cmd.GetLastXYZ(0, &p));
    cmd.UnsaveLastXYZ(0);
    ASSERT_TRUE(cmd.GetLastXYZ(1, &p));
    EXPECT_EQ(p, b); // count 1 names last point 1
    cmd.UnsaveLastXYZ(0);
    // One removal more than there are points: the count must stay at 0 and not wrap round, being
    // unsigned.
    cmd.UnsaveLastXYZ(0);
    EXPECT_EQ(cmd.GetLastCount(), 0u);
}

TEST_F(KtCmdSaveTest, UnsaveSoundsAsTold)
{
    KtLogCmd cmd;
    KtEvent event = WorldEvent(KtGePoint3d(1, 0, 0));
    cmd.SaveXYZ(&event, 1, nullptr);
    // The point was saved with flag 1, so removing it must take back the last point too.
    cmd.UnsaveXYZ(0);
    EXPECT_EQ(cmd.NumPointsEntered(), 0u);
    EXPECT_EQ(cmd.GetLastCount(), 0u);
    EXPECT_EQ(Beeps(), 1u);
    // Nothing is left to remove: this adds a second beep and the count stays 0.
    cmd.UnsaveXYZ(2);
    EXPECT_EQ(Beeps(), 2u);
    EXPECT_EQ(cmd.NumPointsEntered(), 0u);
}

// The fourth point finds the buffer of three full and is dropped with a beep.
TEST_F(KtCmdSaveTest, PolylineInputIsBoundedByItsBuffer)
{
    KtLogCmd cmd;
    cmd.SetPolyBuffer(3);
    for (int i = 0; i < 4; ++i) {
        KtEvent event = WorldEvent(KtGePoint3d(i, i, 0));
        cmd.SavePolyXYZ(&event, 1);
    }
    EXPECT_EQ(cmd.NumPointsEntered(), 3u);
    EXPECT_EQ(cmd.PolyPoints().size(), 3u);
    EXPECT_EQ(Beeps(), 1u);
    // Removes (2, 2). Only two last points are kept, so (0, 0) had already dropped out and has to
    // be fetched again from the polyline buffer.
    cmd.UnsavePolyXYZ(0);
    KtGePoint3d p;
    ASSERT_EQ(cmd.GetLastCount(), 2u);
    ASSERT_TRUE(cmd.GetLastXYZ(1, &p));
    EXPECT_EQ(p, KtGePoint3d(1, 1, 0));
    ASSERT_TRUE(cmd.GetLastXYZ(2, &p));
    EXPECT_EQ(p, KtGePoint3d(0, 0, 0));
    cmd.UnsavePolyXYZ(0);
    EXPECT_EQ(cmd.GetLastCount(), 1u);
    cmd.UnsavePolyXYZ(0);
    EXPECT_EQ(cmd.GetLastCount(), 0u);
    // The buffer is empty by now. The four removals together add just one beep to the one from the
    // overflow.
    cmd.UnsavePolyXYZ(0);
    EXPECT_EQ(Beeps(), 2u);
}

TEST_F(KtCmdSaveTest, ZeroDistanceByHowThePointCame)
{
    KtLogCmd cmd;
    KtEvent typed = WorldEvent(KtGePoint3d());
    EXPECT_EQ(cmd.GetZeroDistance(&typed), 1e-12);
    KtEvent clicked(view.get(), 0);
    EXPECT_EQ(cmd.GetZeroDistance(&clicked), view->onePixel());
    KtEvent nowhere;
    EXPECT_EQ(cmd.GetZeroDistance(&nowhere), 1e-6);
    // Set last because it overrides the pixel size: the same clicked event gave onePixel() above
    // and now gives 1e-6.
    commands.appFlags = 0x200; // 3D
    EXPECT_EQ(cmd.GetZeroDistance(&clicked), 1e-6);
}

TEST_F(KtCmdSaveTest, CoincidingPointsAreFoundByTheirFlags)
{
    KtLogCmd cmd;
    const KtGePoint3d pts[] = {KtGePoint3d(0, 0, 0), KtGePoint3d(5, 0, 0), KtGePoint3d(5, 0, 0),
                               KtGePoint3d(9, 0, 0)};
    KtEvent none = WorldEvent(pts[0]);
    EXPECT_EQ(cmd.IsZeroDistance(&none, 0x2), 0); // nothing saved
    for (const KtGePoint3d& p : pts) {
        KtEvent event = WorldEvent(p);
        cmd.SaveXYZ(&event, 0, nullptr);
    }
    struct Row {
        KtGePoint3d at;
        unsigned flags;
        int expected;
    };
    // Flag 0x1 compares with the newest saved point and 0x2 with the first, which is why (0, 0, 0)
    // misses under 0x1 and hits under 0x2. The point (7, 7, 7) equals no saved one, so the hit
    // under 0x4 comes from the saved points alone.
    const Row rows[] = {
        {KtGePoint3d(9, 0, 0), 0x1, 1},
        {KtGePoint3d(0, 0, 0), 0x1, 0},
        {KtGePoint3d(0, 0, 0), 0x2, 1},
        {KtGePoint3d(0, 0, 1e-9), 0x2, 0}, // typed points compare at 1e-12
        {KtGePoint3d(7, 7, 7), 0x4, 1},    // the second and third saved points coincide
        {KtGePoint3d(7, 7, 7), 0x0, 0},
    };
    size_t beeps = 0;
    for (const Row& row : rows) {
        KtEvent event = WorldEvent(row.at);
        EXPECT_EQ(cmd.IsZeroDistance(&event, row.flags), row.expected) << row.flags;
        // A hit beeps once and a miss is silent, so the expected answer, 1 or 0, doubles as the
        // number of new beeps.
        beeps += static_cast<size_t>(row.expected);
        EXPECT_EQ(Beeps(), beeps);
    }
}

TEST_F(KtCmdSaveTest, GivenWorldPointsAreSnappedAndSaved)
{
    KtLogCmd cmd;
    KtEvent event = WorldEvent(KtGePoint3d(2, 3, 0));
    EXPECT_EQ(cmd.SnapXYZ(&event, 0x80000 | 0x800000, 0), 1);
    EXPECT_TRUE(event.GetFlags() & kEvtSnapped);
    EXPECT_EQ(cmd.NumPointsEntered(), 1u);
    EXPECT_EQ(cmd.GetLastCount(), 1u);
    // Coordinates that are not finite must be refused before anything is stored, so the count
    // stays at the 1 from the good point.
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        KtEvent nan = WorldEvent(KtGePoint3d(bad, 0, 0));
        EXPECT_EQ(cmd.SnapXYZ(&nan, 0x80000, 0), 0);
    }
    EXPECT_EQ(cmd.NumPointsEntered(), 1u);
}

TEST_F(KtCmdSaveTest, HoverOverTheSamePointTwiceAnswersTwo)
{
    KtLogCmd cmd;
    // The view has no mapping until SetView2d below, so a mouse position cannot become a world
    // point and the answer is 0.
    KtEvent unmapped(view.get(), 0);
    EXPECT_EQ(cmd.SnapXYZ(&unmapped, 0x200000, 0), 0);
    KtGeBox2d box(0, 0, 100, 100);
    ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0);
    KtEvent first(view.get(), 0);
    first.SetMouse(10, 10, 0);
    ASSERT_EQ(cmd.SnapXYZ(&first, 0x200000, 0), 1);
    EXPECT_TRUE(cmd.GetLastSnap().flags & kSnapWorld);
    // Relies on the snap the command kept from the event before: the same mouse position answers 2
    // instead of 1.
    KtEvent again(view.get(), 0);
    again.SetMouse(10, 10, 0);
    EXPECT_EQ(cmd.SnapXYZ(&again, 0x200000, 0), 2);
    // The forced flag brings the answer back to 1 although the mouse has not moved.
    KtEvent forced(view.get(), kEvtForced);
    forced.SetMouse(10, 10, 0);
    EXPECT_EQ(cmd.SnapXYZ(&forced, 0x200000, 0), 1);
    KtEvent elsewhere(view.get(), 0);
    elsewhere.SetMouse(30, 10, 0);
    EXPECT_EQ(cmd.SnapXYZ(&elsewhere, 0x200000, 0), 1);
    EXPECT_NEAR(elsewhere.WorldPoint().x, 30.0, 1e-9); // the plain mapping of a 100-unit square
    EXPECT_NEAR(elsewhere.WorldPoint().y, 90.0, 1e-9);
    // A failed snap must also clear kSnapWorld, or the earlier snap would still pass for a valid
    // one.
    KtEvent noView;
    EXPECT_EQ(cmd.SnapXYZ(&noView, 0x200000, 0), 0);
    EXPECT_FALSE(cmd.GetLastSnap().flags & kSnapWorld);
}

TEST_F(KtCmdSaveTest, NestedCommandTakesThePreviousPoints)
{
    KtCmdStack stack;
    ASSERT_TRUE(stack.Create(1, 1, new KtLogCmd, 1, 0, 0));
    KtCmd* base = stack.GetActiveCommand();
    KtEvent event = WorldEvent(KtGePoint3d(6, 6, 0));
    base->SaveXYZ(&event, 0, nullptr);
    auto* nested = new KtLogCmd;
    ASSERT_TRUE(stack.Create(2, 2, nested, 0, 0, 0));
    // Asks for 20 points where the base command saved one. The count is capped at the eight
    // records, and record 0 holds the base command's point.
    nested->SaveXYZFromPrev(20);
    EXPECT_EQ(nested->NumPointsEntered(), 8u);
    EXPECT_EQ(nested->GetSave(0).world, KtGePoint3d(6, 6, 0));
}

TEST_F(KtCmdSaveTest, SnappingWithoutACommandTakesThePlainMapping)
{
    CPoint device(25, 75);
    KtGePoint3d world(-1, -1, -1);
    // Starts at 7 so that the check below proves the call resets it even when it fails.
    int locked = 7;
    EXPECT_EQ(CAD_SnapDCtoWC(view.get(), device, world, 0x2, &locked, nullptr), 0); // not mapped yet
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(CAD_SnapDCtoWC(nullptr, device, world, 0, nullptr, nullptr), 0);
    KtGeBox2d box(0, 0, 100, 100);
    ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0);
    KtGePoint3d unlocked;
    ASSERT_EQ(CAD_SnapDCtoWC(view.get(), device, world, 0x2, &locked, &unlocked), 1);
    // Device y runs down and world y up, so y = 75 becomes 100 - 75 = 25. With no lock applied,
    // the unlocked point equals the result.
    EXPECT_NEAR(world.x, 25.0, 1e-9);
    EXPECT_NEAR(world.y, 25.0, 1e-9);
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(unlocked, world);
}

TEST(KtEventRecord, ConstructorsAndSetters)
{
    KtEvent plain;
    EXPECT_EQ(plain.GetFlags(), 0u);
    EXPECT_EQ(plain.GetView(), nullptr);
    // This constructor adds 0x1 to the given flags even for a null view, while the default one
    // leaves them at 0.
    KtEvent event(nullptr, 0x10);
    EXPECT_EQ(event.GetFlags(), 0x11u);
    event.SetMouse(-5, 7, 0x8);
    event.SetKey(0x2E, 2, 3, 4);
    event.SetTimer(9807);
    // The lowest signed 16-bit value, which must come back with its sign.
    event.SetWheelDelta(-32768);
    EXPECT_EQ(event.GetFlags(), 0x11u | 0x2 | 0x4 | 0x8000);
    EXPECT_EQ(event.GetMouseX(), -5);
    EXPECT_EQ(event.GetMousePoint(), CPoint(-5, 7));
    EXPECT_EQ(event.GetMouseFlags(), 0x8u);
    EXPECT_EQ(event.GetRepeat(), 2);
    EXPECT_EQ(event.GetKeyExtra(), 4u);
    EXPECT_EQ(event.GetTimerId(), 9807u);
    EXPECT_EQ(event.GetWheelDelta(), -32768);
    KtSnap snap(1, 2);
    EXPECT_EQ(snap.flags, 0x1u);
    EXPECT_EQ(snap.kind, static_cast<int>(0x80000000u));
    snap.flags |= kSnapLocked | kSnapLockedTwice;
    // Setting a new point drops both lock flags, since they belonged to the old one, and leaves
    // 0x3.
    snap.SetXYZ(KtGePoint3d(1, 1, 1));
    EXPECT_EQ(snap.flags, 0x3u);
}

} // namespace
