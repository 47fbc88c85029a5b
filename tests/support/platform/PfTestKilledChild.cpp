/*
 * Forks the test process and runs a callable in the child, either to its end or until a SIGKILL at
 * a random moment. Both ways start the child through StartChild and reap it before the outcome is
 * judged. The child works on a copy of memory, so the test sees its exit status and the files it
 * wrote, not variables it changed.
 */
#include "tests/support/platform/PfTestKilledChild.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child runs call and ends at once, without the test's own clean-up.
pid_t StartChild(const std::function<bool()>& call)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(call() ? 0 : 1);
    return pid;
}

} // namespace

bool PfTestRunInChild(const std::function<bool()>& call, std::chrono::microseconds* took)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = StartChild(call);
    if (pid < 0)
        return false;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return false;
    if (took)
        *took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    // A child ended by a signal counts as false, like one whose call answered false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void PfTestKillInChildAtRandom(const std::function<bool()>& call, std::chrono::microseconds within, int trials,
    const std::function<void()>& prepare, const std::function<void()>& check)
{
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> when(0, static_cast<long>(within.count()));
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", trial " + std::to_string(trial));
        prepare();
        const pid_t pid = StartChild(call);
        ASSERT_GT(pid, 0);
        // A call shorter than this sleep has already ended; its pid stays reserved until waitpid,
        // so the kill cannot hit another process.
        std::this_thread::sleep_for(std::chrono::microseconds(when(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        check();
    }
}
