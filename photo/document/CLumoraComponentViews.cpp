// What a component asks of its document: repaints and its place in the list.
#include "photo/document/CLumoraEngineDoc.h"

void CLumoraComponent::UpdateViews() const
{
    if (m_pDocument)
        m_pDocument->UpdateAllViews(1, this);
}

int CLumoraComponent::GetIndex() const
{
    if (!m_pDocument)
        return -1;
    return CLumoraEngineDoc::ComponentIndex(m_pDocument->GetComponents(), this);
}
