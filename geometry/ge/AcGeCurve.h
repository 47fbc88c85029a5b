#pragma once
// Parametric curves of the platform geometry layer. A curve maps a parameter
// interval onto points; the operations below work for every curve, with
// closed forms where a curve kind has them and bounded numerics otherwise.
#include <vector>

#include "geometry/ge/AcGeBoundBlock.h"
#include "geometry/ge/AcGeInterval.h"
#include "geometry/ge/AcGePoint.h"

class AcGeMatrix2d;
class AcGeMatrix3d;

enum class AcGeCurveKind { kLine, kLineSeg, kCircArc, kEllipArc, kOffsetCurve };

class AcGeCurve2d {
public:
    virtual ~AcGeCurve2d() = default;
    virtual AcGeCurveKind kind() const = 0;
    // The point at param and, when asked, its first and second derivatives.
    virtual void evaluate(double param, AcGePoint2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const = 0;
    virtual void getInterval(AcGeInterval& range) const = 0;

    AcGePoint2d evalPoint(double param) const;
    // derivs receives numDeriv (at most 2) derivatives.
    AcGePoint2d evalPoint(double param, int numDeriv, std::vector<AcGeVector2d>& derivs) const;
    // numSample points at equal parameter steps from the start to the end
    // of the interval, both ends included (one point: the start).
    void getSamplePoints(int numSample, std::vector<AcGePoint2d>& points) const;
    virtual bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const;
    // Arc length between two parameters, always non-negative.
    virtual double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const;
    double length() const;
    // The parameter reached by walking length along the curve from datum,
    // towards higher parameters when posParamDir is true; the walk stops at
    // the ends of a bounded, open curve.
    virtual double paramAtLength(double datumParam, double length, bool posParamDir = true,
        double tol = AcGeContext::gTol.equalPoint()) const;
    // The parameter of the curve point closest to p.
    virtual double paramOf(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    virtual AcGePoint2d closestPointTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    // The foot of the normal from p: the parameter near param (in: where the
    // search starts) at which p - C(t) is perpendicular to the tangent.
    // Bounded Newton steps; false, param untouched, when they do not settle
    // (or a value is not finite). A bounded curve's foot lies on it.
    bool getNormalPoint(const AcGePoint2d& p, double& param, const AcGeTol& tol = AcGeContext::gTol) const;
    double distanceTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isOn(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isOn(const AcGePoint2d& p, double& param, const AcGeTol& tol = AcGeContext::gTol) const;
    // The area between the curve from startParam to endParam and the chord
    // joining those points, as a non-negative value; false for an interval
    // that does not lie within the curve's.
    virtual bool area(double startParam, double endParam, double& value,
        const AcGeTol& tol = AcGeContext::gTol) const;
    virtual AcGeBoundBlock2d orthoBoundBlock() const;
};

class AcGeCurve3d {
public:
    virtual ~AcGeCurve3d() = default;
    virtual AcGeCurveKind kind() const = 0;
    virtual void evaluate(double param, AcGePoint3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const = 0;
    virtual void getInterval(AcGeInterval& range) const = 0;

    AcGePoint3d evalPoint(double param) const;
    AcGePoint3d evalPoint(double param, int numDeriv, std::vector<AcGeVector3d>& derivs) const;
    // numSample points at equal parameter steps from the start to the end
    // of the interval, both ends included (one point: the start).
    void getSamplePoints(int numSample, std::vector<AcGePoint3d>& points) const;
    virtual bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const;
    virtual double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const;
    double length() const;
    virtual double paramAtLength(double datumParam, double length, bool posParamDir = true,
        double tol = AcGeContext::gTol.equalPoint()) const;
    virtual double paramOf(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    virtual AcGePoint3d closestPointTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    double distanceTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isOn(const AcGePoint3d& p, double& param, const AcGeTol& tol = AcGeContext::gTol) const;
    virtual AcGeBoundBlock3d orthoBoundBlock() const;
};
