// A full repaint of a pane at 1920 x 1080: the render benchmark's plan of
// 100,000 entities plus 5,000 square regions with a square island, hatched
// through the drawing context's pattern fill (the fifteen built-in hatches,
// a one-family cross hatch and a table pattern with dashes, besides the
// plan's lines dashed by a built-in style), painted the pane's way: into the back
// buffer, then one blit to the window's image. The peer draws the same plan
// and hatch lines directly into a Cairo image, then blits it once. The
// images are first checked to agree. The peer draws each hatch line as the device does, as pixel runs
// set into the image, its ends found by clipping the line to the square and
// taking the island's part out.
//
// Then one frame of a rubber band over the painted pane: the old rectangle's
// figure wiped (the buffer put back over it) and the new one drawn, against
// a plain Cairo blit of the two rectangles' areas from the buffer.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2RenderPlan.h"
#include "core/render/KtDC.h"
#include "core/render/KtHatchBuiltins.h"
#include "core/render/KtHatchPattern.h"
#include "core/render/KtView.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

using namespace kt2plan;

constexpr int kRegions = 5000;
constexpr int kCrossHatch = 16, kDashedPattern = 18;
constexpr double kSpacing = 0.5; // world units: 5 pixels
constexpr unsigned kBand = 0x80;

// The table pattern with dashes: one family at 30 degrees, dashes 0.5 and
// gaps 0.25, lines 0.8 apart, each line's dashes 0.25 further along.
constexpr double kDashAngle = 0.5235987755982988, kDash = 0.5, kGap = 0.25, kShift = 0.25, kStep = 0.8;

struct Region {
    double x, y, side;
    int hatch;
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
};

std::vector<Region>& TheRegions()
{
    static std::vector<Region> regions = [] {
        std::vector<Region> out(kRegions);
        unsigned seed = 4242;
        auto rnd = [&](double lo, double hi) {
            seed = seed * 1103515245u + 12345u;
            return lo + (hi - lo) * ((seed >> 8) & 0xFFFF) / 65536.0;
        };
        const int hatches[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, kCrossHatch, kDashedPattern};
        for (int i = 0; i < kRegions; ++i) {
            Region& r = out[size_t(i)];
            // Corners off the hatch lines, which lie on quarters of a unit.
            r.side = std::floor(rnd(1.6, 2.6) * 10) / 10;
            r.x = std::floor(rnd(1, 188 - r.side) * 10) / 10 + 0.02;
            r.y = std::floor(rnd(1, 105 - r.side) * 10) / 10 + 0.02;
            r.hatch = hatches[i % 17];
            const double a = r.side * 0.33, b = r.side * 0.67;
            r.points = {{r.x, r.y, 0}, {r.x + r.side, r.y, 0}, {r.x + r.side, r.y + r.side, 0},
                {r.x, r.y + r.side, 0}, {r.x + a, r.y + a, 0}, {r.x + b, r.y + a, 0}, {r.x + b, r.y + b, 0},
                {r.x + a, r.y + b, 0}};
            r.vertices.assign(8, KtGeVertex());
            r.vertices[4].flags = KtGeVertex::kLoopHeader;
        }
        return out;
    }();
    return regions;
}

// ---- Ours: the pane's paint through the drawing context -------------------------------------

struct Ours {
    KtFakeDCApp app;
    KtFakeDCDrawing drawing;
    Pens pens{drawing};
    int hatchPen = drawing.AddPen(4, 1);
    FakeViewWindow viewWindow;
    KtFakeDCWindow window;
    std::unique_ptr<PfDrawTarget> front = PfDrawTarget::Image(kWidth, kHeight);
    std::unique_ptr<KtView> view;
    std::unique_ptr<KtDC> dc;

    Ours()
    {
        drawing.hatchSpacing = kSpacing;
        drawing.gridSnap = KtGePoint2d(1, 1);
        auto cross = std::make_shared<KtHatchPattern>();
        cross->setName("CrossHatch");
        auto* line = new KtHatchLine;
        line->setDelta(KtGePoint2d(0, 1));
        cross->AddHatchLine(line);
        drawing.hatchRows[kCrossHatch] = cross;
        auto dashed = std::make_shared<KtHatchPattern>();
        dashed->setName("Slate");
        line = new KtHatchLine;
        line->setSegment(0, kDash);
        line->setSegment(1, -kGap);
        line->setDelta(KtGePoint2d(kShift, kStep));
        line->setAngle(KtGeAngle(kDashAngle));
        dashed->AddHatchLine(line);
        drawing.hatchRows[kDashedPattern] = dashed;
        viewWindow.client = CRect(0, 0, kWidth, kHeight);
        view = std::make_unique<KtView>(&drawing, 0, nullptr, nullptr, &viewWindow);
        KtGeBox2d box(0, 0, 192, 108);
        view->SetView2d(CRect(0, 0, kWidth, kHeight), box, nullptr);
        view->SetRenderType(8);
        window.view = view.get();
        window.target = front.get();
        dc = std::make_unique<KtDC>(&window, 0);
        viewWindow.dc = dc.get();
    }
    void Paint()
    {
        PfDrawTarget* canvas = dc->GetDC(0);
        if (!canvas)
            std::abort();
        canvas->FillRect(PfRect{0, 0, kWidth, kHeight}, 0xFFFFFF);
        DrawPlan(*dc, pens);
        dc->SetPen(hatchPen, 0, 0);
        for (Region& r : TheRegions()) {
            KtGePoly poly;
            poly.m_flags = KtGePoly::kClosed | KtGePoly::kHasVertexData;
            poly.m_count = 8;
            poly.m_points = r.points.data();
            poly.m_vertices = r.vertices.data();
            dc->SetPattern(2, r.hatch);
            dc->DrawPattern(poly, 0, 0);
        }
        dc->ReleaseDC();
        front->Finish();
    }
    // The rectangle band of a zoom window from (x0, y0) to (x1, y1), world.
    void Band(double x0, double y0, double x1, double y1)
    {
        if (!dc->GetDC(kBand))
            std::abort();
        dc->StartRubberband(0);
        const KtGePoint3d c[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
        for (int i = 0; i < 4; ++i)
            dc->DrawLine(c[i], c[(i + 1) % 4], kBand);
        dc->EndRubberband();
        dc->ReleaseDC();
    }
};

// ---- The peer: the plan drawn directly, the regions hatched by Cairo ------------------------------

struct PaintPeer {
    Peer plan;
    cairo_surface_t* frontSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* front = cairo_create(frontSurface);

    ~PaintPeer()
    {
        cairo_destroy(front);
        cairo_surface_destroy(frontSurface);
    }
    static int Dx(double x) { return static_cast<int>(x * 10); }
    static int Dy(double y) { return static_cast<int>(kHeight - y * 10); }

    // The parameter range along p + t (c, s) inside the box, or none.
    static bool Inside(double px, double py, double c, double s, double x0, double y0, double x1, double y1,
        double& t0, double& t1)
    {
        t0 = -1e300;
        t1 = 1e300;
        for (int axis = 0; axis < 2; ++axis) {
            const double p = axis ? py : px, d = axis ? s : c, lo = axis ? y0 : x0, hi = axis ? y1 : x1;
            if (std::fabs(d) < 1e-12) {
                if (p < lo || p > hi)
                    return false;
                continue;
            }
            double a = (lo - p) / d, b = (hi - p) / d;
            if (a > b)
                std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
        }
        return t0 < t1;
    }

    // The lines of one family over a region: through `through` at angle a,
    // `spacing` apart, each the square's part less the island's; with a
    // dash and a gap (world), the repeats start at k * shift on line k.
    void Family(const Region& r, double a, const KtGePoint2d& through, double spacing, double dash = 0,
        double gap = 0, double shift = 0)
    {
        const double c = std::cos(a), s = std::sin(a);
        double lo = 1e300, hi = -1e300;
        for (const auto& p : {KtGePoint2d(r.x, r.y), KtGePoint2d(r.x + r.side, r.y),
                 KtGePoint2d(r.x + r.side, r.y + r.side), KtGePoint2d(r.x, r.y + r.side)}) {
            const double v = -s * (p.x - through.x) + c * (p.y - through.y);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        const double a0 = r.points[4].x, b0 = r.points[6].x, a1 = r.points[4].y, b1 = r.points[6].y;
        for (double k = std::ceil(lo / spacing); k * spacing <= hi; ++k) {
            const double v = k * spacing;
            const double px = through.x - s * v, py = through.y + c * v;
            double t0, t1, i0, i1;
            if (!Inside(px, py, c, s, r.x, r.y, r.x + r.side, r.y + r.side, t0, t1))
                continue;
            std::vector<std::pair<double, double>> spans;
            if (Inside(px, py, c, s, a0, a1, b0, b1, i0, i1))
                spans = {{t0, i0}, {i1, t1}};
            else
                spans = {{t0, t1}};
            for (const auto& [x1, x2] : spans) {
                auto draw = [&](double u, double w) {
                    plan.Segment(Dx(px + c * u), Dy(py + s * u), Dx(px + c * w), Dy(py + s * w));
                };
                if (dash == 0) {
                    draw(x1, x2);
                    continue;
                }
                const double loop = dash + gap, phase = k * shift;
                for (double d = phase + std::floor((x1 - phase) / loop) * loop; d < x2; d += loop) {
                    const double u = std::max(d, x1), w = std::min(d + dash, x2);
                    if (u < w)
                        draw(u, w);
                }
            }
        }
    }

    void Hatch(const Region& r)
    {
        if (r.hatch == kCrossHatch) {
            Family(r, 0, KtGePoint2d(0, 0), 1);
        } else if (r.hatch == kDashedPattern) {
            Family(r, kDashAngle, KtGePoint2d(0, 0), kStep, kDash, kGap, kShift);
        } else {
            int first = 0, end = 0;
            BuiltinHatchFamilies(r.hatch, first, end);
            const KtGePoint2d origin(std::min(1.0, kSpacing) / 2, std::min(1.0, kSpacing) / 2);
            for (int i = first; i < end; ++i) {
                const KtBuiltinHatchFamily& f = kBuiltinHatchFamilies[size_t(i)];
                const double a = double(f.angle);
                Family(r, a,
                    KtGePoint2d(origin.x - std::sin(a) * kSpacing * f.offset,
                        origin.y + std::cos(a) * kSpacing * f.offset),
                    kSpacing * f.spacing);
            }
        }
    }

    void Paint()
    {
        plan.Draw();
        plan.Pixels(0xFFFF00);
        for (const Region& r : TheRegions())
            Hatch(r);
        cairo_surface_mark_dirty(plan.surface);
        cairo_surface_flush(plan.surface);
        cairo_set_source_surface(front, plan.surface, 0, 0);
        cairo_paint(front);
        cairo_surface_flush(frontSurface);
    }
    // The areas of the old and the new rectangle put back from the buffer.
    void Band(const CRect& old, const CRect& now)
    {
        cairo_set_source_surface(front, plan.surface, 0, 0);
        for (const CRect& r : {old, now}) {
            cairo_rectangle(front, r.left, r.top, r.right - r.left, r.bottom - r.top);
            cairo_fill(front);
        }
        cairo_surface_flush(frontSurface);
    }
};

Ours& TheOurs()
{
    static Ours o;
    return o;
}

PaintPeer& ThePeer()
{
    static PaintPeer p;
    return p;
}

bool VariantsAgree()
{
    Ours& o = TheOurs();
    PaintPeer& p = ThePeer();
    o.Paint();
    p.Paint();
    const unsigned char* a = o.front->Data();
    const unsigned char* b = cairo_image_surface_get_data(p.frontSurface);
    const int sa = o.front->Stride(), sb = cairo_image_surface_get_stride(p.frontSurface);
    const PixelCounts n = ComparePixels(a, sa, b, sb, 0x00FFFF);
    const long equal = n.equal, inked = n.inked, hatched = n.marked;
    const double all = double(kWidth) * kHeight;
    std::printf("images: %.3f %% of pixels equal, %.1f %% inked, %.1f %% hatch lines\n", equal * 100 / all,
        inked * 100 / all, hatched * 100 / all);
    if (std::getenv("VERDIGO_BENCH_IMAGES")) {
        o.front->WritePng("paint-ours.png");
        cairo_surface_write_to_png(p.frontSurface, "paint-peer.png");
    }
    return equal >= 0.99 * all && hatched > kWidth * kHeight / 100;
}

// A band moving across the pane a step a frame: the old figure wiped and
// the new one drawn, against blitting the two rectangles' areas.
constexpr int kFrames = 200;
CRect DeviceBox(double x0, double y0, double x1, double y1)
{
    return CRect(int(x0 * 10) - 1, int(kHeight - y1 * 10) - 1, int(x1 * 10) + 2, int(kHeight - y0 * 10) + 2);
}

void Ratios()
{
    const double peer = bench::medianMs([] { ThePeer().Paint(); }, 3);
    const double ours = bench::medianMs([] { TheOurs().Paint(); }, 3);
    bench::reportRatio("pane repaint, plan + 5,000 hatched regions", ours, "Cairo, the same, one blit", peer, 1.5);

    Ours& o = TheOurs();
    o.Paint();
    auto at = [](int i) { return 40 + i * 0.2; };
    const double bandOurs = bench::medianMs([&] {
        o.Band(at(0), 20, at(0) + 80, 80);
        for (int i = 1; i <= kFrames; ++i) {
            o.Band(at(i - 1), 20, at(i - 1) + 80, 80);
            o.Band(at(i), 20, at(i) + 80, 80);
        }
        o.Band(at(kFrames), 20, at(kFrames) + 80, 80);
    }, 3) / kFrames;
    if (o.dc->FigureCount() != 0)
        std::fprintf(stderr, "the band left %d figures\n", o.dc->FigureCount());
    PaintPeer& p = ThePeer();
    const double bandPeer = bench::medianMs([&] {
        for (int i = 1; i <= kFrames; ++i)
            p.Band(DeviceBox(at(i - 1), 20, at(i - 1) + 80, 80), DeviceBox(at(i), 20, at(i) + 80, 80));
    }, 3) / kFrames;
    bench::reportRatio("rubber-band frame, 800 x 600 rectangle", bandOurs, "Cairo blit of the two areas", bandPeer, 2.0);
}

void BM_Ours(benchmark::State& state)
{
    for (auto _ : state)
        TheOurs().Paint();
}

void BM_Peer(benchmark::State& state)
{
    for (auto _ : state)
        ThePeer().Paint();
}

BENCHMARK(BM_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv, {{VariantsAgree, "the variants disagree"}}, Ratios);
}
