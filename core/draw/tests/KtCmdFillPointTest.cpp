// The boundary fill: a click inside lines that enclose an area adds that
// area as a poly of hidden edges in the current fill, one undo step; a
// click outside says so and adds nothing; gaps and masked entities bound
// nothing.
#include "core/draw/KtCmd_FillPoint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtDbLine.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtDC.h"
#include "core/tables/KtVar.h"
#include "geometry/poly/KtGePolyNodeArray.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

// Lines and rectangles are put in directly, the command is clicked once, and the result is found
// by its hidden edges and measured by its area.
class KtCmdFillPointTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        KtDrawTest::SetUp();
        // The hatch test expects this number back as the fill's pattern index.
        dwg->Variables().HatchStyle = 3;
        // A plan view showing all of the 120 by 96 rectangle.
        KtGeBox2d box(-10, -10, 190, 190);
        // 200 pixels show 200 units, so a pixel is one world unit, which the ring test counts on.
        // A failed ASSERT here keeps the test body from running.
        ASSERT_NE(view->SetView2d(CRect(0, 0, 200, 200), box, nullptr), 0);
    }
    // The boundaries go in with kAddNoUndo, so that the undo steps the tests count come from the
    // command.
    void AddLine(double x1, double y1, double x2, double y2)
    {
        (new KtDbLine(KtGePoint3d(x1, y1, 0), KtGePoint3d(x2, y2, 0)))
            ->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    }
    // The rectangle 0..120 by 0..96 as a closed poly; hidden marks the
    // segment from that vertex hidden.
    KtDbPoly* AddRectangle(int hidden = -1)
    {
        // Vertex i owns the segment to vertex i + 1, so hidden = 1 opens the right side, from
        // (120,0) to (120,96).
        std::vector<KtGePoint3d> p = {{0, 0, 0}, {120, 0, 0}, {120, 96, 0}, {0, 96, 0}};
        std::vector<KtGeVertex> v(4);
        if (hidden >= 0)
            v[size_t(hidden)].flags = KtGeVertex::kHidden;
        KtGePoly record;
        record.m_flags = KtGePoly::kClosed | KtGePoly::kHasVertexData;
        record.m_count = 4;
        record.m_points = p.data();
        record.m_vertices = v.data();
        auto* poly = new KtDbPoly;
        EXPECT_EQ(poly->SetPOLY(record), KT_STATUS_OK);
        poly->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        return poly;
    }
    // A fill is told from the test's own rectangle by its first vertex being hidden. A rectangle
    // made with hidden = 0 would therefore be counted as a fill; the tests hide vertex 1.
    std::vector<KtDbPoly*> Fills() const
    {
        std::vector<KtDbPoly*> out;
        for (KtDbEntity* e : Entities())
            if (auto* poly = dynamic_cast<KtDbPoly*>(e); poly && poly->Vertices() && poly->Vertices()[0].isHidden())
                out.push_back(poly);
        return out;
    }
    // The shoelace sum, with the last vertex joined to the first. The absolute value makes the
    // direction of travel irrelevant. Edges count as straight, and no vertices give 0.
    static double Area(const KtDbPoly& poly)
    {
        double a = 0;
        const KtGePoint3d* p = poly.Points();
        const unsigned n = poly.VertexCount();
        for (unsigned i = 0; i < n; ++i)
            a += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
        return std::fabs(a) / 2;
    }
};

TEST_F(KtCmdFillPointTest, TheFactoryMakesTheCommand)
{
    KtCmdCreator create = KtFindCommandClass("KtCmd_FillPoint");
    ASSERT_NE(create, nullptr);
    std::unique_ptr<KtCmd> made(create());
    EXPECT_NE(dynamic_cast<KtCmd_FillPoint*>(made.get()), nullptr);
}

// The line at x = 48 cuts the rectangle into parts 48 and 72 wide. A click at x = 24 must take the
// left one, 48 * 96 = 4608, and not the whole 11520.
TEST_F(KtCmdFillPointTest, ASolidFillTakesThePartAroundTheClick)
{
    AddRectangle();
    AddLine(48, 0, 48, 96);
    auto cmd = Begin<KtCmd_FillPoint>(kCmdSolidFill);
    EXPECT_EQ(cmd->FillMethod(), 1);
    // Cleared after the command has begun, so that the one step counted below is the click's.
    dwg->UndoClear();
    LeftClick(*cmd, 24, 48);
    const std::vector<KtDbPoly*> fills = Fills();
    ASSERT_EQ(fills.size(), 1u);
    const KtDbPoly& fill = *fills[0];
    EXPECT_TRUE(fill.IsClosed());
    EXPECT_NEAR(Area(fill), 48 * 96, 1e-6);
    for (unsigned i = 0; i < fill.VertexCount(); ++i) {
        EXPECT_TRUE(fill.Vertices()[i].isHidden()) << i;
        // The area gives the size of the part; this shows that it is the part on the click's side
        // of the line.
        EXPECT_LE(fill.Points()[i].x, 48 + 1e-9) << i;
    }
    std::int32_t method = 0, index = 0;
    fill.Pattern(method, index);
    EXPECT_EQ(method, 1);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    EXPECT_EQ(dwg->Undo(true), 1);
    EXPECT_TRUE(Fills().empty()) << "one undo takes the fill away";
}

// The click at x = 90 lies right of the line, so the part is 120 - 48 = 72 wide. The index 3 is
// the HatchStyle from SetUp, which shows that the drawing's variable reaches the fill.
TEST_F(KtCmdFillPointTest, AHatchFillTakesTheOtherPartInTheHatch)
{
    AddRectangle();
    AddLine(48, 0, 48, 96);
    auto cmd = Begin<KtCmd_FillPoint>(kCmdHatchFill);
    EXPECT_EQ(cmd->FillMethod(), 2);
    LeftClick(*cmd, 90, 48);
    const std::vector<KtDbPoly*> fills = Fills();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_NEAR(Area(*fills[0]), 72 * 96, 1e-6);
    std::int32_t method = 0, index = 0;
    fills[0]->Pattern(method, index);
    EXPECT_EQ(method, 2);
    EXPECT_EQ(index, 3) << "the drawing's hatch";
}

TEST_F(KtCmdFillPointTest, AClickOutsideOrThroughAGapAddsNothing)
{
    AddRectangle(1); // the right side hidden: the area is open there
    auto cmd = Begin<KtCmd_FillPoint>(kCmdSolidFill);
    // Counts the rectangle, which is in the drawing already, so equality means that neither click
    // added an entity.
    const size_t before = Entities().size();
    dwg->UndoClear();
    // This point is inside the rectangle, but the hidden side doesn't close the area. The next
    // click is outside both the rectangle and the view.
    LeftClick(*cmd, 60, 48);
    LeftClick(*cmd, 300, 300);
    EXPECT_EQ(Entities().size(), before);
    EXPECT_EQ(dwg->UndoIsValid(), 0) << "no fill, no step";
    EXPECT_FALSE(Ui().boxes.empty()) << "the click outside is answered";
}

TEST_F(KtCmdFillPointTest, WhatTheViewDoesNotShowBoundsNothing)
{
    // The dividing line lies wholly left of the view: the whole rectangle
    // part the view shows is the area.
    KtGeBox2d box(50, -10, 250, 190);
    // The view now begins at x = 50, so the line at x = 30 is out of sight. If it still bounded
    // the fill, the area would be 90 * 96 = 8640. The rectangle, partly in view, counts whole,
    // including its strip left of x = 50.
    ASSERT_NE(view->SetView2d(CRect(0, 0, 200, 200), box, nullptr), 0);
    AddRectangle();
    AddLine(30, 0, 30, 96);
    auto cmd = Begin<KtCmd_FillPoint>(kCmdSolidFill);
    LeftClick(*cmd, 90, 48);
    const std::vector<KtDbPoly*> fills = Fills();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_NEAR(Area(*fills[0]), 120 * 96, 1e-6);
}

TEST_F(KtCmdFillPointTest, OnlyTheHatchFillShowsTheAngleAndScale)
{
    auto solid = Begin<KtCmd_FillPoint>(kCmdSolidFill);
    // back() on an empty vector is undefined, so the test has to stop here if no set was chosen.
    ASSERT_FALSE(bar.sets.empty());
    EXPECT_EQ(bar.sets.back(), kCmdSolidFill);
    EXPECT_TRUE(bar.controls.empty());
    solid->End(0, 0);
    auto hatch = Begin<KtCmd_FillPoint>(kCmdHatchFill);
    EXPECT_EQ(bar.sets.back(), kCmdHatchFill);
    EXPECT_EQ(bar.controls, (std::vector<int>{3539, 3541}));
}

// Keeps the length of each line in drawing order, but the flags of the last line only. Lengths are
// taken in the plane, without z.
class RingDC : public KtDC {
public:
    void DrawLine(const KtGePoint3d& a, const KtGePoint3d& b, unsigned flags) override
    {
        lengths.push_back(std::hypot(b.x - a.x, b.y - a.y));
        lineFlags = flags;
    }
    std::vector<double> lengths;
    unsigned lineFlags = 0;
};

TEST_F(KtCmdFillPointTest, ThePointerCarriesARingSixtyPixelsAcross)
{
    auto cmd = Begin<KtCmd_FillPoint>(kCmdHatchFill);
    RingDC dc;
    dc.SetView(view.get());
    // Until the pointer has moved there is no place for the ring, so nothing is drawn and 0 comes
    // back.
    EXPECT_EQ(cmd->DrawRubberbandUser(&dc, 0, nullptr), 0) << "no pointer yet";
    MoveTo(*cmd, 50, 50);
    ASSERT_EQ(cmd->DrawRubberbandUser(&dc, 0, nullptr), 1);
    // One world unit a pixel: four sides of 60 and four of 20, exclusive-or.
    ASSERT_EQ(dc.lengths.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(dc.lengths[i], i < 4 ? 60 : 20, 1e-9) << i;
    EXPECT_EQ(dc.lineFlags, 0x80u);
}

// The command puts its own method, 2 for the hatch, in the drawing's variable while it runs. The 6
// set beforehand must return at End, or later entities would take the fill's method.
TEST_F(KtCmdFillPointTest, TheMethodComesBackAtTheEnd)
{
    dwg->Variables().PatternMethod = 6;
    auto cmd = Begin<KtCmd_FillPoint>(kCmdHatchFill);
    EXPECT_EQ(dwg->Variables().PatternMethod, 2);
    cmd->End(0, 0);
    EXPECT_EQ(dwg->Variables().PatternMethod, 6);
}

// A line with an end that is no number, one whose squared length overflows and one of no length
// must not produce a fill or stop the command. The last click has a coordinate that is no number
// itself.
TEST_F(KtCmdFillPointTest, UnsoundGeometryFillsNothing)
{
    AddLine(0, 0, std::nan(""), 5);
    AddLine(1e300, 0, -1e300, 0);
    AddLine(3, 3, 3, 3);
    auto cmd = Begin<KtCmd_FillPoint>(kCmdSolidFill);
    const size_t before = Entities().size();
    LeftClick(*cmd, 1, 1);
    EXPECT_EQ(Entities().size(), before);
    KtEvent nan = Click(std::nan(""), 1);
    cmd->LBUp(&nan);
    EXPECT_EQ(Entities().size(), before);
}

} // namespace
