#pragma once
// What the toolkit-free editing view asks of the window that shows it: the
// mouse capture, the cursor, repaints of client areas, the scroll bars, the
// pointer's position and the figures laid over the painted page (the
// rubber band's focus rectangle, the placement outline, the horizon line),
// which the window erases by showing its back buffer again. The window
// library implements it; a view without a window asks nothing.
#include "platform/PfGdiTypes.h"
#include "platform/PfRegion.h"

// Cursor ids: the platform's standard cursors and the program's own.
inline constexpr int kCursorArrow = 32512;
inline constexpr int kCursorWait = 32514;
inline constexpr int kCursorPan = 170;
inline constexpr int kCursorCloneOrigin = 311;
inline constexpr int kCursorHorizon = 369;
inline constexpr int kCursorMove = 1202;
inline constexpr int kCursorPlacement = 1207;

class CViewWindow {
public:
    virtual ~CViewWindow() = default;

    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual bool HasCapture() const = 0;

    // The cursor shown over the window.
    virtual void SetCursor(int cursorId) = 0;
    virtual int GetCursor() const = 0;

    // Client rectangles to paint again; erase repaints the window's back too.
    virtual void InvalidateClient(const tagRECT& rect, bool erase) = 0;
    virtual void InvalidateAll(bool erase) = 0;
    virtual tagRECT GetClientRect() const = 0;
    // The pointer in client coordinates.
    virtual tagPOINT GetCursorPos() const = 0;

    // Scroll bars: whether one is shown; one line step (direction -1 left or
    // up, +1 right or down); the position in client pixels.
    virtual bool HasScrollBar(bool horizontal) const = 0;
    virtual void ScrollLine(bool horizontal, int direction) = 0;
    virtual tagPOINT GetScrollPosition() const = 0;
    virtual void SetScrollPosition(tagPOINT position) = 0;
    // The scrolled extent in client pixels (the zoomed page) and the page
    // and line steps of the bars.
    virtual void SetScrollSizes(tagSIZE /*total*/, tagSIZE /*page*/, tagSIZE /*line*/) {}
    // The client size the window would have without scroll bars.
    virtual tagSIZE GetTrueClientSize() const
    {
        const tagRECT r = GetClientRect();
        return tagSIZE{r.right - r.left, r.bottom - r.top};
    }

    // The figures over the page, in client coordinates; an empty rectangle
    // or region takes the figure away.
    virtual void SetFocusRect(const tagRECT& rect) = 0;
    virtual void SetPlacementOutline(const PfRegion& outline) = 0;
    virtual void SetHorizonLine(const tagRECT& line) = 0;

    // Gives the window the keyboard focus (an undone or redone step returns
    // the keys to the page it changed).
    virtual void TakeKeyboardFocus() {}
};
