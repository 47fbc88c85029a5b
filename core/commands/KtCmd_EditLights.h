#pragma once
// Command 1728: editing the drawing's lights. It puts the light controls on
// the edit bar and redraws the drawing when it starts and ends; it does not
// start when the bar refuses its controls.
#include "core/commands/KtCmd.h"

// The cursor the command shows over the views.
inline constexpr int kCursorEditLights = 32;

// The controls of the light bar, in their order on it.
inline constexpr int kCtlLightFirst = 3340;
inline constexpr int kCtlLightSecond = 3341;
inline constexpr int kCtlLightThird = 3342;
inline constexpr int kCtlLightGroup = 3344;
inline constexpr int kCtlLightLast = 3345;
inline constexpr int kCtlBarDivider = 2345;

class KtCmd_EditLights : public KtCmd {
public:
    // The base's start and the cursor, a redraw of the current drawing when
    // it redraws automatically, then the bar's controls; 0 when there is no
    // edit bar or it refuses them, else the bar's answer.
    int Init(unsigned wParam, long lParam) override;
    // Redraws as Init does, then the base's end.
    void End(unsigned wParam, long lParam) override;
};
