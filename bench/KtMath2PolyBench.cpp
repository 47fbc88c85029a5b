// Polygon booleans against Clipper 6.4: union, intersection and difference
// of two 10,000-vertex rings whose boundaries cross a few thousand times,
// one of them with a hole. The coordinates lie on a grid of 2^-20 inch within
// +-512 inches, so that Clipper's integer coordinates (x 2^20) are exact. The
// areas are checked to agree before anything is timed. Also reported, without
// a target: a boolean with arcs rebuilt on bulged operands, and the region
// around a point in a graph of 10,000 segments.
#include <clipper.hpp>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "bench/BenchClipper.h"
#include "bench/BenchRatio.h"

#include "geometry/poly/KtGePolyBoolean.h"
#include "geometry/poly/KtGePolyNodeArray.h"
#include "geometry/poly/KtGePolygon.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kScale = 1048576.0; // 2^20

// Multiplying and dividing by a power of two only shifts the exponent of a double, so the rounding
// is the one step that changes v. A snapped value times kScale is a whole number, which ToPath can
// recover without loss.
double Snap(double v)
{
    return std::round(v * kScale) / kScale;
}

// Walks counter-clockwise from angle 0 at radius r plus two sine waves; phase shifts only the
// first wave. Ring(10000, 490, 12, 613, 0.0, 3, 7) keeps its radius between 475 and 505, with
// about 16 points to each short wave.
std::vector<KtGePoint3d> Ring(int n, double r, double amp, int waves, double phase, double amp2, int waves2)
{
    std::vector<KtGePoint3d> pts;
    pts.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = 2 * kPi * i / n;
        const double rr = r + amp * std::sin(waves * t + phase) + amp2 * std::sin(waves2 * t);
        pts.emplace_back(Snap(rr * std::cos(t)), Snap(rr * std::sin(t)), 0.0);
    }
    return pts;
}

// Both forms hold the same points, so the two libraries work on equal input. In secondPaths the
// hole is simply a second path, while the polygon takes it through AddHole.
struct Operands {
    KtGePolygon first, second;
    ClipperLib::Paths firstPaths, secondPaths;
};

ClipperLib::Path ToPath(const std::vector<KtGePoint3d>& pts)
{
    ClipperLib::Path p;
    p.reserve(pts.size());
    for (const KtGePoint3d& q : pts)
        p.emplace_back(static_cast<ClipperLib::cInt>(std::llround(q.x * kScale)),
            static_cast<ClipperLib::cInt>(std::llround(q.y * kScale)));
    return p;
}

// The outer radii span 475 to 505 and 480 to 512, so the boundaries weave through each other. The
// upper bound 496 + 12 + 4 = 512 is also the coordinate limit, so larger waves would break it.
Operands MakeOperands()
{
    Operands o;
    const std::vector<KtGePoint3d> a = Ring(10000, 490, 12, 613, 0.0, 3, 7);
    std::vector<KtGePoint3d> b = Ring(9000, 496, 12, 701, 0.4, 4, 5);
    // The second ring's hole: a slightly wavy circle well inside both.
    std::vector<KtGePoint3d> hole = Ring(1000, 150, 2, 17, 0.0, 0, 1);
    // Ring runs counter-clockwise, so reading it backwards gives the hole the opposite direction
    // to its outer ring.
    std::vector<KtGePoint3d> holeCw(hole.rbegin(), hole.rend());
    o.first.SetPoints(static_cast<unsigned>(a.size()), a.data());
    o.second.SetPoints(static_cast<unsigned>(b.size()), b.data());
    KtGePolygon h;
    h.SetPoints(static_cast<unsigned>(holeCw.size()), holeCw.data());
    o.second.AddHole(h);
    o.firstPaths.push_back(ToPath(a));
    o.secondPaths.push_back(ToPath(b));
    o.secondPaths.push_back(ToPath(holeCw));
    return o;
}

// Adds signed areas without taking absolute values. Agree compares the sum as it stands, so a
// result wound the wrong way would fail there with a relative difference of 2.
double OursArea(const KtGePolygon& out)
{
    KtGePolygonList list;
    KtGePolygon::MakePolygonsFromPoly(out, list);
    double a = 0;
    for (const KtGePolygon* p : list)
        a += p->Area2D();
    list.Purge();
    return a;
}

// Returns the status of Process, which Agree takes as success when it is not 0. The order of the
// operands matters for the difference, which is not symmetric.
int Ours(const Operands& o, KtGePolyBoolean::EClipType type, KtGePolygon& out)
{
    KtGePolyBoolean op;
    op.SetMaxBulgeSegments(16);
    return op.Process(type, o.first, o.second, out);
}

ClipperLib::Paths Theirs(const Operands& o, ClipperLib::ClipType type)
{
    return bench::ClipperBoolean(o.firstPaths, o.secondPaths, type);
}

// Takes the second operand minus the first. The hole lies wholly inside the first ring, so it adds
// no contour to the result and does not disturb the count.
int CountCrossings(const Operands& o)
{
    ClipperLib::Clipper c;
    c.AddPaths(o.secondPaths, ClipperLib::ptSubject, true);
    c.AddPaths(o.firstPaths, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    c.Execute(ClipperLib::ctDifference, out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    // Each lobe of the difference lies between two crossings.
    return 2 * static_cast<int>(out.size());
}

struct Op {
    const char* name;
    KtGePolyBoolean::EClipType ours;
    ClipperLib::ClipType theirs;
};
const Op kOps[] = {
    {"union", KtGePolyBoolean::kUnion, ClipperLib::ctUnion},
    {"intersection", KtGePolyBoolean::kIntersection, ClipperLib::ctIntersection},
    {"difference (second minus first)", KtGePolyBoolean::kDifference, ClipperLib::ctDifference},
};

// Runs every operation even after one disagrees, so that all the areas are printed. A failed
// Process counts as area 0, a relative difference of 1. For the union, at over 750,000 square
// units, the tolerance is a little under 0.001. Only the intersection still shows the hole: the
// first ring fills it in the union, and the difference keeps just the outer lobes.
bool Agree(const Operands& o)
{
    std::printf("operand areas %.9f %.9f\n", o.first.Area2D(), o.second.Area2D());
    bool ok = true;
    for (const Op& op : kOps) {
        KtGePolygon out;
        const int r = Ours(o, op.ours, out);
        const double ours = r != 0 ? OursArea(out) : 0.0;
        const double theirs = bench::ClipperArea(Theirs(o, op.theirs), kScale);
        const double rel = std::fabs(ours - theirs) / std::fabs(theirs);
        std::printf("%-34s area ours %.9f  Clipper %.9f  relative difference %.2e %s\n", op.name, ours, theirs, rel,
            rel <= 1e-9 ? "agree" : "DISAGREE");
        ok = ok && rel <= 1e-9;
    }
    return ok;
}

// A bulged ring: every vertex carries a small bulge.
KtGePolygon Bulged(int n, double r, double phase)
{
    std::vector<KtGePoint3d> pts;
    std::vector<KtGeVertex> v;
    for (int i = 0; i < n; ++i) {
        // The phase enters t before the wave is computed, so it turns the whole shape and does not
        // alter it.
        const double t = 2 * kPi * i / n + phase;
        const double rr = r * (1 + 0.1 * std::sin(7 * t));
        pts.emplace_back(rr * std::cos(t), rr * std::sin(t), 0);
        // The sign alternates from vertex to vertex, so neighbouring arcs bend to opposite sides.
        v.emplace_back(i % 2 == 0 ? 0.2 : -0.1, 0u);
    }
    KtGePolygon p;
    p.SetPointsVertices(static_cast<unsigned>(n), pts.data(), v.data());
    p.SetBulgeNormal(AcGeVector3d(0, 0, 1));
    return p;
}

// The region around a point on a checked scene of 10,000 segments: a ring
// of 4,000 segments with an island of 2,000, 2,000 lines hanging off them
// and 2,000 crossing strokes outside; the region must be the ring's area
// less the island's.
struct Stroke {
    double x1, y1, x2, y2;
};

std::vector<Stroke> regionScene()
{
    std::vector<Stroke> s;
    // Neighbouring segments compute their shared corner with the same expression and get identical
    // bits. The last end is taken at 2 pi, where the sine is not exactly 0, so it misses the first
    // corner by a tiny amount and the loop closes only if the graph joins the two.
    auto circle = [&](double r, int n) {
        for (int k = 0; k < n; ++k) {
            const double a = 2 * kPi * k / n, b = 2 * kPi * (k + 1) / n;
            s.push_back({r * std::cos(a), r * std::sin(a), r * std::cos(b), r * std::sin(b)});
        }
    };
    circle(400.0, 4000);
    circle(100.0, 2000);
    // Hanging lines: 1,000 spokes from the island's corners into the ring
    // and 1,000 from the ring's corners outwards; then 2,000 strokes outside
    // the ring that cross each other (what loops they close lie outside).
    std::mt19937 rng(10000);
    std::uniform_real_distribution<double> angle(0.0, 2 * kPi), len(-6.0, 6.0), spoke(20.0, 80.0);
    std::uniform_real_distribution<double> far(430.0, 600.0);
    for (int k = 0; k < 1000; ++k) {
        // The angle is that of island corner 2k, and b below that of ring corner 4k, so each line
        // starts exactly on an existing corner. Inner spokes end between radius 120 and 180, short
        // of both the ring and the picked point at 250.
        const double a = 2 * kPi * (2 * k) / 2000, l = spoke(rng);
        s.push_back({100.0 * std::cos(a), 100.0 * std::sin(a), (100.0 + l) * std::cos(a), (100.0 + l) * std::sin(a)});
        const double b = 2 * kPi * (4 * k) / 4000;
        s.push_back({400.0 * std::cos(b), 400.0 * std::sin(b), (400.0 + l) * std::cos(b), (400.0 + l) * std::sin(b)});
    }
    for (int k = 0; k < 2000; ++k) {
        // A stroke starts at radius 430 or more and is at most about 8.5 long, so it stays clear
        // of the ring at 400.
        const double a = angle(rng), r = far(rng);
        const double x = r * std::cos(a), y = r * std::sin(a);
        s.push_back({x, y, x + len(rng), y + len(rng)});
    }
    return s;
}

void fill(KtGePolygon::PolyNodeArray& g, const std::vector<Stroke>& strokes)
{
    g.SetArraySize(static_cast<unsigned>(strokes.size()));
    for (const Stroke& t : strokes) {
        const unsigned a = g.AddNode(KtGePoint3d(t.x1, t.y1, 0));
        const unsigned b = g.AddNode(KtGePoint3d(t.x2, t.y2, 0));
        g.AddEdge(a, b);
    }
}

// The pick at radius 250 lies between island and ring. The expected area is about 471,239 with a
// tolerance of about 0.5, so a result that ignored the island would be off by some 31,416 and
// fail.
bool regionIsRight(const std::vector<Stroke>& strokes)
{
    KtGePolygon::PolyNodeArray g;
    fill(g, strokes);
    KtGePolygon result;
    KtGePoint3d pick(250.0, 0.0, 0.0);
    const int r = g.MakePolygonFromPoint(pick, result);
    // Polygon areas of the two inscribed 4000- and 2000-gons.
    const double ring = 0.5 * 4000 * 400.0 * 400.0 * std::sin(2 * kPi / 4000);
    // An inscribed n-gon has the area n / 2 * r * r * sin(2 pi / n).
    const double island = 0.5 * 2000 * 100.0 * 100.0 * std::sin(2 * kPi / 2000);
    const double area = r == 1 ? std::fabs(result.Area2D()) : 0.0;
    const bool ok = r == 1 && result.NumberHoles() >= 1 && std::fabs(area - (ring - island)) < 1e-6 * ring;
    std::printf("MakePolygonFromPoint on %zu segments: status %d, area %.6f (expected %.6f), %d holes: %s\n",
        strokes.size(), r, area, ring - island, r == 1 ? result.NumberHoles() : 0, ok ? "right" : "WRONG");
    return ok;
}

// Nothing here affects the exit code. The ring scene is timed only after its region has been
// checked.
void Extras()
{
    // The second operand is the first turned by 0.013 radians, about 0.4 of the step between
    // vertices (2 pi / 200), so the outlines cross without sharing corners.
    const KtGePolygon a = Bulged(200, 100, 0.0), b = Bulged(200, 100, 0.013);
    int points = 0;
    const double arcs = bench::medianMs([&] {
        KtGePolyBoolean op;
        op.SetMaxBulgeSegments(16);
        op.SetReconstructArcs(1);
        KtGePolygon out;
        op.Process(KtGePolyBoolean::kUnion, a, b, out);
        points = static_cast<int>(out.NumberPoints());
    });
    std::printf("%-44s %9.3f ms  (%d result vertices; no target)\n", "Process with arcs rebuilt, 2 x 200 bulges", arcs,
        points);

    // A grid of 50 + 50 lines, each cut into 100 segments: 10,000 segments.
    const double region = bench::medianMs([&] {
        KtGePolygon::PolyNodeArray g;
        g.SetArraySize(20000);
        for (int k = 0; k <= 50; ++k) {
            if (k == 50)
                break;
            // Lines lie at 0.5, 2.5 up to 98.5 but are cut at whole numbers, so they cross in the
            // middle of segments, where no node was added.
            const double c = k * 2.0 + 0.5;
            unsigned prevH = g.AddNode(KtGePoint3d(0, c, 0)), prevV = g.AddNode(KtGePoint3d(c, 0, 0));
            for (int s = 1; s <= 100; ++s) {
                const unsigned h = g.AddNode(KtGePoint3d(s, c, 0)), v = g.AddNode(KtGePoint3d(c, s, 0));
                g.AddEdge(prevH, h);
                g.AddEdge(prevV, v);
                prevH = h;
                prevV = v;
            }
        }
        // The point falls in the cell between the lines at 50.5 and 52.5 in both directions, a
        // square of 2 x 2.
        KtGePoint3d p(51.3, 51.1, 0);
        KtGePolygon result;
        g.MakePolygonFromPoint(p, result);
    });
    std::printf("%-44s %9.3f ms  (no target)\n", "MakePolygonFromPoint, 10,000 segments", region);

    const std::vector<Stroke> strokes = regionScene();
    if (!regionIsRight(strokes))
        return;
    const double ring = bench::medianMs([&] {
        KtGePolygon::PolyNodeArray g;
        // Building the graph is part of the time, as in the grid case above.
        fill(g, strokes);
        KtGePolygon result;
        KtGePoint3d pick(250.0, 0.0, 0.0);
        g.MakePolygonFromPoint(pick, result);
    });
    std::printf("%-44s %9.3f ms  (no target)\n", "MakePolygonFromPoint, ring + island, 10,000", ring);
}

} // namespace

// Exits with 1 if the areas disagree, 2 if a reportRatio call returned false, and 0 otherwise.
int main()
{
    const Operands o = MakeOperands();
    std::printf("operands: %u and %u vertices, about %d boundary crossings\n", o.first.NumberPoints(),
        o.second.NumberPoints(), CountCrossings(o));
    if (!Agree(o)) {
        std::fprintf(stderr, "the results disagree; nothing timed\n");
        return 1;
    }
    bool ok = true;
    for (const Op& op : kOps) {
        const double ours = bench::medianMs([&] {
            KtGePolygon out;
            Ours(o, op.ours, out);
        });
        // The integer paths were made in MakeOperands, so converting the coordinates is not timed.
        const double theirs = bench::medianMs([&] { Theirs(o, op.theirs); });
        char what[96];
        std::snprintf(what, sizeof what, "Process %s", op.name);
        // The call stands before ok so that each operation is reported even after an earlier one
        // has failed.
        ok = bench::reportRatio(what, ours, "Clipper Execute, even-odd", theirs, 1.0) && ok;
    }
    Extras();
    return ok ? 0 : 2;
}
