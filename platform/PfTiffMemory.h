#pragma once
// libtiff over bytes in memory: read from a caller's buffer, or written into
// a growing one. Inside platform only.
#include <tiffio.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct PfTiffMemory {
    const uint8_t* data = nullptr; // reading: the caller's bytes
    size_t size = 0;
    std::vector<uint8_t> bytes; // writing: what libtiff wrote
    uint64_t pos = 0;
    bool writing = false;
};

// mode "r" reads memory.data, "w" writes into memory.bytes; libtiff's
// messages are silenced. Null when libtiff refuses the bytes.
TIFF* PfTiffOpenMemory(PfTiffMemory& memory, const char* mode);
