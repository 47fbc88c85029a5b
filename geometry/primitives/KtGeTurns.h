#pragma once
// Helpers of the angle walks that move by whole turns (internal to the
// library's arc classes): they keep such walks short for any finite input.
#include <cmath>

namespace kt_turns {

inline constexpr double kTwoPi = 6.283185307179586;
// Beyond this, adding a turn no longer changes a double by a useful amount.
inline constexpr double kNoTurns = 1e15;

// a moved by whole turns (one remainder) to within 64 turns of ref.
inline double nearTurns(double a, double ref)
{
    double d = a - ref;
    if (std::isfinite(d) && std::fabs(d) > 64.0 * kTwoPi)
        return ref + std::fmod(d, kTwoPi);
    return a;
}

} // namespace kt_turns
