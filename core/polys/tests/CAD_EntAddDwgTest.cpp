// The creation layer over a real drawing: new entities land in its main
// list with an undo step, a group keeps its members out of the main list
// and out of the journal, and the drawing's add context is the one the
// calls steer.
#include "core/polys/KtDwgAddDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbList.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtGeFacelist2d.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoly.h"
#include "core/polys/tests/KtPolysDwgFixture.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "geometry/ge/AcGeLinear.h"
#include "tests/support/kt2/KtTestApp.h"
// The drawing reaches the font libraries; this program's one copy of their
// leak suppressions.
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

class CAD_EntAddDwg : public KtPolysDwgTest {};

TEST_F(CAD_EntAddDwg, LineGoesToTheMainListAsOneUndoStep)
{
    KtDwgAddDrawing dwg(*m_dwg);
    const AcGeLineSeg3d seg(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0));
    KtDbEntity* line = nullptr;
    ASSERT_EQ(CAD_EntAddLine(&dwg, &seg, nullptr, nullptr, &line), KT_STATUS_OK);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(m_dwg->GetListMain()->Head(), line);
    EXPECT_EQ(m_dwg->GetListMain()->GetCount(), 1u);
    EXPECT_EQ(m_dwg->UndoIsValid(), 1);
    EXPECT_NE(line->GetUID(), 0u);

    // A refused line makes neither an entity nor a step.
    m_dwg->UndoClear();
    const AcGeLineSeg3d flat(AcGePoint3d(1, 1, 0), AcGePoint3d(1, 1, 0));
    KtDbEntity* none = line;
    EXPECT_EQ(CAD_EntAddLine(&dwg, &flat, nullptr, nullptr, &none), 0x21C51610u);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(m_dwg->GetListMain()->GetCount(), 1u);
    EXPECT_EQ(m_dwg->UndoIsValid(), 0);
}

TEST_F(CAD_EntAddDwg, GroupMembersStayInTheGroupAndTheContextIsTheDrawings)
{
    KtDwgAddDrawing dwg(*m_dwg);
    KtDbGroup* group = nullptr;
    ASSERT_EQ(CAD_EntBeginGroup(&dwg, &group), KT_STATUS_OK);
    EXPECT_EQ(m_dwg->CurrentAddContext().word, 1);
    EXPECT_EQ(m_dwg->CurrentAddContext().owner, group);
    EXPECT_EQ(m_dwg->GetAddList(), group->GetEntList());
    const AcGeLineSeg3d seg(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    KtDbEntity* member = nullptr;
    ASSERT_EQ(CAD_EntAddLine(&dwg, &seg, nullptr, nullptr, &member), KT_STATUS_OK);
    ASSERT_EQ(CAD_EntEndGroup(&dwg), KT_STATUS_OK);
    EXPECT_EQ(m_dwg->CurrentAddContext().word, 0);
    EXPECT_EQ(m_dwg->GetAddList(), m_dwg->GetListMain());
    EXPECT_EQ(m_dwg->GetListMain()->GetCount(), 1u);
    EXPECT_EQ(m_dwg->GetListMain()->Head(), group);
    EXPECT_EQ(group->GetEntList()->Head(), member);
    // One undo step takes the group, and its member with it.
    ASSERT_EQ(m_dwg->Undo(true), 1);
    EXPECT_TRUE(m_dwg->GetListMain()->IsEmpty());
}

TEST_F(CAD_EntAddDwg, APolyIsNamedByTheRowOfItsTypeCode)
{
    // Rows 4 to 7 of the entity-type table, as the property item reads them.
    const struct {
        std::uint32_t flags;
        const char* name;
    } rows[] = {
        {0, "Polyline"},
        {KtDbPoly::kClosed, "Irregular Polygon"},
        {KtDbPoly::kClosed | KtDbPoly::kInscribed, "Regular Polygon"},
        {KtDbPoly::kClosed | KtDbPoly::kCircumscribed, "Regular Polygon"},
        {KtDbPoly::kSpline, "Curve"},
        {KtDbPoly::kFitted | KtDbPoly::kClosed, "Curve"},
    };
    for (const auto& row : rows) {
        KtDbPoly poly;
        poly.SetPolyFlags(row.flags);
        EXPECT_EQ(poly.GetEntityName(), row.name) << row.flags;
    }
}

// A spline in a drawing is sampled with the drawing's SplineSegments a
// control point: 12 here, halved and quartered for the fast levels.
TEST_F(CAD_EntAddDwg, ASplineIsSampledWithItsDrawingsSplineSegments)
{
    m_dwg->Variables().SplineSegments = 12;
    KtDwgAddDrawing dwg(*m_dwg);
    std::vector<KtGePoint3d> points = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}, {30, 0, 0}};
    KtGePoly curve;
    curve.m_flags = KtGePoly::kSpline;
    curve.m_count = static_cast<std::uint32_t>(points.size());
    curve.m_points = points.data();
    KtDbEntity* added = nullptr;
    ASSERT_EQ(CAD_EntAddPoly(&dwg, &curve, nullptr, nullptr, &added), KT_STATUS_OK);
    auto* poly = dynamic_cast<KtDbPoly*>(added);
    ASSERT_NE(poly, nullptr);
    const struct {
        unsigned level;
        std::int32_t points;
    } levels[] = {{2, 1 + 12 * 4}, {1, 1 + 6 * 4}, {0, 1 + 3 * 4}};
    for (const auto& l : levels) {
        const KtGeFacelist2d* list = poly->GetFaceList(l.level);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->RunCounts().size(), 1u) << l.level;
        EXPECT_EQ(list->RunCounts()[0], l.points) << l.level;
    }
}

// An arc of a polyline in a drawing is cut by the drawing's EllipseSegments
// a full turn (a half circle in at least 72 pieces at 144); a count below 1
// is taken as 1.
TEST_F(CAD_EntAddDwg, AnArcIsCutByItsDrawingsEllipseSegments)
{
    const struct {
        std::uint32_t stored;
        int taken;
    } rows[] = {{144, 144}, {36, 36}, {0, 1}};
    for (const auto& row : rows) {
        m_dwg->Variables().EllipseSegments = row.stored;
        KtDbDrawing* host = m_dwg->EntityHost();
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->EllipseSegments(), row.taken) << row.stored;
        if (row.taken < 36)
            continue; // the list's own least resolution holds there
        std::vector<KtGePoint3d> points = {{0, 0, 0}, {2, 0, 0}};
        std::vector<KtGeVertex> vertices = {KtGeVertex(1.0, 0), KtGeVertex()};
        KtGePoly half;
        half.m_flags = KtGePoly::kHasVertexData;
        half.m_count = 2;
        half.m_points = points.data();
        half.m_vertices = vertices.data();
        KtGeFacelist2d list;
        ASSERT_TRUE(list.Build(half, host, 2)) << row.stored;
        ASSERT_EQ(list.RunCounts().size(), 1u);
        // The start, the arc's inner points, the end.
        const unsigned pieces = KtGePoly::CalcSegsInBulge(KtGeAngle(std::acos(-1.0)), row.taken) + 1;
        EXPECT_EQ(list.RunCounts()[0], static_cast<std::int32_t>(pieces + 1)) << row.stored;
        if (row.taken == 144) {
            EXPECT_GE(pieces, 72u) << "a half turn at 144 a turn";
        }
    }
}

} // namespace
