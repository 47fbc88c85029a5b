// The poly edit-bar controls and the poly types: the drawing variables they
// set, the refused bulge, the running command's polyline and an existing
// poly's type.
#include "core/draw/KtCtl_Poly.h"

#include <memory>

#include "core/app/KtCtlRegistry.h"
#include "core/draw/KtCmd_Poly.h"
#include "core/draw/KtPolyControls.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// The host of these tests also answers the active command.
class KtCtlTestHost : public KtCmdTestHost {
public:
    KtCmd* ActiveCommand() override { return active; }
    // Null stands for no running command; a test that needs one points this at its own command,
    // which must outlive the use.
    KtCmd* active = nullptr;
};

class KtTypedPolyCmd : public KtCmd_RubberbandPoly {
public:
    void Start() override
    {
        // The rubberband kind is chosen before the base Start runs, so the polyline is begun with
        // it already in place.
        SetRubberband(kRbPoly, kRbMovingPoint);
        KtCmd_RubberbandPoly::Start();
    }
};

class KtCtlPolyTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        KtDrawTest::SetUp();
        ctlHost.activeView = view.get();
        ctlHost.drawing = dwg.get();
        // KtSetCmdHost returns the host it replaces. It is kept so that TearDown can put it back.
        m_before = KtSetCmdHost(&ctlHost);
    }
    void TearDown() override
    {
        // The earlier host returns before the base teardown and before ctlHost is destroyed with
        // the fixture, so the global host never points at a dead object.
        KtSetCmdHost(m_before);
        KtDrawTest::TearDown();
    }
    // Adds a poly without vertex data to the drawing. The points come by value because the record
    // holds a plain pointer to them, which has to stay valid until CAD_EntAddPoly returns.
    KtDbPoly* AddPoly(std::vector<KtGePoint3d> points, uint32_t flags = 0)
    {
        KtGePoly poly;
        poly.m_points = points.data();
        poly.m_count = static_cast<uint32_t>(points.size());
        poly.m_flags = flags;
        KtDwgAddDrawing add(*dwg);
        KtDbEntity* entity = nullptr;
        EXPECT_EQ(CAD_EntAddPoly(&add, &poly, nullptr, nullptr, &entity), KT_STATUS_OK);
        return dynamic_cast<KtDbPoly*>(entity);
    }
    KtCtlTestHost ctlHost;

private:
    KtCmdHost* m_before = nullptr;
};

TEST_F(KtCtlPolyTest, ControlsAreMadeByTheirIds)
{
    for (int id : {2386, 2394, 2393, 2854, 2385}) {
        KtCtlCreator create = KtFindControlClass(id);
        ASSERT_NE(create, nullptr) << id;
        std::unique_ptr<KtCtl> control(create(id));
        ASSERT_NE(control, nullptr) << id;
        EXPECT_EQ(control->GetControlId(), id);
    }
}

TEST_F(KtCtlPolyTest, WidthsAndBulgeSetTheDrawingsDefaults)
{
    KtCtl_PolyWidth width;
    ASSERT_TRUE(width.Init());
    // No bar is set on the controls of this test, so they write the drawing's defaults and not a
    // poly. The sign of a width is dropped: -2.5 is stored as 2.5, for the start and the end
    // alike.
    width.ApplyNumber(0, -2.5);
    EXPECT_DOUBLE_EQ(dwg->SegmentStartWidth(), 2.5);
    EXPECT_DOUBLE_EQ(dwg->SegmentEndWidth(), 2.5);

    KtCtl_SegWidth seg;
    ASSERT_TRUE(seg.Init());
    // x is the start width and y the end width. The constrain variable follows from the pair: 1
    // and 3 differ and clear it, 2 and 2 are equal and set it.
    seg.ApplyXYZ(0, KtGePoint3d(1, 3, 0));
    EXPECT_DOUBLE_EQ(dwg->SegmentStartWidth(), 1);
    EXPECT_DOUBLE_EQ(dwg->SegmentEndWidth(), 3);
    EXPECT_EQ(dwg->ConstrainSegWidth(), 0);
    seg.ApplyXYZ(0, KtGePoint3d(2, 2, 0));
    EXPECT_EQ(dwg->ConstrainSegWidth(), 1);
    // SetConstrained writes the variable directly, even while the two widths are still equal at 2.
    seg.SetConstrained(false);
    EXPECT_EQ(dwg->ConstrainSegWidth(), 0);
    seg.SetConstrained(true);
    EXPECT_EQ(dwg->ConstrainSegWidth(), 1);

    KtIni::SetNumber(kMaxBulge, 0, 100.0);
    KtCtl_SegBulge bulge;
    ASSERT_TRUE(bulge.Init());
    bulge.ApplyNumber(0, 100);
    EXPECT_DOUBLE_EQ(dwg->SegmentBulge(), 100);
    bulge.ApplyNumber(0, -100);
    EXPECT_DOUBLE_EQ(dwg->SegmentBulge(), -100);
    EXPECT_TRUE(m_out.boxes.empty());
    // Just past the limit the value is refused, not cut down to 100: the variable keeps the last
    // accepted -100 and a single message box appears.
    bulge.ApplyNumber(0, 100.5);
    EXPECT_DOUBLE_EQ(dwg->SegmentBulge(), -100);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_NE(m_out.boxes[0].text.find("The bulge must be less than or equal to 100"), std::string::npos)
        << m_out.boxes[0].text;
}

TEST_F(KtCtlPolyTest, OpenTypeListSetsTheRunningPolylinesType)
{
    auto cmd = Begin<KtTypedPolyCmd>(kCmdPolylineSingle);
    // The controls ask the host for the running command, so it must be set here before a row is
    // applied.
    ctlHost.active = cmd.get();
    KtCtl_PolyTypeOpen list;
    ASSERT_TRUE(list.Init());
    EXPECT_EQ(list.GetTableId(), 122);
    // A row does two things: it stores the row number in the drawing's variable and changes the
    // type bits of the polyline being drawn. The mask 0x19 picks out the bits 0x1, 0x8 and 0x10.
    list.ApplyRow(3);
    EXPECT_EQ(dwg->PolyTypeOpen(), 3);
    EXPECT_EQ(cmd->GetPoly().m_flags & 0x19u, 0x8u); // spline
    KtCtl_PolyTypeOpenClose both;
    ASSERT_TRUE(both.Init());
    both.ApplyRow(8);
    EXPECT_EQ(dwg->PolyTypeOpenClose(), 8);
    // The spline bit 0x8 set by the earlier row is gone and 0x11 is there instead: a new type
    // replaces the old one and is not added to it.
    EXPECT_EQ(cmd->GetPoly().m_flags & 0x19u, 0x11u); // closed fitted
    both.ApplyRow(1);
    EXPECT_EQ(cmd->GetPoly().m_flags & 0x19u, 0u);
    // A command that does not draw with the current type keeps its polyline.
    auto other = Begin<KtTypedPolyCmd>(kCmdPolygonRectangle);
    // The host has to name the new command too; otherwise the row would go to the first one and
    // the check below would prove nothing.
    ctlHost.active = other.get();
    both.ApplyRow(2);
    EXPECT_EQ(other->GetPoly().m_flags & 0x19u, 0u);
}

TEST_F(KtCtlPolyTest, AnExistingPolysTypeChangesOrIsRefused)
{
    KtDbPoly* open = AddPoly({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}});
    ASSERT_NE(open, nullptr);
    // Four points are enough for type 2, and the change adds no closing vertex: the count stays 4.
    SetPolyType(view.get(), 2, open, false);
    EXPECT_EQ(KtDbPoly::PolyFlagToType(open->PolyFlags()), 2);
    EXPECT_EQ(open->VertexCount(), 4u);

    KtDbPoly* line = AddPoly({{0, 0, 0}, {4, 0, 0}});
    ASSERT_NE(line, nullptr);
    // Two points are too few for type 2 and for type 5. Each attempt leaves the poly at type 1 and
    // shows its own message, one for a polygon and one for a curve.
    SetPolyType(view.get(), 2, line, false);
    EXPECT_EQ(KtDbPoly::PolyFlagToType(line->PolyFlags()), 1);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Not enough points to create polygon");
    EXPECT_EQ(bar.notices, 1);
    SetPolyType(view.get(), 5, line, false);
    EXPECT_EQ(KtDbPoly::PolyFlagToType(line->PolyFlags()), 1);
    ASSERT_EQ(m_out.boxes.size(), 2u);
    EXPECT_EQ(m_out.boxes[1].text, "Not enough points to create curve");

    // Three points are accepted for type 5, so the least count for a curve lies right above the
    // two refused before.
    KtDbPoly* three = AddPoly({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}});
    SetPolyType(view.get(), 5, three, false);
    EXPECT_EQ(KtDbPoly::PolyFlagToType(three->PolyFlags()), 5);
}

TEST_F(KtCtlPolyTest, APolyLongerThanTheWorkBuffersChangesTypeWhole)
{
    // The work buffers are made smaller than the poly, 8 against 20 vertices, so a change that
    // went through them alone would lose the tail.
    SetMaxVertices(8);
    std::vector<KtGePoint3d> points;
    // x rises by 1 and y alternates between 0 and 3, so no two points are the same and a dropped,
    // repeated or misplaced vertex shows in the comparison.
    for (int i = 0; i < 20; ++i)
        points.emplace_back(i, (i % 2) * 3, 0);
    KtDbPoly* poly = AddPoly(points);
    ASSERT_NE(poly, nullptr);
    SetPolyType(view.get(), 2, poly, false);
    EXPECT_EQ(KtDbPoly::PolyFlagToType(poly->PolyFlags()), 2);
    ASSERT_EQ(poly->VertexCount(), 20u);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(poly->Points()[i], points[i]) << i;
    SetPolyType(view.get(), 6, poly, false);
    EXPECT_EQ(KtDbPoly::PolyFlagToType(poly->PolyFlags()), 6);
    EXPECT_EQ(poly->VertexCount(), 20u);
}

// With this bar set, a control edits the bar's entity instead of the drawing's defaults. The
// counters show that a change is wrapped in exactly one begin and one end.
class KtFakeEditBar : public KtControlBarFace {
public:
    KtDbEntity* GetEntity() const override { return entity; }
    void BeginTransaction(KtDbEntity*, KtDbDrawing*) override { ++begins; }
    void EndTransaction(KtDbEntity*, KtDbDrawing*) override { ++ends; }
    KtDbEntity* entity = nullptr;
    int begins = 0;
    int ends = 0;
};

TEST_F(KtCtlPolyTest, WidthOfTheEditedPolyChangesInOneTransaction)
{
    KtDbPoly* poly = AddPoly({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}});
    ASSERT_NE(poly, nullptr);
    KtFakeEditBar editBar;
    editBar.entity = poly;
    KtCtl_PolyWidth width;
    width.SetBar(&editBar);
    ASSERT_TRUE(width.Init());
    width.ApplyNumber(0, 1.5);
    EXPECT_EQ(editBar.begins, 1);
    EXPECT_EQ(editBar.ends, 1);
    // The poly was added without vertex data, yet after the edit its three vertices read back with
    // the width 1.5.
    const KtPolyRecordRead record = ReadPolyRecord(*poly);
    ASSERT_TRUE(record.read);
    ASSERT_EQ(record.count, 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(record.vertices[i].endWidth, 1.5) << i;
    width.UpdateOnChange();
    EXPECT_DOUBLE_EQ(width.GetField().values[0], 1.5);
}

// The width field reads and sets a poly with more vertices than the work
// buffers hold, every vertex of it.
TEST_F(KtCtlPolyTest, WidthOfAPolyLongerThanTheWorkBuffers)
{
    SetMaxVertices(8);
    // 50 vertices more than the buffers hold, 58 in all.
    constexpr uint32_t kCount = 8 + 50;
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
    for (uint32_t i = 0; i < kCount; ++i) {
        points.emplace_back(i, (i % 2) * 3, 0);
        vertices.emplace_back(0.5);
    }
    KtGePoly record;
    record.m_points = points.data();
    record.m_vertices = vertices.data();
    record.m_count = kCount;
    record.m_flags = KtGePoly::kHasVertexData;
    KtDwgAddDrawing add(*dwg);
    KtDbEntity* entity = nullptr;
    ASSERT_EQ(CAD_EntAddPoly(&add, &record, nullptr, nullptr, &entity), KT_STATUS_OK);
    auto* poly = dynamic_cast<KtDbPoly*>(entity);
    ASSERT_NE(poly, nullptr);
    // The poly must really carry vertex data; without it the 0.5 expected below would not come
    // from the vertices.
    ASSERT_TRUE(poly->HasVertexData());
    KtFakeEditBar editBar;
    editBar.entity = poly;
    KtCtl_PolyWidth width;
    width.SetBar(&editBar);
    ASSERT_TRUE(width.Init());
    width.UpdateOnChange();
    EXPECT_DOUBLE_EQ(width.GetField().values[0], 0.5);

    width.ApplyNumber(0, 1.5);
    const KtPolyRecordRead back = ReadPolyRecord(*poly);
    ASSERT_TRUE(back.read);
    ASSERT_EQ(back.count, kCount);
    for (uint32_t i = 0; i < kCount; ++i) {
        // The points are compared along with the widths, since a width change has to leave the
        // shape alone beyond the eighth vertex as well.
        EXPECT_EQ(back.points[i], points[i]) << i;
        EXPECT_DOUBLE_EQ(back.vertices[i].startWidth, 1.5) << i;
        EXPECT_DOUBLE_EQ(back.vertices[i].endWidth, 1.5) << i;
    }
    width.UpdateOnChange();
    EXPECT_DOUBLE_EQ(width.GetField().values[0], 1.5);
}

} // namespace
