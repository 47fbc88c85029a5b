#include "core/util/CAD_Cvt.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Str.h"
#include "platform/PfLocale.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

bool isBlankOrLineEnd(char c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

std::string withoutSpace(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (!isBlankOrLineEnd(c))
            out += c; // bytes of a multibyte character are never white space
    return out;
}

void trimTrailing(char* text)
{
    size_t n = std::strlen(text);
    while (n > 0 && isBlankOrLineEnd(text[n - 1])) // a vertical tab is text, not white space, here
        --n;
    text[n] = '\0';
}

std::tm localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    return tm;
}

} // namespace

KtStatus CAD_StrFromLong(int32_t value, char* buffer, size_t size)
{
    return CAD_StrCopy(buffer, std::to_string(value).c_str(), size);
}

KtStatus CAD_StrFromInt(int value, char* buffer, size_t size)
{
    return CAD_StrCopy(buffer, std::to_string(value).c_str(), size);
}

KtStatus CAD_StrFromIntRight(int value, int width, char* buffer, size_t size)
{
    const KtStatus truncating = KtStatusMake(kIdsTruncating, kMsgWarning);
    if (!buffer || width < 0 || size < size_t(width))
        return truncating;
    std::string text = std::to_string(value);
    if (text.size() <= size_t(width)) {
        text.insert(0, size_t(width) - text.size(), ' ');
        CAD_StrCopy(buffer, text.c_str(), size);
        return KT_STATUS_OK;
    }
    CAD_StrCopy(buffer, text.substr(0, size_t(width)).c_str(), size);
    return truncating;
}

int32_t CAD_TimeOfDaySeconds()
{
    const std::tm tm = localNow();
    return tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
}

bool CAD_TimeText(char* buffer, int withSeconds, size_t size)
{
    const std::tm tm = localNow();
    const std::string text = PfLocale::User().FormatTime(tm.tm_hour, tm.tm_min, tm.tm_sec, withSeconds ? PfTimeStyle::WithSeconds : PfTimeStyle::NoSeconds).value_or("");
    CAD_StrCopy(buffer, text.c_str(), size);
    return true;
}

bool CAD_DateText(char* buffer, size_t size)
{
    const std::tm tm = localNow();
    const std::string text =
        PfLocale::User().FormatDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, PfDateStyle::Short).value_or("");
    CAD_StrCopy(buffer, text.c_str(), size);
    return true;
}

char16_t CAD_StrCharToWide(const char* text, int)
{
    if (!text || !*text)
        return 0;
    size_t len = 1;
    const char32_t c = PfTextCodec::DecodeAt(text, 0, len);
    return c > 0xFFFF ? 0 : char16_t(c);
}

size_t CAD_StrCharsToBytes(const char* text, size_t n, int)
{
    return text ? PfTextCodec::CharsToBytes(text, n) : 0;
}

int CAD_StrRemoveSpace(const char* source, char* target)
{
    if (!source || !target)
        return 1;
    const std::string out = withoutSpace(source);
    std::memmove(target, out.c_str(), out.size() + 1); // never longer than the source
    return 1;
}

KtStatus CAD_StrConvert(uint32_t flags, int width, const char* source, char* target, size_t size)
{
    if (!target || size == 0)
        return KT_STATUS_OK;
    const char* src = source ? source : "";
    if (flags & 1)
        CAD_StrPadFixed(src, width, target, size);
    else if (flags & 4)
        CAD_StrPadLeftFixed(src, width, target, size);
    else if (flags & 0x10)
        CAD_StrCopy(target, withoutSpace(src).c_str(), size);
    else if (flags & 0x200)
        CAD_StrToIdentifier(flags, src, target, size);
    else
        CAD_StrCopy(target, src, size);
    if (flags & 8)
        trimTrailing(target);
    return KT_STATUS_OK;
}

bool CAD_StrToIdentifier(uint32_t flags, const char* source, char* target, size_t size)
{
    if (!target || size == 0)
        return true;
    const std::string_view s = source ? source : "";
    std::string out;
    for (size_t pos = 0; pos < s.size();) {
        if (out.size() >= size - 1)
            break;
        size_t len = 1;
        const char32_t c = PfTextCodec::DecodeAt(s, pos, len);
        const std::string_view bytes = s.substr(pos, len);
        pos += len;
        if (c < 32 || (c >= 128 && c <= 159) || (c >= 0x2000 && c <= 0x2FFF))
            continue;
        if (c < 128) {
            const char a = char(c);
            const bool alnum = (a >= '0' && a <= '9') || (a >= 'a' && a <= 'z') || (a >= 'A' && a <= 'Z');
            if (alnum || a == '$' || a == '-' || a == '_')
                out += a;
            continue;
        }
        if (flags & 0x400) {
            if (out.size() + bytes.size() > size - 1)
                break;
            out += bytes;
            continue;
        }
        char escape[16];
        std::snprintf(escape, sizeof escape, "\\U+%04X", unsigned(c));
        if (out.size() + std::strlen(escape) > size - 1)
            break;
        out += escape;
    }
    out = PfTextCodec::MakeUpper(out);
    CAD_StrCopy(target, out.c_str(), size);
    return true;
}

bool CAD_StrDoubleQuotes(const char* source, char* target, size_t size)
{
    if (!target || size == 0)
        return true;
    const std::string_view s = source ? source : "";
    std::string out;
    for (size_t pos = 0; pos < s.size();) {
        const size_t len = PfTextCodec::CharLength(s, pos);
        const bool quote = s[pos] == '"';
        const size_t need = quote ? 2 : len;
        if (out.size() + need + 1 > size)
            break;
        if (quote)
            out += "\"\"";
        else
            out += s.substr(pos, len);
        pos += len;
    }
    std::memcpy(target, out.c_str(), out.size() + 1);
    return true;
}

bool CAD_StrFlattenLines(const char* source, char* target, size_t size)
{
    if (!target || size == 0)
        return true;
    const std::string_view s = source ? source : "";
    std::string out(size > 5 ? PfTextCodec::CutToBytes(s, size - 5) : std::string_view());
    out += "...";
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\f' || c == '\r')
            c = ' ';
    CAD_StrCopy(target, out.c_str(), size);
    return true;
}
