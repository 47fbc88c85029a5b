#include "util/shared/CUtilVariant.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/hv/HvData.h"
#include "util/shared/CFormat.h"
#include "platform/PfSettings.h"

namespace {

using Type = HvVariant::Type;

std::string Pad(std::string text, size_t width)
{
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

// A real truncated toward zero into the 64-bit range (not a number gives 0).
int64_t Truncated(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775807.0)
        return INT64_MAX;
    if (value <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(std::trunc(value));
}

int ClampToInt(int64_t value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

int Low32(int64_t value)
{
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

short Low16(int64_t value)
{
    return static_cast<short>(static_cast<uint16_t>(static_cast<uint64_t>(value)));
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    if (from.empty() || from == to)
        return text;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The decimal symbol of the suite's shared settings, where CRegistry keeps it.
std::string StoredDecimalSymbol()
{
    const std::optional<std::string> v = PfSettings::Instance().GetString(
        PfSettingsRoot::CurrentUser, "Software\\Halvern\\Common\\Settings", "DecimalSymbol");
    return v && !v->empty() ? *v : std::string(".");
}

CUtilVariant::DecimalSymbolSource& Source()
{
    static CUtilVariant::DecimalSymbolSource source = &StoredDecimalSymbol;
    return source;
}

} // namespace

void CUtilVariant::UseDecimalSymbol(DecimalSymbolSource source)
{
    Source() = source ? source : &StoredDecimalSymbol;
}

CUtilVariant& CUtilVariant::operator=(const HvVariant& value)
{
    m_value = value;
    return *this;
}

std::string CUtilVariant::TwoDecimals(double value, size_t width)
{
    return Pad(CFormat::Written(value, 2), width);
}

std::string CUtilVariant::TwoDecimals(float value, size_t width)
{
    return Pad(CFormat::Written(value, 2), width);
}

int CUtilVariant::LeadingInteger(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<int64_t>(INT_MAX) + 1) {
            value = static_cast<int64_t>(INT_MAX) + 1; // past the range either way
            break;
        }
    }
    return ClampToInt(negative ? -value : value);
}

std::string CUtilVariant::ToString() const
{
    const HvVariant& v = m_value;
    switch (v.type) {
    case Type::I4: return std::to_string(v.i4);
    case Type::I1: return std::to_string(static_cast<int8_t>(v.i8));
    case Type::I2: return std::to_string(static_cast<int16_t>(v.i8));
    case Type::UI1: return static_cast<uint8_t>(v.i8) != 0 ? "True" : "False";
    case Type::UI2: return std::to_string(static_cast<uint16_t>(v.i8));
    case Type::UI4:
    case Type::UInt: return std::to_string(static_cast<uint32_t>(v.i8));
    case Type::I8: return std::to_string(Low32(v.i8));
    case Type::UI8: return std::to_string(static_cast<uint32_t>(static_cast<uint64_t>(v.i8)));
    case Type::R4: return TwoDecimals(v.r4);
    case Type::R8: return TwoDecimals(v.r8);
    case Type::Cy: {
        // Exact: the whole part and the four decimals come from the integer.
        const bool negative = v.i8 < 0;
        const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(v.i8) : static_cast<uint64_t>(v.i8);
        char decimals[8];
        std::snprintf(decimals, sizeof decimals, "%04u", static_cast<unsigned>(magnitude % 10000));
        const std::string written = (negative ? "-" : "") + std::to_string(magnitude / 10000) + "." + decimals;
        return Pad(CFormat::RoundWritten(written, 2), 8);
    }
    case Type::Bstr: return v.bstr;
    case Type::Empty:
    case Type::Bool:
    case Type::Null:
    case Type::Date:
    case Type::Decimal: break;
    }
    return {};
}

int CUtilVariant::ToInt() const
{
    const HvVariant& v = m_value;
    switch (v.type) {
    case Type::I4: return v.i4;
    case Type::I1: return static_cast<int8_t>(v.i8);
    case Type::I2: return static_cast<int16_t>(v.i8);
    case Type::UI1: return static_cast<uint8_t>(v.i8);
    case Type::UI2: return static_cast<uint16_t>(v.i8);
    case Type::UI4:
    case Type::UInt:
    case Type::I8:
    case Type::UI8: return Low32(v.i8);
    case Type::R4: return ClampToInt(Truncated(v.r4));
    case Type::R8: return ClampToInt(Truncated(v.r8));
    case Type::Cy: return ClampToInt(v.i8 / 10000);
    case Type::Bstr: return LeadingInteger(v.bstr);
    case Type::Empty:
    case Type::Bool:
    case Type::Null:
    case Type::Date:
    case Type::Decimal: break;
    }
    return 0;
}

short CUtilVariant::ToShort() const
{
    const HvVariant& v = m_value;
    switch (v.type) {
    case Type::R4: return Low16(Truncated(v.r4));
    case Type::R8: return Low16(Truncated(v.r8));
    case Type::Cy: return Low16(v.i8 / 10000);
    case Type::I1:
    case Type::I2:
    case Type::UI1: return static_cast<short>(ToInt());
    default: return Low16(ToInt());
    }
}

double CUtilVariant::ToDouble() const
{
    const HvVariant& v = m_value;
    switch (v.type) {
    case Type::I4: return v.i4;
    case Type::I1:
    case Type::I2:
    case Type::UI1:
    case Type::UI2: return ToInt();
    case Type::UI4:
    case Type::UInt: return static_cast<uint32_t>(v.i8);
    case Type::I8: return static_cast<double>(v.i8);
    case Type::UI8: return static_cast<double>(static_cast<uint64_t>(v.i8));
    case Type::R4: return v.r4;
    case Type::R8: return v.r8;
    case Type::Cy: return static_cast<double>(v.i8) / 10000.0;
    case Type::Bstr: {
        const std::string point = ReplaceAll(v.bstr, Source()(), ".");
        return HvData::LeadingDouble(point.c_str());
    }
    case Type::Empty:
    case Type::Bool:
    case Type::Null:
    case Type::Date:
    case Type::Decimal: break;
    }
    return 0.0;
}
