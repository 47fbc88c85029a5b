// The content bar's symbol page filling its list from any library file: the
// bytes are written to a library of a private folder and the page shows it,
// as it shows a library a colleague sent. A list that fills holds one item
// per directory entry in ascending name order (case ignored), each entry's
// index once as item data and as picture, both image lists one picture of
// their size per entry, and a tip per entry; a list that does not fill is
// empty and stays out of date.
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzSeeds.h"
#include "fuzz/support/FuzzSymbolLibrary.h"
#include "core/content/KtSymbolPage.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "platform/PfImage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using fuzz_slb::Library;
using fuzz_slb::Preview;
using fuzz_slb::Symbol;

const std::string& kVersion = fuzz_slb::CurrentVersion();

int Lower(int c)
{
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

bool NotAfter(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int ca = Lower(static_cast<unsigned char>(a[i]));
        const int cb = Lower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    return a.size() <= b.size();
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::vector<std::string> seeds;
    seeds.push_back(Library({{"Oak", "S1", 12, Preview(23, 9), Preview(35, 12)},
                             {"birch", "S2", 6252, Preview(23, 3), Preview(35, 3)},
                             {"Maple", "S3", -1, Preview(23, 5), Preview(35, 6)}},
                            kVersion));
    seeds.push_back(Library({{"No previews", "S1", 2147483647, std::nullopt, std::nullopt},
                             {"Short", "S2", 0, std::string("BM"), std::string(10, 'x')}},
                            kVersion));
    seeds.push_back(Library({{"Odd size", "S1", 5, Preview(16, 1), Preview(64, 2)},
                             {std::string(64, 'N'), std::string(31, 'S'), 7, Preview(23, 2), Preview(35, 2)}},
                            kVersion));
    seeds.push_back(Library({}, kVersion));
    const std::vector<Symbol> entries{{"Twin", "S1", 1, std::nullopt, std::nullopt},
                                      {"twin", "S1", 2, std::nullopt, std::nullopt},
                                      {"Lost", "S9", -1, std::nullopt, std::nullopt}};
    seeds.push_back(Library({{"Twin", "S1", 1, Preview(23, 4), Preview(35, 4)}}, kVersion, &entries));
    std::string cut = Library({{"Rose", "S1", 1, Preview(23, 4), Preview(35, 4)}}, kVersion);
    seeds.push_back(cut.substr(0, cut.size() / 2));
    seeds.push_back(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0'));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInstallKtApp();
    static const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    const std::filesystem::path path = FuzzFolder() / "page.slb";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out)
            return 0;
    }
    KtSymbolPage page;
    if (page.Create(nullptr) != 1)
        std::abort();
    page.SetFile(path.string());
    const bool filled = page.UpdateContentPage(kPageUpdateList, nullptr);
    const KtList_Image& list = page.List();
    const int n = list.GetItemCount();
    if (!filled) {
        if (n != 0 || !page.IsListOutOfDate())
            std::abort();
        return 0;
    }
    if (n <= 0 || page.IsListOutOfDate() || static_cast<int>(page.Tooltips().size()) != n)
        std::abort();
    // A slot per entry and the explorer's marker slot.
    if (!list.LargeImages() || !list.SmallImages() || list.LargeImages()->GetImageCount() != n + 1
        || list.SmallImages()->GetImageCount() != n + 1)
        std::abort();
    std::vector<bool> seen(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i) {
        const int d = list.GetItemData(i);
        if (d < 0 || d >= n || seen[static_cast<size_t>(d)] || list.ItemImage(i) < 0 || list.ItemImage(i) >= n)
            std::abort();
        seen[static_cast<size_t>(d)] = true;
        const PfImage* large = list.LargeImages()->Get(list.ItemImage(i));
        const PfImage* small = list.SmallImages()->Get(list.ItemImage(i));
        if (!large || !small || large->Width() != 35 || small->Width() != 23)
            std::abort();
        if (i > 0 && !NotAfter(list.GetItemText(i - 1), list.GetItemText(i)))
            std::abort();
    }
    if (list.GetSelected() != 0 || page.CurrentData() != list.GetItemData(0))
        std::abort();
    // The pictures the first screen left out come in without harm.
    page.LoadRestOfPictures();
    if (page.LoadRestOfPictures() || list.LargeImages()->GetImageCount() != n + 1)
        std::abort();
    return 0;
}
