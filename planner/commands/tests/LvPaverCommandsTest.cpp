// The paver area commands: the drawing's defaults before the input, the
// planner id after the core's start, the catalogue link, edging band and
// soldier course of each area in the one undo step its addition opened, the
// segment widths back at the end; the closed curves and the stepping stones
// over stand-in bases.
#include <cmath>
#include "planner/commands/LvPaverCommands.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbGroup.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvFields.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "planner/drawing/LvPlannerDwg.h"
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

// Records what the paver commands ask of the planner's edit bar.
class RecordingBuilders : public LvPlannerBarBuilders {
public:
    RecordingBuilders() : m_before(LvSetPlannerBarBuilders(this)) {}
    ~RecordingBuilders() override { LvSetPlannerBarBuilders(m_before); }
    bool SetPolyControls(int group, int command) override
    {
        poly.push_back({group, command});
        return answer;
    }
    bool SetCommandControls(int kind) override
    {
        kinds.push_back(kind);
        return answer;
    }
    struct Call {
        int group, command;
    };
    std::vector<Call> poly;
    std::vector<int> kinds;
    bool answer = true;

private:
    LvPlannerBarBuilders* m_before;
};

class LvPaverCommandsTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        KtDrawTest::SetUp();
        app = std::make_unique<LvApp>();
        app->InitFinal();
        // A Paver type and an Edging type with catalogue objects, each the
        // second row of its group's table (the first names none).
        AddType(LvApp::kPaver, "Brick Paver", kPaverObject);
        AddType(LvApp::kEdging, "Steel Edging", kEdgingObject);
        app->SetPolyType(LvApp::kPaver, 1);
        app->SetPolyType(LvApp::kEdging, 1);
        auto planner = std::make_unique<LvPlannerDwg>(app.get(), nullptr, 0);
        plannerDwg = planner.get();
        dwg = std::move(planner);
        ASSERT_TRUE(FreshDrawing());
        host.drawing = dwg.get();
        plannerDwg->SetPaverEdge(false);
        plannerDwg->SetSoldierSides(0);
        plannerDwg->SetSoldierCourse(false);
        plannerDwg->SetEdgingInside(false);
    }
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
    std::string GroupField(KtDbEntity* entity)
    {
        std::string text;
        plannerDwg->Fields()->FindField(entity, LvFields::kLandscapePolyType, &text);
        return text;
    }
    std::vector<KtDbPoly*> Polys()
    {
        std::vector<KtDbPoly*> out;
        for (KtDbEntity* e : Entities())
            if (auto* p = dynamic_cast<KtDbPoly*>(e))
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

    static constexpr int32_t kPaverObject = 4101;
    static constexpr int32_t kEdgingObject = 4202;
    std::unique_ptr<LvApp> app;
    LvPlannerDwg* plannerDwg = nullptr;
    RecordingBuilders builders;
};

TEST_F(LvPaverCommandsTest, TheFactoryMakesTheFourCommandsWhoseCoreBasesAreBuilt)
{
    for (int id : {kLvCmdPaverRectangle, kLvCmdPaverRotatedRectangle, kLvCmdPaverElliptical, kLvCmdPaverClosed}) {
        std::unique_ptr<KtCmd> cmd(LvPaverCommandObject(id));
        EXPECT_NE(cmd, nullptr) << id;
    }
    EXPECT_NE(dynamic_cast<KtCmd_PolygonRectangle*>(std::unique_ptr<KtCmd>(LvPaverCommandObject(1835)).get()), nullptr);
    EXPECT_NE(dynamic_cast<KtCmd_EllipseRectangle*>(std::unique_ptr<KtCmd>(LvPaverCommandObject(1836)).get()), nullptr);
    EXPECT_NE(dynamic_cast<KtCmd_PolygonIrregular*>(std::unique_ptr<KtCmd>(LvPaverCommandObject(1837)).get()), nullptr);
    EXPECT_NE(
        dynamic_cast<KtCmd_PolygonRotatedRectangle*>(std::unique_ptr<KtCmd>(LvPaverCommandObject(1861)).get()),
        nullptr);
    // Registered by the names the executor's rows give, once installed.
    EXPECT_EQ(KtFindCommandClass("LvCmd_PaverRectangle"), nullptr);
    LvInstallPaverCommands();
    struct Named {
        const char* name;
        bool made;
    } named[] = {{"LvCmd_PaverRectangle", true}, {"LvCmd_PaverRotatedRectangle", true},
        {"LvCmd_PaverElliptical", true}, {"LvCmd_PaverClosed", true}, {"LvCmd_PaverSpline", true},
        {"LvCmd_PaverFitted", true}, {"LvCmd_PaverSteppingStone", true}, {"LvCmd_PaverFromEdges", true}};
    for (const Named& n : named) {
        KtCmdCreator create = KtFindCommandClass(n.name);
        EXPECT_EQ(create != nullptr, n.made) << n.name;
        if (create) {
            EXPECT_NE(std::unique_ptr<KtCmd>(create()), nullptr) << n.name;
        }
    }
    for (const Named& n : named)
        KtRegisterCommandClass(n.name, nullptr);
    // The spline and fitted areas are the core's curves, the stepping stones
    // its centre-and-radius polygon.
    EXPECT_NE(dynamic_cast<KtCmd_CurveSpline*>(std::unique_ptr<KtCmd>(LvPaverCommandObject(kLvCmdPaverSpline)).get()),
        nullptr);
    EXPECT_NE(dynamic_cast<KtCmd_CurveFitted*>(std::unique_ptr<KtCmd>(LvPaverCommandObject(kLvCmdPaverFitted)).get()),
        nullptr);
    EXPECT_NE(dynamic_cast<KtCmd_PolygonRegCenterRadius*>(
                  std::unique_ptr<KtCmd>(LvPaverCommandObject(kLvCmdPaverSteppingStone)).get()),
        nullptr);
    for (int id : {245, 0})
        EXPECT_EQ(std::unique_ptr<KtCmd>(LvPaverCommandObject(id)), nullptr) << id;
}

TEST_F(LvPaverCommandsTest, InitPreparesTheDrawingAndAsksForThePaverSet)
{
    dwg->SetSegmentStartWidth(4);
    dwg->SetSegmentEndWidth(5);
    auto cmd = Begin<LvCmd_PaverRectangle>(kLvCmdPaverRectangle);
    EXPECT_DOUBLE_EQ(dwg->SegmentStartWidth(), 0.0);
    EXPECT_DOUBLE_EQ(dwg->SegmentEndWidth(), 0.0);
    EXPECT_EQ(plannerDwg->PolyGroup2(), LvApp::kEdging);
    EXPECT_EQ(plannerDwg->PolyType2(), 1);
    ASSERT_EQ(builders.poly.size(), 1u);
    EXPECT_EQ(builders.poly[0].group, LvApp::kPaver);
    EXPECT_EQ(builders.poly[0].command, kLvCmdPaverRectangle);
    // The planner id again after the core's start.
    EXPECT_EQ(cmd->GetCommandID(), kLvCmdPaverRectangle);
    cmd->End(0, 0);
    EXPECT_DOUBLE_EQ(dwg->SegmentStartWidth(), 4.0);
    EXPECT_DOUBLE_EQ(dwg->SegmentEndWidth(), 5.0);
}

TEST_F(LvPaverCommandsTest, WithoutThePlannersBarInitFails)
{
    builders.answer = false;
    dwg->SetSegmentStartWidth(4);
    dwg->SetSegmentEndWidth(5);
    auto cmd = std::make_unique<LvCmd_PaverRectangle>();
    cmd->SetCommandID(kLvCmdPaverRectangle);
    cmd->SetView(view.get());
    cmd->SetDwg(dwg.get());
    EXPECT_EQ(cmd->Init(0, 0), 0);
    // A refused command gets no End: its Init gives the widths back.
    EXPECT_DOUBLE_EQ(dwg->SegmentStartWidth(), 4.0);
    EXPECT_DOUBLE_EQ(dwg->SegmentEndWidth(), 5.0);
}

TEST_F(LvPaverCommandsTest, WithEdgingOffAnAreaGetsOnlyItsCatalogueLink)
{
    dwg->SetAlignToGrid(0);
    auto cmd = Begin<LvCmd_PaverRectangle>(kLvCmdPaverRectangle);
    plannerDwg->SetPolyGroup(LvApp::kPaver);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 120, 96);
    const std::vector<KtDbEntity*> all = Entities();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(GroupField(all[0]), "Paver");
    EXPECT_EQ(all[0]->ObjectID(), kPaverObject);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
}

TEST_F(LvPaverCommandsTest, AnAreaItsBandAndItsCourseAreOneUndoStep)
{
    dwg->SetAlignToGrid(0);
    plannerDwg->SetPaverEdge(true);
    plannerDwg->SetSoldierSides(1);
    plannerDwg->SetSoldierCourse(true);
    plannerDwg->SetSoldierCourseDistance(8);
    const double width = 6;
    plannerDwg->SetPlannerValue(LvPlannerDwg::kPathEdgingWidth, &width);
    auto cmd = Begin<LvCmd_PaverRectangle>(kLvCmdPaverRectangle);
    plannerDwg->SetPolyGroup(LvApp::kPaver);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 120, 96);
    // The area, the band and the soldier course's group.
    const std::vector<KtDbPoly*> polys = Polys();
    ASSERT_EQ(polys.size(), 2u);
    EXPECT_EQ(GroupField(polys[0]), "Paver");
    EXPECT_EQ(polys[0]->ObjectID(), kPaverObject);
    EXPECT_EQ(GroupField(polys[1]), "Edging");
    EXPECT_EQ(polys[1]->ObjectID(), kEdgingObject);
    EXPECT_EQ(Groups(), 1u);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    // One undo takes all three away.
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_TRUE(Entities().empty());
    EXPECT_EQ(dwg->UndoIsValid(), 0);

    // A second area is a step of its own beside the first.
    ASSERT_EQ(dwg->Redo(true), 1);
    LeftClick(*cmd, 200, 0);
    LeftClick(*cmd, 260, 60);
    EXPECT_EQ(Polys().size(), 4u);
    EXPECT_EQ(dwg->UndoIsValid(), 2);
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Polys().size(), 2u);
    EXPECT_EQ(Groups(), 1u);
}

TEST_F(LvPaverCommandsTest, AFreePolygonEndedByEscapeIsOneStepWithItsBand)
{
    dwg->SetAlignToGrid(0);
    plannerDwg->SetPaverEdge(true);
    const double width = 4;
    plannerDwg->SetPlannerValue(LvPlannerDwg::kPathEdgingWidth, &width);
    dwg->SetSegmentStartWidth(2);
    dwg->SetSegmentEndWidth(2);
    auto cmd = Begin<LvCmd_PaverClosed>(kLvCmdPaverClosed);
    plannerDwg->SetPolyGroup(LvApp::kPaver);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 100, 0);
    LeftClick(*cmd, 100, 80);
    KtEvent escape(view.get(), 0);
    escape.SetKey(0x1B, 1, 0, 0);
    cmd->Character(&escape);
    const std::vector<KtDbPoly*> polys = Polys();
    ASSERT_EQ(polys.size(), 2u);
    // Drawn while the segment widths were still 0, and given back after.
    const KtPolyRecordRead area = ReadPolyRecord(*polys[0]);
    ASSERT_TRUE(area.read);
    for (uint32_t i = 0; i < area.count; ++i)
        EXPECT_DOUBLE_EQ(area.vertices[i].startWidth, 0.0) << i;
    EXPECT_DOUBLE_EQ(dwg->SegmentStartWidth(), 2.0);
    EXPECT_EQ(GroupField(polys[0]), "Paver");
    EXPECT_EQ(GroupField(polys[1]), "Edging");
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_TRUE(Entities().empty());
}

TEST_F(LvPaverCommandsTest, SplineAndFittedAreasAreClosedCurvesLinkedAsPavers)
{
    struct Case {
        const char* name;
        int id;
        uint32_t kind;
    } cases[] = {{"spline", kLvCmdPaverSpline, KtGePoly::kSpline}, {"fitted", kLvCmdPaverFitted, KtGePoly::kFittedCurve}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(dwg->Create());
        dwg->UndoClear();
        dwg->SetAlignToGrid(0);
        dwg->SetOpenClose(0);
        std::unique_ptr<KtCmd> cmd(LvPaverCommandObject(c.id));
        ASSERT_NE(cmd, nullptr);
        cmd->SetCommandID(c.id);
        cmd->SetView(view.get());
        cmd->SetDwg(dwg.get());
        cmd->SetCommandFlags(kCmdFlagDrawing);
        cmd->SetCommandStyle(kCmdStyleRestartStarts);
        ASSERT_EQ(cmd->Init(0, 0), 1);
        EXPECT_EQ(dwg->OpenClose(), 1);
        cmd->Start();
        plannerDwg->SetPolyGroup(LvApp::kPaver);
        LeftClick(*cmd, 0, 0);
        LeftClick(*cmd, 100, 0);
        LeftClick(*cmd, 100, 80);
        LeftClick(*cmd, 20, 90);
        KtEvent right = Click(0, 0);
        cmd->RBUp(&right);
        const std::vector<KtDbPoly*> polys = Polys();
        ASSERT_FALSE(polys.empty());
        const KtPolyRecordRead area = ReadPolyRecord(*polys[0]);
        ASSERT_TRUE(area.read);
        EXPECT_EQ(area.count, 4u);
        EXPECT_EQ(area.flags & (KtGePoly::kSpline | KtGePoly::kFittedCurve), c.kind);
        EXPECT_TRUE(area.flags & KtGePoly::kClosed);
        EXPECT_EQ(GroupField(polys[0]), "Paver");
        EXPECT_EQ(polys[0]->ObjectID(), kPaverObject);
        EXPECT_EQ(dwg->UndoIsValid(), 1);
        cmd->End(0, 0);
    }
}

// ---- Over stand-in bases ----

// A core curve command as far as the paver commands use it: Init's answer,
// the variables it finds at Init, and one closed square per AddEntity.
// A closed square of that side from (x, 0), added to dwg as the area
// commands add their outlines; the entity made, or null.
KtDbEntity* AddSquare(KtDwg& dwg, double x, double side)
{
    KtGePoint3d points[4] = {{x, 0, 0}, {x + side, 0, 0}, {x + side, side, 0}, {x, side, 0}};
    KtGeVertex vertices[4] = {};
    KtGePoly poly;
    poly.m_points = points;
    poly.m_vertices = vertices;
    poly.m_count = 4;
    poly.m_flags = KtGePoly::kClosed;
    KtDwgAddDrawing add(dwg);
    KtDbEntity* entity = nullptr;
    CAD_EntAddPoly(&add, &poly, nullptr, nullptr, &entity);
    return entity;
}

class FakeCurveBase : public KtCmd {
public:
    int Init(unsigned, long) override
    {
        openCloseAtInit = GetDwg()->OpenClose();
        return initAnswer;
    }
    void Start() override { SetCommandID(999); }
    KtDbEntity* AddEntity(KtEvent*, unsigned) override
    {
        GetDwg()->UndoOpen(GetCommandID());
        return AddSquare(*GetDwg(), 0, 50);
    }
    static int initAnswer;
    int openCloseAtInit = -1;
};
int FakeCurveBase::initAnswer = 1;

TEST_F(LvPaverCommandsTest, ClosedCurvesAreClosedWithoutBulgeAfterTheirBaseInit)
{
    dwg->SetOpenClose(0);
    dwg->SetSegmentBulge(0.5);
    FakeCurveBase::initAnswer = 1;
    auto cmd = Begin<LvCmd_PaverCurve<FakeCurveBase>>(kLvCmdPaverFitted);
    EXPECT_EQ(cmd->openCloseAtInit, 0);
    EXPECT_EQ(dwg->OpenClose(), 1);
    EXPECT_DOUBLE_EQ(dwg->SegmentBulge(), 0.0);
    ASSERT_EQ(builders.poly.size(), 1u);
    EXPECT_EQ(builders.poly[0].command, kLvCmdPaverFitted);
    EXPECT_EQ(cmd->GetCommandID(), kLvCmdPaverFitted);
    // The spline keeps its base's start.
    auto spline = Begin<LvCmd_PaverSplineOver<FakeCurveBase>>(kLvCmdPaverSpline);
    EXPECT_EQ(spline->GetCommandID(), 999);

    // A refused base Init ends Init before the variables and the bar.
    dwg->SetOpenClose(0);
    dwg->SetSegmentStartWidth(3);
    builders.poly.clear();
    FakeCurveBase::initAnswer = 0;
    auto refused = std::make_unique<LvCmd_PaverCurve<FakeCurveBase>>();
    refused->SetCommandID(kLvCmdPaverSpline);
    refused->SetView(view.get());
    refused->SetDwg(dwg.get());
    EXPECT_EQ(refused->Init(0, 0), 0);
    EXPECT_EQ(dwg->OpenClose(), 0);
    EXPECT_TRUE(builders.poly.empty());
    EXPECT_DOUBLE_EQ(dwg->SegmentStartWidth(), 3.0);
    FakeCurveBase::initAnswer = 1;
}

TEST_F(LvPaverCommandsTest, ACurveAreaIsLinkedAsAPaver)
{
    auto cmd = Begin<LvCmd_PaverCurve<FakeCurveBase>>(kLvCmdPaverSpline);
    plannerDwg->SetPolyGroup(LvApp::kPaver);
    KtDbEntity* entity = cmd->AddEntity(nullptr, 0);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(GroupField(entity), "Paver");
    EXPECT_EQ(entity->ObjectID(), kPaverObject);
}

// A regular-polygon command as far as the stepping stones use it: each
// press places one square stone and makes it the edit bar's entity.
class FakeStoneBase : public KtCmd {
public:
    void LBDown(KtEvent*) override
    {
        const double x = 30.0 * placed++;
        KtDbEntity* entity = AddSquare(*GetDwg(), x, 10);
        if (KtAutoSelect* select = GetDwg()->Entities()->GetAutoSelectObject()) {
            select->Clear();
            if (entity)
                select->Append(entity);
        }
    }
    int placed = 0;
};

TEST_F(LvPaverCommandsTest, StonesOfOneRunCarryTheFirstStonesLinkEvenAfterATypeChange)
{
    AddType(LvApp::kPaver, "Flagstone", 4303);
    dwg->SetSegmentStartWidth(3);
    auto cmd = Begin<LvCmd_PaverSteppingStoneOver<FakeStoneBase>>(kLvCmdPaverSteppingStone);
    EXPECT_DOUBLE_EQ(dwg->SegmentStartWidth(), 0.0);
    EXPECT_EQ(plannerDwg->PolyGroup(), LvApp::kPaver);
    EXPECT_EQ(cmd->GetCommandID(), kLvCmdPaverSteppingStone);
    // No planner set for the stones.
    EXPECT_TRUE(builders.poly.empty());
    KtEvent press = Click(0, 0);
    cmd->LBDown(&press);
    ASSERT_EQ(Polys().size(), 1u);
    EXPECT_EQ(Polys()[0]->ObjectID(), kPaverObject);
    EXPECT_EQ(cmd->RememberedObjectID(), kPaverObject);
    // The type changes between the stones; the run keeps the first link.
    plannerDwg->SetPolyGroup(LvApp::kPaver, 2);
    cmd->LBDown(&press);
    cmd->LBDown(&press);
    const std::vector<KtDbPoly*> stones = Polys();
    ASSERT_EQ(stones.size(), 3u);
    for (KtDbPoly* stone : stones) {
        EXPECT_EQ(stone->ObjectID(), kPaverObject);
        EXPECT_EQ(GroupField(stone), "Paver");
    }
    // No edging for stones, even with edging on.
    EXPECT_EQ(Groups(), 0u);
    cmd->End(0, 0);
    EXPECT_DOUBLE_EQ(dwg->SegmentStartWidth(), 3.0);
}

// The planner's own stepping stones over the core's centre-and-radius
// polygon: each press places one regular polygon of PolygonRadius, linked.
TEST_F(LvPaverCommandsTest, SteppingStonesAreRegularPolygonsPlacedOnPress)
{
    AddType(LvApp::kPaver, "Flagstone", 4303);
    dwg->SetPolygonSides(6);
    dwg->SetPolygonRegMethod(1);
    dwg->SetPolygonRadius(12);
    auto cmd = Begin<LvCmd_PaverSteppingStone>(kLvCmdPaverSteppingStone);
    EXPECT_EQ(cmd->GetCommandID(), kLvCmdPaverSteppingStone);
    KtEvent first = Click(0, 0);
    cmd->LBDown(&first);
    KtEvent second = Click(100, 0);
    cmd->LBDown(&second);
    const std::vector<KtDbPoly*> stones = Polys();
    ASSERT_EQ(stones.size(), 2u);
    for (size_t s = 0; s < stones.size(); ++s) {
        ASSERT_EQ(stones[s]->VertexCount(), 6u) << s;
        EXPECT_EQ(stones[s]->GetTYPE(), 5) << s;
        EXPECT_EQ(stones[s]->ObjectID(), kPaverObject) << s;
        for (uint32_t k = 0; k < 6; ++k) {
            const KtGePoint3d& p = stones[s]->Points()[k];
            EXPECT_NEAR(std::hypot(p.x - 100.0 * s, p.y), 12.0, 1e-9) << s << " " << k;
        }
    }
    cmd->End(0, 0);
}

// A run whose first stone names no catalogue object keeps that: the later
// stones do not take the link of a type chosen in between.
TEST_F(LvPaverCommandsTest, AFirstStoneWithoutObjectGivesTheRunNoObject)
{
    app->SetPolyType(LvApp::kPaver, 0);
    auto cmd = Begin<LvCmd_PaverSteppingStoneOver<FakeStoneBase>>(kLvCmdPaverSteppingStone);
    KtEvent press = Click(0, 0);
    cmd->LBDown(&press);
    ASSERT_EQ(Polys().size(), 1u);
    const int32_t first = Polys()[0]->ObjectID();
    EXPECT_NE(first, kPaverObject);
    plannerDwg->SetPolyGroup(LvApp::kPaver, 1);
    cmd->LBDown(&press);
    const std::vector<KtDbPoly*> stones = Polys();
    ASSERT_EQ(stones.size(), 2u);
    EXPECT_EQ(stones[1]->ObjectID(), first);
    cmd->End(0, 0);
}

// A typed edging width of 1e300 neither crashes nor hangs: the area stays,
// linked, and is one undo step with whatever band could be made.
TEST_F(LvPaverCommandsTest, AHugeEdgingWidthKeepsTheArea)
{
    dwg->SetAlignToGrid(0);
    plannerDwg->SetPaverEdge(true);
    plannerDwg->SetSoldierSides(1);
    plannerDwg->SetSoldierCourse(true);
    plannerDwg->SetSoldierCourseDistance(8);
    const double width = 1e300;
    plannerDwg->SetPlannerValue(LvPlannerDwg::kPathEdgingWidth, &width);
    for (bool inside : {false, true}) {
        plannerDwg->SetEdgingInside(inside);
        auto cmd = Begin<LvCmd_PaverRectangle>(kLvCmdPaverRectangle);
        plannerDwg->SetPolyGroup(LvApp::kPaver);
        LeftClick(*cmd, 0, 0);
        LeftClick(*cmd, 120, 96);
        cmd->End(0, 0);
        const std::vector<KtDbPoly*> polys = Polys();
        ASSERT_FALSE(polys.empty()) << inside;
        EXPECT_EQ(GroupField(polys[0]), "Paver") << inside;
        EXPECT_EQ(polys[0]->ObjectID(), kPaverObject) << inside;
        EXPECT_EQ(dwg->UndoIsValid(), 1) << inside;
        ASSERT_EQ(dwg->Undo(true), 1) << inside;
        EXPECT_TRUE(Entities().empty()) << inside;
        dwg->UndoClear();
    }
}

// A rectangle narrower than twice its inside edging keeps its outline and
// says why; the area and what it got stay one undo step.
TEST_F(LvPaverCommandsTest, ARectangleTooNarrowForInsideEdgingKeepsItsOutline)
{
    dwg->SetAlignToGrid(0);
    plannerDwg->SetPaverEdge(true);
    plannerDwg->SetEdgingInside(true);
    const double width = 6;
    plannerDwg->SetPlannerValue(LvPlannerDwg::kPathEdgingWidth, &width);
    auto cmd = Begin<LvCmd_PaverRectangle>(kLvCmdPaverRectangle);
    plannerDwg->SetPolyGroup(LvApp::kPaver);
    m_out.boxes.clear();
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 10, 96);
    const std::vector<KtDbPoly*> polys = Polys();
    ASSERT_FALSE(polys.empty());
    const KtPolyRecordRead area = ReadPolyRecord(*polys[0]);
    ASSERT_TRUE(area.read);
    ASSERT_EQ(area.count, 4u);
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (uint32_t i = 0; i < area.count; ++i) {
        minX = std::min(minX, area.points[i].x);
        minY = std::min(minY, area.points[i].y);
        maxX = std::max(maxX, area.points[i].x);
        maxY = std::max(maxY, area.points[i].y);
    }
    EXPECT_DOUBLE_EQ(minX, 0.0);
    EXPECT_DOUBLE_EQ(minY, 0.0);
    EXPECT_DOUBLE_EQ(maxX, 10.0);
    EXPECT_DOUBLE_EQ(maxY, 96.0);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_NE(m_out.boxes[0].text.find("Can't add edging to inside of this entity"), std::string::npos);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    cmd->End(0, 0);
}

} // namespace
