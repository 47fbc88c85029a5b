#pragma once
// A roof from a footprint: a closed poly grown outward by the overhang,
// roofed by the roof generator with every edge rising at one angle, and
// laid on the plan as flattened polygons filled with the base colour shaded
// by each face's direction (light from (1, -0.6) in plan), gathered in a
// group unless asked otherwise. The changes go into the drawing's open undo
// step; nothing here opens one.
#include <cstdint>

#include "geometry/primitives/KtGeAngle.h"

class KtDbEntity;
class KtDwg;
class KtProperty;

// Answers of CAD_AddRoof2D.
inline constexpr int kRoofAdded = 1;
inline constexpr int kRoofNotAdded = 0;

// The overhang when none is given: 4 inches in U.S. customary units, else
// 100 mm (drawing lengths are inches).
inline constexpr double kRoofOverhangInches = 4.0;
inline constexpr double kRoofOverhangMetric = 3.9370078740157477;
// The eave height the generator gets.
inline constexpr double kRoofEaveHeight = 100.0;

// The default overhang by the MeasurementSystem setting.
double KtRoofDefaultOverhang();

// The shade of a face whose unit normal has the plan part (nx, ny), upwards
// for an upward face: (pi/2 - (nx * 1 + ny * -0.6)) / pi, so 0.5 for a flat
// face and least for a face turned towards the light.
double KtRoofShadeFactor(double nx, double ny);
// Each colour byte of rgb (red in the low byte) times factor, truncated.
std::uint32_t KtRoofShade(std::uint32_t rgb, double factor);

// Adds the roof over footprint (a poly entity of drawing). property: the
// faces' property (its fill forced to a solid colour, colour 7 when it had
// another kind of fill) or null for the drawing's defaults in colour 7;
// overhang: null for the default; ungrouped: the faces go straight into the
// drawing. kRoofAdded when at least one face was added; kRoofNotAdded,
// with the drawing and the footprint unchanged, when the footprint is
// refused (not a poly, a curve, open without crossing ends, holes, crossing
// itself, a grown outline that folds or turns over), when the generator
// computes no roof or reports an error, or when no face came out.
int CAD_AddRoof2D(KtDwg* drawing, KtDbEntity* footprint, const KtProperty* property, const double* overhang,
                  KtGeAngle angle, bool ungrouped);
