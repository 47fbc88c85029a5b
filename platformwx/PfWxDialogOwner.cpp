#include "platformwx/PfWxDialogOwner.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <gtk/gtk.h>
#include <gdk/gdkx.h>

#include <cstdlib>
#include <vector>

namespace {

// Set on a box whose owner was not on the screen when the box was mapped.
constexpr const char* kWaitsForOwner = "verdigo-box-waits-for-owner";
// Set on a top-level window from its map event to its unmap event: while
// the window manager has it on the screen.
constexpr const char* kOnScreen = "verdigo-window-on-screen";
// Set on a box asked for in the middle of the screen.
constexpr const char* kAskedOverMiddle = "verdigo-box-asked-over-middle";
// Held by a box asked for in the middle of its owner: the owner's place then.
constexpr const char* kAskedOwnerPlace = "verdigo-box-asked-owner-place";
// Set on a box centred on its owner, and on a box whose owner has come
// after it, until the user first touches the box: an owner may still be
// taking its size and place, and the box keeps to its middle meanwhile.
constexpr const char* kFollowsOwner = "verdigo-box-follows-owner";

// A dialog of the toolkit (GtkDialog: message boxes, choosers) or of wx
// (a top-level window the window manager is told is a dialog).
bool IsBox(GtkWindow* window)
{
    if (gtk_window_get_window_type(window) != GTK_WINDOW_TOPLEVEL)
        return false;
    return GTK_IS_DIALOG(window) || gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_DIALOG;
}

// Whether box is window or one of the windows window belongs to: owning it
// would make a ring.
bool OwnedBy(GtkWindow* window, GtkWindow* box)
{
    for (int depth = 0; window && depth < 32; ++depth) {
        if (window == box)
            return true;
        window = gtk_window_get_transient_for(window);
    }
    return false;
}

GtkWindow* GtkOf(wxWindow* window)
{
    if (!window || window->IsBeingDeleted())
        return nullptr;
    GtkWidget* widget = window->GetHandle();
    return widget && GTK_IS_WINDOW(widget) ? GTK_WINDOW(widget) : nullptr;
}

// The active top-level window, else the program's main window.
GtkWindow* DefaultOwner(GtkWindow* box)
{
    GtkWindow* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* at = windows; at && !found; at = at->next) {
        GtkWindow* window = GTK_WINDOW(at->data);
        if (window != box && gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL
            && gtk_widget_get_visible(GTK_WIDGET(window)) && gtk_window_is_active(window))
            found = window;
    }
    g_list_free(windows);
    if (!found && wxTheApp)
        found = GtkOf(wxTheApp->GetTopWindow());
    if (!found || OwnedBy(found, box))
        return nullptr;
    return found;
}

GObject* Instance(guint count, const GValue* values)
{
    if (count < 1 || !G_VALUE_HOLDS_OBJECT(&values[0]))
        return nullptr;
    return static_cast<GObject*>(g_value_get_object(&values[0]));
}

// The top-level window a signal is emitted on, or null for another widget.
GtkWindow* WindowOf(guint count, const GValue* values)
{
    GObject* object = Instance(count, values);
    return object && GTK_IS_WINDOW(object) ? GTK_WINDOW(object) : nullptr;
}

// The box a signal is emitted on, or null for another widget.
GtkWindow* BoxOf(guint count, const GValue* values)
{
    GtkWindow* window = WindowOf(count, values);
    return window && IsBox(window) ? window : nullptr;
}

// The place and size of window as the toolkit reads them: the frame's
// corner once the window is on the screen, and the window's own size.
GdkRectangle PlaceOf(GtkWindow* window)
{
    GdkRectangle place{};
    gtk_window_get_position(window, &place.x, &place.y);
    gtk_window_get_size(window, &place.width, &place.height);
    return place;
}

// The middle asked for box as it is made ready for the screen: that of its
// owner as the owner then stood, or that of the screen, where a program puts
// a box it knows no window for. The place is read then, since once the box
// is mapped the server may show it elsewhere for a while.
enum class AskedMiddle { kNone, kOwner, kScreen };

AskedMiddle AskedMiddleOf(GtkWindow* box, const GdkRectangle& owner)
{
    const GdkRectangle at = PlaceOf(box);
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
    if (!monitor && display)
        monitor = gdk_display_get_monitor(display, 0);
    GdkRectangle screen{};
    if (monitor)
        gdk_monitor_get_geometry(monitor, &screen);
    // Within a window manager's frame.
    constexpr int kSlack = 48;
    auto near = [](int a, int b) { return a - b >= -kSlack && a - b <= kSlack; };
    const int cx = at.x + at.width / 2, cy = at.y + at.height / 2;
    if (near(cx, owner.x + owner.width / 2) && near(cy, owner.y + owner.height / 2))
        return AskedMiddle::kOwner;
    if (near(cx, screen.x + screen.width / 2) && near(cy, screen.y + screen.height / 2))
        return AskedMiddle::kScreen;
    return AskedMiddle::kNone;
}

// Whether the toolkit works the box's place out from its rule, the middle of
// its owner as the owner stands, rather than taking the place the program
// gave the box: without the rule the place stays the same only then.
bool PlacedByRule(GtkWindow* box)
{
    GtkWindowPosition rule = GTK_WIN_POS_NONE;
    g_object_get(box, "window-position", &rule, nullptr);
    if (rule != GTK_WIN_POS_CENTER_ON_PARENT)
        return false;
    int x = 0, y = 0, plainX = 0, plainY = 0;
    gtk_window_get_position(box, &x, &y);
    gtk_window_set_position(box, GTK_WIN_POS_NONE);
    gtk_window_get_position(box, &plainX, &plainY);
    gtk_window_set_position(box, rule);
    return x != plainX || y != plainY;
}

// The owner's place, and the box's, when the box was asked for in the
// owner's middle.
struct AskedOwnerPlace {
    GdkRectangle place;
    GdkRectangle box;
};

gboolean OnRealize(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    GtkWindow* box = BoxOf(count, values);
    if (!box)
        return TRUE;
    GObject* object = G_OBJECT(box);
    g_object_set_data(object, kAskedOverMiddle, nullptr);
    g_object_set_data(object, kAskedOwnerPlace, nullptr);
    GtkWindow* owner = gtk_window_get_transient_for(box);
    if (!owner)
        owner = DefaultOwner(box);
    if (!owner || gtk_widget_get_mapped(GTK_WIDGET(box)))
        return TRUE;
    const GdkRectangle ownerPlace = PlaceOf(owner);
    // A box the toolkit centres on its owner is asked for in the owner's
    // middle even where the owner's place read here is not the one the
    // toolkit went by: the window manager may be moving the owner meanwhile.
    const AskedMiddle middle = PlacedByRule(box) ? AskedMiddle::kOwner : AskedMiddleOf(box, ownerPlace);
    switch (middle) {
    case AskedMiddle::kNone:
        break;
    case AskedMiddle::kOwner: {
        // Kept to the owner's middle only once the owner has moved or taken
        // another size: a box the program then placed beside a control of
        // an owner that stays put stays where the program put it.
        auto* asked = g_new(AskedOwnerPlace, 1);
        asked->place = ownerPlace;
        asked->box = PlaceOf(box);
        g_object_set_data_full(object, kAskedOwnerPlace, asked, g_free);
        break;
    }
    case AskedMiddle::kScreen:
        // A box centred on the screen for want of a window keeps to its
        // owner's middle now that it has one.
        g_object_set_data(object, kAskedOverMiddle, GINT_TO_POINTER(1));
        break;
    }
    return TRUE;
}

// Whether the owner of a box asked for in its middle has since moved or
// taken another size.
bool OwnerMovedSinceAsked(GtkWindow* box, GtkWindow* owner)
{
    const auto* asked = static_cast<const AskedOwnerPlace*>(g_object_get_data(G_OBJECT(box), kAskedOwnerPlace));
    if (!asked)
        return false;
    const GdkRectangle now = PlaceOf(owner);
    return now.x != asked->place.x || now.y != asked->place.y || now.width != asked->place.width
        || now.height != asked->place.height;
}

// From now on the box keeps to its owner's middle, until the user touches it.
void Follow(GtkWindow* box)
{
    g_object_set_data(G_OBJECT(box), kAskedOwnerPlace, nullptr);
    g_object_set_data(G_OBJECT(box), kFollowsOwner, GINT_TO_POINTER(1));
}

// Whether a box asked for in its owner's middle has come on the screen where
// it was asked for: the program has not placed it elsewhere since.
bool StandsWhereAsked(GtkWindow* box)
{
    const auto* asked = static_cast<const AskedOwnerPlace*>(g_object_get_data(G_OBJECT(box), kAskedOwnerPlace));
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(box));
    if (!asked || !window)
        return false;
    GdkRectangle frame{};
    gdk_window_get_frame_extents(window, &frame);
    constexpr int kSlack = 8;
    return std::abs(frame.x - asked->box.x) <= kSlack && std::abs(frame.y - asked->box.y) <= kSlack;
}

// A box asked for in its owner's middle whose owner has moved since: it
// keeps to the owner's middle from now on, until the user touches it.
void FollowIfOwnerMoved(GtkWindow* box, GtkWindow* owner)
{
    if (!OwnerMovedSinceAsked(box, owner))
        return;
    Follow(box);
}

// Before the box is laid out and placed: its owner, and the place over it.
gboolean OnShow(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    GtkWindow* box = BoxOf(count, values);
    if (!box)
        return TRUE;
    GObject* object = G_OBJECT(box);
    if (!gtk_window_get_transient_for(box))
        if (GtkWindow* owner = DefaultOwner(box))
            gtk_window_set_transient_for(box, owner);
    // A position the program gave the box comes first; otherwise the box is
    // centred on its owner.
    GtkWindowPosition position = GTK_WIN_POS_NONE;
    g_object_get(box, "window-position", &position, nullptr);
    if (position == GTK_WIN_POS_NONE)
        gtk_window_set_position(box, GTK_WIN_POS_CENTER_ON_PARENT);
    // A box the program centred on the screen for want of a window keeps to
    // its owner's middle while the owner settles.
    if (g_object_get_data(object, kAskedOverMiddle))
        g_object_set_data(object, kFollowsOwner, GINT_TO_POINTER(1));
    return TRUE;
}

// As the box goes on the screen: is its owner there already? The toolkit
// counts a window mapped once it has asked for that; the owner is on the
// screen once the word that it is has come back. Until then the toolkit
// centres the box on an owner of no size yet, at the screen's corner: a
// main window maximized as it is shown, whose first box is asked for at
// once, as on a first start.
gboolean OnMap(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    GtkWindow* box = BoxOf(count, values);
    if (!box)
        return TRUE;
    GObject* object = G_OBJECT(box);
    GtkWindow* owner = gtk_window_get_transient_for(box);
    const bool onScreen = owner && gtk_widget_get_mapped(GTK_WIDGET(owner))
        && g_object_get_data(G_OBJECT(owner), kOnScreen);
    g_object_set_data(object, kWaitsForOwner, GINT_TO_POINTER(owner && !onScreen ? 1 : 0));
    return TRUE;
}

// Frames included: a box is centred on what the user sees of its owner.
void Centre(GtkWindow* box, GtkWindow* owner)
{
    GdkWindow* boxWindow = gtk_widget_get_window(GTK_WIDGET(box));
    GdkWindow* ownerWindow = gtk_widget_get_window(GTK_WIDGET(owner));
    if (!boxWindow || !ownerWindow)
        return;
    GdkRectangle outer{}, frame{};
    gdk_window_get_frame_extents(ownerWindow, &outer);
    gdk_window_get_frame_extents(boxWindow, &frame);
    const int x = outer.x + (outer.width - frame.width) / 2, y = outer.y + (outer.height - frame.height) / 2;
    if (x != frame.x || y != frame.y)
        gtk_window_move(box, x, y);
}

// The owner has come on the screen (the window manager has taken it on and
// mapped it): a box that waited for it goes over it.
void BringOver(GtkWindow* box, GtkWindow* owner)
{
    GdkWindow* boxWindow = gtk_widget_get_window(GTK_WIDGET(box));
    GdkWindow* ownerWindow = gtk_widget_get_window(GTK_WIDGET(owner));
    if (!boxWindow || !ownerWindow)
        return;
    // The hint the box went up with named a window the window manager did
    // not know then; written again, it names one it knows.
    gdk_window_set_transient_for(boxWindow, ownerWindow);
    Centre(box, owner);
    // A window manager raises the box and gives it the keyboard when asked.
    // Without one the box is only raised: the keyboard stays where the
    // program's own windows and the pointer put it.
    if (gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(boxWindow), gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW")))
        gtk_window_present(box);
    else
        gdk_window_raise(boxWindow);
}

// The owner has come on the screen. A window of the program's kept above it
// that is no box (a floating tool box above its main window) and is on the
// screen already went up first, named to the window manager with an owner
// it did not know then: the manager took it for a window of its own, and
// the owner, maximised or raised, covers it. Written again, the hint names
// a window it knows; the window goes above its owner, stays where it is,
// and the keyboard stays with the owner.
void KeepOwnedWindowsOver(GtkWindow* owner)
{
    GdkWindow* ownerWindow = gtk_widget_get_window(GTK_WIDGET(owner));
    if (!ownerWindow)
        return;
    GList* windows = gtk_window_list_toplevels();
    for (GList* at = windows; at; at = at->next) {
        GtkWindow* owned = GTK_WINDOW(at->data);
        if (owned == owner || IsBox(owned) || gtk_window_get_window_type(owned) != GTK_WINDOW_TOPLEVEL
            || gtk_window_get_transient_for(owned) != owner || !gtk_widget_get_mapped(GTK_WIDGET(owned)))
            continue;
        if (GdkWindow* ownedWindow = gtk_widget_get_window(GTK_WIDGET(owned))) {
            gdk_window_set_transient_for(ownedWindow, ownerWindow);
            gdk_window_raise(ownedWindow);
        }
    }
    g_list_free(windows);
}

// The mapped boxes of owner that carry mark.
std::vector<GtkWindow*> MarkedBoxes(GtkWindow* owner, const char* mark)
{
    std::vector<GtkWindow*> boxes;
    GList* windows = gtk_window_list_toplevels();
    for (GList* at = windows; at; at = at->next) {
        GtkWindow* box = GTK_WINDOW(at->data);
        if (box != owner && gtk_window_get_transient_for(box) == owner && gtk_widget_get_mapped(GTK_WIDGET(box))
            && g_object_get_data(G_OBJECT(box), mark))
            boxes.push_back(box);
    }
    g_list_free(windows);
    return boxes;
}

void CentreFollowersSoon(GtkWindow* owner);
void WatchOwnerAWhile(GtkWindow* box);

// Whether box stands in the middle of owner, give or take a few pixels.
bool IsCentred(GtkWindow* box, GtkWindow* owner)
{
    GdkWindow* boxWindow = gtk_widget_get_window(GTK_WIDGET(box));
    GdkWindow* ownerWindow = gtk_widget_get_window(GTK_WIDGET(owner));
    if (!boxWindow || !ownerWindow || !gtk_widget_get_mapped(GTK_WIDGET(owner)))
        return false;
    GdkRectangle outer{}, frame{};
    gdk_window_get_frame_extents(ownerWindow, &outer);
    gdk_window_get_frame_extents(boxWindow, &frame);
    const int dx = (outer.x + outer.width / 2) - (frame.x + frame.width / 2);
    const int dy = (outer.y + outer.height / 2) - (frame.y + frame.height / 2);
    return dx >= -8 && dx <= 8 && dy >= -8 && dy <= 8;
}

gboolean OnMapEvent(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    GtkWindow* owner = WindowOf(count, values);
    if (!owner)
        return TRUE;
    GObject* object = G_OBJECT(owner);
    g_object_set_data(object, kOnScreen, GINT_TO_POINTER(1));
    // A box that has come centred on its owner stays so while the owner
    // settles.
    if (IsBox(owner))
        if (GtkWindow* boxOwner = gtk_window_get_transient_for(owner)) {
            if (IsCentred(owner, boxOwner)) {
                g_object_set_data(object, kFollowsOwner, GINT_TO_POINTER(1));
                WatchOwnerAWhile(owner);
            } else {
                // Its owner may have moved on since the box was asked for,
                // or before the toolkit placed it by the owner's old place.
                if (StandsWhereAsked(owner))
                    Follow(owner);
                else
                    FollowIfOwnerMoved(owner, boxOwner);
                if (g_object_get_data(object, kFollowsOwner))
                    CentreFollowersSoon(boxOwner);
            }
        }
    KeepOwnedWindowsOver(owner);
    for (GtkWindow* box : MarkedBoxes(owner, kWaitsForOwner)) {
        g_object_set_data(G_OBJECT(box), kWaitsForOwner, nullptr);
        g_object_set_data(G_OBJECT(box), kFollowsOwner, GINT_TO_POINTER(1));
        BringOver(box, owner);
        CentreFollowersSoon(owner);
    }
    return TRUE;
}

// Set on a box whose owner's frame is being watched.
constexpr const char* kWatchesOwner = "verdigo-box-watches-owner";
// How long a box that follows its owner watches the owner's frame: 40
// looks, 250 ms apart.
constexpr int kWatchLooks = 40;
constexpr guint kWatchMs = 250;

struct OwnerWatch {
    GtkWindow* box;
    GdkRectangle last;
    int looks;
};

// Looks again at the frame of the owner of a box that follows it. On a busy
// machine the window manager may settle a new window's frame after the last
// event of the window's own that the box heard of: a box centred then stood
// over the owner's first frame. The box goes back to the owner's middle when
// the owner's frame has changed since the last look, not when the box alone
// moved (the user may have dragged it by its frame).
gboolean WatchOwner(gpointer data)
{
    auto* watch = static_cast<OwnerWatch*>(data);
    GtkWindow* box = watch->box;
    GtkWindow* owner = gtk_window_get_transient_for(box);
    const bool going = ++watch->looks <= kWatchLooks && owner && gtk_widget_get_mapped(GTK_WIDGET(box))
        && g_object_get_data(G_OBJECT(box), kFollowsOwner);
    if (going && gtk_widget_get_mapped(GTK_WIDGET(owner)))
        if (GdkWindow* ownerWindow = gtk_widget_get_window(GTK_WIDGET(owner))) {
            GdkRectangle now{};
            gdk_window_get_frame_extents(ownerWindow, &now);
            if (!gdk_rectangle_equal(&now, &watch->last)) {
                if (!IsCentred(box, owner))
                    Centre(box, owner);
                watch->last = now;
            }
        }
    if (going)
        return G_SOURCE_CONTINUE;
    g_object_set_data(G_OBJECT(box), kWatchesOwner, nullptr);
    g_object_unref(box);
    g_free(watch);
    return G_SOURCE_REMOVE;
}

void WatchOwnerAWhile(GtkWindow* box)
{
    if (g_object_get_data(G_OBJECT(box), kWatchesOwner))
        return;
    g_object_set_data(G_OBJECT(box), kWatchesOwner, GINT_TO_POINTER(1));
    auto* watch = g_new0(OwnerWatch, 1);
    watch->box = GTK_WINDOW(g_object_ref(box));
    g_timeout_add(kWatchMs, WatchOwner, watch);
}

// Centres the boxes that follow owner, once the window manager has settled
// the owner's frame: the frame's place reaches the program after the
// owner's own new size. Each is then watched a while.
gboolean CentreFollowers(gpointer data)
{
    GtkWindow* owner = GTK_WINDOW(data);
    if (gtk_widget_get_mapped(GTK_WIDGET(owner)))
        for (GtkWindow* box : MarkedBoxes(owner, kFollowsOwner)) {
            Centre(box, owner);
            WatchOwnerAWhile(box);
        }
    g_object_unref(owner);
    return G_SOURCE_REMOVE;
}

void CentreFollowersSoon(GtkWindow* owner)
{
    g_timeout_add(100, CentreFollowers, g_object_ref(owner));
}

// The owner has taken a new size or place.
gboolean OnConfigureEvent(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    GtkWindow* owner = WindowOf(count, values);
    if (!owner)
        return TRUE;
    for (GtkWindow* box : MarkedBoxes(owner, kAskedOwnerPlace))
        FollowIfOwnerMoved(box, owner);
    if (!MarkedBoxes(owner, kFollowsOwner).empty())
        CentreFollowersSoon(owner);
    return TRUE;
}

gboolean OnUnmapEvent(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (GtkWindow* window = WindowOf(count, values))
        g_object_set_data(G_OBJECT(window), kOnScreen, nullptr);
    return TRUE;
}

// The user's first press in a box: from now on it stays where it is.
gboolean OnPress(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    GObject* object = Instance(count, values);
    if (!object || !GTK_IS_WIDGET(object))
        return TRUE;
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(object));
    if (top && GTK_IS_WINDOW(top)) {
        g_object_set_data(G_OBJECT(top), kFollowsOwner, nullptr);
        g_object_set_data(G_OBJECT(top), kAskedOwnerPlace, nullptr);
    }
    return TRUE;
}

void Hook(const char* signal, GSignalEmissionHook hook)
{
    const guint id = g_signal_lookup(signal, GTK_TYPE_WIDGET);
    if (id)
        g_signal_add_emission_hook(id, 0, hook, nullptr, nullptr);
}

} // namespace

void PfWxKeepDialogsOverOwners()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The widget class must exist before its signals can be looked up.
    g_type_class_unref(g_type_class_ref(GTK_TYPE_WINDOW));
    Hook("realize", OnRealize);
    Hook("show", OnShow);
    Hook("map", OnMap);
    Hook("map-event", OnMapEvent);
    Hook("unmap-event", OnUnmapEvent);
    Hook("configure-event", OnConfigureEvent);
    Hook("button-press-event", OnPress);
    Hook("key-press-event", OnPress);
}

wxWindow* PfWxDialogOwner(wxWindow* opener, wxWindow* mainWindow)
{
    // A window shown but not yet on the screen counts: the box waits for it.
    auto usable = [](wxWindow* window) { return window && !window->IsBeingDeleted() && window->IsShown(); };
    if (opener)
        if (wxWindow* top = wxGetTopLevelParent(opener); usable(top))
            return top;
    // A box asked for while another box has the keyboard belongs to that
    // box; a window of another kind (a splash) owns no box.
    if (wxWindow* focus = wxWindow::FindFocus())
        if (wxWindow* top = wxGetTopLevelParent(focus); usable(top) && dynamic_cast<wxDialog*>(top))
            return top;
    return mainWindow && !mainWindow->IsBeingDeleted() ? mainWindow : nullptr;
}
