// The planner's edit bar: its control sets by poly group, command kind and
// selected entity (typed by hand from their tables), its control factory,
// and the controls' values and enabling as a person changes them on the
// bar: edging on and off, the soldier-course sides, the fillable wall, the
// poly types that name no catalogue object, a mulch area's own depth.
#include "planner/app/LvEditBar.h"

#include <gtest/gtest.h>

#include <fstream>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/draw/KtCmd_LineDouble.h"
#include "core/draw/KtCtl_Wall.h"
#include "core/bars/KtBar_Edit.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCtl.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvFields.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/util/CAD_Par.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGePoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/settings/KtIni.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"
#include "planner/app/LvPlannerApp.h"
#include "planner/app/LvPlannerControls.h"
#include "planner/commands/LvPaverPath.h"
#include "planner/drawing/LvPlannerDwg.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestEditBarSlot.h"

namespace {

using Item = LvEditBar::Item;
constexpr Item::Kind K = Item::Control;
constexpr Item::Kind B = Item::Command;

// An edit bar that holds the planner's real controls (the core's are kept
// as ids only), initialises them at the end of a set as the bar does and
// enables them by id.
class ControlsBar : public KtControlBarFace {
public:
    bool BeginControlSet(int id) override
    {
        command = id;
        items.clear();
        controls.clear();
        return true;
    }
    bool AddControl(int id, unsigned, bool) override
    {
        items.push_back({K, id});
        // The core's wall controls are real too: the paved path's bar
        // shows them.
        KtCtl* made = LvPlannerControlObject(id);
        controls.emplace_back(made ? made : KtWallControlObject(id));
        return true;
    }
    bool AddCommand(int id, unsigned, bool) override
    {
        items.push_back({B, id});
        controls.emplace_back(nullptr);
        return true;
    }
    bool EndControlSet() override
    {
        for (auto& c : controls)
            if (c) {
                c->SetBar(this);
                c->Init(0, 0);
            }
        return true;
    }
    int FindControl(int id) const override
    {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].kind == K && items[i].id == id)
                return static_cast<int>(i);
        return kBarNoControl;
    }
    bool EnableControl(int id, bool on) override
    {
        KtCtl* c = Find(id);
        if (!c)
            return false;
        c->Enable(on);
        return true;
    }
    KtCtl* FindData(int id) override { return Find(id); }
    KtCtl* FindCheckBox(int id) override { return Find(id); }
    KtCtl* FindTable(int id) override { return Find(id); }
    KtDbEntity* GetEntity() const override { return entity; }
    void BeginTransaction(KtDbEntity*, KtDbDrawing*) override { ++begun; }
    void EndTransaction(KtDbEntity*, KtDbDrawing*) override { ++ended; }

    KtCtl* Find(int id) const
    {
        const int i = FindControl(id);
        return i == kBarNoControl ? nullptr : controls[static_cast<size_t>(i)].get();
    }
    template <class C> C* Get(int id) const { return dynamic_cast<C*>(Find(id)); }
    bool Enabled(int id) const
    {
        KtCtl* c = Find(id);
        return c && c->IsEnabled();
    }

    int command = 0;
    std::vector<Item> items;
    std::vector<std::unique_ptr<KtCtl>> controls;
    KtDbEntity* entity = nullptr;
    int begun = 0, ended = 0;
};

class DrawingHost : public KtCmdHost {
public:
    KtDwg* DrawingOf(KtView*) override { return drawing; }
    KtCmd* ActiveCommand() override { return active; }
    KtDwg* drawing = nullptr;
    KtCmd* active = nullptr;
};

class LvEditBarTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        tables = KtTablesInitTables();
        planner = std::make_unique<LvPlannerApp>();
        planner->InitFinal();
        AddType(LvApp::kPaver, "Brick Paver", 501);
        AddType(LvApp::kEdging, "Steel Edging", 502);
        AddType(LvApp::kMulch, "Cedar Mulch", 503);
        drawing = std::make_unique<LvPlannerDwg>(planner.get(), nullptr, 0);
        ASSERT_TRUE(drawing->Create());
        host.drawing = drawing.get();
        before = KtSetCmdHost(&host);
        // Made active as its window's activation makes it: lengths are
        // shown in its units.
        activeBefore = KtTblDrawing::Active();
        KtTblDrawing::SetActive(drawing.get());
        slot = &bar;
    }
    void TearDown() override
    {
        bar.controls.clear();
        KtTblDrawing::SetActive(activeBefore);
        KtSetCmdHost(before);
        drawing.reset();
        planner.reset();
        tables.reset();
        KtUtilTest::TearDown();
    }
    void AddType(LvApp::eGroup group, const char* name, int32_t objectId)
    {
        KtTbl* table = KtTables::Active()->GetTablePtr(planner->PolyGroupTable(group), nullptr);
        ASSERT_NE(table, nullptr);
        table->AddRow(new KtRow(name, nullptr, &objectId, sizeof objectId));
    }
    KtDbPoly* AddSquare()
    {
        KtGePoint3d points[4] = {{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}};
        KtGeVertex vertices[4] = {};
        KtGePoly poly;
        poly.m_points = points;
        poly.m_vertices = vertices;
        poly.m_count = 4;
        poly.m_flags = KtGePoly::kClosed;
        KtDwgAddDrawing add(*drawing);
        KtDbEntity* entity = nullptr;
        CAD_EntAddPoly(&add, &poly, nullptr, nullptr, &entity);
        return dynamic_cast<KtDbPoly*>(entity);
    }
    LvEditBar& Bar() { return *planner->EditBar(); }

    std::unique_ptr<KtTables> tables;
    std::unique_ptr<LvPlannerApp> planner;
    std::unique_ptr<LvPlannerDwg> drawing;
    DrawingHost host;
    KtCmdHost* before = nullptr;
    KtTblDrawing* activeBefore = nullptr;
    ControlsBar bar;
    KtTestEditBarSlot slot;
};

std::vector<Item> Controls(std::initializer_list<int> ids)
{
    std::vector<Item> out;
    for (int id : ids)
        out.push_back({K, id});
    return out;
}

TEST(LvEditBarSets, PolyGroupSetsFollowTheirTable)
{
    struct Case {
        int group, command;
        std::vector<Item> items;
    } cases[] = {
        {2, 1835, Controls({4181, 3707, 4178, 4188, 3748, 3759, 4189})},
        {2, 1842, Controls({4181})},
        {2, 1859, Controls({2361, 3707, 4178, 4188, 3748, 3749, 4189, 4175})},
        {2, 1865, Controls({4181, 3707, 4178, 4188, 3748, 3749, 4189, 4192, 4193})},
        {2, 1866, Controls({4181, 3707, 4178, 4188, 3759, 4189, 4175})},
        {4, 1835, Controls({4181, 4183})},
        {5, 1000, Controls({2854, 4181, 4186})},
        {5, 1788, Controls({4181, 4186, 3759, 4189})},
        {5, 1808, Controls({4181, 4186, 2361})},
        {5, 1895, Controls({4181, 4186, 2361})},
        {6, 1000, Controls({2385, 4181, 4185, 4184, 4191, 4190, 4189})},
        {7, 1000, Controls({2854, 4181, 4180})},
        {8, 1000, Controls({2854, 4181})},
        {10, 1000, Controls({2854, 4181})},
        {9, 1000, {}},
        {11, 1000, Controls({2854, 4181, 4179})},
        {1, 1000, Controls({4181})},
        {3, 1000, Controls({4181})},
        {12, 1000, Controls({4181})},
        {0, 1000, {}},
        {13, 1000, {}},
        {-1, 1000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "group " << c.group << " command " << c.command);
        EXPECT_EQ(LvEditBar::PolyControlItems(c.group, c.command), c.items);
    }
}

TEST(LvEditBarSets, CommandKindSetsFollowTheirTable)
{
    EXPECT_EQ(LvEditBar::CommandControlItems(0, 1000, true),
        Controls({2854, 4181, 4182, 3707, 4178, 4188, 3748, 3759, 4189, 4192, 4193}));
    EXPECT_EQ(LvEditBar::CommandControlItems(0, 1865, true),
        Controls({2854, 4181, 2434, 2435, 4182, 3707, 4178, 4188, 3748, 3749, 4189, 4192, 4193}));
    EXPECT_EQ(LvEditBar::CommandControlItems(1, 0, false),
        (std::vector<Item>{{B, 341}, {K, 2401}, {K, 2399}, {K, 2396}, {B, 96}}));
    EXPECT_EQ(LvEditBar::CommandControlItems(2, 0, false), Controls({2348, 4187}));
    EXPECT_EQ(LvEditBar::CommandControlItems(3, 0, false), Controls({2436, 4177, 2335, 2336}));
    EXPECT_EQ(LvEditBar::CommandControlItems(3, 0, true), Controls({2436, 4177, 2335, 2336, 4176, 2643}));
    EXPECT_TRUE(LvEditBar::CommandControlItems(4, 0, true).empty());
}

TEST(LvEditBarSets, EntitySetsFollowTheirTable)
{
    struct Case {
        int group, command;
        std::vector<int> controls;
    } cases[] = {
        {1, 1829, {4181}}, {2, 1867, {4181}}, {3, 1843, {4181}}, {4, 1830, {4181, 4183}},
        {5, 1857, {2854, 4181, 4186}}, {6, 1856, {4181, 4185, 4184, 4191}}, {7, 1873, {4181, 4180}},
        {8, 1874, {4181}}, {9, 1807, {4181}}, {10, 1807, {4181}}, {11, 1872, {4181, 4179}}, {12, 1852, {4181}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        std::vector<Item> expected{{B, 149}, {B, c.command}};
        for (int id : c.controls)
            expected.push_back({K, id});
        expected.push_back({B, 157});
        EXPECT_EQ(LvEditBar::EntityControlItems(c.group), expected);
    }
    EXPECT_TRUE(LvEditBar::EntityControlItems(0).empty());
    EXPECT_TRUE(LvEditBar::EntityControlItems(13).empty());
}

// The application's edit bar is an edit bar never made a window: the sets
// it builds go to the frame's bar, which stays the one the folders reach,
// and a second application object replaces none of it.
TEST_F(LvEditBarTest, TheApplicationsEditBarBuildsIntoTheFramesBar)
{
    KtBar_Edit* own = &Bar();
    EXPECT_EQ(own->GetWindowHandle(), nullptr);
    EXPECT_EQ(KtEditBarFace(), static_cast<KtControlBarFace*>(&bar));
    ASSERT_TRUE(Bar().SetPolyControls(LvApp::kMulch, 1864));
    EXPECT_EQ(KtEditBarFace(), static_cast<KtControlBarFace*>(&bar));
    EXPECT_EQ(own->GetControlCount(), 0);
    EXPECT_EQ(bar.controls.size(), 2u);
}

TEST_F(LvEditBarTest, TheFactoryMakesEachPlannerControlOfItsBase)
{
    const int checks[] = {3707, 3708, 3748, 4175, 4176, 4177, 4187, 4190};
    const int tables[] = {3749, 3759, 4178, 4181};
    const int data[] = {4179, 4180, 4182, 4183, 4184, 4185, 4186, 4188, 4189, 4191, 4192, 4193};
    for (int id : checks) {
        std::unique_ptr<KtCtl> c(Bar().GetControlObject(id));
        EXPECT_NE(dynamic_cast<KtCtlCheckBox*>(c.get()), nullptr) << id;
        EXPECT_EQ(c ? c->GetControlID() : 0, id);
    }
    for (int id : tables) {
        std::unique_ptr<KtCtl> c(Bar().GetControlObject(id));
        EXPECT_NE(dynamic_cast<KtCtlTable*>(c.get()), nullptr) << id;
        EXPECT_EQ(c ? c->GetControlID() : 0, id);
    }
    for (int id : data) {
        std::unique_ptr<KtCtl> c(Bar().GetControlObject(id));
        EXPECT_NE(dynamic_cast<KtCtlData*>(c.get()), nullptr) << id;
        EXPECT_EQ(c ? c->GetControlID() : 0, id);
    }
    // The planner's factory is asked first; the core's ids are left to the core.
    for (int id : {2386, 2854, 149, 0, 3706})
        EXPECT_EQ(std::unique_ptr<KtCtl>(Bar().GetControlObject(id)), nullptr) << id;
    std::unique_ptr<KtCtl> viaApp(planner->GetControlObject(4186));
    EXPECT_NE(dynamic_cast<LvCtl_EdgingWidth*>(viaApp.get()), nullptr);
}

TEST_F(LvEditBarTest, PolyControlsMakeTheGroupCurrentAndFillTheBar)
{
    planner->SetPolyType(LvApp::kPaver, 1);
    ASSERT_TRUE(Bar().SetPolyControls(LvApp::kPaver, 1835));
    EXPECT_EQ(drawing->PolyGroup(), LvApp::kPaver);
    EXPECT_EQ(drawing->PolyType(), 1);
    EXPECT_EQ(drawing->GetPropertyGroup(), LvApp::kPaver);
    EXPECT_EQ(bar.items, Controls({4181, 3707, 4178, 4188, 3748, 3759, 4189}));
    // Reached through the interface the paver commands ask.
    ASSERT_NE(LvGetPlannerBarBuilders(), nullptr);
    EXPECT_TRUE(LvGetPlannerBarBuilders()->SetPolyControls(LvApp::kMulch, 1000));
    EXPECT_EQ(bar.items, Controls({4181, 4183}));
}

TEST_F(LvEditBarTest, TurningEdgingOffGreysItsDependantsAndOnAgainTheDistanceOnlyWithASide)
{
    drawing->SetPaverEdge(true);
    drawing->SetSoldierSides(1);
    drawing->SetSoldierCourse(true);
    ASSERT_TRUE(Bar().SetPolyControls(LvApp::kPaver, 1835));
    for (int id : {4178, 4188, 3748, 3759, 4189})
        EXPECT_TRUE(bar.Enabled(id)) << id;
    auto* edge = bar.Get<KtCtlCheckBox>(3707);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->GetCheckState(), 1);
    edge->ApplyState(0);
    EXPECT_FALSE(drawing->PaverEdge());
    for (int id : {4178, 4188, 3748, 3759, 4189})
        EXPECT_FALSE(bar.Enabled(id)) << id;
    // No side chosen: on again leaves the distance grey.
    drawing->SetSoldierSides(0);
    edge->ApplyState(1);
    for (int id : {4178, 4188, 3748, 3759})
        EXPECT_TRUE(bar.Enabled(id)) << id;
    EXPECT_FALSE(bar.Enabled(4189));
    drawing->SetSoldierSides(1);
    edge->ApplyState(1);
    EXPECT_TRUE(bar.Enabled(4189));

    // Built with edging off, the dependants start grey.
    drawing->SetPaverEdge(false);
    ASSERT_TRUE(Bar().SetPolyControls(LvApp::kPaver, 1835));
    for (int id : {4188, 3748, 3759, 4189})
        EXPECT_FALSE(bar.Enabled(id)) << id;
}

TEST_F(LvEditBarTest, NoneInEitherSidesTableTurnsTheCourseOffAndGreysTheDistance)
{
    drawing->SetPaverEdge(true);
    drawing->SetSoldierSides(1);
    drawing->SetSoldierCourse(true);
    ASSERT_TRUE(Bar().SetPolyControls(LvApp::kPaver, 1835));
    auto* allNone = bar.Get<KtCtlTable>(3759);
    ASSERT_NE(allNone, nullptr);
    EXPECT_EQ(allNone->GetRow(), 1);
    KtTbl* allNoneRows = drawing->GetTablePtr(kLvTableSoldierAllNone);
    ASSERT_NE(allNoneRows, nullptr);
    ASSERT_EQ(allNoneRows->GetCount(), 2);
    EXPECT_EQ(allNoneRows->GetRowName(0), "None");
    EXPECT_EQ(allNoneRows->GetRowName(1), "All Sides");
    allNone->ApplyRow(0);
    EXPECT_EQ(drawing->SoldierSides(), 0);
    EXPECT_FALSE(drawing->SoldierCourse());
    EXPECT_FALSE(bar.Enabled(4189));
    allNone->ApplyRow(1);
    EXPECT_EQ(drawing->SoldierSides(), 1);
    EXPECT_TRUE(drawing->SoldierCourse());
    EXPECT_TRUE(bar.Enabled(4189));

    // The path's four sides.
    ASSERT_TRUE(Bar().SetPolyControls(LvApp::kPaver, 1865));
    auto* sides = bar.Get<KtCtlTable>(3749);
    ASSERT_NE(sides, nullptr);
    EXPECT_EQ(sides->GetTable(), kLvTableSoldierSides);
    KtTbl* sideRows = drawing->GetTablePtr(kLvTableSoldierSides);
    ASSERT_NE(sideRows, nullptr);
    ASSERT_EQ(sideRows->GetCount(), 4);
    const char* const names[] = {"None", "Both Sides", "Left Side Only", "Right Side Only"};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(sideRows->GetRowName(row), names[row]);
    for (int row : {3, 0, 2}) {
        sides->ApplyRow(row);
        EXPECT_EQ(drawing->SoldierSides(), row);
        EXPECT_EQ(drawing->SoldierCourse(), row != 0);
        EXPECT_EQ(bar.Enabled(4189), row != 0);
    }
}

TEST_F(LvEditBarTest, FillableFollowsTheClick)
{
    drawing->SetWallFillable(false);
    ASSERT_TRUE(Bar().SetPolyControls(LvApp::kRetainingWall, 1000));
    auto* fill = bar.Get<KtCtlCheckBox>(4190);
    ASSERT_NE(fill, nullptr);
    EXPECT_FALSE(bar.Enabled(4189));
    // Two applies of a ticked box leave it ticked (a toggle would untick it).
    fill->ApplyState(1);
    EXPECT_TRUE(drawing->WallFillable());
    EXPECT_TRUE(bar.Enabled(4189));
    fill->ApplyState(1);
    EXPECT_TRUE(drawing->WallFillable());
    fill->ApplyState(0);
    EXPECT_FALSE(drawing->WallFillable());
    EXPECT_FALSE(bar.Enabled(4189));
}

TEST_F(LvEditBarTest, APolyTypeRowWithoutACatalogueObjectCannotBeChosen)
{
    planner->SetPolyType(LvApp::kPaver, 1);
    drawing->SetPaverEdge(true);
    ASSERT_TRUE(Bar().SetPolyControls(LvApp::kPaver, 1835));
    drawing->SetPolyGroup2(LvApp::kEdging, 1);
    auto* type = bar.Get<KtCtlTable>(4181);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetTable(), planner->PolyGroupTable(LvApp::kPaver));
    EXPECT_EQ(type->GetRow(), 1);
    // Row 0 names no object: refused, nothing changes.
    type->DropRow(0);
    EXPECT_EQ(drawing->PolyType(), 1);
    EXPECT_EQ(planner->PolyType(LvApp::kPaver), 1);
    // A row past the table is refused too.
    type->DropRow(7);
    EXPECT_EQ(drawing->PolyType(), 1);
    type->DropRow(1);
    EXPECT_EQ(drawing->PolyType(), 1);

    auto* edging = bar.Get<KtCtlTable>(4178);
    ASSERT_NE(edging, nullptr);
    edging->DropRow(0);
    EXPECT_EQ(drawing->PolyType2(), 1);
    drawing->SetPolyGroup2(LvApp::kEdging, 0);
    edging->DropRow(1);
    EXPECT_EQ(drawing->PolyType2(), 1);
}

TEST_F(LvEditBarTest, ASelectedMulchAreaShowsItsOwnDepth)
{
    const double remembered = 2;
    drawing->SetPlannerValue(LvPlannerDwg::kMulchDepth, &remembered);
    KtDbPoly* area = AddSquare();
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(drawing->SetPolyGroup(area, LvApp::kMulch));
    // Typed with its unit: the drawing may show lengths in feet.
    ASSERT_TRUE(drawing->Fields()->SetValue(area, LvFields::kDepth, "3.5\""));
    bar.entity = area;
    ASSERT_TRUE(Bar().SetEntityControls(area, 0));
    EXPECT_EQ(bar.items, (std::vector<Item>{{B, 149}, {B, 1830}, {K, 4181}, {K, 4183}, {B, 157}}));
    EXPECT_EQ(drawing->PolyGroup(), LvApp::kMulch);
    EXPECT_EQ(drawing->GetPropertyGroup(), LvApp::kMulch);
    auto* depth = bar.Get<KtCtlData>(4183);
    ASSERT_NE(depth, nullptr);
    double x = 0, y = 0, z = 0;
    depth->GetNumber(&x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 3.5);

    // A new depth goes to the area in one bar change, and becomes the default.
    const int begun = bar.begun;
    depth->ApplyNumber(kCtlClassDistance, 4);
    EXPECT_EQ(bar.begun, begun + 1);
    EXPECT_EQ(bar.ended, bar.begun);
    std::string text;
    ASSERT_TRUE(drawing->Fields()->FindField(area, LvFields::kDepth, &text));
    double back = 0;
    ASSERT_TRUE(CAD_ParNumber(kCtlClassDistance, 0, 0, text.c_str(), &back)) << text;
    EXPECT_DOUBLE_EQ(back, 4.0);
    EXPECT_DOUBLE_EQ(drawing->PlannerValue(LvPlannerDwg::kMulchDepth), 4.0);

    // A depth that is no number leaves the remembered default shown.
    ASSERT_TRUE(drawing->Fields()->SetValue(area, LvFields::kDepth, "NaN"));
    ASSERT_TRUE(Bar().SetEntityControls(area, 0));
    bar.Get<KtCtlData>(4183)->GetNumber(&x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 4.0);
}

TEST_F(LvEditBarTest, APolyWithoutAGroupAndOtherEntitiesLeaveTheBarToTheCore)
{
    KtDbPoly* plain = AddSquare();
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(Bar().SetEntityControls(plain, 0));
    EXPECT_FALSE(Bar().SetEntityControls(nullptr, 0));
}

TEST_F(LvEditBarTest, TypedWidthsThatAreNoNumberChangeNothing)
{
    const double width = 6;
    drawing->SetPlannerValue(LvPlannerDwg::kEdgingWidth, &width);
    drawing->SetSegmentStartWidth(3);
    ASSERT_TRUE(Bar().SetPolyControls(LvApp::kEdging, 1000));
    auto* edging = bar.Get<KtCtlData>(4186);
    ASSERT_NE(edging, nullptr);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        edging->ApplyNumber(kCtlClassDistance, bad);
        EXPECT_DOUBLE_EQ(drawing->PlannerValue(LvPlannerDwg::kEdgingWidth), 6.0);
        EXPECT_DOUBLE_EQ(drawing->SegmentStartWidth(), 3.0);
    }
    // A real width is stored; the segment widths end at 0 for the next area.
    edging->ApplyNumber(kCtlClassDistance, 8);
    EXPECT_DOUBLE_EQ(drawing->PlannerValue(LvPlannerDwg::kEdgingWidth), 8.0);
    EXPECT_DOUBLE_EQ(drawing->SegmentStartWidth(), 0.0);
    drawing->RestoreSegmentWidths();
    EXPECT_DOUBLE_EQ(drawing->SegmentStartWidth(), 8.0);
}

TEST_F(LvEditBarTest, TheWallSetAndItsChecks)
{
    KtIni::SetBool(361, true);
    drawing->SetOrthoLock(true);
    ASSERT_TRUE(Bar().SetCommandControls(3));
    EXPECT_EQ(bar.items, Controls({2436, 4177, 2335, 2336, 4176, 2643}));
    auto* lock = bar.Get<KtCtlCheckBox>(4177);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->GetCheckState(), 1);
    EXPECT_EQ(lock->GetControlIcon(), kLvCmdLockOn);
    lock->ApplyState(0);
    EXPECT_FALSE(drawing->OrthoLock());
    auto* roof = bar.Get<KtCtlCheckBox>(4176);
    ASSERT_NE(roof, nullptr);
    roof->ApplyState(1);
    EXPECT_TRUE(drawing->AddRoof());
    KtIni::SetBool(361, false);
    ASSERT_TRUE(Bar().SetCommandControls(3));
    EXPECT_EQ(bar.items, Controls({2436, 4177, 2335, 2336}));
    // The path kind leaves the Paver group's properties current.
    ASSERT_TRUE(Bar().SetCommandControls(0));
    EXPECT_EQ(drawing->GetPropertyGroup(), LvApp::kPaver);
    EXPECT_FALSE(Bar().SetCommandControls(7));
}

// The paved path's bar carries the drawing's wall offset method and
// distance: a new drawing's path is centred; the method chosen and the
// distance typed on the bar are the drawing's own, shown again when the bar
// is built anew, and place the path; refused input keeps what was there.
TEST_F(LvEditBarTest, ThePavedPathsOffsetMethodAndDistanceAreTheDrawingsOwn)
{
    KtCmd paving;
    paving.SetCommandID(1865);
    host.active = &paving;
    EXPECT_EQ(drawing->WallOffsetMethod(), kWallMethodCenter);
    EXPECT_DOUBLE_EQ(drawing->WallOffsetDistance(), 0);
    const double width = 48;
    drawing->SetPlannerValue(LvPlannerDwg::kPathWidth, &width);
    drawing->SetPaverEdge(false);
    double first = 0, second = 0;
    ASSERT_TRUE(LvPathOffsets(*drawing, first, second));
    EXPECT_DOUBLE_EQ(first, 24);
    EXPECT_DOUBLE_EQ(second, -24);

    ASSERT_TRUE(Bar().SetCommandControls(0));
    EXPECT_EQ(bar.command, 1865);
    auto* method = bar.Get<KtCtl_WallMethod>(KtCtl_WallMethod::kId);
    auto* offset = bar.Get<KtCtl_WallOffset>(KtCtl_WallOffset::kId);
    ASSERT_NE(method, nullptr);
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(method->GetRow(), kWallMethodCenter);
    EXPECT_FALSE(bar.Enabled(KtCtl_WallOffset::kId)) << "the distance is typed only for the user's method";

    // The drawn line as the path's left edge, then moved by 10 in.
    struct Step {
        int row;
        double distance; // NaN: none typed
        int method;
        double shown, first, second;
    } steps[] = {
        {kWallMethodLeft, std::nan(""), kWallMethodLeft, 0, 48, 0},
        {kWallMethodRight, std::nan(""), kWallMethodRight, 0, 0, -48},
        {kWallMethodUser, 10, kWallMethodUser, 10, 34, -14},
        // A row the table lacks is refused: the method stays.
        {7, std::nan(""), kWallMethodUser, 10, 34, -14},
        {-1, -6, kWallMethodUser, -6, 18, -30},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "row " << s.row << " distance " << s.distance);
        method->ApplyRow(s.row);
        if (!std::isnan(s.distance))
            offset->ApplyNumber(0, s.distance);
        EXPECT_EQ(drawing->WallOffsetMethod(), s.method);
        EXPECT_DOUBLE_EQ(drawing->WallOffsetDistance(), s.shown);
        EXPECT_EQ(bar.Enabled(KtCtl_WallOffset::kId), s.method == kWallMethodUser);
        ASSERT_TRUE(LvPathOffsets(*drawing, first, second));
        EXPECT_DOUBLE_EQ(first, s.first);
        EXPECT_DOUBLE_EQ(second, s.second);
    }
    // A distance that is no number is refused and changes nothing.
    offset->ApplyNumber(0, std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(drawing->WallOffsetDistance(), -6);

    // Built anew, the bar shows the drawing's values.
    ASSERT_TRUE(Bar().SetCommandControls(0));
    method = bar.Get<KtCtl_WallMethod>(KtCtl_WallMethod::kId);
    offset = bar.Get<KtCtl_WallOffset>(KtCtl_WallOffset::kId);
    ASSERT_NE(method, nullptr);
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(method->GetRow(), kWallMethodUser);
    double shown = 0;
    EXPECT_EQ(offset->GetNumber(&shown, nullptr, nullptr), 1);
    EXPECT_DOUBLE_EQ(shown, -6);
    EXPECT_TRUE(bar.Enabled(KtCtl_WallOffset::kId));

    // Another command's path kind shows neither.
    paving.SetCommandID(1000);
    ASSERT_TRUE(Bar().SetCommandControls(0));
    EXPECT_EQ(bar.Find(KtCtl_WallMethod::kId), nullptr);
    EXPECT_EQ(bar.Find(KtCtl_WallOffset::kId), nullptr);
    host.active = nullptr;
}

TEST_F(LvEditBarTest, TheCalloutArrowheadIsASetting)
{
    KtIni::SetBoolean(kLvSettingCalloutArrowhead, 0);
    ASSERT_TRUE(Bar().SetCommandControls(2));
    auto* arrow = bar.Get<KtCtlCheckBox>(4187);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->GetCheckState(), 0);
    arrow->ApplyState(1);
    EXPECT_EQ(KtIni::GetBoolean(kLvSettingCalloutArrowhead), 1);
}

} // namespace

// ---- The wizard's picture window ----

#include "planner/app/LvCtlBmp.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

TEST(LvCtlBmpTest, APictureIsFittedKeepingItsProportions)
{
    struct Case {
        int w, h, cw, ch, fw, fh;
    } cases[] = {
        // 400 x 200 into 200 x 200: width-bound, 200 x 100.
        {400, 200, 200, 200, 200, 100},
        // 100 x 300 into 200 x 150: height-bound, 50 x 150.
        {100, 300, 200, 150, 50, 150},
        // The same proportions: the whole client.
        {320, 240, 160, 120, 160, 120},
        // Smaller pictures grow to the client.
        {10, 10, 90, 60, 60, 60},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        LvCtlBmp::FitSize(c.w, c.h, c.cw, c.ch, w, h);
        EXPECT_EQ(w, c.fw) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.fh) << c.w << "x" << c.h;
    }
}

TEST(LvCtlBmpTest, ALowPictureIsCentredDownwardsInTheWindow)
{
    // 100 high in 200: 50 above and below.
    EXPECT_EQ(LvCtlBmp::CentredTop(100, 200), 50);
    EXPECT_EQ(LvCtlBmp::CentredTop(101, 200), 49);
    // Within 3 pixels of the client height it stays at the top.
    EXPECT_EQ(LvCtlBmp::CentredTop(197, 200), 0);
    EXPECT_EQ(LvCtlBmp::CentredTop(196, 200), 2);
    EXPECT_EQ(LvCtlBmp::CentredTop(200, 200), 0);
}

TEST(LvCtlBmpTest, APictureLoadsAndAFailedLoadLosesNothingShown)
{
    PfTestFolder folder("lvctlbmp");
    const std::string png = (folder.Path() / "plan.png").string();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(PfEncodePng(PfImage(40, 20, PfRgba::Opaque(10, 20, 30)), bytes));
    std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    LvCtlBmp control;
    control.SetClientSize(200, 100);
    EXPECT_FALSE(control.Load("/tmp/plan.PDF"));
    EXPECT_FALSE(control.Load((folder.Path() / "missing.png").string()));
    EXPECT_TRUE(control.FileName().empty());
    ASSERT_TRUE(control.Load(png));
    EXPECT_EQ(control.FileName(), png);
    // Not a picture: the one shown stays.
    const std::string text = (folder.Path() / "notes.png").string();
    std::ofstream(text) << "not a picture";
    EXPECT_FALSE(control.Load(text));
    EXPECT_EQ(control.FileName(), png);
}

} // namespace

// ---- Captions and tips ----

// The caption a bar gives a control and the tip it shows over it, asked
// as the bar and the control's body ask them.
std::string Caption(LvPlannerApp& app, int id) { return KtCtlCommandText(app, id, 1, 5); }
std::string Tip(LvPlannerApp& app, int id) { return KtCtlCommandText(app, id, 3, 3); }

// Each planner control's caption and tip, typed from the controls' table;
// a control with no tip of its own shows its caption as its tip.
TEST_F(LvEditBarTest, EveryPlannerControlShowsItsCaptionAndTip)
{
    struct Row {
        int id;
        const char* caption;
        const char* tip;
    } rows[] = {
        {3707, "Add Edging", "Add paver edging; set width in next control"},
        {3708, "Add Soldier Course", "Add Soldier Course"},
        {3748, "Add On Inside", "Add paver edging on inside; default is outside"},
        {3749, "Sides to Add Soldier Course", "Sides to Add Soldier Course"},
        {3759, "Sides to Add Soldier Course", "Sides to Add Soldier Course"},
        {4175, "Delete Selected Entities", "Delete selected entities after adding paver."},
        {4176, "Add Roof", "Add roof when finished entering walls"},
        {4177, "Lock/Unlock", "Toggle between Ortho Lock and Unlocked"},
        {4178, "Edging Poly Type", "Edging Poly Type"},
        {4179, "Width", "Drainage Pipe Width"},
        {4180, "Zone", "Irrigation zone"},
        {4181, "Poly Type", "Poly Type"},
        {4182, "PathWidth", "Path Width"},
        {4183, "Depth", "Mulch Depth"},
        {4184, "Start Height", "Wall Start Height"},
        {4185, "Width", "Retaining Wall Width"},
        {4186, "Width", "Edging Width"},
        {4187, "Callout Arrowhead", "Include an arrowhead for the callout"},
        {4188, "Path Edging Width", "Additional Path Edging Width"},
        {4189, "Soldier Course Distance",
            "Distance between soldier course lines; if zero pattern can be changed on Property Bar"},
        {4190, "Fillable", "Create fillable retaining wall; creates soldier course if non-zero distance"},
        {4191, "End Height", "Wall End Height"},
        {4192, "Flare Start", "Flare Start"},
        {4193, "Flare Width", "Flare Width"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(Caption(*planner, r.id), r.caption);
        EXPECT_EQ(Tip(*planner, r.id), r.tip);
        // A control has no command name: macros and shortcut keys find none.
        char name[64] = "untouched";
        EXPECT_EQ(planner->GetCommandString(r.id, 0, name, sizeof name, nullptr, 5), 0);
        EXPECT_STREQ(name, "");
    }
    // The planner's other texts keep their whole form.
    char text[256];
    ASSERT_TRUE(planner->LoadStringA(3707, text, sizeof text, nullptr));
    EXPECT_STREQ(text, "Add Edging\nAdd paver edging; set width in next control");
}

// Every control and command button of every set the planner's builders
// make, for each poly group, command kind and selected entity, shows a
// caption or a tip: no two check boxes of the paver bar look alike.
TEST_F(LvEditBarTest, EveryControlOfEveryPlannerSetHasACaptionOrATip)
{
    std::vector<std::vector<Item>> sets;
    const int commands[] = {0, 1000, 1788, 1808, 1835, 1842, 1859, 1865, 1866, 1895};
    for (int group = LvApp::kAnnotation; group <= LvApp::kBaseMaterial; ++group) {
        for (int command : commands)
            sets.push_back(LvEditBar::PolyControlItems(group, command));
        sets.push_back(LvEditBar::EntityControlItems(group));
    }
    for (int kind = 0; kind <= 3; ++kind)
        for (int command : commands)
            for (bool beginner : {false, true})
                sets.push_back(LvEditBar::CommandControlItems(kind, command, beginner));
    int walked = 0;
    for (const std::vector<Item>& set : sets)
        for (const Item& item : set) {
            SCOPED_TRACE(item.id);
            EXPECT_FALSE(Caption(*planner, item.id).empty() && Tip(*planner, item.id).empty());
            ++walked;
        }
    ASSERT_GT(walked, 0);
    // The paver bar's two edging check boxes are told apart.
    EXPECT_NE(Caption(*planner, kLvCtlPaverEnableEdge), Caption(*planner, kLvCtlPaverEdgingInside));
}
