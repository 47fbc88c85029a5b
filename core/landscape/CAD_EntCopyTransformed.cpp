/*
 * Copies an entity, transforms the copy unless the matrix equals a default-constructed one, and
 * adds it through the drawing's entity host. The out pointer is cleared first, so both refusals
 * leave it null.
 */
#include "core/landscape/CAD_EntCopyTransformed.h"

#include <memory>

#include "core/entities/KtDbEntity.h"
#include "core/polys/CAD_EntAdd.h"
#include "geometry/primitives/KtGeMatrix.h"

KtStatus CAD_EntCopyTransformed(KtAddDrawing* dwg, const KtDbEntity* entity, const KtGeMatrix3d& matrix,
    KtDbEntity** out)
{
    if (out)
        *out = nullptr;
    if (!dwg || !entity)
        return kEntStatusNoMemory;
    std::unique_ptr<KtDbEntity> copy = entity->Copy();
    if (!copy)
        return kEntStatusNoMemory;
    if (!matrix.isEqualTo(KtGeMatrix3d()))
        copy->TransformBy(matrix);
    // Ownership leaves the unique_ptr before the add, so returning does not delete the added
    // entity.
    KtDbEntity* added = copy.release();
    added->AddToDwg(dwg->EntityHost(), nullptr, 0);
    if (out)
        *out = added;
    return KT_STATUS_OK;
}
