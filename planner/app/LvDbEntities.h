#pragma once
// The planner's entity operations: an entity's edit bar is built by the
// planner's edit bar when it has controls for the entity, else by the core.
#include "core/entities/KtDbEntities.h"

class LvEditBar;

class LvDbEntities : public KtDbEntities {
public:
    // editBar: the planner's edit bar (null: none, every entity gets the
    // core's controls).
    LvDbEntities(KtDbDrawing* drawing, LvEditBar* editBar) : KtDbEntities(drawing), m_editBar(editBar) {}
    void EditBarCreate(KtDbEntity* entity, int flag) override;

private:
    LvEditBar* m_editBar;
};
