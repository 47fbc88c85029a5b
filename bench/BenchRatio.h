#pragma once
// Side-by-side timing for the benchmark programs: each variant is run a few
// times in turn, in one process on the same inputs, and the medians are
// compared against a stated target.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

// The median wall time of fn in milliseconds over `runs` runs; setup runs
// untimed before each run (fn uses up its inputs, a removal say).
inline double medianMs(const std::function<void()>& setup, const std::function<void()>& fn, int runs = 5)
{
    std::vector<double> t;
    setup();
    fn(); // warm caches and pages
    for (int i = 0; i < runs; ++i) {
        setup();
        auto start = std::chrono::steady_clock::now();
        fn();
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The median wall time of fn in milliseconds over `runs` runs.
inline double medianMs(const std::function<void()>& fn, int runs = 5)
{
    return medianMs([] {}, fn, runs);
}

// Ours and the peer in turn, so that a machine busy with other work slows
// both alike: the medians of three turns each after one untimed turn.
inline void alternateMs(const std::function<void()>& ours, const std::function<void()>& peer, double& oursMs,
    double& peerMs)
{
    auto time = [](const std::function<void()>& fn) {
        const auto start = std::chrono::steady_clock::now();
        fn();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    ours();
    peer();
    std::vector<double> a, b;
    for (int i = 0; i < 3; ++i) {
        a.push_back(time(ours));
        b.push_back(time(peer));
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    oursMs = a[1];
    peerMs = b[1];
}

// Prints ours against the peer and whether the ratio meets the target.
inline bool reportRatio(const char* what, double oursMs, const char* peer, double peerMs, double target)
{
    double ratio = oursMs / peerMs;
    bool ok = ratio <= target;
    std::printf("%-44s %9.3f ms  %-28s %9.3f ms  ratio %5.2f (target <= %.2f) %s\n", what, oursMs, peer, peerMs,
        ratio, target, ok ? "ok" : "MISSED");
    return ok;
}

// Prints ours against a peer that no target is set against (a variant no
// caller could use, shown for scale): the ratio alone, neither ok nor missed.
inline void reportRatioForTheRecord(const char* what, double oursMs, const char* peer, double peerMs)
{
    std::printf("%-44s %9.3f ms  %-28s %9.3f ms  ratio %5.2f (no target, for the record)\n", what, oursMs, peer,
        peerMs, oursMs / peerMs);
}

} // namespace bench
