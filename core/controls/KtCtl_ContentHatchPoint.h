#pragma once
// The fill button of the solid and hatch pages: with command 833 the
// current page's DrawHatch, with 705 its StartDrawCommand. (The options
// button beside it is the bar's KtCtl_ContentHatchOptions.)
#include "core/bars/KtCtl_BitmapButton.h"

class KtCtl_ContentHatchPoint : public KtCtl_BitmapButton {
public:
    void Apply() override;
};
