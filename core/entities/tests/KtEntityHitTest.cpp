// The entities' own hit tests in plan and 3-D views: lines, markers,
// circles, arcs and ellipses with the inside and centre flags, the chords a
// 3-D view samples, inserts by their members and their insertion point,
// groups by their members, embedded objects by their frame; and the hit
// walks over a drawing's walker.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/entities/CAD_Hit.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbContainer.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtHit.h"
#include "core/entities/KtPickRecord.h"
#include "core/entities/tests/KtDbTextTestAids.h"
#include "core/entities/tests/KtFakeWalkDrawing.h"
#include "core/entities/tests/KtHitViewTest.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "geometry/primitives/KtGeInstance.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

// The tests below compare against an aperture of 0.875 world units in the plan view, so their
// clicks lie clearly to one side of it: a quarter or half unit off for a hit, a whole unit or more
// for a miss.
constexpr double kPi = std::numbers::pi;
constexpr unsigned kInside = KtHit::kInside;
constexpr unsigned kCentres = KtHit::kCentres;

// A drawing with walkers and a pick record.
class HitDrawing : public KtFakeWalkDrawing {
public:
    KtPickRecord* PickRecord() override { return &record; }
    // While selected is null nothing counts as selected, a null entity included.
    bool UserFind(const KtDbEntity* entity) override { return entity && entity == selected; }
    // Outlives a single request, so a test resets it before a click whose record it goes on to
    // read.
    KtPickRecord record;
    const KtDbEntity* selected = nullptr;
};

// Clicks are given in world units on pixel centres' multiples.
class EntityHitTest : public KtHitViewTest {
protected:
    // The answer of entity to a plan click at world (x, y).
    int PlanHit(KtDbEntity& entity, double x, double y, unsigned flags = 0)
    {
        // Each call builds a new request, so the flags and transforms of one click do not reach
        // the next. What does carry over is the pick record in dwg.
        KtHit hit(&plan, At(x, y), KtHit::kGripCommand, flags);
        hit.SetDrawing(&dwg);
        return entity.isHit(hit);
    }
    int ViewHit(KtView& view, KtDbEntity& entity, double x, double y, unsigned flags = 0)
    {
        // The click is named by a world point in the plane z = 0, which Device turns into the
        // view's own coordinates. Geometry drawn at z = 0 can thus be clicked by its own x and y.
        KtHit hit(&view, Device(view, KtGePoint3d(x, y, 0)), KtHit::kGripCommand, flags);
        hit.SetDrawing(&dwg);
        return entity.isHit(hit);
    }

    HitDrawing dwg;
};

// One click and the value isHit has to return for it; what names the case in a failure message.
struct PlanCase {
    const char* what;
    double x, y;
    unsigned flags;
    int expected;
};

// The hit function is passed in because PlanHit is a protected member of the fixture: a lambda
// written in a test body may call it, this free function may not.
void RunPlanCases(EntityHitTest& test, KtDbEntity& entity, std::initializer_list<PlanCase> cases,
                  const std::function<int(KtDbEntity&, double, double, unsigned)>& hit)
{
    (void)test;
    // EXPECT_EQ does not end the loop, so a failing case is reported by its name and the ones
    // after it still run.
    for (const PlanCase& c : cases)
        EXPECT_EQ(hit(entity, c.x, c.y, c.flags), c.expected) << c.what;
}

// ---- Plan views ------------------------------------------------------------------

TEST_F(EntityHitTest, PlanLineIsHitWithinTheApertureOfItsSegment)
{
    // The segment ends at x = 14, so the click at 15.5 lies on its extension, 1.5 past the end. It
    // would be a hit if the distance were taken to the endless line instead of the segment.
    KtDbLine line(KtGePoint3d(2, 2, 0), KtGePoint3d(14, 2, 0));
    auto hit = [&](KtDbEntity& e, double x, double y, unsigned f) { return PlanHit(e, x, y, f); };
    RunPlanCases(*this, line,
                 {
                     {"on the line", 8, 2, 0, 1},
                     {"half a unit above", 8, 2.5, 0, 1},
                     {"a unit above: beyond 0.875", 8, 3, 0, 0},
                     {"past its end along it", 15.5, 2, 0, 0},
                 },
                 hit);
}

TEST_F(EntityHitTest, PlanMarkerIsHitNearItsPosition)
{
    KtDbMarker marker;
    marker.setPosition(KtGePoint3d(3, 3, 0));
    EXPECT_EQ(PlanHit(marker, 3.5, 3), 1);
    EXPECT_EQ(PlanHit(marker, 4, 3), 0);
}

TEST_F(EntityHitTest, PlanCircleInsideOnlyWithTheInsideFlagCentreWithTheCentreFlag)
{
    // The outline crosses y = 8 at x = 12. The click at 9.5 is 2.5 from the outline and 1.5 from
    // the centre, beyond the aperture of both, so there kInside alone makes it a hit. At (8, 8)
    // either flag is enough.
    KtDbCircle circle(KtGePoint3d(8, 8, 0), 4);
    auto hit = [&](KtDbEntity& e, double x, double y, unsigned f) { return PlanHit(e, x, y, f); };
    RunPlanCases(*this, circle,
                 {
                     {"half a unit outside the outline", 12.5, 8, 0, 1},
                     {"a unit outside", 13, 8, 0, 0},
                     {"at the centre, no flag", 8, 8, 0, 0},
                     {"at the centre, centres", 8, 8, kCentres, 1},
                     {"at the centre, inside", 8, 8, kInside, 1},
                     {"inside, 1.5 from the centre, centres", 9.5, 8, kCentres, 0},
                     {"inside, 1.5 from the centre, inside", 9.5, 8, kInside, 1},
                     {"outside with the inside flag", 14, 8, kInside, 0},
                 },
                 hit);
}

TEST_F(EntityHitTest, PlanArcIsNeverHitInsideAndOnlyAlongItsSweep)
{
    // The upper half: from 0 to pi counter-clockwise.
    KtDbArc arc(KtGePoint3d(8, 8, 0), 4, KtGeAngle(0.0), KtGeAngle(kPi));
    auto hit = [&](KtDbEntity& e, double x, double y, unsigned f) { return PlanHit(e, x, y, f); };
    // (8, 4) is on the full circle but outside the sweep, so the angles have to be tested as well
    // as the radius. (8, 9) is 3 below the curve and 1 above the centre, out of reach of both, so
    // it asks about the interior alone: an arc has none to hit, even with kInside.
    RunPlanCases(*this, arc,
                 {
                     {"on the top of the sweep", 8, 12.25, 0, 1},
                     {"where the lower half would be", 8, 4, 0, 0},
                     {"inside with the inside flag", 8, 9, kInside, 0},
                     {"at the centre with centres", 8, 8, kCentres, 1},
                     {"at the centre without", 8, 8, 0, 0},
                 },
                 hit);
}

TEST_F(EntityHitTest, PlanEllipseFullIsHitInsideWithTheFlagAnOpenArcIsNot)
{
    // Major radius 4 along x, minor radius 2.
    KtDbEllipse full(KtGePoint3d(8, 8, 0), 0.5, AcGeVector3d(4, 0, 0), AcGeVector3d::kZAxis, KtGeAngle(0.0),
                     KtGeAngle(2 * kPi), 0);
    KtDbEllipse half(KtGePoint3d(8, 8, 0), 0.5, AcGeVector3d(4, 0, 0), AcGeVector3d::kZAxis, KtGeAngle(0.0),
                     KtGeAngle(kPi), 0);
    auto hit = [&](KtDbEntity& e, double x, double y, unsigned f) { return PlanHit(e, x, y, f); };
    // (9, 8.5) is inside because (1 / 4)^2 + (0.5 / 2)^2 = 0.125 is below 1, and it is more than a
    // unit from the outline. Without the flag it therefore misses, and with the flag only the
    // inside test can answer.
    RunPlanCases(*this, full,
                 {
                     {"past the major end", 12.5, 8, 0, 1},
                     {"past the minor end", 8, 10.5, 0, 1},
                     {"a unit past the minor end", 8, 11, 0, 0},
                     {"inside, no flag", 9, 8.5, 0, 0},
                     {"inside, inside flag", 9, 8.5, kInside, 1},
                     {"centre with centres", 8, 8, kCentres, 1},
                 },
                 hit);
    // The sweep runs from (12, 8) over (8, 10) to (4, 8). The click at (9, 8.5) with kInside, a
    // hit on the full ellipse above, has to miss here.
    RunPlanCases(*this, half,
                 {
                     {"on the upper half", 8, 10, 0, 1},
                     {"where the lower half would be", 8, 6, 0, 0},
                     {"inside the open arc, inside flag", 9, 8.5, kInside, 0},
                 },
                 hit);
}

TEST_F(EntityHitTest, PlanCircleOfAScaledInsertIsTheEllipseItBecomes)
{
    // Radius 2 about (4, 4), stretched twice along x and moved 4 up: the
    // ellipse about (8, 8) with radii 4 and 2.
    KtDbCircle circle(KtGePoint3d(4, 4, 0), 2);
    struct Case {
        const char* what;
        double x, y;
        unsigned flags;
        int expected;
    } cases[] = {
        {"past the stretched end", 12.5, 8, 0, 1},
        {"past the unstretched end", 8, 10.5, 0, 1},
        {"a unit past it", 8, 11, 0, 0},
        {"where the unplaced circle lies", 6.25, 4, 0, 0},
        {"inside, inside flag", 6, 8, kInside, 1},
        {"inside, no flag", 6, 8, 0, 0},
    };
    for (const Case& c : cases) {
        // The request is built here and not by PlanHit, since the transform must be on it before
        // the entity is asked. A new one for each case keeps the pushed transforms from piling up.
        KtHit hit(&plan, At(c.x, c.y), KtHit::kGripCommand, c.flags);
        // The matrix on the right acts first: the centre (4, 4) goes to (8, 4) and then to (8, 8),
        // and the radius 2 becomes 4 along x and stays 2 along y. The click at (6.25, 4) is a
        // quarter unit from the outline before placing, so it would hit if the transform were
        // ignored.
        hit.push(KtGeMatrix3d(AcGeMatrix3d::translation(AcGeVector3d(0, 4, 0)) *
                              AcGeMatrix3d::scaling(AcGeScale3d(2, 1, 1))));
        EXPECT_EQ(circle.isHit(hit), c.expected) << c.what;
    }
}

TEST_F(EntityHitTest, PlanArcOfAMirroringInsertIsTheMirroredSweep)
{
    // The upper half about (8, 8) mirrored about y = 8: the lower half.
    KtDbArc arc(KtGePoint3d(8, 8, 0), 4, KtGeAngle(0.0), KtGeAngle(kPi));
    struct Case {
        const char* what;
        double x, y;
        int expected;
    } cases[] = {
        {"the bottom of the mirrored sweep", 8, 3.75, 1},
        {"where the unmirrored sweep lies", 8, 12.25, 0},
        {"its ends stay", 12.25, 8, 1},
    };
    for (const Case& c : cases) {
        KtHit hit(&plan, At(c.x, c.y), KtHit::kGripCommand, 0);
        // A point's y becomes 16 - y: the top (8, 12) goes to (8, 4), and the ends on y = 8 stay
        // put. The order matters, as moving first and mirroring second would give -(y + 16).
        // Mapping the centre and radius but keeping the angles would leave the upper half, which
        // the second case rules out.
        hit.push(KtGeMatrix3d(AcGeMatrix3d::translation(AcGeVector3d(0, 16, 0)) *
                              AcGeMatrix3d::scaling(AcGeScale3d(1, -1, 1))));
        EXPECT_EQ(arc.isHit(hit), c.expected) << c.what;
    }
}

TEST_F(EntityHitTest, CurvesOfNonFiniteOrHugeGeometryAreNoHitAndNoHang)
{
    const double nan = std::nan("");
    const double inf = INFINITY;
    const unsigned all = kInside | kCentres;
    auto view = TopView();
    // Ordered comparisons with NaN are false, and 1e300 is finite but its square overflows to
    // infinity, so distances from these centres can come out as NaN or infinity. The answer must
    // still be a plain 0, also from the inside and centre tests that the two flags switch on.
    for (const KtGePoint3d& centre : {KtGePoint3d(nan, 8, 0), KtGePoint3d(inf, 8, 0), KtGePoint3d(1e300, 8, 0)}) {
        KtDbCircle circle(centre, 2);
        KtDbArc arc(centre, 2, KtGeAngle(0.0), KtGeAngle(1.0));
        KtDbEllipse ellipse(centre, 0.5, AcGeVector3d(4, 0, 0), AcGeVector3d::kZAxis, KtGeAngle(0.0),
                            KtGeAngle(2 * kPi), 0);
        for (KtDbEntity* e : std::initializer_list<KtDbEntity*>{&circle, &arc, &ellipse}) {
            EXPECT_EQ(PlanHit(*e, 8, 8, all), 0) << e->TypeName() << " at x " << centre.x;
            EXPECT_EQ(ViewHit(*view, *e, 0, 0, all), 0) << e->TypeName() << " at x " << centre.x;
        }
    }
    // Here the centre is ordinary and it is the major axis whose square overflows.
    KtDbEllipse huge(KtGePoint3d(8, 8, 0), 0.5, AcGeVector3d(1e300, 0, 0), AcGeVector3d::kZAxis, KtGeAngle(0.0),
                     KtGeAngle(2 * kPi), 0);
    // The answer is left open; the test asks only that the call returns.
    PlanHit(huge, 8, 8, all);
}

// ---- 3-D views ---------------------------------------------------------------------

TEST_F(EntityHitTest, ThreeDCircleChordClosesTheSamplesAnArcHasNoClosingChord)
{
    auto view = TopView();
    KtDbCircle circle(KtGePoint3d(0, 0, 0), 10);
    // The 32 samples of the circle: the chord from the last (at -11.25
    // degrees) to the first (at 0) has its middle inside the circle.
    const double half = kPi / 32;
    // The click is the circle's point at -5.625 degrees, about (9.952, -0.980), which lies roughly
    // 0.05 outside the middle of the chord. The samples on either side are about 0.98 away, so it
    // is the closing chord that passes close to it.
    const double chordX = 10 * std::cos(half);
    const double chordY = -10 * std::sin(half);
    EXPECT_EQ(ViewHit(*view, circle, chordX, chordY), 1) << "middle of the closing chord";
    // Five units from the centre as well as from the outline at (10, 0), so the centre test cannot
    // be what answers here.
    EXPECT_EQ(ViewHit(*view, circle, 5, 0), 0) << "inside, off every chord";
    // No kCentres is passed, whereas a plan view gives no hit at the centre without it.
    EXPECT_EQ(ViewHit(*view, circle, 0, 0), 1) << "a 3-D view always tests the centre";

    // The upper half from (10, 0) to (-10, 0): the straight line joining its
    // ends is no part of it.
    KtDbArc arc(KtGePoint3d(0, 0, 0), 10, KtGeAngle(0.0), KtGeAngle(kPi));
    // A loop that joined the last sample to the first, as it must for the circle, would put a
    // chord from (-10, 0) to (10, 0) through this click.
    EXPECT_EQ(ViewHit(*view, arc, 5, 0), 0) << "on the line joining the ends";
    EXPECT_EQ(ViewHit(*view, arc, 0, 10), 1) << "on the top of the arc";
}

TEST_F(EntityHitTest, ThreeDEllipseClosesItsSamplesOnlyWhenFull)
{
    auto view = TopView();
    KtDbEllipse full(KtGePoint3d(0, 0, 0), 0.5, AcGeVector3d(10, 0, 0), AcGeVector3d::kZAxis, KtGeAngle(0.0),
                     KtGeAngle(2 * kPi), 0);
    KtDbEllipse half(KtGePoint3d(0, 0, 0), 0.5, AcGeVector3d(10, 0, 0), AcGeVector3d::kZAxis, KtGeAngle(0.0),
                     KtGeAngle(kPi), 0);
    // The minor radius is 10 * 0.5 = 5. Full and half ellipse share centre and axes and differ
    // only in the end angle, so the differing answers at (0, -5) come from the sweep.
    EXPECT_EQ(ViewHit(*view, full, 0, 5), 1) << "on the minor end";
    EXPECT_EQ(ViewHit(*view, full, 0, -5), 1) << "on the lower minor end";
    EXPECT_EQ(ViewHit(*view, half, 0, -5), 0) << "the open arc has no lower half";
    EXPECT_EQ(ViewHit(*view, half, 5, 0), 0) << "nor a chord between its ends";
}

TEST_F(EntityHitTest, ThreeDContainerIsNeverHit)
{
    auto view = TopView();
    KtDbContainer container;
    EXPECT_EQ(ViewHit(*view, container, 0, 0), 0);
}

// ---- Texts ---------------------------------------------------------------------------

class TextHitTest : public EntityHitTest {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so the base one has to be called, and first,
        // before the text is built.
        EntityHitTest::SetUp();
        // "abcd" in runs 1 high: 4 wide, bottom left at (4, 8).
        SetText(text, "abcd");
        text.setPosition(KtGePoint3d(4, 8, 0));
        KtGePoint3d c[4];
        // Fills the four corners of the box. They are folded into lo and hi below, so the tests
        // rely on no particular corner order.
        text.GetBoundingBox(c, nullptr);
        // Starting from a real corner keeps any made-up starting value out of the bounds.
        lo = hi = c[0];
        for (const KtGePoint3d& p : c) {
            lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y);
            hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y);
        }
        // A failed assertion in SetUp makes gtest skip the test body, so the clicks are not tried
        // against a box of another size.
        ASSERT_NEAR(hi.x - lo.x, 4, 1e-9);
        ASSERT_GT(hi.y - lo.y, 0.5);
    }
    KtFakeTextServices services;
    KtFakeTextHost host;
    KtDbText text;
    KtGePoint3d lo, hi;
};

TEST_F(TextHitTest, PlanTextIsHitAtItsAnchorInsideItsBoxAndNearItsEdges)
{
    const double midX = (lo.x + hi.x) / 2, midY = (lo.y + hi.y) / 2;
    auto hit = [&](KtDbEntity& e, double x, double y, unsigned f) { return PlanHit(e, x, y, f); };
    // The clicks are worked out from the measured box, apart from the anchor's: its x is 4, so 3.5
    // is half a unit to the left and within the aperture.
    RunPlanCases(*this, text,
                 {
                     {"inside the box", midX, midY, 0, 1},
                     {"on its right edge", hi.x, midY, 0, 1},
                     {"half a unit above the top", midX, hi.y + 0.5, 0, 1},
                     {"a unit and a half above the top", midX, hi.y + 1.5, 0, 0},
                     {"half a unit left of the anchor", 3.5, 8, 0, 1},
                     {"two units right of the box", hi.x + 2, midY, 0, 0},
                 },
                 hit);
}

TEST_F(TextHitTest, ThreeDTextIsHitInsideItsClippedOutline)
{
    auto view = TopView();
    const double midX = (lo.x + hi.x) / 2, midY = (lo.y + hi.y) / 2;
    // No drawing is set on this request, so a text has to answer without one.
    KtHit inside(view.get(), Device(*view, KtGePoint3d(midX, midY, 0)), KtHit::kGripCommand, 0);
    EXPECT_EQ(text.isHit(inside), 1);
    EXPECT_EQ(ViewHit(*view, text, hi.x + 3, midY), 0);
}

// ---- Inserts and groups --------------------------------------------------------------

class InsertHitTest : public EntityHitTest {
protected:
    // The member goes into the symbol before the insert gets its definition, and the extent is
    // recalculated last, when contents and position are settled. Views that test the box before
    // descending would otherwise work with a stale one.
    void SetUp() override
    {
        EntityHitTest::SetUp();
        symbol.SetName("Rose");
        // The member lies from (2, 2) to (4, 2) of the symbol.
        member = new KtDbLine(KtGePoint3d(2, 2, 0), KtGePoint3d(4, 2, 0));
        symbol.GetEntList(kSymList2D)->Add(member, true);
        insert.SetDefinition(&symbol);
        insert.setPosition(KtGePoint3d(8, 8, 0));
        insert.RecalcExtent();
    }
    void TearDown() override
    {
        // The insert lets go of the symbol before the symbol's list is emptied, so it is not left
        // referring to a definition whose contents are gone.
        insert.SetDefinition(nullptr);
        symbol.GetEntList(kSymList2D)->Clear();
        EntityHitTest::TearDown();
    }

    // Declared before insert and therefore destroyed after it, so the definition outlives the
    // insert that uses it.
    KtDbSymbol symbol;
    // Refers to the line in the symbol's list and must not be used once that list is cleared.
    KtDbLine* member = nullptr;
    KtDbInsert insert;
};

TEST_F(InsertHitTest, MemberHitIsRecordedInTheDrawingWithTheInsertsTransform)
{
    // The record lives in the drawing and not in the request, so it is emptied first; what is read
    // below then comes from this click.
    dwg.record.ResetSymbolPick();
    // The member lies at (10, 10) to (12, 10) in the drawing.
    EXPECT_EQ(PlanHit(insert, 11, 10.25), 1);
    EXPECT_EQ(dwg.record.entity, member);
    EXPECT_EQ(dwg.record.type, member->Type());
    EXPECT_EQ(dwg.record.insert, &insert);
    // The recorded matrix takes the symbol's coordinates to the drawing's: (2, 2) plus the
    // insert's position (8, 8) is (10, 10).
    const KtGePoint3d mapped = dwg.record.matrix * KtGePoint3d(2, 2, 0);
    EXPECT_NEAR(mapped.x, 10, 1e-9);
    EXPECT_NEAR(mapped.y, 10, 1e-9);
    // Back at the top level: the stack is the identity again.
    KtHit hit(&plan, At(11, 10), KtHit::kGripCommand, 0);
    EXPECT_TRUE(CAD_HitIsIdentity(hit));
}

TEST_F(InsertHitTest, AGroupsMemberInsideTheSymbolIsRecordedWithTheInsertsTransform)
{
    // The symbol's group holds the line from (2, 5) to (4, 5); the insert at
    // (8, 8) places it from (10, 13) to (12, 13).
    auto* group = new KtDbGroup;
    symbol.GetEntList(kSymList2D)->Add(group, true);
    auto* line = new KtDbLine(KtGePoint3d(2, 5, 0), KtGePoint3d(4, 5, 0));
    group->GetEntList()->Add(line, true);
    // The new line lies at y = 13 in the drawing, three units above the old member, so the extent
    // from SetUp does not reach it and has to be worked out again.
    insert.RecalcExtent();
    for (bool threeD : {false, true}) {
        // Without a reset in each pass, the values left by the plan click could satisfy the checks
        // of the 3-D one.
        dwg.record.ResetSymbolPick();
        auto view = TopView();
        EXPECT_EQ(threeD ? ViewHit(*view, insert, 11, 13) : PlanHit(insert, 11, 13.25), 1) << threeD;
        // The record names the line and not the group that holds it: a group passes the hit on to
        // its member, and only the insert adds a placement.
        EXPECT_EQ(dwg.record.entity, line) << threeD;
        EXPECT_EQ(dwg.record.insert, &insert) << threeD;
        const KtGePoint3d mapped = dwg.record.matrix * KtGePoint3d(2, 5, 0);
        EXPECT_NEAR(mapped.x, 10, 1e-9) << threeD;
        EXPECT_NEAR(mapped.y, 13, 1e-9) << threeD;
    }
}

TEST_F(InsertHitTest, ANestedInsertsMemberIsRecordedWithBothTransforms)
{
    // An outer symbol places the rose at (1, 0); the outer insert at (8, 8)
    // puts the rose's line (2, 2)..(4, 2) at (11, 10)..(13, 10).
    KtDbSymbol outer;
    auto* inner = new KtDbInsert;
    // The inner insert joins the list before it gets its definition, because a list without a
    // drawing takes the definition away from an insert added to it.
    outer.GetEntList(kSymList2D)->Add(inner, true);
    ASSERT_TRUE(inner->SetDefinition(&symbol));
    inner->setPosition(KtGePoint3d(1, 0, 0));
    // Extents are recalculated from the inside out: the inner insert's first, then that of the
    // insert placing the symbol around it.
    inner->RecalcExtent();
    KtDbInsert placed;
    placed.SetDefinition(&outer);
    placed.setPosition(KtGePoint3d(8, 8, 0));
    placed.RecalcExtent();
    dwg.record.ResetSymbolPick();
    EXPECT_EQ(PlanHit(placed, 12, 10.25), 1);
    EXPECT_EQ(dwg.record.entity, member);
    EXPECT_EQ(dwg.record.insert, &placed) << "the outermost insert";
    // The two placements add up: (2, 2) + (1, 0) + (8, 8) = (11, 10). A matrix holding only the
    // outer or only the inner one would miss this.
    const KtGePoint3d mapped = dwg.record.matrix * KtGePoint3d(2, 2, 0);
    EXPECT_NEAR(mapped.x, 11, 1e-9);
    EXPECT_NEAR(mapped.y, 10, 1e-9);
    // Released before the local symbol's list is emptied, in the same order as in TearDown.
    placed.SetDefinition(nullptr);
    outer.GetEntList(kSymList2D)->Clear();
}

TEST_F(InsertHitTest, InsertionPointHitsClearTheMemberUnlessTheFlagForbidsIt)
{
    dwg.record.ResetSymbolPick();
    // The record is filled by hand so that the clearing can be seen; after the reset alone, the
    // two checks following the click could hold without it.
    dwg.record.entity = member;
    dwg.record.type = 3;
    // The click is 0.25 from the insertion point (8, 8) and about 2.7 from the member's nearer end
    // at (10, 10), so only the insertion point can answer.
    EXPECT_EQ(PlanHit(insert, 8.25, 8), 1) << "near the insertion point, far from the member";
    EXPECT_EQ(dwg.record.entity, nullptr);
    EXPECT_EQ(dwg.record.type, KtPickRecord::kNoType);
    EXPECT_EQ(PlanHit(insert, 8.25, 8, KtHit::kNoInsertionPoint), 0);
    EXPECT_EQ(PlanHit(insert, 6, 6), 0) << "far from both";
    EXPECT_EQ(PlanHit(insert, 11, 10.25, KtHit::kNoInsertionPoint), 1) << "a member still hits";
}

TEST_F(InsertHitTest, ADefinitionReachingItselfEndsTheDescent)
{
    // As a file's data can have it: the symbol names itself in two inserts
    // of its own. The definition refuses them, so that they place nothing
    // and a descent cannot come back to the symbol.
    for (int i = 0; i < 2; ++i) {
        auto* inner = new KtDbInsert;
        symbol.GetEntList(kSymList2D)->Add(inner, true);
        // The refusal is reported by the return value, and the insert stays in the list without a
        // definition. The descent therefore has to cope with such inserts too.
        EXPECT_FALSE(inner->SetDefinition(&symbol));
    }
    insert.RecalcExtent();
    dwg.record.ResetSymbolPick();
    EXPECT_EQ(PlanHit(insert, 11, 10.25), 1) << "the member is still found";
    // About 1.06 from the member's end at (10, 10) and 3 from the insertion point, so both are
    // beyond the 0.875 aperture.
    EXPECT_EQ(PlanHit(insert, 9.25, 10.75), 0) << "inside the box, off the member: the descent ends";
    auto view = std::make_unique<KtView>(nullptr, KtView::k3D, nullptr, nullptr, &window);
    view->SetView(KtGePoint3d(0, 0, 100), KtGePoint3d(0, 0, 0));
    // Set to parallel so that the descent is tried without the box test that could turn the click
    // away early.
    view->SetParallel();
    KtGeExtent box;
    box.set(AcGePoint3d(-40, -40, -10), AcGePoint3d(40, 40, 30));
    view->SetView(box, 1);
    EXPECT_EQ(ViewHit(*view, insert, -30, -30, KtHit::kNoInsertionPoint), 0);
    symbol.GetEntList(kSymList2D)->Clear();
    // The list no longer holds the line, so the pointer is dropped too. TearDown then clears a
    // list that is already empty.
    member = nullptr;
}

// A line that counts how often it is asked and never answers a hit.
class CountingLine : public KtDbLine {
public:
    // Holds a reference to the caller's counter, so the counter must outlive the line. The tests
    // declare it before the chain for that reason.
    CountingLine(long& count) : KtDbLine(KtGePoint3d(4, 5, 0), KtGePoint3d(6, 5, 0)), m_count(count) {}
    // Always answering 0 keeps the search going: a hit would end it at the first line reached, and
    // the count would say nothing about the work done.
    int isHit(KtHit&) override
    {
        ++m_count;
        return 0;
    }

private:
    long& m_count;
};

// A chain of distinct definitions, each holding `copies` inserts of the next
// and the last a counting line: no definition reaches itself, so only the
// bound on one test's descents ends the work.
struct SymbolChain {
    // All symbols are made first, so that each one can point to the next. levels must be at least
    // 1, since the code takes the front and the back of the vector.
    SymbolChain(int levels, int copies, long& count)
    {
        for (int i = 0; i < levels; ++i)
            symbols.push_back(std::make_unique<KtDbSymbol>());
        for (int i = 0; i + 1 < levels; ++i)
            for (int c = 0; c < copies; ++c) {
                // Placed first: a list without a drawing takes the
                // definition of its inserts away.
                auto* inner = new KtDbInsert;
                symbols[static_cast<std::size_t>(i)]->GetEntList(kSymList2D)->Add(inner, true);
                inner->SetDefinition(symbols[static_cast<std::size_t>(i + 1)].get());
            }
        symbols.back()->GetEntList(kSymList2D)->Add(new CountingLine(count), true);
        top.SetDefinition(symbols.front().get());
    }
    // The top insert releases the first symbol before the vector starts to destroy the symbols.
    ~SymbolChain() { top.SetDefinition(nullptr); }
    std::vector<std::unique_ptr<KtDbSymbol>> symbols;
    KtDbInsert top;
};


TEST_F(EntityHitTest, DefinitionsDoublingLevelByLevelAreBoundedInWork)
{
    // Twenty levels of two copies would ask the line 2^19 times.
    // A parallel view makes no box test, so that every insert descends.
    auto view = ParallelTopView();
    long count = 0;
    // The single top insert opens the first symbol, and each of the 19 steps down to the last one
    // doubles the paths, which gives 2^19 = 524288. The limit checked below is 2^16 = 65536, an
    // eighth of that.
    SymbolChain chain(20, 2, count);
    // Without kNoInsertionPoint an insert could answer by its own insertion point, and the
    // expected 0 would no longer speak for the members alone.
    EXPECT_EQ(ViewHit(*view, chain.top, 5, 5, KtHit::kNoInsertionPoint), 0);
    EXPECT_GT(count, 0) << "the descent reaches the line";
    EXPECT_LE(count, 1L << 16) << "the descents of one test are bounded";
    // The bound belongs to one outermost test: the next starts afresh.
    const long first = count;
    EXPECT_EQ(ViewHit(*view, chain.top, 5, 5, KtHit::kNoInsertionPoint), 0);
    // Equal counts for both tests show two things: the second did not inherit a used-up allowance,
    // and the bound cuts the work off at the same place each time.
    EXPECT_EQ(count, 2 * first);
}

TEST_F(EntityHitTest, ASymbolNestedTenThousandDeepEndsAtTheNestingLimit)
{
    // A parallel view makes no box test, so that every insert descends.
    auto view = ParallelTopView();
    long count = 0;
    // The short chain is the control: it proves that the click and view do reach the line, so that
    // the 0 for the deep chain comes from the depth.
    SymbolChain shallow(8, 1, count);
    EXPECT_EQ(ViewHit(*view, shallow.top, 5, 5, KtHit::kNoInsertionPoint), 0);
    EXPECT_EQ(count, 1) << "eight levels down the line is asked";
    // Both chains write to the same counter, so it goes back to zero before the deep one is asked.
    count = 0;
    SymbolChain deep(10000, 1, count);
    EXPECT_EQ(ViewHit(*view, deep.top, 5, 5, KtHit::kNoInsertionPoint), 0);
    EXPECT_EQ(count, 0) << "the line lies below the depth drawings end at";
}

TEST_F(InsertHitTest, ThreeDMemberHitThroughThePerspectivePickLine)
{
    auto view = TopView();
    dwg.record.ResetSymbolPick();
    // The click is the middle of the placed member, which runs from (10, 10) to (12, 10) in the
    // plane z = 0.
    EXPECT_EQ(ViewHit(*view, insert, 11, 10), 1);
    EXPECT_EQ(dwg.record.entity, member);
    EXPECT_EQ(ViewHit(*view, insert, -6, 2), 0) << "the pick line passes far from the insert";
}

TEST_F(InsertHitTest, AnInsertWithoutItsDefinitionIsNeverHit)
{
    KtDbInsert lost;
    lost.setPosition(KtGePoint3d(8, 8, 0));
    // The click is exactly on the insertion point, which would be a hit for an insert with a
    // definition.
    EXPECT_EQ(PlanHit(lost, 8, 8), 0);
}

TEST_F(EntityHitTest, GroupIsHitByItsFirstHitMember)
{
    KtDbGroup group;
    // Comes first in the list and lies far from the click, so the group has to go past a member
    // that misses.
    auto* far = new KtDbLine(KtGePoint3d(1, 1, 0), KtGePoint3d(2, 1, 0));
    auto* first = new KtDbLine(KtGePoint3d(4, 8, 0), KtGePoint3d(12, 8, 0));
    auto* second = new KtDbLine(KtGePoint3d(4, 8.25, 0), KtGePoint3d(12, 8.25, 0));
    group.GetEntList()->Add(far, true);
    group.GetEntList()->Add(first, true);
    group.GetEntList()->Add(second, true);
    dwg.record.ResetSymbolPick();
    // Kept as a local request because its result is read after the call. The click lies on second
    // and 0.25 from first, so a search for the nearest member would pick second.
    KtHit hit(&plan, At(8, 8.25), KtHit::kGripCommand, 0);
    hit.SetDrawing(&dwg);
    EXPECT_EQ(group.isHit(hit), 1);
    EXPECT_EQ(hit.CurrentResult().subEntity, first) << "list order, not the nearer member";
    EXPECT_EQ(dwg.record.entity, first);
    EXPECT_EQ(PlanHit(group, 8, 12), 0);
}

TEST_F(EntityHitTest, ContainerIsHitInsideItsFrameWithoutAnAperture)
{
    // A 4 x 2 object placed at (6, 6): its frame runs to (10, 8).
    auto item = std::make_unique<KtCntrItem>();
    item->SetSize(KtGeSize2d(4, 2));
    KtDbContainer container;
    // The container takes over the item, and the local pointer is empty from here on.
    container.SetOleObject(std::move(item), true);
    container.SetPosition(KtGePoint2d(6, 6));
    // Follows the size and the position, as the frame tested below comes from both.
    container.UpdateExtent();
    EXPECT_EQ(PlanHit(container, 8, 7), 1) << "inside";
    EXPECT_EQ(PlanHit(container, 10, 7), 1) << "on the frame";
    // Half a unit outside, which would still hit a line; the frame is compared as it is.
    EXPECT_EQ(PlanHit(container, 10.5, 7), 0) << "within the aperture outside: none is added";
    EXPECT_EQ(PlanHit(container, 8, 8.5), 0);
}

// ---- The walks -----------------------------------------------------------------------------

TEST_F(EntityHitTest, WalkStopsAtTheFirstHitOrCollectsEveryOne)
{
    // The lines a and b cross at the click (8, 8), while far passes 6 units below it and stands
    // between them in the list.
    auto* a = new KtDbLine(KtGePoint3d(2, 8, 0), KtGePoint3d(14, 8, 0));
    auto* far = new KtDbLine(KtGePoint3d(2, 2, 0), KtGePoint3d(14, 2, 0));
    auto* b = new KtDbLine(KtGePoint3d(8, 2, 0), KtGePoint3d(8, 14, 0));
    dwg.main.Add(a, true);
    dwg.main.Add(far, true);
    dwg.main.Add(b, true);

    dwg.GetReset(0, 0);
    KtHit first(&plan, At(8, 8), KtHit::kGripCommand, 0);
    first.SetDrawing(&dwg);
    KtDbEntity* found = nullptr;
    EXPECT_EQ(CAD_HitWalk(&first, &found), 1);
    EXPECT_EQ(found, a);
    // Without kCollect the hit comes back through found and nothing is stored in the request.
    EXPECT_EQ(first.GetEntityCount(), 0u);

    // The first walk stopped at a, so the walker is reset before the next one.
    dwg.GetReset(0, 0);
    // With kCollect the walk goes on after a, passes far and reaches b, which gives the two
    // entries checked below.
    KtHit all(&plan, At(8, 8), KtHit::kGripCommand, KtHit::kCollect);
    all.SetDrawing(&dwg);
    found = nullptr;
    EXPECT_EQ(CAD_HitWalk(&all, &found), 1);
    EXPECT_EQ(found, nullptr) << "collected hits stay in the request";
    ASSERT_EQ(all.GetEntityCount(), 2u);

    dwg.GetReset(0, 0);
    KtHit none(&plan, At(1, 14), KtHit::kGripCommand, 0);
    none.SetDrawing(&dwg);
    // Starts out non-null to show that a miss overwrites it with null.
    found = a;
    EXPECT_EQ(CAD_HitWalk(&none, &found), 0);
    EXPECT_EQ(found, nullptr);

    // No drawing: nothing to walk.
    KtHit orphan(&plan, At(8, 8), KtHit::kGripCommand, 0);
    EXPECT_EQ(CAD_HitWalk(&orphan, &found), 0);
}

TEST_F(EntityHitTest, SelectionWalkTestsOnlyTheSelectedEntities)
{
    // Both lines pass through the click and first is walked first, so an unfiltered walk would
    // return it.
    auto* first = new KtDbLine(KtGePoint3d(2, 8, 0), KtGePoint3d(14, 8, 0));
    auto* second = new KtDbLine(KtGePoint3d(8, 2, 0), KtGePoint3d(8, 14, 0));
    dwg.main.Add(first, true);
    dwg.main.Add(second, true);
    KtDbEntity* found = nullptr;
    dwg.GetReset(0, 0);
    KtHit nothing(&plan, At(8, 8), KtHit::kGripCommand, 0);
    nothing.SetDrawing(&dwg);
    EXPECT_EQ(CAD_HitWalkSelection(&nothing, &found), 0) << "nothing selected";
    dwg.selected = second;
    dwg.GetReset(0, 0);
    KtHit hit(&plan, At(8, 8), KtHit::kGripCommand, 0);
    hit.SetDrawing(&dwg);
    EXPECT_EQ(CAD_HitWalkSelection(&hit, &found), 1);
    EXPECT_EQ(found, second) << "the first in the walk is not selected";
}

TEST(HitHelpers, TransformBoxIsTheBoxAroundTheTurnedCorners)
{
    KtGeBox2d box(0, 0, 2, 1);
    // A quarter turn takes (x, y) to (-y, x), so (2, 0) goes to (0, 2) and (0, 1) to (-1, 0).
    // Turning only the lower and upper corner would give (0, 0) and (-1, 2), which are not in
    // order along x; the result has to be bounded again.
    const KtGeMatrix2d turn(AcGeMatrix2d::rotation(kPi / 2, AcGePoint2d(0, 0)));
    CAD_HitTransformBox(&box, &turn);
    // A tolerance is needed because the cosine of the rounded pi / 2 is tiny but not zero.
    EXPECT_NEAR(box.Min().x, -1, 1e-12);
    EXPECT_NEAR(box.Min().y, 0, 1e-12);
    EXPECT_NEAR(box.Max().x, 0, 1e-12);
    EXPECT_NEAR(box.Max().y, 2, 1e-12);
}

TEST_F(EntityHitTest, ProjectPointInA3DViewLandsOnTheNormalisedClick)
{
    // The world point under a click projects onto the click's own
    // normalised point, whatever the current 2-D matrix says.
    auto view = TopView();
    const KtGePoint3d world(6, 3, 0);
    KtHit hit(view.get(), Device(*view, world), KtHit::kGripCommand, 0);
    ASSERT_NE(hit.Flags() & KtHit::kNormalised, 0u);
    // Stays in force to the end of the test. If the projection applied it, the results would be
    // shifted by (10, 20).
    const KtHitMatrixScope scope(KtGeMatrix2d(AcGeMatrix2d::translation(AcGeVector2d(10, 20))));
    KtGePoint2d out;
    CAD_HitProjectPoint(&hit, &world, &out);
    // Within the pixel the device point was rounded to.
    EXPECT_NEAR(out.x, hit.HitPoint().x, hit.NormalisedAperture());
    EXPECT_NEAR(out.y, hit.HitPoint().y, hit.NormalisedAperture());
    // A second point that must land outside the tolerance, so that the closeness checked above
    // means something.
    const KtGePoint3d other(12, 3, 0);
    CAD_HitProjectPoint(&hit, &other, &out);
    EXPECT_GT(std::fabs(out.x - hit.HitPoint().x), hit.NormalisedAperture()) << "six units aside";
}

TEST(HitHelpers, ProjectPointInAPlanViewUsesTheCurrentMatrix)
{
    KtHit hit;
    // The z of 5 has no effect in a plan view: only x and y are projected.
    const KtGePoint3d p(1, 2, 5);
    KtGePoint2d out;
    CAD_HitProjectPoint(&hit, &p, &out);
    EXPECT_DOUBLE_EQ(out.x, 1);
    EXPECT_DOUBLE_EQ(out.y, 2);
    {
        // The inner block limits the scope's life: its destructor puts the former matrix back
        // before the last projection, which expects (1, 2) unshifted again.
        KtHitMatrixScope scope(KtGeMatrix2d(AcGeMatrix2d::translation(AcGeVector2d(10, 20))));
        CAD_HitProjectPoint(&hit, &p, &out);
        EXPECT_DOUBLE_EQ(out.x, 11);
        EXPECT_DOUBLE_EQ(out.y, 22);
    }
    CAD_HitProjectPoint(&hit, &p, &out);
    EXPECT_DOUBLE_EQ(out.x, 1) << "the scope put the identity back";
}

} // namespace
