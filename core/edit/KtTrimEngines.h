#pragma once
// The trim commands' calls of their geometry engines (kt2_trim), in the form
// the commands hold their picks: each takes the drawing and the picked
// entities with their segments and the pick points, lets the engine replace
// the entity pointers it may replace, and answers the engine's result.
#include "core/geomops/CAD_CleanPoly.h"
#include "core/geomops/CAD_TrimEngine.h"
#include "geometry/primitives/KtGePoint.h"

class KtDbEntity;
class KtDbPoly;
class KtDwg;

int KtTrimCornerEngine(KtDwg* dwg, KtDbEntity*& first, int firstSegment, KtDbEntity*& second, int secondSegment,
                       const KtGePoint3d& p1, const KtGePoint3d& p2);
int KtTrimFilletEngine(KtDwg* dwg, KtDbEntity*& first, int firstSegment, KtDbEntity*& second, int secondSegment,
                       KtGePoint3d& p1, KtGePoint3d& p2);
int KtTrimChamferEngine(KtDwg* dwg, KtDbEntity* first, int firstSegment, KtDbEntity* second, int secondSegment,
                        const KtGePoint3d& p1, const KtGePoint3d& p2);
int KtTrimEdgeEngine(KtDwg* dwg, KtDbEntity* edge, int edgeSegment, KtDbEntity*& target, int targetSegment,
                     const KtGePoint3d& pick);
int KtTrimDivideEngine(KtDwg* dwg, KtDbEntity* first, int firstSegment, KtDbEntity* second, int secondSegment,
                       const KtGePoint3d& p1, const KtGePoint3d& p2, int firstOnly);
int KtTrimJoinEngine(KtDwg* dwg, KtDbEntity* first, KtDbEntity* second, KtDbEntity*& result);
bool KtTrimJoinChainEngine(KtDwg* dwg, KtDbEntity* picked);
int KtTrimBoolEngine(KtDwg* dwg, KtDbPoly* first, KtDbPoly* second, int commandId, KtDbEntity*& result);
int KtTrimSubdivideEngine(KtDwg* dwg, KtDbEntity* entity, int segment);
