// The edging commands over a picked boundary: the side of a straight or
// arc segment the pointer lies on, the preview offset towards it from
// outside and inside a polygon and on an arc, the edging laid on the
// boundary at the click with its band on the pointer's side, the offset
// commands' distance, and the paver between a boundary and its offset copy.
#include "planner/commands/LvEdgingCommands.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvLayers.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "planner/commands/LvPlannerBarBuilders.h"
#include "planner/drawing/LvPlannerDwg.h"

namespace {

// One row of the side test: a pointer position, a segment with its bulge, and the expected side, 1
// for the right of the direction of travel and -1 for the left.
struct SideCase {
    const char* name;
    KtGePoint3d point, start, end;
    double bulge;
    int side;
};

TEST(LvSegmentSideTest, ThePointersSideOfAStraightOrArcSegment)
{
    // A bulge is the tangent of a quarter of the arc's angle, so a quarter circle has tan(pi / 8),
    // about 0.414. A positive bulge turns left, here from (10, 0) to (0, 10) round the origin.
    const double quarter = std::tan(std::acos(-1.0) / 8);
    const SideCase cases[] = {
        {"below a segment running right: its right", {50, -10, 0}, {0, 0, 0}, {100, 0, 0}, 0, 1},
        {"above it: its left", {50, 10, 0}, {0, 0, 0}, {100, 0, 0}, 0, -1},
        {"left of a segment running up: its left", {-5, 50, 0}, {0, 0, 0}, {0, 100, 0}, 0, -1},
        {"a bulge below the zero tolerance is straight", {50, -10, 0}, {0, 0, 0}, {100, 0, 0}, 1e-7, 1},
        {"outside a left-turning semicircle", {50, -70, 0}, {0, 0, 0}, {100, 0, 0}, 1, 1},
        {"inside it", {50, -30, 0}, {0, 0, 0}, {100, 0, 0}, 1, -1},
        {"outside its circle beyond the chord", {50, 60, 0}, {0, 0, 0}, {100, 0, 0}, 1, 1},
        {"outside a right-turning semicircle: the other way", {50, 70, 0}, {0, 0, 0}, {100, 0, 0}, -1, -1},
        {"inside it: the other way", {50, 30, 0}, {0, 0, 0}, {100, 0, 0}, -1, 1},
        {"outside a quarter round the origin", {20, 20, 0}, {10, 0, 0}, {0, 10, 0}, quarter, 1},
        {"inside it", {1, 1, 0}, {10, 0, 0}, {0, 10, 0}, quarter, -1},
    };
    // For the semicircles the centre is (50, 0) and the radius 50, and the distance from the
    // centre decides, not the side of the chord. The point (50, 60) lies above the chord but 60
    // from the centre, so it is outside and counts as right of the left-turning arc.
    for (const SideCase& c : cases)
        EXPECT_EQ(LvSegmentSide(c.point, c.start, c.end, c.bulge), c.side) << c.name;
}

class Bars : public LvPlannerBarBuilders {
public:
    Bars() : m_before(LvSetPlannerBarBuilders(this)) {}
    ~Bars() override { LvSetPlannerBarBuilders(m_before); }
    bool SetPolyControls(int group, int command) override
    {
        // Answering true lets the command's start go on as if the set had been built.
        calls.push_back({group, command});
        return true;
    }
    bool SetCommandControls(int) override { return true; }
    std::vector<std::pair<int, int>> calls;

private:
    LvPlannerBarBuilders* m_before;
};

struct Box {
    double left, bottom, right, top;
};

Box BoxOf(const KtGePoly& poly)
{
    // The limits start inside out, so the first point sets all four. A poly without points keeps
    // the inverted box and fails the comparison. Only the points count, not the swell of an arc
    // between them.
    Box b{1e300, 1e300, -1e300, -1e300};
    for (uint32_t i = 0; i < poly.m_count; ++i) {
        b.left = std::min(b.left, poly.m_points[i].x);
        b.bottom = std::min(b.bottom, poly.m_points[i].y);
        b.right = std::max(b.right, poly.m_points[i].x);
        b.top = std::max(b.top, poly.m_points[i].y);
    }
    return b;
}

void ExpectBox(const KtGePoly& poly, const Box& want)
{
    const Box got = BoxOf(poly);
    EXPECT_NEAR(got.left, want.left, 1e-9);
    EXPECT_NEAR(got.bottom, want.bottom, 1e-9);
    EXPECT_NEAR(got.right, want.right, 1e-9);
    EXPECT_NEAR(got.top, want.top, 1e-9);
}

// The fixture builds a planner drawing with one paver type and one edging type. Its settings start
// plain, so that each test switches on just what it is about.
class LvEdgingCommandsTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        KtDrawTest::SetUp();
        // The application comes first: AddType asks it for the group's table, and the drawing is
        // built on it.
        app = std::make_unique<LvApp>();
        app->InitFinal();
        AddType(LvApp::kPaver, "Brick Paver", kPaverObject);
        AddType(LvApp::kEdging, "Steel Edging", kEdgingObject);
        app->SetPolyType(LvApp::kPaver, 1);
        app->SetPolyType(LvApp::kEdging, 1);
        auto planner = std::make_unique<LvPlannerDwg>(app.get(), nullptr, 0);
        // The base fixture owns the drawing through dwg under its general type, so a planner
        // pointer is kept before ownership moves there.
        plannerDwg = planner.get();
        dwg = std::move(planner);
        ASSERT_TRUE(FreshDrawing());
        host.drawing = dwg.get();
        // With edging, soldier sides, flares and deletion of the picked boundary off, extra
        // entities cannot blur the counts and boxes.
        plannerDwg->SetPaverEdge(false);
        plannerDwg->SetSoldierSides(0);
        plannerDwg->SetDeleteSelection(false);
        plannerDwg->SetFlareStart(0);
        plannerDwg->SetFlareWidth(0);
        const double edging = 4;
        plannerDwg->SetPlannerValue(LvPlannerDwg::kEdgingWidth, &edging);
        plannerDwg->SetPolyGroup(LvApp::kEdging);
    }
    void TearDown() override
    {
        // The plain pointer is cleared before its drawing is destroyed, and the drawing goes
        // before the application it was built on.
        plannerDwg = nullptr;
        dwg.reset();
        app.reset();
        KtDrawTest::TearDown();
    }
    void AddType(LvApp::eGroup group, const char* name, int32_t objectId)
    {
        // The group's table comes from the active tables, and the new row carries the object id as
        // its data. The edging made at a click is later checked for this id.
        KtTbl* table = KtTables::Active()->GetTablePtr(app->PolyGroupTable(group), nullptr);
        ASSERT_NE(table, nullptr);
        table->AddRow(new KtRow(name, nullptr, &objectId, sizeof objectId));
    }
    KtDbPoly* AddPoly(std::vector<KtGePoint3d> points, uint32_t flags, std::vector<KtGeVertex> vertices = {})
    {
        KtGePoly record;
        // The vertex flag is set only when vertices are passed, in step with the pointer below.
        record.m_flags = flags | (vertices.empty() ? 0 : KtGePoly::kHasVertexData);
        record.m_count = uint32_t(points.size());
        record.m_points = points.data();
        record.m_vertices = vertices.empty() ? nullptr : vertices.data();
        auto* poly = new KtDbPoly;
        // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void.
        EXPECT_EQ(poly->SetPOLY(record), KT_STATUS_OK);
        poly->AddToDwg(dwg->EntityHost(), nullptr, 0);
        return poly;
    }
    KtDbPoly* Square()
    {
        // The corners run counter-clockwise, so the inside of the square is on the left of each
        // side.
        return AddPoly({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, KtGePoly::kClosed);
    }
    std::vector<KtDbPoly*> PolysOn(int kind)
    {
        // Selects by layer handle, so the result holds whatever polys the commands put on that
        // layer, the main entity as well as its bands.
        std::vector<KtDbPoly*> out;
        const int handle = plannerDwg->Layers()->Handle(kind);
        for (KtDbEntity* e : Entities())
            if (auto* p = dynamic_cast<KtDbPoly*>(e); p && p->Layer() == handle)
                out.push_back(p);
        return out;
    }
    static KtGePoly Geometry(const KtDbPoly& poly)
    {
        KtGePoly record;
        EXPECT_TRUE(poly.GetPOLY(record));
        return record;
    }
    std::string GroupField(KtDbEntity* entity)
    {
        std::string text;
        plannerDwg->Fields()->FindField(entity, LvFields::kLandscapePolyType, &text);
        return text;
    }

    static constexpr int32_t kPaverObject = 4101;
    static constexpr int32_t kEdgingObject = 4202;
    // The greatest pick distance the tests pass in. Pointers 2 or 3 from a boundary find it, while
    // the middle of the square, 50 from each side, does not.
    static constexpr double kTolerance = 5;
    std::unique_ptr<LvApp> app;
    LvPlannerDwg* plannerDwg = nullptr;
    Bars bars;
};

TEST_F(LvEdgingCommandsTest, EachCommandAsksForItsControlsAndWidths)
{
    // Unlike the edging width of 4, so the segment width seen after the start shows which of the
    // two settings the command took.
    const double path = 48;
    plannerDwg->SetPlannerValue(LvPlannerDwg::kPathWidth, &path);
    const struct {
        int id;
        int group;
        double width;
    } cases[] = {{kLvCmdAddEdging, LvApp::kEdging, 4}, {kLvCmdOffsetEdging, LvApp::kEdging, 4},
        {kLvCmdPaverOffsetEdging, LvApp::kEdging, 48}, {kLvCmdPaverFromOffsetEdge, LvApp::kPaver, 48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The recorder is shared by all passes of the loop, so it is emptied to count this
        // command's requests alone.
        bars.calls.clear();
        // Start and end get different values, so a restore that mixed them up would fail below.
        dwg->SetSegmentStartWidth(1);
        dwg->SetSegmentEndWidth(2);
        // Held by the class the other commands derive from, while Begin needs the exact class of
        // each id.
        std::unique_ptr<LvCmd_AddEdging> cmd;
        if (c.id == kLvCmdAddEdging)
            cmd = Begin<LvCmd_AddEdging>(c.id);
        else if (c.id == kLvCmdOffsetEdging)
            cmd = Begin<LvCmd_OffsetEdging>(c.id);
        else if (c.id == kLvCmdPaverOffsetEdging)
            cmd = Begin<LvCmd_PaverOffsetEdging>(c.id);
        else
            cmd = Begin<LvCmd_PaverFromOffsetEdge>(c.id);
        ASSERT_EQ(bars.calls.size(), 1u);
        EXPECT_EQ(bars.calls[0], (std::pair<int, int>(c.group, c.id)));
        EXPECT_DOUBLE_EQ(dwg->SegmentStartWidth(), c.width);
        EXPECT_EQ(cmd->GetCommandID(), c.id);
        cmd->End(0, 0);
        // Ending the command must bring back the widths that were set before it began.
        EXPECT_DOUBLE_EQ(dwg->SegmentStartWidth(), 1);
        EXPECT_DOUBLE_EQ(dwg->SegmentEndWidth(), 2);
    }
}

TEST_F(LvEdgingCommandsTest, ThePreviewLiesOutsideFromOutsideAndInsideFromInside)
{
    KtDbPoly* square = Square();
    auto cmd = Begin<LvCmd_AddEdging>(kLvCmdAddEdging);
    // Starts as the opposite of the expected answer, so the check proves that TrackEntity wrote
    // it.
    bool inside = true;
    ASSERT_EQ(cmd->TrackEntity(square, KtGePoint3d(50, -2, 0), kTolerance, true, &inside), 6);
    EXPECT_FALSE(inside);
    // The edging width of 4 moves each side out from 0 and 100 to -4 and 104; from inside the
    // sides move in to 4 and 96.
    ExpectBox(cmd->GetPoly(), {-4, -4, 104, 104});
    ASSERT_EQ(cmd->TrackEntity(square, KtGePoint3d(50, 2, 0), kTolerance, true, &inside), 6);
    EXPECT_TRUE(inside);
    ExpectBox(cmd->GetPoly(), {4, 4, 96, 96});
    // At the click the edging lies on the boundary itself.
    ASSERT_EQ(cmd->TrackEntity(square, KtGePoint3d(50, 2, 0), kTolerance, false, &inside), 6);
    ExpectBox(cmd->GetPoly(), {0, 0, 100, 100});
    // Too far from every segment: nothing.
    EXPECT_EQ(cmd->TrackEntity(square, KtGePoint3d(50, 50, 0), kTolerance, true, &inside), LvCmd_AddEdging::kNothing);
    cmd->End(0, 0);
}

TEST_F(LvEdgingCommandsTest, OnAnArcTheOutsideOfItsCircleOffsetsOutwards)
{
    // A semicircle of bulge 1 from (0, 0) to (100, 0) through (50, -50).
    std::vector<KtGeVertex> vertices(2);
    // A bulge belongs to the segment that starts at its vertex. The last vertex of an open poly
    // starts none and keeps its default.
    vertices[0].setBulge(1);
    KtDbPoly* arc = AddPoly({{0, 0, 0}, {100, 0, 0}}, 0, vertices);
    auto cmd = Begin<LvCmd_AddEdging>(kLvCmdAddEdging);
    bool inside = true;
    // The pointer is 52 from the centre (50, 0), so 2 outside the radius of 50 and within the
    // tolerance.
    ASSERT_EQ(cmd->TrackEntity(arc, KtGePoint3d(50, -52, 0), kTolerance, true, &inside), 4);
    EXPECT_FALSE(inside);
    ASSERT_GE(cmd->GetPoly().m_count, 2u);
    // Offsetting outwards makes the radius 54, so the ends lie at 50 - 54 = -4 and 50 + 54 = 104.
    EXPECT_NEAR(cmd->GetPoly().m_points[0].x, -4, 1e-9);
    EXPECT_NEAR(cmd->GetPoly().m_points[cmd->GetPoly().m_count - 1].x, 104, 1e-9);
    ASSERT_EQ(cmd->TrackEntity(arc, KtGePoint3d(50, -48, 0), kTolerance, true, &inside), 4);
    EXPECT_TRUE(inside);
    // Inwards the radius is 46, which puts the ends at 4 and 96.
    EXPECT_NEAR(cmd->GetPoly().m_points[0].x, 4, 1e-9);
    EXPECT_NEAR(cmd->GetPoly().m_points[cmd->GetPoly().m_count - 1].x, 96, 1e-9);
    // The same arc turning the other way (bulge -1, through (50, 50)): its
    // outside is now the pointer's left.
    vertices[0].setBulge(-1);
    KtDbPoly* other = AddPoly({{0, 0, 0}, {100, 0, 0}}, 0, vertices);
    ASSERT_EQ(cmd->TrackEntity(other, KtGePoint3d(50, 52, 0), kTolerance, true, &inside), 4);
    // The flag follows the side of travel, so it is true on the left although the pointer is
    // outside the circle. The offset still goes outwards, as the start at -4 shows.
    EXPECT_TRUE(inside);
    EXPECT_NEAR(cmd->GetPoly().m_points[0].x, -4, 1e-9);
    cmd->End(0, 0);
}

TEST_F(LvEdgingCommandsTest, TheClickLaysTheEdgingOnTheBoundaryWithItsBandOnThePointersSide)
{
    // The expected edging is the same in both passes; only the band's side may differ.
    for (const bool fromInside : {false, true}) {
        SCOPED_TRACE(fromInside ? "from inside" : "from outside");
        // A new drawing for each pass, so that entities of the first pass are not counted in the
        // second. The settings that matter are therefore set again below.
        ASSERT_TRUE(FreshDrawing());
        plannerDwg->SetPaverEdge(true);
        plannerDwg->SetSoldierSides(1);
        const double width = 4;
        plannerDwg->SetPlannerValue(LvPlannerDwg::kEdgingWidth, &width);
        plannerDwg->SetPolyGroup(LvApp::kEdging);
        KtDbPoly* square = Square();
        auto cmd = Begin<LvCmd_AddEdging>(kLvCmdAddEdging);
        bool inside = false;
        ASSERT_EQ(cmd->TrackEntity(square, KtGePoint3d(50, fromInside ? 2 : -2, 0), kTolerance, false, &inside), 6);
        KtEvent click = Click(50, fromInside ? 2 : -2);
        // Click receives the side that TrackEntity found, so the tracking has to come first.
        KtDbEntity* made = cmd->Click(&click, inside);
        ASSERT_NE(made, nullptr);
        auto* edging = dynamic_cast<KtDbPoly*>(made);
        ASSERT_NE(edging, nullptr);
        const KtGePoly geometry = Geometry(*edging);
        ExpectBox(geometry, {0, 0, 100, 100});
        ASSERT_TRUE(geometry.hasVertexData());
        // The edging is a polyline with a width of its own, which has to be present at each
        // vertex.
        for (uint32_t i = 0; i < geometry.m_count; ++i)
            EXPECT_DOUBLE_EQ(geometry.m_vertices[i].startWidth, 4) << i;
        EXPECT_EQ(GroupField(made), "Edging");
        EXPECT_EQ(made->ObjectID(), kEdgingObject);
        // The band: the square's ring and its copy 4 in to the pointer's side.
        std::vector<KtDbPoly*> bands;
        // The edging lies on the same layer as its band and is left out by its address.
        for (KtDbPoly* p : PolysOn(LvLayers::kEdging))
            if (p != edging)
                bands.push_back(p);
        ASSERT_EQ(bands.size(), 1u);
        // From inside, the copy at 4 to 96 lies within the ring, so the box stays that of the
        // square. From outside, the copy at -4 to 104 sets the box.
        ExpectBox(Geometry(*bands[0]), fromInside ? Box{0, 0, 100, 100} : Box{-4, -4, 104, 104});
        cmd->End(0, 0);
    }
}

TEST_F(LvEdgingCommandsTest, WithAddEdgingOffOnlyTheWidePolylineIsMade)
{
    plannerDwg->SetPaverEdge(false);
    // Soldier sides ask for both bands, so their absence can come only from the edging switch
    // being off.
    plannerDwg->SetSoldierSides(1);
    KtDbPoly* square = Square();
    auto cmd = Begin<LvCmd_AddEdging>(kLvCmdAddEdging);
    bool inside = false;
    ASSERT_EQ(cmd->TrackEntity(square, KtGePoint3d(50, -2, 0), kTolerance, false, &inside), 6);
    KtEvent click = Click(50, -2);
    ASSERT_NE(cmd->Click(&click, inside), nullptr);
    // The two entities are the picked square and the new edging.
    EXPECT_EQ(Entities().size(), 2u);
    cmd->End(0, 0);
}

TEST_F(LvEdgingCommandsTest, TheOffsetCommandsOffsetByTheOffsetDistanceAlsoAtTheClick)
{
    // Different from the edging width of 4, so a box from -10 to 110 proves which distance was
    // used.
    dwg->SetOffsetDistance(10);
    KtDbPoly* square = Square();
    auto cmd = Begin<LvCmd_OffsetEdging>(kLvCmdOffsetEdging);
    bool inside = false;
    // The preview argument is false, as at a click. The plain edging command lies on the boundary
    // then, whereas this one must still be offset.
    ASSERT_EQ(cmd->TrackEntity(square, KtGePoint3d(50, -2, 0), kTolerance, false, &inside), 6);
    ExpectBox(cmd->GetPoly(), {-10, -10, 110, 110});
    KtEvent click = Click(50, -2);
    KtDbEntity* made = cmd->Click(&click, inside);
    ASSERT_NE(made, nullptr);
    ExpectBox(Geometry(*dynamic_cast<KtDbPoly*>(made)), {-10, -10, 110, 110});
    // The boundary stays.
    EXPECT_EQ(Entities().size(), 2u);
    cmd->End(0, 0);
}

TEST_F(LvEdgingCommandsTest, FromOffsetEdgeMakesThePaverBetweenTheBoundaryAndItsCopy)
{
    // With this on, the click is expected to remove the picked line, which the end of the test
    // checks.
    plannerDwg->SetDeleteSelection(true);
    plannerDwg->SetPolyGroup(LvApp::kPaver);
    dwg->SetOffsetDistance(48);
    KtDbPoly* line = AddPoly({{0, 0, 0}, {240, 0, 0}}, 0);
    auto cmd = Begin<LvCmd_PaverFromOffsetEdge>(kLvCmdPaverFromOffsetEdge);
    // Set again after the start, so that Paver is the current group at the click whatever the
    // start left behind.
    plannerDwg->SetPolyGroup(LvApp::kPaver);
    bool inside = false;
    // Above the line: its left, so the copy lies 48 in above.
    ASSERT_EQ(cmd->TrackEntity(line, KtGePoint3d(120, 3, 0), kTolerance, false, &inside), 4);
    // An open line has no inside; the flag then stands for the left of its direction of travel.
    EXPECT_TRUE(inside);
    KtEvent click = Click(120, 3);
    KtDbEntity* paver = cmd->Click(&click, inside);
    ASSERT_NE(paver, nullptr);
    const std::vector<KtDbPoly*> pavers = PolysOn(LvLayers::kPaver);
    ASSERT_EQ(pavers.size(), 1u);
    const KtGePoly geometry = Geometry(*pavers[0]);
    EXPECT_TRUE(geometry.isClosed());
    // The line at height 0 and its copy at 48 bound the paver, and with flares off its ends stay
    // square at 0 and 240.
    ExpectBox(geometry, {0, 0, 240, 48});
    EXPECT_EQ(GroupField(pavers[0]), "Paver");
    // The picked line is gone.
    for (KtDbEntity* e : Entities())
        EXPECT_NE(e, static_cast<KtDbEntity*>(line));
    cmd->End(0, 0);
}

} // namespace
