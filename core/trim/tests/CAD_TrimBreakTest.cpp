// The break engine: gaps by closed forms (fractions of a line, angles of an
// arc or circle, ellipse lengths by an independent quadrature, polyline
// vertices worked out by hand), the break lengths that do nothing, the
// refusals that leave the drawing as it was, and one Undo back to the old
// entity.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/entities/KtDbCircle.h"
#include "core/geomops/CAD_TrimBreak.h"
#include "core/trim/tests/KtTrimTestDrawing.h"
#include "tests/support/geometry/GeArcLengthReference.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The start comes first and the end second, and the comparisons below keep that order, so a piece
// returned with its ends swapped fails even though it covers the same stretch.
struct Seg {
    double x0, y0, x1, y1;
};

// The helpers put one entity in the drawing, run the engine on it and read back what is left by
// kind. The readers skip entities of other kinds, so the tests pair them with Count() to notice a
// leftover they would not list.
class TrimBreakTest : public KtTrimTestDrawing {
protected:
    KtDbCircle* Circle(double cx, double cy, double r) { return Add(new KtDbCircle(KtGePoint3d(cx, cy, 0), r)); }
    KtDbEllipse* Ellipse(double a, double b, double start, double end)
    {
        const KtGeEllipArc3d arc(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), a, b, start, end);
        return Add(new KtDbEllipse(arc));
    }
    // The table tests reuse one drawing for all their cases. Without this the pieces of the case
    // before would still be listed by Entities() and every count would be too high.
    void Clear()
    {
        for (KtDbEntity* e : Entities())
            e->Delete(KtDbEntity::kAddNoUndo);
    }
    // The engine takes the gap from the drawing's variables, not as an argument, so it has to be
    // set before the call. The step is opened first as well, so that the changes of the break fall
    // into it. The result is 1 when the drawing was changed and 0 when the break was refused.
    int Break(KtDbEntity* e, int segment, double x, double y, double gap)
    {
        dwg->Variables().BreakDistance = gap;
        OpenStep();
        return CAD_TrimBreak(dwg.get(), e, segment, KtGePoint3d(x, y, 0));
    }
    // Type code 1 is a line. The pieces come out in the order of Entities(), which the tests rely
    // on when they compare piece i with expected piece i.
    std::vector<Seg> Lines() const
    {
        std::vector<Seg> out;
        KtDwgAddDrawing add(*dwg);
        for (KtDbEntity* e : Entities()) {
            AcGeLineSeg3d l;
            if (CAD_EntGetType(e) == 1 && CAD_EntGetLine(&add, e, &l) == KT_STATUS_OK)
                out.push_back({l.startPoint().x, l.startPoint().y, l.endPoint().x, l.endPoint().y});
        }
        return out;
    }
    // Type code 2 covers arcs; a circle that was left unbroken has no place in this list, so an
    // empty result tells the two apart.
    std::vector<KtGeCircArc2d> Arcs() const
    {
        std::vector<KtGeCircArc2d> out;
        KtDwgAddDrawing add(*dwg);
        for (KtDbEntity* e : Entities()) {
            KtGeCircArc2d arc;
            if (CAD_EntGetType(e) == 2 && CAD_EntGetArc(&add, e, &arc) == KT_STATUS_OK)
                out.push_back(arc);
        }
        return out;
    }
    // Type code 18 is an ellipse, full or partial; the angles read back are ellipse parameters,
    // not directions from the centre.
    std::vector<KtGeEllipArc3d> Ellipses() const
    {
        std::vector<KtGeEllipArc3d> out;
        KtDwgAddDrawing add(*dwg);
        for (KtDbEntity* e : Entities()) {
            KtGeEllipArc3d arc;
            if (CAD_EntGetType(e) == 18 && CAD_EntGetEllipse(&add, e, &arc) == KT_STATUS_OK)
                out.push_back(arc);
        }
        return out;
    }
};

// Length of the ellipse with half axes a and b between two parameters. The callers first bring t0
// and t1 into rising order, adding or taking off whole turns where the stored angles wrap.
double Len(double a, double b, double t0, double t1) { return static_cast<double>(GeEllipseArcLengthReference(a, b, t0, t1)); }

TEST_F(TrimBreakTest, ALineLosesAGapCentredOnTheFootOfThePoint)
{
    // The point is dropped square onto the line and half the gap is taken on each side, cut off at
    // the ends. For the slanted line of length 10 the point (-1, 7) has its foot at distance 5, so
    // a gap of 5 removes 2.5 to 7.5 and leaves ends at (1.5, 2) and (4.5, 6). Near the start, 0.5
    // with a gap of 2 removes -0.5 to 1.5, and no piece is left before it.
    struct Case {
        const char* name;
        Seg line;
        double px, py, gap;
        std::vector<Seg> want;
    } cases[] = {
        {"middle", {0, 0, 10, 0}, 5, 3, 2, {{0, 0, 4, 0}, {6, 0, 10, 0}}},
        {"near the start", {0, 0, 10, 0}, 0.5, 1, 2, {{1.5, 0, 10, 0}}},
        {"near the end", {0, 0, 10, 0}, 9.8, -4, 1, {{0, 0, 9.3, 0}}},
        {"no gap", {0, 0, 10, 0}, 3, 1, 0, {{0, 0, 3, 0}, {3, 0, 10, 0}}},
        {"steep line", {2, 0, 2, 10}, 5, 5, 4, {{2, 0, 2, 3}, {2, 7, 2, 10}}},
        {"slanted", {0, 0, 6, 8}, 3 - 4, 4 + 3, 5, {{0, 0, 1.5, 2}, {4.5, 6, 6, 8}}},
        // Twice the squared length (0.5) below the gap (0.6): the range test
        // alone decides, and the end beyond the gap stays.
        {"short line", {0, 0, 0.5, 0}, 0.1, 0, 0.6, {{0.4, 0, 0.5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        KtDbLine* line = Line(c.line.x0, c.line.y0, c.line.x1, c.line.y1);
        // The layer is set before the break so that the loop at the end can tell whether the
        // pieces took it over from the line.
        line->SetLayer(5);
        ASSERT_EQ(Break(line, 0, c.px, c.py, c.gap), 1);
        const std::vector<Seg> got = Lines();
        // The sizes must agree before the loop, because it indexes both lists with the same i.
        ASSERT_EQ(got.size(), c.want.size());
        EXPECT_EQ(Count(), c.want.size()) << "the line itself is gone";
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x0, c.want[i].x0, 1e-9);
            EXPECT_NEAR(got[i].y0, c.want[i].y0, 1e-9);
            EXPECT_NEAR(got[i].x1, c.want[i].x1, 1e-9);
            EXPECT_NEAR(got[i].y1, c.want[i].y1, 1e-9);
        }
        for (KtDbEntity* e : Entities())
            EXPECT_EQ(e->Layer(), 5) << "the pieces carry the line's property";
    }
}

TEST_F(TrimBreakTest, BreakLengthsThatCannotCutLeaveTheDrawingAsItWas)
{
    // Each row fails for its own reason. A gap of 30 about 5 reaches from -10 to 20 and would
    // leave nothing of the line, while a gap of 2 about 20 covers 19 to 21 and does not touch it.
    struct Case {
        const char* name;
        double gap, px;
    } cases[] = {
        {"negative", -1, 5}, {"not a number", kNaN, 5}, {"infinite", kInf, 5},
        {"longer than the line", 1e300, 5}, {"covers it whole", 30, 5}, {"beyond the end", 2, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        KtDbLine* line = Line(0, 0, 10, 0);
        const std::string before = Picture();
        dwg->Variables().BreakDistance = c.gap;
        // The step is opened here and not through Break(), so that the undo count can be read
        // between opening the step and calling the engine. Read earlier, it could differ through
        // the opening alone.
        OpenStep();
        const int steps = dwg->UndoIsValid();
        EXPECT_EQ(CAD_TrimBreak(dwg.get(), line, 0, KtGePoint3d(c.px, 1, 0)), 0);
        EXPECT_EQ(Picture(), before);
        EXPECT_EQ(dwg->UndoIsValid(), steps) << "nothing was recorded";
    }
}

TEST_F(TrimBreakTest, ACircleBecomesOneArcStartingHalfTheGapPastThePoint)
{
    KtDbCircle* circle = Circle(2, 1, 1);
    // The point straight above the centre: direction pi/2.
    ASSERT_EQ(Break(circle, 0, 2, 6, 1), 1);
    const std::vector<KtGeCircArc2d> arcs = Arcs();
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(Count(), 1u);
    EXPECT_NEAR(arcs[0].Center().x, 2, 1e-12);
    EXPECT_NEAR(arcs[0].Center().y, 1, 1e-12);
    EXPECT_NEAR(arcs[0].Radius(), 1, 1e-12);
    EXPECT_NEAR(double(arcs[0].StartAng()), kPi / 2 + 0.5, 1e-12);
    EXPECT_NEAR(double(arcs[0].IncludedAng()), 2 * kPi - 1, 1e-12);

    // A gap of the whole circumference takes the whole circle: nothing done.
    Clear();
    KtDbCircle* whole = Circle(0, 0, 1);
    const std::string before = Picture();
    // At radius 1 the circumference is 2 pi, so the remaining arc would have no length. The circle
    // has to stay a circle, which the picture shows.
    EXPECT_EQ(Break(whole, 0, 3, 0, 2 * kPi), 0);
    EXPECT_EQ(Picture(), before);
}

TEST_F(TrimBreakTest, AnArcKeepsThePiecesEitherSideOfTheGap)
{
    // The gap is divided by the radius 5 to get an angle. A gap of 2 is 0.4, so about 0.5 it
    // removes 0.3 to 0.7, and about 0.1 it removes -0.1 to 0.3, leaving a single piece. A gap of 1
    // is 0.2, and about 0.95 it runs past the end at 1.
    struct Case {
        const char* name;
        double pointAngle, gap;
        std::vector<std::pair<double, double>> want; // start, included
    } cases[] = {
        {"middle", 0.5, 2, {{0.0, 0.3}, {0.7, 0.3}}},
        {"near the start", 0.1, 2, {{0.3, 0.7}}},
        {"near the end", 0.95, 1, {{0.0, 0.85}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        KtDbArc* arc = Arc(0, 0, 5, 0, 1);
        // The point lies at distance 9 from the centre, well off the arc of radius 5: its
        // direction alone places the gap.
        ASSERT_EQ(Break(arc, 0, 9 * std::cos(c.pointAngle), 9 * std::sin(c.pointAngle), c.gap), 1);
        const std::vector<KtGeCircArc2d> arcs = Arcs();
        ASSERT_EQ(arcs.size(), c.want.size());
        EXPECT_EQ(Count(), c.want.size());
        for (std::size_t i = 0; i < arcs.size(); ++i) {
            EXPECT_NEAR(double(arcs[i].StartAng()), c.want[i].first, 1e-12);
            EXPECT_NEAR(double(arcs[i].IncludedAng()), c.want[i].second, 1e-12);
            EXPECT_NEAR(arcs[i].Radius(), 5, 1e-12);
        }
    }
    // A gap as wide as the arc: nothing done.
    Clear();
    KtDbArc* arc = Arc(0, 0, 5, 0, 1);
    const std::string before = Picture();
    // A gap of 10 is an angle of 2 on this radius, so about 0.5 it reaches from -0.5 to 1.5 and
    // covers the arc from 0 to 1.
    EXPECT_EQ(Break(arc, 0, 5 * std::cos(0.5), 5 * std::sin(0.5), 10), 0);
    EXPECT_EQ(Picture(), before);
}

TEST_F(TrimBreakTest, AFullEllipseStaysTheSameEntityWithAGapOfTheLengthCentredOnThePoint)
{
    const double a = 3, b = 1, gap = 1;
    KtDbEllipse* ellipse = Ellipse(a, b, 0, 2 * kPi);
    // The UID is kept to prove that the ellipse was edited in place. The line test, in contrast,
    // expects its entity to be replaced by the pieces.
    const std::uint32_t uid = ellipse->GetUID();
    // Nearest point: the top of the ellipse, parameter pi/2.
    ASSERT_EQ(Break(ellipse, 0, 0, 2, gap), 1);
    const std::vector<KtDbEntity*> all = Entities();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->GetUID(), uid);
    const std::vector<KtGeEllipArc3d> arcs = Ellipses();
    ASSERT_EQ(arcs.size(), 1u);
    const double start = arcs[0].startAngle();
    // Not const, because it is moved up by whole turns further down, after the gap has been
    // measured from the stored value.
    double end = arcs[0].endAngle();
    // The arc runs from the gap's end round to its start: the gap is
    // [end, start + 2pi], half of it either side of pi/2.
    double gapStart = end;
    double gapEnd = start;
    // The stored angles may lie in any turn, so both ends of the gap are moved to the turn next to
    // pi/2. Here they come to about 1.40 and 1.74; an end stored as 7.69 drops by one turn to
    // 1.40.
    while (gapStart > kPi / 2)
        gapStart -= 2 * kPi;
    while (gapEnd < kPi / 2)
        gapEnd += 2 * kPi;
    EXPECT_NEAR(Len(a, b, gapStart, kPi / 2), gap / 2, 1e-7);
    EXPECT_NEAR(Len(a, b, kPi / 2, gapEnd), gap / 2, 1e-7);
    // The arc passes through the start of the parameter, so its end can be stored as the smaller
    // number. One turn more makes the range rise and lets its length be measured.
    while (end <= start)
        end += 2 * kPi;
    // The two halves show where the gap lies; this shows that nothing else was lost from the rest
    // of the ellipse.
    EXPECT_NEAR(Len(a, b, start, end), Len(a, b, 0, 2 * kPi) - gap, 1e-7);
}

TEST_F(TrimBreakTest, AnEllipticalArcKeepsItsPiecesAndOneShorterThanTheGapIsDeleted)
{
    const double a = 3, b = 1;
    // The upper half, broken at its top with a gap of 1.
    KtDbEllipse* half = Ellipse(a, b, 0, kPi);
    // The lengths on the two sides of pi/2 are checked by quadrature, since half a gap of 0.5 has
    // no simple parameter value. The outer ends 0 and pi must come back unchanged.
    ASSERT_EQ(Break(half, 0, 0, 4, 1), 1);
    std::vector<KtGeEllipArc3d> arcs = Ellipses();
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_EQ(Count(), 2u);
    EXPECT_NEAR(arcs[0].startAngle(), 0, 1e-9);
    EXPECT_NEAR(Len(a, b, arcs[0].endAngle(), kPi / 2), 0.5, 1e-7);
    EXPECT_NEAR(Len(a, b, kPi / 2, arcs[1].startAngle()), 0.5, 1e-7);
    EXPECT_NEAR(arcs[1].endAngle(), kPi, 1e-9);

    // An arc of about 0.9 round the top with a gap of 2: nothing stays.
    Clear();
    KtDbEllipse* small = Ellipse(a, b, 1.4, 1.7);
    // Guards the setup: the case means something only while the whole arc is shorter than the gap.
    ASSERT_LT(Len(a, b, 1.4, 1.7), 2.0);
    // The result is 1, as the entity was deleted. A line or circular arc covered whole by its gap
    // is left alone with 0 instead, so callers cannot treat the kinds alike here.
    ASSERT_EQ(Break(small, 0, 0, 3, 2), 1);
    EXPECT_EQ(Count(), 0u);

    // An arc across the start of the parameter (from 5.5 to 7), broken
    // near parameter 6.5.
    Clear();
    KtDbEllipse* across = Ellipse(a, b, 5.5, 7.0);
    // The point is the one at parameter 6.5 scaled by two, so its nearest point on the ellipse is
    // only close to 6.5. For that reason the test adds up the lengths kept and does not check
    // where the gap lies.
    ASSERT_EQ(Break(across, 0, 2 * a * std::cos(6.5), 2 * b * std::sin(6.5), 0.4), 1);
    arcs = Ellipses();
    ASSERT_EQ(arcs.size(), 2u);
    const double total = Len(a, b, 5.5, 7.0);
    double kept = 0;
    for (const KtGeEllipArc3d& e : arcs) {
        double end = e.endAngle();
        // The piece that crosses 2 pi, about 6.28, may be stored with an end below its start and
        // needs a turn added before its length counts.
        while (end <= e.startAngle())
            end += 2 * kPi;
        kept += Len(a, b, e.startAngle(), end);
    }
    EXPECT_NEAR(kept, total - 0.4, 1e-6);
}

TEST_F(TrimBreakTest, PolylinesBreakIntoTheVerticesWorkedOutByHand)
{
    // The half circle from (0, 0) to (2, 0) has centre (1, 0) and radius 1. A gap of pi/2 about
    // its middle leaves pi/4 at each end, so the cuts lie at x = h and x = 2 - h, sqrt(0.5) away
    // from the chord.
    const double h = 1.0 - std::sqrt(0.5); // 1 - cos(pi/4)
    // A bulge is the tangent of a quarter of the included angle: a half circle has 1, and the
    // remaining arcs of pi/4 have tan(pi/16), about 0.199. The sign gives the side and must
    // survive the cut.
    const double q = std::tan(kPi / 16);
    // A vertex is x, y, bulge, start width and end width. Of an open polyline the part after the
    // gap comes first, then the part before it. A closed one becomes a single open piece that
    // starts behind the gap and runs round to its front. In the tapered row the width grows from 1
    // to 3 over 10, so it is 1.8 at 4 and 2.2 at 6.
    struct Case {
        const char* name;
        std::vector<KtTrimTestVertex> poly;
        bool closed;
        int segment;
        double px, py, gap;
        std::vector<std::vector<KtTrimTestVertex>> want;
    } cases[] = {
        {"closed square at its first side",
            {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, 0, 5, 0, 2,
            {{{6, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {4, 0}}}},
        {"open, middle of its first segment",
            {{0, 0}, {10, 0}, {10, 10}}, false, 0, 5, 1, 2,
            {{{6, 0}, {10, 0}, {10, 10}}, {{0, 0}, {4, 0}}}},
        {"open, the gap past the segment's end",
            {{0, 0}, {10, 0}, {10, 10}}, false, 0, 9.5, 0, 2,
            {{{10, 0}, {10, 10}}, {{0, 0}, {8.5, 0}}}},
        {"closed, its closing side",
            {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, 3, -1, 5, 2,
            {{{0, 4}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 6}}}},
        {"tapered segment",
            {{0, 0, 0, 1, 3}, {10, 0}, {10, 10}}, false, 0, 5, 0, 2,
            {{{6, 0, 0, 2.2, 3}, {10, 0}, {10, 10}}, {{0, 0, 0, 1, 1.8}, {4, 0, 0, 1.8, 1.8}}}},
        {"half circle bulging down",
            {{0, 0, 1}, {2, 0}, {2, 3}}, false, 0, 1, -5, kPi / 2,
            {{{2 - h, -std::sqrt(0.5), q}, {2, 0}, {2, 3}}, {{0, 0, q}, {h, -std::sqrt(0.5)}}}},
        {"half circle bulging up",
            {{0, 0, -1}, {2, 0}, {2, 3}}, false, 0, 1, 5, kPi / 2,
            {{{2 - h, std::sqrt(0.5), -q}, {2, 0}, {2, 3}}, {{0, 0, -q}, {h, std::sqrt(0.5)}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        KtDbPoly* poly = Poly(c.poly, c.closed);
        ASSERT_EQ(Break(poly, c.segment, c.px, c.py, c.gap), 1);
        const std::vector<KtDbEntity*> all = Entities();
        ASSERT_EQ(all.size(), c.want.size());
        // A gap that runs past the end of the picked segment stops at its vertex: 9.5 with a gap
        // of 2 reaches 10.5, yet the next segment still starts at (10, 0) with its full length.
        for (std::size_t i = 0; i < all.size(); ++i) {
            std::uint32_t flags = 0;
            const std::vector<KtTrimTestVertex> got = Read(all[i], &flags);
            EXPECT_EQ(flags & KtGePoly::kClosed, 0u) << "every piece is open";
            EXPECT_EQ(CAD_EntGetType(all[i]), 4);
            ExpectVertices(got, c.want[i], 1e-9);
        }
    }
}

TEST_F(TrimBreakTest, RefusedPolylinesLeaveTheDrawingAsItWas)
{
    // A polyline with a hole.
    KtDbPoly* holed = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {2, 2}, {4, 2}, {4, 4}}, true);
    // Vertex 4 onwards becomes a second loop. Breaking the outline open would leave that loop
    // without a closed one around it.
    MarkLoopFrom(holed, 4);
    std::string before = Picture();
    EXPECT_EQ(Break(holed, 0, 5, 0, 1), 0);
    EXPECT_EQ(Picture(), before);

    // A point whose foot lies off the picked segment, farther than half the
    // gap: the gap misses the segment.
    Clear();
    KtDbPoly* open = Poly({{0, 0}, {10, 0}, {10, 10}}, false);
    before = Picture();
    // The foot at 14 gives a gap from 13 to 15, and the foot at -3 one from -4 to -2; neither
    // reaches the segment from 0 to 10.
    EXPECT_EQ(Break(open, 0, 14, 1, 2), 0);
    EXPECT_EQ(Break(open, 0, -3, 1, 2), 0);
    EXPECT_EQ(Picture(), before);
    // Within half the gap of the segment's start the gap starts there.
    ASSERT_EQ(Break(open, 0, -0.5, 1, 2), 1);
    ASSERT_EQ(Count(), 1u);
    ExpectVertices(Read(Entities()[0]), {{0.5, 0}, {10, 0}, {10, 10}});

    // A closed polyline at the vertex limit: broken open it would need two
    // more vertices than it has.
    Clear();
    KtIni::SetIndex(kMaxVertices, 4);
    KtDbPoly* full = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    before = Picture();
    EXPECT_EQ(Break(full, 0, 5, 0, 2), 0);
    EXPECT_EQ(Picture(), before);
    // With room for them it breaks.
    KtIni::SetIndex(kMaxVertices, 6);
    EXPECT_EQ(Break(full, 0, 5, 0, 2), 1);
}

TEST_F(TrimBreakTest, OneUndoGivesBackTheOldEntityAndOtherEntitiesAreRefused)
{
    KtDbPoly* poly = Poly({{0, 0}, {10, 0}, {10, 10}}, false);
    // A second entity that the break must not touch; with the two pieces it makes the count of 3.
    Line(0, 20, 10, 20);
    const std::string before = Picture();
    ASSERT_EQ(Break(poly, 0, 5, 0, 2), 1);
    EXPECT_EQ(Count(), 3u);
    const std::string after = Picture();
    OpenStep();
    // A single Undo has to take away both pieces and bring back the polyline; had the break spread
    // over several steps, the picture would still differ.
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Picture(), before);
    ASSERT_EQ(dwg->Redo(true), 1);
    EXPECT_EQ(Picture(), after);

    // A Curve (fitted polyline) is not broken.
    Clear();
    KtDbPoly* curve = Poly({{0, 0}, {10, 0}, {10, 10}}, false, false);
    KtGePoly record;
    ASSERT_TRUE(curve->GetPOLY(record));
    // The record holds a bare pointer and a count, so the points are copied into a vector that
    // lives until SetPOLY has returned.
    std::vector<KtGePoint3d> points(record.m_points, record.m_points + record.m_count);
    record.m_points = points.data();
    record.m_flags |= KtGePoly::kFittedCurve;
    ASSERT_EQ(curve->SetPOLY(record), KT_STATUS_OK);
    // The flag changes the type code to 7. Checked first, so that the refusal below is known to
    // concern a fitted curve and not an ordinary polyline.
    ASSERT_EQ(CAD_EntGetType(curve), 7);
    const std::string curveBefore = Picture();
    EXPECT_EQ(Break(curve, 0, 5, 0, 2), 0);
    EXPECT_EQ(Picture(), curveBefore);
}

} // namespace
