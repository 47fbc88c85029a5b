// The editing view's mouse and key dispatch: the view-level modes first
// (full screen, the horizon-line pick, an inactive view), then the tool of
// the current code, with grid snapping, the draft drag cache, auto-scroll
// at the window's edge and space-bar panning around it.
#include <algorithm>

#include "photo/document/CAction.h"
#include "photo/effects/ImageSaving.h"
#include "photo/view/CDocView.h"
#include "photo/view/CViewWindow.h"
#include "photo/view/tools/CDrawTool.h"
#include "photo/view/tools/CSelectTool.h"
#include "resources/pictavo/PictavoStringIds.h"

namespace {

constexpr int kVkSpace = 32;
// Auto-scroll starts this close to an edge of the client area.
constexpr int kAutoScrollMargin = 40;

// The drawing tools that take several clicks; their closing right click
// does not open the context menu.
bool IsMultiClickTool(int code)
{
    switch (code) {
    case 1: case 5: case 14: case 15: case 23: case 25: case 26: case 27: case 30: case 31: case 35: case 36:
    case 37: case 38: case 39: case 40:
        return true;
    default:
        return false;
    }
}

// Marks the view as handling an event; an event that arrives meanwhile (a
// window's own waiting inside a handler) is dropped, not handled inside it.
class DispatchGuard {
public:
    // m_entered takes the flag's value before the body sets it, so only the outermost guard sees
    // false and counts as entered. A nested guard sets a flag that is already true, and its
    // handler is expected to return at once.
    explicit DispatchGuard(bool& flag) : m_flag(flag), m_entered(!flag) { m_flag = true; }
    ~DispatchGuard()
    {
        // Only the guard that set the flag clears it. If a nested guard cleared it too, the outer
        // handler would lose its protection while still running. As this is a destructor, early
        // returns and exceptions also release the flag.
        if (m_entered)
            m_flag = false;
    }
    // A copy would carry m_entered along and clear the flag a second time, possibly during a later
    // handler.
    DispatchGuard(const DispatchGuard&) = delete;
    DispatchGuard& operator=(const DispatchGuard&) = delete;
    bool Entered() const { return m_entered; }

private:
    bool& m_flag;
    bool m_entered;
};

} // namespace

void CDocView::OnLButtonDown(unsigned flags, tagPOINT point)
{
    DispatchGuard guard(m_bDispatching);
    if (!guard.Entered())
        return;
    // The click that ends full screen is used up here and does not reach a tool.
    if (m_fullScreen) {
        m_fullScreen = false;
        return;
    }
    // A click ends the horizon pick. If OnMouseMove has recorded a position in m_splitPoint, the
    // click is consumed. With the point still at (-1, -1), it goes on to the current tool as a
    // normal click.
    if (m_splitMode) {
        if (GetWindow()) {
            GetWindow()->ReleaseCapture();
            GetWindow()->SetHorizonLine(tagRECT{});
        }
        m_splitMode = false;
        m_splitLine = tagRECT{};
        // A picked line would start the 3D export, which is not built yet.
        if (m_splitPoint.x != -1 || m_splitPoint.y != -1)
            return;
    }
    if (!m_active)
        return;
    // A move by arrow keys that is still open is closed before the tool sees the click, so it is
    // finished by the time the tool starts its own work.
    if (m_lastAction && !m_lastAction->IsFinished() && m_lastAction->GetNameId() == kActionMoveByArrows)
        m_lastAction->Finish();
    CDrawTool* tool = CDrawTool::FindTool(CDrawTool::s_toolCode);
    if (!tool)
        return;
    EndToolTip();
    // point is a by-value parameter, so snapping changes only what this handler passes to the
    // tool.
    if (m_snapToGrid)
        SnapToGrid(point);
    tool->OnLButtonDown(this, flags, point);
    // A copy waiting to be placed by a click (click-placed copies are not
    // built yet) stays waiting.
}

void CDocView::OnLButtonUp(unsigned flags, tagPOINT point)
{
    DispatchGuard guard(m_bDispatching);
    if (!guard.Entered())
        return;
    if (m_splitMode) {
        if (GetWindow()) {
            GetWindow()->ReleaseCapture();
            GetWindow()->SetHorizonLine(tagRECT{});
        }
        m_splitMode = false;
        m_splitLine = tagRECT{};
    }
    // An inactive view drops the drag mark, so no cache is rendered for a drag whose release the
    // tool does not get.
    if (!m_active) {
        m_draftDrag = false;
        return;
    }
    CDrawTool* tool = CDrawTool::FindTool(CDrawTool::s_toolCode);
    if (!tool)
        return;
    if (m_snapToGrid)
        SnapToGrid(point);
    tool->OnLButtonUp(this, flags, point);
    // m_draftDrag is true only if the last mouse move came with the left button held. A plain
    // click, or a drag with draft mode off, takes the else branch and just discards the cache.
    if (m_draftDrag && CLumoraViewApp::Get().m_options.render.draftMode) {
        // The page without the selection's motion, as the next drag's background.
        const int cursor = GetWindow() ? GetWindow()->GetCursor() : kCursorArrow;
        if (GetWindow()) {
            GetWindow()->SetCursor(kCursorWait);
            GetWindow()->InvalidateAll(true);
        }
        m_draftCache.reset();
        // Both settings are zeroed only for this render, so the cached bitmap is made without
        // them, and are put back straight after. The render reads them from the view, so the order
        // of save, clear, render and restore matters.
        const int lighting = m_lightingView;
        const int night = m_nightDraw;
        m_lightingView = 0;
        m_nightDraw = 0;
        const tagPOINT unset{kLumoraUnset, kLumoraUnset};
        m_draftCache = RenderToHBitmap(0, unset, unset);
        m_lightingView = lighting;
        m_nightDraw = night;
        m_draftDrag = false;
        if (GetWindow())
            GetWindow()->SetCursor(cursor);
    } else {
        m_draftCache.reset();
    }
}

void CDocView::OnMouseMove(unsigned flags, tagPOINT point)
{
    DispatchGuard guard(m_bDispatching);
    if (!guard.Entered())
        return;
    if (!m_active)
        return;
    // Reassigned on each move that gets this far, so a move without the button also clears a mark
    // left by an earlier drag. OnLButtonUp reads it.
    m_draftDrag = (flags & kMkLButton) != 0;
    if (m_splitMode && !(flags & kMkLButton)) {
        ShowStatusText(LoadResourceString(kIdsSelectHorizonLine));
        if (GetWindow()) {
            if (GetWindow()->GetCursor() != kCursorHorizon)
                GetWindow()->SetCursor(kCursorHorizon);
            GetWindow()->SetCapture();
            const tagPOINT at = GetWindow()->GetCursorPos();
            const tagRECT client = GetWindow()->GetClientRect();
            // The line spans the client width and is two pixels high around the cursor: at y = 100
            // it runs from 99 to 101.
            m_splitLine = tagRECT{0, at.y - 1, client.right - client.left, at.y + 1};
            GetWindow()->SetHorizonLine(m_splitLine);
            // Recording the point is what makes the next OnLButtonDown treat the click as a pick.
            m_splitPoint = at;
        }
        return;
    }
    // The code is read once, so the auto-scroll test below uses the tool that was current when the
    // move arrived, even if the tool's handler switches s_toolCode.
    const int code = CDrawTool::s_toolCode;
    if (CDrawTool* tool = CDrawTool::FindTool(code)) {
        // Snapping works on a copy, because the panning code below needs the raw position; a
        // snapped one would make the page jump in grid steps.
        tagPOINT snapped = point;
        if (m_snapToGrid)
            SnapToGrid(snapped);
        tool->OnMouseMove(this, flags, snapped);
        // The clone-brush cursor belongs to the clone tools, which are not
        // built yet.
        const tagPOINT at = GetWindow() ? GetWindow()->GetCursorPos() : point;
        // Scrolling needs a held left button. The zoom tool never scrolls, and the select tool
        // does so only with something selected.
        if (GetWindow() && (flags & kMkLButton) && code != toolZoom && (code != toolSelect || !m_selection.empty())) {
            const bool horizontal = GetWindow()->HasScrollBar(true);
            const bool vertical = GetWindow()->HasScrollBar(false);
            const tagRECT client = GetWindow()->GetClientRect();
            // The edges are tested separately, so a corner can scroll both ways. With a client
            // area 800 wide, x from 760 up scrolls right, and with left at 0, x up to 40 scrolls
            // left. A direction without a scroll bar is skipped.
            if (horizontal && at.x >= client.right - kAutoScrollMargin)
                GetWindow()->ScrollLine(true, 1);
            if (vertical && at.y >= client.bottom - kAutoScrollMargin)
                GetWindow()->ScrollLine(false, 1);
            if (horizontal && at.x <= client.left + kAutoScrollMargin)
                GetWindow()->ScrollLine(true, -1);
            if (vertical && at.y <= client.top + kAutoScrollMargin)
                GetWindow()->ScrollLine(false, -1);
        }
    }
    // Panning follows the mouse while space is down, with no button needed, and comes after the
    // tool has had the move. A start position negative on both axes turns it off.
    if (m_bSpaceDown && GetWindow() && !(m_panScroll.x < 0 && m_panScroll.y < 0)) {
        GetWindow()->SetCursor(kCursorPan);
        // The offset is always taken from the start values, so rounding or missed moves do not add
        // up. From scroll (100, 50) and start (300, 200), a move to (280, 210) gives (120, 40):
        // the page follows the cursor.
        GetWindow()->SetScrollPosition(
            tagPOINT{m_panScroll.x + m_panStart.x - point.x, m_panScroll.y + m_panStart.y - point.y});
        GetWindow()->InvalidateAll(false);
    }
}

void CDocView::OnLButtonDblClk(unsigned, tagPOINT point)
{
    DispatchGuard guard(m_bDispatching);
    if (!guard.Entered())
        return;
    if (!m_active || CDrawTool::s_toolCode != toolSelect)
        return;
    if (m_snapToGrid)
        SnapToGrid(point);
    if (m_selection.size() != 1)
        return;
    // dynamic_cast on a null pointer yields null, so a null entry simply fails all three tests.
    // Other component types are left alone.
    const CLumoraComponent* only = m_selection.front();
    if (dynamic_cast<const CLumoraImage*>(only) || dynamic_cast<const CLumoraLight*>(only) ||
        dynamic_cast<const CLumoraText*>(only))
        DuplicateSelection();
}

bool CDocView::OnRButtonUp(unsigned flags, tagPOINT point)
{
    DispatchGuard guard(m_bDispatching);
    if (!guard.Entered())
        return false;
    // As with the left button, the click that leaves full screen does nothing else, and false is
    // returned.
    if (m_fullScreen) {
        m_fullScreen = false;
        return false;
    }
    if (!m_active)
        return false;
    if (CDrawTool* tool = CDrawTool::FindTool(CDrawTool::s_toolCode)) {
        if (IsMultiClickTool(CDrawTool::s_toolCode))
            m_contextMenuArmed = false;
        if (m_snapToGrid)
            SnapToGrid(point);
        tool->OnRButtonUp(this, flags, point);
    } else {
        m_contextMenuArmed = true;
    }
    // Read after the tool has run, so a handler that switches s_toolCode changes the result.
    return CDrawTool::s_toolCode == toolSelect;
}

void CDocView::OnKeyDown(int key)
{
    // Space is handled before the guard, so its state is kept even while another handler is
    // running. Key repeat sends further downs; testing m_bSpaceDown keeps the first start
    // position, without which the pan would restart at each repeat.
    if (key == kVkSpace) {
        // Panning starts where the space bar went down.
        if (!m_bSpaceDown && GetWindow()) {
            m_panScroll = GetWindow()->GetScrollPosition();
            m_panStart = GetWindow()->GetCursorPos();
        }
        m_bSpaceDown = true;
        return;
    }
    // Other keys reach the tool only when something is selected.
    DispatchGuard guard(m_bDispatching);
    if (!guard.Entered() || m_selection.empty())
        return;
    if (CDrawTool* tool = CDrawTool::FindTool(CDrawTool::s_toolCode))
        tool->OnKeyDown(this, key);
}

void CDocView::OnKeyUp(int key)
{
    // No guard here either: a release dropped during another handler would leave panning switched
    // on.
    if (key == kVkSpace)
        m_bSpaceDown = false;
}

void CDocView::OnCaptureLost()
{
    CancelTracking();
}

void CDocView::OnEditProperties()
{
    if (m_selection.size() != 1 || CDrawTool::s_toolCode != toolSelect)
        return;
    if (CDrawTool* tool = CDrawTool::FindTool(toolSelect))
        tool->OnEditProperties(this);
}

bool CDocView::CanEditProperties() const
{
    // The null test on the front entry covers a selection of one that holds no component.
    if (m_selection.size() != 1 || !m_selection.front())
        return false;
    const CLumoraComponent* only = m_selection.front();
    if (dynamic_cast<const CLumoraGroup*>(only))
        return false;
    return dynamic_cast<const CLumoraPoly*>(only) || CDrawTool::s_toolCode == toolSelect;
}

void CDocView::OnViewFitPage() { ZoomFitPage(); }

void CDocView::OnModifyBackground()
{
    // Tracking ends before the dialog opens, so no capture or rubber band is left over while it is
    // up.
    CancelTracking();
    Select(nullptr, false);
    if (GetWindow())
        GetWindow()->InvalidateAll(true);
    CLumoraViewApp::Get().ShowBackgroundDialog(this);
}

// A photo held undecoded cannot be modified: the dialog would work on the
// blank page shown in its place and replace the photo with it.
bool CDocView::CanModifyBackground() const
{
    return m_pDocument && m_pDocument->m_nPageCount > 0 && !HoldsUndecodedBackground();
}

void CDocView::CancelTracking()
{
    // Exceptions stop here, so callers such as ChooseTool and OnEscape carry on with their own
    // steps. A throw skips whatever remains of the cancelling.
    try {
        m_lastDraw.partCode = 0;
        m_pendingInsert = false;
        if (m_randomizePending) {
            // Duplicate and randomize is not built yet; its flag just ends.
            if (GetWindow())
                GetWindow()->InvalidateAll(true);
            m_randomizePending = false;
        }
        // A difference in either direction counts as a pattern rectangle in progress, so a flat
        // one such as (10, 20, 50, 20) also resets the pattern mode.
        if (m_patternRect.right != m_patternRect.left || m_patternRect.bottom != m_patternRect.top) {
            CLumoraViewApp::Get().m_pattern.mode = kLumoraUnset;
            if (GetWindow())
                GetWindow()->InvalidateAll(true);
        }
        m_patternRect = tagRECT{};
        if (GetWindow()) {
            GetWindow()->ReleaseCapture();
            // A rubber band being dragged goes with the capture.
            GetWindow()->SetFocusRect(tagRECT{});
        }
        // OnCancel goes to the tool s_toolCode names at this moment, so callers that switch tools
        // must call this before changing the code.
        if (CDrawTool::s_toolCode != toolSelect)
            if (CDrawTool* tool = CDrawTool::FindTool(CDrawTool::s_toolCode))
                tool->OnCancel(this);
    } catch (...) {
    }
}

void CDocView::OnEscape()
{
    m_lastDraw.escapeMarker = 27;
    if (GetWindow())
        GetWindow()->ReleaseCapture();
    // In full screen, Escape only leaves that mode; the current tool and its work stay as they
    // are.
    if (m_fullScreen) {
        m_fullScreen = false;
        return;
    }
    if (m_splitMode) {
        m_splitMode = false;
        m_splitLine = tagRECT{};
        if (GetWindow()) {
            GetWindow()->SetHorizonLine(tagRECT{});
            GetWindow()->SetCursor(kCursorArrow);
        }
    }
    // CancelTracking below calls OnCancel again unless this call has changed s_toolCode, so a
    // tool's OnCancel has to bear two calls in a row.
    if (CDrawTool::s_toolCode != toolSelect)
        if (CDrawTool* tool = CDrawTool::FindTool(CDrawTool::s_toolCode))
            tool->OnCancel(this);
    CancelTracking();
    if (GetWindow())
        GetWindow()->InvalidateAll(true);
    // Set last, after the cancelling above has reached the tool that was in use.
    CDrawTool::s_toolCode = toolSelect;
    EndToolTip();
}

void CDocView::EndToolTip()
{
    // Without this test, each click would overwrite the status text, even when no tool tip is
    // showing.
    if (!m_bToolTipShown)
        return;
    ShowStatusText(LoadResourceString(kIdsReady));
    m_bToolTipShown = false;
}

void CDocView::ChooseTool(int toolCode, unsigned tipId)
{
    // Must come before the new code is set, or the cancel would go to the new tool and not the one
    // being left.
    CancelTracking();
    CDrawTool::s_toolCode = toolCode;
    const std::string tip = LoadResourceString(int(tipId));
    // Only the part before the first line break is shown. If there is none, find returns npos and
    // substr gives the whole text.
    ShowStatusText(tip.substr(0, tip.find('\n')));
    // Lets EndToolTip restore the ready text at the next click that reaches a tool, or on Escape.
    m_bToolTipShown = true;
}
