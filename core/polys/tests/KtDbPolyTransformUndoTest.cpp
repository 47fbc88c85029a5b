// Arcs flattened before a transform are one change of the transform's undo
// step: Undo brings the arcs back with the poly's own widths.
#include <gtest/gtest.h>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbList.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/tests/KtPolysDwgFixture.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

namespace {

// Adds a closed triangle with one arc and tapering width to a real drawing, then flattens and
// moves it inside one named undo step and undoes that once. Clearing the undo record after the add
// matters: the single step counted later can then only be the transform's.
class KtDbPolyTransformUndo : public KtPolysDwgTest {};

TEST_F(KtDbPolyTransformUndo, UndoBringsTheArcsBack)
{
    KtGePoint3d points[3] = {{0, 0, 0}, {10, 0, 0}, {5, 8, 0}};
    // Just the first side is curved and tapered. A bulge of 1.0 is a half circle, so flattening
    // has to add vertices beyond the three.
    KtGeVertex vertices[3] = {KtGeVertex(0.5, 1.5, 1.0, 0u), KtGeVertex(0.0, 0u), KtGeVertex(0.0, 0u)};
    KtGePoly p;
    p.m_flags = KtGePoly::kHasVertexData | KtGePoly::kClosed;
    p.m_count = 3;
    p.m_points = points;
    p.m_vertices = vertices;
    KtDwgAddDrawing dwg(*m_dwg);
    KtDbEntity* added = nullptr;
    ASSERT_EQ(CAD_EntAddPoly(&dwg, &p, nullptr, nullptr, &added), KT_STATUS_OK);
    auto* poly = dynamic_cast<KtDbPoly*>(added);
    ASSERT_NE(poly, nullptr);
    m_dwg->UndoClear();

    m_dwg->UndoOpen("transform");
    // With null returned the same object carries the flattened arcs, so the vertex count and the
    // move below go on using poly.
    EXPECT_EQ(poly->ConvertForTransform(1), nullptr);
    ASSERT_GT(poly->VertexCount(), 3u);
    KtGeMatrix3d move;
    move.setToTranslation(AcGeVector3d(5, 1, 0));
    poly->TransformBy(move);
    EXPECT_EQ(m_dwg->UndoIsValid(), 1) << "one step";

    ASSERT_EQ(m_dwg->Undo(true), 1);
    // The entity is read again from the list, as the undo may have put another object in place of
    // poly.
    KtDbPoly* back = dynamic_cast<KtDbPoly*>(m_dwg->GetListMain()->Head());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->VertexCount(), 3u);
    ASSERT_TRUE(back->HasVertexData());
    EXPECT_EQ(back->Vertices()[0].bulge, 1.0);
    EXPECT_EQ(back->Vertices()[0].startWidth, 0.5);
    EXPECT_EQ(back->Vertices()[0].endWidth, 1.5);
    // The move added 5 to x, so 10 and not 15 shows that the translation went back together with
    // the arcs.
    EXPECT_EQ(back->Points()[1].x, 10);
}

} // namespace
