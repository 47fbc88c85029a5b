#pragma once
// A white picture of width x height pixels of a drawing through a plan view
// of box, with a drawing context on that view, for the tests that draw a
// whole drawing and read its pixels.
#include <memory>

#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "geometry/primitives/KtGeBox.h"
#include "platform/PfDrawTarget.h"

struct KtDwgPlanPicture {
    KtDwgPlanPicture(KtViewDrawing& drawing, int width, int height, KtGeBox2d box)
        : image(PfDrawTarget::Image(width, height)), view(&drawing, 0, nullptr, nullptr, nullptr)
    {
        image->FillRect(PfRect{0, 0, width, height}, 0xFFFFFF);
        view.SetView2d(CRect(0, 0, width, height), box, nullptr);
        view.SetRenderType(8);
        dc.SetView(&view);
    }
    // Attaches the context to the picture; true on success.
    bool Attach() { return dc.Attach(image.get(), 0, 0) == 1; }

    std::unique_ptr<PfDrawTarget> image;
    KtView view;
    KtDC dc;
};
