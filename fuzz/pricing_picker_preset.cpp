// The select picker's reading of a preset text under any bytes: the values
// are the non-empty pieces between commas, in order and byte for byte, so
// joining them with "," gives the text without its empty pieces.
#include "fuzz/support/FuzzSeeds.h"
#include "util/pricing/CChoosers.h"

#include <cstdlib>
#include <string>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {"Full Sun,Lite Shade", ",a,,b,", "Full Sun, Lite Shade", "", ",,,", "1,2,10", std::string(3000, ','),
            "\xff\xfe,\x80", std::string("a\0b,c", 5)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> values = CDlgSelectPicker::SplitValues(text);
    std::string joined;
    for (size_t i = 0; i < values.size(); ++i) {
        Check(!values[i].empty() && values[i].find(',') == std::string::npos);
        joined += (i ? "," : "") + values[i];
    }
    std::string collapsed;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ',' && (collapsed.empty() || collapsed.back() == ','))
            continue;
        collapsed += text[i];
    }
    if (!collapsed.empty() && collapsed.back() == ',')
        collapsed.pop_back();
    Check(joined == collapsed);
    return 0;
}
