/*
 * Answers questions about the command host's active command and runs simple commands on top of it.
 * The select-and-move queries go through ActiveSelectMove, so with another command active, or
 * none, they answer 0 or null.
 */
#include "core/commands/CAD_Cmd.h"

#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/KtCmd_SimpleAction.h"
#include "core/app/KtApp.h"
#include "core/app/KtCmd_Simple.h"
#include "resources/kt2/Kt2CommandIds.h"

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
    // A dynamic_cast of null gives null, so no active command needs no check of its own. A command
    // 105 without this interface answers with its own drawing.
    if (const auto* face = dynamic_cast<const KtSelectMoveFace*>(command))
        return face->SourceDwg();
    return command ? command->GetDwg() : nullptr;
}

int CAD_CmdSelectMoveCrossView()
{
    const auto* face = dynamic_cast<const KtSelectMoveFace*>(ActiveSelectMove());
    return face && face->CrossView() ? 1 : 0;
}

int CAD_CmdIsTextEdit(int command)
{
    return command == kCmdEditTextInplace || command == kCmdEditTextInplace2 ? 1 : 0;
}

int CAD_CmdRunSimple(int id)
{
    KtCmd* active = KtGetCmdHost().ActiveCommand();
    // The stack is reached through the active command, so nothing can be run while no command is
    // active.
    KtCmdStack* stack = active ? active->GetStack() : nullptr;
    KtApp* app = KtGetApp();
    if (!stack || !app)
        return 0;
    KtCmd* command = KtCmd_SimpleAction::Push(*stack, id, id, std::make_unique<KtCmd_Simple>(*app));
    if (!command)
        return 0;
    command->End(0, 0);
    return 1;
}
