#pragma once
// Symbol library records written by hand from the file's layout, for the
// library's tests and the fuzz seeds: little-endian fields, the 4-bit
// previews the writer stores and the directory's entries.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/hv/HvSlb.h"

namespace hv_slb_test {

// bytes bytes of v, least significant first, at at.
inline void Put(std::string& s, std::size_t at, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s[at + i] = static_cast<char>(v >> (8 * i));
}

// A preview file as the writer stores it: n × n, 4 bits, palette entry 7
// everywhere but the top-left pixel, which is entry marker; palette[i] is
// {red, green, blue}.
inline std::string Preview(int n, int marker, const std::uint8_t (&palette)[16][3])
{
    const int row = (n * 4 + 31) / 32 * 4;
    std::string f(118 + row * n, '\0');
    f[0] = 'B', f[1] = 'M';
    Put(f, 2, static_cast<std::uint32_t>(f.size()), 4);
    Put(f, 10, 118, 4);
    Put(f, 14, 40, 4);
    Put(f, 18, n, 4);
    Put(f, 22, n, 4);
    Put(f, 26, 1, 2);
    Put(f, 28, 4, 2);
    Put(f, 34, row * n, 4);
    for (int i = 0; i < 16; ++i) {
        f[54 + 4 * i] = static_cast<char>(palette[i][2]);
        f[55 + 4 * i] = static_cast<char>(palette[i][1]);
        f[56 + 4 * i] = static_cast<char>(palette[i][0]);
    }
    for (int y = 0; y < n; ++y)
        for (int b = 0; b < (n + 1) / 2; ++b)
            f[118 + y * row + b] = 0x77;
    // Rows are stored bottom-up: the top row is the last one.
    f[118 + (n - 1) * row] = static_cast<char>((marker << 4) | 7);
    return f;
}

// A directory entry of a "Tree" symbol: name (at most 64 bytes, no
// terminator when 64) and storage (the same rule, 32) cut to their fields.
inline std::string Entry(const std::string& name, const std::string& storage, std::int32_t objectId)
{
    std::string e(HvSlb::kEntrySize, '\0');
    std::memcpy(&e[HvSlb::kNameOffset], name.data(), std::min<std::size_t>(name.size(), HvSlb::kNameSize));
    std::memcpy(&e[HvSlb::kTypeOffset], "Tree", 4);
    std::memcpy(&e[HvSlb::kStorageOffset], storage.data(), std::min<std::size_t>(storage.size(), HvSlb::kStorageSize));
    Put(e, HvSlb::kFlagsOffset, 0x08000001, 4);
    Put(e, HvSlb::kObjectIdOffset, static_cast<std::uint32_t>(objectId), 4);
    return e;
}

} // namespace hv_slb_test
