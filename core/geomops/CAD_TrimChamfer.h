#pragma once
// The chamfer engine: two straight pieces (lines or straight polyline
// segments) get the corner where their lines meet cut off by a straight
// chamfer that starts the drawing's first chamfer distance from the corner
// on the first piece and ends the second distance from it on the second,
// each measured towards that piece's pick. Two entities are cut or
// lengthened to the chamfer line and the chamfer is added beside them (a
// two-point polyline between two polylines, else a line); two segments of
// one polyline get the chamfer as a vertex pair of that polyline.
//
// All or nothing: when either cut or the chamfer's own entity cannot be
// made, the pass is rolled back and the answer is 0 with the drawing as it
// was.
class AcGeLineSeg3d;
class KtDbEntity;
class KtDwg;
class KtGePoint3d;

// 0 when the two entities differ and either is a closed polyline (type 5 or
// 6), else 1.
int CAD_TrimPairAllowed(const KtDbEntity* first, const KtDbEntity* second);
// The chamfer from the point d1 from the lines' crossing towards the first
// pick's foot to the point d2 from it towards the second's; 0 (chamfer
// untouched) for parallel lines or input that is not finite.
int CAD_GeoChamferLine(const AcGeLineSeg3d& seg1, const AcGeLineSeg3d& seg2, const KtGePoint3d& pick1,
    const KtGePoint3d& pick2, double d1, double d2, AcGeLineSeg3d* chamfer);
int CAD_TrimChamferMath(KtDwg* dwg, KtDbEntity* first, int firstSegment, KtDbEntity* second, int secondSegment,
    const KtGePoint3d& pick1, const KtGePoint3d& pick2);
