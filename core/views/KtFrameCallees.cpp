// The application and printer services the main frame calls.
#include "core/views/KtFrameCallees.h"

void CAD_AppCreatePalette()
{
}

void CAD_AppDeletePalette()
{
}

void CAD_AppUpdateUIColors()
{
}

bool CAD_PrintReadDevice()
{
    return false;
}
