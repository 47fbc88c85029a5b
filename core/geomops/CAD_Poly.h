#pragma once
// In-place edits of a polyline record: insert, remove, cut, reorder, join
// and split its points together with their vertex records. The record's
// arrays belong to the caller; the edits that grow a record take the number
// of entries its arrays hold (capacity) and refuse, the record unchanged,
// when the result would not fit, so that the caller can say "Cannot perform
// %s, too many vertices". An index outside the record, a record whose count
// exceeds its capacity or a record without a point array is refused the
// same way. Vertex record i belongs to the segment that starts at point i;
// a record carries them when its flag 0x20 is set and it has a vertex array.
#include <cstdint>

class KtGePoint3d;
class KtGePoly;
class KtGeVertex;

// dropHead: the first i points go (n - i remain); else the points after i
// go (i + 1 remain). The record, or null when refused.
KtGePoly* CAD_PolyTruncate(KtGePoly* poly, int i, bool dropHead);
// Inserts p (and v, or a zero record) at i, 0 <= i <= n. A record without
// vertex data gains it when v is given, every old record zero. Appending to
// an open record gives v to the former last vertex, whose segment it now
// starts. The record, or null when refused.
KtGePoly* CAD_PolyInsertPoint(KtGePoly* poly, int i, const KtGePoint3d& p, const KtGeVertex* v, uint32_t capacity);
KtGePoly* CAD_PolyRemovePoint(KtGePoly* poly, int i);
// A closed record becomes open, starting at point i + 1 and ending at
// point i. Nothing for an open record or an index outside it.
void CAD_PolyOpenAt(KtGePoly* poly, int i);
// As CAD_PolyOpenAt, then the new first point is repeated at the end, so
// the open record runs round the whole former loop. The record (unchanged
// when open), or null when refused.
KtGePoly* CAD_PolyOpenClosed(KtGePoly* poly, int i, uint32_t capacity);
// End for end; with vertex data the segments' records follow their
// segments, widths exchanged and bulges negated.
void CAD_PolyReverse(KtGePoly* poly);
// Joins two open records that share an end point into c (its arrays hold
// capacity entries). 1 joined, 0 not (c unchanged).
int CAD_PolyJoinEnds(const KtGePoly& a, const KtGePoly& b, KtGePoly* c, uint32_t capacity);
// Splits at vertex i. An open record keeps points 0..i and out receives
// i..n-1 (2); a closed record is re-sequenced to run from point i round to
// point i again and opened (1); 0 when refused, both unchanged.
int CAD_PolySplitAt(KtGePoly* poly, int i, KtGePoly* out, uint32_t capacity);
