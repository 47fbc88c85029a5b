#pragma once
// The monitor routines of the drawing core: the monitor a point lies on (or
// nearest to), its work area, and fitting a window rectangle into it.
// Monitors come from the window bridge; without a display there are none,
// the rectangles are empty and a fitted rectangle stays as it was.
#include <vector>

#include "core/app/KtAppResources.h"
#include "platform/PfUi.h"

struct KtPointI {
    int32_t x = 0, y = 0;
};

// The whole primary screen with one monitor; with more, the monitor nearest
// to point.
KtRect CAD_GetMonitorRect(KtPointI point);
// The work area of the primary screen with one monitor; with more, the work
// area of the monitor nearest to point.
KtRect CAD_GetMonitorWorkArea(KtPointI point);
// result is rectangle fitted into the monitor of its top-left corner (see
// KtFitRectInto); 1.
int CAD_FitRectToMonitor(const KtRect& rectangle, KtRect& result);

// ---- The same over a given list of monitors (the primary first) ---------

// The index of the monitor nearest to point (0 when it lies on none and
// two are equally near the first of them wins); -1 for an empty list.
int KtNearestMonitor(const std::vector<PfMonitor>& monitors, KtPointI point);
KtRect KtMonitorRectOf(const std::vector<PfMonitor>& monitors, KtPointI point, bool workArea);
KtRect KtRectOf(const PfRect& rect);
