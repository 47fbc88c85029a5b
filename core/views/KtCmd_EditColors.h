#pragma once
// Command 132: the ground, sky and background of the 3D scene on the edit
// bar. It has no input of its own; its controls act at once and the bar's
// close button ends it.
#include "core/commands/KtCmd.h"

inline constexpr int kCursorEditColors = 32;
// The controls of the scene's bar.
inline constexpr int kCtlColorGround = 3009;
inline constexpr int kCtlColorSky = 3010;
inline constexpr int kCtlGroundZ = 2999;
inline constexpr int kCtlBackgroundFile = 2395;

class KtCmd_EditColors : public KtCmd {
public:
    // Fills the edit bar, when there is one and it takes the set, with the
    // ground colour and height, the sky colour, the background picture, the
    // grid switch and the close button; then the cursor and the base's start.
    int Init(unsigned wParam, long lParam) override;
};
