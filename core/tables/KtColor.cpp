/*
 * Keeps a colour as three floats, packs it into a word and back, and derives hue, lightness and
 * saturation from that word in whole-number arithmetic. The packed form and the channel getters
 * share one rounding step, so they agree while components stay within 0 to 1. The HLS getter packs
 * first and so works from rounded 8-bit channels.
 */
#include "core/tables/KtColor.h"

#include "core/app/KtAppResources.h"
#include "core/tables/KtTblPalette.h"

namespace {

int Scaled(float component)
{
    // The added half absorbs the float error of the division in Set, so a byte comes back
    // unchanged; 0.5 gives 128.
    return static_cast<int>(component * 255.0f + 0.5f);
}

} // namespace

void KtColor::Set(PfColorRef rgb)
{
    m_rgb[0] = static_cast<float>(rgb & 0xFF) / 255.0f;
    m_rgb[1] = static_cast<float>((rgb >> 8) & 0xFF) / 255.0f;
    m_rgb[2] = static_cast<float>((rgb >> 16) & 0xFF) / 255.0f;
}

void KtColor::Set(float red, float green, float blue)
{
    m_rgb[0] = red;
    m_rgb[1] = green;
    m_rgb[2] = blue;
}

KtColor::operator unsigned long() const
{
    // The mask keeps a large component out of its neighbour's byte. The value wraps: 1.01 scales
    // to 258 and is stored as 2.
    const auto byte = [](float c) { return static_cast<unsigned long>(static_cast<unsigned>(Scaled(c)) & 0xFFu); };
    return byte(m_rgb[0]) | byte(m_rgb[1]) << 8 | byte(m_rgb[2]) << 16;
}

int KtColor::R() const
{
    return Scaled(m_rgb[0]);
}

int KtColor::G() const
{
    return Scaled(m_rgb[1]);
}

int KtColor::B() const
{
    return Scaled(m_rgb[2]);
}

float KtColor::operator[](int index) const
{
    return m_rgb[index];
}

float& KtColor::operator[](int index)
{
    return m_rgb[index];
}

const KtColor& KtColor::GetHLS(int& hue, int& lightness, int& saturation) const
{
    unsigned char h = 0, l = 0, s = 0;
    RGBtoHLS(static_cast<PfColorRef>(static_cast<unsigned long>(*this)), h, l, s);
    hue = h;
    lightness = l;
    saturation = s;
    return *this;
}

void KtColor::SetHLS(int, int, int) {}

PfColorRef KtColor::Average(PfColorRef a, PfColorRef b, double weight)
{
    // The bars' shading mixes colours the same way before the tables exist.
    return KtColorAverage(a, b, weight);
}

void KtColor::RGBtoHLS(PfColorRef rgb, unsigned char& hue, unsigned char& lightness, unsigned char& saturation)
{
    const int r = static_cast<int>(rgb & 0xFF);
    const int g = static_cast<int>((rgb >> 8) & 0xFF);
    const int b = static_cast<int>((rgb >> 16) & 0xFF);
    const int max = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const int min = r < g ? (r < b ? r : b) : (g < b ? g : b);
    const int l = ((max + min) * 255 + 255) / 510;
    lightness = static_cast<unsigned char>(l);
    // Greys leave here because the divisions below need a non-zero spread; black and white, whose
    // saturation divisor would be 0, are among them.
    if (max == min) {
        hue = 0;
        saturation = 0;
        return;
    }
    const int d = max - min;
    const int s = l <= 127 ? (d * 255 + (max + min) / 2) / (max + min)
                           : (d * 255 + (510 - max - min) / 2) / (510 - max - min);
    saturation = static_cast<unsigned char>(s);
    // Each channel's distance below the maximum, scaled to 0 to 42, about a sixth of the hue
    // circle.
    const int rd = ((max - r) * 42 + d / 2) / d;
    const int gd = ((max - g) * 42 + d / 2) / d;
    const int bd = ((max - b) * 42 + d / 2) / d;
    int h = 0;
    if (r == max)
        h = bd - gd;
    else if (g == max)
        h = 85 + rd - bd;
    else
        h = 170 + gd - rd;
    // Only reds leaning to blue go negative: magenta gives 0 - 42 = -42, which becomes 213.
    if (h < 0)
        h += 255;
    hue = static_cast<unsigned char>(h);
}

int KtColor::Compare(PfColorRef, PfColorRef, eOrder)
{
    return 0;
}

KtTblHls KtColorHls(PfColorRef rgb)
{
    KtTblHls hls;
    KtColor::RGBtoHLS(rgb, hls.hue, hls.lightness, hls.saturation);
    return hls;
}
