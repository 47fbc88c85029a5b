#pragma once
// The light sources of a drawing's 3D view: an ambient light and point
// lights. Colours are RGB values (red in the low byte); kLightSameColor in a
// point light's second or third colour means "as the first".
#include <cstdint>

#include "geometry/ge/AcGePoint.h"

inline constexpr uint32_t kLightSameColor = 0x1000000;
inline constexpr uint32_t kLightStateOn = 1;

class KtLight {
public:
    // Kinds, the rows of the light-type table.
    static constexpr int kAmbient = 0;
    static constexpr int kPoint = 3;

    virtual ~KtLight() = default;
    // The light's row in the light-type table.
    virtual int Type() const = 0;
    int Kind() const { return Type(); }
    // The second colour, the one the light lights with (an ambient light
    // answers its only one).
    virtual uint32_t GetColor() const { return m_colors[1]; }
    // The first colour black and the other two colour (an ambient light
    // takes colour as its only one).
    virtual void SetColor(uint32_t colour);

    uint32_t m_state = kLightStateOn;
    uint32_t m_flags = 0;
    uint32_t m_colors[3] = {};

protected:
    KtLight() = default;
    // The second colour kLightSameColor takes the first, the third
    // kLightSameColor takes the second.
    KtLight(uint32_t colour1, uint32_t colour2, uint32_t colour3, uint32_t flags);
};

class KtLight_Ambient : public KtLight {
public:
    KtLight_Ambient(uint32_t colour, uint32_t flags);
    int Type() const override { return kAmbient; }
    uint32_t GetColor() const override { return m_colors[0]; }
    void SetColor(uint32_t colour) override { m_colors[0] = colour; }
};

class KtLight_Point : public KtLight {
public:
    KtLight_Point(const AcGePoint3d& position, uint32_t colour1, uint32_t colour2, uint32_t colour3, float factor1,
        float factor2, float factor3, uint32_t flags);
    int Type() const override { return kPoint; }
    // 1 when the third coefficient is zero (below 1e-6 in size), else
    // -log10(coefficient) / 6 with the logarithm in single precision, so a
    // coefficient stored from a level reads back as that level.
    double GetFalloffLevel() const;
    // The third coefficient: 0 for a level of exactly 1, else 10^(-6 level);
    // a level outside 0 to 1 is taken at its nearer end, none that is no
    // number.
    void SetFalloffLevel(double level);

    AcGePoint3d m_position;
    float m_factors[3] = {};
};
