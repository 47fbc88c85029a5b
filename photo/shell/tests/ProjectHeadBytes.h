#pragma once
// A project file's head written by hand from the file's layout, for the
// preview's tests, benchmark and fuzz seeds: the version 15.1 as a
// little-endian float, the thumbnail's length (any, to test a reader with a
// lying one) and the thumbnail's bytes.
#include <cstdint>
#include <cstring>
#include <string>

inline std::string PictavoProjectHead(std::uint32_t length, const std::string& thumbnail)
{
    const float version = 15.1f;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &version, 4);
    std::string out;
    for (std::uint32_t v : {bits, length})
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<char>(v >> shift));
    return out + thumbnail;
}
