// A plan of 100,000 entities (solid and dashed lines, circles and arcs, wide
// polylines with bulges, short texts) drawn at 1920 × 1080 through the
// drawing context and the 2D device renderer, against the same primitives
// (the same device points, dash pieces and glyph positions) drawn directly:
// thin lines as pixel runs set into the image, fills and glyphs with Cairo.
// The two images are first checked to agree.
//
// Then a plan of 10,000 inserts of a 50-entity symbol (40 lines and an
// insert of a 10-line symbol: one level nested), drawn through the inserts,
// against the same 500,000 lines as plain line entities placed where the
// inserts put them, and against the bare segments through the context;
// the images are first checked to agree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <hb.h>
#include <pango/pangocairo.h>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2RenderPlan.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/render/KtDC.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "core/util/CAD_Str.h"
#include "geometry/records/KtGeInsert.h"
#include "tests/support/entities/KtFakeDrawing.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

using namespace kt2plan;

// ---- Ours: through the drawing context ----------------------------------------------

struct Ours {
    KtFakeDCApp app;
    KtPlanFixture plan{kWidth, kHeight, KtGeBox2d(0, 0, 192, 108)};
    // Members are built in the order declared, so plan must stay above pens, which is constructed
    // over plan.drawing. Attach() runs last, in the constructor's body, when both exist.
    Pens pens{plan.drawing};
    Ours() { plan.Attach(); }
    void Draw()
    {
        // Each run repaints the whole image white first, so a repeated draw starts from the same
        // pixels as the first one. The fill and Finish() are part of the time measured.
        plan.image->FillRect(PfRect{0, 0, kWidth, kHeight}, 0xFFFFFF);
        DrawPlan(*plan.dc, pens);
        plan.image->Finish();
    }
};

Ours& TheOurs()
{
    // Built on the first call and kept. VariantsAgree makes that call, so once it has run, the
    // timed draws find the plan ready and measure drawing alone.
    static Ours o;
    return o;
}

Peer& ThePeer()
{
    static Peer p;
    return p;
}

bool VariantsAgree()
{
    Ours& o = TheOurs();
    Peer& p = ThePeer();
    o.Draw();
    p.Draw();
    const unsigned char* a = o.plan.image->Data();
    const unsigned char* b = cairo_image_surface_get_data(p.surface);
    // The two images may pad their rows differently, so each is walked by its own stride.
    const int sa = o.plan.image->Stride(), sb = cairo_image_surface_get_stride(p.surface);
    const PixelCounts n = ComparePixels(a, sa, b, sb);
    const long equal = n.equal, inked = n.inked;
    const double share = double(equal) / (double(kWidth) * kHeight);
    std::printf("images: %.3f %% of pixels equal, %.1f %% inked\n", share * 100, inked * 100.0 / (double(kWidth) * kHeight));
    // The images are written before the verdict below, so they can also be looked at when the
    // check fails. They go to the working directory.
    if (std::getenv("VERDIGO_BENCH_IMAGES")) {
        o.plan.image->WritePng("render-ours.png");
        cairo_surface_write_to_png(p.surface, "render-peer.png");
    }
    // Two blank images would be equal in every pixel, so agreement alone proves nothing: more than
    // a fiftieth of the image must be inked as well. At 1920 x 1080 that is over 41,472 of
    // 2,073,600 pixels, while at most 20,736 may differ.
    return share >= 0.99 && inked > kWidth * kHeight / 50;
}

void Ratios()
{
    const double peer = bench::medianMs([] { ThePeer().Draw(); }, 3);
    const double ours = bench::medianMs([] { TheOurs().Draw(); }, 3);
    bench::reportRatio("100k-entity plan, 1920 x 1080, KtDC + CAD2D", ours, "the same primitives, Cairo", peer, 1.5);
}

void BM_Ours(benchmark::State& state)
{
    for (auto _ : state)
        TheOurs().Draw();
}

void BM_Peer(benchmark::State& state)
{
    for (auto _ : state)
        ThePeer().Draw();
}

BENCHMARK(BM_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer)->Unit(benchmark::kMillisecond);

// ---- A plan of symbol inserts -------------------------------------------------------------------

constexpr int kInserts = 10000, kPlantLines = 40, kLeafLines = 10;

// A drawing whose symbol table holds the bench's two definitions.
class PlantDrawing : public KtFakeDrawing {
public:
    // The body runs before any member is destroyed, so the main list and then the symbols' own
    // lists are emptied while every definition still exists. This matters because inserts name
    // definitions, and one definition holds an insert of the other.
    ~PlantDrawing() override
    {
        main.Clear();
        for (auto& s : symbols) {
            s->GetEntList(kSymList2D)->Clear();
            s->GetEntList(kSymList3D)->Clear();
        }
    }
    // A linear search in which the first match wins; an unknown name gives nullptr. The definition
    // returned still belongs to symbols.
    KtDbEntity* FindSymbolDefinition(const std::string& name) override
    {
        for (auto& s : symbols)
            if (CAD_StrCompare(s->Name().c_str(), kStrCmpEq, name.c_str()))
                return s.get();
        return nullptr;
    }
    // Takes ownership of the pointer, so the caller must not delete it. The cast is unchecked: the
    // entity has to be a KtDbSymbol. Rows count from 0 in the order of adding.
    int AddSymbolRow(KtDbEntity* symbol) override
    {
        symbols.emplace_back(static_cast<KtDbSymbol*>(symbol));
        return int(symbols.size()) - 1;
    }
    // Held by pointer so that a definition keeps its address when the vector grows; the Plants
    // constructor keeps using the first one after adding the second.
    std::vector<std::unique_ptr<KtDbSymbol>> symbols;
};

struct Plants {
    KtFakeDCApp app;
    KtPlanFixture plan{kWidth, kHeight, KtGeBox2d(0, 0, 192, 108)};
    PlantDrawing dwg;
    // Belongs to no drawing, which keeps these lines out of dwg.main and so out of what
    // ThroughInserts draws.
    KtDbList flat{nullptr, KtDbList::kKindScratch};
    std::vector<Line> segments;

    static KtDbSymbol* Define(PlantDrawing& d, const char* name)
    {
        auto* s = new KtDbSymbol;
        s->SetName(name);
        s->AddToDwg(&d, nullptr, 0);
        return s;
    }
    static KtDbInsert* Insert(KtDbDrawing* d, const char* name, double x, double y, double scale, double angle)
    {
        auto* i = new KtDbInsert;
        if (d)
            i->AddToDwg(d, nullptr, KtDbEntity::kAddNoUndo);
        KtGeInsert r;
        r.SetPosition(x, y, 0);
        r.SetScaleFactors(scale, scale, 1);
        r.SetRotation(KtGeAngle(angle));
        r.m_name = name;
        i->SetOBJ(r);
        return i;
    }
    Plants()
    {
        plan.drawing.AddPen(1, 1);
        plan.Attach();
        // Spokes from the origin, 36 degrees apart and 0.3 long: i = 1 ends at about (0.243,
        // 0.176).
        KtDbSymbol* leaf = Define(dwg, "Leaf");
        KtDbSymbol* plant = Define(dwg, "Plant");
        for (int i = 0; i < kLeafLines; ++i) {
            const double a = 2 * kPi * i / kLeafLines;
            leaf->GetEntList(kSymList2D)->Add(
                new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(0.3 * std::cos(a), 0.3 * std::sin(a), 0)), true);
        }
        // Spokes 9 degrees apart, 0.4 long for even i and 0.8 for odd.
        for (int i = 0; i < kPlantLines; ++i) {
            const double a = 2 * kPi * i / kPlantLines, r = 0.4 + 0.4 * (i % 2);
            plant->GetEntList(kSymList2D)->Add(
                new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(r * std::cos(a), r * std::sin(a), 0)), true);
        }
        // Only a position and a name are given, so scale and rotation stay at the record's
        // defaults. The pointer is kept because its transform is needed again for every plant
        // placed.
        auto* inner = new KtDbInsert;
        plant->GetEntList(kSymList2D)->Add(inner, true);
        KtGeInsert r;
        r.SetPosition(0.5, 0.5, 0);
        r.m_name = "Leaf";
        inner->SetOBJ(r);
        // A grid of 100 by 100 plants over the sheet, turned and scaled.
        for (int i = 0; i < kInserts; ++i) {
            // For i = 250 the column is 50 and the row 2, giving x = 96 and y = 3.12, with scale
            // 0.9 and angle 0.5. The last plant stands at (189.1, 105.94), still on the 192 x 108
            // sheet.
            const double x = 1 + (i % 100) * 1.9, y = 1 + (i / 100) * 1.06;
            KtDbInsert* placed = Insert(&dwg, "Plant", x, y, 0.8 + 0.1 * (i % 3), 0.1 * (i % 7));
            const KtGeMatrix3d m = placed->blockTransform();
            // The inner transform applies first, then the plant's. The leaf's offset of (0.5, 0.5)
            // is thereby turned and scaled with its plant; the other order would misplace it.
            const KtGeMatrix3d nested = m * inner->blockTransform();
            for (const auto& [list, at] : {std::pair{plant->GetEntList(kSymList2D), &m},
                                           std::pair{leaf->GetEntList(kSymList2D), &nested}})
                for (KtDbEntity* e : list->Entities()) {
                    // Skips the insert inside the plant's list, whose lines come from the second
                    // pair instead. Each plant thus yields 40 + 10 lines.
                    if (e->GetTYPE() != KtDbLine::kType)
                        continue;
                    auto* l = static_cast<KtDbLine*>(e);
                    KtGePoint3d a = l->startPoint(), b = l->endPoint();
                    a.transformBy(*at);
                    b.transformBy(*at);
                    // The same end points go to both lists, so AsLines and AsSegments draw
                    // identical coordinates.
                    segments.push_back({a, b});
                    flat.Add(new KtDbLine(a, b), true);
                }
        }
    }
    // All three ways of drawing share this one image, and each wipes out the one before.
    void Begin() { plan.image->FillRect(PfRect{0, 0, kWidth, kHeight}, 0xFFFFFF); }
    void ThroughInserts()
    {
        Begin();
        for (KtDbEntity* e : dwg.main.Entities())
            e->Render(plan.dc.get(), 0);
        plan.image->Finish();
    }
    void AsLines()
    {
        Begin();
        for (KtDbEntity* e : flat.Entities())
            e->Render(plan.dc.get(), 0);
        plan.image->Finish();
    }
    void AsSegments()
    {
        Begin();
        KtDC& dc = *plan.dc;
        // The pen is set once for all the segments, with no entity to consult per line, which
        // leaves little but the context's own line drawing to measure.
        dc.SetPen(0, 0, 0);
        for (const Line& l : segments)
            dc.DrawLine(l.a, l.b, 0);
        plan.image->Finish();
    }
    // Returns a packed copy without row padding: pixel (3, 2) lands at 2 * 1920 + 3 = 3843. The
    // top byte is masked off, so that white compares equal to 0xFFFFFF whatever that byte holds.
    std::vector<uint32_t> Pixels() const
    {
        std::vector<uint32_t> out(std::size_t(kWidth) * kHeight);
        const unsigned char* a = plan.image->Data();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint32_t u;
                std::memcpy(&u, a + y * plan.image->Stride() + x * 4, 4);
                out[std::size_t(y) * kWidth + std::size_t(x)] = u & 0xFFFFFF;
            }
        return out;
    }
};

Plants& ThePlants()
{
    static Plants p;
    return p;
}

bool PlantsAgree()
{
    Plants& p = ThePlants();
    // Checked before anything is drawn: 10,000 x 50 = 500,000. A line lost or doubled while
    // flattening might change too few pixels for the comparison below to notice.
    if (p.segments.size() != std::size_t(kInserts) * (kPlantLines + kLeafLines)) {
        std::printf("plants: %zu segments, not %d\n", p.segments.size(), kInserts * (kPlantLines + kLeafLines));
        return false;
    }
    p.ThroughInserts();
    // The copy has to be taken before the next draw reuses the image.
    const std::vector<uint32_t> inserts = p.Pixels();
    p.AsLines();
    const std::vector<uint32_t> lines = p.Pixels();
    p.AsSegments();
    const std::vector<uint32_t> segments = p.Pixels();
    long same = 0, sameSegments = 0, inked = 0;
    for (std::size_t i = 0; i < inserts.size(); ++i) {
        same += inserts[i] == lines[i];
        sameSegments += inserts[i] == segments[i];
        inked += inserts[i] != 0xFFFFFF;
    }
    const double n = double(inserts.size());
    std::printf("plants: %.3f %% of pixels as the lines, %.3f %% as the segments, %.1f %% inked\n", same * 100 / n,
                sameSegments * 100 / n, inked * 100 / n);
    // Both comparisons are with the image drawn through the inserts, and ink is counted on that
    // image alone. With 99 % agreement required, the other two cannot be blank if it passes.
    return same >= 0.99 * n && sameSegments >= 0.99 * n && inked > long(n / 50);
}

void PlantRatios()
{
    // Fetched outside the timed lambdas, so building the 500,000 lines can never fall into a
    // measurement.
    Plants& p = ThePlants();
    const double lines = bench::medianMs([&] { p.AsLines(); }, 3);
    const double segments = bench::medianMs([&] { p.AsSegments(); }, 3);
    const double inserts = bench::medianMs([&] { p.ThroughInserts(); }, 3);
    // One measurement of the inserts serves both ratios, so a disturbed run shifts the two
    // together.
    bench::reportRatio("10k inserts of a 50-entity symbol", inserts, "the 500k lines as entities", lines, 1.5);
    bench::reportRatio("10k inserts of a 50-entity symbol", inserts, "the 500k segments, KtDC", segments, 1.5);
}

void BM_Inserts(benchmark::State& state)
{
    for (auto _ : state)
        ThePlants().ThroughInserts();
}

void BM_InsertLines(benchmark::State& state)
{
    for (auto _ : state)
        ThePlants().AsLines();
}

BENCHMARK(BM_Inserts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv,
        {{VariantsAgree, "the variants disagree"}, {PlantsAgree, "the inserts and their lines disagree"}}, [] {
            Ratios();
            PlantRatios();
        });
}
