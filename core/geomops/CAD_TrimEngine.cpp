// The trim engines' pass and protocol steps.
#include "core/geomops/CAD_TrimEngine.h"

#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/geomops/CAD_Geo.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"

#include <algorithm>
#include <cmath>
#include <new>

// Gives the trim engines their rollback and their shared screen, property and limit steps. A
// KtTrimPass notes the undo state and the last unique id when it is built, and ends once: Commit
// merely closes it, Fail restores both. An engine has to ask CanRollBack before its first edit, as
// Fail restores nothing without a valid state. KtTrimWorkPoly supplies the separate buffer in
// which polylines are edited before they are written back.
KtTrimPass::KtTrimPass(KtDwg* dwg) : m_dwg(dwg)
{
    if (!m_dwg) {
        m_open = false;
        return;
    }
    m_dwg->UndoGetState(m_state);
    if (KtDbDrawing* host = m_dwg->EntityHost())
        m_lastUid = host->DBLastUID();
}

KtTrimPass::~KtTrimPass()
{
    if (m_open)
        Fail();
}

int KtTrimPass::Commit()
{
    m_open = false;
    return 1;
}

int KtTrimPass::Fail()
{
    if (!m_open)
        return 0;
    m_open = false;
    if (!m_dwg || !m_state.IsValid())
        return 0;
    // The rollback gets a copy, so the recorded state itself stays as it was.
    KtUndoState state = m_state;
    m_dwg->UndoBackup(state);
    // No entity keeps an id handed out by the failed pass.
    if (KtDbDrawing* host = m_dwg->EntityHost())
        host->SetDBLastUID(m_lastUid);
    // What came back and what went are drawn anew.
    m_dwg->InvalidateViews();
    return 0;
}

KtDbEntity* KtTrimPass::Find(std::uint32_t uid) const
{
    if (!m_dwg || uid == 0)
        return nullptr;
    KtDbDrawing* host = m_dwg->EntityHost();
    return host ? host->FindEntityByUID(uid) : nullptr;
}

void CAD_TrimUnhighlight(KtDwg* dwg, KtDbEntity* entity)
{
    if (!dwg || !entity)
        return;
    if (KtDbEntities* list = dwg->Entities())
        list->Unhighlight(entity, 1);
}

bool CAD_TrimRefuse3D(const KtDbEntity* entity)
{
    if (!entity || !entity->Is3D())
        return false;
    CAD_GeoNot3D();
    return true;
}

void CAD_TrimErase(KtDwg* dwg, KtDbEntity* entity)
{
    if (!dwg || !entity)
        return;
    if (KtDbEntities* list = dwg->Entities())
        list->Erase(entity);
}

void CAD_TrimRender(KtDwg* dwg, KtDbEntity* entity)
{
    if (!dwg || !entity)
        return;
    if (KtDbEntities* list = dwg->Entities())
        list->Render(entity);
}

KtProperty CAD_TrimSourceProperty(const KtDbEntity* source)
{
    return source ? KtProperty(source->Property()) : KtProperty();
}

std::int64_t CAD_TrimMaxVertices()
{
    const std::int64_t limit = KtIni::GetIndex(kMaxVertices);
    return limit > 0 ? limit : 0;
}

// Reaching the limit is allowed: with a limit of 100, 100 vertices pass and 101 exceed it. A limit
// of 0 refuses every positive count.
bool CAD_TrimWouldExceed(std::int64_t count) { return count > CAD_TrimMaxVertices(); }

bool CAD_TrimIsFinite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool KtTrimWorkPoly::Read(const KtDbEntity* entity, std::uint32_t room)
{
    // Emptied first, so a failed read leaves no pointers into an earlier copy.
    m_poly = KtGePoly();
    m_points.clear();
    m_vertices.clear();
    KtGePoly source;
    if (!entity || !entity->GetPOLY(source) || !source.m_points || source.m_count == 0)
        return false;
    // 4 vertices with room 1 give arrays of 5, while m_count stays 4.
    const std::size_t size = static_cast<std::size_t>(source.m_count) + room;
    try {
        m_points.assign(source.m_points, source.m_points + source.m_count);
        m_points.resize(size);
        m_vertices.assign(size, KtGeVertex());
        if (source.hasVertexData())
            std::copy(source.m_vertices, source.m_vertices + source.m_count, m_vertices.begin());
    } catch (const std::bad_alloc&) {
        m_points.clear();
        m_vertices.clear();
        return false;
    }
    // Takes over count and flags together with the source's pointers, so the two pointers have to
    // be redirected afterwards. They hold as long as the vectors are not resized.
    m_poly = source;
    m_poly.m_points = m_points.data();
    m_poly.m_vertices = m_vertices.data();
    return true;
}
