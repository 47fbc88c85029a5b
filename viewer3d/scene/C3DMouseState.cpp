/*
 * Keeps the last mouse message with its movement and turns its flags into a chord code; Update
 * must see the messages in order, as it measures from the point it stored last.
 */
#include "viewer3d/scene/C3DMouseState.h"

namespace solidor {

void C3DMouseState::Update(unsigned flags, int x, int y)
{
    buttons = flags;
    previousPoint = currentPoint;
    currentPoint = CPoint{x, y};
    // Points far outside the view still give a movement that fits an int.
    const auto difference = [](int a, int b) {
        // Widened before subtracting: 2000000000 - (-2000000000) is 4000000000, too large for an
        // int, and is cut to 1000000000.
        const long long d = static_cast<long long>(a) - b;
        return static_cast<int>(d > 1000000000LL ? 1000000000LL : d < -1000000000LL ? -1000000000LL : d);
    };
    relativeX = difference(currentPoint.x, previousPoint.x);
    relativeY = difference(currentPoint.y, previousPoint.y);
    absoluteX = x;
    absoluteY = y;
    relativeWheel = 0;
    absoluteWheel = 0;
}

int MapMouseButtons(const C3DMouseState& state)
{
    constexpr unsigned known = kMouseLeft | kMouseRight | kMouseShift | kMouseCtrl;
    const unsigned flags = state.buttons;
    if (flags == 0 || (flags & ~known) != 0)
        return 0;
    // Left with Shift and Ctrl, flags 13, gives 4 + 2 + 1 = 7.
    return ((flags & kMouseLeft) ? 4 : 0) + ((flags & kMouseRight) ? 8 : 0) + ((flags & kMouseShift) ? 2 : 0)
        + ((flags & kMouseCtrl) ? 1 : 0);
}

} // namespace solidor
