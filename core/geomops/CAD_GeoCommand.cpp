// Arcs by centre or by end points, and the angle of an angular dimension.
#include "core/geomops/CAD_GeoCommand.h"

#include <cmath>

#include "core/entities/KtDimAngleFrame.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/CAD_GeoNumbers.h"
#include "core/util/CAD_Msg.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoint.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kPi = KtGeAngle::kPi;
constexpr double kTwoPi = KtGeAngle::kTwoPi;

using kt_geo::finite2;

double dist(const AcGePoint3d& a, const AcGePoint3d& b) { return std::hypot(b.x - a.x, b.y - a.y); }

double dirOf(const AcGePoint3d& a, const AcGePoint3d& b) { return KtGeAngle::Angle(b.y - a.y, b.x - a.x); }

// A refused construction, said on the message line.
int refuse(unsigned id)
{
    CAD_MsgDispatch(kMsgWarning, int(id));
    return 0;
}

} // namespace

int CAD_GeoArcCenterPoints(KtView* /*view*/, const KtGePoint3d& c, const KtGePoint3d& a, const KtGePoint3d& b,
    int centreMode, KtGeCircArc2d* out)
{
    if (centreMode) {
        const double radius = dist(c, a);
        if (!std::isfinite(radius) || radius < kGeoZero)
            return refuse(kIdsValueCannotBeZero);
        const double toB = dist(c, b);
        if (!std::isfinite(toB) || toB < kGeoZero)
            return refuse(kIdsPointsCantBeTheSame);
        // b moved along its ray onto the circle keeps its direction.
        out->Set(KtGePoint2d(c.x, c.y), radius);
        out->SetAngles(dirOf(c, a), dirOf(c, b));
        return 1;
    }
    KtGePoint3d centre;
    double radius = 0.0;
    double a0 = 0.0;
    double a1 = 0.0;
    if (!CAD_GeoArcCenterOnBisector(a, b, c, &centre, &radius, &a0, &a1))
        return refuse(kIdsErrorCalculatingArcGeometry);
    if (a1 < a0)
        a1 += kTwoPi;
    double start = a0;
    double end = a1;
    const double sweep = a1 - a0;
    // The arc drawn is the one of at most half a circle.
    if (sweep > kPi) {
        start = double(KtGeAngle::Normal(a1));
        end = start + kTwoPi - sweep;
    }
    out->Set(KtGePoint2d(centre.x, centre.y), radius);
    out->SetAngles(start, end);
    return 1;
}

int CAD_GeoArcCenterOnBisector(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& s, KtGePoint3d* centre,
    double* radius, double* start, double* end)
{
    if (!finite2(a) || !finite2(b) || !finite2(s))
        return 0;
    KtGePoint3d foot(s.x, s.y, 0.0);
    if (!CAD_GeoPerpendicularFoot(AcGeLineSeg3d(a, b), s, &foot))
        return 0;
    const KtGePoint3d m((a.x + b.x) / 2.0 + s.x - foot.x, (a.y + b.y) / 2.0 + s.y - foot.y, 0.0);
    const double r = dist(a, m);
    if (!std::isfinite(r) || r < kGeoZero)
        return 0;
    double a0 = dirOf(m, a);
    double a1 = dirOf(m, b);
    if (a0 < 0.0)
        a0 += kTwoPi;
    if (a1 < 0.0)
        a1 += kTwoPi;
    *centre = m;
    *radius = r;
    *start = a0;
    *end = a1;
    return 1;
}

int CAD_GeoDimAngle(const KtGePoint3d* points, double* angle)
{
    // The angular dimension's own frame: its parts, grips and inquiry show
    // this same angle.
    KtDimAngleFrame frame;
    if (!KtDimAngleSolve(points, frame))
        return 0;
    if (angle)
        *angle = frame.sweep;
    return 1;
}
