// The polyline in three dimensions: wall and fill faces with their counts and
// corners, the side faces of an extrusion, flattening onto planes, mirrored
// bulges, regular polygons that stop being regular, and stretch windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/polys/CAD_Flatten.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/tests/KtPolyTestRecord.h"
#include "core/render/KtView.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoly.h"
#include "tests/support/entities/KtFakeDrawing.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Arithmetic on this value gives NaN again and ordered comparisons with it are false, so a plain
// range or tolerance test can let it through. The cases that use it need a real check for finite
// numbers.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A 3D or 2D program.
class Host : public KtEntityAidsHost {
public:
    // Installing the new host hands back the previous one, which the destructor installs again.
    // Hosts must therefore end in the reverse order of their making, which scoped locals do by
    // themselves.
    Host() : m_before(KtSetEntityAidsHost(this)) {}
    ~Host() override { KtSetEntityAidsHost(m_before); }
    // A copy would hold the same earlier host without having installed itself, and its destructor
    // would put that host back while the first object is still in use.
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    bool Is3D() override { return is3d; }
    // Is3D reads this at the time of the call, so a test can switch between 2D and 3D on a live
    // host and the next query sees the change.
    bool is3d = true;

private:
    KtEntityAidsHost* m_before;
};

// The services above the entity folder as this library's tests need them: a
// poly added to the drawing for each CAD_EntAddPoly (a set call may fail),
// and a region polygon test by the polygon's own point test.
class Services : public CAD_FlattenServices {
public:
    // Same scheme as Host: the constructor keeps the services it replaces and the destructor puts
    // them back, so an installation lasts exactly as long as the object's scope.
    Services() : m_before(KtSetCurveServices(this)) {}
    ~Services() override { KtSetCurveServices(m_before); }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // Adds one poly and reports it through out. The result is cleared first, so a refused call
    // leaves null there and not an old pointer. Until release() the unique_ptr owns the new poly,
    // so a failing SetPOLY frees it. A null drawing is allowed: the poly is then made but added
    // nowhere.
    bool EntAddPoly(KtDbDrawing* drawing, const KtGePoly& poly, const KtDbFieldsExchange*,
                    const KtProperty& property, KtDbEntity** out) override
    {
        *out = nullptr;
        // The count goes up before the test, so calls are numbered from 1 and a refused call is
        // counted too. With failCall at 2 the first call succeeds, the second returns false and
        // the third succeeds again. The default of -1 never matches, because the count starts at 0
        // and rises.
        if (++addCalls == failCall)
            return false;
        auto made = std::make_unique<KtDbPoly>();
        if (made->SetPOLY(poly) != KT_STATUS_OK)
            return false;
        made->SetProperty(property);
        if (drawing)
            made->AddToDwg(drawing, drawing->GetListMain(), 0);
        *out = made.release();
        return true;
    }
    int addCalls = 0;
    int failCall = -1;

private:
    KtCurveServices* m_before;
};

KtGeVertex Bulge(double b, std::uint32_t flags = 0)
{
    KtGeVertex v;
    v.bulge = b;
    v.flags = flags;
    return v;
}

// The corners run counter-clockwise seen from +z, starting at the origin. Tests rely on this order
// when they name a corner by its index: 1 is (side, 0) and 3 is (0, side).
std::vector<KtGePoint3d> Square(double side, double z = 0.0)
{
    return {{0, 0, z}, {side, 0, z}, {side, side, z}, {0, side, z}};
}

// The checks are not fatal, so a wrong point reports each bad coordinate and the test goes on. A
// NaN coordinate fails too, since its difference is not within the tolerance.
void ExpectPoint(const AcGePoint3d& got, const AcGePoint3d& want, const char* what = "")
{
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

// The middle of the arc a bulge draws from p to q (counter-clockwise for a
// positive bulge): the chord's middle moved by the sagitta b d / 2 to the
// right of the chord's direction.
AcGePoint3d ArcMiddle(const AcGePoint3d& p, const AcGePoint3d& q, double b)
{
    // From (0, 0) to (4, 0) with bulge 1: d is 4, s is 2 and the result is (2, -2), the lowest
    // point of the half circle that runs counter-clockwise between them. p and q must differ in x
    // or y, since d divides below. A zero bulge gives the chord's middle.
    const double dx = q.x - p.x, dy = q.y - p.y, d = std::hypot(dx, dy);
    const double s = b * d / 2.0;
    return {(p.x + q.x) / 2.0 + dy / d * s, (p.y + q.y) / 2.0 - dx / d * s, (p.z + q.z) / 2.0};
}

// Sorting makes the result independent of the order in which the group lists its members. A member
// of another type is reported and skipped, so the size check in the caller fails as well.
std::vector<double> LineLengths(const KtDbGroup& group)
{
    std::vector<double> lengths;
    for (KtDbEntity* e : group.GetEntList()->Entities()) {
        auto* line = dynamic_cast<KtDbLine*>(e);
        if (!line) {
            ADD_FAILURE() << "a member that is no line";
            continue;
        }
        lengths.push_back(line->startPoint().distanceTo(line->endPoint()));
    }
    std::sort(lengths.begin(), lengths.end());
    return lengths;
}

// ---- Faces ---------------------------------------------------------------------------

struct HedronCase {
    const char* name;
    std::vector<KtGePoint3d> points;
    std::uint32_t flags;
    double thickness;
    bool in3d;
    // Goes to SetPattern as its first argument: 1 in the rows named solid, 2 in the hatched one.
    std::int32_t fill;
    int vertices, faces, cornersPerFace, edges; // -1: no hedron
};

// Each row builds a fresh poly and compares the hedron's counts. Where no hedron is due, the row
// expects null together with the kHedronFailed mark, so that a refusal is told apart from a build
// that was never tried.
TEST(KtDbPoly3d, HedronCountsFollowTheKindOfPoly)
{
    // The edge counts follow from sharing. A closed wall of n points has n bottom edges, n top
    // edges and n uprights, so 4 points give 12. An open one lacks the closing pair, 3n - 2, so 3
    // points give 7. A fan over n corners has n - 2 triangles and 2n - 3 edges, so the hexagon
    // gives 4 and 9.
    const HedronCase cases[] = {
        // Walls: 2 corners a point, one quad per segment, no top or bottom.
        {"closed square, thickness 10", Square(10), KtDbPoly::kClosed, 10, false, 0, 8, 4, 4, 12},
        {"open three points, thickness", {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}, 0, 2, false, 0, 6, 2, 4, 7},
        {"closed triangle, negative thickness", {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}}, KtDbPoly::kClosed, -1, true, 1,
         6, 3, 4, 9},
        // A flat solid-filled region in a 3D program: a fan of triangles.
        {"flat solid square in 3D", Square(10), KtDbPoly::kClosed, 0, true, 1, 4, 2, 3, 5},
        {"flat solid hexagon in 3D",
         {{2, 0, 0}, {1, 1.7, 0}, {-1, 1.7, 0}, {-2, 0, 0}, {-1, -1.7, 0}, {1, -1.7, 0}}, KtDbPoly::kClosed, 0, true,
         1, 6, 4, 3, 9},
        {"flat solid square in 2D", Square(10), KtDbPoly::kClosed, 0, false, 1, -1, 0, 0, 0},
        {"flat hatched square in 3D", Square(10), KtDbPoly::kClosed, 0, true, 2, -1, 0, 0, 0},
        {"flat open solid in 3D", Square(10), 0, 0, true, 1, -1, 0, 0, 0},
        {"flat solid two points in 3D", {{0, 0, 0}, {1, 0, 0}}, KtDbPoly::kClosed, 0, true, 1, -1, 0, 0, 0},
        {"thickness below the tolerance", Square(10), KtDbPoly::kClosed, 5e-7, false, 0, -1, 0, 0, 0},
        {"one point with thickness", {{1, 1, 1}}, 0, 3, false, 0, -1, 0, 0, 0},
        {"no points with thickness", {}, KtDbPoly::kClosed, 3, true, 1, -1, 0, 0, 0},
    };
    Host host;
    for (const HedronCase& c : cases) {
        // Must be set before GetHedron, since the build depends on it: the flat solid square gives
        // two triangles in 3D and nothing in 2D, with all else equal.
        host.is3d = c.in3d;
        KtDbPoly poly;
        SetFrom(poly, c.points, c.flags);
        KtProperty property;
        property.SetPattern(c.fill, 0);
        // The qualified name calls the base entity's version directly, without dispatch to an
        // override in the poly.
        poly.KtDbEntity::SetProperty(property);
        poly.setThickness(c.thickness);
        const KtGeHedron* hedron = poly.GetHedron();
        // The remaining counts in such a row are fillers and are not compared.
        if (c.vertices < 0) {
            EXPECT_EQ(hedron, nullptr) << c.name;
            EXPECT_NE(poly.PolyFlags() & KtDbPoly::kHedronFailed, 0u) << c.name;
            continue;
        }
        ASSERT_NE(hedron, nullptr) << c.name;
        EXPECT_EQ(poly.PolyFlags() & KtDbPoly::kHedronFailed, 0u) << c.name;
        EXPECT_EQ(hedron->Vertices().GetCount(), c.vertices) << c.name;
        EXPECT_EQ(hedron->Faces().GetCount(), c.faces) << c.name;
        EXPECT_EQ(hedron->Edges().GetCount(), c.edges) << c.name;
        EXPECT_TRUE(hedron->FlagsAreSet(0x8000)) << c.name;
        for (const KtGeFace3d* f : hedron->Faces())
            EXPECT_EQ(f->NumVertices(), c.cornersPerFace) << c.name;
        // The second call must return the very same object, so a caller may ask repeatedly without
        // a rebuild as long as nothing changes.
        EXPECT_EQ(poly.GetHedron(), hedron) << "cached: " << c.name;
    }
}

// Bottom and top corners alternate; the top is the point moved along the
// normal by the thickness; the quads run bottom k, bottom k+1, top k+1, top k.
TEST(KtDbPoly3d, WallCornersStandAlongTheNormal)
{
    Host host;
    host.is3d = false;
    KtDbPoly poly;
    // The three points lie in the plane y = 0, so the normal (0, 1, 0) set below is perpendicular
    // to them. The top of (4, 0, 3) at thickness 2 is then (4, 2, 3), which a build that always
    // extruded along z would miss.
    SetFrom(poly, {{0, 0, 0}, {4, 0, 0}, {4, 0, 3}}, KtDbPoly::kClosed);
    poly.setNormal(AcGeVector3d(0, 1, 0));
    poly.setThickness(2);
    const KtGeHedron* hedron = poly.GetHedron();
    ASSERT_NE(hedron, nullptr);
    ASSERT_EQ(hedron->Vertices().GetCount(), 6);
    const AcGePoint3d want[6] = {{0, 0, 0}, {0, 2, 0}, {4, 0, 0}, {4, 2, 0}, {4, 0, 3}, {4, 2, 3}};
    for (int i = 0; i < 6; ++i)
        ExpectPoint(*hedron->Vertex(i), want[i], "corner");
    ASSERT_EQ(hedron->Faces().GetCount(), 3);
    // The closing wall: bottom 2, bottom 0, top 0, top 2.
    const KtGeFace3d* last = hedron->Face(2);
    ASSERT_EQ(last->NumVertices(), 4);
    // Point k has its bottom at index 2k and its top at 2k + 1. The wall from point 2 back to
    // point 0 therefore reads 4, 0, 1, 5. The loop below compares vertex pointers, not positions,
    // so the closing wall must use the shared corners and not equal duplicates of them.
    const int order[4] = {4, 0, 1, 5};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(last->Coedges().GetAt(i)->StartVertex(), hedron->Vertex(order[i])) << i;
}

// A failed build is remembered until the geometry changes.
TEST(KtDbPoly3d, AFailedHedronIsNotRetriedUntilTheGeometryChanges)
{
    // The flat solid square is the handiest failure to undo, because it depends on the host alone:
    // in 2D it has no hedron, in 3D it has two triangles.
    Host host;
    host.is3d = false;
    KtDbPoly poly;
    SetFrom(poly, Square(10), KtDbPoly::kClosed);
    KtProperty property;
    property.SetPattern(1, 0);
    poly.KtDbEntity::SetProperty(property);
    EXPECT_EQ(poly.GetHedron(), nullptr);
    EXPECT_NE(poly.PolyFlags() & KtDbPoly::kHedronFailed, 0u);
    // The host now would allow the build, but a change of host is not a change of geometry, so the
    // remembered failure still answers null.
    host.is3d = true;
    EXPECT_EQ(poly.GetHedron(), nullptr) << "the mark holds";
    // Setting points clears the mark even though they equal the old ones. The fill set earlier is
    // still in force, as the two triangles below show.
    SetFrom(poly, Square(10), KtDbPoly::kClosed);
    const KtGeHedron* hedron = poly.GetHedron();
    ASSERT_NE(hedron, nullptr);
    EXPECT_EQ(hedron->Faces().GetCount(), 2);
    // A copy starts without the mark.
    host.is3d = false;
    // The copy's mark is read before any GetHedron call on the copy. The host is in 2D here, so
    // such a call would fail by itself and set the mark anew, hiding whether it had been copied.
    KtDbPoly other;
    SetFrom(other, Square(3), KtDbPoly::kClosed);
    other.KtDbEntity::SetProperty(property);
    EXPECT_EQ(other.GetHedron(), nullptr);
    KtDbPoly copy(other);
    EXPECT_EQ(copy.PolyFlags() & KtDbPoly::kHedronFailed, 0u);
}

// A bad coordinate and a bad thickness must both end like any other refused build: null and the
// failure mark, not a hedron with corners that are no numbers.
TEST(KtDbPoly3d, NonFinitePointsOrThicknessGiveNoHedron)
{
    Host host;
    struct {
        const char* name;
        std::vector<KtGePoint3d> points;
        double thickness;
    } cases[] = {
        {"NaN point", {{0, 0, 0}, {kNaN, 0, 0}, {1, 1, 0}}, 1},
        {"infinite point", {{0, 0, 0}, {HUGE_VAL, 0, 0}, {1, 1, 0}}, 1},
        {"NaN thickness", Square(1), kNaN},
        {"infinite thickness", Square(1), HUGE_VAL},
    };
    for (const auto& c : cases) {
        KtDbPoly poly;
        SetFrom(poly, c.points, KtDbPoly::kClosed);
        poly.setThickness(c.thickness);
        EXPECT_EQ(poly.GetHedron(), nullptr) << c.name;
        EXPECT_NE(poly.PolyFlags() & KtDbPoly::kHedronFailed, 0u) << c.name;
    }
}

// A long wall: 40,000 points on a circle give 80,000 corners and 40,000
// walls, each wall sharing its uprights with its neighbours.
TEST(KtDbPoly3d, AWallOfFortyThousandPoints)
{
    // At radius 100 neighbouring points are about 0.0157 apart, so they stay distinct. The last
    // point stops one step short of the first, and the closed flag supplies the final wall without
    // a repeated corner.
    constexpr int n = 40000;
    std::vector<KtGePoint3d> points;
    for (int i = 0; i < n; ++i)
        points.push_back({100 * std::cos(2 * kPi * i / n), 100 * std::sin(2 * kPi * i / n), 0});
    KtDbPoly poly;
    SetFrom(poly, points, KtDbPoly::kClosed);
    poly.setThickness(1);
    const KtGeHedron* hedron = poly.GetHedron();
    ASSERT_NE(hedron, nullptr);
    EXPECT_EQ(hedron->Vertices().GetCount(), 2 * n);
    EXPECT_EQ(hedron->Faces().GetCount(), n);
    // That is 40,000 bottom edges, 40,000 top edges and 40,000 uprights. If neighbouring walls did
    // not share their uprights there would be 160,000 edges, so the count proves the sharing on a
    // long poly.
    EXPECT_EQ(hedron->Edges().GetCount(), 3 * n);
}

// ---- Extrusion ----------------------------------------------------------------------------

struct ExtrudeCase {
    const char* name;
    std::vector<KtGePoint3d> points;
    // Either empty, for a poly without vertex data, or one entry per point.
    std::vector<KtGeVertex> vertices;
    std::uint32_t flags;
    int faces;
};

// The face count is the number of segments with a length. An open poly has one segment fewer than
// points and a closed one as many, but a repeated point makes a segment without length, which
// gives no face: the closed row of four points with one repeated gives 3.
TEST(KtDbPoly3d, ExtrudeByMakesOneFacePerSegmentOfEachLoop)
{
    // Points 0 to 3 are the outer square and 4 to 7 the hole, a square of side 2 whose corners run
    // from (4, 4) to (6, 6).
    std::vector<KtGePoint3d> holed = Square(10);
    for (const KtGePoint3d& p : Square(2))
        holed.push_back({p.x + 4, p.y + 4, 0});
    std::vector<KtGeVertex> loops(8);
    // Marks point 4 as the start of a new loop. Without it the eight points would be one outline
    // with a segment from the outer square to the hole, and the count of 8 would stand for the
    // wrong faces.
    loops[4].flags = KtGeVertex::kLoopHeader;
    loops[0].bulge = 0.5; // bulges are not followed: the faces stay straight
    const ExtrudeCase cases[] = {
        {"closed triangle", {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}}, {}, KtDbPoly::kClosed, 3},
        {"open triangle", {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}}, {}, 0, 2},
        {"square with one hole", holed, loops, KtDbPoly::kClosed, 8},
        {"two points", {{0, 0, 0}, {4, 0, 0}}, {}, 0, 1},
        {"one point", {{0, 0, 0}}, {}, KtDbPoly::kClosed, 0},
        {"closed, a point repeated", {{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {0, 3, 0}}, {}, KtDbPoly::kClosed, 3},
        {"no points", {}, {}, KtDbPoly::kClosed, 0},
    };
    KtFakeDrawing dwg;
    // Has to be alive during ExtrudeBy, which makes its faces through EntAddPoly.
    Services services;
    KtGeMatrix3d lift;
    lift.setToTranslation(AcGeVector3d(0, 0, 5));
    for (const ExtrudeCase& c : cases) {
        KtDbPoly* poly = new KtDbPoly;
        SetFrom(*poly, c.points, c.flags, c.vertices);
        // The poly is created with a plain new and not deleted by the test, since it is handed to
        // the drawing here.
        poly->AddToDwg(&dwg, dwg.GetListMain(), 0);
        // The caller receives the set and frees it. The faces listed in it were also added to the
        // drawing by EntAddPoly, so they are not deleted through the set.
        std::unique_ptr<KtSet> set(poly->ExtrudeBy(lift));
        // Even the rows with no faces must give a set, which is then empty. Flatten differs here:
        // it returns null when there is nothing to show.
        ASSERT_NE(set, nullptr) << c.name;
        EXPECT_EQ(set->GetDrawing(), &dwg);
        ASSERT_EQ(set->GetEntityCount(), c.faces) << c.name;
        for (KtDbEntity* e : set->Entities()) {
            auto* face = dynamic_cast<KtDbPoly*>(e);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->VertexCount(), 4u) << c.name;
            EXPECT_TRUE(face->IsClosed()) << c.name;
            // The row with a bulge in its source checks this most sharply: the faces carry no
            // vertex data at all.
            EXPECT_FALSE(face->HasVertexData()) << c.name;
            EXPECT_EQ(face->GetDwg(), &dwg);
        }
    }
}

// The face of the segment a-b is a, a moved, b moved, b; a loop is closed by
// its own face back to the loop's first point; the face property has no
// pattern and mode 0.
TEST(KtDbPoly3d, ExtrudedFacesRunFromTheSegmentToItsImage)
{
    KtFakeDrawing dwg;
    Services services;
    std::vector<KtGePoint3d> points = Square(10);
    for (const KtGePoint3d& p : Square(2))
        points.push_back({p.x + 4, p.y + 4, 0});
    std::vector<KtGeVertex> loops(8);
    loops[4].flags = KtGeVertex::kLoopHeader;
    KtDbPoly* poly = new KtDbPoly;
    SetFrom(*poly, points, KtDbPoly::kClosed, loops);
    KtProperty property;
    // Pattern, mode and layer all get values other than the expected results for the faces, so a
    // property copied whole or left out whole would be noticed: pattern and mode must come back as
    // 0, the layer as 2.
    property.SetPattern(2, 7);
    property.SetMode(0x5);
    property.SetLayer(2);
    poly->KtDbEntity::SetProperty(property);
    poly->AddToDwg(&dwg, dwg.GetListMain(), 0);
    KtGeMatrix3d lift;
    // The shift has a part along x as well as z, so a moved corner differs from its source in two
    // coordinates.
    lift.setToTranslation(AcGeVector3d(1, 0, 5));
    std::unique_ptr<KtSet> set(poly->ExtrudeBy(lift));
    ASSERT_EQ(set->GetEntityCount(), 8);
    // Each row holds the point indices of one face's segment, in the order of the set. The last
    // row of each loop returns to that loop's own start: the hole closes with 7 to 4, not 7 to 0.
    const int segments[8][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};
    for (int f = 0; f < 8; ++f) {
        auto* face = static_cast<KtDbPoly*>(set->Entities()[f]);
        const KtGePoint3d& a = points[segments[f][0]];
        const KtGePoint3d& b = points[segments[f][1]];
        ExpectPoint(face->Points()[0], a, "a");
        ExpectPoint(face->Points()[1], {a.x + 1, a.y, 5}, "a moved");
        ExpectPoint(face->Points()[2], {b.x + 1, b.y, 5}, "b moved");
        ExpectPoint(face->Points()[3], b, "b");
        EXPECT_EQ(face->Property().PatternMethod(), 0);
        EXPECT_EQ(face->Property().PatternIndex(), 0);
        EXPECT_EQ(face->Property().Mode(), 0u);
        EXPECT_EQ(face->Property().Layer(), 2);
    }
    // A face the drawing refuses is left out; the others are still made.
    services.addCalls = 0;
    // The counter was reset because the first extrusion had already used up eight calls; without
    // that the number 2 would never come round again. Now the second face is refused and 8 - 1 = 7
    // remain.
    services.failCall = 2;
    std::unique_ptr<KtSet> fewer(poly->ExtrudeBy(lift));
    EXPECT_EQ(fewer->GetEntityCount(), 7);
}

// ---- Transforms ---------------------------------------------------------------------------

TEST(KtDbPoly3d, MirroringNegatesBulgesSoArcsBecomeTheirMirrorImages)
{
    // A bulge is the arc's height over half its chord, with the sign giving the turning direction.
    // Scaling evenly leaves that ratio alone, so only the sign can change, and it does so when the
    // map reverses the sense of rotation. The half turn mirrors twice and therefore keeps it.
    const std::vector<KtGePoint3d> points = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    const double bulges[4] = {0.5, -0.25, 1.0, 0.0};
    struct {
        const char* name;
        KtGeMatrix3d m;
        bool mirrors;
    } cases[] = {
        {"mirror in the x axis", KtGeMatrix3d().setToScaling(1, -1, 1, AcGePoint3d::kOrigin), true},
        {"mirror in the y axis, scaled 2", KtGeMatrix3d().setToScaling(-2, 2, 2, AcGePoint3d::kOrigin), true},
        {"half turn (two mirrors)", KtGeMatrix3d().setToScaling(-1, -1, 1, AcGePoint3d::kOrigin), false},
        {"quarter turn", KtGeMatrix3d(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin)),
         false},
    };
    for (const auto& c : cases) {
        std::vector<KtGeVertex> vertices;
        for (double b : bulges)
            vertices.push_back(Bulge(b));
        KtDbPoly poly;
        SetFrom(poly, points, KtDbPoly::kClosed, vertices);
        // The return value 1 means the map was applied; a refused matrix gives 0.
        EXPECT_EQ(poly.TransformBy(c.m), 1) << c.name;
        ASSERT_TRUE(poly.HasVertexData());
        for (int i = 0; i < 4; ++i) {
            // The straight side expects -0.0 after a mirror, which this comparison takes as equal
            // to 0.0.
            EXPECT_DOUBLE_EQ(poly.Vertices()[i].bulge, c.mirrors ? -bulges[i] : bulges[i]) << c.name << " " << i;
            // Each arc's middle is the image of the old arc's middle.
            if (bulges[i] == 0.0)
                continue;
            // Side 0 runs from (0, 0) to (4, 0) with bulge 0.5, so its middle is (2, -1). Mirrored
            // in the x axis that is (2, 1), and ArcMiddle reaches it only with bulge -0.5. The
            // index modulo 4 brings the closing side back to point 0.
            AcGePoint3d middle = ArcMiddle(points[i], points[(i + 1) % 4], bulges[i]);
            middle.transformBy(c.m);
            ExpectPoint(ArcMiddle(poly.Points()[i], poly.Points()[(i + 1) % 4], poly.Vertices()[i].bulge), middle,
                        c.name);
        }
    }
}

// The non-uniform scale stretches the diamond's x diagonal to 4 while the other stays 2, so the
// sides remain equal but the corners do not. The poly must then stop calling itself regular and
// become an ordinary closed one.
TEST(KtDbPoly3d, ARegularPolygonStaysRegularOnlyUnderUniformOrthogonalMaps)
{
    struct {
        const char* name;
        KtGeMatrix3d m;
        std::int32_t type;
    } cases[] = {
        {"non-uniform scale", KtGeMatrix3d().setToScaling(2, 1, 1, AcGePoint3d::kOrigin), KtDbPoly::kTypeClosed},
        {"rotation", KtGeMatrix3d(AcGeMatrix3d::rotation(0.3, AcGeVector3d::kZAxis, AcGePoint3d(1, 2, 0))),
         KtDbPoly::kTypeRegular},
        {"uniform scale", KtGeMatrix3d().setToScaling(3, AcGePoint3d(1, 1, 0)), KtDbPoly::kTypeRegular},
        {"shift", KtGeMatrix3d().setToTranslation(AcGeVector3d(5, 6, 7)), KtDbPoly::kTypeRegular},
    };
    for (const auto& c : cases) {
        KtDbPoly poly;
        SetFrom(poly, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}, KtDbPoly::kClosed | KtDbPoly::kInscribed);
        // Makes sure the poly starts out regular; otherwise the row that expects the type to be
        // lost would prove nothing.
        ASSERT_EQ(poly.Type(), KtDbPoly::kTypeRegular);
        poly.TransformBy(c.m);
        EXPECT_EQ(poly.Type(), c.type) << c.name;
        // The type and the flag bits must change together, or code that reads one would disagree
        // with code that reads the other.
        EXPECT_EQ((poly.PolyFlags() & KtDbPoly::kRegular) != 0, c.type == KtDbPoly::kTypeRegular) << c.name;
    }
}

TEST(KtDbPoly3d, TransformMovesPointsAndTurnsTheNormalAndRecordsUndo)
{
    KtFakeDrawing dwg;
    auto* poly = new KtDbPoly;
    SetFrom(*poly, {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}}, 0);
    poly->AddToDwg(&dwg, dwg.GetListMain(), 0);
    // Emptied after the poly is added, so that the first entry found below comes from TransformBy
    // and not from the setup.
    dwg.journal.clear();
    // A quarter turn about x: (x, y, z) -> (x, -z, y).
    const KtGeMatrix3d turn(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kXAxis, AcGePoint3d::kOrigin));
    EXPECT_EQ(poly->TransformBy(turn), 1);
    ExpectPoint(poly->Points()[0], {1, 0, 0});
    ExpectPoint(poly->Points()[1], {0, 0, 2});
    ExpectPoint(poly->Points()[2], {0, -3, 0});
    // Adding the vector to the origin turns it into a point that ExpectPoint can compare. Under
    // this turn (0, 0, 1) goes to (0, -1, 0).
    ExpectPoint(AcGePoint3d::kOrigin + poly->normal(), {0, -1, 0}, "normal");
    ASSERT_FALSE(dwg.journal.empty());
    EXPECT_EQ(dwg.journal.front().first, KtFakeDrawing::Undo::Change);
    EXPECT_EQ(dwg.journal.front().second, poly->GetUID());
    // A scale keeps the normal of unit length.
    poly->TransformBy(KtGeMatrix3d().setToScaling(4, AcGePoint3d::kOrigin));
    // A normal multiplied by the matrix as it stands would have length 4 here, and a wall raised
    // along it would come out four times too high.
    EXPECT_NEAR(poly->normal().length(), 1.0, 1e-12);
}

// A matrix that sends points past the doubles changes nothing.
TEST(KtDbPoly3d, ATransformToNonFinitePointsIsRefused)
{
    // The first row overflows: 1e300 times 1e10 is beyond the largest double, about 1.8e308, and
    // becomes infinite. The second spoils the coordinates with a NaN factor.
    struct {
        const char* name;
        KtGePoint3d far;
        double scale;
    } cases[] = {{"1e300 scaled by 1e10", {1e300, 0, 0}, 1e10}, {"NaN scale", {1, 1, 0}, kNaN}};
    for (const auto& c : cases) {
        KtDbPoly poly;
        SetFrom(poly, {{0, 0, 0}, c.far, {1, 2, 0}}, 0);
        EXPECT_EQ(poly.TransformBy(KtGeMatrix3d().setToScaling(c.scale, AcGePoint3d(0, 5, 0))), 0) << c.name;
        ExpectPoint(poly.Points()[1], c.far, c.name);
        // The refusal covers the whole poly. In the first row this point alone would have a finite
        // image, yet it must stay where it was, so that no half-transformed outline is left
        // behind.
        ExpectPoint(poly.Points()[2], {1, 2, 0}, c.name);
    }
    KtDbPoly empty;
    // Having no points is not a failure: the call reports success and there is simply nothing to
    // move.
    EXPECT_EQ(empty.TransformBy(KtGeMatrix3d().setToScaling(2, AcGePoint3d::kOrigin)), 1);
    EXPECT_EQ(empty.VertexCount(), 0u);
}

// ---- Stretches -----------------------------------------------------------------------------

struct StretchCase {
    const char* name;
    KtGeBox2d box;
    std::vector<KtGePoint3d> after; // empty: nothing moves
    std::int32_t type;
};

// The type shows whether the shape survived. Moving two corners turns the 10 x 10 square into a 12
// x 10 rectangle and moving one corner skews it, so both lose the regular type. Moving all four
// corners is a plain shift and keeps it, as does moving none.
TEST(KtDbPoly3d, Stretch2DMovesThePointsInsideTheBox)
{
    // A regular square; the displacement is (2, 0).
    const StretchCase cases[] = {
        {"right side", KtGeBox2d(5, -1, 11, 11), {{0, 0, 0}, {12, 0, 0}, {12, 10, 0}, {0, 10, 0}},
         KtDbPoly::kTypeClosed},
        {"one corner", KtGeBox2d(-1, -1, 1, 1), {{2, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
         KtDbPoly::kTypeClosed},
        {"all", KtGeBox2d(-1, -1, 11, 11), {{2, 0, 0}, {12, 0, 0}, {12, 10, 0}, {2, 10, 0}}, KtDbPoly::kTypeRegular},
        {"none", KtGeBox2d(20, 20, 30, 30), {}, KtDbPoly::kTypeRegular},
    };
    // Both modes must give the same points; they differ in where the result goes. In place the
    // poly itself changes and the output set stays empty, while copying leaves the poly alone and
    // puts one new entity in the set.
    for (const std::int32_t mode : {KtStretch::kModeInPlace, KtStretch::kModeCopy}) {
        for (const StretchCase& c : cases) {
            KtDbPoly poly;
            SetFrom(poly, Square(10), KtDbPoly::kClosed | KtDbPoly::kCircumscribed);
            KtStretch s;
            s.displacement = AcGeVector3d(2, 0, 0);
            // With 1 the window is the box. The region test further down uses 0, where the polygon
            // decides.
            s.regionKind = 1;
            s.box2d = c.box;
            s.mode = mode;
            KtSet out;
            // Returns 1 even when no point lies in the window, so the result does not tell whether
            // anything moved.
            EXPECT_EQ(poly.Stretch2D(s, out), 1) << c.name;
            const KtDbPoly* changed = &poly;
            if (mode == KtStretch::kModeCopy) {
                ASSERT_EQ(out.GetEntityCount(), c.after.empty() ? 0 : 1) << c.name;
                for (std::uint32_t i = 0; i < 4; ++i)
                    ExpectPoint(poly.Points()[i], Square(10)[i], "the original stays");
                EXPECT_EQ(poly.Type(), KtDbPoly::kTypeRegular);
                // In copy mode a window that catches no point produces no copy. The comparison
                // then falls back on the original, which must still be the plain square.
                if (out.IsAny())
                    changed = static_cast<KtDbPoly*>(out.GetOneEntity());
            } else {
                EXPECT_FALSE(out.IsAny()) << c.name;
            }
            const std::vector<KtGePoint3d> want = c.after.empty() ? Square(10) : c.after;
            for (std::uint32_t i = 0; i < 4; ++i)
                ExpectPoint(changed->Points()[i], want[i], c.name);
            EXPECT_EQ(changed->Type(), c.type) << c.name << " mode " << mode;
            // The copy was added to no drawing, so the test disposes of it here, before the set
            // goes out of scope.
            out.DeleteEntities(0);
        }
    }
}

// The stretch works on a copy of every vertex, however many the work buffers
// (MaxVertices) would hold.
TEST(KtDbPoly3d, Stretch2DMovesAPolyLongerThanTheWorkBuffers)
{
    constexpr std::uint32_t kCount = 4096 + 50;
    std::vector<KtGePoint3d> pts;
    std::vector<KtGeVertex> vertices;
    for (std::uint32_t i = 0; i < kCount; ++i) {
        // Coordinates are whole numbers and each x is used once, so a point lost, doubled or out
        // of order shows up at its own index. Odd vertices carry a bulge and even ones none, which
        // exposes vertex data shifted by one place.
        pts.emplace_back(double(i), double(i % 5), 0.0);
        vertices.push_back(Bulge(i % 2 ? 0.25 : 0.0));
    }
    for (const std::int32_t mode : {KtStretch::kModeInPlace, KtStretch::kModeCopy}) {
        KtDbPoly poly;
        ASSERT_EQ(SetFrom(poly, pts, 0, vertices), KT_STATUS_OK);
        KtStretch s;
        s.displacement = AcGeVector3d(2, -3, 0);
        s.regionKind = 1;
        // Holds the complete poly, whose x reaches 4145 and y only 4, so each of the 4146 points
        // has to move, including those past 4096.
        s.box2d = KtGeBox2d(-1, -1, 1e6, 1e6);
        s.mode = mode;
        KtSet out;
        EXPECT_EQ(poly.Stretch2D(s, out), 1);
        const KtDbPoly* changed = &poly;
        if (mode == KtStretch::kModeCopy) {
            ASSERT_EQ(out.GetEntityCount(), 1);
            changed = static_cast<KtDbPoly*>(out.GetOneEntity());
        }
        ASSERT_EQ(changed->VertexCount(), kCount);
        ASSERT_TRUE(changed->HasVertexData());
        for (std::uint32_t i = 0; i < kCount; ++i) {
            // The sums of small whole numbers are exact in doubles, so no tolerance is needed. The
            // fatal form stops at the first wrong point and avoids thousands of messages.
            ASSERT_EQ(changed->Points()[i], KtGePoint3d(pts[i].x + 2, pts[i].y - 3, 0)) << i << " mode " << mode;
            ASSERT_DOUBLE_EQ(changed->Vertices()[i].bulge, vertices[i].bulge) << i;
        }
        out.DeleteEntities(0);
    }
}

// In a region window the region polygon decides, asked for "inside only".
TEST(KtDbPoly3d, Stretch2DInARegionWindowAsksThePolygon)
{
    Services services;
    std::vector<KtGePoint3d> region = {{-1, -1, 0}, {11, -1, 0}, {-1, 11, 0}};
    KtDbPoly poly;
    std::vector<KtGeVertex> vertices = {Bulge(0.4), Bulge(0), Bulge(0), Bulge(0)};
    SetFrom(poly, Square(10), KtDbPoly::kClosed, vertices);
    KtStretch s;
    // The shift is along z alone, while the window is judged in x and y. A 2D stretch must
    // therefore carry the z part of the displacement too.
    s.displacement = AcGeVector3d(0, 0, 3);
    s.regionKind = 0;
    s.polygon.m_flags = KtGePoly::kClosed;
    s.polygon.m_count = 3;
    // The polygon points into the vector's storage and does not hold points of its own, so region
    // has to outlive its use and must not be resized meanwhile.
    s.polygon.m_points = region.data();
    KtSet out;
    // The mode is left at its default here, and the checks read the poly itself, so the default
    // must be the stretch in place.
    EXPECT_EQ(poly.Stretch2D(s, out), 1);
    // The triangle x + y < 10 holds the first corner; (10, 0) and (0, 10) lie
    // on its edge and stay.
    ExpectPoint(poly.Points()[0], {0, 0, 3});
    ExpectPoint(poly.Points()[1], {10, 0, 0});
    ExpectPoint(poly.Points()[3], {0, 10, 0});
    ASSERT_TRUE(poly.HasVertexData());
    EXPECT_DOUBLE_EQ(poly.Vertices()[0].bulge, 0.4) << "the vertex data goes along";
}

// The box is given in the view's own coordinates. Its limits are therefore computed by sending the
// poly's points through the same mapping, which keeps the test free of fixed screen numbers.
TEST(KtDbPoly3d, Stretch3DTestsThePointsWhereTheViewShowsThem)
{
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, nullptr);
    view.SetView(KtGePoint3d(0, -100, 5), KtGePoint3d(0, 0, 5)); // from the front
    // Without perspective the depth does not affect the place on the screen. Otherwise (0, 5, 10),
    // being further from the eye, would appear closer to the middle than (0, 0, 10).
    view.SetParallel();
    KtDbPoly poly;
    SetFrom(poly, {{0, 0, 0}, {0, 0, 10}, {0, 5, 10}}, 0);
    KtGePoint3d low, high, back;
    view.MapXYZ_WCtoNC(poly.Points()[0], low);
    view.MapXYZ_WCtoNC(poly.Points()[1], high);
    view.MapXYZ_WCtoNC(poly.Points()[2], back);
    // If the two heights fell together, the box below would have no size and the later checks
    // would mean nothing.
    ASSERT_GT(std::fabs(high.y - low.y), 1e-9);
    // A box round the high points: the front view shows (0,0,10) and (0,5,10)
    // at one place.
    const double half = std::fabs(high.y - low.y) / 4;
    KtStretch s;
    s.displacement = AcGeVector3d(1, 0, 0);
    s.regionKind = 1;
    s.box3d = KtGeBox3d(high.x - half, high.y - half, -1e9, high.x + half, high.y + half, 1e9);
    s.mode = KtStretch::kModeCopy;
    KtSet out;
    ASSERT_EQ(poly.Stretch3D(&view, s, out), 1);
    ASSERT_EQ(out.GetEntityCount(), 1);
    auto* copy = static_cast<KtDbPoly*>(out.GetOneEntity());
    ExpectPoint(copy->Points()[0], {0, 0, 0});
    ExpectPoint(copy->Points()[1], {1, 0, 10});
    ExpectPoint(copy->Points()[2], {1, 5, 10});
    ExpectPoint(poly.Points()[1], {0, 0, 10}, "the original stays");
    out.DeleteEntities(0);
    // Without a view there is no mapping to test the points with, so the call is refused with 0.
    EXPECT_EQ(poly.Stretch3D(nullptr, s, out), 0);
}

TEST(KtDbPoly3d, StretchesOfDegenerateInputChangeNothing)
{
    KtStretch s;
    s.regionKind = 1;
    // Wide enough to hold the points of the first two polys, so that the window is not the reason
    // when nothing moves.
    s.box2d = KtGeBox2d(-1e9, -1e9, 1e9, 1e9);
    s.mode = KtStretch::kModeCopy;
    KtSet out;
    KtDbPoly empty;
    s.displacement = AcGeVector3d(1, 1, 0);
    // An empty poly counts as handled, but even in copy mode it adds no empty copy to the set.
    EXPECT_EQ(empty.Stretch2D(s, out), 1);
    EXPECT_FALSE(out.IsAny());
    KtDbPoly one;
    SetFrom(one, {{1, 2, 0}}, 0);
    s.mode = KtStretch::kModeInPlace;
    one.Stretch2D(s, out);
    ExpectPoint(one.Points()[0], {2, 3, 0}, "one point moves");
    // A displacement off the numbers moves nothing.
    s.displacement = AcGeVector3d(kNaN, 0, 0);
    one.Stretch2D(s, out);
    ExpectPoint(one.Points()[0], {2, 3, 0}, "NaN");
    // Adding 1e308 to 1e308 exceeds the largest double. The box has to be widened along with it,
    // because the earlier limit of 1e9 would leave the far point outside and the overflow would
    // never arise.
    s.displacement = AcGeVector3d(1e308, 0, 0);
    s.box2d = KtGeBox2d(-1e308, -1e308, 1e308, 1e308);
    KtDbPoly far;
    SetFrom(far, {{1e308, 0, 0}, {0, 0, 0}}, 0);
    far.Stretch2D(s, out);
    ExpectPoint(far.Points()[0], {1e308, 0, 0}, "overflow");
    // This point could move without overflow, but it stays as well: one bad result cancels the
    // stretch for the whole poly.
    ExpectPoint(far.Points()[1], {0, 0, 0}, "overflow");
}

// ---- Flattening ------------------------------------------------------------------------------

// A square at height 5 with one half-circle side flattens onto the ground as
// three lines and an arc of the half circle's radius about the side's middle.
TEST(KtDbPoly3d, FlattenGivesLinesAndArcsOnThePlane)
{
    KtDbPoly poly;
    // A bulge is the tangent of a quarter of the arc's angle, so 1 means 180 degrees. The chord
    // from (0, 0) to (4, 0) is then a diameter, which gives radius 2 and centre (2, 0). The height
    // of 5 must vanish in the projection.
    SetFrom(poly, Square(4, 5), KtDbPoly::kClosed, {Bulge(1.0), Bulge(0), Bulge(0), Bulge(0)});
    KtProperty property;
    property.SetLayer(2);
    poly.KtDbEntity::SetProperty(property);
    std::unique_ptr<KtSet> set(poly.Flatten(AcGePlane::kXYPlane));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetEntityCount(), 4);
    auto* arc = dynamic_cast<KtDbArc*>(set->Entities()[0]);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->radius(), 2.0, 1e-9);
    ExpectPoint(arc->center(), {2, 0, 0}, "centre");
    // The straight sides in the poly's order, starting with its second segment. The arc takes
    // place 0 in the set, hence the i + 1 below.
    const AcGePoint3d ends[3][2] = {{{4, 0, 0}, {4, 4, 0}}, {{4, 4, 0}, {0, 4, 0}}, {{0, 4, 0}, {0, 0, 0}}};
    for (int i = 0; i < 3; ++i) {
        auto* line = dynamic_cast<KtDbLine*>(set->Entities()[i + 1]);
        ASSERT_NE(line, nullptr);
        ExpectPoint(line->startPoint(), ends[i][0], "start");
        ExpectPoint(line->endPoint(), ends[i][1], "end");
        EXPECT_EQ(line->Property().Layer(), 2);
        EXPECT_TRUE(line->normal().isEqualTo(AcGeVector3d::kZAxis));
    }
    set->DeleteEntities(0);
}

// Seen at 60 degrees a circle's arc becomes an elliptical arc of half the
// width across the tilt; seen edge-on, the line of its shadow; a segment
// along the plane's normal, a marker at its foot.
TEST(KtDbPoly3d, FlattenOntoTiltedAndEdgeOnPlanes)
{
    // The plane's normal leans 60 degrees from the circle's. Across the tilt the radius 3 shrinks
    // to 3 cos 60 = 1.5, while along x, the axis of the tilt, it keeps its full size.
    const double a = kPi / 3;
    const AcGePlane tilted(AcGePoint3d::kOrigin, AcGeVector3d(0, std::sin(a), std::cos(a)));
    KtDbPoly circle;
    SetFrom(circle, {{3, 0, 0}, {-3, 0, 0}}, KtDbPoly::kClosed, {Bulge(1.0), Bulge(1.0)});
    std::unique_ptr<KtSet> set(circle.Flatten(tilted));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetEntityCount(), 2);
    for (KtDbEntity* e : set->Entities()) {
        auto* ellipse = dynamic_cast<KtDbEllipse*>(e);
        ASSERT_NE(ellipse, nullptr);
        EXPECT_NEAR(ellipse->majorRadius(), 3.0, 1e-9);
        EXPECT_NEAR(ellipse->minorRadius(), 1.5, 1e-9);
        // The absolute value allows either direction of travel. Both half circles begin and end on
        // the x axis, which is the ellipse's long axis, so the angle between their ends stays 180
        // degrees after the projection.
        EXPECT_NEAR(std::fabs(double(ellipse->includedAngle())), kPi, 1e-9);
    }
    // The entities must go before the set is replaced by reset below, since afterwards nothing in
    // the test refers to them.
    set->DeleteEntities(0);

    // A quarter arc from (1,0) to (0,1) seen along y covers x from 0 to 1.
    KtDbPoly quarter;
    // A quarter circle spans 90 degrees, and a quarter of that is pi / 8, so its tangent is the
    // bulge. From (1, 0) to (0, 1) this arc is centred on the origin.
    SetFrom(quarter, {{1, 0, 0}, {0, 1, 0}}, 0, {Bulge(std::tan(kPi / 8)), Bulge(0)});
    set.reset(quarter.Flatten(AcGePlane::kZXPlane));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetEntityCount(), 1);
    auto* shadow = dynamic_cast<KtDbLine*>(set->GetOneEntity());
    ASSERT_NE(shadow, nullptr);
    // Taking the smaller and the larger x leaves open which way the line runs; only its extent is
    // fixed.
    EXPECT_NEAR(std::min(shadow->startPoint().x, shadow->endPoint().x), 0.0, 1e-9);
    EXPECT_NEAR(std::max(shadow->startPoint().x, shadow->endPoint().x), 1.0, 1e-9);
    EXPECT_NEAR(shadow->startPoint().y, 0.0, 1e-12);
    set->DeleteEntities(0);

    // Up the normal, then along x.
    KtDbPoly post;
    // The first segment differs only in z and shrinks to the point (2, 1, 0), so it becomes the
    // marker. The second runs at height 5 and drops to the ground with its length of 4 kept.
    SetFrom(post, {{2, 1, 0}, {2, 1, 5}, {6, 1, 5}}, 0);
    set.reset(post.Flatten(AcGePlane::kXYPlane));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetEntityCount(), 2);
    auto* foot = dynamic_cast<KtDbMarker*>(set->Entities()[0]);
    ASSERT_NE(foot, nullptr);
    EXPECT_EQ(foot->MarkerType(), 23);
    ExpectPoint(foot->position(), {2, 1, 0}, "foot");
    auto* along = dynamic_cast<KtDbLine*>(set->Entities()[1]);
    ASSERT_NE(along, nullptr);
    ExpectPoint(along->startPoint(), {2, 1, 0});
    ExpectPoint(along->endPoint(), {6, 1, 0});
    set->DeleteEntities(0);
}

// An extruded poly flattens through its faces: one group of the edges whose
// ends stay apart on the plane.
TEST(KtDbPoly3d, FlattenOfAnExtrudedPolyIsAGroupOfItsEdges)
{
    // The four walls have 12 different edges: 4 below, 4 above and 4 uprights. Each direction of
    // view shrinks four of them to points and leaves 8. Edges that cover one another on the plane
    // are kept separately, which is why each length appears four times.
    struct {
        const char* name;
        AcGePlane plane;
        std::vector<double> lengths;
    } cases[] = {
        // A 10 x 4 rectangle, 3 high: from above the walls' tops and bottoms
        // (the uprights shrink to points); from the front the long sides and
        // the uprights.
        {"from above", AcGePlane::kXYPlane, {4, 4, 4, 4, 10, 10, 10, 10}},
        {"from the front", AcGePlane::kZXPlane, {3, 3, 3, 3, 10, 10, 10, 10}},
    };
    for (const auto& c : cases) {
        KtDbPoly poly;
        SetFrom(poly, {{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {0, 4, 0}}, KtDbPoly::kClosed);
        poly.setThickness(3);
        KtProperty property;
        property.SetLayer(2);
        poly.KtDbEntity::SetProperty(property);
        std::unique_ptr<KtSet> set(poly.Flatten(c.plane));
        ASSERT_NE(set, nullptr) << c.name;
        ASSERT_EQ(set->GetEntityCount(), 1) << c.name;
        auto* group = dynamic_cast<KtDbGroup*>(set->GetOneEntity());
        ASSERT_NE(group, nullptr) << c.name;
        const std::vector<double> lengths = LineLengths(*group);
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(lengths.size(), c.lengths.size()) << c.name;
        for (std::size_t i = 0; i < lengths.size(); ++i)
            EXPECT_NEAR(lengths[i], c.lengths[i], 1e-9) << c.name;
        EXPECT_EQ(group->Property().Layer(), 2);
        for (KtDbEntity* e : group->GetEntList()->Entities())
            EXPECT_EQ(e->Property().Layer(), 2);
        set->DeleteEntities(0);
    }
}

// The result is null and not an empty set, so a caller of Flatten has to test for it. A segment
// between two equal points leaves no marker either, unlike one that has length and merely runs
// along the plane's normal.
TEST(KtDbPoly3d, FlattenOfNothingIsNone)
{
    struct {
        const char* name;
        std::vector<KtGePoint3d> points;
        std::uint32_t flags;
    } cases[] = {
        {"no points", {}, KtDbPoly::kClosed},
        {"one point", {{1, 2, 3}}, KtDbPoly::kClosed},
        {"one point twice", {{1, 2, 3}, {1, 2, 3}}, 0},
        {"NaN points", {{kNaN, 0, 0}, {kNaN, 1, 0}}, 0},
    };
    for (const auto& c : cases) {
        KtDbPoly poly;
        SetFrom(poly, c.points, c.flags);
        EXPECT_EQ(poly.Flatten(AcGePlane::kXYPlane), nullptr) << c.name;
    }
}

// Installed as the curve services, the face-list flattening reaches the
// entity folder's own callers: a line 5 long and 2 high seen from above is
// its two long edges (its uprights shrink to points).
TEST(KtDbPoly3d, TheServicesFlattenFaceListsForTheEntityFolder)
{
    Services services;
    // The ends differ by 3 in x and 4 in y, which makes the length 5. With thickness the line is a
    // single wall of four edges, and from above only the bottom and top edges keep their length,
    // one lying over the other.
    KtDbLine wall(KtGePoint3d(1, 1, 0), KtGePoint3d(4, 5, 0));
    wall.setThickness(2);
    std::unique_ptr<KtSet> set(wall.Flatten(AcGePlane::kXYPlane));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetEntityCount(), 1);
    auto* group = dynamic_cast<KtDbGroup*>(set->GetOneEntity());
    ASSERT_NE(group, nullptr);
    const std::vector<double> lengths = LineLengths(*group);
    ASSERT_EQ(lengths.size(), 2u);
    EXPECT_NEAR(lengths[0], 5.0, 1e-9);
    EXPECT_NEAR(lengths[1], 5.0, 1e-9);
    set->DeleteEntities(0);
}

// The projection keeps the arc's direction: onto a plane facing against the
// arc's normal the ends still project to the ends.
TEST(KtDbPoly3d, ProjectionKeepsTheEndsOfArcsAndSegments)
{
    // The arc runs from 0.2 to 2.0 radians, less than a full circle and not symmetric about an
    // axis, so its start, middle and end project to different points.
    const AcGeCircArc3d arc(AcGePoint3d(1, 1, 2), AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), 2.0, 0.2, 2.0);
    // The second plane faces downwards, against the arc's normal, and the third is oblique, so
    // that the circle becomes an ellipse there.
    const AcGePlane planes[] = {AcGePlane::kXYPlane, AcGePlane(AcGePoint3d(0, 0, -4), AcGeVector3d(0, 0, -1)),
                                AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d(0.3, 0.2, 1.0))};
    for (const AcGePlane& plane : planes) {
        const CAD_FlatCurve flat = CAD_FlattenProject(arc, plane);
        ASSERT_NE(flat.curve, nullptr);
        AcGeInterval range;
        flat.curve->getInterval(range);
        // Against the arc's normal the arc runs the other way round: the ends
        // may swap, the middle stays the image of the middle.
        AcGePoint3d ends[2] = {flat.curve->evalPoint(range.lowerBound()), flat.curve->evalPoint(range.upperBound())};
        const AcGePoint3d start = arc.startPoint().orthoProject(plane);
        // Only the naming of the ends is adjusted. A curve with a wrong end still fails one of the
        // two checks that follow.
        if (!ends[0].isEqualTo(start))
            std::swap(ends[0], ends[1]);
        ExpectPoint(ends[0], start, "start");
        ExpectPoint(ends[1], arc.endPoint().orthoProject(plane), "end");
        const double mid = (range.lowerBound() + range.upperBound()) / 2;
        // The ends alone would also fit the other part of the same circle or ellipse; the middle
        // rules that out. Projection shifts or reverses the angle parameter but does not stretch
        // it, so the middle of the range still belongs to angle 1.1.
        ExpectPoint(flat.curve->evalPoint(mid), arc.evalPoint((arc.startAng() + arc.endAng()) / 2).orthoProject(plane),
                    "middle");
    }
    // Projection onto the yz plane drops x, so (1, 2, 3) becomes (0, 2, 3). The kind is asserted
    // first because the casts below do not check it.
    const CAD_FlatCurve seg = CAD_FlattenProject(AcGeLineSeg3d({1, 2, 3}, {4, 5, 6}), AcGePlane::kYZPlane);
    ASSERT_NE(seg.curve, nullptr);
    ASSERT_EQ(seg.curve->kind(), AcGeCurveKind::kLineSeg);
    ExpectPoint(static_cast<const AcGeLineSeg3d&>(*seg.curve).startPoint(), {0, 2, 3});
    ExpectPoint(static_cast<const AcGeLineSeg3d&>(*seg.curve).endPoint(), {0, 5, 6});
    // A segment with a NaN end gives an empty result, and a missing hedron gives a null set; both
    // let the caller go on without a special error path.
    EXPECT_TRUE(CAD_FlattenProject(AcGeLineSeg3d({kNaN, 0, 0}, {1, 0, 0}), AcGePlane::kXYPlane).IsEmpty());
    EXPECT_EQ(CAD_FlattenHedron(nullptr, AcGePlane::kXYPlane, KtProperty()), nullptr);
}

} // namespace
