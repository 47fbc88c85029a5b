// Roofs from footprints: the grown outline roofed at one angle, its faces
// flattened and shaded by their direction, and the footprints that are
// refused leaving the drawing as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/edit/CAD_AddRoof2D.h"
#include "core/edit/tests/KtEditDrawingTest.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtProperty.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTblPalette.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

struct P {
    double x, y;
};
using Face = std::vector<P>;

// Twice the signed plan area of points (positive counter-clockwise).
double TwiceArea(const std::vector<P>& points)
{
    double twice = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const P& a = points[i];
        const P& b = points[(i + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice;
}

// A rectangle from (20, 20) to (60, 40) grown by 10 is (10, 10)-(70, 50);
// at 45 degrees the hips leave its corners at 45 degrees in plan and meet
// the ridge from (30, 30) to (50, 30). Each face with the plan direction it
// faces.
struct ExpectedFace {
    const char* name;
    Face points;
    double dx, dy;
};
const std::vector<ExpectedFace>& GrownRectangleFaces()
{
    static const std::vector<ExpectedFace> faces = {
        {"south", {{10, 10}, {70, 10}, {50, 30}, {30, 30}}, 0, -1},
        {"east", {{70, 10}, {70, 50}, {50, 30}}, 1, 0},
        {"north", {{70, 50}, {10, 50}, {30, 30}, {50, 30}}, 0, 1},
        {"west", {{10, 50}, {10, 10}, {30, 30}}, -1, 0},
    };
    return faces;
}

// The base colour of the shade cases and its four shades, each byte of
// (200, 100, 50) times (pi/2 - (nx - 0.6 ny)) / pi for the face's normal
// (dx, dy, 1) / sqrt(2), truncated by hand.
constexpr PfColorRef kBase = PfRgb(200, 100, 50);
struct ExpectedShade {
    const char* face;
    PfColorRef rgb;
};
const ExpectedShade kShades[] = {
    {"east", PfRgb(54, 27, 13)},   // f = 0.27492
    {"south", PfRgb(72, 36, 18)},  // f = 0.36495
    {"north", PfRgb(127, 63, 31)}, // f = 0.63505
    {"west", PfRgb(145, 72, 36)},  // f = 0.72508
};

constexpr double kTol = 1e-6;

class CAD_AddRoof2DTest : public KtEditDrawingTest {
protected:
    void SetUp() override
    {
        KtEditDrawingTest::SetUp();
        dwg->UndoClear();
        palette = KtTblPaletteOf(dwg.get());
        ASSERT_NE(palette, nullptr);
        // The basic colours and free user rows, to take the cases' colours.
        palette->BeginPalette();
        palette->EndPalette();
        ASSERT_EQ(palette->GetRGB(7), PfRgb(255, 255, 255));
    }

    // A poly through points (closed or open); widths: a start and end
    // width on every vertex; holeFrom: the first point of a second loop.
    KtDbPoly* Poly(const std::vector<P>& points, bool closed = true, double width = -1, int holeFrom = -1)
    {
        std::vector<KtGePoint3d> pts;
        for (const P& p : points)
            pts.emplace_back(p.x, p.y, 0);
        std::vector<KtGeVertex> vertices(pts.size());
        KtGePoly record;
        record.m_count = static_cast<std::uint32_t>(pts.size());
        record.m_points = pts.data();
        record.m_flags = closed ? KtGePoly::kClosed : 0;
        if (width >= 0 || holeFrom >= 0) {
            for (KtGeVertex& v : vertices)
                v.startWidth = v.endWidth = width >= 0 ? width : 0;
            if (holeFrom >= 0)
                vertices[static_cast<size_t>(holeFrom)].flags = 4;
            record.m_vertices = vertices.data();
            record.m_flags |= KtGePoly::kHasVertexData;
        }
        auto* poly = new KtDbPoly;
        EXPECT_EQ(poly->SetPOLY(record), KT_STATUS_OK);
        poly->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        return poly;
    }
    KtDbPoly* Rectangle(bool clockwise = false)
    {
        if (clockwise)
            return Poly({{20, 20}, {20, 40}, {60, 40}, {60, 20}});
        return Poly({{20, 20}, {60, 20}, {60, 40}, {20, 40}});
    }

    // The faces of the roof: the members of the group added last, or the
    // polys after the footprint when the roof is ungrouped.
    std::vector<KtDbPoly*> Faces(bool grouped = true) const
    {
        std::vector<KtDbPoly*> out;
        const std::vector<KtDbEntity*> all = InDrawing();
        if (grouped) {
            auto* group = all.empty() ? nullptr : dynamic_cast<KtDbGroup*>(all.back());
            if (!group)
                return out;
            for (KtDbEntity* e : group->GetEntList()->Entities())
                if (auto* poly = dynamic_cast<KtDbPoly*>(e))
                    out.push_back(poly);
            return out;
        }
        for (size_t i = 1; i < all.size(); ++i)
            if (auto* poly = dynamic_cast<KtDbPoly*>(all[i]))
                out.push_back(poly);
        return out;
    }
    static std::vector<KtGePoint3d> Points(const KtDbPoly& poly)
    {
        return std::vector<KtGePoint3d>(poly.Points(), poly.Points() + poly.VertexCount());
    }
    // The plan area the faces cover, each face counted whatever its winding.
    static double FacesArea(const std::vector<KtDbPoly*>& faces)
    {
        double area = 0;
        for (KtDbPoly* face : faces) {
            std::vector<P> plan;
            for (const KtGePoint3d& p : Points(*face))
                plan.push_back({p.x, p.y});
            area += std::abs(TwiceArea(plan)) / 2;
        }
        return area;
    }
    // The face whose points are exactly expected's, in any order and from
    // any start (each within kTol, every z 0); null when none.
    static KtDbPoly* Find(const std::vector<KtDbPoly*>& faces, const Face& expected)
    {
        for (KtDbPoly* face : faces) {
            const std::vector<KtGePoint3d> pts = Points(*face);
            if (pts.size() != expected.size())
                continue;
            bool all = true;
            for (const P& e : expected)
                all = all && std::any_of(pts.begin(), pts.end(), [&](const KtGePoint3d& p) {
                          return std::abs(p.x - e.x) < kTol && std::abs(p.y - e.y) < kTol && p.z == 0.0;
                      });
            if (all && face->IsClosed())
                return face;
        }
        return nullptr;
    }
    // Checks the four faces of the grown rectangle (each face grown by
    // extra beyond 10 on every side).
    void ExpectGrownRectangle(const std::vector<KtDbPoly*>& faces, double extra = 0)
    {
        ASSERT_EQ(faces.size(), 4u);
        for (const ExpectedFace& e : GrownRectangleFaces()) {
            SCOPED_TRACE(e.name);
            Face moved = e.points;
            for (P& p : moved) {
                p.x += p.x < 40 ? (p.x < 20 ? -extra : 0) : (p.x > 60 ? extra : 0);
                p.y += p.y < 20 ? -extra : (p.y > 40 ? extra : 0);
            }
            EXPECT_NE(Find(faces, moved), nullptr);
        }
    }
    // Colours as palette rows, so that the shades are found exactly.
    int Colour(PfColorRef rgb)
    {
        int approximated = 0;
        const int row = palette->Merge(rgb, nullptr, &approximated);
        EXPECT_EQ(approximated, 0);
        EXPECT_EQ(palette->GetRGB(row), rgb);
        return row;
    }
    KtProperty SolidIn(int row)
    {
        KtProperty property(dwg.get());
        property.SetPattern(1, row);
        return property;
    }
    int Roof(KtDbEntity* footprint, const KtProperty* property, double overhang, double degrees = 45,
        bool ungrouped = false)
    {
        return CAD_AddRoof2D(dwg.get(), footprint, property, &overhang, KtGeAngle(degrees * KtGeAngle::kPi / 180),
            ungrouped);
    }
    // The footprint and nothing else remains, with the points it was given.
    void ExpectOnly(KtDbPoly* footprint, const std::vector<KtGePoint3d>& before)
    {
        const std::vector<KtDbEntity*> all = InDrawing();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0], footprint);
        const std::vector<KtGePoint3d> now = Points(*footprint);
        ASSERT_EQ(now.size(), before.size());
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_TRUE(now[i] == before[i]) << i;
    }

    KtTbl_PALETTE* palette = nullptr;
};

TEST_F(CAD_AddRoof2DTest, RectangleGivesFourFacesOverTheGrownRectangle)
{
    KtDbPoly* rect = Rectangle();
    ASSERT_EQ(Roof(rect, nullptr, 10), kRoofAdded);
    const std::vector<KtDbEntity*> all = InDrawing();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], rect);
    auto* group = dynamic_cast<KtDbGroup*>(all[1]);
    ASSERT_NE(group, nullptr);
    ExpectGrownRectangle(Faces());
    // Every face is a solid fill.
    for (KtDbPoly* face : Faces())
        EXPECT_EQ(face->Property().PatternMethod(), 1);
}

TEST_F(CAD_AddRoof2DTest, FacesAreShadedByTheirDirection)
{
    std::vector<int> rows;
    for (const ExpectedShade& s : kShades)
        rows.push_back(Colour(s.rgb));
    const KtProperty property = SolidIn(Colour(kBase));
    ASSERT_EQ(Roof(Rectangle(), &property, 10), kRoofAdded);
    const std::vector<KtDbPoly*> faces = Faces();
    ASSERT_EQ(faces.size(), 4u);
    for (size_t i = 0; i < std::size(kShades); ++i) {
        SCOPED_TRACE(kShades[i].face);
        const auto e = std::find_if(GrownRectangleFaces().begin(), GrownRectangleFaces().end(),
            [&](const ExpectedFace& f) { return std::string(f.name) == kShades[i].face; });
        ASSERT_NE(e, GrownRectangleFaces().end());
        KtDbPoly* face = Find(faces, e->points);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->Property().PatternMethod(), 1);
        EXPECT_EQ(palette->GetRGB(face->Property().PatternIndex()), kShades[i].rgb);
    }
}

TEST_F(CAD_AddRoof2DTest, ShadeFactorFollowsTheLight)
{
    // A flat face, faces turned to and from the light (1, -0.6) in plan.
    const double r = 1 / std::sqrt(1.36);
    const struct {
        const char* name;
        double nx, ny, factor;
    } rows[] = {
        {"flat", 0, 0, 0.5},
        {"towards the light", r, -0.6 * r, (1.5707963267948966 - std::sqrt(1.36)) / 3.141592653589793},
        {"away from the light", -r, 0.6 * r, (1.5707963267948966 + std::sqrt(1.36)) / 3.141592653589793},
        {"east at 45", 0.7071067811865476, 0, 0.2749209209607235},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(KtRoofShadeFactor(row.nx, row.ny), row.factor, 1e-12);
    }
    EXPECT_EQ(KtRoofShade(PfRgb(255, 128, 7), 0.5), PfRgb(127, 64, 3));
    EXPECT_EQ(KtRoofShade(PfRgb(200, 100, 50), 0.2749209209607235), PfRgb(54, 27, 13));
}

TEST_F(CAD_AddRoof2DTest, ClockwiseFootprintGivesTheSameRoof)
{
    for (const ExpectedShade& s : kShades)
        Colour(s.rgb);
    const KtProperty property = SolidIn(Colour(kBase));
    ASSERT_EQ(Roof(Rectangle(true), &property, 10), kRoofAdded);
    const std::vector<KtDbPoly*> faces = Faces();
    ExpectGrownRectangle(faces);
    for (const ExpectedShade& s : kShades) {
        SCOPED_TRACE(s.face);
        const auto e = std::find_if(GrownRectangleFaces().begin(), GrownRectangleFaces().end(),
            [&](const ExpectedFace& f) { return std::string(f.name) == s.face; });
        KtDbPoly* face = Find(faces, e->points);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(palette->GetRGB(face->Property().PatternIndex()), s.rgb);
    }
}

TEST_F(CAD_AddRoof2DTest, OpenPolyClosesWhereItsEndsCross)
{
    // The last segment, (20, 40) to (20, 15), crosses the first at (20, 20).
    KtDbPoly* open = Poly({{15, 20}, {60, 20}, {60, 40}, {20, 40}, {20, 15}}, false);
    ASSERT_EQ(Roof(open, nullptr, 10), kRoofAdded);
    ExpectGrownRectangle(Faces());
}

TEST_F(CAD_AddRoof2DTest, RefusedFootprintsLeaveTheDrawingAsItWas)
{
    const struct {
        const char* name;
        std::vector<P> points;
        bool closed;
        int holeFrom;
    } rows[] = {
        {"open with 4 points", {{15, 20}, {60, 20}, {60, 40}, {20, 15}}, false, -1},
        {"open, ends not crossing", {{20, 20}, {60, 20}, {60, 40}, {20, 40}, {18, 30}}, false, -1},
        {"bow-tie", {{20, 20}, {60, 40}, {60, 20}, {20, 40}}, true, -1},
        {"with a hole", {{20, 20}, {60, 20}, {60, 40}, {20, 40}, {30, 25}, {50, 25}, {50, 35}, {30, 35}}, true, 4},
        {"two points", {{20, 20}, {60, 20}}, true, -1},
        {"all points equal", {{20, 20}, {20, 20}, {20, 20}, {20, 20}}, true, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (KtDbList* list = dwg->GetListMain())
            while (KtDbEntity* e = list->Head())
                e->Delete(KtDbEntity::kAddNoUndo);
        KtDbPoly* poly = Poly(row.points, row.closed, -1, row.holeFrom);
        const std::vector<KtGePoint3d> before = Points(*poly);
        EXPECT_EQ(Roof(poly, nullptr, 10), kRoofNotAdded);
        ExpectOnly(poly, before);
    }
}

TEST_F(CAD_AddRoof2DTest, WideOutlineRaisesTheOverhangByHalfItsWidth)
{
    KtDbPoly* wide = Poly({{20, 20}, {60, 20}, {60, 40}, {20, 40}}, true, 2.0);
    ASSERT_EQ(Roof(wide, nullptr, 10), kRoofAdded);
    const std::vector<KtDbPoly*> faces = Faces();
    ASSERT_EQ(faces.size(), 4u);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (KtDbPoly* face : faces)
        for (const KtGePoint3d& p : Points(*face)) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    EXPECT_NEAR(minX, 20 - 11.000001, 1e-9);
    EXPECT_NEAR(maxX, 60 + 11.000001, 1e-9);
    EXPECT_NEAR(minY, 20 - 11.000001, 1e-9);
    EXPECT_NEAR(maxY, 40 + 11.000001, 1e-9);
    ExpectGrownRectangle(faces, 1.000001);
}

TEST_F(CAD_AddRoof2DTest, UngroupedFacesGoStraightIntoTheDrawing)
{
    KtDbPoly* rect = Rectangle();
    ASSERT_EQ(Roof(rect, nullptr, 10, 45, true), kRoofAdded);
    const std::vector<KtDbEntity*> all = InDrawing();
    ASSERT_EQ(all.size(), 5u);
    for (KtDbEntity* e : all)
        EXPECT_EQ(dynamic_cast<KtDbGroup*>(e), nullptr);
    ExpectGrownRectangle(Faces(false));
}

TEST_F(CAD_AddRoof2DTest, OneUndoStepRemovesTheRoof)
{
    KtDbPoly* rect = Rectangle();
    const std::vector<KtGePoint3d> before = Points(*rect);
    ASSERT_NE(dwg->UndoOpen(kCmdAecRoof), 0);
    ASSERT_EQ(Roof(rect, nullptr, 10), kRoofAdded);
    ASSERT_EQ(InDrawing().size(), 2u);
    dwg->Undo(true);
    ExpectOnly(rect, before);
}

TEST_F(CAD_AddRoof2DTest, DefaultPropertyFillsInWhite)
{
    ASSERT_EQ(Roof(Rectangle(), nullptr, 10), kRoofAdded);
    const PfColorRef white = palette->GetRGB(7);
    ASSERT_NE(white, kColorNone);
    // The lightest face (west, f = 0.72508) of white 255: 184 each byte.
    const Face& west = GrownRectangleFaces()[3].points;
    KtDbPoly* face = Find(Faces(), west);
    ASSERT_NE(face, nullptr);
    const int row = face->Property().PatternIndex();
    EXPECT_EQ(row, palette->FindClosestRow(KtRoofShade(white, 0.7250790790392765)));
}

TEST_F(CAD_AddRoof2DTest, BadOverhangsAndAnglesAddNothingOrASoundRoof)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double overhang, degrees;
    } refused[] = {
        {"overhang NaN", nan, 45},
        {"overhang +inf", inf, 45},
        {"overhang 1e300", 1e300, 45},
        {"overhang -1e300", -1e300, 45},
        // Deeper than half the footprint's width: the outline turns over.
        {"overhang -10", -10, 45},
        {"angle NaN", 10, nan},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        if (KtDbList* list = dwg->GetListMain())
            while (KtDbEntity* e = list->Head())
                e->Delete(KtDbEntity::kAddNoUndo);
        KtDbPoly* rect = Rectangle();
        const std::vector<KtGePoint3d> before = Points(*rect);
        EXPECT_EQ(Roof(rect, nullptr, row.overhang, row.degrees), kRoofNotAdded);
        ExpectOnly(rect, before);
    }
}

TEST_F(CAD_AddRoof2DTest, NegativeOverhangShrinksALargeFootprint)
{
    // 100 x 60 shrunk by 10 is (10, 10)-(90, 50): its ridge from (30, 30)
    // to (70, 30).
    KtDbPoly* big = Poly({{0, 0}, {100, 0}, {100, 60}, {0, 60}});
    ASSERT_EQ(Roof(big, nullptr, -10), kRoofAdded);
    const std::vector<KtDbPoly*> faces = Faces();
    ASSERT_EQ(faces.size(), 4u);
    EXPECT_NE(Find(faces, {{10, 10}, {90, 10}, {70, 30}, {30, 30}}), nullptr);
    EXPECT_NE(Find(faces, {{90, 10}, {90, 50}, {70, 30}}), nullptr);
}

TEST_F(CAD_AddRoof2DTest, ColourRowsOutsideThePaletteGiveShadesOfWhite)
{
    const PfColorRef white = palette->GetRGB(7);
    for (int row : {-1, 2147483647}) {
        SCOPED_TRACE(row);
        if (KtDbList* list = dwg->GetListMain())
            while (KtDbEntity* e = list->Head())
                e->Delete(KtDbEntity::kAddNoUndo);
        const KtProperty property = SolidIn(row);
        ASSERT_EQ(Roof(Rectangle(), &property, 10), kRoofAdded);
        KtDbPoly* west = Find(Faces(), GrownRectangleFaces()[3].points);
        ASSERT_NE(west, nullptr);
        EXPECT_EQ(west->Property().PatternIndex(), palette->FindClosestRow(KtRoofShade(white, 0.7250790790392765)));
    }
}

// A notch 10 wide and 40 deep in the top of a 100 x 60 outline.
const std::vector<P> kNotched = {{0, 0}, {100, 0}, {100, 60}, {55, 60}, {55, 20}, {45, 20}, {45, 60}, {0, 60}};

TEST_F(CAD_AddRoof2DTest, GrownOutlineThatFoldsIsRefused)
{
    // Overhang 10: the notch's sides pass each other.
    KtDbPoly* notched = Poly(kNotched);
    const std::vector<KtGePoint3d> before = Points(*notched);
    EXPECT_EQ(Roof(notched, nullptr, 10), kRoofNotAdded);
    ExpectOnly(notched, before);
}

TEST_F(CAD_AddRoof2DTest, NotchedFacesCoverTheGrownOutline)
{
    // Overhang 2: the box (-2, -2)-(102, 62) less the notch, now 6 wide
    // and 40 deep: 104 * 64 - 6 * 40.
    ASSERT_EQ(Roof(Poly(kNotched), nullptr, 2), kRoofAdded);
    const std::vector<KtDbPoly*> faces = Faces();
    ASSERT_FALSE(faces.empty());
    const double area = FacesArea(faces);
    EXPECT_NEAR(area, 104.0 * 64 - 6.0 * 40, 6416 * 1e-9);
}

TEST_F(CAD_AddRoof2DTest, RegularPolygonOfManyVerticesIsCoveredByItsFaces)
{
    // A regular 1000-gon of circumradius 40 grown by 1 is the regular
    // 1000-gon of apothem 40 cos(pi/1000) + 1: area n a^2 tan(pi/n).
    const int n = 1000;
    const double pi = 3.141592653589793;
    std::vector<P> points;
    for (int k = 0; k < n; ++k)
        points.push_back({50 + 40 * std::cos(2 * pi * k / n), 50 + 40 * std::sin(2 * pi * k / n)});
    ASSERT_EQ(Roof(Poly(points), nullptr, 1), kRoofAdded);
    const std::vector<KtDbPoly*> faces = Faces();
    ASSERT_FALSE(faces.empty());
    const double area = FacesArea(faces);
    const double a = 40 * std::cos(pi / n) + 1;
    const double expected = n * a * a * std::tan(pi / n);
    EXPECT_NEAR(area, expected, expected * 1e-9);
}

TEST_F(CAD_AddRoof2DTest, CurvesAreRefused)
{
    for (std::uint32_t curve : {KtGePoly::kSpline, KtGePoly::kFittedCurve}) {
        SCOPED_TRACE(curve);
        if (KtDbList* list = dwg->GetListMain())
            while (KtDbEntity* e = list->Head())
                e->Delete(KtDbEntity::kAddNoUndo);
        std::vector<KtGePoint3d> pts = {{20, 20, 0}, {60, 20, 0}, {60, 40, 0}, {20, 40, 0}};
        KtGePoly record;
        record.m_count = 4;
        record.m_points = pts.data();
        record.m_flags = KtGePoly::kClosed | curve;
        auto* poly = new KtDbPoly;
        ASSERT_EQ(poly->SetPOLY(record), KT_STATUS_OK);
        poly->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        ASSERT_NE(poly->PolyFlags() & curve, 0u);
        const std::vector<KtGePoint3d> before = Points(*poly);
        EXPECT_EQ(Roof(poly, nullptr, 10), kRoofNotAdded);
        ExpectOnly(poly, before);
    }
}

TEST_F(CAD_AddRoof2DTest, OddAnglesGiveNothingOrFacesInsideTheGrownOutline)
{
    // Downward (mirrored), inside the gable band, just outside it, flat,
    // two turns: either refused with nothing added, or faces of finite
    // points inside (10, 10)-(70, 50), flattened.
    const double rad = 180 / 3.141592653589793;
    for (double degrees : {-0.5 * rad, 89.99, 88.99, 0.0, 720.0, 4 * 3.141592653589793 * rad}) {
        SCOPED_TRACE(degrees);
        if (KtDbList* list = dwg->GetListMain())
            while (KtDbEntity* e = list->Head())
                e->Delete(KtDbEntity::kAddNoUndo);
        KtDbPoly* rect = Rectangle();
        const std::vector<KtGePoint3d> before = Points(*rect);
        if (Roof(rect, nullptr, 10, degrees) == kRoofNotAdded) {
            ExpectOnly(rect, before);
            continue;
        }
        const std::vector<KtDbPoly*> faces = Faces();
        ASSERT_FALSE(faces.empty());
        for (KtDbPoly* face : faces)
            for (const KtGePoint3d& p : Points(*face)) {
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
                EXPECT_EQ(p.z, 0.0);
                EXPECT_GE(p.x, 10 - kTol);
                EXPECT_LE(p.x, 70 + kTol);
                EXPECT_GE(p.y, 10 - kTol);
                EXPECT_LE(p.y, 50 + kTol);
            }
    }
}

TEST_F(CAD_AddRoof2DTest, NotAPolyIsRefused)
{
    KtDbLine* line = Line(10, 10, 50, 50);
    EXPECT_EQ(Roof(line, nullptr, 10), kRoofNotAdded);
    EXPECT_EQ(CAD_AddRoof2D(dwg.get(), nullptr, nullptr, nullptr, KtGeAngle(0.7), false), kRoofNotAdded);
    EXPECT_EQ(InDrawing().size(), 1u);
}

// The outline of a mitred offset by o, outward, of a simple polygon whose
// edges all stay: A + o * perimeter + o^2 * sum of tan(turn / 2), each turn
// signed (positive for a convex corner).
double GrownArea(const std::vector<P>& points, double o)
{
    const size_t n = points.size();
    const double sign = TwiceArea(points) > 0 ? 1 : -1;
    double perimeter = 0, corners = 0;
    for (size_t i = 0; i < n; ++i) {
        const P& a = points[(i + n - 1) % n];
        const P& b = points[i];
        const P& c = points[(i + 1) % n];
        perimeter += std::hypot(c.x - b.x, c.y - b.y);
        const double turn = std::atan2((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x),
            (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y));
        corners += std::tan(sign * turn / 2);
    }
    return std::abs(TwiceArea(points)) / 2 + o * perimeter + o * o * corners;
}

// The orientation by counting the edges that see the mean of the points on
// their left: +1 when at least half of them do.
int CentroidCountOrientation(const std::vector<P>& points)
{
    double cx = 0, cy = 0;
    for (const P& p : points)
        cx += p.x, cy += p.y;
    cx /= static_cast<double>(points.size());
    cy /= static_cast<double>(points.size());
    size_t left = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const P& a = points[i];
        const P& b = points[(i + 1) % points.size()];
        if ((b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x) >= 0)
            ++left;
    }
    return left < points.size() / 2 ? -1 : 1;
}

// A 100 x 60 outline, counter-clockwise, with a notch 20 wide from the top
// down to y = 10 whose floor sags in 20 short edges (down to 9.5 in its
// middle): the mean of its points lies in the notch, outside the outline,
// where most edges see it on their right.
std::vector<P> SaggingNotch()
{
    std::vector<P> points = {{0, 0}, {100, 0}, {100, 60}, {60, 60}};
    const int edges = 20;
    for (int k = 0; k <= edges; ++k) {
        const double t = static_cast<double>(k) / edges;
        points.push_back({60 - 20 * t, 10 - 0.5 * std::sin(3.141592653589793 * t)});
    }
    points.push_back({40, 60});
    points.push_back({0, 60});
    return points;
}

double PlanArea(const std::vector<KtDbPoly*>& faces)
{
    double area = 0;
    for (KtDbPoly* face : faces) {
        std::vector<P> pts;
        for (std::uint32_t i = 0; i < face->VertexCount(); ++i)
            pts.push_back({face->Points()[i].x, face->Points()[i].y});
        area += std::abs(TwiceArea(pts)) / 2;
    }
    return area;
}

TEST_F(CAD_AddRoof2DTest, OutlineWhosePointsCentreOutsideItGrowsOutward)
{
    // Less than the floor's pieces are long: every edge stays.
    const double o = 0.5;
    for (bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        if (KtDbList* list = dwg->GetListMain())
            while (KtDbEntity* e = list->Head())
                e->Delete(KtDbEntity::kAddNoUndo);
        std::vector<P> points = SaggingNotch();
        if (clockwise)
            std::reverse(points.begin(), points.end());
        // The case: counting edges by the mean point takes the outline the
        // wrong way round.
        ASSERT_EQ(TwiceArea(points) > 0 ? 1 : -1, clockwise ? -1 : 1);
        ASSERT_EQ(CentroidCountOrientation(points), clockwise ? 1 : -1);
        ASSERT_EQ(Roof(Poly(points), nullptr, o), kRoofAdded);
        const std::vector<KtDbPoly*> faces = Faces();
        ASSERT_FALSE(faces.empty());
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (KtDbPoly* face : faces)
            for (const KtGePoint3d& p : Points(*face)) {
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
        EXPECT_NEAR(minX, -o, 1e-9);
        EXPECT_NEAR(maxX, 100 + o, 1e-9);
        EXPECT_NEAR(minY, -o, 1e-9);
        EXPECT_NEAR(maxY, 60 + o, 1e-9);
        const double expected = GrownArea(points, o);
        EXPECT_NEAR(PlanArea(faces), expected, expected * 1e-9);
    }
}

TEST_F(CAD_AddRoof2DTest, DoubledAndStraightVerticesLeaveTheRoofAsItIs)
{
    // The rectangle with a point on its bottom edge, its top right corner
    // doubled, its left side run through 3 points and its top edge through
    // 1,000: the four faces of the plain rectangle. Also from a start on
    // the straight run and with the closing point repeating the first.
    std::vector<P> top;
    for (int k = 0; k < 1000; ++k)
        top.push_back({60 - 40.0 * k / 1000, 40});
    std::vector<P> points = {{20, 20}, {40, 20}, {60, 20}, {60, 40}};
    points.insert(points.end(), top.begin(), top.end());
    points.insert(points.end(), {{20, 40}, {20, 35}, {20, 30}, {20, 25}});
    std::vector<P> fromRun(points.begin() + 1, points.end());
    fromRun.push_back(points[0]);
    std::vector<P> closedTwice = points;
    closedTwice.push_back(points[0]);
    for (const std::vector<P>* outline : {&points, &fromRun, &closedTwice}) {
        SCOPED_TRACE(outline->size());
        if (KtDbList* list = dwg->GetListMain())
            while (KtDbEntity* e = list->Head())
                e->Delete(KtDbEntity::kAddNoUndo);
        KtDbPoly* footprint = Poly(*outline);
        ASSERT_EQ(Roof(footprint, nullptr, 10), kRoofAdded);
        ExpectGrownRectangle(Faces());
        // The picked entity is cleaned to the rectangle's four corners.
        EXPECT_EQ(footprint->VertexCount(), 4u);
    }
}

// A footprint of one point repeated cleans away to nothing: it is refused
// and stays in the drawing as it was (the clean-up works on a copy).
TEST_F(CAD_AddRoof2DTest, FootprintOfOneRepeatedPointIsRefusedAndKept)
{
    KtDbPoly* footprint = Poly({{5, 5}, {5, 5}, {5, 5}, {5, 5}});
    EXPECT_EQ(Roof(footprint, nullptr, 10), kRoofNotAdded);
    EXPECT_EQ(footprint->VertexCount(), 4u);
    EXPECT_TRUE(Faces().empty());
}

TEST_F(CAD_AddRoof2DTest, LShapedFacesAreShadedByTheirEave)
{
    // An L grown by 2 is (-2, -2), (62, -2), (62, 22), (22, 22), (22, 52),
    // (-2, 52); every face rises at 45 degrees from one of these eaves, so
    // its normal's plan part is the eave's outward normal times sin 45, and
    // its shade is that of the rectangle's face turned the same way,
    // whether the face is convex or holds the valley's reflex corner.
    for (const ExpectedShade& s : kShades)
        Colour(s.rgb);
    const KtProperty property = SolidIn(Colour(kBase));
    ASSERT_EQ(Roof(Poly({{0, 0}, {60, 0}, {60, 20}, {20, 20}, {20, 50}, {0, 50}}), &property, 2), kRoofAdded);
    const std::vector<P> grown = {{-2, -2}, {62, -2}, {62, 22}, {22, 22}, {22, 52}, {-2, 52}};
    const auto shadeOf = [](double dx, double dy) {
        const char* name = dx > 0 ? "east" : dx < 0 ? "west" : dy > 0 ? "north" : "south";
        for (const ExpectedShade& s : kShades)
            if (std::string(s.face) == name)
                return s.rgb;
        return kColorNone;
    };
    const std::vector<KtDbPoly*> faces = Faces();
    ASSERT_EQ(faces.size(), 6u);
    for (KtDbPoly* face : faces) {
        const std::vector<KtGePoint3d> pts = Points(*face);
        const auto holds = [&](const P& q) {
            return std::any_of(pts.begin(), pts.end(),
                [&](const KtGePoint3d& p) { return std::abs(p.x - q.x) < kTol && std::abs(p.y - q.y) < kTol; });
        };
        int eaves = 0;
        for (size_t i = 0; i < grown.size(); ++i) {
            const P& a = grown[i];
            const P& b = grown[(i + 1) % grown.size()];
            if (!holds(a) || !holds(b))
                continue;
            ++eaves;
            // Outward of a counter-clockwise outline: the edge turned right.
            const double dx = b.y - a.y, dy = -(b.x - a.x);
            SCOPED_TRACE(std::to_string(a.x) + "," + std::to_string(a.y));
            EXPECT_EQ(palette->GetRGB(face->Property().PatternIndex()), shadeOf(dx, dy));
        }
        EXPECT_EQ(eaves, 1);
    }
}

TEST_F(CAD_AddRoof2DTest, DefaultOverhangFollowsTheMeasurementSystem)
{
    // 4 inches in U.S. customary units, else 100 mm written in inches.
    const struct {
        int system;
        double overhang;
    } rows[] = {{1, 4.0}, {0, 100 / 25.4}};
    KtTestNumberSettings numbers;
    KtNumberSettingSource* before = KtSetNumberSettingSource(&numbers);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.system);
        numbers.values[kMeasurementSystem] = row.system;
        if (KtDbList* list = dwg->GetListMain())
            while (KtDbEntity* e = list->Head())
                e->Delete(KtDbEntity::kAddNoUndo);
        ASSERT_EQ(CAD_AddRoof2D(dwg.get(), Rectangle(), nullptr, nullptr, KtGeAngle(0.7853981633974483), false),
            kRoofAdded);
        ExpectGrownRectangle(Faces(), row.overhang - 10);
    }
    KtSetNumberSettingSource(before);
}

TEST_F(CAD_AddRoof2DTest, FacesAreDrawnWithThePenOfColourZero)
{
    KtProperty property = SolidIn(7);
    property.SetPen(dwg.get(), 3, 2, 1);
    ASSERT_EQ(property.PenColor(dwg.get()), 3);
    ASSERT_EQ(Roof(Rectangle(), &property, 10), kRoofAdded);
    const std::vector<KtDbPoly*> faces = Faces();
    ASSERT_EQ(faces.size(), 4u);
    for (KtDbPoly* face : faces) {
        KtProperty p = face->Property();
        EXPECT_EQ(p.PenColor(dwg.get()), 0);
        EXPECT_EQ(p.PenWidth(dwg.get()), 0);
        EXPECT_EQ(p.PenStyle(dwg.get()), 0);
    }
}

} // namespace
