#pragma once
// The planner's entity operations: an entity's edit bar is built by the
// planner's edit bar when it has controls for the entity, else by the core.
#include "core/entities/KtDbEntities.h"

class LvDbEntities : public KtDbEntities {
public:
    using KtDbEntities::KtDbEntities;
    void EditBarCreate(KtDbEntity* entity, int unused) override;
};
