// The boolean trim of regions: areas against Clipper 6.4 on straight
// regions and against closed forms with arcs, the second region's property,
// all or nothing on refusals, and one Undo back.
#include <clipper.hpp>

#include <cmath>

#include "core/geomops/CAD_TrimBool.h"
#include "core/trim/tests/KtTrimTestDrawing.h"
#include "geometry/poly/KtGePolygon.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kScale = 1048576.0; // 2^20: the test points are exact in Clipper's integers

// Whether p lies inside the loop's chords (even-odd).
bool InsideChords(const std::vector<KtTrimTestVertex>& vs, std::size_t from, std::size_t to, double x, double y)
{
    bool in = false;
    for (std::size_t i = from, j = to - 1; i < to; j = i++) {
        const KtTrimTestVertex& a = vs[i];
        const KtTrimTestVertex& b = vs[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// The area of a polyline record worked out here: each loop's shoelace with
// the circular segment of every bulge; loops combine even-odd (a loop
// inside an odd number of others is a hole, a loop apart from the others
// another piece).
double RecordArea(const std::vector<KtTrimTestVertex>& vs, const std::vector<bool>& loopStarts)
{
    std::vector<std::pair<std::size_t, std::size_t>> loops;
    std::size_t start = 0;
    for (std::size_t i = 1; i < vs.size(); ++i)
        if (loopStarts[i]) {
            loops.emplace_back(start, i);
            start = i;
        }
    loops.emplace_back(start, vs.size());
    double area = 0;
    for (const auto& [from, to] : loops) {
        double a = 0;
        for (std::size_t i = from; i < to; ++i) {
            const KtTrimTestVertex& p = vs[i];
            const KtTrimTestVertex& q = vs[i + 1 < to ? i + 1 : from];
            a += (p.x * q.y - q.x * p.y) / 2;
            if (p.bulge != 0) {
                const double c = std::hypot(q.x - p.x, q.y - p.y);
                const double theta = 4 * std::atan(p.bulge);
                const double r = c / (2 * std::sin(theta / 2));
                a += r * r / 2 * (theta - std::sin(theta));
            }
        }
        int depth = 0;
        for (const auto& [f2, t2] : loops)
            if (f2 != from && InsideChords(vs, f2, t2, vs[from].x, vs[from].y))
                ++depth;
        area += depth % 2 ? -std::fabs(a) : std::fabs(a);
    }
    return area;
}

class TrimBoolTest : public KtTrimTestDrawing {
protected:
    double AreaOf(KtDbEntity* e)
    {
        KtGePoly p;
        EXPECT_EQ(CAD_EntGetPoly(nullptr, e, &p), KT_STATUS_OK);
        std::vector<bool> starts(p.m_count, false);
        if (p.hasVertexData())
            for (std::uint32_t i = 0; i < p.m_count; ++i)
                starts[i] = (p.m_vertices[i].flags & 4) != 0;
        return RecordArea(Read(e), starts);
    }
    static bool AnyBulge(const std::vector<KtTrimTestVertex>& vs)
    {
        for (const KtTrimTestVertex& v : vs)
            if (std::fabs(v.bulge) > 1e-3)
                return true;
        return false;
    }
    // A circle as a closed polyline of four quarter arcs.
    KtDbPoly* Disc(double cx, double cy, double r)
    {
        const double q = std::tan(kPi / 8);
        return Poly({{cx + r, cy, q}, {cx, cy + r, q}, {cx - r, cy, q}, {cx, cy - r, q}}, true);
    }
};

ClipperLib::Path Path(const std::vector<KtTrimTestVertex>& vs)
{
    ClipperLib::Path p;
    for (const KtTrimTestVertex& v : vs)
        p.emplace_back(static_cast<ClipperLib::cInt>(std::llround(v.x * kScale)),
            static_cast<ClipperLib::cInt>(std::llround(v.y * kScale)));
    return p;
}

double ClipperArea(const std::vector<KtTrimTestVertex>& first, const std::vector<KtTrimTestVertex>& second,
    ClipperLib::ClipType type)
{
    ClipperLib::Clipper c;
    // The second region is the one the first is cut out of.
    c.AddPath(Path(second), ClipperLib::ptSubject, true);
    c.AddPath(Path(first), ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    c.Execute(type, out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    double a = 0;
    for (const ClipperLib::Path& p : out)
        a += ClipperLib::Area(p);
    return std::fabs(a) / (kScale * kScale);
}

TEST_F(TrimBoolTest, StraightRegionsAgreeWithClipperAndTakeTheSecondProperty)
{
    // A square and an arrow-shaped hexagon crossing one of its sides, with
    // a slanted edge crossing another; every crossing lies on Clipper's grid.
    const std::vector<KtTrimTestVertex> a = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const std::vector<KtTrimTestVertex> b = {{2, 1}, {6, 1}, {7, 2}, {6, 3}, {2.5, 3}, {1.5, 5}, {1.5, 2}};
    struct Case {
        int command;
        ClipperLib::ClipType clip;
    } cases[] = {{kCmdTrimUnion, ClipperLib::ctUnion}, {kCmdTrimIntersect, ClipperLib::ctIntersection},
        {kCmdTrimDifference, ClipperLib::ctDifference}};
    for (const Case& c : cases) {
        for (KtDbEntity* e : Entities())
            e->Delete(0);
        KtDbPoly* first = Poly(a, true, false);
        KtDbPoly* second = Poly(b, true, false);
        KtProperty pen = second->Property();
        pen.SetPen(pen.Pen() + 1);
        second->SetProperty(pen);
        pen = second->Property();
        const std::int32_t firstPen = first->Property().Pen();
        ASSERT_NE(pen.Pen(), firstPen);
        OpenStep();
        KtDbEntity* made = nullptr;
        ASSERT_NE(CAD_TrimBoolMath(dwg.get(), first, second, c.command, &made), 0) << c.command;
        ASSERT_EQ(Count(), 1u);
        ASSERT_EQ(Entities()[0], made);
        EXPECT_EQ(made->Property().Pen(), pen.Pen());
        EXPECT_NE(made->Property().Pen(), firstPen);
        const double want = ClipperArea(a, b, c.clip);
        EXPECT_NEAR(AreaOf(made), want, 1e-9 * want) << c.command;
        std::uint32_t flags = 0;
        Read(made, &flags);
        EXPECT_TRUE(flags & KtGePoly::kClosed);
    }
}

TEST_F(TrimBoolTest, TheLensOfTwoCirclesHasItsClosedFormAreaAndArcs)
{
    KtDbPoly* first = Disc(0, 0, 1);
    KtDbPoly* second = Disc(1, 0, 1);
    OpenStep();
    KtDbEntity* made = nullptr;
    ASSERT_NE(CAD_TrimBoolMath(dwg.get(), first, second, kCmdTrimIntersect, &made), 0);
    // 2 r^2 acos(d / 2r) - (d / 2) sqrt(4 r^2 - d^2) with r = d = 1.
    EXPECT_NEAR(AreaOf(made), 2 * kPi / 3 - std::sqrt(3.0) / 2, 1e-3);
    EXPECT_TRUE(AnyBulge(Read(made)));
}

TEST_F(TrimBoolTest, ASquareLessAHalfDisc)
{
    KtDbPoly* disc = Disc(2, 0, 1);
    KtDbPoly* square = Poly({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true, false);
    OpenStep();
    KtDbEntity* made = nullptr;
    ASSERT_NE(CAD_TrimBoolMath(dwg.get(), disc, square, kCmdTrimDifference, &made), 0);
    EXPECT_NEAR(AreaOf(made), 16 - kPi / 2, 1e-3);
    EXPECT_TRUE(AnyBulge(Read(made)));
}

// A circle or a half disc drawn with two vertices is the same region as
// the one drawn with quarter arcs, in either turning: against a square
// holding the right half plane's part, each operation gives the closed
// form's area for both drawings, with arcs kept.
TEST_F(TrimBoolTest, TwoVertexCirclesAndHalfDiscsAreTheRegionsOfTheirQuarterArcs)
{
    const double q = std::tan(kPi / 8);
    struct Shape {
        const char* name;
        std::vector<KtTrimTestVertex> twoVertices, quarterArcs;
        double area, inRightHalf;
        double innerY; // the foot of a small square inside the shape
    } shapes[] = {
        {"circle", {{1, 0, 1}, {-1, 0, 1}}, {{1, 0, q}, {0, 1, q}, {-1, 0, q}, {0, -1, q}}, kPi, kPi / 2, -0.1},
        {"clockwise circle", {{1, 0, -1}, {-1, 0, -1}}, {{1, 0, -q}, {0, -1, -q}, {-1, 0, -q}, {0, 1, -q}}, kPi,
            kPi / 2, -0.1},
        {"upper half disc", {{1, 0, 1}, {-1, 0, 0}}, {{1, 0, q}, {0, 1, q}, {-1, 0, 0}}, kPi / 2, kPi / 4, 0.1},
        {"lower half disc", {{-1, 0, 0}, {1, 0, -1}}, {{-1, 0, 0}, {1, 0, -q}, {0, -1, -q}}, kPi / 2, kPi / 4,
            -0.3},
    };
    const std::vector<KtTrimTestVertex> square = {{0, -2}, {2, -2}, {2, 2}, {0, 2}};
    const double squareArea = 8;
    for (const Shape& s : shapes)
        for (const bool two : {true, false})
            for (const bool shapeFirst : {true, false})
                for (const int command : {kCmdTrimUnion, kCmdTrimIntersect, kCmdTrimDifference}) {
                    SCOPED_TRACE(testing::Message() << s.name << (two ? " of two vertices" : " of quarter arcs")
                                                    << (shapeFirst ? " first" : " second") << " command "
                                                    << command);
                    for (KtDbEntity* e : Entities())
                        e->Delete(KtDbEntity::kAddNoUndo);
                    KtDbPoly* shape = Poly(two ? s.twoVertices : s.quarterArcs, true);
                    KtDbPoly* box = Poly(square, true, false);
                    ASSERT_NEAR(AreaOf(shape), s.area, 1e-12);
                    double want = 0;
                    if (command == kCmdTrimUnion)
                        want = squareArea + s.area - s.inRightHalf;
                    else if (command == kCmdTrimIntersect)
                        want = s.inRightHalf;
                    else // the first cut out of the second
                        want = shapeFirst ? squareArea - s.inRightHalf : s.area - s.inRightHalf;
                    OpenStep();
                    KtDbEntity* made = nullptr;
                    const int r = shapeFirst ? CAD_TrimBoolMath(dwg.get(), shape, box, command, &made)
                                             : CAD_TrimBoolMath(dwg.get(), box, shape, command, &made);
                    ASSERT_NE(r, 0);
                    ASSERT_NE(made, nullptr);
                    EXPECT_EQ(Count(), 1u);
                    EXPECT_NEAR(AreaOf(made), want, 1e-6);
                    EXPECT_TRUE(AnyBulge(Read(made)));
                }
    // United with a square lying inside it, each shape comes back whole.
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        for (KtDbEntity* e : Entities())
            e->Delete(KtDbEntity::kAddNoUndo);
        KtDbPoly* shape = Poly(s.twoVertices, true);
        const double y0 = s.innerY;
        KtDbPoly* inner = Poly({{-0.2, y0}, {0.2, y0}, {0.2, y0 + 0.2}, {-0.2, y0 + 0.2}}, true, false);
        OpenStep();
        KtDbEntity* made = nullptr;
        ASSERT_NE(CAD_TrimBoolMath(dwg.get(), inner, shape, kCmdTrimUnion, &made), 0);
        ASSERT_NE(made, nullptr);
        EXPECT_NEAR(AreaOf(made), s.area, 1e-6);
    }
}

TEST_F(TrimBoolTest, AHoleCutOutOfARegion)
{
    KtDbPoly* inner = Poly({{1, 1}, {2, 1}, {2, 2}, {1, 2}}, true, false);
    KtDbPoly* outer = Poly({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true, false);
    OpenStep();
    KtDbEntity* made = nullptr;
    ASSERT_NE(CAD_TrimBoolMath(dwg.get(), inner, outer, kCmdTrimDifference, &made), 0);
    EXPECT_NEAR(AreaOf(made), 15, 1e-9);
    std::uint32_t flags = 0;
    Read(made, &flags);
    EXPECT_TRUE(flags & 0x800);
}

TEST_F(TrimBoolTest, RefusalsLeaveBothRegions)
{
    KtDbPoly* a = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true, false);
    KtDbPoly* b = Poly({{5, 5}, {6, 5}, {6, 6}, {5, 6}}, true, false);
    OpenStep();
    const std::string before = Picture();
    KtDbEntity* made = nullptr;
    EXPECT_EQ(CAD_TrimBoolMath(dwg.get(), a, a, kCmdTrimUnion, &made), 0);
    EXPECT_EQ(CAD_TrimBoolMath(dwg.get(), a, b, 184, &made), 0);
    EXPECT_EQ(CAD_TrimBoolMath(dwg.get(), a, b, kCmdTrimIntersect, &made), 0);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(Picture(), before);
}

TEST_F(TrimBoolTest, AResultBeyondTheVertexLimitLeavesBothRegions)
{
    const int limit = 400;
    KtIni::SetIndex(kMaxVertices, limit);
    // Two combs of 299 vertices each, overlapping in a band between their
    // straight edges: the union keeps both toothed edges, about 600 vertices.
    std::vector<KtTrimTestVertex> c1, c2;
    for (int i = 0; i < 297; ++i) {
        c1.push_back({0.5 * i, 2.0 + 0.5 * (i % 2)});
        c2.push_back({0.25 + 0.5 * i, -1.0 - 0.5 * (i % 2)});
    }
    c1.push_back({148, 0});
    c1.push_back({0, 0});
    c2.push_back({148.25, 1});
    c2.push_back({0.25, 1});
    KtDbPoly* a = Poly(c1, true, false);
    KtDbPoly* b = Poly(c2, true, false);
    OpenStep();
    const std::string before = Picture();
    KtDbEntity* made = nullptr;
    EXPECT_EQ(CAD_TrimBoolMath(dwg.get(), a, b, kCmdTrimUnion, &made), 0);
    EXPECT_EQ(Picture(), before);
}

TEST_F(TrimBoolTest, OneUndoGivesBothRegionsBack)
{
    KtDbPoly* a = Poly({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true, false);
    KtDbPoly* b = Poly({{2, 2}, {6, 2}, {6, 6}, {2, 6}}, true, false);
    OpenStep();
    const std::string before = Picture();
    ASSERT_NE(CAD_TrimBoolMath(dwg.get(), a, b, kCmdTrimUnion, nullptr), 0);
    const std::string after = Picture();
    dwg->UndoOpen("next");
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Picture(), before);
    ASSERT_EQ(dwg->Redo(true), 1);
    EXPECT_EQ(Picture(), after);
}

TEST_F(TrimBoolTest, TheResultLiesAtTheHeightOfTheSecondRegionsFirstPoint)
{
    auto region = [&](double x0, double z) {
        std::vector<KtGePoint3d> points = {{x0, 0, z}, {x0 + 4, 0, z}, {x0 + 4, 4, z}, {x0, 4, z}};
        KtGePoly record;
        record.m_flags = KtGePoly::kClosed;
        record.m_count = 4;
        record.m_points = points.data();
        auto* poly = new KtDbPoly;
        EXPECT_EQ(poly->SetPOLY(record), KT_STATUS_OK);
        return Add(poly);
    };
    KtDbPoly* low = region(0, 0.0);
    KtDbPoly* high = region(2, 5.0);
    OpenStep();
    KtDbEntity* made = nullptr;
    ASSERT_NE(CAD_TrimBoolMath(dwg.get(), low, high, kCmdTrimUnion, &made), 0);
    KtGePoly p;
    ASSERT_EQ(CAD_EntGetPoly(nullptr, made, &p), KT_STATUS_OK);
    ASSERT_GT(p.m_count, 0u);
    for (std::uint32_t i = 0; i < p.m_count; ++i)
        EXPECT_NEAR(p.m_points[i].z, 5.0, 1e-12) << i;
}

TEST_F(TrimBoolTest, TheRecordEntryOwnsNewArrays)
{
    std::vector<KtGePoint3d> p1 = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    std::vector<KtGePoint3d> p2 = {{2, 2, 0}, {6, 2, 0}, {6, 6, 0}, {2, 6, 0}};
    KtGePoly a, b;
    a.m_flags = b.m_flags = KtGePoly::kClosed;
    a.m_count = b.m_count = 4;
    a.m_points = p1.data();
    b.m_points = p2.data();
    KtGePoly out;
    ASSERT_EQ(CAD_GeoPolyBooleanToPoly(dwg.get(), a, b, kTrimBoolIntersect, &out), 1);
    ASSERT_NE(out.m_points, nullptr);
    double area = 0;
    for (std::uint32_t i = 0; i < out.m_count; ++i) {
        const KtGePoint3d& p = out.m_points[i];
        const KtGePoint3d& q = out.m_points[(i + 1) % out.m_count];
        area += (p.x * q.y - q.x * p.y) / 2;
    }
    EXPECT_NEAR(std::fabs(area), 4, 1e-9);
    EXPECT_TRUE((out.m_flags & 0x400) || (out.m_flags & 0x800));
    delete[] out.m_points;
    delete[] out.m_vertices;
}

// A spline or fitted region counts by its computed curve as a point
// outline: the intersection with a square holding it whole is that curve,
// whose area is the shoelace of the curve's points as the polyline gives
// them (unlike its control square's 100), with no bulge along it. A curve
// whose points the polyline cannot give (curves are not sampled yet: they
// are drawn by their control polygon) is refused, both regions kept as
// they were, the first region on either side.
TEST_F(TrimBoolTest, ASplineOrFittedRegionCountsByItsCurve)
{
    for (const std::uint32_t curveFlag : {KtGePoly::kSpline, KtGePoly::kFittedCurve})
        for (const bool curveFirst : {false, true}) {
            SCOPED_TRACE(testing::Message() << "flag " << curveFlag << (curveFirst ? " first" : " second"));
            std::vector<KtGePoint3d> points = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
            KtGePoly record;
            record.m_flags = KtGePoly::kClosed | curveFlag;
            record.m_count = 4;
            record.m_points = points.data();
            auto* curve = new KtDbPoly;
            ASSERT_EQ(curve->SetPOLY(record), KT_STATUS_OK);
            Add(curve);
            ASSERT_EQ(CAD_EntGetType(curve), 7);
            KtDbPoly* holder = Poly({{-20, -20}, {30, -20}, {30, 30}, {-20, 30}}, true, false);
            std::uint32_t count = 0;
            const KtGePoint3d* pts = curve->GetCurvePts(0.0, count);
            double curveArea = 0;
            for (std::uint32_t i = 0; pts && i < count; ++i) {
                const KtGePoint3d& p = pts[i];
                const KtGePoint3d& q = pts[(i + 1) % count];
                curveArea += (p.x * q.y - q.x * p.y) / 2;
            }
            curveArea = std::fabs(curveArea);
            curve->ClearCurvePts();
            OpenStep();
            const std::string before = Picture();
            KtDbEntity* made = nullptr;
            const int r = curveFirst ? CAD_TrimBoolMath(dwg.get(), curve, holder, kCmdTrimIntersect, &made)
                                     : CAD_TrimBoolMath(dwg.get(), holder, curve, kCmdTrimIntersect, &made);
            if (!pts || count == 0) {
                EXPECT_EQ(r, 0);
                EXPECT_EQ(made, nullptr);
                EXPECT_EQ(Picture(), before);
                EXPECT_EQ(curve->GetList(), dwg->GetListMain());
                EXPECT_EQ(holder->GetList(), dwg->GetListMain());
                curve->Delete(KtDbEntity::kAddNoUndo);
                holder->Delete(KtDbEntity::kAddNoUndo);
                continue;
            }
            ASSERT_GT(std::fabs(curveArea - 100), 1.0);
            ASSERT_NE(r, 0);
            ASSERT_NE(made, nullptr);
            EXPECT_NEAR(AreaOf(made), curveArea, 1e-9 * curveArea);
            EXPECT_FALSE(AnyBulge(Read(made)));
            made->Delete(KtDbEntity::kAddNoUndo);
        }
}

// Bad regions: two identical squares unite and intersect into the square
// itself (area 16) and leave nothing to cut (0, both kept); a self-crossing
// bow tie and regions at 1e300 either give a finite result or are refused
// with the drawing as it was; nothing stored is not a number.
TEST_F(TrimBoolTest, BadRegionsGiveTheirAnswerWithoutLoss)
{
    auto finite = [&]() {
        for (KtDbEntity* e : Entities())
            for (const KtTrimTestVertex& v : Read(e))
                if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.bulge))
                    return false;
        return true;
    };
    auto clear = [&]() {
        for (KtDbEntity* e : Entities())
            e->Delete(KtDbEntity::kAddNoUndo);
    };
    const std::vector<KtTrimTestVertex> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    for (const int command : {kCmdTrimUnion, kCmdTrimIntersect}) {
        SCOPED_TRACE(command);
        KtDbPoly* a = Poly(square, true, false);
        KtDbPoly* b = Poly(square, true, false);
        OpenStep();
        KtDbEntity* made = nullptr;
        ASSERT_NE(CAD_TrimBoolMath(dwg.get(), a, b, command, &made), 0);
        ASSERT_EQ(Count(), 1u);
        EXPECT_NEAR(AreaOf(made), 16.0, 1e-9);
        clear();
    }
    {
        KtDbPoly* a = Poly(square, true, false);
        KtDbPoly* b = Poly(square, true, false);
        OpenStep();
        const std::string before = Picture();
        EXPECT_EQ(CAD_TrimBoolMath(dwg.get(), a, b, kCmdTrimDifference, nullptr), 0);
        EXPECT_EQ(Picture(), before);
        clear();
    }
    const std::vector<std::vector<KtTrimTestVertex>> odd = {
        {{0, 0}, {4, 4}, {4, 0}, {0, 4}},                 // a bow tie
        {{0, 0}, {4e300, 0}, {4e300, 4e300}, {0, 4e300}}, // beyond any sum of its coordinates
    };
    for (const auto& region : odd)
        for (const int command : {kCmdTrimUnion, kCmdTrimIntersect, kCmdTrimDifference}) {
            SCOPED_TRACE(testing::Message() << command << " at " << region[1].x);
            KtDbPoly* a = Poly(region, true, false);
            KtDbPoly* b = Poly({{1, 1}, {3, 1}, {3, 3}, {1, 3}}, true, false);
            OpenStep();
            const std::string before = Picture();
            KtDbEntity* made = nullptr;
            if (CAD_TrimBoolMath(dwg.get(), a, b, command, &made) == 0) {
                EXPECT_EQ(Picture(), before);
            } else {
                ASSERT_NE(made, nullptr);
                EXPECT_EQ(Count(), 1u);
            }
            EXPECT_TRUE(finite());
            clear();
        }
}

} // namespace
