#pragma once
// Work done in a child process of the test, to the end or killed (SIGKILL)
// at random moments of it: how a test shows what a program killed in the
// middle of a save leaves behind.
#include <chrono>
#include <functional>

// Runs call in a child process to its end; true when the child answered
// true. took (optional) says how long it ran.
bool PfTestRunInChild(const std::function<bool()>& call, std::chrono::microseconds* took = nullptr);

// trials times: prepare, then call in a child process that is killed at a
// moment drawn from 0 to within, then check. The seed of the moments and the
// trial are in the test's trace for check's failures.
void PfTestKillInChildAtRandom(const std::function<bool()>& call, std::chrono::microseconds within, int trials,
    const std::function<void()>& prepare, const std::function<void()>& check);
