// The comma-separated fields, lines, escapes and line ends of imported texts
// under any bytes: walks through fields and lines always advance and stay in
// the text, outputs are terminated inside their buffers (each buffer is its
// own allocation, so the sanitizer sees a byte too far), unescaping is never
// longer than its source and gives the same in place, and what the escape
// and line-end functions write reads back as the text they were given.
#include "fuzz/support/FuzzSeeds.h"
#include "core/util/CAD_Str.h"
#include "platform/PfTextCodec.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<char[]> Buffer(size_t size)
{
    auto b = std::make_unique<char[]>(size);
    std::memset(b.get(), 0x5A, size);
    return b;
}

bool Terminated(const char* b, size_t size)
{
    return std::memchr(b, '\0', size) != nullptr;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    // First byte: the room of the output buffers (1 to 64, or the text's size).
    std::vector<std::string> seeds;
    for (char room : {'\x00', '\x01', '\x05', '\x3f'})
        for (const char* text : {"Maple,\"Acer, red\",12.5,,\r\nOak,\"open", ",", "\"\"", "a,b\nc,d\r\ne",
                                 "tab\there\\n\\x41\\065\\\\ \\q\\", "\\x\\xZ\\255\\999\\0 cut", "A & B && C",
                                 "Gr\xc3\xbc\xc3\x9f" "e\n\xe2\x82\xac\n\n", "\x01\x1f\x7f\xff\xfe", "line\r\rend\r\n"})
            seeds.push_back(std::string(1, room) + text);
    seeds.push_back(std::string(1, '\0') + std::string(2000, ',') + "\n" + std::string(3000, 'x'));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const char* text = bytes.c_str();
    const size_t len = std::strlen(text);
    const size_t room = data[0] & 0x3F ? data[0] & 0x3F : len + 1;

    // Every field of the line, one after another.
    {
        size_t position = 0;
        for (size_t fields = 0; fields <= len + 1; ++fields) {
            auto field = Buffer(room);
            const size_t next = CAD_StrGetCsvField(text, position, "def", field.get(), room);
            if (!Terminated(field.get(), room))
                std::abort();
            if (next == 0)
                break;
            if (next <= position || next > len)
                std::abort();
            position = next;
        }
    }
    // Every line of the text.
    {
        const char* p = text;
        for (size_t lines = 0; p && lines <= len + 1; ++lines) {
            auto line = Buffer(room);
            const char* next = CAD_StrNextLine(p, line.get(), room);
            if (!Terminated(line.get(), room))
                std::abort();
            if (next && (next <= p || next > text + len))
                std::abort();
            p = next;
        }
        if (p)
            std::abort(); // more lines than characters
    }
    // Unescaping: into a buffer of exactly the promised size, and in place.
    {
        auto out = Buffer(len + 1);
        if (CAD_StrUnescape(text, out.get()) != len || std::strlen(out.get()) > len)
            std::abort();
        std::string inPlace = bytes.substr(0, len);
        CAD_StrUnescape(inPlace.data(), inPlace.data());
        if (std::strcmp(inPlace.c_str(), out.get()) != 0)
            std::abort();
    }
    // Escaping reads back, for text the escapes can stand for: valid UTF-8
    // without backslashes (which the escape writes as they are).
    {
        const size_t escapedRoom = 4 * len + 1;
        auto escaped = Buffer(escapedRoom);
        const size_t used = CAD_StrEscape(text, escaped.get(), escapedRoom);
        if (used == 0 || used > escapedRoom || std::strlen(escaped.get()) + 1 != used)
            std::abort();
        if (PfTextCodec::IsValidUtf8(text) && !std::strchr(text, '\\')) {
            auto back = Buffer(used);
            CAD_StrUnescape(escaped.get(), back.get());
            if (std::strcmp(back.get(), text) != 0)
                std::abort();
        }
        auto cut = Buffer(room);
        CAD_StrEscape(text, cut.get(), room);
        if (!Terminated(cut.get(), room))
            std::abort();
        if (PfTextCodec::IsValidUtf8(text) && !PfTextCodec::IsValidUtf8(cut.get()))
            std::abort(); // a cut never splits a character
    }
    // Ampersands: doubled, and every byte of the rest kept.
    {
        const size_t ampRoom = 2 * len + 1;
        auto doubled = Buffer(ampRoom);
        const size_t used = CAD_StrEscapeAmpersand(text, doubled.get(), ampRoom);
        size_t amps = 0;
        for (size_t i = 0; i < len; ++i)
            amps += text[i] == '&';
        if (used != len + amps || std::strlen(doubled.get()) != used)
            std::abort();
        auto cut = Buffer(room);
        CAD_StrEscapeAmpersand(text, cut.get(), room);
        if (!Terminated(cut.get(), room))
            std::abort();
    }
    // Line ends: LF to CR LF and back gives the text without its CRs.
    {
        std::string crlf = bytes.substr(0, len);
        const size_t wide = 2 * len + 1;
        crlf.resize(wide, '\0');
        if (!CAD_StrLfToCrLf(crlf.data(), wide))
            std::abort(); // room for every line end was given
        CAD_StrCrLfToLf(crlf.data());
        std::string plain = bytes.substr(0, len);
        CAD_StrCrLfToLf(plain.data());
        if (std::strcmp(crlf.c_str(), plain.c_str()) != 0)
            std::abort();
        std::string small = bytes.substr(0, len);
        small.resize(len + 1 + (room & 3), '\0');
        CAD_StrLfToCrLf(small.data(), small.size());
        CAD_StrExpandNewlines(small.data(), small.size());
        if (!Terminated(small.data(), small.size()))
            std::abort();
    }
    // The other copies of imported text into fixed buffers.
    {
        auto quoted = Buffer(room);
        CAD_StrDoubleQuotes(text, quoted.get(), room);
        auto flat = Buffer(room);
        CAD_StrFlattenLines(text, flat.get(), room);
        if (!Terminated(quoted.get(), room) || !Terminated(flat.get(), room) || std::strpbrk(flat.get(), "\t\r\n"))
            std::abort();
    }
    return 0;
}
