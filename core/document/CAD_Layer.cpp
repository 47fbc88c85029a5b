/*
 * Flags the layers that a set's entities lie on, and collects a drawing's listed entities into a
 * set. Marking clears every flag before it walks the set, so the flags show only the latest set.
 * Layers are read into a local KtLayer, so a changed flag counts only once SetLayer writes it
 * back.
 */
#include "core/document/CAD_Layer.h"

#include "core/document/KtDwg.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtSet.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblEntList.h"
#include "core/tables/KtTblLayer.h"

namespace {

KtTbl_LAYER* layersOf(KtTblDrawing& drawing)
{
    KtTables* tables = KtTables::Active();
    return tables ? dynamic_cast<KtTbl_LAYER*>(tables->GetTablePtr(kTblIdLayer, &drawing)) : nullptr;
}

// Groups nest only as deep as a drawing lets them; a cycle of groups ends
// here.
constexpr int kGroupDepth = 64;

void markEntity(KtTbl_LAYER& layers, KtDbEntity& entity, int depth)
{
    KtLayer layer;
    // A layer that is already marked is not written again, however many entities share it.
    if (layers.GetLayer(entity.Layer(), layer) && !layer.isUsed()) {
        layer.setUsed(true);
        layers.SetLayer(entity.Layer(), layer);
    }
    // A group at the depth limit still has its own layer marked, but its members are not visited.
    if (entity.Type() != KtDbGroup::kType || depth >= kGroupDepth)
        return;
    if (KtDbList* members = entity.GetEntList(0))
        for (KtDbEntity* member : members->Entities())
            if (member)
                markEntity(layers, *member, depth + 1);
}

} // namespace

bool KtLayerMarkUsed(KtTblDrawing& drawing, KtSet& set)
{
    KtTbl_LAYER* layers = layersOf(drawing);
    if (!layers)
        return false;
    for (int position = 0; position < layers->GetCount(); ++position) {
        const int handle = layers->GetHandle(position);
        KtLayer layer;
        if (layers->GetLayer(handle, layer) && layer.isUsed()) {
            layer.setUsed(false);
            layers->SetLayer(handle, layer);
        }
    }
    // With nothing to walk, all flags stay cleared and the call still succeeds.
    if (!set.GetReset())
        return true;
    while (KtDbEntity* entity = set.GetNext())
        markEntity(*layers, *entity, 0);
    return true;
}

bool CAD_LayerMarkUsed(KtDwg* drawing, int slot)
{
    KtDwgSelection* sets = drawing ? drawing->Selection() : nullptr;
    KtSet* set = sets ? sets->GetSet(slot) : nullptr;
    return set && KtLayerMarkUsed(*drawing, *set);
}

bool KtLayerGatherEntities(KtTblDrawing& drawing, KtSet& set)
{
    KtTables* tables = KtTables::Active();
    auto* lists = tables ? dynamic_cast<KtTbl_ENTLIST*>(tables->GetTablePtr(kTblIdEntityList, &drawing)) : nullptr;
    // No list table means nothing to gather, which is not a failure.
    if (!lists)
        return true;
    // Rows count from the table's base: a base of 1 and three lists give rows 1 to 3.
    const int first = lists->GetBase();
    for (int row = first; row < first + lists->GetCount(); ++row)
        if (KtDbList* list = lists->GetList(row))
            for (KtDbEntity* entity : list->Entities())
                if (entity && !set.Add(entity))
                    return false;
    return true;
}
