/*
 * Works out how a print area lands on paper: one scale with centred margins, or a grid of tiles,
 * plus corner marks and the pixel size of a picture. KtPrintTiles::Make gets both grid dimensions
 * from KtPrintStepCount; Tile and Continues then turn a running index into a column and row of
 * that grid, and the result of Continues decides which strokes KtPrintContinuationMarks returns.
 * Unusable numbers give an empty optional, and no state is shared between calls.
 */
#include "core/print/KtPrintLayout.h"

#include <cmath>

// The tighter direction sets the scale. Page 8 × 10 and area 4 × 4: aspect 0.8 is below 1, so
// bottom and top each grow by (10 - 8) / 2 = 1 and the scale is 8 / 4 = 2. The margins stay
// untouched when nothing is returned.
std::optional<double> KtPrintFit(const KtGePoint2d& area, const KtGePoint2d& page, KtPrintMargins& margins)
{
    if (!(std::fabs(page.x) > 0) || !(std::fabs(page.y) > 0) || !std::isfinite(page.x) || !std::isfinite(page.y))
        return std::nullopt;
    // Written as !(x > 0) so that NaN is refused along with zero and negative sizes.
    if (!(area.x > 0) || !(area.y > 0) || !std::isfinite(area.x) || !std::isfinite(area.y))
        return std::nullopt;
    const double pageAspect = page.x / page.y;
    const double areaAspect = area.x / area.y;
    if (pageAspect > areaAspect) {
        // The page is wider than the area: the slack lies across.
        const double half = (page.x - page.y * areaAspect) / 2;
        margins.left += half;
        margins.right += half;
        return page.y / area.y;
    }
    if (pageAspect < areaAspect) {
        const double half = (page.y - page.x / areaAspect) / 2;
        margins.bottom += half;
        margins.top += half;
    }
    return page.x / area.x;
}

// From 0 to 10 in steps of 4 the quotient is just under 2.5, giving 3 steps at 0, 4 and 8. With
// end 8 it is just under 2, so the step that would begin at 8 is not counted.
std::optional<int> KtPrintStepCount(double start, double end, double step, double tolerance)
{
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(step) || !(step > 0))
        return std::nullopt;
    // Steps k = 0, 1, ... begin at start + k × step; those beginning more
    // than tolerance before end count, the first always.
    const double steps = std::ceil((end - tolerance - start) / step);
    // Compared as a double before the cast, since converting an out-of-range value to int is
    // undefined. A NaN or infinite tolerance also ends here.
    if (!std::isfinite(steps) || steps > double(INT32_MAX))
        return std::nullopt;
    int count = steps < 1 ? 1 : int(steps);
    // The closed form may be one off where start + k × step meets the edge
    // to the last bit; the rule decides.
    while (count > 1 && !(start + (count - 1) * step + tolerance < end))
        --count;
    while (count < INT32_MAX && start + count * step + tolerance < end)
        ++count;
    return count;
}

std::optional<KtPrintTiles> KtPrintTiles::Make(const KtGeBox2d& area, const KtGePoint2d& firstCorner,
    const KtGePoint2d& tileSize, double tolerance)
{
    const auto across = KtPrintStepCount(firstCorner.x, area.Max().x, tileSize.x, tolerance);
    const auto down = KtPrintStepCount(firstCorner.y, area.Max().y, tileSize.y, tolerance);
    // Both optionals are tested before they are read, and the product is widened first: 100000 ×
    // 100000 would overflow an int.
    if (!across || !down || int64_t(*across) * *down > kMostTiles)
        return std::nullopt;
    KtPrintTiles tiles;
    tiles.m_corner = firstCorner;
    tiles.m_size = tileSize;
    tiles.m_across = *across;
    tiles.m_down = *down;
    return tiles;
}

KtGeBox2d KtPrintTiles::Tile(int64_t index) const
{
    // With 3 across, index 7 is column 1 of row 2. The zero test keeps a default-built object from
    // dividing by zero; the index itself is not checked against Count.
    const int64_t column = m_across > 0 ? index % m_across : 0;
    const int64_t row = m_across > 0 ? index / m_across : 0;
    // Each edge is computed from the first corner, so a tile starts exactly
    // where the one before it ends.
    const double x0 = m_corner.x + double(column) * m_size.x;
    const double y0 = m_corner.y + double(row) * m_size.y;
    return KtGeBox2d(x0, y0, m_corner.x + double(column + 1) * m_size.x, m_corner.y + double(row + 1) * m_size.y);
}

KtPrintTiles::Beyond KtPrintTiles::Continues(int64_t index) const
{
    const int64_t column = m_across > 0 ? index % m_across : 0;
    const int64_t row = m_across > 0 ? index / m_across : 0;
    Beyond on;
    on.left = column > 0;
    on.right = column + 1 < m_across;
    on.below = row > 0;
    on.above = row + 1 < m_down;
    return on;
}

// An edge the area crosses gets two strokes along it, one from each end. With only right set, they
// run down from (right, 0) and up from (right, bottom).
std::vector<KtPrintStroke> KtPrintContinuationMarks(int right, int bottom, int length, const KtPrintTiles::Beyond& on)
{
    std::vector<KtPrintStroke> strokes;
    // Device rows grow downwards: the top of the page is row 0.
    if (on.left)
        strokes.push_back({0, 0, 0, length});
    if (on.above)
        strokes.push_back({0, 0, length, 0});
    if (on.right)
        strokes.push_back({right, 0, right, length});
    if (on.above)
        strokes.push_back({right, 0, right - length, 0});
    if (on.left)
        strokes.push_back({0, bottom, 0, bottom - length});
    if (on.below)
        strokes.push_back({0, bottom, length, bottom});
    if (on.right)
        strokes.push_back({right, bottom, right, bottom - length});
    if (on.below)
        strokes.push_back({right, bottom, right - length, bottom});
    return strokes;
}

std::optional<KtPrintPicture> KtPrintPictureSize(double width, double height, double aspect, int ppiX, int ppiY)
{
    if (!(width > 0) || !(height > 0) || !(aspect > 0) || !std::isfinite(aspect) || !std::isfinite(width)
        || !std::isfinite(height) || ppiX <= 0 || ppiY <= 0)
        return std::nullopt;
    KtPrintPicture picture;
    picture.width = width;
    picture.height = height;
    // A rectangle narrower than the aspect keeps its width. 3000 × 2400 at 300 per inch with
    // aspect 2 becomes 3000 × 1500, which is 1200 × 600 picture pixels.
    if (width / height < aspect)
        picture.height = width / aspect;
    else
        picture.width = height * aspect;
    // The picture is drawn at draft resolution: 120 pixels an inch of paper.
    constexpr double kDraftPpi = 120;
    constexpr double kMostPixels = 6760000; // 2600 × 2600
    double px = picture.width / ppiX * kDraftPpi;
    double py = picture.height / ppiY * kDraftPpi;
    if (px * py > kMostPixels) {
        // The root makes the new product equal the limit while one factor keeps the aspect: 5200 ×
        // 5200 shrinks by 0.5 to 2600 × 2600.
        const double shrink = 2600 / std::sqrt(px * py);
        px *= shrink;
        py *= shrink;
    }
    picture.pixelsX = int(px);
    picture.pixelsY = int(py);
    if (picture.pixelsX < 1 || picture.pixelsY < 1)
        return std::nullopt;
    return picture;
}
