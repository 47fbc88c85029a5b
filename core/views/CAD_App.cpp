/*
 * Hands an idle turn to CAD_IdlePaint after two checks of the shared view state.
 */
#include "core/views/CAD_App.h"

#include "core/settings/CAD_View.h"

int CAD_AppIdlePaint()
{
    KtPaintViews& views = KtGetPaintViews();
    if (!views.ActiveView())
        return 0;
    if (!views.IsBackgroundPaintEnabled())
        return 1;
    return CAD_IdlePaint() ? 1 : 0;
}
