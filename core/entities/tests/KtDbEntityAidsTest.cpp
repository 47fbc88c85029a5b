// What every entity shares for editing: the command filter, object snap order and aperture, grip sets, the coordinate system, the edit and match-properties bars, match properties with undo, and edit-dialog numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/entities/CAD_Ent.h"
#include "core/entities/KtEntityTypes.h"
#include "core/entities/tests/KtAidsFakes.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "resources/lexifile/LexifileStringIds.h"
#include "tests/support/entities/KtFakeDrawing.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

using Undo = KtFakeDrawing::Undo;

// ---- Command filter ------------------------------------------------------------------

class TypeFlags : public KtEntityTypeTable {
public:
    // Just types 30 and 31 have a row. For other types the function answers false and leaves the
    // row as it was, which makes command 373 refuse type 5.
    bool GetRowData(std::int32_t type, KtEntityTypeRow& row) const override
    {
        if (type != 30 && type != 31)
            return false;
        // Command 373 accepts an entity whose kind has bit 0x1 here. Type 31 carries a different
        // bit, so it is refused although its row exists.
        row.word3 = type == 30 ? 0x1 : 0x2;
        return true;
    }
};

TEST(EntityAidsFilter, CommandsThatMayPickAnEntity)
{
    // flag is 1 when the pick lies inside an insert, and 14 is the type code of an insert itself.
    struct Row {
        std::int32_t command;
        int flag;
        std::int32_t type;
        int expected;
    };
    // The last group holds negative and very large command numbers, which have to be refused like
    // any unknown command.
    const Row rows[] = {
        // Always selectable.
        {93, 0, 30, 1}, {101, 0, 30, 1}, {107, 1, 30, 1}, {192, 0, 30, 1}, {341, 1, 30, 1}, {466, 0, 30, 1},
        // Placing symbols takes inserts, or anything inside one.
        {253, 0, 30, 0}, {253, 0, 14, 1}, {253, 1, 30, 1}, {421, 0, 30, 0}, {421, 0, 14, 1}, {421, 1, 30, 1},
        // The entity-kind table's flag decides.
        {373, 0, 30, 1}, {373, 1, 31, 0}, {373, 0, 5, 0},
        // Refused inside an insert, else not the base's to take.
        {178, 1, 30, 0}, {187, 1, 30, 0}, {195, 1, 30, 0}, {197, 1, 30, 0}, {213, 1, 30, 0}, {214, 1, 30, 0},
        {221, 1, 30, 0}, {223, 1, 30, 0}, {237, 1, 30, 0}, {238, 1, 30, 0}, {260, 1, 30, 0}, {598, 1, 30, 0},
        {1609, 1, 30, 0}, {178, 0, 30, 0},
        // Everything else.
        {0, 0, 30, 0}, {-1, 0, 30, 0}, {70000, 1, 30, 0}, {INT32_MIN, 0, 30, 0}, {188, 0, 30, 0},
    };
    TypeFlags table;
    // The table is shared by the whole process and is put back after the loop. The loop uses
    // EXPECT and not ASSERT, so a failing row cannot return early and skip that.
    const KtEntityTypeTable* before = KtSetEntityTypeTable(&table);
    KtFakeAidsHost host;
    for (const Row& r : rows) {
        KtAidsEntity e;
        e.typeCode = r.type;
        EXPECT_EQ(e.IsSelectable(r.command, r.flag), r.expected)
            << "command " << r.command << " flag " << r.flag << " type " << r.type;
    }
    KtSetEntityTypeTable(before);
}

TEST(EntityAidsFilter, ARunningMacroFiltersByType)
{
    KtFakeAidsHost host;
    KtAidsEntity e;
    e.typeCode = 9;
    // macroTakes is the one type the fake macro accepts, and macroAsked records the types it was
    // asked about.
    host.macroTakes = 9;
    EXPECT_EQ(e.IsSelectable(379, 0), 0) << "no macro running";
    EXPECT_TRUE(host.macroAsked.empty());
    host.macroRunning = true;
    EXPECT_EQ(e.IsSelectable(379, 0), 1);
    EXPECT_EQ(e.IsSelectable(379, 1), 0) << "inside an insert the insert's code 14 is asked";
    host.macroTakes = 14;
    EXPECT_EQ(e.IsSelectable(379, 1), 1);
    // The first call, made before the macro ran, asked nothing. The other three asked for the
    // entity's own type 9 and then twice for the insert's 14.
    EXPECT_EQ(host.macroAsked, (std::vector<std::int32_t>{9, 14, 14}));
}

// ---- Object snap ------------------------------------------------------------------------

constexpr std::uint32_t Bits(std::initializer_list<int> kinds)
{
    // Joins the mode bits of several kinds into one mask; endpoint and midpoint give 0x2 | 0x8 =
    // 0xA.
    std::uint32_t m = 0;
    for (int k : kinds)
        m |= KtSnap::ModeBit(k);
    return m;
}

// Checks how SnapPoint picks among candidates. The finders are fakes that return hits set by the
// test and note the order in which they were tried.
class EntityAidsSnap : public ::testing::Test {
protected:
    EntityAidsSnap() { snap.cursor = {100, 100}; }

    // A hit d pixels right of the cursor, world point (d, 0, 0).
    static KtFakeSnapFinders::Hit At(int d) { return {{100 + d, 100}, {double(d), 0, 0}}; }

    // Snaps with Endpoint and Nearest on, an endpoint candidate that many
    // pixels off (none without one) and the nearest point that many; true
    // when the nearest point was asked for.
    bool SnapEndpointOrNearest(std::optional<int> endpoint, int nearest)
    {
        // Called once per table row, so the hits and the record of tries from the previous row
        // have to go first.
        finders.hits.clear();
        finders.tried.clear();
        if (endpoint)
            finders.hits[KtSnap::kEndpoint] = At(*endpoint);
        finders.nearest = At(nearest);
        // A new record, because SnapPoint writes its result into the one it is given.
        snap = KtSnap(PfPoint{100, 100});
        EXPECT_EQ(e.SnapPoint(nullptr, snap, Bits({KtSnap::kEndpoint, KtSnap::kNearest}), 0), 1);
        // The 2D nearest finder is noted as 2; the 3D one is noted as 3.
        return std::find(finders.tried.begin(), finders.tried.end(), 2) != finders.tried.end();
    }

    KtFakeAidsHost host;
    KtFakeSnapFinders finders;
    KtAidsEntity e;
    KtSnap snap;
};

TEST_F(EntityAidsSnap, TheModeBitsMatchTheKindsOfTheSnapRecord)
{
    // The bit is 1 shifted left by the kind's number: endpoint is kind 1 and gives 0x2, jump is
    // kind 13 and gives 0x2000. Callers build their masks on this relation.
    EXPECT_EQ(KtSnap::ModeBit(KtSnap::kEndpoint), 0x2u);
    EXPECT_EQ(KtSnap::ModeBit(KtSnap::kNearest), 0x4u);
    EXPECT_EQ(KtSnap::ModeBit(KtSnap::kMidpoint), 0x8u);
    EXPECT_EQ(KtSnap::ModeBit(KtSnap::kPerpendicular), 0x40u);
    EXPECT_EQ(KtSnap::ModeBit(KtSnap::kCenter), 0x80u);
    EXPECT_EQ(KtSnap::ModeBit(KtSnap::kTangent), 0x100u);
    EXPECT_EQ(KtSnap::ModeBit(KtSnap::kQuadrant), 0x200u);
    EXPECT_EQ(KtSnap::ModeBit(KtSnap::kJump), 0x2000u);
    EXPECT_EQ(KtSnap::ModeBit(KtSnap::kFace), 0x4000u);
}

// Both candidates are 3 pixels away, so the outcome depends on the order alone. A later kind has
// to be strictly closer to replace an earlier one.
TEST_F(EntityAidsSnap, ATieKeepsTheEarlierKind)
{
    finders.hits[KtSnap::kEndpoint] = At(3);
    finders.hits[KtSnap::kMidpoint] = {{100, 103}, {0, 3, 0}}; // the same distance, another way
    EXPECT_EQ(e.SnapPoint(nullptr, snap, Bits({KtSnap::kEndpoint, KtSnap::kMidpoint}), 0), 1);
    EXPECT_EQ(snap.kind, KtSnap::kEndpoint);
    EXPECT_EQ(snap.device, (PfPoint{103, 100}));
    EXPECT_EQ(snap.current, KtGePoint3d(3, 0, 0));
    EXPECT_EQ(snap.snapped, KtGePoint3d(3, 0, 0));
    // kSnapped covers more than one bit, so the masked value is compared with the whole constant
    // and not just with zero.
    EXPECT_EQ(snap.flags & KtSnap::kSnapped, KtSnap::kSnapped);
}

// The endpoint at 5 pixels is tried first, the jump point at 6 does not replace it, and the
// quadrant at 2 does. The quadrant is the last kind tried, so the search must not stop at the
// first hit inside the aperture.
TEST_F(EntityAidsSnap, AStrictlyCloserLaterKindWins)
{
    finders.hits[KtSnap::kEndpoint] = At(5);
    finders.hits[KtSnap::kJump] = At(6);
    finders.hits[KtSnap::kQuadrant] = At(2);
    const std::uint32_t all = Bits({KtSnap::kEndpoint, KtSnap::kJump, KtSnap::kMidpoint, KtSnap::kPerpendicular,
                                    KtSnap::kCenter, KtSnap::kTangent, KtSnap::kQuadrant});
    EXPECT_EQ(e.SnapPoint(nullptr, snap, all, 0), 1);
    EXPECT_EQ(snap.kind, KtSnap::kQuadrant);
    EXPECT_EQ(snap.current, KtGePoint3d(2, 0, 0));
    // The order of the kinds; the face finder runs for the centre bit only
    // while no candidate lies within the aperture, and 2 px does.
    EXPECT_EQ(finders.tried, (std::vector<int>{1, 13, 3, 6, 7, 8, 9}));
}

// Nothing can be closer than distance 0. The midpoint, face and nearest finders must therefore not
// be called, although their modes are on and two of them have a hit at the same place.
TEST_F(EntityAidsSnap, APointUnderTheCursorEndsTheSearch)
{
    finders.hits[KtSnap::kEndpoint] = At(0);
    finders.hits[KtSnap::kMidpoint] = At(0);
    finders.nearest = At(0);
    const std::uint32_t modes = Bits({KtSnap::kEndpoint, KtSnap::kMidpoint, KtSnap::kNearest, KtSnap::kFace});
    EXPECT_EQ(e.SnapPoint(nullptr, snap, modes, 0), 1);
    EXPECT_EQ(finders.tried, (std::vector<int>{KtSnap::kEndpoint}));
    EXPECT_EQ(snap.kind, KtSnap::kEndpoint);
}

TEST_F(EntityAidsSnap, NearestIsTriedOnlyWithoutACandidateInTheAperture)
{
    // The aperture is the setting PickRadius, 7 pixels.
    struct Row {
        const char* name;
        std::optional<int> endpoint; // distance of an endpoint candidate
        int nearest;                 // distance of the nearest point
        bool nearestTried;
        int kind;
        double x;
    };
    // The limit itself belongs to the aperture: 7 pixels keeps the nearest point out and 8 lets it
    // in. Once asked, the nearest point still has to be strictly closer than the candidate. With
    // no candidate it is taken at 30 pixels, far outside the aperture.
    const Row rows[] = {
        {"a candidate within the aperture", 5, 1, false, KtSnap::kEndpoint, 5},
        {"a candidate on the aperture", 7, 1, false, KtSnap::kEndpoint, 7},
        {"a candidate outside, nearest closer", 8, 1, true, KtSnap::kNearest, 1},
        {"a candidate outside, nearest farther", 8, 9, true, KtSnap::kEndpoint, 8},
        {"a candidate outside, nearest as far", 8, 8, true, KtSnap::kEndpoint, 8},
        {"no candidate", std::nullopt, 30, true, KtSnap::kNearest, 30},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(SnapEndpointOrNearest(r.endpoint, r.nearest), r.nearestTried);
        EXPECT_EQ(snap.kind, r.kind);
        EXPECT_EQ(snap.snapped.x, r.x);
    }
}

// A negative PickRadius is no aperture at all; a huge one holds every
// candidate, but with no candidate at all the nearest point is still asked.
TEST_F(EntityAidsSnap, OddPickRadiiGateTheNearestPointSoundly)
{
    struct Row {
        const char* name;
        std::int32_t radius;
        std::optional<int> endpoint;
        bool nearestTried;
        int kind;
        double x;
    };
    // 46341 is the smallest whole number whose square, 2147488281, no longer fits a signed 32-bit
    // integer. The large radii check that the comparison does not wrap round, and that "no
    // candidate" is not mistaken for a candidate inside a huge aperture.
    const Row rows[] = {
        {"radius 0, a candidate 5 pixels off", 0, 5, true, KtSnap::kNearest, 1},
        {"radius -7 is radius 0", -7, 5, true, KtSnap::kNearest, 1},
        {"radius -7, a candidate under the cursor", -7, 0, false, KtSnap::kEndpoint, 0},
        {"a huge radius, no candidate", INT32_MAX, std::nullopt, true, KtSnap::kNearest, 1},
        {"a huge radius, a far candidate", INT32_MAX, 40000, false, KtSnap::kEndpoint, 40000},
        {"radius 46341, no candidate", 46341, std::nullopt, true, KtSnap::kNearest, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The setting outlives the test, so the default of 7, on which the other aperture rows
        // depend, is restored after the loop.
        KtIni::SetIndex(kPickRadius, r.radius);
        EXPECT_EQ(SnapEndpointOrNearest(r.endpoint, 1), r.nearestTried);
        EXPECT_EQ(snap.kind, r.kind);
        EXPECT_EQ(snap.snapped.x, r.x);
    }
    KtIni::SetIndex(kPickRadius, 7);
}

TEST_F(EntityAidsSnap, TheNearestPointTakesTheFindersRecord)
{
    finders.nearest = At(4);
    EXPECT_EQ(e.SnapPoint(nullptr, snap, Bits({KtSnap::kNearest}), 0), 1);
    EXPECT_EQ(snap.kind, KtSnap::kNearest);
    // 0x40 is not set anywhere in this test, so it shows that the finder's flags arrive unchanged.
    EXPECT_EQ(snap.flags, 0x40u) << "in 2D the whole record is the finder's";
    EXPECT_EQ(snap.device, (PfPoint{104, 100}));

    host.in3d = true;
    snap = KtSnap(PfPoint{100, 100});
    // A flag set beforehand, to show that in 3D the flags are replaced and not added to: 0x100
    // must be gone afterwards.
    snap.flags = 0x100;
    finders.tried.clear();
    EXPECT_EQ(e.SnapPoint(nullptr, snap, Bits({KtSnap::kNearest}), 0), 1);
    EXPECT_EQ(finders.tried, (std::vector<int>{3})) << "the 3D finder";
    EXPECT_EQ(snap.flags, KtSnap::kSnapped) << "in 3D the flags become 6";
    EXPECT_EQ(snap.device, (PfPoint{104, 100}));
    EXPECT_EQ(snap.snapped, KtGePoint3d(4, 0, 0));
    EXPECT_EQ(snap.kind, KtSnap::kNearest);
}

TEST_F(EntityAidsSnap, TheFaceFinderGivesAFaceOrACentre)
{
    struct Row {
        const char* name;
        std::uint32_t modes;
        int finderKind;
        int kind;
    };
    // The finder reports a centre as its own kind 5, which has to be turned into kCenter. The last
    // row has no centre candidate, so the centre bit falls back on the face finder and accepts the
    // face it reports.
    const Row rows[] = {
        {"a face", Bits({KtSnap::kFace}), KtSnap::kFace, KtSnap::kFace},
        {"a centre through the face finder", Bits({KtSnap::kFace}), 5, KtSnap::kCenter},
        {"the centre bit alone asks it too", Bits({KtSnap::kCenter}), KtSnap::kFace, KtSnap::kFace},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // 12 pixels is outside the aperture of 7; a face is accepted all the same when nothing
        // else was found.
        finders.face = At(12);
        finders.faceKind = r.finderKind;
        snap = KtSnap(PfPoint{100, 100});
        EXPECT_EQ(e.SnapPoint(nullptr, snap, r.modes, 0), 1);
        EXPECT_EQ(snap.kind, r.kind);
        EXPECT_EQ(snap.current, KtGePoint3d(12, 0, 0));
    }
}

TEST_F(EntityAidsSnap, NothingFoundLeavesTheRecord)
{
    // Distinct values in the record make any write visible. All mode bits are on, yet without a
    // hit the function must return 0 and leave flags, kind and point alone.
    snap.flags = 0x1;
    snap.kind = KtSnap::kGrid;
    snap.current = KtGePoint3d(7, 7, 7);
    EXPECT_EQ(e.SnapPoint(nullptr, snap, 0xFFFFFFFFu, 0), 0);
    EXPECT_EQ(snap.flags, 0x1u);
    EXPECT_EQ(snap.kind, KtSnap::kGrid);
    EXPECT_EQ(snap.current, KtGePoint3d(7, 7, 7));
    KtSetSnapFinders(nullptr);
    EXPECT_EQ(e.SnapPoint(nullptr, snap, 0xFFFFFFFFu, 0), 0) << "without finders nothing snaps";
}

// ---- Grips ---------------------------------------------------------------------------------

KtGripArray Grips(std::initializer_list<KtGrip> grips)
{
    KtGripArray a;
    for (const KtGrip& g : grips)
        a.Add(g);
    return a;
}

TEST(EntityAidsGrips, PointGripsMoveTogetherByTheFirstOnesOffset)
{
    KtAidsEntity e;
    KtGripArray grips = Grips({{KtGrip::kPoint, 1, {1, 1, 0}}, {KtGrip::kPoint, 2, {4, 5, 0}}});
    KtEvent event;
    // The offset is measured from the first grip: (3, 0) - (1, 1) = (2, -1). The second grip moves
    // by the same amount, from (4, 5) to (6, 4), and does not jump to the event's point.
    event.SetWorldPoint(KtGePoint3d(3, 0, 0)); // offset (2, -1, 0)
    EXPECT_EQ(e.gripMove(nullptr, grips, event), 1);
    ASSERT_EQ(e.moves.size(), 2u);
    EXPECT_EQ(e.moves[0], std::make_pair(1, KtGePoint3d(3, 0, 0)));
    EXPECT_EQ(e.moves[1], std::make_pair(2, KtGePoint3d(6, 4, 0)));
}

// Several grips move as a group only when they are point grips. For other kinds the call still
// answers 1 but moves nothing.
TEST(EntityAidsGrips, OtherGripKindsDoNotMoveTogether)
{
    KtAidsEntity e;
    KtGripArray grips = Grips({{KtGrip::kDirection, 1, {1, 1, 0}}, {KtGrip::kDirection, 2, {4, 5, 0}}});
    KtEvent event;
    EXPECT_EQ(e.gripMove(nullptr, grips, event), 1);
    EXPECT_TRUE(e.moves.empty());
}

TEST(EntityAidsGrips, NoneOneOrAFailingGrip)
{
    KtAidsEntity e;
    KtEvent event;
    KtGripArray none;
    EXPECT_EQ(e.gripMove(nullptr, none, event), 1);
    // The fake entity refuses to move the grip with this number, 7.
    e.failingGrip = 7;
    KtGripArray one = Grips({{KtGrip::kDirection, 7, {0, 0, 0}}});
    // With a single grip the entity's own result is passed on, so a direction grip can fail here
    // although a group of them is ignored.
    EXPECT_EQ(e.gripMove(nullptr, one, event), 0) << "one grip answers for itself, whatever its kind";
    KtGripArray three = Grips({{KtGrip::kPoint, 1, {0, 0, 0}}, {KtGrip::kPoint, 7, {1, 0, 0}}, {KtGrip::kPoint, 3, {2, 0, 0}}});
    e.moves.clear();
    // One failure among several turns the result to 0, but the grips after it are still moved.
    EXPECT_EQ(e.gripMove(nullptr, three, event), 0);
    EXPECT_EQ(e.moves.size(), 3u) << "a failing grip does not stop the others";
}

// The kinds are mixed on purpose: unlike moving, a command reaches grips of all kinds, and in
// reverse order.
TEST(EntityAidsGrips, CommandsGoFromTheLastGripToTheFirst)
{
    KtAidsEntity e;
    KtGripArray grips = Grips({{KtGrip::kPoint, 1, {}}, {KtGrip::kDirection, 2, {}}, {KtGrip::kPoint, 3, {}}});
    e.gripCommand(nullptr, grips, 44);
    EXPECT_EQ(e.commands, (std::vector<std::pair<int, unsigned>>{{3, 44}, {2, 44}, {1, 44}}));
}

// ---- Coordinate system ----------------------------------------------------------------------

TEST(EntityAidsEcs, TheArbitraryAxesAtTheAboutPoint)
{
    struct Row {
        const char* name;
        AcGeVector3d normal, x, y;
    };
    // X is Z x N (Y x N for a normal near the Z axis), Y is N x X.
    const Row rows[] = {
        {"plan", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {"upside down", {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {"along X", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"along Y", {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        KtAidsEntity e;
        e.SetBox(2, 4, 6, 8); // about point (4, 6, 0)
        e.n = r.normal;
        const KtGeMatrix3d m = e.ECSMatrix();
        // A point takes the translation, so the origin lands on the about point. The vectors below
        // are only rotated and show the axes themselves.
        const AcGePoint3d o = m * AcGePoint3d(0, 0, 0);
        EXPECT_TRUE(o.isEqualTo(AcGePoint3d(4, 6, 0)));
        EXPECT_TRUE((m * AcGeVector3d(1, 0, 0)).isEqualTo(r.x));
        EXPECT_TRUE((m * AcGeVector3d(0, 1, 0)).isEqualTo(r.y));
        EXPECT_TRUE((m * AcGeVector3d(0, 0, 1)).isEqualTo(r.normal));
    }
}

// ---- Bars ---------------------------------------------------------------------------------------

TEST(EntityAidsBars, TheEditBarsBaseControls)
{
    // A call is recorded as its kind, its number and its flags. Command 96 appears for an entity
    // that can be exploded and command 285 for one with a link.
    struct Row {
        const char* name;
        bool accepts, explodes;
        const char* link;
        std::vector<std::string> calls;
    };
    // The refused row has an entity that explodes and has a link, yet nothing may follow "begin":
    // a bar that does not accept the set is neither filled nor ended.
    const Row rows[] = {
        {"plain", true, false, "", {"begin 9", "command 341 0 t", "control 2345 0 t", "control 3149 0 t", "end"}},
        {"explodable, with a link", true, true, "http://example.org",
         {"begin 9", "command 341 0 t", "control 2345 0 t", "control 3149 0 t", "command 96 0 t", "command 285 128 t",
          "end"}},
        {"the bar refuses the set", false, true, "x", {"begin 9"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        KtFakeAidsHost host;
        KtRecordingBar bar;
        host.bar = &bar;
        bar.accepts = r.accepts;
        KtAidsEntity e;
        e.explodes = r.explodes;
        e.SetHyperlink(r.link);
        e.EditBarCreate(9);
        EXPECT_EQ(bar.calls, r.calls);
    }
    KtAidsEntity e;
    e.EditBarCreate(9); // no edit bar: nothing to fill, no failure
}

TEST(EntityAidsBars, TheMatchPropertiesBarFollowsTheGroups)
{
    // mpf holds the groups the entity supports. The layer control 2990 appears in all rows, while
    // bit 0x8 brings the polyline width control 2992.
    struct Row {
        const char* name;
        std::uint32_t mpf;
        bool in3d, selection;
        std::vector<std::string> calls;
    };
    // 3D drops 2991, 2993 and 2992 even with all groups on. Control 2997 depends on a selection
    // and not on a group, so it is missing from the last row.
    const Row rows[] = {
        {"layer only", 0x1, false, false, {"begin 118", "control 2990 0 t", "end"}},
        {"every group", 0xFF, false, true,
         {"begin 118", "control 2990 0 t", "control 2991 0 t", "control 2993 0 t", "control 2992 0 t",
          "control 2994 0 t", "control 2995 0 t", "control 2997 128 t", "end"}},
        {"polyline width", 0x8, false, false, {"begin 118", "control 2990 0 t", "control 2992 0 t", "end"}},
        {"in 3D no pen parts", 0xFF, true, false,
         {"begin 118", "control 2990 0 t", "control 2994 0 t", "control 2995 0 t", "end"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        KtFakeAidsHost host;
        KtRecordingBar bar;
        host.bar = &bar;
        host.in3d = r.in3d;
        host.selection = r.selection;
        KtAidsEntity e;
        e.mpf = r.mpf;
        e.CreateMatchPropEbar();
        EXPECT_EQ(bar.calls, r.calls);
    }
}

// ---- Match properties -----------------------------------------------------------------------

// Records the property at every change bracket, so a change made outside
// one shows.
class BracketedEntity : public KtAidsEntity {
public:
    // The property is noted before the base class opens the change, so begins holds the state just
    // before it.
    void BeginChange(KtUndoState* state) override
    {
        begins.push_back(m_property);
        KtDbEntity::BeginChange(state);
    }
    // By now the change has been made, so ends holds the state after it. Entries with the same
    // index in both lists belong to one bracket.
    void EndChange() override
    {
        ends.push_back(m_property);
        KtDbEntity::EndChange();
    }
    std::vector<KtProperty> begins, ends;
};

class EntityAidsMatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // All matching switches of the drawing are on, so that a test turns off just what it
        // examines.
        host.switches = {true, true, true, true, true};
        // A pen row holds colour, width and style. The source uses row 1, so a match on all pen
        // parts yields colour 3, width 2 and style 1.
        dwg.pens = {{0, 0, 0}, {3, 2, 1}};
        source = new KtAidsEntity;
        source->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        source->SetPen(1, false);
        source->SetLayer(2);
        source->SetStyleScale(4.0);
        source->SetPattern(2, 6);
        source->SetHatchScale(30.0);
        source->SetHatchAngle(KtGeAngle(0.5));
        source->SetFlags(0x10);
        target = new BracketedEntity;
        target->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        // Adding the entities may have written to the journal; it starts empty so that later
        // entries come from the matching.
        dwg.journal.clear();
    }

    // Builds a record the way the command would: the caller names the groups and the source fills
    // them in.
    KtMatchProperty Read(std::uint32_t which)
    {
        KtMatchProperty m;
        m.which = which;
        m.source = source;
        source->GetMatchProperty(m);
        return m;
    }

    KtFakeAidsHost host;
    KtFakeDrawing dwg;
    KtAidsEntity* source = nullptr;
    BracketedEntity* target = nullptr;
};

TEST_F(EntityAidsMatch, ReadingTakesTheAskedGroups)
{
    KtMatchProperty m = Read(0xFF);
    EXPECT_EQ(m.property, source->Property());
    EXPECT_EQ(m.layer, 2);
    EXPECT_EQ(m.colour, 3);
    EXPECT_EQ(m.width, 2);
    EXPECT_EQ(m.style, 1);
    EXPECT_EQ(m.styleScale, 4.0);
    EXPECT_EQ(m.patternMethod, 2);
    EXPECT_EQ(m.patternIndex, 6);
    EXPECT_EQ(m.hatchScale, 30.0);
    EXPECT_EQ(double(m.hatchAngle), 0.5);
    EXPECT_EQ(m.flags, 0x10);

    KtMatchProperty layerOnly = Read(KtMatchProperty::kLayer);
    EXPECT_EQ(layerOnly.layer, 2) << "the layer always";
    EXPECT_EQ(layerOnly.colour, 0);
    EXPECT_EQ(layerOnly.patternMethod, 0);
    EXPECT_EQ(layerOnly.flags, 0);

    // Method 1 is not a hatch, method 2 is. The source's scale of 30.0 must therefore stay behind
    // while the record keeps 15.0.
    source->SetPattern(1, 6);
    KtMatchProperty solid = Read(KtMatchProperty::kPattern);
    EXPECT_EQ(solid.patternMethod, 1);
    EXPECT_EQ(solid.hatchScale, 15.0) << "hatch values travel only with a hatch";
}

TEST_F(EntityAidsMatch, GroupsApplyWhenTheEntityTheRecordAndTheDrawingAllAgree)
{
    // A pen of 0 or more is an expected row number. A negative one means a pen with that colour
    // and with width and style 0, so -3 asks for colour 3.
    struct Row {
        const char* name;
        std::uint32_t mpf, which;
        KtMatchSwitches switches;
        std::int32_t layer, pen;
    };
    const KtMatchSwitches all{true, true, true, true, true};
    // A group goes through only if it is on in the entity's mpf, in the record's which and in the
    // drawing's switches. The second, third and fourth rows each turn off one of the three.
    const Row rows[] = {
        {"everything", 0xFF, 0xFF, all, 2, 1},
        {"the entity takes only the layer", 0x1, 0xFF, all, 2, 0},
        {"the record asks only the pen", 0xFF, KtMatchProperty::kPen, all, 0, 1},
        {"the drawing's switches are off", 0xFF, 0xFF, {}, 0, 0},
        {"colour only", 0xFF, KtMatchProperty::kColor, {false, true, false, false, false}, 0, -3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto* t = new BracketedEntity;
        t->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        t->mpf = r.mpf;
        host.switches = r.switches;
        KtMatchProperty m = Read(0xFF);
        // The record is read in full and narrowed afterwards, so it still holds the other values.
        // That they are not applied is then due to which alone.
        m.which = r.which;
        t->MatchProperty(m);
        EXPECT_EQ(t->Layer(), r.layer);
        if (r.pen >= 0) {
            EXPECT_EQ(t->Pen(), r.pen);
        } else {
            // The pen table starts without a row for colour 3 with width and style 0, so the test
            // compares the pen's parts and does not expect a fixed row number.
            std::int32_t c, w, s;
            ASSERT_TRUE(dwg.GetActuals(t->Pen(), &c, &w, &s));
            EXPECT_EQ(c, -r.pen);
            EXPECT_EQ(w, 0);
            EXPECT_EQ(s, 0);
        }
    }
}

// Colour, width and style share one pen number. Setting them one at a time would pass through pens
// that nobody asked for, and each step would be a change of its own.
TEST_F(EntityAidsMatch, ThePenIsSetOnceForItsParts)
{
    target->mpf = 0xFF;
    KtMatchProperty m = Read(KtMatchProperty::kPen);
    target->MatchProperty(m);
    EXPECT_EQ(target->Pen(), 1);
    EXPECT_EQ(target->Property().StyleScale(), 4.0) << "the style brings its scale";
    // Counts the brackets in which the pen differs between start and end; other changes, such as
    // the style's scale, have brackets of their own.
    std::size_t penChanges = 0;
    for (std::size_t i = 0; i < target->ends.size(); ++i)
        penChanges += target->ends[i].Pen() != target->begins[i].Pen();
    EXPECT_EQ(penChanges, 1u);
    // The second match starts from an entity that already has the pen, so no bracket may change
    // it.
    target->begins.clear();
    target->ends.clear();
    target->MatchProperty(m);
    for (std::size_t i = 0; i < target->ends.size(); ++i)
        EXPECT_EQ(target->ends[i].Pen(), target->begins[i].Pen()) << "an equal pen is not set again";
}

TEST_F(EntityAidsMatch, HatchScaleAndAngleAreRecordedChanges)
{
    target->mpf = KtMatchProperty::kPattern;
    const KtProperty initial = target->Property();
    KtMatchProperty m = Read(KtMatchProperty::kPattern);
    // Cleared first, so that the flag found set at the end comes from the match.
    dwg.modified = false;
    target->MatchProperty(m);
    EXPECT_EQ(target->Property().PatternMethod(), 2);
    EXPECT_EQ(target->Property().PatternIndex(), 6);
    EXPECT_EQ(target->Property().HatchScale(), 30.0);
    EXPECT_EQ(double(target->Property().HatchAngle()), 0.5);
    // Every change lies inside a Begin/End bracket: each bracket starts from
    // where the last one ended, and the last one ends where the entity is.
    ASSERT_FALSE(target->begins.empty());
    ASSERT_EQ(target->begins.size(), target->ends.size());
    // Without this check a change made before the first bracket would go unseen, as the
    // comparisons below look only at the gaps between brackets and at the end.
    EXPECT_EQ(target->begins.front(), initial);
    for (std::size_t i = 1; i < target->begins.size(); ++i)
        EXPECT_EQ(target->begins[i], target->ends[i - 1]);
    EXPECT_EQ(target->ends.back(), target->Property());
    EXPECT_EQ(dwg.journal.back(), std::make_pair(Undo::Change, target->GetUID()));
    EXPECT_TRUE(dwg.modified);
}

// The record offers all groups and the entity accepts them, so the missing drawing is the one
// reason for refusal. No change may even be started.
TEST_F(EntityAidsMatch, AFreeEntityTakesNothing)
{
    BracketedEntity free;
    free.mpf = 0xFF;
    KtMatchProperty m = Read(0xFF);
    free.MatchProperty(m);
    EXPECT_EQ(free.Property(), KtProperty());
    EXPECT_TRUE(free.begins.empty());
}

// A polyline of three vertices with a record flag word the test sets.
class WidthPoly : public KtAidsEntity, public KtDbPolyWidth {
public:
    // The record points straight at this object's arrays and owns nothing. Vertices are null until
    // some have been stored, so a caller that needs widths per vertex has to bring its own.
    bool GetPOLY(KtGePoly& poly) const override
    {
        poly.m_flags = flags;
        poly.m_count = 3;
        poly.m_points = const_cast<KtGePoint3d*>(points);
        poly.m_vertices = hasVertices ? const_cast<KtGeVertex*>(vertices) : nullptr;
        poly.m_width = width;
        return true;
    }
    double GetWidth() const override { return reported; }
    // Copies three points and, if present, three vertices into the entity, and does not keep the
    // record's pointers. A record without vertices leaves the stored ones in place.
    void SetPOLY(const KtGePoly& poly) override
    {
        ++stores;
        flags = poly.m_flags;
        width = poly.m_width;
        for (int i = 0; i < 3; ++i)
            points[i] = poly.m_points[i];
        if (poly.m_vertices) {
            hasVertices = true;
            for (int i = 0; i < 3; ++i)
                vertices[i] = poly.m_vertices[i];
        }
    }

    std::uint32_t flags = 0;
    // The constant width in the record and the width GetWidth reports are kept apart, so that a
    // test can tell which one was read.
    double width = 0.0;
    double reported = 0.0;
    bool hasVertices = false;
    KtGePoint3d points[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    KtGeVertex vertices[3];
    int stores = 0;
};

TEST_F(EntityAidsMatch, PolylineWidthsAreConstantOrPerVertex)
{
    auto* from = new WidthPoly;
    from->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    KtMatchProperty m;
    m.which = KtMatchProperty::kPolyWidth;
    m.source = from;
    // With flag 0x8 the polyline has a constant width, so 0.25 has to win over the reported 9.0.
    from->flags = 0x8;
    from->width = 0.25;
    from->reported = 9.0;
    from->GetMatchProperty(m);
    EXPECT_EQ(m.polyWidth, 0.25) << "a constant-width polyline gives its constant width";
    from->flags = 0;
    from->GetMatchProperty(m);
    EXPECT_EQ(m.polyWidth, 9.0) << "another gives the width it reports";
    // The source is no polyline, so asking for the width must leave it at 0 and not fail.
    KtMatchProperty notPoly;
    notPoly.which = KtMatchProperty::kPolyWidth;
    notPoly.source = source;
    source->GetMatchProperty(notPoly);
    EXPECT_EQ(notPoly.polyWidth, 0.0);

    m.polyWidth = 0.5;
    auto* constant = new WidthPoly;
    constant->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    constant->mpf = 0x1; // the width applies whatever the groups say
    // 0x10 is treated as constant width too: the single width changes, the flags stay, and the
    // polyline is stored once.
    constant->flags = 0x10;
    host.switches = {false, false, true, false, false};
    constant->MatchProperty(m);
    EXPECT_EQ(constant->width, 0.5);
    EXPECT_EQ(constant->flags, 0x10u);
    EXPECT_EQ(constant->stores, 1);

    // Flags of 0 mean no constant width, and this polyline has no vertices yet. Matching has to
    // create them, put the width at both ends of all three, and set the flag that says so, without
    // touching the points.
    auto* varying = new WidthPoly;
    varying->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    varying->MatchProperty(m);
    EXPECT_EQ(varying->flags, KtDbPolyWidth::kVertexWidths);
    ASSERT_TRUE(varying->hasVertices);
    for (const KtGeVertex& v : varying->vertices) {
        EXPECT_EQ(v.startWidth, 0.5);
        EXPECT_EQ(v.endWidth, 0.5);
    }
    EXPECT_EQ(varying->points[2], KtGePoint3d(1, 1, 0));

    host.switches.ChangeWidth = false;
    auto* off = new WidthPoly;
    off->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    // Stores are counted because an unchanged width would not show that the polyline had been
    // written back.
    off->MatchProperty(m);
    EXPECT_EQ(off->stores, 0) << "the drawing's width switch is off";
}

// ---- Edit-dialog numbers ---------------------------------------------------------------------

// A dialog whose items are windows by id with their texts; numbers are
// read with the same separators whatever the locale the tests run in.
class DialogUi : public PfTestUi {
public:
    DialogUi()
    {
        // A point for decimals and a comma as separator, so "2.5" reads as 2.5 on any machine. The
        // destructor puts the previous source back.
        m_numbers.values[kDecimalChar] = '.';
        m_numbers.values[kSeparatorChar] = ',';
        m_before = KtSetNumberSettingSource(&m_numbers);
    }
    ~DialogUi() override { KtSetNumberSettingSource(m_before); }

    PfWindow* GetDlgItem(PfWindow* dialog, int id) override
    {
        // An id without a text stands for a control the dialog does not have, which is how the "no
        // control" row is set up.
        if (dialog != Dialog())
            return nullptr;
        auto it = texts.find(id);
        return it == texts.end() ? nullptr : Item(id);
    }
    std::string GetWindowText(PfWindow* window) override
    {
        // Finds the text by rebuilding the handle for each id, since a handle carries no data of
        // its own.
        for (const auto& [id, text] : texts)
            if (Item(id) == window)
                return text;
        return {};
    }
    void SetFocus(PfWindow* window) override { focused.push_back(window); }

    static PfWindow* Dialog() { return reinterpret_cast<PfWindow*>(0x1000); }
    // Made-up handles that are compared and not followed. Steps of 16 keep them distinct: id 40
    // gives 0x2000 + 640 = 0x2280.
    static PfWindow* Item(int id) { return reinterpret_cast<PfWindow*>(0x2000 + std::intptr_t(id) * 16); }

    std::map<int, std::string> texts;
    std::vector<PfWindow*> focused;

private:
    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_before = nullptr;
};

// Numbers are read as in the program: with an application installed.
class EntityAidsDialog : public KtUtilTest {};

TEST_F(EntityAidsDialog, NumberItemsAreCheckedAndStored)
{
    // Kind 17 marks a number field and state holds the limits. A result of 1 lets the dialog go
    // on, and a refusal leaves the value at -99, shows a message and puts the focus on the field.
    struct Row {
        const char* name;
        std::int32_t kind;
        std::optional<std::string> text; // none: no such control
        std::int32_t numberType;
        std::uint32_t state;
        int result;
        double stored;       // what the value holds afterwards (it starts at -99)
        int message;         // the message shown, 0: none
        bool focused;
    };
    const std::int32_t number = static_cast<std::int32_t>(kTypeNumber);
    // An empty field passes even where zero is refused, and stores nothing. 0.0000001 is refused
    // as zero, so the check works with a tolerance. With number type 516 the text is not examined
    // at all.
    const Row rows[] = {
        {"not a number field", 3, "abc", number, 0, 1, -99, 0, false},
        {"no control", 17, std::nullopt, number, 0, 1, -99, 0, false},
        {"number type taken as it stands", 17, "abc", 516, 0, 1, -99, 0, false},
        {"empty", 17, "", number, EDITDLGDATA::kNotZero, 1, -99, 0, false},
        {"a number", 17, "2.5", number, 0, 1, 2.5, 0, false},
        {"zero allowed", 17, "0", number, EDITDLGDATA::kNotNegative, 1, 0, 0, false},
        {"zero refused", 17, "0", number, EDITDLGDATA::kNotZero, 0, -99, kIdsValueCantBeZero, true},
        {"nearly zero refused", 17, "0.0000001", number, EDITDLGDATA::kNotZero, 0, -99, kIdsValueCantBeZero, true},
        {"negative refused", 17, "-2", number, EDITDLGDATA::kNotNegative, 0, -99, kIdsNegativeValue, true},
        {"negative allowed", 17, "-2", number, EDITDLGDATA::kNotZero, 1, -2, 0, false},
        {"not a number", 17, "abc", number, 0, 0, -99, -1, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Built anew for each row, so that message boxes and focus changes from one row are not
        // counted in the next.
        DialogUi ui;
        if (r.text)
            ui.texts[40] = *r.text;
        double value = -99;
        EDITDLGDATA item;
        item.controlId = 40;
        item.kind = r.kind;
        item.numberType = r.numberType;
        item.state = r.state;
        item.value = &value;
        item.valueSize = sizeof value;
        KtDbEntity e;
        EXPECT_EQ(e.EditDlgDataValidate(DialogUi::Dialog(), &item), r.result);
        EXPECT_EQ(value, r.stored);
        // A positive number names the exact message and 0 means that none may appear. The -1 of
        // the last row leaves the message unchecked.
        if (r.message > 0) {
            ASSERT_EQ(ui.boxes.size(), 1u);
            char text[256];
            // The expected text is loaded by its id, so the test does not depend on the wording.
            CAD_MsgLoadString(nullptr, static_cast<unsigned>(r.message), text, sizeof text);
            EXPECT_EQ(ui.boxes[0].text, text);
        } else if (r.message == 0) {
            EXPECT_TRUE(ui.boxes.empty());
        }
        EXPECT_EQ(!ui.focused.empty(), r.focused);
        if (r.focused) {
            EXPECT_EQ(ui.focused.back(), DialogUi::Item(40));
        }
    }
}

// The parsed number is a double of 8 bytes and the buffer a float of 4. The field is accepted but
// nothing is stored; the second float would show a write past the first.
TEST_F(EntityAidsDialog, ASmallValueBufferIsNotOverrun)
{
    DialogUi ui;
    ui.texts[40] = "3";
    float small[2] = {7.0f, 7.0f};
    EDITDLGDATA item;
    item.controlId = 40;
    item.kind = 17;
    item.numberType = static_cast<std::int32_t>(kTypeNumber);
    item.value = &small[0];
    item.valueSize = sizeof(float);
    KtDbEntity e;
    EXPECT_EQ(e.EditDlgDataValidate(DialogUi::Dialog(), &item), 1);
    EXPECT_EQ(small[0], 7.0f);
    EXPECT_EQ(small[1], 7.0f);
    // A missing item counts as valid, so the dialog is not held up.
    EXPECT_EQ(e.EditDlgDataValidate(DialogUi::Dialog(), nullptr), 1);
}

} // namespace

namespace {

// ---- Without the layers above -------------------------------------------------------------

TEST(EntityAidsDefaults, WithoutHostOrFindersNothingIsDrawnSnappedOrChanged)
{
    // Setting null returns what was installed before. Getting null back shows that earlier tests
    // took their fakes away, without which the rest of this test would prove nothing.
    ASSERT_EQ(KtSetEntityAidsHost(nullptr), nullptr);
    ASSERT_EQ(KtSetSnapFinders(nullptr), nullptr);
    KtFakeDrawing dwg;
    dwg.pens = {{0, 0, 0}, {3, 2, 1}};
    auto* e = new KtAidsEntity;
    e->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    e->SetBox(0, 0, 1, 1);
    e->AddField(1, "A");
    e->SetDBFlag(1);
    e->mpf = 0xFF;
    // Emptied after the set-up, so that the check at the end sees only what the calls below
    // record.
    dwg.journal.clear();

    KtRecordingDC dc;
    e->Highlight(0);
    e->Erase();
    EXPECT_TRUE(dc.log.empty());
    // Without drawing variables the fields are drawn with height 0.
    EXPECT_EQ(e->RenderDBA(&dc, 0), KT_STATUS_OK);
    ASSERT_EQ(dc.texts.size(), 1u);
    // Half an em of height 0 is 0, so the text is still handed to the context, with one character
    // of no width.
    EXPECT_EQ(dc.texts[0].widths, (std::vector<float>{0}));

    KtSnap snap(PfPoint{1, 1});
    EXPECT_EQ(e->SnapPoint(nullptr, snap, 0xFFFFFFFFu, 0), 0);
    EXPECT_EQ(e->IsSelectable(379, 0), 0);

    // Filled by hand with values that differ from the entity's, so that a match getting through
    // would show in the layer or the pen.
    KtMatchProperty m;
    m.which = 0xFF;
    m.layer = 2;
    m.colour = 3;
    e->MatchProperty(m);
    EXPECT_EQ(e->Layer(), 0) << "every matching switch of the drawing reads off";
    EXPECT_EQ(e->Pen(), 0);
    EXPECT_TRUE(dwg.journal.empty());
    // Without a host there is no bar to fill; both calls simply have to return.
    e->EditBarCreate(9);
    e->CreateMatchPropEbar();
}

} // namespace
