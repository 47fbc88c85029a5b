// The 20,000-entity garden plan drawn through a fitted viewport into a
// 1920 x 1080 surface, against the same plan drawn straight by the drawing
// context under the same matrix, clip and culling box. The pictures inside
// the viewport's frame are first checked to agree within one level a
// channel, then both are timed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2BenchWindow.h"
#include "bench/Kt2GardenPlan.h"
#include "bench/Kt2PlanSession.h"
#include "core/document/KtDwgRenderTables.h"
#include "core/draw/KtDbViewport.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtDbList.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/tables/KtTblScene.h"
#include "core/tables/KtTblDrawing.h"
#include "platform/PfDrawTarget.h"

namespace {

constexpr int kEntities = 20000;
constexpr int kWidth = 1920, kHeight = 1080;
// The sheet shown: ten pixels a unit.
const KtGeBox2d kSheet(0, 0, 192, 108);
// The viewport's frame on the sheet and the scene it shows: the plan's
// 125 x 16 cells of 8 units.
const KtGeBox2d kFrame(1, 1, 191, 107);
const KtGeBox2d kScene(0, 0, 1000, 128);
// The frame's edges and a pixel either side are the viewport's own outline.
constexpr int kEdge = 3;

void BuildPlan(KtDwg& dwg) { BuildGardenPlan(dwg, kEntities, AddGardenPlanLayers(dwg, 20), &GardenPlanRectPoly); }

struct Fixture : bench::Kt2PlanSession {
    Fixture()
        : Kt2PlanSession("kt2-viewport-bench", kWidth, kHeight, &BuildPlan), tables(*drawing),
          image(PfDrawTarget::Image(kWidth, kHeight)), pane(&tables, 0x12, nullptr, nullptr, &window)
    {
        pane.SetRenderType(8);
        KtGeBox2d box = kSheet;
        pane.Set2d(&box, KtView::kCmdNone, false);
        host.view = &pane;
        dc.SetView(&pane);
        if (dc.Attach(image.get(), 0, 0) != 1)
            std::abort();
        KtTblDrawing::SetActive(drawing.get());
        auto* scenes = dynamic_cast<KtTbl_SCENE*>(drawing->GetScenePtr());
        if (!scenes)
            std::abort();
        const int row = scenes->AddScene("Garden", std::make_unique<KtScene>(0, &kScene, nullptr));
        viewport = new KtDbViewport(*drawing, kFrame, row);
        if (!viewport->GetDwg())
            std::abort();
    }
    ~Fixture()
    {
        KtTblDrawing::SetActive(nullptr);
        dc.Detach(0);
    }
    void Clear() { image->FillRect(PfRect{0, 0, kWidth, kHeight}, 0xFFFFFF); }
    void Ours()
    {
        Clear();
        viewport->Render(&dc, 0);
    }
    // The same model pass written out: clip, culling box, the fitted
    // matrix, every entity with the viewport's model flags.
    void Peer()
    {
        Clear();
        // The context as the viewport leaves it for its model: its pen, no
        // fill pattern.
        kt_curves::SetCurvePen(*viewport, &dc, 0);
        dc.SetPattern(0, 0);
        if (viewport->Layer() != dc.GetLayer())
            dc.SetLayer(viewport->Layer());
        dc.Reset();
        const double s = viewport->FitScale(kScene);
        CPoint a, b;
        dc.MapXYZ_WCtoDC(KtGePoint2d(kFrame.Min().x, kFrame.Max().y), a);
        dc.MapXYZ_WCtoDC(KtGePoint2d(kFrame.Max().x, kFrame.Min().y), b);
        const PfRect clip = image->ClipBox();
        image->SetClipRect(PfRect{a.x, a.y, b.x - a.x, b.y - a.y});
        const KtGeBox2d cull = pane.GetClipBox2WC();
        pane.SetClipBox2WC(kFrame);
        const KtGePoint3d c(96, 54, 0);
        KtGeMatrix3d m = KtGeMatrix3d::scaling(s, c);
        KtGeMatrix3d move;
        move.setToTranslation(AcGeVector3d(96 - 500, 54 - 64, 0));
        m.postMultBy(move);
        dc.push(m);
        for (KtDbEntity* e : KtDbList::Range(*drawing->GetListMain()))
            if (e != viewport)
                e->Render(&dc, KtDbViewport::kRenderInViewport);
        dc.pop();
        pane.SetClipBox2WC(cull);
        image->SetClipRect(clip);
    }

    KtDwgRenderTables tables;
    std::unique_ptr<PfDrawTarget> image;
    bench::Kt2BenchWindow window{kWidth, kHeight};
    KtView pane;
    KtDC dc;
    KtDbViewport* viewport = nullptr;
};

Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

bool VariantsAgree()
{
    Fixture& f = TheFixture();
    f.Peer();
    f.image->Finish();
    std::vector<std::uint8_t> peer(f.image->Data(), f.image->Data() + std::size_t(f.image->Stride()) * kHeight);
    f.Ours();
    f.image->Finish();
    const std::uint8_t* ours = f.image->Data();
    const int stride = f.image->Stride();
    CPoint a, b;
    f.dc.MapXYZ_WCtoDC(KtGePoint2d(kFrame.Min().x, kFrame.Max().y), a);
    f.dc.MapXYZ_WCtoDC(KtGePoint2d(kFrame.Max().x, kFrame.Min().y), b);
    long compared = 0, off = 0, inked = 0;
    for (int y = a.y + kEdge; y < b.y - kEdge; ++y)
        for (int x = a.x + kEdge; x < b.x - kEdge; ++x) {
            const std::size_t at = std::size_t(y) * stride + std::size_t(x) * 4;
            bool same = true, ink = false;
            for (int k = 0; k < 3; ++k) {
                same = same && std::abs(int(ours[at + k]) - int(peer[at + k])) <= 1;
                ink = ink || ours[at + k] != 0xFF;
            }
            ++compared;
            off += same ? 0 : 1;
            if (!same && std::getenv("VERDIGO_BENCH_DIFFS"))
                std::printf("differs at %d, %d: %02x%02x%02x against %02x%02x%02x\n", x, y, ours[at + 2], ours[at + 1], ours[at], peer[at + 2], peer[at + 1], peer[at]);
            inked += ink ? 1 : 0;
        }
    std::printf("inside the frame: %ld pixels, %ld differ by more than one level, %.1f %% inked\n", compared, off,
                compared ? inked * 100.0 / compared : 0.0);
    std::fflush(stdout);
    // The plan must show (a blank pair agrees too) and agree everywhere.
    return compared > 0 && off == 0 && inked > compared / 50;
}

void Ratios()
{
    Fixture& f = TheFixture();
    double ours = 0, peer = 0;
    bench::alternateMs([&f] { f.Ours(); }, [&f] { f.Peer(); }, ours, peer);
    bench::reportRatio("20,000-entity plan through a fitted viewport, 1920 x 1080", ours,
                       "the same model drawn by the context", peer, 1.2);
}

void BM_Viewport(benchmark::State& state)
{
    for (auto _ : state)
        TheFixture().Ours();
}

void BM_Peer(benchmark::State& state)
{
    for (auto _ : state)
        TheFixture().Peer();
}

BENCHMARK(BM_Viewport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv, {{VariantsAgree, "the variants disagree"}}, [] { Ratios(); });
}
