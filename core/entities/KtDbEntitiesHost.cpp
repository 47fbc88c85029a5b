#include "core/entities/KtDbEntitiesHost.h"

#include "core/entities/KtDbEntity.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "platform/PfUi.h"

bool KtDbEntitiesHost::AutoSelectSetting()
{
    return KtIni::GetBool(kAutoSelect);
}

void KtDbEntitiesHost::RenderEntities(const std::vector<KtDbEntity*>& entities)
{
    for (KtDbEntity* entity : entities)
        if (entity)
            entity->RenderAllPanes(0);
}

void KtDbEntitiesHost::RestoreFocus()
{
    PfGetUi().RestoreFocus();
}

KtDbEntitiesHost& KtDefaultEntitiesHost()
{
    static KtDbEntitiesHost host;
    return host;
}
