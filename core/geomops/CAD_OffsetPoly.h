#pragma once
// The polyline offset: every loop of a poly moved to the right of its edges
// (outwards for a counter-clockwise outline) with mitred corners.
#include <cstdint>

class KtGePoly;

// Offsets loop 0 of poly by d and every later loop (the holes) by d *
// factor into out, whose point array (and vertex array, when poly has
// vertex data) holds capacity entries; the output takes poly's flags,
// width and bulge normal. A straight edge moves along its right-hand
// normal; an arc moves to its concentric arc, its bulge taken from its new
// ends. A corner lies where the neighbouring offset pieces meet (for two
// straight edges the crossing of their lines, however far out; for parallel
// ones the earlier piece's end); the ends of an open poly move along the
// end pieces' normals. A point equal to the one before it in its loop is
// dropped. True when more than one point results. False, with out
// untouched, for a capacity below the point count, a missing vertex array,
// a loop of fewer than two points, a zero-length edge, an arc whose radius
// would reach 0, and non-finite points, bulges or distances; when memory
// runs out the out-of-memory message is shown.
bool CAD_OffsetPoly(const KtGePoly& poly, double d, double factor, KtGePoly* out, uint32_t capacity);
