#pragma once
// The current properties of a drawing for a new entity.
#include <cstdint>

#include "core/entities/CAD_Ent.h"
#include "core/util/KtStatus.h"

class KtProperty;
class KtWalkDrawing;

// Fills the property (when given) with the drawing's current pen, keyboard
// input and style scale, no pattern and no flags; clears the defaults
// record (when given) when the drawing keeps defaults for the type. The
// two middle arguments are not read. Success always.
KtStatus CAD_EntDefaultProperty(KtWalkDrawing* drawing, std::int32_t type, std::int32_t unused1,
    std::int32_t unused2, KtProperty* property, KtEntTypeData* defaults);
