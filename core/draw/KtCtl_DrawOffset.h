#pragma once
// The offset-distance field of Draw Offset's edit bar: it shows and sets
// the drawing's OffsetDistance. A typed distance that is no number or not
// above zero would give no copy (or one lying on its original): it is
// refused with the warning sound and the field shows the distance again.
#include "core/entities/KtCtlData.h"

class KtCtl_DrawOffset : public KtCtlData {
public:
    static constexpr int kId = 2361;
    KtCtl_DrawOffset() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

// The control of id, or null for another id.
KtCtl* KtDrawOffsetControlObject(int id);
