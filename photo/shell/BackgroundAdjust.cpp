/*
 * Limits the four background settings, applies them to a copy of a photograph and computes a size
 * that fits the screen. AdjustBackground starts from the unchanged picture at each call, so
 * settings replace one another instead of adding up, and a setting of 0 leaves its step out.
 */
#include "photo/shell/BackgroundAdjust.h"

#include <algorithm>
#include <vector>

#include "photo/effects/ColorMatrix.h"
#include "photo/effects/SharpenImage.h"

namespace pictavo {

namespace {

constexpr float kSharpenAmount = 1.0f;
constexpr unsigned kSharpenChannels = 7;
constexpr float kColourStep = 0.1f;

// n x m / d rounded to the nearest integer, at 64 bits.
std::int64_t RoundedQuotient(std::int64_t n, std::int64_t m, std::int64_t d)
{
    // Adds half the divisor before dividing: 5 * 1 / 3 becomes (10 + 3) / 6 = 2. This rounds
    // properly only for values that are not negative.
    return (2 * n * m + d) / (2 * d);
}

} // namespace

BackgroundRange BackgroundValueRange(BackgroundValue value)
{
    switch (value) {
    case BackgroundValue::Brightness:
    case BackgroundValue::Contrast: return {-100, 100};
    case BackgroundValue::Sharpness: return {0, 3};
    case BackgroundValue::Colour: return {0, 25};
    }
    return {0, 0};
}

// Takes a long long so that a number too big for int is limited before it is narrowed: 5000000000
// as brightness gives 100.
int ClampBackgroundValue(BackgroundValue value, long long typed)
{
    const BackgroundRange range = BackgroundValueRange(value);
    return static_cast<int>(std::clamp<long long>(typed, range.low, range.high));
}

int& CBackgroundValues::operator[](BackgroundValue value)
{
    switch (value) {
    case BackgroundValue::Brightness: return brightness;
    case BackgroundValue::Contrast: return contrast;
    case BackgroundValue::Sharpness: return sharpness;
    // Leaves the switch so that every path returns a reference; colour also answers for a value
    // outside the enumeration.
    case BackgroundValue::Colour: break;
    }
    return colour;
}

std::unique_ptr<PfBitmap> AdjustBackground(const PfBitmap& unchanged, const CBackgroundValues& values)
{
    std::unique_ptr<PfBitmap> copy =
        unchanged.Clone(PfRect{0, 0, unchanged.Width(), unchanged.Height()}, PfPixelFormat::Rgb24);
    if (!copy)
        return nullptr;
    // The colour filters of a row run in one pass over the photograph, with
    // the pixels of running them one after another.
    std::vector<CColorMatrixOps> filters;
    if (values.brightness != 0)
        filters.push_back(ImageFilterMatrix(kImageFilterBrightness, values.brightness));
    if (values.contrast != 0)
        filters.push_back(ImageFilterMatrix(kImageFilterContrast, values.contrast));
    if (values.sharpness != 0) {
        // Sharpening must see the brightened and contrasted pixels, so the waiting filters run
        // first. Without the clear they would run a second time at the end.
        ApplyColorMatrices(copy.get(), filters);
        filters.clear();
        SharpenImage(copy.get(), static_cast<float>(values.sharpness), kSharpenAmount, nullptr, kSharpenChannels);
    }
    // A setting of 0 would be a saturation of 1.0, no change; the top setting of 25 gives 3.5.
    if (values.colour != 0)
        filters.push_back(ImageSaturationMatrix(1.0f + static_cast<float>(values.colour) * kColourStep));
    ApplyColorMatrices(copy.get(), filters);
    return copy;
}

tagSIZE BackgroundFitSize(int width, int height, int screenWidth, int screenHeight)
{
    const std::int64_t w = width, h = height;
    const std::int64_t tw = std::int64_t{screenWidth} * 95 / 100, th = std::int64_t{screenHeight} * 95 / 100;
    // A picture that already fits in 95 percent of the screen is never enlarged, and sizes of zero
    // or less come back as given.
    if (w <= 0 || h <= 0 || tw <= 0 || th <= 0 || (tw >= w && th >= h))
        return tagSIZE{width, height};
    std::int64_t nw, nh;
    // Compares tw / w with th / h without dividing. For 4000 by 3000 on a 1920 by 1080 screen the
    // limits are 1824 and 1026; 5472000 is not below 4104000, so height decides and the result is
    // 1368 by 1026.
    if (tw * h < w * th) {
        nw = tw;
        nh = RoundedQuotient(h, tw, w);
    } else {
        nw = RoundedQuotient(w, th, h);
        nh = th;
    }
    // A very thin picture can round to nothing: 10000 by 1 on that screen gives height 0, raised
    // here to 1.
    return tagSIZE{static_cast<int>(std::max<std::int64_t>(nw, 1)), static_cast<int>(std::max<std::int64_t>(nh, 1))};
}

} // namespace pictavo
