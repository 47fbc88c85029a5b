// KtApp's process members: the process search (the platform's), starting
// programs by argument vector, waiting for them while the application's own events go on, and
// closing them at exit.
#include "core/app/KtApp.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/PfProcess.h"
#include "platform/PfUi.h"


namespace {

constexpr auto kWaitPoll = std::chrono::milliseconds(10);
constexpr auto kCloseGrace = std::chrono::milliseconds(2000);

bool reaped(pid_t pid, int* status = nullptr)
{
    int s = 0;
    pid_t r;
    do
        r = ::waitpid(pid, &s, WNOHANG);
    while (r < 0 && errno == EINTR);
    if (status)
        *status = s;
    return r == pid || (r < 0 && errno == ECHILD);
}

} // namespace

int KtSpawnErrorCode(int error)
{
    switch (error) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM: return 5;
    case ENOEXEC: return 11;
    case ENOMEM: return 0;
    default: return 31;
    }
}

int KtApp::WindowsVersion()
{
    return 10 * 256 + 0;
}

uint32_t KtApp::FindProcessByExeName(const char* name, bool exclude)
{
    return PfFindProcessIn("/proc", name, exclude ? uint32_t(::getpid()) : 0);
}

PfWindow* KtApp::GetProcessMainWindow(uint32_t /*pid*/)
{
    return nullptr;
}

int KtApp::SpawnProcess(const char* program, const char* arguments, uint32_t flags, int /*show*/, int /*x*/,
    int /*y*/, int /*width*/, int /*height*/, int /*pause*/)
{
    m_lastSpawnError = 0;
    if (!program || !*program) {
        m_lastSpawnError = KtSpawnErrorCode(ENOENT);
        return 0;
    }
    PfUi& ui = PfGetUi();
    if (flags & kSpawnReuse) {
        // A 16-bit program's window is never found (there are none here); any
        // other running instance shows no window we can reach, so the
        // application's own main window comes to the front instead.
        const uint32_t running = (flags & kSpawn16Bit) ? 0 : FindProcessByExeName(program, true);
        if (running) {
            PfWindow* window = GetProcessMainWindow(running);
            ui.BringToFront(window ? window : m_pMainWnd);
            return 1;
        }
    }

    std::vector<std::string> args;
    args.emplace_back(program);
    if (arguments)
        for (std::string& a : PfSplitCommandLine(arguments, false))
            args.push_back(std::move(a));
    const PfStartedProgram started = PfStartProgram(args);
    if (started.error != 0) {
        m_lastSpawnError = KtSpawnErrorCode(started.error);
        return 0;
    }
    const pid_t pid = started.pid;
    // There is no ready-for-input signal here: kSpawnWaitReady returns once it runs.
    std::string command = program;
    if (arguments && *arguments)
        command.append(" ").append(arguments);
    m_spawned.push_back({pid, flags, std::move(command), nullptr, false});

    if (flags & kSpawnWait)
        WaitForProgram(pid, flags);
    return 1;
}

void KtApp::WaitForProgram(pid_t pid, uint32_t /*flags*/)
{
    PfUi& ui = PfGetUi();
    const bool outermost = !(m_state & kAppStateSpawnWait);
    m_state |= kAppStateSpawnWait;
    ++m_spawnWaits;
    ui.EnableWindow(m_pMainWnd, false);
    // The program's window cannot be reached from here, so there is nothing
    // to bring to the front whatever kSpawnNoFront says. The application's
    // own events go on while the program runs: commands and painting
    // continue behind the disabled main window.
    for (;;) {
        ui.PumpEvents();
        if (reaped(pid))
            break;
        std::this_thread::sleep_for(kWaitPoll);
    }
    ui.EnableWindow(m_pMainWnd, true);
    if (outermost)
        m_state &= ~kAppStateSpawnWait;
    m_spawned.erase(std::remove_if(m_spawned.begin(), m_spawned.end(),
                        [pid](const KtSpawnedProgram& p) { return p.pid == pid; }),
        m_spawned.end());
    --m_spawnWaits;
    ui.BringToFront(m_pMainWnd);
}

void KtApp::ReapSpawnedPrograms()
{
    for (KtSpawnedProgram& p : m_spawned)
        if (!p.ended && reaped(p.pid))
            p.ended = true;
}

void KtApp::CloseSpawnedProcesses()
{
    std::vector<pid_t> ending;
    for (KtSpawnedProgram& p : m_spawned) {
        if (p.ended || reaped(p.pid)) {
            p.ended = true;
            continue;
        }
        // Only a child not yet reaped is signalled: its id cannot have been
        // given to another process.
        if ((p.flags & kSpawnCloseAtExit) && ::kill(p.pid, SIGTERM) == 0)
            ending.push_back(p.pid);
    }
    const auto deadline = std::chrono::steady_clock::now() + kCloseGrace;
    while (!ending.empty() && std::chrono::steady_clock::now() < deadline) {
        ending.erase(std::remove_if(ending.begin(), ending.end(), [](pid_t pid) { return reaped(pid); }), ending.end());
        if (!ending.empty())
            std::this_thread::sleep_for(kWaitPoll);
    }
    m_spawned.clear();
}
