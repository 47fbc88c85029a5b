#pragma once
// The roof command: the user clicks a closed polygon and gets its roof, the
// outline grown by the overhang and roofed at the angle of the command's
// bar controls, in the base colour shaded by each face's direction. A click
// beside any polygon, or on one that cannot be roofed, says so and the
// command goes on; a roof made redraws the views and ends the command.
// The planner's roof commands derive from it.
#include "core/commands/KtCmd.h"

class KtDbEntity;

class KtCmd_AecRoof : public KtCmd {
public:
    // The overhang and angle used when a control gives no number.
    static constexpr double kFallbackOverhang = 4.0;

    KtCmd_AecRoof() = default;
    ~KtCmd_AecRoof() override;

    // Shows the base colour, overhang and angle controls.
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void LBUp(KtEvent* event) override;

protected:
    // The entity under the event's point that can be a footprint: a poly,
    // or the poly picked inside a group; null when none.
    virtual KtDbEntity* PickFootprint(KtEvent* event);
    // The values of the bar's controls, their defaults when a control is
    // missing or holds no number.
    virtual int BaseColorRow();
    virtual double Overhang();
    virtual double Angle();
};
