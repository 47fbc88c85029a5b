// Paver from picked edges: the points of an edge (arcs as 32 steps), the
// chaining of two to four edges by their nearest ends, and the paver the
// command builds from edges in a planner drawing: its layer and catalogue
// link, the edging bands of "All Sides", the deletion of the user's picked
// entities, all in one undo step.
#include "planner/commands/LvCmd_PaverFromEdges.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvLayers.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "planner/commands/LvPlannerBarBuilders.h"
#include "planner/drawing/LvPlannerDwg.h"

namespace {

using Points = std::vector<KtGePoint3d>;

// The direction from the first point to the second matters: the chaining cases rely on it to tell
// an edge taken as drawn from one taken backwards.
Points Line(double x0, double y0, double x1, double y1) { return {KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0)}; }

// A size mismatch ends this helper before the loop can read past the shorter list, but the calling
// test goes on. z is not compared.
void ExpectPoints(const Points& got, const Points& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
    }
}

// One set of picked edges with the chain expected from it. Ends that fall together are expected
// once: the square's four edges hold 8 points, but its boundary has 4, and the return to (0, 0) is
// dropped as well.
struct ChainCase {
    const char* name;
    std::vector<Points> edges;
    // Indexes into edges, in the sequence in which the chain takes them.
    std::vector<int> order;
    std::vector<bool> reversed;
    Points boundary;
};

TEST(LvEdgeChainTest, EdgesChainByTheirNearestEndsAfterTheFirst)
{
    // The chain starts with edge 0 as drawn and measures from its free end. In the first case
    // (240, 0) is 60 from (240, 60) but about 247 from (0, 60), so the second line is entered at
    // its last point. In the drive each gap is about 11.2, and since no ends coincide all 8 points
    // stay. In the first tie (0, 1) and (0, -1) are both 1 from (0, 0); after edge 1 wins, the
    // chain stands at (0, 5), 6 from (0, -1) and 10 from (0, -5), so the third edge is reversed.
    const ChainCase cases[] = {
        {"two lines drawn the same way 60 in apart: the second reversed",
            {Line(0, 0, 240, 0), Line(0, 60, 240, 60)}, {0, 1}, {false, true},
            {{0, 0, 0}, {240, 0, 0}, {240, 60, 0}, {0, 60, 0}}},
        {"four sides of a square picked out of order, each after the first reversed",
            {Line(0, 0, 100, 0), Line(0, 100, 100, 100), Line(100, 100, 100, 0), Line(0, 0, 0, 100)},
            {0, 2, 1, 3}, {false, true, true, true},
            {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}},
        {"four edges of a drive with gaps: nearest ends, not pick order",
            {Line(0, 0, 300, 0), Line(310, 200, 0, 210), Line(305, 10, 305, 190), Line(-5, 200, -5, 10)},
            {0, 2, 1, 3}, {false, false, false, false},
            {{0, 0, 0}, {300, 0, 0}, {305, 10, 0}, {305, 190, 0}, {310, 200, 0}, {0, 210, 0}, {-5, 200, 0},
                {-5, 10, 0}}},
        {"a tie between two edges goes to the earlier one",
            {Line(-10, 0, 0, 0), Line(0, 1, 0, 5), Line(0, -5, 0, -1)}, {0, 1, 2}, {false, false, true},
            {{-10, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 5, 0}, {0, -1, 0}, {0, -5, 0}}},
        {"a tie within an edge goes to its first point",
            {Line(-10, 0, 0, 0), Line(1, 0, -1, 0)}, {0, 1}, {false, false},
            {{-10, 0, 0}, {0, 0, 0}, {1, 0, 0}, {-1, 0, 0}}},
    };
    for (const ChainCase& c : cases) {
        // Failures inside ExpectPoints are reported at the helper's own lines; the trace adds
        // which case they belong to.
        SCOPED_TRACE(c.name);
        const LvEdgeChain chain = LvChainEdges(c.edges);
        EXPECT_EQ(chain.order, c.order);
        EXPECT_EQ(chain.reversed, c.reversed);
        ExpectPoints(chain.points, c.boundary);
        ASSERT_EQ(chain.edges.size(), c.edges.size());
        // The chained edges keep the point counts of the picked edges they came from. Shared ends
        // are merged in chain.points, not here, so the square still has four edges of 2 points.
        for (size_t k = 0; k < chain.edges.size(); ++k)
            EXPECT_EQ(chain.edges[k].size(), c.edges[size_t(c.order[k])].size());
    }
}

TEST(LvEdgeChainTest, NoEdgesOrEmptyEdgesChainNothing)
{
    EXPECT_TRUE(LvChainEdges({}).points.empty());
    // Empty edges are passed over, yet they still count in the numbering: the two lines are
    // reported as 1 and 3, their places in the input, not as 0 and 1.
    const LvEdgeChain chain = LvChainEdges({Points{}, Line(0, 0, 10, 0), Points{}, Line(0, 5, 10, 5)});
    EXPECT_EQ(chain.order, (std::vector<int>{1, 3}));
}

TEST(LvEdgePointsTest, AnEdgeBeginningWithAnArcKeepsItsStartAndTakes32Steps)
{
    // A semicircle bulge 1 from (0, 0) to (100, 0): counter-clockwise round
    // the centre (50, 0), through (50, -50); then a straight segment up.
    KtGePoint3d points[] = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}};
    KtGeVertex vertices[3];
    // A bulge is the tangent of a quarter of the arc's angle and belongs to the vertex where the
    // segment starts, so 1 = tan(45 deg) makes the first segment a half circle.
    vertices[0].setBulge(1.0);
    KtGePoly edge;
    edge.m_flags = KtGePoly::kHasVertexData;
    edge.m_count = 3;
    edge.m_points = points;
    edge.m_vertices = vertices;
    const Points got = EdgePoints(edge);
    // 32 steps give 33 points on the arc, both ends included, and the straight segment adds just
    // its far end: 34.
    ASSERT_EQ(got.size(), 34u);
    EXPECT_DOUBLE_EQ(got[0].x, 0);
    EXPECT_DOUBLE_EQ(got[0].y, 0);
    const double pi = std::acos(-1.0);
    // Seen from the centre, (0, 0) lies at angle pi and (100, 0) at 2 pi, so step k lies at pi +
    // pi * k / 32. The two ends are left out here and compared more strictly outside the loop.
    for (int k = 1; k < 32; ++k) {
        const double a = pi + pi * k / 32;
        EXPECT_NEAR(got[size_t(k)].x, 50 + 50 * std::cos(a), 1e-9) << k;
        EXPECT_NEAR(got[size_t(k)].y, 50 * std::sin(a), 1e-9) << k;
    }
    EXPECT_NEAR(got[16].x, 50, 1e-9);
    EXPECT_NEAR(got[16].y, -50, 1e-9);
    // The arc must end on the vertex itself. EXPECT_DOUBLE_EQ allows 4 units in the last place, so
    // a sine that merely comes out near 0 would fail.
    EXPECT_DOUBLE_EQ(got[32].x, 100);
    EXPECT_DOUBLE_EQ(got[32].y, 0);
    EXPECT_DOUBLE_EQ(got[33].y, 50);
}

TEST(LvEdgePointsTest, ANegativeBulgeTurnsTheOtherWayAndAQuarterArcStaysOnItsCircle)
{
    // A quarter circle round the origin from (10, 0) to (0, 10): bulge
    // tan(22.5 deg) counter-clockwise; negated it is the same chord bent
    // away from the origin, clockwise round (10, 10).
    const double b = std::tan(std::acos(-1.0) / 8);
    // Both signs use the same chord, so a sign error would put the points on the circle round the
    // wrong centre and fail the distance check.
    for (const double sign : {1.0, -1.0}) {
        KtGePoint3d points[] = {{10, 0, 0}, {0, 10, 0}};
        KtGeVertex vertices[2];
        vertices[0].setBulge(sign * b);
        KtGePoly edge;
        edge.m_flags = KtGePoly::kHasVertexData;
        edge.m_count = 2;
        edge.m_points = points;
        edge.m_vertices = vertices;
        const Points got = EdgePoints(edge);
        ASSERT_EQ(got.size(), 33u);
        const double cx = sign > 0 ? 0 : 10;
        const double cy = sign > 0 ? 0 : 10;
        for (const KtGePoint3d& p : got)
            EXPECT_NEAR(std::hypot(p.x - cx, p.y - cy), 10, 1e-9);
        // Half way: 45 degrees round the centre.
        const double h = 10 / std::sqrt(2.0);
        // h is about 7.07, so the middle point is (7.07, 7.07) for the positive bulge and (2.93,
        // 2.93) for the negative one.
        EXPECT_NEAR(got[16].x, sign > 0 ? h : 10 - h, 1e-9);
        EXPECT_NEAR(got[16].y, sign > 0 ? h : 10 - h, 1e-9);
    }
}

// A curve whose points are given: the points a spline's outline would give.
class Curve : public KtDbPoly {
public:
    // The first argument is ignored, so the points are the same at whatever fineness the caller
    // asks for. The pointer leads into this object's vector and holds only while the object lives
    // and the vector is unchanged.
    const KtGePoint3d* GetCurvePts(double, std::uint32_t& count) override
    {
        count = uint32_t(this->points.size());
        return this->points.data();
    }
    // The points at x = 60 and x = 180 are not among the control points the test sets, so a paver
    // built from the control points would show.
    std::vector<KtGePoint3d> points = {{0, 0, 0}, {60, 15, 0}, {120, 20, 0}, {180, 15, 0}, {240, 0, 0}};
};

// Stands in for the planner bar while it lives. The constructor installs it and keeps the builders
// that were active; the destructor puts them back, so nested instances must end in reverse order.
class NoBar : public LvPlannerBarBuilders {
public:
    NoBar() : m_before(LvSetPlannerBarBuilders(this)) {}
    ~NoBar() override { LvSetPlannerBarBuilders(m_before); }
    bool SetPolyControls(int group, int command) override
    {
        calls.push_back({group, command});
        return true;
    }
    // Accepted but not recorded, so calls counts the poly control requests alone.
    bool SetCommandControls(int) override { return true; }
    std::vector<std::pair<int, int>> calls;

private:
    LvPlannerBarBuilders* m_before;
};

class LvPaverFromEdgesTest : public KtDrawTest {
protected:
    // The planner drawing is built on the app, so the app and its two catalogue rows come first.
    // The switches at the end give every test the same start: no edging, no sides, and picked
    // entities kept.
    void SetUp() override
    {
        KtDrawTest::SetUp();
        app = std::make_unique<LvApp>();
        app->InitFinal();
        AddType(LvApp::kPaver, "Brick Paver", kPaverObject);
        AddType(LvApp::kEdging, "Steel Edging", kEdgingObject);
        // Type 1 stands for the row just added to the group's table; the paver test later expects
        // that row's object number on the finished paver.
        app->SetPolyType(LvApp::kPaver, 1);
        app->SetPolyType(LvApp::kEdging, 1);
        auto planner = std::make_unique<LvPlannerDwg>(app.get(), nullptr, 0);
        // The plain pointer is taken before the move, because dwg then owns the drawing through
        // its base type and planner is left null. plannerDwg owns nothing.
        plannerDwg = planner.get();
        dwg = std::move(planner);
        ASSERT_TRUE(FreshDrawing());
        host.drawing = dwg.get();
        plannerDwg->SetPaverEdge(false);
        plannerDwg->SetSoldierSides(0);
        plannerDwg->SetDeleteSelection(false);
        plannerDwg->SetPolyGroup(LvApp::kPaver);
    }
    // The drawing goes before the app whose pointer it was given, and plannerDwg is cleared first
    // so that it does not outlast its object.
    void TearDown() override
    {
        plannerDwg = nullptr;
        dwg.reset();
        app.reset();
        KtDrawTest::TearDown();
    }
    void AddType(LvApp::eGroup group, const char* name, int32_t objectId)
    {
        KtTbl* table = KtTables::Active()->GetTablePtr(app->PolyGroupTable(group), nullptr);
        ASSERT_NE(table, nullptr);
        table->AddRow(new KtRow(name, nullptr, &objectId, sizeof objectId));
    }
    // With flags 0 the poly is open and can be picked as an edge. The caller gets a plain pointer,
    // which must not be used once BuildPaver has deleted the picked entities.
    KtDbPoly* AddPoly(Points points, uint32_t flags = 0)
    {
        KtGePoly record;
        record.m_flags = flags;
        record.m_count = uint32_t(points.size());
        record.m_points = points.data();
        auto* poly = new KtDbPoly;
        EXPECT_EQ(poly->SetPOLY(record), KT_STATUS_OK);
        poly->AddToDwg(dwg->EntityHost(), nullptr, 0);
        return poly;
    }
    std::vector<KtDbPoly*> PolysOn(int kind)
    {
        std::vector<KtDbPoly*> out;
        // Entities carry a layer handle, not a layer kind, so the kind is translated by this
        // drawing's own layer table.
        const int handle = plannerDwg->Layers()->Handle(kind);
        for (KtDbEntity* e : Entities())
            if (auto* p = dynamic_cast<KtDbPoly*>(e); p && p->Layer() == handle)
                out.push_back(p);
        return out;
    }
    size_t Groups()
    {
        size_t n = 0;
        for (KtDbEntity* e : Entities())
            n += dynamic_cast<KtDbGroup*>(e) != nullptr;
        return n;
    }
    // The points are copied out of the record, so the list can still be compared after the poly
    // changes or goes.
    static Points PointsOf(const KtDbPoly& poly)
    {
        KtGePoly record;
        EXPECT_TRUE(poly.GetPOLY(record));
        return Points(record.m_points, record.m_points + record.m_count);
    }
    std::string GroupField(KtDbEntity* entity)
    {
        std::string text;
        plannerDwg->Fields()->FindField(entity, LvFields::kLandscapePolyType, &text);
        return text;
    }

    // Two different numbers, so a paver linked to the edging row would be noticed.
    static constexpr int32_t kPaverObject = 4101;
    static constexpr int32_t kEdgingObject = 4202;
    std::unique_ptr<LvApp> app;
    LvPlannerDwg* plannerDwg = nullptr;
    NoBar bar;
};

TEST_F(LvPaverFromEdgesTest, InitTakesTheEdgingGroupAndAsksForThePaverControls)
{
    // Starts from another group, so that finding kEdging afterwards can only be the command's
    // doing.
    plannerDwg->SetPolyGroup2(LvApp::kGrass);
    auto cmd = Begin<LvCmd_PaverFromEdges>(kLvCmdPaverFromEdges);
    EXPECT_EQ(plannerDwg->PolyGroup2(), LvApp::kEdging);
    ASSERT_EQ(bar.calls.size(), 1u);
    EXPECT_EQ(bar.calls[0], (std::pair<int, int>(LvApp::kPaver, kLvCmdPaverFromEdges)));
    EXPECT_EQ(cmd->EdgeCount(), 0u);
}

TEST_F(LvPaverFromEdgesTest, TwoLinesTheSameWayMakeOneQuadrilateralPaverAndGoWhenAsked)
{
    plannerDwg->SetDeleteSelection(true);
    KtDbPoly* a = AddPoly(Line(0, 0, 240, 0));
    KtDbPoly* b = AddPoly(Line(0, 60, 240, 60));
    auto cmd = Begin<LvCmd_PaverFromEdges>(kLvCmdPaverFromEdges);
    ASSERT_TRUE(cmd->AddEdge(a));
    ASSERT_TRUE(cmd->AddEdge(b));
    KtDbEntity* paver = cmd->BuildPaver(*plannerDwg);
    ASSERT_NE(paver, nullptr);
    // The lines a and b are gone from the drawing by now, so from here on their pointers are not
    // touched.
    const std::vector<KtDbEntity*> all = Entities();
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(all[0], paver);
    auto* poly = dynamic_cast<KtDbPoly*>(paver);
    ASSERT_NE(poly, nullptr);
    KtGePoly record;
    ASSERT_TRUE(poly->GetPOLY(record));
    EXPECT_TRUE(record.isClosed());
    ExpectPoints(PointsOf(*poly), {{0, 0, 0}, {240, 0, 0}, {240, 60, 0}, {0, 60, 0}});
    EXPECT_EQ(poly->Property().Layer(), plannerDwg->Layers()->Handle(LvLayers::kPaver));
    // The field holds the group's name, not the name of the catalogue row, "Brick Paver".
    EXPECT_EQ(GroupField(paver), "Paver");
    EXPECT_EQ(paver->ObjectID(), kPaverObject);
    // One undo gives the lines back without the paver.
    ASSERT_TRUE(dwg->Undo(true));
    // The list is read again because undo has changed it. Were building and deleting two undo
    // steps, one undo would leave 3 entities or none, not 2.
    const std::vector<KtDbEntity*> back = Entities();
    ASSERT_EQ(back.size(), 2u);
    for (KtDbEntity* e : back)
        EXPECT_EQ(e->GetTYPE(), 4);
}

TEST_F(LvPaverFromEdgesTest, WithoutDeleteTheLinesStayBesideThePaver)
{
    KtDbPoly* a = AddPoly(Line(0, 0, 240, 0));
    KtDbPoly* b = AddPoly(Line(0, 60, 240, 60));
    auto cmd = Begin<LvCmd_PaverFromEdges>(kLvCmdPaverFromEdges);
    ASSERT_TRUE(cmd->AddEdge(a));
    ASSERT_TRUE(cmd->AddEdge(b));
    ASSERT_NE(cmd->BuildPaver(*plannerDwg), nullptr);
    // Two lines and the paver: a working copy of an edge left behind would make the count larger.
    EXPECT_EQ(Entities().size(), 3u);
    EXPECT_EQ(PolysOn(LvLayers::kPaver).size(), 1u);
}

TEST_F(LvPaverFromEdgesTest, OnlyOpenPolylinesAndCurvesAreEdgesEachOnceAndAtMostFour)
{
    auto cmd = Begin<LvCmd_PaverFromEdges>(kLvCmdPaverFromEdges);
    // A KtDbLine is refused although it is as straight as the two-point polys accepted below: the
    // kind of entity decides, not its shape.
    auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), nullptr);
    line->AddToDwg(dwg->EntityHost(), nullptr, 0);
    EXPECT_FALSE(cmd->AddEdge(line));
    KtDbPoly* closed = AddPoly({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, KtGePoly::kClosed);
    EXPECT_FALSE(cmd->AddEdge(closed));
    KtDbPoly* first = AddPoly(Line(0, 0, 10, 0));
    EXPECT_TRUE(cmd->AddEdge(first));
    EXPECT_FALSE(cmd->AddEdge(first));
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(cmd->AddEdge(AddPoly(Line(0, 10.0 * i, 10, 10.0 * i)))) << i;
    // This poly is open, new and clear of the others, so the limit of four is the one reason left
    // to refuse it.
    EXPECT_FALSE(cmd->AddEdge(AddPoly(Line(0, 50, 10, 50))));
    EXPECT_EQ(cmd->EdgeCount(), 4u);
}

TEST_F(LvPaverFromEdgesTest, AllSidesBorderEachPickedEdgeAndNoneBordersNothing)
{
    plannerDwg->SetPaverEdge(true);
    plannerDwg->SetSoldierSides(0);
    double w = 4;
    plannerDwg->SetPlannerValue(LvPlannerDwg::kPathEdgingWidth, &w);
    {
        // The braces end this command before FreshDrawing replaces the drawing it worked on.
        auto cmd = Begin<LvCmd_PaverFromEdges>(kLvCmdPaverFromEdges);
        ASSERT_TRUE(cmd->AddEdge(AddPoly(Line(0, 0, 240, 0))));
        ASSERT_TRUE(cmd->AddEdge(AddPoly(Line(0, 60, 240, 60))));
        ASSERT_NE(cmd->BuildPaver(*plannerDwg), nullptr);
        EXPECT_TRUE(PolysOn(LvLayers::kEdging).empty());
        EXPECT_EQ(Groups(), 0u);
    }
    ASSERT_TRUE(FreshDrawing());
    // The settings are made again for the fresh drawing instead of being taken as carried over.
    plannerDwg->SetPolyGroup(LvApp::kPaver);
    plannerDwg->SetPaverEdge(true);
    plannerDwg->SetSoldierSides(1);
    plannerDwg->SetPlannerValue(LvPlannerDwg::kPathEdgingWidth, &w);
    auto cmd = Begin<LvCmd_PaverFromEdges>(kLvCmdPaverFromEdges);
    ASSERT_TRUE(cmd->AddEdge(AddPoly(Line(0, 0, 240, 0))));
    ASSERT_TRUE(cmd->AddEdge(AddPoly(Line(0, 60, 240, 60))));
    ASSERT_NE(cmd->BuildPaver(*plannerDwg), nullptr);
    // A band along each edge, and a soldier course along each; the edge
    // lines made for them are not left in the drawing.
    const std::vector<KtDbPoly*> bands = PolysOn(LvLayers::kEdging);
    // Two bands, not four: the 60 in joins at x = 0 and x = 240 were not picked and get no edging.
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(Groups(), 2u);
    EXPECT_EQ(PolysOn(LvLayers::kPaver).size(), 1u);
    // The boundary runs counter-clockwise, so each band lies outside the
    // paver: 4 in below the first line and 4 in above the second.
    std::vector<std::pair<double, double>> spans;
    for (KtDbPoly* band : bands) {
        double low = 1e9, high = -1e9;
        for (const KtGePoint3d& p : PointsOf(*band)) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        spans.push_back({low, high});
    }
    // Sorted by lower y, so the checks don't depend on the order of the entities. The first line
    // runs left to right with its outer side below; the second is chained backwards, right to
    // left, with its outer side above.
    std::sort(spans.begin(), spans.end());
    EXPECT_NEAR(spans[0].first, -4, 1e-9);
    EXPECT_NEAR(spans[0].second, 0, 1e-9);
    EXPECT_NEAR(spans[1].first, 60, 1e-9);
    EXPECT_NEAR(spans[1].second, 64, 1e-9);
}

TEST_F(LvPaverFromEdgesTest, OneEdgeIsRefusedWithItsMessageAndThePickingStartsAgain)
{
    auto cmd = Begin<LvCmd_PaverFromEdges>(kLvCmdPaverFromEdges);
    ASSERT_TRUE(cmd->AddEdge(AddPoly(Line(0, 0, 240, 0))));
    KtEvent right = Click(0, 0);
    // The right button ends the picking. With one edge the message appears and the picked list is
    // emptied, but the line itself stays in the drawing.
    cmd->RBUp(&right);
    ASSERT_EQ(Ui().boxes.size(), 1u);
    EXPECT_EQ(Ui().boxes[0].text, "You must select at least two edges to create a paver boundary");
    EXPECT_EQ(cmd->EdgeCount(), 0u);
    EXPECT_EQ(Entities().size(), 1u);
}

TEST_F(LvPaverFromEdgesTest, DeletingAPickedCurveDeletesTheUsersCurve)
{
    plannerDwg->SetDeleteSelection(true);
    auto* curve = new Curve;
    std::vector<KtGePoint3d> controls = {{0, 0, 0}, {120, 20, 0}, {240, 0, 0}};
    KtGePoly record;
    record.m_flags = KtGePoly::kSpline;
    record.m_count = 3;
    record.m_points = controls.data();
    ASSERT_EQ(curve->SetPOLY(record), KT_STATUS_OK);
    curve->AddToDwg(dwg->EntityHost(), nullptr, 0);
    // Makes sure the command is given a curve; as a plain polyline this entity would not exercise
    // the curve's own path.
    ASSERT_EQ(curve->GetTYPE(), KtDbPoly::kTypeCurve);
    KtDbPoly* line = AddPoly(Line(0, 60, 240, 60));
    auto cmd = Begin<LvCmd_PaverFromEdges>(kLvCmdPaverFromEdges);
    ASSERT_TRUE(cmd->AddEdge(curve));
    ASSERT_TRUE(cmd->AddEdge(line));
    KtDbEntity* paver = cmd->BuildPaver(*plannerDwg);
    ASSERT_NE(paver, nullptr);
    const std::vector<KtDbEntity*> all = Entities();
    // If the command deleted a copy of its own instead of the picked curve, the curve would still
    // be here and the count would be 2.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], paver);
    // The paver follows the curve's points and then the line backwards.
    ExpectPoints(PointsOf(*dynamic_cast<KtDbPoly*>(paver)),
        {{0, 0, 0}, {60, 15, 0}, {120, 20, 0}, {180, 15, 0}, {240, 0, 0}, {240, 60, 0}, {0, 60, 0}});
}

} // namespace
