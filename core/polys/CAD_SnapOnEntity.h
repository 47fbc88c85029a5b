#pragma once
// The input point of a device point snapped onto the entity under it.
#include <cstdint>

class KtGePoint3d;
class KtView;

// Flags of CAD_SnapOnEntity.
inline constexpr unsigned kSnapOnSelection = 0x1;   // only the current selection
inline constexpr unsigned kSnapOnPanZoom = 0x10000; // the middle-button pan and zoom asks
inline constexpr unsigned kSnapOnViewCmd = 0x20000; // a view command asks

// Fills world with the point for device point (x, y) of view: snapped onto
// the entity under it (the answer then is 1), else the plain snapped point;
// with kSnapOnPanZoom or kSnapOnViewCmd a point on no entity lies on the
// plane through the view's target facing the viewer. 0 when not on an
// entity.
int CAD_SnapOnEntity(KtView* view, int x, int y, KtGePoint3d* world, unsigned flags);
