// The application and printer services the main frame calls.
#include "core/views/KtFrameCallees.h"

#include "core/views/KtDockBars.h"

void CAD_AppCreatePalette()
{
}

void CAD_AppDeletePalette()
{
}

void CAD_AppUpdateUIColors()
{
    // Of the interface colours only the docking areas' look is kept yet.
    KtDockReadLook();
}

bool CAD_PrintReadDevice()
{
    return false;
}
