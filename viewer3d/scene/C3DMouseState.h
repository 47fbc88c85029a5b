#pragma once
// The renderer's record of the last mouse message: its key flags, its point
// and the movement since the message before, and the chord code the mouse
// handling dispatches on.
namespace solidor {

// Key flags of a mouse message, as the view hands them on.
inline constexpr unsigned kMouseLeft = 1;
inline constexpr unsigned kMouseRight = 2;
inline constexpr unsigned kMouseShift = 4;
inline constexpr unsigned kMouseCtrl = 8;
inline constexpr unsigned kMouseMiddle = 16;

struct CPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CPoint&) const = default;
};

struct C3DMouseState {
    int relativeX = 0;
    int absoluteX = 0;
    int relativeY = 0;
    int absoluteY = 0;
    int relativeWheel = 0;
    int absoluteWheel = 0;
    unsigned buttons = 0;
    CPoint currentPoint;
    CPoint previousPoint;

    // Records one mouse message. The first one after construction reports
    // the whole distance from (0, 0) as movement.
    void Update(unsigned flags, int x, int y);
};

// 4 for the left button, 8 for the right, plus 2 for Shift and 1 for Ctrl;
// 0 without flags or with any other bit (the middle button).
int MapMouseButtons(const C3DMouseState& state);

} // namespace solidor
