#include "platform/PfTiffMemory.h"

#include <algorithm>
#include <cstring>

namespace {

const uint8_t* Bytes(const PfTiffMemory& m)
{
    return m.writing ? m.bytes.data() : m.data;
}

uint64_t Size(const PfTiffMemory& m)
{
    return m.writing ? m.bytes.size() : m.size;
}

tsize_t Read(thandle_t h, tdata_t data, tsize_t size)
{
    auto* m = static_cast<PfTiffMemory*>(h);
    if (size <= 0)
        return 0;
    const uint64_t total = Size(*m);
    const uint64_t n = m->pos < total ? std::min<uint64_t>(static_cast<uint64_t>(size), total - m->pos) : 0;
    if (n)
        std::memcpy(data, Bytes(*m) + m->pos, n);
    m->pos += n;
    return static_cast<tsize_t>(n);
}

tsize_t Write(thandle_t h, tdata_t data, tsize_t size)
{
    auto* m = static_cast<PfTiffMemory*>(h);
    if (!m->writing || size < 0)
        return -1;
    const uint64_t end = m->pos + static_cast<uint64_t>(size);
    if (end > m->bytes.size())
        m->bytes.resize(end);
    if (size)
        std::memcpy(m->bytes.data() + m->pos, data, static_cast<size_t>(size));
    m->pos = end;
    return size;
}

toff_t Seek(thandle_t h, toff_t off, int whence)
{
    auto* m = static_cast<PfTiffMemory*>(h);
    const uint64_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? Size(*m) : 0;
    m->pos = base + off;
    return m->pos;
}

int Close(thandle_t)
{
    return 0;
}

toff_t SizeOf(thandle_t h)
{
    return Size(*static_cast<PfTiffMemory*>(h));
}

int Map(thandle_t, tdata_t*, toff_t*)
{
    return 0;
}

void Unmap(thandle_t, tdata_t, toff_t) {}

void Quiet(const char*, const char*, va_list) {}

} // namespace

TIFF* PfTiffOpenMemory(PfTiffMemory& memory, const char* mode)
{
    TIFFSetErrorHandler(Quiet);
    TIFFSetWarningHandler(Quiet);
    memory.writing = mode && mode[0] == 'w';
    memory.pos = 0;
    // No single block of libtiff's beyond what the largest picture we take
    // needs (kMaxPixels of four bytes), whatever a damaged header announces.
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(1) << 28);
    TIFF* tif = TIFFClientOpenExt("memory", mode, &memory, Read, Write, Seek, Close, SizeOf, Map, Unmap, options);
    TIFFOpenOptionsFree(options);
    return tif;
}
