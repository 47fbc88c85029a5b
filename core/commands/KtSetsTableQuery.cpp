/*
 * Answers the table list's questions about a drawing's selection sets by finding the drawing's
 * KtSets and passing the set number on as its slot.
 */
#include "core/commands/KtSetsTableQuery.h"

#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"

namespace {

KtSets* SetsOf(KtTblDrawing& drawing)
{
    return KtDwgGetSets(dynamic_cast<KtDwg*>(&drawing));
}

} // namespace

unsigned KtSetsTableQuery::EntityCount(KtTblDrawing& drawing, int set)
{
    KtSets* sets = SetsOf(drawing);
    return sets ? sets->GetEntityCount(set) : 0;
}

bool KtSetsTableQuery::FirstCanIsoTransform(KtTblDrawing& drawing, int set)
{
    KtSets* sets = SetsOf(drawing);
    KtDbEntity* entity = sets ? sets->GetOneEntity(set) : nullptr;
    // Without sets or an entity the answer is true, so only an entity that was found can refuse.
    return !entity || entity->CanIsoTransform() != 0;
}

KtSetsTableQuery& KtTheSetsTableQuery()
{
    static KtSetsTableQuery query;
    return query;
}
