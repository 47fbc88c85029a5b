/*
 * Turns paths, point lists, type numbers and positions into the names, points and limits a scene
 * object works with, keeping no state between calls. Point text comes in through ParseCurvePoints,
 * which reads each number with ReadNumber, and goes out through CurvePointsText, which cuts each
 * coordinate with CutToInt, so a round trip drops fractions. Unreadable numbers and unlisted types
 * get a fallback value instead of an error.
 */
#include "viewer3d/scene/C3DSceneObjectRules.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace solidor {

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// from_chars accepts neither leading blanks nor a plus sign, so both are stripped first. Text
// after the number is ignored: " +12.5cm" gives 12.5, and an empty piece gives 0.
float ReadNumber(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // Read as a double so that a value too large for a float, such as 1e39, can be found and
    // turned into 0 before the cast.
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || !std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return 0.0f;
    return static_cast<float>(value);
}

} // namespace

std::string ObjectMaterialName(const std::string& path, const std::string& sceneName)
{
    std::string_view stem(path);
    if (stem.size() >= 2 && stem[1] == ':' && std::isalpha(static_cast<unsigned char>(stem[0])))
        stem.remove_prefix(2);
    while (!stem.empty() && IsSeparator(stem.front()))
        stem.remove_prefix(1);
    // A dot counts as the start of an extension only after the last separator, so "v1.2/rose"
    // loses nothing and becomes "v1.2_rose_" plus the scene name.
    const size_t dot = stem.find_last_of('.');
    const size_t separator = stem.find_last_of("\\/");
    if (dot != std::string_view::npos && (separator == std::string_view::npos || dot > separator))
        stem = stem.substr(0, dot);
    std::string name = std::string(stem) + "_" + sceneName;
    for (char& c : name)
        if (c == ' ' || IsSeparator(c))
            c = '_';
    return name;
}

std::vector<Ogre::Vector3> ParseCurvePoints(const std::string& text)
{
    std::vector<Ogre::Vector3> points;
    if (text.size() <= 2)
        return points;
    std::string_view rest(text);
    while (true) {
        const size_t bar = rest.find('|');
        const std::string_view piece = rest.substr(0, bar);
        float xyz[3] = {0, 0, 0};
        std::string_view numbers = piece;
        // Numbers left out stay 0 and those past the third are ignored: "5,,7,9" gives (5, 0, 7).
        for (float& value : xyz) {
            const size_t comma = numbers.find(',');
            value = ReadNumber(numbers.substr(0, comma));
            if (comma == std::string_view::npos) {
                numbers = std::string_view();
                break;
            }
            numbers.remove_prefix(comma + 1);
        }
        points.emplace_back(xyz[0], xyz[1], xyz[2]);
        if (bar == std::string_view::npos)
            break;
        rest.remove_prefix(bar + 1);
    }
    return points;
}

int CutToInt(float value)
{
    if (!std::isfinite(value))
        return 0;
    // The limits are compared as doubles, which hold both ends of int exactly, because casting an
    // out-of-range value is undefined. 3e9 gives 2147483647, and -2.7 is cut towards zero to -2.
    constexpr double top = static_cast<double>(std::numeric_limits<int>::max());
    constexpr double bottom = static_cast<double>(std::numeric_limits<int>::min());
    const double v = static_cast<double>(value);
    return v >= top ? std::numeric_limits<int>::max() : v <= bottom ? std::numeric_limits<int>::min() : static_cast<int>(v);
}

std::string CurvePointsText(const std::vector<Ogre::Vector3>& points)
{
    std::string text;
    // The longest int, -2147483648, takes 11 characters, so to_chars can't run out of room here.
    char buffer[16];
    for (const Ogre::Vector3& p : points) {
        if (!text.empty())
            text += '|';
        for (int axis = 0; axis < 3; ++axis) {
            if (axis > 0)
                text += ',';
            const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, CutToInt(p[static_cast<size_t>(axis)]));
            text.append(buffer, end);
        }
    }
    return text;
}

std::string PictureMeshName(int renderType, int stereoType)
{
    switch (renderType) {
    case 0:
        return "plane_" + std::to_string(stereoType >= 0 && stereoType <= 8 ? stereoType : 8) + ".mesh";
    case 1: return "CurvedPlane.mesh";
    case 2: return "Wall.mesh";
    case 3: case 5: return std::string();
    default: return "plane_1.mesh";
    }
}

Ogre::Vector3 HoldInsideGround(const Ogre::Vector3& position, const Ogre::Vector3& groundMax, float bottomWidth)
{
    Ogre::Vector3 p = position;
    const float gx = groundMax.x, gz = groundMax.z;
    // With gx = 1000 and bottomWidth = 200, an x of -450 is moved to -400, while an x of 650 is
    // moved to 600.
    if (p.x < 0 && std::fabs(p.x) > std::fabs(gx / 2 - bottomWidth / 2))
        p.x = bottomWidth / 2 - gx / 2;
    else if (p.x > 0 && p.x > gx / 2 + bottomWidth / 2)
        p.x = gx / 2 + bottomWidth / 2;
    if (p.z < 0 && std::fabs(p.z) > std::fabs(gz / 2 + 511))
        p.z = -(gz / 2 + 511);
    else if (p.z > 0 && p.z > gz / 2 - 511)
        p.z = gz / 2 - 511;
    return p;
}

} // namespace solidor
