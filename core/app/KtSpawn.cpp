#include "core/app/KtSpawn.h"

#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/util/CAD_Msg.h"
#include "platform/PfProcess.h"
#include "resources/lexifile/LexifileStringIds.h"

KtSpawn::KtSpawn(const char* commandLine, bool wait, bool report)
{
    std::vector<std::string> args = PfSplitCommandLine(commandLine ? commandLine : "", true);
    const PfStartedProgram started = PfStartProgram(args);
    const int error = started.error;
    m_pid = started.pid;
    if (error != 0) {
        m_pid = 0;
        m_error = KtSpawnErrorCode(error);
        if (report)
            CAD_MsgReport(KtStatusMake(kIdsErrorExecutingErrorNumber, kMsgErrorBox), int(kIdsErrorExecutingErrorNumber),
                commandLine ? commandLine : "", m_error);
        return;
    }
    if (!wait) {
        PfReapWhenEnded(m_pid);
        return;
    }
    int status = 0;
    pid_t r;
    do
        r = ::waitpid(m_pid, &status, 0);
    while (r < 0 && errno == EINTR);
    if (r == m_pid && WIFEXITED(status))
        m_exitCode = WEXITSTATUS(status);
}
