#include "core/polys/CAD_Find.h"

#include <cmath>
#include <cstdlib>

#include "core/commands/CAD_Snap.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/document/KtDwg.h"
#include "core/entities/CAD_Hit.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtHit.h"
#include "core/entities/KtPickRecord.h"
#include "core/entities/KtWalkDrawing.h"
#include "core/polys/KtCmd_PickEntity.h"
#include "core/render/KtView.h"
#include "geometry/primitives/KtGeExtent.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// The hit flags the search adds: every hit collected in a 3D view, and 2
// for a caller's nonzero last argument.
constexpr unsigned kHitFlags3D = KtHit::kCollect | KtHit::kTestFaces;
constexpr unsigned kHitFlagCaller = KtHit::kTestEdges;

// The walks of the three passes: newest first, masked layers never, each
// confined to one kind of layer.
constexpr unsigned kWalkNewestFirst = KtGet::kBackwards | KtDbEntities::kSkipMaskedLayers;
constexpr unsigned kPassCurrent =
    kWalkNewestFirst | KtDbEntities::kSkipBackgroundLayers | KtDbEntities::kSkipOtherLayers;
constexpr unsigned kPassOrdinary =
    kWalkNewestFirst | KtDbEntities::kSkipBackgroundLayers | KtDbEntities::kSkipCurrentLayer;
constexpr unsigned kPassBackground =
    kWalkNewestFirst | KtDbEntities::kSkipOtherLayers | KtDbEntities::kSkipCurrentLayer;

// The pick index is asked for a box this much wider than the aperture, so
// that rounding never drops an entity at the aperture's edge.
constexpr double kBoxMargin = 1e-9;

// The world box around the request's plan point that holds everything the
// entity tests may take as under the point; false in a 3D view or when the
// point maps nowhere (the walk then visits every entity).
bool PickBox(const KtHit& hit, KtGeExtent& box)
{
    if (!(hit.Flags() & KtHit::kPlanView))
        return false;
    const AcGePoint2d& p = hit.WorldPoint();
    const double r = std::fabs(hit.WorldAperture()) * (1 + kBoxMargin) + kBoxMargin;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(r))
        return false;
    box.set(KtGePoint3d(p.x - r, p.y - r, 0), KtGePoint3d(p.x + r, p.y + r, 0));
    return true;
}

// Puts walker 0 of the drawing back on the main list with flags (within box
// when given); false when it cannot be reset.
bool ResetWalk(KtDwg& dwg, unsigned flags, const KtGeExtent* box)
{
    KtDbEntities* entities = dwg.Entities();
    KtDbDrawing* host = dwg.EntityHost();
    KtWalkDrawing* walks = host ? host->Walks() : nullptr;
    KtGet* walker = walks ? walks->GetContext(0) : nullptr;
    return entities && walker && entities->GetReset(flags & ~KtGet::kKeepPosition, *walker, box);
}

// One pass: the walk reset with flags, then the hit walk. False when the
// walker cannot be reset.
bool Pass(KtDwg& dwg, KtHit& hit, unsigned flags, const KtGeExtent* box, KtDbEntity*& found, int& hits)
{
    if (!ResetWalk(dwg, flags, box))
        return false;
    KtDbEntity* entity = nullptr;
    if (CAD_HitWalk(&hit, &entity)) {
        hits = 1;
        if (entity)
            found = entity;
    }
    return true;
}

// Runs the Alt pick over the request's hits; the entity current when Alt
// was released, or null when the user cancelled or the command could not
// start.
KtDbEntity* CycleThrough(KtHit& hit, KtView* view, KtDwg* dwg)
{
    KtCmd* active = KtGetCmdHost().ActiveCommand();
    KtCmdStack* stack = active ? active->GetStack() : nullptr;
    if (!stack)
        return nullptr;
    auto* pick = new KtCmd_PickEntity(&hit);
    pick->SetView(view);
    pick->SetDwg(dwg);
    // The stack owns the command from here on, also when it refuses it.
    if (!stack->Create(kCmdCommand24, active->GetCommandID(), pick, 0, 0, 0))
        return nullptr;
    if (KtCmd_PickEntity::Run(pick) == kCmdWaitCancel)
        return nullptr;
    const KtHitResult* current = hit.GetCurrentHitResult();
    return current ? current->entity : nullptr;
}

} // namespace

int CAD_FindEntity(KtView* view, const CPoint* point, KtDbEntity** out, int commandId, unsigned hitFlags,
                   unsigned searchFlags, KtHit* result, int flag)
{
    if (out)
        *out = nullptr;
    // Read once: the pick goes by the Alt state of the event that asked.
    const bool cycling = !(searchFlags & kFindNoCycling) && KtGetCmdHost().IsAltDown();
    KtDwg* dwg = KtSnapDrawing(view);
    if (!dwg || !point)
        return kFindNoEntity;
    dwg->PickRecord().ResetSymbolPick();

    if (view->Is3D())
        hitFlags |= kHitFlags3D;
    if (flag)
        hitFlags |= kHitFlagCaller;
    if (cycling)
        hitFlags |= KtHit::kCollect;
    KtHit request(view, *point, commandId, hitFlags);
    request.SetDrawing(dwg->EntityHost());
    const bool collecting = (request.Flags() & KtHit::kCollect) != 0;

    KtDbEntity* found = nullptr;
    int hits = 0;
    if (searchFlags & kFindSelection) {
        if (!ResetWalk(*dwg, kWalkNewestFirst | (searchFlags & KtDbEntities::kSkipLayerState8), nullptr))
            return kFindNoEntity;
        hits = CAD_HitWalkSelection(&request, &found);
    } else {
        KtGeExtent boxStore;
        const KtGeExtent* box = PickBox(request, boxStore) ? &boxStore : nullptr;
        const unsigned passFlags = searchFlags & KtDbEntities::kSkipLayerState8;
        struct PassRow {
            unsigned skip;
            unsigned walk;
        };
        const PassRow passes[] = {
            {kFindSkipCurrent, kPassCurrent},
            {kFindSkipOrdinary, kPassOrdinary},
            {kFindSkipBackground, kPassBackground},
        };
        for (const PassRow& pass : passes) {
            if (searchFlags & pass.skip)
                continue;
            if (hits && !collecting)
                break;
            if (!Pass(*dwg, request, pass.walk | passFlags, box, found, hits))
                return kFindNoEntity;
        }
    }

    KtHit* hit = &request;
    if (result) {
        *result = request;
        hit = result;
    }
    if (!hits || (collecting && hit->GetEntityCount() == 0))
        return kFindNoEntity;

    KtDbEntity* entity = nullptr;
    if (cycling && hit->GetEntityCount() > 1) {
        entity = CycleThrough(*hit, view, dwg);
    } else if (collecting) {
        hit->GetReset();
        entity = hit->GetNext(0);
    } else {
        entity = found;
    }
    if (!entity)
        return kFindNoEntity;
    if (out)
        *out = entity;
    if (hit->Flags() & KtHit::kHighlight)
        if (KtDbEntities* entities = dwg->Entities())
            entities->Highlight(entity, 1, KtDbEntities::kNoVertex);
    return entity->GetTYPE();
}
