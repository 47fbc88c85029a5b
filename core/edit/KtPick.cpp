#include "core/edit/KtPick.h"

#include <algorithm>
#include <cstdint>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"

namespace {

// No screen is wider than this many pixels: a larger radius picks the same.
constexpr int kRadiusLimit = 1 << 16;

} // namespace

int KtPickRadius()
{
    const std::int32_t radius = KtIni::GetIndex(kPickRadius);
    return std::clamp(radius, 0, kRadiusLimit);
}
