#pragma once
// The sizing rules of the solid and hatch pages, free of windows: the cell
// size of the colour swatches, the world size a hatch preview shows and the
// letterboxed rectangle of a picture hatch's preview.
#include <utility>
#include <vector>

#include "core/render/KtViewTypes.h"

class KtHatchPattern;

// The swatch cells of n colours in a list box client of width × height.
struct KtSwatchCell {
    int width = 16;
    int height = 16;
    int rows = 0;    // 0 when the fallback 16 × 16 was taken
    int columns = 0;
};
// As large as all n swatches fit, at least 5 pixels high, the columns
// filling the width; 16 × 16 for no colours or an empty client.
KtSwatchCell KtSolidSwatchCell(int count, int width, int height);

// One family of hatch lines as the preview's scale rule reads it: its dash
// repeat length and its line step across (the y of its delta).
struct KtHatchFamilyExtent {
    double loopLength = 0;
    double step = 0;
};
// The side of the world square a hatch preview shows: a quarter unit for a
// picture hatch; for lines from the longest repeat and the smallest gap or
// step. A size that is not a positive finite number (a step of 0, values
// that are not numbers) gives 1, so the preview always has a world box.
double KtHatchPreviewSize(const std::vector<KtHatchFamilyExtent>& families, bool bitmap);
double KtHatchPreviewSize(const KtHatchPattern& pattern);

// The rectangle (1, 1, size − 1, size − 1) narrowed to a picture of width ×
// height (the aspect kept by moving two sides in by half the rest each), in
// a preview of size pixels. Never narrower than one pixel; a picture without
// size fills the rectangle.
CRect KtHatchLetterbox(int size, int pictureWidth, int pictureHeight);
