#pragma once
// The drawing's marquee: a rectangle, in world coordinates or in the
// normalised coordinates of the view it was dragged in, or an irregular
// polygon of up to 64 points, kept with the drawing for the commands that
// work on a region (printing, cutting, selection statements). Setting one
// draws it in the drawing's views and, while the drawing prints its
// marquee with the page tiling shown, asks the views for an update.
#include "geometry/primitives/KtGePoint.h"

struct CPoint;

class KtDwg;
class KtView;

// Clears the drawing's marquee, unless a command that needs it runs (the
// command below the active one, when that is not direct selection, has the
// marquee menu flag): then message 9525 and the marquee stays (0). With
// notify the print update is asked as after setting one. 1 otherwise, also
// when there was none.
int CAD_MarqueeClear(KtDwg* drawing, bool notify);
// The world rectangle of two corners, ordered; 0 (nothing changed) for a
// corner that is not finite.
int CAD_MarqueeSetWC(KtDwg* drawing, const KtGePoint3d& p, const KtGePoint3d& q);
// The rectangle of two device points of view, kept in the view's normalised
// coordinates with depths 0 to -1; 0 (nothing changed) without a view or for
// a point the view cannot map.
int CAD_MarqueeSetDC(KtDwg* drawing, const CPoint& p, const CPoint& q, KtView* view);
// An irregular marquee of count (3 to 64) world points; with a view and the
// points' device positions, kept in the view's normalised coordinates as
// well. 0 (nothing changed) for fewer or more points or one not finite.
int CAD_MarqueeSetPolygon(KtDwg* drawing, const KtGePoint3d* world, const CPoint* device, int count, KtView* view);
