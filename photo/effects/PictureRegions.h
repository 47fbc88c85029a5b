#pragma once
// A component's outline region from its picture (every pixel that is not
// the transparent colour, in runs of two or more pixels), and the shadow
// silhouette drawn from the picture or the region.
#include <memory>

#include "platform/PfBitmap.h"
#include "platform/PfGdiTypes.h"
#include "platform/PfRegion.h"

// Rectangles gathered before they are merged into the region, and the step
// by which their block grows.
constexpr int kRegionBatchRects = 2000;
constexpr int kRegionBlockGrowth = 100;

// The region of the bitmap's pixels outside the transparent range
// (transparent ± tolerance, per byte), y = 0 at the top row; runs of a
// single pixel are left out. Null for a null bitmap; an all-transparent
// bitmap gives an empty region.
std::unique_ptr<PfRegion> CreateRegionFromBitmap(const PfBitmap* bitmap, PfColorRef transparent, PfColorRef tolerance);

// The picture's shape in black on white, reduced by divisor (below 1 counts
// as 1) on a canvas 1.095 times the reduced size: from the region (scaled by
// 1 / divisor) when one is given, else from the picture's non-white pixels.
// Null for a null picture or a canvas of no size.
std::unique_ptr<PfBitmap> CreateShadowSilhouette(const PfBitmap* picture, const PfRegion* region, int divisor);
