#pragma once
// A copy of an entity, moved by a matrix, added where the drawing adds
// entities now: the open symbol definition or group, else its main list.
#include "core/util/KtStatus.h"

class KtAddDrawing;
class KtDbEntity;
class KtGeMatrix3d;

// The identity leaves the copy where the entity is. out (when given)
// receives the copy; kEntStatusNoMemory, with out null, when no copy can be
// made (the entity is left as it is); an entity that is null is refused
// the same way.
KtStatus CAD_EntCopyTransformed(KtAddDrawing* dwg, const KtDbEntity* entity, const KtGeMatrix3d& matrix,
    KtDbEntity** out);
