/*
 * Keeps one table of 31 colours for the whole program, shared by the three functions and addressed
 * by the KtSysColor numbers. The working copy starts as kClassic, setting changes single entries
 * and resetting copies the constants back.
 */
#include "core/util/KtSysColors.h"

#include <array>
#include <cstddef>

namespace {

// The classic desktop scheme, as a drawing core without a toolkit theme
// paints.
constexpr std::array<PfColorRef, kSysColorCount> kClassic = {
    PfRgb(212, 208, 200), PfRgb(58, 110, 165), PfRgb(10, 36, 106), PfRgb(128, 128, 128),
    PfRgb(212, 208, 200), PfRgb(255, 255, 255), PfRgb(0, 0, 0), PfRgb(0, 0, 0),
    PfRgb(0, 0, 0), PfRgb(255, 255, 255), PfRgb(212, 208, 200), PfRgb(212, 208, 200),
    PfRgb(128, 128, 128), PfRgb(10, 36, 106), PfRgb(255, 255, 255), PfRgb(212, 208, 200),
    PfRgb(128, 128, 128), PfRgb(128, 128, 128), PfRgb(0, 0, 0), PfRgb(212, 208, 200),
    PfRgb(255, 255, 255), PfRgb(64, 64, 64), PfRgb(212, 208, 200), PfRgb(0, 0, 0),
    PfRgb(255, 255, 225), PfRgb(255, 255, 255), PfRgb(0, 0, 128), PfRgb(166, 202, 240),
    PfRgb(192, 192, 192), PfRgb(10, 36, 106), PfRgb(212, 208, 200),
};

std::array<PfColorRef, kSysColorCount>& Colors()
{
    // Created on first use, so it is ready even for a caller that runs during static
    // initialisation.
    static std::array<PfColorRef, kSysColorCount> colors = kClassic;
    return colors;
}

bool InTable(int index)
{
    return index >= 0 && index < kSysColorCount;
}

} // namespace

PfColorRef KtGetSysColor(int index)
{
    return InTable(index) ? Colors()[static_cast<std::size_t>(index)] : 0;
}

void KtSetSysColor(int index, PfColorRef color)
{
    // The mask drops the top byte: 0xFF0A246A is stored as 0x0A246A.
    if (InTable(index))
        Colors()[static_cast<std::size_t>(index)] = color & 0xFFFFFFu;
}

void KtResetSysColors()
{
    Colors() = kClassic;
}
