#pragma once
// The circle-radius field of the edit bar. On the set of a command that
// draws with the drawing's CircleRadius (the centre-radius and two-entity
// tangent circles, the guides' bar) it edits that variable; on the edit bar
// of a selected circle it changes the circle's radius as one undoable step.
// A typed radius that is no number or not above zero is refused with the
// warning sound and the field shows the radius again.
#include "core/entities/KtCtlData.h"

class KtCtl_CirRadius : public KtCtlData {
public:
    static constexpr int kId = 2346;
    KtCtl_CirRadius() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

// The control of id, or null for another id.
KtCtl* KtCirRadiusControlObject(int id);
