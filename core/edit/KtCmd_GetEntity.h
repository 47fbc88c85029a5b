#pragma once
// The entity input command: a click picks the entity nearest the point (or
// the request takes the one selected entity) and the finished request goes
// to OnInputDone. A command being waited on is not destroyed by its End;
// the entry point that waits ends it.
#include "core/edit/KtCmd_Input.h"

class KtCmd_GetEntity : public KtCmd_Input {
public:
    KtCmd_GetEntity();
    explicit KtCmd_GetEntity(CADGET* request);

    void End(unsigned wParam, long lParam) override;
    void LBUp(KtEvent* event) override;
    virtual int OnInputDone(CADGET* request) = 0;

    // Takes the selected entity at once.
    void TakeSelection(KtEvent* event);

protected:
    bool m_delivered = false;
};

// The waited-on entity command of the entry points.
class KtCmd_GetEntityWait : public KtCmd_GetEntity {
public:
    using KtCmd_GetEntity::KtCmd_GetEntity;
    void End(unsigned wParam, long lParam) override;
    int OnInputDone(CADGET* request) override;
};
