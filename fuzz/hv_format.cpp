// Typed values written in the base library's fixed styles read back as the
// same value through HvData and HvParse (booleans in every style, integers,
// numbers to the precision printed, lists of integers and numbers), and any
// text reads as finite numbers and lists that keep within their room.
#include "fuzz/support/FuzzSeeds.h"
#include "base/hv/HvArray.h"
#include "base/hv/HvData.h"
#include "base/hv/HvFormat.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Reads successive values out of the input bytes, zero once they end.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    template <class T> T Take()
    {
        T v{};
        const size_t n = std::min(sizeof v, m_size - m_pos);
        std::memcpy(&v, m_data + m_pos, n);
        m_pos += n;
        return v;
    }
    bool AtEnd() const { return m_pos >= m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// A double of the input, kept to the range where a fixed or exponent text
// of the styles holds its digits.
double Finite(Bytes& in)
{
    const double v = in.Take<double>();
    if (!std::isfinite(v) || std::fabs(v) > 1e300 || (v != 0 && std::fabs(v) < 1e-300))
        return 0.0;
    return v;
}

bool Near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

void ReadBack(Bytes& in)
{
    const bool b = in.Take<uint8_t>() & 1;
    for (int style = HvFormat::kOneZero; style <= HvFormat::kTrueFalse; ++style)
        if (HvData::ParseBoolean(HvFormat(b, HvFormat::eBoolean(style)), 0) != b)
            std::abort();

    const int i = in.Take<int32_t>();
    if (HvData::ParseInteger(HvFormat(i, HvFormat::kDecimal), 0) != i ||
        HvData::ParseInteger(HvFormat(i, HvFormat::kPercent), 0) != i)
        std::abort();
    const unsigned u = in.Take<uint32_t>();
    const long long expected = std::min<long long>(u, INT_MAX);
    if (HvData::ParseInteger(HvFormat(u, HvFormat::kUnsigned), 0) != expected)
        std::abort();

    const double d = Finite(in);
    const int precision = in.Take<uint8_t>() % 16;
    const HvFormat fixed(d, HvFormat::kFixed, precision);
    // Half a unit of the last digit printed, and the double's own spacing.
    const double unit = 0.5 * std::pow(10.0, -precision) + std::fabs(d) * 4e-16;
    if (!Near(HvData::LeadingDouble(fixed), d, unit) || !Near(HvData::ParseDouble(fixed, 0), d, unit * 1.01 + std::fabs(d) * 1e-14))
        std::abort();
    const HvFormat exponent(d, HvFormat::kExponent, 0);
    if (!Near(HvData::LeadingDouble(exponent), d, std::fabs(d) * 5.1e-7))
        std::abort();
    if (!Near(HvData::LeadingDouble(HvFormat(d, HvFormat::kFixed2, 0)), d, 0.005 + std::fabs(d) * 4e-16))
        std::abort();

    // Lists as a colleague's file holds them: values and one separator each.
    HvIntArray ints;
    HvDoubleArray doubles;
    std::string intText, doubleText;
    const char separators[] = ",; \t/";
    for (int n = in.Take<uint8_t>() % 12; n > 0; --n) {
        const char sep = separators[in.Take<uint8_t>() % 5];
        const int v = in.Take<int32_t>();
        ints.Add(v);
        intText += HvFormat(v, HvFormat::kDecimal).Text() + sep;
        const double x = Finite(in);
        doubles.Add(x);
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.17g", x);
        doubleText += std::string(printed) + sep;
    }
    HvIntArray intsBack;
    if (HvParse::List(intText.c_str(), intsBack, 0) != ints.GetSize() || intsBack.GetSize() != ints.GetSize())
        std::abort();
    for (int k = 0; k < ints.GetSize(); ++k)
        if (intsBack[k] != ints[k])
            std::abort();
    HvDoubleArray doublesBack;
    if (HvParse::List(doubleText.c_str(), doublesBack, 0) != doubles.GetSize() || doublesBack.GetSize() != doubles.GetSize())
        std::abort();
    for (int k = 0; k < doubles.GetSize(); ++k)
        if (!Near(doublesBack[k], doubles[k], std::fabs(doubles[k]) * 1e-13))
            std::abort();
}

void AnyText(const char* text)
{
    if (!std::isfinite(HvData::ParseDouble(text, 0)) || !std::isfinite(HvData::LeadingDouble(text)))
        std::abort();
    HvData::ParseInteger(text, 0);
    HvData::ParseBoolean(text, 0);
    for (int digits : {0, 1, 4, 10, 40}) {
        int values[9];
        values[8] = 0x5A5A5A5A;
        const int count = HvParse::List(text, 8, values, digits);
        if (count < 0 || count > 8 || values[8] != 0x5A5A5A5A)
            std::abort();
    }
    HvIntArray ints;
    HvDoubleArray doubles;
    if (HvParse::List(text, ints, 0) != ints.GetSize() || HvParse::List(text, doubles, 0) != doubles.GetSize())
        std::abort();
    for (double d : doubles)
        if (!std::isfinite(d))
            std::abort();
    HvFormat quoted(text, HvFormat::kDoubleQuoted);
    HvFormat single(text, HvFormat::kSingleQuoted);
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    // First byte even: the rest is text; odd: the rest gives the values.
    std::vector<std::string> seeds;
    for (const char* text : {"12, 13,14", "-2147483649 4294967296", "1e308 1e309 -1e-400", "  +.5e+3x", "Yes", " tRUE ",
                             "1,,2;;3", "0x1F 077", "9999999999999999999999"})
        seeds.push_back(std::string(1, '\0') + text);
    std::string values(1, '\x01');
    for (int k = 0; k < 120; ++k)
        values += static_cast<char>(k * 37 + 11);
    seeds.push_back(values);
    std::string simple(1, '\x01');
    simple += std::string("\x01\x2a\x00\x00\x00\xff\xff\xff\xff", 9);
    const double d = -1234.5678;
    simple.append(reinterpret_cast<const char*>(&d), sizeof d);
    simple += "\x03\x05";
    seeds.push_back(simple);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1) {
        Bytes in(data + 1, size - 1);
        ReadBack(in);
    } else {
        const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
        AnyText(text.c_str());
    }
    return 0;
}
