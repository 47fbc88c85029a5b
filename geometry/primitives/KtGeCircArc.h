#pragma once
// The library's planar circular arc: a centre, a radius and a
// counter-clockwise sweep from a start angle to an end angle (radians from
// the positive x axis). Plain setters store what they are given; SetAngles
// brings start into [0, 2pi) and end into (start, start + 2pi]. The
// reference vector and the clockwise flag are carried for callers only: no
// computation here reads them, and copies reset them.
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGeTol.h"

class AcGeLinearEnt2d;
class KtGeExtent;
class KtGeMatrix3d;

class KtGeCircArc2d {
public:
    // The unit circle about the origin.
    KtGeCircArc2d() = default;
    // A full circle: start 0, end 2pi.
    KtGeCircArc2d(const AcGePoint2d& centre, double radius);
    KtGeCircArc2d(const AcGePoint2d& centre, double radius, const KtGeAngle& start, const KtGeAngle& end,
        const AcGeVector2d& refVec, bool clockwise);
    // From p1 to p2 with a bulge; degenerate input leaves radius 0 (see Set).
    KtGeCircArc2d(const AcGePoint2d& p1, const AcGePoint2d& p2, double bulge);
    // From p1 through p2 to p3.
    KtGeCircArc2d(const AcGePoint2d& p1, const AcGePoint2d& p2, const AcGePoint2d& p3);

    // Copies reset the reference vector to the x axis and clockwise to false.
    KtGeCircArc2d(const KtGeCircArc2d& other);
    KtGeCircArc2d& operator=(const KtGeCircArc2d& other);

    KtGeCircArc2d& Set(const AcGePoint2d& centre, double radius, const KtGeAngle& start, const KtGeAngle& end,
        const AcGeVector2d& refVec, bool clockwise);
    // The bulge is the tangent of a quarter of the included angle, positive
    // for a counter-clockwise arc from p1 to p2; a negative bulge gives
    // end < start. A straight segment (|2 sin(theta/2)| < 1e-6) or a chord
    // shorter than 1e-3 leaves the arc unchanged.
    KtGeCircArc2d& Set(const AcGePoint2d& p1, const AcGePoint2d& p2, double bulge);
    // Always counter-clockwise: three clockwise points give the arc from p3
    // to p1. p1 equal to p3 gives the full circle on the diameter p1-p2;
    // points on one line set the radius to 0 and change nothing else.
    KtGeCircArc2d& Set(const AcGePoint2d& p1, const AcGePoint2d& p2, const AcGePoint2d& p3);
    // Centre and radius only.
    KtGeCircArc2d& Set(const AcGePoint2d& centre, double radius);

    KtGeCircArc2d& SetCenter(const AcGePoint2d& p) { m_center = p; return *this; }
    KtGeCircArc2d& SetRadius(double r) { m_radius = r; return *this; }
    KtGeCircArc2d& SetRefVec(const AcGeVector2d& v) { m_refVec = v; return *this; }
    // Stores a normalised; the end stays.
    KtGeCircArc2d& SetStartAngle(const KtGeAngle& a);
    KtGeCircArc2d& SetIncludedAngle(const KtGeAngle& a);
    KtGeCircArc2d& SetAngles(const KtGeAngle& start, const KtGeAngle& end);
    // The rest of the same circle.
    KtGeCircArc2d& SetToComplement();

    const KtGePoint2d& Center() const { return m_center; }
    double Radius() const { return m_radius; }
    const KtGeAngle& StartAng() const { return m_start; }
    const KtGeAngle& EndAng() const { return m_end; }
    const AcGeVector2d& RefVec() const { return m_refVec; }
    bool IsClockWise() const { return m_clockwise; }
    KtGeAngle IncludedAng() const { return m_end - m_start; }
    double Length() const { return m_radius * (double(m_end) - double(m_start)); }
    // A full turn or a zero sweep, within the global angle tolerance.
    bool IsClosed() const;
    KtGePoint2d StartPoint() const;
    KtGePoint2d EndPoint() const;

    // The direction of p from the centre, in [from, from + 2pi).
    KtGeAngle AngleOf(const AcGePoint2d& p, const KtGeAngle& from) const;
    // Whether direction a lies strictly inside the sweep (tol's angle
    // tolerance away from both ends); always true for a full circle.
    bool IsAngleIncluded(const KtGeAngle& a, const KtGeTol& tol) const;
    // The common points of the whole circle (the sweep is not consulted)
    // and an infinite line: count 1 when it touches within tol's vector
    // tolerance (on the squared distance), 2 when it cuts. False, outputs
    // untouched, when the line misses or has no direction.
    bool IntersectWith(const AcGeLinearEnt2d& line, int& count, AcGePoint2d& p1, AcGePoint2d& p2,
        const KtGeTol& tol) const;
    // The end points and the axis points the sweep passes, at z = 0. An arc
    // whose end lies below its start (as a negative bulge leaves it) gives
    // its two end points only.
    KtGeExtent extent() const;
    // The image under any matrix that maps the plane z = 0 to a plane, seen
    // from above: the centre's image, the length of a radius vector's image
    // as the radius, and the sweep from the image of the start (of the end
    // where the image plane faces down, so the image still runs
    // counter-clockwise). A matrix that scales unevenly within the plane
    // makes an ellipse, which this class cannot hold: the start's radius
    // and both end directions are kept.
    void TransformBy(const KtGeMatrix3d& m);

private:
    KtGePoint2d m_center;
    double m_radius = 1.0;
    KtGeAngle m_start = 0.0;
    KtGeAngle m_end = KtGeAngle::kTwoPi;
    AcGeVector2d m_refVec{1.0, 0.0};
    bool m_clockwise = false;
};
