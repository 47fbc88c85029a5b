/*
 * Collects a command's output through popen in blocks until fread gives 0; the exit status is
 * dropped, so PfOleTreeCheck has the shell echo it.
 */
#include "tests/support/platform/PfTestCommandOutput.h"

#include <array>
#include <cstdio>

std::string PfTestCommandOutput(const std::string& command)
{
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        size_t n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            text.append(buffer.data(), n);
        ::pclose(pipe);
    }
    return text;
}
