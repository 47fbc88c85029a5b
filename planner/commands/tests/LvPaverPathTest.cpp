// The paved path's geometry: edges placed by half widths and the wall
// offset method, the semicircle's concentric edges, the paver band with
// flares and with edging on the chosen sides, checked against outlines
// worked out by hand; hostile widths and centre lines.
#include "planner/commands/LvPaverPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtDbEntities.h"
#include "core/geomops/CAD_PolyMeasure.h"
#include "core/landscape/LvLayers.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGeArea.h"
#include "planner/drawing/tests/LvPlannerDwgFixture.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

// Starts inside out, so the first point sets all four sides. For an empty list x0 stays greater
// than x1.
struct Box {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
};

// Measures the vertices alone; the bulge of an arc segment beyond its ends would not be counted.
Box BoxOf(const std::vector<KtGePoint3d>& points)
{
    Box b;
    for (const KtGePoint3d& p : points) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

// GetPOLY is handed buffers with room for VertexCount entries, and the list is cut to the count
// the record holds afterwards. The vertex data is read but dropped, so callers see corners and no
// bulges.
std::vector<KtGePoint3d> Points(const KtDbPoly& poly)
{
    std::vector<KtGePoint3d> points(poly.VertexCount());
    std::vector<KtGeVertex> vertices(poly.VertexCount());
    KtGePoly record;
    record.m_points = points.data();
    record.m_vertices = vertices.data();
    record.m_count = poly.VertexCount();
    EXPECT_TRUE(poly.GetPOLY(record));
    points.resize(record.m_count);
    return points;
}

// The shoelace area of a ring, by its own hand.
double Area(const std::vector<KtGePoint3d>& p)
{
    // Summed with sign and made positive at the end, so the direction of the ring doesn't matter.
    // The 240 x 48 rectangle sums to 23040, which gives 11520.
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const KtGePoint3d& a = p[i];
        // The remainder joins the last point to the first, so the ring must not repeat its first
        // point to be closed.
        const KtGePoint3d& b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

// The tolerance applies to x and y separately, so it describes a small square round the point, not
// a circle.
bool HasPoint(const std::vector<KtGePoint3d>& points, double x, double y, double tol = 1e-6)
{
    return std::any_of(points.begin(), points.end(),
        [&](const KtGePoint3d& p) { return std::fabs(p.x - x) < tol && std::fabs(p.y - y) < tol; });
}

// Each test starts with a centred 48 in path, 4 in edging width, and no edging or flares. Tests
// that call Make again set the offset method and the widths anew before they build.
class LvPaverPathTest : public LvPlannerDwgFixture {
protected:
    void SetUp() override
    {
        LvPlannerDwgFixture::SetUp();
        Make(true);
        dwg->SetPaverEdge(false);
        dwg->SetEdgingInside(false);
        dwg->SetSoldierSides(0);
        dwg->SetFlareStart(0);
        dwg->SetFlareWidth(0);
        dwg->SetWallOffsetMethod(1);
        SetWidths(48, 4);
    }
    void SetWidths(double path, double edging)
    {
        dwg->SetPlannerValue(LvPlannerDwg::kPathWidth, &path);
        dwg->SetPlannerValue(LvPlannerDwg::kPathEdgingWidth, &edging);
    }
    // The record points into the caller's vector, which is why it is taken by reference. The
    // vector must outlive the record and must not grow while the record is in use.
    KtGePoly Centre(std::vector<KtGePoint3d>& points)
    {
        KtGePoly record;
        record.m_count = uint32_t(points.size());
        record.m_points = points.data();
        return record;
    }
    // Takes in edging bands as well as pavers, in the order of the drawing's main list.
    std::vector<KtDbPoly*> Polys()
    {
        std::vector<KtDbPoly*> out;
        for (KtDbEntity* e : *dwg->GetListMain())
            if (auto* p = dynamic_cast<KtDbPoly*>(e))
                out.push_back(p);
        return out;
    }
    // The paver of a straight path along x from 0 to length.
    KtDbPoly* Straight(double length, int* result = nullptr)
    {
        std::vector<KtGePoint3d> points = {{0, 0, 0}, {length, 0, 0}};
        LvPathEdge first, second;
        const int r = PathEdges(dwg.get(), Centre(points), first, second, false);
        if (result)
            *result = r;
        // The results are ordered: below kLvPathEdgesOnCentre there are no usable edges, while
        // both that value and kLvPathEdgesApart go on to the band.
        if (r < kLvPathEdgesOnCentre)
            return nullptr;
        return BuildPaverBand(dwg.get(), KtProperty(dwg.get()), first, second);
    }
    PfTestUi ui;
};

TEST_F(LvPaverPathTest, EdgesLieByTheHalfWidthsAndTheOffsetMethod)
{
    // The path runs along +x, so its right side is negative y. Half of 48 is 24, and inside edging
    // takes its 4 off a chosen side, leaving 20. Sides 1 means both, 2 the left and 3 the right.
    // Methods 0 and 2 shift the path by a half width, to -48..0 and 0..48; one edge then lies on
    // the drawn line, which gives the other result value.
    struct Case {
        const char* name;
        int method;
        bool edge, inside;
        int sides;
        double right, left; // y of the first (right) and second (left) edge
        int result;
    } cases[] = {
        {"48 centred", 1, false, false, 0, -24, 24, kLvPathEdgesApart},
        {"inside edging on both sides", 1, true, true, 1, -20, 20, kLvPathEdgesApart},
        {"inside edging on the right only", 1, true, true, 3, -20, 24, kLvPathEdgesApart},
        {"inside edging on the left only", 1, true, true, 2, -24, 20, kLvPathEdgesApart},
        {"outside edging keeps the width", 1, true, false, 1, -24, 24, kLvPathEdgesApart},
        {"drawn line is the left edge", 0, false, false, 0, -48, 0, kLvPathEdgesOnCentre},
        {"drawn line is the right edge", 2, false, false, 0, 0, 48, kLvPathEdgesOnCentre},
    };
    for (const Case& c : cases) {
        dwg->SetWallOffsetMethod(c.method);
        dwg->SetPaverEdge(c.edge);
        dwg->SetEdgingInside(c.inside);
        dwg->SetSoldierSides(c.sides);
        std::vector<KtGePoint3d> points = {{0, 0, 0}, {240, 0, 0}};
        LvPathEdge first, second;
        EXPECT_EQ(PathEdges(dwg.get(), Centre(points), first, second, false), c.result) << c.name;
        ASSERT_EQ(first.Count(), 2u) << c.name;
        ASSERT_EQ(second.Count(), 2u) << c.name;
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(first.points[i].y, c.right, 1e-9) << c.name;
            EXPECT_NEAR(second.points[i].y, c.left, 1e-9) << c.name;
        }
        EXPECT_NEAR(first.points[1].x, 240, 1e-9) << c.name;
    }
    // Method 3 moves the path by the wall offset distance.
    dwg->SetWallOffsetMethod(3);
    // The distance moves the whole path to the right: -24 - 10 = -34 and 24 - 10 = 14. Neither
    // edge meets the drawn line, so the result is again kLvPathEdgesApart.
    dwg->SetWallOffsetDistance(10);
    dwg->SetPaverEdge(false);
    std::vector<KtGePoint3d> points = {{0, 0, 0}, {240, 0, 0}};
    LvPathEdge first, second;
    EXPECT_EQ(PathEdges(dwg.get(), Centre(points), first, second, false), kLvPathEdgesApart);
    EXPECT_NEAR(first.points[0].y, -34, 1e-9);
    EXPECT_NEAR(second.points[0].y, 14, 1e-9);
}

TEST_F(LvPaverPathTest, TheWallControlsVariablesPlaceThePath)
{
    // The edit bar's wall method and distance write the variables of the
    // drawing as the core sees it; the path reads those same variables.
    KtDwg& core = *dwg;
    dwg->SetPaverEdge(false);
    std::vector<KtGePoint3d> points = {{0, 0, 0}, {240, 0, 0}};
    LvPathEdge first, second;
    core.SetWallOffsetMethod(0);
    EXPECT_EQ(PathEdges(dwg.get(), Centre(points), first, second, false), kLvPathEdgesOnCentre);
    ASSERT_EQ(first.Count(), 2u);
    EXPECT_NEAR(first.points[0].y, -48, 1e-9);
    EXPECT_NEAR(second.points[0].y, 0, 1e-9);
    core.SetWallOffsetMethod(3);
    core.SetWallOffsetDistance(10);
    EXPECT_EQ(PathEdges(dwg.get(), Centre(points), first, second, false), kLvPathEdgesApart);
    EXPECT_NEAR(first.points[0].y, -34, 1e-9);
    EXPECT_NEAR(second.points[0].y, 14, 1e-9);
}

TEST_F(LvPaverPathTest, ACentredPathMakesOnePaverOnThePaverLayerSelectedAlone)
{
    KtDbPoly* paver = Straight(240);
    ASSERT_NE(paver, nullptr);
    ASSERT_EQ(Polys().size(), 1u);
    const std::vector<KtGePoint3d> outline = Points(*paver);
    EXPECT_TRUE(paver->IsClosed());
    const Box b = BoxOf(outline);
    EXPECT_NEAR(b.x0, 0, 1e-9);
    EXPECT_NEAR(b.x1, 240, 1e-9);
    EXPECT_NEAR(b.y0, -24, 1e-9);
    EXPECT_NEAR(b.y1, 24, 1e-9);
    // The box alone would also fit a twisted outline; the full area of 11520 shows that the four
    // corners are joined in ring order.
    EXPECT_NEAR(Area(outline), 240 * 48, 1e-6);
    EXPECT_EQ(paver->Property().Layer(), dwg->Layers()->Handle(LvLayers::kPaver));
    KtAutoSelect* autoSelect = dwg->Entities()->GetAutoSelectObject();
    ASSERT_NE(autoSelect, nullptr);
    // With the count at 1, nothing but the new paver can be waiting in the automatic selection.
    EXPECT_EQ(autoSelect->Members().size(), 1u);
}

TEST_F(LvPaverPathTest, InsideEdgingMakesA40InPaverAnd4InBandsOutsideTheChosenSides)
{
    // The bands are listed by rising y, because the ones found are sorted that way before the
    // comparison. Paver and bands together fill the 48 in: 4 + 40 + 4 for both sides, 44 + 4 for
    // one.
    struct Case {
        const char* name;
        int sides;
        double y0, y1; // the paver
        std::vector<std::pair<double, double>> bands;
    } cases[] = {
        {"both sides", 1, -20, 20, {{-24, -20}, {20, 24}}},
        {"right side only", 3, -20, 24, {{-24, -20}}},
        {"left side only", 2, -24, 20, {{20, 24}}},
    };
    for (const Case& c : cases) {
        // A new drawing for each case, or Polys would also return the pavers and bands of the
        // cases before.
        Make(true);
        dwg->SetWallOffsetMethod(1);
        SetWidths(48, 4);
        dwg->SetPaverEdge(true);
        dwg->SetEdgingInside(true);
        dwg->SetSoldierSides(c.sides);
        dwg->SetSoldierCourseDistance(0);
        KtDbPoly* paver = Straight(240);
        ASSERT_NE(paver, nullptr) << c.name;
        const Box b = BoxOf(Points(*paver));
        EXPECT_NEAR(b.y0, c.y0, 1e-9) << c.name;
        EXPECT_NEAR(b.y1, c.y1, 1e-9) << c.name;
        EXPECT_NEAR(b.x1 - b.x0, 240, 1e-9) << c.name;
        std::vector<std::pair<double, double>> bands;
        for (KtDbPoly* poly : Polys()) {
            if (poly == paver)
                continue;
            EXPECT_EQ(poly->Property().Layer(), dwg->Layers()->Handle(LvLayers::kEdging)) << c.name;
            const std::vector<KtGePoint3d> band = Points(*poly);
            const Box e = BoxOf(band);
            EXPECT_NEAR(e.x0, 0, 1e-9) << c.name;
            EXPECT_NEAR(e.x1, 240, 1e-9) << c.name;
            // 960 square inches is the band's whole box, so the band is a plain strip without cut
            // or crossed corners.
            EXPECT_NEAR(Area(band), 240 * 4, 1e-6) << c.name;
            bands.emplace_back(e.y0, e.y1);
        }
        std::sort(bands.begin(), bands.end());
        ASSERT_EQ(bands.size(), c.bands.size()) << c.name;
        for (size_t i = 0; i < bands.size(); ++i) {
            EXPECT_NEAR(bands[i].first, c.bands[i].first, 1e-9) << c.name;
            EXPECT_NEAR(bands[i].second, c.bands[i].second, 1e-9) << c.name;
        }
    }
}

TEST_F(LvPaverPathTest, FlaresWidenBothEndsOnlyWhenThePathIsLongEnough)
{
    // Each flare takes up 24 in along the path and adds 12 in to its side, so both ends together
    // need 48 in of length.
    dwg->SetFlareStart(24);
    dwg->SetFlareWidth(12);
    // 2 x 24 > 40: a plain 40 x 48 paver.
    KtDbPoly* shortPaver = Straight(40);
    ASSERT_NE(shortPaver, nullptr);
    const std::vector<KtGePoint3d> plain = Points(*shortPaver);
    EXPECT_EQ(plain.size(), 4u);
    EXPECT_NEAR(Area(plain), 40 * 48, 1e-6);

    Make(true);
    dwg->SetWallOffsetMethod(1);
    SetWidths(48, 4);
    dwg->SetFlareStart(24);
    dwg->SetFlareWidth(12);
    // At 60 in both flares fit, with 60 - 48 = 12 in of plain path from x = 24 to x = 36. The
    // mouths reach 24 + 12 = 36 on either side.
    KtDbPoly* paver = Straight(60);
    ASSERT_NE(paver, nullptr);
    const std::vector<KtGePoint3d> outline = Points(*paver);
    const Box b = BoxOf(outline);
    EXPECT_NEAR(b.x0, 0, 1e-9);
    EXPECT_NEAR(b.x1, 60, 1e-9);
    EXPECT_NEAR(b.y0, -36, 1e-9);
    EXPECT_NEAR(b.y1, 36, 1e-9);
    // The mouths on the end lines and the flares' ends on the edges, 24 in
    // from each end.
    for (double x : {0.0, 60.0})
        for (double y : {-36.0, 36.0})
            EXPECT_TRUE(HasPoint(outline, x, y)) << x << " " << y;
    for (double x : {24.0, 36.0})
        for (double y : {-24.0, 24.0})
            EXPECT_TRUE(HasPoint(outline, x, y)) << x << " " << y;
    // Every flare adds 24 x 12 less its quarter ellipse (chords cut a
    // little off the ellipse, so the flare is a little larger).
    const double flare = 24 * 12 * (1 - M_PI / 4);
    // One flare is 288 * (1 - pi / 4), about 61.8, so the outline is expected near 2880 + 247 =
    // 3127. The chords may add up to 6 in total, and the next check fixes the sign of that
    // surplus: flares curved the other way would fail.
    EXPECT_NEAR(Area(outline), 60 * 48 + 4 * flare, 4 * 1.5);
    EXPECT_GT(Area(outline), 60 * 48 + 4 * flare);
    // No point lies outside the widened ends or inside the paved width.
    for (const KtGePoint3d& p : outline) {
        if (p.x > 24 + 1e-9 && p.x < 36 - 1e-9)
            ADD_FAILURE() << "a point between the flares " << p.x << " " << p.y;
        // This covers the end lines too: each runs straight from mouth to mouth, without a point
        // where the plain path's corner would have been.
        if (std::fabs(p.y) < 24 - 1e-9)
            ADD_FAILURE() << "a point inside the path " << p.x << " " << p.y;
    }
}

TEST_F(LvPaverPathTest, ASemicircleOn120InAt48InHasEdgesOfRadii84And36)
{
    // The two points are the ends of a diameter, so the centre is (60, 0) and the drawn radius 60.
    // Half the width to each side gives 60 + 24 = 84 and 60 - 24 = 36.
    std::vector<KtGePoint3d> points = {{0, 0, 0}, {120, 0, 0}};
    LvPathEdge first, second;
    ASSERT_EQ(SemicirclePathEdges(dwg.get(), Centre(points), first, second), kLvPathEdgesApart);
    // 32 steps, both ends included. Equal counts also let one loop compare the two edges point by
    // point.
    ASSERT_EQ(first.Count(), 33u);
    ASSERT_EQ(second.Count(), 33u);
    for (uint32_t i = 0; i < 33; ++i) {
        EXPECT_NEAR(std::hypot(first.points[i].x - 60, first.points[i].y), 84, 1e-9) << i;
        EXPECT_NEAR(std::hypot(second.points[i].x - 60, second.points[i].y), 36, 1e-9) << i;
    }
    // From the first point's side, counter-clockwise: below the diameter.
    EXPECT_NEAR(first.points[0].x, -24, 1e-9);
    EXPECT_NEAR(second.points[0].x, 24, 1e-9);
    // Point 16 is half way round, straight below the centre.
    EXPECT_NEAR(first.points[16].x, 60, 1e-9);
    EXPECT_NEAR(first.points[16].y, -84, 1e-9);
    EXPECT_NEAR(first.points[32].x, 144, 1e-9);
    EXPECT_NEAR(second.points[32].x, 96, 1e-9);
    // The paver between them: half the ring.
    KtDbPoly* paver = BuildPaverBand(dwg.get(), KtProperty(dwg.get()), first, second);
    ASSERT_NE(paver, nullptr);
    const double ring = M_PI * (84 * 84 - 36 * 36) / 2;
    // The outline is made of chords, so its area falls about 0.16 percent short of the true half
    // ring of about 9048; the tolerance of 1 percent covers that.
    EXPECT_NEAR(Area(Points(*paver)), ring, ring * 0.01);
}

TEST_F(LvPaverPathTest, InsideEdgingAsWideAsThePathMakesNoPaverAndSays10596)
{
    // 8 less 4 on each side leaves a width of 0. The user is told once, and no bands are left
    // without their paver.
    SetWidths(8, 4);
    dwg->SetPaverEdge(true);
    dwg->SetEdgingInside(true);
    dwg->SetSoldierSides(1);
    EXPECT_EQ(Straight(240), nullptr);
    EXPECT_TRUE(Polys().empty());
    EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(LvPaverPathTest, HostileWidthsAndCentreLinesMakeNoPaverOrASoundOne)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double width;
        bool paver;
    } cases[] = {{"NaN", nan, false}, {"0", 0, false}, {"-1", -1, false}, {"1e300", 1e300, true}};
    // A width of 1e300 is still valid: its halves of 5e299 are finite. Squaring such a number
    // overflows a double, so the coordinates are checked for infinity and NaN.
    for (const Case& c : cases) {
        Make(true);
        dwg->SetWallOffsetMethod(1);
        SetWidths(c.width, 4);
        KtDbPoly* paver = Straight(240);
        EXPECT_EQ(paver != nullptr, c.paver) << c.name;
        if (paver) {
            for (const KtGePoint3d& p : Points(*paver))
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.name;
        }
    }
    // Flares NaN, -1 and 1e300 make none.
    for (double flare : {nan, -1.0, 1e300}) {
        Make(true);
        dwg->SetWallOffsetMethod(1);
        SetWidths(48, 4);
        dwg->SetFlareStart(flare);
        dwg->SetFlareWidth(12);
        KtDbPoly* paver = Straight(240);
        ASSERT_NE(paver, nullptr) << flare;
        // Four corners mean a plain rectangle: an unusable flare start is left out, and the path
        // is built without it. For 1e300 the reason is length, as two such flares don't fit into
        // 240.
        EXPECT_EQ(paver->VertexCount(), 4u) << flare;
    }

    Make(true);
    dwg->SetWallOffsetMethod(1);
    SetWidths(48, 4);
    LvPathEdge first, second;
    // One point; a semicircle on no diameter.
    std::vector<KtGePoint3d> one = {{5, 5, 0}};
    // A single point gives the path no direction, so there is no side to offset to.
    EXPECT_EQ(PathEdges(dwg.get(), Centre(one), first, second, false), kLvPathEdgesFailed);
    // Both ends coincide, so the radius is 0 and no semicircle is defined. The failed call must
    // also leave first without points.
    std::vector<KtGePoint3d> zero = {{5, 5, 0}, {5, 5, 0}};
    EXPECT_EQ(SemicirclePathEdges(dwg.get(), Centre(zero), first, second), kLvPathEdgesFailed);
    EXPECT_EQ(first.Count(), 0u);
    // A point entered twice is one corner.
    std::vector<KtGePoint3d> twice = {{0, 0, 0}, {100, 0, 0}, {100, 0, 0}, {100, 100, 0}};
    // The repeated point would make a segment of no length, which has no normal, so it is dropped
    // before offsetting. The path goes right and then up; its right side is first below and then
    // to the right, and the mitre falls at (100 + 24, -24).
    ASSERT_EQ(PathEdges(dwg.get(), Centre(twice), first, second, false), kLvPathEdgesApart);
    EXPECT_EQ(first.Count(), 3u);
    EXPECT_NEAR(first.points[1].x, 124, 1e-9);
    EXPECT_NEAR(first.points[1].y, -24, 1e-9);
    // A self-crossing path still gives a closed paver.
    std::vector<KtGePoint3d> crossing = {{0, 0, 0}, {200, 200, 0}, {200, 0, 0}, {0, 200, 0}};
    // Whether edges are found for a crossing path is left open; the test demands a closed paver
    // just when they are.
    if (PathEdges(dwg.get(), Centre(crossing), first, second, false) >= kLvPathEdgesOnCentre) {
        KtDbPoly* paver = BuildPaverBand(dwg.get(), KtProperty(dwg.get()), first, second);
        ASSERT_NE(paver, nullptr);
        EXPECT_TRUE(paver->IsClosed());
    }
    // A zigzag of MaxVertices points.
    const int32_t most = KtIni::GetIndex(kMaxVertices) > 0 ? KtIni::GetIndex(kMaxVertices) : 4096;
    std::vector<KtGePoint3d> zigzag;
    for (int32_t i = 0; i < most; ++i)
        zigzag.emplace_back(i * 100.0, (i % 2) * 100.0, 0);
    ASSERT_EQ(PathEdges(dwg.get(), Centre(zigzag), first, second, false), kLvPathEdgesApart);
    // The segments are about 141 long against a half width of 24, so no corner swallows its
    // neighbour and each point yields one offset point.
    EXPECT_EQ(first.Count(), uint32_t(most));
    // One more is refused.
    zigzag.emplace_back(most * 100.0, (most % 2) * 100.0, 0);
    EXPECT_EQ(PathEdges(dwg.get(), Centre(zigzag), first, second, false), kLvPathEdgesFailed);
}

// A spline whose generated points are given: a quarter circle of radius
// 100 about the origin, counter-clockwise.
class QuarterCurve : public KtDbPoly {
public:
    // 19 points, 5 degrees apart. The three control points differ from them, so an offset taken
    // from the controls would give 3 points and be noticed.
    QuarterCurve()
    {
        for (int i = 0; i <= 18; ++i)
            m_generated.emplace_back(100 * std::cos(M_PI / 2 * i / 18), 100 * std::sin(M_PI / 2 * i / 18), 0.0);
        std::vector<KtGePoint3d> control{{100, 0, 0}, {70, 70, 0}, {0, 100, 0}};
        KtGePoly poly;
        poly.m_flags = KtGePoly::kSpline;
        poly.m_count = 3;
        poly.m_points = control.data();
        SetPOLY(poly);
    }
    // Returns the stored points whatever the first argument says. The pointer holds as long as
    // this object does.
    const KtGePoint3d* GetCurvePts(double, std::uint32_t& count) override
    {
        count = static_cast<std::uint32_t>(m_generated.size());
        return m_generated.data();
    }

private:
    std::vector<KtGePoint3d> m_generated;
};

TEST_F(LvPaverPathTest, ASplineCentreLineIsOffsetByItsCurvePoints)
{
    QuarterCurve spline;
    LvPathEdge out;
    // Right of a counter-clockwise arc is outward.
    for (double d : {10.0, -10.0}) {
        ASSERT_TRUE(OffsetCurvePoly(&spline, d, 1, out)) << d;
        // The offset points already follow the curve. Were a spline flag kept, they would be taken
        // for control points and smoothed a second time.
        EXPECT_FALSE(out.flags & (KtGePoly::kSpline | KtGePoly::kFittedCurve));
        ASSERT_EQ(out.Count(), 19u) << d;
        // The ends move along the end normals; a mitred corner of chords
        // 5 degrees apart lies d / cos(2.5 degrees) from its vertex.
        EXPECT_NEAR(std::hypot(out.points[0].x - 100, out.points[0].y), std::fabs(d), 1e-9);
        // The first chord runs from 0 to 5 degrees, so its normal points at 2.5 degrees, which is
        // pi / 72. For d = 10 the end moves to x = 109.990, for -10 to 90.010.
        EXPECT_NEAR(out.points[0].x, 100 + d * std::cos(M_PI / 72), 1e-9);
        EXPECT_NEAR(out.points[18].y, 100 + d * std::cos(M_PI / 72), 1e-9);
        // The two ends are left out, since they have one chord and no mitre. For d = 10 the inner
        // points lie at radius 100 + 10.0095, slightly outside the true offset circle.
        for (uint32_t i = 1; i < 18; ++i)
            EXPECT_NEAR(std::hypot(out.points[i].x, out.points[i].y), 100 + d / std::cos(M_PI / 72), 1e-9) << d;
    }
    // A spline path's paver between the offsets of its curve: the quarter
    // ring between radii 76 and 124.
    std::vector<KtGePoint3d> control{{100, 0, 0}, {70, 70, 0}, {0, 100, 0}};
    LvPathEdge first, second;
    ASSERT_TRUE(OffsetCurvePoly(&spline, 24, 1, first));
    ASSERT_TRUE(OffsetCurvePoly(&spline, -24, 1, second));
    KtDbPoly* paver = BuildPaverBand(dwg.get(), KtProperty(dwg.get()), first, second);
    ASSERT_NE(paver, nullptr);
    const double ring = M_PI * (124 * 124 - 76 * 76) / 4;
    // The ring is about 7540; the 1 percent allows for outlines made of 5 degree chords.
    EXPECT_NEAR(Area(Points(*paver)), ring, ring * 0.01);
    // A plain poly is offset by its own points.
    std::vector<KtGePoint3d> line = {{0, 0, 0}, {100, 0, 0}};
    KtGePoly plainRecord;
    plainRecord.m_count = 2;
    plainRecord.m_points = line.data();
    KtDbPoly plain;
    ASSERT_EQ(plain.SetPOLY(plainRecord), KT_STATUS_OK);
    // A positive distance goes to the right of the direction of travel, so -5 along +x moves the
    // line up to y = 5.
    ASSERT_TRUE(OffsetCurvePoly(&plain, -5, 1, out));
    ASSERT_EQ(out.Count(), 2u);
    EXPECT_NEAR(out.points[0].y, 5, 1e-9);
    // An unusable distance or a null poly is answered with false, so callers must look at the
    // result before they use the edge.
    EXPECT_FALSE(OffsetCurvePoly(&plain, std::numeric_limits<double>::quiet_NaN(), 1, out));
    EXPECT_FALSE(OffsetCurvePoly(nullptr, 5, 1, out));
}

} // namespace
