// The project's headers come before X's, whose macros (None) they would meet.
#include "core/appwx/KtAppWx.h"

#include <vector>

#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include <X11/Xlib.h>
#include <X11/extensions/XI2.h>

namespace {

// A key's press or release as the X server sent it: a core event, or one of
// the input extension (the toolkit's own input), whose opcode is extension.
Bool IsKeyEvent(Display*, XEvent* event, XPointer extension)
{
    if (event->type == KeyPress || event->type == KeyRelease)
        return True;
    return event->type == GenericEvent && event->xcookie.extension == *reinterpret_cast<int*>(extension)
        && (event->xcookie.evtype == XI_KeyPress || event->xcookie.evtype == XI_KeyRelease);
}

// Drops the keys waiting on the X connection that the toolkit has not yet
// turned into its own events: the toolkit may hold off reading them (while
// it paints a frame), so its own queue alone does not hold every key typed
// before the purge.
void DropQueuedXKeys(GdkDisplay* display)
{
    if (!GDK_IS_X11_DISPLAY(display))
        return;
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    int extension = -1, firstEvent = 0, firstError = 0;
    if (!XQueryExtension(x, "XInputExtension", &extension, &firstEvent, &firstError))
        extension = -1;
    XEvent event;
    while (XCheckIfEvent(x, &event, IsKeyEvent, reinterpret_cast<XPointer>(&extension))) {
    }
}

} // namespace

void KtWxUi::PurgeKeyEvents()
{
    // What the window system has sent so far is read first, so that keys
    // typed before the purge are among the queued events.
    if (GdkDisplay* display = gdk_display_get_default()) {
        gdk_display_sync(display);
        DropQueuedXKeys(display);
    }
    // Every queued event is taken; the others go back in their order.
    std::vector<GdkEvent*> kept;
    while (GdkEvent* event = gdk_event_get()) {
        if (event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE)
            gdk_event_free(event);
        else
            kept.push_back(event);
    }
    for (GdkEvent* event : kept) {
        gdk_event_put(event);
        gdk_event_free(event);
    }
}
