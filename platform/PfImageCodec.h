#pragma once
// PNG and JPEG files to and from PfImage, through libpng and libjpeg, GIF
// and TIFF files to PfImage through giflib and libtiff, and the choice of
// decoder by a file's first bytes. The outside
// libraries stay inside platform: callers see only these functions.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/PfImage.h"

enum class PfCodecStatus {
    Ok,
    Unreadable, // not of the format, damaged or cut short
    TooLarge,   // announces more than PfImage::kMaxPixels pixels; refused before decoding
};

// Each decoder leaves out untouched unless it answers Ok.
PfCodecStatus PfDecodePng(const uint8_t* data, size_t size, PfImage& out);
PfCodecStatus PfDecodeJpeg(const uint8_t* data, size_t size, PfImage& out);
// The same made smaller while it is decoded (by 1/2, 1/4 or 1/8), as far as
// both sides stay at least minWidth and minHeight: for thumbnails, at a
// fraction of the full decode's cost.
PfCodecStatus PfDecodeJpegAtLeast(const uint8_t* data, size_t size, int minWidth, int minHeight, PfImage& out);
// The first picture of a GIF over a transparent screen of the file's size;
// the transparent colour reads as transparent pixels.
PfCodecStatus PfDecodeGif(const uint8_t* data, size_t size, PfImage& out);
// The first picture of a TIFF, every kind libtiff turns into RGBA.
PfCodecStatus PfDecodeTiff(const uint8_t* data, size_t size, PfImage& out);
// A PNG, a JPEG, a GIF, a TIFF or a bitmap file ("BM" file header), told by
// its first bytes.
PfCodecStatus PfDecodeImage(const uint8_t* data, size_t size, PfImage& out);

// Each encoder replaces out with the file's bytes; false (out empty) for an
// empty image or a failure of the library. JPEG is written at the quality
// given (1 to 100, 90 unless told), with every pixel shown over white as
// PfOverWhite does.
bool PfEncodePng(const PfImage& image, std::vector<uint8_t>& out);
// Opaque 24-bit rows (blue, green, red bytes, stride bytes apart, the
// bottom row first when bottomUp) as an RGB PNG in one pass; false (out
// empty) for bad sizes or a failure of the library.
bool PfEncodePngBgrRows(const uint8_t* rows, int width, int height, size_t stride, bool bottomUp,
    std::vector<uint8_t>& out);
bool PfEncodeJpeg(const PfImage& image, std::vector<uint8_t>& out, int quality = 90);

// The colour over white, opaque: how an image without alpha shows a
// transparent pixel.
PfRgba PfOverWhite(PfRgba colour);
