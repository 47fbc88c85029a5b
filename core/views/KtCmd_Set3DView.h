#pragma once
// The cameras placed from the plan: two points picked or dragged in a plan
// view give the eye and the target of the document's 3D view (the bird's
// eye and the eye-level camera), or a region the 3D view then shows from
// straight above. Ctrl held turns the order round: the first point is the
// target. While the points are picked the field of view follows the
// pointer.
#include "core/commands/KtCmd.h"

class KtCmd_Set3DView : public KtCmd {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    // A press in a 3D view only warns; in a plan view it begins a drag.
    void LBDown(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

private:
    void Place(bool ctrl);
};
