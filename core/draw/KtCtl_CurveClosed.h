#pragma once
// The curve tool's closed box: it shows and sets OpenClose; ticking it
// while a curve is drawn closes (or opens) that curve's rubber band at once,
// and every later curve.
#include "core/entities/KtCtlSimple.h"

class KtCtl_CurveClosed : public KtCtlCheckBox {
public:
    static constexpr int kId = 2347;
    KtCtl_CurveClosed() : KtCtlCheckBox(kId) {}
    bool Init() override;
    void Apply() override;
};

// The control of id, or null for another id.
KtCtl* KtCurveClosedControlObject(int id);
