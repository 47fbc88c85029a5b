// The selection sets: the region modes and their toggle over the user's
// selection, adding and deleting members while a walk runs, the statement
// slots and MakeCurrent, the region tests of points and entities, entities
// that leave the drawing leaving the selection, and refused input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/commands/CAD_CompileSelectionSet.h"
#include "core/commands/CAD_Get.h"
#include "core/commands/KtSetMembers.h"
#include "core/commands/KtSets.h"
#include "core/commands/tests/KtCmdDrawingTest.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/CAD_Region.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/util/CAD_Buf.h"
#include "core/util/KtCmdFlags.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

// Quiet NaN makes ordered comparisons false, so a plain range test would let it fall through as
// "outside". The refusal tests below feed it in to check that it is caught on its own.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Counts the grips' calls of each drawing.
struct GripCalls {
    // The counters are static because the grips calls are plain function pointers with no object
    // behind them. They outlive a test, so SetUp zeroes them, and tests that need an exact count
    // zero theirs again just before the step they measure.
    static inline int clears = 0;
    static inline int updates = 0;
    static inline int dirty = 0;
    static void Clear(KtDwg*) { ++clears; }
    static void Update(KtDwg*) { ++updates; }
    static void Dirty(KtDwg*) { ++dirty; }
};

// Fixture that connects a drawing to real selection sets and replaces the grips calls with
// counters. Both hooks are global, so the values found in SetUp are kept and put back in TearDown;
// without that, later tests in the same program would inherit them.
class KtSetsTest : public KtCmdDrawingTest {
protected:
    void SetUp() override
    {
        // The factory and the grips calls are installed before the base SetUp, and the sets are
        // fetched from the drawing after it. A drawing set up earlier could get its sets from the
        // former factory.
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        KtSetsGripCalls calls;
        calls.clear = &GripCalls::Clear;
        calls.update = &GripCalls::Update;
        calls.markDirty = &GripCalls::Dirty;
        m_gripsBefore = KtSetsSetGripCalls(calls);
        GripCalls::clears = GripCalls::updates = GripCalls::dirty = 0;
        ASSERT_EQ(CAD_BufInit(), KT_STATUS_OK);
        KtCmdDrawingTest::SetUp();
        sets = KtDwgGetSets(dwg.get());
        ASSERT_NE(sets, nullptr);
    }
    // Undoes SetUp in reverse: the base class goes first, while the buffers, the grips counters
    // and the factory are still in place, and the global hooks are restored last.
    void TearDown() override
    {
        KtCmdDrawingTest::TearDown();
        CAD_BufTerm();
        KtSetsSetGripCalls(m_gripsBefore);
        KtDwgSetSelectionFactory(m_factoryBefore);
    }
    // Adds the line to the drawing's entity host and returns a plain pointer that the tests never
    // delete. By default the addition is not recorded for undo; pass 0 as flags when the test
    // wants to undo the addition itself.
    KtDbLine* Line(double x0, double y0, double x1, double y1, std::uint32_t flags = KtDbEntity::kAddNoUndo)
    {
        auto* line = new KtDbLine(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0));
        line->AddToDwg(dwg->EntityHost(), nullptr, flags);
        return line;
    }
    // Slot 0 is the user's selection. The result is a vector held apart from the set, and
    // comparing it checks the order of members as well as their presence.
    std::vector<KtDbEntity*> Selected() { return sets->GetSet(0)->Entities(); }
    // Replaces the selection through the user calls, so highlighting follows too. A failing ASSERT
    // returns from this helper alone, and the calling test carries on with a partly filled
    // selection.
    void Select(const std::vector<KtDbEntity*>& entities)
    {
        sets->UserClear(true, false);
        for (KtDbEntity* e : entities)
            ASSERT_TRUE(sets->UserAdd(e, false));
    }

    // Borrowed from the drawing, so it is good only between the base class's SetUp and TearDown.
    KtSets* sets = nullptr;

private:
    KtDwgSelectionFactory m_factoryBefore = nullptr;
    KtSetsGripCalls m_gripsBefore;
};

using Entities = std::vector<KtDbEntity*>;

TEST(KtRegionTests, ModeAcceptsResultsByItsBits)
{
    // The results read 0 for outside, 1 for inside and 2 for crossing. In the mode, the last hex
    // digit picks the side (1 inside, 2 outside) and the next one says whether crossing counts (1
    // no, 2 yes). So 0x22 accepts 0 and 2, while 0x12 accepts 0 alone.
    const struct {
        int result, mode, accepted;
    } rows[] = {
        {0, 0x11, 0}, {1, 0x11, 1}, {2, 0x11, 0},  // totally inside
        {0, 0x21, 0}, {1, 0x21, 1}, {2, 0x21, 1},  // partially inside
        {0, 0x12, 1}, {1, 0x12, 0}, {2, 0x12, 0},  // totally outside
        {0, 0x22, 1}, {1, 0x22, 0}, {2, 0x22, 1},  // partially outside
        {3, 0x23, 0}, {-1, 0x23, 0}, {1, 0x100, 0}, // no such result; toggle alone accepts nothing
    };
    for (const auto& r : rows)
        EXPECT_EQ(CAD_RegionModeAccepts(r.result, r.mode), r.accepted) << r.result << " " << std::hex << r.mode;
}

TEST(KtRegionTests, PointsInBoxesAndPolygons)
{
    // Kind 1 tests against the box and kind 0 against the polygon. The triangle's long side is x +
    // y = 10, which puts (8,8) inside the box but outside the triangle, and (5,5) exactly on the
    // edge.
    const KtGeBox2d box(0, 0, 10, 10);
    KtGePoint3d triangle[] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    KtGePoly poly;
    poly.m_flags = KtGePoly::kClosed;
    poly.m_count = 3;
    // The polygon points at the local array, so the array has to stay alive as long as the polygon
    // is used.
    poly.m_points = triangle;
    const KtGeBox2d nanBox(kNaN, 0, 10, 10);
    // The edge rules differ: a point on the box's edge counts as totally inside, a point on the
    // polygon's edge only as crossing. The NaN rows use modes that would accept an "outside"
    // answer, 0x13 even either side, so false can only come from refusing the NaN.
    const struct {
        const char* name;
        KtGePoint3d point;
        int kind;
        const KtGeBox2d* box;
        int mode;
        bool accepted;
    } rows[] = {
        {"in the box", {5, 5, 99}, 1, &box, 0x11, true},
        {"on the box's edge", {10, 5, 0}, 1, &box, 0x11, true},
        {"beside the box", {11, 5, 0}, 1, &box, 0x11, false},
        {"beside the box, outside asked", {11, 5, 0}, 1, &box, 0x12, true},
        {"inside the triangle", {2, 2, 0}, 0, &box, 0x11, true},
        {"outside the triangle, though in the box", {8, 8, 0}, 0, &box, 0x11, false},
        {"on the triangle's edge, totally", {5, 5, 0}, 0, &box, 0x11, false},
        {"on the triangle's edge, partially", {5, 5, 0}, 0, &box, 0x21, true},
        {"a NaN point", {kNaN, 5, 0}, 1, &box, 0x12, false},
        {"a NaN box", {5, 5, 0}, 1, &nanBox, 0x13, false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CAD_PointInRegion2D(r.point, *r.box, poly, r.kind, r.mode), r.accepted) << r.name;
}

TEST(KtRegionTests, PointsInViewPolygonsOnlyBetweenTheDepthLimits)
{
    // The tested points sit at x = y = 0, in the middle of the square, so z alone decides the
    // outcome. Both depth limits belong to the range: -1.0 and 0.0 are accepted, 0.25 and -1.5 are
    // not.
    KtGePoint3d square[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    KtGePoly poly;
    poly.m_flags = KtGePoly::kClosed;
    poly.m_count = 4;
    poly.m_points = square;
    const KtGeBox3d box(-1, -1, -1, 1, 1, 0);
    const struct {
        double z;
        bool inPolygon;
        bool inBox;
    } rows[] = {{-1.0, true, true}, {-0.5, true, true}, {0.0, true, true}, {0.25, false, false}, {-1.5, false, false}};
    for (const auto& r : rows) {
        EXPECT_EQ(CAD_PointInRegion3D(KtGePoint3d(0, 0, r.z), 0, box, poly, 0x11), r.inPolygon) << r.z;
        EXPECT_EQ(CAD_PointInRegion3D(KtGePoint3d(0, 0, r.z), 1, box, poly, 0x11), r.inBox) << r.z;
        // Outside the depth range the point is outside the polygon.
        EXPECT_EQ(CAD_PointInRegion3D(KtGePoint3d(0, 0, r.z), 0, box, poly, 0x12), !r.inPolygon) << r.z;
    }
}

TEST(KtSetMembers, MembersCloseTogetherOrSpreadWideAreFoundAndNothingElse)
{
    // Entity addresses written by hand: the lookup only compares them.
    const auto at = [](std::uintptr_t address) { return reinterpret_cast<KtDbEntity*>(address); };
    // Addresses are base plus multiples of 304. The close run takes i = 0, 3, ... 999, which is
    // 334 members spread over 303,696 bytes; 1002 would be the next one, and the row above the run
    // asks for it.
    const std::uintptr_t base = 0x5500'0000'1000u;
    std::vector<KtDbEntity*> close, wide;
    for (std::uintptr_t i = 0; i < 1000; i += 3)
        close.push_back(at(base + i * 304)); // every third of a run of lines
    // Four members, deliberately out of address order, span nearly 42 TiB. A bitmap over that
    // range would be absurdly large, so the members must fall back to another lookup and still
    // find the ones that are not in sorted position.
    wide = {at(base), at(base + 0x40'0000'0000u), at(base + 304), at(0x7f00'0000'0000u)};
    // The byBitmap column pins which lookup the constructor picks, so that both paths are known to
    // be exercised. The row 16 bytes past a member guards against rounding an address down to a
    // neighbouring member's bit.
    const struct {
        const char* name;
        const std::vector<KtDbEntity*>* members;
        bool byBitmap;
        std::uintptr_t address;
        bool held;
    } rows[] = {
        {"the first of a close run", &close, true, base, true},
        {"the last of a close run", &close, true, base + 999 * 304, true},
        {"between two members", &close, true, base + 304, false},
        {"16 bytes past a member", &close, true, base + 3 * 304 + 16, false},
        {"below the run", &close, true, base - 16, false},
        {"above the run", &close, true, base + 1002 * 304, false},
        {"no entity", &close, true, 0, false},
        {"a member far from the others", &wide, false, base + 0x40'0000'0000u, true},
        {"the highest member", &wide, false, 0x7f00'0000'0000u, true},
        {"beside a member", &wide, false, base + 2 * 304, false},
        {"between the far ones", &wide, false, base + 0x20'0000'0000u, false},
        {"no entity, spread", &wide, false, 0, false},
    };
    for (const auto& r : rows) {
        const KtSetMembers members(r.members->data(), r.members->size());
        EXPECT_EQ(members.ByBitmap(), r.byBitmap) << r.name;
        EXPECT_EQ(members.Holds(at(r.address)), r.held) << r.name;
    }
    // An empty selection comes as a null pointer with a count of zero, and the lookup has to
    // answer rather than read through it.
    const KtSetMembers none(nullptr, 0);
    EXPECT_FALSE(none.Holds(at(base)));
    // Every member of a close run is found, and none of the addresses
    // between them.
    const KtSetMembers run(close.data(), close.size());
    for (std::uintptr_t i = 0; i < 1000; ++i)
        EXPECT_EQ(run.Holds(at(base + i * 304)), i % 3 == 0) << i;
    const KtSetMembers spread(wide.data(), wide.size());
    for (KtDbEntity* e : wide)
        EXPECT_TRUE(spread.Holds(e));
}

TEST_F(KtSetsTest, BoxSelectionByModeAndToggle)
{
    // The second line starts at (3,3) and leaves the box at x = 10, so it is crossing. The lines
    // are created in the order inside, crossing, outside, and the expected lists rely on region
    // results coming in that order.
    KtDbLine* inside = Line(1, 1, 4, 4);
    KtDbLine* crossing = Line(3, 3, 20, 3);
    KtDbLine* outside = Line(30, 30, 40, 30);
    const KtGeBox2d box(0, 0, 10, 10);
    const KtGeBox2d empty(100, 100, 110, 110);
    // Toggle is bit 0x100. Traced for {inside, outside} with 0x121: the region matches inside and
    // crossing; inside was selected and goes, outside is not matched and keeps its place, crossing
    // is new and is appended, giving {outside, crossing}.
    const struct {
        const char* name;
        Entities before;
        const KtGeBox2d* box;
        int mode;
        Entities after;
    } rows[] = {
        {"inside only", {}, &box, 0x11, {inside}},
        {"crossing too", {}, &box, 0x21, {inside, crossing}},
        {"a new box replaces the selection", {outside}, &box, 0x11, {inside}},
        {"outside the box, totally", {}, &box, 0x12, {outside}},
        {"outside the box, partially", {}, &box, 0x22, {crossing, outside}},
        {"toggle flips the box's entities, the rest stay", {inside, outside}, &box, 0x121, {outside, crossing}},
        {"toggle adds the box's entities after the kept ones", {outside}, &box, 0x121, {outside, inside, crossing}},
        {"an empty area without toggle deselects all", {inside, crossing}, &empty, 0x21, {}},
        {"an empty area with toggle changes nothing", {inside, crossing}, &empty, 0x121, {inside, crossing}},
        {"corners given backwards", {}, nullptr, 0x11, {inside}},
    };
    // Rows with a null box use this one, whose minimum and maximum corners are swapped. It must
    // select the same as the box from (0,0) to (10,10).
    const KtGeBox2d backwards(10, 10, 0, 0);
    for (const auto& r : rows) {
        Select(r.before);
        // Zeroed after Select, whose own calls could count as well. The region call must then
        // update the grips exactly once, even when the selection ends up unchanged or empty.
        GripCalls::updates = 0;
        ASSERT_TRUE(sets->UserRegion2D(r.box ? r.box : &backwards, r.mode, nullptr)) << r.name;
        EXPECT_EQ(Selected(), r.after) << r.name;
        for (KtDbEntity* e : {static_cast<KtDbEntity*>(inside), static_cast<KtDbEntity*>(crossing),
                              static_cast<KtDbEntity*>(outside)}) {
            // Highlighting has to match membership for all three lines, which also catches an
            // entity that left the selection but stayed highlighted.
            const bool held = std::find(r.after.begin(), r.after.end(), e) != r.after.end();
            EXPECT_EQ(e->IsHighlighted() != 0, held) << r.name;
        }
        EXPECT_EQ(GripCalls::updates, 1) << r.name;
        // The sets remember whether the last region was a toggle, so the flag has to go back to
        // false on a row without 0x100.
        EXPECT_EQ(sets->Toggle(), (r.mode & 0x100) != 0) << r.name;
    }
}

TEST_F(KtSetsTest, AFenceSelectsWhatItCrosses)
{
    KtDbLine* a = Line(2, 0, 2, 4);
    KtDbLine* b = Line(5, 0, 5, 4);
    KtDbLine* c = Line(8, 0, 8, 4);
    // The first leg runs along y = 2 from x = 0 to 6 and cuts the lines at x = 2 and x = 5,
    // stopping short of the one at x = 8. The second leg, at x = 6, touches nothing.
    const KtGePoint3d fence[] = {{0, 2, 0}, {6, 2, 0}, {6, 3, 0}};
    // In the toggle row a and b are crossed: a was selected and drops out, c is not crossed and
    // stays, b is appended after it.
    const struct {
        const char* name;
        Entities before;
        int mode;
        Entities after;
    } rows[] = {
        {"the crossed lines replace the selection", {c}, 0x21, {a, b}},
        {"toggle flips the crossed lines", {a, c}, 0x121, {c, b}},
    };
    for (const auto& r : rows) {
        Select(r.before);
        ASSERT_TRUE(sets->UserFence(fence, 3, r.mode, nullptr)) << r.name;
        EXPECT_EQ(Selected(), r.after) << r.name;
    }
}

TEST_F(KtSetsTest, RefusedRegionsLeaveTheSelection)
{
    KtDbLine* a = Line(1, 1, 4, 4);
    Line(3, 3, 20, 3);
    const KtGeBox2d nanBox(kNaN, 0, 10, 10);
    const KtGeBox2d infBox(0, 0, std::numeric_limits<double>::infinity(), 10);
    const KtGePoint3d fence[] = {{0, 2, 0}, {10, 2, 0}};
    const KtGePoint3d nanFence[] = {{0, 2, 0}, {kNaN, 2, 0}};
    // Something is selected first, because a region without toggle replaces the selection. A call
    // that cleared before checking its input would show up as a lost or unhighlighted line.
    Select({a});
    EXPECT_FALSE(sets->UserRegion2D(&nanBox, 0x21, nullptr));
    EXPECT_FALSE(sets->UserRegion2D(&infBox, 0x21, nullptr));
    EXPECT_FALSE(sets->UserRegion2D(static_cast<const KtGeBox2d*>(nullptr), 0x21, nullptr));
    // One point makes no leg. The next count, 0x80000000, is far beyond the two points given and
    // turns negative as a 32-bit int, so it has to be turned down before the points are read.
    EXPECT_FALSE(sets->UserFence(fence, 1, 0x21, nullptr));
    EXPECT_FALSE(sets->UserFence(fence, 0x80000000u, 0x21, nullptr));
    EXPECT_FALSE(sets->UserFence(nanFence, 2, 0x21, nullptr));
    EXPECT_EQ(Selected(), Entities{a});
    EXPECT_TRUE(a->IsHighlighted());
}

TEST_F(KtSetsTest, ALineWithANaNEndLiesOutsideEveryBox)
{
    KtDbLine* bad = Line(1, 1, kNaN, 4);
    KtDbLine* good = Line(1, 1, 2, 2);
    // The far end is finite but close to the largest double, so squaring it or multiplying it by
    // ten overflows to infinity. The line must still be classed as crossing, unlike the one with a
    // NaN end.
    KtDbLine* far = Line(1, 5, 1e308, 5); // crosses the box's right side
    const KtGeBox2d box(0, 0, 10, 10);
    // The columns are expected counts, not flags, so an entity selected twice fails too. The NaN
    // line appears in both outside modes and in neither inside mode; the far line appears where
    // crossing counts.
    const struct {
        int mode;
        int bad, good, far;
    } rows[] = {{0x11, 0, 1, 0}, {0x21, 0, 1, 1}, {0x12, 1, 0, 0}, {0x22, 1, 0, 1}};
    for (const auto& r : rows) {
        Select({});
        ASSERT_TRUE(sets->UserRegion2D(&box, r.mode, nullptr));
        const Entities got = Selected();
        EXPECT_EQ(std::count(got.begin(), got.end(), bad), r.bad) << std::hex << r.mode;
        EXPECT_EQ(std::count(got.begin(), got.end(), good), r.good) << std::hex << r.mode;
        EXPECT_EQ(std::count(got.begin(), got.end(), far), r.far) << std::hex << r.mode;
    }
}

TEST_F(KtSetsTest, AddAndDeleteWhileWalking)
{
    KtDbLine* a = Line(0, 0, 1, 0);
    KtDbLine* b = Line(0, 1, 1, 1);
    KtDbLine* c = Line(0, 2, 1, 2);
    KtSet set(dwg->EntityHost(), 0, 0);
    ASSERT_TRUE(set.Add(a));
    ASSERT_TRUE(set.Add(b));
    ASSERT_TRUE(set.Add(a)) << "an entity is appended again";
    EXPECT_EQ(set.Entities(), (Entities{a, b, a}));
    EXPECT_FALSE(set.Add(static_cast<KtDbEntity*>(nullptr)));

    KtSet other(dwg->EntityHost(), 0, 0);
    other.Add(b);
    other.Add(c);
    // The flag says whether duplicates are allowed. With {b, c} added to {a, b, a}, false skips b
    // and appends c; true appends both again.
    ASSERT_TRUE(set.Add(&other, false));
    EXPECT_EQ(set.Entities(), (Entities{a, b, a, c})) << "without duplicates only c is new";
    ASSERT_TRUE(set.Add(&other, true));
    EXPECT_EQ(set.Entities(), (Entities{a, b, a, c, b, c}));
    // A null set counts as nothing to add and succeeds, whereas the null entity above is refused.
    EXPECT_TRUE(set.Add(static_cast<const KtSet*>(nullptr), false));

    // Deleting the entity just returned, or one before it, does not skip
    // the next one.
    ASSERT_TRUE(set.GetReset());
    // The walk starts on {a, b, a, c, b, c}. After a and b are returned, deleting b takes its
    // first occurrence and leaves {a, a, c, b, c}; the cursor steps back with it, so the second a
    // follows. Deleting the first a shifts the rest once more, and c, b, c still come in turn.
    EXPECT_EQ(set.GetNext(), a);
    EXPECT_EQ(set.GetNext(), b);
    EXPECT_TRUE(set.Delete(b));
    EXPECT_EQ(set.GetNext(), a);
    EXPECT_TRUE(set.Delete(a)) << "the first a";
    EXPECT_EQ(set.GetNext(), c);
    EXPECT_EQ(set.GetNext(), b);
    EXPECT_EQ(set.GetNext(), c);
    EXPECT_EQ(set.GetNext(), nullptr);
    EXPECT_EQ(set.Entities(), (Entities{a, c, b, c}));
    EXPECT_FALSE(set.Delete(Line(5, 5, 6, 6)));

    KtSet drop(dwg->EntityHost(), 0, 0);
    drop.Add(c);
    // Both occurrences of c leave {a, c, b, c}. The later call with the same set finds no c and
    // changes nothing.
    set.Subtract(drop, true);
    EXPECT_EQ(set.Entities(), (Entities{a, b}));
    EXPECT_EQ(set.GetOneEntity(), nullptr) << "two members";
    set.Subtract(drop, false);
    set.Delete(b);
    // GetOneEntity answers only for a set of exactly one member, so it returns a now that b is
    // gone.
    EXPECT_EQ(set.GetOneEntity(), a);
}

TEST_F(KtSetsTest, TheArrayGrowsByItsStep)
{
    KtDbLine* a = Line(0, 0, 1, 0);
    KtSet set(dwg->EntityHost(), 0, 0);
    // The adds column is a running total, with done carrying over between rows. Capacity grows by
    // 1024 as soon as the array is full, not at the next add: 1023 members fit in 1024, but the
    // 1024th already brings it to 2048.
    const struct {
        int adds;
        unsigned capacity;
    } rows[] = {{1, 1024}, {1023, 1024}, {1024, 2048}, {2048, 3072}};
    int done = 0;
    for (const auto& r : rows) {
        for (; done < r.adds; ++done)
            ASSERT_TRUE(set.Add(a));
        EXPECT_EQ(set.Capacity(), r.capacity) << r.adds;
        EXPECT_EQ(set.GetEntityCount(), r.adds);
    }
}

TEST_F(KtSetsTest, StatementSlotsAndMakeCurrent)
{
    Line(0, 0, 1, 0);
    // Slots 0 and 1 are not handed out for statements, so six creations use up 2 to 7 and the
    // seventh fails with a message box.
    std::vector<int> slots;
    for (int i = 0; i < 6; ++i)
        slots.push_back(sets->Create(KtSet::kCreateStatement, i + 2));
    EXPECT_EQ(slots, (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(sets->Create(KtSet::kCreateStatement, 0), KtSets::kNoSlot) << "no free slot";
    EXPECT_EQ(Ui().boxes.size(), 1u) << "the out-of-memory message";
    EXPECT_EQ(sets->GetSet(3)->GetStatus(), KtSet::kCreateStatement | KtSet::kStatement);
    EXPECT_NE(sets->GetVF(3), 0) << "the statement stream";
    sets->Destroy(3);
    EXPECT_FALSE(sets->IsDefined(3));
    EXPECT_EQ(sets->GetVF(3), 0);
    EXPECT_EQ(sets->Create(KtSet::kCreateStatement, 3), 3) << "the freed slot is taken again";

    // An empty statement compiles and selects nothing.
    EXPECT_TRUE(sets->GetReset(2));
    EXPECT_FALSE(sets->IsAny(2));
    EXPECT_EQ(sets->GetEntityCount(2), 0u);
    EXPECT_TRUE(sets->Check(2));

    // Kept to compare identity: MakeCurrent moves the statement's set object itself into slot 0,
    // stream included, rather than copying it. Slot 2 must end up with a set of its own, since a
    // set shared by two slots would have two owners.
    KtSet* statement = sets->GetSet(2);
    KtSet* former = sets->GetSet(0);
    EXPECT_TRUE(sets->MakeCurrent(2));
    EXPECT_EQ(sets->GetSet(0), statement);
    EXPECT_NE(sets->GetSet(2), former);
    EXPECT_NE(sets->GetSet(2), statement) << "each slot owns its own set";
    EXPECT_FALSE(sets->IsDefined(2)) << "the slot is free again";
    EXPECT_NE(sets->GetVF(0), 0) << "slot 0 holds the statement";
    // Clearing the user's selection turns slot 0 back into an entity list. It has to close the
    // statement stream on the way, which the zero from GetVF shows.
    ASSERT_TRUE(sets->UserClear(true, false));
    EXPECT_EQ(sets->GetVF(0), 0) << "an entity list again, its statement closed";
    EXPECT_EQ(sets->GetSet(0)->GetStatus(), 0x5004u);
    EXPECT_EQ(sets->Create(KtSet::kCreateStatement, 2), 2);

    const std::size_t boxes = Ui().boxes.size();
    // Slot 1 exists but holds no statement; 8 is one past the last slot; the other two are
    // negative, the last being the smallest int.
    const struct {
        int slot;
    } undefined[] = {{1}, {8}, {-1}, {static_cast<int>(0x80000000u)}};
    for (const auto& u : undefined) {
        EXPECT_FALSE(sets->MakeCurrent(u.slot)) << u.slot;
        EXPECT_FALSE(sets->GetReset(u.slot)) << u.slot;
        EXPECT_EQ(sets->GetSet(u.slot), u.slot == 1 ? sets->GetSet(1) : nullptr);
        EXPECT_FALSE(sets->IsAny(u.slot));
    }
    // MakeCurrent and GetReset each report an undefined slot, while GetSet and IsAny stay silent:
    // four slots times two messages make eight. The boxes therefore come in pairs, and index 2 is
    // the first one for slot 8.
    ASSERT_EQ(Ui().boxes.size(), boxes + 8);
    EXPECT_EQ(Ui().boxes[boxes].text, "Can't execute undefined selection (1).");
    EXPECT_EQ(Ui().boxes[boxes + 2].text, "Can't execute undefined selection (8).");
}

// Made without arguments: no drawing and eight slots, as many statement
// slots free as in sets made with those given.
TEST_F(KtSetsTest, TheDefaultsAreNoDrawingAndEightSlots)
{
    // Creates statements until none can be had and returns how many there were. The limit of 64
    // ends the loop if Create never reports a full table.
    const auto freeSlots = [](KtSets& s) {
        int made = 0;
        while (made < 64 && s.Create(KtSet::kCreateStatement, 0) != KtSets::kNoSlot)
            ++made;
        return made;
    };
    KtSets defaults;
    KtSets eight(nullptr, 8);
    KtSets four(nullptr, 4);
    const int expected = freeSlots(eight);
    // Comparing with the count for eight slots, rather than a fixed number, keeps the test
    // independent of how many slots are reserved.
    EXPECT_EQ(freeSlots(four), expected - 4);
    EXPECT_EQ(freeSlots(defaults), expected);
    EXPECT_EQ(defaults.GetVF(-1), 0);
    EXPECT_EQ(defaults.GetVF(8), 0);
}

TEST_F(KtSetsTest, TheUserSelectionClearsAndSelectsAll)
{
    KtDbLine* a = Line(0, 0, 1, 0);
    KtDbLine* b = Line(0, 1, 1, 1);
    // A new selection and a cleared one differ in the lowest status bit: 0x5005 here, 0x5004 after
    // UserClear below.
    EXPECT_EQ(sets->GetSet(0)->GetStatus(), 0x5005u) << "as created";
    ASSERT_TRUE(sets->UserSelectAll());
    EXPECT_EQ(Selected(), (Entities{a, b}));
    EXPECT_TRUE(a->IsHighlighted() && b->IsHighlighted());
    EXPECT_TRUE(sets->UserFind(b));
    EXPECT_TRUE(sets->UserDelete(b, false));
    EXPECT_FALSE(b->IsHighlighted());
    EXPECT_FALSE(sets->UserDelete(b, false));
    GripCalls::clears = 0;
    ASSERT_TRUE(sets->UserClear(true, false));
    EXPECT_EQ(GripCalls::clears, 1);
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(a->IsHighlighted());
    EXPECT_EQ(sets->GetSet(0)->GetStatus(), 0x5004u) << "reset";
    // The selection is already empty at this point, yet the grips are cleared again: the call is
    // passed on regardless of what is selected.
    dwg->ClearSelection();
    EXPECT_EQ(GripCalls::clears, 2) << "the drawing's clear runs through its sets";
}

TEST_F(KtSetsTest, DeletedUndoneAndRedoneEntitiesLeaveTheSelection)
{
    KtDbLine* kept = Line(0, 0, 1, 0);
    KtDbLine* deleted = Line(0, 1, 1, 1);
    Select({kept, deleted});
    GripCalls::dirty = 0;
    dwg->UndoOpen("Delete");
    // With 0 as flags the deletion is recorded in the undo step just opened. Leaving the selection
    // marks the grips dirty once.
    deleted->Delete(0);
    EXPECT_EQ(Selected(), Entities{kept});
    EXPECT_EQ(GripCalls::dirty, 1);

    // An added entity that is selected and then undone leaves it too.
    dwg->UndoOpen("Add");
    // Flags of 0 put the addition into the undo step; with the helper's default there would be
    // nothing for Undo to take back.
    KtDbLine* added = Line(0, 2, 1, 2, 0);
    ASSERT_TRUE(sets->UserAdd(added, false));
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Selected(), Entities{kept});
    EXPECT_EQ(GripCalls::dirty, 2);

    // Redone, the added entity comes back unselected; selected again and
    // undone again, it leaves again.
    ASSERT_EQ(dwg->Redo(true), 1);
    // Taken from the end of the main list instead of reusing the old pointer, so the test does not
    // depend on redo bringing back the same object.
    KtDbEntity* again = dwg->GetListMain()->Entities().back();
    ASSERT_TRUE(sets->UserAdd(again, false));
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Selected(), Entities{kept});
    // The count went from 2 to 3 across a redo and an undo. The undo accounts for it, so bringing
    // an entity back unselected leaves the grips alone.
    EXPECT_EQ(GripCalls::dirty, 3);

    // Entities not selected leave without touching the grips.
    Line(5, 5, 6, 6)->Delete(KtDbEntity::kAddNoUndo);
    EXPECT_EQ(GripCalls::dirty, 3);
}

TEST_F(KtSetsTest, SelectionHandlesAreWalkersTwoToSeven)
{
    std::vector<std::uint32_t> handles;
    for (int i = 0; i < 6; ++i) {
        std::uint32_t h = 0;
        ASSERT_EQ(CAD_GetAllocate(dwg.get(), &h), KT_STATUS_OK);
        handles.push_back(h);
    }
    EXPECT_EQ(handles, (std::vector<std::uint32_t>{2, 3, 4, 5, 6, 7}));
    // The odd starting value shows whether a failed call wrote to its output; it must still be 99
    // afterwards.
    std::uint32_t seventh = 99;
    EXPECT_EQ(CAD_GetAllocate(dwg.get(), &seventh), KtStatusMake(9029, kMsgErrorBox));
    EXPECT_EQ(seventh, 99u);
    ASSERT_EQ(Ui().boxes.size(), 1u);
    EXPECT_EQ(Ui().boxes[0].text, "Can't open selection; no more selection handles.");
    ASSERT_EQ(CAD_GetFree(dwg.get(), 3), KT_STATUS_OK);
    std::uint32_t again = 0;
    ASSERT_EQ(CAD_GetAllocate(dwg.get(), &again), KT_STATUS_OK);
    EXPECT_EQ(again, 3u) << "the freed handle";
    // Handle 0 is no walker of its own here: passing it frees all of them, as the loop over 2 to 7
    // confirms.
    ASSERT_EQ(CAD_GetFree(dwg.get(), 0), KT_STATUS_OK);
    for (int h = 2; h <= 7; ++h)
        EXPECT_FALSE(sets->WalkerInUse(h)) << h;

    // The check covers the range, not the allocation: 2 and 7 pass although all walkers were just
    // freed. The last row has its top bit set and must be printed as unsigned, not as a negative
    // number.
    const struct {
        std::uint32_t handle;
        const char* message; // null: accepted
    } rows[] = {{2, nullptr}, {7, nullptr}, {0, "Invalid selection handle (0)."}, {1, "Invalid selection handle (1)."},
                {8, "Invalid selection handle (8)."}, {0x80000000u, "Invalid selection handle (2147483648)."}};
    for (const auto& r : rows) {
        Ui().boxes.clear();
        std::uint32_t out = 99;
        const KtStatus s = CAD_GetCheckSlot(dwg.get(), r.handle, &out);
        if (!r.message) {
            EXPECT_EQ(s, KT_STATUS_OK) << r.handle;
            EXPECT_EQ(out, r.handle);
            EXPECT_TRUE(Ui().boxes.empty());
            continue;
        }
        EXPECT_EQ(s, KtStatusMake(8985, kMsgErrorBox)) << r.handle;
        EXPECT_EQ(out, 99u) << r.handle;
        ASSERT_EQ(Ui().boxes.size(), 1u) << r.handle;
        EXPECT_EQ(Ui().boxes[0].text, r.message);
    }
}

TEST_F(KtSetsTest, AStatementThatDoesNotCompileGivesItsSlotBack)
{
    Line(0, 0, 1, 0);
    const struct {
        const char* text;
    } rows[] = {{"Layer = Nowhere"}, {"frobnicate"}, {nullptr}};
    for (const auto& r : rows) {
        // The value -5 is no slot, so finding it unchanged proves the output is left alone on
        // failure. The slots are checked as well, because a slot kept by each failed compile would
        // soon use up the six there are.
        int slot = -5;
        EXPECT_EQ(CAD_CompileSelectionSet(0x9000, r.text, dwg.get(), 0, nullptr, &slot), 0);
        EXPECT_EQ(slot, -5);
        for (int s = 2; s <= 7; ++s)
            EXPECT_FALSE(sets->IsDefined(s)) << s;
    }
}

TEST_F(KtSetsTest, MembershipOfALargeSelectionFollowsEveryChange)
{
    std::vector<KtDbLine*> lines;
    for (int i = 0; i < 200; ++i)
        lines.push_back(Line(i, 0, i, 1));
    for (int i = 0; i < 150; ++i)
        ASSERT_TRUE(sets->UserAdd(lines[std::size_t(i)], false));
    // Asks the sets, not the vector of members, so an index behind UserFind that missed a change
    // would give a stale answer here.
    const auto found = [&](int i) { return sets->UserFind(lines[std::size_t(i)]); };
    EXPECT_TRUE(found(0) && found(149));
    EXPECT_FALSE(found(150) || found(199));
    // Added and deleted by the sets, by the set itself and by the drawing.
    ASSERT_TRUE(sets->UserAdd(lines[160], false));
    EXPECT_TRUE(found(160));
    ASSERT_TRUE(sets->UserDelete(lines[10], false));
    EXPECT_FALSE(found(10));
    // This goes past the sets and changes slot 0's set directly. The lookup must notice such
    // changes too, not only those made by UserAdd and UserDelete.
    ASSERT_TRUE(sets->GetSet(0)->Add(lines[170]));
    EXPECT_TRUE(found(170)) << "a member added to the set directly";
    ASSERT_TRUE(sets->GetSet(0)->Delete(lines[20]));
    EXPECT_FALSE(found(20)) << "a member taken out of the set directly";
    ASSERT_TRUE(sets->GetSet(0)->Add(lines[30])) << "held twice now";
    ASSERT_TRUE(sets->UserDelete(lines[30], false));
    EXPECT_TRUE(found(30)) << "one occurrence is left";
    KtDbEntity* gone = lines[40];
    gone->Delete(KtDbEntity::kAddNoUndo);
    const Entities now = Selected();
    EXPECT_EQ(std::count(now.begin(), now.end(), gone), 0);
    // 150, then 160 and 170 in, 10 and 20 out, 30 in and out again, 40 gone.
    EXPECT_EQ(now.size(), 149u);
    lines[199]->Delete(KtDbEntity::kAddNoUndo);
    EXPECT_EQ(Selected().size(), 149u) << "an unselected entity leaves nothing";
    // Selected entities deleted one after another leave, one held twice
    // wholly, and the others are still found.
    ASSERT_TRUE(sets->GetSet(0)->Add(lines[50])) << "held twice";
    // Asking first makes sure the membership lookup has been used before the run of deletions,
    // which must then keep it right.
    ASSERT_TRUE(found(53));
    const std::vector<KtDbEntity*> deleted = {lines[50], lines[51], lines[52], lines[149]};
    for (KtDbEntity* e : deleted)
        e->Delete(KtDbEntity::kAddNoUndo);
    for (KtDbEntity* e : deleted) {
        EXPECT_FALSE(sets->UserFind(e));
        const Entities left = Selected();
        EXPECT_EQ(std::count(left.begin(), left.end(), e), 0);
    }
    EXPECT_TRUE(found(53) && found(148) && found(160));
    EXPECT_EQ(Selected().size(), 145u);
    // A region selection replaces the selection, and so its index.
    const KtGeBox2d box(-0.5, -0.5, 2.5, 1.5);
    ASSERT_TRUE(sets->UserRegion2D(&box, 0x11, nullptr));
    EXPECT_TRUE(found(0) && found(2));
    EXPECT_FALSE(found(3) || found(149));
    // The end of the range is exclusive: index 189 is the last one passed and 190 is not.
    sets->MakeEntityListCurrent(std::vector<KtDbEntity*>(lines.begin() + 100, lines.begin() + 190));
    EXPECT_TRUE(found(100) && found(189));
    EXPECT_FALSE(found(0) || found(190));
}

} // namespace

namespace {

// The selection host answers the application's command flags, so that the
// entities decide the commands whose rows depend on the selected kind: the
// in-place text command (155) suits a text only, the vertex editor (157)
// the other kinds; a command without the flag suits every kind.
TEST_F(KtSetsTest, TheEntitiesDecideTheCommandsTheApplicationMarks)
{
    // A line is selected, a kind that is not text, so the text command and the vertex editor must
    // come out differently once they are marked.
    Select({Line(0, 0, 10, 0)});
    KtDbEntities* entities = dwg->Entities();
    ASSERT_NE(entities, nullptr);
    EXPECT_EQ(entities->IsMenuEnabled(nullptr, 155), 1) << "unmarked: every kind suits";
    // The flags are changed in the fixture's command table after the first query. The second query
    // for 155 must see them, so the answer cannot be one remembered from before.
    commands.rows[155].flags = CMF_EXIST | CMF_EVTPROC | CMF_DCE;
    commands.rows[157].flags = CMF_EXIST | CMF_EVTPROC | CMF_DCE;
    EXPECT_EQ(entities->IsMenuEnabled(nullptr, 155), 0);
    EXPECT_EQ(entities->IsMenuEnabled(nullptr, 157), 1);
}

} // namespace
