#include "photo/shell/ProgramLaunch.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

#include "photo/shell/LoadResString.h"
#include "platform/PfProcess.h"
#include "resources/pictavo/PictavoStringIds.h"

namespace pictavo {

namespace {

int CodeOfErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return kLaunchFileNotFound;
    case EACCES:
    case EPERM: return kLaunchAccessDenied;
    default: return kLaunchGeneralFailure;
    }
}

} // namespace

int LaunchProgram(const std::string& commandOrFile, bool wait, bool shell)
{
    std::vector<std::string> argv;
    if (shell) {
        // The desktop's opener would tell of a missing file in a window of
        // its own; here it is the caller's (silent) not-found.
        if (commandOrFile.empty() || ::access(commandOrFile.c_str(), F_OK) != 0)
            return kLaunchFileNotFound;
        if (::access(commandOrFile.c_str(), R_OK) != 0)
            return kLaunchAccessDenied;
        argv = {"xdg-open", commandOrFile};
        wait = false;
    } else {
        argv = PfSplitCommandLine(commandOrFile, true);
        if (argv.empty() || argv[0].empty())
            return kLaunchFileNotFound;
    }
    const PfStartedProgram started = PfStartProgram(argv);
    // On the shell road the file is there: an opener that does not start
    // means no program opens such files, which is told, not a missing file.
    if (started.pid <= 0)
        return shell ? kLaunchGeneralFailure : CodeOfErrno(started.error);
    if (wait) {
        int status = 0;
        while (::waitpid(started.pid, &status, 0) < 0 && errno == EINTR) {
        }
    } else {
        PfReapWhenEnded(started.pid);
    }
    return 0;
}

bool IsLaunchErrorReported(int code, bool shell)
{
    if (code == 0)
        return false;
    return !shell || (code != kLaunchFileNotFound && code != kLaunchAccessDenied && code != kLaunchDdeFailure);
}

std::string LaunchErrorText(const std::string& commandOrFile, int code)
{
    std::string text = LoadResString(kIdsErrorExecuting);
    if (const size_t at = text.find("%s"); at != std::string::npos) {
        text.replace(at, 2, commandOrFile);
        if (const size_t number = text.find("%d", at + commandOrFile.size()); number != std::string::npos)
            text.replace(number, 2, std::to_string(code));
    }
    return text;
}

} // namespace pictavo
