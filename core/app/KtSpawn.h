#pragma once
// A small process starter: constructing one starts the command line (split
// by the Windows quoting rules, first the program), waits for it when asked
// (else it is reaped when it ends) and reports a failed start in a message
// box when asked.
#include <sys/types.h>

class KtSpawn {
public:
    KtSpawn(const char* commandLine, bool wait, bool report);

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    // The exit status when waited for (-1 otherwise or when killed by a signal).
    int ExitCode() const { return m_exitCode; }
    // The exec error code of a failed start, 0 when it started.
    int Error() const { return m_error; }

private:
    pid_t m_pid = 0;
    int m_exitCode = -1;
    int m_error = 0;
};
