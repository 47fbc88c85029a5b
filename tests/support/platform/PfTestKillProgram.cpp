#include "tests/support/platform/PfTestKillProgram.h"

#include <signal.h>
#include <sys/wait.h>

void PfTestKillProgram(pid_t& pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = 0;
}
