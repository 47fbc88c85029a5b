#pragma once
// The scan lines every hatch is laid with. A boundary is brought into the
// frame of one family of parallel lines, where the lines run along x at
// fixed y; each boundary edge adds its crossings to the lines it meets, and
// the crossings of a line, taken in pairs in ascending x, are the spans
// inside (even-odd), with vertices and flat edges on a line counted once or
// not at all by the kinds their edges gave them.
#include "base/hv/HvArray.h"
#include "geometry/primitives/KtGePoint.h"

class KtGeExtent;
class KtGeInstance;
class KtHatchLine;

struct HatchCrossing {
    // Inside an edge; at the edge's lower end; at its upper end; the middle
    // of a flat edge lying on the line.
    static constexpr int kPlain = 0;
    static constexpr int kLowerEnd = 1;
    static constexpr int kUpperEnd = 2;
    static constexpr int kFlatEdge = 3;

    double x = 0;
    int kind = kPlain;
    HatchCrossing* next = nullptr;
};

struct HatchScanLine {
    double y = 0;
    // Where the dash pattern of the line starts (0 for built-in families).
    double phase = 0;
    // Sorted by ascending x; among equal x the newest first.
    HatchCrossing* crossings = nullptr;
};

// The most lines one family may have: a boundary whose extent needs more is
// not hatched (a target of that many rows does not exist).
inline constexpr int kMaxHatchScanLines = 1 << 20;

// Lines through y = 0 spaced by the placement's x scale factor over the
// extent's y range; their count, 0 when none (or too many, or a spacing or
// extent that is no number). One line is kept: a strip narrower than the
// spacing shows the line through it.
int MakeUniformScanLines(const KtGeInstance& family, const KtGeExtent& extent, HatchScanLine*& lines);
// The lines of a pattern family spaced by its delta y, each starting its
// dashes delta x further along than the one below, through origin; their
// count, 0 when none (a zero or non-finite spacing lays none).
int MakeHatchLineScanLines(const KtHatchLine* family, const KtGeExtent& extent, const KtGePoint2d& origin,
    HatchScanLine*& lines, double scale);
// The crossings of the edge a-b with the lines; 0 when memory runs out.
int AddEdgeCrossings(const KtGePoint2d& a, const KtGePoint2d& b, HatchScanLine* lines, int count);
// Sorted insert; 0 when memory runs out.
int InsertHatchCrossing(double x, HatchCrossing*& head, int kind);
// Takes the next crossing by the vertex rules into x; 0 when the list ran
// out while a vertex was being passed.
int TakeHatchCrossing(HatchCrossing*& head, double& x);
// Frees every crossing left and the lines; lines becomes null.
void FreeHatchScanLines(HatchScanLine*& lines, int count);
