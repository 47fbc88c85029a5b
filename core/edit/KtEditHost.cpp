#include "core/edit/KtEditHost.h"

#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/edit/KtPick.h"
#include "core/entities/KtDbEntity.h"

namespace {

KtEditHost g_defaultHost;
KtEditHost* g_host = nullptr;

} // namespace

KtCmdStack* KtEditHost::CommandStack()
{
    KtCmd* active = KtGetCmdHost().ActiveCommand();
    return active ? active->GetStack() : nullptr;
}

int KtEditHost::FindEntity(KtView* view, const CPoint& point, KtDbEntity** entity, int /*callerId*/,
                           unsigned hitFlags, unsigned /*searchFlags*/)
{
    KtPickResult picked;
    const bool found = KtPickEntities(view, point, hitFlags, picked);
    if (entity)
        *entity = picked.nearest;
    return found ? picked.nearest->GetTYPE() : kFindNone;
}

KtEditHost* KtSetEditHost(KtEditHost* host)
{
    KtEditHost* before = g_host;
    g_host = host;
    return before;
}

KtEditHost& KtGetEditHost() { return g_host ? *g_host : g_defaultHost; }
