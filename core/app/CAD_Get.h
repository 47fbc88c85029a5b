#pragma once
// Colours of the application the drawing layers ask for.
#include <cstdint>

// The sheet background colour: the standard colour the setting SheetColor
// names, or the window colour of the desktop (as the window bridge tells it,
// white without one) when that setting is negative. An RGB value, red in the low byte.
uint32_t CAD_GetSheetColor();
