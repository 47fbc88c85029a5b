/*
 * Turns a press on the page into a new text object: the point is converted to document units, a
 * dialog supplies the words, and an add action carries the fitted object into the document. Until
 * the dialog is accepted the object belongs to the press handler. After that the shared tool code
 * changes to the select tool, which also gets the releases that reach this tool.
 */
#include "photo/view/tools/CTextTool.h"

#include <algorithm>
#include <memory>

#include "photo/document/CAction.h"
#include "photo/document/CComponentActions.h"
#include "photo/document/CLumoraPropertiesHost.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/view/CDocView.h"
#include "photo/view/tools/CSelectTool.h"

namespace {

// Callers add in 64 bits first, so the sum is exact before it is clamped. A press at x =
// 2147483600 plus 500 gives 2147484100, which is held at 2147483647 instead of overflowing.
std::int32_t Saturate(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// The view's own font and colour, until font boxes and colour buttons
// choose them: Arial at 12 points in near-white when the view has none.
void TakeViewFont(CLumoraText& text, const CDocView& view)
{
    text.m_strFace = view.m_fontName.empty() ? std::string("Arial") : view.m_fontName;
    // The text keeps its size in eight bits, so 300 is held at 255 rather than wrapping to 44.
    // Zero and negative sizes count as no size.
    text.m_nPointSize = static_cast<std::uint8_t>(view.m_fontSize > 0 ? std::min(view.m_fontSize, 255) : 12);
    text.m_crText = view.m_fontColor == 0 ? PfColor(255, 247, 255, 255) : PfColor::FromRef(view.m_fontColor);
}

} // namespace

void CTextTool::OnLButtonDown(CDocView* view, unsigned flags, tagPOINT point)
{
    if (!view || !view->GetDocument())
        return;
    CDrawTool::OnLButtonDown(view, flags, point);
    tagPOINT p = point;
    view->ClientToDoc(p);
    auto text = std::make_unique<CLumoraText>(
        tagRECT{p.x, p.y, Saturate(std::int64_t{p.x} + kNewSide), Saturate(std::int64_t{p.y} + kNewSide)});
    TakeViewFont(*text, *view);
    CLumoraPropertiesHost* host = CLumoraPropertiesHost::Get();
    std::string typed;
    if (!host || !host->RunTextDialog(view, typed))
        return; // the new text goes; the tool stays
    text->m_strText = typed;
    text->FitContent(view);
    text->m_objectData.CopyFrom(nullptr);
    // The action takes the raw pointer; it is kept here as well because the views are updated
    // after the step has run.
    CLumoraText* added = text.release();
    auto* action = new CAddAction(view, kActionAddObject, added);
    view->SetLastAction(action);
    action->Do();
    action->Finish();
    added->UpdateViews();
    s_toolCode = toolSelect;
}

void CTextTool::OnLButtonUp(CDocView* view, unsigned flags, tagPOINT point)
{
    CDrawTool* select = FindTool(toolSelect);
    if (!select)
        return;
    if (point.x == s_downPoint.x && point.y == s_downPoint.y)
        select->OnLButtonDown(view, flags, point);
    select->OnLButtonUp(view, flags, point);
}

void CTextTool::OnMouseMove(CDocView* view, unsigned, tagPOINT) { ShowCursor(view, kCursorIBeam); }
