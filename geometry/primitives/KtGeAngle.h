#pragma once
// The library's angle: radians counter-clockwise from the positive x axis,
// any value until normalised. The comparisons ==, !=, <= and >= honour the
// global angle tolerance; < and > are plain.
#include <cstdint>
#include <type_traits>

#include "geometry/ge/AcGePoint.h"
#include "geometry/primitives/KtGeTol.h"
#include "platform/PfArray.h"

class AcGeLineSeg2d;

class KtGeAngle {
public:
    static constexpr double kPi = 3.141592653589793;
    static constexpr double kTwoPi = 6.283185307179586;
    // The direction rule's quarter and three-quarter turns, kept as the
    // system has always produced them (the first is not the rounded pi/2).
    static constexpr double kDirectionHalfPi = 1.5707963267948977;
    static constexpr double kDirectionThreeHalfPi = 4.712388980384691;

    constexpr KtGeAngle() = default;
    constexpr KtGeAngle(double radians) : m_value(radians) {}
    // The direction of the vector (x, y); the y component comes first.
    KtGeAngle(double y, double x) : m_value(Angle(y, x)) {}
    explicit KtGeAngle(const AcGeVector2d& v) : m_value(Angle(v)) {}
    KtGeAngle(const AcGePoint2d& p, const AcGePoint2d& q) : m_value(Angle(p, q)) {}
    KtGeAngle(const AcGePoint2d& vertex, const AcGePoint2d& p, const AcGePoint2d& q)
        : m_value(Angle(vertex, p, q)) {}

    KtGeAngle& Set(double y, double x) { m_value = Angle(y, x); return *this; }
    KtGeAngle& Set(const AcGeVector2d& v) { m_value = Angle(v); return *this; }
    KtGeAngle& Set(const AcGePoint2d& p, const AcGePoint2d& q) { m_value = Angle(p, q); return *this; }
    KtGeAngle& Set(const AcGePoint2d& vertex, const AcGePoint2d& p, const AcGePoint2d& q)
    {
        m_value = Angle(vertex, p, q);
        return *this;
    }

    bool IsEqualTo(const KtGeAngle& b, const KtGeTol& tol) const;
    bool IsZero() const;
    // A full turn, or a zero angle, within the global angle tolerance.
    bool Is360() const;
    bool IsAcute() const { return m_value < 1.5707963267948966; }

    KtGeAngle operator+() const { return *this; }
    KtGeAngle operator-() const { return -m_value; }
    KtGeAngle& operator+=(const KtGeAngle& b) { m_value += b.m_value; return *this; }
    KtGeAngle& operator-=(const KtGeAngle& b) { m_value -= b.m_value; return *this; }
    KtGeAngle& operator*=(double f) { m_value *= f; return *this; }
    KtGeAngle& operator/=(double f) { m_value /= f; return *this; }
    KtGeAngle& Negate() { m_value = -m_value; return *this; }
    KtGeAngle Absolute() const { return m_value < 0.0 ? -m_value : m_value; }

    constexpr operator double() const { return m_value; }
    explicit operator double*() { return &m_value; }
    explicit operator const double*() const { return &m_value; }

    double Sine() const;
    double Cosine() const;
    static AcGeVector2d Vector(double a);
    static double DegToRad(double a) { return a * kPi / 180.0; }
    static double RadToDeg(double a) { return a * 180.0 / kPi; }

    // Into [-t, 2pi) with t the global angle tolerance.
    KtGeAngle& Normalize();
    static KtGeAngle Normal(double a);
    // Makes start and end a counter-clockwise sweep of more than zero and at
    // most one turn, start in [0, 2pi); an end equal to the start becomes a
    // full turn.
    static void NormalizeStartEnd(KtGeAngle& start, KtGeAngle& end);
    // The counter-clockwise sweep from a to b, in [0, 2pi).
    static KtGeAngle Difference(double a, double b);
    // a - b folded into [-pi, pi] (stored in difference); true when it is
    // zero within the global angle tolerance.
    static bool Compare(double a, double b, double& difference);

    // Directions by the direction rule, in [0, 2pi).
    static double Angle(double y, double x);
    static double Angle(const AcGeVector2d& v);
    static double Angle(const AcGePoint2d& p, const AcGePoint2d& q);
    static double Angle(const AcGeLineSeg2d& segment);
    // Counter-clockwise from the ray towards p to the ray towards q, in [0, 2pi).
    static double Angle(const AcGePoint2d& vertex, const AcGePoint2d& p, const AcGePoint2d& q);
    // Signed from u to w, in (-pi, pi], with no tolerance.
    static double Angle(const AcGeVector2d& u, const AcGeVector2d& w);

    // Converts to the convention of the number-type word (bits 16-17 ask for
    // a shown orientation, bit 26 for clockwise; else a bearing from north).
    KtGeAngle& Orient(bool enable, uint32_t typeWord);
    KtGeAngle& SetOrientation(const KtGeAngle& angle, bool enable, uint32_t typeWord);

private:
    double m_value = 0.0;
};

// Comparisons; mixed forms so that a double on either side is read as an angle.
bool operator==(const KtGeAngle& a, const KtGeAngle& b);
bool operator!=(const KtGeAngle& a, const KtGeAngle& b);
bool operator<=(const KtGeAngle& a, const KtGeAngle& b);
bool operator>=(const KtGeAngle& a, const KtGeAngle& b);
inline bool operator<(const KtGeAngle& a, const KtGeAngle& b) { return double(a) < double(b); }
inline bool operator>(const KtGeAngle& a, const KtGeAngle& b) { return double(a) > double(b); }
inline bool operator==(const KtGeAngle& a, double b) { return a == KtGeAngle(b); }
inline bool operator!=(const KtGeAngle& a, double b) { return a != KtGeAngle(b); }
inline bool operator<=(const KtGeAngle& a, double b) { return a <= KtGeAngle(b); }
inline bool operator>=(const KtGeAngle& a, double b) { return a >= KtGeAngle(b); }
inline bool operator<(const KtGeAngle& a, double b) { return double(a) < b; }
inline bool operator>(const KtGeAngle& a, double b) { return double(a) > b; }
inline bool operator==(double a, const KtGeAngle& b) { return KtGeAngle(a) == b; }
inline bool operator!=(double a, const KtGeAngle& b) { return KtGeAngle(a) != b; }
inline bool operator<=(double a, const KtGeAngle& b) { return KtGeAngle(a) <= b; }
inline bool operator>=(double a, const KtGeAngle& b) { return KtGeAngle(a) >= b; }
inline bool operator<(double a, const KtGeAngle& b) { return a < double(b); }
inline bool operator>(double a, const KtGeAngle& b) { return a > double(b); }

inline KtGeAngle operator+(const KtGeAngle& a, const KtGeAngle& b) { return double(a) + double(b); }
inline KtGeAngle operator+(const KtGeAngle& a, double b) { return double(a) + b; }
inline KtGeAngle operator+(double a, const KtGeAngle& b) { return a + double(b); }
inline KtGeAngle operator-(const KtGeAngle& a, const KtGeAngle& b) { return double(a) - double(b); }
inline KtGeAngle operator-(const KtGeAngle& a, double b) { return double(a) - b; }
inline KtGeAngle operator-(double a, const KtGeAngle& b) { return a - double(b); }
inline KtGeAngle operator*(const KtGeAngle& a, double f) { return double(a) * f; }
inline KtGeAngle operator*(double f, const KtGeAngle& a) { return f * double(a); }
inline KtGeAngle operator/(const KtGeAngle& a, double f) { return double(a) / f; }
// The ratio of two angles.
inline double operator/(const KtGeAngle& a, const KtGeAngle& b) { return double(a) / double(b); }

// Any other number (a + 1, n * a) is read as an angle as a double is: an int
// would otherwise fit the double forms and the built-in arithmetic on the
// converted angle equally well.
template <class T>
concept KtGeAngleNumber = std::is_arithmetic_v<T>;
inline bool operator==(const KtGeAngle& a, KtGeAngleNumber auto b) { return a == double(b); }
inline bool operator!=(const KtGeAngle& a, KtGeAngleNumber auto b) { return a != double(b); }
inline bool operator<=(const KtGeAngle& a, KtGeAngleNumber auto b) { return a <= double(b); }
inline bool operator>=(const KtGeAngle& a, KtGeAngleNumber auto b) { return a >= double(b); }
inline bool operator<(const KtGeAngle& a, KtGeAngleNumber auto b) { return a < double(b); }
inline bool operator>(const KtGeAngle& a, KtGeAngleNumber auto b) { return a > double(b); }
inline bool operator==(KtGeAngleNumber auto a, const KtGeAngle& b) { return double(a) == b; }
inline bool operator!=(KtGeAngleNumber auto a, const KtGeAngle& b) { return double(a) != b; }
inline bool operator<=(KtGeAngleNumber auto a, const KtGeAngle& b) { return double(a) <= b; }
inline bool operator>=(KtGeAngleNumber auto a, const KtGeAngle& b) { return double(a) >= b; }
inline bool operator<(KtGeAngleNumber auto a, const KtGeAngle& b) { return double(a) < b; }
inline bool operator>(KtGeAngleNumber auto a, const KtGeAngle& b) { return double(a) > b; }
inline KtGeAngle operator+(const KtGeAngle& a, KtGeAngleNumber auto b) { return a + double(b); }
inline KtGeAngle operator+(KtGeAngleNumber auto a, const KtGeAngle& b) { return double(a) + b; }
inline KtGeAngle operator-(const KtGeAngle& a, KtGeAngleNumber auto b) { return a - double(b); }
inline KtGeAngle operator-(KtGeAngleNumber auto a, const KtGeAngle& b) { return double(a) - b; }
inline KtGeAngle operator*(const KtGeAngle& a, KtGeAngleNumber auto f) { return a * double(f); }
inline KtGeAngle operator*(KtGeAngleNumber auto f, const KtGeAngle& a) { return double(f) * a; }
inline KtGeAngle operator/(const KtGeAngle& a, KtGeAngleNumber auto f) { return a / double(f); }

// Three angles, all 0 at construction.
class KtGeAngle3d {
public:
    KtGeAngle3d() = default;
    KtGeAngle x;
    KtGeAngle y;
    KtGeAngle z;
};

class KtGeAngleArray : public PfArray<KtGeAngle> {};
