// The group entity: counts, property changes that reach the members, the
// explosion with fresh unique ids, the 3D region test, flattening,
// transforms and stretches of its members.
#include <gtest/gtest.h>

#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/entities/tests/KtCurveFakes.h"
#include "core/entities/tests/KtTestEntity.h"
#include "geometry/ge/AcGePlane.h"
#include "tests/support/entities/KtFakeDrawing.h"

namespace {

// An entity of a kind the test names (an insert: 14), without geometry.
class KindEntity : public KtTestEntity {
public:
    explicit KindEntity(std::int32_t kind) : m_kind(kind) {}
    std::int32_t GetTYPE() const override { return m_kind; }
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<KindEntity>(*this); }
    // Returning 0 is the refusal that the transform test needs from one member.
    int TransformBy(const KtGeMatrix3d&) override { return 0; }

private:
    std::int32_t m_kind;
};

// A segment on the x axis. The caller gets a bare pointer, which suits the lists that take the
// entity over.
KtDbLine* Line(double x0, double x1)
{
    return new KtDbLine(KtGePoint3d(x0, 0, 0), KtGePoint3d(x1, 0, 0));
}

// The lines run 0-1, 1-2 and 2-3, so the group's box is (0,0,0)-(3,0,0), flat in y and z. Several
// expectations below depend on these coordinates.
std::unique_ptr<KtDbGroup> ThreeLines()
{
    auto g = std::make_unique<KtDbGroup>();
    for (int i = 0; i < 3; ++i)
        g->GetEntList()->Add(Line(i, i + 1), true);
    return g;
}

TEST(KtDbGroup, CountsItsMembers)
{
    auto g = ThreeLines();
    KtRecordingInquiry d;
    g->Inquire(&d);
    ASSERT_EQ(d.rows.size(), 1u);
    // The second value of the row is the number of members.
    EXPECT_EQ(d.rows[0], (std::vector<double>{8890, 3}));
    EXPECT_EQ(d.propertySelection, 143u);
    EXPECT_EQ(g->GetEntCount(-1), 3);
    auto outer = std::make_unique<KtDbGroup>();
    // After release the outer group holds the inner one, so g is null and must not be used again.
    outer->GetEntList()->Add(g.release(), true);
    outer->GetEntList()->Add(Line(5, 6), true);
    // A limit of -1 means count everything: three lines from the inner group plus one beside it
    // make 4, and the inner group itself adds nothing. With a limit of 2 the count ends at 3, the
    // first value above it, which is enough to answer "more than two?".
    EXPECT_EQ(outer->GetEntCount(-1), 4) << "members of nested groups count";
    EXPECT_EQ(outer->GetEntCount(2), 3) << "it stops once the limit is passed";
}

TEST(KtDbGroup, APropertyChangeReachesEveryMember)
{
    KtFakeDrawing dwg;
    auto* g = ThreeLines().release();
    g->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    g->SetLayer(2);
    EXPECT_EQ(g->Layer(), 2);
    for (KtDbEntity* e : g->GetEntList()->Entities())
        EXPECT_EQ(e->Layer(), 2);
    g->SetPattern(1, 7);
    for (KtDbEntity* e : g->GetEntList()->Entities()) {
        std::int32_t m = 0, i = 0;
        e->Pattern(m, i);
        EXPECT_EQ(m, 1);
        EXPECT_EQ(i, 7);
    }
}

TEST(KtDbGroup, ExplodesIntoCopiesWithFreshIdsLeavingOutDisplayedMembers)
{
    KtFakeDrawing dwg;
    auto* g = ThreeLines().release();
    g->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    std::vector<KtDbEntity*> members(g->GetEntList()->begin(), g->GetEntList()->end());
    // Member 0 carries a bit that Explode strips and one that it keeps, 0x100. Member 1 carries
    // the bit that leaves it out altogether, so three members give two copies.
    members[0]->SetFlags(0x04000000 | 0x100);
    members[1]->SetFlags(0x20000000);
    std::unique_ptr<KtSet> set(g->Explode(0));
    ASSERT_TRUE(set);
    ASSERT_EQ(set->GetEntityCount(), 2);
    // The pointers are taken into a separate vector before the set is added to the drawing, so the
    // checks afterwards do not depend on what the set still holds.
    const std::vector<KtDbEntity*> copies = set->Entities();
    EXPECT_EQ(copies[0]->Flags(), 0x100) << "masked bit cleared";
    set->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    for (KtDbEntity* c : copies)
        for (KtDbEntity* m : members)
            EXPECT_NE(c->GetUID(), m->GetUID()) << "undo must never take a copy for its member";
    EXPECT_NE(copies[0]->GetUID(), copies[1]->GetUID());
    EXPECT_EQ(g->GetEntList()->GetCount(), 3u) << "the group is not changed";
}

TEST(KtDbGroup, HasInsertLooksAtDirectMembersOnly)
{
    KtDbGroup outer;
    auto* inner = new KtDbGroup;
    inner->GetEntList()->Add(new KindEntity(14), true);
    outer.GetEntList()->Add(inner, true);
    // HasInsert does not descend into nested groups, unlike GetEntCount: the insert one level down
    // is seen by the inner group alone.
    EXPECT_FALSE(outer.HasInsert());
    EXPECT_TRUE(inner->HasInsert());
}

TEST(KtDbGroup, TheRegionTestIsInsideOnlyWhenBothEdgeRunsAreInside)
{
    // Two equal answers of 1 or 0 pass through. When they disagree, or one of them is 2, the
    // result is 2; for example inside and outside, 1 and 0, give 2. A first answer of -1 makes the
    // whole result -1.
    const struct {
        int first, second, expected;
    } cases[] = {{1, 1, 1}, {0, 0, 0}, {1, 0, 2}, {0, 1, 2}, {2, 1, 2}, {2, 0, 2}, {1, 2, 2}, {-1, 1, -1}};
    auto g = ThreeLines();
    for (const auto& c : cases) {
        // A new fake for each case starts with no recorded points, so the size of 2 below counts
        // this call alone. It holds for every pair, which means the second run is tested even when
        // the first answer already settles the result.
        KtFakeCurveServices services;
        services.regionAnswers = {c.first, c.second};
        EXPECT_EQ(g->RegionTest3D(1, KtGeBox3d(), KtGePoly(), nullptr), c.expected) << c.first << " " << c.second;
        ASSERT_EQ(services.regionPoints.size(), 2u);
        // The two runs of eight corners cover the box (0,0,0)-(3,0,0).
        EXPECT_EQ(services.regionPoints[0].size(), 8u);
        // The box has no height or depth, so its corners at x = 3 coincide; that is why the same
        // point is expected at index 5 of the first run and at the start of the second.
        EXPECT_EQ(services.regionPoints[0][5], KtGePoint3d(3, 0, 0));
        EXPECT_EQ(services.regionPoints[1][0], KtGePoint3d(3, 0, 0));
    }
    KtDbGroup empty;
    // Without members there is no box to test, and the answer is -1.
    EXPECT_EQ(empty.RegionTest3D(1, KtGeBox3d(), KtGePoly(), nullptr), -1);
}

TEST(KtDbGroup, FlattensIntoANewGroupOrNothing)
{
    auto g = ThreeLines();
    std::unique_ptr<KtSet> flat(g->Flatten(AcGePlane::kXYPlane));
    ASSERT_TRUE(flat);
    ASSERT_EQ(flat->GetEntityCount(), 1);
    auto* copy = static_cast<KtDbGroup*>(flat->GetOneEntity());
    EXPECT_EQ(copy->GetEntList()->GetCount(), 3u);
    // The flattened group was never added to a drawing, so the test deletes it through the set.
    flat->DeleteEntities(0);
    KtDbGroup bare;
    bare.GetEntList()->Add(new KindEntity(30), true);
    // When no member yields a flat copy the result is a null pointer, not a set with an empty
    // group, so callers have to check before using it.
    EXPECT_EQ(bare.Flatten(AcGePlane::kXYPlane), nullptr);
}

TEST(KtDbGroup, ATransformReachesEveryMemberAndReportsARefusal)
{
    auto g = ThreeLines();
    const KtGeMatrix3d up = KtGeMatrix3d(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 2)));
    EXPECT_EQ(g->TransformBy(up), 1);
    // The refusing member joins after the first transform, so the lines are at z = 2 here. The
    // second call returns 0 but still lifts them to 4: a result of 0 does not mean that nothing
    // moved, and there is no rollback.
    g->GetEntList()->Add(new KindEntity(30), false);
    EXPECT_EQ(g->TransformBy(up), 0);
    // The type check keeps the cast to KtDbLine away from the KindEntity in the same list.
    for (KtDbEntity* e : g->GetEntList()->Entities())
        if (e->GetTYPE() == 1) {
            EXPECT_EQ(static_cast<KtDbLine*>(e)->startPoint().z, 4.0) << "moved although one member refused";
        }
    KtGeExtent e;
    // The refusing member has no extent of its own and does not pull the minimum down to z = 0.
    ASSERT_TRUE(g->GetExtent(e));
    EXPECT_EQ(e.Min().z, 4.0);
}

TEST(KtDbGroup, StretchesItsMembersInPlaceOrIntoTheCallersSet)
{
    KtStretch s;
    s.displacement = AcGeVector3d(0, 5, 0);
    s.box2d = KtGeBox2d(AcGePoint2d(-0.5, -1), AcGePoint2d(0.5, 1)); // the first line's start only
    auto g = ThreeLines();
    KtSet out;
    s.mode = KtStretch::kModeCopy;
    // One line has an end in the box, so one stretched copy arrives in the caller's set: its start
    // goes from (0,0,0) to (0,5,0) while the member in the group stays where it was.
    EXPECT_EQ(g->Stretch2D(s, out), 1);
    ASSERT_EQ(out.GetEntityCount(), 1);
    EXPECT_EQ(static_cast<KtDbLine*>(out.GetOneEntity())->startPoint(), KtGePoint3d(0, 5, 0));
    EXPECT_EQ(static_cast<KtDbLine*>(g->GetEntList()->Head())->startPoint(), KtGePoint3d(0, 0, 0));
    // The set is emptied before it is reused, so finding it empty after the in-place call shows
    // that this mode hands nothing out.
    out.DeleteEntities(0);
    s.mode = KtStretch::kModeInPlace;
    EXPECT_EQ(g->Stretch2D(s, out), 1);
    EXPECT_FALSE(out.IsAny());
    EXPECT_EQ(static_cast<KtDbLine*>(g->GetEntList()->Head())->startPoint(), KtGePoint3d(0, 5, 0));
    EXPECT_EQ(g->GetEntList()->GetCount(), 3u);
}

TEST(KtDbGroup, TakesEveryCommandButTrimsAndJoins)
{
    KtDbGroup g;
    // The refused ids include the borders of two ranges, 178 to 187 and 195 to 199. The accepted
    // list below has their direct neighbours 177, 188, 194 and 200, so a border shifted by one
    // would fail.
    for (int id : {178, 183, 187, 195, 199})
        EXPECT_EQ(g.IsSelectable(id, 0), 0) << id;
    for (int id : {177, 188, 194, 200, 20, 1611})
        EXPECT_EQ(g.IsSelectable(id, 0), 1) << id;
}

TEST(KtDbGroup, ConvertsForATransformMemberByMember)
{
    auto g = ThreeLines();
    std::unique_ptr<KtSet> set(g->ConvertForTransform(0));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->GetEntityCount(), 3) << "lines stand for themselves";
    // No list holds these entities, so deleting them through the set afterwards cannot collide
    // with the group freeing its own members.
    for (KtDbEntity* e : set->Entities())
        EXPECT_EQ(e->GetList(), nullptr) << "free again";
    set->DeleteEntities(0);
}

} // namespace

// Members none of which has an extent (KindEntity has none, as an unbound
// insert) give the group none, so a list holding it beside a line spans the
// line alone, not the line and the origin.
TEST(KtDbGroup, MembersWithoutAnExtentGiveItNone)
{
    auto empty = std::make_unique<KtDbGroup>();
    empty->GetEntList()->Add(new KindEntity(14), true);
    KtGeExtent extent;
    // The result is false and the extent stays empty, so a caller can tell "no extent" from a box
    // at the origin. Such a group also counts as valid geometry, as the next check shows.
    EXPECT_FALSE(empty->GetExtent(extent));
    EXPECT_TRUE(extent.IsEmpty());
    EXPECT_TRUE(empty->IsGeometryValid());

    KtDbList list(nullptr, KtDbList::kKindScratch, nullptr);
    // The line starts at x = 5, away from the origin: if the group contributed a point at (0,0,0),
    // the minimum would be 0 instead of 5.
    list.Add(Line(5, 7), true);
    list.Add(empty.release(), true);
    ASSERT_TRUE(list.GetExtent(extent));
    EXPECT_DOUBLE_EQ(extent.Min().x, 5.0);
    EXPECT_DOUBLE_EQ(extent.Max().x, 7.0);
    list.Clear();
}
