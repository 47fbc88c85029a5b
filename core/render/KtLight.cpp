/*
 * Sets up the colours, flags and factors of lights, and turns a falloff level into the third
 * factor and back. The level itself is not kept: it is worked out from that factor at each call.
 */
#include "core/render/KtLight.h"

#include <algorithm>
#include <cmath>

KtLight::KtLight(uint32_t colour1, uint32_t colour2, uint32_t colour3, uint32_t flags)
{
    m_colors[0] = colour1;
    // The second colour has to be settled first, because the third falls back on it: red followed
    // by two kLightSameColor ends as red three times.
    m_colors[1] = colour2 == kLightSameColor ? colour1 : colour2;
    m_colors[2] = colour3 == kLightSameColor ? m_colors[1] : colour3;
    m_flags = flags;
}

KtLight_Ambient::KtLight_Ambient(uint32_t colour, uint32_t flags)
{
    m_colors[0] = colour;
    m_flags = flags;
}

KtLight_Point::KtLight_Point(const AcGePoint3d& position, uint32_t colour1, uint32_t colour2, uint32_t colour3,
    float factor1, float factor2, float factor3, uint32_t flags)
    : KtLight(colour1, colour2, colour3, flags), m_position(position)
{
    m_factors[0] = factor1;
    m_factors[1] = factor2;
    m_factors[2] = factor3;
}

void KtLight::SetColor(uint32_t colour)
{
    m_colors[0] = 0;
    m_colors[1] = colour;
    m_colors[2] = colour;
}

double KtLight_Point::GetFalloffLevel() const
{
    if (std::fabs(double(m_factors[2])) < 1e-6)
        return 1.0;
    return double(std::log10(m_factors[2])) / -6.0;
}

void KtLight_Point::SetFalloffLevel(double level)
{
    // Levels run from 0 to 1; one far outside would store an infinite
    // coefficient, and one that is no number would store no number.
    if (std::isnan(level))
        return;
    level = std::clamp(level, 0.0, 1.0);
    // A level of 0.5 stores 10^-3 = 0.001, which GetFalloffLevel reads back as -3 / -6 = 0.5.
    m_factors[2] = level == 1.0 ? 0.0f : float(std::pow(10.0, -6.0 * level));
}
