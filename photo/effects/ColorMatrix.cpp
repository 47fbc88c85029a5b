/*
 * Composes 5 × 5 colour matrices from elementary scales, shifts, rotations and shears, and changes
 * pictures in place with them. Each elementary operation starts from an identity, sets a few cells
 * and hands the result to Multiply, so the order argument alone decides whether it acts before or
 * after what is already there. Single filters draw the picture onto itself through image
 * attributes, whereas a list of matrices can be run directly over the pixels. Hue rotation relies
 * on one shared pair of matrices, filled by the first call and only read afterwards.
 */
#include "photo/effects/ColorMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/PfBitmap.h"
#include "platform/PfGraphics.h"

namespace {

// π as the program computes it once, in single precision, and its degree factor.
const float kPi = 4.0f * std::atan(1.0f);
const float kRadiansPerDegree = kPi / 180.0f;

// These weights sum to 1, which is why a change of saturation leaves greys as they are.
constexpr float kLumRed = 0.3086f, kLumGreen = 0.6094f, kLumBlue = 0.082f;

void Identity(float m[5][5])
{
    std::memset(m, 0, sizeof(float) * 25);
    for (int i = 0; i < 5; ++i)
        m[i][i] = 1;
}

// Blends the identity with a matrix that gives all three outputs the luminance: 1 changes nothing
// and 0 gives grey. At 0.5 pure red becomes about (0.654, 0.154, 0.154).
void SaturationMatrix(float s, float m[5][5])
{
    Identity(m);
    const float w = 1 - s;
    m[0][0] = w * kLumRed + s, m[0][1] = w * kLumRed, m[0][2] = w * kLumRed;
    m[1][0] = w * kLumGreen, m[1][1] = w * kLumGreen + s, m[1][2] = w * kLumGreen;
    m[2][0] = w * kLumBlue, m[2][1] = w * kLumBlue, m[2][2] = w * kLumBlue + s;
}

// The shared matrices of the hue rotation, filled on its first use.
struct HueMatrices {
    CColorMatrixOps pre, post;
    bool built = false;
    int builds = 0;
};

HueMatrices& Hue()
{
    static HueMatrices hue;
    return hue;
}

// The picture is both source and target, at equal size, so only its colours change. Without a
// usable context it is left as it was.
void DrawThrough(PfBitmap& image, const PfImageAttributes& attributes)
{
    PfGraphics g(image);
    if (!g.IsOk())
        return;
    g.DrawImage(image, PfRectF{0, 0, float(image.Width()), float(image.Height())}, PfRect{0, 0, image.Width(), image.Height()},
        &attributes);
}

PfColorMatrix ToMatrix(const float m[5][5])
{
    PfColorMatrix out;
    std::memcpy(out.m, m, sizeof(out.m));
    return out;
}

} // namespace

CColorMatrixOps::CColorMatrixOps()
{
    Identity(m_m);
}

void CColorMatrixOps::CopyFrom(const CColorMatrixOps& other)
{
    std::memcpy(m_m, other.m_m, sizeof(m_m));
}

int CColorMatrixOps::Multiply(const float* matrix, int order)
{
    if (!matrix)
        return kInvalidParameter;
    float other[5][5];
    // Copied first because matrix may point into this object's own values, which are overwritten
    // below.
    std::memcpy(other, matrix, sizeof(other));
    // Vectors are rows, so the left factor acts first. With a scale of 2 in place, appending a
    // shift of 0.1 gives 2r + 0.1, while prepending it gives 2(r + 0.1) = 2r + 0.2.
    const float(*a)[5] = order == kAppend ? m_m : other;
    const float(*b)[5] = order == kAppend ? other : m_m;
    // Only four columns are produced, but the left factor's column 4 is still read in the sum: its
    // 1 in the last row is what carries the right factor's shifts over.
    float result[5][4];
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 5; ++k)
                sum += a[r][k] * b[k][c];
            result[r][c] = sum;
        }
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            m_m[r][c] = result[r][c];
    return 0;
}

// Expects four floats; the fifth component is taken as 1, so row 4 is added in full. Results go to
// a separate buffer since every output needs all four inputs.
int CColorMatrixOps::TransformVector(float* values) const
{
    if (!values)
        return kInvalidParameter;
    float out[4];
    for (int c = 0; c < 4; ++c)
        out[c] = values[0] * m_m[0][c] + values[1] * m_m[1][c] + values[2] * m_m[2][c] + values[3] * m_m[3][c] + m_m[4][c];
    std::memcpy(values, out, sizeof(out));
    return 0;
}

int CColorMatrixOps::Scale(float red, float green, float blue, float alpha, int order)
{
    float m[5][5];
    Identity(m);
    m[0][0] = red, m[1][1] = green, m[2][2] = blue, m[3][3] = alpha;
    return Multiply(&m[0][0], order);
}

int CColorMatrixOps::ScaleColors(float factor, int order)
{
    return Scale(factor, factor, factor, 1, order);
}

int CColorMatrixOps::Translate(float red, float green, float blue, float alpha, int order)
{
    float m[5][5];
    Identity(m);
    m[4][0] = red, m[4][1] = green, m[4][2] = blue, m[4][3] = alpha;
    return Multiply(&m[0][0], order);
}

int CColorMatrixOps::TranslateColors(float offset, int order)
{
    return Translate(offset, offset, offset, 0, order);
}

int CColorMatrixOps::SetSaturation(float saturation, int order)
{
    float m[5][5];
    SaturationMatrix(saturation, m);
    return Multiply(&m[0][0], order);
}

// Turns component b towards component a, which must be different indices. RotateBlue passes a = 1
// and b = 0, so at 90 degrees red moves into green and blue is untouched.
int CColorMatrixOps::Rotate(float degrees, int a, int b, int order)
{
    const float theta = degrees * kRadiansPerDegree;
    float m[5][5];
    Identity(m);
    m[a][a] = m[b][b] = std::cos(theta);
    m[b][a] = std::sin(theta);
    m[a][b] = -std::sin(theta);
    return Multiply(&m[0][0], order);
}

int CColorMatrixOps::RotateRed(float degrees, int order)
{
    return Rotate(degrees, 2, 1, order);
}

int CColorMatrixOps::RotateGreen(float degrees, int order)
{
    return Rotate(degrees, 0, 2, order);
}

int CColorMatrixOps::RotateBlue(float degrees, int order)
{
    return Rotate(degrees, 1, 0, order);
}

// Adds byRed times red and byGreen times green to blue, leaving the other components alone.
int CColorMatrixOps::ShearBlue(float byRed, float byGreen, int order)
{
    float m[5][5];
    Identity(m);
    m[0][2] = byRed;
    m[1][2] = byGreen;
    return Multiply(&m[0][0], order);
}

int CColorMatrixOps::RotateHue(float degrees)
{
    HueMatrices& hue = Hue();
    if (!hue.built) {
        // These two turns bring the grey axis nearly onto the blue axis: (1, 1, 1) becomes about
        // (0.008, 0, 1.732). A later turn about blue therefore leaves greys almost unchanged.
        hue.pre.RotateRed(45, kPrepend);
        hue.pre.RotateGreen(-35, kAppend);
        float lum[4] = {kLumRed, kLumGreen, kLumBlue, 1};
        // The luminance weights must be turned after both rotations and before the shear. Their
        // ratios make the sheared blue proportional to luminance, so turning about blue changes
        // hue but keeps luminance.
        hue.pre.TransformVector(lum);
        const float shearRed = lum[0] / lum[2], shearGreen = lum[1] / lum[2];
        hue.pre.ShearBlue(shearRed, shearGreen, kAppend);
        // Undoes the three steps in reverse order: shear, green turn, red turn. Any change to pre
        // needs its mirror here.
        hue.post.ShearBlue(-shearRed, -shearGreen, kPrepend);
        hue.post.RotateGreen(35, kAppend);
        hue.post.RotateRed(-45, kAppend);
        hue.built = true;
        ++hue.builds;
    }
    Multiply(hue.pre.Values(), kAppend);
    RotateBlue(degrees, kAppend);
    return Multiply(hue.post.Values(), kAppend);
}

// Stays 0 until the first RotateHue, as asking for the count does not build the matrices.
int CColorMatrixOps::HueMatrixBuildCount()
{
    return Hue().builds;
}

CColorMatrixOps ImageFilterMatrix(unsigned filter, int value)
{
    CColorMatrixOps ops;
    switch (filter) {
    case kImageFilterBrightness: {
        // A value of 50 adds 0.1, about 25 levels of 255; negative values darken.
        const float t = value == 0 ? 0.2f : static_cast<float>(value) / 500.0f;
        ops.Set(4, 0, t), ops.Set(4, 1, t), ops.Set(4, 2, t);
        break;
    }
    case kImageFilterContrast: {
        // The shift of (1 - c) / 2 holds 0.5 in place. With value 50, c is 1.5 and the shift
        // -0.25: 0.5 stays 0.5 and 0.2 drops to 0.05.
        const float c = value == 0 ? 1.3f : 1.0f + static_cast<float>(value) / 100.0f;
        ops.Set(0, 0, c), ops.Set(1, 1, c), ops.Set(2, 2, c);
        ops.Set(4, 0, (1 - c) * 0.5f), ops.Set(4, 1, (1 - c) * 0.5f), ops.Set(4, 2, (1 - c) * 0.5f);
        break;
    }
    default: break;
    }
    return ops;
}

CColorMatrixOps ImageSaturationMatrix(float saturation)
{
    float m[5][5];
    SaturationMatrix(saturation, m);
    CColorMatrixOps ops;
    std::memcpy(ops.Values(), m, sizeof(m));
    return ops;
}

void ApplyImageFilter(PfBitmap* image, unsigned filter, int value)
{
    if (!image)
        return;
    PfImageAttributes attributes;
    float m[5][5];
    Identity(m);
    switch (filter) {
    case kImageFilterBrightness:
    case kImageFilterContrast:
        std::memcpy(m, ImageFilterMatrix(filter, value).Values(), sizeof(m));
        attributes.SetColorMatrix(ToMatrix(m));
        break;
    // A matrix acts on all colours alike, so changing a single one takes a remap table.
    case kImageFilterWhiteRemap: {
        const PfColorMap map[] = {{kPfWhite, PfColor::Rgb(247, 255, 255)}};
        attributes.SetRemapTable(map);
        break;
    }
    default: return;
    }
    DrawThrough(*image, attributes);
}

int SetImageSaturation(PfBitmap* image, float saturation)
{
    if (!image)
        return 0;
    float m[5][5];
    SaturationMatrix(saturation, m);
    PfImageAttributes attributes;
    attributes.SetColorMatrix(ToMatrix(m));
    DrawThrough(*image, attributes);
    return 1;
}

void ApplyColorMatrices(PfBitmap* image, std::span<const CColorMatrixOps> matrices)
{
    if (!image || matrices.empty())
        return;
    // One pass holds only for opaque pictures and matrices that leave alpha
    // alone; anything else goes through the filters one by one.
    bool onePass = !image->HasAlpha();
    // The direct pass writes alpha as 255, so one matrix that reads or changes alpha sends the
    // whole list down the slower path.
    for (const CColorMatrixOps& ops : matrices)
        onePass = onePass && ops.At(0, 3) == 0 && ops.At(1, 3) == 0 && ops.At(2, 3) == 0 && ops.At(3, 3) == 1 &&
                  ops.At(4, 3) == 0;
    if (!onePass) {
        for (const CColorMatrixOps& ops : matrices) {
            float m[5][5];
            std::memcpy(m, ops.Values(), sizeof(m));
            PfImageAttributes attributes;
            attributes.SetColorMatrix(ToMatrix(m));
            DrawThrough(*image, attributes);
        }
        return;
    }
    float level[256];
    for (int i = 0; i < 256; ++i)
        level[i] = static_cast<float>(i) / 255.0f;
    // One step as a filter of its own computes it: alpha 1, the result kept
    // in 0..1 and rounded to a level.
    auto stepOf = [](const CColorMatrixOps& ops, const float v[3], int j) {
        // Clamping after each step is why the matrices cannot simply be multiplied together: level
        // 220 raised by 0.2 stops at 255, and lowering it by 0.2 then gives 204, not 220. A result
        // that is not finite counts as 0.
        const float o =
            v[0] * ops.At(0, j) + v[1] * ops.At(1, j) + v[2] * ops.At(2, j) + 1.0f * ops.At(3, j) + ops.At(4, j);
        return static_cast<uint8_t>(std::clamp(std::isfinite(o) ? o : 0.0f, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    // A matrix whose colours do not mix is three tables of 256 levels; tables
    // in a row fold into one. A mixing matrix stays a matrix.
    struct Step {
        bool table = true;
        uint8_t levels[3][256];
        const CColorMatrixOps* mix = nullptr;
    };
    std::vector<Step> steps;
    for (const CColorMatrixOps& ops : matrices) {
        const bool separate = ops.At(1, 0) == 0 && ops.At(2, 0) == 0 && ops.At(0, 1) == 0 && ops.At(2, 1) == 0 &&
                              ops.At(0, 2) == 0 && ops.At(1, 2) == 0;
        if (!separate) {
            Step step;
            step.table = false;
            // Points into the caller's span, which outlives the local list of steps.
            step.mix = &ops;
            steps.push_back(step);
            continue;
        }
        // A new table starts with every level mapped to itself, so the folding below treats a
        // first matrix like any later one.
        if (steps.empty() || !steps.back().table) {
            steps.emplace_back();
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 256; ++i)
                    steps.back().levels[j][i] = static_cast<uint8_t>(i);
        }
        Step& step = steps.back();
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 256; ++i) {
                const float v = level[step.levels[j][i]];
                // The weights of the other two colours are 0 here, so any finite filler serves for
                // them.
                const float same[3] = {v, v, v};
                // Looks up the level reached so far and stores the new result over it, which
                // applies this matrix after the ones already folded in.
                step.levels[j][i] = stepOf(ops, same, j);
            }
    }
    image->Flush();
    for (int y = 0; y < image->Height(); ++y) {
        uint32_t* row = image->Row(y);
        for (int x = 0; x < image->Width(); ++x) {
            uint8_t c[3] = {uint8_t(row[x] >> 16), uint8_t(row[x] >> 8), uint8_t(row[x])};
            for (const Step& step : steps) {
                if (step.table) {
                    c[0] = step.levels[0][c[0]], c[1] = step.levels[1][c[1]], c[2] = step.levels[2][c[2]];
                    continue;
                }
                // All three inputs are taken before any is overwritten, since each output mixes
                // them.
                const float v[3] = {level[c[0]], level[c[1]], level[c[2]]};
                c[0] = stepOf(*step.mix, v, 0), c[1] = stepOf(*step.mix, v, 1), c[2] = stepOf(*step.mix, v, 2);
            }
            row[x] = 0xFF000000u | (uint32_t{c[0]} << 16) | (uint32_t{c[1]} << 8) | c[2];
        }
    }
    image->MarkDirty();
}

int ConvertToGrayscale(PfBitmap* image)
{
    if (!image)
        return 0;
    PfLockedPixels pixels(*image, true);
    for (int y = 0; y < pixels.Rect().height; ++y)
        for (int x = 0; x < pixels.Rect().width; ++x) {
            const PfColor c = pixels.Get(x, y);
            // The fraction is cut off, so pure red gives 76.245 and then 76. These weights differ
            // from the ones used for saturation.
            const auto grey = static_cast<uint8_t>(0.114 * c.B() + 0.587 * c.G() + 0.299 * c.R());
            pixels.Set(x, y, PfColor(c.A(), grey, grey, grey));
        }
    return 1;
}
