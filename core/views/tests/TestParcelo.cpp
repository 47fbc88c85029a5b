// A transmittal plug-in of the tests: it writes to the file that
// KT_TEST_PARCELO_LOG names that it was called, and whether with a drawing.
#include <cstdio>
#include <cstdlib>

class KtDwg;

extern "C" __attribute__((visibility("default"))) void Parcelo(KtDwg* drawing)
{
    const char* path = std::getenv("KT_TEST_PARCELO_LOG");
    if (!path)
        return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", drawing ? "called with a drawing" : "called without a drawing");
        std::fclose(f);
    }
}
