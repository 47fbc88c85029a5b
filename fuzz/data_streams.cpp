// Data streams under any bytes: lines read from a memory stream hold no line
// ends, never overrun the buffer, lose no character when the buffer has room
// and always reach the end; block reads in uneven pieces give back the bytes.
#include "fuzz/support/FuzzSeeds.h"
#include "core/util/CAD_Buf.h"

#include <cstdlib>
#include <cstring>
#include <vector>

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        std::string("\x08one\r\ntwo\nthree\rfour", 20),
        std::string("\x02\r\r\n\n\r", 6),
        std::string("\x01" "abc", 4),
        std::string("\x00" "ab\n", 4),
        std::string("\x05\xff\xfe\x00\x80\n\x1a", 7),
        std::string(1, '\x40') + std::string(300, 'x') + "\r\n" + std::string(70, 'y'),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t lineSize = data[0] % 80;
    const uint8_t* bytes = data + 1;
    const size_t count = size - 1;
    if (CAD_BufInit() != KT_STATUS_OK)
        std::abort();
    int h = -1;
    if (CAD_BufOpen(kBufKindMemory, 0, 64, static_cast<const char*>(nullptr), &h) != KT_STATUS_OK ||
        CAD_BufWrite(h, bytes, uint32_t(count)) != KT_STATUS_OK || CAD_BufSeek(h, 0, 0) != KT_STATUS_OK)
        std::abort();

    size_t plain = 0; // bytes that are no line end
    bool hasNul = false; // a NUL byte hides the rest of its line from the count
    for (size_t i = 0; i < count; ++i) {
        plain += bytes[i] != '\r' && bytes[i] != '\n';
        hasNul = hasNul || bytes[i] == 0;
    }
    std::vector<char> line(lineSize + 16, '\x7f');
    size_t stored = 0;
    size_t calls = 0;
    for (;;) {
        const KtStatus s = CAD_BufReadLine(h, lineSize ? line.data() : nullptr, lineSize);
        if (lineSize) {
            const size_t n = strnlen(line.data(), line.size());
            if (n >= lineSize || std::memchr(line.data(), '\r', n) || std::memchr(line.data(), '\n', n))
                std::abort();
            if (line[lineSize] != '\x7f') // nothing written past the buffer
                std::abort();
            stored += n;
        }
        if (++calls > count + 2)
            std::abort(); // every call advances
        if (s == kBufEnd)
            break;
        if (s != KT_STATUS_OK)
            std::abort();
    }
    if (lineSize >= 2 && !hasNul && stored != plain)
        std::abort();

    // Block reads in pieces whose sizes the bytes choose.
    if (CAD_BufSeek(h, 0, 0) != KT_STATUS_OK)
        std::abort();
    std::vector<uint8_t> back(count);
    size_t at = 0;
    size_t step = 0;
    while (at < count) {
        const size_t piece = std::min<size_t>(count - at, 1 + bytes[step++ % count] % 17);
        if (CAD_BufRead(h, back.data() + at, uint32_t(piece)) != KT_STATUS_OK)
            std::abort();
        at += piece;
    }
    if (count && std::memcmp(back.data(), bytes, count) != 0)
        std::abort();
    uint8_t more = 0;
    if (CAD_BufRead(h, &more, 1) != kBufEnd)
        std::abort();
    CAD_BufTerm();
    return 0;
}
