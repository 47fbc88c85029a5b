// The edit-bar controls of a polyline's current segment and selected
// vertices: what they show, what they change (each change one bar
// transaction) and the values they refuse.
#include "core/draw/KtCtl_PolySeg.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/app/KtCtlRegistry.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"

namespace {

// Takes the place of the edit bar: it hands a control the poly to edit and counts the transactions
// opened and closed. A refused value must leave both counts as they were, which is how the tests
// tell a refusal from a change to the same value.
class KtSegEditBar : public KtControlBarFace {
public:
    KtDbEntity* GetEntity() const override { return entity; }
    void BeginTransaction(KtDbEntity*, KtDbDrawing*) override { ++begins; }
    void EndTransaction(KtDbEntity*, KtDbDrawing*) override { ++ends; }
    KtDbEntity* entity = nullptr;
    int begins = 0;
    int ends = 0;
};

class KtCtlPolySegTest : public KtDrawTest {
protected:
    // The open poly (0,0)-(10,0)-(10,10)-(0,10) with records of widths 1.
    KtDbPoly* AddPoly(std::uint32_t flags = 0,
        std::vector<KtGePoint3d> points = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}})
    {
        // Four vertices and a count of 4 are fixed here, so a caller passing its own points must
        // give at least four; fewer would be read past their end.
        std::vector<KtGeVertex> vertices(4, KtGeVertex(1.0));
        KtGePoly poly;
        poly.m_points = points.data();
        poly.m_vertices = vertices.data();
        poly.m_count = 4;
        // The flag marks the record as carrying m_vertices, so the widths of 1 belong to the poly
        // from the start.
        poly.m_flags = flags | KtGePoly::kHasVertexData;
        KtDwgAddDrawing add(*dwg);
        KtDbEntity* entity = nullptr;
        EXPECT_EQ(CAD_EntAddPoly(&add, &poly, nullptr, nullptr, &entity), KT_STATUS_OK);
        auto* made = dynamic_cast<KtDbPoly*>(entity);
        // The bar edits the poly added last. A second AddPoly therefore turns controls that are
        // already attached to the new poly, without another Attach.
        editBar.entity = made;
        return made;
    }
    // The bar is set before Init, so the control already has its entity while it initialises. A
    // failed ASSERT here leaves only this helper; the test itself runs on.
    template <class C> void Attach(C& control)
    {
        control.SetBar(&editBar);
        ASSERT_TRUE(control.Init());
    }
    KtSegEditBar editBar;
};

TEST_F(KtCtlPolySegTest, ControlsAreMadeByTheirIds)
{
    for (int id = 3011; id <= 3018; ++id) {
        KtCtlCreator create = KtFindControlClass(id);
        ASSERT_NE(create, nullptr) << id;
        std::unique_ptr<KtCtl> control(create(id));
        ASSERT_NE(control, nullptr) << id;
        EXPECT_EQ(control->GetControlId(), id);
    }
}

TEST_F(KtCtlPolySegTest, BulgeWithinTheLimitsOnly)
{
    KtIni::SetNumber(kMaxBulge, 0, 100.0);
    KtDbPoly* poly = AddPoly();
    ASSERT_NE(poly, nullptr);
    poly->setCurrentSeg(1);
    KtCtl_PolySegBulge bulge;
    Attach(bulge);
    bulge.UpdateOnChange();
    EXPECT_EQ(bulge.GetField().values[0], 0.0);

    // The limit itself is accepted with either sign. Segment 1 runs from (10,0) to (10,10), and
    // its bulge is kept in the vertex it starts at, index 1.
    bulge.ApplyNumber(0, 100);
    EXPECT_EQ(poly->Vertices()[1].bulge, 100);
    EXPECT_EQ(poly->currentSeg(), 1) << "the segment stays current";
    bulge.ApplyNumber(0, -100);
    EXPECT_EQ(poly->Vertices()[1].bulge, -100);
    EXPECT_EQ(editBar.begins, 2);
    EXPECT_EQ(editBar.ends, 2);
    EXPECT_TRUE(m_out.boxes.empty());

    // The order matters: entry 2 is the NaN, whose message box is looked up by index below. NaN
    // compares false with every number, so a check written only as "greater than the limit" would
    // let it through.
    const double refused[] = {100.000001, -100.5, std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 1e300};
    for (double x : refused) {
        bulge.ApplyNumber(0, x);
        EXPECT_EQ(poly->Vertices()[1].bulge, -100) << x;
    }
    // The two transactions are those of 100 and -100; the six refused values add a message box
    // each and no transaction.
    EXPECT_EQ(editBar.begins, 2) << "nothing refused reaches the poly";
    ASSERT_EQ(m_out.boxes.size(), std::size(refused));
    EXPECT_NE(m_out.boxes[2].text.find("The bulge must be less than or equal to 100"), std::string::npos)
        << m_out.boxes[2].text;
    EXPECT_EQ(bulge.GetField().values[0], -100) << "the field shows the segment's bulge again";
}

TEST_F(KtCtlPolySegTest, WidthsAndHiddenMarkOfTheSegment)
{
    KtDbPoly* poly = AddPoly();
    ASSERT_NE(poly, nullptr);
    poly->setCurrentSeg(2);
    KtCtl_PolySegWidth width;
    Attach(width);
    // x carries the start width and y the end width. Vertex 2 holds them for the segment from
    // (10,10) to (0,10).
    width.ApplyXYZ(0, KtGePoint3d(0.5, 2, 0));
    EXPECT_EQ(poly->Vertices()[2].startWidth, 0.5);
    EXPECT_EQ(poly->Vertices()[2].endWidth, 2);
    EXPECT_EQ(poly->Vertices()[1].endWidth, 1) << "only the current segment";
    width.ApplyXYZ(0, KtGePoint3d(-1, 2, 0));
    // The start width 1 would be valid alone, yet 0.5 stays: a pair is taken or refused as a
    // whole.
    width.ApplyXYZ(0, KtGePoint3d(1, std::nan(""), 0));
    EXPECT_EQ(poly->Vertices()[2].startWidth, 0.5) << "negative and NaN widths are refused";
    EXPECT_EQ(editBar.begins, 1);
    width.UpdateOnChange();
    EXPECT_EQ(width.GetField().values[0], 0.5);
    EXPECT_EQ(width.GetField().values[1], 2);

    KtCtl_PolySegHide hide;
    Attach(hide);
    hide.ApplyState(1);
    EXPECT_TRUE(poly->Vertices()[2].isHidden());
    EXPECT_FALSE(poly->Vertices()[1].isHidden());
    hide.UpdateOnChange();
    EXPECT_EQ(hide.GetCheckState(), 1);
    hide.ApplyState(0);
    EXPECT_FALSE(poly->Vertices()[2].isHidden());
    // Three transactions in all: one for the accepted width pair, one for hiding and one for
    // showing again.
    EXPECT_EQ(editBar.begins, 3);
    EXPECT_EQ(editBar.ends, 3);

    // Without a current segment the controls do nothing.
    poly->setCurrentSeg(-1);
    width.ApplyXYZ(0, KtGePoint3d(3, 3, 0));
    hide.ApplyState(1);
    EXPECT_EQ(editBar.begins, 3);
}

TEST_F(KtCtlPolySegTest, TheStartVertexMoves)
{
    KtDbPoly* poly = AddPoly();
    ASSERT_NE(poly, nullptr);
    poly->setCurrentSeg(1);
    KtCtl_PolyVertex vertex;
    Attach(vertex);
    vertex.UpdateOnChange();
    EXPECT_EQ(vertex.GetField().values[0], 10);
    EXPECT_EQ(vertex.GetField().values[1], 0);
    // The control edits the point the current segment starts from, so with segment 1 current it is
    // vertex 1 that goes from (10,0) to (12,-3).
    vertex.ApplyXYZ(0, KtGePoint3d(12, -3, 0));
    EXPECT_EQ(poly->Points()[1].x, 12);
    EXPECT_EQ(poly->Points()[1].y, -3);
    EXPECT_EQ(editBar.begins, 1);
    vertex.ApplyXYZ(0, KtGePoint3d(std::nan(""), 0, 0));
    EXPECT_EQ(poly->Points()[1].x, 12);
    EXPECT_EQ(editBar.begins, 1);
}

// Makes the given indices the whole selection of the poly: marks left from before are cleared
// first, and an empty list deselects everything. The indices must lie within the poly's vertices.
void Select(KtDbPoly& poly, std::vector<int> which)
{
    KtPolyRecordRead r = ReadPolyRecord(poly);
    for (KtGeVertex& v : r.vertices)
        v.flags &= ~KtDbPoly::kVertexSelected;
    for (int i : which)
        r.vertices[static_cast<std::size_t>(i)].flags |= KtDbPoly::kVertexSelected;
    KtGePoly record;
    // GetPOLY fills in the poly's count and flags; the two pointers are then turned to the copies
    // in r, so SetPOLY writes back the same points with the changed selection marks. r has to live
    // until that call is done.
    poly.GetPOLY(record);
    record.m_points = r.points.data();
    record.m_vertices = r.vertices.data();
    record.m_flags |= KtGePoly::kHasVertexData;
    ASSERT_EQ(poly.SetPOLY(record), KT_STATUS_OK);
}

TEST_F(KtCtlPolySegTest, SelectedVerticesAlignAndShareACoordinate)
{
    // Three selected vertices of different X on a zigzag.
    KtDbPoly* poly = AddPoly(0, {{0, 0, 0}, {5, 3, 0}, {10, 6, 0}, {2, 9, 0}});
    ASSERT_NE(poly, nullptr);
    Select(*poly, {0, 1, 2});
    KtCtl_PolyVerticesSetX setX;
    Attach(setX);
    // The selected X values are 0, 5 and 10. With no common value the field stays blank instead of
    // showing one of them.
    setX.UpdateOnChange();
    EXPECT_TRUE(setX.GetString().empty()) << "the X values differ";
    setX.ApplyNumber(0, 4);
    for (int i : {0, 1, 2})
        EXPECT_EQ(poly->Points()[i].x, 4) << i;
    EXPECT_EQ(poly->Points()[3].x, 2) << "not selected";
    setX.UpdateOnChange();
    EXPECT_EQ(setX.GetField().values[0], 4);
    EXPECT_EQ(editBar.begins, 1);

    // Aligned to the largest Y of the selection: vertices 0 and 1 (y 0)
    // join vertex 2 (y 10).
    KtCtl_PolyVerticesAlign align;
    Attach(align);
    EXPECT_EQ(align.GetTableId(), 85);
    Select(*poly, {});
    KtDbPoly* other = AddPoly();
    Select(*other, {0, 2, 3});
    // Row 3 takes the largest Y among the selected vertices 0, 2 and 3, which have y 0, 10 and 10.
    // Only vertex 0 has to move, from (0,0) to (0,10); vertex 1 is left out and keeps y 0.
    align.ApplyRow(3);
    EXPECT_EQ(other->Points()[0].y, 10);
    EXPECT_EQ(other->Points()[1].y, 0) << "not selected";
    EXPECT_EQ(other->Points()[0].x, 0) << "x stays";
    EXPECT_EQ(editBar.begins, 2);

    // One selected vertex keeps its place.
    KtDbPoly* one = AddPoly();
    Select(*one, {2});
    align.ApplyRow(3);
    EXPECT_EQ(one->Points()[2].x, 10);
    EXPECT_EQ(one->Points()[2].y, 10);
    align.ApplyRow(5);
    EXPECT_EQ(editBar.begins, 3) << "rows of Z do not exist in a 2D program";

    KtCtl_PolyVerticesSetY setY;
    Attach(setY);
    Select(*one, {});
    // With nothing selected the field shows 0, unlike a selection of differing values, which
    // leaves it blank.
    setY.UpdateOnChange();
    EXPECT_EQ(setY.GetField().values[0], 0) << "no vertex selected";
}

} // namespace
