// Dynamic pan and zoom over the 100,000-entity garden plan on an off-screen
// 1920 x 1080 view: 200 pan moves and 200 zoom moves fed as events to the
// command, each shown by one redraw of the plan. The final boxes are first
// checked against the drags worked out here; then each move (the mapping,
// the box, Set2d and the redraw) is timed against Set2d and the same redraw
// on the same boxes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2BenchWindow.h"
#include "bench/Kt2GardenPlan.h"
#include "bench/Kt2PlanSession.h"
#include "core/commands/KtCmdStack.h"
#include "core/document/KtDwgRenderTables.h"
#include "core/entities/KtEvent.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/views/KtCmd_ViewDynamicPanZoom.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfDrawTarget.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

constexpr int kEntities = 100000;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kMoves = 200;
// Pan moves of (5, 3) pixels, zoom moves of 2 pixels up: both past the
// drag threshold of 3 pixels.
constexpr int kPanX = 5, kPanY = 3, kZoomStep = 2;
const KtGeBox2d kStart(0, 0, 1000, 562.5);

void BuildPlan(KtDwg& dwg) { BuildGardenPlan(dwg, kEntities, AddGardenPlanLayers(dwg, 20), &GardenPlanRectPoly); }

struct Fixture : bench::Kt2PlanSession {
    Fixture()
        : Kt2PlanSession("kt2-panzoom-bench", kWidth, kHeight, &BuildPlan), tables(*drawing),
          image(PfDrawTarget::Image(kWidth, kHeight)), pane(&tables, 0x12, nullptr, nullptr, &window)
    {
        pane.SetRenderType(8);
        host.view = &pane;
        dc.SetView(&pane);
        if (dc.Attach(image.get(), 0, 0) != 1)
            std::abort();
        stack.Create(101, 0, new KtCmd, 1, 0, 0);
    }
    ~Fixture() { dc.Detach(0); }

    void Reset()
    {
        KtGeBox2d box = kStart;
        pane.Set2d(&box, KtView::kCmdNone, false);
    }
    void Redraw()
    {
        image->FillRect(PfRect{0, 0, kWidth, kHeight}, 0xFFFFFF);
        drawing->RenderDrawing(&dc, 0);
    }
    KtEvent Mouse(int x, int y)
    {
        KtEvent event(&pane, 0);
        event.SetMouse(x, y, 0);
        return event;
    }
    // One drag of the command in mode (698 or 699): the press at the pane's
    // centre, then each move fed and drawn; the box after each move kept.
    void Drag(int id, std::vector<KtGeBox2d>* boxes)
    {
        Reset();
        stack.Create(id, 0, new KtCmd_ViewDynamicPanZoom, 0, 0, 0);
        KtCmd* command = stack.GetActiveCommand();
        KtEvent down = Mouse(kWidth / 2, kHeight / 2);
        command->SendLBDown(&down);
        for (int k = 1; k <= kMoves; ++k) {
            KtEvent move = id == kCmdViewDynamicPanZoom ? Mouse(kWidth / 2 + k * kPanX, kHeight / 2 + k * kPanY)
                                                        : Mouse(kWidth / 2, kHeight / 2 - k * kZoomStep);
            command->SendLBDrag(&move);
            Redraw();
            if (boxes)
                boxes->push_back(pane.Box2d());
        }
        KtEvent up = Mouse(0, 0);
        command->SendLBUp(&up);
        command->End(0, 0);
    }
    // The peer: Set2d and the same redraw on the same boxes.
    void Replay(const std::vector<KtGeBox2d>& boxes)
    {
        Reset();
        for (KtGeBox2d box : boxes) {
            pane.Set2d(&box, 326, false);
            Redraw();
        }
    }

    KtDwgRenderTables tables;
    std::unique_ptr<PfDrawTarget> image;
    bench::Kt2BenchWindow window{kWidth, kHeight};
    KtView pane;
    KtDC dc;
    KtCmdStack stack;
    std::vector<KtGeBox2d> pan, zoom;
};

Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

bool Near(const KtGeBox2d& a, const KtGeBox2d& b)
{
    const double tol = 1e-6 * (b.Max().x - b.Min().x);
    return std::fabs(a.Min().x - b.Min().x) <= tol && std::fabs(a.Min().y - b.Min().y) <= tol &&
           std::fabs(a.Max().x - b.Max().x) <= tol && std::fabs(a.Max().y - b.Max().y) <= tol;
}

bool BoxesAgree()
{
    Fixture& f = TheFixture();
    f.Drag(kCmdViewDynamicPanZoom, &f.pan);
    f.Drag(kCmdViewDynamicPanZoom2, &f.zoom);
    // The pan keeps the grabbed point under the cursor: the window goes back
    // by the drag in world units (y up), at a pixel of 1000 / 1920 units.
    const double p = (kStart.Max().x - kStart.Min().x) / kWidth;
    const double dx = -kMoves * kPanX * p, dy = kMoves * kPanY * p;
    const KtGeBox2d panned(kStart.Min().x + dx, kStart.Min().y + dy, kStart.Max().x + dx, kStart.Max().y + dy);
    // The zoom: dragged up by dy of half the height H, z = dy / H + 1 about
    // the centre at the press.
    const double z = double(kMoves * kZoomStep) / (kHeight / 2) + 1;
    const KtGePoint2d c = kStart.Center();
    const double hw = (kStart.Max().x - kStart.Min().x) / 2 / z, hh = (kStart.Max().y - kStart.Min().y) / 2 / z;
    const KtGeBox2d zoomed(c.x - hw, c.y - hh, c.x + hw, c.y + hh);
    const bool pan = f.pan.size() == kMoves && Near(f.pan.back(), panned);
    const bool zoom = f.zoom.size() == kMoves && Near(f.zoom.back(), zoomed);
    std::printf("pan: final box (%g, %g)-(%g, %g), worked out (%g, %g)-(%g, %g) %s\n", f.pan.back().Min().x,
        f.pan.back().Min().y, f.pan.back().Max().x, f.pan.back().Max().y, panned.Min().x, panned.Min().y,
        panned.Max().x, panned.Max().y, pan ? "agree" : "DIFFER");
    std::printf("zoom: final box (%g, %g)-(%g, %g), worked out (%g, %g)-(%g, %g) %s\n", f.zoom.back().Min().x,
        f.zoom.back().Min().y, f.zoom.back().Max().x, f.zoom.back().Max().y, zoomed.Min().x, zoomed.Min().y,
        zoomed.Max().x, zoomed.Max().y, zoom ? "agree" : "DIFFER");
    return pan && zoom;
}

void Ratios()
{
    Fixture& f = TheFixture();
    double ours = 0, peer = 0;
    bench::alternateMs([&] { f.Drag(kCmdViewDynamicPanZoom, nullptr); }, [&] { f.Replay(f.pan); }, ours, peer);
    bench::reportRatio("200 pan moves, each drawn", ours, "Set2d and the same redraw", peer, 1.1);
    bench::alternateMs([&] { f.Drag(kCmdViewDynamicPanZoom2, nullptr); }, [&] { f.Replay(f.zoom); }, ours, peer);
    bench::reportRatio("200 zoom moves, each drawn", ours, "Set2d and the same redraw", peer, 1.1);
}

void BM_PanMoves(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        f.Drag(kCmdViewDynamicPanZoom, nullptr);
}

} // namespace

BENCHMARK(BM_PanMoves)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv, {{&BoxesAgree, "the final boxes differ from the drags worked out"}}, &Ratios);
}
