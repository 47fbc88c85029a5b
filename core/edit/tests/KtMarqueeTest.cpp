// The drawing's marquee: rectangles in world and in view form, irregular
// polygons up to 64 points, what the commands that work on a marquee read
// from it, clearing under a command that needs it, the print update notice,
// refused input (too few or too many points, corners not finite) that
// leaves the marquee as it was, and the two-point marquee command.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/KtCmdStack.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/edit/CADGET.h"
#include "core/edit/CAD_Marquee.h"
#include "core/edit/CAD_User.h"
#include "core/edit/KtCmd_SelectMarqueeGetXYZ.h"
#include "core/edit/KtEditHost.h"
#include "core/render/KtDCHosts.h"
#include "core/render/KtView.h"
#include "core/render/KtViewHosts.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtVar.h"
#include "core/util/KtCmdFlags.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/primitives/KtGeBox.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kCmdViewUpdate = 327;
constexpr int kCmdSelectDirect = 101;
constexpr int kCmdNeedsMarquee = 700;
constexpr int kCmdOther = 701;
constexpr uint32_t kAppFlag3D = 0x200;
constexpr uint32_t kMarqueeRequest = 0x248;
const char* const kCantClear = "Can't clear the marquee because it's required for this command";

// The host of the marquee tests: what is posted, captured and released.
class KtMarqueeHost : public KtCmdTestHost {
public:
    KtCmd* ActiveCommand() override { return activeCommand; }
    void PostCommand(int id, int code) override { posted.push_back({id, code}); }
    void CaptureMouse(KtView* view) override { captures.push_back(view); }
    void ReleaseMouse(KtView* view) override { releases.push_back(view); }
    void KillAutoScroll() override { ++autoScrollKills; }
    std::vector<std::pair<int, int>> posted;
    std::vector<KtView*> captures;
    std::vector<KtView*> releases;
    int autoScrollKills = 0;
};

// Command rows with the menu flags a test gives them.
class KtMarqueeCommands : public KtCmdTestCommands {
public:
    uint32_t GetMenuFlags(int id) override { return id == kCmdNeedsMarquee ? MNF_REQUIRESMARQUEE : 0; }
};

class KtMarqueeEditHost : public KtEditHost {
public:
    KtCmdStack* CommandStack() override { return stack; }
    KtCmdStack* stack = nullptr;
};

// The plan view shows 0..20 x 0..10 world units on 200 x 100 pixels, y up:
// device (x, y) is world (x / 10, (100 - y) / 10) and normalised
// ((x - 100) / 100, (50 - y) / 50).
class KtMarqueeTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        KtCmdTest::SetUp();
        KtGeBox2d shown(0, 0, 20, 10);
        view->SetView2d(CRect(0, 0, 200, 100), shown, nullptr);
        marquee.activeView = view.get();
        m_hostBefore = KtSetCmdHost(&marquee);
        m_commandsBefore = KtSetAppCommands(&rows);
        m_editBefore = KtSetEditHost(&edit);
        m_numbersBefore = KtSetNumberSettingSource(&m_numbers);
        m_dwgHostBefore = KtDwgSetHost(&m_dwgHost);
        m_tables = KtTablesInitTables();
        dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(dwg->Create());
        marquee.drawing = dwg.get();
        KtIni::SetBool(kDisplayTiling, false);
        // Snap modes without keyboard entry, whose switching lets the mouse go.
        m_snapsBefore = KtIni::GetIndex(kDefaultSnaps);
        KtIni::SetIndex(kDefaultSnaps, 0x2);
        dwg->Variables().SnapMode = 0x2;
        stack = std::make_unique<KtCmdStack>();
        ASSERT_TRUE(stack->Create(1, 1, new KtLogCmd, 1, 0, 0));
        edit.stack = stack.get();
    }
    void TearDown() override
    {
        stack.reset();
        KtIni::SetIndex(kDefaultSnaps, m_snapsBefore);
        KtIni::SetBool(kDisplayTiling, false);
        marquee.drawing = nullptr;
        dwg.reset();
        m_tables.reset();
        KtDwgSetHost(m_dwgHostBefore);
        KtSetNumberSettingSource(m_numbersBefore);
        KtSetEditHost(m_editBefore);
        KtSetAppCommands(m_commandsBefore);
        KtSetCmdHost(m_hostBefore);
        KtCmdTest::TearDown();
    }
    KtGeBox2d WorldBox()
    {
        KtGeBox2d box(-99, -99, -99, -99);
        EXPECT_EQ(dwg->GetMarqueeWC(box), 1);
        return box;
    }
    static void ExpectBox(const KtGeBox2d& got, double x0, double y0, double x1, double y1)
    {
        EXPECT_NEAR(got.Min().x, x0, 1e-12);
        EXPECT_NEAR(got.Min().y, y0, 1e-12);
        EXPECT_NEAR(got.Max().x, x1, 1e-12);
        EXPECT_NEAR(got.Max().y, y1, 1e-12);
    }
    bool Said(const std::string& text) const
    {
        for (const std::string& s : m_out.status)
            if (s.find(text) != std::string::npos)
                return true;
        for (const PfMessageRequest& b : m_out.boxes)
            if (b.text.find(text) != std::string::npos)
                return true;
        return false;
    }
    void PrintMarqueeWithTiling(bool on)
    {
        dwg->Variables().PrintView = on ? -4 : 0;
        KtIni::SetBool(kDisplayTiling, on);
    }
    // The view's normalised coordinates over its 200 x 100 pixels.
    void Normalising() { view->Mapping(CRect(0, 0, 200, 100)); }
    KtCmd* Active() const { return stack->GetActiveCommand(); }
    void Send(int x, int y, unsigned keys, void (KtCmd::*send)(KtEvent*))
    {
        KtEvent e = At(x, y);
        e.SetMouseFlags(keys);
        (Active()->*send)(&e);
    }

    KtMarqueeHost marquee;
    KtMarqueeCommands rows;
    KtMarqueeEditHost edit;
    std::unique_ptr<KtDwg> dwg;
    std::unique_ptr<KtCmdStack> stack;

private:
    KtCmdHost* m_hostBefore = nullptr;
    KtAppCommands* m_commandsBefore = nullptr;
    KtEditHost* m_editBefore = nullptr;
    int m_snapsBefore = 0;
    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_numbersBefore = nullptr;
    KtDwgHost m_dwgHost;
    KtDwgHost* m_dwgHostBefore = nullptr;
    std::unique_ptr<KtTables> m_tables;
};

TEST_F(KtMarqueeTest, AWorldRectangleIsKeptWithItsCornersOrdered)
{
    const struct {
        const char* name;
        KtGePoint3d p, q;
        double x0, y0, x1, y1;
    } rows[] = {
        {"from (5, 5) to (1, 1)", {5, 5, 0}, {1, 1, 0}, 1, 1, 5, 5},
        {"from (1, 5) to (5, 1)", {1, 5, 0}, {5, 1, 0}, 1, 1, 5, 5},
        {"ordered already", {-3, 2, 7}, {4, 6, -1}, -3, 2, 4, 6},
        {"one point: widened to a millionth", {2, 3, 0}, {2, 3, 0}, 2 - 5e-7, 3 - 5e-7, 2 + 5e-7, 3 + 5e-7},
        {"far corners", {-1e308, 0, 0}, {1e308, 1, 0}, -1e308, 0, 1e308, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(CAD_MarqueeSetWC(dwg.get(), row.p, row.q), 1);
        EXPECT_EQ(dwg->HasMarquee(), 1);
        ExpectBox(WorldBox(), row.x0, row.y0, row.x1, row.y1);
        EXPECT_TRUE(dwg->MarqueePoints(false).empty());
    }
}

TEST_F(KtMarqueeTest, AViewRectangleIsKeptInNormalisedCoordinatesFromDepth0ToMinus1)
{
    const struct {
        const char* name;
        CPoint p, q;
        double x0, y0, x1, y1;
    } rows[] = {
        {"down right", {20, 30}, {120, 90}, -0.8, -0.8, 0.2, 0.4},
        {"up left", {120, 90}, {20, 30}, -0.8, -0.8, 0.2, 0.4},
        {"the whole window", {0, 0}, {200, 100}, -1, -1, 1, 1},
    };
    Normalising();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(CAD_MarqueeSetDC(dwg.get(), row.p, row.q, view.get()), 1);
        KtGeBox3d box;
        KtView* in = nullptr;
        ASSERT_EQ(dwg->GetMarqueeNC(box, &in), 1);
        EXPECT_EQ(in, view.get());
        EXPECT_NEAR(box.Min().x, row.x0, 1e-12);
        EXPECT_NEAR(box.Min().y, row.y0, 1e-12);
        EXPECT_NEAR(box.Max().x, row.x1, 1e-12);
        EXPECT_NEAR(box.Max().y, row.y1, 1e-12);
        EXPECT_EQ(box.Min().z, -1.0);
        EXPECT_EQ(box.Max().z, 0.0);
    }
    EXPECT_EQ(CAD_MarqueeSetDC(dwg.get(), {1, 1}, {2, 2}, nullptr), 0); // no view
}

TEST_F(KtMarqueeTest, AnIrregularMarqueeKeepsItsPointsAndReadsAsTheirBox)
{
    const KtGePoint3d triangle[] = {{1, 1, 0}, {9, 2, 0}, {4, 8, 0}};
    ASSERT_EQ(CAD_MarqueeSetPolygon(dwg.get(), triangle, nullptr, 3, nullptr), 1);
    EXPECT_EQ(dwg->HasMarquee(), 1);
    ASSERT_EQ(dwg->MarqueePoints(false).size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dwg->MarqueePoints(false)[size_t(i)], triangle[i]);
    EXPECT_TRUE(dwg->MarqueePoints(true).empty());
    ExpectBox(WorldBox(), 1, 1, 9, 8);

    // Device form: the points' normalised places in the view as well.
    Normalising();
    const CPoint device[] = {{20, 30}, {120, 90}, {180, 10}};
    const KtGePoint3d world[] = {{2, 7, 0}, {12, 1, 0}, {18, 9, 0}};
    ASSERT_EQ(CAD_MarqueeSetPolygon(dwg.get(), world, device, 3, view.get()), 1);
    const std::vector<AcGePoint3d>& nc = dwg->MarqueePoints(true);
    ASSERT_EQ(nc.size(), 3u);
    const double want[3][2] = {{-0.8, 0.4}, {0.2, -0.8}, {0.8, 0.8}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(nc[size_t(i)].x, want[i][0], 1e-12);
        EXPECT_NEAR(nc[size_t(i)].y, want[i][1], 1e-12);
    }
    KtGeBox3d box;
    KtView* in = nullptr;
    ASSERT_EQ(dwg->GetMarqueeNC(box, &in), 1);
    EXPECT_EQ(in, view.get());
    EXPECT_NEAR(box.Min().x, -0.8, 1e-12);
    EXPECT_NEAR(box.Max().y, 0.8, 1e-12);
}

TEST_F(KtMarqueeTest, SixtyFourPointsAreAcceptedAndMoreRefused)
{
    // Points on the unit circle about (10, 5), radius 4.
    auto ring = [](int n) {
        std::vector<KtGePoint3d> points;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n;
            points.emplace_back(10 + 4 * std::cos(a), 5 + 4 * std::sin(a), 0);
        }
        return points;
    };
    const struct {
        int count;
        int result;
    } rows[] = {{3, 1}, {63, 1}, {64, 1}, {65, 0}, {100000, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.count);
        dwg->ClearMarquee();
        const std::vector<KtGePoint3d> points = ring(row.count);
        EXPECT_EQ(CAD_MarqueeSetPolygon(dwg.get(), points.data(), nullptr, row.count, nullptr), row.result);
        EXPECT_EQ(dwg->HasMarquee(), row.result);
        EXPECT_EQ(dwg->MarqueePoints(false).size(), row.result ? size_t(row.count) : 0u);
        if (row.result) { // the ring's box starts at x 6 (its point at 180 degrees)
            EXPECT_NEAR(WorldBox().Min().x, row.count % 2 ? 10 + 4 * std::cos(M_PI * (row.count - 1) / row.count) : 6,
                1e-12);
        }
    }
    // The drawing itself holds no more than 64 either.
    const std::vector<KtGePoint3d> many = ring(65);
    const std::vector<AcGePoint3d> world(many.begin(), many.end());
    EXPECT_FALSE(dwg->SetMarquee(world, {}, KtGeBox2d(), KtGeBox3d(), nullptr));
    EXPECT_EQ(dwg->HasMarquee(), 0);
}

TEST_F(KtMarqueeTest, RefusedInputLeavesTheMarqueeAsItWas)
{
    const KtGePoint3d good[] = {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}};
    const KtGePoint3d withNaN[] = {{1, 1, 0}, {kNaN, 1, 0}, {2, 2, 0}};
    const KtGePoint3d withInf[] = {{1, 1, 0}, {2, 1, 0}, {2, kInf, 0}};
    const CPoint device[] = {{1, 1}, {2, 1}, {2, 2}};
    std::unique_ptr<KtView> flat = KtView::CreateObject();
    flat->Mapping(CRect(5, 5, 5, 5)); // no pixels: no normalised place
    const struct {
        const char* name;
        std::function<int()> set;
    } rows[] = {
        {"polygon of 0 points", [&] { return CAD_MarqueeSetPolygon(dwg.get(), good, nullptr, 0, nullptr); }},
        {"polygon of 1 point", [&] { return CAD_MarqueeSetPolygon(dwg.get(), good, nullptr, 1, nullptr); }},
        {"polygon of 2 points", [&] { return CAD_MarqueeSetPolygon(dwg.get(), good, nullptr, 2, nullptr); }},
        {"negative count", [&] { return CAD_MarqueeSetPolygon(dwg.get(), good, nullptr, -3, nullptr); }},
        {"no points", [&] { return CAD_MarqueeSetPolygon(dwg.get(), nullptr, nullptr, 3, nullptr); }},
        {"polygon with NaN", [&] { return CAD_MarqueeSetPolygon(dwg.get(), withNaN, nullptr, 3, nullptr); }},
        {"polygon with infinity", [&] { return CAD_MarqueeSetPolygon(dwg.get(), withInf, nullptr, 3, nullptr); }},
        {"NaN corner", [&] { return CAD_MarqueeSetWC(dwg.get(), {kNaN, 0, 0}, {1, 1, 0}); }},
        {"NaN far corner", [&] { return CAD_MarqueeSetWC(dwg.get(), {0, 0, 0}, {1, kNaN, 0}); }},
        {"infinite corner", [&] { return CAD_MarqueeSetWC(dwg.get(), {-kInf, 0, 0}, {1, 1, 0}); }},
        {"NaN depth", [&] { return CAD_MarqueeSetWC(dwg.get(), {0, 0, kNaN}, {1, 1, 0}); }},
        {"no drawing", [&] { return CAD_MarqueeSetWC(nullptr, {0, 0, 0}, {1, 1, 0}); }},
        {"view without a mapping", [&] { return CAD_MarqueeSetDC(dwg.get(), {1, 1}, {5, 5}, flat.get()); }},
        {"polygon in a view without a mapping",
            [&] { return CAD_MarqueeSetPolygon(dwg.get(), good, device, 3, flat.get()); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(CAD_MarqueeSetWC(dwg.get(), {10, 10, 0}, {20, 20, 0}), 1);
        marquee.posted.clear();
        PrintMarqueeWithTiling(true);
        EXPECT_EQ(row.set(), 0);
        EXPECT_EQ(dwg->HasMarquee(), 1);
        ExpectBox(WorldBox(), 10, 10, 20, 20);
        EXPECT_TRUE(dwg->MarqueePoints(false).empty());
        EXPECT_TRUE(marquee.posted.empty());
        PrintMarqueeWithTiling(false);
    }
}

TEST_F(KtMarqueeTest, ClearingIsRefusedWhileTheCommandBelowNeedsTheMarquee)
{
    const struct {
        const char* name;
        int active, below; // 0: no command
        int result;
        bool kept;
    } rows[] = {
        {"no command", 0, 0, 1, false},
        {"a command without one below", kCmdOther, 0, 1, false},
        {"a command over one that does not need it", kCmdOther, kCmdOther, 1, false},
        {"a command over one that needs it", kCmdOther, kCmdNeedsMarquee, 0, true},
        {"direct selection over one that needs it", kCmdSelectDirect, kCmdNeedsMarquee, 1, false},
        {"the needing command itself active", kCmdNeedsMarquee, kCmdOther, 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_out.status.clear();
        m_out.boxes.clear();
        ASSERT_EQ(CAD_MarqueeSetWC(dwg.get(), {1, 1, 0}, {4, 4, 0}), 1);
        KtLogCmd active, below;
        active.SetCommandID(row.active);
        below.SetCommandID(row.below);
        if (row.below)
            active.SetPreviousCommand(&below);
        marquee.activeCommand = row.active ? &active : nullptr;
        EXPECT_EQ(CAD_MarqueeClear(dwg.get(), false), row.result);
        EXPECT_EQ(dwg->HasMarquee(), row.kept ? 1 : 0);
        EXPECT_EQ(Said(kCantClear), row.kept);
        // A new marquee replaces the kept one only when that may go.
        EXPECT_EQ(CAD_MarqueeSetWC(dwg.get(), {6, 6, 0}, {7, 7, 0}), row.kept ? 0 : 1);
        ExpectBox(WorldBox(), row.kept ? 1 : 6, row.kept ? 1 : 6, row.kept ? 4 : 7, row.kept ? 4 : 7);
        marquee.activeCommand = nullptr;
        dwg->ClearMarquee();
    }
    EXPECT_EQ(CAD_MarqueeClear(dwg.get(), true), 1); // none to clear
    EXPECT_EQ(CAD_MarqueeClear(nullptr, true), 0);
}

TEST_F(KtMarqueeTest, ThePrintUpdateIsPostedOnlyWhileTheMarqueeIsPrintedWithTiling)
{
    const KtGePoint3d triangle[] = {{1, 1, 0}, {9, 2, 0}, {4, 8, 0}};
    const struct {
        const char* name;
        int printView;
        bool tiling;
        std::function<int()> change;
        size_t posts;
    } rows[] = {
        {"world rectangle", -4, true, [&] { return CAD_MarqueeSetWC(dwg.get(), {0, 0, 0}, {1, 1, 0}); }, 1},
        {"view rectangle", -4, true, [&] { return CAD_MarqueeSetDC(dwg.get(), {0, 0}, {9, 9}, view.get()); }, 1},
        {"polygon", -4, true, [&] { return CAD_MarqueeSetPolygon(dwg.get(), triangle, nullptr, 3, nullptr); }, 1},
        {"clear with notice", -4, true, [&] { return CAD_MarqueeClear(dwg.get(), true); }, 1},
        {"clear without notice", -4, true, [&] { return CAD_MarqueeClear(dwg.get(), false); }, 0},
        {"tiling not shown", -4, false, [&] { return CAD_MarqueeSetWC(dwg.get(), {0, 0, 0}, {1, 1, 0}); }, 0},
        {"another print view", 0, true, [&] { return CAD_MarqueeSetWC(dwg.get(), {0, 0, 0}, {1, 1, 0}); }, 0},
        {"the sheet", -1, true, [&] { return CAD_MarqueeClear(dwg.get(), true); }, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(CAD_MarqueeSetWC(dwg.get(), {2, 2, 0}, {3, 3, 0}), 1);
        dwg->Variables().PrintView = row.printView;
        KtIni::SetBool(kDisplayTiling, row.tiling);
        marquee.posted.clear();
        EXPECT_EQ(row.change(), 1);
        ASSERT_EQ(marquee.posted.size(), row.posts);
        for (const auto& post : marquee.posted)
            EXPECT_EQ(post.first, kCmdViewUpdate);
    }
}

TEST_F(KtMarqueeTest, TheViewsDrawTheMarqueeTheDrawingKeeps)
{
    KtDCDrawing* tables = dwg->ViewHost()->RenderTables();
    ASSERT_NE(tables, nullptr);
    KtDCMarquee shown;
    EXPECT_FALSE(tables->Marquee(shown)); // none yet
    ASSERT_EQ(CAD_MarqueeSetWC(dwg.get(), {5, 5, 0}, {1, 2, 0}), 1);
    ASSERT_TRUE(tables->Marquee(shown));
    EXPECT_TRUE(shown.polygon.empty());
    EXPECT_EQ(shown.boxMin, KtGePoint3d(1, 2, 0));
    EXPECT_EQ(shown.boxMax, KtGePoint3d(5, 5, 0));
    EXPECT_EQ(shown.view, nullptr);

    const KtGePoint3d triangle[] = {{1, 1, 0}, {9, 2, 0}, {4, 8, 0}};
    ASSERT_EQ(CAD_MarqueeSetPolygon(dwg.get(), triangle, nullptr, 3, nullptr), 1);
    KtDCMarquee polygon;
    ASSERT_TRUE(tables->Marquee(polygon));
    ASSERT_EQ(polygon.polygon.size(), 3u);
    EXPECT_EQ(polygon.polygon[1], triangle[1]);

    Normalising();
    ASSERT_EQ(CAD_MarqueeSetDC(dwg.get(), {20, 30}, {120, 90}, view.get()), 1);
    KtDCMarquee inView;
    ASSERT_TRUE(tables->Marquee(inView));
    EXPECT_TRUE(inView.polygon.empty());
    EXPECT_EQ(inView.view, view.get());
    EXPECT_NEAR(inView.boxMinNC.x, -0.8, 1e-12);
    EXPECT_NEAR(inView.boxMaxNC.y, 0.4, 1e-12);

    ASSERT_EQ(CAD_MarqueeClear(dwg.get(), false), 1);
    EXPECT_FALSE(tables->Marquee(shown));
}

// ---- The two-point marquee command ----

TEST_F(KtMarqueeTest, TheMarqueeCommandKeepsTheDraggedRectangleInWorldForm)
{
    ASSERT_EQ(kMarqueeRequest, kGetOnce | kGetDrag | kGetBox);
    const struct {
        const char* name;
        CPoint from, to;
        double x0, y0, x1, y1;
    } rows[] = {
        {"down right", {20, 30}, {120, 90}, 2, 1, 12, 7},
        {"up left", {120, 90}, {20, 30}, 2, 1, 12, 7},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(CAD_MarqueeSetWC(dwg.get(), {50, 50, 0}, {60, 60, 0}), 1); // the old one goes
        marquee.captures.clear();
        marquee.releases.clear();
        ASSERT_EQ(CAD_UserGetXYZ(108, view.get(), new KtCmd_SelectMarqueeGetXYZ, 50067, nullptr, 2, kMarqueeRequest),
            KT_STATUS_OK);
        ASSERT_EQ(stack->GetCount(), 2u);
        EXPECT_EQ(Active()->GetMsgCommand(), 102);
        Send(row.from.x, row.from.y, 0, &KtCmd::SendLBDown);
        Send(row.to.x, row.to.y, kEvtKeyLeft, &KtCmd::SendLBDrag);
        EXPECT_EQ(marquee.captures.size(), 1u); // before the first point
        Send(row.to.x, row.to.y, kEvtKeyLeft, &KtCmd::SendLBDrag);
        Send(row.to.x, row.to.y, 0, &KtCmd::SendLBUp);
        EXPECT_EQ(stack->GetCount(), 1u); // one rectangle, then done
        ExpectBox(WorldBox(), row.x0, row.y0, row.x1, row.y1);
        KtGeBox3d nc;
        KtView* in = view.get();
        ASSERT_EQ(dwg->GetMarqueeNC(nc, &in), 1);
        EXPECT_EQ(in, nullptr); // no view form in a plan program
        EXPECT_EQ(marquee.releases, marquee.captures);
    }
}

TEST_F(KtMarqueeTest, InA3DProgramTheMarqueeCommandKeepsTheViewRectangle)
{
    rows.appFlags = kAppFlag3D;
    Normalising();
    ASSERT_EQ(CAD_UserGetXYZ(108, view.get(), new KtCmd_SelectMarqueeGetXYZ, 50067, nullptr, 2, kMarqueeRequest),
        KT_STATUS_OK);
    Send(20, 30, 0, &KtCmd::SendLBDown);
    EXPECT_EQ(marquee.captures, std::vector<KtView*>{view.get()}); // at the press
    Send(120, 90, kEvtKeyLeft, &KtCmd::SendLBDrag);
    Send(120, 90, kEvtKeyLeft, &KtCmd::SendLBDrag);
    Send(120, 90, 0, &KtCmd::SendLBUp);
    EXPECT_EQ(stack->GetCount(), 1u);
    KtGeBox3d box;
    KtView* in = nullptr;
    ASSERT_EQ(dwg->GetMarqueeNC(box, &in), 1);
    EXPECT_EQ(in, view.get());
    EXPECT_NEAR(box.Min().x, -0.8, 1e-12);
    EXPECT_NEAR(box.Min().y, -0.8, 1e-12);
    EXPECT_NEAR(box.Max().x, 0.2, 1e-12);
    EXPECT_NEAR(box.Max().y, 0.4, 1e-12);
    EXPECT_EQ(box.Min().z, -1.0);
    EXPECT_EQ(box.Max().z, 0.0);
    EXPECT_EQ(marquee.releases, std::vector<KtView*>{view.get()});
    EXPECT_GE(marquee.autoScrollKills, 1);
    rows.appFlags = 0;
}

TEST_F(KtMarqueeTest, CancellingTheMarqueeCommandKeepsTheOldMarquee)
{
    ASSERT_EQ(CAD_MarqueeSetWC(dwg.get(), {5, 5, 0}, {1, 1, 0}), 1);
    ASSERT_EQ(CAD_UserGetXYZ(108, view.get(), new KtCmd_SelectMarqueeGetXYZ, 50067, nullptr, 2, kMarqueeRequest),
        KT_STATUS_OK);
    Send(20, 30, 0, &KtCmd::SendLBDown);
    Send(120, 90, kEvtKeyLeft, &KtCmd::SendLBDrag);
    KtEvent escape = At(0, 0);
    escape.SetCharacter(27, 0);
    Active()->Character(&escape);
    EXPECT_EQ(stack->GetCount(), 1u);
    ExpectBox(WorldBox(), 1, 1, 5, 5);
    EXPECT_EQ(marquee.releases, marquee.captures); // the capture given back
}

} // namespace
