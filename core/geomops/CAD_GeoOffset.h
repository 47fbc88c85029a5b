#pragma once
// Single-element offsets of the C layer: segments, circles, arcs and
// ellipses moved to one side, as the offset and parallel commands preview
// them on every mouse move, and curves sampled beside themselves into a
// polyline. A positive distance offsets a segment to the right of its
// direction; the *ToSide forms and the circle, arc and ellipse take a side
// point instead and offset towards it. Nothing is allocated or shown; a
// result of 0 leaves the output as each function says. Non-finite input
// fails with 0.
class AcGeCurve2d;
class AcGeEllipArc2d;
class AcGeLineSeg3d;
class AcGeOffsetCurve2d;
class KtGeCircArc2d;
class KtGePoint3d;
class KtGePoly;

// The segment moved by startDist at its start and endDist at its end along
// its right-hand normal, each end keeping its z; 0 (out untouched) for a
// segment shorter than 1e-6.
int CAD_GeoOffsetLineSeg(const AcGeLineSeg3d& seg, double startDist, double endDist, AcGeLineSeg3d* out);
// The segment moved by |d| towards side (a side point on the line counts
// as the left side); 0 (out untouched) for a segment shorter than 1e-6.
int CAD_GeoOffsetSegToSide(const AcGeLineSeg3d& seg, double d, const KtGePoint3d& side, AcGeLineSeg3d* out);
// The radius of the circle offset by d towards side: r + d for a side
// point outside, else r - d; 0 (radius untouched) when that would be
// negative. A radius of exactly 0 is a result.
int CAD_GeoOffsetRadius(const KtGeCircArc2d& circle, double d, const KtGePoint3d& side, double* radius);
// Centre and radius of out; its angles stay as the caller set them. A side
// point outside, or d equal to the radius, gives r + d; else r - d. When
// the radius would be negative out takes its magnitude and the result is 0.
int CAD_GeoOffsetArc(const KtGeCircArc2d& arc, double d, const KtGePoint3d& side, KtGeCircArc2d* out);
// Sets out to the ellipse offset towards side (an inside point gives +d,
// the offset curve's left, an outside one -d).
int CAD_GeoOffsetEllipse(const AcGeEllipArc2d& ellipse, double d, const KtGePoint3d& side, AcGeOffsetCurve2d* out);
// Samples the curve offset by d (to the curve's left) into out's existing
// point array: n + 1 points for a closed curve (flags 0x401), n for an open
// one (flags 0); z is 0. The array must hold n + 1 points. 0 when no sample
// came back (n below 1, a curve that cannot be offset, a non-finite point).
int CAD_GeoOffsetCurveToPoly(const AcGeCurve2d& curve, double d, int n, KtGePoly* out);
