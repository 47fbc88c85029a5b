#pragma once
// The crash report of a program that meets a fatal signal (SIGSEGV, SIGBUS,
// SIGILL, SIGABRT, and SIGFPE unless another handler owns it, as the
// floating-point trap does). The handler runs on an alternate stack and uses
// only calls that are safe inside a signal handler: open, write, close,
// backtrace and backtrace_symbols_fd (backtrace is called once when arming,
// so that its library is loaded before any fault), then _exit(1). Every text
// and path it writes is prepared by PfCrashArm; numbers are formatted by our
// own code. The report holds the program and version text, the signal and
// fault address, the last command started, the dump type and the backtrace.
#include <cstddef>
#include <cstdint>
#include <string>

// What a report says and where it goes.
struct PfCrashReportSettings {
    std::string path;         // where the report is written first
    std::string fallbackPath; // where it goes when path cannot be written
    std::string header;       // the program and version text, its first lines
    uint32_t dumpType = 0;
};

// Installs the handler for the fatal signals with settings (prepared copies:
// later changes of settings do not reach the handler). False when the
// alternate stack or a handler could not be set.
bool PfCrashArm(const PfCrashReportSettings& settings);
// Restores the handlers there were before PfCrashArm.
void PfCrashDisarm();
bool PfCrashArmed();
// The name of the command most recently started, kept in a fixed buffer
// that the handler reads (cut to the buffer's size at a character).
void PfCrashSetLastCommand(const char* name);
// The name kept; empty when none.
std::string PfCrashLastCommand();

// The report's text up to its backtrace for signal number, fault address
// and last command, as the handler writes it (for tests and the next start).
std::string PfCrashReportHead(const PfCrashReportSettings& settings, int signal, uintptr_t address,
    const char* lastCommand);
// The signal's name ("SIGSEGV"); "signal <n>" for another.
std::string PfCrashSignalName(int signal);

// Writes value in decimal (hex: "0x" and hexadecimal) into out, which holds
// at least 24 bytes; answers the number of bytes, no terminator. Safe in a
// signal handler.
size_t PfCrashFormatNumber(uint64_t value, bool hex, char* out);
