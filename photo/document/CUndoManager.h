#pragma once
// The per-document undo history of the image editor. One manager belongs to
// the application; it keeps, for every registered owner (a project
// document), an undo and a redo stack of actions, up to a depth limit, and
// tells the owner after every change whether its history is at the clean
// depth, which the document shows as its modified flag.
//
// Ownership: a submitted action belongs to the manager until the manager
// deletes it (trimming, clearing, unregistering, destruction); DiscardLast
// hands the newest one back to the caller. Everything runs on the
// user-interface thread.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class CAction;
class CUndoManager;

// The three registered message ids the notifications carry.
struct UndoMessages {
    std::uint32_t doId;
    std::uint32_t undoId;
    std::uint32_t redoId;
};
// Registers "UndoManager:Do", "UndoManager:Undo" and "UndoManager:Redo"
// once per process (the same ids on every call).
const UndoMessages& UndoManagerMessages();

struct UndoNotification {
    CUndoManager* manager = nullptr;
    std::uint32_t message = 0;
    std::int32_t count = 0;
    std::int32_t modified = 0; // the clean mark differs from the undo depth
};

using UndoCallback = void (*)(void* owner, const UndoNotification* notification);

// Sets the document's modified flag to the record's modified field; the
// owner must be a CLumoraEngineDoc.
void UndoNotifyDocument(void* owner, const UndoNotification* notification);

class CActionManager {
public:
    CActionManager(void* owner, int limit, UndoCallback callback);
    virtual ~CActionManager();
    CActionManager(const CActionManager&) = delete;
    CActionManager& operator=(const CActionManager&) = delete;

    // Finishes the open top action, clears the redo stack, drops the oldest
    // at the limit and pushes the action (a null one only finishes and
    // notifies).
    virtual void Do(CAction* action);
    // Steps n actions back or forward; nothing when the stack holds fewer.
    virtual void Undo(int n);
    virtual bool CanUndo(int n) const;
    virtual void Redo(int n);
    virtual bool CanRedo(int n) const;
    // Deletes up to count of the oldest entries of the stack.
    virtual void Clear(std::deque<CAction*>& stack, int count);
    virtual void Notify(std::uint32_t message, int count);

    void ClearAll();
    void SetLimit(int limit);
    void MarkClean();
    // The newest undo entry, taken out without deleting it; null when none.
    CAction* DiscardLast();
    std::string GetActionName(bool redo, int index) const;
    int GetActionCount(bool redo) const;

    void* GetOwner() const { return m_pOwner; }
    int GetLimit() const { return m_nLimit; }
    UndoCallback GetCallback() const { return m_pCallback; }
    void SetCallback(UndoCallback callback) { m_pCallback = callback; }
    int GetCleanMark() const { return m_nCleanMark; }
    const std::deque<CAction*>& GetUndoStack() const { return m_undo; }
    const std::deque<CAction*>& GetRedoStack() const { return m_redo; }

private:
    void* m_pOwner;
    std::deque<CAction*> m_undo; // back: the newest
    std::deque<CAction*> m_redo;
    UndoCallback m_pCallback;
    std::int32_t m_nCleanMark = 0; // -1: no depth is clean
    std::int32_t m_nLimit;
};

class CUndoManager {
public:
    CUndoManager() = default;
    virtual ~CUndoManager();
    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;

    // A new history for an unknown owner; a known one keeps its history and
    // takes the callback and the limit.
    virtual void Register(void* owner, int limit, UndoCallback callback);
    virtual void Unregister(void* owner);
    // Nothing is recorded for an owner that is not registered; the action
    // then stays the caller's.
    virtual void Submit(void* owner, CAction* action);
    virtual void Undo(void* owner, int n);
    virtual bool CanUndo(void* owner, int n) const;
    virtual void Redo(void* owner, int n);
    virtual bool CanRedo(void* owner, int n) const;

    bool CanStep(void* owner, bool redo, int n) const { return redo ? CanRedo(owner, n) : CanUndo(owner, n); }
    void ClearHistory(void* owner);
    // Takes the newest undo entry out without deleting it or notifying.
    void DiscardLast(void* owner);
    // The same, only when the newest entry is the given action: true when it
    // was taken out (the caller owns it again), false when the history's top
    // is another action or the owner is unknown, which leaves it untouched.
    bool DiscardLast(void* owner, const CAction* action);
    void MarkClean(void* owner);
    void SetLimit(void* owner, int limit);
    void SetCallback(void* owner, UndoCallback callback);
    // Empty, 0 or null for an owner that is not registered.
    std::string GetActionName(void* owner, bool redo, int index) const;
    int GetActionCount(void* owner, bool redo) const;
    int GetLimit(void* owner) const;
    UndoCallback GetCallback(void* owner) const;

    // Whether an owner is registered; whether the action is on one of the
    // owner's stacks.
    bool IsRegistered(void* owner) const { return Find(owner) != nullptr; }
    bool Holds(void* owner, const CAction* action) const;
    CActionManager* Find(void* owner) const;

private:
    std::vector<std::unique_ptr<CActionManager>> m_owners; // in registration order
};

// The application's undo manager: installed once at start-up (not owned
// here), null while none is. Documents and actions reach it through this.
CUndoManager* LumoraGetUndoManager();
void LumoraSetUndoManager(CUndoManager* manager);
// Drops the owner's whole history, undo and redo, when it has any: for edits
// that cannot be undone step by step. Nothing without a manager.
void LumoraClearUndo(void* owner);
