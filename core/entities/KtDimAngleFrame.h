#pragma once
// The frame of an angular dimension: where its two lines cross, the rays of
// the angle that holds the arc point, and the arc over that angle. The
// dimension's parts, its grips, its inquiry, the angle command's rubber band
// and the plain angle measure all read it from here, so they always agree.
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGePoint.h"

struct KtDimAngleFrame {
    KtGePoint3d vertex;   // the crossing of the two lines, z = 0
    double radius = 0.0;  // plan distance from the vertex to the arc point
    double start = 0.0;   // direction of the ray at the arc's start (a1)
    double end = 0.0;     // direction of the ray at the arc's end (a2)
    double sweep = 0.0;   // counter-clockwise from start to end, 0 .. pi
    KtGePoint3d arcStart; // vertex + radius towards start (E1), z = 0
    KtGePoint3d arcEnd;   // vertex + radius towards end (E2), z = 0
    // The stored lines, exchanged with the rays: line1 is the one at the
    // arc's start.
    AcGeLineSeg3d line1;
    AcGeLineSeg3d line2;
    bool exchanged = false; // line1 is the stored line 2
};

// Solves the frame from points: line 1 start and end, line 2 start and end,
// the arc point. 1 when solved; 0 (frame untouched) when the lines are
// parallel or a point or a result is not a finite number. A zero radius
// (the arc point on the vertex) is solved; the callers that need an arc
// refuse it.
int KtDimAngleSolve(const KtGePoint3d* points, KtDimAngleFrame& frame);
