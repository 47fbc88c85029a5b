/*
 * Keeps one borrowed pointer to the installed shell; while it is null, callers and the registered
 * service slot get a default object built at first use.
 */
#include "photo/cataloguewx/CContentShell.h"

#include "platform/PfServiceSlots.h"

namespace pictavo {

namespace {

CContentShell* g_installed = nullptr;

const PfServiceSlotEntry kSlot("image editor application for its content explorer", [] {
    return PfServiceImplementationOrDefault<CContentShell>(CContentShell::Get());
});

} // namespace

CContentShell& CContentShell::Get()
{
    static CContentShell defaults;
    return g_installed ? *g_installed : defaults;
}

void CContentShell::Install(CContentShell* shell)
{
    g_installed = shell;
}

} // namespace pictavo
