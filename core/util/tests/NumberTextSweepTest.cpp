// Number texts over a sweep of every unit, style, precision and separator:
// what the formatters write, what the parser reads back from it and from
// hand-typed variants, and the tokens the tokenizer cuts command lines into.
// Each row's outputs are folded into one digest; the expected digests were
// taken from the formatting and parsing code as it stood before they were
// made faster, so any change of a single byte or bit in a row shows here.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Par.h"
#include "core/util/KtGrammar.h"
#include "core/util/tests/KtUnitsFixture.h"

namespace {

// FNV-1a over everything a row produced.
struct Digest {
    uint64_t h = 1469598103934665603ULL;
    // Folds n bytes in order, exclusive-or before multiply, so the same bytes in another order
    // give another digest.
    void add(const void* data, size_t n)
    {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ULL;
        }
    }
    // The closing 0x1f byte keeps neighbouring texts apart: "ab" then "c" would otherwise digest
    // like "a" then "bc".
    void add(const std::string& s)
    {
        add(s.data(), s.size());
        add("\x1f", 1);
    }
    // The bit pattern is folded, not a printed form, so 0.0 and -0.0 differ and a change in the
    // last bit of a parsed value shows.
    void add(double v)
    {
        const uint64_t b = std::bit_cast<uint64_t>(v);
        add(&b, sizeof b);
    }
    // Callers cast bools, ints and enums to int64_t themselves: a plain int would be ambiguous
    // between this overload and the double one.
    void add(int64_t v) { add(&v, sizeof v); }
};

// The input numbers of the sweeps. Their order is part of the digests, so adding, removing or
// moving one changes the rows built from them.
std::vector<double> sweepValues()
{
    // Picked by hand: both zeros, values at or near a rounding tie, very large and very small
    // magnitudes, NaN and the infinities.
    std::vector<double> v = {0.0, -0.0, 0.5, -0.5, 0.125, 2.5, 12.0, 11.9999, 11.99999999, 0.0049999, 0.005,
        1e-7, -1e-7, 1e-13, 123456789.123, 1e10, 1e11, 1e15, -1e15, 1e300, 5e-324, NAN, INFINITY, -INFINITY,
        0.1, 0.2, 0.3, 1.0 / 3.0, 2.0 / 3.0, 1.005, 2.675, 1.0000000000005, 99.995, 0.0625, 1.03125};
    // Spread over -500 to just under 1501, with a fraction that changes from value to value: i = 1
    // gives 7.31 - 500 + 1/97, about -492.68.
    for (int i = 0; i < 400; ++i)
        v.push_back(std::fmod(i * 7.31, 2000.0) - 500.0 + (i % 97) / 97.0);
    // One value for each power of two from 2^-30 to 2^29, with a mantissa that grows from 1
    // towards 2.
    for (int i = 0; i < 60; ++i)
        v.push_back(std::ldexp(1.0 + i / 61.0, i - 30));
    return v;
}

class NumberTextSweep : public KtUnitsTest {
protected:
    // Formats one value and puts "1" or "0" for success in front of the text, so the digest also
    // covers the answer. The buffer is read after a failure too, so the formatter has to leave a
    // terminated text there; size must not exceed 256.
    std::string fmt(uint32_t type, uint32_t flags, double value, size_t size = 128)
    {
        char buffer[256];
        const bool ok = CAD_FmtNumber(type, flags, value, buffer, size, &m_dwg);
        return std::string(ok ? "1" : "0") + buffer;
    }
    // Parses text and folds both the answer and the value. The value starts at -12345, so the
    // digest also tells whether a failed parse wrote to it.
    void parse(Digest& d, uint32_t type, const std::string& text)
    {
        double v = -12345.0;
        const bool ok = CAD_ParNumber(type, 0, 0, text.c_str(), &v);
        d.add(int64_t(ok));
        d.add(v);
    }
    // Every separator and leading-zero setting the user may choose.
    template <class Row>
    void forEachStyle(Row row)
    {
        // The last separator is the middle dot, which takes two bytes in UTF-8, unlike the point
        // and the comma.
        const int32_t separators[] = {'.', ',', 0x00B7};
        for (int32_t sep : separators)
            for (bool lead : {true, false}) {
                m_numbers.values[kDecimalChar] = sep;
                PfLocale::User().SetLeadingZero(lead);
                // Runs six times, three separators by two leading-zero settings, in a fixed order
                // that the digests depend on.
                row();
            }
        // Back to the fixture's own settings, for what the test does after the sweep.
        m_numbers.values[kDecimalChar] = '.';
        PfLocale::User().SetLeadingZero(true);
    }
};

// One row of the table: the name given to check and the digest it must reach.
struct Expected {
    const char* row;
    uint64_t digest;
};

// Digests of the code before the change, row by row.
const Expected kExpected[] = {
#include "core/util/tests/data/NumberTextSweep.inc"
};

// Finds a digest by row name. An unknown name gives 0, so a row missing from the table fails in
// check instead of passing unnoticed.
uint64_t expectedDigest(const std::string& row)
{
    for (const Expected& e : kExpected)
        if (row == e.row)
            return e.digest;
    return 0;
}

void check(const std::string& row, const Digest& d)
{
    // Printed whether the row matches or not, in the form of a table entry. The cast is needed
    // because uint64_t need not be the type that %llx expects.
    std::printf("    {\"%s\", 0x%016llxULL},\n", row.c_str(), static_cast<unsigned long long>(d.h));
    EXPECT_EQ(d.h, expectedDigest(row)) << row;
}

// Writes each value as a length and reads the result back, with one digest per unit so that a
// failure names the unit.
TEST_F(NumberTextSweep, LengthsInEveryUnitAndStyle)
{
    const std::vector<double> values = sweepValues();
    const uint32_t styles[] = {0, kFmtFixed, kFmtBare, kFmtNoLabel, kFmtTrimZeros, kFmtFixed | kFmtTrimZeros,
        kFmtFixed | kFmtNoLabel};
    for (int32_t unit = 0; unit <= 10; ++unit) {
        // Unit numbers without a row in the table are skipped and get no digest.
        if (!KtUnitTableRow(KtUnitTable::Linear, unit))
            continue;
        Digest d;
        m_dwg.linearType = unit;
        forEachStyle([&] {
            for (uint32_t style : styles)
                for (int prec : {0, 2, 5})
                    for (bool noLabels : {false, true}) {
                        m_dwg.linearDecPrec = prec;
                        // One more than the decimal precision, so the two settings differ in each
                        // pass and a formatter that reads the wrong one changes the text.
                        m_dwg.linearFracPrec = prec + 1;
                        m_dwg.noLabels = noLabels;
                        for (double v : values) {
                            const std::string text = fmt(kTypeLength, style, v);
                            d.add(text);
                            // substr(1) takes off the success mark that fmt put in front. The text
                            // is parsed even when formatting failed.
                            parse(d, kTypeLength, text.substr(1));
                        }
                    }
        });
        m_dwg.noLabels = false;
        check("Length" + std::to_string(unit), d);
    }
}

// Three groups of rows: angles by unit, areas with volumes by unit, and one row for plain numbers
// and percentages. Only the angles are read back.
TEST_F(NumberTextSweep, AnglesAreasVolumesAndScalars)
{
    const std::vector<double> values = sweepValues();
    const uint32_t styles[] = {0, kFmtFixed, kFmtBare, kFmtNoLabel, kFmtShort};
    for (int32_t unit = 0; unit <= 8; ++unit) {
        if (!KtUnitTableRow(KtUnitTable::Angular, unit))
            continue;
        Digest d;
        m_dwg.angularType = unit;
        forEachStyle([&] {
            for (uint32_t style : styles)
                for (int prec : {0, 3})
                    for (bool compass : {false, true}) {
                        m_dwg.angularDecPrec = prec;
                        m_dwg.anglesCompass = compass;
                        for (double v : values)
                            for (uint32_t type : {kTypeAngle, kTypeRelativeAngle}) {
                                const std::string text = fmt(type, style, v);
                                d.add(text);
                                // Relative angles are read back as plain angles too; the parser is
                                // not asked for kTypeRelativeAngle here.
                                parse(d, kTypeAngle, text.substr(1));
                            }
                    }
        });
        m_dwg.anglesCompass = false;
        check("Angle" + std::to_string(unit), d);
    }
    for (int32_t unit = 0; unit <= 8; ++unit) {
        const bool area = KtUnitTableRow(KtUnitTable::Area, unit) != nullptr;
        const bool volume = KtUnitTableRow(KtUnitTable::Volume, unit) != nullptr;
        // One table knowing the unit is enough. Both formatters then run, so the row also holds
        // what the other one does with a unit it does not know.
        if (!area && !volume)
            continue;
        Digest d;
        m_dwg.areaType = unit;
        m_dwg.volumeType = unit;
        forEachStyle([&] {
            for (uint32_t style : styles)
                for (int prec : {0, 4}) {
                    m_dwg.areaDecPrec = prec;
                    m_dwg.volumeDecPrec = prec;
                    for (double v : values) {
                        d.add(fmt(kTypeArea, style, v));
                        d.add(fmt(kTypeVolume, style, v));
                    }
                }
        });
        check("AreaVolume" + std::to_string(unit), d);
    }
    Digest d;
    forEachStyle([&] {
        for (uint32_t style : styles)
            for (double v : values) {
                d.add(fmt(kTypeNumber, style, v));
                d.add(fmt(kTypePercent, style, v));
                d.add(fmt(kTypeNumber, style, v, 9)); // too small for some
            }
    });
    check("ScalarPercent", d);
}

// The plain number writers, without a drawing's units. Answer and text are both folded, except for
// CAD_FmtExponent, of which only the text counts.
TEST_F(NumberTextSweep, NumberForms)
{
    const std::vector<double> values = sweepValues();
    Digest d;
    forEachStyle([&] {
        char buffer[128];
        for (double v : values) {
            // The 12 byte buffer makes the longer texts run out of room, so the digest covers that
            // case beside the roomy one.
            for (uint32_t flags : {0u, kFmtShort, kFmtKeepPoint})
                for (size_t size : {size_t(128), size_t(12)}) {
                    d.add(int64_t(CAD_FmtGeneral(v, flags, buffer, size)));
                    d.add(std::string(buffer));
                }
            for (int decimals : {0, 1, 3, 9, 20, 25})
                for (int width : {0, 12}) {
                    d.add(int64_t(CAD_FmtFixed(v, width, decimals, buffer, sizeof buffer)));
                    d.add(std::string(buffer));
                }
            CAD_FmtExponent(v, buffer, sizeof buffer);
            d.add(std::string(buffer));
        }
    });
    check("Forms", d);
}

// Hand-typed lengths and angles: unit words, marks, signs, separators,
// exponents and mistakes.
TEST_F(NumberTextSweep, TypedLengthsAndAngles)
{
    // Among the exponents, 2e999 is above and 2e-999 below the range of a double, the one with
    // many zeros is a plain 5, and 99999999999 does not fit 32 bits. The byte 0xFF occurs in no
    // UTF-8 text.
    const char* lengths[] = {"12", "12.5", "-3.25", "+4", ".5", "5.", "1e3", "1E-2", "1e", "1e+", "2e999",
        "2e-999", "1e0000000000000000005", "0e99999999999", "3'", "3' 4\"", "3'4", "3ft 4in", "3 feet 4 inches",
        "2 m", "2m", "2 me", "2 meter", "2 mm", "2 mill", "2 cm", "2 ce", "1 mile", "1 y", "1 fa", "1-1/2\"",
        "3' 1-1/2\"", "1/2", "- 5", "+-5", "--5", "abc", "", "  7  ", "1,5", "1;5", "12 M", "12 MM", "12 Ft",
        "\xC3\xA9", "5 \xC3\xA9", "5\xFF", "\xFF", "12 inch extra", "4 / 0", "1 + 2", "3*4", "(2+3)*4 mm"};
    const char* angles[] = {"30", "30d", "30 degrees", "30\xC2\xB0", "30d15'", "30d 15' 20\"", "1.5r", "1 radian",
        "100g", "N 30d E", "N30E", "S 45 W", "ne", "wsw", "-15", "+15", "30 minutes", "20 seconds", "1e2", "x"};
    // A single digest covers the lengths and angles in all units and styles, so a failure here
    // does not tell which text changed.
    Digest d;
    forEachStyle([&] {
        for (int32_t unit = 0; unit <= 10; ++unit) {
            if (!KtUnitTableRow(KtUnitTable::Linear, unit))
                continue;
            m_dwg.linearType = unit;
            for (const char* t : lengths)
                parse(d, kTypeLength, t);
        }
        for (int32_t unit = 0; unit <= 8; ++unit) {
            if (!KtUnitTableRow(KtUnitTable::Angular, unit))
                continue;
            m_dwg.angularType = unit;
            for (const char* t : angles)
                parse(d, kTypeAngle, t);
        }
    });
    check("Typed", d);
}

// The tokenizer on its own: every token's kind, text, value and whole-number
// mark, under every option.
TEST_F(NumberTextSweep, TokensOfCommandLines)
{
    // Some literals are split, as in "\xB7" "5", because a hex escape takes in the hex digits that
    // follow it.
    const char* lines[] = {"move 12.5,3 to \"the \\\"end\\\"\" 'x'", "  -5 +6 .5 5. 1e5 1e 1e+ 2e-3x",
        "w\xC3\xB6rd caf\xC3\xA9 \xE2\x82\xAC 3\xC2\xB7" "5 \xF0\x9F\x8C\xBF", "bad \xFF\xFE bytes \xC3", "a,b\tc;d e_f g1",
        "\"unclosed", "\"a\"\"b\" 'c''d'", "x\\ny \\t\\b\\f", "12.34.56", "999999999999999999999999e999999",
        "0.000000000000000000001e-400", "1,5;2,5 3\xC2\xB7" "5", "", "   ", "#$%^&*()"};
    std::string longWord(300, 'q');
    std::string longNumber(300, '7');
    std::string longString = "\"" + std::string(300, 's') + "\"";
    std::vector<std::string> all(std::begin(lines), std::end(lines));
    all.push_back(longWord);
    all.push_back(longNumber);
    all.push_back(longString);
    // Two hundred lead bytes, none followed by a continuation byte: a long run of broken UTF-8.
    all.push_back(std::string(200, '\xC3') + "x");
    const uint32_t options[] = {0, kGramNoStrings, kGramNoSkipSpace, kGramSignTokens, kGramNoExponent,
        kGramLetterWords, kGramNoStrings | kGramCharTokens, kGramFieldWords,
        kGramNoStrings | kGramSignTokens | kGramCharTokens};
    Digest d;
    forEachStyle([&] {
        for (const std::string& line : all)
            for (uint32_t flags : options) {
                KtGrammar g(line.c_str(), flags);
                for (int i = 0; i < 400 && !g.IsEOL(); ++i) {
                    d.add(int64_t(g.Kind()));
                    d.add(g.Token());
                    d.add(g.Value());
                    d.add(int64_t(g.IsInteger()));
                    // At the fifth token (i = 4) the loop takes a text through GetToken instead of
                    // stepping on, folds it and stops.
                    if (i % 5 == 4) {
                        char rest[512];
                        d.add(int64_t(g.GetToken(true, rest, sizeof rest)));
                        d.add(std::string(rest));
                        break;
                    }
                    g.GetNextToken();
                }
                // A second tokenizer starts again at the first token. The three questions are put
                // to the same object in turn, so whatever one of them consumes shows in the next
                // answer.
                KtGrammar k(line.c_str(), flags);
                d.add(int64_t(k.IsKeyword("mo*ve|go")));
                d.add(int64_t(k.IsCharacter(U'-')));
                // Set beforehand, so the digest is defined even where IsNumber leaves them alone.
                double v = 0;
                int sign = 0;
                d.add(int64_t(k.IsNumber(1, &v, &sign)));
                d.add(v);
                d.add(int64_t(sign));
            }
    });
    check("Tokens", d);
}

} // namespace
