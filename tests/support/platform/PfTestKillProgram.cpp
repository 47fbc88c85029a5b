/*
 * Ends or awaits a child process and sets the caller's pid to 0 once it is gone, so a repeated
 * call returns at once.
 */
#include "tests/support/platform/PfTestKillProgram.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

void PfTestKillProgram(pid_t& pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = 0;
}

bool PfTestWaitForProgramEnd(pid_t& pid, int ms)
{
    if (pid <= 0)
        return true;
    // The first look comes before any sleep; ms 50 looks at 0, 20 and 40.
    for (int waited = 0; waited <= ms; waited += 20) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            pid = 0;
            return true;
        }
        ::usleep(20 * 1000);
    }
    return false;
}
