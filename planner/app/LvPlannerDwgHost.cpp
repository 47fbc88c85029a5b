#include "planner/app/LvPlannerDwgHost.h"

#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntities.h"
#include "core/views/KtDoc.h"
#include "core/views/KtDocTemplate.h"
#include "core/views/KtViewsState.h"
#include "planner/app/LvPlannerApp.h"

std::unique_ptr<KtDwg> LvPlannerDwgHost::GetDrawingObject(KtDwg* parent, uint32_t flags)
{
    return m_app.GetDrawingObject(parent, flags);
}

std::unique_ptr<KtDbEntities> LvPlannerDwgHost::GetEntitiesObject(KtDwg& drawing)
{
    return m_app.GetEntitiesObject(drawing.EntityHost());
}

bool LvPlannerDwgHost::InLandscape()
{
    return m_app.IsLandscape();
}

void LvPlannerDwgHost::SetModified(KtDwg& drawing, bool modified)
{
    for (KtDocTemplate* docTemplate : KtViews().templates)
        for (KtDoc* doc : docTemplate ? docTemplate->GetDocuments() : std::vector<KtDoc*>())
            if (doc && doc->GetDwg() == &drawing)
                doc->SetModifiedFlag(modified);
}
