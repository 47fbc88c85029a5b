#pragma once
// The snap finders the entities' snap asks for each mode: the entity snap
// points of this folder. The services install them at start-up.
#include "core/entities/KtDbEntityAids.h"

class KtEditSnapFinders : public KtSnapFinders {
public:
    bool Find(int kind, KtView* view, PfPoint& device, KtGePoint3d& world, KtDbEntity* entity,
              unsigned long flags) override;
    bool SnapToEntity(KtView* view, KtSnap& snap, KtDbEntity* entity, unsigned long flags) override;
    bool SnapToEntity3D(KtView* view, KtSnap& snap, KtDbEntity* entity, unsigned long flags) override;
    int FindFace(KtView* view, PfPoint& device, KtGePoint3d& world, KtDbEntity* entity, unsigned long flags,
                 std::uint32_t modes) override;
};

// The program's one set of them.
KtEditSnapFinders& KtTheEditSnapFinders();
