/*
 * Lets a KtCmd_Simple run as a command on the stack, at the latest when that command ends.
 */
#include "core/commands/KtCmd_SimpleAction.h"

#include "core/app/KtCmd_Simple.h"
#include "core/commands/KtCmdStack.h"

KtCmd_SimpleAction::KtCmd_SimpleAction(std::unique_ptr<KtCmd_Simple> simple) : m_simple(std::move(simple)) {}

KtCmd_SimpleAction::~KtCmd_SimpleAction() = default;

void KtCmd_SimpleAction::Command(int id, unsigned wParam, long lParam)
{
    // Set even without an action, so End does not call Command again.
    m_ran = true;
    if (m_simple)
        m_simple->Command(id, wParam, lParam);
}

void KtCmd_SimpleAction::End(unsigned wParam, long lParam)
{
    // A released command must not run its action.
    if (IsReleased())
        return;
    if (!m_ran)
        Command(GetCommandID(), 0, 0);
    KtCmd::End(wParam, lParam);
}

KtCmd_SimpleAction* KtCmd_SimpleAction::Push(KtCmdStack& stack, int id, int id2, std::unique_ptr<KtCmd_Simple> simple)
{
    // The pointer is kept for the answer only; callers must not delete it.
    auto* command = new KtCmd_SimpleAction(std::move(simple));
    // The stack owns the command from here on, also when it refuses it.
    return stack.Create(id, id2, command, 0, 0, 0) ? command : nullptr;
}
