// Construction guides as clicks place them: each kind of guide from its
// points, input that gives no guide, deleting the guide nearest the cursor
// (lines before circles), the guides' edit bar and the display setting it
// gives back. The view shows world 0..100 on 1000 x 1000 pixels, y up, so a
// pixel is a tenth of a unit and the pick radius of 7 pixels is 0.7.
#include "core/commands/KtCmd_Guide.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/CAD_SnapToGrid.h"
#include "core/commands/KtCmd_EditGuides.h"
#include "core/commands/tests/KtCmdDrawingTest.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/records/KtGeGuides.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Radians in one degree: 30 * kDeg is about 0.5236.
constexpr double kDeg = KtGeAngle::kPi / 180;
// The id that Redraws() looks for among the commands sent to the host.
constexpr int kRedraw = 328;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A drawing host that counts the times a drawing is marked modified.
class ModifiedHost : public KtDwgHost {
public:
    // Only a call with true is counted, so clearing the modified state leaves marks as it is.
    void SetModified(KtDwg&, bool modified) override
    {
        if (modified)
            ++marks;
    }
    int marks = 0;
};

// Runs the guide commands on the base fixture's drawing, with a host that counts modifications and
// a view of known scale. Each test starts with a new drawing, a pick radius of 7 pixels and marks
// at 0; tests that loop over rows clear the guides and counts themselves.
class KtCmdGuideTest : public KtCmdDrawingTest {
protected:
    void SetUp() override
    {
        KtCmdDrawingTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so the failure has to be
        // asked for here before the drawing is used.
        if (HasFatalFailure())
            return;
        // Replaces the host that the base fixture has just installed. This comes after the drawing
        // is created, so marks made during its creation are not counted.
        m_hostBefore = KtDwgSetHost(&modified);
        host.drawing = dwg.get();
        KtGeBox2d box(0, 0, 100, 100);
        // 1000 pixels over 100 units fix the scale of 10 pixels to a unit that At() relies on;
        // change both together.
        ASSERT_NE(view->SetView2d(CRect(0, 0, 1000, 1000), box, nullptr), 0);
        KtIni::SetIndex(kPickRadius, 7);
        m_shownBefore = KtIni::GetBool(kDisplayGuideLines);
    }
    // Undoes SetUp in reverse. The base fixture's host goes back first, so the drawing is
    // destroyed under the host it was created under, and nothing keeps a pointer to modified.
    void TearDown() override
    {
        KtIni::SetBool(kDisplayGuideLines, m_shownBefore);
        KtDwgSetHost(m_hostBefore);
        KtCmdDrawingTest::TearDown();
    }

    // A point event at world (x, y, z) whose pointer stands on it.
    KtEvent At(double x, double y, double z = 0)
    {
        KtEvent event(view.get(), kEvtWorldPoint);
        // World (12.3, 45.6) becomes pixel (123, 544), y being counted from the top. The pixel is
        // rounded while the world point below stays exact: for y = 50.71 the pixel row is 493,
        // which by itself would read back as 50.7.
        event.SetMouse(static_cast<int>(std::lround(x * 10)), static_cast<int>(std::lround(1000 - y * 10)), 0);
        event.SetWorldPoint(KtGePoint3d(x, y, z));
        return event;
    }
    // Makes the command as the application does: by the class of its
    // catalogue row, with the row's restart style, on the drawing.
    template <class C> std::unique_ptr<C> Make(const char* className, int id, uint32_t style)
    {
        const KtCmdCreator create = KtFindCommandClass(className);
        // EXPECT instead of ASSERT, because ASSERT returns without a value and this function
        // returns a pointer. The null result is left for the caller to check.
        EXPECT_NE(create, nullptr) << className;
        if (!create)
            return nullptr;
        std::unique_ptr<KtCmd> made(create());
        auto* typed = dynamic_cast<C*>(made.get());
        EXPECT_NE(typed, nullptr) << className;
        if (!typed)
            return nullptr;
        // Ownership moves to the typed pointer only after the cast has succeeded; on the failing
        // path above, made still owns the command and frees it.
        made.release();
        std::unique_ptr<C> cmd(typed);
        // Id, style, drawing and view are all in place before Init and Start run, so both can use
        // them.
        cmd->SetCommandID(id);
        cmd->SetCommandStyle(style);
        cmd->SetDwg(dwg.get());
        cmd->SetView(view.get());
        EXPECT_NE(cmd->Init(0, 0), 0);
        cmd->Start();
        return cmd;
    }
    // Enters a point by a press. Unlike Up(), it can carry a z, which lets a test show that z does
    // not reach the guide.
    void Down(KtCmd& cmd, double x, double y, double z = 0)
    {
        KtEvent e = At(x, y, z);
        cmd.LBDown(&e);
    }
    // Enters a point by a release alone, with no press before it; the guides of two and three
    // points are driven this way.
    void Up(KtCmd& cmd, double x, double y)
    {
        KtEvent e = At(x, y);
        cmd.LBUp(&e);
    }
    // Moves the cursor without entering a point, which is enough to update what the command shows.
    void Hover(KtCmd& cmd, double x, double y)
    {
        KtEvent e = At(x, y);
        cmd.Move(&e);
    }
    KtGeGuides& Guides() { return *dwg->Guides(); }
    // Counts over everything sent since host.sent was last cleared, so a test that doesn't clear
    // it sees a running total.
    int Redraws() const
    {
        int n = 0;
        for (int id : host.sent)
            n += id == kRedraw;
        return n;
    }

    // Tests read and reset marks directly. As a member of the fixture it outlives TearDown, where
    // the drawing is destroyed.
    ModifiedHost modified;

private:
    KtDwgHost* m_hostBefore = nullptr;
    bool m_shownBefore = true;
};

constexpr uint32_t kPlaceStyle = 0xC; // a drawing command whose restart starts it again
// Shares the bit 0x4 with kPlaceStyle but lacks its bit 0x8.
constexpr uint32_t kDeleteStyle = 0x4;

struct Click {
    bool down; // a press, else a release
    // z counts for a press only; the loops drop it for a release, since Up() takes none.
    double x, y, z;
};

// ---- Placing ------------------------------------------------------------------------------

TEST_F(KtCmdGuideTest, EachKindOfGuideFromItsClicks)
{
    // The rotated row takes its direction from this angle and the centre-radius row its size from
    // the radius below; the other rows get their shape from the clicks alone or from a fixed
    // direction.
    dwg->SetLineAngle(KtGeAngle(30 * kDeg));
    dwg->SetCircleRadius(48);
    // The expected values follow from the points. From (10, 10) to (13, 14) is the direction (3,
    // 4). Centre (10, 20) and side (13, 24) are 5 apart. The sides (10, 20) and (14, 20) have
    // their middle at (12, 20) and a radius of 2. The three points form a right angle at (10, 10),
    // so the centre is the middle of the longest side, (11, 11), and the radius is half of its
    // length, the root of 2.
    const struct {
        const char* className;
        int id;
        std::vector<Click> clicks;
        bool line;
        double x, y;  // the line's point or the circle's centre
        double a, b;  // the line's direction, or the radius and 0
    } rows[] = {
        // The z of the snapped point is dropped.
        {"KtCmd_GuideLineHorizontal", kCmdGuideLineHorizontal, {{true, 12.3, 45.6, 7}}, true, 12.3, 45.6, 1, 0},
        {"KtCmd_GuideLineVertical", kCmdGuideLineVertical, {{true, 12.3, 45.6, 0}}, true, 12.3, 45.6, 0, 1},
        {"KtCmd_GuideLineRotated", kCmdGuideLineRotated, {{true, 20, 30, 0}}, true, 20, 30, std::cos(30 * kDeg),
            std::sin(30 * kDeg)},
        // The direction is kept as the points give it, not normalised.
        {"KtCmd_GuideLine2Points", kCmdGuideLine2Points, {{false, 10, 10, 0}, {false, 13, 14, 0}}, true, 10, 10, 3,
            4},
        {"KtCmd_GuideCircleCenterRadius", kCmdGuideCircleCenterRadius, {{true, 50, 40, 3}}, false, 50, 40, 48, 0},
        {"KtCmd_GuideCircleCenterSide", kCmdGuideCircleCenterSide, {{false, 10, 20, 0}, {false, 13, 24, 0}}, false,
            10, 20, 5, 0},
        {"KtCmd_GuideCircleSideSide", kCmdGuideCircleSideSide, {{false, 10, 20, 0}, {false, 14, 20, 0}}, false, 12,
            20, 2, 0},
        {"KtCmd_GuideCircle3Points", kCmdGuideCircle3Points,
            {{false, 10, 10, 0}, {false, 12, 10, 0}, {false, 10, 12, 0}}, false, 11, 11, std::sqrt(2.0), 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.className);
        // The rows share one drawing and one host, so guides and counts of the row before have to
        // go first.
        Guides().DeleteAll();
        host.sent.clear();
        modified.marks = 0;
        auto cmd = Make<KtCmd_Guide>(r.className, r.id, kPlaceStyle);
        ASSERT_NE(cmd, nullptr);
        for (const Click& c : r.clicks) {
            // Checked before each click, the last included, so a guide added one point too early
            // is caught.
            EXPECT_EQ(Guides().LineCount() + Guides().CircleCount(), 0) << "a guide before the last click";
            // The rows of one point use a press, those of several points use releases.
            if (c.down)
                Down(*cmd, c.x, c.y, c.z);
            else
                Up(*cmd, c.x, c.y);
        }
        if (r.line) {
            ASSERT_EQ(Guides().LineCount(), 1);
            EXPECT_EQ(Guides().CircleCount(), 0);
            AcGePoint2d p;
            AcGeVector2d d;
            ASSERT_TRUE(Guides().Line(0, p, d));
            EXPECT_NEAR(p.x, r.x, 1e-9);
            EXPECT_NEAR(p.y, r.y, 1e-9);
            EXPECT_NEAR(d.x, r.a, 1e-9);
            EXPECT_NEAR(d.y, r.b, 1e-9);
        } else {
            ASSERT_EQ(Guides().CircleCount(), 1);
            EXPECT_EQ(Guides().LineCount(), 0);
            AcGePoint2d c;
            double radius = 0;
            ASSERT_TRUE(Guides().Circle(0, c, radius));
            EXPECT_NEAR(c.x, r.x, 1e-9);
            EXPECT_NEAR(c.y, r.y, 1e-9);
            EXPECT_NEAR(radius, r.a, 1e-9);
        }
        // One mark and one redraw for the finished guide, however many points it took.
        EXPECT_EQ(modified.marks, 1);
        EXPECT_EQ(Redraws(), 1);
        // The command stays for the next guide, with nothing saved.
        EXPECT_EQ(cmd->NumPointsEntered(), 0u);
        EXPECT_EQ(cmd->GetCursorId(), 5);
    }
}

TEST_F(KtCmdGuideTest, PromptsFollowThePointsEntered)
{
    auto three = Make<KtCmd_Guide>("KtCmd_GuideCircle3Points", kCmdGuideCircle3Points, kPlaceStyle);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->GetPrompt(), unsigned(kIdsEnterFirstPoint));
    // Each accepted release moves the prompt on by one point.
    Up(*three, 1, 1);
    EXPECT_EQ(three->GetPrompt(), unsigned(kIdsEnterSecondPoint));
    Up(*three, 5, 1);
    EXPECT_EQ(three->GetPrompt(), unsigned(kIdsEnterThirdPoint));

    auto two = Make<KtCmd_Guide>("KtCmd_GuideLine2Points", kCmdGuideLine2Points, kPlaceStyle);
    ASSERT_NE(two, nullptr);
    // The first prompt is the plain one for a point, not the "first point" prompt of the
    // three-point circle; only the second prompt is shared.
    EXPECT_EQ(two->GetPrompt(), unsigned(kIdsEnterPoint));
    Up(*two, 1, 1);
    EXPECT_EQ(two->GetPrompt(), unsigned(kIdsEnterSecondPoint));

    auto centre = Make<KtCmd_Guide>("KtCmd_GuideCircleCenterRadius", kCmdGuideCircleCenterRadius, kPlaceStyle);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->GetPrompt(), unsigned(kIdsEnterCenterpoint));
    // The kind is known from the command itself, before any point is entered.
    EXPECT_EQ(centre->Kind(), kGuideKindCircle);
}

TEST_F(KtCmdGuideTest, InputThatGivesNoGuideTakesTheLastPointBack)
{
    // Each row's last click completes the input but gives no usable guide. Only that click is
    // taken back, so savedAfter is the number of clicks less one: the three points on a line leave
    // 2.
    const struct {
        const char* name;
        const char* className;
        int id;
        // A radius of 1e-7 is positive and still refused, so the limit lies above 0. NaN needs a
        // row of its own because every ordered comparison with it is false, and a plain "too
        // small" test would let it pass.
        double radius;     // CircleRadius
        double lineAngle;  // LineAngle, radians
        std::vector<Click> clicks;
        unsigned savedAfter;
    } rows[] = {
        {"two equal points", "KtCmd_GuideLine2Points", kCmdGuideLine2Points, 1, 0, {{false, 5, 5, 0}, {false, 5, 5, 0}},
            1},
        {"centre and side on the centre", "KtCmd_GuideCircleCenterSide", kCmdGuideCircleCenterSide, 1, 0,
            {{false, 5, 5, 0}, {false, 5, 5, 0}}, 1},
        {"a diameter of no length", "KtCmd_GuideCircleSideSide", kCmdGuideCircleSideSide, 1, 0,
            {{false, 5, 5, 0}, {false, 5, 5, 0}}, 1},
        {"three points on a line", "KtCmd_GuideCircle3Points", kCmdGuideCircle3Points, 1, 0,
            {{false, 0, 0, 0}, {false, 1, 1, 0}, {false, 3, 3, 0}}, 2},
        {"circle radius -1", "KtCmd_GuideCircleCenterRadius", kCmdGuideCircleCenterRadius, -1, 0, {{true, 5, 5, 0}},
            0},
        {"circle radius 0", "KtCmd_GuideCircleCenterRadius", kCmdGuideCircleCenterRadius, 0, 0, {{true, 5, 5, 0}}, 0},
        {"circle radius 1e-7", "KtCmd_GuideCircleCenterRadius", kCmdGuideCircleCenterRadius, 1e-7, 0,
            {{true, 5, 5, 0}}, 0},
        {"circle radius NaN", "KtCmd_GuideCircleCenterRadius", kCmdGuideCircleCenterRadius, kNaN, 0, {{true, 5, 5, 0}},
            0},
        {"circle radius infinite", "KtCmd_GuideCircleCenterRadius", kCmdGuideCircleCenterRadius, kInf, 0,
            {{true, 5, 5, 0}}, 0},
        {"line angle NaN", "KtCmd_GuideLineRotated", kCmdGuideLineRotated, 1, kNaN, {{true, 5, 5, 0}}, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Guides().DeleteAll();
        modified.marks = 0;
        host.sent.clear();
        // Set for each row, also where the guide doesn't use it, so that no bad radius or angle is
        // carried over from the row before.
        dwg->SetCircleRadius(r.radius);
        dwg->SetLineAngle(KtGeAngle(r.lineAngle));
        auto cmd = Make<KtCmd_Guide>(r.className, r.id, kPlaceStyle);
        ASSERT_NE(cmd, nullptr);
        for (const Click& c : r.clicks) {
            if (c.down)
                Down(*cmd, c.x, c.y, c.z);
            else
                Up(*cmd, c.x, c.y);
        }
        EXPECT_EQ(Guides().LineCount(), 0);
        EXPECT_EQ(Guides().CircleCount(), 0);
        // A refused guide must leave no trace: the drawing is not marked modified and no redraw is
        // sent.
        EXPECT_EQ(modified.marks, 0);
        EXPECT_EQ(Redraws(), 0);
        // The rotated guide is refused at the set, the others wait for more.
        if (r.id != kCmdGuideLineRotated) {
            // The rotated row is left out, so its savedAfter of 0 is not compared.
            EXPECT_EQ(cmd->NumPointsEntered(), r.savedAfter);
        }
    }
    // After a refused point the next good one completes the guide.
    Guides().DeleteAll();
    auto three = Make<KtCmd_Guide>("KtCmd_GuideCircle3Points", kCmdGuideCircle3Points, kPlaceStyle);
    ASSERT_NE(three, nullptr);
    // (3, 3) lies on the line through the first two points and is dropped. (2, 0) then serves as
    // the third point, and the circle through (0, 0), (1, 1) and (2, 0) has its centre at (1, 0)
    // and radius 1.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 1.0}, {3.0, 3.0}, {2.0, 0.0}})
        Up(*three, x, y);
    ASSERT_EQ(Guides().CircleCount(), 1);
    AcGePoint2d c;
    double radius = 0;
    ASSERT_TRUE(Guides().Circle(0, c, radius));
    EXPECT_NEAR(c.x, 1, 1e-9);
    EXPECT_NEAR(c.y, 0, 1e-9);
    EXPECT_NEAR(radius, 1, 1e-9);
}

TEST_F(KtCmdGuideTest, APointOnTheLastOneIsRefusedByTheThreePointCircle)
{
    auto cmd = Make<KtCmd_Guide>("KtCmd_GuideCircle3Points", kCmdGuideCircle3Points, kPlaceStyle);
    ASSERT_NE(cmd, nullptr);
    Up(*cmd, 4, 4);
    Up(*cmd, 4, 4);
    // The repeated point is refused at once, not when the third point arrives: one point stays
    // saved and the prompt still asks for the second.
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(cmd->GetPrompt(), unsigned(kIdsEnterSecondPoint));
}

TEST_F(KtCmdGuideTest, TheRotatedGuideFollowsTheLineAngleWhileTheCursorMoves)
{
    dwg->SetLineAngle(KtGeAngle(0));
    auto cmd = Make<KtCmd_Guide>("KtCmd_GuideLineRotated", kCmdGuideLineRotated, kPlaceStyle);
    ASSERT_NE(cmd, nullptr);
    Hover(*cmd, 10, 10);
    // Angle 0 gives the direction (1, 0), read from a mere move with no point entered.
    EXPECT_NEAR(cmd->Direction().x, 1, 1e-12);
    EXPECT_NEAR(cmd->Direction().y, 0, 1e-12);
    // Changed while the command is running. The next move has to read the drawing's angle again; a
    // value kept from the start would still give (1, 0).
    dwg->SetLineAngle(KtGeAngle(90 * kDeg));
    Hover(*cmd, 11, 10);
    // The cosine of 90 degrees in floating point is not exactly 0, hence the tolerance.
    EXPECT_NEAR(cmd->Direction().x, 0, 1e-12);
    EXPECT_NEAR(cmd->Direction().y, 1, 1e-12);
    EXPECT_NEAR(cmd->Point().x, 11, 1e-12);
    // The centre-radius guide follows the radius field the same way.
    dwg->SetCircleRadius(3);
    auto circle = Make<KtCmd_Guide>("KtCmd_GuideCircleCenterRadius", kCmdGuideCircleCenterRadius, kPlaceStyle);
    ASSERT_NE(circle, nullptr);
    Hover(*circle, 20, 20);
    // Compared exactly, since the radius is taken over from the drawing and not calculated.
    EXPECT_EQ(circle->Radius(), 3);
    dwg->SetCircleRadius(48);
    Hover(*circle, 21, 20);
    EXPECT_EQ(circle->Radius(), 48);
}

TEST_F(KtCmdGuideTest, TheHorizontalGuideRunsAlongWorldXWhateverTheUcs)
{
    KtGeMatrix3d turned;
    // Turns the user coordinate system by 30 degrees about (5, 5). A guide that followed its x
    // axis would have a direction of about (0.87, 0.5) and fail the checks below.
    turned.setToRotation(30 * kDeg, AcGeVector3d(0, 0, 1), AcGePoint3d(5, 5, 0));
    dwg->SetUCS(turned);
    auto cmd = Make<KtCmd_Guide>("KtCmd_GuideLineHorizontal", kCmdGuideLineHorizontal, kPlaceStyle);
    ASSERT_NE(cmd, nullptr);
    Down(*cmd, 40, 30, 2);
    ASSERT_EQ(Guides().LineCount(), 1);
    AcGePoint2d p;
    AcGeVector2d d;
    ASSERT_TRUE(Guides().Line(0, p, d));
    EXPECT_EQ(d.x, 1);
    EXPECT_EQ(d.y, 0);
    // The guide passes through the clicked world point; neither the turned axes nor the z of 2
    // shifts it.
    EXPECT_NEAR(p.y, 30, 1e-9);
}

// ---- Deleting ----------------------------------------------------------------------------

TEST_F(KtCmdGuideTest, DeleteRemovesTheGuideUnderTheCursor)
{
    // Distances against the pick radius of 0.7: (50, 50.3) is 0.3 from both guides, and the line
    // wins. (60, 60.5) is about 0.01 from the circle and 10.5 from the line. (10, 49.5) is 0.5
    // from the line, (10, 48) is 2 away, and (10, 50.71) misses by 0.01.
    const struct {
        const char* name;
        double x, y;
        int lines, circles; // left afterwards
        int kindShown;      // on the hover before
    } rows[] = {
        // The line y = 50 and the circle about (50, 60) of radius 10 touch at (50, 50).
        {"where line and circle meet: the line only", 50, 50.3, 0, 1, kGuideKindLine},
        {"near the circle only", 60, 60.5, 1, 0, kGuideKindCircle},
        {"near the line only", 10, 49.5, 0, 1, kGuideKindLine},
        {"within the pick radius of neither", 10, 48, 1, 1, kGuideKindNone},
        {"just past the pick radius", 10, 50.71, 1, 1, kGuideKindNone},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // A deletion in one row would change the next, so each row builds its own pair of guides.
        Guides().DeleteAll();
        Guides().AddLine(AcGePoint3d(0, 50, 0), AcGeVector3d(1, 0, 0));
        Guides().AddCircle(AcGePoint3d(50, 60, 0), 10);
        modified.marks = 0;
        host.sent.clear();
        auto cmd = Make<KtCmd_GuideDelete>("KtCmd_GuideDelete", kCmdGuideDelete, kDeleteStyle);
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(cmd->GetPrompt(), unsigned(kIdsSelectLine));
        EXPECT_EQ(cmd->GetCursorId(), 4);
        Hover(*cmd, r.x, r.y);
        EXPECT_EQ(cmd->Kind(), r.kindShown);
        if (r.kindShown != kGuideKindNone) {
            // Lines and circles are numbered separately, so the only line and the only circle both
            // have index 0. Without a hit the index is not checked.
            EXPECT_EQ(cmd->Index(), 0);
        }
        Down(*cmd, r.x, r.y);
        EXPECT_EQ(Guides().LineCount(), r.lines);
        EXPECT_EQ(Guides().CircleCount(), r.circles);
        // Two guides were added, so fewer than two left means that one was deleted; only then are
        // a mark and a redraw expected.
        const bool deleted = r.lines + r.circles < 2;
        EXPECT_EQ(modified.marks, deleted ? 1 : 0);
        EXPECT_EQ(Redraws(), deleted ? 1 : 0);
        // It restarts in every case.
        EXPECT_EQ(cmd->NumPointsEntered(), 0u);
        // The hit shown by the hover is forgotten after the press, so no index to a deleted guide
        // stays behind.
        EXPECT_EQ(cmd->Kind(), kGuideKindNone);
    }
}

TEST_F(KtCmdGuideTest, DeleteFindsTheNearestOfSeveralByOrder)
{
    Guides().AddLine(AcGePoint3d(0, 10, 0), AcGeVector3d(1, 0, 0));
    Guides().AddLine(AcGePoint3d(0, 20, 0), AcGeVector3d(1, 0, 0));
    // The direction has length 2, as guides need not hold unit vectors. This line is 50 units from
    // the cursor used below and must not be picked.
    Guides().AddLine(AcGePoint3d(30, 0, 0), AcGeVector3d(0, 2, 0));
    auto cmd = Make<KtCmd_GuideDelete>("KtCmd_GuideDelete", kCmdGuideDelete, kDeleteStyle);
    ASSERT_NE(cmd, nullptr);
    Hover(*cmd, 80, 20.2);
    EXPECT_EQ(cmd->Kind(), kGuideKindLine);
    // The cursor is 0.2 from y = 20 and 10.2 from y = 10, so the second line is hit; indexes count
    // from 0.
    EXPECT_EQ(cmd->Index(), 1);
    Down(*cmd, 80, 20.2);
    ASSERT_EQ(Guides().LineCount(), 2);
    AcGePoint2d p;
    AcGeVector2d d;
    // The guides after the deleted one move down by one place and keep their order: the vertical
    // line, added third, is now at index 1.
    ASSERT_TRUE(Guides().Line(1, p, d));
    EXPECT_EQ(p.x, 30);
    // A pick radius that is no distance deletes nothing.
    KtIni::SetIndex(kPickRadius, 0);
    // The point lies exactly on the remaining line x = 30. Even at distance 0 nothing is picked
    // when the radius is 0.
    Down(*cmd, 30, 50);
    EXPECT_EQ(Guides().LineCount(), 2);
}

TEST_F(KtCmdGuideTest, TheBarsDeleteAllTakesEveryGuide)
{
    // The road runs it by its id.
    const KtCmdPerformer perform = KtFindCommandPerformer(kCmdCommand477);
    ASSERT_NE(perform, nullptr);
    Guides().AddLine(AcGePoint3d(0, 10, 0), AcGeVector3d(1, 0, 0));
    Guides().AddCircle(AcGePoint3d(5, 5, 0), 2);
    EXPECT_EQ(perform(kCmdCommand477, 0, 0), 1);
    EXPECT_EQ(Guides().LineCount(), 0);
    EXPECT_EQ(Guides().CircleCount(), 0);
    // One mark for the whole deletion, not one for each guide.
    EXPECT_EQ(modified.marks, 1);
    EXPECT_EQ(Redraws(), 1);
    // Without guides the drawing stays unmodified; the views are redrawn.
    EXPECT_EQ(perform(kCmdCommand477, 0, 0), 1);
    // Neither count was reset since the first run: the mark stays at 1 while the redraws go on to
    // 2.
    EXPECT_EQ(modified.marks, 1);
    EXPECT_EQ(Redraws(), 2);
    // Without a drawing nothing happens.
    KtGuidesDeleteAll(nullptr);
    EXPECT_EQ(Redraws(), 2);
}

// Guides a damaged file may hold (a line of no direction, a circle of
// radius -1): the delete command passes over them to the guide under the
// cursor, and snapping near them gives a usable point.
TEST_F(KtCmdGuideTest, GuidesThatAreNoGuidesAreHarmless)
{
    // The damaged line takes index 0, so the good line added after it has index 1, which the
    // checks below depend on.
    Guides().AddLine(AcGePoint3d(20, 20, 0), AcGeVector3d(0, 0, 0));
    Guides().AddCircle(AcGePoint3d(20, 20, 0), -1);
    Guides().AddLine(AcGePoint3d(0, 30, 0), AcGeVector3d(1, 0, 0));
    dwg->Variables().GridType = 0;
    dwg->Variables().GridSnap = KtGePoint2d(1, 1);
    // The first point is about 0.36 from (20, 20), where both damaged guides lie. The second is 1
    // unit from it, where the circle would run if the sign of its radius were dropped. The third
    // is 0.2 below the good line.
    for (auto [x, y] : {std::pair{20.2, 20.3}, {21.0, 20.0}, {20.0, 29.8}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        // The same scale as in At(): (20.2, 20.3) becomes pixel (202, 797).
        CPoint device(static_cast<int>(std::lround(x * 10)), static_cast<int>(std::lround(1000 - y * 10)));
        KtGePoint3d out;
        CAD_SnapToGrid(view.get(), device, out);
        // Dividing by the zero length of the damaged line's direction would give NaN or infinity,
        // which this check catches.
        EXPECT_TRUE(std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z));
    }
    auto cmd = Make<KtCmd_GuideDelete>("KtCmd_GuideDelete", kCmdGuideDelete, kDeleteStyle);
    ASSERT_NE(cmd, nullptr);
    Hover(*cmd, 40, 30.2);
    EXPECT_EQ(cmd->Kind(), kGuideKindLine);
    EXPECT_EQ(cmd->Index(), 1);
    Down(*cmd, 40, 30.2);
    // Only the good line goes. The damaged one is left at index 0, recognised by its y of 20.
    ASSERT_EQ(Guides().LineCount(), 1);
    AcGePoint2d p;
    AcGeVector2d d;
    ASSERT_TRUE(Guides().Line(0, p, d));
    EXPECT_EQ(p.y, 20) << "the guide under the cursor was not the one deleted";
}

// ---- The edit bar -------------------------------------------------------------------------

TEST_F(KtCmdGuideTest, TheGuideBarListsTheGuideCommandsAndFields)
{
    const KtCmdCreator create = KtFindCommandClass("KtCmd_EditGuides");
    ASSERT_NE(create, nullptr);
    std::unique_ptr<KtCmd> made(create());
    EXPECT_NE(dynamic_cast<KtCmd_EditGuides*>(made.get()), nullptr);

    // Records commands with a word in front, so the list below tells them from the plain fields,
    // such as "2372 0". The third argument is ignored and every command is accepted.
    class Bar : public KtRecordingEditBar<> {
    public:
        bool AddCommand(int id, unsigned flags, bool) override
        {
            calls.push_back("command " + std::to_string(id) + " " + std::to_string(flags));
            return true;
        }
    } bar;
    host.editBar = &bar;
    KtCmd_EditGuides cmd;
    EXPECT_NE(cmd.Init(0, 0), 0);
    // The bar is local to this test, so the host lets go of it as soon as it has been filled.
    host.editBar = nullptr;
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"begin 289", "command 333 0", "command 469 0", "command 470 0",
                             "command 464 0", "command 471 0", "2372 0", "command 472 128", "command 473 0",
                             "command 474 0", "command 475 0", "2346 0", "command 476 128", "command 477 0",
                             "2944 128", "end"}));
    EXPECT_EQ(cmd.GetCursorId(), 32);
}

TEST_F(KtCmdGuideTest, TheBarShowsHiddenGuidesAndGivesTheSettingBack)
{
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        KtIni::SetBool(kDisplayGuideLines, shown);
        host.sent.clear();
        auto cmd = std::make_unique<KtCmd_EditGuides>();
        EXPECT_NE(cmd->Init(0, 0), 0);
        EXPECT_TRUE(KtIni::GetBool(kDisplayGuideLines));
        // With hidden guides Init switches them on and redraws once. With shown guides nothing
        // changes, so no redraw is sent.
        EXPECT_EQ(Redraws(), shown ? 0 : 1);
        cmd->End(0, 0);
        EXPECT_EQ(KtIni::GetBool(kDisplayGuideLines), shown);
        // Counted since before Init: for hidden guides the second redraw comes from End switching
        // them off again.
        EXPECT_EQ(Redraws(), shown ? 0 : 2);
    }
    // Switched off by the user while the bar is open: the bar's end turns
    // it back to what it was when the bar opened.
    KtIni::SetBool(kDisplayGuideLines, true);
    KtCmd_EditGuides cmd;
    cmd.Init(0, 0);
    KtIni::SetBool(kDisplayGuideLines, false);
    // Init found the setting on and had nothing to change. An End that acted only after a change
    // made by Init would leave the guides hidden here.
    cmd.End(0, 0);
    EXPECT_TRUE(KtIni::GetBool(kDisplayGuideLines));
}

} // namespace
