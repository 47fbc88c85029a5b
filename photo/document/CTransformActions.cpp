// Rotation, flip and resize swaps, and the drawing-order moves.
#include "photo/document/CTransformActions.h"

#include <algorithm>
#include <cmath>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraShapes.h"

namespace {

// The component's own document takes precedence over the action's target document, which serves
// when the component is null or belongs to no document. The result can still be null if the
// fallback is, so callers test it.
CLumoraEngineDoc* DocumentOf(const CLumoraComponent* component, CLumoraEngineDoc* fallback)
{
    return component && component->m_pDocument ? component->m_pDocument : fallback;
}

// The handle at the same corner or edge once the rectangle's sides were put
// in order: a drag that crossed the opposite side put the dragged corner on
// the other side, and undo must take that corner back.
int HandleAfterSwap(int handle, bool swapX, bool swapY)
{
    // Other handle numbers have no mirror image and pass through unchanged, which also keeps the
    // table index in range.
    if (handle < 1 || handle > 8)
        return handle;
    // Handles 1 to 8 clockwise from the top-left corner.
    static constexpr int kMirrorX[9] = {0, 3, 2, 1, 8, 7, 6, 5, 4};
    static constexpr int kMirrorY[9] = {0, 7, 6, 5, 4, 3, 2, 1, 8};
    // The two mirrors are applied one after the other, so a drag across both sides ends at the
    // opposite corner: handle 1 becomes 3 by the first table and 5 by the second. Edge handles
    // change on one axis only: 2 stays 2 under the X mirror and becomes 6 under the Y mirror.
    if (swapX)
        handle = kMirrorX[handle];
    if (swapY)
        handle = kMirrorY[handle];
    return handle;
}

// Converting a double outside the int range is undefined in C++, so the value is clamped first;
// NaN and infinity give no movement. The cast drops the fraction towards zero: 2.7 gives 2 and
// -2.7 gives -2.
int TruncateOffset(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

} // namespace

// CRotateAction -----------------------------------------------------------

CRotateAction::CRotateAction(CLumoraViewBase* view, int nameId, const std::vector<CLumoraComponent*>& components)
    : CLumoraAction(view, nameId), m_components(components), m_nCount(static_cast<int>(components.size()))
{
    // The angles are read here, so the action must be constructed before the components are
    // rotated. A null component still gets an entry, which keeps both lists aligned by index.
    m_angles.reserve(m_components.size());
    for (const CLumoraComponent* c : m_components)
        m_angles.push_back(c ? c->GetRotation() : 0);
}

void CRotateAction::Do()
{
    CLumoraAction::Do();
    Finish();
}

// Serves undo and redo alike, because each call leaves behind what the next one needs. A component
// turned from 0 to 90 has 0 kept here; undo sets 0 and keeps 90, redo sets 90 and keeps 0. The
// views are told before and after the change, so that both the area the components leave and the
// one they come to cover are repainted.
void CRotateAction::Swap()
{
    CLumoraEngineDoc* document = TargetDocument();
    if (document)
        document->UpdateAllViews(2, m_components);
    for (int i = 0; i < m_nCount; ++i) {
        CLumoraComponent* c = m_components[static_cast<std::size_t>(i)];
        if (!c)
            continue;
        const int current = c->GetRotation();
        c->SetRotation(m_angles[static_cast<std::size_t>(i)]);
        m_angles[static_cast<std::size_t>(i)] = current;
    }
    if (document)
        document->UpdateAllViews(2, m_components);
}

void CRotateAction::Undo()
{
    CLumoraAction::Undo();
    Swap();
}

void CRotateAction::Redo()
{
    CLumoraAction::Redo();
    Swap();
}

// CFlipAction -------------------------------------------------------------

CFlipAction::CFlipAction(CLumoraViewBase* view, int nameId, const std::vector<CLumoraComponent*>& components)
    : CLumoraAction(view, nameId), m_components(components), m_nCount(static_cast<int>(components.size()))
{
    // Flags and angle are kept together, since Swap puts back both. As with rotation, they must be
    // taken before the flip is made.
    m_flags.reserve(m_components.size());
    m_angles.reserve(m_components.size());
    for (const CLumoraComponent* c : m_components) {
        m_flags.push_back(c ? c->GetFlags() : 0);
        m_angles.push_back(c ? c->GetRotation() : 0);
    }
}

void CFlipAction::Do()
{
    CLumoraAction::Do();
    Finish();
}

void CFlipAction::Swap()
{
    CLumoraEngineDoc* document = TargetDocument();
    if (document)
        document->UpdateAllViews(2, m_components);
    for (int i = 0; i < m_nCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        CLumoraComponent* c = m_components[at];
        if (!c)
            continue;
        // The current byte is held in a local until the kept one has been applied; writing it to
        // m_flags any earlier would destroy the state to be restored.
        const std::uint8_t old = c->GetFlags();
        c->SetFlags(m_flags[at]);
        c->Flip(0xFF, false); // rebuilds the mirror from the restored byte
        m_flags[at] = old;
        const int angle = c->GetRotation();
        c->SetRotation(m_angles[at]);
        m_angles[at] = angle;
    }
    if (document)
        document->UpdateAllViews(2, m_components);
}

void CFlipAction::Undo()
{
    CLumoraAction::Undo();
    Swap();
}

void CFlipAction::Redo()
{
    CLumoraAction::Redo();
    Swap();
}

// CSizeAction -------------------------------------------------------------

CSizeAction::CSizeAction(CLumoraViewBase* view, int nameId, int handle, int x, int y, CLumoraComponent* component)
    : CLumoraAction(view, nameId), m_pComponent(component), m_nHandle(handle), m_point{x, y}
{
}

// Runs after the drag, when the rectangle may have its sides reversed. If the right edge, handle
// 4, was dragged from beyond 50 to 20 while the left stood at 50, the rectangle becomes 20 to 50
// and the handle becomes 8, the left edge now at 20. m_point keeps the place where the drag
// started, which is where undo takes that handle.
void CSizeAction::Do()
{
    try {
        // A line's stored corners are its two ends: put in order they would
        // turn it onto the other diagonal.
        const auto* shape = dynamic_cast<const CLumoraRect*>(m_pComponent);
        if (m_pComponent && !(shape && shape->IsLine())) {
            tagRECT& r = m_pComponent->m_rect;
            // Both comparisons must be made before the next statement puts the sides in order,
            // after which they would always be false.
            const bool swapX = r.left > r.right, swapY = r.top > r.bottom;
            r = tagRECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                        std::max(r.top, r.bottom)};
            m_nHandle = HandleAfterSwap(m_nHandle, swapX, swapY);
        }
        CLumoraAction::Do();
        Recentre();
        Finish();
    } catch (...) {
    }
}

// Compares the centre with its image under the component's transforms and shifts the component by
// the difference in whole units. A centre at (100, 50) that maps to (104, 47) gives an offset of
// (4, -3). Without transforms the two points are equal and the offset is zero.
void CSizeAction::Recentre()
{
    try {
        if (!m_pComponent)
            return;
        const PfPointF c = m_pComponent->GetCenter();
        const std::unique_ptr<PfMatrix> m = m_pComponent->CopyTransforms();
        const PfPointF t = m ? m->Transform(c) : c;
        m_pComponent->Offset(TruncateOffset(double(t.x) - c.x), TruncateOffset(double(t.y) - c.y));
    } catch (...) {
    }
}

void CSizeAction::Swap()
{
    try {
        if (!m_pComponent)
            return;
        CLumoraEngineDoc* document = DocumentOf(m_pComponent, TargetDocument());
        if (document)
            document->UpdateAllViews(1, m_pComponent);
        // The handle's present place is read before the move, as it becomes the target of the next
        // swap. If the handle is at (200, 120) and m_point is (150, 100), undo moves it to (150,
        // 100) and keeps (200, 120) for redo.
        const tagPOINT p = m_pComponent->GetHandle(m_nHandle);
        m_pComponent->MoveHandleTo(m_nHandle, m_point, m_pView, 0, 0);
        m_point = p;
        Recentre();
        if (document)
            document->UpdateAllViews(1, m_pComponent);
    } catch (...) {
    }
}

void CSizeAction::Undo()
{
    CLumoraAction::Undo();
    Swap();
}

void CSizeAction::Redo()
{
    CLumoraAction::Redo();
    Swap();
}

// CMoveOneStepAction ------------------------------------------------------

CMoveOneStepAction::CMoveOneStepAction(CLumoraViewBase* view, int nameId, int forward, CLumoraComponent* component)
    : CLumoraAction(view, nameId), m_pComponent(component), m_nForward(forward)
{
}

// The document's list runs from back to front, so a step forward exchanges the component with the
// next entry: A in [A, B, C] gives [B, A, C]. The list is changed in place through the reference,
// and the view is asked to repaint only after an exchange.
bool CMoveOneStepAction::StepForward()
{
    CLumoraEngineDoc* document = DocumentOf(m_pComponent, TargetDocument());
    if (!document || !m_pComponent)
        return false;
    CLumoraEngineDoc::ComponentList& list = document->GetComponents();
    auto it = std::find(list.begin(), list.end(), m_pComponent);
    if (it == list.end() || it + 1 == list.end())
        return false;
    std::iter_swap(it, it + 1);
    if (m_pView)
        m_pView->InvalidateComponent(m_pComponent);
    return true;
}

// The mirror of StepForward: C in [A, B, C] gives [A, C, B]. Each undoes the other as long as the
// list is in the order the first one left.
bool CMoveOneStepAction::StepBackward()
{
    CLumoraEngineDoc* document = DocumentOf(m_pComponent, TargetDocument());
    if (!document || !m_pComponent)
        return false;
    CLumoraEngineDoc::ComponentList& list = document->GetComponents();
    auto it = std::find(list.begin(), list.end(), m_pComponent);
    if (it == list.end() || it == list.begin())
        return false;
    std::iter_swap(it, it - 1);
    if (m_pView)
        m_pView->InvalidateComponent(m_pComponent);
    return true;
}

void CMoveOneStepAction::Do()
{
    CLumoraAction::Do();
    // The result is kept because undo cannot tell from the list alone whether this action moved
    // anything. Without it, undoing a forward step on a component already in front would push it
    // one place back.
    m_bMoved = m_nForward ? StepForward() : StepBackward();
    Finish();
}

void CMoveOneStepAction::Undo()
{
    CLumoraAction::Undo();
    // A step that moved nothing has nothing to take back.
    if (m_bMoved)
        m_nForward ? StepBackward() : StepForward();
}

// m_bMoved keeps its value from Do, so undo and redo can alternate any number of times.
void CMoveOneStepAction::Redo()
{
    CLumoraAction::Redo();
    if (m_bMoved)
        m_nForward ? StepForward() : StepBackward();
}

// CMoveStepsAction --------------------------------------------------------

CMoveStepsAction::CMoveStepsAction(CLumoraViewBase* view, int nameId, int toFront, CLumoraComponent* successor,
                                   CLumoraComponent* component)
    : CLumoraAction(view, nameId), m_pComponent(component), m_nToFront(toFront), m_pSuccessor(successor)
{
}

// Erasing before appending leaves the component in the list exactly once, at the tail, and the
// others in their former order.
void CMoveStepsAction::MoveToFront()
{
    CLumoraEngineDoc* document = DocumentOf(m_pComponent, TargetDocument());
    if (!document || !m_pComponent)
        return;
    CLumoraEngineDoc::ComponentList& list = document->GetComponents();
    std::erase(list, m_pComponent);
    list.push_back(m_pComponent);
    if (m_pView)
        m_pView->InvalidateComponent(m_pComponent);
}

// Works like MoveToFront with the head of the list as the target: C in [A, B, C] gives [C, A, B].
void CMoveStepsAction::MoveToBack()
{
    CLumoraEngineDoc* document = DocumentOf(m_pComponent, TargetDocument());
    if (!document || !m_pComponent)
        return;
    CLumoraEngineDoc::ComponentList& list = document->GetComponents();
    std::erase(list, m_pComponent);
    list.insert(list.begin(), m_pComponent);
    if (m_pView)
        m_pView->InvalidateComponent(m_pComponent);
}

// The successor was handed to the constructor, so the caller must look it up before this runs;
// after the move the component's former neighbour can no longer be read from the list.
void CMoveStepsAction::Do()
{
    CLumoraAction::Do();
    m_nToFront ? MoveToFront() : MoveToBack();
    Finish();
}

void CMoveStepsAction::Undo()
{
    CLumoraAction::Undo();
    CLumoraEngineDoc* document = DocumentOf(m_pComponent, TargetDocument());
    if (!document || !m_pComponent)
        return;
    CLumoraEngineDoc::ComponentList& list = document->GetComponents();
    // The component is taken out first, because erasing shifts the entries and would invalidate a
    // position found earlier. With B of [A, B, C] moved to the front the list is [A, C, B];
    // erasing B and inserting it before its successor C restores [A, B, C]. A successor no longer
    // in the list leads to the tail, like none at all.
    std::erase(list, m_pComponent);
    auto at = m_pSuccessor ? std::find(list.begin(), list.end(), m_pSuccessor) : list.end();
    list.insert(at, m_pComponent);
    if (m_pView)
        m_pView->InvalidateComponent(m_pComponent);
}

void CMoveStepsAction::Redo()
{
    CLumoraAction::Redo();
    m_nToFront ? MoveToFront() : MoveToBack();
}
