/*
 * Lets a drawing reach all the panes that show it without knowing about windows.
 * KtViewsForEachDwgView gathers the matching windows from the open documents, then wraps each in a
 * short-lived Pane and passes it to the visitor. A Pane forwards each request to its window's view
 * or drawing context, looked up at the call; where that is missing, it falls back to a default, to
 * the plain window or to doing nothing.
 */
#include "core/views/KtViewsDwgViews.h"

#include <vector>

#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "geometry/ge/AcGePlane.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/views/CMfcView.h"
#include "core/views/KtDoc.h"
#include "core/views/KtDocTemplate.h"
#include "core/views/KtViewsState.h"

namespace {

// One pane as its drawing sees it.
class Pane : public KtDwgView {
public:
    explicit Pane(CMfcView& window) : m_window(window) {}

    bool Is3D() const override
    {
        const KtView* view = m_window.GetKtView();
        return view && view->Is3D();
    }
    AcGeVector3d LineOfSight() const override
    {
        const KtView* view = m_window.GetKtView();
        // With no view yet, the answer is a look straight down the Z axis.
        return view ? view->ViewDirection() : AcGeVector3d(0, 0, -1);
    }
    void SetPlaneUC(const AcGePoint3d& origin, const AcGeVector3d& normal) override
    {
        // A normal of zero length defines no plane, so the view keeps the working plane it had.
        if (KtView* view = m_window.GetKtView(); view && !normal.isZeroLength())
            view->SetPlaneUC(AcGePlane(origin, normal));
    }
    // The pane's picture is drawn anew from the drawing at its next paint.
    void InvalidateView() override
    {
        // Without a view there is no picture to mark as out of date, so only a repaint of the
        // window is asked for.
        if (KtView* view = m_window.GetKtView())
            view->InvalidateView(nullptr, false, false);
        else
            m_window.Invalidate(nullptr, false);
    }
    void InvalidateWindow() override { m_window.Invalidate(nullptr, true); }
    void InvalidateRuler() override { m_window.InvalidateRuler(); }
    void Rubberband(unsigned kind) override
    {
        if (KtDC* dc = m_window.GetKtDC())
            dc->Rubberband(kind);
    }
    void Unrubberband(unsigned kind) override
    {
        if (KtDC* dc = m_window.GetKtDC())
            dc->Unrubberband(kind);
    }
    void ReacquireContext(bool fullRedraw) override
    {
        KtDC* dc = m_window.GetKtDC();
        if (!dc)
            return;
        // The bitmap is invalidated before the context is taken, and only for a full redraw. GetDC
        // and ReleaseDC then form a pair, so the context is not left held after the call.
        if (fullRedraw)
            m_window.InvalidateBitmap();
        dc->GetDC(0);
        dc->ReleaseDC();
    }

private:
    CMfcView& m_window;
};

} // namespace

void KtViewsForEachDwgView(KtDwg& drawing, const std::function<void(KtDwgView&)>& visit)
{
    // The windows are listed first: a visit may close or open a document.
    std::vector<CMfcView*> windows;
    for (KtDocTemplate* docTemplate : KtViews().templates) {
        if (!docTemplate)
            continue;
        for (KtDoc* doc : docTemplate->GetDocuments())
            if (doc && doc->GetDwg() == &drawing)
                for (CMfcView* window : doc->GetViews())
                    if (window)
                        windows.push_back(window);
    }
    // The visits follow the list as it was before the first of them, so a window that a visit
    // opens is not visited in this round.
    for (CMfcView* window : windows) {
        Pane pane(*window);
        visit(pane);
    }
}
