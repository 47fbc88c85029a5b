#pragma once
// The divider between groups of controls on a bar: an etched vertical line
// on the button face, as tall as the bar's controls. It shows no value and
// never takes input.
#include "core/entities/KtCtl.h"

inline constexpr int kCtlIdDivider = 2345;

class KtCtl_Divider : public KtCtl {
public:
    static constexpr int kId = kCtlIdDivider;
    KtCtl_Divider() : KtCtl(kId) {}
    bool Init() override;
    void UpdateState() override;
    // An icon wide; as tall as the bar's controls.
    void CalculateSize() override;
    void OnPaint(PfDrawTarget& dc) override;

    // The size for a bar whose controls are controlHeight pixels tall and
    // whose icons iconSize pixels: width iconSize, height the larger of
    // controlHeight + 2 and iconSize + 16.
    static tagSIZE SizeFor(int controlHeight, int iconSize);
    // Paints the divider into client on dc for a bar's controlHeight.
    static void Paint(PfDrawTarget& dc, const CRect& client, int controlHeight);
};
