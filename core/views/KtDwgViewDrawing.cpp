/*
 * Passes grip drawing on to the drawing's grips, answering false without any.
 */
#include "core/views/KtDwgViewDrawing.h"

#include "core/commands/KtGrips.h"
#include "core/document/KtDwg.h"

bool KtDwgViewDrawing::DrawGrips(KtDC* dc, int erase)
{
    KtGrips* grips = KtDwgGrips(&Drawing());
    return grips && grips->DrawGrips(dc, erase) != 0;
}
