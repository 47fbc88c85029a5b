// The Symbol Explorer's list filler under any library file: the bytes are
// written to a library of a private folder and listed from there, as the
// explorer lists a library a colleague sent. A list that fills holds one item
// per directory entry in ascending name order (case ignored), both image
// lists hold one image of their size per item and the marker slot, every
// item shows an image of the list, and the images that follow the items all
// come without harm; marking an item current keeps all of that.
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzSeeds.h"
#include "fuzz/support/FuzzSymbolLibrary.h"
#include "base/hv/HvSlb.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/KtSymList.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "platform/PfImage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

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

void CheckImages(const KtSymListModel& list)
{
    const int n = list.GetItemCount();
    if (list.LargeImages().GetImageCount() != n + 1 || list.SmallImages().GetImageCount() != n + 1)
        std::abort();
    for (int i = 0; i <= n; ++i) {
        const PfImage* l = list.LargeImages().Get(i);
        const PfImage* s = list.SmallImages().Get(i);
        if (!l || !s || l->Width() != 35 || l->Height() != 35 || s->Width() != 23 || s->Height() != 23)
            std::abort();
    }
    for (int i = 0; i < n; ++i) {
        const int image = list.Item(i)->image;
        if (image < 0 || image > n)
            std::abort();
    }
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::vector<std::string> seeds;
    seeds.push_back(Library({{"C", "S1", 12, Preview(23, 9), Preview(35, 12)},
                             {"a", "S2", 6252, Preview(23, 3), Preview(35, 3)},
                             {"B", "S3", -1, Preview(23, 5), Preview(35, 6)}},
                            kVersion));
    seeds.push_back(Library({{"Maple", "S1", 12, Preview(23, 9), Preview(35, 12)},
                             {"Gr\xfc" "ne Eiche", "S2", 6252, Preview(23, 3), std::nullopt},
                             {"No previews", "S3", -1, std::nullopt, std::nullopt}},
                            kVersion));
    seeds.push_back(Library({{"Odd size", "S1", 5, Preview(16, 1), Preview(64, 2)},
                             {std::string(64, 'N'), std::string(31, 'S'), 7, std::string("BM"), std::string(200, 'x')}},
                            kVersion));
    seeds.push_back(Library({}, kVersion));
    // Two entries naming one storage, and one naming a storage that is not there.
    const std::vector<Symbol> entries{{"Twin", "S1", 1, std::nullopt, std::nullopt},
                                      {"twin", "S1", 2, std::nullopt, std::nullopt},
                                      {"Lost", "S9", 3, std::nullopt, std::nullopt}};
    seeds.push_back(Library({{"Twin", "S1", 1, Preview(23, 4), Preview(35, 4)}}, kVersion, &entries));
    std::string odd = Library({{"Rose", "S1", 1, Preview(23, 4), Preview(35, 4)}}, kVersion);
    seeds.push_back(odd.substr(0, odd.size() / 2));
    seeds.push_back(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0'));
    return seeds;
}

// prefix followed by the decimal digits of n.
static std::string Numbered(const char* prefix, int n)
{
    std::string text(prefix);
    text.append(std::to_string(n));
    return text;
}

std::vector<VerdigoFuzzLargeInput> VerdigoFuzzLargeInputs()
{
    return {{"symbols_65535", [] {
                 // The most symbols a packed reference can name, over 100 storages.
                 std::vector<Symbol> storages;
                 for (int i = 0; i < 100; ++i)
                     storages.push_back({Numbered("Symbol ", i), Numbered("S", i), 100 + i,
                                         Preview(23, i % 16), Preview(35, i % 16)});
                 std::vector<Symbol> entries;
                 for (int i = 0; i < 65535; ++i)
                     entries.push_back({Numbered("Symbol ", 65535 - i), Numbered("S", i % 100), 100 + i,
                                        std::nullopt, std::nullopt});
                 return Library(storages, kVersion, &entries);
             }}};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInstallKtApp();
    static const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    const std::filesystem::path path = FuzzFolder() / "input.slb";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out)
            return 0;
    }
    KtSymListModel list;
    KtSlb library;
    // The first screen's images at once, the others afterwards.
    if (!FillListFromLibrary(list, path.string(), library, 40)) {
        if (list.GetItemCount() != 0)
            std::abort(); // nothing listed from a library that does not list
        return 0;
    }
    if (library.IsOpen())
        std::abort(); // the explorer's library object is let go
    const int n = list.GetItemCount();
    if (n <= 0)
        std::abort();
    for (int i = 1; i < n; ++i)
        if (!NotAfter(list.Item(i - 1)->name, list.Item(i)->name))
            std::abort();
    std::vector<bool> seen(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i) {
        const int d = list.Item(i)->data;
        if (d < 0 || d >= n || seen[static_cast<size_t>(d)])
            std::abort(); // each directory position once
        seen[static_cast<size_t>(d)] = true;
    }
    CheckImages(list);
    int rowItem = -1, rowSaved = -1;
    if (!MarkCurrentSymbolItem(list, rowItem, rowSaved, n - 1) || list.Item(n - 1)->image != list.MarkerIndex())
        std::abort();
    while (list.HasPendingImages())
        if (list.LoadPendingImages(500) == 0 && list.HasPendingImages())
            std::abort(); // no progress
    CheckImages(list);
    if (!MarkCurrentSymbolItem(list, rowItem, rowSaved, 0) || (n > 1 && list.Item(n - 1)->image == list.MarkerIndex()))
        std::abort();
    return 0;
}
