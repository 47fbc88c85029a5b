// Dragging one grip of the selection's cube: a press on a grip other than
// the about grip starts the grip command with it; a rotation grip turns the
// selection by the step the cursor's direction snaps to (nearest multiple
// of PlusMinusAngle, none for a step of 0 or no number), a corner grip
// scales it alike in x and y (Shift: each by its own), an edge grip along
// one axis; Ctrl copies; each is one undo step; a full turn back beeps and
// changes nothing; the move text fits its buffer; the auto-zoom timer is the
// command's own and goes with it; a drawing gone during the drag ends it
// with no change; Shift with an arrow nudges by the grid's snap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwgSelection.h"
#include "core/edit/CAD_Draw.h"
#include "core/edit/KtCmd_Grip.h"
#include "core/edit/KtCmd_SelectDirect.h"
#include "core/edit/KtCtl_Size.h"
#include "core/edit/tests/KtEditControlsBar.h"
#include "core/edit/tests/KtEditDrawingTest.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtSet.h"
#include "core/render/KtView.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Buf.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

using Ends = std::vector<std::vector<double>>;
constexpr double kDeg = std::numbers::pi / 180.0;

// The grip command, its ends counted (no stack pops it here).
class TestGrip : public KtCmd_Grip {
public:
    void Destroy(unsigned, long) override { ++ends; }
    int ends = 0;
};

// Records the timers of the views, answers the edge test and can close the
// drawing.
class GripHost : public KtEditDrawingHost {
public:
    KtDwg* DrawingOf(KtView* v) override { return closed ? nullptr : (v ? dwg : nullptr); }
    std::vector<KtView*> DrawingViews(KtDwg* d) override
    {
        if (closed || d != dwg)
            return {};
        return {activeView};
    }
    KtCmd* ActiveCommand() override { return activeCommand; }
    // With start set, command 106 is made and started as the stack would.
    long CommandSend(int id, int code, long value, unsigned param) override
    {
        KtEditDrawingHost::CommandSend(id, code, value, param);
        if (!start || id != kCmdGrip)
            return 0;
        started106 = std::make_unique<TestGrip>();
        started106->SetCommandID(kCmdGrip);
        started106->SetView(activeView);
        started106->SetDwg(dwg);
        if (!started106->Init(0, value))
            return 0;
        started106->Start();
        activeCommand = started106.get();
        return 1;
    }
    bool start = false;
    std::unique_ptr<TestGrip> started106;
    void StartViewTimer(KtView*, unsigned id, int ms) override { started.push_back({id, ms}); }
    void KillViewTimer(KtView*, unsigned id) override { killed.push_back(id); }
    bool IsAtViewEdge(KtView*, int, int) override { return atEdge; }
    bool closed = false;
    bool atEdge = false;
    std::vector<std::pair<unsigned, int>> started;
    std::vector<unsigned> killed;
};

class KtGripTest : public KtEditDrawingTest {
protected:
    void SetUp() override
    {
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        ASSERT_EQ(CAD_BufInit(), KT_STATUS_OK);
        KtEditDrawingTest::SetUp();
        gripHost.dwg = dwg.get();
        gripHost.drawing = dwg.get();
        gripHost.activeView = view.get();
        gripHost.editBar = &bar;
        m_hostBefore = KtSetCmdHost(&gripHost);
        KtIni::SetIndex(kDragRadius, 4);
        KtIni::SetBool(kAutoRedraw, false);
        KtIni::SetBool(kScaleAboutAboutPoint, false);
        KtIni::SetIndex(kAutoScrollDelay, 500);
        SetStep(15 * kDeg);
        dwg->UndoClear();
        // The move text's numbers are in the units of the active drawing.
        KtTblDrawing::SetActive(dwg.get());
    }
    void TearDown() override
    {
        KtTblDrawing::SetActive(nullptr);
        KtSetCmdHost(m_hostBefore);
        KtEditDrawingTest::TearDown();
        CAD_BufTerm();
        KtDwgSetSelectionFactory(m_factoryBefore);
    }
    void SetStep(double radians)
    {
        int id = 0;
        unsigned long code = 0;
        unsigned length = 0;
        ASSERT_TRUE(KtVar::GetVariableInfo("PlusMinusAngle", id, code, length));
        dwg->SetVariable(id, &radians);
    }
    // Two lines spanning the box (10, 10)-(30, 20), both selected.
    void DrawBox()
    {
        for (KtDbEntity* e : InDrawing())
            CAD_DrawDelete(dwg.get(), e);
        KtSets* sets = KtDwgGetSets(dwg.get());
        sets->UserClear(true, false);
        ASSERT_TRUE(sets->UserAdd(Line(10, 10, 30, 10), false));
        ASSERT_TRUE(sets->UserAdd(Line(10, 20, 30, 20), false));
        gripHost.activeCommand = nullptr;
        KtDwgGrips(dwg.get())->UpdateExtent();
        KtDwgGrips(dwg.get())->UpdateSet(view.get(), 1, 0);
        dwg->UndoClear();
    }
    Ends Lines() const
    {
        Ends out;
        for (KtDbEntity* e : InDrawing())
            if (auto* line = dynamic_cast<KtDbLine*>(e))
                out.push_back({line->startPoint().x, line->startPoint().y, line->endPoint().x, line->endPoint().y});
        return out;
    }
    static void ExpectEnds(const Ends& got, const Ends& want)
    {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i)
            for (size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(got[i][k], want[i][k], 1e-9) << "line " << i << " value " << k;
    }
    // The cube's handle that pred picks.
    template <class Pred>
    KtGrip Handle(Pred pred)
    {
        const KtGripArray& handles = KtDwgGrips(dwg.get())->Handles();
        for (int i = 0; i < handles.GetCount(); ++i)
            if (pred(handles[i]))
                return handles[i];
        ADD_FAILURE() << "no such handle";
        return KtGrip();
    }
    static bool Near(const KtGePoint3d& a, double x, double y) { return std::hypot(a.x - x, a.y - y) < 1e-9; }
    KtGrip Corner(double x, double y, double rx, double ry)
    {
        return Handle([&](const KtGrip& g) { return g.isCorner() && Near(g.point(), x, y) && Near(g.reference(), rx, ry); });
    }
    // An event at world (x, y): pixel (x, 100 - y) of the view.
    KtEvent At(double x, double y, unsigned keys = 0)
    {
        KtEvent event(view.get(), kEvtWorldPoint | kEvtMouse);
        event.SetMouse(int(std::lround(x)), int(std::lround(100 - y)), keys);
        event.SetWorldPoint(KtGePoint3d(x, y, 0));
        return event;
    }
    std::unique_ptr<TestGrip> Press(const KtGrip& handle, unsigned keys = 0)
    {
        auto cmd = std::make_unique<TestGrip>();
        cmd->SetCommandID(kCmdGrip);
        cmd->SetView(view.get());
        cmd->SetDwg(dwg.get());
        EXPECT_NE(cmd->Init(0, reinterpret_cast<long>(&handle)), 0);
        cmd->Start();
        KtEvent down = At(handle.point().x, handle.point().y, keys | kEvtKeyLeft);
        cmd->SendLBDown(&down);
        gripHost.activeCommand = cmd.get();
        return cmd;
    }
    // Press, drag to (x, y) and release there with the keys held.
    std::unique_ptr<TestGrip> Drag(const KtGrip& handle, double x, double y, unsigned keys = 0)
    {
        auto cmd = Press(handle, keys);
        KtEvent drag = At(x, y, keys | kEvtKeyLeft);
        cmd->SendLBDrag(&drag);
        KtEvent up = At(x, y, keys);
        cmd->SendLBUp(&up);
        return cmd;
    }
    size_t Beeps()
    {
        size_t n = 0;
        for (const std::string& s : Ui().sounds)
            n += s == "WarningBeep";
        return n;
    }
    // The ends of the box's lines turned by angle about (cx, cy).
    static Ends Turned(double angle, double cx, double cy)
    {
        const auto turn = [&](double x, double y) {
            const double dx = x - cx, dy = y - cy;
            return std::vector<double>{cx + dx * std::cos(angle) - dy * std::sin(angle),
                cy + dx * std::sin(angle) + dy * std::cos(angle)};
        };
        Ends out;
        for (const auto& l : Ends{{10, 10, 30, 10}, {10, 20, 30, 20}}) {
            const std::vector<double> a = turn(l[0], l[1]), b = turn(l[2], l[3]);
            out.push_back({a[0], a[1], b[0], b[1]});
        }
        return out;
    }

    // The edit bar, its message control's texts kept.
    class MessageBar : public KtEditControlsBar {
    public:
        MessageBar() : KtEditControlsBar(KtSizeControlObject) {}
        bool AddMessage(int id, unsigned, bool) override
        {
            calls.push_back("message " + std::to_string(id));
            return true;
        }
        void SetMessageText(int id, const std::string& text) override
        {
            if (id == 2374)
                messages.push_back(text);
        }
        std::vector<std::string> messages;
    };

    GripHost gripHost;
    MessageBar bar;

private:
    KtCmdHost* m_hostBefore = nullptr;
    KtDwgSelectionFactory m_factoryBefore = nullptr;
};

TEST(KtGripRules, TheDirectionSnapsToTheNearestMultipleOfTheStep)
{
    const struct {
        double degrees, step, want;
    } rows[] = {
        {22, 15, 15}, {23, 15, 30}, {22.5, 15, 30}, {7.4, 15, 0}, {-22, 15, -15}, {-23, 15, -30},
        {-22.5, 15, -15}, {-7, 15, 0}, {344, 15, 345}, {22, -15, 15}, {23, -15, 30}, {22, 0, 22},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.degrees << " by " << row.step);
        EXPECT_NEAR(KtGripConstrainDirection(row.degrees * kDeg, row.step * kDeg) / kDeg, row.want, 1e-9);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(KtGripConstrainDirection(0.4, nan), 0.4) << "a step that is no number constrains nothing";
    EXPECT_EQ(KtGripConstrainDirection(0.4, INFINITY), 0.4);
}

TEST(KtGripRules, ARotationTurnsCounterClockwiseFromThePressDirectionToTheSnappedOne)
{
    KtGripFrame frame; // the world, about the origin, in the x-y plane
    const KtGePoint3d p(10, 0, 0);
    const auto dir = [](double degrees) { return KtGePoint3d(20 * std::cos(degrees * kDeg), 20 * std::sin(degrees * kDeg), 0); };
    const struct {
        double cursor;
        bool constrain;
        double want;
    } rows[] = {{22, true, 15}, {23, true, 30}, {22, false, 22}, {-22, true, 345}, {-23, false, 337}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.cursor);
        double delta = 0;
        const auto m = KtGripRotation(frame, p, dir(row.cursor), row.constrain, 15 * kDeg, &delta);
        ASSERT_TRUE(m.has_value());
        EXPECT_NEAR(delta / kDeg, row.want, 1e-9);
        const KtGePoint3d turned = KtGePoint3d(p).transformBy(*m);
        EXPECT_NEAR(turned.x, 10 * std::cos(row.want * kDeg), 1e-9);
        EXPECT_NEAR(turned.y, 10 * std::sin(row.want * kDeg), 1e-9);
    }
    EXPECT_FALSE(KtGripRotation(frame, p, dir(0), false, 0, nullptr)) << "a full turn back is no rotation";
    EXPECT_FALSE(KtGripRotation(frame, p, dir(5), true, 15 * kDeg, nullptr)) << "snapped back to the press direction";
    // The face plane z-x turns about y: z goes towards x.
    frame.planeI = 2;
    frame.planeJ = 0;
    double delta = 0;
    const auto m = KtGripRotation(frame, KtGePoint3d(0, 0, 10), KtGePoint3d(10, 0, 10), false, 0, &delta);
    ASSERT_TRUE(m.has_value());
    EXPECT_NEAR(delta / kDeg, 45, 1e-9);
    const KtGePoint3d z = KtGePoint3d(0, 0, 10).transformBy(*m);
    EXPECT_NEAR(z.x, 10 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(z.z, 10 / std::sqrt(2.0), 1e-9);
}

TEST(KtGripRules, TheCornerDragIsPulledOntoTheDiagonalOfThePress)
{
    // Fixed (10, 10), press (30, 20): slope 1/2.
    KtGripFrame frame;
    const KtGePoint3d f(10, 10, 0), p(30, 20, 0);
    const struct {
        double x, y, wantX, wantY;
    } rows[] = {
        {50, 22, 50, 30},  // flatter than the diagonal: y follows x
        {20, 40, 70, 40},  // steeper: x follows y
        {-10, 5, -10, 0},  // below the fixed point to the left, along the mirrored slope
        {10, 30, 50, 30},  // straight above the fixed point
        {40, 10, 40, 25},  // level with it
        {30, 5, 30, 0},    // below and right, flatter than the mirrored slope
        {12, 0, 30, 0},    // below and right, steeper than it
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.x << ", " << row.y);
        const KtGePoint3d q = KtGripProportional(frame, f, p, KtGePoint3d(row.x, row.y, 0));
        EXPECT_NEAR(q.x, row.wantX, 1e-9);
        EXPECT_NEAR(q.y, row.wantY, 1e-9);
    }
}

TEST(KtGripRules, AnEdgeFactorOfNothingIsOneWithoutExtentAndRefusedWithIt)
{
    KtGripFrame frame;
    // Edge 12 scales along z; the handle and its reference at the same z.
    KtGrip edge(KtGrip::kDirection, 12, KtGePoint3d(5, 5, 0));
    edge.set(KtGePoint3d(5, 5, 0), KtGrip::kDirection, nullptr, 12, AcGeVector3d::kZAxis, KtGePoint3d(5, 5, 0));
    const auto flat = KtGripScaleFactors(edge, frame, KtGePoint3d(5, 5, 0), KtGePoint3d(5, 5, 0), KtGePoint3d(10, 10, 0));
    ASSERT_TRUE(flat.has_value()) << "a selection without depth keeps its depth";
    EXPECT_EQ(flat->factors.sz, 1.0);
    EXPECT_FALSE(KtGripScaleFactors(edge, frame, KtGePoint3d(5, 5, 0), KtGePoint3d(5, 5, 0), KtGePoint3d(10, 10, 4)))
        << "scaling a depth of 4 to nothing is refused";
    // Edge 15 scales along x: from 30 to 40 about 10 is 1.5, y and z stay.
    KtGrip right;
    right.set(KtGePoint3d(30, 15, 0), KtGrip::kDirection, nullptr, 15, AcGeVector3d::kXAxis, KtGePoint3d(10, 15, 0));
    const auto s = KtGripScaleFactors(right, frame, KtGePoint3d(40, 99, 0), KtGePoint3d(10, 15, 0), KtGePoint3d(20, 10, 0));
    ASSERT_TRUE(s.has_value());
    EXPECT_NEAR(s->factors.sx, 1.5, 1e-12);
    EXPECT_EQ(s->factors.sy, 1.0);
    EXPECT_EQ(s->factors.sz, 1.0);
    EXPECT_EQ(KtGripEdgeAxis(15), 0);
    EXPECT_EQ(KtGripEdgeAxis(35), 1);
    EXPECT_EQ(KtGripEdgeAxis(26), 2);
    EXPECT_EQ(KtGripEdgeAxis(4), -1);
}

TEST(KtGripRules, TheFlatSelectionsHandleTurnsAndScalesAboutItsReference)
{
    // A line end at (10, 0) about (0, 0) dragged to (0, 20): a quarter turn
    // and twice the length.
    const auto m = KtGripDegenerateMatrix(KtGePoint3d(10, 0, 0), KtGePoint3d(0, 20, 0), KtGePoint3d());
    ASSERT_TRUE(m.has_value());
    const KtGePoint3d e = KtGePoint3d(10, 0, 0).transformBy(*m);
    EXPECT_NEAR(e.x, 0, 1e-9);
    EXPECT_NEAR(e.y, 20, 1e-9);
    const auto back = KtGripDegenerateMatrix(KtGePoint3d(10, 0, 0), KtGePoint3d(-5, 0, 0), KtGePoint3d());
    ASSERT_TRUE(back.has_value());
    EXPECT_NEAR(KtGePoint3d(10, 0, 0).transformBy(*back).x, -5, 1e-9) << "opposite the press: a negative factor";
    EXPECT_FALSE(KtGripDegenerateMatrix(KtGePoint3d(10, 0, 0), KtGePoint3d(), KtGePoint3d())) << "onto the reference";
}

TEST_F(KtGripTest, APressOnAGripOtherThanTheAboutGripStartsTheGripCommand)
{
    DrawBox();
    auto direct = std::make_unique<KtCmd_SelectDirect>();
    direct->SetCommandID(kCmdSelect);
    direct->Init(0, 0);
    direct->Start();
    const KtGrip corner = Corner(30, 20, 10, 10);
    gripHost.sent.clear();
    KtEvent down = At(30, 20);
    down.SetFlags(kEvtMouse);
    direct->SendLBDown(&down);
    EXPECT_EQ(gripHost.sent, std::vector<int>{kCmdGrip});

    // Started, the grip command has the handle and the press.
    gripHost.start = true;
    direct->SendLBDown(&down);
    ASSERT_NE(gripHost.started106, nullptr);
    EXPECT_EQ(gripHost.started106->Handle().id(), corner.id());
    EXPECT_EQ(gripHost.started106->NumPointsEntered(), 1u) << "the fresh button-down reached it";
    EXPECT_EQ(gripHost.started106->GetSave(0).world, KtGePoint3d(30, 20, 0));
    EXPECT_EQ(gripHost.started106->GetPrompt(), unsigned(kIdsScaleSelectedEntitiesCTRLCopySHIFT));
    // Ctrl pressed and let go during the drag switches to the copy's
    // prompt and back.
    KtEvent ctrl(view.get(), kEvtKey);
    ctrl.SetKey(0x11, 1, 0, 0);
    EXPECT_EQ(gripHost.started106->KeyDown(&ctrl), 1);
    EXPECT_EQ(gripHost.started106->GetPrompt(), unsigned(kIdsCopyScaleSelectedEntitiesSHIFT));
    EXPECT_EQ(gripHost.started106->KeyUp(&ctrl), 1);
    EXPECT_EQ(gripHost.started106->GetPrompt(), unsigned(kIdsScaleSelectedEntitiesCTRLCopySHIFT));
    gripHost.activeCommand = nullptr;
    gripHost.started106.reset();
}

TEST_F(KtGripTest, ARotationGripTurnsByTheSnappedDirectionInOneUndoStep)
{
    const struct {
        const char* name;
        double cursor;
        unsigned keys;
        double snapped;
    } rows[] = {
        {"22 degrees count as 15", 22, 0, 15},
        {"23 degrees count as 30", 23, 0, 30},
        {"Shift leaves 22", 22, kEvtKeyShift, 22},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DrawBox();
        const KtGrip turn = Handle([](const KtGrip& g) { return g.id() == KtGrip::kIdRotateZ; });
        const KtGePoint3d about = KtDwgGrips(dwg.get())->aboutPoint();
        ASSERT_TRUE(Near(about, 20, 15)) << about.x << "," << about.y << " grip " << turn.point().x << "," << turn.point().y;
        const double a1 = std::atan2(turn.point().y - about.y, turn.point().x - about.x);
        const double x = about.x + 30 * std::cos(row.cursor * kDeg), y = about.y + 30 * std::sin(row.cursor * kDeg);
        auto cmd = Drag(turn, x, y, row.keys);
        EXPECT_EQ(cmd->ends, 1);
        double delta = std::fmod(row.snapped * kDeg - a1, 2 * std::numbers::pi);
        if (delta <= 0)
            delta += 2 * std::numbers::pi;
        ExpectEnds(Lines(), Turned(delta, 20, 15));
        EXPECT_EQ(dwg->UndoIsValid(), 1);
        ASSERT_EQ(dwg->Undo(), 1);
        ExpectEnds(Lines(), {{10, 10, 30, 10}, {10, 20, 30, 20}});
        EXPECT_EQ(Lines(), (Ends{{10, 10, 30, 10}, {10, 20, 30, 20}})) << "undo gives the exact coordinates";
    }
}

TEST_F(KtGripTest, AStepOfNothingOrOfTheWrongSignConstrainsAsItShould)
{
    const struct {
        const char* name;
        double step;
        double snapped;
    } rows[] = {{"0 is no constraint", 0, 22}, {"-15 snaps as 15", -15 * kDeg, 15}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetStep(row.step);
        DrawBox();
        const KtGrip turn = Handle([](const KtGrip& g) { return g.id() == KtGrip::kIdRotateZ; });
        const double a1 = std::atan2(turn.point().y - 15, turn.point().x - 20);
        auto cmd = Drag(turn, 20 + 30 * std::cos(22 * kDeg), 15 + 30 * std::sin(22 * kDeg));
        double delta = std::fmod(row.snapped * kDeg - a1, 2 * std::numbers::pi);
        if (delta <= 0)
            delta += 2 * std::numbers::pi;
        ExpectEnds(Lines(), Turned(delta, 20, 15));
    }
}

TEST_F(KtGripTest, AFullTurnBackWithARotationGripBeepsAndChangesNothing)
{
    DrawBox();
    const KtGrip turn = Handle([](const KtGrip& g) { return g.id() == KtGrip::kIdRotateZ; });
    const KtGePoint3d about = KtDwgGrips(dwg.get())->aboutPoint();
    // Out along the grip's own direction, farther than the grip.
    const double x = about.x + 2 * (turn.point().x - about.x), y = about.y + 2 * (turn.point().y - about.y);
    const size_t beeps = Beeps();
    auto cmd = Drag(turn, x, y, kEvtKeyShift);
    EXPECT_EQ(Beeps() - beeps, 1u);
    EXPECT_EQ(cmd->ends, 1);
    EXPECT_EQ(Lines(), (Ends{{10, 10, 30, 10}, {10, 20, 30, 20}}));
    EXPECT_EQ(dwg->UndoIsValid(), 0) << "no undo step for nothing";
}

TEST_F(KtGripTest, ACornerGripScalesAlikeOnTheDiagonalAndEachAxisWithShift)
{
    const struct {
        const char* name;
        unsigned keys;
        Ends want;
    } rows[] = {
        // (50, 22) pulled to (50, 30): twice in both axes about (10, 10).
        {"alike", 0, {{10, 10, 50, 10}, {10, 30, 50, 30}}},
        // x by 2, y by 1.2.
        {"Shift: each axis", kEvtKeyShift, {{10, 10, 50, 10}, {10, 22, 50, 22}}},
        {"Ctrl: a scaled copy", kEvtKeyCtrl, {{10, 10, 30, 10}, {10, 20, 30, 20}, {10, 10, 50, 10}, {10, 30, 50, 30}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DrawBox();
        auto cmd = Drag(Corner(30, 20, 10, 10), 50, 22, row.keys);
        ExpectEnds(Lines(), row.want);
        EXPECT_EQ(dwg->UndoIsValid(), 1);
        ASSERT_EQ(dwg->Undo(), 1);
        EXPECT_EQ(Lines(), (Ends{{10, 10, 30, 10}, {10, 20, 30, 20}}));
    }
}

TEST_F(KtGripTest, WithScaleAboutAboutPointTheCornerScalesAboutThePivot)
{
    KtIni::SetBool(kScaleAboutAboutPoint, true);
    DrawBox();
    // Fixed at the pivot (20, 15): (50, 22) pulled onto the diagonal of the
    // press (30, 20) at (50, 30), three times in both axes.
    Drag(Corner(30, 20, 10, 10), 50, 22);
    ExpectEnds(Lines(), {{-10, 0, 50, 0}, {-10, 30, 50, 30}});
    KtIni::SetBool(kScaleAboutAboutPoint, false);
}

TEST_F(KtGripTest, TheEndOfALoneLineTurnsAndStretchesItAboutTheOtherEnd)
{
    for (KtDbEntity* e : InDrawing())
        CAD_DrawDelete(dwg.get(), e);
    KtSets* sets = KtDwgGetSets(dwg.get());
    sets->UserClear(true, false);
    ASSERT_TRUE(sets->UserAdd(Line(10, 10, 30, 10), false));
    gripHost.activeCommand = nullptr;
    KtGrips* grips = KtDwgGrips(dwg.get());
    grips->UpdateExtent();
    grips->UpdateSet(view.get(), 1, 0);
    ASSERT_EQ(grips->isDegenerate(), 1) << "a line has no breadth";
    const KtGrip end = Handle([](const KtGrip& g) { return g.id() == KtGrip::kIdLineEnd && Near(g.point(), 30, 10); });
    ASSERT_TRUE(Near(end.reference(), 10, 10));
    // A quarter turn up, half as long again.
    Drag(end, 10, 40);
    ExpectEnds(Lines(), {{10, 10, 10, 40}});
    EXPECT_EQ(dwg->UndoIsValid(), 1);
}

TEST_F(KtGripTest, AnEdgeGripScalesAlongItsAxisAndRefusesToFlattenTheSelection)
{
    DrawBox();
    const KtGrip right = Handle([](const KtGrip& g) { return g.isEdge() && Near(g.point(), 30, 15); });
    ASSERT_EQ(KtGripEdgeAxis(right.id()), 0);
    ASSERT_TRUE(Near(right.reference(), 10, 15));
    Drag(right, 40, 17);
    ExpectEnds(Lines(), {{10, 10, 40, 10}, {10, 20, 40, 20}});

    DrawBox();
    const size_t beeps = Beeps();
    Drag(Handle([](const KtGrip& g) { return g.isEdge() && Near(g.point(), 30, 15); }), 10, 15);
    EXPECT_EQ(Beeps() - beeps, 1u);
    EXPECT_EQ(Lines(), (Ends{{10, 10, 30, 10}, {10, 20, 30, 20}})) << "the selection is not flattened";
}

TEST_F(KtGripTest, TheDragShowsTheTurnOrTheFactorsInTheBarsMessageControl)
{
    DrawBox();
    bar.calls.clear();
    auto rotation = Press(Handle([](const KtGrip& g) { return g.id() == KtGrip::kIdRotateZ; }));
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"begin 106", "message 2374", "end"}));
    KtEvent turn = At(20 + 30 * std::cos(100 * kDeg), 15 + 30 * std::sin(100 * kDeg), kEvtKeyLeft);
    rotation->SendLBDrag(&turn);
    ASSERT_FALSE(bar.messages.empty());
    EXPECT_EQ(bar.messages.back().rfind("Rotation Angle: ", 0), 0u) << bar.messages.back();
    // 100 degrees snap to 105: the turn from the grip's 0 is 105 degrees.
    EXPECT_NEAR(rotation->Angle() / kDeg, 105, 1e-9);
    EXPECT_NE(bar.messages.back().find("105"), std::string::npos) << bar.messages.back();
    rotation.reset();
    gripHost.activeCommand = nullptr;

    bar.messages.clear();
    auto corner = Press(Corner(30, 20, 10, 10));
    KtEvent scale = At(50, 40, kEvtKeyLeft | kEvtKeyShift);
    corner->SendLBDrag(&scale);
    ASSERT_FALSE(bar.messages.empty());
    // Each axis by itself with Shift: x 2, y 3.
    EXPECT_EQ(bar.messages.back(), "Scale X  2 Scale Y  3") << bar.messages.back();
    corner.reset();
    gripHost.activeCommand = nullptr;
}

TEST_F(KtGripTest, TheRotationFeedbackDrawsTheSelectionOnlyBelowMaxRubberBandEntities)
{
    DrawBox();
    KtIni::SetBool(kRubberbandEntities, true);
    const KtGrip grip = Handle([](const KtGrip& g) { return g.id() == KtGrip::kIdRotateZ; });
    auto cmd = Press(grip);
    KtEvent turn = At(20 + 30 * std::cos(100 * kDeg), 15 + 30 * std::sin(100 * kDeg), kEvtKeyLeft);
    cmd->SendLBDrag(&turn);
    ASSERT_EQ(cmd->IsConstrained(), 1);
    KtPlanFixture plan(100, 100, KtGeBox2d(0, 0, 100, 100));
    ASSERT_TRUE(plan.Attach());
    KtRecordingRenderer* recorder = plan.Record();
    const auto drawn = [&](int limit) {
        KtIni::SetIndex(kMaxRubberBandEntities, limit);
        recorder->calls.clear();
        EXPECT_EQ(cmd->DrawRubberbandUser(plan.dc.get(), 0, nullptr), 1);
        return recorder->PathPoints();
    };
    const std::vector<KtGePoint3d> with = drawn(200), without = drawn(2);
    // Two selected lines are not fewer than 2: only the lines of the turn
    // and its arc; with room for them, the two lines as well.
    EXPECT_GE(with.size(), without.size() + 4);
    const KtGePoint3d about(20, 15, 0);
    const double r = grip.point().distanceTo(about);
    const KtGePoint3d end(20 + r * std::cos(105 * kDeg), 15 + r * std::sin(105 * kDeg), 0);
    for (const KtGePoint3d& want : {about, grip.point(), end}) {
        const bool found = std::any_of(without.begin(), without.end(),
            [&](const KtGePoint3d& g) { return g.isEqualTo(want, AcGeTol(1e-9, 1e-9)); });
        EXPECT_TRUE(found) << "(" << want.x << ", " << want.y << ") is not drawn";
    }
    cmd.reset();
    gripHost.activeCommand = nullptr;
}

TEST_F(KtGripTest, TheMoveTextFitsItsBuffer)
{
    char full[512] = {};
    const size_t n = CAD_FmtMoveStatus(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 4, 0), full, sizeof full);
    ASSERT_GT(n, 10u);
    EXPECT_EQ(std::strlen(full), n);
    // Both points, the distance, the differences and the direction (atan2(4, 3)).
    EXPECT_STREQ(full, "From (0\", 0\") to (3\", 4\"); Distance 5\" (3\", 4\"); Angle 53.130102354156\u00b0");
    char back[512] = {};
    CAD_FmtMoveStatus(KtGePoint3d(3, 4, 0), KtGePoint3d(0, 0, 0), back, sizeof back);
    EXPECT_NE(std::string(back).find("Distance 5\" (-3\", -4\"); Angle 233.13010235416"), std::string::npos) << back;
    for (size_t size : {size_t(1), size_t(7), size_t(20)}) {
        std::vector<char> buffer(size + 8, '#');
        const size_t written = CAD_FmtMoveStatus(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 4, 0), buffer.data(), size);
        EXPECT_LT(written, size);
        EXPECT_EQ(std::string(buffer.data()), std::string(full).substr(0, written));
        for (size_t i = size; i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], '#') << "written past " << size;
    }
    EXPECT_EQ(CAD_FmtMoveStatus(KtGePoint3d(), KtGePoint3d(1, 1, 0), nullptr, 10), 0u);
}

TEST_F(KtGripTest, TheAutoZoomTimerIsTheCommandsOwnAndGoesWithIt)
{
    DrawBox();
    gripHost.atEdge = true;
    auto first = Press(Corner(30, 20, 10, 10));
    KtEvent edge = At(98, 50, kEvtKeyLeft);
    first->SendLBDrag(&edge);
    EXPECT_EQ(gripHost.started, (std::vector<std::pair<unsigned, int>>{{336, 500}}));
    EXPECT_FALSE(first->AutoZoom().armed);
    first->SendLBDrag(&edge);
    EXPECT_EQ(gripHost.started.size(), 1u) << "one timer at a time";

    // A second drag of its own is armed whatever the first does.
    KtAutoZoomArm other;
    EXPECT_EQ(CAD_ArmAutoZoom(view.get(), 0, other), 1);
    EXPECT_EQ(gripHost.started.size(), 2u);

    // The tick with the pointer still at the edge zooms out half a step.
    const double width = view->Box2d().Size().width;
    KtEvent tick(view.get(), kEvtTimer);
    tick.SetTimer(336);
    EXPECT_EQ(first->SendTimerEvent(&tick), 1);
    EXPECT_NEAR(view->Box2d().Size().width, width * 1.5, 1e-9);
    EXPECT_EQ(gripHost.started.size(), 3u) << "the next step is timed again";
    gripHost.killed.clear();
    first->End(0, 0);
    EXPECT_EQ(gripHost.killed, std::vector<unsigned>{336}) << "End kills the timer";
    EXPECT_TRUE(first->AutoZoom().armed);

    KtIni::SetIndex(kAutoScrollDelay, 0);
    KtAutoZoomArm none;
    EXPECT_EQ(CAD_ArmAutoZoom(view.get(), 1, none), 0);
    KtIni::SetIndex(kAutoScrollDelay, -1);
    EXPECT_EQ(CAD_ArmAutoZoom(view.get(), 1, none), 0);
    EXPECT_NEAR(view->Box2d().Size().width, width * 1.5, 1e-9) << "no zoom without a delay";
}

TEST_F(KtGripTest, ADrawingClosedDuringTheDragEndsItWithNoChange)
{
    DrawBox();
    auto cmd = Press(Corner(30, 20, 10, 10));
    KtEvent drag = At(50, 22, kEvtKeyLeft);
    cmd->SendLBDrag(&drag);
    gripHost.closed = true;
    KtEvent up = At(50, 22);
    cmd->SendLBUp(&up);
    EXPECT_EQ(cmd->ends, 1);
    gripHost.closed = false;
    EXPECT_EQ(Lines(), (Ends{{10, 10, 30, 10}, {10, 20, 30, 20}}));
    EXPECT_EQ(dwg->UndoIsValid(), 0);
}

TEST_F(KtGripTest, AnUndoDuringTheDragLeavesTheReleaseAWholeStepOrNone)
{
    DrawBox();
    // A first step to undo: the box scaled by its right edge.
    Drag(Handle([](const KtGrip& g) { return g.isEdge() && Near(g.point(), 30, 15); }), 40, 15);
    ExpectEnds(Lines(), {{10, 10, 40, 10}, {10, 20, 40, 20}});
    gripHost.activeCommand = nullptr;
    KtDwgGrips(dwg.get())->UpdateExtent();
    KtDwgGrips(dwg.get())->UpdateSet(view.get(), 1, 0);
    auto cmd = Press(Corner(40, 20, 10, 10));
    KtEvent drag = At(70, 22, kEvtKeyLeft);
    cmd->SendLBDrag(&drag);
    ASSERT_EQ(dwg->Undo(), 1);
    ExpectEnds(Lines(), {{10, 10, 30, 10}, {10, 20, 30, 20}});
    KtEvent up = At(70, 22);
    cmd->SendLBUp(&up);
    EXPECT_EQ(cmd->ends, 1);
    const Ends after = Lines();
    // Whatever the release found selected, each line is whole: its ends are
    // numbers and the drawing holds two lines.
    ASSERT_EQ(after.size(), 2u);
    for (const auto& l : after)
        for (double v : l)
            EXPECT_TRUE(std::isfinite(v));
    if (dwg->UndoIsValid()) {
        ASSERT_EQ(dwg->Undo(), 1);
        ExpectEnds(Lines(), {{10, 10, 30, 10}, {10, 20, 30, 20}});
    }
}

TEST_F(KtGripTest, AGripDraggedFarOffTheViewScalesByWhereItIsReleased)
{
    DrawBox();
    auto cmd = Drag(Corner(30, 20, 10, 10), 100010, 50010);
    EXPECT_EQ(cmd->ends, 1);
    // Pulled onto the diagonal: x follows y at (100010, 50010), 5000 times.
    ExpectEnds(Lines(), {{10, 10, 100010, 10}, {10, 50010, 100010, 50010}});
}

TEST_F(KtGripTest, ShiftWithAnArrowNudgesTheSelectionByTheGridSnap)
{
    DrawBox();
    auto direct = std::make_unique<KtCmd_SelectDirect>();
    direct->SetCommandID(kCmdSelect);
    direct->Init(0, 0);
    direct->Start();
    KtGrips* grips = KtDwgGrips(dwg.get());
    ASSERT_TRUE(grips->IsActive() && grips->IsEnabled());
    double snap[2] = {0, 0};
    int id = 0;
    unsigned long code = 0;
    unsigned length = 0;
    ASSERT_TRUE(KtVar::GetVariableInfo("GridSnap", id, code, length));
    ASSERT_TRUE(dwg->GetVariable(id, snap, sizeof snap));
    // The host starts no command: the nudge is checked by a grip command
    // made here with the about grip, as the key would start it.
    const KtGrip about = *grips->GetAboutHandle();
    auto cmd = std::make_unique<TestGrip>();
    cmd->SetCommandID(kCmdGrip);
    cmd->SetView(view.get());
    cmd->SetDwg(dwg.get());
    ASSERT_NE(cmd->Init(0, reinterpret_cast<long>(&about)), 0);
    cmd->Start();
    KtEvent key(view.get(), kEvtKey);
    key.SetKey(0x27, 1, 0, 0);
    cmd->Nudge(AcGeVector3d(snap[0], 0, 0), &key);
    EXPECT_EQ(cmd->ends, 1);
    ExpectEnds(Lines(), {{10 + snap[0], 10, 30 + snap[0], 10}, {10 + snap[0], 20, 30 + snap[0], 20}});
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    // Without active grips the key is not handled.
    grips->Clear();
    gripHost.shift = true;
    KtEvent right(view.get(), kEvtKey);
    right.SetKey(0x27, 1, 0, 0);
    EXPECT_EQ(direct->KeyUp(&right), 0);
}

} // namespace
