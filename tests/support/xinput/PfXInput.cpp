/*
 * Drives windows on an X server as a person would and reads back what they show: input is faked
 * through XTest, windows are found by walking the server's tree, and pixels are fetched from the
 * screen. Input methods count the events they send; Sync turns that count into pings and waits for
 * the window's program to answer each one, so it belongs between giving input and looking at its
 * effect. Where the window lives in the test's own process, the pump runs its event loop during
 * waits. A null m_display marks an unusable object, and Fail stores the reason for a failure.
 */
#include "tests/support/xinput/PfXInput.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <poll.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/PfImageCodec.h"
#include "tests/support/xinput/PfXWait.h"

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as waiting without end.
int MsLeft(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// A window that went away between the tree walk and a query raises BadWindow;
// the default handler would end the test program. The handler is the
// process's, shared with the toolkit of a window under test in this process,
// so it is ours only while a call of ours runs.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Traps nest: each puts back the handler it found, so a public method called from another leaves
// the outer trap in force when it returns.
class ErrorTrap {
public:
    ErrorTrap() : m_old(XSetErrorHandler(IgnoreXError)) {}
    ~ErrorTrap() { XSetErrorHandler(m_old); }
    ErrorTrap(const ErrorTrap&) = delete;
    // A copy would put the old handler back twice, the second time perhaps over a handler set
    // since.
    ErrorTrap& operator=(const ErrorTrap&) = delete;

private:
    XErrorHandler m_old;
};

// The text of an 8-bit property, or empty when it is missing, has another type or the window is
// gone. The length of 4096 counts units of four bytes, so at most 16384 bytes are read.
std::string PropertyText(Display* d, Window w, Atom property, Atom type)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, 4096, False, type, &actual, &format, &count, &after, &data) != Success)
        return {};
    std::string text;
    if (data && actual == type && format == 8)
        text.assign(reinterpret_cast<char*>(data), count);
    if (data)
        XFree(data);
    return text;
}

// A window a window manager has taken on carries WM_STATE; the frame the
// manager put around it does not.
bool HasWmState(Display* d, Window w)
{
    Atom state = XInternAtom(d, "WM_STATE", False);
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A length of zero fetches no data, only the property's type, and a type of None means that
    // the window has no such property.
    if (XGetWindowProperty(d, w, state, 0, 0, False, AnyPropertyType, &actual, &format, &count, &after, &data)
        != Success)
        return false;
    // Xlib can hand back a buffer even when no data was asked for.
    if (data)
        XFree(data);
    return actual != None;
}

// The program's own window inside a child of the root: under a window
// manager the child is the manager's frame and the program's window lies
// within it (found by its WM_STATE); without one, or for a popup, the
// child itself.
Window ClientIn(Display* d, Window top)
{
    if (HasWmState(d, top))
        return top;
    // The search goes level by level, so the managed window nearest to top is found first. It
    // looks at most four levels below top.
    std::vector<Window> level{top};
    for (int depth = 0; depth < 4 && !level.empty(); ++depth) {
        std::vector<Window> next;
        for (Window w : level) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            // A window that closed during the walk is skipped and its siblings are still searched.
            if (!XQueryTree(d, w, &root, &parent, &children, &count))
                continue;
            for (unsigned int i = 0; i < count; ++i) {
                if (HasWmState(d, children[i])) {
                    // The id is copied out before the list that holds it is freed.
                    const Window found = children[i];
                    XFree(children);
                    return found;
                }
                next.push_back(children[i]);
            }
            if (children)
                XFree(children);
        }
        level.swap(next);
    }
    return top;
}

// The window a window-valued property of w names (a root's
// _NET_SUPPORTING_WM_CHECK or _NET_ACTIVE_WINDOW); 0 when it names none.
Window WindowProperty(Display* d, Window w, const char* name)
{
    Atom property = XInternAtom(d, name, False);
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, 1, False, XA_WINDOW, &actual, &format, &count, &after, &data)
        != Success)
        return 0;
    Window window = 0;
    // Xlib delivers a 32-bit item as an unsigned long, whatever the size of a long, hence the cast
    // to that type.
    if (data && actual == XA_WINDOW && format == 32 && count == 1)
        window = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return window;
}

// The window manager's own window, which it names on the root
// (_NET_SUPPORTING_WM_CHECK); 0 when no manager runs.
Window ManagerWindow(Display* d, Window root) { return WindowProperty(d, root, "_NET_SUPPORTING_WM_CHECK"); }

// Keys named as people write them, beside the X key symbol names.
KeySym KeySymOf(const std::string& name)
{
    struct Alias {
        const char* name;
        KeySym sym;
    };
    // These names match by exact case, as do the X names tried further down.
    static const Alias aliases[] = {
        {"Enter", XK_Return}, {"Esc", XK_Escape}, {"Del", XK_Delete}, {"Space", XK_space},
        {"Ins", XK_Insert}, {"PageUp", XK_Prior}, {"PageDown", XK_Next}, {"Backspace", XK_BackSpace},
    };
    for (const Alias& a : aliases)
        if (name == a.name)
            return a.sym;
    if (name.size() == 1) {
        // A letter names its key, whatever its case.
        unsigned char c = static_cast<unsigned char>(name[0]);
        // Latin-1 key symbols equal their character codes, so "5" gives the symbol of the 5 key.
        // "A" gives plain a: a chord has to name Shift itself.
        return static_cast<KeySym>(std::tolower(c));
    }
    // Names such as "F5" or "Return" resolve here; an unknown one gives NoSymbol, which KeyByName
    // reports.
    return XStringToKeysym(name.c_str());
}

// Takes modifier names in any case and gives the left-hand key. NoSymbol means "not a modifier",
// on which KeyByName goes on to the ordinary names and Key rejects the chord.
KeySym ModifierSym(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == "ctrl" || name == "control")
        return XK_Control_L;
    if (name == "shift")
        return XK_Shift_L;
    if (name == "alt")
        return XK_Alt_L;
    if (name == "super")
        return XK_Super_L;
    return NoSymbol;
}

// How a printable ASCII character is typed on the US keyboard of the server.
bool NeedsShift(char c)
{
    // These are the characters of CharSym's upper row; the two lists have to agree, or Type would
    // press the right key without its Shift.
    static const std::string shifted = "~!@#$%^&*()_+{}|:\"<>?";
    return std::isupper(static_cast<unsigned char>(c)) || shifted.find(c) != std::string::npos;
}

KeySym CharSym(char c)
{
    // The two rows run in parallel, each shifted character at the index of the plain one on its
    // key: '!' stands at 1 in upper, and lower has '1' there. Type adds the Shift.
    static const std::string lower = "`1234567890-=[]\\;',./";
    static const std::string upper = "~!@#$%^&*()_+{}|:\"<>?";
    if (std::isupper(static_cast<unsigned char>(c)))
        return static_cast<KeySym>(std::tolower(static_cast<unsigned char>(c)));
    if (auto at = upper.find(c); at != std::string::npos)
        return static_cast<KeySym>(static_cast<unsigned char>(lower[at]));
    if (c == ' ')
        return XK_space;
    // Line breaks and tabs are typed by keys whose symbols differ from the character codes, so
    // they are mapped by hand.
    if (c == '\n')
        return XK_Return;
    if (c == '\t')
        return XK_Tab;
    return static_cast<KeySym>(static_cast<unsigned char>(c));
}

} // namespace

// A null display name means the server named by DISPLAY. On failure m_display is left null and
// m_error says why, which later calls pass on.
PfXInput::PfXInput(const char* display)
{
    ErrorTrap trap;
    m_display = XOpenDisplay(display);
    if (!m_display) {
        m_error = "cannot open the X display";
        return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        // The pointer is cleared after closing, so that the other methods and the destructor see
        // no display rather than a closed one.
        XCloseDisplay(m_display);
        m_display = nullptr;
        m_error = "the X server has no XTest extension";
        return;
    }
    m_root = DefaultRootWindow(m_display);
    // The toolkit sends its answers to pings to the root window.
    XSelectInput(m_display, m_root, SubstructureNotifyMask);
    // Input sent while another client grabs the server would wait for it.
    XTestGrabControl(m_display, True);
}

PfXInput::~PfXInput()
{
    if (m_display)
        XCloseDisplay(m_display);
}

// Returns false so that a caller can report and return in one statement. Calls made without a
// display pass m_error itself, which keeps the constructor's reason.
bool PfXInput::Fail(const std::string& what)
{
    m_error = what;
    return false;
}

void PfXInput::Flush()
{
    // Waits until the server has handled everything sent, so that errors from those requests
    // arrive while the caller's ErrorTrap is still set.
    XSync(m_display, False);
}

bool PfXInput::Sent()
{
    // One more event for the next Sync to wait for.
    Flush();
    // A method that sends several events in one go adds the others to the count itself, as
    // DoubleClick does.
    ++m_eventsSinceSync;
    return true;
}

// The UTF-8 title is preferred; the older WM_NAME is read when that one is missing or empty.
std::string PfXInput::Title(PfXWindow window) const
{
    ErrorTrap trap;
    if (!m_display || !window)
        return {};
    Atom netName = XInternAtom(m_display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    std::string title = PropertyText(m_display, window, netName, utf8);
    if (title.empty())
        title = PropertyText(m_display, window, XA_WM_NAME, XA_STRING);
    return title;
}

bool PfXInput::IsMapped(PfXWindow window) const
{
    ErrorTrap trap;
    if (!m_display || !window)
        return false;
    XWindowAttributes attrs{};
    if (!XGetWindowAttributes(m_display, window, &attrs))
        return false;
    // Viewable means that the window and all its ancestors are mapped, so a mapped child in a
    // hidden parent counts as not shown.
    return attrs.map_state == IsViewable;
}

bool PfXInput::IsPopup(PfXWindow window) const
{
    ErrorTrap trap;
    if (!m_display || !window)
        return false;
    XWindowAttributes attrs{};
    if (!XGetWindowAttributes(m_display, window, &attrs))
        return false;
    // Such a window, typically a menu or tooltip, asks the window manager to leave it alone.
    return attrs.override_redirect;
}

// Walks the whole tree below the root with a stack of its own and returns every shown window whose
// title is exactly this one, nested windows included.
std::vector<PfXWindow> PfXInput::FindWindows(const std::string& title) const
{
    ErrorTrap trap;
    std::vector<PfXWindow> found;
    if (!m_display)
        return found;
    std::vector<Window> pending{m_root};
    while (!pending.empty()) {
        Window w = pending.back();
        pending.pop_back();
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, w, &root, &parent, &children, &count))
            continue;
        for (unsigned int i = 0; i < count; ++i) {
            // Nothing below an unmapped window can be on the screen, so its whole branch is left
            // out.
            if (!IsMapped(children[i]))
                continue;
            if (Title(children[i]) == title)
                found.push_back(children[i]);
            pending.push_back(children[i]);
        }
        if (children)
            XFree(children);
    }
    return found;
}

// The server lists the root's children from the bottom of the stack to the top, and the result
// keeps that order; WaitUncovered depends on it.
std::vector<PfXWindow> PfXInput::TopLevels() const
{
    ErrorTrap trap;
    std::vector<PfXWindow> found;
    if (!m_display)
        return found;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_display, m_root, &root, &parent, &children, &count))
        return found;
    // The manager's own window is left out, as it belongs to no program under test.
    const Window manager = ManagerWindow(m_display, m_root);
    for (unsigned int i = 0; i < count; ++i)
        if (children[i] != manager && IsMapped(children[i]))
            found.push_back(ClientIn(m_display, children[i]));
    if (children)
        XFree(children);
    return found;
}

PfXWindow PfXInput::WaitForWindow(const std::string& title, int timeoutMs)
{
    ErrorTrap trap;
    PfXWindow found = 0;
    WaitFor([&] {
        auto all = FindWindows(title);
        found = all.empty() ? 0 : all.front();
        return found != 0;
    }, timeoutMs);
    // Puts the title in place of the general timeout text that WaitFor left. The caller gets 0.
    if (!found)
        m_error = "no window \"" + title + "\" appeared";
    return found;
}

bool PfXInput::WaitForWindowGone(const std::string& title, int timeoutMs)
{
    ErrorTrap trap;
    // Also succeeds at once if no such window was ever there, so wait for it to appear before
    // waiting for it to go.
    if (WaitFor([&] { return FindWindows(title).empty(); }, timeoutMs))
        return true;
    return Fail("the window \"" + title + "\" is still there");
}

bool PfXInput::WaitUncovered(PfXWindow window, int timeoutMs)
{
    ErrorTrap trap;
    std::string over;
    const bool uncovered = WaitFor([&] {
        // Everything is looked up afresh at each turn, because windows can move, close or change
        // their place in the stack while this waits.
        const PfXWindow top = TopLevel(window);
        const std::vector<PfXWindow> stack = TopLevels();
        const auto at = std::find(stack.begin(), stack.end(), top);
        if (at == stack.end()) {
            over = "nothing: it is not on the screen";
            return false;
        }
        const PfXRect r = Geometry(top);
        // Later in the list means higher in the stack, so just the windows after ours can cover
        // it.
        for (auto above = at + 1; above != stack.end(); ++above) {
            const PfXRect o = Geometry(*above);
            // Any shared area counts as covering, edges that merely touch do not: with ours
            // spanning x 0 to 100, a window starting at x 100 fails 100 < 100.
            if (o.x < r.x + r.width && r.x < o.x + o.width && o.y < r.y + r.height && r.y < o.y + o.height) {
                over = "\"" + Title(*above) + "\"";
                return false;
            }
        }
        return true;
    }, timeoutMs);
    if (!uncovered)
        return Fail("the window is covered by " + over);
    return true;
}

PfXWindow PfXInput::TopLevel(PfXWindow window) const
{
    ErrorTrap trap;
    if (!m_display)
        return 0;
    Window w = window;
    // Climbs from parent to parent, at most 64 steps; a null window gives 0 at once.
    for (int depth = 0; depth < 64 && w; ++depth) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, w, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        // Under a window manager the program's top-level window is the one
        // it manages, not the frame around it.
        if (parent == root || parent == 0 || HasWmState(m_display, w))
            return w;
        w = parent;
    }
    return 0;
}

PfXRect PfXInput::Geometry(PfXWindow window) const
{
    ErrorTrap trap;
    PfXRect rect;
    if (!m_display || !window)
        return rect;
    XWindowAttributes attrs{};
    if (!XGetWindowAttributes(m_display, window, &attrs))
        return rect;
    int x = 0, y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, so the window's own origin is
    // translated to root coordinates instead. Size and position both leave out the X border.
    if (!XTranslateCoordinates(m_display, window, m_root, 0, 0, &x, &y, &child))
        return rect;
    return PfXRect{x, y, attrs.width, attrs.height};
}

bool PfXInput::IsManaged(PfXWindow window) const
{
    ErrorTrap trap;
    return m_display && window && HasWmState(m_display, window);
}

PfXWindow PfXInput::TransientFor(PfXWindow window) const
{
    ErrorTrap trap;
    if (!m_display || !window)
        return 0;
    // The hint is set by the program itself, usually by a dialog to name its owner; without it the
    // answer is 0.
    Window owner = 0;
    if (!XGetTransientForHint(m_display, window, &owner))
        return 0;
    return owner;
}

PfXWindow PfXInput::ActiveWindow() const
{
    ErrorTrap trap;
    if (!m_display)
        return 0;
    // A window manager keeps this property on the root, so the answer is 0 when none has set it.
    return WindowProperty(m_display, m_root, "_NET_ACTIVE_WINDOW");
}

PfXWindow PfXInput::FocusWindow() const
{
    ErrorTrap trap;
    if (!m_display)
        return 0;
    Window focus = 0;
    int revert = 0;
    // The result may be None or PointerRoot, which are the values 0 and 1 and no windows; HasFocus
    // tells them apart.
    XGetInputFocus(m_display, &focus, &revert);
    return focus;
}

bool PfXInput::HasFocus(PfXWindow window) const
{
    ErrorTrap trap;
    PfXWindow focus = FocusWindow();
    if (focus == PointerRoot) {
        // The keyboard follows the pointer: the focus is where the pointer is.
        Window root = 0, child = 0;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        if (!XQueryPointer(m_display, m_root, &root, &child, &rx, &ry, &wx, &wy, &mask))
            return false;
        // This is the root's direct child under the pointer, or 0 over the bare root, which ends
        // the search below with false.
        focus = child;
    }
    // The focus is window itself or lies inside it.
    for (int depth = 0; depth < 64 && focus > PointerRoot; ++depth) {
        // Climbing from the focus towards the root makes a window count as focused when one of its
        // inner windows has the keyboard.
        if (focus == window)
            return true;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, focus, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        focus = parent;
    }
    return false;
}

// Lists the shown windows at any depth below this one, largest area first; the window itself is
// not in the list.
std::vector<PfXWindow> PfXInput::Descendants(PfXWindow window, int minWidth, int minHeight) const
{
    ErrorTrap trap;
    std::vector<std::pair<long, PfXWindow>> found;
    std::vector<Window> pending{window};
    while (m_display && !pending.empty()) {
        Window w = pending.back();
        pending.pop_back();
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, w, &root, &parent, &children, &count))
            continue;
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attrs{};
            if (!XGetWindowAttributes(m_display, children[i], &attrs) || attrs.map_state != IsViewable)
                continue;
            // The size limits decide only what is listed: a window too small for the list is still
            // searched for children.
            if (attrs.width >= minWidth && attrs.height >= minHeight)
                found.emplace_back(static_cast<long>(attrs.width) * attrs.height, children[i]);
            pending.push_back(children[i]);
        }
        if (children)
            XFree(children);
    }
    // Stable, so windows of equal area stay in the order in which the walk met them.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<PfXWindow> windows;
    for (const auto& f : found)
        windows.push_back(f.second);
    return windows;
}

bool PfXInput::MoveTo(PfXWindow window, int x, int y)
{
    ErrorTrap trap;
    if (!m_display)
        return Fail(m_error);
    PfXRect r = Geometry(window);
    // A failed Geometry shows up here as an empty width, before any event is sent.
    if (r.width <= 0)
        return Fail("the window is gone");
    // Positions are given relative to the window and sent relative to the root: (10, 20) in a
    // window at (100, 50) goes to (110, 70). The server delivers the event to whatever window is
    // on top at that point.
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), r.x + x, r.y + y, CurrentTime);
    return Sent();
}

bool PfXInput::PointerOnScreen(PfXPoint& at)
{
    ErrorTrap trap;
    if (!m_display)
        return Fail(m_error);
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(m_display, m_root, &root, &child, &rootX, &rootY, &winX, &winY, &mask))
        return Fail("the pointer is on another screen");
    at.x = rootX;
    at.y = rootY;
    return true;
}

// A press and its release are two events for the server and each adds one to the count for Sync.
bool PfXInput::Button(int button, bool press)
{
    ErrorTrap trap;
    if (!m_display)
        return Fail(m_error);
    XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), press ? True : False, CurrentTime);
    return Sent();
}

bool PfXInput::Press(int button)
{
    return Button(button, true);
}

bool PfXInput::Release(int button)
{
    return Button(button, false);
}

bool PfXInput::Click(PfXWindow window, int x, int y, int button)
{
    ErrorTrap trap;
    // Stops at the first step that fails. A full click counts three events: motion, press and
    // release.
    return MoveTo(window, x, y) && Press(button) && Release(button);
}

// Clicks, asks done, and clicks again if the answer is no. The answer is asked for once after each
// click, so done has to do any waiting for the effect itself.
bool PfXInput::ClickUntil(PfXWindow window, const std::function<PfXPoint(const PfXRect& geometry)>& at,
    const std::function<bool()>& done, int tries)
{
    for (int attempt = 0; attempt < tries; ++attempt) {
        PfXWaitDrawn(*this, window, 0, 20000);
        // An earlier click may have closed the window. There is nothing left to click then, and
        // done alone decides.
        if (!IsMapped(window))
            return done();
        // The point is worked out again for each try, since the window may have moved or changed
        // its size.
        const PfXPoint point = at(Geometry(window));
        if (!Click(window, point.x, point.y))
            return false;
        if (done())
            return true;
    }
    return false;
}

bool PfXInput::DoubleClick(PfXWindow window, int x, int y, int button)
{
    ErrorTrap trap;
    if (!MoveTo(window, x, y))
        return false;
    // The four button events go to the server in one flush, so that a busy
    // test process cannot stretch the time between the two clicks past the
    // toolkit's double-click time.
    for (const bool press : { true, false, true, false })
        XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), press ? True : False, CurrentTime);
    // Sent adds the fourth button event and MoveTo has counted the motion, which makes five for
    // the whole double click.
    m_eventsSinceSync += 3;
    return Sent();
}

bool PfXInput::Drag(PfXWindow window, int x0, int y0, int x1, int y1, int button, int steps)
{
    ErrorTrap trap;
    if (!MoveTo(window, x0, y0) || !Press(button))
        return false;
    // With no steps the pointer would never leave the start, and the drag would be a plain click.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on the end: from 10 to 20
        // in 4 steps gives 12, 15, 17, 20.
        int x = x0 + (x1 - x0) * i / steps;
        int y = y0 + (y1 - y0) * i / steps;
        if (!MoveTo(window, x, y))
            return false;
        // Each step is read by the window as its own motion, as from a hand.
        if (!Sync(window, 2000)) {
            // The button is let go on a failed Sync too, or it would stay held for whatever input
            // follows.
            Release(button);
            return false;
        }
    }
    return Release(button);
}

bool PfXInput::Wheel(PfXWindow window, int x, int y, int clicks)
{
    ErrorTrap trap;
    if (!MoveTo(window, x, y))
        return false;
    // X sends the wheel as buttons, 4 for up and 5 for down, one press and release a notch: -3
    // gives three clicks of button 5. Zero just moves the pointer.
    int button = clicks > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(clicks); ++i)
        if (!Press(button) || !Release(button))
            return false;
    return true;
}

// Sends one key event without flushing, and sets no trap and checks no display of its own: the
// callers do all three.
bool PfXInput::KeyByName(const std::string& name, bool press)
{
    // Modifiers are tried first, so "ctrl" or "Shift" can also be pressed as keys in their own
    // right.
    KeySym sym = ModifierSym(name);
    if (sym == NoSymbol)
        sym = KeySymOf(name);
    if (sym == NoSymbol)
        return Fail("no key \"" + name + "\"");
    // A key code names a physical key, not the character on it: the symbol for plus finds the key
    // that bears it, and any Shift has to be pressed separately.
    KeyCode code = XKeysymToKeycode(m_display, sym);
    if (!code)
        return Fail("the keyboard has no key \"" + name + "\"");
    XTestFakeKeyEvent(m_display, code, press ? True : False, CurrentTime);
    ++m_eventsSinceSync;
    return true;
}

bool PfXInput::Key(const std::string& chord)
{
    ErrorTrap trap;
    if (!m_display)
        return Fail(m_error);
    // "Ctrl++" names the plus key.
    std::vector<std::string> parts;
    std::string part;
    for (char c : chord) {
        // A plus separates only after at least one other character; otherwise it is part of a
        // name. "Ctrl++" is cut at the first plus into "Ctrl", and the second is left as the key.
        if (c == '+' && !part.empty()) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    if (parts.empty() || parts.back().empty())
        return Fail("no key in \"" + chord + "\"");
    std::vector<std::string> modifiers(parts.begin(), parts.end() - 1);
    // All modifiers are checked before the first is pressed, so a misspelt one fails with no key
    // touched.
    for (const std::string& m : modifiers)
        if (ModifierSym(m) == NoSymbol)
            return Fail("no modifier \"" + m + "\" in \"" + chord + "\"");
    bool ok = true;
    // Counts the modifiers tried, including one whose press failed, and so tells the release loop
    // how far to go back. They are let go in reverse order.
    size_t pressed = 0;
    for (; pressed < modifiers.size() && ok; ++pressed)
        ok = KeyByName(modifiers[pressed], true);
    if (ok)
        ok = KeyByName(parts.back(), true) && KeyByName(parts.back(), false);
    // Whatever happened, no modifier stays held for the next test.
    while (pressed > 0)
        KeyByName(modifiers[--pressed], false);
    Flush();
    return ok;
}

bool PfXInput::HoldKey(const std::string& name, int ms)
{
    // KeyDown flushes, so the server has the press before the sleep starts. The pump does not run
    // during the sleep: a window in this process handles the key afterwards.
    if (!KeyDown(name))
        return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return KeyUp(name);
}

// The key stays down for all input that follows until KeyUp is called with the same name.
bool PfXInput::KeyDown(const std::string& name) { return KeyTo(name, true); }

bool PfXInput::KeyUp(const std::string& name) { return KeyTo(name, false); }

bool PfXInput::KeyTo(const std::string& name, bool press)
{
    ErrorTrap trap;
    if (!m_display)
        return Fail(m_error);
    if (!KeyByName(name, press))
        return false;
    Flush();
    return true;
}

bool PfXInput::Type(const std::string& text)
{
    ErrorTrap trap;
    if (!m_display)
        return Fail(m_error);
    KeyCode shift = XKeysymToKeycode(m_display, XK_Shift_L);
    for (char c : text) {
        KeyCode code = XKeysymToKeycode(m_display, CharSym(c));
        // Typing stops at the first character without a key; the ones before it have been passed
        // on already.
        if (!code)
            return Fail(std::string("the keyboard has no key for '") + c + "'");
        bool withShift = NeedsShift(c);
        // Shift is held around one character at a time, so nothing carries over to the next.
        if (withShift)
            XTestFakeKeyEvent(m_display, shift, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        if (withShift)
            XTestFakeKeyEvent(m_display, shift, False, CurrentTime);
        // Counts what was sent: 'a' is a press and a release, 'A' has two more for Shift.
        m_eventsSinceSync += withShift ? 4 : 2;
    }
    Flush();
    return true;
}

bool PfXInput::Focus(PfXWindow window)
{
    ErrorTrap trap;
    if (!m_display)
        return Fail(m_error);
    // Focus goes to the top-level window, even when an inner one was named.
    PfXWindow top = TopLevel(window);
    if (!top || !IsMapped(top))
        return Fail("the window is not on the screen");
    if (HasWmState(m_display, top)) {
        // A managed window is raised and focused by its manager, asked as a
        // pager asks it, for the user.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = top;
        event.xclient.message_type = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        event.xclient.data.l[1] = CurrentTime;
        // The request is sent to the root with these masks because a window manager listens there
        // for them.
        XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
        XRaiseWindow(m_display, top);
    }
    // The focus is also set directly in both cases. Should the window go away, the keyboard falls
    // back to following the pointer.
    XSetInputFocus(m_display, top, RevertToPointerRoot, CurrentTime);
    return Sent();
}

bool PfXInput::ExposeAll(PfXWindow window)
{
    ErrorTrap trap;
    if (!m_display)
        return Fail(m_error);
    if (!IsMapped(window))
        return Fail("the window is not on the screen");
    // A native child window (a GL view, an embedded widget) is not part of
    // its parent's area: each one is asked for itself.
    XClearArea(m_display, window, 0, 0, 0, 0, True);
    // Hidden children are not in the list, so just those that can be seen are asked to repaint.
    for (PfXWindow child : Descendants(window))
        XClearArea(m_display, child, 0, 0, 0, 0, True);
    return Sent();
}

bool PfXInput::RequestClose(PfXWindow window)
{
    ErrorTrap trap;
    if (!m_display)
        return Fail(m_error);
    PfXWindow top = TopLevel(window);
    if (!top)
        return Fail("the window is gone");
    // This is a request, as from the close button: the program may ask about unsaved work or stay
    // open. WaitForWindowGone tells whether it went.
    SendProtocol(top, "WM_DELETE_WINDOW", CurrentTime, 0);
    return Sent();
}

// The message is only queued here; the callers flush it. The first value is a time or a ping's
// token, the second is used by the ping alone.
void PfXInput::SendProtocol(PfXWindow top, const char* protocol, long first, long second)
{
    // What a window manager sends a top-level window of its own.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = top;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, protocol, False));
    event.xclient.data.l[1] = first;
    event.xclient.data.l[2] = second;
    XSendEvent(m_display, top, False, NoEventMask, &event);
}

// Sends one ping and waits until the program returns it to the root window, where the constructor
// asked to receive such messages.
bool PfXInput::PingOnce(PfXWindow top, long token, int timeoutMs)
{
    Atom protocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
    Atom ping = XInternAtom(m_display, "_NET_WM_PING", False);
    SendProtocol(top, "_NET_WM_PING", token, static_cast<long>(top));
    XFlush(m_display);
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Everything waiting is read, and events other than this answer are dropped. The token has
        // to match too, so a late answer to an earlier ping is not taken for this one.
        while (XPending(m_display)) {
            XEvent answer{};
            XNextEvent(m_display, &answer);
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
                static_cast<Atom>(answer.xclient.data.l[0]) == ping && answer.xclient.data.l[1] == token)
                return true;
        }
        // Checked after the queue is emptied, so an answer that is already there counts even when
        // no time is left.
        if (MsLeft(deadline) == 0)
            return false;
        // The program under test runs in this process and cannot answer unless its loop is turned
        // here; the poll is kept to 1 ms to get back to it soon.
        if (m_pump) {
            m_pump();
            pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
            poll(&fd, 1, 1);
        } else {
            pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
            // Another process answers by itself, so this sleeps until something arrives, for at
            // most 50 ms at a time.
            poll(&fd, 1, std::min(MsLeft(deadline), 50));
        }
    }
}

bool PfXInput::Sync(PfXWindow window, int timeoutMs)
{
    ErrorTrap trap;
    if (!m_display)
        return Fail(m_error);
    Flush();
    PfXWindow top = TopLevel(window);
    if (!top)
        return Fail("the window is gone");
    // The toolkit answers a ping when it reads it, and handles one event of
    // what it read at a turn of its loop: one ping a turn, as many turns as
    // events were given, so that every event given has been handled.
    //
    // The toolkit holds the last motion of a burst back until the next frame
    // of its clock or until another event follows it. A selection notice
    // that answers no request of the program is such an event: the toolkit
    // queues it behind the motion and then drops it.
    XEvent flush{};
    flush.xselection.type = SelectionNotify;
    flush.xselection.requestor = top;
    flush.xselection.selection = XInternAtom(m_display, "_VERDIGO_TEST_SYNC", False);
    flush.xselection.target = flush.xselection.selection;
    flush.xselection.property = None;
    flush.xselection.time = CurrentTime;
    XSendEvent(m_display, top, False, NoEventMask, &flush);
    // One click has counted three events, so it is followed by seven pings: three for the events
    // and four more as a margin.
    int turns = m_eventsSinceSync + 4;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // One deadline covers all the pings, each getting what the earlier ones left. Every ping has a
    // new token.
    for (int i = 0; i < turns; ++i)
        if (!PingOnce(top, ++m_pingToken, MsLeft(deadline)))
            return Fail("the window's program did not answer");
    // Reset only after success: when a Sync fails, its events stay counted for the next one.
    m_eventsSinceSync = 0;
    if (m_pump)
        m_pump();
    return true;
}

// Asks cond repeatedly until it holds or time runs out. It runs with X errors ignored, so it may
// query windows that are just closing.
bool PfXInput::WaitFor(const std::function<bool()>& cond, int timeoutMs)
{
    ErrorTrap trap;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Pumped before each look, so that cond sees the effect of events already waiting.
        if (m_pump)
            m_pump();
        if (cond())
            return true;
        // Tested after cond, so even a timeout of zero gives the condition one chance.
        if (MsLeft(deadline) == 0)
            return Fail("timed out waiting");
        // The pause is shorter with a pump, because the window's loop stands still while this
        // sleeps.
        std::this_thread::sleep_for(std::chrono::milliseconds(m_pump ? 5 : 25));
    }
}

PfImage PfXInput::Capture(PfXWindow window)
{
    ErrorTrap trap;
    // Reading pixels from a window that is not viewable is an X error, so this gives an empty
    // image instead.
    if (!m_display || !IsMapped(window))
        return {};
    Flush();
    PfXRect r = Geometry(window);
    int screenW = DisplayWidth(m_display, DefaultScreen(m_display));
    int screenH = DisplayHeight(m_display, DefaultScreen(m_display));
    // Only what lies on the screen has pixels.
    int x0 = std::max(0, -r.x), y0 = std::max(0, -r.y);
    // The bounds are in the window's own coordinates: one 100 wide at x -10 is read from column 10
    // to 100.
    int x1 = std::min(r.width, screenW - r.x), y1 = std::min(r.height, screenH - r.y);
    if (x1 <= x0 || y1 <= y0)
        return {};
    XImage* image = XGetImage(m_display, window, x0, y0, static_cast<unsigned>(x1 - x0),
                              static_cast<unsigned>(y1 - y0), AllPlanes, ZPixmap);
    if (!image)
        return {};
    // Finds how far a colour's bits lie from the right by counting the zeros below its mask:
    // 0xff0000 gives 16. An empty mask gives 0 instead of looping for ever.
    auto shiftOf = [](unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return shift;
    };
    int rs = shiftOf(image->red_mask), gs = shiftOf(image->green_mask), bs = shiftOf(image->blue_mask);
    // The picture has the window's full size, with black where it hangs off the screen, so a
    // pixel's place in it is its place in the window.
    PfImage out(r.width, r.height, PfRgba::Opaque(0, 0, 0));
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            // Adding the offsets puts the part that was read back where it belongs in the window.
            out.SetPixel(x0 + x, y0 + y,
                         PfRgba::Opaque(static_cast<uint8_t>((p & image->red_mask) >> rs),
                                        static_cast<uint8_t>((p & image->green_mask) >> gs),
                                        static_cast<uint8_t>((p & image->blue_mask) >> bs)));
        }
    XDestroyImage(image);
    return out;
}

bool PfXInput::Screenshot(PfXWindow window, const std::string& pngPath)
{
    ErrorTrap trap;
    PfImage image = Capture(window);
    // An empty capture covers a hidden window, one wholly off the screen and a failed read alike.
    if (image.IsEmpty())
        return Fail("the window is not on the screen");
    std::vector<uint8_t> png;
    if (!PfEncodePng(image, png))
        return Fail("the picture could not be encoded");
    std::ofstream out(pngPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    // Checked after closing, because buffered data may not reach the disk, and fail, until then.
    if (!out)
        return Fail("cannot write " + pngPath);
    return true;
}

// Saves a picture for people to look at, if a folder for it is set. The first variable wins over
// the second, and an empty one counts as unset.
bool PfXInput::KeepScreenshot(PfXWindow window, const std::string& name)
{
    const char* dir = std::getenv("VERDIGO_SHOT_DIR");
    if (!dir || !*dir)
        dir = std::getenv("VERDIGO_TEST_OUTPUT");
    // Having nowhere to save is no failure, so a test may check this result whether or not
    // pictures are wanted.
    if (!dir || !*dir)
        return true;
    return Screenshot(window, std::string(dir) + "/" + name);
}
