// The symbol-change notice another program of the user sends the main
// frame: accepted notices are bounded, have a kind of 0 to 254 and a name of
// UTF-8 text without control characters, and read back the same when they
// are written again the way a sender writes them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/views/KtFrameRules.h"
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfTextCodec.h"

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        std::string("\x03 12\nOak"),
        std::string("\x01" "123\nBirch"),
        std::string("\x05 -7\nx"),
        std::string("\x02  4\nGr\xc3\xbcn"),
        std::string("\0 12\nOak", 8),
        std::string("\x03 12 Oak"),
        std::string("\x03" "abc\nOak"),
        std::string("\x03" "99999999999\nOak"),
        std::string("\x03 12\nO\xc3"),
        std::string("\x03 12\n") + std::string(1100, 'a'),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<KtSymbolNotice> notice = KtParseSymbolNotice(text);
    if (!notice)
        return 0;
    if (size > kMaxSymbolNotice || notice->kind < 0 || notice->kind > 254
        || !PfTextCodec::IsValidUtf8(notice->name))
        std::abort();
    for (unsigned char c : notice->name)
        if (c < 0x20 || c == 0x7F)
            std::abort();
    // As the sender writes it: the kind + 1, "%3d", a line break, the name.
    char head[16];
    std::snprintf(head, sizeof head, "%c%3d\n", notice->kind + 1, notice->number);
    const std::string again = std::string(head) + notice->name;
    if (again.size() <= kMaxSymbolNotice) {
        const std::optional<KtSymbolNotice> reread = KtParseSymbolNotice(again);
        if (!reread || !(*reread == *notice))
            std::abort();
    }
    return 0;
}
