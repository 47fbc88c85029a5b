#pragma once
// The processor time a program's main thread has used, read as the kernel
// counts it, for tests that a program waiting with nothing to do uses none.
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

// The clock ticks the main thread of pid has run, in the program and in the
// kernel; -1 when the process is gone.
inline long PfTestMainThreadTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return -1;
    // The thread's name stands in parentheses and may hold blanks.
    const std::string::size_type close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    long utime = -1, stime = -1;
    // After the name: the state is field 3, utime field 14 and stime 15.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14)
            utime = std::stol(field);
        else if (number == 15)
            stime = std::stol(field);
    }
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

// Waits until the main thread of pid has used no more than allowedTicks over
// quietMs, as a program waiting for input does; false when it kept running
// for timeoutMs (or ended), with the last span's ticks in lastTicks.
inline bool PfTestWaitForIdleMainThread(pid_t pid, int quietMs, long allowedTicks, int timeoutMs, long& lastTicks)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    long before = PfTestMainThreadTicks(pid);
    while (before >= 0) {
        // A span of the program's life, not a wait for it: the quiet is what
        // is measured.
        std::this_thread::sleep_for(std::chrono::milliseconds(quietMs));
        const long after = PfTestMainThreadTicks(pid);
        if (after < 0)
            return false;
        lastTicks = after - before;
        if (lastTicks <= allowedTicks)
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        before = after;
    }
    return false;
}
