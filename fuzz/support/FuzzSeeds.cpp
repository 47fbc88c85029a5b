#include "fuzz/support/FuzzSeeds.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

// Fontconfig and FreeType keep their caches until the process ends; the
// readers that look fonts up leave them so in every fuzz program.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\n";
}

bool VerdigoFuzzWriteSeeds(const std::string& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::vector<std::string> seeds = VerdigoFuzzSeeds();
    for (size_t i = 0; i < seeds.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "seed_%03zu", i);
        std::ofstream out(std::filesystem::path(folder) / name, std::ios::binary | std::ios::trunc);
        out.write(seeds[i].data(), static_cast<std::streamsize>(seeds[i].size()));
        if (!out)
            return false;
    }
    return true;
}

// Targets with large inputs define their own; this one stands for the rest.
__attribute__((weak)) std::vector<VerdigoFuzzLargeInput> VerdigoFuzzLargeInputs()
{
    return {};
}
