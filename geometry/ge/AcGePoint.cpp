/*
 * Moves points through matrices, translation and projective divide included, and leaves plane
 * evaluation and projection to AcGePlane.
 */
#include "geometry/ge/AcGePoint.h"

#include "geometry/ge/AcGeMatrix.h"
#include "geometry/ge/AcGePlane.h"

const AcGePoint2d AcGePoint2d::kOrigin{0.0, 0.0};
const AcGePoint3d AcGePoint3d::kOrigin{0.0, 0.0, 0.0};

AcGePoint2d& AcGePoint2d::transformBy(const AcGeMatrix2d& m)
{
    const auto& e = m.entry;
    // The results wait in locals because each row still needs the old x and y.
    double nx = e[0][0] * x + e[0][1] * y + e[0][2];
    double ny = e[1][0] * x + e[1][1] * y + e[1][2];
    double w = e[2][0] * x + e[2][1] * y + e[2][2];
    // A w of 1 needs no division, and a w of 0 would divide by zero, so the undivided sums are
    // kept.
    if (w != 1.0 && w != 0.0) {
        nx /= w;
        ny /= w;
    }
    x = nx;
    y = ny;
    return *this;
}

AcGePoint3d::AcGePoint3d(const AcGePlane& plane, const AcGePoint2d& p)
{
    *this = plane.evalPoint(p);
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m)
{
    const auto& e = m.entry;
    double nx = e[0][0] * x + e[0][1] * y + e[0][2] * z + e[0][3];
    double ny = e[1][0] * x + e[1][1] * y + e[1][2] * z + e[1][3];
    double nz = e[2][0] * x + e[2][1] * y + e[2][2] * z + e[2][3];
    double w = e[3][0] * x + e[3][1] * y + e[3][2] * z + e[3][3];
    // As in 2D: sums (2,4,6) with w = 2 give (1,2,3).
    if (w != 1.0 && w != 0.0) {
        nx /= w;
        ny /= w;
        nz /= w;
    }
    x = nx;
    y = ny;
    z = nz;
    return *this;
}

AcGePoint3d AcGePoint3d::orthoProject(const AcGePlane& plane) const
{
    return plane.closestPointTo(*this);
}
