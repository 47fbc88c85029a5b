/*
 * Builds the custom start and end caps of a pen from a table of outlines, and holds integer and
 * float geometry helpers. A cap code is looked up, its outline is worked out for the given size,
 * turned, scaled and set on the pen; unknown codes go the same way with an empty outline. The
 * geometry helpers keep no state and widen integer input before calculating, so that extreme
 * coordinates do not wrap round.
 */
#include "photo/effects/LineCaps.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/PfBitmap.h"
#include "platform/PfGraphics.h"

namespace {

// These two must stay above kHollowArrow: its initialiser reads them, and constants of one file
// that are set at run time are set in the order they stand.
const float kRoot3 = std::sqrt(3.0f);
const float kTwoOverRoot3 = 2.0f / std::sqrt(3.0f);

// Two opposite corners, (-2, -1) and (0, 1), of a box two units long and two wide that ends at the
// line's tip.
constexpr LineCapVertex kSquare[] = {{-2, 0, -1, 0}, {0, 0, 1, 0}};
constexpr LineCapVertex kDiamond[] = {{-3, 0, 0, 1}, {-2, 0, 1, 0}, {0, 0, 0, 0}, {-2, 0, -1, 0}, {-3, 0, 0, -1}};
constexpr LineCapVertex kArrow[] = {{-2, 0, -0.8f, 0}, {0, 0, 0, 0}, {-2, 0, 0.8f, 0}};
// The edges from the tip reach 2 / √3 to each side at 2 back, which is 30 degrees either way. The
// second half of the list mirrors the first in reverse order, so the outline closes without
// crossing itself.
const LineCapVertex kHollowArrow[] = {
    {-2, 0, 0, 1},
    {0, -3 * kRoot3, 0, 1},
    {-2, 0, kTwoOverRoot3, -1.5f},
    {-2, 0, kTwoOverRoot3, 0},
    {0, 0, 0, 0},
    {-2, 0, -kTwoOverRoot3, 0},
    {-2, 0, -kTwoOverRoot3, 1.5f},
    {0, -3 * kRoot3, 0, -1},
    {-2, 0, 0, -1},
};
constexpr LineCapVertex kSweptArrow[] = {{-2, 0, 0, 1}, {-3, 0, 1, 0}, {0, 0, 0, 0}, {-3, 0, -1, 0}, {-2, 0, 0, -1}};
constexpr LineCapVertex kHalfArrowOne[] = {{-2, 0, 0, -1}, {-2, 0, 0, 1}, {-3, 0, 1, 0}, {0, 0, 0, -1}};
// The same shape as kHalfArrowOne with the sign of y turned, so its barb lies on the other side of
// the line.
constexpr LineCapVertex kHalfArrowOther[] = {{-2, 0, 0, 1}, {-2, 0, 0, -1}, {-3, 0, -1, 0}, {0, 0, 0, 1}};

// The third column is the inset. It equals how far back the vertices nearest the line's axis lie,
// 3 for the diamond and 2 for the others, so that the line stops where the outline takes over.
const LineCapShape kCaps[] = {
    {16, LineCapKind::None, 0, {}},
    {255, LineCapKind::None, 0, {}},
    {17, LineCapKind::Rectangle, 2, kSquare},
    {18, LineCapKind::Ellipse, 2, kSquare},
    {19, LineCapKind::Polygon, 3, kDiamond},
    {20, LineCapKind::Polygon, 2, kArrow},
    {241, LineCapKind::Polygon, 2, kHollowArrow},
    {242, LineCapKind::Polygon, 2, kSweptArrow},
    {243, LineCapKind::Polygon, 2, kHalfArrowOne},
    {244, LineCapKind::Polygon, 2, kHalfArrowOther},
};

// Rectangles and ellipses read points[0] and points[1], so their rows need two vertices, the
// smaller corner first to give a positive size. A polygon row may be empty.
PfPath OutlinePath(const LineCapShape& shape, float h)
{
    PfPath path;
    std::vector<PfPointF> points;
    for (const LineCapVertex& v : shape.outline)
        points.push_back(PfPointF{v.x + v.xh * h, v.y + v.yh * h});
    if (shape.kind == LineCapKind::Rectangle || shape.kind == LineCapKind::Ellipse) {
        const PfRectF r{points[0].x, points[0].y, points[1].x - points[0].x, points[1].y - points[0].y};
        if (shape.kind == LineCapKind::Rectangle)
            path.AddRectangle(r);
        else
            path.AddEllipse(r);
    } else if (shape.kind == LineCapKind::Polygon) {
        path.AddPolygon(points);
    }
    return path;
}

// For an arrow of size 4, the vertex (-2, -0.8) turns to (0.8, -2) and scales to (3.2, -8); the
// tip stays at (0, 0). As h is 1 / (2 × size), its terms come out as multiples of one half after
// scaling, so the stem keeps its width while the head grows.
void SetOneCap(PfPen& pen, int code, int size, bool start, bool switchedOff)
{
    const LineCapShape shape = FindLineCapShape(code);
    if (shape.kind == LineCapKind::None || switchedOff) {
        start ? pen.SetStartCap(PfLineCap::NoAnchor) : pen.SetEndCap(PfLineCap::NoAnchor);
        return;
    }
    // A size of 0 would make h infinite; the cap then shrinks to its tip.
    const float h = size > 0 ? 1.0f / (2.0f * static_cast<float>(size)) : 0.0f;
    PfPath path = OutlinePath(shape, h);
    PfMatrix turn;
    turn.Rotate(90, PfMatrixOrder::Prepend); // the table runs along x; caps run along y
    path.Transform(turn);
    PfMatrix scale;
    scale.Scale(static_cast<float>(size), static_cast<float>(size));
    path.Transform(scale);
    pen.SetDashCap(PfLineCap::Flat);
    PfCustomLineCap cap(path, PfLineCap::Flat, 0);
    cap.SetWidthScale(1);
    // The inset is scaled like the outline: 2 at size 4 gives 8, the depth of the arrow's back.
    cap.SetBaseInset(static_cast<float>(shape.inset * size));
    start ? pen.SetCustomStartCap(cap) : pen.SetCustomEndCap(cap);
}

} // namespace

std::span<const LineCapShape> LineCapTable()
{
    return kCaps;
}

// The row is returned by value, but its outline still views the static table. An unknown code gets
// kind Polygon rather than None, so SetOneCap sets an empty custom cap instead of the no-anchor
// cap.
LineCapShape FindLineCapShape(int code)
{
    for (const LineCapShape& shape : kCaps)
        if (shape.code == code)
            return shape;
    return LineCapShape{code, LineCapKind::Polygon, 0, {}};
}

void SetPenLineCaps(PfPen* pen, int startCap, int endCap, int startSize, int endSize, int which)
{
    if (!pen)
        return;
    if (which >= 3) {
        pen->SetStartCap(PfLineCap::NoAnchor);
        pen->SetEndCap(PfLineCap::NoAnchor);
        return;
    }
    // The last argument switches a cap off: 2 leaves only the end, so the start is off, and 1 the
    // reverse.
    SetOneCap(*pen, startCap, startSize, true, which == 2);
    SetOneCap(*pen, endCap, endSize, false, which == 1);
}

void DrawBeforeImageFrame(PfBitmap* picture)
{
    if (!picture)
        return;
    PfGraphics g(*picture);
    if (!g.IsOk())
        return;
    const PfPen pen(PfColor(225, 0, 128, 64), 8);
    g.DrawRectangle(pen, PfRectF{0, 0, float(picture->Width()), float(picture->Height())});
}

namespace {

int Saturate(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// The corner must move before the size changes sign: x 10 with width -4 becomes x 6 with width 4.
// The most negative width becomes the largest int, one short of its true size.
void NormalizeRectXYWH(PfRect& rect)
{
    // Computed in 64 bits: the negation of the most negative width overflows.
    if (rect.width < 0) {
        rect.x = Saturate(int64_t{rect.x} + rect.width);
        rect.width = Saturate(-int64_t{rect.width});
    }
    if (rect.height < 0) {
        rect.y = Saturate(int64_t{rect.y} + rect.height);
        rect.height = Saturate(-int64_t{rect.height});
    }
}

void NormalizeRectFXYWH(PfRectF& rect)
{
    if (rect.width < 0) {
        rect.x += rect.width;
        rect.width = -rect.width;
    }
    if (rect.height < 0) {
        rect.y += rect.height;
        rect.height = -rect.height;
    }
}

PfColor ColorWithAlpha(const PfColor& colour, uint8_t alpha)
{
    // The old alpha is masked out, not blended: 0xFF102030 with alpha 0x80 gives 0x80102030.
    return PfColor((static_cast<uint32_t>(alpha) << 24) | (colour.argb & 0x00FFFFFFu));
}

int PointDistance(int x1, int y1, int x2, int y2)
{
    // Converting before subtracting avoids int overflow. Corners of the 32-bit plane lie about
    // 6.07 billion apart, more than an int holds, hence the saturation.
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    return Saturate(static_cast<int64_t>(std::sqrt(dx * dx + dy * dy)));
}

int64_t CrossProductZ(int x1, int y1, int x2, int y2, int x3, int y3)
{
    // Differences of 32-bit numbers fit 33 bits and their products 66: use
    // the 128-bit product and saturate so that the sign is always right.
    const __int128 z = static_cast<__int128>(int64_t{x2} - x1) * (int64_t{y3} - y1)
        - static_cast<__int128>(int64_t{y2} - y1) * (int64_t{x3} - x1);
    if (z > std::numeric_limits<int64_t>::max())
        return std::numeric_limits<int64_t>::max();
    if (z < std::numeric_limits<int64_t>::min())
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(z);
}

bool IsTurnNonNegative(int x1, int y1, int x2, int y2, int x3, int y3)
{
    // With y pointing down, a positive product is a clockwise turn: (0, 0), (1, 0), (1, 1) gives
    // 1. A straight run or repeated points give 0 and pass.
    return CrossProductZ(x1, y1, x2, y2, x3, y3) >= 0;
}

// Each corner is tested once, the last two wrapping to the first points. A square of side 10
// listed clockwise gives 100 at each corner; the same square listed the other way gives -100 and
// is refused, whereas PolygonConvexity accepts both directions.
bool IsConvexQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return IsTurnNonNegative(x1, y1, x2, y2, x3, y3) && IsTurnNonNegative(x2, y2, x3, y3, x4, y4)
        && IsTurnNonNegative(x3, y3, x4, y4, x1, y1) && IsTurnNonNegative(x4, y4, x1, y1, x2, y2);
}

int PolygonConvexity(const PfPoint* points, int count)
{
    if (!points || count < 3)
        return 0;
    bool negative = false, positive = false;
    for (int i = 0; i < count; ++i) {
        const PfPoint& p0 = points[i];
        // The remainder wraps the last two turns round to the first points, so the closing corners
        // are tested too.
        const PfPoint& p1 = points[(i + 1) % count];
        const PfPoint& p2 = points[(i + 2) % count];
        const double z = (double(p1.x) - p0.x) * (double(p2.y) - p1.y) - (double(p1.y) - p0.y) * (double(p2.x) - p1.x);
        // Straight turns set neither flag, so points along an edge do not affect the result.
        negative = negative || z < 0;
        positive = positive || z > 0;
        if (negative && positive)
            return -1;
    }
    return negative || positive ? 1 : 0;
}
