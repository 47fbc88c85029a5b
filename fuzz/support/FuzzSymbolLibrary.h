// Symbol library files written by hand for the seeds of the library targets:
// the directory records byte by byte from the file's layout, the container
// through libgsf itself (not through the program's writer).
#pragma once

#include "base/hv/HvSlb.h"
#include "base/hv/tests/HvSlbTestRecords.h"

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

// The previews' palette: blue rising, green falling, red at half the blue.
inline const std::uint8_t (&PreviewPalette())[16][3]
{
    static const auto palette = [] {
        struct Table {
            std::uint8_t rgb[16][3];
        } t{};
        for (int i = 0; i < 16; ++i) {
            const std::uint8_t level = static_cast<std::uint8_t>(i * 16);
            t.rgb[i][0] = static_cast<std::uint8_t>(level / 2);
            t.rgb[i][1] = static_cast<std::uint8_t>(255 - level);
            t.rgb[i][2] = level;
        }
        return t;
    }();
    return palette.rgb;
}

// An n × n, 4-bit preview in the writer's layout: grey, one marked pixel.
inline std::string Preview(int n, int marker)
{
    return hv_slb_test::Preview(n, marker, PreviewPalette());
}

struct Symbol {
    std::string name, storage;
    int32_t objectId = -1;
    std::optional<std::string> small, color;
};

inline std::string Entry(const Symbol& s)
{
    return hv_slb_test::Entry(s.name, s.storage, s.objectId);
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
