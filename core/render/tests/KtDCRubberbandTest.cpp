// The rubber band and the back buffer of the drawing context: levels and
// their refusals, the parts shown, overlay figures that wipe themselves, the
// buffer behind paints, off-screen bitmaps as DIBs, and the marker bitmaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "core/render/KtDC.h"
#include "core/render/KtSnapMarkers.h"
#include "core/render/KtView.h"
#include "core/render/tests/KtDCTestPane.h"

namespace {

constexpr unsigned kBand = kDCTestBand;

class BandApp : public KtFakeDCApp {
public:
    KtDCCursor Cursor() override { return cursor; }
    bool CommandRubberband(KtView*, unsigned) override
    {
        if (stackBand)
            stackBand();
        return stackDraws;
    }
    // What the command stack draws when asked for its commands' bands.
    std::function<void()> stackBand;
    bool HasActiveCommand() override { return command; }
    KtDCCursor cursor;
    bool stackDraws = false;
    bool command = false;
};

// The pane's window: one image as its target; it draws a full-screen
// cursor as a vertical line at x = 50 and records what changed.
class BandWindow : public KtFakeDCWindow {
public:
    bool DrawFullScreenCursor(KtDC* dc, int) override
    {
        PfDrawTarget* t = dc->GetCanvasDC();
        t->SetPen(PfDrawTarget::kSolid, 1, 0xFFFFFF);
        t->MoveTo(50, 0);
        t->LineTo(50, 100);
        return true;
    }
    void TargetChanged(const CRect&) override { ++changed; }
    int changed = 0;
};

class BandDrawing : public KtFakeDCDrawing {
public:
    bool Marquee(KtDCMarquee& out) override
    {
        out = marquee;
        return hasMarquee;
    }
    std::vector<KtGePoint3d> Spots() override { return spots; }
    KtDCMarquee marquee;
    bool hasMarquee = false;
    bool DrawGrips(KtDC*, int) override { return grips; }
    std::vector<KtGePoint3d> spots;
    bool grips = false;
};

struct Pane : KtDCTestPane<BandApp, BandDrawing, BandWindow> {
    // A figure of one line in world units.
    void Band(double x0, double y0, double x1, double y1)
    {
        Figure({KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0)}, false);
    }
};

TEST(KtDCRubberbandTest, AFifthLevelAndAnEndAtDepthZeroAreRefused)
{
    KtFakeDCApp app;
    KtDC dc;
    dc.EndRubberband();
    EXPECT_EQ(dc.RubberbandDepth(), 0);
    EXPECT_EQ(dc.RasterOp(), 13);
    EXPECT_EQ(dc.IsRubberbanding(), 0);
    for (int mode = 1; mode <= 4; ++mode)
        dc.StartRubberband(mode);
    EXPECT_EQ(dc.RubberbandDepth(), 4);
    EXPECT_EQ(dc.RubberbandMode(), 4);
    dc.StartRubberband(9);
    EXPECT_EQ(dc.RubberbandDepth(), 4);
    EXPECT_EQ(dc.RubberbandMode(), 4);
    // Each level keeps the raster operation and mode of the one around it.
    const int ropBefore[4] = {13, 7, 7, 7};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(dc.RubberbandStates()[k].rop, ropBefore[k]) << k;
        EXPECT_EQ(dc.RubberbandStates()[k].mode, k) << k;
    }
    // No entry is left above the fourth level for a disable.
    EXPECT_EQ(dc.DisableRubberband(), 0);
    EXPECT_EQ(dc.RasterOp(), 7);
    dc.RestoreRubberband();
    EXPECT_EQ(dc.RubberbandMode(), 4);
    for (int k = 4; k > 0; --k) {
        dc.EndRubberband();
        EXPECT_EQ(dc.RubberbandDepth(), k - 1);
        EXPECT_EQ(dc.RubberbandMode(), k - 1);
    }
    EXPECT_EQ(dc.RasterOp(), 13);
    EXPECT_EQ(dc.IsRubberbanding(), 0);
    dc.EndRubberband();
    EXPECT_EQ(dc.RubberbandDepth(), 0);
    EXPECT_EQ(dc.RubberbandMode(), 0);
}

TEST(KtDCRubberbandTest, DisableSwitchesToCopyInsideALevelOnly)
{
    KtFakeDCApp app;
    KtDC dc;
    EXPECT_EQ(dc.DisableRubberband(), 0);
    EXPECT_EQ(dc.RasterOp(), 13);
    dc.StartRubberband(1);
    EXPECT_EQ(dc.RasterOp(), 7);
    EXPECT_EQ(dc.DisableRubberband(), 1);
    EXPECT_EQ(dc.RasterOp(), 13);
    EXPECT_EQ(dc.RubberbandMode(), 0);
    EXPECT_EQ(dc.IsRubberbanding(), 0);
    dc.RestoreRubberband();
    EXPECT_EQ(dc.RasterOp(), 7);
    EXPECT_EQ(dc.RubberbandMode(), 1);
    EXPECT_EQ(dc.IsRubberbanding(), 1);
    dc.EndRubberband();
    EXPECT_EQ(dc.RasterOp(), 13);
}

TEST(KtDCRubberbandTest, PartsShownWithTheCursorAndGripsAlwaysTriedAndHiddenInsideLevels)
{
    Pane pane;
    pane.app.cursor.shown = true;
    pane.app.cursor.window = &pane.window;
    pane.app.settings["FullScreenCursor"] = 1;
    pane.drawing.grips = true;
    pane.drawing.spots = {KtGePoint3d(5, 5, 0)};
    // Grips may be opaque: hiding them needs the buffer of a paint.
    pane.Paint();
    // The end of the paint showed every part that draws.
    EXPECT_EQ(pane.dc->RBandShown(), 0x0Bu);
    pane.dc->Unrubberband(0x1F);
    EXPECT_EQ(pane.dc->RBandShown(), 0u);

    // The stack drawing nothing adds no bit; spots bring cursor and grips.
    pane.dc->Rubberband(0x04);
    EXPECT_EQ(pane.dc->RBandShown(), 0x09u);
    pane.dc->Unrubberband(0x1F);
    pane.dc->Rubberband(0x02);
    EXPECT_EQ(pane.dc->RBandShown(), 0x0Bu);
    // Depth 0 shows cursor and grips; any open level hides them.
    const unsigned shownAtDepth[5] = {0x0B, 0x02, 0x02, 0x02, 0x02};
    ASSERT_NE(pane.dc->GetDC(kBand), nullptr);
    for (int d = 0; d <= 4; ++d) {
        if (d > 0)
            pane.dc->StartRubberband(0);
        EXPECT_EQ(pane.dc->RBandShown(), shownAtDepth[d]) << d;
    }
    for (int d = 4; d > 0; --d) {
        pane.dc->EndRubberband();
        EXPECT_EQ(pane.dc->RBandShown(), shownAtDepth[d - 1]) << d;
    }
    pane.dc->ReleaseDC();
    // Cursor feedback of another window is not this pane's.
    pane.dc->Unrubberband(0x1F);
    BandWindow other;
    pane.app.cursor.window = &other;
    pane.dc->Rubberband(0x02);
    EXPECT_EQ(pane.dc->RBandShown(), 0x0Au);
}

TEST(KtDCRubberbandTest, AFigureDrawnAgainWipesItselfAndLeavesTheOthers)
{
    Pane pane;
    pane.Paint();
    const std::vector<uint32_t> clean = pane.Pixels();
    // A horizontal figure at y = 50 and a vertical one crossing it.
    pane.Band(2, 5, 18, 5);
    EXPECT_EQ(pane.dc->FigureCount(), 1);
    // White on the white sheet inverts to black, and the black frame line
    // is left untouched where no figure lies.
    EXPECT_EQ(pane.front->GetPixel(100, 50), 0u);
    EXPECT_EQ(pane.front->GetPixel(100, 10), 0u);
    EXPECT_EQ(pane.front->GetPixel(100, 60), 0xFFFFFFu);
    pane.Band(10, 1, 10, 9);
    EXPECT_EQ(pane.dc->FigureCount(), 2);
    // Where the two figures cross, the second inverts the first back.
    EXPECT_EQ(pane.front->GetPixel(100, 50), 0xFFFFFFu);

    // The second drawn alone on the same paint, by a context of its own.
    Pane alone;
    alone.Paint();
    alone.Band(10, 1, 10, 9);
    const std::vector<uint32_t> onlyVertical = alone.Pixels();

    pane.Band(2, 5, 18, 5);
    EXPECT_EQ(pane.dc->FigureCount(), 1);
    EXPECT_EQ(pane.Pixels(), onlyVertical);
    pane.Band(10, 1, 10, 9);
    EXPECT_EQ(pane.dc->FigureCount(), 0);
    EXPECT_EQ(pane.Pixels(), clean);
    EXPECT_GT(pane.window.changed, 0);
}

TEST(KtDCRubberbandTest, WithoutABufferAWipedFigureShowsTheSheetAgain)
{
    Pane pane;
    pane.dc->ForceBitmapOff();
    EXPECT_EQ(pane.dc->IsBitmapUsed(), 0);
    pane.front->FillRect({0, 0, 200, 100}, 0xFFFFFF);
    pane.app.sheet = 0xFFFFFF;
    pane.dc->SetBackgroundColor(0xFFFFFF);
    pane.Band(2, 5, 18, 5);
    EXPECT_EQ(pane.front->GetPixel(100, 50), 0u);
    pane.Band(2, 5, 18, 5);
    EXPECT_EQ(pane.front->GetPixel(100, 50), 0xFFFFFFu);
    EXPECT_EQ(pane.dc->OnDrawBlit(pane.front.get()), 0);
}

TEST(KtDCRubberbandTest, ABandErasedFromAnImageWithoutBufferLeavesWhatWasUnderIt)
{
    // An image the context draws on straight, with no buffer behind it and
    // no window that renders an area again: entity lines drawn on it before
    // the band cross the band's lines and boxes.
    for (const bool stale : {false, true}) {
        SCOPED_TRACE(stale ? "a stale buffer" : "no buffer");
        Pane pane;
        if (stale) {
            pane.Paint();
            pane.dc->InvalidateBitmap(0);
        } else {
            pane.dc->ForceBitmapOff();
            pane.front->FillRect({0, 0, 200, 100}, 0xFFFFFF);
        }
        PfDrawTarget* t = stale ? pane.front.get() : pane.dc->GetDC(0);
        ASSERT_NE(t, nullptr);
        t->SetPen(PfDrawTarget::kSolid, 1, 0x2040C0);
        t->MoveTo(0, 0);
        t->LineTo(199, 99);
        t->MoveTo(0, 70);
        t->LineTo(199, 30);
        t->MoveTo(100, 0);
        t->LineTo(100, 99);
        if (!stale)
            pane.dc->ReleaseDC();
        const std::vector<uint32_t> before = pane.Pixels();
        // A line band across them, then a closed one, each drawn again.
        for (int step = 0; step < 2; ++step) {
            const std::vector<KtGePoint3d> band = step == 0
                ? std::vector<KtGePoint3d>{KtGePoint3d(1, 1, 0), KtGePoint3d(19, 8, 0)}
                : std::vector<KtGePoint3d>{KtGePoint3d(3, 2, 0), KtGePoint3d(16, 2, 0), KtGePoint3d(12, 9, 0)};
            pane.Figure(band, step == 1);
            EXPECT_NE(pane.Pixels(), before) << "the band shows";
            pane.Figure(band, step == 1);
            EXPECT_EQ(pane.dc->FigureCount(), 0);
            const std::vector<uint32_t> after = pane.Pixels();
            int wiped = 0;
            for (std::size_t i = 0; i < after.size(); ++i)
                wiped += after[i] != before[i];
            EXPECT_EQ(wiped, 0) << "pixels changed by the band's erasing, step " << step;
        }
    }
}

TEST(KtDCRubberbandTest, PaintsRenderIntoTheBufferAndTheBlitShowsItWithTheFigures)
{
    Pane pane;
    EXPECT_EQ(pane.dc->IsBitmapUsed(), 1);
    // Nothing rendered yet: the window must render.
    EXPECT_EQ(pane.dc->OnDrawBlit(pane.front.get()), 0);
    PfDrawTarget* canvas = pane.dc->GetDC(0);
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(canvas, pane.front.get());
    EXPECT_EQ(canvas, pane.dc->Bitmap());
    EXPECT_EQ(canvas->Width(), 200);
    EXPECT_EQ(canvas->Height(), 100);
    canvas->FillRect({0, 0, 200, 100}, 0x336699);
    // The window's image is not drawn on until the paint ends.
    EXPECT_EQ(pane.front->GetPixel(3, 3), 0xFFFFFFu);
    pane.dc->ReleaseDC();
    EXPECT_EQ(pane.front->GetPixel(3, 3), 0x336699u);

    pane.Band(2, 5, 18, 5);
    const std::vector<uint32_t> shown = pane.Pixels();
    pane.front->FillRect({0, 0, 200, 100}, 0x000000);
    EXPECT_EQ(pane.dc->OnDrawBlit(pane.front.get()), 1);
    EXPECT_EQ(pane.Pixels(), shown);

    // Marked dirty, or resized: the window renders again.
    pane.dc->InvalidateBitmap(0);
    EXPECT_EQ(pane.dc->OnDrawBlit(pane.front.get()), 0);
    pane.Paint();
    EXPECT_EQ(pane.dc->OnDrawBlit(pane.front.get()), 1);
    pane.viewWindow.client = CRect(0, 0, 150, 100);
    EXPECT_EQ(pane.dc->OnDrawBlit(pane.front.get()), 0);
    EXPECT_EQ(pane.dc->HasBitmap(), 0);

    // A construction flag 0x4 wins over the setting.
    pane.viewWindow.client = CRect(0, 0, 200, 100);
    KtDC off(&pane.window, KtDC::kBitmapOff);
    EXPECT_EQ(off.IsBitmapUsed(), 0);
    off.ForceBitmapOn();
    EXPECT_EQ(off.IsBitmapUsed(), 1);
    off.ForceBitmapDefault();
    pane.app.settings["PaneBitmaps"] = 0;
    EXPECT_EQ(off.IsBitmapUsed(), 0);
}

TEST(KtDCRubberbandTest, TheBlitShowsTheCommandsBandOnceWhenTheStackDrawsItAgain)
{
    // A command's band is a level of its own; asked for the parts, the
    // stack draws its commands' bands again, as it does after a window was
    // made again from the buffer.
    Pane pane;
    pane.Paint();
    pane.Band(2, 5, 18, 5);
    const std::vector<uint32_t> shown = pane.Pixels();
    pane.app.stackDraws = true;
    pane.app.stackBand = [&] { pane.Band(2, 5, 18, 5); };
    pane.front->FillRect({0, 0, 200, 100}, 0x000000);
    EXPECT_EQ(pane.dc->OnDrawBlit(pane.front.get()), 1);
    EXPECT_EQ(pane.Pixels(), shown);
    pane.app.stackBand = nullptr;
}

TEST(KtDCRubberbandTest, TheBackgroundIsTheSheetColourOverTheWholeCanvas)
{
    Pane pane;
    pane.app.sheet = 0x224466;
    pane.dc->SetBackgroundColor(0x000000);
    PfDrawTarget* canvas = pane.dc->GetDC(0);
    ASSERT_NE(canvas, nullptr);
    canvas->FillRect({0, 0, 200, 100}, 0x000000);
    pane.dc->DrawBackground();
    pane.dc->ReleaseDC();
    EXPECT_EQ(pane.dc->BackgroundColor(), 0x224466u);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {199, 0}, {100, 50}, {0, 99}, {199, 99}})
        EXPECT_EQ(pane.front->GetPixel(x, y) & 0xFFFFFF, 0x224466u) << x << "," << y;
}

TEST(KtDCRubberbandTest, ClientsOfNoSizeDrawStraightToTheWindow)
{
    Pane pane;
    pane.viewWindow.client = CRect(0, 0, 0, 0);
    EXPECT_FALSE(pane.dc->CreatePaneBitmap());
    PfDrawTarget* canvas = pane.dc->GetDC(0);
    EXPECT_EQ(canvas, pane.front.get());
    pane.dc->ReleaseDC();
    EXPECT_EQ(pane.dc->OnDrawBlit(pane.front.get()), 0);
}

TEST(KtDCRubberbandTest, AnOffscreenRenderAnswersAPackedBottomUpDib)
{
    KtFakeDCApp app;
    KtFakeDCDrawing drawing;
    KtView view(&drawing, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 3, 2);
    view.SetView2d(CRect(0, 0, 3, 2), box, nullptr);
    view.SetRenderType(8);
    KtDC dc;
    ASSERT_EQ(dc.BitmapStart(&view, 0x112233), 1);
    PfDrawTarget* t = dc.GetCanvasDC();
    ASSERT_NE(t, nullptr);
    t->SetPixel(0, 0, 0x0000FF); // top-left red
    const std::vector<uint8_t> dib = dc.BitmapEnd();
    // BITMAPINFOHEADER: 40 bytes, 3 × 2, one plane, 24 bits, rows of 12 bytes.
    ASSERT_EQ(dib.size(), 40u + 24u);
    auto u32 = [&](std::size_t at) {
        return uint32_t(dib[at]) | uint32_t(dib[at + 1]) << 8 | uint32_t(dib[at + 2]) << 16 |
               uint32_t(dib[at + 3]) << 24;
    };
    EXPECT_EQ(u32(0), 40u);
    EXPECT_EQ(u32(4), 3u);
    EXPECT_EQ(u32(8), 2u);
    EXPECT_EQ(dib[12], 1);
    EXPECT_EQ(dib[14], 24);
    EXPECT_EQ(u32(16), 0u);
    EXPECT_EQ(u32(20), 24u);
    // Bottom row first, blue green red; the top-left pixel opens the second row.
    const uint8_t bottom[12] = {0x11, 0x22, 0x33, 0x11, 0x22, 0x33, 0x11, 0x22, 0x33, 0, 0, 0};
    EXPECT_EQ(std::memcmp(dib.data() + 40, bottom, 12), 0);
    const uint8_t top[6] = {0x00, 0x00, 0xFF, 0x11, 0x22, 0x33};
    EXPECT_EQ(std::memcmp(dib.data() + 52, top, 6), 0);
    EXPECT_EQ(dc.GetCanvasDC(), nullptr);
    EXPECT_EQ(dc.Flags() & KtDC::kOffscreen, 0u);
    // Ended twice, or a view too large for any image: nothing.
    EXPECT_TRUE(dc.BitmapEnd().empty());
    view.SetView2d(CRect(0, 0, 0x7FFFFFFF, 0x7FFFFFFF), box, nullptr);
    EXPECT_EQ(dc.BitmapStart(&view, 0), 0);
    EXPECT_TRUE(dc.BitmapEnd().empty());
}

TEST(KtDCRubberbandTest, MarkerIdsAndSizesByHandleSize)
{
    const struct {
        int kind;
        int ids[3];
        int size[3];
    } rows[] = {
        {0, {57, 57, 81}, {13, 13, 19}}, {1, {47, 47, 71}, {13, 13, 19}}, {2, {51, 51, 75}, {13, 13, 19}},
        {3, {49, 49, 73}, {13, 13, 19}}, {4, {53, 53, 77}, {17, 17, 25}}, {5, {55, 55, 79}, {13, 13, 19}},
        {6, {56, 56, 80}, {13, 13, 19}}, {7, {50, 50, 74}, {13, 13, 19}}, {8, {52, 52, 76}, {13, 13, 19}},
        {9, {54, 54, 78}, {13, 13, 19}}, {13, {48, 48, 72}, {13, 13, 19}}, {14, {58, 58, 82}, {13, 13, 19}},
    };
    for (const auto& r : rows)
        for (int h = 0; h < 3; ++h) {
            EXPECT_EQ(KtSnapMarkers::ResourceId(r.kind, h), r.ids[h]) << r.kind << " " << h;
            const PfDrawTarget* m = KtSnapMarkers::ForKind(r.kind, h);
            ASSERT_NE(m, nullptr) << r.kind << " " << h;
            EXPECT_EQ(m->Width(), r.size[h]) << r.kind << " " << h;
            EXPECT_EQ(m->Height(), r.size[h]) << r.kind << " " << h;
        }
    for (int kind : {10, 11, 12, 15, 16, 17, 18, -1}) {
        EXPECT_EQ(KtSnapMarkers::ResourceId(kind, 0), 0) << kind;
        EXPECT_EQ(KtSnapMarkers::ForKind(kind, 0), nullptr) << kind;
    }
    const int defaults[3] = {11, 12, 13}, defaultSize[3] = {7, 12, 15};
    const int locks[3] = {14, 15, 16}, lockSize[3] = {7, 11, 15};
    for (int h = 0; h < 3; ++h) {
        EXPECT_EQ(KtSnapMarkers::DefaultId(h), defaults[h]);
        EXPECT_EQ(KtSnapMarkers::LockId(h), locks[h]);
        EXPECT_EQ(KtSnapMarkers::Default(h)->Width(), defaultSize[h]);
        EXPECT_EQ(KtSnapMarkers::Lock(h)->Width(), lockSize[h]);
    }
    // HandleSize 3 is "other": the large markers.
    EXPECT_EQ(KtSnapMarkers::ResourceId(1, 3), 71);
    EXPECT_EQ(KtSnapMarkers::DefaultId(3), 13);
    // Red on magenta, the lock marker yellow.
    const PfDrawTarget* ball = KtSnapMarkers::Default(0);
    EXPECT_EQ(ball->GetPixel(0, 0), 0xFF00FFu);
    EXPECT_EQ(ball->GetPixel(3, 3), 0x0000FFu);
    EXPECT_EQ(KtSnapMarkers::Lock(0)->GetPixel(3, 3), 0x00FFFFu);
    // Freed markers load again with the new size.
    CAD_FreeSnapMarkerBitmaps();
    const int loads = KtSnapMarkers::LoadCount();
    EXPECT_EQ(KtSnapMarkers::ForKind(1, 2)->Width(), 19);
    EXPECT_EQ(KtSnapMarkers::LoadCount(), loads + 1);
    KtSnapMarkers::ForKind(1, 2);
    EXPECT_EQ(KtSnapMarkers::LoadCount(), loads + 1);
}

TEST(KtDCRubberbandTest, TheSnapMarkerKeepsThePixelsUnderItAndPutsThemBack)
{
    Pane pane;
    pane.Paint();
    const std::vector<uint32_t> clean = pane.Pixels();
    pane.app.cursor.shown = true;
    pane.app.cursor.window = &pane.window;
    pane.app.cursor.world = KtGePoint3d(10, 1, 0); // pixel (100, 90)
    pane.app.command = true;
    pane.dc->Rubberband(0x01);
    EXPECT_EQ(pane.dc->RBandShown() & 0x01u, 0x01u);
    // The red ball of the default marker, seven pixels wide, on the point.
    EXPECT_EQ(pane.front->GetPixel(100, 90), 0x0000FFu);
    EXPECT_EQ(pane.front->GetPixel(97, 87), 0xFFFFFFu); // a magenta corner
    pane.dc->Unrubberband(0x01);
    EXPECT_EQ(pane.Pixels(), clean);
    // Snap Off shows no marker.
    pane.app.cursor.snapOff = true;
    pane.dc->Rubberband(0x01);
    EXPECT_EQ(pane.Pixels(), clean);
}

TEST(KtDCRubberbandTest, WithGripsShownTheSnapMarkerGoesAlsoWhenTheBufferIsStale)
{
    // A command's last click added an entity: the buffer no longer shows
    // the drawing, the selection's grips are up, and the command ends.
    for (const bool bufferKept : {true, false}) {
        SCOPED_TRACE(bufferKept ? "stale buffer" : "no buffer");
        Pane pane;
        pane.Paint();
        const std::vector<uint32_t> clean = pane.Pixels();
        pane.drawing.grips = true;
        pane.app.cursor.shown = true;
        pane.app.cursor.window = &pane.window;
        pane.app.cursor.world = KtGePoint3d(10, 1, 0); // pixel (100, 90)
        pane.app.command = true;
        pane.dc->Rubberband(0x01);
        ASSERT_EQ(pane.dc->RBandShown() & 0x09u, 0x09u);
        ASSERT_EQ(pane.front->GetPixel(100, 90), 0x0000FFu);
        pane.dc->InvalidateBitmap(bufferKept ? 0 : 1);
        pane.app.command = false;
        pane.dc->Unrubberband(0x01);
        EXPECT_EQ(pane.dc->RBandShown(), 0x08u) << "the grips stay, the cursor's parts go";
        EXPECT_EQ(pane.Pixels(), clean);
        // The next paint shows the drawing and the grips, and no marker.
        pane.Paint();
        EXPECT_EQ(pane.Pixels(), clean);
        EXPECT_EQ(pane.dc->FigureCount(), 0);
    }
}

TEST(KtDCRubberbandTest, AnAbsoluteSnapShowsTheDottedLineToTheCursorButNoMarker)
{
    Pane pane;
    pane.Paint();
    pane.dc->Unrubberband(0x1F);
    const std::vector<uint32_t> clean = pane.Pixels();
    pane.app.cursor.shown = true;
    pane.app.cursor.window = &pane.window;
    pane.app.cursor.world = KtGePoint3d(10, 1, 0); // pixel (100, 90)
    pane.app.cursor.hasSnapped = true;
    pane.app.cursor.snapped = KtGePoint3d(5, 5, 0); // pixel (50, 50)
    pane.app.cursor.snapKind = 11;                  // Absolute: no marker
    pane.app.command = true;
    pane.dc->Rubberband(0x01);
    EXPECT_EQ(pane.dc->RBandShown() & 0x01u, 0x01u);
    const std::vector<uint32_t> shown = pane.Pixels();
    int changed = 0, outside = 0, red = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const std::size_t k = std::size_t(y) * 200 + std::size_t(x);
            if (shown[k] == 0x0000FFu)
                ++red;
            if (shown[k] == clean[k])
                continue;
            ++changed;
            // Along the line from the snapped point to the cursor, within
            // a pixel of it.
            const double t = std::clamp((x - 50.0) / 50.0, 0.0, 1.0);
            if (x < 49 || x > 101 || std::fabs(y - (50.0 + 40.0 * t)) > 1.5)
                ++outside;
        }
    // Dots of a line about 64 pixels long.
    EXPECT_GT(changed, 15);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(red, 0);
    pane.dc->Unrubberband(0x01);
    EXPECT_EQ(pane.Pixels(), clean);
    // Without AutoSnap neither line nor marker.
    pane.app.settings["AutoSnap"] = 0;
    pane.dc->Rubberband(0x01);
    EXPECT_EQ(pane.Pixels(), clean);
}

TEST(KtDCRubberbandTest, TheMarqueeIsItsBoxOrOneLineWhenTheBoxHasNoWidth)
{
    Pane pane;
    pane.Paint();
    pane.dc->Unrubberband(0x1F);
    const std::vector<uint32_t> clean = pane.Pixels();
    // Dotted white over white inverts to black where the dots fall.
    auto dark = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += pane.front->GetPixel(x, y) == 0 ? 1 : 0;
        return n;
    };
    pane.drawing.hasMarquee = true;
    pane.drawing.marquee.boxMin = KtGePoint3d(5, 2, 0); // pixels (50, 80)
    pane.drawing.marquee.boxMax = KtGePoint3d(15, 8, 0); // pixels (150, 20)
    pane.dc->Rubberband(0x10);
    EXPECT_EQ(pane.dc->RBandShown() & 0x10u, 0x10u);
    // Each side of the box, none inside it.
    EXPECT_GT(dark(60, 80, 140, 80), 20);
    EXPECT_GT(dark(60, 20, 140, 20), 20);
    EXPECT_GT(dark(50, 30, 50, 70), 10);
    EXPECT_GT(dark(150, 30, 150, 70), 10);
    EXPECT_EQ(dark(60, 30, 140, 70), 0);
    pane.dc->Unrubberband(0x10);
    EXPECT_EQ(pane.Pixels(), clean);
    // No width: the one line from corner to corner, x = 50.
    pane.drawing.marquee.boxMax = KtGePoint3d(5, 8, 0);
    pane.dc->Rubberband(0x10);
    EXPECT_GT(dark(50, 30, 50, 70), 10);
    EXPECT_EQ(dark(51, 20, 199, 99), 0);
    EXPECT_EQ(dark(0, 20, 49, 99), 0);
    pane.dc->Unrubberband(0x10);
    EXPECT_EQ(pane.Pixels(), clean);
    // None: no bit.
    pane.drawing.hasMarquee = false;
    pane.dc->Rubberband(0x10);
    EXPECT_EQ(pane.dc->RBandShown() & 0x10u, 0u);
}

} // namespace

namespace {

// An irregular marquee: its closed outline, its sides dotted and nothing
// inside; taken away, the pane is as before.
TEST(KtDCRubberbandTest, AnIrregularMarqueeIsItsClosedOutline)
{
    Pane pane;
    pane.Paint();
    pane.dc->Unrubberband(0x1F);
    const std::vector<uint32_t> clean = pane.Pixels();
    auto dark = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += pane.front->GetPixel(x, y) == 0 ? 1 : 0;
        return n;
    };
    pane.drawing.hasMarquee = true;
    // The triangle (5, 2), (15, 2), (5, 8): pixels (50, 80), (150, 80), (50, 20).
    pane.drawing.marquee.polygon = {KtGePoint3d(5, 2, 0), KtGePoint3d(15, 2, 0), KtGePoint3d(5, 8, 0)};
    pane.drawing.marquee.boxMin = KtGePoint3d(5, 2, 0);
    pane.drawing.marquee.boxMax = KtGePoint3d(15, 8, 0);
    pane.dc->Rubberband(0x10);
    EXPECT_EQ(pane.dc->RBandShown() & 0x10u, 0x10u);
    EXPECT_GT(dark(60, 80, 140, 80), 20);
    EXPECT_GT(dark(50, 30, 50, 70), 10);
    // The box's top and right side are no side of the triangle.
    EXPECT_EQ(dark(60, 20, 140, 20), 0);
    EXPECT_EQ(dark(150, 21, 150, 70), 0);
    pane.dc->Unrubberband(0x10);
    EXPECT_EQ(pane.Pixels(), clean);
}

// The drawing's marquee comes back with whatever part is asked for after
// every part was taken away, as the grips do; without one nothing comes.
TEST(KtDCRubberbandTest, TheMarqueeComesBackWithTheOtherParts)
{
    Pane pane;
    pane.Paint();
    pane.dc->Unrubberband(0x1F);
    const std::vector<uint32_t> clean = pane.Pixels();
    pane.drawing.hasMarquee = true;
    pane.drawing.marquee.polygon = {KtGePoint3d(5, 2, 0), KtGePoint3d(15, 2, 0), KtGePoint3d(5, 8, 0)};
    pane.dc->Rubberband(0x10);
    const std::vector<uint32_t> shown = pane.Pixels();
    ASSERT_NE(shown, clean);
    for (unsigned part : {0x01u, 0x02u, 0x04u, 0x08u}) {
        SCOPED_TRACE(part);
        pane.dc->Unrubberband(0x1F);
        EXPECT_EQ(pane.dc->RBandShown() & 0x10u, 0u);
        EXPECT_EQ(pane.Pixels(), clean);
        pane.dc->Rubberband(part);
        EXPECT_EQ(pane.dc->RBandShown() & 0x10u, 0x10u);
        EXPECT_EQ(pane.Pixels(), shown);
    }
    pane.dc->Unrubberband(0x1F);
    pane.drawing.hasMarquee = false;
    pane.dc->Rubberband(0x01);
    EXPECT_EQ(pane.dc->RBandShown() & 0x10u, 0u);
    EXPECT_EQ(pane.Pixels(), clean);
}

} // namespace
