#pragma once
// What the view window decides when it paints, shows the full-screen
// cursor and takes a drag, kept apart from the window so that it is
// tested without a display: how a paint request is met, the lines of the
// full-screen cursor for the drawing's grid, and the effect a drag offers.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/render/KtViewTypes.h"
#include "core/views/KtDropTarget.h"
#include "geometry/primitives/KtGePoint.h"

// A paint request for rect of a client: the whole picture is drawn again
// through the whole client, and shown clipped to rect when rect is only a
// part of it (clip set).
struct KtViewPaintPlan {
    bool draw = false;        // something is to be painted at all
    std::optional<CRect> clip; // the part shown; none: the whole client
};
KtViewPaintPlan KtViewPlanPaint(const CRect& rect, const CRect& client);

// One line of the full-screen cursor in device pixels, in a colour
// (0x00BBGGRR) the cursor settings give.
struct KtCursorLine {
    CPoint from;
    CPoint to;
    uint32_t colour = 0;
};

// The settings and grid the cursor follows.
struct KtCursorGrid {
    int type = 0;         // 0 rectangular, 1 circular, 2-4 isometric top, left, right
    double angle = 0.0;   // radians
    uint32_t xColour = 255;
    uint32_t yColour = 65280;
    uint32_t zColour = 16711680;
};

// The gap around the pointer and the length of the rays (pixels).
inline constexpr int kCursorGap = 16;
inline constexpr int kCursorRay = 3000;

// The lines of the full-screen cursor through point of a plan window with
// client rectangle client. A circular grid gets its ray towards origin
// (device pixels of the grid origin) here; its circle is drawn apart. A
// grid type out of range or an angle that is no number draws nothing.
std::vector<KtCursorLine> KtViewCursorLines(const CPoint& point, const CRect& client, const KtCursorGrid& grid,
    const CPoint& origin);

// The drop effects of a drag.
inline constexpr unsigned kDropEffectCopy = 1;
inline constexpr unsigned kDropEffectMove = 2;
inline constexpr unsigned kDropEffectLink = 4;
// The key state of a drag.
inline constexpr unsigned kMkShift = 0x4;
inline constexpr unsigned kMkControl = 0x8;
inline constexpr unsigned kMkRButton = 0x2;

// What a drag over the window offers: nothing without a paste format, a
// link with Ctrl and Shift, a copy with Ctrl, else a move.
unsigned KtViewDragEffect(uint16_t pasteFormat, unsigned keys);
