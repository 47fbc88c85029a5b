#pragma once
// The normal a new polyline is drawn in: the drawing's UCS normal, unless
// the polyline is a single segment (two points, or three on one line), whose
// points span no plane; it then bulges in the plane through the segment
// that faces the viewer, turned to the UCS normal's side.
#include "geometry/ge/AcGeVector.h"

class KtGePoly;
class KtView;

AcGeVector3d PolylineNormal(KtView* view, const KtGePoly& poly);
