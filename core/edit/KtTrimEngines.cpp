/*
 * Forwards the trim commands to their geometry engines, each compiled in by its own KT_TRIM_HAVE_
 * macro. The functions exist with the same signature either way, so callers need no conditional
 * code. Without an engine the arguments are cast to void to avoid unused-parameter warnings, and
 * the answer is 0 or false. Parameters taken by non-const reference are passed on by address, so
 * those are the ones an engine can change for the caller.
 */
#include "core/edit/KtTrimEngines.h"

#include "core/entities/KtDbEntity.h"
#include "core/polys/KtDbPoly.h"

// The engines this build holds (kt2_trim's sources) are named by the build;
// an engine that is not in it answers as a refused edit (0, nothing changed).
#ifdef KT_TRIM_HAVE_CORNER
#include "core/geomops/CAD_TrimCorner.h"
#endif
#ifdef KT_TRIM_HAVE_FILLET
#include "core/geomops/CAD_TrimFillet.h"
#endif
#ifdef KT_TRIM_HAVE_CHAMFER
#include "core/geomops/CAD_TrimChamfer.h"
#endif
#ifdef KT_TRIM_HAVE_EDGE
#include "core/geomops/CAD_TrimEdge.h"
#endif
#ifdef KT_TRIM_HAVE_DIVIDE
#include "core/geomops/CAD_TrimDivide.h"
#endif
#ifdef KT_TRIM_HAVE_JOIN
#include "core/geomops/CAD_TrimJoin.h"
#endif
#ifdef KT_TRIM_HAVE_BOOL
#include "core/geomops/CAD_TrimBool.h"
#endif
#ifdef KT_TRIM_HAVE_SUBDIVIDE
#include "core/geomops/CAD_TrimSubdivide.h"
#endif

// Both entity pointers can change during the call, so the caller must go on with first and second
// as they stand afterwards, not with earlier copies.
int KtTrimCornerEngine(KtDwg* dwg, KtDbEntity*& first, int firstSegment, KtDbEntity*& second, int secondSegment,
                       const KtGePoint3d& p1, const KtGePoint3d& p2)
{
#ifdef KT_TRIM_HAVE_CORNER
    return CAD_TrimCornerMath(dwg, &first, firstSegment, &second, secondSegment, p1, p2);
#else
    (void)dwg, (void)first, (void)firstSegment, (void)second, (void)secondSegment, (void)p1, (void)p2;
    return 0;
#endif
}

// Unlike the corner call, the pick points are also passed by address and may come back changed;
// keep copies if the original picks are needed.
int KtTrimFilletEngine(KtDwg* dwg, KtDbEntity*& first, int firstSegment, KtDbEntity*& second, int secondSegment,
                       KtGePoint3d& p1, KtGePoint3d& p2)
{
#ifdef KT_TRIM_HAVE_FILLET
    return CAD_TrimFilletMath(dwg, &first, firstSegment, &second, secondSegment, &p1, &p2);
#else
    (void)dwg, (void)first, (void)firstSegment, (void)second, (void)secondSegment, (void)p1, (void)p2;
    return 0;
#endif
}

// The entities go by value, so the caller's own pointers stay as they were.
int KtTrimChamferEngine(KtDwg* dwg, KtDbEntity* first, int firstSegment, KtDbEntity* second, int secondSegment,
                        const KtGePoint3d& p1, const KtGePoint3d& p2)
{
#ifdef KT_TRIM_HAVE_CHAMFER
    return CAD_TrimChamferMath(dwg, first, firstSegment, second, secondSegment, p1, p2);
#else
    (void)dwg, (void)first, (void)firstSegment, (void)second, (void)secondSegment, (void)p1, (void)p2;
    return 0;
#endif
}

// Only target can be replaced; the cutting edge's pointer is passed by value.
int KtTrimEdgeEngine(KtDwg* dwg, KtDbEntity* edge, int edgeSegment, KtDbEntity*& target, int targetSegment,
                     const KtGePoint3d& pick)
{
#ifdef KT_TRIM_HAVE_EDGE
    return CAD_TrimEdgeMath(dwg, edge, edgeSegment, &target, targetSegment, pick, nullptr);
#else
    (void)dwg, (void)edge, (void)edgeSegment, (void)target, (void)targetSegment, (void)pick;
    return 0;
#endif
}

int KtTrimDivideEngine(KtDwg* dwg, KtDbEntity* first, int firstSegment, KtDbEntity* second, int secondSegment,
                       const KtGePoint3d& p1, const KtGePoint3d& p2, int firstOnly)
{
#ifdef KT_TRIM_HAVE_DIVIDE
    return CAD_TrimDivide(dwg, first, firstSegment, second, secondSegment, p1, p2, firstOnly);
#else
    (void)dwg, (void)first, (void)firstSegment, (void)second, (void)secondSegment, (void)p1, (void)p2,
        (void)firstOnly;
    return 0;
#endif
}

// Without the join engine result is not written, so it must hold a defined value before the call.
int KtTrimJoinEngine(KtDwg* dwg, KtDbEntity* first, KtDbEntity* second, KtDbEntity*& result)
{
#ifdef KT_TRIM_HAVE_JOIN
    return CAD_TrimJoin(dwg, first, second, &result, 1);
#else
    (void)dwg, (void)first, (void)second, (void)result;
    return 0;
#endif
}

// Depends on the same macro as the two-entity join, so both are present or absent together. Here
// 'not available' reads as false.
bool KtTrimJoinChainEngine(KtDwg* dwg, KtDbEntity* picked)
{
#ifdef KT_TRIM_HAVE_JOIN
    return CAD_TrimJoinChain(dwg, picked);
#else
    (void)dwg, (void)picked;
    return false;
#endif
}

// The null test stands outside the macro, so a missing poly gives 0 in either build, before result
// is touched.
int KtTrimBoolEngine(KtDwg* dwg, KtDbPoly* first, KtDbPoly* second, int commandId, KtDbEntity*& result)
{
    if (!first || !second)
        return 0;
#ifdef KT_TRIM_HAVE_BOOL
    return CAD_TrimBoolMath(dwg, first, second, commandId, &result);
#else
    (void)dwg, (void)commandId, (void)result;
    return 0;
#endif
}

// Nothing comes back but the answer: entity is passed by value.
int KtTrimSubdivideEngine(KtDwg* dwg, KtDbEntity* entity, int segment)
{
#ifdef KT_TRIM_HAVE_SUBDIVIDE
    return CAD_TrimSubdivide(dwg, entity, segment);
#else
    (void)dwg, (void)entity, (void)segment;
    return 0;
#endif
}
