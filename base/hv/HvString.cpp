#include "base/hv/HvString.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/lexifile/Lexifile.h"
#include "platform/PfMessage.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

std::string FormatV(const char* format, va_list args)
{
    if (!format)
        return std::string();
    va_list probe;
    va_copy(probe, args);
    int n = std::vsnprintf(nullptr, 0, format, probe);
    va_end(probe);
    if (n <= 0)
        return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

} // namespace

HvString::HvString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_string = FormatV(format, args);
    va_end(args);
}

HvString HvString::operator=(const char* text)
{
    m_string = text ? text : "";
    return *this;
}

char32_t HvString::LastCharacter() const
{
    if (m_string.empty())
        return U'\0';
    // Step back to the first byte of the last character.
    size_t pos = m_string.size() - 1;
    for (int back = 0; back < 3 && pos > 0 && (static_cast<unsigned char>(m_string[pos]) & 0xC0) == 0x80; ++back)
        --pos;
    size_t length = 0;
    char32_t cp = PfTextCodec::DecodeAt(m_string, pos, length);
    return pos + length == m_string.size() ? cp : PfTextCodec::kReplacement;
}

bool HvString::LoadStringA(PfInstance module, unsigned id)
{
    // The table holds the whole text, so no buffer has to grow to find its end.
    if (!module)
        module = Lexifile_Module();
    const char* text = module->Find(id);
    m_string = text ? text : "";
    return !m_string.empty();
}

bool HvString::LoadFormat(PfInstance module, unsigned id, ...)
{
    std::string format = Kt_LoadString(module, id);
    if (format.empty()) {
        m_string.clear();
        return false;
    }
    va_list args;
    va_start(args, id);
    m_string = FormatV(format.c_str(), args);
    va_end(args);
    return true;
}

HvString HvString::Load(unsigned id, PfInstance module)
{
    HvString loaded(Kt_LoadString(module, id));
    if (loaded.m_string.empty()) {
        HvString message;
        if (!message.LoadFormat(nullptr, kIdsMissingText, id))
            message = HvString("Can't load string resource (%u).", id);
        PfMessageBox(message.Text(), PfMessageKind::Information);
    }
    return loaded;
}

int HvString::Length(const char* text)
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

bool HvString::Copy(char* dst, const char* src, unsigned size)
{
    if (!dst || size == 0)
        return false;
    if (!src) {
        dst[0] = '\0';
        return true;
    }
    size_t keep = PfTextCodec::CutToBytes(src, size - 1).size();
    std::memmove(dst, src, keep);
    dst[keep] = '\0';
    return true;
}

bool HvString::Cat(char* dst, const char* src, unsigned size)
{
    if (!dst || size == 0)
        return false;
    if (!src)
        return true;
    size_t have = strnlen(dst, size);
    if (have >= size - 1)
        return false;
    size_t keep = PfTextCodec::CutToBytes(src, size - 1 - have).size();
    std::memmove(dst + have, src, keep);
    dst[have + keep] = '\0';
    return true;
}

bool HvString::Cat(char* dst, char ch, unsigned size)
{
    if (!dst)
        return false;
    if (ch == '\0')
        return true;
    if (size == 0)
        return false;
    size_t have = strnlen(dst, size);
    if (have >= size - 1)
        return false;
    dst[have] = ch;
    dst[have + 1] = '\0';
    return true;
}
