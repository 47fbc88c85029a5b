// Hatch to lines over a garden-bed sized region: a wavy outer ring of 1,000
// vertices with every tenth edge bulged and 50 round holes of 20 vertices,
// hatched by built-in hatch 1. First the total length of the segments must
// agree within 1e-6 (relative) with Clipper's open-path clipping of the
// same scan lines against the same region (its arcs cut into 2,048 pieces
// each); then the conversion is timed against that clipping: at most 2x.
#include <benchmark/benchmark.h>

#include <clipper.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtProperty.h"
#include "core/polys/CAD_ComputeHatchLines.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtVar.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

const double kPi = std::acos(-1.0);
constexpr int kOuter = 1000;
constexpr int kHoles = 50;
constexpr int kHoleVertices = 20;
constexpr double kBulge = 0.05;
constexpr int kArcPieces = 2048;
// Hatch spacing 0.25 x scale 2: lines half a unit apart over a region 220
// across, some 600 lines.
constexpr double kScale = 2;
// Clipper works on integers, so coordinates are multiplied by this and rounded to a millionth of a
// unit. The scan lines' ends, the farthest points here, reach about 255 units, or 2.55e8 once
// scaled.
constexpr double kClipperScale = 1e6;

// Two parallel arrays: the bulge in vertices[i] belongs to the edge that starts at points[i]. The
// loops lie end to end, the outer ring first.
struct Region {
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
};

Region MakeRegion()
{
    // The fixed seed gives the same region in every run, so timings and lengths can be compared
    // between runs.
    std::mt19937 gen(20270102u);
    Region r;
    for (int k = 0; k < kOuter; ++k) {
        const double u = static_cast<double>(gen()) / 4294967295.0;
        // With u between 0 and 1 the radius stays between 90 and 111. Peer's scan lines are laid
        // out to cover that reach, so a larger radius needs a look at its 160 and 200.
        const double a = 2 * kPi * k / kOuter, radius = 100 + 10 * std::sin(7 * a) + u;
        r.points.emplace_back(radius * std::cos(a), radius * std::sin(a), 0);
        KtGeVertex v;
        v.bulge = k % 10 == 0 ? kBulge : 0;
        r.vertices.push_back(v);
    }
    for (int h = 0; h < kHoles; ++h) {
        // Centres stand 20 apart in rows of seven: h = 8 gives (-40, -40). With a radius of 4,
        // neighbouring holes keep 12 units between them.
        const double cx = -60 + 20 * (h % 7), cy = -60 + 20 * (h / 7);
        for (int k = 0; k < kHoleVertices; ++k) {
            // The minus sign makes the holes run clockwise, against the counterclockwise outer
            // ring.
            const double a = -2 * kPi * k / kHoleVertices;
            r.points.emplace_back(cx + 4 * std::cos(a), cy + 4 * std::sin(a), 0);
            KtGeVertex v;
            // Only the later loops carry a header flag. The outer ring starts at index 0 without
            // one, and ClipperRegion relies on the flag to see where a loop ends.
            if (k == 0)
                v.flags = KtGeVertex::kLoopHeader;
            r.vertices.push_back(v);
        }
    }
    return r;
}

// The rings as Clipper paths, each bulged edge cut into kArcPieces chords.
ClipperLib::Paths ClipperRegion(const Region& r)
{
    ClipperLib::Paths paths;
    auto pt = [](double x, double y) {
        return ClipperLib::IntPoint(ClipperLib::cInt(std::llround(x * kClipperScale)),
            ClipperLib::cInt(std::llround(y * kClipperScale)));
    };
    size_t start = 0;
    while (start < r.points.size()) {
        size_t end = start + 1;
        while (end < r.points.size() && !(r.vertices[end].flags & KtGeVertex::kLoopHeader))
            ++end;
        ClipperLib::Path path;
        for (size_t i = start; i < end; ++i) {
            const KtGePoint3d& a = r.points[i];
            // The last vertex of a loop joins back to the loop's own first vertex, not to the next
            // loop's.
            const KtGePoint3d& b = r.points[i + 1 < end ? i + 1 : start];
            path.push_back(pt(a.x, a.y));
            const double bulge = r.vertices[i].bulge;
            // A straight edge needs only its start point, and the centre formula below would
            // divide by zero.
            if (bulge == 0)
                continue;
            // The centre lies k chord lengths from the chord's middle, to the left for a positive
            // bulge. For 0.05, k = 0.9975 / 0.2 = 4.9875, so on the counterclockwise outer ring
            // the arc swells outward.
            const double theta = 4 * std::atan(bulge), k = (1 - bulge * bulge) / (4 * bulge);
            const double cx = (a.x + b.x) / 2 - (b.y - a.y) * k, cy = (a.y + b.y) / 2 + (b.x - a.x) * k;
            const double rad = std::hypot(a.x - cx, a.y - cy), s = std::atan2(a.y - cy, a.x - cx);
            // Only the 2,047 inner points are added here: a is already in the path, and b is
            // pushed as the start of the next edge or closes the ring.
            for (int j = 1; j < kArcPieces; ++j) {
                const double t = s + theta * j / kArcPieces;
                path.push_back(pt(cx + rad * std::cos(t), cy + rad * std::sin(t)));
            }
        }
        paths.push_back(path);
        start = end;
    }
    return paths;
}

// Everything both sides share, built once so that neither the region nor its Clipper form is made
// inside a timed call after the first use. The order of the members matters: the tables are set up
// before the drawing and outlive it, and region is filled before the constructor reads it.
struct Fixture {
    std::unique_ptr<KtTables> tables = KtTablesInitTables();
    std::unique_ptr<KtDwg> dwg = std::make_unique<KtDwg>();
    Region region = MakeRegion();
    KtDbPoly poly;
    ClipperLib::Paths clip;
    Fixture()
    {
        if (!dwg->Create())
            std::abort();
        KtVar& var = dwg->Variables();
        var.HatchSpacing = 0.25;
        var.HatchScale = 1;
        var.HatchAngle = KtGeAngle(0.0);
        var.GridSnap = KtGePoint2d(0.25, 0.25);
        // The record only points into region's arrays. They stay members of the fixture, so the
        // pointers remain valid for as long as poly exists.
        KtGePoly record;
        record.m_flags = KtGePoly::kClosed | KtGePoly::kHasVertexData;
        record.m_count = static_cast<std::uint32_t>(region.points.size());
        record.m_points = region.points.data();
        record.m_vertices = region.vertices.data();
        if (poly.SetPOLY(record) != KT_STATUS_OK)
            std::abort();
        clip = ClipperRegion(region);
    }
};

Fixture& The()
{
    static Fixture f;
    return f;
}

// The callback has no parameter for a caller's context, so the sum is kept in a global that Ours
// clears before each conversion.
double g_total = 0;
int Sum(KtDwg*, AcGeLineSeg3d* s, KtProperty*)
{
    g_total += s->length();
    return 1;
}

double Ours()
{
    g_total = 0;
    KtProperty property;
    property.SetHatchScale(kScale);
    property.SetHatchAngle(KtGeAngle(0.0));
    CAD_ComputeHatchLines(The().dwg.get(), &The().poly, &property, 1, 0, &Sum);
    return g_total;
}

// The same scan lines: hatch 1 at 45 degrees through half the grid snap,
// S = 0.5 apart across, long enough to cross the whole region.
double Peer()
{
    // The line through (0.125, 0.125) at 45 degrees also passes through the origin, so the offsets
    // S * k are distances from the region's centre.
    const double S = 0.25 * kScale, a = kPi / 4, ox = 0.125, oy = 0.125;
    const double dx = std::cos(a), dy = std::sin(a), nx = -dy, ny = dx;
    ClipperLib::Paths lines;
    // n = 160 / 0.5 = 320 gives 641 lines, out to 160 units on either side. Each is 400 units
    // long, and those that miss the region simply add no length.
    const int n = int(std::ceil(160 / S));
    for (int k = -n; k <= n; ++k) {
        const double px = ox + nx * S * k, py = oy + ny * S * k;
        ClipperLib::Path line;
        line.emplace_back(ClipperLib::cInt(std::llround((px - 200 * dx) * kClipperScale)),
            ClipperLib::cInt(std::llround((py - 200 * dy) * kClipperScale)));
        line.emplace_back(ClipperLib::cInt(std::llround((px + 200 * dx) * kClipperScale)),
            ClipperLib::cInt(std::llround((py + 200 * dy) * kClipperScale)));
        lines.push_back(line);
    }
    ClipperLib::Clipper c;
    // The lines go in as open subject paths, since Clipper accepts open paths only as the subject.
    // The rings are the closed clip.
    c.AddPaths(lines, ClipperLib::ptSubject, false);
    c.AddPaths(The().clip, ClipperLib::ptClip, true);
    // Clipper returns open paths only through a PolyTree; its Execute for plain Paths refuses
    // them.
    ClipperLib::PolyTree tree;
    // Even-odd filling cuts out the holes whichever way their rings run.
    c.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    ClipperLib::Paths open;
    ClipperLib::OpenPathsFromPolyTree(tree, open);
    double total = 0;
    for (const ClipperLib::Path& p : open)
        for (size_t i = 0; i + 1 < p.size(); ++i)
            total += std::hypot(double(p[i + 1].X - p[i].X), double(p[i + 1].Y - p[i].Y)) / kClipperScale;
    return total;
}

bool TheLengthsAgree()
{
    const double ours = Ours(), peer = Peer();
    // If both totals were zero, diff would be NaN and the check below would fail rather than pass.
    const double diff = std::fabs(ours - peer) / peer;
    std::printf("hatch 1 over %d vertices and %d holes: ours %.9f, Clipper %.9f, relative difference %.2e\n",
        kOuter + kHoles * kHoleVertices, kHoles, ours, peer, diff);
    return ours > 0 && diff <= 1e-6;
}

void BM_HatchToLines(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Ours());
}
BENCHMARK(BM_HatchToLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv, {{&TheLengthsAgree, "the hatch lines' length differs from Clipper's"}}, [] {
        double oursMs = 0, peerMs = 0;
        // Peer's time includes laying out its scan lines, but not cutting the arcs, which the
        // fixture did once.
        bench::alternateMs([] { Ours(); }, [] { Peer(); }, oursMs, peerMs);
        bench::reportRatio("hatch 1 over 2,000 vertices, 50 holes", oursMs, "Clipper open-path clip", peerMs, 2.0);
    });
}
