#include "photo/effects/SharpenImage.h"

bool SharpenImage(PfBitmap* /*image*/, float /*radius*/, float /*amount*/, const PfRect* /*area*/,
                  unsigned /*channelMask*/)
{
    return false;
}
