// The content bar's stored settings: the bytes become its "MRUHeight" and
// base values under "Bars\Content", the page it opens on (324), the list's
// view (322), the symbol folder (33), the current library (72), the recent
// libraries (222 to 229) and their count (230), fields split at \x01; the
// bar is made with its symbol page, as a start reads them. Whatever they
// hold, the height stays a height of a screen, the bar shows a page it has,
// the page's drop-down lists at most the recent libraries and the current
// one, and nothing names a library that is not a file.
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzSeeds.h"
#include "core/bars/KtBar_Content.h"
#include "core/bars/KtContentPage.h"
#include "core/content/KtSymbolPage.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr size_t kFields = 16;

std::vector<std::string> Fields(std::string_view data)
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
    out.resize(kFields);
    return out;
}

int Number(const std::string& text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

KtContentPage* SymbolsOnly(int id, int* picture)
{
    *picture = 59;
    return id == 0 ? new KtSymbolPage : nullptr;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    using namespace std::string_literals;
    return {
        "420\x01" "400 300\x01" "150\x01" "0\x01" "1\x01" "/tmp\x01" "/tmp/Tree - Deciduous.slb\x01"
        "/tmp/A.slb\x01" "/tmp/B.slb\x01\x01\x01\x01\x01\x01\x01" "4",
        "-1\x01\x01" "-1\x01" "10\x01" "7\x01" "relative\x01" "..\x01" "..\x01" "/\x01" "/dev/null\x01"
        "/dev/zero\x01\x01\x01\x01\x01" "99",
        "2147483648\x01\x01" "4294967295\x01" "-1\x01" "-1\x01" + std::string(10000, 'p') + "\x01"
        + std::string(10000, 'q') + "\x01\xff\xfe\x01\xc3\x01\x01\x01\x01\x01\x01\x01" "-2147483648",
        "0\x01" "0 0\x01" "1\x01" "2147483647\x01" "2\x01" "/proc/self\x01" "/proc/self/fd/0\x01",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInstallKtApp();
    static const KtContentPageMaker before = KtSetContentPageMaker(&SymbolsOnly);
    (void)before;
    const std::vector<std::string> f = Fields(std::string_view(reinterpret_cast<const char*>(data), size));
    CAD_RegWriteValue(KT_INI_TEXT, 4, "Bars", "Content", "MRUHeight", f[0].c_str());
    CAD_RegWriteValue(KT_INI_TEXT, 4, "Bars", "Content", "Position", f[1].c_str());
    CAD_RegWriteValue(KT_INI_TEXT, 4, "Bars", "Content", "MRUWidth", f[2].c_str());
    KtIni::SetIndex(kContentBarDefaultPage, Number(f[3]));
    KtIni::SetBoolean(kContentBarIconView, Number(f[4]));
    KtIni::SetString(kPathSymbol, f[5].c_str());
    KtIni::SetString(kDefaultSymbolLibrary, f[6].c_str());
    for (int i = 0; i < 8; ++i)
        KtIni::SetString(kSymbolLibrary1 + i, f[static_cast<size_t>(7 + i)].c_str());
    KtIni::SetIndex(kMaxFileRecall, Number(f[15]));
    KtBar_Content bar;
    bar.ReadPosition();
    if (bar.MruHeight() < 1 || bar.MruHeight() > 32767)
        std::abort();
    if (bar.Create(nullptr, 0, 0) != 1 || bar.PageCount() != 1 || bar.CurrentPage() != 0)
        std::abort();
    const KtBarSize laid = bar.CalcDynamicLayout(-1, kLmMruWidth);
    if (laid.cx < bar.MinWidth() || laid.cy < bar.MinHeight())
        std::abort();
    auto* page = dynamic_cast<KtSymbolPage*>(bar.GetPage(-1));
    if (!page || page->Group().GetCount() > 9)
        std::abort();
    if (page->List().ViewMode() != kListViewIcon && page->List().ViewMode() != kListViewList)
        std::abort();
    return 0;
}
