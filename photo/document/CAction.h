#pragma once
// Undoable edits of an image project. An action is built by the code that
// edits, performed with Do, which hands it to the application's undo manager
// (from then on the manager owns it and deletes it), and stepped back and
// forth by Undo and Redo. A finished action is closed: later edits of the
// same kind start a new one instead of joining it.
//
// Views keep the action they are building; an action that the manager
// deletes is announced to every CActionObserver first, so no view keeps a
// pointer to a deleted action.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PfGdiTypes.h"
#include "resources/pictavo/PictavoStringIds.h"

class CLumoraComponent;
class CLumoraEngineDoc;
class CLumoraViewBase;

// The name string ids of the actions; 21, 22, 61462 and 61464 have no text
// (the undo manager shows the text of the others).
constexpr int kActionRotate = static_cast<int>(kIdsActionRotate);
constexpr int kActionFlip = static_cast<int>(kIdsActionFlip);
constexpr int kActionUngroup = 21;
constexpr int kActionAddPoint = 22;
constexpr int kActionAddObject = static_cast<int>(kIdsActionAddObject);
constexpr int kActionResize = static_cast<int>(kIdsActionResize);
constexpr int kActionMove = static_cast<int>(kIdsActionMove);
constexpr int kActionEditProperties = 61462;
constexpr int kActionOrder = 61464;
constexpr int kActionMoveByArrows = static_cast<int>(kIdsActionMoveByArrows);
constexpr int kActionLineColor = static_cast<int>(kIdsActionLineColor);
constexpr int kActionFillColor = static_cast<int>(kIdsActionFillColor);
constexpr int kActionTextColor = static_cast<int>(kIdsActionTextColor);
constexpr int kActionFont = static_cast<int>(kIdsActionFont);
constexpr int kActionDelete = static_cast<int>(kIdsActionDelete);
constexpr int kActionPaste = static_cast<int>(kIdsActionPaste);
constexpr int kActionAddPage = static_cast<int>(kIdsActionAddPage);
constexpr int kActionDeletePage = static_cast<int>(kIdsActionDeletePage);

class CAction;

// Told of every action about to be deleted.
class CActionObserver {
public:
    virtual ~CActionObserver() = default;
    virtual void OnActionDeleted(const CAction* action) = 0;
};

class CAction {
public:
    // The name text is loaded by the id when it is not 0 (empty for ids
    // without a text).
    CAction(CLumoraEngineDoc* document, int nameId, bool recorded);
    virtual ~CAction();
    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;

    // Hands the action to the undo manager when it is to be recorded, then
    // marks it done. When the manager does not take it (no manager, or the
    // document is not registered) it stays the caller's.
    virtual void Do();
    virtual void Undo() { m_bUndone = true; }
    virtual void Redo() { m_bUndone = false; }
    virtual void Finish() { m_bFinished = true; }
    virtual bool IsUndone() const { return m_bUndone; }
    bool IsFinished() const { return m_bFinished; }
    bool IsDone() const { return m_bDone; }
    // Whether the undo manager took the action when it was done.
    bool IsSubmitted() const { return m_bSubmitted; }

    CLumoraEngineDoc* GetDocument() const { return m_pDocument; }
    int GetNameId() const { return m_nNameId; }
    const std::string& GetName() const { return m_strName; }

    static void AddObserver(CActionObserver* observer);
    static void RemoveObserver(CActionObserver* observer);

protected:
    CLumoraEngineDoc* m_pDocument;
    bool m_bRecorded;
    bool m_bFinished = false;
    bool m_bUndone = false;
    std::uint8_t m_nReserved = 1;
    int m_nNameId;
    std::string m_strName;
    bool m_bDone = false;
    bool m_bSubmitted = false;
};

// An action bound to an editing view: recorded under the view's undo
// document; undo and redo give the keyboard focus back to the view.
class CLumoraAction : public CAction {
public:
    CLumoraAction(CLumoraViewBase* view, int nameId);
    void Undo() override;
    void Redo() override;
    CLumoraViewBase* GetView() const { return m_pView; }

protected:
    // The components' document (the view's document when it has one).
    CLumoraEngineDoc* TargetDocument() const;
    CLumoraViewBase* m_pView;
};

// A component added to the page: done, it joins the document and becomes
// the view's only selection; undone, it leaves the document. The action owns
// the component while it is out of the document. Do leaves it open; the
// undo manager closes it with the next submission or the first undo.
//
// With a replaced component (a drawn outline that the new component takes
// the place of) both happen as one step: done, the replaced one leaves the
// document and the action owns it; undone, it goes back where it was.
class CAddAction : public CLumoraAction {
public:
    CAddAction(CLumoraViewBase* view, int nameId, CLumoraComponent* component,
               CLumoraComponent* replaced = nullptr);
    ~CAddAction() override;
    void Do() override;
    void Undo() override;
    void Redo() override;
    // Puts the component into the document (bound to its current page) and
    // makes it the view's only selection.
    virtual void Apply();
    CLumoraComponent* GetComponent() const { return m_pComponent; }
    CLumoraComponent* GetReplaced() const { return m_pReplaced; }
    bool IsInDocument() const { return m_bInDocument; }

private:
    void TakeOutReplaced();
    CLumoraComponent* m_pComponent;
    bool m_bInDocument = false;
    CLumoraComponent* m_pReplaced;
    int m_nReplacedPosition = 0; // 1-based; 0 when it was not in the list
};

// Components moved: each one's rectangle is kept when the action is built;
// undo and redo swap it with the current one (locked components stay). A
// "Move" is finished when done; other moves (arrow nudges) stay open so
// further nudges join them.
class CMoveAction : public CLumoraAction {
public:
    CMoveAction(CLumoraViewBase* view, int nameId, const std::vector<CLumoraComponent*>& components);
    void Do() override;
    void Undo() override;
    void Redo() override;
    // Exchanges the kept rectangles with the current ones.
    virtual void Apply();
    const std::vector<CLumoraComponent*>& GetComponents() const { return m_components; }

private:
    std::vector<CLumoraComponent*> m_components; // borrowed; the document owns them
    std::vector<tagRECT> m_rects;
};

// Whether the view may start a new action over the one it holds: none held,
// or that one finished.
bool LumoraCanStartAction(const CAction* pending);
// Withdraws the view's pending action: takes it back from the undo manager
// when it is the newest entry of the document's history, then deletes it and
// clears the pointer. An action the manager holds elsewhere in its history
// is left to the manager (only the pointer is cleared).
void LumoraDiscardAction(CAction*& pending, CLumoraEngineDoc* undoDocument);
