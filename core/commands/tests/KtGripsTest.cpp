// A drawing's grip set: the handles it builds around the selection in a plan
// view, the selection coordinate systems, the about point, the handle under
// the mouse, the planes a drag moves in, one box per drawing, measuring
// without touching the drawing, and entity mode.
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <stdexcept>
#include <vector>

#include "core/commands/KtCmdStack.h"
#include "core/commands/KtCmd_MMBHandler.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/commands/tests/KtCmdDrawingTest.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/render/tests/KtDCTestPane.h"
#include "core/util/CAD_Buf.h"
#include "platform/PfDrawTarget.h"

namespace {

// Each test adds lines to a drawing, selects them, and then compares the handle set with positions
// worked out by hand. The path runs from Line through Select to Build, where UpdateExtent measures
// the selected entities and UpdateSet turns that box into handles for one view. Measuring comes
// first because the handles of the transform mode are placed on the measured box. Tests of
// clearing, deletion and command hand-over go through Update instead. Tests that need a command
// host of their own install it for their duration and put the former one back at the end.
class KtGripsTest : public KtCmdDrawingTest {
protected:
    void SetUp() override
    {
        // The factory and the grip calls are in place before the base class sets up, so the
        // drawing finds them from the start. Both calls return what was installed before, which is
        // kept because the settings outlive a single test.
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        m_gripsBefore = KtSetsSetGripCalls({&KtGripsClear, &KtGripsUpdate, &KtGripsMarkDirty});
        ASSERT_EQ(CAD_BufInit(), KT_STATUS_OK);
        KtCmdDrawingTest::SetUp();
        sets = KtDwgGetSets(dwg.get());
        ASSERT_NE(sets, nullptr);
        grips = KtDwgGrips(dwg.get());
        ASSERT_NE(grips, nullptr);
        KtGeBox2d box(-20, -20, 20, 20);
        // The box is 40 units wide over 200 pixels, so a unit is five pixels and world (0, 0) lies
        // at device (100, 100). World (8, 4) is then device (140, 80), since y runs up in the
        // world and down on the device.
        ASSERT_EQ(plan.SetView2d(CRect(0, 0, 200, 200), box, nullptr), 1);
    }
    void TearDown() override
    {
        // The order is the reverse of SetUp: the base class finishes with the drawing while the
        // buffers, the grip calls and the factory are still there. GoogleTest runs this even after
        // a fatal failure in SetUp, so the former settings come back in that case too.
        KtCmdDrawingTest::TearDown();
        CAD_BufTerm();
        KtSetsSetGripCalls(m_gripsBefore);
        KtDwgSetSelectionFactory(m_factoryBefore);
    }
    KtDbLine* Line(KtDwg& drawing, double x0, double y0, double x1, double y1)
    {
        auto* line = new KtDbLine(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0));
        // Added without an undo record, so building the test's own geometry leaves nothing to take
        // back. The measuring test relies on this when it expects Undo to find no step.
        line->AddToDwg(drawing.EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        return line;
    }
    KtDbLine* Line(double x0, double y0, double x1, double y1) { return Line(*dwg, x0, y0, x1, y1); }
    void Select(const std::vector<KtDbEntity*>& entities)
    {
        // The selection is replaced, not extended, so a test can call this repeatedly. Lines
        // selected earlier stay in the drawing but no longer count towards the box.
        sets->UserClear(true, false);
        for (KtDbEntity* e : entities)
            ASSERT_TRUE(sets->UserAdd(e, false));
    }
    std::vector<int> Ids() const
    {
        // The ids come in the order the handles were built, which is also the index order of
        // operator[]. Comparing the whole list therefore checks the sequence as well as the
        // members.
        std::vector<int> ids;
        for (int i = 0; i < grips->Handles().GetCount(); ++i)
            ids.push_back(grips->Handles()[i].id());
        return ids;
    }
    // Measures the selection and builds its handles for the plan view.
    void Build(int resetAbout = 1)
    {
        // A fatal assertion in a helper leaves just the helper, not the test that called it. Tests
        // that must not go on with a half-built set wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(grips->UpdateExtent(), 1);
        ASSERT_EQ(grips->UpdateSet(&plan, resetAbout, 0), 1);
    }

    // Both pointers are borrowed from the drawing, and the tests never delete them. They are
    // fetched anew in SetUp for each test.
    KtSets* sets = nullptr;
    KtGrips* grips = nullptr;
    KtView plan{nullptr, 0, nullptr, nullptr, nullptr};

private:
    KtDwgSelectionFactory m_factoryBefore = nullptr;
    KtSetsGripCalls m_gripsBefore;
};

using IdList = std::vector<int>;

TEST_F(KtGripsTest, NothingSelectedClearsTheSet)
{
    // Type, active and dirty state are first moved away from the values expected below, so an
    // Update that did nothing would fail here. With nothing selected it drops the handles and also
    // puts the type back to kTransform.
    grips->setType(KtGrips::kPrivate);
    grips->SetActive(true);
    grips->SetDirty(1);
    grips->Update(0, 0);
    EXPECT_EQ(grips->GetHandleCount(), 0u);
    EXPECT_EQ(grips->IsActive(), 0);
    EXPECT_EQ(grips->IsDirty(), 0);
    EXPECT_EQ(grips->type(), KtGrips::kTransform);
    EXPECT_EQ(grips->UpdateExtent(), 0);
    KtGeBox3d box;
    EXPECT_FALSE(grips->GetExtent(box));
    EXPECT_EQ(grips->HitTest(&plan, CPoint(100, 100)), nullptr);
}

TEST_F(KtGripsTest, ALineAlongXHasTwoEndHandlesAndTheAboutHandleInAPlanView)
{
    Select({Line(0, 0, 8, 0)});
    Build();
    EXPECT_EQ(grips->Cube().GetDimensions(), 1);
    EXPECT_EQ(Ids(), (IdList{KtGrip::kIdLineEnd, KtGrip::kIdLineEnd, KtGrip::kIdAbout}));
    EXPECT_EQ((*grips)[0].point(), KtGePoint3d(0, 0, 0));
    EXPECT_EQ((*grips)[1].point(), KtGePoint3d(8, 0, 0));
    // The reference of an end handle is the opposite end, and the direction points away from it:
    // from (8, 0) towards (0, 0) gives x = -1.
    EXPECT_EQ((*grips)[0].reference(), KtGePoint3d(8, 0, 0));
    EXPECT_DOUBLE_EQ((*grips)[0].direction().x, -1.0);
    EXPECT_EQ(grips->aboutPoint(), KtGePoint3d(4, 0, 0));
    // A box with extent along one axis counts as degenerate; this is why two line ends appear here
    // in place of corners and edges. The 8 x 4 selection of the next test answers 0.
    EXPECT_EQ(grips->isDegenerate(), 1);
    EXPECT_EQ(grips->IsActive(), 1);
    EXPECT_EQ(grips->IsEnabled(), 1);
}

TEST_F(KtGripsTest, AFlatSelectionInAPlanViewGetsTheBottomHandlesOnly)
{
    Select({Line(0, 0, 8, 0), Line(0, 0, 0, 4)});
    Build();
    // Corners 0-3, the edges of face 2 on their second side, the z
    // rotation, the about point last.
    EXPECT_EQ(Ids(), (IdList{4, 5, 6, 7, 13, 15, 17, 19, KtGrip::kIdRotateZ, KtGrip::kIdAbout}));
    EXPECT_EQ(grips->EntityCount(), 2);
    EXPECT_EQ(grips->aboutPoint(), KtGePoint3d(4, 2, 0));
    // The z rotation handle sits a quarter of the width right of the about point.
    EXPECT_EQ((*grips)[8].point(), KtGePoint3d(6, 2, 0));
    // Handles are indexed by build order, not by id: index 4 is the first edge, id 13, and index 8
    // the z rotation. Later tests address the rotation handle of a flat selection by this same
    // index 8.
    EXPECT_EQ((*grips)[8].type(), KtGrip::kRotation);
    EXPECT_EQ((*grips)[4].type(), KtGrip::kDirection);
    EXPECT_EQ(grips->isDegenerate(), 0);
    KtGeBox3d box;
    ASSERT_TRUE(grips->GetExtent(box));
    EXPECT_EQ(box.Min(), KtGePoint3d(0, 0, 0));
    EXPECT_EQ(box.Max(), KtGePoint3d(8, 4, 0));
    KtGePoint3d centre;
    ASSERT_TRUE(grips->GetCenterXYZ(centre, 0));
    EXPECT_EQ(centre, KtGePoint3d(4, 2, 0));
}

TEST_F(KtGripsTest, SelectionCoordinateSystemsTurnTheBox)
{
    KtDbLine* line = Line(0, 0, 8, 0);
    Select({line, Line(0, 0, 0, 4)});
    KtVar& v = dwg->Variables();
    v.GridType = 0;
    v.GridAngle = KtGeAngle::kPi / 6;
    // System 1 takes over the grid's angle of 30 degrees. System 0 and the values -1 and 7 give
    // the identity matrix, and measuring still succeeds for them.
    const struct {
        int32_t system;
        bool turned;
    } cases[] = {{1, true}, {0, false}, {-1, false}, {7, false}};
    const KtGeMatrix3d turn = AcGeMatrix3d::rotation(KtGeAngle::kPi / 6, AcGeVector3d::kZAxis, AcGePoint3d());
    for (const auto& c : cases) {
        v.SelectionCoordinateSystem = c.system;
        ASSERT_EQ(grips->UpdateExtent(), 1) << c.system;
        EXPECT_EQ(grips->GetMatrix().isEqualTo(c.turned ? turn : KtGeMatrix3d()), true) << c.system;
    }
    // Grid kinds other than rectangular and circular do not turn it.
    v.SelectionCoordinateSystem = 1;
    v.GridType = 2;
    ASSERT_EQ(grips->UpdateExtent(), 1);
    EXPECT_TRUE(grips->GetMatrix().isEqualTo(KtGeMatrix3d()));
}

TEST_F(KtGripsTest, MeasuringInATurnedSystemLeavesTheDrawingAsItWas)
{
    KtDbLine* line = Line(0, 0, 8, 0);
    Select({line});
    KtVar& v = dwg->Variables();
    v.GridType = 0;
    v.GridAngle = KtGeAngle::kPi / 6;
    v.SelectionCoordinateSystem = 1;
    // The entity count and the change counter are read before measuring because a measurement in a
    // turned system must leave no helper entity in the main list and must not mark the drawing as
    // changed.
    const std::size_t entitiesBefore = dwg->GetListMain()->GetCount();
    const int32_t changedBefore = v.FileChanged;
    ASSERT_EQ(grips->UpdateExtent(), 1);
    EXPECT_EQ(dwg->GetListMain()->GetCount(), entitiesBefore);
    EXPECT_EQ(v.FileChanged, changedBefore);
    EXPECT_EQ(dwg->Undo(true), 0) << "no undo step to take back";
    // The line measured in the turned system: 8 long along its own x.
    const KtGeSize3d s = grips->Cube().GetSize();
    // Seen from axes turned by 30 degrees, the line runs from the origin to (8 cos 30, -8 sin 30).
    // Its box is therefore about 6.93 by 4, although the line is flat in world axes.
    EXPECT_NEAR(s.x, 8 * std::cos(KtGeAngle::kPi / 6), 1e-9);
    EXPECT_NEAR(s.y, 8 * std::sin(KtGeAngle::kPi / 6), 1e-9);
}

TEST_F(KtGripsTest, EachDrawingHasABoxOfItsOwn)
{
    Select({Line(0, 0, 8, 0), Line(0, 0, 0, 4)});
    ASSERT_EQ(grips->UpdateExtent(), 1);
    auto other = std::make_unique<KtDwg>();
    ASSERT_TRUE(other->Create());
    KtSets* otherSets = KtDwgGetSets(other.get());
    ASSERT_NE(otherSets, nullptr);
    ASSERT_TRUE(otherSets->UserAdd(Line(*other, 100, 100, 130, 120), false));
    KtGrips* otherGrips = KtDwgGrips(other.get());
    ASSERT_NE(otherGrips, nullptr);
    ASSERT_NE(otherGrips, grips);
    // The second drawing is measured after the first and before either centre is read, so a box
    // shared between them would show the wrong centre for the first. The expected centres are the
    // midpoints, for example (100 + 130) / 2 = 115.
    ASSERT_EQ(otherGrips->UpdateExtent(), 1);
    EXPECT_EQ(grips->Cube().GetCenter(), KtGePoint3d(4, 2, 0));
    EXPECT_EQ(otherGrips->Cube().GetCenter(), KtGePoint3d(115, 110, 0));
}

TEST_F(KtGripsTest, ADrawingMadeWhereAnotherWasGetsFreshGrips)
{
    // The second drawing is made at the first one's address.
    alignas(KtDwg) unsigned char place[sizeof(KtDwg)];
    // Placement new puts both drawings into the same storage, so anything remembered by address
    // alone would match the second one too. The destructors are called by hand because the storage
    // is a local array, and neither first nor old may be used once the first drawing is destroyed.
    auto* first = new (place) KtDwg();
    ASSERT_TRUE(first->Create());
    ASSERT_TRUE(KtDwgGetSets(first)->UserAdd(Line(*first, 0, 0, 8, 4), false));
    KtGrips* old = KtDwgGrips(first);
    ASSERT_NE(old, nullptr);
    old->Update(0, 0);
    ASSERT_EQ(old->EntityCount(), 1);
    ASSERT_GT(old->GetHandleCount(), 0u);
    first->~KtDwg();

    auto* second = new (place) KtDwg();
    ASSERT_TRUE(second->Create());
    KtGrips* fresh = KtDwgGrips(second);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->EntityCount(), 0);
    EXPECT_EQ(fresh->GetHandleCount(), 0u);
    EXPECT_EQ(fresh->IsActive(), 0);
    EXPECT_EQ(fresh->Drawing(), second);
    second->~KtDwg();
}

TEST_F(KtGripsTest, EntitiesOutOfRangeAreLeftOutOfTheBox)
{
    const double nan = std::nan("");
    // Each row fails in a different step. The second has finite ends, but its size of 2e308
    // exceeds the largest double, about 1.8e308. The third has a finite size of 0.5e308, yet
    // adding its ends for the centre gives 2.5e308, which overflows.
    const struct {
        const char* name;
        double x0, y0, x1, y1;
    } kOut[] = {
        {"no number", nan, 0, 1, 1},
        {"a size beyond any number", -1e308, -1e308, 1e308, 1e308},
        {"a centre beyond any number", 1e308, 0, 1.5e308, 1},
    };
    for (const auto& c : kOut) {
        SCOPED_TRACE(c.name);
        Select({Line(0, 0, 8, 4), Line(c.x0, c.y0, c.x1, c.y1)});
        ASSERT_NO_FATAL_FAILURE(Build());
        // The count is that of the selected entities, including the one that could not be
        // measured. The box comes from the good line alone, hence the centre (4, 2).
        EXPECT_EQ(grips->EntityCount(), 2);
        EXPECT_EQ(grips->Cube().GetCenter(), KtGePoint3d(4, 2, 0));
        EXPECT_EQ(grips->aboutPoint(), KtGePoint3d(4, 2, 0));
        ASSERT_GT(grips->GetHandleCount(), 0u);
        for (unsigned i = 0; i < grips->GetHandleCount(); ++i) {
            const KtGrip& g = (*grips)[i];
            EXPECT_TRUE(std::isfinite(g.point().x) && std::isfinite(g.point().y) && std::isfinite(g.point().z) &&
                        std::isfinite(g.reference().x) && std::isfinite(g.reference().y))
                << "handle " << g.id();
        }
        // Alone it leaves nothing to measure: the set is cleared.
        Select({Line(c.x0, c.y0, c.x1, c.y1)});
        grips->Update(0, 0);
        EXPECT_EQ(grips->GetHandleCount(), 0u);
        EXPECT_EQ(grips->IsActive(), 0);
    }
}

TEST_F(KtGripsTest, TheAboutPointIsHeldOrMoved)
{
    Select({Line(0, 0, 8, 0), Line(0, 0, 0, 4)});
    Build();
    // The result tells whether there was an about handle to move along with the point. The point
    // itself is stored in either case, as the last part of the test shows.
    EXPECT_EQ(grips->SetAboutPoint(KtGePoint3d(1, 1, 0)), 1);
    EXPECT_EQ(grips->GetAboutHandle()->point(), KtGePoint3d(1, 1, 0));
    // Rebuilt without reset: the about point stays.
    ASSERT_EQ(grips->UpdateSet(&plan, 0, 0), 1);
    EXPECT_EQ(grips->GetAboutHandle()->point(), KtGePoint3d(1, 1, 0));
    // Without an about handle it still moves, answering 0.
    grips->RemoveAll();
    EXPECT_EQ(grips->GetAboutHandle(), nullptr);
    EXPECT_EQ(grips->SetAboutPoint(KtGePoint3d(3, 3, 0)), 0);
    EXPECT_EQ(grips->aboutPoint(), KtGePoint3d(3, 3, 0));
    // An index past the handles is refused.
    EXPECT_THROW((*grips)[0], std::out_of_range);
}

TEST_F(KtGripsTest, TheHandleBuiltLaterWinsTheHit)
{
    Select({Line(0, 0, 8, 0), Line(0, 0, 0, 4)});
    Build();
    // The about point on corner 0: both there, the about handle built last.
    grips->SetAboutPoint(KtGePoint3d(0, 0, 0));
    CPoint d;
    ASSERT_TRUE(plan.MapXYZ_WCtoDC(KtGePoint3d(0, 0, 0), d, 0));
    KtGrip* hit = grips->HitTest(&plan, d);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->isAbout());
    ASSERT_TRUE(plan.MapXYZ_WCtoDC(KtGePoint3d(8, 4, 0), d, 0));
    hit = grips->HitTest(&plan, d);
    ASSERT_NE(hit, nullptr);
    // Corners are numbered counter-clockwise from the lower left: (0, 0), (8, 0), (8, 4), (0, 4).
    // The corner at (8, 4) is therefore the first corner's id plus 2.
    EXPECT_EQ(hit->id(), KtGrip::kIdFirstCorner + 2);
    // Device (5, 5) is world (-19, 19), far from every handle of the 8 x 4 box.
    EXPECT_EQ(grips->HitTest(&plan, CPoint(5, 5)), nullptr);
}

TEST_F(KtGripsTest, CursorsOverTheHandles)
{
    Select({Line(0, 0, 8, 0), Line(0, 0, 0, 4)});
    Build();
    const struct {
        int id;
        int cursor;
    } cases[] = {
        {KtGrip::kIdRotateZ, kGripCursorRotate},  {KtGrip::kIdAbout, kGripCursorMove},
        {4, kGripCursorSizeNESW},                 {5, kGripCursorSizeNWSE}, // corners 0 (down left), 1 (down right)
        {13, kGripCursorSizeNS},                  {15, kGripCursorSizeWE},   // edges 0 (down), 1 (right)
    };
    for (const auto& c : cases) {
        // The handle is looked up by id because ids and indices differ: edge 15 sits at index 5.
        // The pointer starts at null, so an id that the plan view did not build stops the test
        // before it is used.
        const KtGrip* handle = nullptr;
        for (int i = 0; i < grips->Handles().GetCount(); ++i)
            if (grips->Handles()[i].id() == c.id)
                handle = &grips->Handles()[i];
        ASSERT_NE(handle, nullptr) << c.id;
        EXPECT_EQ(grips->CursorId(*handle, &plan), c.cursor) << c.id;
    }
}

TEST_F(KtGripsTest, DragPlanesFollowTheHandle)
{
    // The two indices name the axes that span the plane, 0 for x, 1 for y and 2 for z. They come
    // in cyclic order, so first cross second gives the normal: a plane with normal y has 2 and 0,
    // not 0 and 2.
    const struct {
        int id;
        AcGeVector3d normal;
        int first, second;
        bool throughAbout;
    } cases[] = {
        {1, {1, 0, 0}, 1, 2, true},    {2, {0, 1, 0}, 2, 0, true},   {3, {0, 0, 1}, 0, 1, true},
        {12, {0, 1, 0}, 2, 0, false},  {30, {0, 1, 0}, 2, 0, false}, {13, {0, 0, 1}, 0, 1, false},
        {27, {0, 0, 1}, 0, 1, false},  {14, {1, 0, 0}, 1, 2, false}, {35, {1, 0, 0}, 1, 2, false},
        {0, {0, 0, 1}, 0, 1, true},    {4, {0, 0, 1}, 0, 1, true},   {36, {0, 0, 1}, 0, 1, true},
    };
    // The about point (1, 2, 3) and the handle point (7, 8, 9) differ by 6 along each axis, so a
    // plane laid through the wrong one misses the expected point by 6 whatever its normal.
    grips->SetAboutPoint(KtGePoint3d(1, 2, 3));
    for (const auto& c : cases) {
        KtGrip handle;
        handle.set(KtGePoint3d(7, 8, 9), KtGrip::kPoint, nullptr, c.id, AcGeVector3d(), KtGePoint3d());
        // Both start at -1, which is no axis, so an output that plane() failed to write would be
        // noticed.
        int first = -1, second = -1;
        const AcGePlane p = grips->plane(handle, first, second);
        EXPECT_TRUE((p.normal() - c.normal).isZeroLength()) << c.id;
        EXPECT_EQ(first, c.first) << c.id;
        EXPECT_EQ(second, c.second) << c.id;
        const KtGePoint3d on = c.throughAbout ? KtGePoint3d(1, 2, 3) : KtGePoint3d(7, 8, 9);
        EXPECT_NEAR(p.distanceTo(on), 0.0, 1e-12) << c.id;
    }
}

TEST_F(KtGripsTest, TransformMovesOnlyTheAboutAndRotationHandles)
{
    Select({Line(0, 0, 8, 0), Line(0, 0, 0, 4)});
    Build();
    const KtGePoint3d corner = (*grips)[0].point();
    const KtGePoint3d rotation = (*grips)[8].point();
    // The about point goes from (4, 2) to (5, 3) and the z rotation handle from (6, 2) to (7, 3),
    // while corner 0 keeps its place. The stored about point and its handle are checked separately
    // because they must move together.
    grips->transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 1, 0)));
    EXPECT_EQ((*grips)[0].point(), corner);
    EXPECT_EQ((*grips)[8].point(), KtGePoint3d(rotation.x + 1, rotation.y + 1, 0));
    EXPECT_EQ(grips->aboutPoint(), KtGePoint3d(5, 3, 0));
    EXPECT_EQ(grips->GetAboutHandle()->point(), KtGePoint3d(5, 3, 0));
}

TEST_F(KtGripsTest, EntityModeGathersTheEntitiesOwnGrips)
{
    KtDbLine* a = Line(0, 0, 8, 0);
    KtDbLine* b = Line(1, 1, 2, 2);
    Select({a, b});
    for (int type : {KtGrips::kEntity, KtGrips::kPrivate}) {
        grips->setType(type);
        EXPECT_EQ(grips->isDegenerate(), 0) << type;
        EXPECT_FALSE(grips->isSet());
    }
    grips->setType(KtGrips::kEntity);
    ASSERT_EQ(grips->UpdateSet(&plan, 0, 0), 1);
    // Two lines give two end grips each, in selection order: indices 0 and 1 belong to a, 2 and 3
    // to b. No UpdateExtent is needed before UpdateSet in this mode.
    ASSERT_EQ(grips->GetHandleCount(), 4u);
    EXPECT_EQ((*grips)[0].entity(), a);
    EXPECT_EQ((*grips)[3].entity(), b);
    EXPECT_EQ((*grips)[3].point(), KtGePoint3d(2, 2, 0));
    sets->UserClear(true, false);
    // The mode is set again after clearing, so the 0 below comes from entity mode with nothing
    // selected and not from a set that has gone back to kTransform.
    grips->setType(KtGrips::kEntity);
    EXPECT_EQ(grips->UpdateSet(&plan, 0, 0), 0);
}

TEST_F(KtGripsTest, ADeletedSelectedEntityMarksTheGripsForRebuilding)
{
    KtDbLine* kept = Line(0, 0, 1, 0);
    KtDbLine* gone = Line(0, 1, 1, 1);
    Select({kept, gone});
    grips->Update(0, 0);
    ASSERT_EQ(grips->IsDirty(), 0);
    dwg->UndoOpen("Delete");
    // Deleting does not rebuild the handles; it marks them dirty, and the next Update measures
    // what is left of the selection. The undo step is opened first so that the deletion has one to
    // belong to.
    gone->Delete(0);
    EXPECT_EQ(grips->IsDirty(), 1);
    grips->Update(0, 0);
    EXPECT_EQ(grips->EntityCount(), 1);
}

TEST_F(KtGripsTest, DrawingPutsTheMarkersOverTheDrawing)
{
    Select({Line(0, 0, 8, 0), Line(0, 0, 0, 4)});
    Build();
    KtDC dc;
    ASSERT_EQ(dc.BitmapStart(&plan, 0xFFFFFF), 1);
    EXPECT_EQ(grips->DrawGrips(&dc, 0), 1);
    const PfDrawTarget* image = dc.GetCanvasDC();
    ASSERT_NE(image, nullptr);
    CPoint about, corner;
    ASSERT_TRUE(plan.MapXYZ_WCtoDC(KtGePoint3d(4, 2, 0), about, 0));
    ASSERT_TRUE(plan.MapXYZ_WCtoDC(KtGePoint3d(8, 4, 0), corner, 0));
    EXPECT_EQ(image->GetPixel(about.x, about.y), 0x000000u);
    // Pixel values hold blue in the high byte and red in the low one, so 0x00FFFF is yellow. The
    // centre of the diamond is black, which is why its fill is read one pixel to the right.
    EXPECT_EQ(image->GetPixel(about.x + 1, about.y), 0x00FFFFu) << "the yellow about diamond";
    EXPECT_EQ(image->GetPixel(corner.x, corner.y), 0x00FF00u) << "a green corner square";
    // Disabled grips draw nothing.
    grips->SetEnabled(0);
    EXPECT_EQ(grips->DrawGrips(&dc, 0), 0);
}

// A pane whose drawing draws the test drawing's grips in its rubber-band
// pass, as the drawing windows do.
class GripsPaneDrawing : public KtFakeDCDrawing {
public:
    // Without grips the pane draws none and answers false. The pane is built before the test hands
    // it the grips, so the pointer is null for a while.
    bool DrawGrips(KtDC* dc, int erase) override { return grips && grips->DrawGrips(dc, erase) != 0; }
    KtGrips* grips = nullptr;
};

TEST_F(KtGripsTest, MarkersInTheRubberBandShowTheirOwnColoursAndGoWithIt)
{
    KtDCTestPane<KtFakeDCApp, GripsPaneDrawing> pane;
    pane.drawing.grips = grips;
    Select({Line(*dwg, 2, 2, 12, 2), Line(*dwg, 2, 2, 2, 7)});
    ASSERT_EQ(grips->UpdateExtent(), 1);
    // The handles are built for the pane's own view, not for plan, because that is the view they
    // are drawn in. The box from (2, 2) to (12, 7) puts the about point at (7, 4.5) and the middle
    // of the top edge at (7, 7).
    ASSERT_EQ(grips->UpdateSet(pane.view.get(), 1, 0), 1);
    CPoint about, corner, edge;
    ASSERT_TRUE(pane.view->MapXYZ_WCtoDC(KtGePoint3d(7, 4.5, 0), about, 0));
    ASSERT_TRUE(pane.view->MapXYZ_WCtoDC(KtGePoint3d(12, 2, 0), corner, 0));
    ASSERT_TRUE(pane.view->MapXYZ_WCtoDC(KtGePoint3d(7, 7, 0), edge, 0));
    // The sheet is white before the paint, so the colours found later must come from the markers.
    ASSERT_EQ(pane.front->GetPixel(about.x + 1, about.y), 0xFFFFFFu);

    // A paint ends with the rubber band's parts, the grips among them.
    pane.Paint();
    pane.dc->Rubberband(0x08);
    // Copy mode over the white sheet: the colours themselves, not their
    // difference with it (magenta squares, a blue diamond).
    EXPECT_EQ(pane.front->GetPixel(about.x, about.y), 0x000000u) << "the about diamond's black centre";
    // Combined with the white sheet by exclusive or, yellow 0x00FFFF would read 0xFF0000, blue,
    // and green 0x00FF00 would read 0xFF00FF, magenta. Reading the plain colours shows that the
    // markers were copied.
    EXPECT_EQ(pane.front->GetPixel(about.x + 1, about.y), 0x00FFFFu) << "the yellow about diamond";
    EXPECT_EQ(pane.front->GetPixel(corner.x, corner.y), 0x00FF00u) << "a green corner square";
    EXPECT_EQ(pane.front->GetPixel(corner.x - 3, corner.y - 3), 0x000000u) << "its black outline";
    // Device y grows downwards, so subtracting 6 looks above the edge.
    EXPECT_EQ(pane.front->GetPixel(edge.x, edge.y - 6), 0x00FF00u) << "the green arrow above the top edge";
    // Shown again from the buffer, the handles keep their colours.
    pane.dc->UpdateDeviceDC();
    EXPECT_EQ(pane.front->GetPixel(corner.x, corner.y), 0x00FF00u);
    EXPECT_EQ(pane.front->GetPixel(about.x + 1, about.y), 0x00FFFFu);

    // Taken away, the sheet is white again under them.
    pane.dc->Unrubberband(0x08);
    // Besides the fills, the arrow's pixel is checked, so removal must also cover the part of a
    // marker that lies away from its handle point.
    EXPECT_EQ(pane.front->GetPixel(corner.x, corner.y), 0xFFFFFFu);
    EXPECT_EQ(pane.front->GetPixel(about.x + 1, about.y), 0xFFFFFFu);
    EXPECT_EQ(pane.front->GetPixel(edge.x, edge.y - 6), 0xFFFFFFu);
}

} // namespace

namespace {

// Direct selection as the grips see it: it records the commands sent to it.
class DirectSelection : public KtCmd {
public:
    DirectSelection() { SetCommandID(101); }
    // Nothing is carried out; the ids are kept in order of arrival, so the test can compare the
    // whole sequence and see when no further command came.
    void Command(int id, unsigned, long) override { received.push_back(id); }
    std::vector<int> received;
};

class ActiveCommandHost : public KtCmdHost {
public:
    // The test changes the active command between updates through the member, without installing
    // the host again.
    KtCmd* ActiveCommand() override { return active; }
    KtCmd* active = nullptr;
};

TEST_F(KtGripsTest, OneSelectedEntityUnderDirectSelectionIsHandedToIt)
{
    ActiveCommandHost host;
    // The host is a local object, so the former one must be put back before the test returns;
    // otherwise the global setting would point at a destroyed host.
    KtCmdHost* before = KtSetCmdHost(&host);
    DirectSelection direct;
    KtCmd other;
    other.SetCommandID(5);
    KtDbLine* line = Line(0, 0, 8, 0);
    Select({line});
    grips->SetActive(true);
    // Direct selection active, or suspended under the active command: it is
    // sent the command that places the about point on the entity.
    host.active = &direct;
    grips->Update(0, 0);
    other.SetPreviousCommand(&direct);
    host.active = &other;
    grips->Update(0, 0);
    // One command 88 came from each update: the first with direct selection active, the second
    // with it found as the previous command of the active one.
    EXPECT_EQ(direct.received, (std::vector<int>{88, 88}));
    // Two entities: the grips place the about point themselves.
    Select({line, Line(0, 0, 0, 4)});
    grips->SetActive(true);
    host.active = &direct;
    grips->Update(0, 0);
    // The size is still 2, so the update with two entities sent nothing, and the about point is
    // the centre of the 8 x 4 box.
    EXPECT_EQ(direct.received.size(), 2u);
    EXPECT_EQ(grips->aboutPoint(), KtGePoint3d(4, 2, 0));
    KtSetCmdHost(before);
}

} // namespace

namespace {

class HelpModeHost : public KtCmdHost {
public:
    bool IsContextHelpMode() override { return help; }
    bool help = false;
};

TEST_F(KtGripsTest, TheCommandShowsTheHandlesCursorUnlessHelpIsAsked)
{
    HelpModeHost host;
    KtCmdHost* before = KtSetCmdHost(&host);
    Select({Line(0, 0, 8, 0), Line(0, 0, 0, 4)});
    Build();
    KtCmd command;
    // A nonzero type is set first, so the 0 expected below shows that SetCursor replaced it.
    command.SetCursorType(5);
    // The snap is off: no snap cursor type.
    grips->SetCursor(*grips->GetAboutHandle(), &plan, &command);
    EXPECT_EQ(command.GetCursorId(), kGripCursorMove);
    EXPECT_EQ(command.GetCursorType(), 0);
    host.help = true;
    // The rotation handle has a different cursor from the about handle, so finding the move cursor
    // still in place proves that the call changed nothing. The same call with help off then
    // switches to the rotation cursor.
    grips->SetCursor((*grips)[8], &plan, &command);
    EXPECT_EQ(command.GetCursorId(), kGripCursorMove) << "context help keeps its own cursor";
    host.help = false;
    grips->SetCursor((*grips)[8], &plan, &command);
    EXPECT_EQ(command.GetCursorId(), kGripCursorRotate);
    KtSetCmdHost(before);
}

} // namespace

namespace {

// The middle button over a drawing with grips: the navigation's host knows
// the drawing of the plan view.
class NavigationHost : public KtCmdHost {
public:
    KtView* ActiveView() override { return view; }
    // The host knows a single pair of view and drawing. Another view gets null, and another
    // drawing gets an empty list of views.
    KtDwg* DrawingOf(KtView* v) override { return v == view ? drawing : nullptr; }
    std::vector<KtView*> DrawingViews(KtDwg* d) override { return d == drawing ? std::vector<KtView*>{view} : std::vector<KtView*>{}; }
    KtView* view = nullptr;
    KtDwg* drawing = nullptr;
};

TEST_F(KtGripsTest, AMiddleButtonPanHidesActiveGripsAndShowsThemAgainAfterwards)
{
    NavigationHost host;
    host.view = &plan;
    host.drawing = dwg.get();
    KtCmdHost* before = KtSetCmdHost(&host);
    Select({Line(0, 0, 8, 0), Line(0, 4, 8, 4)});
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_TRUE(grips->IsActive() && grips->IsEnabled());
    KtCmdStack stack;
    auto* base = new KtCmd;
    ASSERT_TRUE(stack.Create(1, 1, base, 1, 0, 0));
    base->SetView(&plan);
    base->SetDwg(dwg.get());
    const auto event = [&](int x, int y) {
        KtEvent e(&plan, 0);
        e.SetMouse(x, y, 0);
        return e;
    };
    KtEvent down = event(100, 100);
    base->SendMBDown(&down);
    auto* navigation = dynamic_cast<KtCmd_MMBHandler*>(stack.GetActiveCommand());
    ASSERT_NE(navigation, nullptr);
    // The handler keeps three states: 0 for active grips that are still shown, 1 once it has
    // hidden them, and -1 for grips it leaves alone. The change from 0 to 1 comes with the drag,
    // so a plain click does not make the handles flicker.
    EXPECT_EQ(navigation->GripsHidden(), 0);
    EXPECT_TRUE(grips->IsEnabled()) << "a press alone leaves them";
    KtEvent drag = event(130, 110);
    navigation->SendMBDrag(&drag);
    EXPECT_EQ(navigation->GripsHidden(), 1);
    EXPECT_FALSE(grips->IsEnabled()) << "hidden while the view moves";
    KtEvent up = event(130, 110);
    navigation->SendMBUp(&up);
    // Releasing the button ends the navigation and makes base the active command again. The old
    // navigation pointer is not used after this; the second press fetches a new one from the
    // stack.
    EXPECT_EQ(stack.GetActiveCommand(), base);
    EXPECT_TRUE(grips->IsEnabled() && grips->IsActive()) << "shown again when the pan ends";
    EXPECT_EQ(grips->GetHandleCount() > 0, true);

    // Grips that are not active are left alone.
    grips->SetActive(false);
    // The grips are also disabled here, so that a handler which showed them again without having
    // hidden them would be caught by the last check.
    grips->SetEnabled(0);
    KtEvent down2 = event(100, 100);
    base->SendMBDown(&down2);
    navigation = dynamic_cast<KtCmd_MMBHandler*>(stack.GetActiveCommand());
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->GripsHidden(), -1);
    KtEvent drag2 = event(90, 95);
    navigation->SendMBDrag(&drag2);
    KtEvent up2 = event(90, 95);
    navigation->SendMBUp(&up2);
    EXPECT_FALSE(grips->IsEnabled()) << "inactive grips are not shown by the pan";
    KtSetCmdHost(before);
}

} // namespace
