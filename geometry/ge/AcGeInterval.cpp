/*
 * Keeps parameter ranges in which either side may be missing, tests values against them and
 * intersects them. A bound counts only while its flag is set, and the setters raise flags but do
 * not clear them.
 */
#include "geometry/ge/AcGeInterval.h"

#include <algorithm>

AcGeInterval::AcGeInterval(double lower, double upper, double tol) : m_tol(tol)
{
    set(lower, upper);
}

AcGeInterval& AcGeInterval::set(double lower, double upper)
{
    // Accepts the bounds in either order: set(5, 2) gives 2 to 5.
    m_lower = std::min(lower, upper);
    m_upper = std::max(lower, upper);
    m_hasLower = m_hasUpper = true;
    return *this;
}

AcGeInterval& AcGeInterval::setLower(double lower)
{
    m_lower = lower;
    m_hasLower = true;
    return *this;
}

AcGeInterval& AcGeInterval::setUpper(double upper)
{
    m_upper = upper;
    m_hasUpper = true;
    return *this;
}

double AcGeInterval::length() const { return isBounded() ? m_upper - m_lower : -1.0; }

bool AcGeInterval::contains(double value) const
{
    // A missing side rejects nothing.
    if (m_hasLower && value < m_lower - m_tol)
        return false;
    if (m_hasUpper && value > m_upper + m_tol)
        return false;
    return value == value; // NaN is in no interval
}

bool AcGeInterval::intersectWith(const AcGeInterval& other, AcGeInterval& result) const
{
    // The looser tolerance decides whether the two meet, and the result inherits it.
    double tol = std::max(m_tol, other.m_tol);
    AcGeInterval r;
    r.m_tol = tol;
    r.m_hasLower = m_hasLower || other.m_hasLower;
    r.m_hasUpper = m_hasUpper || other.m_hasUpper;
    if (m_hasLower && other.m_hasLower)
        r.m_lower = std::max(m_lower, other.m_lower);
    else
        r.m_lower = m_hasLower ? m_lower : other.m_lower;
    if (m_hasUpper && other.m_hasUpper)
        r.m_upper = std::min(m_upper, other.m_upper);
    else
        r.m_upper = m_hasUpper ? m_upper : other.m_upper;
    if (r.m_hasLower && r.m_hasUpper) {
        // Written as a negation so that a NaN bound also counts as no meeting.
        if (!(r.m_lower <= r.m_upper + tol))
            return false;
        // Bounds that cross within the tolerance collapse to their midpoint, which keeps lower <=
        // upper.
        if (r.m_lower > r.m_upper)
            r.m_lower = r.m_upper = (r.m_lower + r.m_upper) / 2;
    }
    // Assigned last, so result may be either operand.
    result = r;
    return true;
}
