/*
 * Answers the input commands' questions about command stack, selection and highlight from the
 * active command and the drawing's selection sets. Callers reach it through KtGetEditHost, which
 * gives the installed host or else the default object, so they need no null test.
 */
#include "core/edit/KtEditHost.h"

#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntities.h"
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

unsigned KtEditHost::SelectedCount(KtDwg* drawing)
{
    KtSets* sets = KtDwgGetSets(drawing);
    return sets ? sets->GetEntityCount(KtSets::kUserSlot) : 0;
}

KtDbEntity* KtEditHost::FirstSelected(KtDwg* drawing)
{
    KtSets* sets = KtDwgGetSets(drawing);
    KtSet* user = sets ? sets->GetSet(KtSets::kUserSlot) : nullptr;
    // GetReset must come before GetNext; when it reports false there is no first entity to give.
    if (!user || !user->GetReset())
        return nullptr;
    return user->GetNext();
}

bool KtEditHost::IsUserSelected(KtDwg* drawing, KtDbEntity* entity)
{
    KtSets* sets = KtDwgGetSets(drawing);
    return sets && sets->UserFind(entity);
}

void KtEditHost::Highlight(KtDwg* drawing, KtDbEntity* entity, bool on)
{
    if (!entity)
        return;
    // Without a drawing or its entity operations the entity is asked to change its own highlight.
    KtDbEntities* ops = drawing ? drawing->Entities() : nullptr;
    if (ops && on)
        ops->Highlight(entity, 1, static_cast<std::int32_t>(0x80000000u));
    else if (ops)
        ops->Unhighlight(entity, 1);
    else if (on)
        entity->Highlight(1);
    else
        entity->Unhighlight(1);
}

KtEditHost* KtSetEditHost(KtEditHost* host)
{
    // The host is not owned here. A null result means the defaults were in force, and passing it
    // back restores them.
    KtEditHost* before = g_host;
    g_host = host;
    return before;
}

KtEditHost& KtGetEditHost() { return g_host ? *g_host : g_defaultHost; }
