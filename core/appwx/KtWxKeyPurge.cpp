#include <gdk/gdk.h>

#include <vector>

#include "core/appwx/KtAppWx.h"

void KtWxUi::PurgeKeyEvents()
{
    // What the window system has sent so far is read first, so that keys
    // typed before the purge are among the queued events.
    if (GdkDisplay* display = gdk_display_get_default())
        gdk_display_sync(display);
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
