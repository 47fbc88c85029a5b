// The test child of the process tests: writes each argument after the
// program name on a line of its own ("[<argument>]") to the file named by
// KT_TEST_CHILD_OUT (standard output when unset), then sleeps
// KT_TEST_CHILD_MS milliseconds (0 when unset) and exits with 0.
#include <time.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const char* out = std::getenv("KT_TEST_CHILD_OUT");
    FILE* f = out && *out ? std::fopen(out, "w") : stdout;
    if (!f)
        return 2;
    for (int i = 1; i < argc; ++i)
        std::fprintf(f, "[%s]\n", argv[i]);
    if (f != stdout)
        std::fclose(f);
    else
        std::fflush(stdout);
    const char* ms = std::getenv("KT_TEST_CHILD_MS");
    const long wait = ms ? std::strtol(ms, nullptr, 10) : 0;
    if (wait > 0) {
        timespec t{wait / 1000, (wait % 1000) * 1000000L};
        while (nanosleep(&t, &t) != 0) {
        }
    }
    return 0;
}
