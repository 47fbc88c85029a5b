#pragma once
// Fitting, cropping, resizing, tiling and rotating pictures of the image
// editor, and the two small operations on bitmap handles (colour
// replacement, copy). Every function draws the source onto a new 24-bit
// bitmap; the quality settings each one uses are the rows of
// BitmapQualityTable. The caller owns every bitmap returned.
#include <memory>
#include <span>

#include "platform/PfBitmap.h"
#include "platform/PfGdiTypes.h"

// The drawing settings of one function and mode, by the platform's numbers;
// -1 leaves the context's default.
struct BitmapQualityRow {
    const char* function;
    bool fast;
    int interpolation;
    int smoothing;
    int compositingQuality;
    int compositingMode;
    int pixelOffset;
    bool clearWhite; // the canvas is cleared to opaque white (else it stays black)
    bool whiteKey;   // pure white source pixels are not drawn
};

std::span<const BitmapQualityRow> BitmapQualityTable();
// The row of a function and mode; null for a name the table lacks.
const BitmapQualityRow* FindBitmapQuality(const char* function, bool fast);

// The source scaled into width × height with its proportions kept, standing
// on the bottom edge or centred, on background (left black when its ARGB is
// 0). A null source gives the empty canvas; null when the canvas cannot be made.
std::unique_ptr<PfBitmap> CreateFittedImage(const PfBitmap* source, int width, int height, PfColor background, bool centre);

// The smallest rectangle of the source holding every pixel whose colour
// differs from key (a colour reference); the whole picture when none does.
std::unique_ptr<PfBitmap> CropImageToContent(const PfBitmap* source, PfColorRef key);

// The whole source stretched over width × height (proportions not kept).
std::unique_ptr<PfBitmap> ResizeImage(const PfBitmap* source, int width, int height, bool fast);

// image replaced by a 24-bit copy stretched to width × height. 0 when done or
// when image is null; the status (InvalidParameter) when the new bitmap
// cannot be made, image then unchanged.
int ResizeImageInPlace(std::unique_ptr<PfBitmap>& image, int width, int height, bool fast);

// The source stretched to width × height as a bitmap handle.
PfBitmapHandle ResizeToHBITMAP(const PfBitmap* source, int width, int height, bool fast);

// width × height filled with the pattern, resized by the scales (normal
// quality), repeated from the top-left corner. A scale that leaves no tile
// of at least one pixel (0, negative, not a number, beyond the size limit)
// gives the canvas without the pattern.
std::unique_ptr<PfBitmap> CreateTiledImage(const PfBitmap* pattern, int width, int height, float scaleX, float scaleY, bool fast);

// The source scaled to width × height and turned clockwise on the screen by
// the angle, on a white canvas just large enough. Null for a null source, an
// angle that is not finite, or a canvas that cannot be made.
std::unique_ptr<PfBitmap> RotateImage(const PfBitmap* source, float angleDegrees, int width, int height);

// A copy of bitmap with the pixels of exactly the colour from turned into to;
// bitmap is released when deleteSource is set. Null for a null bitmap.
PfBitmapHandle ReplaceBitmapColor(PfBitmapHandle& bitmap, PfColorRef from, PfColorRef to, bool deleteSource);

// target becomes a copy of source of the same size and format. Nothing
// happens when either is null or source holds no bitmap.
void CopyBitmapInto(const PfBitmapHandle* source, PfBitmapHandle* target);
