#pragma once
// A hatch turned into real geometry: the families the fill lays over an
// area are laid over a boundary made of drawing entities (lines, arcs,
// circles, polylines with their bulges, fitted curves, ellipses), and every
// visible hatch piece is handed out as a line segment in world coordinates,
// where the fill draws it.
class AcGeLineSeg3d;
class KtDbEntity;
class KtDwg;
class KtProperty;

// Receives one segment; property carries the pen of the segment's family.
// Its answer is not read.
using KtHatchLineCallback = int (*)(KtDwg* drawing, AcGeLineSeg3d* segment, KtProperty* property);

// The lines of hatch index over boundary (or, when null, over every entity
// of selection set 0 together, even-odd). The scale and angle are the
// property's, or the drawing's entity hatch settings when useDrawing is set;
// the drawing's hatch scale and angle apply on top, as in the fill. An index
// below 1 or past the hatch table is index 1. property is required.
void CAD_ComputeHatchLines(KtDwg* drawing, KtDbEntity* boundary, KtProperty* property, int hatch, int useDrawing,
    KtHatchLineCallback callback);
