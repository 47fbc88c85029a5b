#pragma once
// Static numeric helpers, named constants and the version texts of the base
// library.
#include <string>

namespace HvPathKind {
enum ePath : int;
}

class Hv {
public:
    Hv() = delete;

    using ePath = HvPathKind::ePath;

    static constexpr double kPi = 3.141592653589793;
    static constexpr double kTwoPi = 6.283185307179586;
    static constexpr double kEpsilonAngle = 1e-6;
    static constexpr double kEpsilonFloat = 1e-6;
    static constexpr double kEpsilonDouble = 1e-12;

    // Identifiers meaning "none".
    static constexpr int kidNotFound = -1;
    static constexpr int kidNotLinked = -1;
    static constexpr int kidUndefined = -1;
    static constexpr int kidNotInTable = -2147483647 - 1;

    // Which name of an object is meant.
    enum eDbName : int { kCommonName = 0, kBotanicalName = 1, kSpanishName = 2 };

    // A set of climate zones is a mask in which bit n stands for zone n
    // (zones 1 to kMaxZones; bit 0 is unused).
    static constexpr unsigned int kAllZones = 2046;
    static constexpr int kMaxZones = 10;
    static constexpr int kMaxZone = 10;

    static constexpr char kchNull = '\0';
    static constexpr char kchBackSlash = '\\';
    static constexpr char kchPlus = '+';
    static constexpr char kchMinus = '-';
    static constexpr char kchZero = '0';
    static constexpr char kchSingleQuote = '\'';
    static constexpr char kchDoubleQuote = '"';
    static constexpr char kchDecimalPoint = '.';
    static constexpr char kchListSeparator = ',';
    static constexpr char kchDateSeparator = '/';
    static constexpr char kchForwardSlash = '/';
    static constexpr char kchTimeSeparator = ':';
    static constexpr char kchColon = ':';

    static int Minimum(int a, int b) { return a < b ? a : b; }
    static int Maximum(int a, int b) { return a > b ? a : b; }
    static double Minimum(double a, double b) { return a < b ? a : b; }
    static double Maximum(double a, double b) { return a > b ? a : b; }
    // The smallest int has no positive counterpart; it answers the largest.
    static int Absolute(int x) { return x >= 0 ? x : x < -2147483647 ? 2147483647 : -x; }
    static double Absolute(double x) { return x < 0 ? -x : x; }
    static void Swap(int& a, int& b);
    static void Swap(double& a, double& b);
    static void Swap(std::string& a, std::string& b);

    // low when value is below low, else high when it is above high: low is
    // tested first, so a reversed range answers low.
    static int Bound(int value, int low, int high);
    static double Bound(double value, double low, double high);

    static bool IsZero(double x, double tol) { return Absolute(x) < tol; }
    static bool IsNotZero(double x, double tol) { return Absolute(x) > tol; }
    static bool IsOne(double x, double tol) { return IsZero(x - 1, tol); }
    static bool IsEqualTo(double a, double b, double tol) { return IsZero(a - b, tol); }
    // Equality relative to the size of the values, with kEpsilonFloat.
    static bool IsEqualTo(double a, double b);
    static bool IsBetween(double x, double low, double high, double tol)
    {
        return low - tol < x && x < high + tol;
    }
    static bool IsBetweenZeroAndOne(double x, double tol) { return -tol < x && x < 1 + tol; }
    static int Sign(double x) { return x < 0 ? -1 : 1; } // 0 counts as positive
    static bool IsSameSign(double a, double b, double tol) { return a * b > -tol; }

    // Version texts for about boxes, from the shared string library.
    static std::string GetVersion();
    static std::string GetBuild();     // empty when the library has none
    static std::string GetBuildDate(); // in the user's long date format
    static std::string GetAboutVersion();
};
