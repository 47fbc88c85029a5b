/*
 * Forwards its arguments unchanged to CAD_EntPrepareNew and hands back that call's status as its
 * own.
 */
#include "core/geomops/CAD_EntDefaultProperty.h"

KtStatus CAD_EntDefaultProperty(KtWalkDrawing* drawing, std::int32_t type, std::int32_t unused1,
    std::int32_t unused2, KtProperty* property, KtEntTypeData* defaults)
{
    return CAD_EntPrepareNew(drawing, type, unused1, unused2, property, defaults);
}
