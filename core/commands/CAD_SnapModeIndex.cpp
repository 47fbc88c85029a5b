/*
 * Reduces a snap word to one mode number by counting its low bits: 0x4 gives 2, 0x5 gives
 * kSeveralModes.
 */
#include "core/commands/CAD_SnapModeIndex.h"

#include <bit>

namespace {
constexpr unsigned kModeBits = 0xFFFF;
constexpr int kSnapOffMode = 10;
constexpr int kSeveralModes = static_cast<int>(0x80000000u);
} // namespace

int CAD_SnapModeIndex(unsigned modes)
{
    const unsigned m = modes & kModeBits;
    if (m == 0)
        return kSnapOffMode;
    if (std::popcount(m) != 1)
        return kSeveralModes;
    return std::countr_zero(m);
}
