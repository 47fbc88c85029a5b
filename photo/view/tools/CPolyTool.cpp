#include "photo/view/tools/CPolyTool.h"

#include <cstdlib>

#include "photo/document/CAction.h"
#include "photo/document/CLumoraPoly.h"
#include "photo/view/CDocView.h"
#include "photo/view/CViewWindow.h"
#include "photo/view/tools/CSelectTool.h"

namespace {

// A solid polygon: a closed shape filled with the view's fill colour, not
// outlined, plain ends.
void SetUpSolidPolygon(CLumoraPoly& poly, const CDocView& view)
{
    poly.m_nStyle = CLumoraPoly::kStylePolygon;
    poly.m_nKind = 0;
    poly.m_nStartArrow = poly.m_nEndArrow = static_cast<std::uint8_t>(CLumoraComponent::kNoArrow);
    poly.SetOutlined(false);
    poly.SetPenWidth(1);
    if (CLumoraBrushProperty* brush = poly.GetBrushProperty())
        brush->SetBrushType(CLumoraBrushProperty::kSolid);
    poly.SetBrushColor(PfColor::FromRef(view.m_fillColor));
    poly.SetPenColor(PfColor::Rgb(255, 255, 255));
    poly.SetAlpha(255);
    poly.m_nOpacity = 100;
}

} // namespace

void CPolyTool::OnLButtonDown(CDocView* view, unsigned flags, tagPOINT point)
{
    if (!view || !view->GetDocument())
        return;
    CDrawTool::OnLButtonDown(view, flags, point);
    tagPOINT p = point;
    view->ClientToDoc(p);
    if (!m_pPolygon) {
        view->m_lastDraw.escapeMarker = 0;
        auto* poly = new CLumoraPoly(tagRECT{p.x, p.y, p.x, p.y});
        SetUpSolidPolygon(*poly, *view);
        poly->AddPoint(p, nullptr);
        auto* action = new CAddAction(view, kActionAddObject, poly);
        view->SetLastAction(action);
        action->Do(); // in the document and selected
        m_pPolygon = poly;
        m_pAction = action;
    } else {
        const tagPOINT first = m_pPolygon->m_points.front();
        if (std::abs(std::int64_t{p.x} - first.x) <= kCloseReach &&
            std::abs(std::int64_t{p.y} - first.y) <= kCloseReach) {
            if (view->GetWindow())
                view->GetWindow()->ReleaseCapture();
            m_pPolygon->RemovePoint(static_cast<int>(m_pPolygon->m_points.size())); // the rubber point
            Finish(view);
            return;
        }
    }
    // The new rubber point, which the select tool drags with the mouse.
    const tagPOINT rubber{p.x + 1, p.y};
    m_pPolygon->AddPoint(rubber, view);
    s_selectMode = selectSize;
    s_dragHandle = m_pPolygon->GetHandleCount();
    s_lastDocPoint = rubber;
}

void CPolyTool::OnMouseMove(CDocView* view, unsigned flags, tagPOINT point)
{
    if (!view)
        return;
    ShowCursor(view, kCursorPolygon);
    if (m_pPolygon)
        if (CDrawTool* select = FindTool(toolSelect))
            select->OnMouseMove(view, flags, point);
}

void CPolyTool::OnRButtonUp(CDocView* view, unsigned, tagPOINT)
{
    if (view && view->GetWindow())
        view->GetWindow()->ReleaseCapture();
    Finish(view);
}

void CPolyTool::Finish(CDocView* view)
{
    if (!m_pPolygon || !view) {
        Forget();
        return;
    }
    std::vector<tagPOINT>& pts = m_pPolygon->m_points;
    if (pts.size() > 2) {
        // A rubber point that never moved.
        const tagPOINT last = pts.back(), before = pts[pts.size() - 2];
        if (last.y == before.y && (last.x == before.x || last.x == before.x + 1))
            m_pPolygon->RemovePoint(static_cast<int>(pts.size()));
    }
    if (pts.size() <= 2) {
        Withdraw(view); // too few points for a figure
    } else {
        m_pPolygon->RecalcBounds(view);
        view->InvalidateComponent(m_pPolygon);
        m_pAction->Finish();
    }
    Forget();
    s_selectMode = selectNone;
    s_dragHandle = 0;
    s_toolCode = toolSelect;
}

void CPolyTool::OnCancel(CDocView* view)
{
    if (m_pPolygon && m_pAction && view)
        Withdraw(view);
    Forget();
    s_selectMode = selectNone;
    s_dragHandle = 0;
}

void CPolyTool::Withdraw(CDocView* view)
{
    view->InvalidateComponent(m_pPolygon);
    m_pAction->Undo();
    // The figure leaves no step behind: undo would offer one that changes
    // nothing and redo would bring the abandoned figure back. The action,
    // deleted, takes the polygon with it.
    if (view->m_lastAction == m_pAction)
        view->DiscardLastAction();
    else
        m_pAction->Finish();
}

void CPolyTool::Forget()
{
    m_pPolygon = nullptr;
    m_pAction = nullptr;
}
