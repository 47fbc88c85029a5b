// Timings of the data streams against the C library on a 64 MB text file:
// lines with CAD_BufReadLine against fgets, blocks with CAD_BufRead against
// fread. The line variants are first checked to give the same lines.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/util/CAD_Buf.h"

namespace {

constexpr size_t kFileBytes = 64u << 20;
// Room for the longest line MakeFile writes, 199 characters with newline and terminator, so one
// fgets call is one line and the counts are lines.
constexpr size_t kLineBuffer = 1024;
constexpr uint32_t kStreamBuffer = 65536;
constexpr size_t kBlock = 16384;

std::string g_path;

// Lines of 0 to 199 characters, like an exported text table.
bool MakeFile(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::string line;
    size_t written = 0;
    // The fixed seed gives the same file in each run. The first step makes 3554416254: its upper
    // half is 54236, so the line has 36 characters, and the remainder by 26 is 12, so they are all
    // 'm'.
    unsigned seed = 12345;
    while (written < kFileBytes) {
        seed = seed * 1103515245u + 12345u;
        line.assign((seed >> 16) % 200, 'a' + char(seed % 26));
        line += '\n';
        // The loop ends on a whole line, so the file passes kFileBytes by at most 199 bytes; the
        // throughput figures use the round size.
        written += std::fwrite(line.data(), 1, line.size(), f);
    }
    // The last buffered bytes are written at fclose, so its result decides too.
    return std::fclose(f) == 0;
}

int OpenStream()
{
    int h = -1;
    return CAD_BufOpen(kBufKindFile | kBufRead, 0, kStreamBuffer, g_path.c_str(), &h) == KT_STATUS_OK ? h : -1;
}

bool SameLines()
{
    FILE* f = std::fopen(g_path.c_str(), "rb");
    const int h = OpenStream();
    if (!f || h < 0)
        return false;
    char a[kLineBuffer], b[kLineBuffer];
    size_t lines = 0;
    bool same = true;
    for (;;) {
        const bool more = std::fgets(a, sizeof a, f) != nullptr;
        const KtStatus s = CAD_BufReadLine(h, b, sizeof b);
        // When fgets has ended, the stream must end on the same call, with kBufEnd and an empty
        // string. An empty line in the middle must give KT_STATUS_OK instead, which keeps the two
        // cases apart.
        if (!more) {
            same = s == kBufEnd && b[0] == '\0';
            break;
        }
        // fgets keeps the newline, while CAD_BufReadLine is expected to leave it out.
        a[std::strcspn(a, "\n")] = '\0';
        if (s != KT_STATUS_OK || std::strcmp(a, b) != 0) {
            std::fprintf(stderr, "line %zu differs: \"%s\" and \"%s\"\n", lines + 1, a, b);
            same = false;
            break;
        }
        ++lines;
    }
    std::fclose(f);
    CAD_BufClose(h);
    // Two empty files would agree trivially, so at least one line is required.
    return same && lines > 0;
}

void BM_LinesFgets(benchmark::State& state)
{
    char line[kLineBuffer];
    for (auto _ : state) {
        FILE* f = std::fopen(g_path.c_str(), "rb");
        size_t n = 0;
        while (std::fgets(line, sizeof line, f))
            ++n;
        std::fclose(f);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kFileBytes));
}

void BM_LinesBufReadLine(benchmark::State& state)
{
    char line[kLineBuffer];
    for (auto _ : state) {
        // Opening and closing belong to the measured time, as in the fgets variant.
        const int h = OpenStream();
        size_t n = 0;
        while (CAD_BufReadLine(h, line, sizeof line) == KT_STATUS_OK)
            ++n;
        CAD_BufClose(h);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kFileBytes));
}

void BM_BlocksFread(benchmark::State& state)
{
    std::vector<char> block(kBlock);
    for (auto _ : state) {
        FILE* f = std::fopen(g_path.c_str(), "rb");
        size_t n = 0;
        // Stops at the first short block. 64 MB is 4096 full blocks, so n is 4096 and the tail of
        // at most 199 bytes is read but not counted.
        while (std::fread(block.data(), 1, block.size(), f) == block.size())
            ++n;
        std::fclose(f);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kFileBytes));
}

void BM_BlocksBufRead(benchmark::State& state)
{
    std::vector<char> block(kBlock);
    for (auto _ : state) {
        const int h = OpenStream();
        size_t n = 0;
        while (CAD_BufRead(h, block.data(), uint32_t(block.size())) == KT_STATUS_OK)
            ++n;
        CAD_BufClose(h);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kFileBytes));
}

BENCHMARK(BM_LinesFgets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesBufReadLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlocksFread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlocksBufRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/kt2-streams-XXXXXX";
    if (!::mkdtemp(folder.data()))
        return 1;
    g_path = folder + "/lines.txt";
    // Stays 1 unless the benchmarks ran. The cleanup below runs either way, the file before the
    // folder because rmdir removes only an empty one.
    int result = 1;
    if (CAD_BufInit() == KT_STATUS_OK && MakeFile(g_path)) {
        if (!SameLines()) {
            std::fprintf(stderr, "CAD_BufReadLine and fgets disagree\n");
        } else {
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            result = 0;
        }
    }
    CAD_BufTerm();
    ::unlink(g_path.c_str());
    ::rmdir(folder.c_str());
    return result;
}
