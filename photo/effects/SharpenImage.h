#pragma once
// Sharpening a picture in place by unsharp masking.
#include "platform/PfGdiTypes.h"

class PfBitmap;

// Sharpens the channels of channelMask (1 blue, 2 green, 4 red) inside area
// (the whole picture when null) with a blur of the given radius; false when
// nothing was changed. Not built yet: it always answers false and leaves the
// picture as it was.
bool SharpenImage(PfBitmap* image, float radius, float amount, const PfRect* area, unsigned channelMask);
