/*
 * Keeps count, total, average and extremes up to date without storing the values. The standard
 * deviation stands apart: it passes twice over a caller's array, because the deviations need the
 * finished mean.
 */
#include "geometry/primitives/KtStats.h"

#include <cmath>

void KtStats::Add(double x)
{
    ++m_count;
    m_total += x;
    m_average = m_total / m_count;
    // The first value must replace the initial zeros, or adding 5 and 7 would report a minimum of
    // 0.
    if (m_count == 1) {
        m_minimum = m_maximum = x;
        return;
    }
    if (x < m_minimum)
        m_minimum = x;
    if (x > m_maximum)
        m_maximum = x;
}

double KtStats::StandardDeviation(const double* values, int count)
{
    if (count <= 0 || !values)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += values[i];
    double mean = sum / count;
    double squares = 0.0;
    for (int i = 0; i < count; ++i)
        squares += (mean - values[i]) * (mean - values[i]);
    return std::sqrt(squares / count);
}
