#pragma once
// Colour matrices built step by step (brightness, contrast, saturation, hue
// and channel shifts of components) and the filters that change a picture
// in place: brightness, contrast, the white remap, saturation and grey.
#include <span>

#include "platform/PfGdiTypes.h"

class PfBitmap;

// A 5 × 5 matrix of floats for row vectors (r, g, b, a, 1) with components
// 0..1; rows 0-3 weigh the inputs, row 4 is added. Column 4 is never
// computed: it keeps whatever it holds. Operations return 0, or 2 for a null
// matrix or vector. Orders: 1 append (this × M), 0 prepend (M × this).
class CColorMatrixOps {
public:
    static constexpr int kPrepend = 0;
    static constexpr int kAppend = 1;
    static constexpr int kInvalidParameter = 2;

    CColorMatrixOps(); // the identity

    void CopyFrom(const CColorMatrixOps& other);
    int Multiply(const float* matrix, int order);
    int TransformVector(float* values) const;
    int Scale(float red, float green, float blue, float alpha, int order);
    int ScaleColors(float factor, int order);
    int Translate(float red, float green, float blue, float alpha, int order);
    int TranslateColors(float offset, int order);
    int SetSaturation(float saturation, int order);
    int RotateRed(float degrees, int order);
    int RotateGreen(float degrees, int order);
    int RotateBlue(float degrees, int order);
    int ShearBlue(float byRed, float byGreen, int order);
    int RotateHue(float degrees);

    float* Values() { return &m_m[0][0]; }
    const float* Values() const { return &m_m[0][0]; }
    float At(int row, int column) const { return m_m[row][column]; }
    void Set(int row, int column, float value) { m_m[row][column] = value; }

    // How many times the shared pre-hue and post-hue matrices were built (once
    // per program).
    static int HueMatrixBuildCount();

private:
    int Rotate(float degrees, int a, int b, int order);

    float m_m[5][5];
};

// Filter numbers of ApplyImageFilter.
constexpr unsigned kImageFilterBrightness = 8;
constexpr unsigned kImageFilterContrast = 10;
constexpr unsigned kImageFilterWhiteRemap = 12;

// Brightness adds value / 500 (0.2 for 0) to each colour; contrast scales
// colours by 1 + value / 100 (1.3 for 0) around middle grey; the white remap
// turns opaque pure white into (247, 255, 255). Other numbers do nothing.
void ApplyImageFilter(PfBitmap* image, unsigned filter, int value);
// The saturation matrix applied in place; 1 when done, 0 for a null picture.
int SetImageSaturation(PfBitmap* image, float saturation);
// The matrix ApplyImageFilter applies for brightness or contrast (the
// identity for other numbers), and the one SetImageSaturation applies.
CColorMatrixOps ImageFilterMatrix(unsigned filter, int value);
CColorMatrixOps ImageSaturationMatrix(float saturation);
// The matrices applied in turn, in one pass over the picture: each step's
// colours are kept in 0..255 as a filter of its own would keep them, so the
// pixels are those of applying them one after another. Nothing for a null
// picture or no matrices.
void ApplyColorMatrices(PfBitmap* image, std::span<const CColorMatrixOps> matrices);
// Each pixel becomes 0.299 red + 0.587 green + 0.114 blue, truncated; 1 when
// done, 0 for a null picture.
int ConvertToGrayscale(PfBitmap* image);
