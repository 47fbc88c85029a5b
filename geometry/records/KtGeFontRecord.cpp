/*
 * Turns the ratios of one font row into scales for sizing text, falling back to 1 for an unusable
 * multiplier and to 0 where no size can be given.
 */
#include "geometry/records/KtGeFontRecord.h"

#include <cmath>

double KtGeFontRecord::HeightFactor() const
{
    return std::isfinite(heightRatio) && heightRatio != 0.0 ? heightRatio : 1.0;
}

double KtGeFontRecord::EmOfHeight(double faceCell) const
{
    // A height factor of 1.2 and a cell of 1.5 ems give 0.8.
    return std::isfinite(faceCell) && faceCell > 0.0 ? HeightFactor() / faceCell : 0.0;
}

double KtGeFontRecord::StrokeScale() const
{
    return fontType == 0 && std::isfinite(secondRatio) && secondRatio != 0.0 ? secondRatio : 1.0;
}

double KtGeFontRecord::Stretch(double factor) const
{
    if (!std::isfinite(widthFactor) || !(widthFactor > 0.0) || !std::isfinite(factor))
        return 0.0;
    return std::fabs(factor * StrokeScale() / widthFactor);
}
