// A bar's place as the settings keep it: the bytes become the "Display",
// "Name", "Position", "MRUWidth", "Edge", "DockPosition" and "DockSize"
// values of one bar's section under "Bars" (fields split at \x01), and the
// bar reads them. Whatever they hold, the bar's width is at least 1, its
// dock bar is one of the frame's four (negated while floating), its name
// at most 31 characters of valid UTF-8, and nothing is read past a value.
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzSeeds.h"
#include "core/bars/KtBar.h"
#include "core/settings/CAD_Reg.h"
#include "platform/PfTextCodec.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kNames[] = { "Display", "Name", "Position", "MRUWidth", "Edge", "DockPosition", "DockSize" };
constexpr size_t kFields = sizeof kNames / sizeof kNames[0];

std::vector<std::string> fields(std::string_view data)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (out.size() < kFields) {
        const size_t sep = data.find('\x01', at);
        out.emplace_back(data.substr(at, sep == std::string_view::npos ? std::string_view::npos : sep - at));
        if (sep == std::string_view::npos)
            break;
        at = sep + 1;
    }
    return out;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    using namespace std::string_literals;
    return {
        "1\x01" "Drawing tools\x01" "400 300\x01" "120\x01" "-2\x01" "40 0\x01" "250 30",
        "2\x01\x01" "5000 5000\x01" "0\x01" "8\x01" "-2 -2\x01" "0 0",
        "a b\x01" + std::string(10000, 'n') + "\x01" "a b\x01" "-1\x01" "3\x01" "1\x01" "x y",
        "-2147483648 2147483647\x01\xff\xfe\xc3\x01" "-2147483648 2147483647\x01" "4294967295\x01"
        "2147483648\x01" "2147483647 -2147483648\x01" "-2147483648 2147483647",
        "0\x01\xf0\x9f\x8c\xb3\xc3\xa9\x01" "1 2 3\x01" "-32767\x01" "-32767\x01" " 5 6 \x01" "7  8",
        std::string(1 << 20, '7') + "\x01" "N\x01" + std::string(1 << 20, '1') + " 1\x01" "9\x01" "0\x01\x01",
        "1\x01\x01\x01\x01-2147483648\x01\x01",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInstallKtApp();
    const std::vector<std::string> values = fields(std::string_view(reinterpret_cast<const char*>(data), size));
    for (size_t i = 0; i < kFields; ++i) {
        if (i < values.size())
            CAD_RegWriteValue(KT_INI_TEXT, 4, "Bars", "Fuzz", kNames[i], values[i].c_str());
        else
            CAD_RegWriteValue(KT_INI_TEXT, 4, "Bars", "Fuzz", kNames[i], nullptr);
    }
    KtBar bar("Fuzz", 21, nullptr);
    bar.ReadDisplay();
    bar.ReadName();
    if (!bar.ReadPosition())
        std::abort();
    if (bar.GetMruWidth() < 1)
        std::abort();
    const int dock = std::abs(bar.GetDockBarId());
    if (dock != kBarDockTop && dock != kBarDockLeft && dock != kBarDockRight && dock != kBarDockBottom)
        std::abort();
    const std::string name = bar.GetName();
    if (PfTextCodec::CodePointCount(name) > 31 || !PfTextCodec::IsValidUtf8(name))
        std::abort();
    return 0;
}
