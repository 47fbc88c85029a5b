// Runs a fuzz target without libFuzzer: over its seeds and over every file
// named on the command line (a folder stands for the files in it), so that
// the kept reproducers run in every build as ordinary tests; or one of the
// target's large inputs, under a memory cap.
//
//   fuzz_<target>_replay [--no-seeds] [FILE|FOLDER]...
//   fuzz_<target>_replay --write-seeds FOLDER
//   fuzz_<target>_replay --large NAME      (cap: VERDIGO_FUZZ_MEMORY_MB, default 1024)
#include "fuzz/support/FuzzSeeds.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#if defined(__SANITIZE_ADDRESS__)
#define VERDIGO_REPLAY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VERDIGO_REPLAY_ASAN 1
#endif
#endif

#ifdef VERDIGO_REPLAY_ASAN
// Under the address sanitizer an address-space limit cannot be set (its
// shadow memory reserves terabytes), so the allocator caps instead: one
// allocation of more than 1 GiB, or a resident size of more than 3 GiB, is a
// finding. ASAN_OPTIONS given by the caller still override these.
extern "C" const char* __asan_default_options()
{
    return "max_allocation_size_mb=1024:hard_rss_limit_mb=3072";
}
#endif

namespace {

bool RunFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::printf("%s (%zu bytes)\n", path.c_str(), data.size());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    return true;
}

long MemoryCapMiB()
{
    const char* text = std::getenv("VERDIGO_FUZZ_MEMORY_MB");
    const long mb = text ? std::strtol(text, nullptr, 10) : 0;
    return mb > 0 ? mb : 1024;
}

// Peak resident size of this process so far, in MiB.
long PeakMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

int RunLarge(const char* name)
{
    const long cap = MemoryCapMiB();
#ifndef VERDIGO_REPLAY_ASAN
    // The address space: the input, the reader's work and the program itself.
    const rlim_t bytes = static_cast<rlim_t>(cap + 512) << 20;
    const rlimit limit {bytes, bytes};
    setrlimit(RLIMIT_AS, &limit);
#endif
    for (const VerdigoFuzzLargeInput& large : VerdigoFuzzLargeInputs()) {
        if (large.name != name)
            continue;
        const std::string data = large.make();
        const long before = PeakMiB();
        const auto start = std::chrono::steady_clock::now();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.data()), data.size());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long peak = PeakMiB();
        std::printf("%s: %zu bytes in %.2f s, peak %ld MiB (%ld MiB before the read; cap %ld MiB)\n", name,
                    data.size(), seconds, peak, before, cap);
        if (peak > cap) {
            std::fprintf(stderr, "%s: the read used more memory than its cap\n", name);
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "no large input named %s\n", name);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write-seeds") == 0)
        return VerdigoFuzzWriteSeeds(argv[2]) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "--large") == 0)
        return RunLarge(argv[2]);

    bool seeds = true;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--no-seeds") == 0) {
        seeds = false;
        first = 2;
    }
    if (seeds) {
        const std::vector<std::string> all = VerdigoFuzzSeeds();
        for (const std::string& seed : all)
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
        std::printf("%zu seeds\n", all.size());
    }
    bool ok = true;
    for (int i = first; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(arg, ec))
                if (entry.is_regular_file(ec))
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto& file : files)
                ok = RunFile(file) && ok;
        } else if (std::filesystem::exists(arg, ec)) {
            ok = RunFile(arg) && ok;
        }
    }
    return ok ? 0 : 1;
}
