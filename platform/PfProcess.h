#pragma once
// Other programs, started with an argument vector and never through a shell,
// so that no name or path given to them is read as shell syntax.
#include <optional>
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
