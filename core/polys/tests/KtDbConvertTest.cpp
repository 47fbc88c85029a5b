// The conversions of single entities: arcs, circles and ellipses into polys
// with arc segments, fitted curves and ellipses; polys into lines and arcs;
// curve points into lines or a plain poly; the segment pieces. Expected
// points come from the circle's and ellipse's closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbHedron.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtPolyEntities.h"
#include "core/entities/KtSet.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/polys/CAD_Convert.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/tests/KtPolyTestRecord.h"
#include "core/polys/KtDbPolyConvert.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGePoly.h"
#include "tests/support/entities/KtFakeDrawing.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"
#include "geometry/hedron/KtGeHedron.h"

namespace {

// Runs Convert, ConvertTo and Explode on single entities and compares what comes out with points
// computed from closed forms. A conversion hands back a KtSet, or null when it refuses, and the
// Result wrapper owns that set and gives typed access to its entities. Smaller tests call the
// segment helpers directly with a KtSet of their own. Some tests change program-wide state, such
// as ini values, installed services and the redraw request, and set it back at the end because
// other tests share it.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTol = 1e-9;

// Owns a conversion result and its entities.
struct Result {
    explicit Result(KtSet* s) : set(s) {}
    ~Result()
    {
        // The destructor body runs before the unique_ptr member is destroyed, so the entities are
        // deleted while the set that lists them still exists. A refused conversion leaves the set
        // null, with nothing to delete.
        if (set)
            set->DeleteEntities(0);
    }
    std::unique_ptr<KtSet> set;
    // Null counts as 0, so one check of the count covers both a refused conversion and an empty
    // set.
    int Count() const { return set ? set->GetEntityCount() : 0; }
    // The set is used here without a null check, so a test must check Count() first. An entity of
    // another type gives null rather than a wrong cast, which is how the tests verify the class of
    // a result.
    template <class T> T* At(int i) const { return dynamic_cast<T*>(set->Entities().at(static_cast<std::size_t>(i))); }
};

// With z left out, the check also demands that the point lies in the plane z = 0. A failure is
// reported at a line in this helper, so the looping tests add SCOPED_TRACE to tell which row it
// came from.
void ExpectPoint(const KtGePoint3d& p, double x, double y, double z = 0.0)
{
    EXPECT_NEAR(p.x, x, kTol);
    EXPECT_NEAR(p.y, y, kTol);
    EXPECT_NEAR(p.z, z, kTol);
}

class KtDbConvertTest : public KtUtilTest {};

// A symbol definition that outlives the inserts of a test.
struct KtSymbolHolder {
    KtDbSymbol symbol;
};

// ---- Arcs ----------------------------------------------------------------------------------

TEST_F(KtDbConvertTest, ArcToPolySplitsArcsBeyondAHalfTurn)
{
    // A sweep of up to pi becomes one bulged segment with 2 points, a larger one becomes two
    // segments with 3 points. The row from 1.5 pi to 2.5 pi runs through angle 0 but still sweeps
    // just pi, so it stays at 2 points.
    struct Case {
        const char* name;
        double start, end;
        int points;
    } cases[] = {{"quarter", 0.0, kPi / 2, 2}, {"half", 0.0, kPi, 2}, {"three quarters", 0.0, 1.5 * kPi, 3},
                 {"past the turn", 1.5 * kPi, 2.5 * kPi, 2}, {"almost whole", 0.1, 0.1 + 1.9 * kPi, 3}};
    const double cx = 1.0, cy = 2.0, r = 3.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDbArc arc(KtGePoint3d(cx, cy, 0), r, KtGeAngle(c.start), KtGeAngle(c.end));
        // The pattern is set so that its loss can be seen below: the poly must come out with
        // method 0 and index 0, yet on the arc's layer 4.
        arc.SetPattern(1, 5);
        arc.SetLayer(4);
        Result out(arc.Convert(kConvertCurveToPoly, 2));
        ASSERT_EQ(out.Count(), 1);
        auto* poly = out.At<KtDbPoly>(0);
        ASSERT_NE(poly, nullptr);
        ASSERT_EQ(static_cast<int>(poly->VertexCount()), c.points);
        EXPECT_FALSE(poly->IsClosed());
        ASSERT_TRUE(poly->HasVertexData());
        const double sweep = c.end - c.start;
        const KtGePoint3d* p = poly->Points();
        ExpectPoint(p[0], cx + r * std::cos(c.start), cy + r * std::sin(c.start));
        ExpectPoint(p[c.points - 1], cx + r * std::cos(c.end), cy + r * std::sin(c.end));
        const KtGeVertex* v = poly->Vertices();
        if (c.points == 3) {
            // The extra point halves the sweep, so both segments carry the same bulge.
            const double mid = c.start + sweep / 2;
            ExpectPoint(p[1], cx + r * std::cos(mid), cy + r * std::sin(mid));
            // A bulge is the tangent of a quarter of the segment's angle. Each half spans sweep /
            // 2, which gives tan(sweep / 8): for 1.5 pi that is tan(33.75 degrees), about 0.668.
            // The unsplit arc below uses tan(sweep / 4).
            EXPECT_NEAR(v[0].bulge, std::tan(sweep / 8), kTol);
            EXPECT_NEAR(v[1].bulge, std::tan(sweep / 8), kTol);
        } else {
            EXPECT_NEAR(v[0].bulge, std::tan(sweep / 4), kTol);
        }
        std::int32_t method = -1, index = -1;
        poly->Pattern(method, index);
        EXPECT_EQ(method, 0);
        EXPECT_EQ(index, 0);
        EXPECT_EQ(poly->Layer(), 4);
    }
}

// Pins down the limit between one segment and two. At exactly pi the arc is not split, its bulge
// is tan(pi / 4) = 1, and the end point lies opposite the start at (-2, 0).
TEST_F(KtDbConvertTest, HalfTurnArcHasBulgeOne)
{
    KtDbArc arc(KtGePoint3d(0, 0, 0), 2.0, KtGeAngle(0.0), KtGeAngle(kPi));
    Result out(arc.Convert(kConvertCurveToPoly, 2));
    ASSERT_EQ(out.Count(), 1);
    auto* poly = out.At<KtDbPoly>(0);
    ASSERT_EQ(poly->VertexCount(), 2u);
    EXPECT_NEAR(poly->Vertices()[0].bulge, 1.0, kTol);
    ExpectPoint(poly->Points()[1], -2.0, 0.0);
}

TEST_F(KtDbConvertTest, ArcToFittedCurveSamplesEllipseSegmentsPlusOnePoints)
{
    const double start = 0.25, sweep = 1.5 * kPi, r = 5.0;
    KtDbArc arc(KtGePoint3d(10, -4, 0), r, KtGeAngle(start), KtGeAngle(start + sweep));
    arc.SetPattern(1, 3);
    Result out(arc.Convert(kConvertCurveToFitted, 2));
    ASSERT_EQ(out.Count(), 1);
    auto* poly = out.At<KtDbPoly>(0);
    ASSERT_NE(poly, nullptr);
    // An open curve needs both of its ends, so 36 steps make 37 points. Here one step is 1.5 pi /
    // 36, or 7.5 degrees.
    ASSERT_EQ(poly->VertexCount(), 37u);
    // The low byte is compared as a whole, so an extra flag in it fails the test just as an absent
    // one does.
    EXPECT_EQ(poly->PolyFlags() & 0xFFu, 0x10u);
    EXPECT_EQ(poly->Type(), KtDbPoly::kTypeCurve);
    EXPECT_FALSE(poly->HasVertexData());
    EXPECT_EQ(poly->Width(), 0.0);
    for (int i = 0; i <= 36; ++i) {
        const double a = start + i * sweep / 36;
        ExpectPoint(poly->Points()[i], 10 + r * std::cos(a), -4 + r * std::sin(a));
    }
    std::int32_t method = -1, index = -1;
    poly->Pattern(method, index);
    EXPECT_EQ(method, 0);
}

TEST_F(KtDbConvertTest, ArcAndCircleToEllipse)
{
    KtDbArc arc(KtGePoint3d(1, 1, 0), 2.0, KtGeAngle(0.5), KtGeAngle(2.0));
    arc.SetPattern(1, 7);
    Result fromArc(arc.Convert(kConvertToEllipse, 2));
    ASSERT_EQ(fromArc.Count(), 1);
    auto* e = fromArc.At<KtDbEllipse>(0);
    ASSERT_NE(e, nullptr);
    ExpectPoint(e->center(), 1, 1);
    EXPECT_NEAR(e->majorRadius(), 2.0, kTol);
    EXPECT_NEAR(e->radiusRatio(), 1.0, kTol);
    EXPECT_FALSE(e->isClosed());
    // The end points are evaluated at the ellipse's own start and end angles and compared as
    // positions, so the test does not depend on how the ellipse expresses those angles.
    ExpectPoint(e->evalPoint(e->startAngle()), 1 + 2 * std::cos(0.5), 1 + 2 * std::sin(0.5));
    ExpectPoint(e->evalPoint(e->endAngle()), 1 + 2 * std::cos(2.0), 1 + 2 * std::sin(2.0));
    std::int32_t method = -1, index = -1;
    // Unlike the conversions of an arc into a poly or fitted curve, this one keeps the fill
    // pattern.
    e->Pattern(method, index);
    EXPECT_EQ(method, 1) << "the whole property";
    EXPECT_EQ(index, 7);

    KtDbCircle circle(KtGePoint3d(-3, 2, 0), 4.0);
    Result fromCircle(circle.Convert(kConvertToEllipse, 2));
    ASSERT_EQ(fromCircle.Count(), 1);
    auto* full = fromCircle.At<KtDbEllipse>(0);
    ASSERT_NE(full, nullptr);
    // The circle has no ends to carry over, so its ellipse must be closed, with both radii equal
    // to 4.
    EXPECT_TRUE(full->isClosed());
    ExpectPoint(full->center(), -3, 2);
    EXPECT_NEAR(full->majorRadius(), 4.0, kTol);
    EXPECT_NEAR(full->minorRadius(), 4.0, kTol);
}

// ---- Circles -------------------------------------------------------------------------------

TEST_F(KtDbConvertTest, CircleToPolyIsTwoHalfCircles)
{
    KtDbCircle circle(KtGePoint3d(2, 3, 0), 1.5);
    circle.SetPattern(1, 9);
    Result out(circle.Convert(kConvertCurveToPoly, 2));
    ASSERT_EQ(out.Count(), 1);
    auto* poly = out.At<KtDbPoly>(0);
    ASSERT_NE(poly, nullptr);
    ASSERT_EQ(poly->VertexCount(), 2u);
    EXPECT_EQ(poly->PolyFlags() & 0xFFu, 0x21u);
    // The outline starts at angle 0, at (2 + 1.5, 3), and its second point lies across the centre
    // at (2 - 1.5, 3). The second bulge belongs to the closing segment back to the first point, so
    // both halves are arcs.
    ExpectPoint(poly->Points()[0], 3.5, 3);
    ExpectPoint(poly->Points()[1], 0.5, 3);
    EXPECT_NEAR(poly->Vertices()[0].bulge, 1.0, kTol);
    EXPECT_NEAR(poly->Vertices()[1].bulge, 1.0, kTol);
    std::int32_t method = -1, index = -1;
    poly->Pattern(method, index);
    EXPECT_EQ(method, 1) << "the fill stays";
    EXPECT_EQ(index, 9);
}

TEST_F(KtDbConvertTest, CircleToFittedCurveHas36Corners)
{
    const double r = 2.5;
    KtDbCircle circle(KtGePoint3d(-1, 4, 0), r);
    Result out(circle.Convert(kConvertCurveToFitted, 2));
    ASSERT_EQ(out.Count(), 1);
    auto* poly = out.At<KtDbPoly>(0);
    ASSERT_NE(poly, nullptr);
    // A closed curve does not repeat its first point: index 36 would be angle 2 pi again. That is
    // why the circle has 36 points where the open arc has 37.
    ASSERT_EQ(poly->VertexCount(), 36u);
    EXPECT_EQ(poly->PolyFlags() & 0xFFu, 0x11u);
    EXPECT_FALSE(poly->HasVertexData());
    for (int i = 0; i < 36; ++i) {
        const double a = 2 * kPi * i / 36;
        ExpectPoint(poly->Points()[i], -1 + r * std::cos(a), 4 + r * std::sin(a));
    }
}

// ---- Ellipses ------------------------------------------------------------------------------

TEST_F(KtDbConvertTest, EllipseToPolyFollowsTheEllipse)
{
    // x^2/16 + y^2/4 = 1 about (1, 1).
    KtDbEllipse closed(KtGePoint3d(1, 1, 0), 0.5, AcGeVector3d(4, 0, 0), AcGeVector3d::kZAxis, KtGeAngle(0),
        KtGeAngle(2 * kPi), 0);
    closed.SetPattern(1, 2);
    Result out(closed.Convert(kConvertCurveToPoly, 2));
    ASSERT_EQ(out.Count(), 1);
    auto* poly = out.At<KtDbPoly>(0);
    ASSERT_NE(poly, nullptr);
    EXPECT_TRUE(poly->IsClosed());
    ASSERT_TRUE(poly->HasVertexData());
    ASSERT_GE(poly->VertexCount(), 4u);
    bool bulged = false;
    for (std::uint32_t i = 0; i < poly->VertexCount(); ++i) {
        const KtGePoint3d& p = poly->Points()[i];
        // Offsets from the centre are put into the ellipse equation, which gives 1 for a point
        // exactly on the outline. The bound of 0.01 is on that value and is not a distance.
        const double dx = p.x - 1, dy = p.y - 1;
        // Biarc joints lie close to the ellipse, not on it.
        EXPECT_NEAR(dx * dx / 16 + dy * dy / 4, 1.0, 0.01) << i;
        bulged = bulged || poly->Vertices()[i].hasBulge();
    }
    EXPECT_TRUE(bulged) << "arc segments, not chords";
    // The outline begins at the end of the major axis, (1 + 4, 1).
    ExpectPoint(poly->Points()[0], 5, 1);
    std::int32_t method = -1, index = -1;
    poly->Pattern(method, index);
    EXPECT_EQ(method, 1);
    EXPECT_EQ(index, 2);

    // The major radius is 4 and the ratio 0.5, so the minor radius is 2 and a quarter turn runs
    // from (4, 0) to (0, 2). An open piece must keep both ends exactly, although the joints
    // between may lie slightly off the ellipse.
    KtDbEllipse quarter(KtGePoint3d(0, 0, 0), 0.5, AcGeVector3d(4, 0, 0), AcGeVector3d::kZAxis, KtGeAngle(0),
        KtGeAngle(kPi / 2), 0);
    Result open(quarter.Convert(kConvertCurveToPoly, 2));
    ASSERT_EQ(open.Count(), 1);
    auto* arc = open.At<KtDbPoly>(0);
    EXPECT_FALSE(arc->IsClosed());
    ExpectPoint(arc->Points()[0], 4, 0);
    ExpectPoint(arc->Points()[arc->VertexCount() - 1], 0, 2);
}

TEST_F(KtDbConvertTest, EllipseToFittedCurveThroughItsOutline)
{
    KtDbEllipse e(KtGePoint3d(0, 0, 0), 0.25, AcGeVector3d(8, 0, 0), AcGeVector3d::kZAxis, KtGeAngle(0),
        KtGeAngle(2 * kPi), 0);
    Result out(e.Convert(kConvertCurveToFitted, 2));
    ASSERT_EQ(out.Count(), 1);
    auto* poly = out.At<KtDbPoly>(0);
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->PolyFlags() & 0xFFu, 0x11u);
    ASSERT_EQ(poly->VertexCount(), 36u);
    for (int i = 0; i < 36; ++i) {
        // The steps are equal in the ellipse's parameter, not in the direction seen from the
        // centre. For i = 3, t is 30 degrees and the point is about (6.93, 1), which lies only
        // some 8 degrees above the major axis.
        const double t = 2 * kPi * i / 36;
        ExpectPoint(poly->Points()[i], 8 * std::cos(t), 2 * std::sin(t));
    }
}

TEST_F(KtDbConvertTest, CurvesThatAreNoNumbersGiveNothing)
{
    const double nan = std::nan("");
    // Each row spoils one value and leaves the others usable, so a check left out for any one of
    // them shows up under its own name.
    struct Case {
        const char* name;
        KtGePoint3d centre;
        double radius, start, end;
    } cases[] = {{"centre", {nan, 0, 0}, 1, 0, 1}, {"radius", {0, 0, 0}, nan, 0, 1},
                 {"infinite radius", {0, 0, 0}, HUGE_VAL, 0, 1}, {"start", {0, 0, 0}, 1, nan, 1},
                 {"end", {0, 0, 0}, 1, 0, HUGE_VAL}};
    const int ids[] = {kConvertCurveToPoly, kConvertCurveToFitted, kConvertToEllipse};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDbArc arc;
        arc.setCenter(c.centre);
        arc.setRadius(c.radius);
        arc.setStartAngle(KtGeAngle(c.start));
        arc.setEndAngle(KtGeAngle(c.end));
        KtDbCircle circle;
        circle.setCenter(c.centre);
        circle.setRadius(c.radius);
        // A circle has no start or end angle, so the rows that spoil only an angle leave it valid.
        // It is expected to refuse just when its centre or radius is not finite.
        const bool circleBad = !std::isfinite(c.centre.x) || !std::isfinite(c.radius);
        for (int id : ids) {
            EXPECT_EQ(arc.Convert(id, 2), nullptr) << id;
            if (circleBad) {
                EXPECT_EQ(circle.Convert(id, 2), nullptr) << id;
            }
        }
    }
    // The ellipse refuses such values when it is set: whatever it converts
    // to holds numbers only.
    KtDbEllipse odd(KtGePoint3d(0, 0, 0), nan, AcGeVector3d(nan, 0, 0), AcGeVector3d::kZAxis, KtGeAngle(0),
        KtGeAngle(nan), 0);
    for (int id : {kConvertCurveToPoly, kConvertCurveToFitted}) {
        // Either outcome is accepted here: a null set has count 0 and skips the loop, while polys
        // that do come back must hold finite coordinates throughout.
        Result out(odd.Convert(id, 2));
        for (int i = 0; i < out.Count(); ++i) {
            auto* poly = out.At<KtDbPoly>(i);
            ASSERT_NE(poly, nullptr);
            for (std::uint32_t k = 0; k < poly->VertexCount(); ++k)
                EXPECT_TRUE(std::isfinite(poly->Points()[k].x) && std::isfinite(poly->Points()[k].y)) << id;
        }
    }
}

TEST_F(KtDbConvertTest, UnknownIdsGiveNothing)
{
    KtDbArc arc(KtGePoint3d(0, 0, 0), 1, KtGeAngle(0), KtGeAngle(1));
    KtDbCircle circle(KtGePoint3d(0, 0, 0), 1);
    KtDbEllipse ellipse(KtGePoint3d(0, 0, 0), 0.5, AcGeVector3d(2, 0, 0), AcGeVector3d::kZAxis, KtGeAngle(0),
        KtGeAngle(1), 0);
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    // Real ids meant for other kinds of entity are mixed with 0 and -1, which shows that a curve
    // refuses a valid id it does not handle as well as a number that is no id.
    const int ids[] = {kConvertExplode, kConvertPolyToLines, kConvertInsert, 0, -1};
    for (int id : ids) {
        EXPECT_EQ(arc.Convert(id, 2), nullptr) << id;
        EXPECT_EQ(circle.Convert(id, 2), nullptr) << id;
        EXPECT_EQ(ellipse.Convert(id, 2), nullptr) << id;
    }
    // An ellipse is already the target type, and asking for it gives null rather than a copy.
    EXPECT_EQ(ellipse.Convert(kConvertToEllipse, 2), nullptr);
    EXPECT_EQ(line.Convert(kConvertCurveToPoly, 2), nullptr);
    EXPECT_EQ(line.CanExplode(), 0);
    EXPECT_EQ(line.Explode(0), nullptr);
}

// The three entry points have to agree: a marker that says it cannot explode must also return null
// from Explode and from the conversion to a symbol. The second marker can explode, yet it still
// refuses an id meant for curves.
TEST_F(KtDbConvertTest, MarkersOfTheAlwaysValidTypeDoNotExplode)
{
    KtDbMarker fixed;
    fixed.setMarkerType(KtDbMarker::kTypeAlwaysValid);
    EXPECT_EQ(fixed.CanExplode(), 0);
    EXPECT_EQ(fixed.Explode(0), nullptr);
    EXPECT_EQ(fixed.Convert(kConvertMarkerToSymbol, 2), nullptr);
    KtDbMarker cross;
    cross.setMarkerType(1);
    EXPECT_EQ(cross.CanExplode(), 1);
    EXPECT_EQ(cross.Convert(kConvertCurveToPoly, 2), nullptr);
}

// ---- Polys ---------------------------------------------------------------------------------

TEST_F(KtDbConvertTest, PolyToLinesAndArcs)
{
    // A closed square whose first side is a half circle about (1, 0), with a
    // repeated corner that gives no line and a hidden side.
    std::vector<KtGeVertex> v{KtGeVertex(-1.0, 0u), KtGeVertex(), KtGeVertex(), KtGeVertex(0.0, KtGeVertex::kHidden),
                              KtGeVertex()};
    KtDbPoly poly;
    ASSERT_EQ(SetFrom(poly, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {2, 2, 0}, {0, 2, 0}}, KtGePoly::kClosed, v),
        KT_STATUS_OK);
    poly.SetPattern(1, 4);
    poly.SetLayer(3);
    // The request is a flag shared by the whole program. It is cleared first so that an earlier
    // request cannot satisfy the check, and cleared again afterwards so that this one does not
    // reach a later test.
    KtConvertSetRedrawRequest(false);
    Result out(poly.Convert(kConvertPolyToLines, 2));
    EXPECT_TRUE(KtConvertRedrawRequested()) << "a filled poly's fill leaves the screen";
    KtConvertSetRedrawRequest(false);
    // Five vertices on a closed poly make five sides. The side from (2, 2) to (2, 2) has no length
    // and the one from (2, 2) to (0, 2) is hidden, which leaves the arc, the right side and the
    // closing side, in the order of the vertices.
    ASSERT_EQ(out.Count(), 3);
    auto* arc = out.At<KtDbArc>(0);
    ASSERT_NE(arc, nullptr);
    // With a bulge of size 1 the chord is a diameter: from (0, 0) to (2, 0) the centre is its
    // midpoint and the radius 1. The sign of the bulge only chooses the side on which the half
    // circle lies.
    ExpectPoint(arc->center(), 1, 0);
    EXPECT_NEAR(arc->radius(), 1.0, kTol);
    auto* right = out.At<KtDbLine>(1);
    ASSERT_NE(right, nullptr);
    ExpectPoint(right->startPoint(), 2, 0);
    ExpectPoint(right->endPoint(), 2, 2);
    auto* back = out.At<KtDbLine>(2);
    ASSERT_NE(back, nullptr);
    ExpectPoint(back->startPoint(), 0, 2);
    ExpectPoint(back->endPoint(), 0, 0);
    // All the pieces take the poly's layer but not its fill, the arc included.
    for (KtDbEntity* e : out.set->Entities()) {
        std::int32_t method = -1, index = -1;
        e->Pattern(method, index);
        EXPECT_EQ(method, 0);
        EXPECT_EQ(e->Layer(), 3);
    }
}

// Three vertices give two lines here, since an open poly has no side from the last point to the
// first. Without a fill nothing else disappears from the screen, so the redraw request must stay
// off. Explode is used instead of Convert and gives lines as well.
TEST_F(KtDbConvertTest, OpenPolyGivesNoClosingLineAndNoRedraw)
{
    KtDbPoly poly;
    ASSERT_EQ(SetFrom(poly, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, 0), KT_STATUS_OK);
    KtConvertSetRedrawRequest(false);
    Result out(poly.Explode(0));
    EXPECT_FALSE(KtConvertRedrawRequested());
    ASSERT_EQ(out.Count(), 2);
    ExpectPoint(out.At<KtDbLine>(0)->startPoint(), 0, 0);
    ExpectPoint(out.At<KtDbLine>(1)->endPoint(), 4, 3);
    EXPECT_EQ(poly.CanExplode(), 1);
}

TEST_F(KtDbConvertTest, AThickPolyExplodesIntoAFaceListOfItsOwn)
{
    KtDbPoly poly;
    ASSERT_EQ(SetFrom(poly, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, KtGePoly::kClosed), KT_STATUS_OK);
    poly.setThickness(1.0);
    poly.SetLayer(5);
    // This pointer belongs to the poly and is read again after Explode, so the poly's own walls
    // must survive the explosion.
    const KtGeHedron* walls = poly.GetHedron();
    ASSERT_NE(walls, nullptr) << "a wall of faces";
    Result out(poly.Explode(0));
    ASSERT_EQ(out.Count(), 1);
    auto* faces = out.At<KtDbHedron>(0);
    ASSERT_NE(faces, nullptr);
    EXPECT_EQ(faces->Layer(), 5) << "the poly's property";
    ASSERT_NE(faces->GetHedron(), nullptr);
    // Different pointers show that the new entity has a face list of its own, and the equal face
    // and vertex counts show that the content was carried over.
    EXPECT_NE(faces->GetHedron(), walls) << "a copy, not the poly's own";
    EXPECT_EQ(faces->GetHedron()->Faces().GetCount(), walls->Faces().GetCount());
    ASSERT_EQ(faces->GetHedron()->Vertices().GetCount(), walls->Vertices().GetCount());
    // The walls of the 2 x 2 square one unit high: z is 0 or 1, x and y 0 or 2.
    for (const KtGeVertex3d* v : faces->GetHedron()->Vertices()) {
        EXPECT_TRUE(v->x == 0.0 || v->x == 2.0);
        EXPECT_TRUE(v->y == 0.0 || v->y == 2.0);
        EXPECT_TRUE(v->z == 0.0 || v->z == 1.0);
    }
    // Asking for the class KtDbHedron directly leads to one face list too, while the id for lines
    // below ignores the thickness and gives the four sides of the square.
    Result direct(poly.ConvertTo(&KtDbHedron::GetThisClass(), 2));
    EXPECT_EQ(direct.Count(), 1);
    Result lines(poly.Convert(kConvertPolyToLines, 2));
    EXPECT_EQ(lines.Count(), 4) << "asked for lines, it still gives them";

    KtDbPoly flat;
    // No thickness is set on this poly, so there are no walls to hand over and the conversion
    // returns null.
    ASSERT_EQ(SetFrom(flat, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, KtGePoly::kClosed), KT_STATUS_OK);
    EXPECT_EQ(flat.ConvertTo(&KtDbHedron::GetThisClass(), 2), nullptr) << "no faces, no face list";
}

// A 3D program, where polys carry materials.
class ThreeD : public KtEntityAidsHost {
public:
    // Installing the host returns the one that was there before, and the destructor puts that one
    // back. Tied to an object's lifetime, this also works when an ASSERT leaves the test early.
    ThreeD() : m_before(KtSetEntityAidsHost(this)) {}
    ~ThreeD() override { KtSetEntityAidsHost(m_before); }
    // A copy would put the old host back in its own destructor, while the first object still
    // counted on being installed.
    ThreeD(const ThreeD&) = delete;
    ThreeD& operator=(const ThreeD&) = delete;
    bool Is3D() override { return true; }

private:
    KtEntityAidsHost* m_before;
};

// The face list explodes into one closed poly per face through the face's
// corners, filled solid in the palette entry of the pen colour, each face's
// material on its poly.
TEST_F(KtDbConvertTest, AFaceListExplodesIntoOneFilledPolyPerFace)
{
    // Declared first and so destroyed last: the 3D host stays in place until the exploded polys
    // and the face list have been deleted.
    ThreeD program;
    auto* h = new KtGeHedron;
    KtGeVertex3d* v[5];
    // The first four points form a flat square and the fifth lies 3 above its centre. The square
    // face uses the first four, the triangle the first two and the raised one.
    const AcGePoint3d p[5] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 3}};
    for (int i = 0; i < 5; ++i)
        v[i] = h->InsertVertex(p[i]);
    // One face has a material and the other has none, so the test can tell a face's own material
    // from one applied to the whole list.
    ASSERT_NE(h->InsertFace({v[0], v[1], v[2], v[3]}, nullptr, new KtFakeMaterial(4)), nullptr);
    ASSERT_NE(h->InsertFace({v[0], v[1], v[4]}, nullptr, nullptr), nullptr);
    KtDbHedron faces(h);
    faces.SetLayer(2);
    EXPECT_EQ(faces.CanExplode(), 1);
    Result out(faces.Explode(0));
    ASSERT_EQ(out.Count(), 2);
    auto* square = out.At<KtDbPoly>(0);
    auto* triangle = out.At<KtDbPoly>(1);
    ASSERT_NE(square, nullptr);
    ASSERT_NE(triangle, nullptr);
    KtGePoly record;
    ASSERT_TRUE(square->GetPOLY(record));
    EXPECT_TRUE(record.isClosed());
    ASSERT_EQ(record.m_count, 4u);
    ExpectPoint(record.m_points[2], 2, 2);
    // The same record is filled again here, so the checks on the square have to come before this
    // call.
    ASSERT_TRUE(triangle->GetPOLY(record));
    ASSERT_EQ(record.m_count, 3u);
    // The height of 3 must come through: the faces become polys in space and are not flattened to
    // z = 0.
    ExpectPoint(record.m_points[2], 1, 1, 3);
    std::int32_t method = -1, index = -1;
    square->Pattern(method, index);
    EXPECT_EQ(method, 1) << "filled solid";
    EXPECT_EQ(index, 0) << "a pen colour of no drawing is colour 0";
    EXPECT_EQ(square->Layer(), 2);
    auto* material = dynamic_cast<const KtFakeMaterial*>(square->GetMaterialPtr());
    ASSERT_NE(material, nullptr) << "the face's material";
    EXPECT_EQ(material->value, 4);
    EXPECT_EQ(triangle->GetMaterialPtr(), nullptr) << "no face material, no entity material";
}

// The landscape bit of the program's second flag word, read by the polyline
// library's services, keeps polys and face lists whole.
TEST_F(KtDbConvertTest, TheLandscapeBitOfTheProgramKeepsPolysAndFaceListsWhole)
{
    KtTestAppFlags app;
    KtAppCommands* before = KtSetAppCommands(&app);
    KtDbPoly poly;
    ASSERT_EQ(SetFrom(poly, {{0, 0, 0}, {1, 0, 0}}, 0), KT_STATUS_OK);
    KtDbHedron faces(new KtGeHedron);
    // A different bit comes first as a control: with it set, both entities can still explode. The
    // flags change after the program object was installed, so the answer has to be read at the
    // time of the call.
    app.flags2 = 0x400;
    EXPECT_EQ(poly.CanExplode(), 1);
    EXPECT_EQ(faces.CanExplode(), 1);
    app.flags2 = 0x2000000;
    EXPECT_EQ(poly.CanExplode(), 0);
    EXPECT_EQ(faces.CanExplode(), 0);
    KtSetAppCommands(before);
}

TEST_F(KtDbConvertTest, HatchedPolyConvertsAndAsksForARedraw)
{
    KtDbPoly poly;
    ASSERT_EQ(SetFrom(poly, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, KtGePoly::kClosed), KT_STATUS_OK);
    // Fill method 2 must raise the redraw request just as method 1 does in the test with the half
    // circle. The closed triangle still gives its three sides.
    poly.SetPattern(2, 1);
    KtConvertSetRedrawRequest(false);
    Result out(poly.Convert(kConvertPolyToLines, 2));
    EXPECT_TRUE(KtConvertRedrawRequested());
    KtConvertSetRedrawRequest(false);
    EXPECT_EQ(out.Count(), 3);
}

// The ids open to a poly depend on its type. A plain poly refuses the two curve ids, and a curve
// refuses the id for plain polys and cannot explode at all. Asking a plain poly for its own class
// or for an arc gives null too.
TEST_F(KtDbConvertTest, PolyIdsAndCurves)
{
    KtDbPoly plain;
    ASSERT_EQ(SetFrom(plain, {{0, 0, 0}, {1, 0, 0}}, 0), KT_STATUS_OK);
    EXPECT_EQ(plain.Convert(kConvertCurveToLines, 2), nullptr);
    EXPECT_EQ(plain.Convert(kConvertCurveToPlainPoly, 2), nullptr);
    EXPECT_EQ(plain.ConvertTo(&KtDbPoly::GetThisClass(), 2), nullptr);
    EXPECT_EQ(plain.ConvertTo(&KtDbArc::GetThisClass(), 2), nullptr);

    KtDbPoly curve;
    ASSERT_EQ(SetFrom(curve, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, KtGePoly::kFittedCurve), KT_STATUS_OK);
    ASSERT_EQ(curve.Type(), KtDbPoly::kTypeCurve);
    EXPECT_EQ(curve.Convert(kConvertPolyToLines, 2), nullptr);
    EXPECT_EQ(curve.CanExplode(), 0);
    EXPECT_EQ(curve.Explode(0), nullptr);
}

TEST_F(KtDbConvertTest, CurvesConvertAlongTheirCurvePoints)
{
    // A fitted curve passes through its vertices: the lines it converts to
    // chain from the first vertex to the last through the other two, and
    // the plain poly holds the same points.
    const std::vector<KtGePoint3d> vertices{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    KtDbPoly curve;
    ASSERT_EQ(SetFrom(curve, vertices, KtGePoly::kFittedCurve), KT_STATUS_OK);
    Result lines(curve.Convert(kConvertCurveToLines, 2));
    // Three lines would merely join the four vertices, so more than three means that the curve
    // between them was sampled.
    ASSERT_GT(lines.Count(), 3);
    std::size_t passed = 0;
    for (int i = 0; i < lines.Count(); ++i) {
        KtDbLine* line = lines.At<KtDbLine>(i);
        ASSERT_NE(line, nullptr);
        if (i > 0) {
            // Exact equality is intended: neighbouring lines share one curve point, so the chain
            // must have no gap, not even one the size of a rounding error.
            EXPECT_EQ(line->startPoint(), lines.At<KtDbLine>(i - 1)->endPoint()) << "line " << i;
        }
        if (passed < vertices.size() && line->startPoint().isEqualTo(vertices[passed]))
            ++passed;
    }
    // The loop looks at start points only. The first three vertices each start a line, while the
    // fourth is just the end of the last line and is checked on its own below.
    EXPECT_EQ(passed, 3u);
    ExpectPoint(lines.At<KtDbLine>(lines.Count() - 1)->endPoint(), 3, 1);

    Result plain(curve.Convert(kConvertCurveToPlainPoly, 2));
    ASSERT_EQ(plain.Count(), 1);
    KtDbPoly* poly = plain.At<KtDbPoly>(0);
    ASSERT_NE(poly, nullptr);
    EXPECT_NE(poly->Type(), KtDbPoly::kTypeCurve);
    // A chain of n lines has n + 1 points: the poly holds the n start points and the end of the
    // last line.
    ASSERT_EQ(poly->VertexCount(), static_cast<std::uint32_t>(lines.Count() + 1));
    for (int i = 0; i < lines.Count(); ++i)
        EXPECT_EQ(poly->Points()[i], lines.At<KtDbLine>(i)->startPoint()) << "point " << i;

    // A spline through the reflected end points starts and ends at its end
    // vertices.
    KtDbPoly spline;
    ASSERT_EQ(SetFrom(spline, vertices, KtGePoly::kSpline), KT_STATUS_OK);
    Result splineLines(spline.Convert(kConvertCurveToLines, 2));
    ASSERT_GT(splineLines.Count(), 3);
    ExpectPoint(splineLines.At<KtDbLine>(0)->startPoint(), 0, 0);
    const KtGePoint3d end = splineLines.At<KtDbLine>(splineLines.Count() - 1)->endPoint();
    // The spline's last point is computed, so it gets a looser bound than the start, which must
    // match to 1e-9.
    EXPECT_NEAR(end.x, 3, 1e-6);
    EXPECT_NEAR(end.y, 1, 1e-6);
}

TEST_F(KtDbConvertTest, CurvePointsToAWidePlainPoly)
{
    KtDbPoly curve;
    ASSERT_EQ(SetFrom(curve, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, KtGePoly::kFittedCurve, {}, 2.0), KT_STATUS_OK);
    curve.SetPattern(1, 6);
    // Five points are passed in although the curve has three vertices. The result must have five,
    // which shows that it is built from the points given and not from the curve's own vertices.
    const std::vector<KtGePoint3d> points{{0, 0, 0}, {0.5, 0.7, 0}, {1, 1, 0}, {1.5, 0.7, 0}, {2, 0, 0}};
    Result out(KtConvertCurvePoints(curve, points, &KtDbPoly::GetThisClass()));
    ASSERT_EQ(out.Count(), 1);
    auto* poly = out.At<KtDbPoly>(0);
    ASSERT_NE(poly, nullptr);
    ASSERT_EQ(poly->VertexCount(), 5u);
    EXPECT_EQ(poly->Type(), KtDbPoly::kTypeOpen);
    EXPECT_EQ(poly->Width(), 0.0);
    ASSERT_TRUE(poly->HasVertexData());
    for (std::uint32_t i = 0; i < 5; ++i) {
        // The curve's width of 2 moves to both ends of each segment in the vertex data, and the
        // width of the poly itself becomes 0. Bulges stay 0 because the points already follow the
        // curve.
        EXPECT_EQ(poly->Vertices()[i].startWidth, 2.0);
        EXPECT_EQ(poly->Vertices()[i].endWidth, 2.0);
        EXPECT_EQ(poly->Vertices()[i].bulge, 0.0);
        ExpectPoint(poly->Points()[i], points[i].x, points[i].y);
    }
    std::int32_t method = -1, index = -1;
    poly->Pattern(method, index);
    EXPECT_EQ(method, 1) << "the whole property";

    KtDbPoly thin;
    ASSERT_EQ(SetFrom(thin, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, KtGePoly::kFittedCurve | KtGePoly::kClosed),
        KT_STATUS_OK);
    // Without a width there is nothing to store per vertex, so the poly has no vertex data. The
    // closed flag of the curve decides the type of the result.
    Result plain(KtConvertCurvePoints(thin, points, &KtDbPoly::GetThisClass()));
    ASSERT_EQ(plain.Count(), 1);
    EXPECT_FALSE(plain.At<KtDbPoly>(0)->HasVertexData());
    EXPECT_EQ(plain.At<KtDbPoly>(0)->Type(), KtDbPoly::kTypeClosed);
}

TEST_F(KtDbConvertTest, CurvePointsToLines)
{
    struct Case {
        const char* name;
        bool closed;
        std::vector<KtGePoint3d> points;
        int lines;
    } cases[] = {
        {"closed of two points", true, {{0, 0, 0}, {3, 0, 0}}, 1},
        {"closed of four points", true, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 4},
        {"open of four points", false, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 3},
        {"one point", true, {{0, 0, 0}}, 0},
    };
    // Two points of a closed curve give one line, since a closing line would only run back over
    // it. With four points the closing line counts: 4 lines when closed, 3 when open. A single
    // point gives none, even when the curve is closed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDbPoly curve;
        const std::uint32_t flags = KtGePoly::kFittedCurve | (c.closed ? KtGePoly::kClosed : 0u);
        ASSERT_EQ(SetFrom(curve, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, flags), KT_STATUS_OK);
        curve.SetPattern(1, 1);
        Result out(KtConvertCurvePoints(curve, c.points, &KtDbLine::GetThisClass()));
        ASSERT_EQ(out.Count(), c.lines);
        for (int i = 0; i < c.lines; ++i) {
            auto* line = out.At<KtDbLine>(i);
            ASSERT_NE(line, nullptr);
            const KtGePoint3d& a = c.points[static_cast<std::size_t>(i)];
            // The remainder leads the closing line back to the start: for i = 3 of four points, 4
            // % 4 is 0. Open rows stop at i = 2 and never wrap.
            const KtGePoint3d& b = c.points[static_cast<std::size_t>(i + 1) % c.points.size()];
            ExpectPoint(line->startPoint(), a.x, a.y);
            ExpectPoint(line->endPoint(), b.x, b.y);
            std::int32_t method = -1, index = -1;
            line->Pattern(method, index);
            EXPECT_EQ(method, 0);
        }
    }
    KtDbPoly curve;
    ASSERT_EQ(SetFrom(curve, {{0, 0, 0}, {1, 1, 0}}, KtGePoly::kFittedCurve), KT_STATUS_OK);
    // Only lines and polys are shown as targets for curve points; the class of an arc is refused
    // with null.
    EXPECT_EQ(KtConvertCurvePoints(curve, {{0, 0, 0}, {1, 1, 0}}, &KtDbArc::GetThisClass()), nullptr);
}

// ---- Segment pieces ------------------------------------------------------------------------

TEST_F(KtDbConvertTest, BulgeSegmentsBecomeArcs)
{
    KtSet set;
    KtProperty property;
    property.SetLayer(2);
    // The helper returns how many entities it added. A chord of 2 with bulge 1 gives the half
    // circle about (1, 0), while equal end points span no arc, add nothing and return 0.
    EXPECT_EQ(CAD_ConvertBulgeSegment(set, KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0), 1.0, property), 1);
    EXPECT_EQ(CAD_ConvertBulgeSegment(set, KtGePoint3d(0, 0, 0), KtGePoint3d(0, 0, 0), 1.0, property), 0);
    ASSERT_EQ(set.GetEntityCount(), 1);
    auto* arc = dynamic_cast<KtDbArc*>(set.GetOneEntity());
    ASSERT_NE(arc, nullptr);
    ExpectPoint(arc->center(), 1, 0);
    EXPECT_NEAR(arc->radius(), 1.0, kTol);
    EXPECT_EQ(arc->Layer(), 2);
    // This set is a plain local without the Result wrapper, so the test has to delete the entities
    // itself.
    set.DeleteEntities(0);
}

TEST_F(KtDbConvertTest, HatchSegmentsGoToTheirOwnRunsResult)
{
    KtSet first, second;
    // A context only points to the set that receives its lines, so two runs can be interleaved
    // without mixing their results. The third has no set, and its segment is refused with 0.
    KtConvertHatchContext a{&first}, b{&second}, none;
    KtProperty property;
    property.SetPen(5);
    const AcGeLineSeg3d segment(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0));
    EXPECT_EQ(CAD_ConvertHatchSegment(a, segment, property), 1);
    EXPECT_EQ(CAD_ConvertHatchSegment(b, segment, property), 1);
    // The same segment is sent to the second run twice and must count twice: duplicates are not
    // merged.
    EXPECT_EQ(CAD_ConvertHatchSegment(b, segment, property), 1);
    EXPECT_EQ(CAD_ConvertHatchSegment(none, segment, property), 0);
    EXPECT_EQ(CAD_ConvertHatchSegment(a, AcGeLineSeg3d(AcGePoint3d(1, 1, 0), AcGePoint3d(1, 1, 0)), property), 0);
    EXPECT_EQ(first.GetEntityCount(), 1);
    EXPECT_EQ(second.GetEntityCount(), 2);
    auto* line = dynamic_cast<KtDbLine*>(first.GetOneEntity());
    ASSERT_NE(line, nullptr);
    ExpectPoint(line->endPoint(), 3, 4);
    EXPECT_EQ(line->Pen(), 5);
    first.DeleteEntities(0);
    second.DeleteEntities(0);
}

// ---- Inserts -------------------------------------------------------------------------------

TEST_F(KtDbConvertTest, PensBySymbolTakeTheInsertsValuesUnlessKept)
{
    // Declared before the drawing and so destroyed after it, which keeps the symbol alive as long
    // as the drawing that holds the insert.
    KtSymbolHolder holder;
    KtFakeDrawing dwg;
    // The line's pen takes colour and width from the insert but has a style of its own, 3. The
    // insert's pen has colour 1, width 4 and style 0. Resolving must therefore give 1, 4 and 3:
    // the insert's style does not replace one that the part sets itself.
    const std::int32_t bySymbol = dwg.Merge(-2, -2, 3);
    const std::int32_t red = dwg.Merge(1, 4, 0);
    auto* part = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    part->SetPen(bySymbol, false);
    holder.symbol.GetEntList(kSymList2D)->Add(part);
    auto* insert = new KtDbInsert;
    insert->AddToDwg(&dwg, nullptr, 0);
    ASSERT_TRUE(insert->SetDefinition(&holder.symbol));
    insert->SetPen(red, false);
    insert->SetLayer(6);
    struct Case {
        bool keep;
        std::int32_t colour, width, style;
    } cases[] = {{false, 1, 4, 3}, {true, -2, -2, 3}};
    // The setting is shared by the whole program, so its value is saved here and written back
    // after the loop.
    const bool before = KtIni::GetBool(kKeepBySymbolOnExplode);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep ? "kept by symbol" : "resolved");
        KtIni::SetBool(kKeepBySymbolOnExplode, c.keep);
        Result out(insert->Explode(0));
        ASSERT_EQ(out.Count(), 1);
        std::int32_t colour = 0, width = 0, style = 0;
        // Pens are compared by the values the drawing stores for them, because the index of a
        // merged pen says nothing by itself about colour, width or style.
        ASSERT_TRUE(dwg.GetActuals(out.At<KtDbEntity>(0)->Pen(), &colour, &width, &style));
        EXPECT_EQ(colour, c.colour);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(style, c.style);
        EXPECT_EQ(out.At<KtDbEntity>(0)->Layer(), 6) << "the insert's layer";
    }
    KtIni::SetBool(kKeepBySymbolOnExplode, before);
    dwg.main.Clear();
}

// ---- What the program and the drawing decide ------------------------------------------------

class Landscape : public KtCurveServices {
public:
    bool InLandscape() override { return true; }
};

TEST_F(KtDbConvertTest, LandscapeProgramsExplodeNoPolysAndMarkers)
{
    KtDbPoly poly;
    ASSERT_EQ(SetFrom(poly, {{0, 0, 0}, {1, 0, 0}}, 0), KT_STATUS_OK);
    KtDbMarker marker;
    marker.setMarkerType(1);
    KtDbGroup group;
    Landscape landscape;
    // Here the installed services object answers the landscape question itself, without the
    // program's flag word.
    KtCurveServices* before = KtSetCurveServices(&landscape);
    EXPECT_EQ(poly.CanExplode(), 0);
    EXPECT_EQ(marker.CanExplode(), 0);
    // The group is the control: it can still explode, so landscape holds back polys and markers
    // without switching off exploding altogether.
    EXPECT_EQ(group.CanExplode(), 1);
    KtSetCurveServices(before);
    // The same entities can explode again once the old services are back, so the answer is asked
    // for anew and not remembered.
    EXPECT_EQ(poly.CanExplode(), 1);
    EXPECT_EQ(marker.CanExplode(), 1);
}

// A drawing that samples curves with 18 segments, as 3D programs do.
class CoarseDrawing : public KtFakeDrawing {
public:
    int EllipseSegments() const override { return 18; }
};

TEST_F(KtDbConvertTest, SampledCurvesFollowTheirDrawingsSegments)
{
    CoarseDrawing dwg;
    auto* arc = new KtDbArc(KtGePoint3d(0, 0, 0), 1, KtGeAngle(0), KtGeAngle(kPi));
    auto* circle = new KtDbCircle(KtGePoint3d(0, 0, 0), 1);
    // The entities must be in the drawing before they are converted, since the segment count comes
    // from it. The earlier tests convert curves that are in no drawing and get 36.
    arc->AddToDwg(&dwg, nullptr, 0);
    circle->AddToDwg(&dwg, nullptr, 0);
    Result fromArc(arc->Convert(kConvertCurveToFitted, 2));
    Result fromCircle(circle->Convert(kConvertCurveToFitted, 2));
    ASSERT_EQ(fromArc.Count(), 1);
    ASSERT_EQ(fromCircle.Count(), 1);
    // The rule for the ends is the same as with 36 segments: 18 steps give the open arc 19 points
    // and the closed circle 18.
    EXPECT_EQ(fromArc.At<KtDbPoly>(0)->VertexCount(), 19u);
    EXPECT_EQ(fromCircle.At<KtDbPoly>(0)->VertexCount(), 18u);
    // One step of the circle is 2 pi / 18 = pi / 9, or 20 degrees. This shows that the points are
    // spread over the whole circle and not simply cut off after 18.
    ExpectPoint(fromCircle.At<KtDbPoly>(0)->Points()[1], std::cos(kPi / 9), std::sin(kPi / 9));
}

} // namespace
