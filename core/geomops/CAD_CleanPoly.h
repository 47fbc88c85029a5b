#pragma once
// The polyline clean-up: redundant vertices (doubled points, points on a
// straight run, empty loops) taken out of a polyline entity. Drawing, trim,
// roof, symbol and planner commands run it after they build or change a
// polyline.
#include <cstdint>
#include <vector>

#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGeVertex.h"

class KtDbEntity;
class KtDwg;
class KtGePoly;

// Flags of the clean-up: points on a straight run stay; an open polyline
// whose ends meet stays open.
inline constexpr unsigned kCleanPolyKeepCollinear = 0x1;
inline constexpr unsigned kCleanPolyKeepOpen = 0x2;

// What the cleaning pass made of a polyline's geometry: whether it changed
// anything, whether at least two points remain, and the new flags and
// arrays (vertices empty without vertex data).
struct KtCleanedPoly {
    bool changed = false;
    bool remains = true;
    std::uint32_t flags = 0;
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
};

// The cleaning pass over poly's geometry (poly itself is only read).
// Points are equal when every coordinate is within 1e-6; collinearity is
// measured in x and y only.
KtCleanedPoly CAD_CleanPolyGeometry(const KtGePoly& poly, unsigned flags);

// Cleans entity (a polyline; other kinds are left alone) in place. redraw:
// erase and draw it again around a change. 1 when the entity remains (also
// when it needed no change or is no polyline); 0 when it was deleted
// because fewer than two points remained (the pointer is then dangling) or
// when the new geometry could not be stored (the entity stays as it was).
int CAD_CleanPoly(KtDwg* drawing, KtDbEntity* entity, int redraw, unsigned flags);
