#include "core/polys/CAD_GeoDim.h"

#include "core/geomops/CAD_Geo.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeTol.h"
#include "geometry/records/KtGeDimension.h"

int CAD_GeoIsValidDimAng(const KtGeDMA& dim)
{
    const AcGeLineSeg3d line1(dim.m_points[0], dim.m_points[1]);
    const AcGeLineSeg3d line2(dim.m_points[2], dim.m_points[3]);
    KtGePoint3d crossing;
    if (CAD_GeoIntersectSegs(line1, line2, &crossing) == 0)
        return 1;
    // The crossing is found in the xy plane; so is the arc point compared.
    const KtGePoint3d arc(dim.m_points[4].x, dim.m_points[4].y, 0.0);
    return crossing.isEqualTo(arc, AcGeContext::gTol) ? 0 : 1;
}
