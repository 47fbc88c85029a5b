#pragma once
// The small triangle that controls, drop-down buttons and tool boxes draw
// to point left, right, up or down, in the target's current pen.
#include "platform/PfGdiTypes.h"

class PfDrawTarget;

// The directions of the glyph.
inline constexpr unsigned kArrowLeft = 16;
inline constexpr unsigned kArrowRight = 32;
inline constexpr unsigned kArrowUp = 64;
inline constexpr unsigned kArrowDown = 128;

// Draws the triangle of direction in rect (its right and bottom left out)
// with the target's current pen; any other direction draws nothing. The
// glyph is 4 rows (columns) of lines 3, 2, 1 and 0 pixels long, its point
// 4 pixels in from the rectangle's left (right: 5), centred the other way.
void CAD_DrawArrowGlyph(PfDrawTarget& dc, const PfRect& rect, unsigned direction);
