// The action protocol and the add and move actions.
#include "photo/document/CAction.h"

#include <algorithm>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CUndoManager.h"
#include "photo/effects/ImageSaving.h"

namespace {

std::vector<CActionObserver*>& Observers()
{
    static std::vector<CActionObserver*> observers;
    return observers;
}

bool SameRect(const tagRECT& a, const tagRECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

// CAction -----------------------------------------------------------------

CAction::CAction(CLumoraEngineDoc* document, int nameId, bool recorded)
    : m_pDocument(document), m_bRecorded(recorded), m_nNameId(nameId)
{
    if (nameId != 0)
        m_strName = LoadResourceString(nameId);
}

CAction::~CAction()
{
    // A copy: an observer may take itself off the list while told.
    const std::vector<CActionObserver*> observers = Observers();
    for (CActionObserver* observer : observers)
        observer->OnActionDeleted(this);
}

void CAction::AddObserver(CActionObserver* observer)
{
    if (observer && std::find(Observers().begin(), Observers().end(), observer) == Observers().end())
        Observers().push_back(observer);
}

void CAction::RemoveObserver(CActionObserver* observer) { std::erase(Observers(), observer); }

void CAction::Do()
{
    if (m_bRecorded)
        if (CUndoManager* manager = LumoraGetUndoManager()) {
            try {
                manager->Submit(m_pDocument, this);
            } catch (...) {
                return;
            }
            m_bSubmitted = manager->Holds(m_pDocument, this);
        }
    m_bDone = true;
}

bool LumoraCanStartAction(const CAction* pending) { return !pending || pending->IsFinished(); }

void LumoraDiscardAction(CAction*& pending, CLumoraEngineDoc* undoDocument)
{
    if (!pending)
        return;
    CAction* action = pending;
    pending = nullptr;
    CUndoManager* manager = LumoraGetUndoManager();
    if (manager && manager->Holds(undoDocument, action) && !manager->DiscardLast(undoDocument, action))
        return; // deeper in the history: the manager keeps and deletes it
    delete action;
}

// CLumoraAction -----------------------------------------------------------

CLumoraAction::CLumoraAction(CLumoraViewBase* view, int nameId)
    : CAction(view ? view->GetUndoDocument() : nullptr, nameId, true), m_pView(view)
{
}

void CLumoraAction::Undo()
{
    CAction::Undo();
    if (m_pView)
        m_pView->TakeFocus();
}

void CLumoraAction::Redo()
{
    CAction::Redo();
    if (m_pView)
        m_pView->TakeFocus();
}

CLumoraEngineDoc* CLumoraAction::TargetDocument() const { return m_pDocument; }

// CAddAction --------------------------------------------------------------

CAddAction::CAddAction(CLumoraViewBase* view, int nameId, CLumoraComponent* component)
    : CLumoraAction(view, nameId), m_pComponent(component)
{
}

CAddAction::~CAddAction()
{
    if (!m_bInDocument && m_pComponent)
        m_pComponent->DeleteSelf();
}

void CAddAction::Do()
{
    CLumoraAction::Do();
    CLumoraEngineDoc* document = TargetDocument();
    if (!document || !m_pComponent)
        return;
    // A copy made with the document (Clone) is in its list already: listed
    // twice it would be deleted twice.
    const CLumoraEngineDoc::ComponentList& list = document->GetComponents();
    if (std::find(list.begin(), list.end(), m_pComponent) == list.end())
        document->AddComponent(m_pComponent);
    m_bInDocument = true;
    if (m_pView)
        m_pView->Select(m_pComponent, false);
}

void CAddAction::Undo()
{
    CLumoraAction::Undo();
    CLumoraEngineDoc* document = TargetDocument();
    if (!document || !m_pComponent || !m_bInDocument)
        return;
    document->UpdateAllViews(1, m_pComponent);
    document->RemoveComponent(m_pComponent);
    m_bInDocument = false;
}

void CAddAction::Redo()
{
    CLumoraAction::Redo();
    CLumoraEngineDoc* document = TargetDocument();
    if (!document || !m_pComponent || m_bInDocument)
        return;
    document->AddComponent(m_pComponent);
    m_bInDocument = true;
    if (m_pView)
        m_pView->Select(m_pComponent, false);
    m_pComponent->UpdateViews();
}

// CMoveAction -------------------------------------------------------------

CMoveAction::CMoveAction(CLumoraViewBase* view, int nameId, const std::vector<CLumoraComponent*>& components)
    : CLumoraAction(view, nameId), m_components(components)
{
    m_rects.reserve(m_components.size());
    for (const CLumoraComponent* c : m_components)
        m_rects.push_back(c ? c->m_rect : tagRECT{});
}

void CMoveAction::Do()
{
    CLumoraAction::Do();
    if (m_nNameId == kActionMove)
        Finish();
}

void CMoveAction::Swap()
{
    CLumoraEngineDoc* document = TargetDocument();
    if (document)
        document->UpdateAllViews(2, m_components);
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        CLumoraComponent* c = m_components[i];
        if (!c || c->m_bLocked)
            continue;
        const tagRECT current = c->m_rect;
        if (!SameRect(current, m_rects[i]))
            c->MoveTo(m_rects[i], m_pView);
        m_rects[i] = current;
    }
    if (document)
        document->UpdateAllViews(2, m_components);
}

void CMoveAction::Undo()
{
    CLumoraAction::Undo();
    Swap();
}

void CMoveAction::Redo()
{
    CLumoraAction::Redo();
    Swap();
}
