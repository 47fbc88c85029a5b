/*
 * Lets entities draw straight into the windows that show their drawing, and hands their symbol and
 * label drawing to the application. DocumentViews walks templates, documents and windows and wraps
 * each window in a Pane, which asks the window for its view and context at every call and so keeps
 * no stale copy of them. The panes stay in m_panes from one call to the next, and each walk
 * rebuilds that map from the windows it meets.
 */
#include "core/views/KtViewsAidsHost.h"

#include "core/app/KtApp.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgTextHost.h"
#include "core/entities/KtDbInsert.h"
#include "core/render/KtView.h"
#include "core/views/CMfcView.h"
#include "core/views/KtDoc.h"
#include "core/views/KtDocTemplate.h"
#include "core/views/KtViewsState.h"

// One view window as the entities see it: drawable while it is on the
// screen and has its drawing context.
class KtViewsAidsHost::Pane : public KtDocumentView {
public:
    Pane(CMfcView& window, KtDbDrawing* drawing) : m_window(window), m_drawing(drawing) {}

    double onePixel() const override
    {
        const KtView* view = m_window.GetKtView();
        return view ? view->onePixel() : 0.0;
    }
    KtDbDrawing* GetDrawing() const override { return m_drawing; }
    KtDC* DrawingContext() override { return m_window.GetKtDC(); }
    bool HasViewRecord() const override { return m_window.GetKtView() != nullptr; }
    std::uint32_t WindowState() const override
    {
        return m_window.IsShownOnScreen() && m_window.GetKtDC() ? kWindowDrawable : 0u;
    }

private:
    CMfcView& m_window;
    KtDbDrawing* m_drawing;
};

KtViewsAidsHost::KtViewsAidsHost() = default;
KtViewsAidsHost::~KtViewsAidsHost() = default;

std::vector<KtDocumentView*> KtViewsAidsHost::DocumentViews(KtDbDrawing* drawing)
{
    std::vector<KtDocumentView*> views;
    std::map<const CMfcView*, std::unique_ptr<Pane>> live;
    for (KtDocTemplate* docTemplate : KtViews().templates) {
        if (!docTemplate)
            continue;
        for (KtDoc* doc : docTemplate->GetDocuments()) {
            KtDwg* dwg = doc ? doc->GetDwg() : nullptr;
            if (!dwg)
                continue;
            for (CMfcView* window : doc->GetViews()) {
                if (!window)
                    continue;
                auto known = m_panes.find(window);
                std::unique_ptr<Pane> pane = known != m_panes.end() ? std::move(known->second)
                                                                    : std::make_unique<Pane>(*window, dwg->EntityHost());
                // The walk renews the panes of every drawing's windows but returns those of the
                // asked drawing alone; a null drawing gives an empty list.
                if (drawing && dwg->EntityHost() == drawing)
                    views.push_back(pane.get());
                // Moving the unique_ptr moves ownership and not the Pane, so the pointer just put
                // into views keeps its address, as do those that earlier calls gave out.
                live.emplace(window, std::move(pane));
            }
        }
    }
    // The windows that are gone drop out.
    m_panes = std::move(live);
    return views;
}

bool KtViewsAidsHost::RenderSymbol(KtDC* dc, KtDbDrawing* drawing, KtDbEntity* insert)
{
    KtApp* app = KtGetApp();
    auto* symbol = dynamic_cast<KtDbInsert*>(insert);
    return app && symbol && app->RenderSymbol(dc, KtDwgTextHost::DrawingOf(drawing), symbol);
}

void KtViewsAidsHost::RenderDBA(KtDC* dc, unsigned flags, KtDbEntity* entity)
{
    if (KtApp* app = KtGetApp())
        app->RenderDBA(dc, flags, entity);
}

std::uint32_t KtViewsAidsHost::AppFlags2()
{
    KtApp* app = KtGetApp();
    // Just this one bit passes; the application's other second flags stay hidden from the
    // entities.
    return app && (app->AppFlags2() & kAppFlag2RenderDBA) ? kAppFlag2RenderDBA : 0u;
}
