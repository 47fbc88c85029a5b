#pragma once
// The common end of a benchmark program: its checks that the variants agree,
// then its side-by-side ratios, then Google Benchmark's own runs. Nothing is
// timed once a check fails, since a fast wrong answer says nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <initializer_list>

namespace bench {

struct Check {
    bool (*agree)();
    const char* disagreement; // printed when agree() fails
};

inline int checkedRun(int argc, char** argv, std::initializer_list<Check> checks, const std::function<void()>& ratios)
{
    for (const Check& check : checks)
        if (!check.agree()) {
            std::fprintf(stderr, "%s; nothing timed\n", check.disagreement);
            return 1;
        }
    ratios();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
