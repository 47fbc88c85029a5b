/*
 * Puts an edited polyline back into its entity, and finds picked entities again by id after a
 * roll-back.
 */
#include "core/geomops/CAD_TrimPolyCopy.h"

#include "core/entities/CAD_Ent.h"
#include "core/geomops/CAD_TrimEngine.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"

bool CAD_TrimWritePoly(KtDwg* dwg, KtDbEntity* entity, KtGePoly& poly)
{
    if (!dwg || !entity)
        return false;
    // Must precede the write, while the entity still has the outline that is on screen.
    CAD_TrimErase(dwg, entity);
    KtDwgAddDrawing add(*dwg);
    if (CAD_EntSetPoly(&add, entity, &poly) != KT_STATUS_OK)
        return false;
    CAD_TrimRender(dwg, entity);
    return true;
}

// The id is read now because m_entity may dangle after a roll-back.
KtTrimHeld::KtTrimHeld(KtDwg* dwg, KtDbEntity** slot)
    : m_dwg(dwg), m_slot(slot), m_entity(slot ? *slot : nullptr), m_uid(m_entity ? m_entity->GetUID() : 0)
{
}

void KtTrimHeld::Restore()
{
    if (!m_slot)
        return;
    KtDbDrawing* host = m_dwg ? m_dwg->EntityHost() : nullptr;
    // Id 0 skips the lookup and gives back the original pointer; a nonzero id not found yields
    // null.
    KtDbEntity* found = host && m_uid ? host->FindEntityByUID(m_uid) : nullptr;
    *m_slot = found ? found : (m_uid ? nullptr : m_entity);
}
