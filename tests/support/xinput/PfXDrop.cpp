/*
 * Plays the source side of an XDND drag by client messages alone; no pointer moves and no button
 * is pressed. One drop opens its own display connection and source window, sends enter and
 * position, waits for the target's status, then sends the drop and waits for its finished message.
 * While waiting it hands out the URI list to whoever requests the selection and calls the caller's
 * pump, so a target run by the same thread can answer. The steps must keep this order, and the
 * connection closes when the call returns.
 */
#include "tests/support/xinput/PfXDrop.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The source window on a display connection of its own.
class XdndSource {
public:
    // With no server to open, m_display stays null and no window or atoms are made; Drop tests for
    // that first.
    XdndSource()
        : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        // The window is never mapped: it is there to own the selection and to be the address the
        // target replies to.
        m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, CopyFromParent, InputOnly,
            CopyFromParent, 0, nullptr);
        for (const auto& [atom, name] : std::initializer_list<std::pair<Atom*, const char*>>{{&m_aware, "XdndAware"},
                 {&m_enter, "XdndEnter"}, {&m_position, "XdndPosition"}, {&m_status, "XdndStatus"},
                 {&m_drop, "XdndDrop"}, {&m_finished, "XdndFinished"}, {&m_leave, "XdndLeave"},
                 {&m_selection, "XdndSelection"}, {&m_copy, "XdndActionCopy"}, {&m_uriList, "text/uri-list"}})
            *atom = XInternAtom(m_display, name, False);
    }
    ~XdndSource()
    {
        if (m_display) {
            XDestroyWindow(m_display, m_window);
            XCloseDisplay(m_display);
        }
    }
    // A copy would destroy the window and close the connection a second time.
    XdndSource(const XdndSource&) = delete;
    XdndSource& operator=(const XdndSource&) = delete;

    // Drags the list over target (a top-level window that takes drops) to
    // the root point (x, y) and drops it there; pump runs the receiving
    // program meanwhile. False with what went wrong in error.
    bool Drop(unsigned long target, int x, int y, const std::string& uris, const std::function<void()>& pump, std::string& error)
    {
        if (!m_display)
            return Fail(error, "no display");
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // A missing property is still a Success, with a count of zero, so the count is what shows
        // that the window takes drops.
        if (XGetWindowProperty(m_display, target, m_aware, 0, 1, False, XA_ATOM, &type, &format, &count, &after, &data)
                != Success || count != 1) {
            if (data)
                XFree(data);
            return Fail(error, "the window takes no drops (no XdndAware)");
        }
        // The lower of both sides' versions is spoken, at most 5: a target naming 4 gets 4, one
        // naming 6 gets 5.
        const long version = std::min<long>(5, static_cast<long>(*reinterpret_cast<Atom*>(data)));
        XFree(data);
        // The selection is owned before the target hears of the drag, since it may ask for the
        // data from then on.
        XSetSelectionOwner(m_display, m_selection, m_window, CurrentTime);
        // The version fills the top byte of the second value; its lowest bit, left 0, says that
        // the types are all listed in the message itself.
        Send(target, m_enter, {static_cast<long>(m_window), version << 24, static_cast<long>(m_uriList), 0, 0});
        // The point is packed as x in the high 16 bits and y in the low: (100, 50) gives 6553650.
        // The mask keeps a negative y out of x's half.
        Send(target, m_position, {static_cast<long>(m_window), 0, (static_cast<long>(x) << 16) | (y & 0xFFFF), CurrentTime,
                                     static_cast<long>(m_copy)});
        XEvent status {};
        if (!WaitFor(m_status, status, uris, pump))
            return Fail(error, "no XdndStatus came back");
        // Bit 0 of the status says whether the target accepts a drop there.
        if (!(status.xclient.data.l[1] & 1)) {
            Send(target, m_leave, {static_cast<long>(m_window), 0, 0, 0, 0});
            return Fail(error, "the window refused the drop at that point");
        }
        Send(target, m_drop, {static_cast<long>(m_window), 0, CurrentTime, 0, 0});
        XEvent finished {};
        if (!WaitFor(m_finished, finished, uris, pump))
            return Fail(error, "no XdndFinished came back");
        return true;
    }

private:
    static bool Fail(std::string& error, const std::string& what)
    {
        error = what;
        return false;
    }

    // Format 32 values travel as longs in Xlib, also where a long has 64 bits.
    void Send(unsigned long target, Atom message, std::array<long, 5> values)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.display = m_display;
        event.xclient.window = target;
        event.xclient.message_type = message;
        event.xclient.format = 32;
        for (size_t i = 0; i < values.size(); ++i)
            event.xclient.data.l[i] = values[i];
        XSendEvent(m_display, target, False, NoEventMask, &event);
        XFlush(m_display);
    }

    // Waits for a client message of that type, answering the receiver's
    // requests for the dragged list meanwhile.
    bool WaitFor(Atom message, XEvent& out, const std::string& uris, const std::function<void()>& pump)
    {
        // At least ten seconds in all: 1000 turns of 10 ms, plus the time the pump takes.
        for (int turn = 0; turn < 1000; ++turn) {
            // Events of other kinds are read and dropped, such as a further status while the
            // finished message is awaited.
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == SelectionRequest)
                    Answer(event.xselectionrequest, uris);
                else if (event.type == ClientMessage && event.xclient.message_type == message) {
                    out = event;
                    return true;
                }
            }
            pump();
            ::usleep(10 * 1000);
        }
        return false;
    }

    // The reply goes out with property None, which means refused, unless the text/uri-list target
    // was asked for.
    void Answer(const XSelectionRequestEvent& request, const std::string& uris)
    {
        XEvent reply {};
        reply.xselection.type = SelectionNotify;
        reply.xselection.display = m_display;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        reply.xselection.property = None;
        if (request.target == m_uriList) {
            // A requestor of the older kind names no property; the target's name then serves as
            // one.
            const Atom property = request.property != None ? request.property : request.target;
            XChangeProperty(m_display, request.requestor, property, m_uriList, 8, PropModeReplace,
                reinterpret_cast<const unsigned char*>(uris.data()), static_cast<int>(uris.size()));
            reply.xselection.property = property;
        }
        // Sent after the property is written, because the requestor reads it on this notice.
        XSendEvent(m_display, request.requestor, False, NoEventMask, &reply);
        XFlush(m_display);
    }

    Display* m_display = nullptr;
    Window m_window = 0;
    Atom m_aware = 0, m_enter = 0, m_position = 0, m_status = 0, m_drop = 0, m_finished = 0, m_leave = 0,
         m_selection = 0, m_copy = 0, m_uriList = 0;
};

} // namespace

bool PfXDropFiles(unsigned long target, int x, int y, const std::string& uris, const std::function<void()>& pump,
    std::string& error)
{
    XdndSource source;
    return source.Drop(target, x, y, uris, pump, error);
}
