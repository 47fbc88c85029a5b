/*
 * Turns pasted bytes or one typed code point into text the editor can insert, answering false or
 * an empty string for what it refuses.
 */
#include "core/entities/KtTextClipboard.h"

#include "platform/PfTextCodec.h"

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kSurrogateFirst = 0xD800, kSurrogateLast = 0xDFFF;
constexpr char32_t kDelete = 0x7F;

} // namespace

bool KtTextFromClipboard(std::string_view bytes, std::string& text)
{
    text.clear();
    // The cut comes before the UTF-8 check, so bytes behind the NUL cannot spoil a paste: "ab",
    // NUL, 0xFF gives "ab".
    const std::size_t nul = bytes.find('\0');
    const std::string_view body = nul == std::string_view::npos ? bytes : bytes.substr(0, nul);
    if (!PfTextCodec::IsValidUtf8(body))
        return false;
    text.assign(body);
    return true;
}

std::string KtTextTypedCharacter(char32_t c)
{
    if (c == 0 || c > kLastCodePoint || (c >= kSurrogateFirst && c <= kSurrogateLast))
        return std::string();
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == kDelete)
        return std::string();
    std::string out;
    PfTextCodec::AppendUtf8(out, c);
    return out;
}
