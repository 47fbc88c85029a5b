// The polyline clean-up and the stretch at plan size.
//
// Clean-up: CAD_CleanPoly on a closed polyline of 100,000 vertices: 60,000
// corners zigzagging round a circle between radius 1000 and 999.99 (no three
// on a line, no spikes; on a plain circle Douglas-Peucker's farthest point at
// the top of a flat arc may land on a point of a straight run), 20,000
// points exactly half-way between two corners (on a straight run) and 20,000
// doubled points. It is first checked to leave the polyline that
// Boost.Geometry's unique followed by simplify at 1e-9 leaves of the same
// ring, then timed against them: target at most 1.5 times their time.
//
// Stretch: the stretch of a rectangle marquee over 1 % of a plan of 100,000
// lines (nothing drawn, one undo step), first checked to move the same line
// ends as a plain loop over a flat array of the plan's segments that tests
// each end against the box and moves those inside, then timed against that
// loop: target at most 2 times its time.
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/ring.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2PlanSession.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgSelection.h"
#include "core/edit/CAD_Marquee.h"
#include "core/edit/KtCmd_TransformStretch.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/geomops/CAD_CleanPoly.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGePoly.h"

namespace bg = boost::geometry;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kCorners = 60000;
constexpr int kRunPoints = 20000;
constexpr int kDoubled = 20000;
constexpr double kRadius = 1000.0;
constexpr double kInnerRadius = 999.99;
constexpr int kLines = 100000;
constexpr int kRuns = 5;

using BoostPoint = bg::model::d2::point_xy<double>;
using BoostRing = bg::model::ring<BoostPoint, false, true>;

// ---- Clean-up -----------------------------------------------------------------------------

// The fixture's points in order: each corner, then (every third) the point
// half-way to the next corner, and (every third, others) the corner again.
std::vector<KtGePoint3d> DirtyRing()
{
    std::vector<KtGePoint3d> out;
    out.reserve(kCorners + kRunPoints + kDoubled);
    auto corner = [](int k) {
        const double a = 2 * kPi * (k % kCorners) / kCorners;
        const double r = k % 2 ? kInnerRadius : kRadius;
        return KtGePoint3d(r * std::cos(a), r * std::sin(a), 0.0);
    };
    int runs = 0, doubles = 0;
    for (int k = 0; k < kCorners; ++k) {
        const KtGePoint3d p = corner(k);
        out.push_back(p);
        if (k % 3 == 1 && runs < kRunPoints) {
            const KtGePoint3d q = corner(k + 1);
            out.emplace_back((p.x + q.x) / 2, (p.y + q.y) / 2, 0.0);
            ++runs;
        } else if (k % 3 == 2 && doubles < kDoubled) {
            out.push_back(p);
            ++doubles;
        }
    }
    if (runs != kRunPoints || doubles != kDoubled)
        std::abort();
    return out;
}

const std::vector<KtGePoint3d>& Dirty()
{
    static const std::vector<KtGePoint3d> ring = DirtyRing();
    return ring;
}

void Restore(KtDbPoly& poly)
{
    std::vector<KtGePoint3d> points = Dirty();
    KtGePoly record;
    record.m_flags = KtGePoly::kClosed;
    record.m_count = static_cast<std::uint32_t>(points.size());
    record.m_points = points.data();
    if (poly.SetPOLY(record) != KT_STATUS_OK)
        std::abort();
}

BoostRing BoostDirty()
{
    BoostRing ring;
    for (const KtGePoint3d& p : Dirty())
        ring.push_back(BoostPoint(p.x, p.y));
    ring.push_back(ring.front());
    return ring;
}

BoostRing BoostClean(BoostRing ring)
{
    bg::unique(ring);
    BoostRing out;
    bg::simplify(ring, out, 1e-9);
    return out;
}

bool CleanAgrees()
{
    if (Dirty().size() != 100000u)
        return false;
    KtDbPoly poly;
    Restore(poly);
    if (CAD_CleanPoly(nullptr, &poly, 0, 0) != 1)
        return false;
    KtGePoly ours;
    if (!poly.GetPOLY(ours) || !ours.isClosed())
        return false;
    const BoostRing theirs = BoostClean(BoostDirty());
    // The ring repeats its first point at the end, and it may start at
    // another corner: the two are compared as cycles.
    if (theirs.size() != ours.m_count + 1 || ours.m_count != kCorners) {
        std::fprintf(stderr, "clean-up: %u points, Boost.Geometry %zu\n", ours.m_count, theirs.size() - 1);
        return false;
    }
    const std::size_t n = ours.m_count;
    std::size_t shift = n;
    for (std::size_t j = 0; j < n; ++j)
        if (theirs[j].x() == ours.m_points[0].x && theirs[j].y() == ours.m_points[0].y)
            shift = j;
    if (shift == n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        const BoostPoint& t = theirs[(i + shift) % n];
        if (ours.m_points[i].x != t.x() || ours.m_points[i].y != t.y())
            return false;
    }
    return true;
}

// ---- Stretch ------------------------------------------------------------------------------

struct Segment {
    double x0, y0, x1, y1;
};

// Line k of the plan: a grid of 400 x 250 cells of 2.5 x 2.56 over the
// plan's 1000 x 640, each holding one slanted line.
Segment PlanSegment(int k)
{
    const int col = k % 400, row = k / 400;
    const double x = col * 2.5, y = row * 2.56;
    return {x + 0.2, y + 0.3, x + 1.9 + 0.1 * (k % 3), y + 2.0};
}

// The marquee over 1 % of the plan: 40 columns by 25 rows of cells.
constexpr double kBoxX0 = 500.0, kBoxY0 = 320.0, kBoxX1 = 600.0, kBoxY1 = 384.0;
constexpr double kDx = 0.75, kDy = -0.5;

struct StretchSession {
    bench::Kt2PlanSession plan;
    StretchSession()
        : plan("kt2-transform-bench", 1000, 640, [](KtDwg& dwg) {
              KtDbDrawing* host = dwg.EntityHost();
              for (int k = 0; k < kLines; ++k) {
                  const Segment s = PlanSegment(k);
                  auto* line = new KtDbLine(KtGePoint3d(s.x0, s.y0, 0), KtGePoint3d(s.x1, s.y1, 0));
                  line->AddToDwg(host, nullptr, KtDbEntity::kAddNoUndo);
              }
          })
    {
    }
    KtDwg& Dwg() { return *plan.drawing; }
    void Marquee()
    {
        if (!CAD_MarqueeSetWC(&Dwg(), KtGePoint3d(kBoxX0, kBoxY0, 0), KtGePoint3d(kBoxX1, kBoxY1, 0)))
            std::abort();
    }
    std::size_t Stretch()
    {
        return KtCmd_TransformStretch::StretchMarquee(&Dwg(), nullptr, KtGePoint3d(0, 0, 0),
            KtGePoint3d(kDx, kDy, 0), false);
    }
    void Undo()
    {
        if (Dwg().Undo(true) != 1)
            std::abort();
    }
};

StretchSession& Session()
{
    static StretchSession* session = [] {
        KtDwgSetSelectionFactory(&KtSetsMake);
        return new StretchSession;
    }();
    return *session;
}

bool Inside(double x, double y) { return x >= kBoxX0 && x <= kBoxX1 && y >= kBoxY0 && y <= kBoxY1; }

// The flat loop: each end inside the box moves by the vector.
std::size_t FlatStretch(std::vector<Segment>& segments)
{
    std::size_t moved = 0;
    for (Segment& s : segments) {
        bool any = false;
        if (Inside(s.x0, s.y0)) {
            s.x0 += kDx;
            s.y0 += kDy;
            any = true;
        }
        if (Inside(s.x1, s.y1)) {
            s.x1 += kDx;
            s.y1 += kDy;
            any = true;
        }
        moved += any ? 1 : 0;
    }
    return moved;
}

std::vector<Segment> FlatPlan()
{
    std::vector<Segment> out;
    out.reserve(kLines);
    for (int k = 0; k < kLines; ++k)
        out.push_back(PlanSegment(k));
    return out;
}

bool StretchAgrees()
{
    StretchSession& s = Session();
    s.Dwg().UndoClear();
    s.Marquee();
    const std::size_t ours = s.Stretch();
    std::vector<Segment> flat = FlatPlan();
    const std::size_t theirs = FlatStretch(flat);
    if (ours != theirs || theirs < kLines / 200) {
        std::fprintf(stderr, "stretch: %zu lines stretched, the flat loop %zu\n", ours, theirs);
        return false;
    }
    // Each line of the plan against its segment: the plan's list holds the
    // lines in the order they were added.
    std::size_t k = 0;
    for (KtDbEntity* e : *s.Dwg().GetListMain()) {
        const auto* line = dynamic_cast<const KtDbLine*>(e);
        if (!line || k >= flat.size())
            return false;
        const Segment& f = flat[k++];
        if (line->startPoint().x != f.x0 || line->startPoint().y != f.y0 || line->endPoint().x != f.x1
            || line->endPoint().y != f.y1)
            return false;
    }
    s.Undo();
    return k == flat.size();
}

void Ratios()
{
    {
        KtDbPoly poly;
        const double oursMs = bench::medianMs([&] { Restore(poly); },
            [&] {
                if (CAD_CleanPoly(nullptr, &poly, 0, 0) != 1)
                    std::abort();
            },
            kRuns);
        const BoostRing dirty = BoostDirty();
        BoostRing work;
        const double boostMs = bench::medianMs([&] { work = dirty; },
            [&] {
                bg::unique(work);
                BoostRing out;
                bg::simplify(work, out, 1e-9);
                if (out.size() != kCorners + 1)
                    std::abort();
            },
            kRuns);
        bench::reportRatio("CAD_CleanPoly, 100,000 vertices", oursMs, "Boost unique + simplify", boostMs, 1.5);
    }
    {
        StretchSession& s = Session();
        s.Dwg().UndoClear();
        std::vector<Segment> flat;
        double oursMs = 0, flatMs = 0;
        bench::turnsMs([&] { s.Marquee(); },
            [&] {
                if (s.Stretch() == 0)
                    std::abort();
            },
            [&] {
                if (FlatStretch(flat) == 0)
                    std::abort();
            },
            [&] {
                if (s.Dwg().UndoIsValid())
                    s.Undo();
                flat = FlatPlan();
            },
            kRuns, oursMs, flatMs);
        bench::reportRatio("Stretch, 1 % of 100,000 lines", oursMs, "flat loop over the segments", flatMs, 2.0);
    }
}

void BM_CleanPoly(benchmark::State& state)
{
    KtDbPoly poly;
    for (auto _ : state) {
        state.PauseTiming();
        Restore(poly);
        state.ResumeTiming();
        benchmark::DoNotOptimize(CAD_CleanPoly(nullptr, &poly, 0, 0));
    }
}
BENCHMARK(BM_CleanPoly)->Unit(benchmark::kMillisecond);

void BM_BoostUniqueSimplify(benchmark::State& state)
{
    const BoostRing dirty = BoostDirty();
    for (auto _ : state) {
        state.PauseTiming();
        BoostRing work = dirty;
        state.ResumeTiming();
        bg::unique(work);
        BoostRing out;
        bg::simplify(work, out, 1e-9);
        benchmark::DoNotOptimize(out.size());
    }
}
BENCHMARK(BM_BoostUniqueSimplify)->Unit(benchmark::kMillisecond);

void BM_FlatStretch(benchmark::State& state)
{
    std::vector<Segment> flat = FlatPlan();
    for (auto _ : state)
        benchmark::DoNotOptimize(FlatStretch(flat));
}
BENCHMARK(BM_FlatStretch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv,
        {{&CleanAgrees, "the clean-up differs from Boost.Geometry's unique and simplify"},
            {&StretchAgrees, "the stretch moved other line ends than the flat loop"}},
        &Ratios);
}
