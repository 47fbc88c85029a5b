#pragma once
// The command object of a built-in action: the road pushes one for an id
// whose flags mark a simple command, hands it the id through Command, and
// ends it; pushing and ending it suspends and resumes the command it
// interrupts. Ended without a Command (CAD_CmdRunSimple), it runs the
// action of its own id.
#include <memory>

#include "core/commands/KtCmd.h"

class KtCmd_Simple;
class KtCmdStack;

class KtCmd_SimpleAction : public KtCmd {
public:
    explicit KtCmd_SimpleAction(std::unique_ptr<KtCmd_Simple> simple);
    ~KtCmd_SimpleAction() override;

    void Command(int id, unsigned wParam, long lParam) override;
    void End(unsigned wParam, long lParam) override;

    // Pushes a new one for id under id2 on stack; the command (owned by the
    // stack), or null when the stack refused it.
    static KtCmd_SimpleAction* Push(KtCmdStack& stack, int id, int id2, std::unique_ptr<KtCmd_Simple> simple);

private:
    std::unique_ptr<KtCmd_Simple> m_simple;
    bool m_ran = false;
};
