#pragma once
// The two button backgrounds that toolbox bars, controls and dialogs share:
// the classic three-pixel bevel and the flat look, in the colours of the
// application's bar metrics. Rectangles leave out their right and bottom.
#include <cstdint>

#include "platform/PfGdiTypes.h"

class PfDrawTarget;

// Button state flags of both painters.
inline constexpr unsigned kButtonPushed = 0x01;
inline constexpr unsigned kButtonFill = 0x10;
inline constexpr unsigned kButtonHot = 0x80;
inline constexpr unsigned kButtonPressed = 0x100;

// The colours the painters use (0x00BBGGRR).
struct KtButtonColors {
    uint32_t face = 0;      // the light face colour of the flat look
    uint32_t buttonFace = 0;
    uint32_t highlight = 0;
    uint32_t shadow = 0;
    uint32_t darkShadow = 0;
    uint32_t light3d = 0;
    uint32_t selection = 0;
    uint32_t hot = 0;       // the 75 % blend
    uint32_t mix90 = 0;     // the 90 % blend
    uint32_t pressed = 0;   // the 50 % blend
    bool flatMenu = false;
};
// The colours of the application's bar metrics.
KtButtonColors KtButtonColorsFromMetrics();

// The flat look's face colour for flags.
uint32_t KtButtonFaceColor(const KtButtonColors& colors, unsigned flags);

void CAD_DrawButtonFrame(PfDrawTarget& dc, const PfRect& rect, unsigned flags);
void CAD_DrawButtonFace(PfDrawTarget& dc, const PfRect& rect, unsigned flags);
// The same in given colours.
void KtDrawButtonFrame(PfDrawTarget& dc, const PfRect& rect, unsigned flags, const KtButtonColors& colors);
void KtDrawButtonFace(PfDrawTarget& dc, const PfRect& rect, unsigned flags, const KtButtonColors& colors);
