/*
 * Holds the arithmetic behind painting, the full-screen cursor and drags, with no window and no
 * state kept between calls. KtViewPlanPaint intersects the request with the client,
 * KtViewCursorLines builds the cursor from lines to the client edges or from fixed-length rays
 * made by AddRays, and KtViewDragEffect maps modifier keys to a drop effect.
 */
#include "core/views/KtViewPaint.h"

#include <cmath>

namespace {

constexpr double kZeroAngle = 1e-6;
constexpr double kPi = 3.14159265358979323846;

// Converting a double outside the range of int is undefined, hence the limits. The negated
// comparison also catches a NaN, which gives the lower limit.
int Trunc(double v)
{
    // Rays far off the window are cut where the device coordinates end.
    if (!(v > -1e9))
        return -1000000000;
    if (!(v < 1e9))
        return 1000000000;
    return int(v);
}

// Two rays along angle a (radians, y up in the drawing) from the gap out.
void AddRays(std::vector<KtCursorLine>& lines, const CPoint& p, double a, uint32_t colour)
{
    // The sine is negated because device y grows downwards: for p (100, 100) and a of 90 degrees
    // the first ray runs from (100, 84) up to (100, -2900).
    const double vx = std::cos(a), vy = -std::sin(a);
    for (int sign : {1, -1}) {
        const double x = sign * vx, y = sign * vy;
        lines.push_back({CPoint(Trunc(p.x + kCursorGap * x), Trunc(p.y + kCursorGap * y)),
            CPoint(Trunc(p.x + kCursorRay * x), Trunc(p.y + kCursorRay * y)), colour});
    }
}

} // namespace

KtViewPaintPlan KtViewPlanPaint(const CRect& rect, const CRect& client)
{
    KtViewPaintPlan plan;
    if (client.Width() <= 0 || client.Height() <= 0)
        return plan;
    CRect part(std::max(rect.left, client.left), std::max(rect.top, client.top), std::min(rect.right, client.right),
        std::min(rect.bottom, client.bottom));
    // Rectangles that do not meet give a zero or negative size here, so nothing is painted.
    if (part.Width() <= 0 || part.Height() <= 0)
        return plan;
    plan.draw = true;
    // For client (0, 0, 800, 600) and rect (700, 500, 900, 700) the clip is (700, 500, 800, 600).
    if (!(part == client))
        plan.clip = part;
    return plan;
}

std::vector<KtCursorLine> KtViewCursorLines(const CPoint& p, const CRect& client, const KtCursorGrid& grid,
    const CPoint& origin)
{
    std::vector<KtCursorLine> lines;
    if (!std::isfinite(grid.angle) || grid.type < 0 || grid.type > 4)
        return lines;
    // An unturned grid gets lines to the client edges, and an arm is left out when the pointer is
    // within the gap of that edge: at x = 10 in a client starting at 0 there is no left arm.
    if (grid.type == 0 && std::fabs(grid.angle) <= kZeroAngle) {
        if (client.left < p.x - kCursorGap)
            lines.push_back({CPoint(client.left, p.y), CPoint(p.x - kCursorGap + 1, p.y), grid.xColour});
        if (p.x + kCursorGap < client.right)
            lines.push_back({CPoint(p.x + kCursorGap, p.y), CPoint(client.right + 1, p.y), grid.xColour});
        if (client.top < p.y - kCursorGap)
            lines.push_back({CPoint(p.x, client.top), CPoint(p.x, p.y - kCursorGap + 1), grid.yColour});
        if (p.y + kCursorGap < client.bottom)
            lines.push_back({CPoint(p.x, p.y + kCursorGap), CPoint(p.x, client.bottom + 1), grid.yColour});
        return lines;
    }
    switch (grid.type) {
    case 0:
        AddRays(lines, p, grid.angle, grid.xColour);
        AddRays(lines, p, grid.angle + kPi / 2, grid.yColour);
        break;
    case 1: {
        // Towards the grid origin; device y grows downwards.
        const double dx = origin.x - p.x, dy = -(double(origin.y) - p.y);
        // On the origin itself there is no direction, so no ray is drawn.
        if (dx != 0 || dy != 0)
            AddRays(lines, p, std::atan2(dy, dx), grid.xColour);
        break;
    }
    // The isometric types ignore grid.angle: x lies at 30 degrees, y at 150 and z at 90, and each
    // type shows two of them.
    case 2:
        AddRays(lines, p, kPi / 6, grid.xColour);
        AddRays(lines, p, 5 * kPi / 6, grid.yColour);
        break;
    case 3:
        AddRays(lines, p, kPi / 2, grid.zColour);
        AddRays(lines, p, 5 * kPi / 6, grid.yColour);
        break;
    case 4:
        AddRays(lines, p, kPi / 6, grid.xColour);
        AddRays(lines, p, kPi / 2, grid.zColour);
        break;
    default: break;
    }
    return lines;
}

unsigned KtViewDragEffect(uint16_t pasteFormat, unsigned keys)
{
    if (pasteFormat == 0)
        return kDropEffectNone;
    // Both keys must be tested before Ctrl alone, or a link would come out as a copy.
    if ((keys & kMkShift) && (keys & kMkControl))
        return kDropEffectLink;
    if (keys & kMkControl)
        return kDropEffectCopy;
    return kDropEffectMove;
}
