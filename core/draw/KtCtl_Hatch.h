#pragma once
// The hatch fill's edit-bar fields: the angle (3539) and the scale (3541)
// that new hatch fills take, the drawing's HatchEntityAngle and
// HatchEntityScale. A typed value that is no number (or a scale not above
// zero) is refused with the warning sound and the field shows the
// variable again.
#include "core/entities/KtCtlData.h"

class KtCtl_HatchAngle : public KtCtlData {
public:
    static constexpr int kId = 3539;
    KtCtl_HatchAngle() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_HatchScale : public KtCtlData {
public:
    static constexpr int kId = 3541;
    KtCtl_HatchScale() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

// The control of id, or null for another id.
KtCtl* KtHatchControlObject(int id);
