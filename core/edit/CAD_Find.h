#pragma once
// Picking an entity at a point of a view.
#include "core/edit/KtEditHost.h"

// The entity nearest device point of view (the search and hit flags of the
// pick); kFindNone when none is there.
int CAD_FindEntity(KtView* view, const CPoint& point, KtDbEntity** entity, int callerId, unsigned hitFlags,
                   unsigned searchFlags);
