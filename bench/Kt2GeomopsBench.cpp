// Timings of the polyline builder and the plane geometry. The builder is
// first checked to store the input points less their repeats, split at the
// vertex limit; then adding 100,000 points is timed against push_back of
// the same points into a std::vector. The segment intersection and the arc
// end snap run over a million pairs each and must allocate nothing.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/BenchRatio.h"
#include "core/entities/KtDbEntity.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/KtMakePoly.h"
#include "core/geomops/KtPolyEmitter.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeCircArc.h"

namespace {

// Constant-initialized, so it is ready even for allocations made while other static objects are
// being constructed.
std::atomic<long> g_allocations{0};

} // namespace

// Replaces the global operator for the whole program; the default array form calls it too and is
// counted as well. A size of zero asks for one byte, because malloc(0) may return null, which
// would be taken here for a failure.
void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The memory comes from malloc, so both the plain and the sized form must release it with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kPoints = 100000;
constexpr int kPairs = 1000000;
constexpr int32_t kLargestLimit = 32000;

class BenchPoly : public KtDbEntity {};

// Keeps every emitted poly's points (when asked) and hands out one entity.
class CollectingEmitter : public KtPolyEmitter {
public:
    KtStatus EntAddPoly(KtPolyDrawing*, const KtGePoly& h, const KtProperty&, KtDbEntity*& e) override
    {
        return NewPoly(h, e);
    }
    KtStatus NewPoly(const KtGePoly& h, KtDbEntity*& e) override
    {
        ++polys;
        // Copies the points, so the pieces can be compared after the builder is done. The timed
        // run turns this off to leave the copying out of its time.
        if (keep)
            pieces.emplace_back(h.m_points, h.m_points + h.m_count);
        // Every poly gets the same entity. It is a member of the emitter, which is why DeletePoly
        // must not free it.
        e = &poly;
        return KT_STATUS_OK;
    }
    void SetProperty(KtDbEntity*, const KtProperty&) override {}
    void SetThickness(KtDbEntity*, double) override {}
    void SetNormal(KtDbEntity*, const AcGeVector3d&) override {}
    void DeletePoly(KtDbEntity*) override {}

    bool keep = true;
    long polys = 0;
    std::vector<std::vector<KtGePoint3d>> pieces;
    BenchPoly poly;
};

// A spiral of points with every seventh one repeated.
std::vector<KtGePoint3d> input()
{
    std::vector<KtGePoint3d> pts;
    pts.reserve(kPoints);
    // The loop runs on the number of points, not on i. Seven steps give eight points, so 100,000
    // points take 87,500 steps and hold 87,500 distinct neighbours. The second size test keeps a
    // repeat from passing kPoints.
    for (int i = 0; static_cast<int>(pts.size()) < kPoints; ++i) {
        KtGePoint3d p(i * 0.01 * std::cos(i * 0.001), i * 0.01 * std::sin(i * 0.001), 0.0);
        pts.push_back(p);
        if (i % 7 == 0 && static_cast<int>(pts.size()) < kPoints)
            pts.push_back(p);
    }
    return pts;
}

void build(KtMakePoly& b, const std::vector<KtGePoint3d>& pts)
{
    KtProperty property;
    // The builder receives a pointer to property, which lives until after close.
    b.open(nullptr, 0, &property, 1);
    for (const KtGePoint3d& p : pts)
        b.add(p);
    b.close();
}

bool checkBuilder(const std::vector<KtGePoint3d>& pts)
{
    CollectingEmitter emitter;
    KtPolyEmitterInstall(&emitter);
    KtMakePoly b(32);
    build(b, pts);
    // Uninstalled before the local emitter goes out of scope, so no pointer to it is left behind.
    KtPolyEmitterInstall(nullptr);
    std::vector<KtGePoint3d> unique;
    // Drops only repeats that directly follow each other, by exact comparison.
    for (const KtGePoint3d& p : pts)
        if (unique.empty() || !(p == unique.back()))
            unique.push_back(p);
    std::vector<KtGePoint3d> joined;
    for (const auto& piece : emitter.pieces) {
        if (piece.size() > static_cast<size_t>(kLargestLimit))
            return false;
        // Each piece after the first starts with the last point of the one before.
        size_t from = joined.empty() ? 0 : 1;
        if (!joined.empty() && !(piece.front() == joined.back()))
            return false;
        // Skips the shared joint, which would otherwise count twice: pieces of 32,000 and 32,000
        // points join to 63,999.
        joined.insert(joined.end(), piece.begin() + static_cast<long>(from), piece.end());
    }
    // The sizes are compared first, so the loop never indexes past the end of unique.
    bool same = joined.size() == unique.size();
    for (size_t i = 0; same && i < joined.size(); ++i)
        same = joined[i] == unique[i];
    std::printf("builder: %zu points in, %zu stored in %zu polys: %s\n", pts.size(), joined.size(),
        emitter.pieces.size(), same ? "ok" : "MISMATCH");
    // Also demands a split. The 87,500 points need at least three pieces at this limit, so a
    // single poly means the limit had no effect.
    return same && emitter.pieces.size() > 1;
}

} // namespace

int main()
{
    // Set before the first builder is made, so the check and the timing run under the same limit.
    KtIni::SetIndex(kMaxVertices, kLargestLimit);
    const std::vector<KtGePoint3d> pts = input();
    if (!checkBuilder(pts))
        return 1;

    CollectingEmitter emitter;
    emitter.keep = false;
    KtPolyEmitterInstall(&emitter);
    double ours = bench::medianMs([&] {
        // Made inside the lambda, so the time includes constructing, opening and closing the
        // builder.
        KtMakePoly b(32);
        build(b, pts);
    });
    KtPolyEmitterInstall(nullptr);
    double peer = bench::medianMs([&] {
        // Has no reserve, so the peer's time includes the vector's growth.
        std::vector<KtGePoint3d> v;
        for (const KtGePoint3d& p : pts)
            v.push_back(p);
        if (v.size() != pts.size())
            std::abort();
    });
    bool ok = bench::reportRatio("KtMakePoly::add, 100,000 points", ours, "std::vector::push_back", peer, 3.0);

    std::vector<AcGeLineSeg3d> segs;
    segs.reserve(1024);
    // 1024 is a power of two, which lets the loop below wrap its indices with & 1023.
    for (int i = 0; i < 1024; ++i)
        segs.emplace_back(KtGePoint3d(i % 17, i % 13, 0), KtGePoint3d(i % 11 + 0.5, -(i % 7), 0));
    KtGeCircArc2d arc(KtGePoint2d(0, 0), 5.0, 0.3, 2.5, AcGeVector2d(1, 0), false);
    long hits = 0;
    long allocated = 0;
    // Each pass counts the allocations of its own loop only.
    auto intersect = [&] {
        KtGePoint3d out;
        long before = g_allocations.load();
        // Pass 200 pairs segment 200 with 1403 & 1023 = 379. A segment never meets itself: that
        // would need 6i + 3, an odd number, to be a multiple of 1024.
        for (int i = 0; i < kPairs; ++i)
            hits += CAD_GeoIntersectSegs(segs[i & 1023], segs[(i * 7 + 3) & 1023], &out) == 0x303;
        allocated += g_allocations.load() - before;
    };
    auto snap = [&] {
        KtGePoint3d out;
        long before = g_allocations.load();
        for (int i = 0; i < kPairs; ++i) {
            // The angle runs from 0 to just under 10 radians, over one and a half turns, with the
            // point 0.01 outside the circle of radius 5. The points thus pass both ends of the arc
            // and the stretches far from them.
            double a = i * 1e-5;
            hits += CAD_GeoSnapArcEnd(arc, KtGePoint3d(5.01 * std::cos(a), 5.01 * std::sin(a), 0), &out, 0.05);
        }
        allocated += g_allocations.load() - before;
    };
    double intersectMs = bench::medianMs(intersect);
    double snapMs = bench::medianMs(snap);
    std::printf("CAD_GeoIntersectSegs, 1,000,000 pairs: %9.3f ms\n", intersectMs);
    std::printf("CAD_GeoSnapArcEnd,    1,000,000 pairs: %9.3f ms\n", snapMs);
    // Both totals cover every pass of both loops. Printing the hits also keeps the results of the
    // calls in use.
    std::printf("allocations during the geometry loops: %ld (%ld hits) %s\n", allocated, hits,
        allocated == 0 ? "ok" : "MISSED");
    // Succeeds only if the builder's ratio was accepted and the geometry loops allocated nothing.
    return ok && allocated == 0 ? 0 : 1;
}
