#include "tests/support/harness/KtHarnessLog.h"

#include <cstdio>
#include <cstdlib>

void KtHarnessLog(const std::string& line)
{
    const char* path = std::getenv("KT_HARNESS_LOG");
    if (!path)
        return;
    // Opened for each line, so that a test reads every line written before
    // the harness is stopped.
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}
