#pragma once
// What every input command shares: the request record in use (its own or
// the caller's), the keep-going answer of its last delivery, and the wait
// of the entry points, during which the command only collects its answer
// and its End only ends the wait.
#include "core/commands/KtCmd.h"
#include "core/edit/CADGET.h"

class KtCmd_Input : public KtCmd {
public:
    CADGET* Request() const { return m_request; }
    // Uses the caller's record (null: its own).
    void UseRequest(CADGET* request) { m_request = request ? request : &m_own; }
    bool IsWaitedOn() const { return m_waitedOn; }
    void SetWaitedOn(bool on) { m_waitedOn = on; }
    int GetKeepGoing() const { return m_keepGoing; }
    // Sets the prompt, shown at once or only when the wait starts.
    void SetPrompt(unsigned id, bool show);
    // Waits for the answer (kCmdWaitCancel when the wait was cancelled) and
    // then ends the command.
    KtStatus WaitForInput(bool showPrompt);
    // Ends a command that was waited on.
    void EndWaited();

protected:
    KtCmd_Input() = default;
    explicit KtCmd_Input(CADGET* request) { UseRequest(request); }

    CADGET m_own;
    CADGET* m_request = &m_own;
    bool m_waitedOn = false;
    int m_keepGoing = 0;
};
