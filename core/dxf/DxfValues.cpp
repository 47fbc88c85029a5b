/*
 * Turns the value lines of DXF groups into numbers and sorts group codes into kinds of value. The
 * number parsers share one course: trim blanks, drop a leading plus, run from_chars, and accept
 * the result if it used up the whole text and is in range. The 16- and 32-bit forms narrow what
 * ParseInt returns, and the ReadCoord overloads build on ParseReal. There is no shared state, and
 * an output number is assigned after the checks have passed, so a refused value leaves the
 * caller's variable as it was.
 */
#include "core/dxf/DxfValues.h"

#include <charconv>
#include <cmath>

namespace DxfValues {

namespace {
std::string_view Trim(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    return t;
}
} // namespace

bool ParseInt(std::string_view text, long long& out, long long lo, long long hi)
{
    text = Trim(text);
    // from_chars does not take a leading plus, so it is dropped here: "+3" parses as 3.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Reaching the end of the text is what refuses trailing characters: "12x" stops at the x. A
    // number too large for long long comes back with ec set, whatever lo and hi are.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

bool ParseInt16(std::string_view text, int& out)
{
    long long v = 0;
    if (!ParseInt(text, v, -32768, 32767))
        return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseInt32(std::string_view text, int& out)
{
    long long v = 0;
    if (!ParseInt(text, v, -2147483648LL, 2147483647LL))
        return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseReal(std::string_view text, double& out)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    // from_chars takes "nan" and "inf": refuse anything but digits, sign,
    // point and exponent.
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E' || c == '+'))
            return false;
    }
    double v = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

double DegToRad(double degrees) { return degrees * (3.14159265358979323846 / 180.0); }
double RadToDeg(double radians) { return radians * (180.0 / 3.14159265358979323846); }

// Walks the codes upwards, so a test without a lower bound relies on those above it: code 40 has
// passed the tests up to 9 and is Real by code <= 59, while 62 goes on to Int16. Moving such a
// line changes its range. Codes in the gaps, such as 1072, end as Invalid.
Kind KindOf(int code)
{
    if (code < 0)
        return Kind::Invalid;
    if (code <= 4 || (code >= 6 && code <= 9))
        return Kind::Text;
    if (code == 5)
        return Kind::Handle;
    if (code <= 59)
        return Kind::Real;
    if (code <= 79)
        return Kind::Int16;
    if (code <= 89)
        return Kind::Invalid;
    if (code <= 99)
        return Kind::Int32;
    if (code == 100 || code == 101 || code == 102)
        return Kind::Text;
    if (code == 105)
        return Kind::Handle;
    if (code >= 110 && code <= 149)
        return Kind::Real;
    if (code >= 160 && code <= 169)
        return Kind::Int64;
    if (code >= 170 && code <= 179)
        return Kind::Int16;
    if (code >= 210 && code <= 239)
        return Kind::Real;
    if (code >= 270 && code <= 289)
        return Kind::Int16;
    if (code >= 290 && code <= 299)
        return Kind::Bool;
    if (code >= 300 && code <= 309)
        return Kind::Text;
    if (code >= 310 && code <= 319)
        return Kind::Binary;
    if (code >= 320 && code <= 369)
        return Kind::Handle;
    if (code >= 370 && code <= 389)
        return Kind::Int16;
    if (code >= 390 && code <= 399)
        return Kind::Handle;
    if (code >= 400 && code <= 409)
        return Kind::Int16;
    if (code >= 410 && code <= 419)
        return Kind::Text;
    if (code >= 420 && code <= 429)
        return Kind::Int32;
    if (code >= 430 && code <= 439)
        return Kind::Text;
    if (code >= 440 && code <= 459)
        return Kind::Int32;
    if (code >= 460 && code <= 469)
        return Kind::Real;
    if (code >= 470 && code <= 479)
        return Kind::Text;
    if (code >= 480 && code <= 481)
        return Kind::Handle;
    if (code == 999)
        return Kind::Text;
    if (code >= 1000 && code <= 1003)
        return Kind::Text;
    if (code == 1004)
        return Kind::Binary;
    if (code >= 1005 && code <= 1009)
        return Kind::Text;
    if (code >= 1010 && code <= 1059)
        return Kind::Real;
    if (code >= 1060 && code <= 1070)
        return Kind::Int16;
    if (code == 1071)
        return Kind::Int32;
    return Kind::Invalid;
}

// For base 10 the codes 10, 20 and 30 set x, y and z. matched is set before the value is parsed,
// so false with matched true means a bad coordinate, and true with matched false means the group
// is none of the three.
bool ReadCoord(const DxfPair& p, int base, AcGePoint3d& point, bool& matched)
{
    matched = false;
    int axis = -1;
    if (p.code == base)
        axis = 0;
    else if (p.code == base + 10)
        axis = 1;
    else if (p.code == base + 20)
        axis = 2;
    if (axis < 0)
        return true;
    matched = true;
    double v = 0.0;
    if (!ParseReal(p.value, v))
        return false;
    point[axis] = v;
    return true;
}

bool ReadCoord(const DxfPair& p, int base, AcGeVector3d& vec, bool& matched)
{
    // Starts from the vector's present values, so the two axes this group does not name survive
    // the copy back.
    AcGePoint3d pt(vec.x, vec.y, vec.z);
    if (!ReadCoord(p, base, pt, matched))
        return false;
    vec.set(pt.x, pt.y, pt.z);
    return true;
}

} // namespace DxfValues
