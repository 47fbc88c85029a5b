#pragma once
// The undoable edits of components and pages: inserting a polygon point,
// colours and fonts, deleting and ungrouping, editing one component through
// its properties, adding and deleting pages, and pasting. Each keeps what it
// needs to reverse and repeat its change; where the change takes components
// out of the document the action owns them while they are out.
#include <cstdint>
#include <memory>
#include <vector>

#include "photo/document/CAction.h"
#include "photo/document/CLumoraComponent.h"

class CLumoraGroup;
class CLumoraPoly;

// A point inserted into a polygon at a 1-based position (one outside
// 1..count + 1 becomes the nearer end when done). The point is kept in the
// polygon's own (unturned, unmirrored) coordinates. Do leaves the action
// open; closing it recomputes the polygon's bounds.
class CAddPointAction : public CLumoraAction {
public:
    CAddPointAction(CLumoraViewBase* view, int nameId, CLumoraPoly* polygon, int position, int x, int y);
    void Do() override;
    void Undo() override;
    void Redo() override;
    void Finish() override;
    tagPOINT GetPoint() const { return m_point; }
    int GetPosition() const { return m_nPosition; }

private:
    void Insert();
    void ResetScaleAnchor();
    CLumoraPoly* m_pPolygon;
    int m_nPosition;
    tagPOINT m_point;
};

// The pen colour (61467), the brush colour (61468) or the text colour (61469)
// of each component, by the name id; any other id keeps and changes nothing.
// The command sets the new colour after Do; undo and redo swap the kept
// colours (alpha included) with the current ones.
class CColorAction : public CLumoraAction {
public:
    CColorAction(CLumoraViewBase* view, int nameId, const std::vector<CLumoraComponent*>& components);
    void Do() override;
    void Undo() override;
    void Redo() override;
    virtual void Apply();
    const std::vector<std::uint32_t>& GetSavedColors() const { return m_colors; }

private:
    // Whether the component has a colour of the action's kind; its ARGB value.
    bool ReadColor(const CLumoraComponent* component, std::uint32_t& argb) const;
    void WriteColor(CLumoraComponent* component, std::uint32_t argb) const;
    std::vector<CLumoraComponent*> m_components;
    std::vector<std::uint32_t> m_colors;
};

// Each component's character format and bounds; the command changes the font
// after Do and undo and redo swap the kept values with the current ones.
class CFontAction : public CLumoraAction {
public:
    CFontAction(CLumoraViewBase* view, int nameId, const std::vector<CLumoraComponent*>& components);
    void Do() override;
    void Undo() override;
    void Redo() override;
    virtual void Apply();

private:
    std::vector<CLumoraComponent*> m_components;
    std::vector<CLumoraCharFormat> m_formats;
    std::vector<tagRECT> m_rects;
};

// The components (a group with its members) taken out of the document. They
// are kept in ascending order of their former 1-based positions, so that
// putting them back in that order restores every one at its place.
class CDeleteAction : public CLumoraAction {
public:
    CDeleteAction(CLumoraViewBase* view, int nameId, const std::vector<CLumoraComponent*>& components);
    ~CDeleteAction() override;
    void Do() override;
    void Undo() override;
    void Redo() override;
    // Takes the components out (last first) and out of the selection.
    virtual void Apply();
    // Puts them back at their positions; a group takes its members back.
    void Restore();
    const std::vector<CLumoraComponent*>& GetComponents() const { return m_components; }
    const std::vector<int>& GetPositions() const { return m_positions; }
    bool IsRemoved() const { return m_bRemoved; }

private:
    std::vector<CLumoraComponent*> m_components;
    std::vector<int> m_positions; // 0: was not in the document
    bool m_bRemoved = false;
};

// A group dissolved: the group leaves the document, its members stay.
class CUngroupAction : public CLumoraAction {
public:
    CUngroupAction(CLumoraViewBase* view, int nameId, CLumoraGroup* group);
    ~CUngroupAction() override;
    void Do() override;
    void Undo() override;
    void Redo() override;
    virtual void Apply();
    void Restore();
    bool IsRemoved() const { return m_bRemoved; }

private:
    CLumoraGroup* m_pGroup;
    int m_nPosition;
    bool m_bRemoved = false;
};

// One component edited through its properties: a copy of its whole state is
// kept when the action is built and another when it is done (after the
// edit); undo and redo put the whole state back, its picture, outline,
// pattern file, flags and a light's shape included.
class CEditAction : public CLumoraAction {
public:
    CEditAction(CLumoraViewBase* view, int nameId, CLumoraComponent* component);
    ~CEditAction() override;
    void Do() override;
    void Undo() override;
    void Redo() override;
    const CLumoraComponent* GetBefore() const { return m_pBefore.get(); }
    const CLumoraComponent* GetAfter() const { return m_pAfter.get(); }

    // A copy of the whole state of a component, of its own class, with no
    // document; null when it cannot be made. RestoreState puts such a copy's
    // state back into the component, which keeps its document and group.
    static std::unique_ptr<CLumoraComponent> CopyWholeState(const CLumoraComponent& component);
    static void RestoreState(CLumoraComponent& component, const CLumoraComponent& state);

private:
    CLumoraComponent* m_pComponent;
    std::unique_ptr<CLumoraComponent> m_pBefore;
    std::unique_ptr<CLumoraComponent> m_pAfter;
};

// A page inserted after the current one, which it becomes.
class CAddPageAction : public CLumoraAction {
public:
    CAddPageAction(CLumoraViewBase* view, int nameId);
    void Do() override;
    void Undo() override;
    void Redo() override;
    int GetInsertedPage() const { return m_nInsertedPage; }

private:
    void Insert();
    int m_nInsertedPage = 0;
};

// The current page deleted with its components (kept by an inner delete
// action that is never submitted).
class CDeletePageAction : public CLumoraAction {
public:
    CDeletePageAction(CLumoraViewBase* view, int nameId);
    ~CDeletePageAction() override;
    void Do() override;
    void Undo() override;
    void Redo() override;
    int GetDeletedPage() const { return m_nDeletedPage; }
    const CDeleteAction* GetInner() const { return m_pInner.get(); }

private:
    void ShrinkPages();
    int m_nDeletedPage = 0;
    std::unique_ptr<CDeleteAction> m_pInner;
};

// The view's clipboard components pasted, offset by 10 pixels more for each
// paste since the last copy, appended at the front of the page. Undo takes
// them out through the document (views forget them, groups let go of their
// members); redo appends them again through the document.
class CPasteAction : public CLumoraAction {
public:
    CPasteAction(CLumoraViewBase* view, int nameId);
    ~CPasteAction() override;
    void Do() override;
    void Undo() override;
    void Redo() override;
    const std::vector<CLumoraComponent*>& GetComponents() const { return m_components; }
    bool IsPasted() const { return m_bPasted; }

private:
    void Append();
    std::vector<CLumoraComponent*> m_components;
    bool m_bPasted = false;
};
