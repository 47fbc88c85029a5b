#pragma once
// The line-end caps of the polygon component's outline pen, the frame of the
// "before" picture, and the small geometry helpers of component drawing and
// perspective editing (rectangle normalisation, distance, turns, convexity).
#include <cstdint>
#include <span>
#include <vector>

#include "platform/PfGdiTypes.h"

class PfBitmap;
class PfPen;

enum class LineCapKind { None, Rectangle, Ellipse, Polygon };

// One vertex of a cap outline in cap units: x along the line (0 at its end,
// negative back along it), y across it; each coordinate is a + b × h with
// h = 1 / (2 × size).
struct LineCapVertex {
    float x, xh, y, yh;
};

struct LineCapShape {
    int code;
    LineCapKind kind;
    int inset;
    // Rectangle and ellipse: the bounding corners (x0, y0), (x1, y1) in the
    // first two vertices. Polygon: its vertices in order.
    std::span<const LineCapVertex> outline;
};

// The cap codes a polygon component stores, in the order of the table.
std::span<const LineCapShape> LineCapTable();
// The row of a code; any code not in the table is a custom cap with an
// empty outline and inset 0 (a shape of kind Polygon without vertices).
LineCapShape FindLineCapShape(int code);

// Gives the pen the caps of the table at its start and end. which: 0 both,
// 1 the start only, 2 the end only, 3 or more neither (no-anchor caps).
void SetPenLineCaps(PfPen* pen, int startCap, int endCap, int startSize, int endSize, int which);

// A frame of translucent green (alpha 225, RGB(0, 128, 64)), 8 wide, centred
// on the picture's border so that its inner half shows.
void DrawBeforeImageFrame(PfBitmap* picture);

// A negative width or height moves the corner by it and turns positive.
void NormalizeRectXYWH(PfRect& rect);
void NormalizeRectFXYWH(PfRectF& rect);

PfColor ColorWithAlpha(const PfColor& colour, uint8_t alpha);

// The distance, truncated.
int PointDistance(int x1, int y1, int x2, int y2);

// (x2 − x1)(y3 − y1) − (y2 − y1)(x3 − x1), in 64 bits: for corners anywhere
// in the 32-bit plane the product does not overflow.
int64_t CrossProductZ(int x1, int y1, int x2, int y2, int x3, int y3);
bool IsTurnNonNegative(int x1, int y1, int x2, int y2, int x3, int y3);
// The quadrilateral turns clockwise on screen (or runs straight) at every corner.
bool IsConvexQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
// 0 for fewer than three points or only straight turns, 1 when every turn
// has one sense, -1 as soon as both senses are seen.
int PolygonConvexity(const PfPoint* points, int count);
