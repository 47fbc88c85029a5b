/*
 * Builds the text of an ASCII DXF file in memory, one group at a time. The typed methods turn
 * their value into characters and pass it to ascii, which has code write the padded code line and
 * then adds the value line to m_out. The release given to the constructor decides the text
 * encoding and whether handles and subclass markers are written at all. Groups land in the order
 * of the calls, so callers must make them in file order; take moves the finished buffer out.
 */
#include "core/dxf/DxfWriter.h"

#include "core/dxf/DxfText.h"
#include "core/dxf/DxfValues.h"

#include <charconv>
#include <cmath>
#include <cstring>

// Held to 1 ... 17 digits: 17 are enough to read any double back unchanged.
DxfWriter::DxfWriter(AcDb::AcDbDwgVersion version, int precision)
    : m_version(version), m_precision(precision < 1 ? 1 : (precision > 17 ? 17 : precision))
{
}

void DxfWriter::code(int c)
{
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, c);
    (void)ec;
    std::size_t n = static_cast<std::size_t>(end - buf);
    // Code 0 gets two blanks in front and 62 gets one; 1071 is longer than three columns and is
    // written as it is.
    if (n < 3)
        m_out.append(3 - n, ' ');
    m_out.append(buf, n);
    m_out += "\r\n";
}

void DxfWriter::ascii(int c, std::string_view value)
{
    code(c);
    m_out += value;
    m_out += "\r\n";
}

void DxfWriter::text(int c, std::string_view utf8)
{
    ascii(c, isUtf8() ? DxfText::EncodeUtf8(utf8) : DxfText::EncodeWindows1252(utf8));
}

void DxfWriter::layer(int c, std::string_view utf8)
{
    std::string enc = isUtf8() ? DxfText::EncodeUtf8(utf8) : DxfText::EncodeWindows1252(utf8);
    ascii(c, enc.empty() ? std::string("0") : enc);
}

void DxfWriter::integer(int c, long long value)
{
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    ascii(c, std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

std::string DxfWriter::formatReal(double value, int precision)
{
    if (!std::isfinite(value))
        value = 0.0;
    if (value == 0.0)
        value = 0.0; // no "-0"
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    // Digits of the shortest form: more than the precision asks for, then
    // the value rounded to the precision.
    int digits = 0;
    // Leading zeros count too, so 0.5 has 2 digits; counting too many costs no more than a second
    // conversion. At precision 16, 0.30000000000000004 is rounded to 0.3.
    for (char* p = buf; p < end && *p != 'e' && *p != 'E'; ++p)
        digits += (*p >= '0' && *p <= '9') ? 1 : 0;
    if (digits > precision) {
        auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
        end = r.ptr;
    }
    std::string s(buf, static_cast<std::size_t>(end - buf));
    // Whole numbers get ".0" so that they read as reals everywhere.
    if (s.find_first_of(".eE") == std::string::npos)
        s += ".0";
    return s;
}

void DxfWriter::real(int c, double value) { ascii(c, formatReal(value, m_precision)); }

void DxfWriter::point(int c, const AcGePoint3d& p)
{
    real(c, p.x);
    real(c + 10, p.y);
    real(c + 20, p.z);
}

void DxfWriter::point2d(int c, const AcGePoint2d& p)
{
    real(c, p.x);
    real(c + 10, p.y);
}

void DxfWriter::vector(int c, const AcGeVector3d& v)
{
    real(c, v.x);
    real(c + 10, v.y);
    real(c + 20, v.z);
}

void DxfWriter::normal(const AcGeVector3d& n)
{
    // Compared exactly: a normal that is off the z axis by the last bit is written.
    if (!(n.x == 0.0 && n.y == 0.0 && n.z == 1.0))
        vector(210, n);
}

void DxfWriter::handle(int c, AcDbHandle h)
{
    if (!isR12())
        ascii(c, h.isNull() ? std::string("0") : h.text());
}

void DxfWriter::subclass(const char* marker)
{
    if (!isR12())
        ascii(100, marker);
}

void DxfWriter::pair(const DxfPair& p)
{
    using DxfValues::Kind;
    switch (DxfValues::KindOf(p.code)) {
    case Kind::Real: {
        // The parsers leave v alone on failure, so a value that does not parse is written as 0.
        double v = 0.0;
        DxfValues::ParseReal(p.value, v);
        real(p.code, v);
        break;
    }
    case Kind::Int16:
    case Kind::Int32:
    case Kind::Int64:
    case Kind::Bool: {
        long long v = 0;
        DxfValues::ParseInt(p.value, v, INT64_MIN, INT64_MAX);
        integer(p.code, v);
        break;
    }
    case Kind::Handle:
    case Kind::Binary:
        ascii(p.code, p.value);
        break;
    default:
        text(p.code, p.value);
        break;
    }
}
