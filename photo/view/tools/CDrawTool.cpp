/*
 * Keeps the list of tools and the drag state they share, and supplies the mouse behaviour that
 * derived tools extend or replace. FindTool makes the tools on its first call, and each
 * constructor enters its object in the list. A press takes the capture and stores its point and
 * flags, a move picks a cursor from the shared mode, and a release gives the capture back. Because
 * that state is static, it describes one drag at a time, whichever view or tool it began in.
 */
#include "photo/view/tools/CDrawTool.h"

#include <algorithm>

#include "photo/view/CDocView.h"
#include "photo/view/CViewWindow.h"
#include "photo/view/tools/CPolyTool.h"
#include "photo/view/tools/CSelectTool.h"
#include "photo/view/tools/CTextTool.h"

std::vector<CDrawTool*> CDrawTool::s_tools;
int CDrawTool::s_toolCode = toolSelect;
tagPOINT CDrawTool::s_downPoint;
tagPOINT CDrawTool::s_lastPoint;
unsigned CDrawTool::s_downFlags = 0;
int CDrawTool::s_selectMode = selectNone;
// Above 0 a handle is being dragged; 0 is none, and a release leaves -1.
int CDrawTool::s_dragHandle = 0;
tagPOINT CDrawTool::s_lastDocPoint;

namespace {

// The tools of the program, made on the first lookup so that they exist
// before any event reaches one; the select tool, the solid polygon's and the
// text tool so far.
void CreateTools()
{
    static CSelectTool selectTool;
    static CPolyTool solidPolygonTool(toolSolidPolygon);
    static CTextTool textTool;
}

// Polygons show their handles by the current tool.
[[maybe_unused]] const bool kPolygonsAskTheTool = (CLumoraPoly::s_pCurrentToolCode = [] { return CDrawTool::s_toolCode; },
                                                   true);

} // namespace

CDrawTool::CDrawTool(int toolCode) : m_toolCode(toolCode)
{
    s_tools.push_back(this);
}

CDrawTool* CDrawTool::FindTool(int toolCode)
{
    CreateTools();
    const auto found = std::find_if(s_tools.begin(), s_tools.end(),
                                    [toolCode](const CDrawTool* tool) { return tool->m_toolCode == toolCode; });
    return found == s_tools.end() ? nullptr : *found;
}

void CDrawTool::FreeRegions()
{
    m_outline = PfRegion();
    m_drawnOutline = PfRegion();
}

void CDrawTool::ShowCursor(CDocView* view, int cursorId)
{
    CViewWindow* window = view ? view->GetWindow() : nullptr;
    if (window && window->GetCursor() != cursorId)
        window->SetCursor(cursorId);
}

void CDrawTool::OnLButtonDown(CDocView* view, unsigned flags, tagPOINT point)
{
    if (view && view->GetWindow())
        view->GetWindow()->SetCapture();
    s_downFlags = flags;
    s_downPoint = point;
    s_lastPoint = point;
}

void CDrawTool::OnLButtonDblClk(CDocView*, unsigned, tagPOINT) {}

void CDrawTool::OnLButtonUp(CDocView* view, unsigned, tagPOINT point)
{
    if (view && view->GetWindow())
        view->GetWindow()->ReleaseCapture();
    // A click in place gives the page back to the select tool.
    if (point.x == s_downPoint.x && point.y == s_downPoint.y)
        s_toolCode = toolSelect;
    // Not 0: the mode is left as it was, and selectMove with handle 0 would make later moves show
    // the move cursor.
    s_dragHandle = -1;
    ShowCursor(view, kCursorArrow);
    // With the regions empty, the select tool builds the outline afresh on its next placement
    // move.
    if (view && view->m_pendingInsert && view->m_selection.size() == 1)
        FreeRegions();
}

void CDrawTool::OnMouseMove(CDocView* view, unsigned, tagPOINT point)
{
    s_lastPoint = point;
    int cursor = kCursorArrow;
    if (s_toolCode == toolCloneOrigin)
        cursor = kCursorCloneOrigin;
    else if (s_selectMode == selectMove && s_dragHandle == 0)
        cursor = kCursorMove;
    else if (view && view->m_pendingInsert)
        cursor = kCursorPlacement;
    ShowCursor(view, cursor);
}

void CDrawTool::OnRButtonUp(CDocView* view, unsigned, tagPOINT)
{
    s_toolCode = toolSelect;
    ShowCursor(view, kCursorArrow);
    if (HasRegions()) {
        FreeRegions();
        if (view && view->GetWindow()) {
            view->GetWindow()->SetPlacementOutline(PfRegion());
            view->GetWindow()->InvalidateAll(false);
        }
    }
}

void CDrawTool::OnEditProperties(CDocView*) {}

void CDrawTool::OnKeyDown(CDocView*, int) {}

void CDrawTool::OnCancel(CDocView* view)
{
    s_toolCode = toolSelect;
    ShowCursor(view, kCursorArrow);
    FreeRegions();
    if (view && view->GetWindow())
        view->GetWindow()->SetPlacementOutline(PfRegion());
}
