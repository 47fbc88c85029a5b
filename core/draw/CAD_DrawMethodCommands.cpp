/*
 * Gives each generic drawing command a performer that looks up its family's current method at the
 * moment of the call and sends that command instead. The registry is filled from the family table.
 */
#include "core/draw/CAD_DrawMethodCommands.h"

#include "core/app/KtCmdRegistry.h"
#include "core/commands/CAD_LastMethod.h"
#include "core/commands/KtCmdHost.h"

namespace {

long PerformGeneric(int id, int code, long value)
{
    const int method = KtGenericDrawMethod(id);
    // Zero covers both an unknown id and a family whose getter yields 0; nothing is sent.
    if (method == 0)
        return 0;
    return KtGetCmdHost().CommandSend(method, code, value, 0);
}

} // namespace

int KtGenericDrawMethod(int commandId)
{
    const KtDrawMethodFamily* family = KtDrawMethodFamilyOfGeneric(commandId);
    return family ? family->get() : 0;
}

void KtInstallDrawMethodCommands()
{
    // Families without a generic command are skipped.
    for (const KtDrawMethodFamily& family : KtDrawMethodFamilies())
        if (family.genericCommand)
            KtRegisterCommandPerformer(family.genericCommand, &PerformGeneric);
}

void KtRemoveDrawMethodCommands()
{
    for (const KtDrawMethodFamily& family : KtDrawMethodFamilies())
        if (family.genericCommand && KtFindCommandPerformer(family.genericCommand) == &PerformGeneric)
            KtRegisterCommandPerformer(family.genericCommand, nullptr);
}
