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

namespace {
KtFramePrintCalls g_printCalls;
} // namespace

KtFramePrintCalls KtFrameSetPrintCalls(const KtFramePrintCalls& calls)
{
    const KtFramePrintCalls before = g_printCalls;
    g_printCalls = calls;
    return before;
}

bool CAD_PrintReadDevice()
{
    return g_printCalls.readDevice && g_printCalls.readDevice();
}

std::string CAD_PrintDeviceName()
{
    return g_printCalls.deviceName ? g_printCalls.deviceName() : std::string();
}
