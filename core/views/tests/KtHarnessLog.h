#pragma once
// The log a started harness writes line by line: a window test reads it
// whole and waits for the line that says the harness got where it should.
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whether text shows in the log before limit runs out; the harness is a
// second process, so the log is read again every few hundredths of a second.
inline bool WaitForLine(const std::string& log, const std::string& text, std::chrono::milliseconds limit)
{
    using namespace std::chrono_literals;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (ReadAll(log).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}
