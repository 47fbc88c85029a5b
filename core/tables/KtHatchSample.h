#pragma once
// Hatch samples in device pixels, for drop-down rows, content pages and
// tips: a pattern of the hatch table is drawn by the drawing context as the
// fill draws it; a built-in hatch is laid straight in device space, its
// families stroked with the device line styles of the style table.
#include "core/render/KtRenderer.h"
#include "platform/PfGdiTypes.h"

class KtDC;
class PfDrawTarget;
class KtGeInstance;
class KtView;
struct KtPen;

// View flag: a list's sample, whose built-in lines lie 4 pixels apart
// whatever the drawing's hatch settings.
inline constexpr unsigned kViewHatchSampleSpacing = 0x80;

// The sample of hatch index inside the device polygon points (count
// corners) of dc's target: pen and layer select the pen, colour (or
// 0x1000000 for none) overrides its colour. Index 0 draws nothing; a
// built-in index past the table fills in the pen's colour, as the fill
// does. 1 when something was drawn.
int CAD_DrawHatchSample(KtView* view, KtDC* dc, CPoint* points, int count, int pen, int layer, int hatch,
    int colour);
// One built-in family placed in device space by family, over the polygon.
void DrawHatchFamilyDC(KtView* view, HDC dc, const CPoint* points, int count, const KtGeInstance& family,
    const KtPen& pen);
// One device line in the pen's device line style: a single pixel for a
// line of no length, the device's own dashes for a thin pen that has them,
// else the dash engine (a style with no dashes is solid).
void DrawStyledDeviceLine(KtView* view, HDC dc, int x1, int y1, int x2, int y2, const KtPen& pen);
// The lines of hatch row inside cell (its frame left out) of a drop-down
// row or a tip, in the menu's text colour (the highlight's text colour when
// selected), built-in lines 4 pixels apart; nothing without an active
// drawing.
void KtTblDrawHatchLines(PfDrawTarget& target, int row, const tagRECT& cell, bool selected);
