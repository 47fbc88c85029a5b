/*
 * Each operation makes a new bitmap and draws, clones or crops the source into it. The drawing
 * functions that take their settings from the table look up a row by their own name, apply it to
 * the graphics context, then draw. The plain resizes share one stretching helper, and tiling first
 * resizes its pattern through the same path before filling the canvas with it. A null result
 * generally means there was no source or no bitmap could be made, while a context that fails gives
 * back the new bitmap undrawn.
 */
#include "photo/effects/BitmapFitting.h"

#include <cmath>
#include <cstring>

#include "platform/PfGraphics.h"

namespace {

// The names are lookup keys compared letter by letter with the literals passed to
// FindBitmapQuality. Callers in this file dereference the result without a null test, so renaming
// a row here means changing its literal too.
constexpr BitmapQualityRow kQuality[] = {
    // function, fast, interpolation, smoothing, compositing quality, compositing mode, pixel offset, white canvas, white key
    {"ResizeImage", false, 6, 2, 2, 0, 2, false, false},
    {"ResizeImage", true, 5, 3, 1, 0, 2, true, true},
    {"CreateTiledImage", false, 6, 2, 2, 0, 2, false, false},
    {"CreateTiledImage", true, 5, 3, 1, 0, 2, true, true},
    {"ResizeImageInPlace", false, 1, 4, 1, 0, 2, false, false},
    {"ResizeImageInPlace", true, 5, 3, 1, 0, 2, true, true},
    {"ResizeToHBITMAP", false, 1, 4, 1, 0, 2, false, false},
    {"ResizeToHBITMAP", true, 2, 4, 2, 0, 2, true, true},
    {"RotateImage", false, 5, 1, -1, -1, -1, true, true},
    {"CreateFittedImage", false, 5, -1, -1, -1, -1, false, false},
};

// Serves as both the low and the high end of the key range, so only exact white matches and a
// near-white such as (254, 255, 255) is still drawn.
constexpr PfColor kWhiteKey{0x00FFFFFFu};

// Has to run before the picture is drawn, because the clear at its end covers the whole canvas.
// Zero is a real setting and is applied; only negative entries are skipped.
void Configure(PfGraphics& g, const BitmapQualityRow& row)
{
    if (row.interpolation >= 0)
        g.SetInterpolationMode(row.interpolation);
    if (row.smoothing >= 0)
        g.SetSmoothingMode(row.smoothing);
    if (row.compositingQuality >= 0)
        g.SetCompositingQuality(row.compositingQuality);
    if (row.compositingMode >= 0)
        g.SetCompositingMode(row.compositingMode);
    if (row.pixelOffset >= 0)
        g.SetPixelOffsetMode(row.pixelOffset);
    if (row.clearWhite)
        g.Clear(kPfWhite);
}

PfImageAttributes AttributesOf(const BitmapQualityRow& row)
{
    PfImageAttributes attributes;
    if (row.whiteKey)
        attributes.SetColorKey(kWhiteKey, kWhiteKey);
    return attributes;
}

PfRect Whole(const PfBitmap& b)
{
    return PfRect{0, 0, b.Width(), b.Height()};
}

// The source stretched over a new width × height bitmap with the settings
// of one row of the table.
std::unique_ptr<PfBitmap> Stretch(const PfBitmap& source, int width, int height, const BitmapQualityRow& row)
{
    auto target = PfBitmap::Create(width, height);
    if (!target)
        return nullptr;
    PfGraphics g(*target);
    // Null is kept for a bitmap that could not be made; with no usable context the caller gets the
    // blank one.
    if (!g.IsOk())
        return target;
    Configure(g, row);
    const PfImageAttributes attributes = AttributesOf(row);
    g.DrawImage(source, PfRectF{0, 0, float(width), float(height)}, Whole(source), &attributes);
    return target;
}

} // namespace

std::span<const BitmapQualityRow> BitmapQualityTable()
{
    return kQuality;
}

// The exact pair is searched first over the whole table, so a function with two rows never falls
// through to the wrong mode. The pointer refers to the constant table and stays valid for the
// whole run.
const BitmapQualityRow* FindBitmapQuality(const char* function, bool fast)
{
    for (const auto& row : kQuality)
        if (std::strcmp(row.function, function) == 0 && row.fast == fast)
            return &row;
    // The functions of one mode use that row for either flag.
    for (const auto& row : kQuality)
        if (std::strcmp(row.function, function) == 0)
            return &row;
    return nullptr;
}

std::unique_ptr<PfBitmap> CreateFittedImage(const PfBitmap* source, int width, int height, PfColor background, bool centre)
{
    // Made before the source is tested, which is how a null source still yields a canvas.
    auto canvas = PfBitmap::Create(width, height);
    if (!canvas || !source)
        return canvas;
    const int64_t sw = source->Width(), sh = source->Height();
    int64_t dw = sw, dh = sh;
    // A source smaller on both sides keeps its size and is never enlarged: 100 × 50 on a 200 × 200
    // canvas stays 100 × 50. One that equals or exceeds either side goes through the scaling.
    if (!(sw < width && sh < height)) {
        // Compares the two proportions by cross-multiplying, in 64 bits so the products cannot
        // overflow. For 800 × 400 into 200 × 200, 160000 >= 80000, so the width fills the canvas
        // and the height becomes 200 * 400 / 800 = 100.
        if (sw * height >= sh * width) {
            dw = width;
            dh = int64_t{width} * sh / sw;
        } else {
            dh = height;
            dw = int64_t{height} * sw / sh;
        }
        // A side that rounds away still shows as a thin strip.
        if (dw < 1)
            dw = 20;
        // For example, 5000 × 10 into 100 × 100 gives a height of 100 * 10 / 5000 = 0, which
        // becomes 20.
        if (dh < 1)
            dh = 20;
    }
    const int64_t left = (width - dw) / 2;
    const int64_t top = centre ? (height - dh) / 2 : height - dh;
    PfGraphics g(*canvas);
    if (!g.IsOk())
        return canvas;
    Configure(g, *FindBitmapQuality("CreateFittedImage", false));
    // The whole ARGB value is tested, so opaque black (0xFF000000) still clears the canvas.
    if (background.argb != 0)
        g.Clear(background);
    g.DrawImage(*source, PfRectF{float(left), float(top), float(dw), float(dh)}, Whole(*source));
    return canvas;
}

std::unique_ptr<PfBitmap> CropImageToContent(const PfBitmap* source, PfColorRef key)
{
    if (!source)
        return nullptr;
    const PfColor k = PfColor::FromRef(key);
    // The bounds start inside out, so the first content pixel sets all four. If right is still -1
    // after the scan, no pixel differed from the key.
    int left = source->Width(), right = -1, top = source->Height(), bottom = -1;
    source->Flush();
    for (int y = 0; y < source->Height(); ++y)
        for (int x = 0; x < source->Width(); ++x) {
            const PfColor c = source->GetPixel(x, y);
            // A 32-bit bitmap keeps its colour premultiplied, so a pixel of
            // alpha 0 has lost its colour (transparent white reads as black):
            // it counts as the key's, background whatever the key.
            if (source->HasAlpha() && c.A() == 0)
                continue;
            if (c.R() == k.R() && c.G() == k.G() && c.B() == k.B())
                continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    PfRect rect = Whole(*source);
    // Both bounds are inclusive, hence the + 1: content from column 3 to column 7 is 5 wide.
    if (right >= 0)
        rect = PfRect{left, top, right - left + 1, bottom - top + 1};
    // Made opaque, any alpha of the source shows over black.
    return source->Clone(rect, PfPixelFormat::Rgb24);
}

std::unique_ptr<PfBitmap> ResizeImage(const PfBitmap* source, int width, int height, bool fast)
{
    if (!source)
        return nullptr;
    return Stretch(*source, width, height, *FindBitmapQuality("ResizeImage", fast));
}

int ResizeImageInPlace(std::unique_ptr<PfBitmap>& image, int width, int height, bool fast)
{
    if (!image)
        return 0;
    auto resized = Stretch(*image, width, height, *FindBitmapQuality("ResizeImageInPlace", fast));
    if (!resized)
        return static_cast<int>(PfStatus::InvalidParameter);
    // The old picture is released only here, after Stretch has finished reading it.
    image = std::move(resized);
    return static_cast<int>(PfStatus::Ok);
}

PfBitmapHandle ResizeToHBITMAP(const PfBitmap* source, int width, int height, bool fast)
{
    if (!source)
        return nullptr;
    return Stretch(*source, width, height, *FindBitmapQuality("ResizeToHBITMAP", fast));
}

std::unique_ptr<PfBitmap> CreateTiledImage(const PfBitmap* pattern, int width, int height, float scaleX, float scaleY, bool fast)
{
    if (!pattern)
        return nullptr;
    auto canvas = PfBitmap::Create(width, height);
    if (!canvas)
        return nullptr;
    PfGraphics g(*canvas);
    if (!g.IsOk())
        return canvas;
    Configure(g, *FindBitmapQuality("CreateTiledImage", fast));
    // The tile's sides are worked out in float, as the scales are: 10 pixels
    // at 0.7 make 7 (in double the product is 6.9999999 and truncates to 6).
    const float tw = std::trunc(static_cast<float>(pattern->Width()) * scaleX);
    // Truncating before the test turns a side below one pixel into 0, which is then refused: 10
    // pixels at 0.05 give 0.5, then 0.
    const float th = std::trunc(static_cast<float>(pattern->Height()) * scaleY);
    // A scale of 1e30 or NaN must not reach an int.
    if (!(tw >= 1) || !(th >= 1)
        || !PfBitmap::SizeAllowed(int64_t(std::min(tw, 1e12f)), int64_t(std::min(th, 1e12f))))
        return canvas;
    auto tile = ResizeImage(pattern, int(tw), int(th), false);
    if (!tile)
        return canvas;
    g.FillRectangle(PfBrush::Texture(*tile, PfWrapMode::Tile), PfRectF{0, 0, float(width), float(height)});
    return canvas;
}

std::unique_ptr<PfBitmap> RotateImage(const PfBitmap* source, float angleDegrees, int width, int height)
{
    if (!source)
        return nullptr;
    constexpr double kPi = 3.141592654, kTwoPi = 6.283185308;
    double theta = angleDegrees * kPi / 180;
    if (!std::isfinite(theta))
        return nullptr;
    // One reduction into [0, 2π): adding or subtracting 2π one turn at a
    // time would never end for a huge angle.
    theta = std::fmod(theta, kTwoPi);
    // fmod keeps the sign of its first operand, so -90 degrees arrives here as about -1.571 and
    // becomes about 4.712.
    if (theta < 0)
        theta += kTwoPi;
    // Adding a full turn to a tiny negative angle can round to exactly kTwoPi, which lies outside
    // the half-open range.
    if (theta >= kTwoPi)
        theta = 0;
    // Absolute values let one bounding-box formula serve all four quadrants. At 30 degrees, 100 ×
    // 50 needs ceil(86.6 + 25) = 112 by ceil(50 + 43.3) = 94.
    const double c = std::fabs(std::cos(theta)), s = std::fabs(std::sin(theta));
    const double cw = std::ceil(c * width + s * height), ch = std::ceil(s * width + c * height);
    // Checked while still in double, since converting an out-of-range value to int is undefined.
    if (!(cw >= 1) || !(ch >= 1) || cw > double(PfBitmap::kMaxPixels) || ch > double(PfBitmap::kMaxPixels))
        return nullptr;
    const int W = int(cw), H = int(ch);
    auto canvas = PfBitmap::Create(W, H);
    if (!canvas)
        return nullptr;
    auto at = [](double x, double y) { return PfPointF{float(int(x)), float(int(y))}; };
    PfPointF points[3];
    // The three points are where the source's top-left, top-right and bottom-left corners land;
    // the fourth follows from them. Each quadrant puts different corners on the canvas edges. For
    // 100 × 50 at 30 degrees they are (25, 0), (112, 50) and (0, 43), fractions cut off.
    if (theta < 1.570796327) {
        points[0] = at(s * height, 0), points[1] = at(W, s * width), points[2] = at(0, c * height);
    } else if (theta < 3.141592654) {
        points[0] = at(W, c * height), points[1] = at(s * height, H), points[2] = at(c * width, 0);
    } else if (theta < 4.712388981) {
        points[0] = at(c * width, H), points[1] = at(0, c * height), points[2] = at(W, s * width);
    } else {
        points[0] = at(0, s * width), points[1] = at(c * width, 0), points[2] = at(s * height, H);
    }
    PfGraphics g(*canvas);
    if (!g.IsOk())
        return canvas;
    const BitmapQualityRow& row = *FindBitmapQuality("RotateImage", false);
    Configure(g, row);
    const PfImageAttributes attributes = AttributesOf(row); // no colour matrix, white key
    g.DrawImage(*source, points, Whole(*source), &attributes);
    return canvas;
}

PfBitmapHandle ReplaceBitmapColor(PfBitmapHandle& bitmap, PfColorRef from, PfColorRef to, bool deleteSource)
{
    if (!bitmap)
        return nullptr;
    PfBitmapHandle target = bitmap->Clone(Whole(*bitmap), PfPixelFormat::Rgb24);
    if (target) {
        PfGraphics g(*target);
        PfImageAttributes attributes;
        const PfColorMap map[] = {{PfColor::FromRef(from), PfColor::FromRef(to)}};
        attributes.SetRemapTable(map);
        g.DrawImage(*bitmap, PfRectF{0, 0, float(bitmap->Width()), float(bitmap->Height())}, Whole(*bitmap), &attributes);
    }
    // Must follow the drawing, which reads the original a second time through the remap table. The
    // release does not depend on whether the clone succeeded.
    if (deleteSource)
        bitmap.reset();
    return target;
}

void CopyBitmapInto(const PfBitmapHandle* source, PfBitmapHandle* target)
{
    // The clone is complete before the assignment replaces the old bitmap, so both pointers may
    // name the same handle.
    if (!source || !target || !*source)
        return;
    *target = (*source)->Clone();
}
