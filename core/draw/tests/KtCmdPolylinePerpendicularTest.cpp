// The perpendicular segment as picks and clicks give it: from a line and
// from a circle, its centre case, the tangent ending, a pick taken away and
// one undo step per segment. The view shows world 0..100 on 100 x 100
// pixels, y up, pick radius 4 pixels.
#include "core/draw/KtCmd_PolylinePerpendicular.h"

#include <cmath>
#include <limits>

#include "core/app/KtCmdRegistry.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/geomops/CAD_Geo.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/primitives/KtGeBox.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

class KtCmdPolylinePerpendicularTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        KtDrawTest::SetUp();
        UsePixelView();
        dwg->SetSnapInputMethod(0);
        dwg->SetSnapMode(0);
    }
    void Click(KtCmd& cmd, double x, double y)
    {
        KtEvent e = At(x, y);
        cmd.LBUp(&e);
    }
    void Hover(KtCmd& cmd, double x, double y)
    {
        KtEvent e = At(x, y);
        cmd.Move(&e);
    }
    void AddLine(const KtGePoint3d& a, const KtGePoint3d& b)
    {
        KtDwgAddDrawing add(*dwg);
        dwg->UndoOpen("Line");
        AcGeLineSeg3d seg(a, b);
        KtDbEntity* out = nullptr;
        EXPECT_EQ(CAD_EntAddLine(&add, &seg, nullptr, nullptr, &out), KT_STATUS_OK);
    }
    void AddCircle(double x, double y, double r)
    {
        KtDwgAddDrawing add(*dwg);
        dwg->UndoOpen("Circle");
        KtGeCircArc2d circle(KtGePoint2d(x, y), r);
        KtDbEntity* out = nullptr;
        EXPECT_EQ(CAD_EntAddCircle(&add, &circle, nullptr, nullptr, &out), KT_STATUS_OK);
    }
    std::vector<KtDbPoly*> Polys() const
    {
        std::vector<KtDbPoly*> out;
        for (KtDbEntity* e : Entities())
            if (auto* p = dynamic_cast<KtDbPoly*>(e))
                out.push_back(p);
        return out;
    }
    static void ExpectPoint(const KtGePoint3d& p, double x, double y)
    {
        EXPECT_NEAR(p.x, x, 1e-9);
        EXPECT_NEAR(p.y, y, 1e-9);
    }
};

TEST_F(KtCmdPolylinePerpendicularTest, SegmentCases)
{
    const AcGeLineSeg3d line(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const KtGeCircArc2d circle(KtGePoint2d(0, 0), 2);
    AcGeLineSeg3d out;
    // A horizontal line and a point 5 above it: a vertical segment of 5.
    ASSERT_EQ(MakePerpendicularSegment(view.get(), &line, 1, {3, 0, 0}, {4, 5, 0}, &out, nullptr), KT_STATUS_OK);
    ExpectPoint(out.startPoint(), 4, 0);
    ExpectPoint(out.endPoint(), 4, 5);
    // A point on the line: no segment.
    EXPECT_EQ(MakePerpendicularSegment(view.get(), &line, 1, {3, 0, 0}, {4, 0, 0}, &out, nullptr), 0x9820u);
    // A circle: from its point towards the second point, even when the
    // pick lies on the far side.
    ASSERT_EQ(MakePerpendicularSegment(view.get(), &circle, 3, {-2, 0, 0}, {5, 0, 0}, &out, nullptr), KT_STATUS_OK);
    ExpectPoint(out.startPoint(), 2, 0);
    ExpectPoint(out.endPoint(), 5, 0);
    // The second point at the centre: from the centre to the first point.
    ASSERT_EQ(MakePerpendicularSegment(view.get(), &circle, 3, {0, 2, 0}, {0, 0, 0}, &out, nullptr), KT_STATUS_OK);
    ExpectPoint(out.startPoint(), 0, 0);
    ExpectPoint(out.endPoint(), 0, 2);
    // Another kind: the message of an invalid entity type.
    EXPECT_EQ(MakePerpendicularSegment(view.get(), &line, 7, {0, 0, 0}, {1, 1, 0}, &out, nullptr),
        KtStatusMake(kIdsSelectedEntityTypeIsInvalidForThis, kMsgWarning));
    EXPECT_NE(MakePerpendicularSegment(view.get(), &line, 1, {0, 0, 0},
                  {std::numeric_limits<double>::quiet_NaN(), 1, 0}, &out, nullptr),
        KT_STATUS_OK);
}

TEST_F(KtCmdPolylinePerpendicularTest, FromALineToAPointAsOneUndoStep)
{
    ASSERT_NE(KtFindCommandClass("KtCmd_PolylinePerpendicular"), nullptr);
    AddLine(KtGePoint3d(0, 50, 0), KtGePoint3d(100, 50, 0));
    dwg->UndoClear();
    auto cmd = Begin<KtCmd_PolylinePerpendicular>(kCmdPolylinePerpendicular);
    EXPECT_EQ(bar.controls, (std::vector<int>{3690, 2345, 2394, 2374}));
    EXPECT_EQ(cmd->GetPrompt(), kIdsSelectLineArcOrCircle);
    Click(*cmd, 30, 50);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(cmd->Kind(), 1);
    Hover(*cmd, 60, 55);
    Click(*cmd, 60, 55);
    const std::vector<KtDbPoly*> polys = Polys();
    ASSERT_EQ(polys.size(), 1u);
    ASSERT_EQ(polys[0]->VertexCount(), 2u);
    ExpectPoint(polys[0]->Points()[0], 60, 50);
    ExpectPoint(polys[0]->Points()[1], 60, 55);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_TRUE(Polys().empty());
}

TEST_F(KtCmdPolylinePerpendicularTest, WithTheTangentSnapTheSegmentEndsTangentToTheCircle)
{
    AddLine(KtGePoint3d(0, 10, 0), KtGePoint3d(100, 10, 0));
    AddCircle(50, 50, 10);
    dwg->UndoClear();
    dwg->SetSnapMode(0x100);
    auto cmd = Begin<KtCmd_PolylinePerpendicular>(kCmdPolylinePerpendicular);
    Click(*cmd, 30, 10);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    // The pick hands snapping back to the user's word: here the tangent.
    dwg->SetSnapMode(0x100);
    // The pointer on the circle's right: the tangent point (60, 50).
    Hover(*cmd, 59.5, 53);
    Click(*cmd, 59.5, 53);
    const std::vector<KtDbPoly*> polys = Polys();
    ASSERT_EQ(polys.size(), 1u);
    ExpectPoint(polys[0]->Points()[0], 60, 10);
    ExpectPoint(polys[0]->Points()[1], 60, 50);
}

TEST_F(KtCmdPolylinePerpendicularTest, APickOfNothingOrAPickTakenAwayAddsNothing)
{
    AddLine(KtGePoint3d(0, 50, 0), KtGePoint3d(100, 50, 0));
    auto cmd = Begin<KtCmd_PolylinePerpendicular>(kCmdPolylinePerpendicular);
    Click(*cmd, 30, 80);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(Beeps(), 1u);
    Click(*cmd, 30, 50);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    ASSERT_EQ(dwg->Undo(true), 1); // the line goes
    Hover(*cmd, 60, 70);
    Click(*cmd, 60, 70);
    EXPECT_TRUE(Entities().empty());
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
}

} // namespace

namespace {

TEST_F(KtCmdPolylinePerpendicularTest, FromACircleWithTheTangentSnapTheSegmentRunsAlongTheTangentFromItsCentre)
{
    AddCircle(20, 50, 5);
    AddCircle(70, 50, 10);
    dwg->UndoClear();
    auto cmd = Begin<KtCmd_PolylinePerpendicular>(kCmdPolylinePerpendicular);
    Click(*cmd, 25, 50);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(cmd->Kind(), 3);
    dwg->SetSnapMode(0x100);
    // The pointer on the upper half of the second circle: the upper
    // tangent from (20, 50), touching at angle acos(10 / 50) from the
    // direction back to the first centre.
    Hover(*cmd, 68, 59.8);
    Click(*cmd, 68, 59.8);
    const std::vector<KtDbPoly*> polys = Polys();
    ASSERT_EQ(polys.size(), 1u);
    const double beta = std::acos(10.0 / 50.0);
    const KtGePoint3d t(70 + 10 * std::cos(M_PI - beta), 50 + 10 * std::sin(M_PI - beta), 0);
    ExpectPoint(polys[0]->Points()[1], t.x, t.y);
    // The start: on the first circle, on the line from its centre to t.
    const double len = std::hypot(t.x - 20, t.y - 50);
    ExpectPoint(polys[0]->Points()[0], 20 + 5 * (t.x - 20) / len, 50 + 5 * (t.y - 50) / len);
    // Tangent indeed: the radius at t is at right angles to the segment.
    const double dot = (t.x - 70) * (t.x - 20) + (t.y - 50) * (t.y - 50);
    EXPECT_NEAR(dot, 0.0, 1e-9);
}

} // namespace
