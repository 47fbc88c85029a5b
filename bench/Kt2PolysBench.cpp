// Wide polylines against Clipper 6.4: the face list and fill outline of
// 10,000 wide polylines with arcs (a bed edge: straight, a left quarter
// turn, straight, a right quarter turn, straight), against Clipper's offset
// of the same centrelines, whose outline comes out as the union of the
// offset pieces. The arcs are cut for Clipper into as many pieces as the face
// list cuts them. The total fill areas are checked to agree within 1 %
// before anything is timed; both are also compared with the closed-form area
// of the strips (length times width). Also registered as Google Benchmark
// cases, for runs with the library's own options.
#include <benchmark/benchmark.h>
#include <clipper.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchRatio.h"

#include "core/polys/KtDbPoly.h"
#include "core/polys/KtGeFacelist2d.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kPolys = 10000;
constexpr int kGrid = 100;        // polys per row
constexpr double kSpacing = 40.0; // between the polys' starts
constexpr double kScale = 1024.0; // Clipper's integer unit: 1/1024
constexpr unsigned kLevel = 2;    // full detail
constexpr unsigned kResolution = 36;

struct Centreline {
    std::vector<KtGePoint3d> points;
    std::vector<double> bulges; // one per point; the last is unused
    double width = 1.0;
};

// Straight 10 east, a quarter turn left of radius 4, straight 8 north, a
// quarter turn right of radius 4, straight 6 east.
Centreline BedEdge(int i)
{
    const double x = (i % kGrid) * kSpacing, y = (i / kGrid) * kSpacing;
    const double q = std::tan(kPi / 8); // the bulge of a quarter circle
    Centreline c;
    c.points = {{x, y, 0}, {x + 10, y, 0}, {x + 14, y + 4, 0}, {x + 14, y + 12, 0}, {x + 18, y + 16, 0},
                {x + 24, y + 16, 0}};
    c.bulges = {0, q, 0, -q, 0, 0};
    c.width = 0.8 + 0.1 * (i % 5);
    return c;
}

// The strip's area: centreline length times width (the arcs' inner and
// outer halves make up for each other; butt ends, mitres of tangent joins).
double StripArea(const Centreline& c) { return (10 + 2 * kPi + 8 + 2 * kPi + 6) * c.width; }

std::unique_ptr<KtDbPoly> MakePoly(const Centreline& c)
{
    std::vector<KtGePoint3d> points = c.points;
    std::vector<KtGeVertex> vertices(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        vertices[k].bulge = c.bulges[k];
        vertices[k].startWidth = c.width;
        vertices[k].endWidth = c.width;
    }
    KtGePoly header;
    header.m_flags = KtGePoly::kHasVertexData;
    header.m_count = static_cast<std::uint32_t>(points.size());
    header.m_points = points.data();
    header.m_vertices = vertices.data();
    header.m_width = c.width;
    auto poly = std::make_unique<KtDbPoly>();
    if (poly->SetPOLY(header) != KT_STATUS_OK)
        return nullptr;
    return poly;
}

ClipperLib::IntPoint ToInt(double x, double y)
{
    return {static_cast<ClipperLib::cInt>(std::llround(x * kScale)),
            static_cast<ClipperLib::cInt>(std::llround(y * kScale))};
}

// The centreline with its arcs cut into the face list's pieces.
ClipperLib::Path ToPath(const Centreline& c)
{
    ClipperLib::Path path;
    for (std::size_t k = 0; k + 1 < c.points.size(); ++k) {
        const KtGePoint3d& a = c.points[k];
        const KtGePoint3d& b = c.points[k + 1];
        path.push_back(ToInt(a.x, a.y));
        const double bulge = c.bulges[k];
        if (bulge == 0.0)
            continue;
        const double theta = 4.0 * std::atan(bulge);
        const unsigned n = KtGePoly::CalcSegsInBulge(KtGeAngle(std::fabs(theta)), kResolution) + 1;
        // The centre lies left of the chord for a counter-clockwise arc.
        const double dx = b.x - a.x, dy = b.y - a.y, d = std::hypot(dx, dy);
        const double r = d / (2.0 * std::sin(std::fabs(theta) / 2.0));
        const double h = std::sqrt(std::max(0.0, r * r - d * d / 4.0)) * (theta > 0 ? 1.0 : -1.0);
        const double cx = (a.x + b.x) / 2 - dy / d * h, cy = (a.y + b.y) / 2 + dx / d * h;
        const double start = std::atan2(a.y - cy, a.x - cx);
        for (unsigned s = 1; s < n; ++s) {
            const double t = start + theta * s / n;
            path.push_back(ToInt(cx + r * std::cos(t), cy + r * std::sin(t)));
        }
    }
    path.push_back(ToInt(c.points.back().x, c.points.back().y));
    return path;
}

struct Inputs {
    std::vector<Centreline> lines;
    std::vector<std::unique_ptr<KtDbPoly>> polys;
    std::vector<ClipperLib::Path> paths;
};

Inputs MakeInputs()
{
    Inputs in;
    for (int i = 0; i < kPolys; ++i) {
        in.lines.push_back(BedEdge(i));
        in.polys.push_back(MakePoly(in.lines.back()));
        in.paths.push_back(ToPath(in.lines.back()));
    }
    return in;
}

double FillArea(const KtGePoly& fill)
{
    KtGePolygonList list;
    KtGePolygon::MakePolygonsFromPoly(fill, list);
    double a = 0;
    for (const KtGePolygon* p : list)
        a += std::fabs(p->Area2D());
    list.Purge();
    return a;
}

// Every poly's face list and fill outline, built anew; the total fill area.
double Ours(Inputs& in)
{
    double area = 0;
    for (std::unique_ptr<KtDbPoly>& poly : in.polys) {
        poly->DeleteFaceList();
        KtGeFacelist2d* faces = poly->GetFaceList(kLevel);
        KtGePoly fill;
        if (faces && faces->GetFillPOLY(fill, true, kLevel, false))
            area += FillArea(fill);
    }
    return area;
}

// The face lists alone, built anew (reported without a target).
std::size_t FaceListsOnly(Inputs& in)
{
    std::size_t faces = 0;
    for (std::unique_ptr<KtDbPoly>& poly : in.polys) {
        poly->DeleteFaceList();
        if (KtGeFacelist2d* list = poly->GetFaceList(kLevel))
            faces += list->Faces().size();
    }
    return faces;
}

double Theirs(const Inputs& in)
{
    double area = 0;
    for (std::size_t i = 0; i < in.paths.size(); ++i) {
        ClipperLib::ClipperOffset offset(2.0);
        offset.AddPath(in.paths[i], ClipperLib::jtMiter, ClipperLib::etOpenButt);
        ClipperLib::Paths out;
        offset.Execute(out, in.lines[i].width / 2 * kScale);
        for (const ClipperLib::Path& p : out)
            area += ClipperLib::Area(p);
    }
    return area / (kScale * kScale);
}

Inputs& Shared()
{
    static Inputs in = MakeInputs();
    return in;
}

void BM_FaceListsAndFills(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Ours(Shared()));
}
BENCHMARK(BM_FaceListsAndFills)->Unit(benchmark::kMillisecond);

void BM_ClipperOffsets(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Theirs(Shared()));
}
BENCHMARK(BM_ClipperOffsets)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Inputs& in = Shared();
    for (const auto& p : in.polys)
        if (!p) {
            std::printf("a bed edge was refused\n");
            return 1;
        }
    double strips = 0;
    for (const Centreline& c : in.lines)
        strips += StripArea(c);
    const double ours = Ours(in), theirs = Theirs(in);
    const double diff = std::fabs(ours - theirs) / theirs;
    const bool agree = diff <= 0.01;
    std::printf("fill areas of %d wide polylines: ours %.3f, Clipper %.3f, strips %.3f: differ by %.4f %% %s\n",
                kPolys, ours, theirs, strips, 100 * diff, agree ? "ok" : "DISAGREE");
    if (!agree)
        return 1;
    const double oursMs = bench::medianMs([&] { benchmark::DoNotOptimize(Ours(in)); });
    const double theirsMs = bench::medianMs([&] { benchmark::DoNotOptimize(Theirs(in)); });
    const bool ok = bench::reportRatio("face lists + fill outlines, 10,000 polys", oursMs, "ClipperOffset, open butt",
                                       theirsMs, 2.0);
    std::size_t faces = 0;
    const double listsMs = bench::medianMs([&] { faces = FaceListsOnly(in); });
    std::printf("%-44s %9.3f ms  (%zu faces; no target)\n", "face lists alone, 10,000 polys", listsMs, faces);
    // The registered cases run only when asked for with benchmark options.
    const bool asked = argc > 1;
    benchmark::Initialize(&argc, argv);
    if (asked)
        benchmark::RunSpecifiedBenchmarks();
    return ok ? 0 : 2;
}
