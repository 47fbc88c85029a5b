/*
 * Forwards both calls to the installed edit bar face; without one, neither does anything.
 */
#include "core/edit/CAD_Bar.h"

#include "core/entities/KtControlBarFace.h"

void CAD_BarDisableControls()
{
    if (KtControlBarFace* bar = KtEditBarFace())
        bar->DisableBarControls();
}

void CAD_BarRestoreControls()
{
    if (KtControlBarFace* bar = KtEditBarFace())
        bar->RestoreBarControls();
}
