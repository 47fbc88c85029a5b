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

// The wall time of one run of fn in milliseconds.
inline double timeMs(const std::function<void()>& fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The median of times (at least one).
inline double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median wall time of fn in milliseconds over `runs` runs; setup runs
// untimed before each run (fn uses up its inputs, a removal say).
inline double medianMs(const std::function<void()>& setup, const std::function<void()>& fn, int runs = 5)
{
    std::vector<double> t;
    setup();
    fn(); // warm caches and pages
    for (int i = 0; i < runs; ++i) {
        setup();
        t.push_back(timeMs(fn));
    }
    return median(t);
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
    ours();
    peer();
    std::vector<double> a, b;
    for (int i = 0; i < 3; ++i) {
        a.push_back(timeMs(ours));
        b.push_back(timeMs(peer));
    }
    oursMs = median(a);
    peerMs = median(b);
}

// Ours and the peer in turn over runs turns, after one untimed run of ours,
// for variants that change their inputs: undo runs untimed after every run
// of either (what it did undone, so that each run starts from the same
// inputs) and prepare untimed before every run of ours. The medians.
inline void turnsMs(const std::function<void()>& prepare, const std::function<void()>& ours,
    const std::function<void()>& peer, const std::function<void()>& undo, int runs, double& oursMs, double& peerMs)
{
    prepare();
    ours();
    undo();
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        prepare();
        a.push_back(timeMs(ours));
        undo();
        b.push_back(timeMs(peer));
        undo();
    }
    oursMs = median(a);
    peerMs = median(b);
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
