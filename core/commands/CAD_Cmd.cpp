#include "core/commands/CAD_Cmd.h"

#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"

namespace {

constexpr int kCmdIdSelectMove = 105;

KtCmd* ActiveSelectMove()
{
    KtCmd* active = KtGetCmdHost().ActiveCommand();
    return active && active->GetCommandID() == kCmdIdSelectMove ? active : nullptr;
}

} // namespace

int CAD_CmdIsSelectMove() { return ActiveSelectMove() ? 1 : 0; }

KtDwg* CAD_CmdSelectMoveDwg()
{
    const KtCmd* command = ActiveSelectMove();
    return command ? command->GetDwg() : nullptr;
}

int CAD_CmdSelectMoveCrossView() { return 0; }
