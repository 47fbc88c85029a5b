/*
 * Finds the polyline segment nearest a point by measuring each segment the walk hands out and
 * keeping the best so far. CAD_PickPolySeg works on a plain poly and a given tolerance.
 * CAD_EntPickPolySeg first gets the entity's poly and turns the pick radius into world units, then
 * calls it, and CAD_EntPickPolySegLine packs the resulting end points into a line. Results are
 * stored during the walk as better segments turn up, so a miss leaves the caller's variables as
 * they were.
 */
#include "core/polys/CAD_PickPolySeg.h"

#include <algorithm>
#include <cmath>

#include "core/commands/KtCmdHost.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbEntity.h"
#include "core/geomops/CAD_Geo.h"
#include "core/polys/KtPolySegWalk.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoly.h"

int CAD_PickPolySeg(double tolerance, const KtGePoint3d* point, const KtGePoly* poly, const KtProperty* /*property*/,
                    int* index, KtGePoint3d* start, KtGePoint3d* end, double* bulge, int skip)
{
    if (!poly || !point)
        return 0;
    // A curve's points are its control points: their vertex data are no arcs.
    const bool bulges = !(poly->m_flags & (KtGePoly::kSpline | KtGePoly::kFittedCurve)) && poly->hasVertexData();
    // Starting above the tolerance lets the first segment within reach win whatever its distance.
    // With a tolerance of 0 nothing is found, since no distance is below 0.
    double best = 2 * tolerance;
    int found = 0;
    KtWalkPolySegments(*poly, bulges, [&](int number, std::uint32_t from, std::uint32_t to) {
        const KtGePoint3d& a = poly->m_points[from];
        const KtGePoint3d& b = poly->m_points[to];
        // A segment of no length is passed over; returning true keeps the walk going.
        if (a == b || number == skip)
            return true;
        double distance = 0;
        double segmentBulge = bulges ? poly->m_vertices[from].getBulge() : 0.0;
        KtGeCircArc2d arc;
        // When no arc can be made of the bulge, the chord is measured instead and the bulge
        // reported is 0, so the answer matches the shape that was measured.
        if (segmentBulge != 0 && CAD_GeoBulgeToArc(a, b, segmentBulge, &arc) == KT_STATUS_OK) {
            CAD_GeoDistToArc(&distance, *point, arc);
        } else {
            segmentBulge = 0;
            distance = CAD_GeoDistToSegment(*point, a, b);
        }
        // Ties keep the earlier segment.
        if (distance < tolerance && distance < best) {
            best = distance;
            found = 1;
            if (index)
                *index = number;
            if (start)
                *start = a;
            if (end)
                *end = b;
            if (bulge)
                *bulge = segmentBulge;
        }
        return true;
    });
    return found;
}

int CAD_EntPickPolySeg(KtDwg* /*drawing*/, const KtGePoint3d* point, KtDbEntity* entity, int* index,
                       KtGePoint3d* start, KtGePoint3d* end, double* bulge, int skip)
{
    if (!entity || !point)
        return 0;
    KtGePoly poly;
    if (CAD_EntGetPolyPtr(entity, &poly) != KT_STATUS_OK || CAD_EntGetPoly(nullptr, entity, &poly) != KT_STATUS_OK)
        return 0;
    // The tolerance is the pick radius in the active view's world units;
    // without an active view there is none to measure it in.
    KtView* view = KtGetCmdHost().ActiveView();
    if (!view)
        return 0;
    // A negative setting counts as 0 and then picks nothing. A radius of 5 at 0.2 units per pixel
    // gives a tolerance of 1.0.
    const double tolerance = std::max(0, KtIni::GetIndex(kPickRadius)) * view->onePixel();
    KtGePoint3d localStart, localEnd;
    return CAD_PickPolySeg(tolerance, point, &poly, &entity->Property(), index, start ? start : &localStart,
                           end ? end : &localEnd, bulge, skip);
}

int CAD_EntPickPolySegLine(KtDwg* drawing, const KtGePoint3d* point, KtDbEntity* entity, int* index,
                           AcGeLineSeg3d* line, double* bulge, int skip)
{
    KtGePoint3d start, end;
    // start and end hold a segment only after a hit, so line is left alone on a miss.
    if (!CAD_EntPickPolySeg(drawing, point, entity, index, &start, &end, bulge, skip))
        return 0;
    if (line)
        line->set(start, end);
    return 1;
}
