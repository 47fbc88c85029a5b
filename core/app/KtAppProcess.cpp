// KtApp's process members: the /proc search, starting programs by argument
// vector, waiting for them while the application's own events go on, and
// closing them at exit.
#include "core/app/KtApp.h"

#include <dirent.h>
#include <fcntl.h>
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
// A /proc file read is bounded: a command line longer than this is cut.
constexpr size_t kProcReadLimit = 65536;

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string_view baseName(std::string_view path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view withoutExe(std::string_view name)
{
    if (name.size() > 4) {
        const std::string_view tail = name.substr(name.size() - 4);
        if (tail[0] == '.' && lower(tail[1]) == 'e' && lower(tail[2]) == 'x' && lower(tail[3]) == 'e')
            return name.substr(0, name.size() - 4);
    }
    return name;
}

bool sameName(std::string_view a, std::string_view b)
{
    a = withoutExe(a);
    b = withoutExe(b);
    return !a.empty() && a.size() == b.size() &&
        std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// A file of /proc read whole (bounded); empty when it vanished or is closed to us.
std::string readProcFile(const std::string& path)
{
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    while (text.size() < kProcReadLimit) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, size_t(got));
    }
    ::close(fd);
    return text.substr(0, kProcReadLimit);
}

std::string readProcLink(const std::string& path)
{
    char buffer[4096];
    const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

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

bool KtProcessNameMatches(std::string_view name, std::string_view exeLink, std::string_view cmdline,
    std::string_view comm)
{
    // The name asked for may be a stored Windows path.
    const size_t cut = name.find_last_of("/\\");
    if (cut != std::string_view::npos)
        name = name.substr(cut + 1);
    if (name.empty())
        return false;
    // The kernel marks the link of a replaced executable.
    constexpr std::string_view kDeleted = " (deleted)";
    if (exeLink.size() > kDeleted.size() && exeLink.substr(exeLink.size() - kDeleted.size()) == kDeleted)
        exeLink.remove_suffix(kDeleted.size());
    if (!exeLink.empty())
        return sameName(name, baseName(exeLink));
    const std::string_view first = cmdline.substr(0, std::min(cmdline.find('\0'), cmdline.size()));
    if (!first.empty())
        return sameName(name, baseName(first));
    while (!comm.empty() && (comm.back() == '\n' || comm.back() == '\0'))
        comm.remove_suffix(1);
    // The short name holds at most 15 characters of the program's name.
    const std::string_view wanted = withoutExe(name);
    return comm.size() == 15 ? sameName(wanted.substr(0, 15), comm) : sameName(wanted, comm);
}

std::vector<std::string> KtSplitCommandLine(std::string_view text, bool program)
{
    std::vector<std::string> args;
    size_t i = 0;
    auto blank = [&](size_t at) { return at < text.size() && (text[at] == ' ' || text[at] == '\t'); };
    while (blank(i))
        ++i;
    if (program && i < text.size()) {
        std::string name;
        if (text[i] == '"') {
            ++i;
            while (i < text.size() && text[i] != '"')
                name += text[i++];
            if (i < text.size())
                ++i;
        } else {
            while (i < text.size() && !blank(i))
                name += text[i++];
        }
        args.push_back(std::move(name));
    }
    for (;;) {
        while (blank(i))
            ++i;
        if (i >= text.size())
            break;
        std::string arg;
        bool quoted = false;
        while (i < text.size() && (quoted || !blank(i))) {
            if (text[i] == '\\') {
                size_t n = 0;
                while (i < text.size() && text[i] == '\\') {
                    ++n;
                    ++i;
                }
                if (i < text.size() && text[i] == '"') {
                    arg.append(n / 2, '\\');
                    if (n % 2) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(n, '\\');
                }
            } else if (text[i] == '"') {
                if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += text[i++];
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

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

uint32_t KtFindProcessIn(const std::string& procFolder, const char* name, uint32_t skip)
{
    if (!name || !*name)
        return 0;
    DIR* proc = ::opendir(procFolder.c_str());
    if (!proc)
        return 0;
    uint32_t found = 0;
    while (const dirent* entry = ::readdir(proc)) {
        const char* d = entry->d_name;
        if (*d < '1' || *d > '9' || std::strspn(d, "0123456789") != std::strlen(d) || std::strlen(d) > 9)
            continue;
        const uint32_t pid = uint32_t(std::atol(d));
        if (pid == skip)
            continue;
        // A process may end while it is read: what vanished reads empty and
        // the next entry follows.
        const std::string folder = procFolder + "/" + d;
        if (KtProcessNameMatches(name, readProcLink(folder + "/exe"), readProcFile(folder + "/cmdline"),
                readProcFile(folder + "/comm"))) {
            found = pid;
            break;
        }
    }
    ::closedir(proc);
    return found;
}

uint32_t KtApp::FindProcessByExeName(const char* name, bool exclude)
{
    return KtFindProcessIn("/proc", name, exclude ? uint32_t(::getpid()) : 0);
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
        for (std::string& a : KtSplitCommandLine(arguments, false))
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
