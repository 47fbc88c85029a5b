#pragma once
// Picking the segment of a polyline nearest a point: unlike the poly's hit
// test, which stops at the first segment under the point, every segment is
// measured and the nearest within the tolerance wins (the earlier of two
// equally near ones). Hidden segments count.
#include "geometry/ge/AcGeLinear.h"

class KtDbEntity;
class KtDwg;
class KtGePoint3d;
class KtGePoly;
class KtProperty;

// A segment number that names none, for skip.
inline constexpr int kPolySegNone = static_cast<int>(0x80000000u);

// 1 when a segment of poly other than segment skip lies within tolerance of
// point (the poly's own coordinates); then its number (index), end points
// and bulge (0 for a straight one) are stored, index and bulge only when
// given. property is not read.
int CAD_PickPolySeg(double tolerance, const KtGePoint3d* point, const KtGePoly* poly, const KtProperty* property,
                    int* index, KtGePoint3d* start, KtGePoint3d* end, double* bulge, int skip);
// The same on a poly entity of drawing, point in world coordinates, with the
// pick radius of the application's active view as tolerance (0 without an
// active view); start and end may be null.
int CAD_EntPickPolySeg(KtDwg* drawing, const KtGePoint3d* point, KtDbEntity* entity, int* index, KtGePoint3d* start,
                       KtGePoint3d* end, double* bulge, int skip);
// As CAD_EntPickPolySeg, the segment as a line.
int CAD_EntPickPolySegLine(KtDwg* drawing, const KtGePoint3d* point, KtDbEntity* entity, int* index,
                           AcGeLineSeg3d* line, double* bulge, int skip);
