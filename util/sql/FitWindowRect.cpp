#include "util/sql/FitWindowRect.h"

#include <algorithm>
#include <cstdint>

PfRect FitWindowRect(const PfRect& stored, const PfRect& screen)
{
    if (stored.width <= 0 || stored.height <= 0 || screen.width <= 0 || screen.height <= 0)
        return {};
    PfRect r;
    r.width = std::min(stored.width, screen.width);
    r.height = std::min(stored.height, screen.height);
    // In 64 bits: a damaged x near INT_MAX must not wrap when its width is added.
    const int64_t maxX = int64_t(screen.x) + screen.width - r.width;
    const int64_t maxY = int64_t(screen.y) + screen.height - r.height;
    r.x = static_cast<int>(std::clamp<int64_t>(stored.x, screen.x, maxX));
    r.y = static_cast<int>(std::clamp<int64_t>(stored.y, screen.y, maxY));
    return r;
}
