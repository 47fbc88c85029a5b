// The drawing core's tokenizer under any line of text and any flags: a walk
// through the tokens ends within one token per character (or at the empty
// word that marks an unreadable character), every token is
// valid UTF-8 of at most the token limit, numbers are finite, and the texts
// it copies out are terminated inside their buffers.
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzSeeds.h"
#include "core/util/KtGrammar.h"
#include "platform/PfTextCodec.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

void CheckToken(const KtGrammar& g)
{
    const std::string& token = g.Token();
    if (!PfTextCodec::IsValidUtf8(token) || PfTextCodec::CodePointCount(token) > KtGrammar::kMaxToken)
        std::abort();
    if (g.Kind() == kGramNumber && !std::isfinite(g.Value()))
        std::abort();
    if (g.Kind() != kGramEol && g.Kind() != kGramNumber && g.Kind() != kGramString && g.Kind() != kGramWord)
        std::abort();
}

// A buffer with a guard after the room the callee is given.
template <size_t N> struct Guarded {
    char text[N + 1];
    Guarded() { std::memset(text, 0x5A, sizeof text); }
    bool Intact() const { return text[N] == 0x5A && std::memchr(text, '\0', N) != nullptr; }
};

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    // First byte: the flags (low 7 bits), the rest: the line.
    std::vector<std::string> seeds;
    for (char flags : {'\x00', '\x01', '\x02', '\x04', '\x08', '\x10', '\x21', '\x40', '\x7f'})
        for (const char* text : {"move 12.5,3 \"a label\" to 'x'", "fe ft feet 1e5 -3 +.5", "\xce\xb1\xce\xb2 \xe2\x82\xac 7",
                                 "a,b\tc,d", "\"open quote", "1e999 1e-999 0x1F", "x\xff\xfey"})
            seeds.push_back(std::string(1, flags) + text);
    seeds.push_back(std::string(1, '\0') + std::string(600, 'w') + " " + std::string(400, '9'));
    seeds.push_back(std::string(1, '\0') + "\"" + std::string(600, 's') + "\"");
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInstallKtApp();
    if (size == 0)
        return 0;
    const uint32_t flags = data[0] & 0x7F;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t characters = PfTextCodec::CodePointCount(text.c_str());

    KtGrammar walk(text.c_str(), flags);
    size_t steps = 0;
    for (CheckToken(walk); !walk.IsEOL(); CheckToken(walk)) {
        // With quotes as characters and no character tokens, a character
        // that cannot be part of a word is an empty word that stays unread:
        // the callers stop there. Every other token consumes text.
        if (walk.Kind() == kGramWord && walk.Token().empty())
            break;
        if (++steps > characters + 1)
            std::abort(); // a token that consumes nothing
        walk.GetNextToken();
    }

    // The tests the hand-written parsers walk with.
    KtGrammar tests(text.c_str(), flags);
    for (size_t i = 0; i <= characters + 1 && !tests.IsEOL(); ++i) {
        double value = 0;
        int sign = 0;
        if (tests.IsNumber(static_cast<int>(i % 3), &value, &sign)) {
            if (!std::isfinite(value) || (i % 3 == 1 && sign != 1 && sign != -1))
                std::abort();
            continue;
        }
        if (tests.IsKeyword("fe*et|ft", 0) || tests.IsKeyword("m", kGramKeyNumber | kGramKeyString) ||
            tests.IsExact("to") || tests.IsCharacter(U'\u20ac') || tests.IsKeyword("a*ll", kGramKeyExact))
            continue;
        Guarded<8> small;
        if (!tests.GetToken(false, small.text, 8))
            break;
        if (!small.Intact() || !PfTextCodec::IsValidUtf8(small.text))
            std::abort();
    }

    KtGrammar rest(text.c_str(), flags);
    rest.GetNextToken();
    Guarded<16> buffer;
    if (rest.GetToken(true, buffer.text, 16) && (!buffer.Intact() || !rest.IsEOL()))
        std::abort();
    KtGrammar empty(nullptr, flags);
    if (!empty.IsEOL() || empty.IsExact("") || empty.GetToken(false, buffer.text, 16))
        std::abort();
    return 0;
}
