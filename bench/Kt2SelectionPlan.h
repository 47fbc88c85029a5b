#pragma once
// A plan session whose whole drawing becomes the selection, with the
// drawing's one view drawn into an image surface: for the benches that give
// a property to every entity of a big plan and draw the selection again.
// The surface is made on the first SelectAll and goes before the session.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "bench/Kt2PlanSession.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgAidsHost.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtSet.h"
#include "tests/support/render/KtRenderFakes.h"

namespace bench {

class Kt2SelectionPlan {
public:
    // The plan spans 1000 units across width pixels.
    Kt2SelectionPlan(const char* folderPrefix, int width, int height, const std::function<void(KtDwg&)>& build)
        : session(folderPrefix, width, height, build), m_width(width), m_height(height)
    {
    }

    KtDwg& Dwg() { return *session.drawing; }

    KtSets& Sets()
    {
        KtSets* sets = KtDwgGetSets(&Dwg());
        if (!sets)
            std::abort();
        return *sets;
    }

    // The drawing's entities in the main list's order.
    const std::vector<KtDbEntity*>& All()
    {
        if (m_all.empty()) {
            KtDbList* main = Dwg().GetListMain();
            for (KtDbEntity* e = main->Head(); e; e = main->Next(e))
                m_all.push_back(e);
        }
        return m_all;
    }

    void SelectAll()
    {
        if (!m_surface)
            m_surface = std::make_unique<Surface>(Dwg().EntityHost(), m_width, m_height);
        Sets().MakeEntityListCurrent(All());
    }

    Kt2PlanSession session;

private:
    // The plan's one view, drawn into an image surface.
    class ImageView : public KtDocumentView {
    public:
        ImageView(KtDbDrawing* drawing, KtDC* dc, int width) : m_drawing(drawing), m_dc(dc), m_width(width) {}
        double onePixel() const override { return 1000.0 / m_width; }
        KtDbDrawing* GetDrawing() const override { return m_drawing; }
        KtDC* DrawingContext() override { return m_dc; }
        bool HasViewRecord() const override { return true; }
        std::uint32_t WindowState() const override { return kWindowDrawable; }

    private:
        KtDbDrawing* m_drawing;
        KtDC* m_dc;
        int m_width;
    };

    // The core's drawing aids with the image view as the drawing's only view.
    class ImageAidsHost : public KtDwgAidsHost {
    public:
        std::vector<KtDocumentView*> DocumentViews(KtDbDrawing* drawing) override
        {
            if (view && drawing == view->GetDrawing())
                return {view};
            return {};
        }
        KtDocumentView* view = nullptr;
    };

    struct Surface {
        KtFakeDCApp app;
        KtPlanFixture plan;
        ImageView view;
        ImageAidsHost host;
        KtEntityAidsHost* before = nullptr;
        Surface(KtDbDrawing* drawing, int width, int height)
            : plan(width, height, KtGeBox2d(0, 0, 1000, 1000.0 * height / width)), view(drawing, plan.dc.get(), width)
        {
            if (!plan.Attach())
                std::abort();
            host.view = &view;
            before = KtSetEntityAidsHost(&host);
        }
        ~Surface() { KtSetEntityAidsHost(before); }
    };

    int m_width, m_height;
    std::vector<KtDbEntity*> m_all;
    std::unique_ptr<Surface> m_surface;
};

} // namespace bench
