// The tangent line: the closed form of two circles on the picked sides,
// the Newton iteration as soon as an ellipse takes part (checked against
// the closed form and against the tangency conditions), and the command as
// clicks pick circles, arcs, arc segments and ellipses: refusals leave no
// trace, the first pick found again at each event. The view shows world
// 0..100 on 100 x 100 pixels, y up, pick radius 4 pixels.
#include "core/draw/KtCmd_LineTangent.h"

#include <cmath>

#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbLine.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/primitives/KtGeBox.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

KtGeCircArc2d Circle(double x, double y, double r) { return KtGeCircArc2d(KtGePoint2d(x, y), r); }

KtGeEllipArc3d EllipseOf(const KtGeCircArc2d& c)
{
    return KtGeEllipArc3d(AcGePoint3d(c.Center().x, c.Center().y, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0),
        c.Radius(), c.Radius(), 0, 2 * M_PI);
}

// The ellipse about centre with semi-axes a along x and b along y.
KtGeEllipArc3d Ellipse(double x, double y, double a, double b)
{
    return KtGeEllipArc3d(AcGePoint3d(x, y, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), a, b, 0, 2 * M_PI);
}

void ExpectLine(const AcGeLineSeg3d& line, double x1, double y1, double x2, double y2, double tol = 1e-9)
{
    EXPECT_NEAR(line.startPoint().x, x1, tol);
    EXPECT_NEAR(line.startPoint().y, y1, tol);
    EXPECT_NEAR(line.endPoint().x, x2, tol);
    EXPECT_NEAR(line.endPoint().y, y2, tol);
}

// The distance from p to the infinite line through the segment.
double DistanceToLine(const AcGeLineSeg3d& line, double px, double py)
{
    const double dx = line.endPoint().x - line.startPoint().x, dy = line.endPoint().y - line.startPoint().y;
    return std::fabs((px - line.startPoint().x) * dy - (py - line.startPoint().y) * dx) / std::hypot(dx, dy);
}

// ---- The closed form ----

TEST(CircleTangentLine, NumericCases)
{
    const double s = std::sqrt(0.96);
    const double h = std::sqrt(0.99);
    struct Case {
        const char* name;
        KtGeCircArc2d c1, c2;
        KtGePoint3d p1, p2;
        int result;
        double x1, y1, x2, y2;
    } cases[] = {
        {"both above: the outer tangent y = 1", Circle(0, 0, 1), Circle(10, 0, 1), {0, 1, 0}, {10, 1, 0}, 1, 0, 1, 10,
            1},
        {"both below: y = -1", Circle(0, 0, 1), Circle(10, 0, 1), {0, -1, 0}, {10, -1, 0}, 1, 0, -1, 10, -1},
        // Through (5, 0): the touching point seen from 5 away at radius 1
        // lies at cos = 1/5 from the centre line.
        {"above then below: the crossing tangent", Circle(0, 0, 1), Circle(10, 0, 1), {0, 1, 0}, {10, -1, 0}, 1, 0.2,
            s, 9.8, -s},
        {"below then above: the other crossing tangent", Circle(0, 0, 1), Circle(10, 0, 1), {0, -1, 0}, {10, 1, 0}, 1,
            0.2, -s, 9.8, s},
        {"overlapping, opposite sides: none", Circle(0, 0, 2), Circle(3, 0, 2), {0, 2, 0}, {3, -2, 0}, 0, 0, 0, 0, 0},
        {"overlapping, both above: y = 2", Circle(0, 0, 2), Circle(3, 0, 2), {0, 2, 0}, {3, 2, 0}, 1, 0, 2, 3, 2},
        {"overlapping, both below: y = -2", Circle(0, 0, 2), Circle(3, 0, 2), {0, -2, 0}, {3, -2, 0}, 1, 0, -2, 3,
            -2},
        {"circle 2 inside circle 1: none", Circle(0, 0, 5), Circle(1, 0, 1), {0, 5, 0}, {1, 1, 0}, 0, 0, 0, 0, 0},
        {"circle 1 inside circle 2: none", Circle(1, 0, 1), Circle(0, 0, 5), {1, 1, 0}, {0, 5, 0}, 0, 0, 0, 0, 0},
        {"concentric: none", Circle(4, 4, 1), Circle(4, 4, 3), {4, 5, 0}, {4, 7, 0}, 0, 0, 0, 0, 0},
        // Radii 2 and 1 ten apart: the normal to the tangent makes
        // sin = (2 - 1) / 10 with the centre line.
        {"radii 2 and 1, above", Circle(0, 0, 2), Circle(10, 0, 1), {0, 2, 0}, {10, 1, 0}, 1, 0.2, 2 * h, 10.1, h},
        {"along y: the left side", Circle(0, 0, 1), Circle(0, 10, 1), {-1, 0, 0}, {-1, 10, 0}, 1, -1, 0, -1, 10},
        {"a radius that is no number: none", Circle(0, 0, std::nan("")), Circle(10, 0, 1), {0, 1, 0}, {10, 1, 0}, 0,
            0, 0, 0, 0},
        {"a pick that is no number: none", Circle(0, 0, 1), Circle(10, 0, 1), {0, std::nan(""), 0}, {10, 1, 0}, 0,
            0, 0, 0, 0},
        {"a centre that is no number: none", Circle(std::nan(""), 0, 1), Circle(10, 0, 1), {0, 1, 0}, {10, 1, 0}, 0,
            0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcGeLineSeg3d line(KtGePoint3d(7, 7, 7), KtGePoint3d(8, 8, 8));
        ASSERT_EQ(CircleTangentLine(c.c1, c.c2, c.p1, c.p2, line), c.result);
        if (c.result) {
            ExpectLine(line, c.x1, c.y1, c.x2, c.y2);
            EXPECT_EQ(line.startPoint().z, 0);
        } else {
            ExpectLine(line, 7, 7, 8, 8, 0); // untouched
        }
    }
}

// ---- Newton's method ----
// The iteration stops once the squared cosine residuals sum to at most
// 1e-24: a residual of 1e-12 in a cosine near 1 leaves the tangent off the
// chord by about 1.4e-6 radians, so the touching points are held to 1e-4 of
// curves some ten units across.
constexpr double kNewtonPoint = 1e-4;
constexpr double kNewtonAngle = 2e-6;

TEST(EllipseTangentLine, CirclesAsEllipsesAgreeWithTheClosedForm)
{
    struct Case {
        const char* name;
        KtGeCircArc2d c1, c2;
        KtGePoint3d p1, p2;
    } cases[] = {
        {"equal radii above", Circle(0, 0, 1), Circle(10, 0, 1), {-0.5, 0.8, 0}, {10.6, 0.7, 0}},
        {"radii 2 and 1 below", Circle(0, 0, 2), Circle(10, 0, 1), {0.5, -1.9, 0}, {10.3, -0.9, 0}},
        {"crossing", Circle(0, 0, 1), Circle(10, 0, 1), {0.3, 0.9, 0}, {9.8, -0.9, 0}},
        {"slanted", Circle(2, 3, 1.5), Circle(12, 9, 3), {1.2, 4.3, 0}, {10.5, 11.5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcGeLineSeg3d expected, got;
        ASSERT_EQ(CircleTangentLine(c.c1, c.c2, c.p1, c.p2, expected), 1);
        ASSERT_EQ(EllipseTangentLine(EllipseOf(c.c1), EllipseOf(c.c2), c.p1, c.p2, got), 1);
        ExpectLine(got, expected.startPoint().x, expected.startPoint().y, expected.endPoint().x,
            expected.endPoint().y, kNewtonPoint);
    }
}

TEST(EllipseTangentLine, ACircleAndAnEllipseTouchBoth)
{
    // Circle (20, 50) r 5 and the ellipse (70, 50) with semi-axes 20 and 10,
    // both picked above.
    const KtGeEllipArc3d circle = EllipseOf(Circle(20, 50, 5));
    const KtGeEllipArc3d ellipse = Ellipse(70, 50, 20, 10);
    AcGeLineSeg3d line;
    ASSERT_EQ(EllipseTangentLine(circle, ellipse, KtGePoint3d(18, 54.5, 0), KtGePoint3d(80, 58.6, 0), line), 1);
    const AcGePoint3d a = line.startPoint(), b = line.endPoint();
    // On the circle and on the ellipse, above both centres.
    EXPECT_NEAR(std::hypot(a.x - 20, a.y - 50), 5, 1e-9);
    EXPECT_NEAR((b.x - 70) * (b.x - 70) / 400 + (b.y - 50) * (b.y - 50) / 100, 1, 1e-9);
    EXPECT_GT(a.y, 50);
    EXPECT_GT(b.y, 50);
    // Tangent to both: the circle's radius is the distance to the line, and
    // the ellipse's gradient at b is normal to the line.
    EXPECT_NEAR(DistanceToLine(line, 20, 50), 5, kNewtonPoint);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double gx = (b.x - 70) / 400, gy = (b.y - 50) / 100;
    EXPECT_NEAR((gx * dx + gy * dy) / (std::hypot(gx, gy) * std::hypot(dx, dy)), 0, kNewtonAngle);
}

TEST(EllipseTangentLine, ASharedTopLineIsFoundFromPicksOffTheTop)
{
    // Both curves reach y = 60: the line over them runs from the circle's top
    // to the ellipse's top.
    AcGeLineSeg3d line;
    ASSERT_EQ(EllipseTangentLine(EllipseOf(Circle(20, 50, 10)), Ellipse(70, 50, 20, 10), KtGePoint3d(15, 58.66, 0),
                  KtGePoint3d(80, 58.66, 0), line),
        1);
    ExpectLine(line, 20, 60, 70, 60, kNewtonPoint);
}

TEST(EllipseTangentLine, PicksOrEllipsesThatAreNoNumbersGiveNone)
{
    AcGeLineSeg3d line(KtGePoint3d(7, 7, 7), KtGePoint3d(8, 8, 8));
    const double nan = std::nan("");
    EXPECT_EQ(EllipseTangentLine(Ellipse(0, 0, 4, 2), Ellipse(20, 0, 4, 2), KtGePoint3d(nan, 1, 0),
                  KtGePoint3d(20, 2, 0), line),
        0);
    EXPECT_EQ(EllipseTangentLine(Ellipse(0, 0, 4, 2), Ellipse(nan, 0, 4, 2), KtGePoint3d(0, 2, 0),
                  KtGePoint3d(20, 2, 0), line),
        0);
    ExpectLine(line, 7, 7, 8, 8, 0);
}

TEST(EllipsesBlockTangent, OneInsideTheOther)
{
    struct Case {
        const char* name;
        KtGeEllipArc3d e1, e2;
        int blocked;
    } cases[] = {
        {"apart", Ellipse(0, 0, 4, 2), Ellipse(20, 0, 4, 2), 0},
        {"small inside large", Ellipse(0, 0, 10, 6), Ellipse(1, 0, 2, 1), 1},
        {"large around small", Ellipse(1, 0, 2, 1), Ellipse(0, 0, 10, 6), 1},
        {"crossing", Ellipse(0, 0, 10, 2), Ellipse(0, 0, 2, 10), 0},
        {"overlapping", Ellipse(0, 0, 4, 2), Ellipse(5, 0, 4, 2), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EllipsesBlockTangent(c.e1, c.e2), c.blocked);
        AcGeLineSeg3d line;
        if (c.blocked) {
            EXPECT_EQ(EllipseTangentLine(c.e1, c.e2, c.e1.center(), c.e2.center(), line), 0);
        }
    }
}

// ---- The command ----

class KtCmdLineTangentTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        KtDrawTest::SetUp();
        UsePixelView();
    }
    std::unique_ptr<KtCmd_LineTangent> Begin()
    {
        return KtDrawTest::Begin<KtCmd_LineTangent>(kCmdLineTangent, kCmdStyleRestartStarts);
    }
    void Click(KtCmd& cmd, double x, double y)
    {
        KtEvent event = At(x, y);
        cmd.LBUp(&event);
    }
    void Hover(KtCmd& cmd, double x, double y)
    {
        KtEvent event = At(x, y);
        cmd.Move(&event);
    }
    KtDbEntity* AddCircle(double x, double y, double r)
    {
        KtDwgAddDrawing add(*dwg);
        dwg->UndoOpen("Circle");
        KtGeCircArc2d circle(KtGePoint2d(x, y), r);
        KtDbEntity* out = nullptr;
        EXPECT_EQ(CAD_EntAddCircle(&add, &circle, nullptr, nullptr, &out), KT_STATUS_OK);
        return out;
    }
    KtDbEntity* AddLine(double x1, double y1, double x2, double y2)
    {
        KtDwgAddDrawing add(*dwg);
        dwg->UndoOpen("Line");
        AcGeLineSeg3d seg(KtGePoint3d(x1, y1, 0), KtGePoint3d(x2, y2, 0));
        KtDbEntity* out = nullptr;
        EXPECT_EQ(CAD_EntAddLine(&add, &seg, nullptr, nullptr, &out), KT_STATUS_OK);
        return out;
    }
    // A polyline of two points with the given bulge on its one segment.
    KtDbPoly* AddPoly(double x1, double y1, double x2, double y2, double bulge, uint32_t uid)
    {
        KtGePoint3d points[2] = {{x1, y1, 0}, {x2, y2, 0}};
        KtGeVertex vertices[2];
        vertices[0].bulge = bulge;
        KtGePoly record;
        record.m_points = points;
        record.m_vertices = vertices;
        record.m_count = 2;
        record.m_flags = KtGePoly::kHasVertexData;
        auto* poly = new KtDbPoly;
        EXPECT_EQ(poly->SetPOLY(record), KT_STATUS_OK);
        poly->SetUID(uid);
        poly->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        return poly;
    }
    std::vector<KtDbLine*> Lines() const
    {
        std::vector<KtDbLine*> out;
        for (KtDbEntity* e : Entities())
            if (auto* line = dynamic_cast<KtDbLine*>(e))
                out.push_back(line);
        return out;
    }
    void ExpectOneLine(double x1, double y1, double x2, double y2, double tol = 1e-9)
    {
        const std::vector<KtDbLine*> lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lines[0]->startPoint().x, x1, tol);
        EXPECT_NEAR(lines[0]->startPoint().y, y1, tol);
        EXPECT_NEAR(lines[0]->endPoint().x, x2, tol);
        EXPECT_NEAR(lines[0]->endPoint().y, y2, tol);
    }
};

TEST_F(KtCmdLineTangentTest, TwoCirclesPickedAboveGiveTheTopLineInOneUndoStep)
{
    KtDbEntity* first = AddCircle(20, 50, 10);
    AddCircle(80, 50, 10);
    const int steps = dwg->UndoIsValid();
    auto cmd = Begin();
    EXPECT_EQ(cmd->GetPrompt(), kIdsSelectCircleArc);
    Click(*cmd, 20, 60);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_TRUE(first->IsHighlighted());
    EXPECT_EQ(cmd->GetPrompt(), kIdsSelectCircleArc);
    Hover(*cmd, 81, 60);
    ExpectLine(cmd->GetLine(), 20, 60, 80, 60);
    Click(*cmd, 81, 60);
    ExpectOneLine(20, 60, 80, 60);
    EXPECT_FALSE(first->IsHighlighted());
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(cmd->GetPrompt(), kIdsSelectCircleArc);
    EXPECT_EQ(dwg->UndoIsValid(), steps + 1);
    EXPECT_EQ(Beeps(), 0u);
}

TEST_F(KtCmdLineTangentTest, PicksWithoutACurveLeaveNoTrace)
{
    AddCircle(20, 50, 10);
    AddLine(50, 10, 90, 10);
    auto cmd = Begin();
    Click(*cmd, 50, 90); // nothing there
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    Click(*cmd, 70, 10); // a line
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    Click(*cmd, 20, 60);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    Click(*cmd, 70, 10); // a line as the second pick
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    Click(*cmd, 20, 40); // the same circle again
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Beeps(), 0u);
}

TEST_F(KtCmdLineTangentTest, OneCircleInsideTheOtherGivesNoLineEitherWay)
{
    KtDbEntity* big = AddCircle(50, 50, 30);
    AddCircle(55, 50, 5);
    auto cmd = Begin();
    Click(*cmd, 50, 80);
    Click(*cmd, 55, 55);
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_TRUE(big->IsHighlighted()); // the first pick stays
    cmd->End(0, 0);
    EXPECT_FALSE(big->IsHighlighted());
    auto other = Begin();
    Click(*other, 55, 55);
    Click(*other, 50, 80);
    EXPECT_EQ(other->NumPointsEntered(), 1u);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(KtCmdLineTangentTest, TheFirstPickUndoneStartsOver)
{
    AddCircle(80, 50, 10);
    AddCircle(20, 50, 10);
    auto cmd = Begin();
    Click(*cmd, 20, 60);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    ASSERT_EQ(dwg->Undo(true), 1); // the picked circle is taken away
    Hover(*cmd, 80, 60);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    Click(*cmd, 80, 60);
    EXPECT_EQ(cmd->NumPointsEntered(), 1u); // a new first pick
    EXPECT_TRUE(Lines().empty());
}

TEST_F(KtCmdLineTangentTest, APolylinesArcSegmentIsItsCircleAndAStraightOneIsNoPick)
{
    // (60, 40) to (90, 40) with bulge 1: the lower half of the circle about
    // (75, 40) of radius 15.
    AddPoly(60, 40, 90, 40, 1, 9101);
    AddPoly(10, 90, 40, 90, 0, 9102);
    AddCircle(20, 40, 15);
    auto cmd = Begin();
    Click(*cmd, 25, 90); // the straight polyline
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    Click(*cmd, 20, 25);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    Click(*cmd, 75, 25);
    ExpectOneLine(20, 25, 75, 25);
}

TEST_F(KtCmdLineTangentTest, ACircleAndAnEllipse)
{
    AddCircle(20, 50, 10);
    auto* ellipse = new KtDbEllipse(KtGePoint3d(70, 50, 0), 0.5, AcGeVector3d(20, 0, 0), AcGeVector3d(0, 0, 1),
        KtGeAngle(0), KtGeAngle(2 * M_PI), 0);
    ellipse->SetUID(9103);
    ellipse->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    auto cmd = Begin();
    // Off the tops of both: the iteration finds the shared top line.
    Click(*cmd, 15, 58.66);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    Click(*cmd, 80, 58.66);
    ExpectOneLine(20, 60, 70, 60, kNewtonPoint);
}

} // namespace
