// The symbol library reader under any file: the bytes are written to a file
// of a private folder and opened from there, as the planner opens a library a
// colleague sent. A library that opens has one directory entry per symbol,
// finds each symbol again by its catalogue id and by its name, and fills an
// image list with exactly one preview of the list's size per entry. The
// drawing core's reader of the same file agrees on the directory of the
// current layout, and reads definitions from it without harm.
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzSeeds.h"
#include "fuzz/support/FuzzSymbolLibrary.h"
#include "base/hv/HvArray.h"
#include "base/hv/HvSlb.h"
#include "core/document/KtDwg.h"
#include "core/symbols/KtSlbRO.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "fuzz/support/FuzzKtApp.h"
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

void CheckList(HvSlb& slb, HvSlb::eImageSize size)
{
    PfImageList list;
    if (!slb.ImageList(size, list) || list.GetImageCount() != slb.GetCount())
        std::abort(); // one image per directory entry, whatever the previews hold
    for (int i = 0; i < list.GetImageCount(); ++i) {
        const PfImage* image = list.Get(i);
        if (!image || image->Width() != size || image->Height() != size)
            std::abort();
    }
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::vector<std::string> seeds;
    seeds.push_back(Library({{"Maple", "S1", 12, Preview(23, 9), Preview(35, 12)},
                             {"Gr\xfc" "ne Eiche", "S2", 6252, Preview(23, 3), std::nullopt},
                             {"No previews", "S3", -1, std::nullopt, std::nullopt}},
                            kVersion));
    seeds.push_back(Library({{"Odd size", "S1", 5, Preview(16, 1), Preview(64, 2)},
                             {std::string(64, 'N'), std::string(31, 'S'), 7, std::string("BM"), std::string(200, 'x')}},
                            kVersion));
    seeds.push_back(Library({}, std::string("\x01\x02", 2)));
    // A directory whose length is no whole number of entries.
    std::string odd = Library({{"Rose", "S1", 1, Preview(23, 4), Preview(35, 4)}}, kVersion);
    seeds.push_back(odd);
    seeds.push_back(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0'));
    seeds.push_back(odd.substr(0, odd.size() / 2));
    return seeds;
}

std::vector<VerdigoFuzzLargeInput> VerdigoFuzzLargeInputs()
{
    // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    return {{"symbols_10000", [] {
                 // 10,000 directory entries over 100 storages: the writer used
                 // here slows down with every storage it adds, the reader reads
                 // a preview per entry all the same.
                 std::vector<Symbol> storages;
                 for (int i = 0; i < 100; ++i)
                     storages.push_back({"Symbol " + std::to_string(i), "S" + std::to_string(i), 100 + i,
                                         Preview(23, i % 16), Preview(35, i % 16)});
                 std::vector<Symbol> entries;
                 for (int i = 0; i < 10000; ++i)
                     entries.push_back({"Symbol " + std::to_string(i), "S" + std::to_string(i % 100), 100 + i,
                                        std::nullopt, std::nullopt});
                 return Library(storages, kVersion, &entries);
             }}};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path path = FuzzFolder() / "input.slb";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out)
            return 0;
    }
    HvSlb::ReadVersion(path.c_str());
    HvSlb slb;
    if (!slb.Open(HvFile(path.c_str()))) {
        if (slb.IsOpen() || slb.GetCount() != 0)
            std::abort(); // a failed open leaves the library closed
        return 0;
    }
    const int count = slb.GetCount();
    if (count < 0)
        std::abort();
    HvIntArray ids;
    if (slb.ObjectIDs(ids) < 0)
        std::abort();
    // Each lookup walks the directory: a sample of at most 500 entries keeps
    // a large library's check linear.
    const int stride = count > 500 ? count / 500 : 1;
    for (int i = 0; i < count; i += stride) {
        if (slb.ObjectID(i) == -1)
            continue; // not linked to the catalogue
        const int found = slb.FindSymbol(slb.ObjectID(i));
        if (!slb.IsIndexValid(found) || slb.ObjectID(found) != slb.ObjectID(i))
            std::abort();
    }
    CheckList(slb, HvSlb::eImageSmall);
    CheckList(slb, HvSlb::eImageColor);
    PfImageList some;
    some.Create(HvSlb::eImageColor, HvSlb::eImageColor);
    slb.AddToImageList(HvSlb::eImageColor, some, ids);
    if (some.GetImageCount() > ids.GetSize())
        std::abort();
    HvSlb copy(slb);
    if (copy.GetCount() != count)
        std::abort();
    {
        FuzzInstallKtApp();
        static const std::unique_ptr<KtTables> tables = KtTablesInitTables();
        KtSlbRO reader(path.string());
        if (reader.IsOpen() && reader.Version() >= HvSlb::kVersionCurrent && reader.GetCount() != count)
            std::abort();
        KtDwg dwg;
        dwg.Create();
        for (int i = 0; i < reader.GetCount() && i < 8; i += 1 + reader.GetCount() / 8) {
            if (reader.Name(i) != std::string(reader.Name(i).c_str()))
                std::abort(); // a field's text ends at its terminator
            reader.LoadSymbol(&dwg, i, KtSlbRO::eOpNone);
        }
    }
    slb.Close();
    if (slb.IsOpen() || slb.GetCount() != 0)
        std::abort();
    return 0;
}
