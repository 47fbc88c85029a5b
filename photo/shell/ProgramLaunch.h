#pragma once
// Starting another program or opening a document for the application's
// RunProgram: never through a shell, so no name or path is read as shell
// syntax.
#include <string>

namespace pictavo {

// The result codes the callers tell apart (the system's own numbers).
inline constexpr int kLaunchFileNotFound = 2;
inline constexpr int kLaunchAccessDenied = 5;
inline constexpr int kLaunchDdeFailure = 29;
inline constexpr int kLaunchGeneralFailure = 31;

// With shell set, opens the file with the desktop's program for it
// (xdg-open, the file its one argument); the wait flag does not apply. Else
// runs the command line's program with its arguments split by the Windows
// rules, and with wait set waits for it to end. 0 when it started, else the
// error code; a started program nobody waits for is reaped when it ends.
int LaunchProgram(const std::string& commandOrFile, bool wait, bool shell);

// Whether a failure is told: the shell's file-not-found, access-denied and
// DDE failures stay silent.
bool IsLaunchErrorReported(int code, bool shell);

// "Error executing:\n<file>\n\nError code: <code>".
std::string LaunchErrorText(const std::string& commandOrFile, int code);

} // namespace pictavo
