#pragma once
// The undoable transforms and drawing-order moves of page components.
// Rotation, flip and resize are state swaps: built before the change, done
// after it (Do only records), and undo and redo exchange the kept state with
// the components' current one. The order moves are operations: Do records
// and moves, undo moves back. Each is finished when done, so none is ever
// extended by a later edit. The actions borrow their components.
#include <cstdint>
#include <vector>

#include "photo/document/CAction.h"
#include "platform/PfGdiTypes.h"

class CRotateAction : public CLumoraAction {
public:
    CRotateAction(CLumoraViewBase* view, int nameId, const std::vector<CLumoraComponent*>& components);
    void Do() override;
    void Undo() override;
    void Redo() override;
    virtual void Swap();

private:
    std::vector<CLumoraComponent*> m_components;
    int m_nCount;
    std::vector<int> m_angles;
};

class CFlipAction : public CLumoraAction {
public:
    CFlipAction(CLumoraViewBase* view, int nameId, const std::vector<CLumoraComponent*>& components);
    void Do() override;
    void Undo() override;
    void Redo() override;
    // The whole flags byte is exchanged, not only the flip bits.
    virtual void Swap();

private:
    std::vector<CLumoraComponent*> m_components;
    int m_nCount;
    std::vector<std::uint8_t> m_flags;
    std::vector<int> m_angles;
};

// A resize by a grab handle: the handle's page point when the drag started.
class CSizeAction : public CLumoraAction {
public:
    CSizeAction(CLumoraViewBase* view, int nameId, int handle, int x, int y, CLumoraComponent* component);
    void Do() override;
    void Undo() override;
    void Redo() override;
    // Moves the component by the offset of its transformed centre.
    virtual void Recentre();

private:
    void Swap();
    CLumoraComponent* m_pComponent;
    int m_nHandle;
    tagPOINT m_point;
};

// One step towards the front (forward 1) or the back (forward 0). An action
// that found its component already at that end changes nothing on undo and
// redo either.
class CMoveOneStepAction : public CLumoraAction {
public:
    CMoveOneStepAction(CLumoraViewBase* view, int nameId, int forward, CLumoraComponent* component);
    void Do() override;
    void Undo() override;
    void Redo() override;
    // False when the component was at the end it moves towards (or not in
    // the list); the list is then unchanged.
    bool StepForward();
    bool StepBackward();

private:
    CLumoraComponent* m_pComponent;
    int m_nForward;
    bool m_bMoved = false;
};

// To the front (toFront 1) or the back; undo puts the component back before
// its former successor (at the tail when it had none).
class CMoveStepsAction : public CLumoraAction {
public:
    CMoveStepsAction(CLumoraViewBase* view, int nameId, int toFront, CLumoraComponent* successor,
                     CLumoraComponent* component);
    void Do() override;
    void Undo() override;
    void Redo() override;
    void MoveToFront();
    void MoveToBack();

private:
    CLumoraComponent* m_pComponent;
    int m_nToFront;
    CLumoraComponent* m_pSuccessor;
};
