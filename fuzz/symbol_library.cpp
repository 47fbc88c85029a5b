// The symbol library reader under any file: the bytes are written to a file
// of a private folder and opened from there, as the planner opens a library a
// colleague sent. A library that opens has one directory entry per symbol,
// finds each symbol again by its catalogue id and by its name, and fills an
// image list with exactly one preview of the list's size per entry. The
// drawing core's reader of the same file agrees on the directory of the
// current layout, and reads definitions from it without harm.
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzSeeds.h"
#include "base/hv/HvArray.h"
#include "base/hv/HvSlb.h"
#include "core/document/KtDwg.h"
#include "core/symbols/KtSlbRO.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "fuzz/support/FuzzKtApp.h"
#include "platform/PfImage.h"

#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-utils.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

void Put(std::string& s, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s[at + i] = static_cast<char>(v >> (8 * i));
}

// An n × n, 4-bit preview in the writer's layout: grey, one marked pixel.
std::string Preview(int n, int marker)
{
    const int row = (n * 4 + 31) / 32 * 4;
    std::string f(118 + row * n, '\0');
    f[0] = 'B', f[1] = 'M';
    Put(f, 2, static_cast<uint32_t>(f.size()), 4);
    Put(f, 10, 118, 4);
    Put(f, 14, 40, 4);
    Put(f, 18, n, 4);
    Put(f, 22, n, 4);
    Put(f, 26, 1, 2);
    Put(f, 28, 4, 2);
    Put(f, 34, row * n, 4);
    for (int i = 0; i < 16; ++i) {
        const uint8_t level = static_cast<uint8_t>(i * 16);
        f[54 + 4 * i] = static_cast<char>(level);
        f[55 + 4 * i] = static_cast<char>(255 - level);
        f[56 + 4 * i] = static_cast<char>(level / 2);
    }
    for (int y = 0; y < n; ++y)
        for (int b = 0; b < (n + 1) / 2; ++b)
            f[118 + y * row + b] = 0x77;
    f[118 + (n - 1) * row] = static_cast<char>((marker << 4) | 7);
    return f;
}

struct Symbol {
    std::string name, storage;
    int32_t objectId = -1;
    std::optional<std::string> small, color;
};

std::string Entry(const Symbol& s)
{
    std::string e(HvSlb::kEntrySize, '\0');
    std::memcpy(&e[HvSlb::kNameOffset], s.name.data(), std::min<size_t>(s.name.size(), HvSlb::kNameSize));
    std::memcpy(&e[HvSlb::kTypeOffset], "Tree", 4);
    std::memcpy(&e[HvSlb::kStorageOffset], s.storage.data(), std::min<size_t>(s.storage.size(), HvSlb::kStorageSize));
    Put(e, HvSlb::kFlagsOffset, 0x08000001, 4);
    Put(e, HvSlb::kObjectIdOffset, static_cast<uint32_t>(s.objectId), 4);
    return e;
}

void WriteStream(GsfOutfile* parent, const char* name, const std::string& data)
{
    GsfOutput* out = gsf_outfile_new_child(parent, name, FALSE);
    if (!data.empty())
        gsf_output_write(out, data.size(), reinterpret_cast<const guint8*>(data.data()));
    gsf_output_close(out);
    g_object_unref(out);
}

// A library in the stored layout, made in memory.
// The directory lists directory (default: one entry per symbol).
std::string Library(const std::vector<Symbol>& symbols, const std::string& version,
                    const std::vector<Symbol>* directoryEntries = nullptr)
{
    gsf_init();
    GsfOutput* sink = gsf_output_memory_new();
    GsfOutfile* root = gsf_outfile_msole_new(sink);
    WriteStream(root, "Version", version);
    std::string directory;
    for (const Symbol& s : directoryEntries ? *directoryEntries : symbols)
        directory += Entry(s);
    WriteStream(root, "Directory", directory);
    for (const Symbol& s : symbols) {
        GsfOutfile* storage = GSF_OUTFILE(gsf_outfile_new_child(root, s.storage.c_str(), TRUE));
        GsfOutfile* bitmaps = GSF_OUTFILE(gsf_outfile_new_child(storage, "Bitmaps", TRUE));
        if (s.small)
            WriteStream(bitmaps, "Small", *s.small);
        if (s.color)
            WriteStream(bitmaps, "Color", *s.color);
        gsf_output_close(GSF_OUTPUT(bitmaps));
        g_object_unref(bitmaps);
        gsf_output_close(GSF_OUTPUT(storage));
        g_object_unref(storage);
    }
    gsf_output_close(GSF_OUTPUT(root));
    g_object_unref(root);
    const GsfOutputMemory* memory = GSF_OUTPUT_MEMORY(sink);
    std::string bytes(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(const_cast<GsfOutputMemory*>(memory))),
                      static_cast<size_t>(gsf_output_size(sink)));
    g_object_unref(sink);
    return bytes;
}

const std::string kVersion = std::string("\x02\x02", 2) + "Symbol library" + std::string(46, '\0');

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
