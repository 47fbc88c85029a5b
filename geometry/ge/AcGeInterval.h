#pragma once
// A parameter interval, bounded or open on either side, with the tolerance
// within which its bounds count as reached.

class AcGeInterval {
public:
    // Unbounded on both sides.
    AcGeInterval() = default;
    AcGeInterval(double lower, double upper, double tol = 1e-12);

    AcGeInterval& set(double lower, double upper);
    AcGeInterval& setLower(double lower);
    AcGeInterval& setUpper(double upper);
    AcGeInterval& setTolerance(double tol) { m_tol = tol; return *this; }

    double lowerBound() const { return m_lower; }
    double upperBound() const { return m_upper; }
    void getBounds(double& lower, double& upper) const { lower = m_lower; upper = m_upper; }
    double tolerance() const { return m_tol; }
    bool isBounded() const { return m_hasLower && m_hasUpper; }
    bool isBoundedBelow() const { return m_hasLower; }
    bool isBoundedAbove() const { return m_hasUpper; }
    double length() const; // -1 for an unbounded interval
    bool contains(double value) const;
    // The common part; false (result untouched) when the two do not meet
    // within the tolerance.
    bool intersectWith(const AcGeInterval& other, AcGeInterval& result) const;

private:
    double m_lower = 0.0;
    double m_upper = 0.0;
    double m_tol = 1e-12;
    bool m_hasLower = false;
    bool m_hasUpper = false;
};
