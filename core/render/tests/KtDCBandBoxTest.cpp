// A zoom band's box as an overlay figure: drawn again, it takes its four
// sides away and leaves the figures inside and across it as they were.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

constexpr unsigned kBand = 0x80; // request flag of rubber-band primitives

// A plan pane of 200 × 100 pixels showing 0..20 × 0..10, painted white with
// a black line along device row 10, in its back buffer.
struct Pane {
    Pane()
    {
        viewWindow.client = CRect(0, 0, 200, 100);
        view = std::make_unique<KtView>(&drawing, 0, nullptr, nullptr, &viewWindow);
        KtGeBox2d box(0, 0, 20, 10);
        view->SetView2d(CRect(0, 0, 200, 100), box, nullptr);
        view->SetRenderType(8);
        front = PfDrawTarget::Image(200, 100);
        window.view = view.get();
        window.target = front.get();
        dc = std::make_unique<KtDC>(&window, 0);
        viewWindow.dc = dc.get();
        PfDrawTarget* t = dc->GetDC(0);
        EXPECT_NE(t, nullptr);
        if (!t)
            return;
        t->FillRect({0, 0, 200, 100}, 0xFFFFFF);
        t->SetPen(PfDrawTarget::kSolid, 1, 0);
        t->MoveTo(10, 10);
        t->LineTo(190, 10);
        dc->ReleaseDC();
    }
    // One figure of the lines joining the world points, closed when asked.
    void Figure(const std::vector<KtGePoint3d>& points, bool closed)
    {
        ASSERT_NE(dc->GetDC(kBand), nullptr);
        dc->StartRubberband(0);
        const size_t n = points.size();
        for (size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i)
            dc->DrawLine(points[i], points[(i + 1) % n], kBand);
        dc->EndRubberband();
        dc->ReleaseDC();
    }
    void Box() { Figure({{2, 1, 0}, {18, 1, 0}, {18, 9, 0}, {2, 9, 0}}, true); }
    void Inside() { Figure({{6, 5, 0}, {14, 5, 0}}, false); }
    void Across() { Figure({{1, 3, 0}, {4, 3, 0}}, false); }
    std::vector<uint32_t> Pixels() const
    {
        std::vector<uint32_t> out;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                out.push_back(front->GetPixel(x, y) & 0xFFFFFF);
        return out;
    }

    KtFakeDCApp app;
    KtFakeDCDrawing drawing;
    FakeViewWindow viewWindow;
    KtFakeDCWindow window;
    std::unique_ptr<KtView> view;
    std::unique_ptr<PfDrawTarget> front;
    std::unique_ptr<KtDC> dc;
};

TEST(KtDCBandBoxTest, ABoxDrawnAgainTakesItsSidesAwayAndLeavesTheFiguresInsideAndAcrossIt)
{
    Pane pane;
    const std::vector<uint32_t> clean = pane.Pixels();
    // The two figures alone, drawn by a context of their own.
    Pane alone;
    alone.Inside();
    alone.Across();
    const std::vector<uint32_t> figures = alone.Pixels();

    pane.Inside();
    pane.Box();
    pane.Across();
    EXPECT_EQ(pane.dc->FigureCount(), 3);
    // White on the white sheet inverts to black; the box's top side on the
    // black line inverts it to white; where the figure across the left side
    // crosses it, each inverts the other back.
    EXPECT_EQ(pane.front->GetPixel(100, 90) & 0xFFFFFF, 0u);
    EXPECT_EQ(pane.front->GetPixel(100, 10) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pane.front->GetPixel(20, 70) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pane.front->GetPixel(100, 50) & 0xFFFFFF, 0u);
    pane.Box();
    EXPECT_EQ(pane.dc->FigureCount(), 2);
    EXPECT_EQ(pane.Pixels(), figures);
    pane.Inside();
    pane.Across();
    EXPECT_EQ(pane.dc->FigureCount(), 0);
    EXPECT_EQ(pane.Pixels(), clean);
}

} // namespace
