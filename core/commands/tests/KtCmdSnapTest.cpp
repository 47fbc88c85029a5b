// The command's side of snapping with the snap engine and the lock faked:
// when object snap runs, what a lock records, the hover snap's cursor, dial
// and on-snap state, the end of an axis lock after a point, and the plain
// mapping while no engine is installed.
#include <cmath>
#include <limits>

#include "core/commands/CAD_Lock.h"
#include "core/commands/CAD_Snap.h"
#include "core/commands/KtSnapEngine.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"

namespace {

constexpr int kModeGrid = 0x1;
constexpr int kModeNearest = 0x4;
constexpr unsigned kNoKind = 0x80000000u;

// Mapped points come through the view's matrices.
void ExpectNear(const KtGePoint3d& got, const KtGePoint3d& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.z, want.z, 1e-9);
}

// A host with a drawing and an active command, which is also the snap
// engine the test installs; it records the full-screen cursor and the dial.
// The drawing's lock is the real one: an X-axis lock keeps y of the last
// point.
class KtSnapHost : public KtCmdTestHost, public KtSnapEngine {
public:
    KtDwg* DrawingOf(KtView*) override { return dwg; }
    KtCmd* ActiveCommand() override { return activeCommand; }
    int SnapFind(KtView*, KtSnap* snap, KtDbEntity*, unsigned long flags) override
    {
        finds.push_back(flags);
        if (!found)
            return 0;
        snap->device = PfPoint{foundDevice.x, foundDevice.y};
        snap->snapped = foundWorld;
        snap->kind = foundKind;
        snap->flags |= kSnapWorld | foundFlags;
        return 1;
    }
    void SetFullScreenCursor(KtView*, const CPoint* point, const KtGePoint3d* world, const KtGePoint3d* second,
                             unsigned kind) override
    {
        plainCursors.push_back({point ? *point : CPoint(-1, -1), world != nullptr || second != nullptr, kind});
    }
    void SetFullScreenCursor(KtView*, const KtSnap& snap) override { snapCursors.push_back(snap.snapped); }
    void DrawSnapDial(KtView*, const KtGePoint3d& point) override { dials.push_back(point); }
    void ShowCoordinates(KtView*, const KtGePoint3d& world) override { shown.push_back(world); }

    struct PlainCursor {
        CPoint point;
        bool withWorld;
        unsigned kind;
    };
    KtDwg* dwg = nullptr;
    bool found = true;
    CPoint foundDevice{20, 30};
    KtGePoint3d foundWorld{20, 70, 0};
    int foundKind = KtSnap::kEndpoint;
    uint32_t foundFlags = 0;
    std::vector<unsigned long> finds;
    std::vector<PlainCursor> plainCursors;
    std::vector<KtGePoint3d> snapCursors;
    std::vector<KtGePoint3d> dials;
    // The points the status bar was given.
    std::vector<KtGePoint3d> shown;
};

// A command that tells its cursor calls and whether it accepts points.
class KtSnapCmd : public KtLogCmd {
public:
    void ShowCursor(unsigned force) override { shows.push_back(force); }
    int SnapVerify(KtEvent*, KtSnap&, unsigned long) override
    {
        ++verifies;
        return accept;
    }
    int OnSnap() const { return m_onSnap; }
    std::vector<unsigned> shows;
    int verifies = 0;
    int accept = 1;
};

class KtCmdSnapTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        KtCmdTest::SetUp();
        snapHost.activeView = view.get();
        snapHost.dwg = &dwg;
        m_before = KtSetCmdHost(&snapHost);
        m_engineBefore = KtSetSnapEngine(&snapHost);
        KtGeBox2d box(0, 0, 100, 100);
        ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0); // one unit a pixel, y up
    }
    void TearDown() override
    {
        KtSetSnapEngine(m_engineBefore);
        KtSetCmdHost(m_before);
        KtCmdTest::TearDown();
    }
    int& LockMode() { return dwg.Variables().SnapLockMode; }
    int& SnapMode() { return dwg.Variables().SnapMode; }
    // The active command, with last point (0, 5, 0).
    void ActiveWithLastPoint(KtCmd& cmd)
    {
        cmd.SaveLastXYZ(KtGePoint3d(0, 5, 0), 0);
        snapHost.activeCommand = &cmd;
    }
    KtDwg dwg;
    KtSnapHost snapHost;

private:
    KtCmdHost* m_before = nullptr;
    KtSnapEngine* m_engineBefore = nullptr;
};

TEST_F(KtCmdSnapTest, WithoutTheEngineTheCommandsTakeThePlainMappingAndLockNothing)
{
    KtSetSnapEngine(nullptr);
    LockMode() = kLockXAxis;
    KtSnapCmd cmd;
    ActiveWithLastPoint(cmd);
    KtSnap snap(25, 75);
    ASSERT_EQ(cmd.SnapDCtoWC(view.get(), snap, 0x3), 1);
    EXPECT_EQ(snap.flags, 0x3u);
    ExpectNear(snap.snapped, KtGePoint3d(25, 25, 0));
    EXPECT_TRUE(snapHost.finds.empty());
    // Without a host's active command the lock leaves the point, and
    // without the engine nothing is found.
    KtSetCmdHost(nullptr);
    KtSnap fresh(1, 1);
    EXPECT_EQ(CAD_SnapFind(view.get(), &fresh, nullptr, 0x1), 0);
    KtGePoint3d point(3, 4, 5);
    CPoint device(9, 9);
    CAD_ApplyLock(view.get(), &device, point, 0, KtGePoint3d());
    EXPECT_EQ(point, KtGePoint3d(3, 4, 5));
    EXPECT_EQ(device, CPoint(9, 9));
    KtSetCmdHost(&snapHost);
    KtSetSnapEngine(&snapHost);
    EXPECT_EQ(CAD_SnapFind(view.get(), nullptr, nullptr, 0x1), 0);
    EXPECT_TRUE(snapHost.finds.empty());
}

TEST_F(KtCmdSnapTest, ObjectSnapRunsByTheFlagsAndTheDrawingsGridMode)
{
    const struct {
        unsigned long flags;
        int snapMode;
        bool objectSnap;
    } rows[] = {
        {0x1, 0, true},
        {0x3, 0, true},
        {0x0, kModeGrid, false},
        {0x2, kModeGrid, false},
        {0x5, 0, false},         // 0x4 snaps only to the grid
        {0x5, kModeGrid, true},
        {0x6, kModeGrid, true},  // a hover without AutoSnap still snaps to the grid
        {0x6, kModeNearest, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.flags);
        SnapMode() = row.snapMode;
        snapHost.finds.clear();
        KtSnapCmd cmd;
        KtSnap snap(25, 75);
        snapHost.found = true;
        ASSERT_EQ(cmd.SnapDCtoWC(view.get(), snap, row.flags), 1);
        EXPECT_EQ(snapHost.finds.size(), row.objectSnap ? 1u : 0u);
        ExpectNear(snap.snapped, row.objectSnap ? snapHost.foundWorld : KtGePoint3d(25, 25, 0));
        // When object snap runs and the engine finds nothing there is no point.
        snapHost.found = false;
        KtSnap missed(25, 75);
        EXPECT_EQ(cmd.SnapDCtoWC(view.get(), missed, row.flags), row.objectSnap ? 0 : 1);
    }
}

TEST_F(KtCmdSnapTest, LockOfAPlainPointKeepsThePointBeforeIt)
{
    KtSnapCmd cmd;
    KtSnap snap(25, 75);
    LockMode() = kLockXAxis;
    // No last point: no lock.
    snapHost.activeCommand = &cmd;
    ASSERT_EQ(cmd.SnapDCtoWC(view.get(), snap, 0x2), 1);
    EXPECT_FALSE(snap.flags & kSnapLocked);
    // With lock mode 0 no lock even with last points.
    ActiveWithLastPoint(cmd);
    LockMode() = kLockNone;
    ASSERT_EQ(cmd.SnapDCtoWC(view.get(), snap, 0x2), 1);
    EXPECT_EQ(snap.flags, 0x3u);
    // Without flag 0x2 no lock.
    LockMode() = kLockXAxis;
    ASSERT_EQ(cmd.SnapDCtoWC(view.get(), snap, 0x0), 1);
    EXPECT_EQ(snap.flags, 0x3u);
    ASSERT_EQ(cmd.SnapDCtoWC(view.get(), snap, 0x2), 1);
    EXPECT_EQ(snap.flags, 0x7u);
    ExpectNear(snap.reference1, KtGePoint3d(25, 25, 0));
    ExpectNear(snap.snapped, KtGePoint3d(25, 5, 0));
    EXPECT_EQ(snap.device, (PfPoint{25, 75})); // not moved without object snap
}

TEST_F(KtCmdSnapTest, LockAfterAnObjectSnapRecordsEachPointBeforeALock)
{
    KtSnapCmd cmd;
    ActiveWithLastPoint(cmd);
    LockMode() = kLockXAxis;
    const struct {
        uint32_t engineFlags;
        uint32_t flags;
        int locks;
    } rows[] = {
        {0, 0x7, 1},
        {kSnapLocked, 0xF, 1}, // the engine locked: this is the second lock
        {kSnapLocked | kSnapLockedTwice, 0xF, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.engineFlags);
        snapHost.foundFlags = row.engineFlags;
        KtSnap snap(25, 75);
        snap.reference1 = KtGePoint3d(-1, -1, -1);
        ASSERT_EQ(cmd.SnapDCtoWC(view.get(), snap, 0x3), 1);
        EXPECT_EQ(snap.flags & 0xF, row.flags);
        if (!row.locks) {
            EXPECT_EQ(snap.snapped, snapHost.foundWorld);
            continue;
        }
        EXPECT_EQ(snap.snapped, KtGePoint3d(20, 5, 0));
        EXPECT_EQ(snap.device, (PfPoint{20, 95})); // recomputed from the locked point
        const KtGePoint3d& before = row.engineFlags ? snap.reference2 : snap.reference1;
        EXPECT_EQ(before, snapHost.foundWorld);
        if (row.engineFlags) {
            EXPECT_EQ(snap.reference1, KtGePoint3d(-1, -1, -1));
        }
    }
}

TEST_F(KtCmdSnapTest, SnappingWithoutACommandSnapsLocksAndTellsIt)
{
    KtSnapCmd cmd;
    ActiveWithLastPoint(cmd);
    LockMode() = kLockXAxis;
    CPoint device(25, 75);
    KtGePoint3d world, unlocked;
    int locked = -1;
    // Plain point, locked.
    ASSERT_EQ(CAD_SnapDCtoWC(view.get(), device, world, 0x2, &locked, &unlocked), 1);
    EXPECT_EQ(locked, 1);
    ExpectNear(unlocked, KtGePoint3d(25, 25, 0));
    ExpectNear(world, KtGePoint3d(25, 5, 0));
    EXPECT_EQ(device, CPoint(25, 75));
    // Object snap writes the found device point back, then locks.
    ASSERT_EQ(CAD_SnapDCtoWC(view.get(), device, world, 0x3, &locked, nullptr), 1);
    EXPECT_EQ(device, CPoint(20, 30));
    EXPECT_EQ(world, KtGePoint3d(20, 5, 0));
    EXPECT_EQ(locked, 1);
    // The nearest mode locks by itself: no lock after an object snap.
    SnapMode() = kModeNearest;
    ASSERT_EQ(CAD_SnapDCtoWC(view.get(), device, world, 0x3, &locked, nullptr), 1);
    EXPECT_EQ(world, snapHost.foundWorld);
    EXPECT_EQ(locked, 0);
    // Nothing found: 0.
    snapHost.found = false;
    EXPECT_EQ(CAD_SnapDCtoWC(view.get(), device, world, 0x1, &locked, nullptr), 0);
}

TEST_F(KtCmdSnapTest, HoverMissPutsThePlainCursorBackAndForgetsTheLastSnap)
{
    KtSnapCmd cmd;
    cmd.SetCursor(5, 0);
    cmd.shows.clear(); // the cursor shown for its new id
    KtEvent first = At(21, 31);
    ASSERT_EQ(cmd.SnapXYZ(&first, 0x200000, 0), 1);
    EXPECT_EQ(cmd.OnSnap(), 1);
    ASSERT_EQ(cmd.shows, std::vector<unsigned>{0});
    EXPECT_EQ(snapHost.snapCursors, std::vector<KtGePoint3d>{snapHost.foundWorld});
    EXPECT_EQ(snapHost.dials, std::vector<KtGePoint3d>{snapHost.foundWorld});
    EXPECT_EQ(first.WorldPoint(), snapHost.foundWorld);
    EXPECT_TRUE(dwg.SpotMarks().empty()); // no spot for a hover point
    cmd.RubberbandGeometry().line = AcGeLineSeg3d(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 2, 0));
    cmd.SetRubberband(kRbLine, 0);
    cmd.Rubberband(view.get(), 0);
    snapHost.found = false;
    KtEvent away = At(60, 60);
    EXPECT_EQ(cmd.SnapXYZ(&away, 0x200000 | 0x8000000, 0), 0);
    EXPECT_EQ(cmd.OnSnap(), 0);
    EXPECT_EQ(cmd.shows, (std::vector<unsigned>{0, 0}));
    ASSERT_EQ(snapHost.plainCursors.size(), 1u);
    EXPECT_EQ(snapHost.plainCursors[0].point, CPoint(60, 60));
    EXPECT_FALSE(snapHost.plainCursors[0].withWorld);
    EXPECT_EQ(snapHost.plainCursors[0].kind, kNoKind);
    EXPECT_FALSE(cmd.IsRubberbandShown());
    EXPECT_FALSE(cmd.GetLastSnap().flags & kSnapWorld);
    // With mode 0x400000 the last snap is kept.
    snapHost.found = true;
    KtEvent back = At(21, 31);
    ASSERT_EQ(cmd.SnapXYZ(&back, 0x200000, 0), 1);
    snapHost.found = false;
    EXPECT_EQ(cmd.SnapXYZ(&away, 0x200000 | 0x400000, 0), 0);
    EXPECT_TRUE(cmd.GetLastSnap().flags & kSnapWorld);
}

TEST_F(KtCmdSnapTest, OnSnapNeedsAKindADraggingCursorThePickRadiusAndTheView)
{
    const struct {
        const char* name;
        int cursor;
        int kind;
        int mouseX, mouseY;
        int onSnap;
    } rows[] = {
        {"on the point", 5, KtSnap::kEndpoint, 21, 31, 1},
        {"at the pick radius", 5, KtSnap::kEndpoint, 27, 31, 0}, // 7 pixels away
        {"inside the radius", 14, KtSnap::kMidpoint, 26, 24, 1},
        {"a cursor that does not snap while dragging", 2, KtSnap::kEndpoint, 21, 31, 0},
        {"dragging cursor 25", 25, KtSnap::kEndpoint, 21, 31, 1},
        {"no kind", 5, static_cast<int>(kNoKind), 21, 31, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KtSnapCmd cmd;
        cmd.SetCursor(row.cursor, 0);
        cmd.shows.clear(); // the cursor shown for its new id
        snapHost.foundKind = row.kind;
        KtEvent event = At(row.mouseX, row.mouseY);
        ASSERT_EQ(cmd.SnapXYZ(&event, 0x200000, 0), 1);
        EXPECT_EQ(cmd.OnSnap(), row.onSnap);
        EXPECT_EQ(cmd.shows, row.onSnap ? std::vector<unsigned>{0} : std::vector<unsigned>{});
        if (row.onSnap) {
            // Off again: the cursor is shown with force 32.
            snapHost.foundKind = static_cast<int>(kNoKind);
            snapHost.foundWorld.x += 1;
            KtEvent next = At(row.mouseX, row.mouseY);
            ASSERT_EQ(cmd.SnapXYZ(&next, 0x200000, 0), 1);
            EXPECT_EQ(cmd.shows, (std::vector<unsigned>{0, 32}));
            snapHost.foundWorld.x -= 1;
        }
    }
    // A mouse point outside the view is never on snap.
    KtSnapCmd cmd;
    cmd.SetCursor(5, 0);
    snapHost.foundKind = KtSnap::kEndpoint;
    snapHost.foundDevice = CPoint(101, 50);
    KtEvent outside = At(100, 50);
    ASSERT_EQ(cmd.SnapXYZ(&outside, 0x200000, 0), 1);
    EXPECT_EQ(cmd.OnSnap(), 0);
}

TEST_F(KtCmdSnapTest, UnchangedHoverPointAnswersTwoWithTheDialAndWithoutVerifying)
{
    KtSnapCmd cmd;
    KtEvent first = At(21, 31);
    ASSERT_EQ(cmd.SnapXYZ(&first, 0x200000, 0), 1);
    ASSERT_EQ(cmd.verifies, 1);
    cmd.accept = 0;
    KtEvent again = At(22, 31);
    EXPECT_EQ(cmd.SnapXYZ(&again, 0x200000, 0), 2);
    EXPECT_EQ(cmd.verifies, 1);
    EXPECT_EQ(snapHost.dials.size(), 2u);
    EXPECT_EQ(snapHost.snapCursors.size(), 1u); // nothing moved
    // A forced move is verified, and refused here: the last snap goes.
    KtEvent forced = At(22, 31, kEvtForced);
    EXPECT_EQ(cmd.SnapXYZ(&forced, 0x200000, 0), 0);
    EXPECT_EQ(cmd.verifies, 2);
    EXPECT_FALSE(cmd.GetLastSnap().flags & kSnapWorld);
    // Mode 0x2000000 skips the verification.
    KtEvent unverified = At(22, 31);
    EXPECT_EQ(cmd.SnapXYZ(&unverified, 0x200000 | 0x2000000, 0), 1);
    EXPECT_EQ(cmd.verifies, 2);
}

TEST_F(KtCmdSnapTest, NoSnapModeTakesThePlainMappingUnverified)
{
    KtSnapCmd cmd;
    cmd.accept = 0;
    KtEvent event = At(25, 75);
    ASSERT_EQ(cmd.SnapXYZ(&event, 0x100000, 0), 1);
    ExpectNear(event.WorldPoint(), KtGePoint3d(25, 25, 0));
    EXPECT_TRUE(snapHost.finds.empty());
    EXPECT_EQ(cmd.verifies, 0);
}

TEST_F(KtCmdSnapTest, ObjectSnappedPointsAreMarkedUnlessAskedNotTo)
{
    KtSnapCmd cmd;
    KtEvent event = At(21, 31);
    ASSERT_EQ(cmd.SnapXYZ(&event, 0x2, 0), 1);
    ASSERT_EQ(dwg.SpotMarks().size(), 1u);
    EXPECT_EQ(KtGePoint3d(dwg.SpotMarks()[0]), snapHost.foundWorld);
    KtEvent quiet = At(21, 31);
    ASSERT_EQ(cmd.SnapXYZ(&quiet, 0x2 | 0x10000, 0), 1);
    EXPECT_EQ(dwg.SpotMarks().size(), 1u);
    // Mode 0x40000 snaps objects only after the first saved point.
    snapHost.finds.clear();
    KtEvent first = At(25, 75);
    ASSERT_EQ(cmd.SnapXYZ(&first, 0x40000 | 0x80000, 0), 1);
    EXPECT_TRUE(snapHost.finds.empty());
    EXPECT_EQ(cmd.NumPointsEntered(), 1u);
    KtEvent second = At(25, 75);
    ASSERT_EQ(cmd.SnapXYZ(&second, 0x40000, 0), 1);
    EXPECT_EQ(snapHost.finds.size(), 1u);
}

TEST_F(KtCmdSnapTest, AxisLockEndsAfterThePointWhenAsked)
{
    const struct {
        int lock;
        unsigned long mode;
        int after;
    } rows[] = {
        {kLockXAxis, 0x20000, kLockNone},
        {kLockYAxis, 0x20000, kLockNone},
        {kLockXAxis, 0x0, kLockXAxis},
        {kLockOrthogonal, 0x20000, kLockOrthogonal},
        {kLockZAxis, 0x20000, kLockZAxis},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lock);
        KtSnapCmd cmd;
        snapHost.activeCommand = &cmd;
        LockMode() = row.lock;
        KtEvent event = At(25, 75, kEvtWorldPoint);
        event.SetWorldPoint(KtGePoint3d(1, 2, 0));
        ASSERT_EQ(cmd.SnapXYZ(&event, row.mode, 0), 1);
        EXPECT_EQ(LockMode(), row.after);
        EXPECT_EQ(cmd.LockMode(), row.after == row.lock ? static_cast<int>(kNoKind) : kLockNone);
    }
    // A view without a drawing, or no active command: nothing happens.
    snapHost.dwg = nullptr;
    CAD_ReleaseAxisLock(view.get());
    CAD_ReleaseAxisLock(nullptr);
    snapHost.dwg = &dwg;
    LockMode() = kLockXAxis;
    snapHost.activeCommand = nullptr;
    CAD_ReleaseAxisLock(view.get());
    EXPECT_EQ(LockMode(), kLockXAxis);
}

TEST_F(KtCmdSnapTest, LockIsMirroredIntoTheActiveDrawing)
{
    KtSnapCmd cmd;
    cmd.SetLock(kLockOrthogonal, 0);
    EXPECT_EQ(LockMode(), kLockOrthogonal);
    EXPECT_EQ(cmd.LockMode(), kLockOrthogonal);
    EXPECT_EQ(cmd.shows, std::vector<unsigned>{0});
    // Nothing without an active drawing.
    snapHost.activeView = nullptr;
    cmd.SetLock(kLockXAxis, 0);
    EXPECT_EQ(LockMode(), kLockOrthogonal);
    EXPECT_EQ(cmd.LockMode(), kLockOrthogonal);
}

TEST_F(KtCmdSnapTest, SavedPointKeepsTheSnapAndItsLock)
{
    KtSnapCmd cmd;
    ActiveWithLastPoint(cmd);
    LockMode() = kLockXAxis;
    KtEvent event = At(21, 31);
    ASSERT_EQ(cmd.SnapXYZ(&event, 0x2 | 0x80000 | 0x800000, 0), 1);
    ASSERT_EQ(cmd.NumPointsEntered(), 1u);
    EXPECT_EQ(cmd.GetSave(0).snapFlags, 0x7u); // object snap, then the lock
    EXPECT_EQ(cmd.GetSave(0).reference1, snapHost.foundWorld);
    EXPECT_EQ(cmd.GetSave(0).world, KtGePoint3d(20, 5, 0));
    KtGePoint3d last;
    ASSERT_TRUE(cmd.GetLastXYZ(1, &last));
    EXPECT_EQ(last, KtGePoint3d(20, 5, 0));
}

} // namespace

// The status bar shows the snapped point, not the raw cursor, and a refused
// point is not shown.
TEST_F(KtCmdSnapTest, TheSnappedPointGoesToTheStatusBar)
{
    KtSnapCmd cmd;
    KtEvent event = At(21, 31);
    ASSERT_EQ(cmd.SnapXYZ(&event, 0x2, 0), 1);
    ASSERT_EQ(snapHost.shown.size(), 1u);
    EXPECT_EQ(snapHost.shown[0], snapHost.foundWorld);
    KtEvent plain = At(25, 75);
    ASSERT_EQ(cmd.SnapXYZ(&plain, 0x100000, 0), 1);
    ASSERT_EQ(snapHost.shown.size(), 2u);
    ExpectNear(snapHost.shown[1], KtGePoint3d(25, 25, 0));
    cmd.accept = 0;
    KtEvent refused = At(21, 31);
    EXPECT_EQ(cmd.SnapXYZ(&refused, 0x2, 0), 0);
    EXPECT_EQ(snapHost.shown.size(), 2u);
}
