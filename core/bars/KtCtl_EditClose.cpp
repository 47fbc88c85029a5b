/*
 * Makes the edit bar's close button and registers its class by name for the control factory; a
 * press ends the active command and does nothing when there is none.
 */
#include "core/bars/KtCtl_EditClose.h"

#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"

namespace {

const char* const kClasses[] = {"KtCtl_EditClose"};
const KtCtlClassRegistrar kRegistration(kClasses, [](int) { return static_cast<KtCtl*>(new KtCtl_EditClose); });

} // namespace

int KtCtl_EditClose::Init(unsigned /*arg*/, long /*value*/)
{
    return CreateCommand(kCtlEditCloseStyle, kCtlEditCloseCommand, kCtlEditCloseCommand) ? 1 : 0;
}

void KtCtl_EditClose::Apply()
{
    if (KtCmd* active = KtGetCmdHost().ActiveCommand())
        active->End(0, 0);
}
