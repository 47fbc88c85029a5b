// The object snap engine with its mode searches faked: which modes run for
// which mode word and in what order, the candidate rule (strictly nearer
// wins, the earlier on a tie, distances past 32 bits), the pick that the
// entity modes ask for, the typed-coordinates short cut, the fallback to
// the mouse point and the guides, and the refusal with its warning sound.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/commands/CAD_Snap.h"
#include "core/commands/KtSnapEngine.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/edit/KtSnapFindEngine.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtSnap.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"

namespace {

// The kind of a snap that found nothing, and the fake pick's answer when no entity is under the
// cursor. Zero could not serve, because a snap to the grid point has kind 0.
constexpr int kNone = static_cast<int>(0x80000000u);
// Passed in the flags, this keeps a refused snap from sounding the warning, and it adds 0x400 to
// the pick's find flags: 0x10 becomes 0x410.
constexpr unsigned long kQuiet = 0x1000000;

// The plan view shows world 0..100 x 0..100 on 100 x 100 pixels, y up:
// device (x, y) is world (x, 100 - y).
KtGePoint3d W(int x, int y) { return KtGePoint3d(x, 100 - y, 0); }

// Gives the engine the test's drawing whichever view it asks about. Setting dwg to null plays a
// view without a drawing, for which SnapFind returns 0.
class KtEngineHost : public KtCmdTestHost {
public:
    KtDwg* DrawingOf(KtView*) override { return dwg; }
    KtDwg* dwg = nullptr;
};

// One mode search's answer: found or not, and the device point it moves to
// as an offset from the cursor.
struct Answer {
    // While this is false the offsets are ignored and the faked search leaves the device and world
    // points untouched.
    bool found = false;
    int dx = 0, dy = 0;
};

// A test fills in the answers, Find puts the mode word into the drawing and runs an engine built
// on Calls(), and the faked searches record what they were asked. The log grows from one Find to
// the next, so a loop that compares it has to clear it for each row.
class KtSnapFindEngineTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        KtCmdTest::SetUp();
        engineHost.activeView = view.get();
        engineHost.dwg = &dwg;
        // The previous host is kept because the installed one is a member of this fixture and must
        // not stay installed after the fixture is gone.
        m_hostBefore = KtSetCmdHost(&engineHost);
        KtGeBox2d box(0, 0, 100, 100);
        // A hundred units on a hundred pixels make one pixel one unit, so W is exact and the pick
        // radius of 7 pixels below reaches the guides as a distance of 7.0.
        ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0);
        // With MultiSnap on, a single entity mode that finds nothing falls back to the guides and
        // the mouse point; with it off the engine returns 0. Tests of the refusal switch it off
        // themselves.
        KtIni::SetBool(kMultiSnap, true);
        KtIni::SetIndex(kPickRadius, 7);
    }
    void TearDown() override
    {
        KtSetCmdHost(m_hostBefore);
        KtCmdTest::TearDown();
    }

    // Mode calls that log their names and answer from the table's answers.
    KtSnapModeCalls Calls()
    {
        KtSnapModeCalls calls;
        // Builds one faked search. The inner lambda copies the name and the pointer to the answer,
        // so it outlives this function, and it reads the answer at call time, so a test may change
        // the answers after the engine is built.
        auto point = [this](const char* name, const Answer* answer) {
            return [this, name, answer](KtView*, CPoint& device, KtGePoint3d& world, unsigned long flags) {
                log.push_back(name);
                seenFlags.push_back(flags);
                if (!answer->found)
                    return 0;
                // The offset is applied to the point passed in, so the expected results hold only
                // if the engine starts each search from the cursor. With answers (3,0) and then
                // (0,2) the second must land on (40,62), not on (43,62).
                device.x += answer->dx;
                device.y += answer->dy;
                world = W(device.x, device.y);
                return 1;
            };
        };
        calls.twoPointIntersection = point("two point", &twoPoint);
        calls.intersection = point("intersection", &intersection);
        // Differs from the searches above by taking the entity, which is recorded to show that a
        // given entity is handed on. Its flags are not recorded in seenFlags.
        calls.basepoint = [this](KtView*, CPoint& device, KtGePoint3d& world, KtDbEntity* entity, unsigned long) {
            log.push_back("basepoint");
            basepointEntity = entity;
            if (!basepoint.found)
                return 0;
            device.x += basepoint.dx;
            device.y += basepoint.dy;
            world = W(device.x, device.y);
            return 1;
        };
        // Keeps the arguments of the last call for the tests to compare, and answers with
        // underCursor, which may be null.
        calls.pick = [this](KtView*, const CPoint& device, KtDbEntity** entity, int id, unsigned hitFlags,
                            unsigned findFlags) {
            log.push_back("pick");
            pickDevice = device;
            pickId = id;
            pickHitFlags = hitFlags;
            pickFindFlags = findFlags;
            *entity = underCursor;
            return underCursor ? 1 : kNone;
        };
        // Unlike the other searches this one fills a whole snap record, so it has to set the
        // point, the kind and the snapped flag itself. The odd reference point lets a test tell
        // that the record was taken over as it is.
        calls.entitySnap = [this](KtDbEntity* entity, KtView*, KtSnap& snap, unsigned modes, unsigned long flags) {
            log.push_back("entity");
            snappedEntity = entity;
            entityModes = modes;
            seenFlags.push_back(flags);
            if (!entityPoint.found)
                return 0;
            snap.device.x += entityPoint.dx;
            snap.device.y += entityPoint.dy;
            snap.snapped = W(snap.device.x, snap.device.y);
            snap.kind = KtSnap::kEndpoint;
            snap.flags |= KtSnap::kSnapped;
            snap.reference1 = KtGePoint3d(-1, -2, -3); // its own reference point
            return 1;
        };
        // The result is more than found or not: 1 is a grid point and ends as kind 0, 2 is a
        // crossing of guides and ends as kind 5.
        calls.grid = [this](KtView*, CPoint& device, KtGePoint3d& world) {
            log.push_back("grid");
            if (!gridResult)
                return 0;
            device.x += 2;
            world = W(device.x, device.y);
            return gridResult;
        };
        // The output point is written even when the result is 0, so the fallback rows also show
        // that the engine ignores it then and keeps the mouse point.
        calls.guides = [this](KtView*, const KtGePoint3d& world, double distance, KtGePoint3d& out) {
            log.push_back("guides");
            guideAsked = world;
            guideDistance = distance;
            out = KtGePoint3d(world.x + 1, world.y, 0);
            return guideResult;
        };
        return calls;
    }

    // The modes travel through the drawing's variables, not as an argument of the engine. The snap
    // brings the cursor in and carries the result out; a null entity leaves the engine to pick
    // one.
    int Find(int modes, unsigned long flags, KtSnap& snap, KtDbEntity* entity = nullptr)
    {
        dwg.Variables().SnapMode = modes;
        KtSnapFindEngine engine(Calls());
        return engine.SnapFind(view.get(), &snap, entity, flags);
    }

    KtDwg dwg;
    KtEngineHost engineHost;
    Answer twoPoint, basepoint, intersection, entityPoint;
    int gridResult = 0;
    int guideResult = 0;
    KtDbLine line;
    // By default the pick hits the line; null stands for an empty spot under the cursor.
    KtDbEntity* underCursor = &line;
    std::vector<std::string> log;
    std::vector<unsigned long> seenFlags;
    KtDbEntity* basepointEntity = nullptr;
    KtDbEntity* snappedEntity = nullptr;
    unsigned entityModes = 0;
    CPoint pickDevice{-1, -1};
    int pickId = 0;
    unsigned pickHitFlags = 0, pickFindFlags = 0;
    KtGePoint3d guideAsked;
    double guideDistance = 0;

private:
    KtCmdHost* m_hostBefore = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(KtSnapFindEngineTest, EachModeIsAskedByItsBitInTheFixedOrder)
{
    // No answer is set in this test, so no candidate cuts the sequence short and the log shows the
    // full order. The bits 0x0400, 0x0800 and 0x1000 start no search of their own; what the log
    // shows for them is the fallback.
    const struct {
        int modes;
        Log asked;
    } rows[] = {
        {0x0001, {"grid"}},
        {0x0002, {"pick", "entity"}},
        {0x0004, {"pick", "entity"}},
        {0x0008, {"pick", "entity"}},
        {0x0010, {"basepoint"}},
        {0x0020, {"intersection"}},
        {0x0040, {"pick", "entity"}},
        {0x0080, {"pick", "entity"}},
        {0x0100, {"pick", "entity"}},
        {0x0200, {"pick", "entity"}},
        {0x0400, {"guides"}},
        {0x0800, {"guides"}},
        {0x1000, {"guides"}},
        {0x2000, {"pick", "entity"}},
        {0x4000, {"pick", "entity"}},
        {0x8000, {"two point"}},
        // All of them: the two-point intersection first, the grid last.
        {0xFFFF, {"two point", "basepoint", "intersection", "pick", "entity", "grid"}},
        {0x8031, {"two point", "basepoint", "intersection", "grid"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.modes);
        log.clear();
        KtSnap snap(40, 60);
        Find(row.modes, kQuiet, snap);
        // The guides come only after nothing snapped.
        Log asked = row.asked;
        // Row 0x0002 thus expects pick, entity, guides. Rows that already end in guides must not
        // get a second one, and 0x8000 alone is refused without asking the guides.
        if (asked.back() != "guides" && row.modes != 0x8000)
            asked.push_back("guides");
        EXPECT_EQ(log, asked);
    }
}

TEST_F(KtSnapFindEngineTest, TheNearestCandidateWinsAndTheEarlierOnATie)
{
    // Squared pixel distances decide: a basepoint at (2,0) has 4, so an entity point at (1,1) with
    // 2 replaces it and one at (3,0) with 9 does not. Both intersection searches give kind 5, so
    // in the first two rows the offset alone tells which one won.
    const struct {
        const char* name;
        int modes;
        Answer twoPoint, basepoint, intersection, entity;
        int grid;
        int kind;
        int dx, dy;
        Log asked;
    } rows[] = {
        {"a tie keeps the two-point intersection", 0x8020, {true, 3, 0}, {}, {true, 0, 3}, {}, 0, 5, 3, 0,
         {"two point", "intersection"}},
        {"a nearer intersection replaces it", 0x8020, {true, 3, 0}, {}, {true, 0, 2}, {}, 0, 5, 0, 2,
         {"two point", "intersection"}},
        {"a tie keeps the basepoint before the entity", 0x0012, {}, {true, 2, 0}, {}, {true, 0, -2}, 0, 4, 2, 0,
         {"basepoint", "pick", "entity"}},
        {"a nearer entity point replaces the basepoint", 0x0012, {}, {true, 2, 0}, {}, {true, 1, 1}, 0, 1, 1, 1,
         {"basepoint", "pick", "entity"}},
        {"a farther entity point does not", 0x0012, {}, {true, 2, 0}, {}, {true, 3, 0}, 0, 4, 2, 0,
         {"basepoint", "pick", "entity"}},
        {"a point under the cursor ends the search", 0x0032, {}, {true, 0, 0}, {true, 1, 0}, {true, 0, 0}, 0, 4, 0,
         0, {"basepoint"}},
        {"an intersection under the cursor skips the entity", 0x0022, {}, {}, {true, 0, 0}, {true, 0, 0}, 0, 5, 0,
         0, {"intersection"}},
        {"the grid only when nothing else snapped", 0x0003, {}, {}, {}, {true, 5, 5}, 1, 1, 5, 5,
         {"pick", "entity"}},
        {"the grid point", 0x0003, {}, {}, {}, {}, 1, 0, 2, 0, {"pick", "entity", "grid"}},
        {"a crossing of guides from the grid", 0x0001, {}, {}, {}, {}, 2, 5, 2, 0, {"grid"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        twoPoint = row.twoPoint;
        basepoint = row.basepoint;
        intersection = row.intersection;
        entityPoint = row.entity;
        gridResult = row.grid;
        KtSnap snap(40, 60);
        ASSERT_EQ(Find(row.modes, kQuiet, snap), 1);
        EXPECT_EQ(log, row.asked);
        EXPECT_EQ(snap.kind, row.kind);
        EXPECT_EQ(snap.device, (PfPoint{40 + row.dx, 60 + row.dy}));
        // The record keeps the original cursor beside the snapped device point; the snap must not
        // overwrite it.
        EXPECT_EQ(snap.cursor, (PfPoint{40, 60}));
        EXPECT_EQ(snap.snapped, W(40 + row.dx, 60 + row.dy));
        EXPECT_EQ(snap.flags & KtSnap::kSnapped, KtSnap::kSnapped);
        // The engine's own candidates carry their point as reference point
        // 1; the entity's record comes whole, with its own.
        EXPECT_EQ(snap.reference1, row.kind == 1 ? KtGePoint3d(-1, -2, -3) : snap.snapped);
    }
}

TEST_F(KtSnapFindEngineTest, DistancesBeyondThirtyTwoBitsStillCompare)
{
    // 46341 squared passes 2^31: a 32-bit square would wrap below the
    // nearer candidate's 46340 squared.
    basepoint = {true, 46341, 0};
    // 46340 squared is 2147395600 and still fits 32 signed bits, while 46341 squared is 2147488281
    // and does not. Mode word 0x12 asks the basepoint first and the entity second.
    entityPoint = {true, 46340, 0};
    KtSnap snap(40, 60);
    ASSERT_EQ(Find(0x12, kQuiet, snap), 1);
    EXPECT_EQ(snap.kind, KtSnap::kEndpoint);
    EXPECT_EQ(snap.device.x, 40 + 46340);
    // And the other way round the farther one stays out.
    basepoint = {true, 46340, 0};
    entityPoint = {true, 46341, 0};
    KtSnap again(40, 60);
    ASSERT_EQ(Find(0x12, kQuiet, again), 1);
    EXPECT_EQ(again.kind, 4);
}

TEST_F(KtSnapFindEngineTest, TheEntityModesPickWithTheirCommandIdAndFlags)
{
    // A single mode picks with an id of its own, and more than one with 419. Bit 0x0080 adds
    // 0x10000 to the hit flags even among others, so 0x0082 with the quiet flag gives 419, 0x12000
    // and 0x410.
    const struct {
        int modes;
        unsigned long flags;
        int id;
        unsigned hitFlags, findFlags;
    } rows[] = {
        {0x0002, 0, 418, 0x2000, 0x10},
        {0x0004, 0, 419, 0x2000, 0x10},
        {0x0008, 0, 420, 0x2000, 0x10},
        {0x0040, 0, 423, 0x2000, 0x10},
        {0x0080, 0, 424, 0x12000, 0x10},
        {0x0100, 0, 425, 0x2000, 0x10},
        {0x0200, 0, 426, 0x2000, 0x10},
        {0x2000, 0, 468, 0x2000, 0x10},
        {0x4000, kQuiet, 430, 0x2000, 0x410},
        {0x000A, 0, 419, 0x2000, 0x10},       // several modes: the Nearest pick
        {0x0082, kQuiet, 419, 0x12000, 0x410},
        {0x0003, 0, 419, 0x2000, 0x10},       // the grid counts as a second mode
        {0x10002, 0, 418, 0x2000, 0x10},      // bits above 15 do not
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.modes);
        entityPoint = {true, 1, 0};
        KtSnap snap(40, 60);
        Find(row.modes, row.flags, snap);
        EXPECT_EQ(pickDevice, CPoint(40, 60));
        EXPECT_EQ(pickId, row.id);
        EXPECT_EQ(pickHitFlags, row.hitFlags);
        EXPECT_EQ(pickFindFlags, row.findFlags);
        EXPECT_EQ(snappedEntity, &line);
        // The entity search gets the whole mode word, including bits above 15: 0x10002 arrives as
        // 0x10002 although it is counted as a single mode.
        EXPECT_EQ(entityModes, static_cast<unsigned>(row.modes));
        EXPECT_EQ(seenFlags.back(), row.flags); // handed on unchanged
    }
}

TEST_F(KtSnapFindEngineTest, AGivenEntityIsTheOnlyOneAsked)
{
    KtDbLine given;
    entityPoint = {true, 1, 1};
    // The basepoint lies off the cursor on purpose: at distance zero it would end the search
    // before the entity was asked. Its 18 loses to the entity's 2.
    basepoint = {true, 3, 3};
    KtSnap snap(40, 60);
    ASSERT_EQ(Find(0x16, 0x2, snap, &given), 1);
    EXPECT_EQ(log, (Log{"basepoint", "entity"}));
    EXPECT_EQ(snappedEntity, &given);
    EXPECT_EQ(basepointEntity, &given);
    // Nothing under the cursor: the entity modes give nothing.
    underCursor = nullptr;
    log.clear();
    KtSnap none(40, 60);
    ASSERT_EQ(Find(0x02, kQuiet, none), 1);
    EXPECT_EQ(log, (Log{"pick", "guides"}));
    EXPECT_EQ(none.kind, kNone);
}

// The answers are set to succeed, so an empty log shows that the searches were skipped rather than
// fruitless. Even the guides are not asked, and the result lacks the snapped flag.
TEST_F(KtSnapFindEngineTest, TypedCoordinatesTakeTheMousePointWithoutAnyMode)
{
    dwg.Variables().SnapInputMethod = 1;
    entityPoint = {true, 1, 1};
    gridResult = 1;
    KtSnap snap(40, 60);
    ASSERT_EQ(Find(0xFFFF, 0, snap), 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(snap.snapped, W(40, 60));
    EXPECT_EQ(snap.flags, kSnapDevice | kSnapWorld);
    EXPECT_EQ(snap.kind, kNone);
}

TEST_F(KtSnapFindEngineTest, NothingSnappedFallsBackToTheMouseOrRefuses)
{
    // A refusal needs a lone searching mode: 0x0002 is refused once MultiSnap is off, 0x8000 even
    // while it is on, but 0x0400 falls back in either case. A guide crossing gives kind 5, a guide
    // line or circle kind 2.
    const struct {
        const char* name;
        bool multiSnap;
        int modes;
        unsigned long flags;
        int guide;
        int result;
        int kind;
        int sounds;
    } rows[] = {
        {"several modes fall back", true, 0x0006, 0, 0, 1, kNone, 0},
        {"snap off falls back", false, 0x0400, 0, 0, 1, kNone, 0},
        {"no mode falls back", false, 0x0000, 0, 0, 1, kNone, 0},
        {"a guide crossing near the mouse", true, 0x0002, 0, 1, 1, 5, 0},
        {"a guide line near the mouse", true, 0x0000, 0, 2, 1, 2, 0},
        {"a guide circle near the mouse", false, 0x0400, 0, 3, 1, 2, 0},
        {"one mode without MultiSnap refuses", false, 0x0002, 0, 0, 0, kNone, 1},
        {"quietly", false, 0x0002, kQuiet, 0, 0, kNone, 0},
        {"only the two-point intersection refuses", true, 0x8000, 0, 0, 0, kNone, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KtIni::SetBool(kMultiSnap, row.multiSnap);
        guideResult = row.guide;
        Ui().sounds.clear();
        KtSnap snap(40, 60);
        ASSERT_EQ(Find(row.modes, row.flags, snap), row.result);
        EXPECT_EQ(snap.kind, row.kind);
        EXPECT_EQ(static_cast<int>(Ui().sounds.size()), row.sounds);
        if (!row.result)
            continue;
        EXPECT_EQ(guideAsked, W(40, 60));
        EXPECT_DOUBLE_EQ(guideDistance, 7.0); // seven pixels of one world unit
        if (row.guide) {
            EXPECT_EQ(snap.snapped, W(41, 60));
            EXPECT_EQ(snap.reference1, W(41, 60));
            // The guides answer in world units only, so the engine has to work the device point
            // back from (41,40) to pixel (41,60).
            EXPECT_EQ(snap.device, (PfPoint{41, 60}));
            EXPECT_EQ(snap.flags & KtSnap::kSnapped, KtSnap::kSnapped);
        } else {
            EXPECT_EQ(snap.snapped, W(40, 60));
            EXPECT_EQ(snap.device, (PfPoint{40, 60}));
            EXPECT_EQ(snap.flags, kSnapDevice | kSnapWorld);
        }
    }
}

TEST_F(KtSnapFindEngineTest, PointsBeyondAnyWindowAndMissingPartsFindNothing)
{
    entityPoint = {true, 0, 0};
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    // Such cursors are turned down before any search or guide is asked, hence the empty log below.
    for (const PfPoint far : {PfPoint{-2147483647 - 1, 5}, PfPoint{2147483647, 5}, PfPoint{5, 2147483647}}) {
        KtSnap snap(far.x, far.y);
        EXPECT_EQ(Find(0x2, kQuiet, snap), 0);
        EXPECT_EQ(snap.kind, kNone);
    }
    EXPECT_TRUE(log.empty());
    // A candidate beyond any window is passed over.
    entityPoint = {true, 1 << 30, 0};
    KtSnap snap(40, 60);
    ASSERT_EQ(Find(0x2, kQuiet, snap), 1);
    EXPECT_EQ(snap.kind, kNone);
    EXPECT_EQ(snap.snapped, W(40, 60));
    // No drawing, no record.
    KtSnapFindEngine engine(Calls());
    // The drawing is taken away after the engine was built, which shows that the engine asks the
    // host for it during SnapFind.
    engineHost.dwg = nullptr;
    KtSnap lone(40, 60);
    EXPECT_EQ(engine.SnapFind(view.get(), &lone, nullptr, kQuiet), 0);
    // Put back so that the next call returns 0 for the null record alone.
    engineHost.dwg = &dwg;
    EXPECT_EQ(engine.SnapFind(view.get(), nullptr, nullptr, kQuiet), 0);
    // Empty mode calls find nothing and the mouse point stands.
    KtSnapFindEngine empty{KtSnapModeCalls()};
    dwg.Variables().SnapMode = 0xFFFF;
    KtSnap plain(40, 60);
    ASSERT_EQ(empty.SnapFind(view.get(), &plain, nullptr, kQuiet), 1);
    EXPECT_EQ(plain.snapped, W(40, 60));
}

// CAD_SnapFind of the commands reaches the installed engine.
TEST_F(KtSnapFindEngineTest, TheCommandsEntryForwardsToTheInstalledEngine)
{
    dwg.Variables().SnapMode = 0x10;
    basepoint = {true, 2, 2};
    KtSnapFindEngine engine(Calls());
    KtSnapEngine* before = KtSetSnapEngine(&engine);
    KtSnap snap(40, 60);
    // An expectation that lets the test go on: a fatal one would leave before the old engine is
    // put back, and the installed pointer would then outlive the local engine.
    EXPECT_EQ(CAD_SnapFind(view.get(), &snap, nullptr, kQuiet), 1);
    KtSetSnapEngine(before);
    EXPECT_EQ(snap.kind, 4);
    EXPECT_EQ(snap.snapped, W(42, 62));
}

// Squared distances of points a whole 32-bit range apart: each difference
// saturates, so the sum neither wraps nor overflows, and nearer stays less.
TEST(KtSnapDistance, PointsAcrossTheWholeRangeDoNotWrap)
{
    constexpr std::int64_t kMax = 2147483647;
    // From the lowest to the highest int is 4294967295, which is held at 2147483647. Two such
    // squares add up to 9223372028264841218, just under the largest 64-bit value, so the sum needs
    // no clamping.
    const struct {
        PfPoint cursor, p;
        std::int64_t want;
    } rows[] = {
        {{0, 0}, {3, 4}, 25},
        {{-5, -5}, {-2, -1}, 25},
        {{0, 0}, {46341, 0}, std::int64_t(46341) * 46341},
        {{-2147483647 - 1, 0}, {2147483647, 0}, kMax * kMax},
        {{-2147483647 - 1, -2147483647 - 1}, {2147483647, 2147483647}, 2 * kMax * kMax},
        {{2147483647, 0}, {-2147483647 - 1, 0}, kMax * kMax},
    };
    for (const auto& row : rows) {
        KtSnap snap(row.cursor);
        EXPECT_EQ(snap.DistanceSquared(row.p), row.want) << row.p.x << "," << row.p.y;
    }
}

} // namespace
