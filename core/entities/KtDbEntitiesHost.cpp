#include "core/entities/KtDbEntitiesHost.h"

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "platform/PfUi.h"

bool KtDbEntitiesHost::AutoSelectSetting()
{
    return KtIni::GetBool(kAutoSelect);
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
