/*
 * Offers each entity to the planner's edit bar first; a null entity, no bar or a refusal goes to
 * the core.
 */
#include "planner/app/LvDbEntities.h"

#include "planner/app/LvEditBar.h"

void LvDbEntities::EditBarCreate(KtDbEntity* entity, int flag)
{
    if (entity && m_editBar && m_editBar->SetEntityControls(entity, flag))
        return;
    KtDbEntities::EditBarCreate(entity, flag);
}
