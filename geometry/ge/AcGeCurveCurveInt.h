#pragma once
// The isolated common points of two curves (lines, segments, circular and
// elliptical arcs, and in the plane offset curves of these), computed when
// the object is made. An offset line or arc is a line or arc; other offset
// curves are followed numerically, so a crossing where they only touch may
// be missed. Curves that overlap
// along a stretch report only the isolated end points of the overlap that
// are ends of an arc.
#include <vector>

#include "geometry/ge/AcGeCurve.h"

class AcGeCurveCurveInt2d {
public:
    AcGeCurveCurveInt2d(const AcGeCurve2d& curve1, const AcGeCurve2d& curve2,
        const AcGeTol& tol = AcGeContext::gTol);
    int numIntPoints() const { return static_cast<int>(m_points.size()); }
    // Index outside 0 .. numIntPoints() - 1: the origin.
    AcGePoint2d intPoint(int i) const;
    // The parameters of point i on each curve; false for a bad index.
    bool getIntParams(int i, double& param1, double& param2) const;

private:
    std::vector<AcGePoint2d> m_points;
    std::vector<double> m_params1;
    std::vector<double> m_params2;
};

class AcGeCurveCurveInt3d {
public:
    AcGeCurveCurveInt3d(const AcGeCurve3d& curve1, const AcGeCurve3d& curve2,
        const AcGeTol& tol = AcGeContext::gTol);
    int numIntPoints() const { return static_cast<int>(m_points.size()); }
    AcGePoint3d intPoint(int i) const;
    bool getIntParams(int i, double& param1, double& param2) const;

private:
    std::vector<AcGePoint3d> m_points;
    std::vector<double> m_params1;
    std::vector<double> m_params2;
};
