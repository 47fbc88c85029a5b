#pragma once
// Running statistics of the values added: count, total, average, extremes.
#include <cstdint>

class KtStats {
public:
    KtStats() = default;

    void Add(double x);
    uint32_t Count() const { return m_count; }
    double Total() const { return m_total; }
    double Average() const { return m_average; }
    double Minimum() const { return m_minimum; }
    double Maximum() const { return m_maximum; }

    // The population standard deviation of count values (the root of the
    // mean squared deviation from their mean); 0 for no values.
    static double StandardDeviation(const double* values, int count);

private:
    uint32_t m_count = 0;
    double m_total = 0.0;
    double m_average = 0.0;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
};
