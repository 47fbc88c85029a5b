#include "util/shared/CHvUtilString.h"

#include "base/lexifile/Lexifile.h"

extern const PfModule g_halvernUtilModule;

PfInstance HalvernUtil_Module()
{
    return &g_halvernUtilModule;
}

std::string HvUtilString(unsigned id, const std::string* arg)
{
    std::string text = Kt_LoadString(HalvernUtil_Module(), id);
    if (!arg)
        return text;
    // Our own tables hold at most one "%s"; filled without printf, so no
    // argument can be read as a format.
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, *arg);
    return text;
}
