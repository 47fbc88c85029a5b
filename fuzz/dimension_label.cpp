// The dimension label under any template, number text and value: the
// template applied to any number, and the label lines of any value in any
// units, are at most 255 bytes of valid UTF-8, and the line count is 1 or 3.
// The input: a byte of type and flags, a byte of units, a byte of precision,
// eight bytes of value, then the template, a zero, and the number text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/entities/KtDbDimension.h"
#include "core/entities/KtDimBuild.h"
#include "core/util/KtDwgUnits.h"
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfTextCodec.h"

namespace {

void Check(const char* text)
{
    const std::size_t n = std::strlen(text);
    if (n > 255 || !PfTextCodec::IsValidUtf8(std::string_view(text, n)))
        std::abort();
}

std::string Input(std::uint8_t kind, std::int8_t units, std::int8_t precision, double value, const std::string& label,
                  const std::string& number)
{
    std::string s;
    s.push_back(static_cast<char>(kind));
    s.push_back(static_cast<char>(units));
    s.push_back(static_cast<char>(precision));
    s.append(reinterpret_cast<const char*>(&value), sizeof value);
    s += label;
    s.push_back('\0');
    s += number;
    return s;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::string wide;
    for (int i = 0; i < 200; ++i)
        wide += "\xC3\xA9";
    return {
        Input(0x01, -1, -1, 720.0, "<>", "60' 0\""),
        Input(0x15, 3, 2, 708.66, "about <> m", "18.00 m"),
        Input(0x34, -1, 2, 1.5707963267948966, "\\<<angle>>", "90.00"),
        Input(0x65, 8, 3, 72.0, "R <>", "6' 0\""),
        Input(0x76, 99, 127, 1e300, "\xC3\xB8 <", "12' 0\""),
        Input(0x02, -5, -128, -0.0, " ", ""),
        Input(0xF9, 6, 9, 150.25, wide, wide),
        Input(0x44, 0, 0, 0.5, "\xFF\xFE<>\xC3", "\x80"),
        Input(0x08, 2, 4, 1e-9, std::string(600, '<'), std::string(300, '>')),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr std::size_t kHead = 3 + sizeof(double);
    if (size < kHead)
        return 0;
    const std::uint8_t kind = data[0];
    KtGeDMF format;
    format.m_units = static_cast<std::int8_t>(data[1]);
    format.m_precision = static_cast<std::int8_t>(data[2]);
    if (format.m_units == 127)
        format.m_units = std::numeric_limits<std::int32_t>::max();
    if (format.m_precision == -128)
        format.m_precision = std::numeric_limits<std::int32_t>::min();
    double value = 0.0;
    std::memcpy(&value, data + 3, sizeof value);
    const std::string rest(reinterpret_cast<const char*>(data + kHead), size - kHead);
    const std::size_t zero = rest.find('\0');
    format.m_label = rest.substr(0, zero);
    const std::string number = zero == std::string::npos ? std::string() : rest.substr(zero + 1);
    // Flags: units, tolerance, stacked; the tolerances from the value.
    format.m_flags = (kind & 0x10 ? KtDbDimension::kShowUnits : 0u) | (kind & 0x20 ? KtDbDimension::kTolerance : 0u) |
                     (kind & 0x40 ? KtDbDimension::kToleranceStacked : 0u);
    format.m_tolerancePlus = value / 7.0;
    format.m_toleranceMinus = kind & 0x80 ? -value / 3.0 : value / 3.0;
    const unsigned dmt = kind & 0x0F;

    for (std::size_t size2 : {std::size_t(1), std::size_t(7), std::size_t(kDimTextChars)}) {
        std::vector<char> out(size2, 'x');
        CAD_DimApplyTemplate(format, number.c_str(), out.data(), out.size());
        if (std::strlen(out.data()) >= size2)
            std::abort();
        Check(out.data());
    }

    KtDwgUnitValues units;
    units.linearType = (kind >> 4) % 9;
    units.linearFracPrec = kind % 9;
    units.anglesCompass = (kind & 0x80) != 0;
    KtDimTextLines lines;
    int count = 0;
    CAD_DimFormatText(units, format, value, dmt, lines, count);
    if (count != 1 && count != 3)
        std::abort();
    for (const char* line : lines)
        Check(line);
    return 0;
}
