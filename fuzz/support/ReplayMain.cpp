// Runs a fuzz target without libFuzzer: over its seeds and over every file
// named on the command line (a folder stands for the files in it), so that
// the kept reproducers run in every build as ordinary tests.
//
//   fuzz_<target>_replay [--no-seeds] [FILE|FOLDER]...
//   fuzz_<target>_replay --write-seeds FOLDER
#include "fuzz/support/FuzzSeeds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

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

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write-seeds") == 0)
        return VerdigoFuzzWriteSeeds(argv[2]) ? 0 : 1;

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
