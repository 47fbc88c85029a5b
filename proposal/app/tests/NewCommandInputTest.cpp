// The proposal program as a person meets it on a first start, driven by real
// keys: Company Setup comes up first and says it is not built yet; then Alt+F
// and Enter on New say the same in a message box, and Enter puts each box
// away and leaves the main window as it was.
//
// The application object and its main window start in this process as the
// program starts them, and the toolkit's loop runs on this thread as in the
// program. The person at the keyboard is a second thread with a display
// connection of its own: a box runs a loop of its own until it is answered,
// and only input from outside that loop can answer it. The X server knows a
// box's title but not its words, so the words are read from the toolkit's
// own widget of the window the X server shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <wx/app.h>
#include <wx/init.h>

#include "proposal/app/CMainFrame.h"
#include "proposal/app/CProposalApp.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfToolkitCall.h"
#include "tests/support/xinput/PfXInput.h"

// Last: Xlib's macros (None, Status, Bool) would rename words of the headers above.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

using namespace proposal;

namespace {

const char* const kTitle = "Verdigo Proposal";
// The words of a command that is not built yet, for its short name.
std::string NotBuiltText(const std::string& shortName)
{
    return "Can't execute the '" + shortName + "' command because it is not built yet";
}

std::atomic<bool> g_loopEnded{false};

template <class T>
std::optional<T> OnToolkit(std::function<T()> fn, int timeoutMs = 10000)
{
    return PfOnToolkit<T>(std::move(fn), g_loopEnded, timeoutMs);
}

// A message box as the toolkit holds it: its words and where its label,
// which shows them, lies in the box's window.
struct BoxSeen {
    std::string title, text, secondary;
    bool modal = false;
    PfXRect label;
};

// Called on the toolkit's thread: the message box whose X window is window.
std::optional<BoxSeen> ReadMessageBox(PfXWindow window)
{
    std::optional<BoxSeen> seen;
    GList* tops = gtk_window_list_toplevels();
    for (GList* t = tops; t && !seen; t = t->next) {
        GtkWidget* top = GTK_WIDGET(t->data);
        GdkWindow* gdk = gtk_widget_get_window(top);
        if (!GTK_IS_MESSAGE_DIALOG(top) || !gdk || !GDK_IS_X11_WINDOW(gdk) || gdk_x11_window_get_xid(gdk) != window)
            continue;
        BoxSeen box;
        gchar* text = nullptr;
        gchar* secondary = nullptr;
        g_object_get(top, "text", &text, "secondary-text", &secondary, nullptr);
        box.text = text ? text : "";
        box.secondary = secondary ? secondary : "";
        g_free(text);
        g_free(secondary);
        const gchar* title = gtk_window_get_title(GTK_WINDOW(top));
        box.title = title ? title : "";
        box.modal = gtk_window_get_modal(GTK_WINDOW(top));
        // The label that shows the words, where the window has it.
        GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(top));
        GList* children = area ? gtk_container_get_children(GTK_CONTAINER(area)) : nullptr;
        for (GList* c = children; c; c = c->next) {
            GtkWidget* w = GTK_WIDGET(c->data);
            if (!GTK_IS_LABEL(w) || !gtk_widget_get_visible(w) || box.text != gtk_label_get_text(GTK_LABEL(w)))
                continue;
            int x = 0, y = 0;
            if (gtk_widget_translate_coordinates(w, top, 0, 0, &x, &y))
                box.label = PfXRect{x, y, gtk_widget_get_allocated_width(w), gtk_widget_get_allocated_height(w)};
            break;
        }
        g_list_free(children);
        seen = box;
    }
    g_list_free(tops);
    return seen;
}

// Called on the toolkit's thread: the label of the item selected in the
// menu that is dropped down now, without its mnemonic mark; empty for none.
std::string SelectedMenuItem()
{
    std::string label;
    GList* tops = gtk_window_list_toplevels();
    for (GList* t = tops; t && label.empty(); t = t->next) {
        GtkWidget* top = GTK_WIDGET(t->data);
        GtkWidget* child = GTK_IS_WINDOW(top) && gtk_widget_get_visible(top) ? gtk_bin_get_child(GTK_BIN(top)) : nullptr;
        if (!child || !GTK_IS_MENU(child))
            continue;
        GtkWidget* item = gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(child));
        if (item && GTK_IS_MENU_ITEM(item)) {
            const gchar* text = gtk_menu_item_get_label(GTK_MENU_ITEM(item));
            for (const char* p = text ? text : ""; *p; ++p)
                if (*p != '_')
                    label += *p;
        }
    }
    g_list_free(tops);
    return label;
}

// Called on the toolkit's thread: the message boxes on the screen.
int ShownMessageBoxes()
{
    int shown = 0;
    GList* tops = gtk_window_list_toplevels();
    for (GList* t = tops; t; t = t->next)
        shown += GTK_IS_MESSAGE_DIALOG(t->data) && gtk_widget_get_visible(GTK_WIDGET(t->data)) ? 1 : 0;
    g_list_free(tops);
    return shown;
}

// Called on the toolkit's thread when the person gave up half way: answers
// every box, so that its loop ends, and then ends the program's loop.
void EndTheProgram()
{
    GList* tops = gtk_window_list_toplevels();
    for (GList* t = tops; t; t = t->next)
        if (GTK_IS_DIALOG(t->data) && gtk_widget_get_visible(GTK_WIDGET(t->data)))
            gtk_dialog_response(GTK_DIALOG(t->data), GTK_RESPONSE_DELETE_EVENT);
    g_list_free(tops);
    g_idle_add(
        [](gpointer) -> gboolean {
            if (wxTheApp)
                wxTheApp->ExitMainLoop();
            return G_SOURCE_REMOVE;
        },
        nullptr);
}

int DarkPixels(const PfImage& shot, const PfXRect& r)
{
    int dark = 0;
    for (int y = std::max(0, r.y); y < std::min(shot.Height(), r.y + r.height); ++y)
        for (int x = std::max(0, r.x); x < std::min(shot.Width(), r.x + r.width); ++x) {
            const PfRgba c = shot.Pixel(x, y);
            dark += c.r + c.g + c.b < 3 * 100 ? 1 : 0;
        }
    return dark;
}

// The person at the keyboard and the screen.
class Person {
public:
    explicit Person(CProposalApp& app) : m_app(app) {}

    void Run()
    {
        ASSERT_TRUE(m_input.Ok()) << m_input.Error();
        // A first start opens Company Setup over the main window, which says
        // it is not built yet; both carry the program's title.
        ASSERT_TRUE(m_input.WaitFor([&] {
            m_main = 0;
            bool box = false;
            for (PfXWindow w : m_input.FindWindows(kTitle)) {
                const std::optional<std::optional<BoxSeen>> seen =
                    OnToolkit<std::optional<BoxSeen>>([w] { return ReadMessageBox(w); });
                if (seen && seen->has_value())
                    box = true;
                else if (seen)
                    m_main = w;
            }
            return m_main != 0 && box;
        }, 60000)) << "the main window and the Company Setup box did not both come up";
        ASSERT_TRUE(m_input.WaitFor([&] { return m_input.Geometry(m_main).width > 0; }));
        ASSERT_NO_FATAL_FAILURE(ExpectBox(NotBuiltText("Company Setup"), "proposal-company-setup-box.png"));
        ASSERT_NO_FATAL_FAILURE(AnswerWithEnter());

        // The window manager's part: the keyboard goes to the main window.
        ASSERT_TRUE(m_input.Focus(m_main)) << m_input.Error();
        ASSERT_TRUE(m_input.Sync(m_main)) << m_input.Error();
        PfImage before;
        ASSERT_NO_FATAL_FAILURE(WaitForSteadyPicture(m_main, before));
        Keep(m_main, "proposal-main-before.png");

        // Alt+F drops the File menu down with New, its first item, chosen.
        ASSERT_TRUE(m_input.Key("Alt+F")) << m_input.Error();
        ASSERT_TRUE(m_input.Sync(m_main)) << m_input.Error();
        std::optional<std::string> selected;
        EXPECT_TRUE(m_input.WaitFor([&] {
            selected = OnToolkit<std::string>(SelectedMenuItem);
            return selected && *selected == "New...";
        }, 5000)) << "the File menu shows \"" << selected.value_or("?") << "\" chosen";
        ASSERT_TRUE(m_input.Key("Return")) << m_input.Error();
        ASSERT_NO_FATAL_FAILURE(ExpectBox(NotBuiltText("New Proposal"), "proposal-new-box.png"));
        ASSERT_NO_FATAL_FAILURE(AnswerWithEnter());

        // Nothing changed: no proposal window opened, the main window
        // shows what it showed before.
        const std::optional<size_t> windows =
            OnToolkit<size_t>([this] { return m_app.ProposalWindows().size(); });
        ASSERT_TRUE(windows.has_value());
        EXPECT_EQ(*windows, 0u);
        PfImage after;
        EXPECT_TRUE(m_input.WaitFor([&] {
            after = m_input.Capture(m_main);
            return after.Width() == before.Width() && after.Height() == before.Height() &&
                   Differences(before, after) == 0;
        }, 5000)) << Differences(before, after) << " pixels of the main window changed";
        Keep(m_main, "proposal-main-after.png");

        // The close button ends the program.
        ASSERT_TRUE(m_input.RequestClose(m_main)) << m_input.Error();
        EXPECT_TRUE(m_input.WaitFor([] { return g_loopEnded.load(); }, 30000)) << "the program did not end";
    }

private:
    // A message box over the main window, found by the program's title on
    // it, shows text, in its label and on the screen.
    void ExpectBox(const std::string& text, const std::string& picture)
    {
        ASSERT_TRUE(m_input.WaitFor([&] {
            m_box = 0;
            for (PfXWindow w : m_input.FindWindows(kTitle))
                if (m_input.TopLevel(w) != m_input.TopLevel(m_main))
                    m_box = w;
            return m_box != 0;
        }, 20000)) << "no box came up over the main window";
        ASSERT_TRUE(m_input.Sync(m_box)) << m_input.Error();
        const std::optional<std::optional<BoxSeen>> seen =
            OnToolkit<std::optional<BoxSeen>>([box = m_box] { return ReadMessageBox(box); });
        ASSERT_TRUE(seen.has_value()) << "the toolkit did not answer";
        ASSERT_TRUE(seen->has_value()) << "the window titled \"" << kTitle << "\" is no message box";
        const BoxSeen& box = **seen;
        EXPECT_EQ(box.title, kTitle);
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.secondary, "");
        EXPECT_TRUE(box.modal);
        ASSERT_GT(box.label.width, 0) << "no label shows the words";
        // The words are painted: dark strokes in the label's place, none
        // beside the box's frame at its top left.
        PfImage shot;
        EXPECT_TRUE(m_input.WaitFor([&] {
            shot = m_input.Capture(m_box);
            return DarkPixels(shot, box.label) > 100;
        }, 5000)) << "the box's label shows no words";
        EXPECT_EQ(DarkPixels(shot, PfXRect{0, 0, 4, 4}), 0);
        Keep(m_box, picture);
    }

    // Enter answers the box; it goes, and with it the toolkit's dialog.
    void AnswerWithEnter()
    {
        // The window manager's part: a new box gets the keyboard.
        ASSERT_TRUE(m_input.Focus(m_box)) << m_input.Error();
        ASSERT_TRUE(m_input.Key("Return")) << m_input.Error();
        ASSERT_TRUE(m_input.WaitFor([&] { return !m_input.IsMapped(m_box); }, 10000)) << "Enter left the box open";
        ASSERT_TRUE(m_input.Sync(m_main)) << m_input.Error();
        const std::optional<int> shown = OnToolkit<int>(ShownMessageBoxes);
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(*shown, 0);
        EXPECT_EQ(m_input.FindWindows(kTitle).size(), 1u);
    }

    // What the window shows once its toolkit has painted it: the same
    // picture twice in a row.
    void WaitForSteadyPicture(PfXWindow window, PfImage& shot)
    {
        PfImage last;
        ASSERT_TRUE(m_input.WaitFor([&] {
            shot = m_input.Capture(window);
            const bool steady = !shot.IsEmpty() && Differences(last, shot) == 0;
            last = shot;
            return steady;
        }, 10000)) << "the window's picture does not settle";
    }

    static int Differences(const PfImage& a, const PfImage& b)
    {
        if (a.Width() != b.Width() || a.Height() != b.Height())
            return -1;
        int n = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                n += a.Pixel(x, y) == b.Pixel(x, y) ? 0 : 1;
        return n;
    }

    // A picture of the window, kept in VERDIGO_SHOT_DIR when that names a folder.
    void Keep(PfXWindow window, const std::string& name)
    {
        EXPECT_TRUE(m_input.KeepScreenshot(window, name)) << m_input.Error();
    }

    CProposalApp& m_app;
    PfXInput m_input;
    PfXWindow m_main = 0, m_box = 0;
};

TEST(ProposalByKeys, NewSaysItIsNotBuiltYetAndEnterPutsTheBoxAway)
{
    // The display connections of the two threads share Xlib's own state.
    ASSERT_TRUE(XInitThreads());
    PfTestFolder folder("proposal-keys");
    // A first start: settings, databases and sockets of its own.
    PfTestUsePrivateUserFolders(folder.Path());

    static int argc = 1;
    static char name[] = "Proposal";
    static char* argv[] = {name, nullptr};
    auto* app = new CProposalApp;
    wxApp::SetInstance(app);
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run -a";
    ASSERT_TRUE(wxTheApp->CallOnInit()) << "the program did not start";

    std::thread person([app] {
        Person p(*app);
        p.Run();
        if (!g_loopEnded)
            OnToolkit<bool>([] {
                EndTheProgram();
                return true;
            });
    });
    wxTheApp->OnRun();
    g_loopEnded = true;
    person.join();
    wxTheApp->OnExit();
    wxEntryCleanup();
}

} // namespace
