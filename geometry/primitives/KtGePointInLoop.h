#pragma once
// Where a point lies against one closed loop of straight edges, in x and y:
// the crossing-number test of the polygon classes, with on-edge detection.
#include "geometry/primitives/KtGePoint.h"

// 0 outside, 1 inside, 2 on an edge (within a fraction of the platform's
// point tolerance); a point that is not finite is outside. n points, the
// last joined to the first.
int KtGePointInLoop(const AcGePoint3d* loop, int n, const AcGePoint2d& p);

// Position of (x, y) against (x0, y0): 1 left, 2 right, plus 4 below, 8
// above, each beyond tol; 0 when the two coincide within tol. Inline: the
// segment and loop tests call it several times per edge.
inline int KtGeQuadrantCode(double x, double y, double x0, double y0, double tol)
{
    int code = 0;
    if (x < x0 - tol)
        code |= 1;
    else if (x > x0 + tol)
        code |= 2;
    if (y < y0 - tol)
        code |= 4;
    else if (y > y0 + tol)
        code |= 8;
    return code;
}
