// Selecting by a polygon in a 100,000-entity garden plan on 20 layers (lines,
// arcs, circles, polylines, every other one bulged, labels and symbol
// inserts): a 24-point region polygon over about a quarter of the plan,
// through the drawing's selection sets (KtSets::UserRegion2D with the
// polygon, totally inside 0x11 and partially 0x21), against a loop over the
// same entities with Boost.Geometry's within and intersects on the same
// geometry: lines as segments, polylines by their vertex chords (their
// bulges left out, as the region tests take them), arcs and circles sampled
// every degree, labels and inserts by their extent boxes. No entity comes
// within 1e-3 of the region's edges unless it crosses them, so the sampled
// curves decide alike. Both must select the same entities before anything
// is timed; nothing is drawn. The target is at most 1.5 times the loop's
// time. Then a compiled statement `lay*er = 'Beds' AND NOT col*or = 'Red'`
// over the same drawing against a hand-written predicate loop giving the same
// set: at most twice the loop's time.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2GardenPlan.h"
#include "bench/Kt2PlanSession.h"
#include "core/commands/CAD_CompileSelectionSet.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtSet.h"
#include "core/polys/KtDbPoly.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPen.h"
#include "core/util/CAD_Buf.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
using BgLine = bg::model::linestring<BgPoint>;
using BgPolygon = bg::model::polygon<BgPoint, false, true>; // counter-clockwise, closed
using BgBox = bg::model::box<BgPoint>;

constexpr int kEntities = 100000;
constexpr int kLayers = 20;
constexpr int kBedsLayer = 5;
constexpr const char* kStatement = "lay = 'Beds' AND NOT col = 'Red'";
constexpr int kInside = KtSets::kRegionInside | KtSets::kRegionTotally;
constexpr int kCrossing = KtSets::kRegionInside | KtSets::kRegionPartially;
constexpr int kRegionPoints = 24;
constexpr double kClearance = 1e-3;

std::vector<int> g_layers;

// The cell poly: a rectangle whose long sides bulge outwards in every
// other cell.
KtDbPoly* CellPoly(int cell, double x, double y)
{
    KtGePoint3d points[4] = {{x + 1, y + 6, 0}, {x + 3, y + 6, 0}, {x + 3, y + 7.5, 0}, {x + 1, y + 7.5, 0}};
    KtGeVertex vertices[4];
    KtGePoly p;
    p.m_count = 4;
    p.m_points = points;
    p.m_flags = KtGePoly::kClosed;
    if (cell % 2) {
        vertices[0].bulge = 0.3;
        vertices[2].bulge = 0.3;
        p.m_vertices = vertices;
        p.m_flags |= KtGePoly::kHasVertexData;
    }
    auto* poly = new KtDbPoly;
    if (poly->SetPOLY(p) != KT_STATUS_OK)
        std::abort();
    return poly;
}

void BuildPlan(KtDwg& dwg)
{
    auto* table = static_cast<KtTbl_LAYER*>(dwg.GetLayerPtr());
    g_layers = AddGardenPlanLayers(dwg, kBedsLayer);
    g_layers.push_back(table->AddLAY("Beds", "", KtLayer::kEditable, 1, 1, 0, kBedsLayer));
    for (int k = kBedsLayer + 1; k < kLayers; ++k)
        g_layers.push_back(table->AddLAY(("Layer " + std::to_string(k)).c_str(), "", KtLayer::kEditable, 1, 1, 0, k));
    BuildGardenPlan(dwg, kEntities, g_layers, &CellPoly);
}

// The region: 24 points about the plan's middle, their distances from it
// alternating, over about a quarter of the 1000 x 640 plan, counter-clockwise.
std::vector<KtGePoint3d> RegionPoints()
{
    std::vector<KtGePoint3d> points;
    for (int i = 0; i < kRegionPoints; ++i) {
        const double a = 2 * std::numbers::pi * (i + 0.37) / kRegionPoints;
        const double r = (i % 2 ? 268.3 : 231.7) * (1 + 0.05 * std::sin(3 * a));
        points.emplace_back(501.13 + r * std::cos(a), 319.71 + 0.72 * r * std::sin(a), 0);
    }
    return points;
}

// An entity's geometry as the loop tests it.
struct Shape {
    KtDbEntity* entity = nullptr;
    BgLine line;
    BgBox envelope;
};

BgLine Sampled(const KtGePoint3d& c, double r, double from, double sweep)
{
    BgLine out;
    const int steps = std::max(8, int(std::ceil(std::fabs(sweep) * 180 / std::numbers::pi)));
    for (int k = 0; k <= steps; ++k) {
        const double a = from + sweep * k / steps;
        out.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    return out;
}

BgLine ShapeOf(KtDbEntity* e)
{
    BgLine out;
    if (auto* line = dynamic_cast<KtDbLine*>(e)) {
        out.emplace_back(line->startPoint().x, line->startPoint().y);
        out.emplace_back(line->endPoint().x, line->endPoint().y);
    } else if (auto* arc = dynamic_cast<KtDbArc*>(e)) {
        // Counter-clockwise from the start to the end.
        const double from = double(arc->startAngle());
        double sweep = double(arc->endAngle()) - from;
        if (sweep <= 0)
            sweep += 2 * std::numbers::pi;
        out = Sampled(arc->center(), arc->radius(), from, sweep);
    } else if (auto* circle = dynamic_cast<KtDbCircle*>(e)) {
        out = Sampled(circle->center(), circle->radius(), 0, 2 * std::numbers::pi);
    } else if (auto* poly = dynamic_cast<KtDbPoly*>(e)) {
        std::vector<KtGePoint3d> points(poly->VertexCount());
        std::vector<KtGeVertex> vertices(poly->VertexCount());
        KtGePoly record;
        record.m_points = points.data();
        record.m_vertices = vertices.data();
        record.m_count = poly->VertexCount();
        if (!poly->GetPOLY(record))
            std::abort();
        for (std::uint32_t i = 0; i < record.m_count; ++i)
            out.emplace_back(points[i].x, points[i].y);
        if (record.m_flags & KtGePoly::kClosed)
            out.push_back(out.front());
    } else {
        // Labels and inserts: their extent boxes.
        KtGeExtent x;
        if (!e->GetExtent(x))
            return out;
        out = {{x.Min().x, x.Min().y}, {x.Max().x, x.Min().y}, {x.Max().x, x.Max().y}, {x.Min().x, x.Max().y},
            {x.Min().x, x.Min().y}};
    }
    return out;
}

struct Fixture : bench::Kt2PlanSession {
    Fixture() : Kt2PlanSession("kt2-region-bench", 1920, 1080, &BuildPlan)
    {
        sets = KtDwgGetSets(drawing.get());
        if (!sets || CAD_BufInit() != KT_STATUS_OK)
            std::abort();
        points = RegionPoints();
        region.m_points = points.data();
        region.m_count = static_cast<std::uint32_t>(points.size());
        region.m_flags = KtGePoly::kClosed;
        for (const KtGePoint3d& p : points)
            bgRegion.outer().emplace_back(p.x, p.y);
        bgRegion.outer().push_back(bgRegion.outer().front());
        bg::correct(bgRegion);
        bg::envelope(bgRegion, regionBox);
        for (const BgPoint& p : bgRegion.outer())
            boundary.push_back(p);
        KtDbDrawing* host = drawing->EntityHost();
        KtDbList* main = drawing->GetListMain();
        for (KtDbEntity* e = main->Head(); e; e = main->Next(e)) {
            std::uint32_t state = 0;
            // The walk's layers: every one but the background and the masked ones.
            if (!host->LayerState(e->Layer(), state) || (state & (KtDbEntities::kLayerBackground | KtDbEntities::kLayerMasked)))
                continue;
            Shape s;
            s.entity = e;
            s.line = ShapeOf(e);
            if (s.line.empty())
                std::abort();
            bg::envelope(s.line, s.envelope);
            shapes.push_back(std::move(s));
        }
        if (!CAD_CompileSelectionSet(0x8000, kStatement, drawing.get(), 2, nullptr, &slot)) {
            std::fprintf(stderr, "%s does not compile\n", kStatement);
            std::abort();
        }
        beds = g_layers[kBedsLayer];
        pens = dynamic_cast<KtTbl_PEN*>(drawing->GetTablePtr(11));
        KtTbl* colours = drawing->GetTablePtr(7);
        if (!pens || !colours || !colours->ParseRow(0, nullptr, "Red", &red))
            std::abort();
    }

    KtSets* sets = nullptr;
    std::vector<KtGePoint3d> points;
    KtGePoly region;
    BgPolygon bgRegion;
    BgBox regionBox;
    BgLine boundary;
    std::vector<Shape> shapes;
    int slot = 0;
    int beds = 0;
    int red = 0;
    KtTbl_PEN* pens = nullptr;
};

Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

std::vector<KtDbEntity*> Ours(Fixture& f, int mode)
{
    f.sets->UserClear(true, false);
    f.sets->UserRegion2D(&f.region, mode, f.view.get());
    return f.sets->GetSet(KtSets::kUserSlot)->Entities();
}

std::vector<KtDbEntity*> Boost(Fixture& f, int mode)
{
    std::vector<KtDbEntity*> out;
    const bool totally = (mode & KtSets::kRegionTotally) != 0;
    for (const Shape& s : f.shapes) {
        if (bg::disjoint(s.envelope, f.regionBox))
            continue;
        if (totally ? bg::within(s.line, f.bgRegion) : bg::intersects(s.line, f.bgRegion))
            out.push_back(s.entity);
    }
    return out;
}

// No entity comes within the clearance of the region's edges unless it
// crosses them by more than the clearance: with points on either side
// farther than that from the edges, or with a corner of the region farther
// than that inside it. No end of an entity and no corner of the region lies
// within the clearance of the other. The sampled curves then decide as the
// exact ones do.
bool Clear()
{
    Fixture& f = TheFixture();
    const auto fail = [](const Shape& s, const char* what) {
        std::fprintf(stderr, "an entity of type %d %s\n", int(s.entity->GetTYPE()), what);
        return false;
    };
    for (const Shape& s : f.shapes) {
        if (bg::disjoint(s.envelope, f.regionBox))
            continue;
        const auto near = [&](const BgPoint& p) { return bg::distance(p, f.boundary) <= kClearance; };
        if (near(s.line.front()) || near(s.line.back()))
            return fail(s, "ends within the clearance of the region's edge");
        bool poked = false;
        for (const KtGePoint3d& corner : f.points) {
            const BgPoint v(corner.x, corner.y);
            if (!bg::covered_by(v, s.envelope))
                continue;
            if (bg::distance(v, s.line) <= kClearance)
                return fail(s, "passes within the clearance of a corner of the region");
            poked = true;
        }
        const double d = bg::distance(s.line, f.boundary);
        if (d > kClearance)
            continue;
        if (d > 0)
            return fail(s, "passes within the clearance of the region's edge");
        bool in = false, out = false;
        for (const BgPoint& p : s.line) {
            if (near(p))
                continue;
            (bg::within(p, f.bgRegion) ? in : out) = true;
        }
        if (!(in && out) && !poked)
            return fail(s, "crosses the region's edge by less than the clearance");
    }
    return true;
}

bool AgreeOn(int mode, std::size_t& count)
{
    Fixture& f = TheFixture();
    std::vector<KtDbEntity*> ours = Ours(f, mode), peer = Boost(f, mode);
    f.sets->UserClear(true, false);
    std::sort(ours.begin(), ours.end());
    std::sort(peer.begin(), peer.end());
    count = ours.size();
    if (ours == peer && !ours.empty())
        return true;
    std::vector<KtDbEntity*> onlyOurs, onlyPeer;
    std::set_difference(ours.begin(), ours.end(), peer.begin(), peer.end(), std::back_inserter(onlyOurs));
    std::set_difference(peer.begin(), peer.end(), ours.begin(), ours.end(), std::back_inserter(onlyPeer));
    std::fprintf(stderr, "mode 0x%x: UserRegion2D selected %zu entities, Boost.Geometry %zu; %zu only ours (first type %d), "
                 "%zu only Boost's (first type %d)\n", unsigned(mode), ours.size(), peer.size(), onlyOurs.size(),
        onlyOurs.empty() ? -1 : int(onlyOurs.front()->GetTYPE()), onlyPeer.size(),
        onlyPeer.empty() ? -1 : int(onlyPeer.front()->GetTYPE()));
    return false;
}

bool Agree()
{
    if (!Clear())
        return false;
    std::size_t inside = 0, crossing = 0;
    if (!AgreeOn(kInside, inside) || !AgreeOn(kCrossing, crossing))
        return false;
    std::printf("the polygon selects %zu entities inside and %zu inside or crossing of %d, as Boost.Geometry does\n",
        inside, crossing, kEntities);
    // Crossing takes what inside takes and more: agreement on one set alone
    // would say little.
    return crossing > inside;
}

std::vector<KtDbEntity*> Statement(Fixture& f)
{
    std::vector<KtDbEntity*> out;
    if (f.sets->GetReset(f.slot))
        while (KtDbEntity* e = f.sets->GetNext(f.slot))
            out.push_back(e);
    return out;
}

std::vector<KtDbEntity*> Predicate(Fixture& f)
{
    std::vector<KtDbEntity*> out;
    const bool byLayer = KtIni::GetBool(kSelectByLayer);
    KtDbList* main = f.drawing->GetListMain();
    for (KtDbEntity* e = main->Head(); e; e = main->Next(e)) {
        if (e->Layer() != f.beds)
            continue;
        int colour = 0, width = 0, style = 0;
        if (byLayer)
            f.pens->GetActuals(e->Pen(), &colour, &width, &style);
        else
            f.pens->GetRows(e->Pen(), e->Layer(), nullptr, &colour, &width, &style);
        if (colour != f.red)
            out.push_back(e);
    }
    return out;
}

bool AgreeOnTheStatement()
{
    Fixture& f = TheFixture();
    std::vector<KtDbEntity*> ours = Statement(f), loop = Predicate(f);
    std::sort(ours.begin(), ours.end());
    std::sort(loop.begin(), loop.end());
    if (ours != loop || ours.empty()) {
        std::fprintf(stderr, "the statement selected %zu entities, the loop %zu (or others)\n", ours.size(), loop.size());
        return false;
    }
    std::printf("%s selects %zu of %d entities, as the loop does\n", kStatement, ours.size(), kEntities);
    return true;
}

void Ratios()
{
    Fixture& f = TheFixture();
    for (int mode : {kInside, kCrossing}) {
        const double oursMs = bench::medianMs([&] { f.sets->UserClear(true, false); },
            [&] { benchmark::DoNotOptimize(f.sets->UserRegion2D(&f.region, mode, f.view.get())); });
        const double peerMs = bench::medianMs([&] { benchmark::DoNotOptimize(Boost(f, mode)); });
        bench::reportRatio(mode == kInside ? "UserRegion2D, polygon, totally inside" : "UserRegion2D, polygon, crossing",
            oursMs, "Boost.Geometry within/intersects", peerMs, 1.5);
    }
    f.sets->UserClear(true, false);
    double statementMs = 0, loopMs = 0;
    bench::alternateMs([&] { benchmark::DoNotOptimize(Statement(f)); }, [&] { benchmark::DoNotOptimize(Predicate(f)); },
        statementMs, loopMs);
    bench::reportRatio("compiled statement with wildcards", statementMs, "hand-written predicate loop", loopMs, 2.0);
}

void BM_RegionInside(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(Ours(f, kInside));
}
BENCHMARK(BM_RegionInside);

void BM_BoostInside(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(Boost(f, kInside));
}
BENCHMARK(BM_BoostInside);

void BM_Statement(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(Statement(f));
}
BENCHMARK(BM_Statement);

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv,
        {{&Agree, "the selection sets and Boost.Geometry disagree"},
            {&AgreeOnTheStatement, "the statement and the loop disagree"}},
        &Ratios);
}
