#include "core/entities/KtSet.h"

#include <algorithm>

#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"

KtSet::KtSet(KtDbDrawing* drawing, int slot, unsigned flags) : m_drawing(drawing), m_slot(slot), m_flags(flags) {}

void KtSet::Add(KtDbEntity* entity)
{
    if (!entity || std::find(m_entities.begin(), m_entities.end(), entity) != m_entities.end())
        return;
    m_entities.push_back(entity);
}

void KtSet::Add(KtSet& other, bool clear)
{
    if (&other == this)
        return;
    for (KtDbEntity* e : other.m_entities)
        Add(e);
    if (clear)
        other.ClearArray();
}

bool KtSet::Delete(KtDbEntity* entity)
{
    auto it = std::find(m_entities.begin(), m_entities.end(), entity);
    if (it == m_entities.end())
        return false;
    const std::size_t at = static_cast<std::size_t>(it - m_entities.begin());
    m_entities.erase(it);
    if (at < m_walk)
        --m_walk;
    return true;
}

KtDbEntity* KtSet::GetReset()
{
    m_walk = 0;
    return GetNext();
}

KtDbEntity* KtSet::GetNext()
{
    return m_walk < m_entities.size() ? m_entities[m_walk++] : nullptr;
}

void KtSet::AddToDwg(KtDbDrawing* drawing, KtDbList* list, std::uint32_t flags)
{
    for (KtDbEntity* e : m_entities)
        e->AddToDwg(drawing, list, flags);
}

void KtSet::Render(unsigned flags, KtDbDrawing*, const KtGeMatrix3d*)
{
    for (KtDbEntity* e : m_entities)
        e->RenderAllPanes(flags);
}

void KtSet::DeleteEntities(std::uint32_t flags)
{
    std::vector<KtDbEntity*> entities;
    entities.swap(m_entities);
    m_walk = 0;
    for (KtDbEntity* e : entities)
        e->Delete(flags);
}

KtSet* KtSetConvertForTransform(KtSet* exploded, KtDbDrawing* dwg, int how)
{
    if (!exploded)
        return nullptr;
    const std::vector<KtDbEntity*> entities = exploded->Entities();
    KtDbList scratch(dwg, KtDbList::kKindScratch);
    for (KtDbEntity* e : entities) {
        e->AddToDwg(dwg, &scratch, KtDbEntity::kAddNoUndo);
        KtSet* converted = e->ConvertForTransform(how);
        e->RemoveFromList();
        if (converted) {
            exploded->Delete(e);
            exploded->Add(*converted, false);
            delete converted;
            delete e;
        }
    }
    return exploded;
}
