#pragma once
// The test of an angular dimension record that the creation layer runs.
class KtGeDMA;

// 1 when the record's arc point (point 4) differs, within the geometry
// tolerance, from the crossing of its two lines (points 0-1 and 2-3), that
// is when the dimension arc has a radius; 0 when they coincide. Parallel
// lines have no crossing and pass: the dimension itself judges them.
int CAD_GeoIsValidDimAng(const KtGeDMA& dim);
