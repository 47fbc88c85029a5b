// The wall command as clicks enter its legs: the faces of one leg by width
// and offset method, the corners where legs join, the U-turn and the too
// sharp corner refused, the Ctrl move, one undo step per leg, a face taken
// away between legs, and wall variables that give no wall. The view shows
// world 0..100 on 100 x 100 pixels, y up.
#include "core/draw/KtCmd_LineDouble.h"

#include <cmath>
#include <limits>

#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/edit/CAD_Draw.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbLine.h"
#include "core/render/KtDC.h"
#include "geometry/primitives/KtGeBox.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDeg = M_PI / 180;

// A directed segment. ExpectSeg compares start with start and end with end, so a face built the
// other way round fails.
struct Seg {
    double x1, y1, x2, y2;
};

// Stands in for the screen and keeps the lines in the order they are drawn. lineFlags holds the
// flags of the last line.
class RecordingDC : public KtDC {
public:
    void DrawLine(const KtGePoint3d& a, const KtGePoint3d& b, unsigned flags) override
    {
        lines.push_back({a.x, a.y, b.x, b.y});
        lineFlags = flags;
    }
    std::vector<Seg> lines;
    unsigned lineFlags = 0;
};

class KtCmdLineDoubleTest : public KtDrawTest {
protected:
    // The base comes first since Wall() writes to dwg. With 100 units on 100 pixels one unit is
    // one pixel, which At() counts on when it computes mouse positions.
    void SetUp() override
    {
        KtDrawTest::SetUp();
        KtGeBox2d box(0, 0, 100, 100);
        ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0);
        Wall(1, kWallMethodCenter, 0);
    }
    // Sets the three variables together, so a case cannot inherit a method or distance from the
    // one before it.
    void Wall(double width, int method, double distance)
    {
        dwg->SetWallWidth(width);
        dwg->SetWallOffsetMethod(method);
        dwg->SetWallOffsetDistance(distance);
    }
    std::unique_ptr<KtCmd_LineDouble> Begin()
    {
        // The command table gives the wall command style 0: a restart keeps
        // the chain's last point.
        return KtDrawTest::Begin<KtCmd_LineDouble>(kCmdLineDouble, 0);
    }
    // The event carries the point twice: as a pixel, rounded and with y turned over (world y 40 is
    // pixel 60), and as the exact world point. Points that are not whole numbers therefore keep
    // their precision.
    KtEvent At(double x, double y, bool ctrl = false)
    {
        KtEvent event(view.get(), kEvtWorldPoint);
        event.SetMouse(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(100 - y)),
            ctrl ? kEvtKeyCtrl : 0);
        event.SetWorldPoint(KtGePoint3d(x, y, 0));
        return event;
    }
    // A move comes before the click, as with a real mouse, so the rubber band already ends at the
    // point when the button comes up. Ctrl is set on both events.
    void Click(KtCmd& cmd, double x, double y, bool ctrl = false)
    {
        KtEvent move = At(x, y, ctrl);
        cmd.Move(&move);
        KtEvent event = At(x, y, ctrl);
        cmd.LBUp(&event);
    }
    // The first pair is the start and each later one asks for a leg, so three points mean two legs
    // and, when both are built, four faces.
    void Chain(KtCmd& cmd, std::initializer_list<std::pair<double, double>> points)
    {
        for (const auto& [x, y] : points)
            Click(cmd, x, y);
    }
    // Keeps the order of the drawing's entities, in which a leg adds face 1 and then face 2; faces
    // 2 and 3 of a chain belong to its second leg.
    std::vector<KtDbLine*> Lines() const
    {
        std::vector<KtDbLine*> out;
        for (KtDbEntity* e : Entities())
            if (auto* line = dynamic_cast<KtDbLine*>(e))
                out.push_back(line);
        return out;
    }
    static void ExpectSeg(const KtDbLine* line, const Seg& s, double tol = 1e-9)
    {
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->startPoint().x, s.x1, tol);
        EXPECT_NEAR(line->startPoint().y, s.y1, tol);
        EXPECT_NEAR(line->endPoint().x, s.x2, tol);
        EXPECT_NEAR(line->endPoint().y, s.y2, tol);
    }
    void ExpectLines(const std::vector<Seg>& expected, double tol = 1e-9)
    {
        const std::vector<KtDbLine*> lines = Lines();
        // Stops before the loop when the counts differ, since the loop indexes both vectors.
        ASSERT_EQ(lines.size(), expected.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectSeg(lines[i], expected[i], tol);
        }
    }
};

// ---- The faces of one leg ----

TEST_F(KtCmdLineDoubleTest, FacesOfOneLegByMethod)
{
    struct Case {
        const char* name;
        double width;
        int method;
        double distance;
        // 0 when one of the faces lies on the entered line, 1 when neither does. The rubber band
        // uses this to decide whether to draw the line itself.
        int result;
        // Face 1 lies to the right of the direction of travel, here below the line. A distance of
        // 2 with width 1 moves the middle of the wall to y = -2, and half the width to either side
        // gives -2.5 and -1.5.
        double y1, y2; // face 1 and face 2 of the leg (0,0)-(10,0)
    } cases[] = {
        {"centred", 1, kWallMethodCenter, 0, 1, -0.5, 0.5},
        {"left: the line is the left face", 1, kWallMethodLeft, 0, 0, -1, 0},
        {"right: the line is the right face", 1, kWallMethodRight, 0, 0, 0, 1},
        {"user-defined 2 to the right", 1, kWallMethodUser, 2, 1, -2.5, -1.5},
        {"user-defined -2: to the left", 1, kWallMethodUser, -2, 1, 1.5, 2.5},
        {"user-defined at half the width: a face on the line", 1, kWallMethodUser, 0.5, 0, -1, 0},
        {"an unknown method is centred", 1, 99, 7, 1, -0.5, 0.5},
        {"negative width: the faces change places", -1, kWallMethodCenter, 0, 1, 0.5, -0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wall(c.width, c.method, c.distance);
        AcGeLineSeg3d f1, f2;
        EXPECT_EQ(CalcWallSides(dwg.get(), AcGeLineSeg3d(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)), f1, f2),
            c.result);
        EXPECT_NEAR(f1.startPoint().x, 0, 1e-12);
        EXPECT_NEAR(f1.endPoint().x, 10, 1e-12);
        EXPECT_NEAR(f1.startPoint().y, c.y1, 1e-12);
        EXPECT_NEAR(f1.endPoint().y, c.y1, 1e-12);
        EXPECT_NEAR(f2.startPoint().y, c.y2, 1e-12);
        EXPECT_NEAR(f2.endPoint().y, c.y2, 1e-12);
    }
}

TEST_F(KtCmdLineDoubleTest, FacesKeepTheirZAndFollowASlantedLine)
{
    Wall(2, kWallMethodCenter, 0);
    AcGeLineSeg3d f1, f2;
    // Along (3, 4): the right-hand normal is (4, -3) / 5.
    ASSERT_EQ(CalcWallSides(dwg.get(), AcGeLineSeg3d(KtGePoint3d(1, 1, 5), KtGePoint3d(4, 5, 7)), f1, f2), 1);
    // Half the width is 1 and the unit normal is (0.8, -0.6), so face 1 starts at (1 + 0.8, 1 -
    // 0.6). Face 2 goes the other way and ends at (4 - 0.8, 5 + 0.6). Each end keeps the z of its
    // own point, 5 and 7.
    EXPECT_NEAR(f1.startPoint().x, 1.8, 1e-12);
    EXPECT_NEAR(f1.startPoint().y, 0.4, 1e-12);
    EXPECT_EQ(f1.startPoint().z, 5);
    EXPECT_NEAR(f2.endPoint().x, 3.2, 1e-12);
    EXPECT_NEAR(f2.endPoint().y, 5.6, 1e-12);
    EXPECT_EQ(f2.endPoint().z, 7);
}

TEST_F(KtCmdLineDoubleTest, RubberBandShowsTheLineOnlyWhenNoFaceLiesOnIt)
{
    for (int method : {kWallMethodCenter, kWallMethodLeft}) {
        SCOPED_TRACE(method);
        Wall(1, method, 0);
        auto cmd = Begin();
        // The line is set by hand, so the drawing routine can be tested without clicks or
        // entities.
        cmd->RubberbandGeometry().line.set(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
        RecordingDC dc;
        EXPECT_EQ(cmd->DrawRubberbandUser(&dc, 0, nullptr), 1);
        EXPECT_EQ(dc.lineFlags, 0x80u);
        if (method == kWallMethodCenter) {
            // The entered line first, then the two faces.
            ASSERT_EQ(dc.lines.size(), 3u);
            EXPECT_EQ(dc.lines[0].y1, 0);
            EXPECT_NEAR(dc.lines[1].y1, -0.5, 1e-12);
            EXPECT_NEAR(dc.lines[2].y1, 0.5, 1e-12);
        } else {
            // With the left method face 2 runs along the entered line at y = 0, so the line is not
            // drawn a second time.
            ASSERT_EQ(dc.lines.size(), 2u);
            EXPECT_NEAR(dc.lines[0].y1, -1, 1e-12);
            EXPECT_NEAR(dc.lines[1].y1, 0, 1e-12);
        }
    }
}

// ---- Chains ----

TEST_F(KtCmdLineDoubleTest, ChainCorners)
{
    struct Case {
        const char* name;
        double width;
        std::vector<std::pair<double, double>> points;
        // At a corner both legs are cut or extended to where their faces meet. In the left turn
        // the outer face grows from 10 to 10.5 and the inner one shrinks to 9.5; in the right turn
        // it is the other way round. A middle leg is fitted at both ends, as in (123,-3) to
        // (123,123).
        std::vector<Seg> faces; // in the order they were built
    } cases[] = {
        {"a left turn", 1, {{0, 0}, {10, 0}, {10, 10}},
            {{0, -0.5, 10.5, -0.5}, {0, 0.5, 9.5, 0.5}, {10.5, -0.5, 10.5, 10}, {9.5, 0.5, 9.5, 10}}},
        {"a right turn", 1, {{0, 50}, {10, 50}, {10, 40}},
            {{0, 49.5, 9.5, 49.5}, {0, 50.5, 10.5, 50.5}, {9.5, 49.5, 9.5, 40}, {10.5, 50.5, 10.5, 40}}},
        {"straight on: end to end", 1, {{0, 0}, {10, 0}, {20, 0}},
            {{0, -0.5, 10, -0.5}, {0, 0.5, 10, 0.5}, {10, -0.5, 20, -0.5}, {10, 0.5, 20, 0.5}}},
        {"three legs, 6 wide at 12 a unit", 6, {{0, 0}, {120, 0}, {120, 120}, {0, 120}},
            {{0, -3, 123, -3}, {0, 3, 117, 3}, {123, -3, 123, 123}, {117, 3, 117, 117}, {123, 123, 0, 123},
                {117, 117, 0, 117}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FreshDrawing());
        Wall(c.width, kWallMethodCenter, 0);
        auto cmd = Begin();
        for (const auto& [x, y] : c.points)
            Click(*cmd, x, y);
        ExpectLines(c.faces);
        EXPECT_EQ(Beeps(), 0u);
        EXPECT_EQ(cmd->GetPrompt(), kIdsEnterEndpointCTRLMove50017);
    }
}

TEST_F(KtCmdLineDoubleTest, AUTurnBeepsAndIsWithdrawn)
{
    auto cmd = Begin();
    // The third point leads straight back over the first leg. The faces of the two legs are then
    // parallel and have no corner to meet in.
    Chain(*cmd, {{0, 0}, {10, 0}, {5, 0}});
    ExpectLines({{0, -0.5, 10, -0.5}, {0, 0.5, 10, 0.5}});
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    // The chain goes on from where it stood.
    Click(*cmd, 10, 10);
    EXPECT_EQ(Lines().size(), 4u);
    // The first face now reaches 10.5, which shows that the refused leg left the chain intact and
    // the new leg joined it.
    ExpectSeg(Lines()[0], {0, -0.5, 10.5, -0.5});
}

TEST_F(KtCmdLineDoubleTest, ACornerSharperThanWallMinAngleIsRefusedSilently)
{
    // A turn back by 175 degrees: the faces meet at 5 degrees.
    const double x = 10 - 10 * std::cos(5 * kDeg), y = 10 * std::sin(5 * kDeg);
    struct Case {
        const char* name;
        // Radians. The corner of 5 degrees is refused when the limit is 10 and built when it is 4.
        // A limit that is NaN counts as 10 degrees.
        double minAngle;
        size_t lines;
    } cases[] = {
        {"10 degrees: refused", 10 * kDeg, 2},
        {"4 degrees: built", 4 * kDeg, 4},
        {"no number: 10 degrees", kNaN, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FreshDrawing());
        dwg->SetWallMinAngle(c.minAngle);
        // The beep count runs on across the cases, so it is compared with its value from before
        // the clicks.
        const size_t before = Beeps();
        auto cmd = Begin();
        Chain(*cmd, {{50, 50}, {60, 50}, {50 + x, 50 + y}});
        EXPECT_EQ(Lines().size(), c.lines);
        EXPECT_EQ(Beeps(), before);
        for (KtDbLine* line : Lines()) {
            // A built corner this sharp reaches far out: 0.5 / tan(2.5 degrees) is about 11.5
            // units past the entered point. It must still be a finite number.
            EXPECT_TRUE(std::isfinite(line->startPoint().x) && std::isfinite(line->endPoint().y));
        }
    }
    // With no number a right angle still joins.
    ASSERT_TRUE(FreshDrawing());
    dwg->SetWallMinAngle(kNaN);
    auto cmd = Begin();
    Chain(*cmd, {{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(Lines().size(), 4u);
}

TEST_F(KtCmdLineDoubleTest, CtrlClickMovesTheStartAndBreaksTheChain)
{
    auto cmd = Begin();
    Chain(*cmd, {{0, 0}, {10, 0}});
    // This click draws nothing and sets a new start at (20,20). The next leg begins there with
    // square ends, and the first leg keeps its end at x = 10.
    Click(*cmd, 20, 20, true);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterEndpointCTRLMove50017);
    EXPECT_TRUE(cmd->IsNewChain());
    Click(*cmd, 30, 20);
    ExpectLines({{0, -0.5, 10, -0.5}, {0, 0.5, 10, 0.5}, {20, 19.5, 30, 19.5}, {20, 20.5, 30, 20.5}});
}

TEST_F(KtCmdLineDoubleTest, CtrlHeldWhileMovingAsksForANewStart)
{
    auto cmd = Begin();
    Click(*cmd, 0, 0);
    KtEvent move = At(5, 5, true);
    cmd->Move(&move);
    // Ctrl changes the prompt during the move already, before any click, and the next move without
    // it brings the endpoint prompt back.
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterNewStartPoint);
    KtEvent plain = At(6, 5);
    cmd->Move(&plain);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterEndpointCTRLMove50017);
    EXPECT_EQ(cmd->GetLine().endPoint(), KtGePoint3d(6, 5, 0));
}

TEST_F(KtCmdLineDoubleTest, AClickOnTheSavedPointBeeps)
{
    auto cmd = Begin();
    Click(*cmd, 10, 10);
    // A leg of no length has no direction to offset the faces from. It is refused with a beep and
    // the start point stays, so the count is still 1.
    Click(*cmd, 10, 10);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
}

// ---- Undo and faces taken away ----

TEST_F(KtCmdLineDoubleTest, EachLegIsOneUndoStepAndAnUndoneLegStartsANewWall)
{
    auto cmd = Begin();
    Chain(*cmd, {{0, 0}, {10, 0}, {10, 10}});
    ASSERT_EQ(Lines().size(), 4u);
    ASSERT_EQ(dwg->Undo(true), 1);
    // The second leg and its trim of the first are undone together.
    ExpectLines({{0, -0.5, 10, -0.5}, {0, 0.5, 10, 0.5}});
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_TRUE(Lines().empty());
    // The faces the command held are gone: the next leg is a wall of its own.
    Click(*cmd, 20, 10);
    // The leg starts at (10,10), the end of the undone second leg: undo takes the faces away but
    // not the point the command remembers.
    ExpectLines({{10, 9.5, 20, 9.5}, {10, 10.5, 20, 10.5}});
    EXPECT_EQ(Beeps(), 0u);
}

TEST_F(KtCmdLineDoubleTest, AFaceDeletedBetweenLegsStartsANewWall)
{
    auto cmd = Begin();
    Chain(*cmd, {{0, 0}, {10, 0}});
    ASSERT_EQ(Lines().size(), 2u);
    // Removes face 2 of the first leg while the command still has the leg as its last one.
    CAD_DrawDelete(dwg.get(), Lines()[1]);
    ASSERT_EQ(Lines().size(), 1u);
    Click(*cmd, 10, 10);
    // The kept face is not trimmed: it is no longer part of the chain.
    ExpectLines({{0, -0.5, 10, -0.5}, {10.5, 0, 10.5, 10}, {9.5, 0, 9.5, 10}});
}

TEST_F(KtCmdLineDoubleTest, TheNewFacesAreTheAutomaticSelection)
{
    // The switch is kept in KtIni, outside the drawing, so the old value is saved here and written
    // back at the end.
    const bool before = KtIni::GetBool(kAutoSelect);
    KtIni::SetBool(kAutoSelect, true);
    auto cmd = Begin();
    Chain(*cmd, {{0, 0}, {10, 0}, {10, 10}});
    KtAutoSelect* selection = dwg->Entities()->GetAutoSelectObject();
    ASSERT_NE(selection, nullptr);
    const std::vector<KtDbLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    // The second leg's faces replace those of the first in the selection instead of joining them.
    ASSERT_EQ(selection->Members().size(), 2u);
    EXPECT_EQ(selection->Members()[0], lines[2]);
    EXPECT_EQ(selection->Members()[1], lines[3]);
    KtIni::SetBool(kAutoSelect, before);
}

// ---- Variables that give no wall ----

TEST_F(KtCmdLineDoubleTest, WallVariablesFromAFileNeverStoreANumberThatIsNone)
{
    struct Case {
        const char* name;
        double width;
        int method;
        // Matters only for the user-defined method: a NaN here prevents the wall with that method
        // and has no effect on a centred one. At 1e300 half the width is lost in rounding, both
        // faces fall on one line, and no wall is built.
        double distance;
        // When false, the click must beep once, add no lines and leave the start point in place.
        bool built;
        double y1, y2; // the faces of the leg (0,50)-(10,50)
    } cases[] = {
        {"width 0: no wall", 0, kWallMethodCenter, 0, false, 0, 0},
        {"width -1: the faces change places", -1, kWallMethodCenter, 0, true, 50.5, 49.5},
        {"width no number", kNaN, kWallMethodCenter, 0, false, 0, 0},
        {"width 1e300", 1e300, kWallMethodCenter, 0, true, 50 - 5e299, 50 + 5e299},
        {"distance 0: centred", 1, kWallMethodUser, 0, true, 49.5, 50.5},
        {"distance -1: to the left", 1, kWallMethodUser, -1, true, 50.5, 51.5},
        {"distance no number", 1, kWallMethodUser, kNaN, false, 0, 0},
        {"distance no number, not used", 1, kWallMethodCenter, kNaN, true, 49.5, 50.5},
        {"distance 1e300: both faces on one line", 1, kWallMethodUser, 1e300, false, 0, 0},
        {"method 99: centred", 1, 99, 0, true, 49.5, 50.5},
    };
    // Runs the whole table under two vertex limits, with the same results expected for both.
    for (int maxVertices : {325, 32000}) {
        SetMaxVertices(maxVertices);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " MaxVertices " + std::to_string(maxVertices));
            ASSERT_TRUE(FreshDrawing());
            Wall(c.width, c.method, c.distance);
            const size_t before = Beeps();
            auto cmd = Begin();
            Chain(*cmd, {{0, 50}, {10, 50}});
            if (!c.built) {
                EXPECT_TRUE(Lines().empty());
                EXPECT_EQ(Beeps(), before + 1);
                EXPECT_EQ(cmd->NumPointsEntered(), 1u);
                continue;
            }
            const std::vector<KtDbLine*> lines = Lines();
            ASSERT_EQ(lines.size(), 2u);
            // Near 5e299 neighbouring doubles lie far more than 1e-9 apart, so for large values
            // the tolerance is relative: 1e-12 of the expected coordinate.
            const double tol = std::fabs(c.y1) > 1e6 ? std::fabs(c.y1) * 1e-12 : 1e-9;
            EXPECT_NEAR(lines[0]->startPoint().y, c.y1, tol);
            EXPECT_NEAR(lines[1]->endPoint().y, c.y2, tol);
            EXPECT_TRUE(std::isfinite(lines[0]->startPoint().x) && std::isfinite(lines[1]->endPoint().x));
        }
    }
}

} // namespace
