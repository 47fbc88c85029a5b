#pragma once
// Real input for window tests: the pointer, its buttons, the wheel and the
// keyboard of the test's X server, driven through the XTest extension as a
// person would drive them, so that a window sees exactly what it sees from a
// mouse and a keyboard. Also finds windows by title, takes a picture of one
// window, and asks a window to close as a window manager does.
//
// It works on a connection of its own to $DISPLAY, so the window under test
// may belong to this process (a wx window of the test program) or to another
// (a program started by the test). A window of this process answers only
// while its toolkit runs: give SetPump a function that runs one turn of it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/PfImage.h"

// An X window id.
using PfXWindow = unsigned long;

struct PfXRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct PfXPoint {
    int x = 0, y = 0;
};

class PfXInput {
public:
    // Opens a connection to display (default $DISPLAY); Ok() tells whether it
    // did and the server has the XTest extension.
    explicit PfXInput(const char* display = nullptr);
    ~PfXInput();
    PfXInput(const PfXInput&) = delete;
    PfXInput& operator=(const PfXInput&) = delete;

    bool Ok() const { return m_display != nullptr; }
    // What went wrong last, for a test's failure message.
    const std::string& Error() const { return m_error; }

    // Run while waiting for a window to answer: one turn of the toolkit of
    // this process (for wx: process pending events and yield).
    void SetPump(std::function<void()> pump) { m_pump = std::move(pump); }

    // --- Windows -----------------------------------------------------------
    PfXWindow Root() const { return m_root; }
    // Every viewable child of the root: the top-level windows and the popups
    // (menus, tool tips), titled or not, bottom first. Under a window
    // manager each frame stands for the program's window inside it, and the
    // manager's own window is left out.
    std::vector<PfXWindow> TopLevels() const;
    // Every viewable window whose title (_NET_WM_NAME, else WM_NAME) is title.
    std::vector<PfXWindow> FindWindows(const std::string& title) const;
    // The first viewable window of that title, waiting up to timeoutMs for it
    // to appear; 0 when none did.
    PfXWindow WaitForWindow(const std::string& title, int timeoutMs = 10000);
    // Waits until no other window lies over any part of window (its
    // top-level window, in the stacking order of the screen), so that a
    // click anywhere on it reaches it: under a window manager a window that
    // stays on top (a splash) may cover a box that has just come; false on
    // timeout.
    bool WaitUncovered(PfXWindow window, int timeoutMs = 10000);
    // Waits until no viewable window has that title; false on timeout.
    bool WaitForWindowGone(const std::string& title, int timeoutMs = 10000);
    std::string Title(PfXWindow window) const;
    // The top-level window that holds window: the child of the root, or
    // under a window manager the window it manages (inside its frame).
    PfXWindow TopLevel(PfXWindow window) const;
    // The window's rectangle in root coordinates; empty when it is gone.
    PfXRect Geometry(PfXWindow window) const;
    bool IsMapped(PfXWindow window) const;
    // Whether window is placed by its program past any window manager
    // (override-redirect): a menu's popup, a tool tip.
    bool IsPopup(PfXWindow window) const;
    // Whether a window manager has taken window on (it carries WM_STATE).
    bool IsManaged(PfXWindow window) const;
    // The window that window's WM_TRANSIENT_FOR names: the window it is a
    // box of, for the window manager; 0 for none.
    PfXWindow TransientFor(PfXWindow window) const;
    // The window the window manager names active (_NET_ACTIVE_WINDOW on the
    // root); 0 when none is, or when no window manager runs.
    PfXWindow ActiveWindow() const;
    // The window that has the keyboard focus (0 for none, 1 for pointer root).
    PfXWindow FocusWindow() const;
    // True when the focus is window or one of its descendants.
    bool HasFocus(PfXWindow window) const;
    // Every viewable descendant of window whose rectangle is at least
    // minWidth × minHeight, largest first.
    std::vector<PfXWindow> Descendants(PfXWindow window, int minWidth = 1, int minHeight = 1) const;

    // --- Pointer and buttons (x, y relative to window's top-left corner) ---
    bool MoveTo(PfXWindow window, int x, int y);
    // Where the pointer is on the screen (root coordinates).
    bool PointerOnScreen(PfXPoint& at);
    bool Press(int button = 1);
    bool Release(int button = 1);
    bool Click(PfXWindow window, int x, int y, int button = 1);
    bool DoubleClick(PfXWindow window, int x, int y, int button = 1);
    // Clicks window at the point at gives for its geometry until done()
    // holds, at most tries times. On a busy machine a box may still be
    // taking its place and size, or not yet answer the pointer, when the
    // first click comes: before each click the window's picture stands
    // still across a round trip through its program. A window gone before
    // a click counts as done when done() says so. False when done() never
    // held or a click could not be made.
    bool ClickUntil(PfXWindow window, const std::function<PfXPoint(const PfXRect& geometry)>& at,
        const std::function<bool()>& done, int tries = 4);
    // Presses button at (x0, y0), moves to (x1, y1) in steps with the button
    // held, and releases it there.
    bool Drag(PfXWindow window, int x0, int y0, int x1, int y1, int button = 1, int steps = 10);
    // Turns the wheel over (x, y): clicks > 0 away from the user (up, button
    // 4), clicks < 0 towards (down, button 5), one notch a click.
    bool Wheel(PfXWindow window, int x, int y, int clicks);

    // --- Keyboard ------------------------------------------------------------
    // Presses and releases one key with its modifiers: "Return", "Escape",
    // "F4", "a", "Alt+F", "Ctrl+Shift+Z". A letter names its key: "Alt+F"
    // holds no Shift. Modifiers: Ctrl (Control), Shift, Alt, Super.
    bool Key(const std::string& chord);
    // Types printable ASCII text, with Shift where a character needs it.
    bool Type(const std::string& text);
    // Holds one key (no modifiers) down for ms milliseconds, as a person
    // does who keeps it pressed; a busy program that reads the keyboard's
    // state instead of its events sees it down meanwhile.
    bool HoldKey(const std::string& name, int ms);
    // Presses one key (a modifier too: "Ctrl", "Shift") and keeps it down
    // until KeyUp, for a key held while the pointer works.
    bool KeyDown(const std::string& name);
    bool KeyUp(const std::string& name);
    // Gives window's top-level window the keyboard focus and raises it, as a
    // window manager does when the user clicks it.
    bool Focus(PfXWindow window);

    // Has the X server ask window and every window inside it for all their
    // pixels again, as when a window that covered them goes away.
    bool ExposeAll(PfXWindow window);

    // --- Window manager --------------------------------------------------------
    // Sends WM_DELETE_WINDOW to window's top-level window: the close button.
    bool RequestClose(PfXWindow window);

    // --- Waiting ---------------------------------------------------------------
    // A round trip through window's program: every input given so far has
    // reached the server, and the program has read it and run its event loop
    // at least once for each event given since the last Sync, plus a few
    // turns more. It pings the top-level window (_NET_WM_PING, which the
    // toolkit answers from its event loop) and waits for each answer. False
    // when the program did not answer within timeoutMs: a program on a
    // busy machine may take many seconds over a repaint.
    bool Sync(PfXWindow window, int timeoutMs = 30000);
    // Runs the pump and polls cond until it holds; false on timeout.
    bool WaitFor(const std::function<bool()>& cond, int timeoutMs = 10000);

    // --- Pictures ---------------------------------------------------------------
    // The window's pixels, as xwd -id takes them: its own and its children's,
    // opaque; empty when it is not viewable. The X server keeps no pixels of
    // a part another top-level window covers: that part comes out black here
    // (under Xvfb), not as the covering window; capture that one for it.
    PfImage Capture(PfXWindow window);
    // The same picture written as a PNG file; false when it could not be.
    bool Screenshot(PfXWindow window, const std::string& pngPath);
    // The same picture kept as name in the folder VERDIGO_SHOT_DIR names (else
    // VERDIGO_TEST_OUTPUT), for a person to look at; true, keeping nothing,
    // when neither is set.
    bool KeepScreenshot(PfXWindow window, const std::string& name);

private:
    bool Fail(const std::string& what);
    bool PingOnce(PfXWindow top, long token, int timeoutMs);
    bool KeyByName(const std::string& name, bool press);
    // One key pressed or released, sent at once.
    bool KeyTo(const std::string& name, bool press);
    bool Button(int button, bool press);
    void SendProtocol(PfXWindow top, const char* protocol, long first, long second);
    void Flush();
    bool Sent();

    struct _XDisplay* m_display = nullptr;
    unsigned long m_root = 0;
    std::function<void()> m_pump;
    std::string m_error;
    int m_eventsSinceSync = 0;
    long m_pingToken = 1;
};
