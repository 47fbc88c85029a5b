// The drawing core's tokenizer and number parser under any bytes: the line
// is cut into tokens that are valid UTF-8 and finite numbers, in at most one
// token per byte (up to an empty word, a character no token holds, which
// stays unread), and a length, angle or area parsed from it is finite. A
// plain decimal length (sign, digits, point, an exponent of up to six
// digits) reads bit for bit as the standard conversion reads its digits.
#include "fuzz/support/FuzzSeeds.h"

#include <stdlib.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/lexifile/Lexifile.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Par.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtDwgUnits.h"
#include "core/util/KtGrammar.h"
#include "core/util/KtNumberSettings.h"
#include "platform/PfSettings.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"

namespace {

// The least application the tokenizer needs: texts from the string library,
// settings in a private folder, and no message reaching a screen.
class FuzzApp : public KtAppContext {
public:
    explicit FuzzApp(const std::string& folder) : m_settings(folder, folder + "-machine") {}
    int LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module) override
    {
        return Kt_LoadString(module, id, buffer, size);
    }
    std::string Title() override { return "Kt2 fuzz"; }
    std::string ProgramKey() override { return "Software\\Halvern\\Kt2Fuzz\\1.0"; }
    PfSettings& Settings() override { return m_settings; }

private:
    PfSettings m_settings;
};

class SilentUi : public PfUi {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest&) override { return PfMessageAnswer::Ok; }
    bool DoNotShowAgain(const std::string&, const std::string&) override { return false; }
};

void installOnce()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    static std::string folder = (std::filesystem::temp_directory_path() / "kt2fuzz-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        std::abort();
    static FuzzApp app(folder + "/Halvern");
    static SilentUi ui;
    static KtDwgUnitValues dwg;
    KtSetAppContext(&app);
    PfSetUi(&ui);
    KtSetCurrentDrawingUnits(&dwg);
    std::atexit([] { std::filesystem::remove_all(folder); });
}

// Whether text is a sign, digits with at most one '.', and an exponent of
// one to six digits, with at least one digit before the exponent.
bool plainDecimal(const std::string& text)
{
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    size_t digits = 0;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    for (; i < text.size() && isDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && isDigit(text[i]); ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const size_t begin = i;
        for (; i < text.size() && isDigit(text[i]); ++i) {
        }
        if (i == begin || i - begin > 6)
            return false;
    }
    return i == text.size();
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "12.5",
        "-3' 4-1/2\"",
        "-12' 3.5\"",        // the quick feet-and-inches reader
        "4'2",
        "4' ",
        "2.5 mm",
        "1e999 1e-999 1e 1e+ 5.",
        "N 30d 15' E",
        "move \"quoted \\\"text\\\"\" 'x' a,b\tc",
        "caf\xc3\xa9 \xe2\x82\xac 3\xc2\xb7" "5",
        std::string("bad \xff\xfe \xc3 bytes\x00tail", 20),
        std::string(300, '7') + " " + std::string(300, 'q'),
        "=(2+3)*4 mm",
        "9007199254740993",   // halfway between two doubles
        "61805797173.012043", // rounded twice, one digit off
        "-0.30000000000000004",
        "123456789012345678.9e-10",
        "00000000000000000000001.5e+3",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    installOnce();
    // The tokenizer reads a C string: the bytes up to the first NUL.
    const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    const uint32_t options[] = {0, kGramNoStrings, kGramNoSkipSpace, kGramSignTokens, kGramNoExponent,
        kGramLetterWords, kGramNoStrings | kGramCharTokens, kGramFieldWords,
        kGramNoStrings | kGramSignTokens | kGramCharTokens};
    for (uint32_t flags : options) {
        KtGrammar g(text.c_str(), flags);
        size_t tokens = 0;
        while (!g.IsEOL()) {
            if (++tokens > text.size() + 1)
                std::abort(); // a token that reads no byte
            // A character no token can hold is an empty word that stays
            // unread: the callers stop there, and so does this walk.
            if (g.Kind() == kGramWord && g.Token().empty())
                break;
            if (!PfTextCodec::IsValidUtf8(g.Token()) || PfTextCodec::CodePointCount(g.Token()) > KtGrammar::kMaxToken)
                std::abort();
            if (g.Kind() == kGramNumber && !std::isfinite(g.Value()))
                std::abort();
            if (tokens == 3) {
                char rest[64];
                if (!g.GetToken(true, rest, sizeof rest) || !PfTextCodec::IsValidUtf8(rest) || !g.IsEOL())
                    std::abort();
                break;
            }
            g.GetNextToken();
        }
    }
    // Where the user's separator is not '.', a '.' is no separator.
    if (!text.empty() && plainDecimal(text) &&
        (KtNumberSetting(kDecimalChar) == '.' || text.find('.') == std::string::npos)) {
        const size_t sign = text[0] == '-' || text[0] == '+' ? 1 : 0;
        double expected = 0.0;
        const auto [ptr, ec] = std::from_chars(text.data() + sign, text.data() + text.size(), expected);
        if (ec == std::errc() && ptr == text.data() + text.size()) {
            if (text[0] == '-')
                expected = -expected;
            double v = 0.0;
            // The drawing is in inches: the number is the length.
            if (!CAD_ParNumber(kTypeLength, 0, 0, text.c_str(), &v) ||
                std::bit_cast<uint64_t>(v) != std::bit_cast<uint64_t>(expected))
                std::abort();
        }
    }
    for (uint32_t type : {kTypeLength, kTypeAngle, kTypeArea, kTypeNumber}) {
        double v = 0.0;
        if (CAD_ParNumber(type, 0, 0, text.c_str(), &v) && !std::isfinite(v))
            std::abort();
    }
    return 0;
}
