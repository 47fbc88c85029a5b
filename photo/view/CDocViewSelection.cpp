// The editing view's selection, its conversions between client and page
// coordinates, and the action it is building.
#include <algorithm>

#include "photo/document/CAction.h"
#include "photo/document/CUndoManager.h"
#include "photo/view/CDocView.h"
#include "photo/view/CViewWindow.h"

// The search comes first, so a component that is not selected, null included, returns false with
// no update sent.
bool CDocView::Deselect(CLumoraComponent* component)
{
    const auto found = std::find(m_selection.begin(), m_selection.end(), component);
    if (found == m_selection.end())
        return false;
    // The update runs while the component is still in the list. It must leave m_selection
    // unchanged, because the erase below uses the iterator found before the call.
    OnUpdate(1, component);
    m_selection.erase(found);
    return true;
}

void CDocView::ForgetComponent(CLumoraComponent* component)
{
    // Unlike Deselect, this sends no update and does not report whether the pointer was there;
    // only the address is compared.
    std::erase(m_selection, component);
}

void CDocView::SelectWithinRect(const tagRECT& rect, bool add, bool crossing)
{
    // This comes before the document check, so a plain drag reaches the old selection even in a
    // view without a document.
    if (!add)
        Select(nullptr, false);
    tagRECT page = rect;
    ClientToDocRect(page);
    // A drag up or to the left arrives with its edges reversed: left 50 and right 10 become 10 and
    // 50, as the tests below take an ordered rectangle.
    if (page.left > page.right)
        std::swap(page.left, page.right);
    if (page.top > page.bottom)
        std::swap(page.top, page.bottom);
    if (!m_pDocument)
        return;
    // A copy: selecting repaints, and nothing here changes the list.
    const CLumoraEngineDoc::ComponentList components = m_pDocument->GetComponents();
    for (CLumoraComponent* c : components) {
        // Members of a group are passed over, so a drag does not pick them one by one out of their
        // group.
        if (!c || c->m_pGroup)
            continue;
        if (crossing ? c->Intersects(page, this) : c->IsInside(page))
            Select(c, true);
    }
}

void CDocView::DuplicateSelection()
{
    if (m_selection.empty() || !m_pDocument)
        return;
    int copies = 0;
    // Iterating over a copy keeps the loop valid whatever running the add actions does to
    // m_selection.
    const std::vector<CLumoraComponent*> selection = m_selection;
    for (CLumoraComponent* source : selection) {
        if (!source)
            break;
        // Groups are not duplicated, and they do not count towards the copies selected at the end.
        if (dynamic_cast<CLumoraGroup*>(source))
            continue;
        CLumoraComponent* copy = source->Clone(m_pDocument);
        if (!copy)
            continue;
        // A picture kept in the view's cache leaves the copy nothing to build
        // its outline from.
        if (copy->GetRegion().IsEmpty() && !source->GetRegion().IsEmpty())
            copy->SetRegion(source->GetRegion());
        auto* add = new CAddAction(this, kActionAddObject, copy);
        // The view holds the action before it runs, and the previous copy's action is deleted here
        // if it was never submitted.
        SetLastAction(add);
        add->Do();
        ++copies;
    }
    m_selection.clear();
    const CLumoraEngineDoc::ComponentList& all = m_pDocument->GetComponents();
    // The copies are taken to be the last entries of the list: with 7 components after 2 copies,
    // first is 5 and entries 5 and 6 are selected. The comparison keeps the unsigned subtraction
    // from wrapping below zero.
    const size_t first = all.size() >= size_t(copies) ? all.size() - size_t(copies) : 0;
    for (size_t i = first; i < all.size(); ++i)
        Select(all[i], true);
    if (m_lastAction)
        m_lastAction->Finish();
}

void CDocView::ClientToDocRect(tagRECT& rect) const
{
    ClientToDoc(rect);
}

void CDocView::DocToClientPoint(tagPOINT& point) const
{
    DocToClient(point);
}

void CDocView::DocToClient(tagRECT& rect) const
{
    tagPOINT a{rect.left, rect.top}, b{rect.right, rect.bottom};
    DocToClient(a);
    DocToClient(b);
    // The corners are ordered again after conversion, so callers get left <= right and top <=
    // bottom even from a reversed rectangle.
    rect = tagRECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void CDocView::SnapToGrid(tagPOINT& point) const
{
    // Without a document or a positive grid size the step is 10, which also rules out dividing by
    // zero. With 10, 27 becomes 20 and -27 becomes -20.
    const int s = m_pDocument && m_pDocument->m_nGridSize > 0 ? m_pDocument->m_nGridSize : 10;
    // Integer division rounds toward zero, as the grid does on both sides of 0.
    point.x = s * (point.x / s);
    point.y = s * (point.y / s);
}

bool CDocView::CanStartAction() const
{
    return LumoraCanStartAction(m_lastAction);
}

void CDocView::SetLastAction(CLumoraAction* action)
{
    // Setting the same action again must do nothing, otherwise an unsubmitted one would be deleted
    // below and then kept as a dangling pointer.
    if (m_lastAction == action)
        return;
    // Nobody else holds an action the manager never took.
    if (m_lastAction && !m_lastAction->IsSubmitted())
        delete m_lastAction;
    m_lastAction = action;
}

void CDocView::RecordLastAction()
{
    if (m_lastAction)
        m_lastAction->Do();
}

void CDocView::DiscardLastAction()
{
    CAction* pending = m_lastAction;
    LumoraDiscardAction(pending, GetUndoDocument());
    // Cleared whatever became of the action, so the view keeps no pointer to something it has
    // given up.
    m_lastAction = nullptr;
}

void CDocView::OnActionDeleted(const CAction* action)
{
    // Forgetting the pointer here keeps a later SetLastAction from calling IsSubmitted on a
    // deleted action.
    if (action && action == m_lastAction)
        m_lastAction = nullptr;
}

void CDocView::RefreshPanes(int flag)
{
    CLumoraViewApp::Get().RefreshPanes(flag);
}

void CDocView::ShowStatusText(const std::string& text)
{
    CLumoraViewApp::Get().SetStatusText(text);
}

bool CDocView::PlacementOutlineDisabled() const
{
    return CLumoraViewApp::Get().m_options.noPlacementOutline != 0;
}
