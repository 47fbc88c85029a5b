#include "core/tables/KtTblText.h"

#include <cstdint>
#include <cstring>

#include "core/util/CAD_KeyIndex.h"

namespace {

// The code point at text[i] and its length in bytes; a byte that starts no
// valid sequence stands for itself above the code-point range, so invalid
// text still sorts reproducibly.
char32_t Decode(const unsigned char* s, size_t& i)
{
    const unsigned char b = s[i];
    if (b < 0x80) {
        ++i;
        return b;
    }
    size_t n = 0;
    char32_t c = 0;
    if ((b & 0xE0) == 0xC0) {
        n = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        n = 2;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        n = 3;
        c = b & 0x07;
    } else {
        ++i;
        return 0x110000u + b;
    }
    for (size_t k = 1; k <= n; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) {
            ++i;
            return 0x110000u + b;
        }
        c = (c << 6) | (s[i + k] & 0x3F);
    }
    i += n + 1;
    return c;
}

size_t SequenceLength(unsigned char b)
{
    if ((b & 0xE0) == 0xC0)
        return 2;
    if ((b & 0xF0) == 0xE0)
        return 3;
    if ((b & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// The bytes of the first maxChars characters of text (at most limit bytes).
size_t CharsPrefix(const char* text, size_t maxChars, size_t limit)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t pos = 0;
    size_t chars = 0;
    while (s[pos] != 0 && chars < maxChars) {
        size_t n = SequenceLength(s[pos]);
        size_t k = 1;
        while (k < n && (s[pos + k] & 0xC0) == 0x80)
            ++k;
        if (k < n)
            n = 1; // a broken sequence counts as one character per byte
        if (pos + n > limit)
            break;
        pos += n;
        ++chars;
    }
    return pos;
}

} // namespace

char32_t KtTblFold(char32_t c)
{
    return CAD_KeyFold(c);
}

int KtTblCompare(const char* a, const char* b, bool caseSensitive)
{
    if (!a)
        a = "";
    if (!b)
        b = "";
    if (caseSensitive) {
        const int r = std::strcmp(a, b); // unsigned bytes
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    const auto* sa = reinterpret_cast<const unsigned char*>(a);
    const auto* sb = reinterpret_cast<const unsigned char*>(b);
    size_t i = 0;
    size_t j = 0;
    while (sa[i] != 0 && sb[j] != 0) {
        const char32_t ca = KtTblFold(Decode(sa, i));
        const char32_t cb = KtTblFold(Decode(sb, j));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (sa[i] == 0 && sb[j] == 0)
        return 0;
    return sa[i] == 0 ? -1 : 1;
}

std::string KtTblCutChars(const char* text, size_t maxChars)
{
    if (!text)
        return {};
    return std::string(text, CharsPrefix(text, maxChars, SIZE_MAX));
}

bool KtTblCopyText(const std::string& text, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return false;
    const size_t n = CharsPrefix(text.c_str(), SIZE_MAX, size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return true;
}
