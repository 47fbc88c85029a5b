/*
 * Keeps one installed command host, with a static default answering while none is set, and
 * forwards macro queries to the application's macro host.
 */
#include "core/commands/KtCmdHost.h"

#include "core/app/KtAppMacroHost.h"
#include "core/commands/KtBackgroundDraw.h"
#include "core/entities/KtEvent.h"
#include "core/tables/KtUCS.h"

namespace {
KtCmdHost g_defaultHost;
KtCmdHost* g_host = nullptr;
} // namespace

// The host is not owned, so it must stay alive until replaced; passing the returned pointer back,
// even null, restores the earlier state.
KtCmdHost* KtSetCmdHost(KtCmdHost* host)
{
    KtCmdHost* before = g_host;
    g_host = host;
    // The lambda looks the host up at each call, so it follows later replacements.
    KtEvent::SetActiveViewSource([] { return KtGetCmdHost().ActiveView(); });
    KtUCS::SetActiveViewSource([] { return KtGetCmdHost().ActiveView(); });
    KtInstallBackgroundPainter();
    return before;
}

KtCmdHost& KtGetCmdHost() { return g_host ? *g_host : g_defaultHost; }

bool KtCmdHost::IsMacroRunning()
{
    KtAppMacroHost* macros = KtGetAppMacroHost();
    return macros && macros->IsMacroRunning();
}

void KtCmdHost::AbortMacro()
{
    if (KtAppMacroHost* macros = KtGetAppMacroHost())
        macros->Abort(kMacroAbortInnermost);
}

std::string KtCmdHost::MacroLine()
{
    KtAppMacroHost* macros = KtGetAppMacroHost();
    return macros ? macros->MacroLine() : std::string();
}
