#pragma once
// The boolean trim of regions: two closed polylines replaced by their
// union, their intersection or their difference (the first region cut out
// of the second), worked out in the plane of the drawing's user coordinate
// system. The result takes the second region's property. A second entry
// gives the same boolean as a polyline record, for callers that want the
// geometry alone.
//
// Regions go only when their replacement exists: a result that cannot be
// made whole (no overlap, too many vertices, refused by the drawing) leaves
// both regions, and the answer is 0.
#include <cstdint>

class KtDbEntity;
class KtDbPoly;
class KtDwg;
class KtGePoly;
class KtGePolygon;

// The commands and the internal modes.
inline constexpr int kCmdTrimUnion = 185;
inline constexpr int kCmdTrimIntersect = 186;
inline constexpr int kCmdTrimDifference = 187;
inline constexpr int kTrimBoolIntersect = 0;
inline constexpr int kTrimBoolUnion = 1;
inline constexpr int kTrimBoolDifference = 2;

// The boolean of the command (185 union, 186 intersection, 187 the first
// region cut out of the second) put in place of the two regions. Non-zero
// on success, with the result in out (may be null).
int CAD_TrimBoolMath(KtDwg* dwg, KtDbPoly* first, KtDbPoly* second, int commandId, KtDbEntity** out);
// The result polyline of the mode, added to the drawing; the regions stay.
// 1 with it in out, 0 with nothing added.
int CAD_TrimBoolRegions(KtDwg* dwg, KtDbPoly* first, KtDbPoly* second, int mode, KtDbEntity** out);
// The boolean of two polyline records in the UCS plane through the second
// record's first point; non-zero on success with the result in out.
int CAD_GeoPolyBoolean(KtDwg* dwg, const KtGePoly& first, const KtGePoly& second, int mode, int reconstructArcs,
    KtGePolygon& out);
// The boolean (arcs not rebuilt) into a record whose point array (and
// vertex array, when it has vertex data) are new[] arrays the caller
// deletes. 1, or 0 with out untouched.
int CAD_GeoPolyBooleanToPoly(KtDwg* dwg, const KtGePoly& first, const KtGePoly& second, int mode, KtGePoly* out);
