/*
 * Keeps an atomic pointer to the installed maker and forwards both build calls to it, answering
 * null when there is none.
 */
#include "core/entities/KtPolyEntities.h"

#include <atomic>

namespace {
std::atomic<const KtPolyEntityMaker*> g_maker{nullptr};
}

const KtPolyEntityMaker* KtGetPolyEntityMaker() { return g_maker.load(); }

void KtSetPolyEntityMaker(const KtPolyEntityMaker* maker) { g_maker.store(maker); }

KtDbEntity* KtMakePolyEntity(const KtGePoly& poly, const KtDbEntity* like)
{
    // Loaded once, so the null test and the call use the same maker even if another thread swaps
    // it.
    const KtPolyEntityMaker* maker = g_maker.load();
    return maker ? maker->MakePoly(poly, like) : nullptr;
}

KtDbEntity* KtMakeEllipticalArcPolyEntity(const KtGePoint3d& centre, const KtGePoint3d& majorEnd, double ratio,
    const KtGeAngle& start, const KtGeAngle& end, bool closed, const KtDbEntity& like)
{
    const KtPolyEntityMaker* maker = g_maker.load();
    return maker ? maker->MakeEllipticalArcPoly(centre, majorEnd, ratio, start, end, closed, like) : nullptr;
}
