/*
 * Works out swatch cells, hatch preview scales and picture rectangles from plain numbers. The two
 * KtHatchPreviewSize functions belong together: one gathers the line families of a pattern, the
 * other applies the rule to them. The other functions stand alone and keep no state.
 */
#include "core/controls/KtFillPageRules.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "core/render/KtHatchPattern.h"

namespace {
constexpr int kSmallestSwatch = 6;
constexpr int kLowestSwatch = 5;
constexpr double kPictureHatchSize = 0.25;
constexpr double kNoGap = 2147483647.0;
} // namespace

KtSwatchCell KtSolidSwatchCell(int count, int width, int height)
{
    KtSwatchCell cell;
    if (count <= 0 || width <= 0 || height <= 0)
        return cell;
    // Example: 3 colours in 100 × 30. Size 30 still gives 3 × 1 cells and 31 gives none, so the
    // height is 30 with one row, three columns and a width of 30 + 10 / 3 = 33.
    int s = kSmallestSwatch;
    // Grows while all swatches still fit; ends at the latest when s passes
    // the shorter side (a quotient of 0).
    while (int64_t(width / s) * int64_t(height / s) >= count)
        ++s;
    // The loop ends on the first size that fails, so one less is the answer; if 6 already fails,
    // this gives 5, the lower limit.
    --s;
    cell.height = s > kLowestSwatch ? s : kLowestSwatch;
    cell.rows = height / cell.height > 1 ? height / cell.height : 1;
    // Rounded up, so that a partly filled last column is counted.
    cell.columns = (count + cell.rows - 1) / cell.rows;
    if (cell.columns < 1)
        cell.columns = 1;
    cell.width = cell.height + (width - cell.height * cell.columns) / cell.columns;
    return cell;
}

double KtHatchPreviewSize(const std::vector<KtHatchFamilyExtent>& families, bool bitmap)
{
    if (bitmap)
        return kPictureHatchSize;
    double longest = 0, smallest = kNoGap;
    for (const KtHatchFamilyExtent& f : families) {
        if (std::fabs(f.loopLength) > longest)
            longest = std::fabs(f.loopLength);
        if (f.loopLength < 0 && std::fabs(f.loopLength) < smallest)
            smallest = std::fabs(f.loopLength);
        if (smallest > f.step)
            smallest = std::fabs(f.step);
    }
    double q;
    // Longest 1 and smallest 0.25 give 0.3125; 1 and 0.75 give 1.25; no repeat at all and 0.5 give
    // 2.
    if (2 * smallest <= longest)
        q = 1.25 * smallest;
    else if (std::fabs(longest) < 1e-6)
        q = 4 * smallest;
    else
        q = 1.25 * longest;
    return std::isfinite(q) && q > 0 ? q : 1.0;
}

double KtHatchPreviewSize(const KtHatchPattern& pattern)
{
    std::vector<KtHatchFamilyExtent> families;
    const int count = pattern.hatchLineCount();
    for (int i = 0; i < count; ++i) {
        KtHatchLine* line = nullptr;
        try {
            line = pattern.hatchLinePtr(i);
        } catch (const std::invalid_argument&) {
            break; // the count says more than the pattern holds
        }
        if (line)
            families.push_back({line->loopLength(), line->delta().y});
    }
    return KtHatchPreviewSize(families, pattern.isBitmap() != 0);
}

CRect KtHatchLetterbox(int size, int pictureWidth, int pictureHeight)
{
    CRect rect{1, 1, size - 1, size - 1};
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return rect;
    const double aspect = double(pictureWidth) / double(pictureHeight);
    if (aspect > 1) {
        // A 200 × 100 picture at size 64 leaves p = 32, so top becomes 17 and bottom 47.
        const int p = size - int(std::floor(size / aspect));
        rect.top += p / 2;
        rect.bottom -= p / 2;
        // For a very flat picture the sides would meet or cross; a strip one pixel high in the
        // middle is used.
        if (rect.bottom <= rect.top) {
            rect.top = size / 2;
            rect.bottom = rect.top + 1;
        }
    } else {
        // A square picture also comes this way, with p = 0, and keeps the full rectangle.
        const int p = size - int(std::floor(size * aspect));
        rect.left += p / 2;
        rect.right -= p / 2;
        if (rect.right <= rect.left) {
            rect.left = size / 2;
            rect.right = rect.left + 1;
        }
    }
    return rect;
}
