#pragma once
// A plan pane of 200 × 100 pixels showing 0..20 × 0..10 (ten pixels a unit),
// its drawing context drawing into one image, for the tests of the overlay
// figures and the back buffer. The stand-ins are parameters so that a test
// can record what the context asks of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "tests/support/render/KtRenderFakes.h"

constexpr unsigned kDCTestBand = 0x80; // request flag of rubber-band primitives

template <class App = KtFakeDCApp, class Drawing = KtFakeDCDrawing, class Window = KtFakeDCWindow>
struct KtDCTestPane {
    KtDCTestPane()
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
    }
    // One figure of the lines joining the world points, closed when asked,
    // drawn as a command draws its band.
    void Figure(const std::vector<KtGePoint3d>& points, bool closed)
    {
        ASSERT_NE(dc->GetDC(kDCTestBand), nullptr);
        dc->StartRubberband(0);
        const size_t n = points.size();
        for (size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i)
            dc->DrawLine(points[i], points[(i + 1) % n], kDCTestBand);
        dc->EndRubberband();
        dc->ReleaseDC();
    }
    // A full paint into the buffer: the white sheet and a black line along
    // device row 10.
    void Paint()
    {
        PfDrawTarget* t = dc->GetDC(0);
        ASSERT_NE(t, nullptr);
        t->FillRect({0, 0, t->Width(), t->Height()}, 0xFFFFFF);
        t->SetPen(PfDrawTarget::kSolid, 1, 0);
        t->MoveTo(10, 10);
        t->LineTo(190, 10);
        dc->ReleaseDC();
    }
    // The window image's pixels row by row, each masked.
    std::vector<uint32_t> Pixels(uint32_t mask = 0xFFFFFFFFu) const
    {
        std::vector<uint32_t> out;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                out.push_back(front->GetPixel(x, y) & mask);
        return out;
    }

    App app;
    Drawing drawing;
    FakeViewWindow viewWindow;
    Window window;
    std::unique_ptr<KtView> view;
    std::unique_ptr<PfDrawTarget> front;
    std::unique_ptr<KtDC> dc;
};
