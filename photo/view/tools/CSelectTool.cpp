/*
 * Turns presses, moves, releases and keys into selecting, moving and resizing components. A press
 * chooses the mode: a handle of the single selected component gives a resize, a component gives a
 * move, and empty page gives a selection band. Moves under the capture act by that mode and set a
 * pending undo action, while moves without it only care for cursor, hints and the placement
 * outline. The release records the pending action or selects by the band, and the base class ends
 * the drag last. The mouse and key handlers here catch every exception, so a failure ends that
 * event only.
 */
#include "photo/view/tools/CSelectTool.h"

#include <algorithm>
#include <cmath>

#include "photo/document/CAction.h"
#include "photo/document/CTransformActions.h"
#include "photo/document/LumoraGeometry.h"
#include "photo/effects/LineCaps.h"
#include "photo/effects/ImageSaving.h"
#include "photo/view/CDocView.h"
#include "photo/view/CLumoraTracker.h"
#include "photo/view/CViewWindow.h"
#include "resources/pictavo/PictavoStringIds.h"

namespace {

// The kinds whose handles the select tool drags by rules of their own.
constexpr int kKindPolygon = 0;
constexpr int kKindClosedCurve = 3;
constexpr int kKindPerspectiveQuad = 6;
constexpr int kKindFreeformLine = 13;
// How far below the bounds' top the pattern height point may go.
constexpr int kPatternHeightReach = 61;
// The placement outline grows by this many page units, twice.
constexpr int kOutlineDilation = 3;

// Swaps sides so that left <= right and top <= bottom. A band pulled up and to the left arrives as
// {50, 80, 10, 20} and becomes {10, 20, 50, 80}.
tagRECT Normalised(tagRECT r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

// Null for an empty selection and for several components alike, which limits handle work to
// exactly one.
CLumoraComponent* SingleSelection(const CDocView* view)
{
    return view->m_selection.size() == 1 ? view->m_selection.front() : nullptr;
}

// True only for an unfinished action of this name that belongs to this view. Callers record or
// finish the view's last action on the strength of it, so one that is already done, or is another
// view's, must not match. The dynamic_cast comes first because the static_cast relies on it.
bool PendingIs(const CDocView* view, int nameId)
{
    const CAction* pending = view->m_lastAction;
    return pending && !pending->IsFinished() && pending->GetNameId() == nameId &&
           dynamic_cast<const CLumoraAction*>(pending) &&
           static_cast<const CLumoraAction*>(pending)->GetView() == view;
}

// The distance of p from the segment a-b.
double SegmentDistance(tagPOINT p, tagPOINT a, tagPOINT b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double length2 = dx * dx + dy * dy;
    // The fraction of the way from a to b nearest to p. Clamping measures points beyond an end to
    // that end: from (13, 4) to the segment (0, 0)-(10, 0), t is 1.3, cut to 1, and the distance
    // is 5. A segment of no length takes t = 0, the distance to a.
    double t = length2 > 0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// Whether the 2 x 2 square at p meets the line through points, widened by
// twice the pen width (half of it on each side).
bool TouchesLine(const std::vector<tagPOINT>& points, tagPOINT p, int penWidth)
{
    // A pen width of 4 gives a reach of 5; widths of 1 and below give 2.
    const double reach = std::max(1, penWidth) + 1.0;
    for (size_t i = 1; i < points.size(); ++i)
        if (SegmentDistance(p, points[i - 1], points[i]) <= reach)
            return true;
    // A lone point is measured as a segment of no length; an empty list touches nothing.
    return points.size() == 1 && SegmentDistance(p, points[0], points[0]) <= reach;
}

// The corners stay convex and not all on one line.
bool StaysConvex(const CLumoraComponent* c, int handle, tagPOINT p)
{
    PfPoint q[4];
    for (int i = 1; i <= 4; ++i) {
        // Handles count from 1. The dragged corner is taken at its proposed place and the other
        // three where they are, so the shape is judged before anything moves.
        const tagPOINT h = i == handle ? p : c->GetHandle(i);
        q[i - 1] = PfPoint{h.x, h.y};
    }
    return IsConvexQuad(q[0].x, q[0].y, q[1].x, q[1].y, q[2].x, q[2].y, q[3].x, q[3].y) &&
           PolygonConvexity(q, 4) != 0;
}

bool Holds(const tagRECT& r, tagPOINT p)
{
    const tagRECT n = Normalised(r);
    // The right and bottom edges are outside: 0 to 10 holds 9 but not 10.
    return p.x >= n.left && p.x < n.right && p.y >= n.top && p.y < n.bottom;
}

// Joins the region with four copies of itself, each moved 3 units along one axis. A 10 x 10 square
// thus reaches 16 x 16 with its corners notched. The copies come from the region as passed, not
// from the growing result, so one call adds exactly 3 on each side.
PfRegion Dilated(const PfRegion& region)
{
    PfRegion grown = region;
    const int d = kOutlineDilation;
    const int steps[4][2] = {{0, d}, {0, -d}, {-d, 0}, {d, 0}};
    for (const auto& s : steps) {
        PfRegion moved = region;
        moved.Translate(s[0], s[1]);
        grown.Union(moved);
    }
    return grown;
}

} // namespace

CSelectTool::CSelectTool() : CDrawTool(toolSelect) {}

void CSelectTool::OnLButtonDown(CDocView* view, unsigned flags, tagPOINT point)
{
    if (!view)
        return;
    try {
        tagPOINT p = point;
        view->ClientToDoc(p);
        s_selectMode = selectNone;
        // Handles are tried before components, so a handle lying over another component can still
        // be grabbed.
        if (CLumoraComponent* only = SingleSelection(view)) {
            s_dragHandle = CLumoraTracker::HitTest(*only, p, *view, true);
            if (s_dragHandle != 0)
                s_selectMode = selectSize;
        }
        CLumoraEngineDoc* document = view->GetDocument();
        if (s_selectMode == selectNone && document) {
            if (CLumoraComponent* c = document->ComponentAt(p)) {
                s_selectMode = selectMove;
                // A plain press on a component that is already selected changes nothing, so
                // several selected components can be dragged together. With Control the press
                // takes it out of the selection.
                if (!view->IsSelected(c) && !view->m_pendingInsert)
                    view->Select(c, (flags & kMkControl) != 0);
                else if (flags & kMkControl)
                    view->Deselect(c);
                // While an insert is pending, only a selected component can be pressed. Returning
                // here skips the capture, so no drag begins.
                if (view->m_pendingInsert && !view->IsSelected(c)) {
                    s_selectMode = selectNone;
                    return;
                }
                view->RefreshPanes(1);
            }
        }
        if (s_selectMode == selectNone && !view->m_pendingInsert) {
            // Shift keeps the present selection while a new band is drawn.
            if (!(flags & kMkShift))
                view->Select(nullptr, false);
            s_selectMode = selectNet;
            if (view->GetWindow())
                view->GetWindow()->SetFocusRect(tagRECT{point.x, point.y, point.x, point.y});
            view->RefreshPanes(1);
        }
        // The first move measures its step from this page point.
        s_lastDocPoint = p;
        CDrawTool::OnLButtonDown(view, flags, point);
    } catch (...) {
    }
}

void CSelectTool::OnMouseMove(CDocView* view, unsigned flags, tagPOINT point)
{
    if (!view)
        return;
    try {
        // The capture is tested before the tool code because the polygon tool passes its moves on
        // to here: its rubber point is dragged with another code current. Hovering is for the
        // select tool alone.
        if (view->GetWindow() && view->GetWindow()->HasCapture())
            DragWhileCaptured(view, flags, point);
        else if (s_toolCode == toolSelect)
            HoverWithoutCapture(view, flags, point);
    } catch (...) {
    }
}

void CSelectTool::DragWhileCaptured(CDocView* view, unsigned flags, tagPOINT point)
{
    if (s_selectMode == selectNet) {
        view->GetWindow()->SetFocusRect(Normalised(tagRECT{s_downPoint.x, s_downPoint.y, point.x, point.y}));
        // The base stores s_lastPoint, from which the release takes the far corner of the band.
        CDrawTool::OnMouseMove(view, flags, point);
        return;
    }
    tagPOINT p = point;
    view->ClientToDoc(p);
    const int dx = p.x - s_lastDocPoint.x;
    const int dy = p.y - s_lastDocPoint.y;
    if (s_selectMode == selectMove) {
        // Set before anything moves and left pending; the release records it, so a whole drag
        // makes one step.
        if (view->CanStartAction())
            view->SetLastAction(new CMoveAction(view, kActionMove, view->m_selection));
        for (CLumoraComponent* c : view->m_selection) {
            // A locked component stays selected but is left out of the move.
            if (!c || c->m_bLocked)
                continue;
            // The rectangle, not the box around its rotation, moves.
            tagRECT moved = c->m_rect;
            moved.left += dx;
            moved.right += dx;
            moved.top += dy;
            moved.bottom += dy;
            c->MoveTo(moved, view);
        }
    } else if (s_dragHandle > 0 && s_selectMode == selectSize) {
        if (CLumoraComponent* only = SingleSelection(view)) {
            // Undo puts the handle back where it was, not where the press
            // near it landed.
            if (view->CanStartAction()) {
                const tagPOINT start = only->GetHandle(s_dragHandle);
                view->SetLastAction(new CSizeAction(view, kActionResize, s_dragHandle, start.x, start.y, only));
            }
            DragHandle(view, only, flags, p, point);
        }
    }
    // Each move counts from the one before: page x going 100, 103, 110 moves the components by 3
    // and then 7, 10 in all.
    s_lastDocPoint = p;
    s_lastPoint = point;
    // Under another tool's code the cursor is left alone, since that tool has already set its own.
    if (s_selectMode == selectSize && s_toolCode == toolSelect) {
        if (!view->m_selection.empty() && view->GetWindow())
            ShowCursor(view, view->m_selection.back()->GetHandleCursor(s_dragHandle));
    } else if (s_toolCode == toolSelect) {
        CDrawTool::OnMouseMove(view, flags, point);
    }
}

// Applies the rules of the component's kind before moving the handle to p. A refused position is
// dropped, not adjusted, so the handle waits at its last accepted place until the pointer returns
// to an allowed one. Here p is in page units and point in client pixels.
void CSelectTool::DragHandle(CDocView* view, CLumoraComponent* c, unsigned flags, tagPOINT p, tagPOINT point)
{
    const int handle = s_dragHandle;
    auto* poly = dynamic_cast<CLumoraPoly*>(c);
    const int count = c->GetHandleCount();
    // With fewer than 3 points an end has no line left to run into, only the other end, and it
    // moves freely.
    if (c->m_nKind == kKindFreeformLine && poly && poly->m_points.size() >= 3 &&
        (handle == 1 || handle == int(poly->m_points.size()))) {
        // A line end is never dropped onto the rest of the line.
        std::vector<tagPOINT> rest = poly->m_points;
        if (handle == 1)
            rest.erase(rest.begin());
        else
            rest.pop_back();
        // The rest still holds the neighbour of the dragged end, so the end cannot be dropped on
        // that either. With a pen width of 1 it must stay more than 2 units away.
        if (!TouchesLine(rest, p, c->GetPenWidth()))
            c->MoveHandleTo(handle, p, view, 0, 0);
    } else if (c->m_nKind == kKindFreeformLine) {
        c->MoveHandleTo(handle, p, view, 0, 0);
    } else if (c->m_nKind == kKindPerspectiveQuad && handle >= 1 && handle <= 4) {
        if (StaysConvex(c, handle, p))
            c->MoveHandleTo(handle, p, view, flags, 0);
    } else if ((c->m_nKind == kKindPolygon || c->m_nKind == kKindClosedCurve) && poly && handle > count) {
        const tagRECT bounds = Normalised(c->m_rect);
        if (handle == count + 1) {
            if (Holds(bounds, p))
                c->MoveHandleTo(handle, p, view, 0, 0);
        } else if (handle == count + 2) {
            // Only the height can change: x is pinned to the left edge whatever the pointer does.
            p.x = bounds.left;
            if (p.y >= bounds.top && p.y <= bounds.top + kPatternHeightReach)
                c->MoveHandleTo(handle, p, view, 0, 0);
        } else {
            int extra = 0;
            if (flags & kMkControl) {
                tagPOINT down = s_downPoint, now = point;
                view->ClientToDoc(down);
                view->ClientToDoc(now);
                // Both points go through the view, so the distance is in page units: 10 client
                // pixels at zoom 2 make 5.
                extra = now.x - down.x;
                // Moves the reference to the pointer, so that the next step does not count the
                // same distance again.
                s_downPoint.x = point.x;
            }
            c->MoveHandleTo(handle, p, view, 0, extra);
        }
    } else {
        c->MoveHandleTo(handle, p, view, flags, 0);
    }
    // A light lights the whole page.
    if (dynamic_cast<CLumoraLight*>(c))
        c->UpdateViews();
}

void CSelectTool::HoverWithoutCapture(CDocView* view, unsigned flags, tagPOINT point)
{
    tagPOINT p = point;
    view->ClientToDoc(p);
    CLumoraComponent* only = SingleSelection(view);
    if (only) {
        const int h = CLumoraTracker::HitTest(*only, p, *view, true);
        if (h != 0 && !dynamic_cast<CLumoraGroup*>(only)) {
            const int cursor = only->GetHandleCursor(h);
            CViewWindow* window = view->GetWindow();
            // The hint is looked at only when the cursor changes, which keeps the status text from
            // being written again on every move over a handle.
            if (window && window->GetCursor() != cursor) {
                window->SetCursor(cursor);
                const auto* poly = dynamic_cast<const CLumoraPoly*>(only);
                if (h <= 8 && dynamic_cast<CLumoraImage*>(only))
                    ShowHint(view, kIdsHintProportionalSizing);
                else if (poly && (only->m_nKind == kKindPolygon || only->m_nKind == kKindClosedCurve) &&
                         h > only->GetHandleCount() + 2)
                    ShowHint(view, kIdsHintMoveOppositeHandle);
                else
                    m_bHint = false;
            }
            if (HasRegions())
                DropPlacementOutline(view, point, only);
            return;
        }
        // Puts the ready text back once, after the pointer has left a handle that showed a hint.
        if (m_bHint) {
            view->ShowStatusText(LoadResourceString(kIdsReady));
            m_bHint = false;
        }
        CDrawTool::OnMouseMove(view, flags, point);
        CLumoraEngineDoc* document = view->GetDocument();
        if (document && document->ComponentAt(p) == only) {
            // Must follow the base move, which may have chosen the placement cursor.
            // ShowPlacementOutline needs that cursor, so the outline stays away while the pointer
            // is over the selected component.
            ShowCursor(view, kCursorMove);
            if (HasRegions())
                DropPlacementOutline(view, point, only);
        }
    } else {
        if (m_bHint) {
            view->ShowStatusText(LoadResourceString(kIdsReady));
            m_bHint = false;
        }
        CDrawTool::OnMouseMove(view, flags, point);
    }
    if (!(flags & kMkLButton))
        ShowPlacementOutline(view, point);
}

void CSelectTool::ShowHint(CDocView* view, unsigned stringId)
{
    view->ShowStatusText(LoadResourceString(int(stringId)));
    // Remembers that a hint is showing, so that a later hover restores the ready text.
    m_bHint = true;
}

void CSelectTool::DropPlacementOutline(CDocView* view, tagPOINT point, const CLumoraComponent* component)
{
    // Emptied even without a window; HasRegions is then false, and further hovering does not
    // repeat the repaint.
    FreeRegions();
    CViewWindow* window = view->GetWindow();
    if (!window)
        return;
    window->SetPlacementOutline(PfRegion());
    const tagRECT b = Normalised(component->m_rect);
    const float zoom = view->GetZoomScale();
    const int w = int((b.right - b.left) * zoom), h = int((b.bottom - b.top) * zoom);
    // Half the zoomed size plus the whole page size as a margin. A width of 100 at zoom 2 gives
    // 100 + 100, so 200 on each side of the pointer.
    const int halfW = w / 2 + (b.right - b.left), halfH = h / 2 + (b.bottom - b.top);
    window->InvalidateClient(tagRECT{point.x - halfW, point.y - halfH, point.x + halfW, point.y + halfH}, false);
}

void CSelectTool::ShowPlacementOutline(CDocView* view, tagPOINT point)
{
    CViewWindow* window = view->GetWindow();
    CLumoraEngineDoc* document = view->GetDocument();
    // The placement cursor, which the base move sets while an insert is pending, is the sign that
    // an outline is wanted. The outline is taken from the last component of the document.
    if (!window || !document || view->PlacementOutlineDisabled() || s_toolCode != toolSelect ||
        window->GetCursor() != kCursorPlacement || document->GetComponents().empty())
        return;
    const CLumoraComponent* last = document->GetComponents().back();
    if (!last || dynamic_cast<const CLumoraGroup*>(last) || last->GetRegion().IsEmpty())
        return;
    const tagRECT b = Normalised(last->m_rect);
    const int width = b.right - b.left, height = b.bottom - b.top;
    const float zoom = view->GetZoomScale();
    // Built once and kept until FreeRegions empties it; later moves only shift a copy.
    if (m_outline.IsEmpty()) {
        PfRegion outline = Dilated(Dilated(last->GetRegion()));
        const PfRect bounds = last->GetRegion().Bounds();
        // Brings the region to the size of the component's rectangle and then to the zoom: bounds
        // of 50 for a width of 100 at zoom 2 give 4. The max avoids a division by zero.
        const double sx = double(width) / std::max(1, bounds.width) * zoom;
        const double sy = double(height) / std::max(1, bounds.height) * zoom;
        if (!outline.Scale(std::max(sx, 1e-3), std::max(sy, 1e-3)))
            return;
        const PfRect at = outline.Bounds();
        // Puts the top left corner at the origin, so that the shift below is counted from there.
        outline.Translate(-at.x, -at.y);
        m_outline = outline;
    }
    if (m_outline.IsEmpty())
        return;
    // The outline's bottom centre sits on the pointer.
    PfRegion shown = m_outline;
    // A width of 101 and a height of 40 at zoom 1.5 put the corner 75 left of the pointer and 60
    // above it.
    shown.Translate(point.x - int(std::trunc(std::trunc(width / 2.0) * zoom)), point.y - int(std::trunc(height * zoom)));
    m_drawnOutline = shown;
    window->SetPlacementOutline(shown);
}

void CSelectTool::OnLButtonUp(CDocView* view, unsigned flags, tagPOINT point)
{
    if (!view)
        return;
    try {
        tagPOINT p = point;
        view->ClientToDoc(p);
        // A press and release without a move has set no action, so nothing is recorded.
        if (PendingIs(view, kActionMove))
            view->RecordLastAction();
        if (s_selectMode == selectSize && view->m_selection.size() == 1 && s_dragHandle > 0 &&
            PendingIs(view, kActionResize))
            view->RecordLastAction();
        CViewWindow* window = view->GetWindow();
        if (window && window->HasCapture()) {
            if (s_selectMode == selectNet) {
                window->SetFocusRect(tagRECT{});
                // Up and to the left takes every component the band touches.
                const bool crossing = s_lastPoint.x < s_downPoint.x && s_lastPoint.y < s_downPoint.y;
                view->SelectWithinRect(Normalised(tagRECT{s_downPoint.x, s_downPoint.y, s_lastPoint.x, s_lastPoint.y}),
                                       true, crossing);
            } else if (s_selectMode != selectNone && view->GetDocument()) {
                // The document's other views show the move or resize whole.
                const std::vector<CLumoraViewBase*> views = view->GetDocument()->GetViews();
                // This view is left out, as it was already passed to each MoveTo or MoveHandleTo
                // during the drag.
                for (CLumoraViewBase* other : views)
                    if (other != view)
                        other->OnUpdate(0, nullptr);
            }
        }
        // Comes last because it releases the capture and sets the handle to -1, and both are read
        // above.
        CDrawTool::OnLButtonUp(view, flags, point);
    } catch (...) {
    }
}

void CSelectTool::OnKeyDown(CDocView* view, int key)
{
    if (!view || view->m_selection.empty())
        return;
    try {
        // The four arrow codes are consecutive, 37 to 40, so a range check covers them.
        if (key >= kVkLeft && key <= kVkDown) {
            if (view->CanStartAction()) {
                view->SetLastAction(new CMoveAction(view, kActionMoveByArrows, view->m_selection));
                view->RecordLastAction();
            }
            const int dx = key == kVkLeft ? -1 : key == kVkRight ? 1 : 0;
            const int dy = key == kVkUp ? -1 : key == kVkDown ? 1 : 0;
            // Moved with the view, as a drag moves them, so that a picture's
            // quad, a light's beam and a shadow's tip go along and the
            // move's undo, which puts them back the same way, finds them there.
            for (CLumoraComponent* c : view->m_selection) {
                const tagRECT& r = c->m_rect;
                // Added in double, so that a coordinate at the limit of its 32 bits does not
                // overflow before Truncate brings it back.
                const auto by = [](std::int32_t v, int d) { return lumora_geometry::Truncate(double(v) + d); };
                c->MoveTo(tagRECT{by(r.left, dx), by(r.top, dy), by(r.right, dx), by(r.bottom, dy)}, view);
            }
            return;
        }
        // A key other than an arrow finishes a pending arrow move, which closes that run of
        // nudges.
        if (PendingIs(view, kActionMoveByArrows))
            view->m_lastAction->Finish();
    } catch (...) {
    }
}

void CSelectTool::OnEditProperties(CDocView* view)
{
    // Does nothing without a view, or unless exactly one component is selected.
    if (CLumoraComponent* only = view ? SingleSelection(view) : nullptr)
        only->EditProperties(view);
}
