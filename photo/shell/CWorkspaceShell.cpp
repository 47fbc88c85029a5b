/*
 * Holds the one pointer through which the pane reaches its application, with a default object
 * answering until one is installed.
 */
#include "photo/shell/CWorkspaceShell.h"

#include "platform/PfServiceSlots.h"

namespace pictavo {

namespace {

CWorkspaceShell* g_installed = nullptr;

const PfServiceSlotEntry kSlot("image editor application for its workspace pane", [] {
    return PfServiceImplementationOrDefault<CWorkspaceShell>(CWorkspaceShell::Get());
});

} // namespace

CWorkspaceShell& CWorkspaceShell::Get()
{
    static CWorkspaceShell defaults;
    return g_installed ? *g_installed : defaults;
}

void CWorkspaceShell::Install(CWorkspaceShell* shell)
{
    // The pointer is borrowed and never deleted; null brings the defaults back.
    g_installed = shell;
}

} // namespace pictavo
