#pragma once
// The end of a program a test started.
#include <sys/types.h>

// Kills the program pid if it still runs (pid above 0) and waits for it, so
// that no harness outlives its test; pid is 0 then.
void PfTestKillProgram(pid_t& pid);

// Waits up to ms milliseconds for the program pid (above 0) to end by
// itself, as it does when the test closed it by input; true when it ended,
// pid is 0 then.
bool PfTestWaitForProgramEnd(pid_t& pid, int ms);
