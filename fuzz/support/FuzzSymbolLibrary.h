// Symbol library files written by hand for the seeds of the library targets:
// the directory records byte by byte from the file's layout, the container
// through libgsf itself (not through the program's writer).
#pragma once

#include "base/hv/HvSlb.h"

#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace fuzz_slb {

inline void Put(std::string& s, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s[at + i] = static_cast<char>(v >> (8 * i));
}

// An n × n, 4-bit preview in the writer's layout: grey, one marked pixel.
inline std::string Preview(int n, int marker)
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

inline std::string Entry(const Symbol& s)
{
    std::string e(HvSlb::kEntrySize, '\0');
    std::memcpy(&e[HvSlb::kNameOffset], s.name.data(), std::min<size_t>(s.name.size(), HvSlb::kNameSize));
    std::memcpy(&e[HvSlb::kTypeOffset], "Tree", 4);
    std::memcpy(&e[HvSlb::kStorageOffset], s.storage.data(), std::min<size_t>(s.storage.size(), HvSlb::kStorageSize));
    Put(e, HvSlb::kFlagsOffset, 0x08000001, 4);
    Put(e, HvSlb::kObjectIdOffset, static_cast<uint32_t>(s.objectId), 4);
    return e;
}

inline void WriteStream(GsfOutfile* parent, const char* name, const std::string& data)
{
    GsfOutput* out = gsf_outfile_new_child(parent, name, FALSE);
    if (!data.empty())
        gsf_output_write(out, data.size(), reinterpret_cast<const guint8*>(data.data()));
    gsf_output_close(out);
    g_object_unref(out);
}

// A library in the stored layout, made in memory.
// The directory lists directoryEntries (default: one entry per symbol).
inline std::string Library(const std::vector<Symbol>& symbols, const std::string& version,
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

// The current layout's version stream.
inline const std::string& CurrentVersion()
{
    static const std::string version = std::string("\x02\x02", 2) + "Symbol library" + std::string(46, '\0');
    return version;
}

} // namespace fuzz_slb
