#include "core/entities/KtAutoSelect.h"

#include <algorithm>

#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "geometry/primitives/KtGePoint.h"

void KtAutoSelect::AddOne(KtDbEntity* entity)
{
    Unhighlight(0);
    m_members.clear();
    if (entity)
        m_members.push_back(entity);
    if (m_entities)
        m_entities->Host().SetSelectionCoordinateSystem(kSelectionCoordinateSystem);
    Select();
}

int KtAutoSelect::Select()
{
    KtDbEntitiesHost& host = m_entities ? m_entities->Host() : KtDefaultEntitiesHost();
    const bool on = host.AutoSelectSetting();
    if (on) {
        Highlight(0, KtDbEntities::kNoVertex);
        if (m_members.size() == 1 && m_entities) {
            KtDbEntity* only = m_members.front();
            m_entities->EditBarUpdate(only, 1);
            KtGePoint3d about;
            if (only->GetAbout(about))
                host.SetAboutPoint(about);
        }
        host.RestoreFocus();
        return 1;
    }
    if (m_members.size() == 1)
        m_members.front()->RenderAllPanes(0);
    else if (!m_members.empty())
        host.RenderEntities(m_members);
    m_members.clear();
    return 0;
}

void KtAutoSelect::Highlight(int how, std::int32_t vertex)
{
    (void)how;
    KtDbEntitiesHost& host = m_entities ? m_entities->Host() : KtDefaultEntitiesHost();
    std::vector<KtDbEntity*> drawn;
    for (KtDbEntity* member : m_members) {
        if (vertex != KtDbEntities::kNoVertex && host.HighlightVertex(member, vertex))
            continue;
        member->SetHighlight(1);
        drawn.push_back(member);
    }
    if (!drawn.empty())
        host.RenderEntities(drawn);
}

void KtAutoSelect::Unhighlight(int how)
{
    (void)how;
    if (m_members.empty())
        return;
    for (KtDbEntity* member : m_members)
        member->SetHighlight(0);
    KtDbEntitiesHost& host = m_entities ? m_entities->Host() : KtDefaultEntitiesHost();
    host.RenderEntities(m_members);
}

void KtAutoSelect::SetOnly(KtDbEntity* entity)
{
    m_members.clear();
    if (entity)
        m_members.push_back(entity);
}

void KtAutoSelect::Forget(const KtDbEntity* entity)
{
    m_members.erase(std::remove(m_members.begin(), m_members.end(), entity), m_members.end());
}
