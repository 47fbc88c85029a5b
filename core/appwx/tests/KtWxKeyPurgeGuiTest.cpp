// Keys a person typed while the program was busy and that still wait in the
// queue are dropped by the window bridge's purge, while a click queued
// among them still arrives; keys typed afterwards arrive as before (run
// under xvfb-run -a).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <chrono>
#include <thread>
#include <vector>

#include "core/appwx/KtAppWx.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>
#include <X11/extensions/XI2.h>
#include <gdk/gdkx.h>

namespace {

class KtWxKeyPurgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(wxTheApp, nullptr);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Key purge", wxDefaultPosition, wxSize(240, 160));
        // A field the person clicks into before typing, as into any text field.
        m_panel = new wxTextCtrl(m_frame, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
        m_panel->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            m_keys.push_back(event.GetKeyCode());
            event.Skip();
        });
        m_panel->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
            ++m_clicks;
            event.Skip();
        });
        m_frame->Show();
        wxTheApp->Yield();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        wxTheApp->Yield();
    }

    wxFrame* m_frame = nullptr;
    wxTextCtrl* m_panel = nullptr;
    std::vector<int> m_keys;
    int m_clicks = 0;
};

TEST_F(KtWxKeyPurgeTest, QueuedKeysAreDroppedAndOtherInputStays)
{
    PfXInput input;
    ASSERT_TRUE(input.Ok()) << input.Error();
    input.SetPump([] { PfWxPump(1); });
    ASSERT_TRUE(input.WaitFor([&] { return m_frame->IsShownOnScreen(); })) << "the frame is shown";
    const PfXWindow window = input.WaitForWindow("Key purge");
    ASSERT_NE(window, 0u) << input.Error();
    const wxPoint at = m_panel->GetScreenPosition();
    const wxSize size = m_panel->GetSize();
    const int x = at.x + size.x / 2, y = at.y + size.y / 2;
    // The person clicks into the field, which takes the keyboard.
    ASSERT_TRUE(input.Click(input.Root(), x, y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return wxWindow::FindFocus() == m_panel && m_clicks == 1; }))
        << "the click gives the field the focus";
    m_clicks = 0;

    // Typed while the program takes its events: both keys arrive.
    ASSERT_TRUE(input.Type("ab")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return m_keys.size() >= 2; })) << "the keys reach the window";
    EXPECT_EQ(m_keys, (std::vector<int>{'A', 'B'}));

    // Typed, and clicked, while the program is busy: the purge drops the
    // keys, and the click is taken once the program turns to its events.
    m_keys.clear();
    ASSERT_TRUE(input.Type("cd")) << input.Error();
    ASSERT_TRUE(input.Click(input.Root(), x, y)) << input.Error();
    // The program stays busy, as it is when a person types ahead of it,
    // until the X server has turned the typed keys and the click into
    // events for it (under load it may take its time over that): the
    // button's release, which the server sends after the keys, waiting
    // unread on the program's connection. The queue is looked through
    // without taking anything from it; other events (the pointer's moves,
    // its entering the window) are in it too, so a count of events does
    // not tell that the keys are all there.
    // The toolkit takes its input through the input extension, whose events
    // come as generic events of that extension.
    Display* own = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    struct Look {
        int inputExtension = -1;
        bool seen = false;
    } look;
    int firstEvent = 0, firstError = 0;
    if (!XQueryExtension(own, "XInputExtension", &look.inputExtension, &firstEvent, &firstError))
        look.inputExtension = -1;
    const auto released = [own, &look] {
        look.seen = false;
        XEvent unused;
        XCheckIfEvent(own, &unused, [](Display*, XEvent* event, XPointer arg) -> Bool {
            auto* l = reinterpret_cast<Look*>(arg);
            if (event->type == ButtonRelease
                || (event->type == GenericEvent && event->xcookie.extension == l->inputExtension
                    && event->xcookie.evtype == XI_ButtonRelease))
                l->seen = true;
            return False;
        }, reinterpret_cast<XPointer>(&look));
        return look.seen;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!released() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // the pause of a poll
    ASSERT_TRUE(released()) << "the typed keys and the click did not reach the program";
    KtWxUi ui;
    ui.PurgeKeyEvents();
    ASSERT_TRUE(input.WaitFor([&] { return m_clicks == 1; })) << "the queued click arrives";
    ASSERT_TRUE(input.Sync(window)) << input.Error(); // every queued event has been handled
    EXPECT_TRUE(m_keys.empty()) << "the purged keys never arrive, " << m_keys.size() << " did";

    // Typed afterwards: the window takes keys again.
    ASSERT_TRUE(input.Type("e")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !m_keys.empty(); })) << "a key typed after the purge arrives";
    EXPECT_EQ(m_keys, (std::vector<int>{'E'}));
}

} // namespace
