#include "core/edit/KtEditHost.h"

#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"

namespace {

KtEditHost g_defaultHost;
KtEditHost* g_host = nullptr;

} // namespace

KtCmdStack* KtEditHost::CommandStack()
{
    KtCmd* active = KtGetCmdHost().ActiveCommand();
    return active ? active->GetStack() : nullptr;
}

KtEditHost* KtSetEditHost(KtEditHost* host)
{
    KtEditHost* before = g_host;
    g_host = host;
    return before;
}

KtEditHost& KtGetEditHost() { return g_host ? *g_host : g_defaultHost; }
