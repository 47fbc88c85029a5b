// The area selection commands started by id: what a polygon and a fence
// select among lines and rectangles, Shift toggling what they meet while the
// rest of the selection stays, the right click ending them, too few points,
// the irregular marquee kept with the drawing, clearing the marquee by 131,
// and the road's ids reaching them once installed.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/KtSets.h"
#include "core/draw/CAD_CmdStartSelection.h"
#include "core/draw/KtCmd_SelectGetArea.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/edit/CAD_Marquee.h"
#include "core/edit/KtEditHost.h"
#include "core/entities/KtDbLine.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGeBox.h"

namespace {

constexpr int kCmdFence = 93;
constexpr int kCmdSelectBase = 101;
constexpr int kCmdMarqueeByPoints = 102;
constexpr int kCmdInPolygon = 107;
constexpr int kCmdIrrMarquee = 108;
constexpr int kCmdClearMarquee = 131;
constexpr int kCmdArea = 26;

class KtSelectEditHost : public KtEditHost {
public:
    KtCmdStack* CommandStack() override { return stack; }
    KtCmdStack* stack = nullptr;
};

// A plan of named lines and closed rectangles, the command stack with a
// base command beneath, and the drawing's selection sets.
class KtCmdSelectAreaTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        KtDrawTest::SetUp();
        m_editBefore = KtSetEditHost(&edit);
        m_snapsBefore = KtIni::GetIndex(kDefaultSnaps);
        // No object snap: a click is the point it names.
        KtIni::SetIndex(kDefaultSnaps, kSnapOffWord);
        dwg->Variables().SnapMode = kSnapOffWord;
        stack = std::make_unique<KtCmdStack>();
        ASSERT_TRUE(stack->Create(1, 1, new KtLogCmd, 1, 0, 0));
        edit.stack = stack.get();
        sets = KtDwgGetSets(dwg.get());
        ASSERT_NE(sets, nullptr);
        //  A: the rectangle 0..10 x 0..10; B: 20..30 x 0..10 (side by side);
        //  L: the line under them from (0, -5) to (30, -5); M: a short line
        //  inside A.
        Rectangle("A", 0, 0, 10, 10);
        Rectangle("B", 20, 0, 30, 10);
        Line("L", 0, -5, 30, -5);
        Line("M", 2, 2, 8, 8);
    }
    void TearDown() override
    {
        stack.reset();
        edit.stack = nullptr;
        KtIni::SetIndex(kDefaultSnaps, m_snapsBefore);
        KtSetEditHost(m_editBefore);
        KtDrawTest::TearDown();
        KtDwgSetSelectionFactory(m_factoryBefore);
    }
    void Line(const std::string& name, double x0, double y0, double x1, double y1)
    {
        auto* line = new KtDbLine(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0));
        line->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        names.push_back({line, name});
    }
    void Rectangle(const std::string& name, double x0, double y0, double x1, double y1)
    {
        KtGePoint3d corners[] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
        KtGePoly outline;
        outline.m_points = corners;
        outline.m_count = 4;
        outline.m_flags = KtGePoly::kClosed;
        auto* poly = new KtDbPoly();
        ASSERT_TRUE(poly->SetPOLY(outline));
        poly->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        names.push_back({poly, name});
    }
    // The names of the selected entities, in alphabetical order.
    std::string Selected()
    {
        std::vector<std::string> out;
        for (KtDbEntity* e : sets->GetSet(KtSets::kUserSlot)->Entities())
            for (const auto& [entity, name] : names)
                if (entity == e)
                    out.push_back(name);
        std::sort(out.begin(), out.end());
        std::string joined;
        for (const std::string& n : out)
            joined += n;
        return joined;
    }
    void Select(const std::string& which)
    {
        sets->UserClear(true, false);
        for (const auto& [entity, name] : names) {
            if (which.find(name) != std::string::npos) {
                ASSERT_TRUE(sets->UserAdd(entity, false));
            }
        }
    }
    KtCmd* Active() const { return stack->GetActiveCommand(); }
    // Clicks the vertices, then the right button (with the key bits given).
    void Vertices(const std::vector<KtGePoint3d>& points, unsigned keys = 0)
    {
        for (const KtGePoint3d& p : points) {
            KtEvent click = Click(p.x, p.y);
            Active()->SendLBUp(&click);
        }
        KtEvent right = Click(0, 0);
        right.SetMouse(10, 10, keys | kEvtKeyRight);
        Active()->SendRBUp(&right);
    }

    static constexpr int32_t kSnapOffWord = 0x400;
    KtSelectEditHost edit;
    std::unique_ptr<KtCmdStack> stack;
    KtSets* sets = nullptr;
    std::vector<std::pair<KtDbEntity*, std::string>> names;

private:
    KtDwgSelectionFactory m_factoryBefore = nullptr;
    KtEditHost* m_editBefore = nullptr;
    int32_t m_snapsBefore = 0;
};

using Points = std::vector<KtGePoint3d>;

TEST_F(KtCmdSelectAreaTest, APolygonSelectsWhatLiesWhollyInsideIt)
{
    const struct {
        const char* name;
        Points polygon;
        const char* before;
        unsigned keys;
        const char* after;
    } rows[] = {
        {"around A and its line", {{-1, -1, 0}, {11, -1, 0}, {11, 11, 0}, {-1, 11, 0}}, "", 0, "AM"},
        {"around the line in A only", {{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}}, "", 0, "M"},
        {"a triangle over A and B: both crossed, M inside", {{-1, -1, 0}, {31, -1, 0}, {15, 20, 0}}, "", 0, "M"},
        {"around everything", {{-2, -8, 0}, {32, -8, 0}, {32, 12, 0}, {-2, 12, 0}}, "", 0, "ABLM"},
        {"around A and M, B held before: B goes", {{-1, -1, 0}, {11, -1, 0}, {11, 11, 0}, {-1, 11, 0}}, "B", 0,
         "AM"},
        {"Shift: B added to A and M", {{19, -1, 0}, {31, -1, 0}, {31, 11, 0}, {19, 11, 0}}, "AM", kEvtKeyShift,
         "ABM"},
        {"Shift: A and M, held, leave; L stays", {{-1, -1, 0}, {11, -1, 0}, {11, 11, 0}, {-1, 11, 0}}, "ALM",
         kEvtKeyShift, "L"},
        {"around nothing: the selection is emptied", {{40, 40, 0}, {50, 40, 0}, {50, 50, 0}}, "A", 0, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Select(r.before);
        ASSERT_EQ(CAD_CmdStartSelection(kCmdInPolygon), 1);
        ASSERT_EQ(stack->GetCount(), 2u);
        EXPECT_EQ(Active()->GetCommandID(), kCmdArea);
        EXPECT_EQ(Active()->GetMsgCommand(), kCmdInPolygon);
        EXPECT_EQ(Active()->GetPrompt(), 50062u);
        Vertices(r.polygon, r.keys);
        EXPECT_EQ(Selected(), r.after);
        // One polygon, then the right click has ended the command.
        EXPECT_EQ(stack->GetCount(), 1u);
    }
}

TEST_F(KtCmdSelectAreaTest, AFenceSelectsWhatItsLineCrosses)
{
    const struct {
        const char* name;
        Points fence;
        const char* before;
        unsigned keys;
        const char* after;
    } rows[] = {
        {"across L and B's left edge", {{18, -8, 0}, {22, 5, 0}}, "", 0, "BL"},
        {"down through A, M and L", {{5, -8, 0}, {5, 12, 0}}, "", 0, "ALM"},
        {"a bent fence through A's top and B's top", {{5, 12, 0}, {5, 9, 0}, {25, 9, 0}, {25, 12, 0}}, "", 0, "AB"},
        {"between A and B, touching nothing", {{15, 1, 0}, {15, 9, 0}}, "A", 0, ""},
        {"Shift: L toggled off, A kept", {{1, -8, 0}, {1, -2, 0}}, "AL", kEvtKeyShift, "A"},
        {"Shift: B added", {{25, 12, 0}, {25, 8, 0}}, "A", kEvtKeyShift, "AB"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Select(r.before);
        ASSERT_EQ(CAD_CmdStartSelection(kCmdFence), 1);
        EXPECT_EQ(Active()->GetMsgCommand(), kCmdFence);
        EXPECT_EQ(Active()->GetRubberbandFlags() & kRbClosed, 0u); // an open line follows the pointer
        Vertices(r.fence, r.keys);
        EXPECT_EQ(Selected(), r.after);
        EXPECT_EQ(stack->GetCount(), 1u);
    }
}

TEST_F(KtCmdSelectAreaTest, TooFewPointsSelectNothingAndTheRightClickEndsTheCommand)
{
    const struct {
        int id;
        Points points;
    } rows[] = {
        {kCmdInPolygon, {}},
        {kCmdInPolygon, {{-1, -1, 0}}},
        {kCmdInPolygon, {{-1, -1, 0}, {31, 12, 0}}}, // two points are no polygon
        {kCmdFence, {}},
        {kCmdFence, {{5, -8, 0}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.id) + " with " + std::to_string(r.points.size()) + " points");
        Select("B");
        ASSERT_EQ(CAD_CmdStartSelection(r.id), 1);
        Vertices(r.points);
        EXPECT_EQ(Selected(), "B"); // the selection as it was
        EXPECT_EQ(stack->GetCount(), 1u);
    }
}

TEST_F(KtCmdSelectAreaTest, WithoutAnActiveViewOrForAnotherIdNothingStarts)
{
    for (int id : {kCmdInPolygon, kCmdFence, kCmdIrrMarquee, kCmdMarqueeByPoints, kCmdClearMarquee}) {
        host.activeView = nullptr;
        EXPECT_EQ(CAD_CmdStartSelection(id), 0) << id;
        EXPECT_EQ(stack->GetCount(), 1u) << id;
    }
    host.activeView = view.get();
    for (int id : {0, 92, 104, 109, -1}) {
        EXPECT_EQ(CAD_CmdStartSelection(id), 0) << id;
        EXPECT_EQ(stack->GetCount(), 1u) << id;
    }
}

TEST_F(KtCmdSelectAreaTest, TheIrregularMarqueeIsKeptWithTheDrawingAndSelectsNothing)
{
    Select("L");
    ASSERT_EQ(CAD_MarqueeSetWC(dwg.get(), {50, 50, 0}, {60, 60, 0}), 1);
    ASSERT_EQ(CAD_CmdStartSelection(kCmdIrrMarquee), 1);
    EXPECT_FALSE(dwg->HasMarquee()); // the old one went as the command started
    EXPECT_EQ(Active()->GetMsgCommand(), kCmdIrrMarquee);
    EXPECT_EQ(Active()->GetRubberbandFlags(), kRbDotted | kRbClosed | kRbMovingPoint);
    const Points five = {{0, 0, 0}, {10, -2, 0}, {14, 6, 0}, {6, 12, 0}, {-3, 7, 0}};
    Vertices(five);
    EXPECT_EQ(stack->GetCount(), 1u);
    EXPECT_TRUE(dwg->HasMarquee());
    const std::vector<AcGePoint3d> kept = dwg->MarqueePoints(false);
    ASSERT_EQ(kept.size(), five.size());
    for (size_t i = 0; i < five.size(); ++i)
        EXPECT_TRUE(KtGePoint3d(kept[i]).isEqualTo(five[i])) << i;
    EXPECT_EQ(Selected(), "L");
}

TEST_F(KtCmdSelectAreaTest, TheIrregularMarqueeTakes64VerticesAtMost)
{
    ASSERT_EQ(CAD_CmdStartSelection(kCmdIrrMarquee), 1);
    // The 64th click finishes the polygon by itself.
    for (int i = 0; i < 70 && stack->GetCount() == 2u; ++i) {
        const double a = 2 * M_PI * i / 70;
        KtEvent click = Click(100 * std::cos(a), 100 * std::sin(a));
        Active()->SendLBUp(&click);
    }
    EXPECT_EQ(stack->GetCount(), 1u);
    EXPECT_EQ(dwg->MarqueePoints(false).size(), 64u);
}

TEST_F(KtCmdSelectAreaTest, Command131ClearsTheMarquee)
{
    ASSERT_EQ(CAD_MarqueeSetWC(dwg.get(), {5, 5, 0}, {1, 1, 0}), 1);
    EXPECT_EQ(CAD_CmdStartSelection(kCmdClearMarquee), 1);
    EXPECT_FALSE(dwg->HasMarquee());
    // With none left, clearing again does no harm.
    EXPECT_EQ(CAD_CmdStartSelection(kCmdClearMarquee), 1);
}

TEST_F(KtCmdSelectAreaTest, TheMarqueeByTwoPointsStartsAsATwoPointRequest)
{
    ASSERT_EQ(CAD_MarqueeSetWC(dwg.get(), {5, 5, 0}, {1, 1, 0}), 1);
    ASSERT_EQ(CAD_CmdStartSelection(kCmdMarqueeByPoints), 1);
    EXPECT_FALSE(dwg->HasMarquee());
    ASSERT_EQ(stack->GetCount(), 2u);
    EXPECT_EQ(Active()->GetMsgCommand(), kCmdMarqueeByPoints);
    EXPECT_EQ(Active()->GetPrompt(), 50067u);
}

TEST_F(KtCmdSelectAreaTest, TheRoadReachesTheCommandsOnceInstalled)
{
    const int ids[] = {kCmdFence, kCmdSelectBase, kCmdMarqueeByPoints, kCmdInPolygon, kCmdIrrMarquee,
        kCmdClearMarquee};
    KtRemoveSelectionCommands();
    EXPECT_FALSE(KtSelectionCommandsInstalled());
    for (int id : ids)
        EXPECT_EQ(KtFindCommandPerformer(id), nullptr) << id;
    KtInstallSelectionCommands();
    EXPECT_TRUE(KtSelectionCommandsInstalled());
    KtCmdPerformer perform = KtFindCommandPerformer(kCmdInPolygon);
    ASSERT_NE(perform, nullptr);
    EXPECT_EQ(perform(kCmdInPolygon, 0, 0), 1);
    EXPECT_EQ(Active()->GetMsgCommand(), kCmdInPolygon);
    Vertices({{-1, -1, 0}, {11, -1, 0}, {11, 11, 0}, {-1, 11, 0}});
    EXPECT_EQ(Selected(), "AM");
    // Another folder's performer of one of the ids is left in place.
    KtRegisterCommandPerformer(kCmdFence, [](int, int, long) -> long { return 7; });
    KtRemoveSelectionCommands();
    ASSERT_NE(KtFindCommandPerformer(kCmdFence), nullptr);
    EXPECT_EQ(KtFindCommandPerformer(kCmdFence)(kCmdFence, 0, 0), 7);
    KtRegisterCommandPerformer(kCmdFence, nullptr);
}

// The command host of a program, which knows the stack's active command.
class KtActiveCommandHost : public KtCmdTestHost {
public:
    KtCmd* ActiveCommand() override { return stack ? stack->GetActiveCommand() : nullptr; }
    KtCmdStack* stack = nullptr;
};

// 101 through the road: the active command (the base select beneath) is
// started again, and nothing is started without one.
TEST_F(KtCmdSelectAreaTest, TheRoadsSelectIdStartsTheActiveCommandAgain)
{
    std::vector<std::string> log;
    stack = std::make_unique<KtCmdStack>();
    ASSERT_TRUE(stack->Create(kCmdSelectBase, kCmdSelectBase, new KtLogCmd(&log), 1, 0, 0));
    edit.stack = stack.get();
    KtInstallSelectionCommands();
    KtCmdPerformer perform = KtFindCommandPerformer(kCmdSelectBase);
    ASSERT_NE(perform, nullptr);
    KtActiveCommandHost programHost;
    programHost.activeView = host.activeView;
    programHost.drawing = host.drawing;
    KtCmdHost* before = KtSetCmdHost(&programHost);
    const auto starts = [&] { return std::count(log.begin(), log.end(), "Start"); };
    const auto startedBefore = starts();
    // Without the program's active command there is nothing to start.
    EXPECT_EQ(perform(kCmdSelectBase, 0, 0), 0);
    EXPECT_EQ(starts(), startedBefore);
    programHost.stack = stack.get();
    EXPECT_EQ(perform(kCmdSelectBase, 0, 0), 1);
    EXPECT_EQ(starts(), startedBefore + 1);
    EXPECT_EQ(stack->GetCount(), 1u);
    // Without an active view the id does nothing.
    programHost.activeView = nullptr;
    EXPECT_EQ(perform(kCmdSelectBase, 0, 0), 0);
    EXPECT_EQ(starts(), startedBefore + 1);
    KtSetCmdHost(before);
}

} // namespace

namespace {

// In a 3D program the polygon selects in the view's normalised coordinates:
// the same beds and lines, seen in a plan view of the drawing.
TEST_F(KtCmdSelectAreaTest, InA3DProgramThePolygonSelectsInTheViewsCoordinates)
{
    commands.appFlags = 0x200;
    ASSERT_TRUE(commands.Is3D());
    KtGeBox2d shown(-5, -10, 35, 12);
    ASSERT_TRUE(view->SetView2d(CRect(0, 0, 400, 200), shown, nullptr));
    view->Mapping(CRect(0, 0, 400, 200));
    const struct {
        const char* name;
        Points polygon;
        const char* after;
    } rows[] = {
        {"around A and its line", {{-1, -1, 0}, {11, -1, 0}, {11, 11, 0}, {-1, 11, 0}}, "AM"},
        {"around B", {{19, -1, 0}, {31, -1, 0}, {31, 11, 0}, {19, 11, 0}}, "B"},
        {"around everything", {{-2, -8, 0}, {32, -8, 0}, {32, 12, 0}, {-2, 12, 0}}, "ABLM"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Select("");
        ASSERT_EQ(CAD_CmdStartSelection(kCmdInPolygon), 1);
        Vertices(r.polygon);
        EXPECT_EQ(Selected(), r.after);
    }
    commands.appFlags = 0;
}

} // namespace
