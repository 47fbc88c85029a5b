/*
 * Finds a text by id in one module's table and copies it out within a byte limit. The string
 * overload goes through the buffer one, so both share its lookup, default module and cut.
 */
#include "base/lexifile/Lexifile.h"

#include <algorithm>

#include "platform/PfTextCodec.h"

extern const PfModule g_lexifileModule;

PfInstance Lexifile_Module()
{
    return &g_lexifileModule;
}

int Kt_LoadString(PfInstance module, unsigned id, char* buffer, unsigned size)
{
    if (!buffer || size == 0)
        return 0;
    if (!module)
        module = Lexifile_Module();
    const char* text = module->Find(id);
    if (!text) {
        buffer[0] = '\0';
        return 0;
    }
    // Size 0 has already returned, so size - 1 cannot wrap; the byte held back is for the
    // terminator.
    size_t keep = PfTextCodec::CutToBytes(text, size - 1).size();
    std::copy_n(text, keep, buffer);
    buffer[keep] = '\0';
    return static_cast<int>(keep);
}

std::string Kt_LoadString(PfInstance module, unsigned id)
{
    char buffer[1024];
    int n = Kt_LoadString(module, id, buffer, sizeof buffer);
    return std::string(buffer, static_cast<size_t>(n));
}
