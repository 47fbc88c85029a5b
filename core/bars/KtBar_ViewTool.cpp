/*
 * Keeps a tool box hidden and floating: the constructor and ReadPosition force the dock bar id
 * negative, and ReadDisplay drops the visibility the base class has just read.
 */
#include "core/bars/KtBar_ViewTool.h"

#include <cstdlib>

KtBar_ViewTool::KtBar_ViewTool(const char* section, int barId, const char* displayName)
    : KtBar_Tool(section, barId, displayName)
{
    SetReadOnly(true);
    SetExposed(false);
    SetExposedPopup(false);
    // An id that is already negative stays negative.
    SetDockBarId(-std::abs(GetDockBarId()));
}

bool KtBar_ViewTool::ReadDisplay()
{
    KtBar_Tool::ReadDisplay();
    SetVisibleFlag(false);
    return false;
}

bool KtBar_ViewTool::ReadPosition()
{
    const bool read = KtBar_Tool::ReadPosition();
    // A negative dock bar floats, returning to that edge when docked.
    if (GetDockBarId() > 0)
        SetDockBarId(-GetDockBarId());
    return read;
}
