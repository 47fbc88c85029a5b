// The planner's path commands over the core's path command: segment widths
// while they run and back after, the zone of a pipe, a wall's heights, the
// fillable wall's band with its course in place of the path, the draw
// method each remembers apart, and the paved path's paver with its edging,
// each one undo step.
#include "planner/commands/LvPathCommands.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvLayers.h"
#include "core/polys/KtDbPoly.h"
#include "core/commands/KtRubberband.h"
#include "core/render/KtDC.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/util/KtDwgUnits.h"
#include "planner/commands/LvPlannerBarBuilders.h"
#include "planner/drawing/LvPlannerDwg.h"

namespace {

class Builders : public LvPlannerBarBuilders {
public:
    // Registering returns the builders that were there before; the destructor puts them back, so
    // no pointer to this object stays behind after a test.
    Builders() : m_before(LvSetPlannerBarBuilders(this)) {}
    ~Builders() override { LvSetPlannerBarBuilders(m_before); }
    bool SetPolyControls(int group, int command) override
    {
        poly.push_back({group, command});
        return true;
    }
    bool SetCommandControls(int kind) override
    {
        kinds.push_back(kind);
        return true;
    }
    // The text a pipe stores as its irrigation zone; a test sets it before the command begins.
    std::string ZoneText() const override { return zone; }
    struct Call {
        int group, command;
    };
    std::vector<Call> poly;
    std::vector<int> kinds;
    std::string zone;

private:
    // Declared last, so the lists and the zone are already built when the constructor hands out
    // this object's address.
    LvPlannerBarBuilders* m_before;
};

// Reads a polygon's points, and on request its vertices with widths and bulges. The record only
// points at the two vectors here, so they must have room for VertexCount entries before GetPOLY
// fills them.
std::vector<KtGePoint3d> Points(const KtDbPoly& poly, std::vector<KtGeVertex>* vertices = nullptr)
{
    std::vector<KtGePoint3d> points(poly.VertexCount());
    std::vector<KtGeVertex> v(poly.VertexCount());
    KtGePoly record;
    record.m_points = points.data();
    record.m_vertices = v.data();
    record.m_count = poly.VertexCount();
    EXPECT_TRUE(poly.GetPOLY(record));
    // GetPOLY reports in m_count how many points it wrote, and the result is cut to that.
    points.resize(record.m_count);
    // A polygon without vertex data gives an empty list, so a test can tell missing widths from
    // widths of zero.
    if (vertices)
        *vertices = record.hasVertexData() ? v : std::vector<KtGeVertex>();
    return points;
}

class LvPathCommandsTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        KtDrawTest::SetUp();
        // The current units are a global pointer. It is aimed at the fixture's own object, so a
        // test changes the units by writing to that, and the old pointer is kept for TearDown.
        m_unitsBefore = KtCurrentDrawingUnits();
        KtSetCurrentDrawingUnits(&units);
        app = std::make_unique<LvApp>();
        app->InitFinal();
        // The application must be up before this, since AddType asks it for the name of the
        // group's table.
        AddType(LvApp::kPaver, "Brick Paver", kPaverObject);
        AddType(LvApp::kEdging, "Steel Edging", kEdgingObject);
        AddType(LvApp::kRetainingWall, "Block Wall", kWallObject);
        // Type 1 is picked for the three groups, so that what is drawn carries the object id of
        // the row added above.
        app->SetPolyType(LvApp::kPaver, 1);
        app->SetPolyType(LvApp::kEdging, 1);
        app->SetPolyType(LvApp::kRetainingWall, 1);
        auto planner = std::make_unique<LvPlannerDwg>(app.get(), nullptr, 0);
        // The drawing is held twice: dwg owns it through its base type, and plannerDwg is a plain
        // pointer for the calls that only the planner's drawing has.
        plannerDwg = planner.get();
        dwg = std::move(planner);
        ASSERT_TRUE(FreshDrawing());
        host.drawing = dwg.get();
        UseGrid(-1);
        // The options are put in a known state, so a test needs to name just those it depends on.
        plannerDwg->SetPaverEdge(false);
        plannerDwg->SetSoldierSides(0);
        plannerDwg->SetEdgingInside(false);
        plannerDwg->SetFlareStart(0);
        plannerDwg->SetFlareWidth(0);
        plannerDwg->SetWallOffsetMethod(1);
        // The remembered draw methods are static and outlive a test. Without this reset, a wall
        // drawn as a circle in one test would start as a circle in the next.
        for (LvRememberedPath* r : {&LvCmd_EdgingPath::remembered, &LvCmd_DrainagePipePolyPath::remembered,
                 &LvCmd_ElectricalCablePolyPath::remembered, &LvCmd_PaverPath::remembered,
                 &LvCmd_RetainingWallPath::remembered})
            *r = LvRememberedPath();
    }
    void TearDown() override
    {
        // Taken down in the reverse order: the drawing was built on the application's pointer and
        // goes first. The units pointer is restored before the fixture's own units object dies.
        plannerDwg = nullptr;
        dwg.reset();
        app.reset();
        KtSetCurrentDrawingUnits(m_unitsBefore);
        KtDrawTest::TearDown();
    }
    // Adds one catalogue type to the group's table; the row's data is nothing but the object id.
    void AddType(LvApp::eGroup group, const char* name, int32_t objectId)
    {
        KtTbl* table = KtTables::Active()->GetTablePtr(app->PolyGroupTable(group), nullptr);
        // An ASSERT in a helper leaves the helper alone, not the test, so a missing table is
        // reported here and SetUp goes on.
        ASSERT_NE(table, nullptr);
        table->AddRow(new KtRow(name, nullptr, &objectId, sizeof objectId));
    }
    // The drawing takes planner values by address, whatever their kind; here they are doubles.
    void Value(int kind, double value) { plannerDwg->SetPlannerValue(kind, &value); }
    std::string Field(KtDbEntity* entity, int number)
    {
        std::string text;
        plannerDwg->Fields()->FindField(entity, number, &text);
        return text;
    }
    // The value starts at -1, which no length can be, so a failed lookup cannot pass for a real
    // one.
    double Length(KtDbEntity* entity, int number)
    {
        double value = -1;
        EXPECT_TRUE(plannerDwg->Fields()->Value(entity, number, &value, kCtlClassDistance));
        return value;
    }
    // Collects the polygons that stand in the drawing itself. Those inside a group are not
    // searched for, as the group is not opened.
    std::vector<KtDbPoly*> Polys()
    {
        std::vector<KtDbPoly*> out;
        for (KtDbEntity* e : Entities())
            if (auto* p = dynamic_cast<KtDbPoly*>(e))
                out.push_back(p);
        return out;
    }
    std::vector<KtDbGroup*> Groups()
    {
        std::vector<KtDbGroup*> out;
        for (KtDbEntity* e : Entities())
            if (auto* g = dynamic_cast<KtDbGroup*>(e))
                out.push_back(g);
        return out;
    }
    // The right button ends a path. The tests call this at the point of the last click, and the
    // path gets no extra point from it.
    void Finish(KtCmd& cmd, double x, double y)
    {
        KtEvent event = Click(x, y);
        cmd.RBUp(&event);
    }

    // Three different numbers, so the id found on an entity tells which group's type it was given.
    static constexpr int32_t kPaverObject = 4101;
    static constexpr int32_t kEdgingObject = 4202;
    static constexpr int32_t kWallObject = 4303;
    std::unique_ptr<LvApp> app;
    LvPlannerDwg* plannerDwg = nullptr;
    Builders builders;
    KtDwgUnitValues units;
    const KtDwgUnits* m_unitsBefore = nullptr;
};

TEST_F(LvPathCommandsTest, EachIdMakesItsClassAndTheRowsNamesAreRegistered)
{
    struct Row {
        int id;
        const char* name;
    } rows[] = {{1775, "LvCmd_DrainagePipePolyPath"}, {1801, "LvCmd_SprinklerPipePolyPath"},
        {1804, "LvCmd_ElectricalCablePolyPath"}, {1806, "LvCmd_LinkablePolyPath"}, {1865, "LvCmd_PaverPath"},
        {1869, "LvCmd_PaverEdgingPath"}, {1890, "LvCmd_RetainingWallPath"}, {1891, "LvCmd_EdgingPath"}};
    // The names must be free at first, which shows that it is the install call that registers
    // them.
    for (const Row& r : rows)
        EXPECT_EQ(KtFindCommandClass(r.name), nullptr) << r.name;
    LvInstallPathCommands();
    for (const Row& r : rows) {
        KtCmdCreator create = KtFindCommandClass(r.name);
        ASSERT_NE(create, nullptr) << r.name;
        std::unique_ptr<KtCmd> made(create());
        EXPECT_NE(dynamic_cast<KtCmd_PolyPath*>(made.get()), nullptr) << r.name;
        // A command can be made by its class name or by its id, and both ways must lead to the
        // same class.
        std::unique_ptr<KtCmd> byId(LvPathCommandObject(r.id));
        // Taken as references so that typeid gives the class that was really made and not the
        // declared KtCmd.
        KtCmd& a = *made;
        KtCmd& b = *byId;
        EXPECT_EQ(typeid(a), typeid(b)) << r.name;
        // Registering a null creator takes the name out again, so the check for free names also
        // holds if the test is repeated in the same process.
        KtRegisterCommandClass(r.name, nullptr);
    }
    // An id between two known ones makes no command.
    EXPECT_EQ(std::unique_ptr<KtCmd>(LvPathCommandObject(1866)), nullptr);
}

TEST_F(LvPathCommandsTest, AnEdgingPathTakesTheEdgingWidthAndGivesTheOldWidthsBack)
{
    // The value's control sets the widths too: the user's widths come after.
    Value(LvPlannerDwg::kEdgingWidth, 6);
    dwg->SetSegmentStartWidth(2);
    dwg->SetSegmentEndWidth(3);
    auto cmd = Begin<LvCmd_EdgingPath>(kLvCmdEdgingPath);
    // The width is in force as soon as the command has begun, before the first click.
    EXPECT_DOUBLE_EQ(dwg->SegmentStartWidth(), 6);
    ASSERT_EQ(builders.poly.size(), 1u);
    EXPECT_EQ(builders.poly[0].group, LvApp::kEdging);
    EXPECT_EQ(builders.poly[0].command, kLvCmdEdgingPath);
    EXPECT_EQ(cmd->GetCommandID(), kLvCmdEdgingPath);
    // The bar in this test only records the request, so the polygon group is chosen by hand; the
    // straight wall tests do the same.
    plannerDwg->SetPolyGroup(LvApp::kEdging);
    LeftClick(*cmd, 0, 0);
    MoveAndClick(*cmd, 100, 0);
    MoveAndClick(*cmd, 100, 50);
    Finish(*cmd, 100, 50);
    const std::vector<KtDbPoly*> polys = Polys();
    ASSERT_EQ(polys.size(), 1u);
    std::vector<KtGeVertex> vertices;
    EXPECT_EQ(Points(*polys[0], &vertices).size(), 3u);
    ASSERT_EQ(vertices.size(), 3u);
    // Both widths of the three vertices are 6, so the user's 2 and 3 have not leaked into the
    // path.
    for (const KtGeVertex& v : vertices) {
        EXPECT_DOUBLE_EQ(v.startWidth, 6);
        EXPECT_DOUBLE_EQ(v.endWidth, 6);
    }
    EXPECT_EQ(Field(polys[0], LvFields::kLandscapePolyType), "Edging");
    EXPECT_EQ(polys[0]->ObjectID(), kEdgingObject);
    // The two legs together are one undo step, not one for each click.
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    // The user's widths come back at End and not when the path is finished, since the command may
    // go on to draw another.
    cmd->End(0, 0);
    EXPECT_DOUBLE_EQ(dwg->SegmentStartWidth(), 2);
    EXPECT_DOUBLE_EQ(dwg->SegmentEndWidth(), 3);
}

TEST_F(LvPathCommandsTest, APipeCarriesTheZoneTyped)
{
    builders.zone = "3";
    auto cmd = Begin<LvCmd_SprinklerPipePolyPath>(kLvCmdSprinklerPipePath);
    EXPECT_EQ(builders.poly.at(0).group, LvApp::kIrrigationPipe);
    LeftClick(*cmd, 0, 0);
    MoveAndClick(*cmd, 80, 0);
    Finish(*cmd, 80, 0);
    const std::vector<KtDbPoly*> polys = Polys();
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(Field(polys[0], LvFields::kIrrigationZone), "3");
    cmd->End(0, 0);
}

TEST_F(LvPathCommandsTest, AWallStoresItsStartHeightAsHeightAndItsEndHeightAsDepth)
{
    // Two different heights, so a mix-up shows: the start height 24 must land in the height field
    // and the end height 12 in the depth field.
    Value(LvPlannerDwg::kWallStartHeight, 24);
    Value(LvPlannerDwg::kWallEndHeight, 12);
    Value(LvPlannerDwg::kWallWidth, 8);
    dwg->SetSegmentStartWidth(1);
    dwg->SetSegmentEndWidth(1);
    // Not fillable: the wall stays an open path, and its thickness is carried by the segment width
    // of 8.
    plannerDwg->SetWallFillable(false);
    auto cmd = Begin<LvCmd_RetainingWallPath>(kLvCmdRetainingWallPath);
    plannerDwg->SetPolyGroup(LvApp::kRetainingWall);
    LeftClick(*cmd, 0, 0);
    MoveAndClick(*cmd, 100, 0);
    Finish(*cmd, 100, 0);
    const std::vector<KtDbPoly*> polys = Polys();
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_DOUBLE_EQ(Length(polys[0], LvFields::kHeight), 24);
    EXPECT_DOUBLE_EQ(Length(polys[0], LvFields::kDepth), 12);
    EXPECT_EQ(Field(polys[0], LvFields::kLandscapePolyType), "Retaining Wall");
    EXPECT_EQ(polys[0]->ObjectID(), kWallObject);
    std::vector<KtGeVertex> vertices;
    Points(*polys[0], &vertices);
    ASSERT_FALSE(vertices.empty());
    EXPECT_DOUBLE_EQ(vertices[0].startWidth, 8);
    cmd->End(0, 0);
    // The widths from before the command, not the wall's.
    EXPECT_DOUBLE_EQ(dwg->SegmentStartWidth(), 1);
}

TEST_F(LvPathCommandsTest, AFillableWallBecomesABandWithItsCourseInOneStep)
{
    Value(LvPlannerDwg::kWallWidth, 12);
    plannerDwg->SetWallFillable(true);
    plannerDwg->SetSoldierCourseDistance(8);
    plannerDwg->SetSoldierSides(1);
    auto cmd = Begin<LvCmd_RetainingWallPath>(kLvCmdRetainingWallPath);
    plannerDwg->SetPolyGroup(LvApp::kRetainingWall);
    LeftClick(*cmd, 0, 0);
    MoveAndClick(*cmd, 100, 0);
    Finish(*cmd, 100, 0);
    const std::vector<KtDbPoly*> polys = Polys();
    // The drawn path is gone; the band is there.
    ASSERT_EQ(polys.size(), 1u);
    KtDbPoly* band = polys[0];
    EXPECT_TRUE(band->IsClosed());
    // The band is the path widened by half the wall's width to either side: 12 wide gives y from
    // -6 to 6, while the ends stay flush with the path at x 0 and 100.
    const std::vector<KtGePoint3d> outline = Points(*band);
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const KtGePoint3d& p : outline) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    EXPECT_NEAR(x0, 0, 1e-9);
    EXPECT_NEAR(x1, 100, 1e-9);
    EXPECT_NEAR(y0, -6, 1e-9);
    EXPECT_NEAR(y1, 6, 1e-9);
    // The band is a paver by type, so that it can be filled, yet it lies on the retaining wall's
    // layer.
    EXPECT_EQ(Field(band, LvFields::kLandscapePolyType), "Paver");
    EXPECT_EQ(band->Property().Layer(), plannerDwg->Layers()->Handle(LvLayers::kRetainingWall));
    // User4 keeps the length of the path that was drawn, which can no longer be measured once the
    // path is gone.
    EXPECT_DOUBLE_EQ(Length(band, LvFields::kUser4), 100);
    // Lines across the band at 8, 16, ..., 96.
    const std::vector<KtDbGroup*> groups = Groups();
    ASSERT_EQ(groups.size(), 1u);
    std::vector<double> at;
    // A course line runs straight across the band, so its ends share one x and lie the full 12
    // apart.
    for (KtDbEntity* e = groups[0]->GetEntList()->Head(); e; e = groups[0]->GetEntList()->Next(e)) {
        auto* line = dynamic_cast<KtDbLine*>(e);
        ASSERT_NE(line, nullptr);
        const KtGePoint3d s = line->startPoint(), t = line->endPoint();
        EXPECT_NEAR(s.x, t.x, 1e-9);
        EXPECT_NEAR(std::fabs(s.y - t.y), 12, 1e-9);
        at.push_back(s.x);
    }
    // Sorted first, because the order of the lines within the group is not part of what is tested.
    std::sort(at.begin(), at.end());
    // A line at every 8 along 100: 100 / 8 = 12.5, so twelve lines, the last at 96. There is none
    // at the start.
    ASSERT_EQ(at.size(), 12u);
    for (size_t i = 0; i < at.size(); ++i)
        EXPECT_NEAR(at[i], 8.0 * double(i + 1), 1e-9);
    // One undo takes the band and its course and gives the path back
    // never: the drawing is as before the wall.
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    // The removal of the path, the band and the course are undone together, so a single step
    // empties the drawing.
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_TRUE(Entities().empty());
    cmd->End(0, 0);
}

TEST_F(LvPathCommandsTest, AFillableWallOnATwoPointCircleIsARingOf32StepsAHalfCircle)
{
    Value(LvPlannerDwg::kWallWidth, 12);
    plannerDwg->SetWallFillable(true);
    plannerDwg->SetSoldierCourseDistance(0);
    // The draw method is chosen through the remembered one, which the command takes up when it
    // begins.
    LvCmd_RetainingWallPath::remembered = {KtCmd_PolyPath::kPathCircle, true};
    auto cmd = Begin<LvCmd_RetainingWallPath>(kLvCmdRetainingWallPath);
    LeftClick(*cmd, 0, 0);
    // The two clicks are the ends of a diameter, so the centre is (50, 0) and the radius 50. The
    // second click completes the wall, with no right button needed.
    MoveAndClick(*cmd, 100, 0);
    const std::vector<KtDbPoly*> polys = Polys();
    ASSERT_EQ(polys.size(), 1u);
    const std::vector<KtGePoint3d> outline = Points(*polys[0]);
    // Two rings of 64 points about (50, 0), each closed by a hidden
    // return: the mitred offsets of the 64-gon of radius 50 by 6, whose
    // corners lie 6 / cos(pi / 64) from its own.
    const double shift = 6 / std::cos(M_PI / 64);
    size_t inner = 0, outer = 0;
    for (const KtGePoint3d& p : outline) {
        const double r = std::hypot(p.x - 50, p.y);
        if (std::fabs(r - (50 - shift)) < 1e-6)
            ++inner;
        else if (std::fabs(r - (50 + shift)) < 1e-6)
            ++outer;
        else
            ADD_FAILURE() << p.x << " " << p.y << " at " << r;
    }
    EXPECT_GE(inner, 64u);
    EXPECT_GE(outer, 64u);
    // Up to four points more than 2 x 64 = 128 are allowed, for the returns that close the rings.
    EXPECT_LE(inner + outer, 64u * 2 + 4);
    cmd->End(0, 0);
}

TEST_F(LvPathCommandsTest, AWallOnOneArcFollowsItsCircleBothWays)
{
    // Bulge 0.5: a counter-clockwise arc of 106.26 degrees, radius 62.5,
    // about (50, 37.5); bulge 2: 253.74 degrees about (50, -37.5).
    struct Case {
        double bulge, cy, lowest;
    } cases[] = {{0.5, 37.5, -25}, {2, -37.5, -100}};
    // A bulge is the tangent of a quarter of the arc's angle. The radius is chord x (1 + b²) /
    // (4b): 100 x 1.25 / 2 and 100 x 5 / 8 are both 62.5, so the two cases differ in the centre
    // and in which way round they go.
    for (const Case& c : cases) {
        ASSERT_TRUE(FreshDrawing());
        std::vector<KtGePoint3d> points = {{0, 0, 0}, {100, 0, 0}};
        std::vector<KtGeVertex> vertices(2);
        // The bulge belongs to the vertex where the arc starts; the second vertex keeps its own at
        // zero.
        vertices[0].bulge = c.bulge;
        KtGePoly record;
        // The flag says that the record carries vertices, which is where the bulge is.
        record.m_flags = KtGePoly::kHasVertexData;
        record.m_count = 2;
        record.m_points = points.data();
        record.m_vertices = vertices.data();
        auto* path = new KtDbPoly;
        ASSERT_EQ(path->SetPOLY(record), KT_STATUS_OK);
        path->AddToDwg(dwg->EntityHost(), nullptr, 0);
        // The band takes the place of the path, so the path pointer must not be used after a call
        // that succeeds.
        KtDbPoly* band = MakeWallBand(plannerDwg, path, 12, LvLayers::kRetainingWall, true, false);
        ASSERT_NE(band, nullptr) << c.bulge;
        const std::vector<KtDbPoly*> polys = Polys();
        ASSERT_EQ(polys.size(), 1u) << "the path is gone";
        double lowest = 1e300;
        for (const KtGePoint3d& p : Points(*band)) {
            const double r = std::hypot(p.x - 50, p.y - c.cy);
            // The mitred corners of chords at most 1/64 turn apart lie up
            // to 6 / cos(pi / 64) from the arc's own.
            EXPECT_GT(r, 62.5 - 6 / std::cos(M_PI / 64) - 1e-6) << c.bulge;
            EXPECT_LT(r, 62.5 + 6 / std::cos(M_PI / 64) + 1e-6) << c.bulge;
            lowest = std::min(lowest, p.y);
        }
        // The lowest point is the arc's own less half the width, such as -25 - 6 = -31. The
        // tolerance is wide because a corner of the chords need not fall right at the bottom.
        EXPECT_NEAR(lowest, c.lowest - 6, 0.1) << c.bulge;
        // User4: the length of the straight steps, n chords of the arc's
        // angle over n, n = 32 a half turn rounded up.
        const double angle = 4 * std::atan(c.bulge);
        // For bulge 0.5 this is 32 x 106.26 / 180 = 18.9, so 19 chords; for bulge 2 it is 45.1, so
        // 46. The small amount taken off keeps an exact whole number from being rounded up by a
        // stray last digit.
        const double n = std::ceil(32 * angle / M_PI - 1e-9);
        // The sum of the chords is a little short of the arc: for 19 chords about 115.87 against
        // 115.91, so a length measured on the arc itself would fail.
        EXPECT_NEAR(Length(band, LvFields::kUser4), 2 * 62.5 * n * std::sin(angle / (2 * n)), 1e-3) << c.bulge;
    }
    // No width: no band, the path kept.
    ASSERT_TRUE(FreshDrawing());
    std::vector<KtGePoint3d> points = {{0, 0, 0}, {100, 0, 0}};
    KtGePoly record;
    record.m_count = 2;
    record.m_points = points.data();
    auto* path = new KtDbPoly;
    ASSERT_EQ(path->SetPOLY(record), KT_STATUS_OK);
    path->AddToDwg(dwg->EntityHost(), nullptr, 0);
    // Zero, not a number and infinity are refused alike. The same path serves the three calls,
    // which works because a refused call leaves it in the drawing.
    for (double x : {0.0, std::nan(""), HUGE_VAL})
        EXPECT_EQ(MakeWallBand(plannerDwg, path, x, LvLayers::kRetainingWall, true, true), nullptr) << x;
    EXPECT_EQ(Polys().size(), 1u);
}

TEST_F(LvPathCommandsTest, EachCommandRemembersItsOwnDrawMethod)
{
    {
        auto cmd = Begin<LvCmd_DrainagePipePolyPath>(kLvCmdDrainagePipePath);
        // The notice with 5 stands for a choice of spline in the controls, and 7 further down for
        // the fitted curve.
        cmd->Command(KtCmd_PolyPath::kCmdShapeChanged, KtCmd_PolyPath::kShapeNotice, 5);
        EXPECT_EQ(cmd->pathType, uint32_t(KtCmd_PolyPath::kPathSpline));
        cmd->End(0, 0);
    }
    {
        auto cmd = Begin<LvCmd_ElectricalCablePolyPath>(kLvCmdElectricalCablePath);
        // The pipe was left on spline just before, yet the cable still starts with the polyline,
        // so the method is not shared between the two.
        EXPECT_EQ(cmd->pathType, uint32_t(KtCmd_PolyPath::kPathPolyline));
        cmd->Command(KtCmd_PolyPath::kCmdShapeChanged, KtCmd_PolyPath::kShapeNotice, 7);
        cmd->End(0, 0);
    }
    // A new command object has the spline at once, so the method was kept outside the object that
    // is gone.
    auto again = Begin<LvCmd_DrainagePipePolyPath>(kLvCmdDrainagePipePath);
    EXPECT_EQ(again->pathType, uint32_t(KtCmd_PolyPath::kPathSpline));
    again->End(0, 0);
    auto cable = Begin<LvCmd_ElectricalCablePolyPath>(kLvCmdElectricalCablePath);
    EXPECT_EQ(cable->pathType, uint32_t(KtCmd_PolyPath::kPathFitted));
    cable->End(0, 0);
}

TEST_F(LvPathCommandsTest, APavedPathWithInsideEdgingIsOnePaverTwoBandsAndOneStep)
{
    // With the edging inside, the two bands take their width out of the path: 48 - 2 x 4 = 40 is
    // left for the paver.
    Value(LvPlannerDwg::kPathWidth, 48);
    Value(LvPlannerDwg::kPathEdgingWidth, 4);
    plannerDwg->SetPaverEdge(true);
    plannerDwg->SetEdgingInside(true);
    plannerDwg->SetSoldierSides(1);
    plannerDwg->SetSoldierCourseDistance(0);
    auto cmd = Begin<LvCmd_PaverPath>(kLvCmdPaverPath);
    // Unlike the other path commands here, this one asks for the controls of a command kind, and
    // it chooses the paver and edging groups itself.
    ASSERT_EQ(builders.kinds.size(), 1u);
    EXPECT_EQ(builders.kinds[0], 0);
    EXPECT_EQ(plannerDwg->PolyGroup(), LvApp::kPaver);
    EXPECT_EQ(plannerDwg->PolyGroup2(), LvApp::kEdging);
    EXPECT_EQ(cmd->GetCommandID(), kLvCmdPaverPath);
    LeftClick(*cmd, 0, 0);
    MoveAndClick(*cmd, 240, 0);
    Finish(*cmd, 240, 0);
    const std::vector<KtDbPoly*> polys = Polys();
    ASSERT_EQ(polys.size(), 3u);
    KtDbPoly* paver = nullptr;
    // The paver is looked up by its type field, as the order of the three polygons in the drawing
    // is not relied on.
    for (KtDbPoly* p : polys)
        if (Field(p, LvFields::kLandscapePolyType) == "Paver")
            paver = p;
    ASSERT_NE(paver, nullptr);
    EXPECT_EQ(paver->ObjectID(), kPaverObject);
    EXPECT_EQ(paver->Property().Layer(), plannerDwg->Layers()->Handle(LvLayers::kPaver));
    // Twice the area by the cross products of neighbouring corners. The sign depends on which way
    // the outline runs, so its absolute value is compared with 240 x 40 = 9600.
    double twice = 0;
    const std::vector<KtGePoint3d> outline = Points(*paver);
    for (size_t i = 0; i < outline.size(); ++i) {
        const KtGePoint3d& a = outline[i];
        const KtGePoint3d& b = outline[(i + 1) % outline.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    EXPECT_NEAR(std::fabs(twice) / 2, 240 * 40, 1e-6);
    for (KtDbPoly* p : polys) {
        if (p == paver)
            continue;
        EXPECT_EQ(Field(p, LvFields::kLandscapePolyType), "Edging");
        EXPECT_EQ(p->ObjectID(), kEdgingObject);
    }
    // The paver and both edging bands go in and out as one step.
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_TRUE(Entities().empty());
    cmd->End(0, 0);
    // The widths are back and the method kept for the next run.
    EXPECT_EQ(LvCmd_PaverPath::remembered.pathType, uint32_t(KtCmd_PolyPath::kPathPolyline));
}

TEST_F(LvPathCommandsTest, APavedPathThatCannotBeOffsetMakesNothing)
{
    const double nan = std::nan("");
    // A width that is not a number gives no outline. The clicks are still accepted, and finishing
    // the path must leave the drawing empty.
    Value(LvPlannerDwg::kPathWidth, nan);
    auto cmd = Begin<LvCmd_PaverPath>(kLvCmdPaverPath);
    LeftClick(*cmd, 0, 0);
    MoveAndClick(*cmd, 240, 0);
    Finish(*cmd, 240, 0);
    EXPECT_TRUE(Entities().empty());
    cmd->End(0, 0);
}

// While a leg is dragged, the paths show its length and angle beside the
// rubber band in the drawing's own units: the edging and wall paths through
// the core's path command, the paved path beside its centre line and edges.
TEST_F(LvPathCommandsTest, TheDraggedLegShowsItsLengthAndAngleInTheDrawingsUnits)
{
    // The setting is global, so it is turned on here and not taken for granted.
    KtIni::SetBool(kShowRubberbandLength, true);
    Value(LvPlannerDwg::kPathWidth, 48);
    KtDC dc;
    dc.SetView(view.get());
    const auto draw = [&](KtCmd& cmd, uint32_t flags = 0) {
        // Both labels are cleared before each drawing, so a label seen afterwards was made by this
        // call and not left by the one before.
        for (unsigned i = 0; i < 2; ++i) {
            cmd.RubberbandLabel(i).enabled = 0;
            cmd.RubberbandLabel(i).text[0] = '\0';
        }
        EXPECT_EQ(cmd.DrawRubberbandUser(&dc, flags, nullptr), 1);
    };
    // A label that is switched off reads as "(off)" whatever its text, so a right text on a hidden
    // label does not pass.
    const auto text = [](KtCmd& cmd, unsigned i) {
        return std::string(cmd.RubberbandLabel(i).enabled ? cmd.RubberbandLabel(i).text : "(off)");
    };
    enum Which { kEdging, kWall, kPaver };
    struct Case {
        const char* name;
        Which which;
        uint32_t shape;
        int32_t unit, decimals;
        // The first click starts the path and the others add corners; the pointer is then moved
        // without a click, so the leg from the last corner to it is the one being dragged.
        std::vector<std::pair<double, double>> clicks;
        double x, y; // the pointer
        const char* length;
        const char* angle;
        // The middle of the dragged leg, not of the whole path: from (100, 0) to (70, 40) it is
        // (85, 20).
        double midX, midY;
    } cases[] = {
        // 60 in up the second leg of a polyline: 152.4 cm (2.54 cm an inch).
        {"edging polyline, cm", kEdging, KtCmd_PolyPath::kPathPolyline, 4, 1, {{0, 0}, {100, 0}}, 100, 60,
            "152.4 cm", "90.0\u00B0", 100, 30},
        // A wall as a line: a 3-4-5 leg of 50 in, atan2(40, 30) = 53.13 degrees.
        {"wall line, mm", kWall, KtCmd_PolyPath::kPathLine, 5, 0, {{10, 10}}, 40, 50, "1270 mm", "53.1\u00B0", 25,
            30},
        // The paved path's centre line, 100 in along x: 8' 4".
        {"paved path, feet-inches", kPaver, KtCmd_PolyPath::kPathPolyline, 2, 0, {{0, 0}}, 100, 0, "8' 4\"",
            "0.0\u00B0", 50, 0},
        // Its second leg only, back and up: 50 in at 126.87 degrees.
        {"paved path second leg, inches", kPaver, KtCmd_PolyPath::kPathPolyline, 0, 2, {{0, 0}, {100, 0}}, 70, 40,
            "50.00\"", "126.9\u00B0", 85, 20},
        // The paved path as a line: from its start, whatever the pointer.
        {"paved path line, m", kPaver, KtCmd_PolyPath::kPathLine, 3, 2, {{0, 0}}, 0, 100, "2.54 m", "90.0\u00B0", 0,
            50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The current units point at this object, so writing to it is enough. It is done before
        // the command begins.
        units.linearType = c.unit;
        units.linearDecPrec = c.decimals;
        units.angularDecPrec = 1;
        std::unique_ptr<KtCmd_PolyPath> cmd;
        switch (c.which) {
        case kEdging:
            // Seeding the remembered method is how each case gets its shape; the check after the
            // switch shows that the command really took it.
            LvCmd_EdgingPath::remembered = {c.shape, false};
            cmd = Begin<LvCmd_EdgingPath>(kLvCmdEdgingPath);
            break;
        case kWall:
            LvCmd_RetainingWallPath::remembered = {c.shape, false};
            cmd = Begin<LvCmd_RetainingWallPath>(kLvCmdRetainingWallPath);
            break;
        case kPaver:
            LvCmd_PaverPath::remembered = {c.shape, false};
            cmd = Begin<LvCmd_PaverPath>(kLvCmdPaverPath);
            break;
        }
        ASSERT_EQ(cmd->pathType, c.shape);
        LeftClick(*cmd, c.clicks[0].first, c.clicks[0].second);
        for (size_t i = 1; i < c.clicks.size(); ++i)
            MoveAndClick(*cmd, c.clicks[i].first, c.clicks[i].second);
        MoveTo(*cmd, c.x, c.y);
        draw(*cmd);
        // Label 0 is the length and label 1 the angle.
        EXPECT_EQ(text(*cmd, 0), c.length);
        EXPECT_EQ(text(*cmd, 1), c.angle);
        // Beside the leg's middle, a few pixels off it.
        for (unsigned i = 0; i < 2; ++i) {
            EXPECT_NEAR(cmd->RubberbandLabel(i).point.x, c.midX, 5.0);
            EXPECT_NEAR(cmd->RubberbandLabel(i).point.y, c.midY, 5.0);
        }
        // No labels where the rubber band asks for none.
        draw(*cmd, kRbNoLabels);
        // The labels were cleared just before this drawing, so "(off)" means that the flag kept
        // them from being made.
        EXPECT_EQ(text(*cmd, 0), "(off)");
        cmd->End(0, 0);
    }
    units = KtDwgUnitValues();
}

// A paved path drawn as a semicircle or a spline shows no leg's label, nor
// any path with the setting off.
TEST_F(LvPathCommandsTest, NoDragLabelForCurvesOrWithTheSettingOff)
{
    Value(LvPlannerDwg::kPathWidth, 48);
    KtDC dc;
    dc.SetView(view.get());
    struct Case {
        uint32_t shape;
        bool setting;
    } cases[] = {{KtCmd_PolyPath::kPathSemicircle, true}, {KtCmd_PolyPath::kPathSpline, true},
        {KtCmd_PolyPath::kPathPolyline, false}, {KtCmd_PolyPath::kPathLine, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape << " " << c.setting);
        KtIni::SetBool(kShowRubberbandLength, c.setting);
        LvCmd_PaverPath::remembered = {c.shape, false};
        auto cmd = Begin<LvCmd_PaverPath>(kLvCmdPaverPath);
        LeftClick(*cmd, 0, 0);
        MoveTo(*cmd, 100, 0);
        cmd->RubberbandLabel(0).enabled = cmd->RubberbandLabel(1).enabled = 0;
        // The call still reports 1, so the missing labels are not the sign of a drawing that
        // failed.
        EXPECT_EQ(cmd->DrawRubberbandUser(&dc, 0, nullptr), 1);
        EXPECT_EQ(cmd->RubberbandLabel(0).enabled, 0);
        EXPECT_EQ(cmd->RubberbandLabel(1).enabled, 0);
        cmd->End(0, 0);
    }
    // Turned back on, because the setting outlives this test.
    KtIni::SetBool(kShowRubberbandLength, true);
}

} // namespace
