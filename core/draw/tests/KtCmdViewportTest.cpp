// The viewport command over a test viewport: the two-point frames of every
// quadrant, the one-point frame, the points it takes and drops, scenes
// without area refused like none, one undo step per viewport; its seven
// controls; and that the command and controls exist only while a viewport
// entity can be made.
#include "core/draw/KtCmd_DrawViewport.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCtlRegistry.h"
#include "core/draw/KtCtl_Viewport.h"
#include "core/draw/KtViewportFace.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/edit/KtEditHost.h"
#include "core/entities/KtDbLine.h"
#include "core/tables/KtTblScene.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/KtDwgUnits.h"
#include "core/render/KtDC.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

// A viewport as a line across its frame, with the values the command and
// controls give it.
struct TestViewport {
    // Not owned here: Create puts the line into the drawing, and this address is just the key that
    // Find compares with.
    KtDbLine* entity = nullptr;
    KtGeBox2d frame;
    int scene = 0;
    double scale = 0;
    int scaleType = 0;
    // Create leaves both lengths at 1, so a new record reads 1 to 1 whatever scale was passed in.
    double paper = 1, world = 1;
    bool transparent = true, fixed = false;
};

// Stands in for the viewport entity. A KtDbLine has no place for a scene, scale or flags, so these
// are kept beside it in a table keyed by the entity's address, and every getter and setter goes
// through that table.
class TestViewportFace : public KtViewportFace {
public:
    KtDbEntity* Create(KtDwg& drawing, const KtGeBox2d& frame, int scene, double scale, int scaleType) override
    {
        auto* line = new KtDbLine(KtGePoint3d(frame.Min().x, frame.Min().y, 0), KtGePoint3d(frame.Max().x, frame.Max().y, 0));
        // Makes the line a real entity of the drawing, so that tests can watch it through
        // Entities() and take it back with Undo.
        line->AddToDwg(drawing.EntityHost(), nullptr, 0);
        // The fields left out keep their defaults: lengths 1 and 1, transparent on, fixed scale
        // off. Growing the vector can move its records, so a pointer from Find holds only until
        // the next Create.
        made.push_back({line, frame, scene, scale, scaleType});
        return line;
    }
    // Compares addresses, not contents, and gives null for an entity that this face did not make.
    TestViewport* Find(const KtDbEntity& e)
    {
        for (TestViewport& v : made)
            if (v.entity == &e)
                return &v;
        return nullptr;
    }
    bool IsViewport(const KtDbEntity& e) const override { return const_cast<TestViewportFace*>(this)->Find(e); }
    int Scene(const KtDbEntity& e) const override { return V(e).scene; }
    void SetScene(KtDbEntity& e, int row) override { V(e).scene = row; }
    double PaperLength(const KtDbEntity& e) const override { return V(e).paper; }
    void SetPaperLength(KtDbEntity& e, double l) override { V(e).paper = l; }
    double WorldLength(const KtDbEntity& e) const override { return V(e).world; }
    void SetWorldLength(KtDbEntity& e, double l) override { V(e).world = l; }
    bool Transparent(const KtDbEntity& e) const override { return V(e).transparent; }
    void SetTransparent(KtDbEntity& e, bool on) override { V(e).transparent = on; }
    bool FixedScale(const KtDbEntity& e) const override { return V(e).fixed; }
    void SetFixedScale(KtDbEntity& e, bool on) override { V(e).fixed = on; }

    // Records in the order of creation. Undo takes the line out of the drawing but leaves its
    // record here, so a test of undo has to look at the drawing's entities instead.
    std::vector<TestViewport> made;

private:
    // Precondition: the entity came from Create, since the result of Find is dereferenced
    // unchecked. IsViewport is the query that accepts other entities.
    TestViewport& V(const KtDbEntity& e) const { return *const_cast<TestViewportFace*>(this)->Find(e); }
};

// The bar of a selected viewport or of the command's set, recording the
// transactions and the fields it enables.
class ViewportBar : public KtRecordingBar {
public:
    KtDbEntity* GetEntity() const override { return entity; }
    void BeginTransaction(KtDbEntity*, KtDbDrawing*) override { ++begins; }
    void EndTransaction(KtDbEntity*, KtDbDrawing*) override { ++endings; }
    bool EnableControl(int id, bool on) override
    {
        // Keeps the id and the state in one text such as "2443 off", so that a test can compare
        // the whole sequence of calls at once.
        enabled.push_back(std::to_string(id) + (on ? " on" : " off"));
        return true;
    }
    // Lets one control reach another on the same bar. It finds only what a test has put into
    // fields and gives null for the rest.
    KtCtl* FindData(int id) override
    {
        for (KtCtl* c : fields)
            if (c->GetControlID() == id)
                return c;
        return nullptr;
    }
    // Null means that the bar shows the command's set, so changes go to the active command;
    // otherwise they go to this entity.
    KtDbEntity* entity = nullptr;
    int begins = 0, endings = 0;
    std::vector<std::string> enabled;
    std::vector<KtCtl*> fields;
};

// Decides for the controls which command is running. Null means that none is.
class ActiveHost : public KtCmdTestHost {
public:
    KtCmd* ActiveCommand() override { return active; }
    // Not owned: Viewport() sets it, while the test holds the command itself.
    KtCmd* active = nullptr;
};

// A selection that the test fills by hand, the same for every drawing. An entity listed twice
// counts as two.
class SelectionHost : public KtEditHost {
public:
    unsigned SelectedCount(KtDwg*) override { return unsigned(selected.size()); }
    KtDbEntity* FirstSelected(KtDwg*) override { return selected.empty() ? nullptr : selected[0]; }
    std::vector<KtDbEntity*> selected;
};

// Compares two boxes corner by corner. The checks do not stop at the first failure, so one run
// shows all the coordinates that are off, with the case named by what.
void ExpectBox(const KtGeBox2d& box, double x0, double y0, double x1, double y1, const std::string& what)
{
    EXPECT_NEAR(box.Min().x, x0, 1e-9) << what;
    EXPECT_NEAR(box.Min().y, y0, 1e-9) << what;
    EXPECT_NEAR(box.Max().x, x1, 1e-9) << what;
    EXPECT_NEAR(box.Max().y, y1, 1e-9) << what;
}


// Swaps the process-wide viewport face, edit host and command host for the test's own objects, and
// puts the former ones back afterwards.
class KtCmdViewportTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        // The base comes first because the lines below use its drawing and view.
        KtDrawTest::SetUp();
        UseGrid(-1);
        // Each of these setters returns what was installed before, which TearDown needs to restore
        // it.
        m_faceBefore = KtSetViewportFace(&face);
        m_editBefore = KtSetEditHost(&selection);
        active.drawing = dwg.get();
        active.activeView = view.get();
        m_hostBefore = KtSetCmdHost(&active);
        aids.bar = &vbar;
        // Scale 0.5 and type 3 are what the two-point test expects to find again in the new
        // viewport.
        dwg->SetDrawingScale(0.5);
        dwg->SetDrawingScaleType(3);
    }
    void TearDown() override
    {
        // One test installs a split function, which is global and would otherwise change the
        // lengths seen by later tests. The hosts and the face follow, since they point at members
        // of this fixture and must not stay installed after it is gone.
        KtDrawSetScaleSplit(nullptr);
        KtSetCmdHost(m_hostBefore);
        KtSetEditHost(m_editBefore);
        KtSetViewportFace(m_faceBefore);
        KtDrawTest::TearDown();
    }
    KtTbl_SCENE& Scenes() { return *dynamic_cast<KtTbl_SCENE*>(dwg->GetScenePtr()); }
    // Returns the row of the new scene. Tests that rely on a scene being chosen add it before they
    // call Viewport(), because the choice is made while the command is set up.
    int AddScene(const char* name, const KtGeBox2d& box, uint32_t rowFlags = 0)
    {
        return Scenes().AddScene(name, std::make_unique<KtScene>(0, &box, nullptr), rowFlags);
    }
    // Sets up and starts a command as the tests need it: id, view, drawing and flags first, then
    // Init, then Start. The caller owns the result and has to keep it alive while controls may
    // reach it through the host.
    std::unique_ptr<KtCmd_DrawViewport> Viewport()
    {
        auto cmd = std::make_unique<KtCmd_DrawViewport>();
        cmd->SetCommandID(387);
        cmd->SetView(view.get());
        cmd->SetDwg(dwg.get());
        cmd->SetCommandFlags(kCmdFlagDrawing);
        cmd->SetCommandStyle(kCmdStyleRestartStarts);
        // Has to come before Init: the controls find their command through the host, and the scene
        // control already chooses a scene for it during set-up.
        active.active = cmd.get();
        EXPECT_EQ(cmd->Init(0, 0), 1);
        cmd->Start();
        return cmd;
    }
    // Makes a control the way the program does, by looking up its id in the registry, and gives it
    // to the test's bar. Returns null after a recorded failure, so callers assert on the result
    // before using it.
    template <class C> std::unique_ptr<C> Control(int id)
    {
        const KtCtlCreator create = KtFindControlClass(id);
        // The fatal ASSERT macros need a function returning void, hence EXPECT followed by a
        // return of null.
        EXPECT_NE(create, nullptr) << id;
        if (!create)
            return nullptr;
        std::unique_ptr<KtCtl> made(create(id));
        auto* typed = dynamic_cast<C*>(made.get());
        EXPECT_NE(typed, nullptr) << id;
        if (!typed)
            return nullptr;
        // Hands the object over from the base pointer to the typed one. Without the release both
        // would delete it.
        made.release();
        std::unique_ptr<C> control(typed);
        // The bar has to be known before Init, since Init may already call it: the fixed-scale box
        // switches the length fields there.
        control->SetBar(&vbar);
        EXPECT_TRUE(control->Init()) << id;
        return control;
    }
    TestViewportFace face;
    SelectionHost selection;
    ActiveHost active;
    ViewportBar vbar;

private:
    KtViewportFace* m_faceBefore = nullptr;
    KtEditHost* m_editBefore = nullptr;
    KtCmdHost* m_hostBefore = nullptr;
};

// ---- Frames ----

struct FrameCase {
    const char* name;
    double cx, cy;             // the cursor from the first point (10, 20)
    // Like the cursor, an offset from the first point and not a position; a is height over width.
    double qx, qy;             // the corner, worked out by hand for a = 0.5
};

// The side that needs the larger frame governs. Flat, 10 by 2: the width stays 10 and the height
// becomes 10 * 0.5 = 5. Steep, 2 by 10: the height stays 10 and the width becomes 10 / 0.5 = 20.
// Signs follow the cursor, and a cursor straight above opens the frame to the right.
const FrameCase kFrames[] = {
    {"FlatRightUp", 10, 2, 10, 5},
    {"SteepRightUp", 2, 10, 20, 10},
    {"StraightUp", 0, 10, 20, 10},
    {"FlatRightDown", 10, -2, 10, -5},
    {"SteepRightDown", 2, -10, 20, -10},
    {"FlatLeftUp", -10, 2, -10, 5},
    {"SteepLeftUp", -2, 10, -20, 10},
    {"FlatLeftDown", -10, -2, -10, -5},
    {"SteepLeftDown", -2, -10, -20, -10},
    {"OnTheDiagonal", 10, 5, 10, 5},
};

// Needs no drawing or command, because the frame comes from a static function of the points and
// the proportion alone.
class KtCmdViewportFrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(KtCmdViewportFrameTest, TheFrameKeepsTheScenesProportionsTowardsTheCursor)
{
    const FrameCase& c = GetParam();
    const KtGePoint2d p(10, 20);
    const KtGeBox2d box = KtCmd_DrawViewport::FrameFromTwoPoints(p, KtGePoint2d(10 + c.cx, 20 + c.cy), 0.5);
    // A box runs from its lower to its upper corner, while the offsets may be negative.
    // FlatLeftDown, with -10 and -5, has to give x 0 to 10 and y 15 to 20.
    const double x0 = std::min(10.0, 10 + c.qx), x1 = std::max(10.0, 10 + c.qx);
    const double y0 = std::min(20.0, 20 + c.qy), y1 = std::max(20.0, 20 + c.qy);
    ExpectBox(box, x0, y0, x1, y1, c.name);
    // The proportions of the scene, whichever side governs.
    EXPECT_NEAR(box.Size().height / box.Size().width, 0.5, 1e-12) << c.name;
}

// The case names become parts of the test names, so they must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Quadrants, KtCmdViewportFrameTest, testing::ValuesIn(kFrames),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST_F(KtCmdViewportTest, TheOnePointFrameIsTheScenesSizeAtTheScale)
{
    // Paper 1, world 10 and a drawing scale of 0.5: the scene times 0.2.
    const KtGeBox2d box = KtCmd_DrawViewport::FrameFromOnePoint(KtGePoint2d(3, 4), 40, 20, 0.1 / 0.5);
    // The point is the lower left corner: 40 * 0.2 = 8 and 20 * 0.2 = 4 lead from (3, 4) to (11,
    // 8).
    ExpectBox(box, 3, 4, 11, 8, "one point");
}

// ---- The command ----

TEST_F(KtCmdViewportTest, TwoPointsMakeAViewportOfTheSceneAtTheDrawingsScale)
{
    const int row = AddScene("Front", KtGeBox2d(0, 0, 40, 20));
    auto cmd = Viewport();
    EXPECT_EQ(cmd->Scene(), row); // the scene control chose it
    EXPECT_EQ(cmd->GetPrompt(), 50049u);
    MoveAndClick(*cmd, 10, 20);
    EXPECT_EQ(cmd->GetPrompt(), 50048u);
    MoveTo(*cmd, 20, 22);
    // The cursor is at (20, 22), but the scene is half as high as wide, so a width of 10 asks for
    // a height of 5 and the corner lies at (20, 25).
    ExpectBox(cmd->Frame(), 10, 20, 20, 25, "rubber band");
    MoveAndClick(*cmd, 20, 22);
    ASSERT_EQ(face.made.size(), 1u);
    ExpectBox(face.made[0].frame, 10, 20, 20, 25, "viewport");
    EXPECT_EQ(face.made[0].scene, row);
    // With two points the scale is the one set on the drawing; it is not worked out from the size
    // of the frame.
    EXPECT_DOUBLE_EQ(face.made[0].scale, 0.5);
    EXPECT_EQ(face.made[0].scaleType, 3);
    // One undo step, and the command waits for the next first point.
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(cmd->GetPrompt(), 50049u);
    // A single step has to remove the whole viewport.
    dwg->Undo(true);
    EXPECT_TRUE(Entities().empty());
}

TEST_F(KtCmdViewportTest, OnePointTakesTheCommandsScale)
{
    AddScene("Front", KtGeBox2d(0, 0, 40, 20));
    auto cmd = Viewport();
    cmd->SetDrawMethod(KtCmd_DrawViewport::kMethodOnePoint);
    cmd->SetScale(0.1);
    // Starts again after the change of method, so that the prompt asks for the single point.
    cmd->Start();
    EXPECT_EQ(cmd->GetPrompt(), 50035u);
    MoveTo(*cmd, 3, 4);
    // Command scale 0.1 over drawing scale 0.5 is 0.2, which turns the scene of 40 by 20 into 8 by
    // 4.
    ExpectBox(cmd->Frame(), 3, 4, 11, 8, "rubber band");
    LeftClick(*cmd, 3, 4);
    ASSERT_EQ(face.made.size(), 1u);
    ExpectBox(face.made[0].frame, 3, 4, 11, 8, "viewport");
    // The viewport gets the command's own scale here, not the drawing's 0.5.
    EXPECT_DOUBLE_EQ(face.made[0].scale, 0.1);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
}

TEST_F(KtCmdViewportTest, ASecondPointGivingNoAreaIsDropped)
{
    AddScene("Front", KtGeBox2d(0, 0, 40, 20));
    auto cmd = Viewport();
    MoveAndClick(*cmd, 10, 20);
    // The same point again gives a frame of zero width and height. Only this second point is
    // dropped; the first stays and the prompt asks for the second again.
    MoveAndClick(*cmd, 10, 20);
    EXPECT_TRUE(face.made.empty());
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(cmd->GetPrompt(), 50048u);
    // The next point still makes the viewport from the first.
    MoveAndClick(*cmd, 30, 20);
    ASSERT_EQ(face.made.size(), 1u);
    // A cursor level with the first point is enough: the width of 20 governs and the height is 20
    // * 0.5 = 10, upwards.
    ExpectBox(face.made[0].frame, 10, 20, 30, 30, "after the dropped point");
}

TEST_F(KtCmdViewportTest, NoSceneOrASceneWithoutAreaIsABadCustomView)
{
    struct Case {
        const char* name;
        KtGeBox2d box;
        // When set, the scene in box is still added, but the command is told to use none.
        bool none;
    } cases[] = {
        {"no scene", KtGeBox2d(0, 0, 40, 20), true},
        {"zero width", KtGeBox2d(5, 0, 5, 20), false},
        {"zero height", KtGeBox2d(0, 7, 40, 7), false},
        {"no number", KtGeBox2d(0, 0, std::nan(""), 20), false},
    };
    for (const Case& c : cases) {
        // A new drawing and an empty message list for each case, so that the counts below belong
        // to that case alone. The NaN case matters because every ordered comparison with NaN is
        // false, so a plain test for width <= 0 would let it through.
        ASSERT_TRUE(FreshDrawing());
        Ui().Clear();
        const int row = AddScene("S", c.box);
        auto cmd = Viewport();
        cmd->SetScene(c.none ? KtCmd_DrawViewport::kSceneNone : row);
        // The two points span a proper area, so a refusal can come only from the scene.
        MoveAndClick(*cmd, 0, 0);
        MoveAndClick(*cmd, 10, 10);
        EXPECT_TRUE(face.made.empty()) << c.name;
        EXPECT_TRUE(Entities().empty()) << c.name;
        // Fatal, because the next line reads the first message.
        ASSERT_EQ(Ui().boxes.size(), 1u) << c.name;
        EXPECT_NE(Ui().boxes[0].text.find("Bad custom view"), std::string::npos) << Ui().boxes[0].text;
        // The first point stays: the command waits for the second again.
        EXPECT_EQ(cmd->NumPointsEntered(), 1u) << c.name;
    }
}

TEST_F(KtCmdViewportTest, TheBarRefusingTheSetStopsTheCommand)
{
    vbar.open = false;
    // Built by hand, since Viewport() expects Init to succeed.
    auto cmd = std::make_unique<KtCmd_DrawViewport>();
    cmd->SetCommandID(387);
    cmd->SetDwg(dwg.get());
    EXPECT_EQ(cmd->Init(0, 0), 0);
    vbar.open = true;
    auto shown = Viewport();
    EXPECT_EQ(vbar.sets.back(), 387);
    // The command's set holds these five in this order; 3624 and 3625 are registered too but do
    // not belong to it.
    EXPECT_EQ(vbar.controls, (std::vector<int>{3096, 3095, 2443, 2444, 3099}));
}

// ---- The controls ----

TEST_F(KtCmdViewportTest, TheDrawMethodRowRestartsTheCommandWithoutItsPoint)
{
    AddScene("Front", KtGeBox2d(0, 0, 40, 20));
    auto cmd = Viewport();
    auto method = Control<KtCtl_VportDraw>(kCtl_VportDraw);
    ASSERT_TRUE(method);
    EXPECT_EQ(method->GetRow(), 0);
    // Gives the command a point, so that the change of row has something to discard.
    MoveAndClick(*cmd, 10, 20);
    method->ApplyRow(1);
    EXPECT_EQ(cmd->DrawMethod(), KtCmd_DrawViewport::kMethodOnePoint);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(cmd->GetPrompt(), 50035u);
    method->ApplyRow(0);
    EXPECT_EQ(cmd->DrawMethod(), KtCmd_DrawViewport::kMethodTwoPoints);
    EXPECT_EQ(cmd->GetPrompt(), 50049u);
    // Another command is left alone.
    active.active = nullptr;
    // The control reaches its command only through the host. With none active there, the row
    // changes nothing, even though cmd still exists.
    method->ApplyRow(1);
    EXPECT_EQ(cmd->DrawMethod(), KtCmd_DrawViewport::kMethodTwoPoints);
}

TEST_F(KtCmdViewportTest, TheSceneListStartsOnTheFirstUnflaggedRow)
{
    const int hidden = AddScene("Hidden", KtGeBox2d(0, 0, 1, 1), 4);
    const int shown = AddScene("Shown", KtGeBox2d(0, 0, 2, 1));
    // The first row carries a flag and is passed over.
    EXPECT_EQ(KtCtl_Scene::StartingRow(Scenes()), shown);
    ASSERT_TRUE(FreshDrawing());
    const int first = AddScene("A", KtGeBox2d(0, 0, 1, 1), 4);
    AddScene("B", KtGeBox2d(0, 0, 1, 1), 4);
    // When every row is flagged, the list falls back to the first one and does not stay empty.
    EXPECT_EQ(KtCtl_Scene::StartingRow(Scenes()), first);
    (void)hidden;
}

TEST_F(KtCmdViewportTest, TheSceneGoesToTheBarsViewportOrElseToTheCommand)
{
    AddScene("A", KtGeBox2d(0, 0, 40, 20));
    const int b = AddScene("B", KtGeBox2d(0, 0, 40, 20));
    auto cmd = Viewport();
    auto scene = Control<KtCtl_Scene>(kCtl_Scene);
    ASSERT_TRUE(scene);
    // The bar has no entity yet, so the row goes to the command.
    scene->ApplyRow(b);
    EXPECT_EQ(cmd->Scene(), b);
    MoveAndClick(*cmd, 0, 0);
    MoveAndClick(*cmd, 10, 10);
    ASSERT_EQ(face.made.size(), 1u);
    vbar.entity = face.made[0].entity;
    // The row before b is scene A, added just ahead of it. The command must keep b, since the
    // viewport on the bar now takes the change.
    scene->ApplyRow(b - 1);
    EXPECT_EQ(face.made[0].scene, b - 1);
    EXPECT_EQ(cmd->Scene(), b);
    // The earlier change to the command opened no transaction, so the count for the whole test is
    // one.
    EXPECT_EQ(vbar.begins, 1);
    EXPECT_EQ(vbar.endings, 1);
    // Changed behind the control's back, so the new row can only come from reading the viewport
    // again.
    face.made[0].scene = b;
    scene->UpdateOnChange();
    EXPECT_EQ(scene->GetRow(), b);
}

TEST_F(KtCmdViewportTest, TheScaleFieldsShowTheDrawingScaleSplit)
{
    struct Case {
        // One of the lengths is always 1: below 1 the world length is 1 / scale, as 0.25 gives 1
        // to 4, and from 1 upwards the paper length is the scale, as 4 gives 4 to 1.
        double scale, paper, world;
    } cases[] = {{0.5, 1, 2}, {0.25, 1, 4}, {4, 4, 1}, {1, 1, 1}};
    for (const Case& c : cases) {
        dwg->SetDrawingScale(c.scale);
        // Made anew for each scale, so that the fields start from the value just set.
        auto page = Control<KtCtl_ViewportPageScale>(kCtl_ViewportPageScale);
        auto world = Control<KtCtl_ViewportWorldScale>(kCtl_ViewportWorldScale);
        ASSERT_TRUE(page && world);
        double x = 0, y = 0, z = 0;
        page->GetNumber(&x, &y, &z);
        EXPECT_DOUBLE_EQ(x, c.paper) << c.scale;
        world->GetNumber(&x, &y, &z);
        EXPECT_DOUBLE_EQ(x, c.world) << c.scale;
    }
    // The printing layer's split, when installed, is the one used.
    KtDrawSetScaleSplit([](const KtTblDrawing&, double, double* paper, double* world) {
        *paper = 3;
        *world = 7;
        return 1;
    });
    auto page = Control<KtCtl_ViewportPageScale>(kCtl_ViewportPageScale);
    double x = 0, y = 0, z = 0;
    page->GetNumber(&x, &y, &z);
    // The drawing's scale is still 1 from the last case, which would give a paper length of 1; 3
    // can come only from the installed function.
    EXPECT_DOUBLE_EQ(x, 3);
}

TEST_F(KtCmdViewportTest, ALengthEnteredGivesTheCommandPaperOverWorld)
{
    AddScene("Front", KtGeBox2d(0, 0, 40, 20));
    auto cmd = Viewport();
    auto page = Control<KtCtl_ViewportPageScale>(kCtl_ViewportPageScale);
    auto world = Control<KtCtl_ViewportWorldScale>(kCtl_ViewportWorldScale);
    ASSERT_TRUE(page && world);
    // Each length is half of the scale, so the field being changed has to find the other one
    // through the bar.
    vbar.fields = {page.get(), world.get()};
    MoveAndClick(*cmd, 10, 20);
    // SetNumber only fills the field, while ApplyNumber passes the result on: 1 / 10 = 0.1 here,
    // and 2 / 8 = 0.25 below.
    world->SetNumber(10, 0, 0, false);
    page->ApplyNumber(0x4020103u, 1);
    EXPECT_DOUBLE_EQ(cmd->Scale(), 0.1);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u); // started again
    page->SetNumber(2, 0, 0, false);
    world->ApplyNumber(0x4020103u, 8);
    EXPECT_DOUBLE_EQ(cmd->Scale(), 0.25);
    // With a viewport on the bar its length changes, in one transaction.
    MoveAndClick(*cmd, 0, 0);
    MoveAndClick(*cmd, 10, 10);
    ASSERT_EQ(face.made.size(), 1u);
    vbar.entity = face.made[0].entity;
    page->ApplyNumber(0x4020103u, 5);
    EXPECT_DOUBLE_EQ(face.made[0].paper, 5);
    // The viewport on the bar takes the length, so the command's scale stays as it was.
    EXPECT_DOUBLE_EQ(cmd->Scale(), 0.25);
    EXPECT_EQ(vbar.begins, 1);
    // A length that is no number changes nothing.
    page->ApplyNumber(0x4020103u, std::nan(""));
    EXPECT_DOUBLE_EQ(face.made[0].paper, 5);
    EXPECT_EQ(vbar.begins, 1);
}

TEST_F(KtCmdViewportTest, TheMessageShowsTheScaleTablesNameAndBothLengths)
{
    KtDwgUnitValues units;
    KtSetCurrentDrawingUnits(&units);
    dwg->SetDrawingScale(0.25);
    auto message = Control<KtCtl_DrawingScaleMessage>(kCtl_DrawingScaleMessage);
    char one[64] = {}, four[64] = {};
    // The expected lengths go through the program's own formatter, so the test does not depend on
    // how a length is written. A scale of 0.25 means 1 on paper for 4 in the world.
    const bool formatted = CAD_FmtNumber(0x4020103, 0, 1, one, sizeof one)
        && CAD_FmtNumber(0x4020103, 0, 4, four, sizeof four);
    // Comes before the assertions, because a failed one leaves the function and the global pointer
    // would then refer to a local that is gone.
    KtSetCurrentDrawingUnits(nullptr);
    ASSERT_TRUE(message);
    ASSERT_TRUE(formatted);
    // If both lengths gave the same text, the comparison below could not tell their order.
    EXPECT_STRNE(one, four);
    EXPECT_EQ(message->Text(), std::string("Drawing Scale: ") + one + " = " + four);
}

TEST_F(KtCmdViewportTest, TheFlagBoxesFollowTheSelectedViewport)
{
    AddScene("Front", KtGeBox2d(0, 0, 40, 20));
    // Without a selected viewport: transparent on, fixed scale off, and the
    // fixed-scale box turns the length fields off.
    auto transparent = Control<KtCtl_ViewportTransparent>(kCtl_ViewportTransparent);
    auto fixed = Control<KtCtl_ViewportFixedScale>(kCtl_ViewportFixedScale);
    ASSERT_TRUE(transparent && fixed);
    EXPECT_EQ(transparent->GetCheckState(), 1);
    EXPECT_EQ(fixed->GetCheckState(), 0);
    EXPECT_EQ(vbar.enabled, (std::vector<std::string>{"2443 off", "2444 off"}));
    auto cmd = Viewport();
    MoveAndClick(*cmd, 0, 0);
    MoveAndClick(*cmd, 10, 10);
    ASSERT_EQ(face.made.size(), 1u);
    // Both flags are set against their defaults, so the states read below must come from the
    // viewport.
    face.made[0].transparent = false;
    face.made[0].fixed = true;
    selection.selected = {face.made[0].entity};
    // Drops what was recorded so far, leaving only the calls made by the new controls.
    vbar.enabled.clear();
    auto t2 = Control<KtCtl_ViewportTransparent>(kCtl_ViewportTransparent);
    auto f2 = Control<KtCtl_ViewportFixedScale>(kCtl_ViewportFixedScale);
    EXPECT_EQ(t2->GetCheckState(), 0);
    EXPECT_EQ(f2->GetCheckState(), 1);
    EXPECT_EQ(vbar.enabled, (std::vector<std::string>{"2443 on", "2444 on"}));
    // Two selected: the defaults again.
    selection.selected.push_back(face.made[0].entity);
    auto t3 = Control<KtCtl_ViewportTransparent>(kCtl_ViewportTransparent);
    // The viewport itself is not transparent, so a checked box shows that the default was used.
    // Listing one entity twice is enough, as the count decides.
    EXPECT_EQ(t3->GetCheckState(), 1);
    // A change goes to the bar's viewport in one transaction.
    vbar.entity = face.made[0].entity;
    vbar.enabled.clear();
    f2->ApplyState(0);
    EXPECT_FALSE(face.made[0].fixed);
    EXPECT_EQ(vbar.begins, 1);
    EXPECT_EQ(vbar.enabled, (std::vector<std::string>{"2443 off", "2444 off"}));
    t2->ApplyState(1);
    EXPECT_TRUE(face.made[0].transparent);
    face.made[0].fixed = true;
    // Two are still selected, which would give the default of 0; the 1 is read from the viewport
    // on the bar.
    f2->UpdateState();
    EXPECT_EQ(f2->GetCheckState(), 1);
}

TEST_F(KtCmdViewportTest, TheRubberBandIsTheFrameAndItsDiagonalsInXor)
{
    AddScene("Front", KtGeBox2d(0, 0, 40, 20));
    auto cmd = Viewport();
    MoveAndClick(*cmd, 2, 1);
    MoveTo(*cmd, 12, 3);
    // The width of 10 governs: 10 * 0.5 = 5, so the top is at 6 and not at the cursor's 3.
    ExpectBox(cmd->Frame(), 2, 1, 12, 6, "frame");
    // A view of 20 by 10 units on 200 by 100 pixels has the same proportions both ways and holds
    // the whole frame.
    KtGeBox2d box(0, 0, 20, 10);
    ASSERT_NE(view->SetView2d(CRect(0, 0, 200, 100), box, nullptr), 0);
    std::unique_ptr<PfDrawTarget> image = PfDrawTarget::Image(200, 100, 96);
    KtDC dc;
    dc.SetView(view.get());
    ASSERT_EQ(dc.Attach(image.get(), 0, 0), 1);
    auto recording = std::make_unique<KtRecordingRenderer>();
    // Kept because the ownership moves to the dc below, while the test still has to read the
    // recorded calls.
    KtRecordingRenderer* rec = recording.get();
    ASSERT_TRUE(dc.InstallRenderer(std::move(recording)));
    // Forgets whatever was recorded during installation, so that only the rubber band is counted.
    rec->calls.clear();
    EXPECT_EQ(cmd->DrawRubberbandUser(&dc, 0, nullptr), 1);
    // The calls and counts are copied out before Detach, so nothing below depends on the renderer
    // still being there.
    const std::vector<KtRecordingRenderer::Call> calls = rec->calls;
    const size_t begins = rec->Named("LineStripBegin").size();
    const int closed = begins ? rec->Named("LineStripBegin")[0].arg : 0;
    const size_t points = rec->Named("LineStripPoint").size();
    const size_t lines = rec->Named("MoveTo").size() + rec->Named("LineTo").size();
    dc.Detach(0);
    // Every piece in XOR; the strip is closed through the four corners, then
    // the two diagonals.
    ASSERT_FALSE(calls.empty());
    // Checks only the drawing calls, as the renderer records others too. The assertion above keeps
    // an empty list from passing unnoticed.
    for (const auto& c : calls) {
        if (c.name == "MoveTo" || c.name == "LineTo" || c.name == "LineStripBegin" || c.name == "LineStripPoint") {
            EXPECT_TRUE(c.flags & 0x80) << c.name;
        }
    }
    EXPECT_EQ(begins, 1u);
    EXPECT_NE(closed, 0);
    // The strip's beginning supplies the first corner and these three points the others; the
    // closed flag adds the last side.
    EXPECT_EQ(points, 3u);
    // Two diagonals, each one MoveTo and one LineTo.
    EXPECT_EQ(lines, 4u);
}

TEST_F(KtCmdViewportTest, TheCommandAndControlsExistOnlyWithAViewportEntity)
{
    EXPECT_NE(KtFindCommandClass("KtCmd_DrawViewport"), nullptr);
    for (int id : {3096, 3095, 2443, 2444, 3099, 3624, 3625})
        EXPECT_NE(KtFindControlClass(id), nullptr) << id;
    // Passing null removes the face and returns the one that SetUp installed.
    KtViewportFace* installed = KtSetViewportFace(nullptr);
    EXPECT_EQ(installed, &face);
    // The registries consult the face at each lookup, so the same names and ids that were found
    // above are gone at once, without being unregistered.
    EXPECT_EQ(KtFindCommandClass("KtCmd_DrawViewport"), nullptr);
    for (int id : {3096, 3095, 2443, 2444, 3099, 3624, 3625})
        EXPECT_EQ(KtFindControlClass(id), nullptr) << id;
    KtSetViewportFace(&face);
}

} // namespace
