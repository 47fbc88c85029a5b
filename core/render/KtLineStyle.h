#pragma once
// A dash pattern in drawing units: up to 12 segments, 0 or more a dash (0 a
// dot), negative a gap of that length.
#include <cmath>

class KtLineStyle {
public:
    static constexpr int kMaxSegments = 12;
    virtual ~KtLineStyle() = default;

    int segmentCount() const { return m_count; }
    double segment(int i) const { return i >= 0 && i < m_count ? m_segments[i] : 0.0; }
    const double* segPtr() const { return m_segments; }
    double loopLength() const { return m_loop; }
    void setSegment(int i, double length)
    {
        if (i < 0 || i >= kMaxSegments)
            return;
        m_segments[i] = length;
        if (i >= m_count)
            m_count = i + 1;
        m_loop = 0;
        for (int k = 0; k < m_count; ++k)
            m_loop += std::fabs(m_segments[k]);
    }

private:
    int m_count = 0;
    double m_segments[kMaxSegments] = {};
    double m_loop = 0;
};
