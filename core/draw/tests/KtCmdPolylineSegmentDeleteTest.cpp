// Deleting one segment of a polyline by a click: the segment goes as one
// undo step, a two-vertex polyline goes whole, a click on nothing changes
// nothing. The view shows world 0..100 on 100 x 100 pixels, y up.
#include "core/draw/KtCmd_PolylineSegmentDelete.h"

#include <cmath>

#include "core/app/KtCmdRegistry.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/primitives/KtGeBox.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// Each test adds one polyline from literal points, starts the command, sends it left-button
// releases and then reads back the polylines that remain and the undo count. AddPoly empties the
// undo list once the polyline is in, so a later count comes from the command alone. SetUp maps one
// pixel to one world unit, which makes the pick radius of 4 pixels 4 units as well.
class KtCmdPolylineSegmentDeleteTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        KtDrawTest::SetUp();
        KtGeBox2d box(0, 0, 100, 100);
        ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0);
        KtIni::SetIndex(kPickRadius, 4);
    }
    void Click(KtCmd& cmd, double x, double y)
    {
        KtEvent event(view.get(), kEvtWorldPoint);
        // Pixel rows grow downwards and world y upwards, hence 100 - y: world (30, 80) is pixel
        // (30, 20). The world point set next names the same place.
        event.SetMouse(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(100 - y)), 0);
        event.SetWorldPoint(KtGePoint3d(x, y, 0));
        cmd.LBUp(&event);
    }
    void AddPoly(std::vector<KtGePoint3d> points)
    {
        KtDwgAddDrawing add(*dwg);
        dwg->UndoOpen("Poly");
        KtGePoly poly;
        // The record borrows the vector's buffer; the by-value parameter keeps it alive until the
        // add call has returned.
        poly.m_points = points.data();
        poly.m_count = static_cast<uint32_t>(points.size());
        KtDbEntity* out = nullptr;
        EXPECT_EQ(CAD_EntAddPoly(&add, &poly, nullptr, nullptr, &out), KT_STATUS_OK);
        dwg->UndoClear();
    }
    std::vector<KtDbPoly*> Polys() const
    {
        std::vector<KtDbPoly*> out;
        for (KtDbEntity* e : Entities())
            if (auto* p = dynamic_cast<KtDbPoly*>(e))
                out.push_back(p);
        return out;
    }
};

TEST_F(KtCmdPolylineSegmentDeleteTest, TheClickedFirstSegmentGoesAsOneUndoStep)
{
    ASSERT_NE(KtFindCommandClass("KtCmd_PolylineSegmentDelete"), nullptr);
    AddPoly({{10, 50, 0}, {50, 50, 0}, {50, 90, 0}});
    auto cmd = Begin<KtCmd_PolylineSegmentDelete>(kCmdPolylineSegmentDelete);
    // (30, 50) is the middle of the first segment and 20 units from the second, so only the first
    // is within the pick radius.
    Click(*cmd, 30, 50);
    std::vector<KtDbPoly*> polys = Polys();
    ASSERT_EQ(polys.size(), 1u);
    ASSERT_EQ(polys[0]->VertexCount(), 2u);
    EXPECT_EQ(polys[0]->Points()[0], KtGePoint3d(50, 50, 0));
    EXPECT_EQ(polys[0]->Points()[1], KtGePoint3d(50, 90, 0));
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    ASSERT_EQ(dwg->Undo(true), 1);
    // Fetched again because the vector is a snapshot taken before the undo.
    polys = Polys();
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0]->VertexCount(), 3u);
}

TEST_F(KtCmdPolylineSegmentDeleteTest, ATwoVertexPolylineGoesWholeAndNothingUnderTheClickChangesNothing)
{
    AddPoly({{10, 50, 0}, {90, 50, 0}});
    auto cmd = Begin<KtCmd_PolylineSegmentDelete>(kCmdPolylineSegmentDelete);
    // 30 units above the polyline, far outside the pick radius.
    Click(*cmd, 50, 80);
    EXPECT_EQ(Polys().size(), 1u);
    EXPECT_EQ(dwg->UndoIsValid(), 0);
    Click(*cmd, 50, 50);
    EXPECT_TRUE(Polys().empty());
    EXPECT_EQ(dwg->UndoIsValid(), 1);
}

} // namespace
