// Monitors through the window bridge.
#include "core/app/CAD_AppMonitor.h"

#include <cstdint>
#include <limits>

// Converts bridge rectangles from origin and size to edges, and finds the monitor for a point by
// distance. KtMonitorRectOf joins the two steps, and the CAD_ routines feed it the bridge's
// current monitor list.
KtRect KtRectOf(const PfRect& rect)
{
    return KtRect{ rect.x, rect.y, rect.x + rect.width, rect.y + rect.height };
}

namespace {

// The distance of v from [low, high), 0 inside.
int64_t AxisDistance(int64_t v, int64_t low, int64_t high)
{
    if (v < low)
        return low - v;
    // The high edge is outside: for [0, 1920), 1919 gives 0 and 1920 gives 1.
    if (high > low && v >= high)
        return v - (high - 1);
    return 0;
}

} // namespace

int KtNearestMonitor(const std::vector<PfMonitor>& monitors, KtPointI point)
{
    int best = -1;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < monitors.size(); ++i) {
        const PfRect& r = monitors[i].whole;
        // The far edge is added in 64 bits, so a large origin plus width cannot overflow.
        const int64_t dx = AxisDistance(point.x, r.x, int64_t(r.x) + r.width);
        const int64_t dy = AxisDistance(point.y, r.y, int64_t(r.y) + r.height);
        // The square orders distances as the root would, so no root is taken.
        const int64_t distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

KtRect KtMonitorRectOf(const std::vector<PfMonitor>& monitors, KtPointI point, bool workArea)
{
    if (monitors.empty())
        return {};
    // A single monitor is used without measuring, however far away the point lies.
    const int index = monitors.size() == 1 ? 0 : KtNearestMonitor(monitors, point);
    const PfMonitor& monitor = monitors[static_cast<size_t>(index)];
    return KtRectOf(workArea ? monitor.work : monitor.whole);
}

KtRect CAD_GetMonitorRect(KtPointI point)
{
    return KtMonitorRectOf(PfGetUi().Monitors(), point, false);
}

KtRect CAD_GetMonitorWorkArea(KtPointI point)
{
    return KtMonitorRectOf(PfGetUi().Monitors(), point, true);
}

int CAD_FitRectToMonitor(const KtRect& rectangle, KtRect& result)
{
    // Read once, so the empty test and the fitting see the same list.
    const std::vector<PfMonitor> monitors = PfGetUi().Monitors();
    if (monitors.empty()) {
        // Nothing to fit into: a rectangle is not crushed to an empty screen.
        result = rectangle;
        return 1;
    }
    result = KtFitRectInto(rectangle, KtMonitorRectOf(monitors, { rectangle.left, rectangle.top }, false));
    return 1;
}
