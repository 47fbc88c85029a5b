#pragma once
// The library's static helpers: scalar tests and clamps, point helpers,
// sorts, searches and random numbers, and the computations with points, lines
// and planes. KtGe::m_tol is the one global tolerance set, fixed at load time.
#include <cstddef>
#include <cstdint>
#include <string>

#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeArea.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGeTessellate.h"
#include "geometry/primitives/KtGeTol.h"
#include "platform/PfArray.h"

class KtGePoint3dPtrList;

// A point on the device (pixels).
struct KtGeDevicePoint {
    int32_t x = 0;
    int32_t y = 0;
};

// The curve tessellation operations (MakeArc, MakeEllipse, ...) are
// inherited, so callers write KtGe::MakeArc.
class KtGe : public KtGeTessellate {
public:
    KtGe() = delete;

    static const KtGeTol m_tol;
    static const KtGeDevicePoint kptOrigin;

    // ---- Scalar tests; comparisons are strict.
    static double Absolute(double x);
    static bool IsZero(double x, double tol);
    static bool IsNotZero(double x, double tol);
    static bool IsOne(double x, double tol);
    static bool IsEqualTo(double a, double b, double tol);
    // Relative to the first operand (to b when a is below 1e-6); two values
    // below 1e-6 are equal.
    static bool IsEqualTo(double a, double b);
    static bool IsBetween(double x, double low, double high, double tol);
    static bool IsBetweenZeroAndOne(double x, double tol);
    static bool IsSameSign(double a, double b, double tol);
    // -1 below zero, else +1 (zero and -0 give +1).
    static int Sign(double x);
    static double Minimum(double a, double b);
    static double Maximum(double a, double b);
    // low is tested first.
    static double Bound(double x, double low, double high);
    static void Swap(double& a, double& b);

    // ---- Point helpers.
    static AcGePoint2d Center(const AcGePoint2d& p, const AcGePoint2d& q);
    static AcGePoint3d Center(const AcGePoint3d& p, const AcGePoint3d& q);
    static AcGePoint2d Center(const AcGePoint2d& p, const AcGePoint2d& q, const AcGePoint2d& r);
    // out = f a + (1 - f) b.
    static void Shrink(AcGePoint3d& out, const AcGePoint3d& a, const AcGePoint3d& b, double f);
    // Signed, positive counter-clockwise; the 3D form reads x and y.
    static double AreaTriangle(const AcGePoint2d& p1, const AcGePoint2d& p2, const AcGePoint2d& p3);
    static double AreaTriangle(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);

    // ---- Sorting and searching.
    // Sorts count elements of size bytes at base with compare (negative,
    // zero, positive); returns true. Lists already in order are left as they are.
    static bool Sort(void* base, std::size_t count, std::size_t size, int (*compare)(const void*, const void*));
    // Sorts keys[low..high] ascending and moves companions along.
    static void Sort(int low, int high, PfArray<int>& keys, PfArray<int>& companions);
    static void Sort(int low, int high, PfArray<double>& keys, PfArray<int>& companions);
    static void Sort(int low, int high, PfArray<std::string>& keys, PfArray<int>& companions);
    // Sorts ascending and keeps each value once at the front; returns how many.
    static int SortUnique(int* values, int count);
    // Binary search in an ascending array: an index of an equal element, or
    // INT_MIN when there is none.
    static int Search(int key, const int* values, int count);
    static int Search(double key, const double* values, int count);
    static int Search(const std::string& key, const PfArray<std::string>& values, int count);

    // ---- Random numbers (the C library's generator).
    static void SeedRandom(unsigned seed);
    static double Random();
    // low + fmod(r, high + 1 - low); low when that range is empty.
    static double Random(double low, double high);

    // ---- Lines.
    // Position code of the crossing of line p1-p2 with line p3-p4: (code on
    // line 1) * 256 + (code on line 2), each 3 on the segment, 2 beyond its
    // end, 1 before its start; 0 for parallel lines (out untouched).
    static unsigned Intersect(const AcGePoint2d& p1, const AcGePoint2d& p2, const AcGePoint2d& p3,
        const AcGePoint2d& p4, AcGePoint2d* out = nullptr);
    static unsigned Intersect(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3,
        const AcGePoint3d& p4, AcGePoint3d* out = nullptr);
    static unsigned Intersect(const AcGeLineSeg2d& a, const AcGeLineSeg2d& b, AcGePoint2d* out = nullptr);
    // The point-and-direction forms: no caller computes with them; always 0.
    static unsigned Intersect(const AcGePoint2d& p1, const AcGeVector2d& d1, const AcGePoint2d& p2,
        const AcGeVector2d& d2, AcGePoint2d* out = nullptr);
    static unsigned Intersect(const AcGePoint3d& p1, const AcGeVector3d& d1, const AcGePoint3d& p2,
        const AcGeVector3d& d2, AcGePoint3d* out = nullptr);

    static AcGePoint2d Interpolate(const AcGePoint2d& a, const AcGePoint2d& b, double t);
    static AcGePoint3d Interpolate(const AcGePoint3d& a, const AcGePoint3d& b, double t);
    static AcGePoint2d Interpolate(const AcGePoint2d& p, const AcGeVector2d& v, double t);
    static AcGePoint3d Interpolate(const AcGePoint3d& p, const AcGeVector3d& v, double t);
    static AcGePoint2d Interpolate(const AcGeLineSeg2d& s, double t);
    static AcGePoint3d Interpolate(const AcGeLineSeg3d& s, double t);

    // The side test: positive when p lies right of a->b, negative left, 0 on the line.
    static double DotProduct(const AcGePoint2d& p, const AcGePoint2d& a, const AcGePoint2d& b);
    static double DotProduct(const AcGePoint3d& p, const AcGePoint3d& a, const AcGePoint3d& b);

    static bool isCoincident(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& c, const KtGeTol& tol);
    static bool isCoincident(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, const KtGeTol& tol);
    static bool isColinear(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& c, const KtGeTol& tol);
    static bool isColinear(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, const KtGeTol& tol);

    static AcGePoint3d Center(const AcGePoint3d& p, const AcGePoint3d& q, const AcGePoint3d& r);
    static double Determinant(double a, double b, double c, double d);
    static double Determinant(double a, double b, double c, double d, double e, double f, double g, double h,
        double i);

    // The arbitrary-axis rule: the X and Y axes of the plane with normal n.
    static void ArbitraryAxes(const AcGeVector3d& n, AcGeVector3d& xAxis, AcGeVector3d& yAxis);

    // ---- Rounding.
    static double Round(double v, double w);
    static double RoundOff(double v, double s);
    static void RoundOut(double& low, double& high, double s);
    static void RoundOut(KtGeAngle& low, KtGeAngle& high, const KtGeAngle& s);

    // ---- Linear systems (Cramer's rule); false, outputs untouched, when the
    // determinant is smaller than tol.
    static bool Solve(double& x, double& y, double a, double b, double c, double d, double e, double f, double tol);
    static bool Solve(double& x, double& y, double& z, double a, double b, double c, double d, double e, double f,
        double g, double h, double l, double m, double o, double r, double tol);

    // One boundary step of the Liang-Barsky clipper.
    static bool Clipt(double denom, double num, double& tEnter, double& tLeave, bool useTol, double tol);

    // Snaps each coordinate of p within distance of ref's to ref's.
    static void Straighten(const AcGePoint2d& ref, AcGePoint2d& p, double distance);
    static void Straighten(const AcGePoint3d& ref, AcGePoint3d& p, double distance);

    // The unsigned area of a triangle by Heron's formula.
    static KtGeArea Area(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);

    // The plane through three points; its normal follows the point order.
    static AcGePlane FitPlane(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);
    // The plane of three or more points (false, plane untouched, when they
    // are coincident or on one line); it passes through three of them.
    static bool FitPlane(const KtGePoint3dPtrList& points, AcGePlane& plane);

    // a / b; a when |b| < 1e-6.
    static double safeDivide(double a, double b);
    // The remainder of a by b (sign of a); 0 when |b| < 1e-6.
    static double safeModulus(double a, double b);

    // The arc that a polyline segment with this bulge describes in the plane
    // of normal, counter-clockwise about it from its start to its end.
    static bool bulgeToArc3d(const AcGePoint3d& p1, const AcGePoint3d& p2, double bulge, const AcGeVector3d& normal,
        AcGeCircArc3d& arc);

    // True when no point lies farther than tol's point tolerance from the
    // fitted plane; fewer than four points are always coplanar.
    static bool isCoplanar(const KtGePoint3dPtrList& points, const KtGeTol& tol);

    // The point at t of the Bezier segment of degree n (at most 3).
    static AcGePoint3d EvalBezier(int degree, const AcGePoint3d* controls, double t);
};
