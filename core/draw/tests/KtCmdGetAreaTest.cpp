// The area and perimeter input commands: the polygon handed over (measured
// here through the poly measure and compared with closed forms), the
// figures too small to deliver, the 64-vertex cap, typed vertices that are
// no numbers, and the entry point without a command.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/draw/KtCmd_GetArea.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/geomops/CAD_PolyMeasure.h"
#include "geometry/primitives/KtGeArea.h"

namespace {

// What a polygon came to: its vertices, area and perimeter.
struct Measured {
    // Copied from the record the command hands over; the tests expect 26 here, the id that Start
    // gives the command.
    int kind = 0;
    std::vector<KtGePoint3d> vertices;
    double area = 0;
    double perimeter = 0;
};

// Sits on top of either input command and overrides OnInputDone, so the real click handling runs
// and just the finished polygon is caught. A test therefore sees a delivery as one more entry in
// its vector, and a refused figure as no entry.
template <class Base> class Measuring : public Base {
public:
    explicit Measuring(std::vector<Measured>* out) : m_out(out) {}
    int OnInputDone(CADGET* r) override
    {
        Measured m;
        m.kind = r->kind;
        // Copied by value, so the record stays readable after the command has dropped or reused
        // its own vertex array.
        m.vertices.assign(r->vertices, r->vertices + r->vertexCount);
        KtGePoly poly;
        poly.m_points = r->vertices;
        poly.m_count = static_cast<uint32_t>(r->vertexCount);
        // The flag decides whether the side back to the first vertex counts. For (0,0), (40,0),
        // (40,30) the open length is 40 + 30 = 70; closed, it would be 120.
        poly.m_flags = closed ? KtGePoly::kClosed : 0;
        KtGeArea area;
        CAD_CalcPoly(poly, &area, &m.perimeter, nullptr);
        // The absolute value lets the expected areas hold whichever way round the vertices were
        // clicked.
        m.area = std::fabs(double(area));
        m_out->push_back(m);
        return 0;
    }
    bool closed = true;

private:
    // Borrowed from the fixture, which outlives the commands because the tests keep those in local
    // variables.
    std::vector<Measured>* m_out;
};

using AreaCmd = Measuring<KtCmd_GetArea>;
using PerimeterCmd = Measuring<KtCmd_GetPerimeter>;

class KtCmdGetAreaTest : public KtDrawTest {
protected:
    void RightClick(KtCmd& cmd)
    {
        // The position is of no account: the tests expect the finishing click to add no vertex at
        // (0, 0).
        KtEvent right = Click(0, 0);
        cmd.RBUp(&right);
    }
    template <class C> std::unique_ptr<C> Start(bool closed)
    {
        auto cmd = std::make_unique<C>(&got);
        cmd->closed = closed;
        // The id, view and drawing are set before Init and Start run, so both find the command
        // fully attached.
        cmd->SetCommandID(26);
        cmd->SetView(view.get());
        cmd->SetDwg(dwg.get());
        cmd->Init(0, 0);
        cmd->Start();
        return cmd;
    }
    std::vector<Measured> got;
};

TEST_F(KtCmdGetAreaTest, PolygonIsDeliveredWithTheAreaAndPerimeterOfItsVertices)
{
    const struct {
        bool area;
        std::vector<KtGePoint3d> clicks;
        double expectedArea, expectedPerimeter;
    } rows[] = {
        {true, {{0, 0, 0}, {40, 0, 0}, {40, 30, 0}, {0, 30, 0}}, 1200, 140}, // 40 x 30 rectangle
        {true, {{0, 0, 0}, {40, 0, 0}, {0, 30, 0}}, 600, 120},               // 30-40-50 triangle
        {false, {{0, 0, 0}, {40, 0, 0}, {40, 30, 0}}, 0, 70},                // open: two sides
        {false, {{0, 0, 0}, {30, 40, 0}}, 0, 50},                            // two vertices deliver
    };
    for (const auto& r : rows) {
        got.clear();
        // One pointer type serves both kinds, since the perimeter command converts to the area
        // command.
        std::unique_ptr<KtCmd_GetArea> cmd;
        if (r.area)
            cmd = Start<AreaCmd>(true);
        else
            cmd = Start<PerimeterCmd>(false);
        for (const KtGePoint3d& p : r.clicks)
            LeftClick(*cmd, p.x, p.y);
        RightClick(*cmd);
        // An assertion that stops the test, because the lines below index got[0].
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].kind, 26);
        ASSERT_EQ(got[0].vertices.size(), r.clicks.size());
        for (size_t i = 0; i < r.clicks.size(); ++i)
            EXPECT_TRUE(got[0].vertices[i].isEqualTo(r.clicks[i]));
        EXPECT_NEAR(got[0].area, r.expectedArea, 1e-9);
        EXPECT_NEAR(got[0].perimeter, r.expectedPerimeter, 1e-9);
    }
}

TEST_F(KtCmdGetAreaTest, EditBarShowsTheMessageControlAloneInASetOfItsOwn)
{
    for (bool area : {true, false}) {
        // Cleared for each kind, so the comparison proves that one start shows one set.
        bar.sets.clear();
        std::unique_ptr<KtCmd_GetArea> cmd;
        if (area)
            cmd = Start<AreaCmd>(true);
        else
            cmd = Start<PerimeterCmd>(false);
        EXPECT_EQ(bar.sets, std::vector<int>{26});
        EXPECT_EQ(bar.controls, std::vector<int>{2374});
        EXPECT_EQ(bar.messageStyle, 144u);
        EXPECT_EQ(cmd->GetPrompt(), 50062u);
    }
}

TEST_F(KtCmdGetAreaTest, AreaOfTwoVerticesOrFewerEndsWithoutDelivering)
{
    // Two clicks give (0,0) and (10,5), a path the perimeter command would deliver but which
    // encloses no area.
    for (int clicks : {0, 1, 2}) {
        got.clear();
        auto cmd = Start<AreaCmd>(true);
        for (int i = 0; i < clicks; ++i)
            LeftClick(*cmd, 10.0 * i, 5.0 * i);
        RightClick(*cmd);
        EXPECT_TRUE(got.empty()) << clicks;
        // Either outcome is accepted: the command has ended, or it still holds exactly the
        // vertices clicked.
        EXPECT_TRUE(cmd->IsReleased() || cmd->GetPoly().m_count == static_cast<uint32_t>(clicks));
    }
}

TEST_F(KtCmdGetAreaTest, AreaTakesAtMost64Vertices)
{
    auto cmd = Start<AreaCmd>(true);
    // Points on a circle, 70 offered: the 64th click finishes the polygon
    // by itself.
    for (int i = 0; i < 70 && got.empty(); ++i) {
        // Steps of 360/70, about 5.1 degrees, keep all the points distinct. The loop should stop
        // after i = 63; if the cap failed, the bound of 70 would end it and the size check below
        // would report it.
        const double a = 2 * M_PI * i / 70;
        LeftClick(*cmd, 100 * std::cos(a), 100 * std::sin(a));
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].vertices.size(), 64u);
}

TEST_F(KtCmdGetAreaTest, TypedVerticesThatAreNoNumbersAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto cmd = Start<AreaCmd>(true);
    // Taken before the clicks, so the check counts just the beeps of this test.
    const size_t beeps = Beeps();
    // Bad points are mixed in with good ones, the first of them before any vertex exists, to show
    // that a refusal leaves the polygon so far intact. What remains is (0,0), (40,0), (40,30),
    // with area 40 x 30 / 2 = 600.
    LeftClick(*cmd, nan, 0);
    LeftClick(*cmd, 0, 0);
    // One coordinate that is not finite is enough to refuse the point, even though 1e308 is itself
    // a valid double.
    LeftClick(*cmd, 1e308, std::numeric_limits<double>::infinity());
    LeftClick(*cmd, 40, 0);
    LeftClick(*cmd, 40, nan);
    LeftClick(*cmd, 40, 30);
    EXPECT_EQ(Beeps(), beeps + 3);
    RightClick(*cmd);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].vertices.size(), 3u);
    EXPECT_NEAR(got[0].area, 600, 1e-9);
}

TEST_F(KtCmdGetAreaTest, EntryPointWithoutACommandSaysBadHandle)
{
    // The failure is reported twice over, by the returned code and by a single message box.
    EXPECT_EQ(CAD_UserGetArea(7, view.get(), nullptr, 50062, nullptr, 0), 0x24049860u);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Bad handle.");
}

} // namespace
