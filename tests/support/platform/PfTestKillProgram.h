#pragma once
// The end of a program a test started.
#include <sys/types.h>

// Kills the program pid if it still runs (pid above 0) and waits for it, so
// that no harness outlives its test; pid is 0 then.
void PfTestKillProgram(pid_t& pid);
