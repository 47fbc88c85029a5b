#pragma once
// The process-wide marker bitmaps of the rubber band: the default snap
// marker, the lock marker and one per snap kind, loaded on first use from
// the drawing core's marker resources, red (the lock marker yellow) on
// magenta, which is drawn transparent. A marker that cannot be loaded is
// marked unavailable and not tried again.
#include <cstdint>

#include "core/render/KtViewTypes.h"

class PfDrawTarget;

namespace KtSnapMarkers {
// The resource id of a snap kind's marker for the setting HandleSize (0, 1,
// other: large); 0 for a kind without a marker.
int ResourceId(int32_t kind, int handleSize);
int DefaultId(int handleSize);
int LockId(int handleSize);
// The marker bitmaps; null when unavailable.
const PfDrawTarget* ForKind(int32_t kind, int handleSize);
const PfDrawTarget* Default(int handleSize);
const PfDrawTarget* Lock(int handleSize);
// Where a kind's marker sits from the point (Midpoint a pixel up,
// Perpendicular and Jump beside and above).
CPoint Offset(int32_t kind);
// Frees the snap-kind markers (the default and lock markers stay).
void FreeKinds();
// How many times a marker was loaded (or tried), for the cache's tests.
int LoadCount();
} // namespace KtSnapMarkers
