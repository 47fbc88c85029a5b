#pragma once
// The cloud's bulge on the edit bar (3003): shows and sets CloudBulge, and
// while a cloud is being drawn turns all its arcs to the new bulge. Bulges
// of 0 or less, beyond MaxBulge, or no number are refused with their
// message and the field shows CloudBulge again.
#include "core/entities/KtCtlData.h"

class KtCtl_CloudBulge : public KtCtlData {
public:
    static constexpr int kId = 3003;
    KtCtl_CloudBulge() : KtCtlData(kId) {}
    bool Init() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};
