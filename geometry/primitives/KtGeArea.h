#pragma once
// Scalar quantities without a unit of their own: an area in square inches and
// a volume in cubic inches (the number formatting shows them as such).

class KtGeArea {
public:
    constexpr KtGeArea() = default;
    constexpr KtGeArea(double value) : m_value(value) {}

    KtGeArea& operator+=(const KtGeArea& b) { m_value += b.m_value; return *this; }
    KtGeArea& operator-=(const KtGeArea& b) { m_value -= b.m_value; return *this; }
    KtGeArea& operator*=(double f) { m_value *= f; return *this; }
    KtGeArea& operator/=(double f) { m_value /= f; return *this; }
    friend KtGeArea operator+(const KtGeArea& a, const KtGeArea& b) { return a.m_value + b.m_value; }
    friend KtGeArea operator-(const KtGeArea& a, const KtGeArea& b) { return a.m_value - b.m_value; }

    constexpr operator double() const { return m_value; }
    // The stored double, for callers that fill it in place.
    explicit operator double*() { return &m_value; }
    explicit operator const double*() const { return &m_value; }

private:
    double m_value = 0.0;
};

class KtGeVolume {
public:
    constexpr KtGeVolume() = default;
    constexpr KtGeVolume(double value) : m_value(value) {}

    KtGeVolume& operator+=(const KtGeVolume& b) { m_value += b.m_value; return *this; }
    KtGeVolume& operator-=(const KtGeVolume& b) { m_value -= b.m_value; return *this; }
    friend KtGeVolume operator+(const KtGeVolume& a, const KtGeVolume& b) { return a.m_value + b.m_value; }
    friend KtGeVolume operator-(const KtGeVolume& a, const KtGeVolume& b) { return a.m_value - b.m_value; }

    constexpr operator double() const { return m_value; }
    explicit operator double*() { return &m_value; }
    explicit operator const double*() const { return &m_value; }

private:
    double m_value = 0.0;
};
