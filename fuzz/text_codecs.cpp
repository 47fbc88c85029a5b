// The text codecs under any bytes: Windows-1252 text read from a file comes
// back byte for byte; UTF-16LE, case mapping and every Windows code page
// always give valid UTF-8, and what a page decoded it encodes again without
// loss.
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfTextCodec.h"

#include <cstdlib>
#include <span>

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "plain ASCII",
        "Gr\xfc\xdf" "e \x80 \x9f \xff",               // Windows-1252 bytes
        "Stra\xc3\x9f" "e \xe2\x82\xac \xf0\x9f\x8c\xb3", // UTF-8 with a 4-byte character
        std::string("\xc3\x28\xed\xa0\x80\xf4\x90\x80\x80\x00", 10), // invalid sequences, a NUL
        std::string("a\0b\0\x3d\xd8\x33\xdf\x00\xdc", 10), // UTF-16LE with a pair and a lone surrogate
        "\xd0\x9f\xd1\x80\xd0\xb8 \xce\xa3\xcf\x89",      // Cyrillic and Greek
        "\xcf\xf0\xe8\xe2\xe5\xf2 \x93\xfa\x96\x7b \x93",     // Windows-1251, Shift-JIS, a lone lead byte
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Every byte value has a meaning in Windows-1252 (the five unassigned ones
    // map to C1 controls), so reading and writing gives back the bytes.
    const std::string utf8 = PfTextCodec::Windows1252ToUtf8(bytes);
    if (!PfTextCodec::IsValidUtf8(utf8))
        std::abort();
    bool lossy = false;
    if (PfTextCodec::Utf8ToWindows1252(utf8, &lossy) != bytes || lossy)
        std::abort();

    const std::string fromUtf16 = PfTextCodec::Utf16LEToUtf8(std::span<const uint8_t>(data, size));
    if (!PfTextCodec::IsValidUtf8(fromUtf16))
        std::abort();

    const std::string valid = PfTextCodec::MakeValidUtf8(bytes);
    if (!PfTextCodec::IsValidUtf8(valid))
        std::abort();
    if (PfTextCodec::Utf16LEToUtf8(PfTextCodec::Utf8ToUtf16LE(valid)) != valid)
        std::abort();
    if (!PfTextCodec::IsValidUtf8(PfTextCodec::MakeUpper(valid)) || !PfTextCodec::IsValidUtf8(PfTextCodec::MakeLower(valid)))
        std::abort();
    for (int page : {874, 932, 936, 949, 950, 1250, 1251, 1253, 1254, 1255, 1256, 1257, 1258}) {
        const std::string decoded = PfTextCodec::CodePageToUtf8(page, bytes);
        if (!PfTextCodec::IsValidUtf8(decoded))
            std::abort();
        // Bytes that start no character decode to U+FFFD, which no page holds.
        if (decoded.find("\xEF\xBF\xBD") != std::string::npos)
            continue;
        bool pageLossy = false;
        PfTextCodec::Utf8ToCodePage(page, decoded, &pageLossy);
        if (pageLossy)
            std::abort();
    }
    return 0;
}
