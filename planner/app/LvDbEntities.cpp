#include "planner/app/LvDbEntities.h"

void LvDbEntities::EditBarCreate(KtDbEntity* entity, int unused)
{
    // The planner's edit bar comes with the planner's drawing commands; until
    // then it has controls for no entity, and every entity gets the core's.
    KtDbEntities::EditBarCreate(entity, unused);
}
