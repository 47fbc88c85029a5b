// The polyline builder's emitter this library installs: what the builder
// emits lands in a real drawing (or stands free) with the builder's points,
// bulges, property, thickness and normal, and a drawing that refuses leaves
// the builder holding everything.
#include "core/polys/KtDwgPolyEmitter.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/geomops/KtMakePoly.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgPolyDrawing.h"
#include "core/polys/tests/KtPolysDwgFixture.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

// Feeds points to KtMakePoly and reads the entity that comes out, through three kinds of target: a
// real drawing, none at all, and one without a document. The path is the same each time: open sets
// target, flags and property, add collects points and may emit at the vertex limit, and close
// emits the rest. The returned entity is then read back through GetPOLY and looked up in the
// drawing's main list. The vertex limit is a setting outside the fixture, so tests that lower it
// depend on the teardown to restore it.
constexpr std::int32_t kDefaultMaxVertices = 4096;

class KtDwgPolyEmitterTest : public KtPolysDwgTest {
protected:
    void TearDown() override
    {
        // The setting is static and outlives the fixture. Left at 5 or 3, it would make builders
        // in later tests emit early.
        KtIni::SetIndex(kMaxVertices, kDefaultMaxVertices);
        KtPolysDwgTest::TearDown();
    }

    // Collects the main list in its order, head first. The pointers still belong to the drawing
    // and are good only until an undo or teardown removes the entities.
    std::vector<KtDbEntity*> Entities() const
    {
        std::vector<KtDbEntity*> all;
        for (KtDbEntity* e = m_dwg->GetListMain()->Head(); e; e = m_dwg->GetListMain()->Next(e))
            all.push_back(e);
        return all;
    }

    // A property no new drawing gives by itself.
    static KtProperty Distinct()
    {
        KtProperty property;
        property.SetPen(3);
        property.SetLayer(2);
        property.SetPattern(KtMakePoly::kPatternHatch, 5);
        return property;
    }
};

// A builder's drawing without a document behind it: the emitter cannot add
// to it.
class KtNoDocumentDrawing : public KtPolyDrawing {
public:
    KtWalkDrawing* WalkDrawing() override { return nullptr; }
    std::int32_t PatternMethod() const override { return 0; }
    std::int32_t FillColor() const override { return 0; }
    std::int32_t HatchStyle() const override { return 0; }
    std::int32_t FillGradient() const override { return 0; }
};

// Needs no fixture and installs nothing itself: the cast succeeds only if the emitter was already
// in place when the test began.
TEST(KtDwgPolyEmitter, IsTheEmitterBuildersHaveWhenTheLibraryIsLoaded)
{
    EXPECT_NE(dynamic_cast<KtDwgPolyEmitter*>(&KtPolyEmitterCurrent()), nullptr);
}

TEST_F(KtDwgPolyEmitterTest, TheBuildersClosedPolyGoesIntoTheDrawingAsBuilt)
{
    const KtGePoint3d points[] = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {2, 7, 0}};
    // Four different values, with a zero and a negative among them, so a bulge shifted to a
    // neighbouring vertex or stripped of its sign would show.
    const double bulges[] = {0.5, 0.0, -0.25, 1.0};
    const KtProperty property = Distinct();
    KtDwgPolyDrawing target(*m_dwg);
    KtMakePoly builder(32);
    builder.open(&target, KtGePoly::kClosed | KtGePoly::kHasVertexData, &property, 1);
    builder.setThickness(2.5);
    builder.setNormal(AcGeVector3d(0.0, 0.0, -1.0));
    for (int i = 0; i < 4; ++i) {
        KtGeVertex vertex;
        vertex.bulge = bulges[i];
        builder.add(points[i], vertex);
    }
    // The closing point repeats the first and is stored once.
    builder.add(points[0]);
    // Five points have been added by now, but the closed flag makes the last one a repeat, hence
    // the count of four below.
    KtDbEntity* made = builder.close();
    ASSERT_NE(made, nullptr);
    const std::vector<KtDbEntity*> all = Entities();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], made);
    // An entity's owner is compared with the drawing's EntityHost, not with the drawing pointer
    // itself.
    EXPECT_EQ(made->GetDwg(), m_dwg->EntityHost());
    auto* poly = dynamic_cast<KtDbPoly*>(made);
    ASSERT_NE(poly, nullptr);
    KtGePoly read;
    ASSERT_TRUE(poly->GetPOLY(read));
    ASSERT_EQ(read.m_count, 4u);
    EXPECT_TRUE(read.m_flags & KtGePoly::kClosed);
    ASSERT_NE(read.m_vertices, nullptr);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(read.m_points[i], points[i]) << i;
        EXPECT_EQ(read.m_vertices[i].bulge, bulges[i]) << i;
    }
    EXPECT_EQ(poly->Property().Pen(), 3);
    EXPECT_EQ(poly->Property().Layer(), 2);
    EXPECT_EQ(poly->Property(), property);
    EXPECT_EQ(poly->thickness(), 2.5);
    EXPECT_EQ(poly->normal(), AcGeVector3d(0.0, 0.0, -1.0));
    // The add is the drawing's, undone like any other.
    EXPECT_EQ(m_dwg->UndoIsValid(), 1);
    // One undo must empty the list, so the property, thickness and normal may not be left behind
    // as steps of their own.
    ASSERT_EQ(m_dwg->Undo(true), 1);
    EXPECT_TRUE(Entities().empty());
}

TEST_F(KtDwgPolyEmitterTest, APolyAtTheVertexLimitGoesInWhileTheBuilderGoesOn)
{
    // With a limit of 5, the points for i = 0 to 4 fill the poly and the one for i = 5 forces it
    // out.
    ASSERT_EQ(KtIni::SetIndex(kMaxVertices, 5), KT_STATUS_OK);
    const KtProperty property = Distinct();
    KtDwgPolyDrawing target(*m_dwg);
    KtMakePoly builder(32);
    builder.open(&target, 0, &property, 1);
    builder.setThickness(1.5);
    KtDbEntity* emitted = nullptr;
    // The points lie on a parabola, so no three are in line and none could be dropped as
    // redundant. The loop keeps the last entity returned, since an add that emits nothing gives
    // null.
    for (int i = 0; i < 6; ++i)
        if (KtDbEntity* e = builder.add(KtGePoint3d(i, i * i, 0)))
            emitted = e;
    ASSERT_NE(emitted, nullptr) << "the sixth point emits the first five";
    ASSERT_EQ(Entities().size(), 1u);
    auto* first = dynamic_cast<KtDbPoly*>(emitted);
    ASSERT_NE(first, nullptr);
    KtGePoly read;
    ASSERT_TRUE(first->GetPOLY(read));
    ASSERT_EQ(read.m_count, 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(read.m_points[i], KtGePoint3d(i, i * i, 0)) << i;
    EXPECT_EQ(first->thickness(), 1.5);
    EXPECT_EQ(first->Property(), property);
    // The next poly starts where the emitted one ended.
    ASSERT_EQ(builder.getSize(), 2u);
    // The last emitted point (4, 16) is held again as the new start, so the two polys join without
    // a gap, and (5, 25) follows it.
    EXPECT_EQ(builder.getPoint(0), KtGePoint3d(4, 16, 0));
    EXPECT_EQ(builder.getPoint(1), KtGePoint3d(5, 25, 0));
}

TEST_F(KtDwgPolyEmitterTest, WithoutADrawingAPolyStandsFreeAndIsDeleted)
{
    const KtProperty property = Distinct();
    KtMakePoly builder(32);
    builder.open(nullptr, 0, &property, 1);
    builder.setNormal(AcGeVector3d(0.0, 1.0, 0.0));
    builder.add(KtGePoint3d(1, 2, 0));
    builder.add(KtGePoint3d(4, 6, 0));
    builder.add(KtGePoint3d(-3, 8, 0));
    KtDbEntity* made = builder.close();
    ASSERT_NE(made, nullptr);
    // A null owner marks the entity as free. The drawing will not delete it, so the test has to.
    EXPECT_EQ(made->GetDwg(), nullptr);
    EXPECT_TRUE(Entities().empty());
    auto* poly = dynamic_cast<KtDbPoly*>(made);
    ASSERT_NE(poly, nullptr);
    KtGePoly read;
    ASSERT_TRUE(poly->GetPOLY(read));
    ASSERT_EQ(read.m_count, 3u);
    EXPECT_EQ(read.m_points[0], KtGePoint3d(1, 2, 0));
    EXPECT_EQ(read.m_points[2], KtGePoint3d(-3, 8, 0));
    EXPECT_EQ(poly->Property(), property);
    EXPECT_EQ(poly->normal(), AcGeVector3d(0.0, 1.0, 0.0));
    // The caller owns it; the leak check of this program sees it go.
    KtPolyEmitterCurrent().DeletePoly(made);
}

TEST_F(KtDwgPolyEmitterTest, APolyOfTheDrawingIsNotDeletedAsAFreeOne)
{
    KtDwgPolyDrawing target(*m_dwg);
    KtMakePoly builder(32);
    // A null property is accepted here, and two points are enough for an open poly.
    builder.open(&target, 0, nullptr, 1);
    builder.add(KtGePoint3d(0, 0, 0));
    builder.add(KtGePoint3d(3, 0, 0));
    KtDbEntity* made = builder.close();
    ASSERT_NE(made, nullptr);
    // The drawing owns this entity, so the call must leave it alone; deleting it would leave a
    // dangling pointer in the main list.
    KtPolyEmitterCurrent().DeletePoly(made);
    const std::vector<KtDbEntity*> all = Entities();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], made);
}

TEST_F(KtDwgPolyEmitterTest, ARefusedAddKeepsTheBuildersPoints)
{
    // At a limit of 3, the fourth point is the first to attempt an emission, and each later one
    // tries again.
    ASSERT_EQ(KtIni::SetIndex(kMaxVertices, 3), KT_STATUS_OK);
    const KtProperty property = Distinct();
    KtNoDocumentDrawing target;
    KtMakePoly builder(32);
    builder.open(&target, 0, &property, 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(builder.add(KtGePoint3d(i, 2 * i, 0)), nullptr) << i;
    // Every emission at the limit was refused: all six are still there.
    ASSERT_EQ(builder.getSize(), 6u);
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(builder.getPoint(i), KtGePoint3d(i, 2 * i, 0)) << i;
    // A refused close returns null as well and must not empty the builder, or the caller would
    // lose the points.
    EXPECT_EQ(builder.close(), nullptr);
    EXPECT_EQ(builder.getSize(), 6u);
    EXPECT_TRUE(Entities().empty());
    // The refusal carries the error flag the builder keeps its points for.
    KtDwgPolyEmitter emitter;
    // Calls the emitter directly to see its status, which the builder's null return hides. The
    // header only points at this local array.
    KtGePoint3d two[] = {{0, 0, 0}, {1, 0, 0}};
    KtGePoly header;
    header.m_count = 2;
    header.m_points = two;
    KtDbEntity* entity = nullptr;
    // The status is tested by its error bit, so the check does not depend on which error code
    // comes back.
    EXPECT_TRUE(KtStatusFlags(emitter.EntAddPoly(&target, header, property, entity)) & CADMSG_ERROR);
    EXPECT_EQ(entity, nullptr);
    // EntAddPoly itself refuses a null drawing, although a builder opened without one still yields
    // a free poly.
    EXPECT_TRUE(KtStatusFlags(emitter.EntAddPoly(nullptr, header, property, entity)) & CADMSG_ERROR);
}

} // namespace
