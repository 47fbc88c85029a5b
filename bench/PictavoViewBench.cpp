// The editing view's repaint of a 1920 x 1080 window over the benchmark
// page (a 4000 x 3000 photograph with 200 plants): a full repaint (the back
// buffer through the zoom, then one copy to the screen) at 100 % and 25 %
// against plain drawing-library paints of the same photograph and pictures
// at the same scale and one copy; then a draft-mode drag frame (the old and
// new areas of a 300 x 300 picture restored from the draft picture, the
// picture drawn with its handles, one copy) against copying those areas from
// a kept page picture and one paint of the picture. First the full repaints
// must agree with their peers (99 % of pixels within 8 levels); the full
// repaint may take 1.5 times its peer, the drag frame twice.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/BenchRatio.h"
#include "bench/PictavoBenchScene.h"
#include "photo/view/CDocView.h"
#include "photo/view/CViewWindow.h"
#include "platform/PfGraphics.h"

namespace {

constexpr int kClientWidth = 1920, kClientHeight = 1080;
constexpr PfColorRef kWorkspace = PfRgb(171, 171, 171);

// A window of the client size whose scroll position stays put.
class BenchWindow : public CViewWindow {
public:
    void SetCapture() override {}
    void ReleaseCapture() override {}
    bool HasCapture() const override { return false; }
    void SetCursor(int) override {}
    int GetCursor() const override { return 0; }
    void InvalidateClient(const tagRECT&, bool) override {}
    void InvalidateAll(bool) override {}
    tagRECT GetClientRect() const override { return tagRECT{0, 0, kClientWidth, kClientHeight}; }
    tagPOINT GetCursorPos() const override { return tagPOINT{0, 0}; }
    bool HasScrollBar(bool) const override { return false; }
    void ScrollLine(bool, int) override {}
    tagPOINT GetScrollPosition() const override { return m_scroll; }
    // The new position is dropped, so changing the zoom cannot scroll the page between one repaint
    // and its peer.
    void SetScrollPosition(tagPOINT) override {}
    void SetFocusRect(const tagRECT&) override {}
    void SetPlacementOutline(const PfRegion&) override {}
    void SetHorizonLine(const tagRECT&) override {}

    tagPOINT m_scroll{0, 0};
};

// Red rises from 60 to 209 across the page, blue falls from 200 to 51 down it, and green steps
// through 100 to 159 in blocks of 37 x 23. Blue never comes down to 30, so Agree can count pixels
// with that blue as plants.
std::unique_ptr<PfBitmap> Photograph()
{
    std::unique_ptr<PfBitmap> b = PfBitmap::Create(bench::kWidth, bench::kHeight, PfPixelFormat::Rgb24);
    for (int y = 0; y < bench::kHeight; ++y) {
        uint32_t* row = b->Row(y);
        for (int x = 0; x < bench::kWidth; ++x)
            row[x] = 0xFF000000u | (uint32_t(60 + x * 150 / bench::kWidth) << 16) |
                     (uint32_t(100 + (x / 37 + y / 23) % 60) << 8) | uint32_t(200 - y * 150 / bench::kHeight);
    }
    // The rows were written directly, not through cairo, which has to be told before it next reads
    // the surface.
    b->MarkDirty();
    return b;
}

// The document and view of the benchmark page in the window.
struct Project {
    Project()
    {
        app.m_options.render.draftMode = 0;
        const bench::Scene& scene = bench::TheScene();
        // The view gets components of its own with cloned pictures, because the peer goes on
        // painting from the shared scene and a drag changes the component it moves.
        for (const auto& c : scene.components) {
            auto* image = new CLumoraImage(c->m_rect);
            image->m_nKind = 4;
            image->m_bObjectPicture = 1;
            image->SetOutlined(false);
            image->m_objectData.CommonName = c->m_objectData.CommonName;
            image->SetPicture(c->GetPicture()->Clone());
            doc.AddComponent(image);
        }
        photo = Photograph();
        view.SetBackgroundPicture(photo.get());
        view.SetWindow(&window);
        doc.UpdatePageSize();
        view.ResetZoom();
    }
    void ZoomTo(float zoom)
    {
        // Resetting first makes the factor count from the same start each time: asking for 0.25
        // twice gives 0.25, not 0.0625.
        view.ResetZoom();
        if (zoom != 1.0f)
            view.ZoomBy(nullptr, zoom);
    }
    CLumoraViewApp app;
    BenchWindow window;
    CLumoraEngineDoc doc;
    CDocView view{&doc};
    std::unique_ptr<PfBitmap> photo;
};

// One project serves every benchmark here, so its zoom is whatever was last set; each user sets
// the zoom it needs before drawing.
Project& TheProject()
{
    static Project project;
    return project;
}

// One copy of a buffer to its place on the screen.
void Blit(PfBitmap& screen, const PfBitmap& buffer, int x, int y)
{
    buffer.Flush();
    cairo_t* cr = cairo_create(screen.Surface());
    // SOURCE replaces what is on the screen, alpha included, where the default operator would
    // blend the buffer over the previous frame.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, buffer.Surface(), x, y);
    cairo_rectangle(cr, x, y, buffer.Width(), buffer.Height());
    cairo_fill(cr);
    cairo_destroy(cr);
    screen.MarkDirty();
}

void RepaintOurs(PfBitmap& screen)
{
    CDocView& view = TheProject().view;
    const tagRECT r = view.BackBufferRect(tagRECT{0, 0, kClientWidth, kClientHeight});
    // A new buffer for each full repaint, as in RepaintPlain, so both sides pay for the
    // allocation. It takes its size from the view's rectangle and is copied to that rectangle's
    // corner.
    std::unique_ptr<PfBitmap> buffer = PfBitmap::Create(r.right - r.left, r.bottom - r.top, PfPixelFormat::Argb32);
    view.OnDraw(*buffer, r);
    Blit(screen, *buffer, r.left, r.top);
}

// The same through the drawing library alone: workspace, shadow, the
// photograph and the keyed pictures through the view's scale, one copy.
void RepaintPlain(PfBitmap& screen)
{
    const CZoomMapping dc = TheProject().view.ScreenMapping();
    const double sx = dc.ScaleX(), sy = dc.ScaleY();
    std::unique_ptr<PfBitmap> buffer = PfBitmap::Create(kClientWidth, kClientHeight, PfPixelFormat::Argb32);
    cairo_t* cr = cairo_create(buffer->Surface());
    cairo_set_source_rgb(cr, PfRefRed(kWorkspace) / 255.0, PfRefGreen(kWorkspace) / 255.0, PfRefBlue(kWorkspace) / 255.0);
    cairo_paint(cr);
    // The translation comes before the scale, so the origin stays in screen pixels: at 25 % page x
    // 400 lands 100 pixels right of it.
    cairo_translate(cr, dc.viewportOrg.x, dc.viewportOrg.y);
    cairo_scale(cr, sx, sy);
    cairo_set_source_rgb(cr, 64 / 255.0, 64 / 255.0, 64 / 255.0);
    // Painted under the photograph and set off by (8, 10) page units, so only a strip along the
    // right and bottom edges stays visible.
    cairo_rectangle(cr, 8, 10, bench::kWidth, bench::kHeight);
    cairo_fill(cr);
    TheProject().photo->Flush();
    cairo_set_source_surface(cr, TheProject().photo->Surface(), 0, 0);
    // The filter belongs to the source pattern, so it has to follow the call that sets the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, bench::kWidth, bench::kHeight);
    cairo_fill(cr);
    bench::PaintKeyedPictures(cr);
    cairo_destroy(cr);
    buffer->MarkDirty();
    Blit(screen, *buffer, 0, 0);
}

bool Agree(float zoom)
{
    TheProject().ZoomTo(zoom);
    auto ours = PfBitmap::Create(kClientWidth, kClientHeight, PfPixelFormat::Argb32);
    auto plain = PfBitmap::Create(kClientWidth, kClientHeight, PfPixelFormat::Argb32);
    RepaintOurs(*ours);
    RepaintPlain(*plain);
    ours->Flush();
    plain->Flush();
    long within = 0, plants = 0;
    for (int y = 0; y < kClientHeight; ++y)
        for (int x = 0; x < kClientWidth; ++x) {
            const uint32_t a = ours->Row(y)[x], b = plain->Row(y)[x];
            // Compares blue, green and red and leaves alpha out. A difference of 8 in a channel
            // still counts as near, 9 does not.
            bool near = true;
            for (int shift : {0, 8, 16})
                near = near && std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) <= 8;
            within += near ? 1 : 0;
            plants += ((b >> 0) & 0xFF) == 30 ? 1 : 0; // the crowns' blue
        }
    const double share = double(within) / (double(kClientWidth) * kClientHeight);
    std::printf("at %3.0f %% the repaints agree on %.3f %% of pixels (at least 99 %% needed); %ld plant pixels\n",
                zoom * 100.0, share * 100, plants);
    // A repaint without its pictures would agree with an empty one.
    return share >= 0.99 && plants > 10000;
}

// The drag frame: the selected picture moves by (dx, dy) on a draft-mode
// page; its old and new areas are painted again.
struct Drag {
    // Puts the shared project into draft mode with the first component selected, then renders two
    // page pictures: the view's own draft cache and kept, which only the plain frame copies from.
    // The modes are set before either is rendered.
    Drag()
    {
        Project& p = TheProject();
        p.ZoomTo(1.0f);
        moved = p.doc.GetComponents()[0];
        const tagRECT r = moved->m_rect;
        // A square of 300 matches the scale in FramePlain, where 2 and 1.5 stretch a 150 x 200
        // picture to 300 x 300.
        moved->MoveTo(tagRECT{r.left, r.top, r.left + 300, r.top + 300});
        p.view.Select(moved, false);
        p.view.m_active = true;
        p.app.m_options.render.draftMode = 1;
        CLumoraDocOptions options = p.doc.GetOptions();
        options.draftMode = true;
        p.doc.SetOptions(options);
        p.view.m_draftDrag = true;
        p.view.m_draftCache = p.view.RenderToHBitmap(0, tagPOINT{kLumoraUnset, kLumoraUnset}, tagPOINT{});
        kept = p.view.RenderPage(0, tagPOINT{kLumoraUnset, kLumoraUnset}, tagPOINT{}, false, false);
    }
    // Takes the shared project out of draft mode and drops the cache and the selection, so that
    // full repaints after a drag run without them. The component keeps its 300 x 300 size.
    ~Drag()
    {
        Project& p = TheProject();
        p.app.m_options.render.draftMode = 0;
        CLumoraDocOptions options = p.doc.GetOptions();
        options.draftMode = false;
        p.doc.SetOptions(options);
        p.view.m_draftDrag = false;
        p.view.m_draftCache.reset();
        p.view.m_active = false;
        p.view.Select(nullptr, false);
    }
    // Both areas in client pixels, as the view repaints them.
    tagRECT Areas(const tagRECT& before)
    {
        bool whole = false;
        const tagRECT a = before;
        const tagRECT b = TheProject().view.ComponentClientRect(moved, whole);
        // The smallest rectangle around both places: sides of 100 to 400 and 120 to 420 give 100
        // to 420, so one repaint restores the old place and draws the new.
        return tagRECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                       std::max(a.bottom, b.bottom)};
    }
    void Step(int step)
    {
        // Odd steps go 20 units right and down, even ones back, so a run of steps swings the
        // picture between two places and it does not drift off the page.
        const int d = step % 2 ? 20 : -20;
        const tagRECT r = moved->m_rect;
        moved->m_rect = tagRECT{r.left + d, r.top + d, r.right + d, r.bottom + d};
    }
    void FrameOurs(PfBitmap& screen, int step)
    {
        bool whole = false;
        const tagRECT before = TheProject().view.ComponentClientRect(moved, whole);
        Step(step);
        const tagRECT area = Areas(before);
        CDocView& view = TheProject().view;
        const tagRECT r = view.BackBufferRect(area);
        // This buffer comes from the view and is not freed here, unlike the full repaint, which
        // creates its own.
        PfBitmap* buffer = view.PaintBuffer(r.right - r.left, r.bottom - r.top);
        view.OnDraw(*buffer, r);
        Blit(screen, *buffer, r.left, r.top);
    }
    void FramePlain(PfBitmap& screen, int step)
    {
        bool whole = false;
        const tagRECT before = TheProject().view.ComponentClientRect(moved, whole);
        Step(step);
        const tagRECT area = Areas(before);
        kept->Flush();
        cairo_t* cr = cairo_create(screen.Surface());
        cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
        cairo_clip(cr);
        // The kept page is copied as it is with SOURCE, then OVER lets it show through the
        // transparent parts of the keyed picture. The clip set above holds the copy to the two
        // areas.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, kept->Surface(), 0, 0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        const tagRECT m = moved->m_rect;
        cairo_translate(cr, m.left, m.top);
        cairo_scale(cr, 2, 1.5);
        cairo_set_source_surface(cr, bench::TheScene().keyed[0], 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_destroy(cr);
        screen.MarkDirty();
    }
    CLumoraComponent* moved = nullptr;
    std::unique_ptr<PfBitmap> kept;
};

void BM_ViewRepaint100(benchmark::State& state)
{
    TheProject().ZoomTo(1.0f);
    // Made outside the loop so that its allocation is not timed.
    auto screen = PfBitmap::Create(kClientWidth, kClientHeight, PfPixelFormat::Argb32);
    for (auto _ : state)
        RepaintOurs(*screen);
}
BENCHMARK(BM_ViewRepaint100)->Unit(benchmark::kMillisecond);

void BM_PlainRepaint100(benchmark::State& state)
{
    TheProject().ZoomTo(1.0f);
    auto screen = PfBitmap::Create(kClientWidth, kClientHeight, PfPixelFormat::Argb32);
    for (auto _ : state)
        RepaintPlain(*screen);
}
BENCHMARK(BM_PlainRepaint100)->Unit(benchmark::kMillisecond);

void BM_ViewDragFrame(benchmark::State& state)
{
    Drag drag;
    auto screen = PfBitmap::Create(kClientWidth, kClientHeight, PfPixelFormat::Argb32);
    int step = 0;
    for (auto _ : state)
        drag.FrameOurs(*screen, ++step);
}
BENCHMARK(BM_ViewDragFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    TheProject();
    // Has to come before any Drag is built, since a Drag leaves the first component at another
    // size than in the scene.
    if (!Agree(1.0f) || !Agree(0.25f)) {
        std::fprintf(stderr, "the repaints disagree: nothing timed\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bool ok = true;
    auto screen = PfBitmap::Create(kClientWidth, kClientHeight, PfPixelFormat::Argb32);
    for (float zoom : {1.0f, 0.25f}) {
        TheProject().ZoomTo(zoom);
        const double ours = bench::medianMs([&] { RepaintOurs(*screen); });
        const double plain = bench::medianMs([&] { RepaintPlain(*screen); });
        // The call stands left of && so that both zooms are reported even after the first one
        // misses its limit.
        ok = bench::reportRatio(zoom == 1.0f ? "full repaint at 100 %" : "full repaint at 25 %", ours,
                                "plain cairo paints", plain, 1.5) && ok;
    }
    {
        // Both sides use the same Drag, each with a step count of its own, so each begins with a
        // move right and down.
        Drag drag;
        int step = 0, stepPlain = 0;
        const double ours = bench::medianMs([&] { drag.FrameOurs(*screen, ++step); }, 21);
        const double plain = bench::medianMs([&] { drag.FramePlain(*screen, ++stepPlain); }, 21);
        ok = bench::reportRatio("draft drag frame of a 300 x 300 picture", ours, "cairo copy and one paint", plain,
                                2.0) && ok;
    }
    return ok ? 0 : 1;
}
