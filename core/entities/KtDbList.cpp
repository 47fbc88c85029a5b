#include "core/entities/KtDbList.h"

#include <iterator>

#include "core/entities/KtDbEntity.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"

KtDbList::KtDbList(KtDbDrawing* drawing, std::int32_t kind, KtDbEntity* owner)
    : m_drawing(drawing), m_kind(kind), m_owner(owner)
{
}

KtDbList::~KtDbList()
{
    Clear();
}

void KtDbList::Add(KtDbEntity* entity, bool atEnd)
{
    if (!entity)
        return;
    if (KtDbList* previous = entity->GetList())
        previous->Remove(entity);
    auto at = atEnd ? m_entities.end() : m_entities.begin();
    entity->m_listPos = m_entities.insert(at, entity);
    entity->SetList(this);
    SetExtentDirty();
}

bool KtDbList::Remove(KtDbEntity* entity)
{
    if (!entity || entity->GetList() != this)
        return false;
    m_entities.erase(entity->m_listPos);
    entity->m_list = nullptr;
    SetExtentDirty();
    return true;
}

void KtDbList::Clear()
{
    while (!m_entities.empty()) {
        KtDbEntity* entity = m_entities.front();
        m_entities.pop_front();
        entity->m_list = nullptr; // already unlinked: its destructor has nothing to remove
        delete entity;
    }
    SetExtentDirty();
}

KtDbEntity* KtDbList::Head() const
{
    return m_entities.empty() ? nullptr : m_entities.front();
}

KtDbEntity* KtDbList::Tail() const
{
    return m_entities.empty() ? nullptr : m_entities.back();
}

KtDbEntity* KtDbList::Next(const KtDbEntity* entity) const
{
    if (!entity || entity->m_list != this)
        return nullptr;
    auto it = std::next(entity->m_listPos);
    return it == m_entities.end() ? nullptr : *it;
}

KtDbEntity* KtDbList::Prev(const KtDbEntity* entity) const
{
    if (!entity || entity->m_list != this || entity->m_listPos == m_entities.begin())
        return nullptr;
    return *std::prev(entity->m_listPos);
}

void KtDbList::SetExtentDirty()
{
    m_extentDirty = true;
}

void KtDbList::Save_CAD3D(KtSaveContext& ctx) const
{
    ctx.WriteULong(static_cast<std::uint32_t>(m_entities.size()));
    for (KtDbEntity* entity : m_entities)
        entity->WriteEntity(ctx);
}

bool KtDbList::Load_CAD3D(KtLoad& load)
{
    // A record takes at least its length word and its flags word.
    constexpr std::uint64_t kMinRecordBytes = 8;
    std::uint32_t count = load.ReadUInt();
    load.CheckCount(count, kMinRecordBytes, "entity records");
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<KtDbEntity> entity = KtDbEntity::ReadEntity(load);
        if (!entity)
            return false;
        if (entity->IsGeometryValid())
            Add(entity.release(), true);
    }
    return true;
}
