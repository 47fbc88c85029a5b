// The channel trim: the inside test, the straight segment's table, arcs,
// circles and ellipses against crossings worked out by hand (x = r cos t on
// the channel lines), polyline segments with their widths and bulges, the
// deletions, the refusals and one Undo back.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/geomops/CAD_TrimChannel.h"
#include "core/trim/tests/KtTrimTestDrawing.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

KtGePoint3d P(double x, double y) { return KtGePoint3d(x, y, 0); }

// The channel between the vertical lines x = a and x = b (a < b), as the
// command builds it from the points (a, 0) and (b, 0): each line points up.
struct Channel {
    AcGeLineSeg3d l1, l2;
    Channel(double a, double b) : l1(P(a, 0), P(a, 1)), l2(P(b, 0), P(b, 1)) {}
};

void ExpectSeg(const AcGeLineSeg3d& got, double x0, double y0, double x1, double y1)
{
    EXPECT_NEAR(got.startPoint().x, x0, 1e-9);
    EXPECT_NEAR(got.startPoint().y, y0, 1e-9);
    EXPECT_NEAR(got.endPoint().x, x1, 1e-9);
    EXPECT_NEAR(got.endPoint().y, y1, 1e-9);
}

// Angles compared as directions (a whole turn apart is the same).
void ExpectAngle(double got, double want, const char* what)
{
    double d = std::fmod(got - want, kTwoPi);
    if (d > kPi)
        d -= kTwoPi;
    if (d < -kPi)
        d += kTwoPi;
    EXPECT_NEAR(d, 0.0, 1e-9) << what << " got " << got << " want " << want;
}

TEST(ChannelBetweenLines, APointOnEitherLineCountsAsInside)
{
    const Channel c(4, 6);
    struct Case {
        double x, y;
        bool inside;
    };
    const Case cases[] = {{5, 0, true}, {4, 7, true}, {6, -3, true}, {3.9, 0, false}, {6.1, 0, false},
        {-100, 0, false}, {100, 5, false}};
    for (const Case& k : cases)
        EXPECT_EQ(CAD_GeoBetweenLines(P(k.x, k.y), c.l1, c.l2), k.inside) << k.x << "," << k.y;
}

TEST(ChannelSeg, TheTableOfSegments)
{
    const Channel c(4, 6);
    struct Case {
        const char* what;
        double x0, y0, x1, y1;
        int code;
        double o1[4], o2[4];
    };
    const Case cases[] = {
        {"across both lines", 0, 0, 10, 0, 2, {0, 0, 4, 0}, {6, 0, 10, 0}},
        {"across, run backwards", 10, 1, 0, 1, 2, {10, 1, 6, 1}, {4, 1, 0, 1}},
        {"wholly inside", 4.5, 0, 5.5, 2, 3, {}, {}},
        {"spanning the channel exactly", 4, 0, 6, 0, 3, {}, {}},
        {"ending on line 1 from outside", 0, 0, 4, 0, 0, {}, {}},
        {"starting on line 2 outward", 6, 0, 9, 0, 0, {}, {}},
        {"starting inside", 5, 0, 10, 0, 1, {6, 0, 10, 0}, {}},
        {"ending inside", 0, 0, 5, 0, 1, {0, 0, 4, 0}, {}},
        {"ending on line 2 from across", 0, 0, 6, 0, 1, {0, 0, 4, 0}, {}},
        {"starting on line 1 across", 4, 0, 10, 0, 1, {6, 0, 10, 0}, {}},
        {"outside", 0, 0, 3, 0, 0, {}, {}},
        {"parallel outside", 7, -5, 7, 5, 0, {}, {}},
        {"slanted across", 2, 0, 8, 6, 2, {2, 0, 4, 2}, {6, 4, 8, 6}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        AcGeLineSeg3d o1, o2;
        ASSERT_EQ(CAD_GeoChannelSeg(AcGeLineSeg3d(P(k.x0, k.y0), P(k.x1, k.y1)), c.l1, c.l2, &o1, &o2), k.code);
        if (k.code == 1 || k.code == 2)
            ExpectSeg(o1, k.o1[0], k.o1[1], k.o1[2], k.o1[3]);
        if (k.code == 2)
            ExpectSeg(o2, k.o2[0], k.o2[1], k.o2[2], k.o2[3]);
    }
}

TEST(ChannelSeg, NonFiniteInputIsNothingToDo)
{
    const Channel c(4, 6);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    AcGeLineSeg3d o1, o2;
    EXPECT_EQ(CAD_GeoChannelSeg(AcGeLineSeg3d(P(nan, 0), P(10, 0)), c.l1, c.l2, &o1, &o2), 0);
    const AcGeLineSeg3d bad(P(nan, 0), P(nan, 1));
    EXPECT_EQ(CAD_GeoChannelSeg(AcGeLineSeg3d(P(0, 0), P(10, 0)), bad, c.l2, &o1, &o2), 0);
}

// The channel -1 <= x <= 1 on circles of radius 2 about the origin: the
// lines cross at cos t = +-1/2, t = pi/3, 2pi/3, 4pi/3, 5pi/3.
TEST(ChannelArc, TheTableOfArcs)
{
    const Channel c(-1, 1);
    struct Case {
        const char* what;
        double start, end;
        KtGePoint3d pick;
        int code;
        double a1[2], a2[2];
    };
    const Case cases[] = {
        {"upper half, one crossing on each line", 0, kPi, P(0, 2), 2, {0, kPi / 3}, {2 * kPi / 3, kPi}},
        {"starting inside, leaving across line 1", kPi / 2, kPi, P(0, 2), 1, {2 * kPi / 3, kPi}, {}},
        {"ending inside", 0, kPi / 2, P(0, 2), 1, {0, kPi / 3}, {}},
        {"entering twice, picked below", 0.1, kTwoPi - 0.1, P(0, -2), 2, {0.1, 4 * kPi / 3},
            {5 * kPi / 3, kTwoPi - 0.1}},
        {"entering twice, picked above", 0.1, kTwoPi - 0.1, P(0, 2), 2, {0.1, kPi / 3},
            {2 * kPi / 3, kTwoPi - 0.1}},
        {"wholly inside", 1.2, 1.9, P(0, 2), 3, {}, {}},
        {"wholly outside", -0.5, 0.5, P(2, 0), 0, {}, {}},
        {"ending on line 2 from outside", 0, kPi / 3, P(2, 0), 0, {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        KtGeCircArc2d arc(AcGePoint2d(0, 0), 2.0);
        arc.SetAngles(KtGeAngle(k.start), KtGeAngle(k.end));
        KtGeCircArc2d o1, o2;
        ASSERT_EQ(CAD_GeoChannelArc(arc, c.l1, c.l2, k.pick, &o1, &o2), k.code);
        if (k.code == 1 || k.code == 2) {
            ExpectAngle(double(o1.StartAng()), k.a1[0], "out1 start");
            ExpectAngle(double(o1.EndAng()), k.a1[1], "out1 end");
            EXPECT_NEAR(o1.Radius(), 2.0, 1e-12);
        }
        if (k.code == 2) {
            ExpectAngle(double(o2.StartAng()), k.a2[0], "out2 start");
            ExpectAngle(double(o2.EndAng()), k.a2[1], "out2 end");
        }
    }
}

TEST(ChannelArc, EndsAreJudgedStrictlyAndOnALineByThePointFurtherIn)
{
    const Channel c(-1, 1);
    struct Case {
        double start, end;
        int bits;
    };
    // Radius 2 about the origin: pi/3 lies on line 2, 2pi/3 on line 1.
    const Case cases[] = {
        {kPi / 2, kTwoPi - 0.1, 1},
        {kPi / 2, 5 * kPi / 3, 3}, // the end on line 2, the arc coming from inside
        {0, kPi / 2, 2},
        {kPi / 3, kPi / 2, 3},     // the start on line 2, the arc going in
        {kPi / 3, 2 * kPi / 3, 3}, // both on the lines, the arc between them
        {0, kPi / 3, 0},           // the end on line 2, the arc coming from outside
        {-0.5, 0.5, 0},
    };
    for (const Case& k : cases) {
        KtGeCircArc2d arc(AcGePoint2d(0, 0), 2.0);
        arc.SetAngles(KtGeAngle(k.start), KtGeAngle(k.end));
        EXPECT_EQ(CAD_GeoArcEndsInChannel(arc, c.l1, c.l2), k.bits) << k.start << ".." << k.end;
    }
}

// Both ends inside, leaving once across line 2 and coming back: on the
// circle about (1.5, 0) of radius 1, x <= 1 where cos t <= -1/2, so the
// crossings are 4pi/3 and 2pi/3 + 2pi; the arc runs from 3.5 to 2.5 + 2pi.
TEST(ChannelArc, BothEndsInsideLoseTheEndPieceNextToThePick)
{
    const Channel c(-1, 1);
    KtGeCircArc2d arc(AcGePoint2d(1.5, 0), 1.0);
    arc.SetAngles(KtGeAngle(3.5), KtGeAngle(2.5));
    KtGeCircArc2d o1, o2;
    // Picked at the start's end: the start piece goes.
    const KtGePoint3d nearStart(1.5 + std::cos(3.8), std::sin(3.8), 0);
    ASSERT_EQ(CAD_GeoChannelArc(arc, c.l1, c.l2, nearStart, &o1, &o2), 1);
    ExpectAngle(double(o1.StartAng()), 4 * kPi / 3, "start");
    ExpectAngle(double(o1.EndAng()), 2.5, "end");
    const KtGePoint3d nearEnd(1.5 + std::cos(2.3), std::sin(2.3), 0);
    ASSERT_EQ(CAD_GeoChannelArc(arc, c.l1, c.l2, nearEnd, &o1, &o2), 1);
    ExpectAngle(double(o1.StartAng()), 3.5, "start");
    ExpectAngle(double(o1.EndAng()), 2 * kPi / 3, "end");
}

// The ellipse about the origin with radii 4 and 2 along x and y: x = 4 cos t
// meets x = 1 at t = acos(1/4) and 2pi - acos(1/4), x = -1 at pi -+ acos(1/4).
TEST(ChannelEllipse, TheTableOfEllipses)
{
    const double q = std::acos(0.25);
    struct Case {
        const char* what;
        double lo, hi; // the channel
        double start, end;
        KtGePoint3d pick;
        int code;
        double a1[2], a2[2];
    };
    const Case cases[] = {
        {"closed, twice on each line, picked above", -1, 1, 0, kTwoPi, P(0, 2), 1, {kPi - q, q + kTwoPi}, {}},
        {"closed, twice on each line, picked below", -1, 1, 0, kTwoPi, P(0, -2), 1, {kTwoPi - q, kPi + q + kTwoPi},
            {}},
        // x = 3 at t = +-acos(3/4): the part right of x = 3 goes.
        {"closed, twice on one line", 3, 10, 0, kTwoPi, P(4, 0), 1, {std::acos(0.75), kTwoPi - std::acos(0.75)}, {}},
        {"upper half", -1, 1, 0, kPi, P(0, 2), 2, {0, q}, {kPi - q, kPi}},
        {"shorter than the gap", -1, 1, 1.4, 1.7, P(4 * std::cos(1.55), 2 * std::sin(1.55)), 3, {}, {}},
        {"outside", 5, 7, 0, kPi, P(0, 2), 0, {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Channel c(k.lo, k.hi);
        const KtGeEllipArc3d ellipse(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 4, 2,
            k.start, k.end);
        KtGeEllipArc3d o1, o2;
        ASSERT_EQ(CAD_GeoChannelEllipArc(ellipse, c.l1, c.l2, k.pick, &o1, &o2), k.code);
        if (k.code == 1 || k.code == 2) {
            ExpectAngle(o1.startAngle(), k.a1[0], "out1 start");
            ExpectAngle(o1.endAngle(), k.a1[1], "out1 end");
            EXPECT_FALSE(o1.isClosed());
        }
        if (k.code == 2) {
            ExpectAngle(o2.startAngle(), k.a2[0], "out2 start");
            ExpectAngle(o2.endAngle(), k.a2[1], "out2 end");
        }
    }
}

// ---- The entities in a drawing ----

class TrimChannelTest : public KtTrimTestDrawing {
protected:
    KtDbCircle* Circle(double cx, double cy, double r) { return Add(new KtDbCircle(KtGePoint3d(cx, cy, 0), r)); }
    KtDbEllipse* Ellipse(double a, double b, double start, double end)
    {
        const KtGeEllipArc3d arc(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), a, b, start, end);
        return Add(new KtDbEllipse(arc));
    }
    int Trim(KtDbEntity* e, const Channel& c, const KtGePoint3d& pick)
    {
        return CAD_TrimChannel(dwg.get(), e, &c.l1, &c.l2, &pick);
    }
    std::vector<AcGeLineSeg3d> Lines()
    {
        std::vector<AcGeLineSeg3d> out;
        KtDwgAddDrawing add(*dwg);
        for (KtDbEntity* e : Entities()) {
            AcGeLineSeg3d l;
            if (CAD_EntGetType(e) == 1 && CAD_EntGetLine(&add, e, &l) == KT_STATUS_OK)
                out.push_back(l);
        }
        return out;
    }
};

TEST_F(TrimChannelTest, ALineAcrossBecomesTwoLinesWithItsPropertyAndOneUndoGivesItBack)
{
    KtDbLine* line = Line(0, 0, 10, 0);
    line->SetPenColor(5);
    OpenStep();
    const std::string before = Picture();
    ASSERT_EQ(Trim(line, Channel(4, 6), P(5, 0)), 1);
    const std::vector<AcGeLineSeg3d> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // The second piece is added first, then the first.
    ExpectSeg(lines[0], 6, 0, 10, 0);
    ExpectSeg(lines[1], 0, 0, 4, 0);
    for (KtDbEntity* e : Entities())
        EXPECT_EQ(e->PenColor(), 5);
    const std::string after = Picture();
    dwg->UndoOpen("next");
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Picture(), before);
    ASSERT_EQ(dwg->Redo(true), 1);
    EXPECT_EQ(Picture(), after);
}

TEST_F(TrimChannelTest, ALineInsideIsDeletedAndOneTouchingFromOutsideStays)
{
    KtDbLine* inside = Line(4.5, 0, 5.5, 3);
    KtDbLine* touching = Line(0, 1, 4, 1);
    OpenStep();
    ASSERT_EQ(Trim(inside, Channel(4, 6), P(5, 1.5)), 1);
    ASSERT_EQ(Count(), 1u);
    const std::string before = Picture();
    EXPECT_EQ(Trim(touching, Channel(4, 6), P(3, 1)), 0);
    EXPECT_EQ(Picture(), before);
}

TEST_F(TrimChannelTest, ALineStartingInsideKeepsThePartFromTheCrossing)
{
    KtDbLine* line = Line(5, 2, 10, 2);
    OpenStep();
    ASSERT_EQ(Trim(line, Channel(4, 6), P(5.5, 2)), 1);
    const std::vector<AcGeLineSeg3d> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    ExpectSeg(lines[0], 6, 2, 10, 2);
}

TEST_F(TrimChannelTest, AnArcAcrossBecomesTwoArcs)
{
    KtDbArc* arc = Arc(0, 0, 2, 0, kPi);
    OpenStep();
    ASSERT_EQ(Trim(arc, Channel(-1, 1), P(0, 2)), 1);
    const std::vector<KtDbEntity*> now = Entities();
    ASSERT_EQ(now.size(), 2u);
    KtDwgAddDrawing add(*dwg);
    KtGeCircArc2d a, b;
    ASSERT_EQ(CAD_EntGetArc(&add, now[0], &a), KT_STATUS_OK);
    ASSERT_EQ(CAD_EntGetArc(&add, now[1], &b), KT_STATUS_OK);
    ExpectAngle(double(a.StartAng()), 0, "first start");
    ExpectAngle(double(a.EndAng()), kPi / 3, "first end");
    ExpectAngle(double(b.StartAng()), 2 * kPi / 3, "second start");
    ExpectAngle(double(b.EndAng()), kPi, "second end");
}

TEST_F(TrimChannelTest, APieceTooSmallToBeAnArcLeavesTheDrawingAsItWas)
{
    // Horizontal channel lines y = 2 sin(5e-7) and y = 3 across the arc of
    // radius 2 from -0.5 to pi: the piece left at the end spans 5e-7
    // radians, too little for an arc, so the trim fails after the first
    // piece was added and that piece goes again.
    KtDbArc* arc = Arc(0, 0, 2, -0.5, kPi);
    const double y = 2 * std::sin(5e-7);
    const AcGeLineSeg3d l1(P(1, y), P(0, y));
    const AcGeLineSeg3d l2(P(1, 3), P(0, 3));
    OpenStep();
    const std::string before = Picture();
    const KtGePoint3d pick = P(0, 2);
    EXPECT_EQ(CAD_TrimChannel(dwg.get(), arc, &l1, &l2, &pick), 0);
    EXPECT_EQ(Picture(), before);
    // The same on an ellipse with equal radii: nothing is done.
    KtDbEllipse* ellipse = Add(new KtDbEllipse(KtGeEllipArc3d(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0),
        AcGeVector3d(0, 1, 0), 2, 2, -0.5, kPi)));
    const std::string withEllipse = Picture();
    EXPECT_EQ(CAD_TrimChannel(dwg.get(), ellipse, &l1, &l2, &pick), 0);
    EXPECT_EQ(Picture(), withEllipse);
    ellipse->Delete(0);
    // With the lower line at y = 0.5 both pieces are arcs.
    const AcGeLineSeg3d low(P(1, 0.5), P(0, 0.5));
    ASSERT_EQ(CAD_TrimChannel(dwg.get(), Entities()[0], &low, &l2, &pick), 1);
    EXPECT_EQ(Count(), 2u);
}

TEST_F(TrimChannelTest, CirclesByHowTheChannelCrossesThem)
{
    struct Case {
        const char* what;
        double cx, cy, r;
        KtGePoint3d pick;
        int done;
        int arcs; // arcs left (0: the circle deleted when done)
        double start, end;
    };
    const double far = std::acos(-2.0 / 3.0); // 2 + 1.5 cos t = 1
    const Case cases[] = {
        // Both lines cross: only the picked side goes.
        {"both lines, picked above", 0, 0, 2, P(0, 2), 1, 1, 2 * kPi / 3, kPi / 3},
        {"both lines, picked below", 0, 0, 2, P(0, -2), 1, 1, 5 * kPi / 3, 4 * kPi / 3},
        // Only line 2 crosses: the arc beyond it stays.
        {"line 2 only", 2, 0, 1.5, P(0.5, 0), 1, 1, kTwoPi - far, far},
        {"wholly inside", 0, 5, 0.5, P(0.5, 5), 1, 0, 0, 0},
        {"outside", 5, 0, 1, P(4, 0), 0, 0, 0, 0},
        {"touching line 2", 2, 0, 1, P(1, 0), 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (KtDbEntity* e : Entities())
            e->Delete(0);
        KtDbCircle* circle = Circle(k.cx, k.cy, k.r);
        OpenStep();
        const std::string before = Picture();
        ASSERT_EQ(Trim(circle, Channel(-1, 1), k.pick), k.done);
        if (!k.done) {
            EXPECT_EQ(Picture(), before);
            continue;
        }
        const std::vector<KtDbEntity*> now = Entities();
        ASSERT_EQ(now.size(), std::size_t(k.arcs));
        if (!k.arcs)
            continue;
        EXPECT_EQ(CAD_EntGetType(now[0]), 2);
        KtDwgAddDrawing add(*dwg);
        KtGeCircArc2d arc;
        ASSERT_EQ(CAD_EntGetArc(&add, now[0], &arc), KT_STATUS_OK);
        EXPECT_NEAR(arc.Center().x, k.cx, 1e-12);
        EXPECT_NEAR(arc.Radius(), k.r, 1e-12);
        ExpectAngle(double(arc.StartAng()), k.start, "start");
        ExpectAngle(double(arc.EndAng()), k.end, "end");
    }
}

TEST_F(TrimChannelTest, AClosedEllipseBecomesOneArcAndAShortArcIsDeleted)
{
    const double q = std::acos(0.25);
    KtDbEllipse* whole = Ellipse(4, 2, 0, kTwoPi);
    KtDbEllipse* small = Ellipse(4, 2, 1.4, 1.7);
    OpenStep();
    ASSERT_EQ(Trim(small, Channel(-1, 1), P(4 * std::cos(1.55), 2 * std::sin(1.55))), 1);
    ASSERT_EQ(Count(), 1u);
    ASSERT_EQ(Trim(whole, Channel(-1, 1), P(0, -2)), 1);
    const std::vector<KtDbEntity*> now = Entities();
    ASSERT_EQ(now.size(), 1u);
    KtDwgAddDrawing add(*dwg);
    KtGeEllipArc3d arc;
    ASSERT_EQ(CAD_EntGetEllipse(&add, now[0], &arc), KT_STATUS_OK);
    ExpectAngle(arc.startAngle(), kTwoPi - q, "start");
    ExpectAngle(arc.endAngle(), kPi + q, "end");
}

TEST_F(TrimChannelTest, AnOpenPolylineCutInASegmentBecomesTwoWithInterpolatedWidths)
{
    // Widths 0 to 10 along the first segment: 4 at x = 4, 6 at x = 6.
    KtDbPoly* poly = Poly({{0, 0, 0, 0, 10}, {10, 0, 0, 1, 1}, {10, 10, 0, 1, 1}});
    poly->SetPenColor(3);
    OpenStep();
    ASSERT_EQ(Trim(poly, Channel(4, 6), P(5, 0)), 1);
    const std::vector<KtDbEntity*> now = Entities();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0], poly);
    ExpectVertices(Read(poly), {{0, 0, 0, 0, 4}, {4, 0, 0, 4, 4}});
    ExpectVertices(Read(now[1]), {{6, 0, 0, 6, 10}, {10, 0, 0, 1, 1}, {10, 10, 0, 1, 1}});
    EXPECT_EQ(now[1]->PenColor(), 3);
}

TEST_F(TrimChannelTest, AClosedPolylineBecomesOneOpenPolylineRoundFromTheCut)
{
    KtDbPoly* square = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    OpenStep();
    ASSERT_EQ(Trim(square, Channel(4, 6), P(5, 0)), 1);
    ASSERT_EQ(Count(), 1u);
    std::uint32_t flags = 0;
    ExpectVertices(Read(square, &flags), {{6, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {4, 0}});
    EXPECT_EQ(flags & KtGePoly::kClosed, 0u);
}

TEST_F(TrimChannelTest, OnlyThePickedSegmentIsTrimmed)
{
    // The top edge crosses the channel as well but is not picked.
    KtDbPoly* square = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    OpenStep();
    ASSERT_EQ(Trim(square, Channel(4, 6), P(5, 10)), 1);
    ExpectVertices(Read(square), {{4, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {6, 10}});
}

TEST_F(TrimChannelTest, ArcSegmentsKeepTheirSenseAndGetTheirOwnBulges)
{
    // The lower half circle of radius 2: from (-2, 0) counter-clockwise
    // (bulge 1) or from (2, 0) clockwise (bulge -1). The pieces left span
    // 60 degrees each: bulge tan(15 degrees) = 2 - sqrt(3).
    const double b = 2 - std::sqrt(3.0);
    const double y = -std::sqrt(3.0);
    {
        KtDbPoly* ccw = Poly({{-2, 0, 1}, {2, 0}});
        OpenStep();
        ASSERT_EQ(Trim(ccw, Channel(-1, 1), P(0, -2)), 1);
        const std::vector<KtDbEntity*> now = Entities();
        ASSERT_EQ(now.size(), 2u);
        ExpectVertices(Read(ccw), {{-2, 0, b}, {-1, y}});
        ExpectVertices(Read(now[1]), {{1, y, b}, {2, 0}});
        now[1]->Delete(0);
        ccw->Delete(0);
    }
    KtDbPoly* cw = Poly({{2, 0, -1}, {-2, 0}});
    OpenStep();
    ASSERT_EQ(Trim(cw, Channel(-1, 1), P(0, -2)), 1);
    const std::vector<KtDbEntity*> now = Entities();
    ASSERT_EQ(now.size(), 2u);
    ExpectVertices(Read(cw), {{2, 0, -b}, {1, y}});
    ExpectVertices(Read(now[1]), {{-1, y, -b}, {-2, 0}});
}

TEST_F(TrimChannelTest, SegmentsWhollyInsideGoByWhereTheyStand)
{
    struct Case {
        const char* what;
        std::vector<KtTrimTestVertex> vs;
        bool closed;
        KtGePoint3d pick;
        std::vector<std::vector<KtTrimTestVertex>> after; // empty: deleted
    };
    const Case cases[] = {
        {"two vertices", {{4.5, 0}, {5.5, 0}}, false, P(5, 0), {}},
        {"the first segment", {{4.5, 0}, {5.5, 0}, {5.5, 10}}, false, P(5, 0), {{{5.5, 0}, {5.5, 10}}}},
        {"the last segment", {{0, 10}, {4.5, 0}, {5.5, 0}}, false, P(5, 0), {{{0, 10}, {4.5, 0}}}},
        {"a middle segment", {{0, 0}, {4.5, 0}, {5.5, 0}, {10, 0}}, false, P(5, 0),
            {{{0, 0}, {4.5, 0}}, {{5.5, 0}, {10, 0}}}},
        {"a closed triangle's edge", {{4.5, 0}, {5.5, 0}, {5, 10}}, true, P(5, 0), {{{5.5, 0}, {5, 10}, {4.5, 0}}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (KtDbEntity* e : Entities())
            e->Delete(0);
        KtDbPoly* poly = Poly(k.vs, k.closed);
        OpenStep();
        ASSERT_EQ(Trim(poly, Channel(4, 6), k.pick), 1);
        const std::vector<KtDbEntity*> now = Entities();
        ASSERT_EQ(now.size(), k.after.size());
        for (std::size_t i = 0; i < now.size(); ++i)
            ExpectVertices(Read(now[i]), k.after[i]);
    }
}

TEST_F(TrimChannelTest, APolylineWithoutRoomForTheCutOrWithHolesIsLeftAlone)
{
    std::vector<KtTrimTestVertex> ring;
    for (int k = 0; k < 8; ++k)
        ring.push_back({5 + 4 * std::cos(2 * kPi * k / 8), 5 + 4 * std::sin(2 * kPi * k / 8)});
    KtDbPoly* poly = Poly(ring, true);
    OpenStep();
    const std::string before = Picture();
    // Eight vertices and two more: a limit of 9 refuses, 10 takes it.
    const KtGePoint3d pick((ring[1].x + ring[2].x) / 2, (ring[1].y + ring[2].y) / 2, 0);
    KtIni::SetIndex(kMaxVertices, 9);
    EXPECT_EQ(Trim(poly, Channel(4, 6), pick), 0);
    EXPECT_EQ(Picture(), before);
    MarkLoopFrom(poly, 4);
    KtIni::SetIndex(kMaxVertices, 10);
    const std::string holed = Picture();
    EXPECT_EQ(Trim(poly, Channel(4, 6), pick), 0);
    EXPECT_EQ(Picture(), holed);
}

TEST_F(TrimChannelTest, AChannelAtTheLimitTakesTheClosedPolyline)
{
    KtDbPoly* square = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    KtIni::SetIndex(kMaxVertices, 6);
    OpenStep();
    ASSERT_EQ(Trim(square, Channel(4, 6), P(5, 0)), 1);
    EXPECT_EQ(Read(square).size(), 6u);
}

TEST_F(TrimChannelTest, OtherKindsAndBadChannelsChangeNothing)
{
    KtDbLine* line = Line(0, 0, 10, 0);
    OpenStep();
    const std::string before = Picture();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const AcGeLineSeg3d bad(P(nan, 0), P(nan, 1));
    const AcGeLineSeg3d point(P(5, 0), P(5, 0));
    const Channel c(4, 6);
    const KtGePoint3d pick = P(5, 0);
    EXPECT_EQ(CAD_TrimChannel(dwg.get(), line, &bad, &c.l2, &pick), 0);
    EXPECT_EQ(CAD_TrimChannel(dwg.get(), line, &point, &c.l2, &pick), 0);
    EXPECT_EQ(CAD_TrimChannel(dwg.get(), line, nullptr, &c.l2, &pick), 0);
    EXPECT_EQ(CAD_TrimChannel(nullptr, line, &c.l1, &c.l2, &pick), 0);
    EXPECT_EQ(Picture(), before);
}

} // namespace
