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
#include "base/hv/HvSlb.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/KtSymList.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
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
