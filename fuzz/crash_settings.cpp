// The crash report's settings from any text: the ACMINIDUMP variable gives a
// dump type of five bits or leaves the flags, and setting 344's text gives
// either itself (a name no longer than a path may be, of a file that can be
// written) or the default place, never anything else.
#include "fuzz/support/FuzzSeeds.h"
#include "core/app/KtErrRpt.h"

#include <climits>
#include <cstdlib>
#include <cstring>

std::vector<std::string> VerdigoFuzzSeeds()
{
    // First byte: the flags; then the variable, a NUL, and setting 344's text.
    return {
        std::string("\x05" "34\0", 4) + "/tmp/report.dmp",
        std::string("\x00" "abc\0", 5) + "/tmp",
        std::string("\x1f" "99999999999\0", 13) + "/nonexistent/folder/x.dmp",
        std::string("\x02" "-7\0", 4) + std::string(10000, 'a'),
        std::string("\x00" "\0", 2) + "",
        std::string("\xff" " 1\0", 4) + "/dev/null",
        std::string("\x00" "0x10\0", 6) + "relative.dmp",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint32_t flags = data[0];
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t nul = rest.find('\0');
    const std::string variable = rest.substr(0, nul);
    const std::string setting = nul == std::string::npos ? std::string() : rest.substr(nul + 1);
    const uint32_t type = KtErrRpt::DumpTypeFor(flags, variable.c_str());
    if (type != flags && type > 0x1F)
        std::abort();
    const std::string fallback = "/fallback/pnminidump.dmp";
    const std::string path = KtErrRpt::UsablePath(setting, fallback);
    if (path != fallback && (path != setting || path.size() >= PATH_MAX || std::memchr(path.data(), '\0', path.size())))
        std::abort();
    return 0;
}
