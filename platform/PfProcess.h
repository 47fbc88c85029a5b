#pragma once
// Other programs, started with an argument vector and never through a shell,
// so that no name or path given to them is read as shell syntax.
#include <cstdint>
#include <optional>
#include <string_view>
#include <sys/types.h>
#include <string>
#include <vector>

// The full path of the program name as the search through $PATH finds it (a
// name holding a '/' is taken as a path); empty when there is no such
// executable file.
std::string PfFindProgram(const std::string& name);

// Runs argv[0] (found as PfFindProgram finds it) with the arguments argv[1...]
// and waits for it to end. Its standard input is /dev/null; its standard
// output goes to output when given, else to /dev/null; its errors go where
// ours go. The answer is its exit status, or nullopt when it could not be
// started or did not end normally (a signal).
std::optional<int> PfRunProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

// A program started without waiting for it.
struct PfStartedProgram {
    pid_t pid = 0;  // 0 when it did not start
    int error = 0;  // the system's error number when it did not start, else 0
};

// Starts argv[0], searched through $PATH as the system's own program search
// does, with the arguments argv[1...], and returns at once. It shares our
// standard input, output and errors; the caller reaps it (waitpid).
PfStartedProgram PfStartProgram(const std::vector<std::string>& argv);

// Reaps a started program that nobody waits for once it ends, so that it
// does not linger as a zombie; its id must not be waited for elsewhere.
void PfReapWhenEnded(pid_t pid);

// ---- The process search and command lines ----

// True when a process whose executable link, command line (NUL-separated
// arguments as /proc gives them) and short name are as given runs the
// program name: the base name of the link, else of the first argument, else
// the short name, compared ignoring case and a final ".exe" on either side.
bool PfProcessNameMatches(std::string_view name, std::string_view exeLink, std::string_view cmdline,
    std::string_view comm);

// The first process running the program name in a folder laid out as /proc
// (tests give a folder of their own); skip is a process id never answered
// (0: none). 0 when none runs it.
uint32_t PfFindProcessIn(const std::string& procFolder, const char* name, uint32_t skip);

// The arguments of a command-line text by the Windows rules: blanks and tabs
// separate; double quotes group (a doubled quote inside them is one quote);
// 2n backslashes before a quote give n and the quote groups, 2n + 1 give n
// and a literal quote; other backslashes are literal. With program set, the
// first argument is read as a program name: up to the closing quote or the
// first blank, backslashes as they are.
std::vector<std::string> PfSplitCommandLine(std::string_view text, bool program);
