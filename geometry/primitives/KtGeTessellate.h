#pragma once
// Curves into point sequences for drawing, hit testing and export: the
// caller chooses how many points, these choose where. Each writes exactly n
// points from points[0] (n <= 0 writes none; n = 1 only the first). Angles
// and parameters advance by adding the step to a running value, so the last
// point carries the rounding of n - 1 additions unless an exact end is said.
// These are KtGe's tessellation operations, kept in a class of their own
// that KtGe derives from.
class AcGeEllipArc2d;
class AcGePoint3d;
class KtGeCircArc2d;
class KtGeEllipArc3d;
class KtGePoint3d;

class KtGeTessellate {
public:
    KtGeTessellate() = delete;

    // From the start angle to the end angle; x and y only, each z keeps
    // what the array held. A negative sweep walks clockwise. Always true.
    static bool MakeArc(const KtGeCircArc2d& arc, KtGePoint3d* points, int n);
    // The whole circle from angle 0 to 2pi, whatever the arc's angles: the
    // last point repeats the first. x and y only. Always true.
    static bool MakeCircle(const KtGeCircArc2d& arc, KtGePoint3d* points, int n);
    // The arc from geometric angle start to end (measured from the major
    // axis) of the ellipse with this centre, major semi-axis end and
    // minor/major ratio, drawn in the horizontal plane through the centre.
    // start equal to end draws the whole ellipse. False for n <= 0, a major
    // semi-axis shorter than 1e-6 or a ratio below 0.01.
    static bool MakeEllipticalArc(const AcGePoint3d& centre, const AcGePoint3d& majorEnd, double ratio,
        double start, double end, KtGePoint3d* points, int n);
    static bool MakeEllipse(const AcGeEllipArc2d& ellipse, KtGePoint3d* points, int n);
    static bool MakeEllipse(const KtGeEllipArc3d& ellipse, KtGePoint3d* points, int n);
    // The closed ellipse whose major diameter is p1-p2 and which reaches p3,
    // at z = 0; n points, the first not repeated. oblique makes p3 the end
    // of a conjugate semi-diameter instead of the end of the minor axis.
    // False for n <= 0, p1 within 2e-6 of p2, or p3 too close to their line.
    static bool MakeEllipse(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3, bool oblique,
        KtGePoint3d* points, int n);
    // The cubic Bezier segment, from p0 (t = 0) to p3 (t = 1). Always true.
    static bool MakeBezier(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2,
        const AcGePoint3d& p3, KtGePoint3d* points, int n);
};
