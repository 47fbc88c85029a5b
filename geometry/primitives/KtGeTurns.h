#pragma once
// Helpers of the angle walks that move by whole turns (internal to the
// library's arc classes): they keep such walks short for any finite input.
#include <cmath>

namespace kt_turns {

inline constexpr double kTwoPi = 6.283185307179586;
// Beyond this, adding a turn no longer changes a double by a useful amount.
inline constexpr double kNoTurns = 1e15;

// a moved by whole turns to within 64 turns of ref (within two when it
// moves). The remainders of a and ref are taken one by one: the remainder of
// their difference would lose the smaller of the two where the other is
// many turns larger, and land that far from a's direction.
inline double nearTurns(double a, double ref)
{
    double d = a - ref;
    if (std::isfinite(d) && std::fabs(d) > 64.0 * kTwoPi)
        return ref + (std::fmod(a, kTwoPi) - std::fmod(ref, kTwoPi));
    return a;
}

} // namespace kt_turns
