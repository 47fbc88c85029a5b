/*
 * Writes a text report when a fatal signal arrives, then ends the process with status 1.
 * PfCrashArm does the work that allocates: it copies paths and header into fixed arrays, loads the
 * unwinder, sets the stack and installs OnFatalSignal, keeping the earlier handlers for
 * PfCrashDisarm. The handler works from those globals and the name PfCrashSetLastCommand stored.
 * PfCrashReportHead builds the same lines with strings, so the wording must be changed in both.
 */
#include "platform/PfCrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGABRT, SIGFPE};
constexpr int kSignalCount = int(sizeof kFatalSignals / sizeof kFatalSignals[0]);
constexpr size_t kPathBytes = 4096;
constexpr size_t kHeaderBytes = 2048;
constexpr size_t kCommandBytes = 256;
constexpr int kFrames = 64;
// The alternate stack: large enough for the handler and backtrace's unwinder.
constexpr size_t kStackBytes = 64 * 1024;

// What the handler reads, filled before it is installed. Plain arrays: the
// handler touches no allocator and no object with a destructor.
struct Prepared {
    char path[kPathBytes];
    char fallback[kPathBytes];
    char header[kHeaderBytes];
    uint32_t dumpType;
};
Prepared g_prepared;
char g_lastCommand[kCommandBytes];
volatile sig_atomic_t g_armed = 0;
volatile sig_atomic_t g_entered = 0;
struct sigaction g_previous[kSignalCount];
bool g_installed[kSignalCount];
void* g_stack = nullptr;

// Cuts text longer than room - 1 bytes and terminates it; room must be at least 1, or the
// subtraction wraps.
void CopyText(char* to, size_t room, const std::string& from)
{
    const size_t size = from.size() < room - 1 ? from.size() : room - 1;
    std::memcpy(to, from.data(), size);
    to[size] = '\0';
}

size_t Length(const char* text)
{
    size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

void WriteAll(int fd, const char* text, size_t size)
{
    while (size > 0) {
        // One write may take only part of the text, so the loop goes on from there; an error or a
        // zero result drops the rest.
        const ssize_t done = ::write(fd, text, size);
        if (done <= 0)
            return;
        text += done;
        size -= size_t(done);
    }
}

void WriteText(int fd, const char* text) { WriteAll(fd, text, Length(text)); }

void WriteNumber(int fd, uint64_t value, bool hex)
{
    char digits[24];
    WriteAll(fd, digits, PfCrashFormatNumber(value, hex, digits));
}

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    default: return nullptr;
    }
}

int OpenReport(const char* path)
{
    if (!path[0])
        return -1;
    // O_NOFOLLOW refuses a symbolic link as the last part of the path, and O_NONBLOCK keeps a FIFO
    // without a reader from hanging the handler.
    return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
}

void OnFatalSignal(int signal, siginfo_t* info, void*)
{
    // A fault inside the handler ends the program at once.
    if (g_entered)
        ::_exit(1);
    // Set before any other work, so that a different fatal signal raised below ends at the test
    // above.
    g_entered = 1;
    int fd = OpenReport(g_prepared.path);
    if (fd < 0)
        fd = OpenReport(g_prepared.fallback);
    if (fd >= 0) {
        WriteText(fd, g_prepared.header);
        WriteText(fd, "Signal: ");
        if (const char* name = SignalName(signal)) {
            WriteText(fd, name);
        } else {
            WriteText(fd, "signal ");
            WriteNumber(fd, uint64_t(signal), false);
        }
        WriteText(fd, " (");
        WriteNumber(fd, uint64_t(signal), false);
        WriteText(fd, ")\nFault address: ");
        WriteNumber(fd, info ? uint64_t(reinterpret_cast<uintptr_t>(info->si_addr)) : 0, true);
        WriteText(fd, "\nLast command: ");
        WriteText(fd, g_lastCommand);
        WriteText(fd, "\nDump type: ");
        WriteNumber(fd, g_prepared.dumpType, false);
        WriteText(fd, "\nBacktrace:\n");
        void* frames[kFrames];
        const int count = ::backtrace(frames, kFrames);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    ::_exit(1);
}

} // namespace

// Collects the digits lowest first, then copies them backwards: 255 in hex comes out as "0xff",
// size 4. The do loop runs once even for 0, which gives "0". The longest result is 20 decimal
// digits.
size_t PfCrashFormatNumber(uint64_t value, bool hex, char* out)
{
    char reversed[24];
    size_t n = 0;
    const unsigned base = hex ? 16 : 10;
    do {
        const unsigned digit = unsigned(value % base);
        reversed[n++] = char(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value /= base;
    } while (value != 0);
    size_t size = 0;
    if (hex) {
        out[size++] = '0';
        out[size++] = 'x';
    }
    while (n > 0)
        out[size++] = reversed[--n];
    return size;
}

std::string PfCrashSignalName(int signal)
{
    const char* name = SignalName(signal);
    return name ? std::string(name) : "signal " + std::to_string(signal);
}

std::string PfCrashReportHead(const PfCrashReportSettings& settings, int signal, uintptr_t address,
    const char* lastCommand)
{
    char digits[24];
    // The same cut to 2047 bytes that CopyText makes for the handler.
    std::string text = settings.header.substr(0, kHeaderBytes - 1);
    text += "Signal: " + PfCrashSignalName(signal) + " (" + std::to_string(signal) + ")\n";
    text += "Fault address: " + std::string(digits, PfCrashFormatNumber(address, true, digits)) + "\n";
    text += std::string("Last command: ") + (lastCommand ? lastCommand : "") + "\n";
    text += "Dump type: " + std::to_string(settings.dumpType) + "\n";
    text += "Backtrace:\n";
    return text;
}

bool PfCrashArm(const PfCrashReportSettings& settings)
{
    // Without this, arming twice would store OnFatalSignal itself in g_previous, and disarming
    // would put it back.
    PfCrashDisarm();
    // A path of 4096 bytes or more becomes empty, as a cut one would name another file; OpenReport
    // answers -1 for an empty path.
    CopyText(g_prepared.path, kPathBytes, settings.path.size() < kPathBytes ? settings.path : std::string());
    CopyText(g_prepared.fallback, kPathBytes,
        settings.fallbackPath.size() < kPathBytes ? settings.fallbackPath : std::string());
    CopyText(g_prepared.header, kHeaderBytes, settings.header);
    g_prepared.dumpType = settings.dumpType;
    // The first backtrace loads the unwinder, which a signal handler must not.
    void* frames[2];
    ::backtrace(frames, 2);
    // Allocated once; disarming keeps it for the next arming.
    if (!g_stack) {
        g_stack = std::malloc(kStackBytes);
        if (!g_stack)
            return false;
    }
    stack_t stack {};
    stack.ss_sp = g_stack;
    stack.ss_size = kStackBytes;
    if (::sigaltstack(&stack, nullptr) != 0)
        return false;
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    // SA_ONSTACK lets the handler run even when the thread's own stack has overflowed; SA_SIGINFO
    // brings the fault address.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Other fatal signals stay deliverable while the handler runs, which is what lets them reach
    // its g_entered test.
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) {
        g_installed[i] = false;
        struct sigaction current {};
        if (::sigaction(kFatalSignals[i], nullptr, &current) != 0)
            continue;
        // The floating-point trap keeps its own handler.
        if (kFatalSignals[i] == SIGFPE && (current.sa_flags & SA_SIGINFO ? current.sa_sigaction != nullptr
                                                                          : current.sa_handler != SIG_DFL))
            continue;
        // g_installed marks the entries of g_previous that PfCrashDisarm may restore; a skipped
        // signal keeps the handler it has.
        if (::sigaction(kFatalSignals[i], &action, &g_previous[i]) == 0)
            g_installed[i] = true;
    }
    g_armed = 1;
    return true;
}

void PfCrashDisarm()
{
    if (!g_armed)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        if (g_installed[i]) {
            ::sigaction(kFatalSignals[i], &g_previous[i], nullptr);
            g_installed[i] = false;
        }
    g_armed = 0;
}

bool PfCrashArmed() { return g_armed != 0; }

void PfCrashSetLastCommand(const char* name)
{
    // Written byte by byte with the end marked first, so a fault in the middle
    // of a change still leaves a terminated text.
    g_lastCommand[kCommandBytes - 1] = '\0';
    // n stops at 255 bytes. If the first byte left out continues a character, n steps back to that
    // character's start: 254 ASCII bytes and a two-byte letter keep 254 bytes, not half the
    // letter.
    size_t n = 0;
    if (name)
        while (name[n] && n < kCommandBytes - 1)
            ++n;
    // Cut at the start of a UTF-8 character.
    while (n > 0 && n < Length(name ? name : "") && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80)
        --n;
    // Empties the text while the rest is copied; the first byte goes in last, after the new end is
    // set. A null or empty name stays at this empty text.
    g_lastCommand[0] = '\0';
    for (size_t i = n; i-- > 1;)
        g_lastCommand[i] = name[i];
    g_lastCommand[n] = '\0';
    if (n > 0)
        g_lastCommand[0] = name[0];
}

std::string PfCrashLastCommand() { return g_lastCommand; }
