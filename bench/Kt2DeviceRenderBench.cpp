// The render plan's 100,000 entities as a drawing on 20 layers (one hidden,
// one background), rendered whole by KtDwg::RenderDrawing into a picture of
// 4000 x 3000 pixels, against the same device primitives drawn directly
// (thin lines as pixel runs set into the image, fills and glyphs with Cairo)
// under the same layer rules: nothing of the hidden layer, the background
// layer's entities in the BackLayerColor override. The pictures are first
// checked to agree, then both are timed.
//
// The plan's lines, circles and arcs are the drawing's own line, circle and
// arc entities; its wide polylines and texts are entities of the plan that
// draw their primitive as the plan does (the drawing's text entity lays its
// text out by its style, the plan by its own glyph advances).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <string>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2RenderPlan.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/render/KtDC.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblLayer.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

using namespace kt2plan;

constexpr int kSheetWidth = 4000, kSheetHeight = 3000;
// The callers' request: the renderer erases the picture first.
constexpr unsigned kRenderErase = 0x2;
// The plan's layers 3 and 7 are the hidden and the background one.
constexpr int kHiddenLayer = 3, kBackLayer = 7;
// The colour row the override takes by default, and its colour here.
constexpr int kBackLayerColorRow = 15;
constexpr COLORREF kBackColour = 0x00A0A0A0;

Scene& TheSheet()
{
    static Scene s(kSheetWidth, kSheetHeight);
    return s;
}

// A wide polyline of the plan, drawn as the plan draws it.
class PlanWide : public KtDbEntity {
public:
    PlanWide(const Wide& wide, int pen) : m_wide(wide), m_pen(pen) {}
    KtStatus Render(KtDC* dc, unsigned) override
    {
        dc->SetPen(m_pen, 0, 0);
        KtGePoly p;
        p.m_flags = KtGePoly::kHasVertexData;
        p.m_count = 3;
        p.m_points = const_cast<KtGePoint3d*>(m_wide.pts.data());
        p.m_vertices = const_cast<KtGeVertex*>(m_wide.v.data());
        dc->DrawPoly(p, 0x20, 0, 0);
        return KT_STATUS_OK;
    }
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<PlanWide>(*this); }

private:
    const Wide& m_wide;
    int m_pen;
};

// A short text of the plan: 0.8 units high, its glyphs 0.5 units apart.
class PlanText : public KtDbEntity {
public:
    PlanText(const Text& text, int pen) : m_text(text), m_pen(pen)
    {
        m_font.SetHeight(0.8).SetWidthFactor(1.0);
        m_advances.Add(0.5f);
        m_advances.Add(0.5f);
    }
    KtStatus Render(KtDC* dc, unsigned) override
    {
        dc->SetPen(m_pen, 0, 0);
        dc->SetFont(m_font);
        dc->DrawTextA(m_text.s, m_text.at, &m_advances, 0, -1, -1);
        return KT_STATUS_OK;
    }
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<PlanText>(*this); }

private:
    const Text& m_text;
    int m_pen;
    KtGeFont m_font;
    HvFloatArray m_advances;
};

// The application a drawing lives in: settings in a private temporary
// folder, test number settings and command flags, the drawing host and the
// tables; and the new drawing.
struct Session {
    std::filesystem::path folder{
        std::filesystem::temp_directory_path() / ("verdigo-device-bench-" + std::to_string(::getpid()))};
    KtTestApp app{(folder / "settings").string()};
    KtTestNumberSettings numbers;
    KtNumberSettingSource* numbersBefore = KtSetNumberSettingSource(&numbers);
    KtTestAppFlags flags;
    KtAppCommands* flagsBefore = KtSetAppCommands(&flags);
    KtDwgHost host;
    KtDwgHost* hostBefore = KtDwgSetHost(&host);
    std::unique_ptr<KtTables> tables;
    std::unique_ptr<KtDwg> drawing;
    Session()
    {
        std::filesystem::create_directories(folder);
        KtSetAppContext(&app);
        tables = KtTablesInitTables();
        drawing = std::make_unique<KtDwg>();
        if (!drawing->Create())
            std::abort();
    }
    ~Session()
    {
        drawing.reset();
        tables.reset();
        KtDwgSetHost(hostBefore);
        KtSetAppCommands(flagsBefore);
        KtSetNumberSettingSource(numbersBefore);
        KtSetAppContext(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

// The plan as a drawing, the picture it is rendered into, and the context.
struct Ours {
    KtFakeDCApp app;
    KtPlanFixture plan{kSheetWidth, kSheetHeight, KtGeBox2d(0, 0, kSheetWidth / 10.0, kSheetHeight / 10.0)};
    Pens pens{plan.drawing};
    int layers[kLayers] = {};
    bool filled = false;
    Session session;

    Ours()
    {
        Fill(*session.drawing);
        plan.drawing.colours[kBackLayerColorRow] = kBackColour;
        if (!plan.Attach())
            std::abort();
    }
    void Fill(KtDwg& dwg)
    {
        auto* table = static_cast<KtTbl_LAYER*>(dwg.GetLayerPtr());
        if (!table)
            return;
        for (int i = 0; i < kLayers; ++i) {
            const uint32_t state = i == kHiddenLayer ? KtLayer::kMasked
                                   : i == kBackLayer ? KtLayer::kBackground
                                                     : KtLayer::kEditable;
            const std::string name = "Plan " + std::to_string(i);
            layers[i] = table->AddLAY(name.c_str(), "", KtLayer::eLayerState(state), 1, 0, 0, 0);
        }
        const Scene& sc = TheSheet();
        KtDbList* list = dwg.GetListMain();
        auto add = [&](KtDbEntity* entity, int layer, int pen) {
            entity->SetLayer(layers[layer]);
            entity->SetPen(pen, false);
            list->Add(entity);
        };
        for (const Line& l : sc.lines)
            add(new KtDbLine(l.a, l.b), l.layer, pens.solid);
        for (const Line& l : sc.dashed)
            add(new KtDbLine(l.a, l.b), l.layer, pens.dash);
        for (const Circle& c : sc.circles) {
            KtDbEntity* curve = c.sweep >= 2 * kPi ? static_cast<KtDbEntity*>(new KtDbCircle(c.c, c.r))
                                                   : new KtDbArc(c.c, c.r, KtGeAngle(0.0), KtGeAngle(c.sweep));
            add(curve, c.layer, pens.round);
        }
        for (const Wide& w : sc.wides)
            add(new PlanWide(w, pens.wide), w.layer, pens.wide);
        for (const Text& t : sc.texts)
            add(new PlanText(t, pens.text), t.layer, pens.text);
        filled = true;
    }
    int Draw()
    {
        const int answer = session.drawing->RenderDrawing(plan.dc.get(), kRenderErase);
        plan.image->Finish();
        return answer;
    }
};

Ours& TheOurs()
{
    static Ours o;
    return o;
}

Peer& ThePeer()
{
    static Peer p(TheSheet(), kSheetWidth, kSheetHeight);
    p.hiddenLayer = kHiddenLayer;
    p.backLayer = kBackLayer;
    p.backColour = kBackColour;
    return p;
}

bool VariantsAgree()
{
    Ours& o = TheOurs();
    Peer& p = ThePeer();
    if (!o.filled) {
        std::printf("the drawing has no layer table\n");
        return false;
    }
    const int answer = o.Draw();
    p.Draw();
    const unsigned char* a = o.plan.image->Data();
    const unsigned char* b = cairo_image_surface_get_data(p.surface);
    const int sa = o.plan.image->Stride(), sb = cairo_image_surface_get_stride(p.surface);
    const uint32_t grey = (PfRefRed(kBackColour) << 16) | (PfRefGreen(kBackColour) << 8) | PfRefBlue(kBackColour);
    const PixelCounts n = ComparePixels(a, sa, b, sb, grey, kSheetWidth, kSheetHeight);
    const double total = double(kSheetWidth) * kSheetHeight;
    std::printf("images: %.3f %% of pixels equal, %.1f %% inked, %.2f %% in the background layer's colour; answer %d\n",
        n.equal * 100 / total, n.inked * 100 / total, n.marked * 100 / total, answer);
    if (std::getenv("VERDIGO_BENCH_IMAGES")) {
        o.plan.image->WritePng("device-render-ours.png");
        cairo_surface_write_to_png(p.surface, "device-render-peer.png");
    }
    // The hidden layer holds a twentieth of the plan: the peer drawing it
    // too must disagree far more, or it was not left out.
    p.hiddenLayer = -1;
    p.Draw();
    const PixelCounts shown = ComparePixels(a, sa, b, sb, grey, kSheetWidth, kSheetHeight);
    p.hiddenLayer = kHiddenLayer;
    std::printf("with the hidden layer drawn by the peer: %.3f %% of pixels equal\n", shown.equal * 100 / total);
    const double missed = total - double(n.equal), missedShown = total - double(shown.equal);
    // The background layer holds a twentieth too: its colour must show, or
    // the override was not taken.
    return answer == 1 && n.equal >= 0.99 * total && n.inked > total / 50 && n.marked > total / 1000
        && missedShown > 5 * missed;
}

void Ratios()
{
    const double peer = bench::medianMs([] { ThePeer().Draw(); }, 3);
    const double ours = bench::medianMs([] { TheOurs().Draw(); }, 3);
    bench::reportRatio("100k-entity drawing, 4000 x 3000, RenderDrawing", ours, "the same primitives, Cairo", peer, 1.5);
}

void BM_RenderDrawing(benchmark::State& state)
{
    for (auto _ : state)
        TheOurs().Draw();
}

void BM_Peer(benchmark::State& state)
{
    for (auto _ : state)
        ThePeer().Draw();
}

BENCHMARK(BM_RenderDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv, {{VariantsAgree, "the variants disagree"}}, [] { Ratios(); });
}
