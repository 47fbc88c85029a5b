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
    try {
        CAction::Undo();
        if (m_pView)
            m_pView->TakeFocus();
    } catch (...) {
    }
}

void CLumoraAction::Redo()
{
    try {
        CAction::Redo();
        if (m_pView)
            m_pView->TakeFocus();
    } catch (...) {
    }
}

CLumoraEngineDoc* CLumoraAction::TargetDocument() const { return m_pDocument; }

// CAddAction --------------------------------------------------------------

CAddAction::CAddAction(CLumoraViewBase* view, int nameId, CLumoraComponent* component, CLumoraComponent* replaced)
    : CLumoraAction(view, nameId), m_pComponent(component), m_pReplaced(replaced != component ? replaced : nullptr)
{
}

CAddAction::~CAddAction()
{
    if (!m_bInDocument) {
        if (m_pComponent)
            m_pComponent->DeleteSelf();
    } else if (m_pReplaced) {
        m_pReplaced->DeleteSelf();
    }
}

void CAddAction::Apply()
{
    CLumoraEngineDoc* document = TargetDocument();
    if (!document || !m_pComponent)
        return;
    // A copy made with the document (Clone) is in its list already: listed
    // twice it would be deleted twice.
    const CLumoraEngineDoc::ComponentList& list = document->GetComponents();
    if (std::find(list.begin(), list.end(), m_pComponent) == list.end())
        document->AddComponent(m_pComponent);
    if (m_pView)
        m_pView->Select(m_pComponent, false);
}

void CAddAction::TakeOutReplaced()
{
    CLumoraEngineDoc* document = TargetDocument();
    if (!document || !m_pReplaced)
        return;
    m_nReplacedPosition = CLumoraEngineDoc::ComponentIndex(document->GetComponents(), m_pReplaced);
    document->UpdateAllViews(1, m_pReplaced);
    document->RemoveComponent(m_pReplaced);
}

void CAddAction::Do()
{
    try {
        CLumoraAction::Do();
        if (!TargetDocument() || !m_pComponent || m_bInDocument)
            return;
        TakeOutReplaced();
        Apply();
        m_bInDocument = true;
    } catch (...) {
    }
}

void CAddAction::Undo()
{
    try {
        CLumoraAction::Undo();
        CLumoraEngineDoc* document = TargetDocument();
        if (!document || !m_pComponent || !m_bInDocument)
            return;
        document->UpdateAllViews(1, m_pComponent);
        document->RemoveComponent(m_pComponent);
        m_bInDocument = false;
        if (m_pReplaced) {
            // Back at its place, as it was (its page kept).
            CLumoraEngineDoc::ComponentList& list = document->GetComponents();
            const int at = m_nReplacedPosition;
            if (at >= 1 && static_cast<std::size_t>(at - 1) < list.size())
                list.insert(list.begin() + (at - 1), m_pReplaced);
            else
                list.push_back(m_pReplaced);
            m_pReplaced->AttachMembers();
            document->UpdateAllViews(1, m_pReplaced);
        }
    } catch (...) {
    }
}

void CAddAction::Redo()
{
    try {
        CLumoraAction::Redo();
        CLumoraEngineDoc* document = TargetDocument();
        if (!document || !m_pComponent || m_bInDocument)
            return;
        TakeOutReplaced();
        Apply();
        m_bInDocument = true;
        m_pComponent->UpdateViews();
    } catch (...) {
    }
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
    try {
        CLumoraAction::Do();
        if (m_nNameId == kActionMove)
            Finish();
    } catch (...) {
    }
}

void CMoveAction::Apply()
{
    try {
        CLumoraEngineDoc* document = TargetDocument();
        if (document)
            document->UpdateAllViews(2, m_components);
        for (std::size_t i = 0; i < m_components.size(); ++i) {
            CLumoraComponent* c = m_components[i];
            if (!c)
                continue;
            const tagRECT current = c->m_rect;
            // A locked component stays where it is; its rectangle of now is
            // still what the next step swaps back.
            if (!c->m_bLocked && !SameRect(current, m_rects[i]))
                c->MoveTo(m_rects[i], m_pView);
            m_rects[i] = current;
        }
        if (document)
            document->UpdateAllViews(2, m_components);
    } catch (...) {
    }
}

void CMoveAction::Undo()
{
    try {
        CLumoraAction::Undo();
        Apply();
    } catch (...) {
    }
}

void CMoveAction::Redo()
{
    try {
        CLumoraAction::Redo();
        Apply();
    } catch (...) {
    }
}
