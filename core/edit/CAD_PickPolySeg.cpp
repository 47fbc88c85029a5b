/*
 * Checks the polyline and forwards the pick to the installed picker; with no picker or fewer than
 * two points the answer is 0 and the outputs stay untouched.
 */
#include "core/edit/CAD_PickPolySeg.h"

#include <utility>

#include "core/entities/KtDbEntity.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

KtPolySegPicker* g_picker = nullptr;

} // namespace

// Returns the old picker so that a caller can put it back; nothing here deletes either one.
KtPolySegPicker* KtSetPolySegPicker(KtPolySegPicker* picker) { return std::exchange(g_picker, picker); }

int CAD_PickPolySeg(double tolerance, const KtGePoint3d& point, const KtGePoly& poly, const KtProperty& property,
                    int* index, KtGePoint3d* start, KtGePoint3d* end, double* bulge, unsigned /*flags*/)
{
    if (!g_picker || poly.m_count < 2 || !poly.m_points)
        return 0;
    return g_picker->Pick(tolerance, point, poly, property, kPolySegNone, index, start, end, bulge);
}

int CAD_EntPickPolySegLine(double tolerance, const KtGePoint3d& point, KtDbEntity* entity, int* index,
                           KtGePoint3d* start, KtGePoint3d* end, double* bulge, int skip)
{
    KtGePoly poly;
    // GetPOLY fills poly, so it must come before the tests of its count and points.
    if (!g_picker || !entity || !entity->GetPOLY(poly) || poly.m_count < 2 || !poly.m_points)
        return 0;
    return g_picker->Pick(tolerance, point, poly, entity->Property(), skip, index, start, end, bulge);
}
