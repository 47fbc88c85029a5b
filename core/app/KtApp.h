#pragma once
// The application object of every drawing program. This header holds its
// process members: finding running programs, starting others by argument
// vector (never through a shell), waiting for them and closing them at exit.
// The start-up, main loop, command routing and built-in commands join the
// class in their own files.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PfWindow;

// Spawn flags of KtApp::SpawnProcess.
inline constexpr uint32_t kSpawnWait = 0x01;        // wait until the program ends; the main window is disabled
inline constexpr uint32_t kSpawnReuse = 0x02;       // reuse a running instance
inline constexpr uint32_t kSpawnWaitReady = 0x04;   // wait until it is ready for input (here: until it runs)
inline constexpr uint32_t kSpawnCloseAtExit = 0x08; // ended by CloseSpawnedProcesses
inline constexpr uint32_t kSpawn16Bit = 0x10;       // a 16-bit program (none exist here: its window is never found)
inline constexpr uint32_t kSpawnNoFront = 0x20;     // while waiting, do not bring it to the front

// Application state bits.
inline constexpr uint32_t kAppStateSpawnWait = 0x0040; // waiting for a started program

// One program started or reused by SpawnProcess.
struct KtSpawnedProgram {
    pid_t pid = 0;
    uint32_t flags = 0;
    std::string command;
    PfWindow* window = nullptr; // its main window; never known for another process here
    bool ended = false;         // reaped already
};

class KtApp {
public:
    KtApp() = default;
    virtual ~KtApp();
    KtApp(const KtApp&) = delete;
    KtApp& operator=(const KtApp&) = delete;

    // The id of a running process whose program has the base name name
    // (case ignored, with or without ".exe"); the caller's own process is
    // skipped when exclude is set. 0 when there is none.
    static uint32_t FindProcessByExeName(const char* name, bool exclude);
    // The main window of another process: other programs' windows cannot be
    // looked up here, so there is none.
    static PfWindow* GetProcessMainWindow(uint32_t pid);

    // Starts program with its arguments split by the Windows quoting rules
    // (or reuses a running instance with kSpawnReuse); 1 when the program
    // runs, 0 when it could not start (errno-based code in LastSpawnError).
    // show, x, y, width and height are -1 when not given; a desktop here
    // places its own windows, so they are kept only for the record.
    int SpawnProcess(const char* program, const char* arguments, uint32_t flags, int show = -1, int x = -1,
        int y = -1, int width = -1, int height = -1, int pause = 0);
    // Ends the programs started with kSpawnCloseAtExit (SIGTERM), reaps what
    // has ended and forgets every record.
    void CloseSpawnedProcesses();

    // Windows 10.0: 10 * 256 + 0 (a fixed answer).
    static int WindowsVersion();

    // The main window the waits disable; set by the window layer.
    PfWindow* m_pMainWnd = nullptr;
    uint32_t m_state = 0;
    int m_spawnWaits = 0; // nested waits
    std::vector<KtSpawnedProgram> m_spawned;
    // The exec error code (CAD_ExecErrorReport's numbering) of the last failed start.
    int m_lastSpawnError = 0;

private:
    void WaitForProgram(pid_t pid, uint32_t flags);
};

// ---- What the process search reads of /proc, for the tests and the fuzzer ----

// True when a process whose executable link, command line (NUL-separated
// arguments as /proc gives them) and short name are as given runs the
// program name: the base name of the link, else of the first argument, else
// the short name, compared ignoring case and a final ".exe" on either side.
bool KtProcessNameMatches(std::string_view name, std::string_view exeLink, std::string_view cmdline,
    std::string_view comm);

// The search of FindProcessByExeName over a folder laid out as /proc (tests
// give a folder of their own); skip is a process id never answered (0: none).
uint32_t KtFindProcessIn(const std::string& procFolder, const char* name, uint32_t skip);

// The arguments of a command-line text by the Windows rules: blanks and tabs
// separate; double quotes group (a doubled quote inside them is one quote);
// 2n backslashes before a quote give n and the quote groups, 2n + 1 give n
// and a literal quote; other backslashes are literal. With program set, the
// first argument is read as a program name: up to the closing quote or the
// first blank, backslashes as they are.
std::vector<std::string> KtSplitCommandLine(std::string_view text, bool program);

// The exec error code of an errno from starting a program: ENOENT 2,
// ENOTDIR 3, EACCES 5, ENOEXEC 11, ENOMEM 0, others 31 (a general failure).
int KtSpawnErrorCode(int error);
