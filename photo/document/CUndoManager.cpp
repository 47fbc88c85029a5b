// The undo manager and its per-owner stacks.
#include "photo/document/CUndoManager.h"

#include <algorithm>

#include "photo/document/CAction.h"
#include "photo/document/CLumoraEngineDoc.h"

namespace {

// Set and read through the functions below and not owned here: replacing the pointer deletes
// nothing, and it stays null until a manager is set.
CUndoManager* g_pUndoManager = nullptr;

// Registered message ids lie in the range the platform keeps for names
// registered at run time.
constexpr std::uint32_t kFirstRegisteredMessage = 0xC000;

} // namespace

// The three ids are fixed consecutive numbers starting at the base above, the same on every call;
// nothing is registered with the system here.
const UndoMessages& UndoManagerMessages()
{
    static const UndoMessages ids{kFirstRegisteredMessage, kFirstRegisteredMessage + 1, kFirstRegisteredMessage + 2};
    return ids;
}

CUndoManager* LumoraGetUndoManager() { return g_pUndoManager; }

void LumoraSetUndoManager(CUndoManager* manager) { g_pUndoManager = manager; }

// Clears only when there is something to undo or redo. ClearAll also forgets the saved state, so
// an owner marked clean with both stacks empty keeps its mark of 0 and goes on being reported as
// unmodified.
void LumoraClearUndo(void* owner)
{
    CUndoManager* manager = g_pUndoManager;
    if (manager && (manager->CanUndo(owner, 1) || manager->CanRedo(owner, 1)))
        manager->ClearHistory(owner);
}

// Fits the callback type of the managers. The cast requires that the owner was registered as a
// CLumoraEngineDoc pointer; a pointer to anything else would be used as a document.
void UndoNotifyDocument(void* owner, const UndoNotification* notification)
{
    if (!owner || !notification)
        return;
    static_cast<CLumoraEngineDoc*>(owner)->SetModifiedFlag(notification->modified != 0);
}

// CActionManager ----------------------------------------------------------

CActionManager::CActionManager(void* owner, int limit, UndoCallback callback)
    : m_pOwner(owner), m_pCallback(callback), m_nLimit(limit)
{
}

CActionManager::~CActionManager() { ClearAll(); }

// Takes ownership of an action that has already been carried out; it is stored here, not run. A
// null action only closes the newest step and notifies. The clean mark is a depth of the undo
// stack: saved at depth 3, undone twice to 1, two new actions would bring the depth back to 3 with
// different contents, which is why the mark is dropped first.
void CActionManager::Do(CAction* action)
{
    try {
        if (!m_undo.empty() && m_undo.back() && m_undo.back()->GetDocument() && !m_undo.back()->IsFinished())
            m_undo.back()->Finish();
        if (action) {
            // A clean depth above the current one was the state of a step
            // undone (or taken back) that this action now replaces: no
            // depth holds the saved state any more.
            if (m_nCleanMark > static_cast<std::int64_t>(m_undo.size()))
                m_nCleanMark = -1;
            // The undone steps started from a state that the new action has left behind, so they
            // can no longer be redone and are deleted.
            Clear(m_redo, static_cast<int>(m_redo.size()));
            // Equality: the stack never holds more than the limit.
            if (static_cast<int>(m_undo.size()) == m_nLimit && !m_undo.empty() && m_undo.front()) {
                // Dropping the oldest step lowers every remaining depth by one, so a mark of 2
                // would then point at another state.
                m_nCleanMark = -1;
                CAction* oldest = m_undo.front();
                m_undo.pop_front();
                delete oldest;
            }
            m_undo.push_back(action);
        }
        Notify(UndoManagerMessages().doId, 1);
    } catch (...) {
    }
}

void CActionManager::Undo(int n)
{
    try {
        // All or nothing: asking for 5 steps with 3 on the stack undoes none.
        if (n < 1 || !CanUndo(n))
            return;
        for (int i = 0; i < n; ++i) {
            // On the other stack before it steps: an action whose step fails
            // still belongs to the history, which deletes it in time.
            CAction* action = m_undo.back();
            m_redo.push_back(action);
            m_undo.pop_back();
            // A step still open to extension is closed before it is reversed, so no later edit can
            // be merged into it.
            if (action && !action->IsFinished())
                action->Finish();
            if (action)
                action->Undo();
        }
        Notify(UndoManagerMessages().undoId, n);
    } catch (...) {
    }
}

bool CActionManager::CanUndo(int n) const { return static_cast<std::int64_t>(m_undo.size()) >= n; }

// Takes steps from the back of the redo stack, where Undo put them, so the step undone last is
// redone first. No Finish is needed, as Undo has already finished each step it moved here.
void CActionManager::Redo(int n)
{
    try {
        if (n < 1 || !CanRedo(n))
            return;
        for (int i = 0; i < n; ++i) {
            CAction* action = m_redo.back();
            m_undo.push_back(action);
            m_redo.pop_back();
            if (action)
                action->Redo();
        }
        Notify(UndoManagerMessages().redoId, n);
    } catch (...) {
    }
}

bool CActionManager::CanRedo(int n) const { return static_cast<std::int64_t>(m_redo.size()) >= n; }

// Deletes from the front, the oldest entries of the undo stack. On the redo stack the front holds
// the step undone first, the one farthest from being redone. Each pointer leaves the stack before
// its action is deleted, so the stack never holds a dangling one.
void CActionManager::Clear(std::deque<CAction*>& stack, int count)
{
    try {
        for (int i = 0; i < count && !stack.empty(); ++i) {
            CAction* oldest = stack.front();
            stack.pop_front();
            delete oldest;
        }
    } catch (...) {
    }
}

void CActionManager::Notify(std::uint32_t message, int count)
{
    if (!m_pCallback)
        return;
    UndoNotification record;
    record.manager = LumoraGetUndoManager();
    record.message = message;
    record.count = count;
    // Unmodified means that the undo depth equals the clean mark. With a mark of 3, an undo to
    // depth 2 reports 1 and the redo back to 3 reports 0; a mark of -1 matches no depth. Callers
    // must therefore notify after their stack changes. The record lives on this call's stack, so a
    // callback must copy what it wants to keep.
    record.modified = m_nCleanMark != static_cast<std::int64_t>(m_undo.size()) ? 1 : 0;
    m_pCallback(m_pOwner, &record);
}

void CActionManager::ClearAll()
{
    Clear(m_undo, static_cast<int>(m_undo.size()));
    Clear(m_redo, static_cast<int>(m_redo.size()));
    // The steps between the saved state and this one are gone: no depth of
    // what follows is known to be the saved state.
    m_nCleanMark = -1;
}

void CActionManager::SetLimit(int limit)
{
    if (static_cast<int>(m_undo.size()) > limit)
        Clear(m_undo, static_cast<int>(m_undo.size()) - limit);
    if (static_cast<int>(m_redo.size()) > limit)
        Clear(m_redo, static_cast<int>(m_redo.size()) - limit);
    m_nLimit = limit;
    if (m_nCleanMark >= limit)
        m_nCleanMark = -1;
}

// The newest step is closed first: an edit merged into it later would alter the content without
// changing the depth, and the owner would still be reported as clean. No notification is sent.
void CActionManager::MarkClean()
{
    if (!m_undo.empty() && m_undo.back() && !m_undo.back()->IsFinished())
        m_undo.back()->Finish();
    m_nCleanMark = static_cast<std::int32_t>(m_undo.size());
}

// The action is neither undone nor deleted: its ownership passes to the caller, and null means
// there was none. With a mark of 3 at depth 3, the depth falls to 2 and the mark is dropped.
CAction* CActionManager::DiscardLast()
{
    if (m_undo.empty())
        return nullptr;
    CAction* newest = m_undo.back();
    m_undo.pop_back();
    // The saved state included the step taken back; it is not on the redo
    // stack to be reached again.
    if (m_nCleanMark > static_cast<std::int64_t>(m_undo.size()))
        m_nCleanMark = -1;
    return newest;
}

std::string CActionManager::GetActionName(bool redo, int index) const
{
    const std::deque<CAction*>& stack = redo ? m_redo : m_undo;
    // Index 0 is the step that would be undone or redone next. With 3 steps, index 2 gives
    // position 0, and index 3 gives -1 and so an empty name; signed arithmetic keeps that -1 from
    // wrapping to a large position.
    const std::int64_t at = static_cast<std::int64_t>(stack.size()) - index - 1;
    if (index < 0 || at < 0 || !stack[static_cast<std::size_t>(at)])
        return std::string();
    return stack[static_cast<std::size_t>(at)]->GetName();
}

int CActionManager::GetActionCount(bool redo) const
{
    return static_cast<int>(redo ? m_redo.size() : m_undo.size());
}

// CUndoManager ------------------------------------------------------------

CUndoManager::~CUndoManager()
{
    try {
        m_owners.clear();
    } catch (...) {
    }
}

// Compares addresses only and never looks into the owner. The pointer returned stays the property
// of m_owners and dies with Unregister.
CActionManager* CUndoManager::Find(void* owner) const
{
    for (const std::unique_ptr<CActionManager>& m : m_owners)
        if (m->GetOwner() == owner)
            return m.get();
    return nullptr;
}

void CUndoManager::Register(void* owner, int limit, UndoCallback callback)
{
    try {
        // Registering an owner again keeps its history and replaces the callback and the limit, so
        // there is at most one stack pair per owner. A smaller limit deletes the oldest steps at
        // once.
        if (CActionManager* m = Find(owner)) {
            m->SetCallback(callback);
            m->SetLimit(limit);
            return;
        }
        m_owners.push_back(std::make_unique<CActionManager>(owner, limit, callback));
    } catch (...) {
    }
}

void CUndoManager::Unregister(void* owner)
{
    try {
        auto it = std::find_if(m_owners.begin(), m_owners.end(),
                               [owner](const std::unique_ptr<CActionManager>& m) { return m->GetOwner() == owner; });
        if (it == m_owners.end())
            return;
        // The entry leaves the list before its actions are deleted, so a call made for this owner
        // during the deletion finds no history instead of a half-cleared one.
        std::unique_ptr<CActionManager> gone = std::move(*it);
        m_owners.erase(it);
        gone->ClearAll();
    } catch (...) {
    }
}

// For an owner that is not registered nothing takes the action: it is not deleted, and ownership
// stays with the caller.
void CUndoManager::Submit(void* owner, CAction* action)
{
    if (CActionManager* m = Find(owner))
        m->Do(action);
}

void CUndoManager::Undo(void* owner, int n)
{
    if (CActionManager* m = Find(owner))
        m->Undo(n);
}

bool CUndoManager::CanUndo(void* owner, int n) const
{
    const CActionManager* m = Find(owner);
    return m && m->CanUndo(n);
}

void CUndoManager::Redo(void* owner, int n)
{
    if (CActionManager* m = Find(owner))
        m->Redo(n);
}

bool CUndoManager::CanRedo(void* owner, int n) const
{
    const CActionManager* m = Find(owner);
    return m && m->CanRedo(n);
}

void CUndoManager::ClearHistory(void* owner)
{
    if (CActionManager* m = Find(owner))
        m->ClearAll();
}

void CUndoManager::DiscardLast(void* owner)
{
    if (CActionManager* m = Find(owner))
        m->DiscardLast();
}

// Takes the action back only if it is the newest undo step, so a caller cannot remove someone
// else's later step by mistake. True means that the action has left the history undeleted and is
// the caller's again.
bool CUndoManager::DiscardLast(void* owner, const CAction* action)
{
    CActionManager* m = Find(owner);
    if (!m || !action || m->GetUndoStack().empty() || m->GetUndoStack().back() != action)
        return false;
    m->DiscardLast();
    return true;
}

void CUndoManager::MarkClean(void* owner)
{
    if (CActionManager* m = Find(owner))
        m->MarkClean();
}

void CUndoManager::SetLimit(void* owner, int limit)
{
    if (CActionManager* m = Find(owner))
        m->SetLimit(limit);
}

void CUndoManager::SetCallback(void* owner, UndoCallback callback)
{
    if (CActionManager* m = Find(owner))
        m->SetCallback(callback);
}

std::string CUndoManager::GetActionName(void* owner, bool redo, int index) const
{
    const CActionManager* m = Find(owner);
    return m ? m->GetActionName(redo, index) : std::string();
}

int CUndoManager::GetActionCount(void* owner, bool redo) const
{
    const CActionManager* m = Find(owner);
    return m ? m->GetActionCount(redo) : 0;
}

int CUndoManager::GetLimit(void* owner) const
{
    const CActionManager* m = Find(owner);
    return m ? m->GetLimit() : 0;
}

UndoCallback CUndoManager::GetCallback(void* owner) const
{
    const CActionManager* m = Find(owner);
    return m ? m->GetCallback() : nullptr;
}

// Compares pointers without using the action, so it can also be asked about one that the history
// may have deleted already. Both stacks are searched, as an undone action still belongs to the
// history.
bool CUndoManager::Holds(void* owner, const CAction* action) const
{
    const CActionManager* m = Find(owner);
    if (!m || !action)
        return false;
    const auto& u = m->GetUndoStack();
    const auto& r = m->GetRedoStack();
    return std::find(u.begin(), u.end(), action) != u.end() || std::find(r.begin(), r.end(), action) != r.end();
}
