// The real-input support drives a plain wx window of this process: each kind
// of input arrives as the event a mouse or keyboard would give, at the place
// given, and the window's picture shows what it painted.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/window.h>

#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

const char* const kTitle = "Input Recorder";

// One recorded event, mouse or key alike; what a kind of event does not carry keeps its default,
// so key events have no place and mouse events have key 0.
struct Received {
    wxEventType type;
    wxPoint at;
    bool left = false; // the left button was held
    int rotation = 0;
    int key = 0;
    bool ctrl = false, shift = false, alt = false;
};

// A canvas that paints itself red with a blue square at (100, 50) and
// records every mouse and key event it gets.
class Recorder : public wxWindow {
public:
    explicit Recorder(wxWindow* parent) : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(320, 240))
    {
        // Tells wx that the paint handler covers the whole background, so nothing is erased
        // beforehand.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            ++paints;
            // Without a pen no outline is drawn, so the rectangles' border pixels have the brush
            // colour too and can be compared exactly.
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxColour(200, 30, 40)));
            dc.DrawRectangle(GetClientRect());
            dc.SetBrush(wxBrush(wxColour(20, 40, 210)));
            // Covers x 100 to 139 and y 50 to 79.
            dc.DrawRectangle(100, 50, 40, 30);
        });
        for (const auto& t : std::initializer_list<wxEventTypeTag<wxMouseEvent>>{wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,
                              wxEVT_MIDDLE_DOWN, wxEVT_MOTION, wxEVT_MOUSEWHEEL})
            Bind(t, [this](wxMouseEvent& e) {
                // Fills type, at, left and rotation in the order they are declared; the rotation
                // is 0 for anything but the wheel.
                Received r{e.GetEventType(), e.GetPosition(), e.LeftIsDown(), e.GetWheelRotation()};
                events.push_back(r);
                // Skipped so that wx still does its own handling, which on a left press gives the
                // window the focus.
                e.Skip();
            });
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
            Received r{wxEVT_KEY_DOWN, {}, false, 0, e.GetKeyCode(), e.ControlDown(), e.ShiftDown(), e.AltDown()};
            events.push_back(r);
            // Needed for the typed text: wx makes no character event from a key press whose
            // handler does not skip it.
            e.Skip();
        });
        Bind(wxEVT_CHAR, [this](wxKeyEvent& e) {
            Received r{wxEVT_CHAR, {}, false, 0, static_cast<int>(e.GetUnicodeKey())};
            events.push_back(r);
        });
    }

    // Copies of the events of one type in order of arrival; they stay valid after events is
    // cleared.
    std::vector<Received> Of(wxEventType type) const
    {
        std::vector<Received> out;
        for (const Received& r : events)
            if (r.type == type)
                out.push_back(r);
        return out;
    }

    std::vector<Received> events;
    int paints = 0;
};

// Gives each test a fresh frame with a focused Recorder and an empty record. The window lives in
// the same process as the input that drives it, so the tests depend on the pump for events to be
// handled while they wait.
class XInputTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PfWxTestStart("pfxinput_gui_tests")) << "no display: run under xvfb-run -a";
        ASSERT_TRUE(input.Ok()) << input.Error();
        // Set before the first wait: the waits have to run the wx event loop themselves, since no
        // other thread does it for this window.
        input.SetPump([] { PfWxPump(1); });
        frame = new wxFrame(nullptr, wxID_ANY, kTitle, wxPoint(40, 30), wxDefaultSize);
        // The frame owns the canvas as its child and deletes it; the pointer here is only for
        // looking at it.
        canvas = new Recorder(frame);
        frame->SetClientSize(canvas->GetSize());
        // The veto keeps the frame alive after a close request, so that a test can count it and
        // TearDown still has a frame to destroy.
        frame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
            ++closeRequests;
            e.Veto();
        });
        frame->Show();
        top = input.WaitForWindow(kTitle);
        ASSERT_NE(top, 0u) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return canvas->IsShownOnScreen() && input.Geometry(top).width > 0; }));
        ASSERT_TRUE(input.Focus(top)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        // The keys go to the canvas once a click has put the focus there.
        wxPoint inside = InTop(5, 5);
        ASSERT_TRUE(input.Click(top, inside.x, inside.y)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        // Drops the events of the focusing click, so the tests count only their own input.
        canvas->events.clear();
    }

    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at a failed assertion, possibly before there was a
        // frame.
        if (frame)
            frame->Destroy();
        // Destroy only schedules a frame for deletion; running the event loop lets it go before
        // the next test.
        PfWxPump(5);
    }

    // Where a canvas point lies in the top-level X window.
    wxPoint InTop(int x, int y) const
    {
        // Goes by way of screen coordinates: with the canvas at (40, 55) and the X window at (40,
        // 30), canvas point (5, 5) becomes (5, 30).
        PfXRect r = input.Geometry(top);
        wxPoint at = canvas->GetScreenPosition();
        return wxPoint(at.x - r.x + x, at.y - r.y + y);
    }

    PfXInput input;
    wxFrame* frame = nullptr;
    Recorder* canvas = nullptr;
    PfXWindow top = 0;
    int closeRequests = 0;
};

TEST_F(XInputTest, FindsTheWindowByItsTitleWithItsGeometry)
{
    EXPECT_EQ(input.Title(top), kTitle);
    EXPECT_EQ(input.TopLevel(top), top);
    ASSERT_EQ(input.FindWindows(kTitle).size(), 1u);
    PfXRect r = input.Geometry(top);
    // The X window is compared with the client size, since the frame's full size may include a
    // title bar and borders.
    wxSize client = frame->GetClientSize();
    EXPECT_EQ(r.width, client.x);
    EXPECT_EQ(r.height, client.y);
    EXPECT_TRUE(input.HasFocus(top));
    EXPECT_TRUE(input.FindWindows("No Such Window").empty());
    // A title that no window has ends in 0; the short limit keeps this wait from slowing the test.
    EXPECT_EQ(input.WaitForWindow("No Such Window", 200), 0u);
}

TEST_F(XInputTest, ClicksArriveAtThePlaceWithTheirButton)
{
    wxPoint p = InTop(30, 40);
    ASSERT_TRUE(input.Click(top, p.x, p.y));
    // Button 3 is the right one in X. It is pressed at (30 + 50, 40 + 5), the (80, 45) expected
    // below.
    ASSERT_TRUE(input.Click(top, p.x + 50, p.y + 5, 3));
    ASSERT_TRUE(input.Sync(top));
    auto downs = canvas->Of(wxEVT_LEFT_DOWN), ups = canvas->Of(wxEVT_LEFT_UP);
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(downs[0].at, wxPoint(30, 40));
    EXPECT_EQ(ups[0].at, wxPoint(30, 40));
    auto right = canvas->Of(wxEVT_RIGHT_DOWN);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].at, wxPoint(80, 45));
    EXPECT_EQ(canvas->Of(wxEVT_RIGHT_UP).size(), 1u);
    EXPECT_TRUE(canvas->Of(wxEVT_MIDDLE_DOWN).empty());
}

TEST_F(XInputTest, ADoubleClickIsSeenAsOne)
{
    wxPoint p = InTop(60, 70);
    ASSERT_TRUE(input.DoubleClick(top, p.x, p.y));
    ASSERT_TRUE(input.Sync(top));
    // wx reports the second press as a double-click event in place of another left-down.
    auto dclicks = canvas->Of(wxEVT_LEFT_DCLICK);
    ASSERT_EQ(dclicks.size(), 1u);
    EXPECT_EQ(dclicks[0].at, wxPoint(60, 70));
}

TEST_F(XInputTest, ADragHoldsTheButtonAlongTheWay)
{
    wxPoint from = InTop(10, 20), to = InTop(110, 70);
    ASSERT_TRUE(input.Drag(top, from.x, from.y, to.x, to.y, 1, 5));
    ASSERT_TRUE(input.Sync(top));
    auto downs = canvas->Of(wxEVT_LEFT_DOWN), ups = canvas->Of(wxEVT_LEFT_UP);
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(downs[0].at, wxPoint(10, 20));
    EXPECT_EQ(ups[0].at, wxPoint(110, 70));
    std::vector<Received> held;
    // The move to the starting point comes with no button held, so only motion with the left
    // button down belongs to the drag.
    for (const Received& m : canvas->Of(wxEVT_MOTION))
        if (m.left)
            held.push_back(m);
    // Five steps of (20, 10) each; the toolkit may merge steps, never skip
    // the last.
    ASSERT_GE(held.size(), 2u);
    EXPECT_EQ(held.back().at, wxPoint(110, 70));
    for (const Received& m : held) {
        // The line falls 50 over 100 across, so both products agree on it: at (50, 40) they are 40
        // * 10 and 20 * 20, both 400.
        EXPECT_EQ((m.at.x - 10) * 10, (m.at.y - 20) * 20) << "off the line at " << m.at.x << "," << m.at.y;
    }
}

TEST_F(XInputTest, TheWheelTurnsByNotches)
{
    wxPoint p = InTop(50, 50);
    ASSERT_TRUE(input.Wheel(top, p.x, p.y, 2));
    ASSERT_TRUE(input.Sync(top));
    auto up = canvas->Of(wxEVT_MOUSEWHEEL);
    // Two notches come as two events of 120 each, not as one of 240.
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(up[0].rotation, 120);
    EXPECT_EQ(up[1].rotation, 120);
    EXPECT_EQ(up[0].at, wxPoint(50, 50));
    // Cleared so that the turn the other way is counted alone.
    canvas->events.clear();
    ASSERT_TRUE(input.Wheel(top, p.x, p.y, -1));
    ASSERT_TRUE(input.Sync(top));
    auto down = canvas->Of(wxEVT_MOUSEWHEEL);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].rotation, -120);
}

TEST_F(XInputTest, KeysAndChordsArriveWithTheirModifiers)
{
    ASSERT_TRUE(input.Key("Ctrl+Shift+Z"));
    ASSERT_TRUE(input.Key("Alt+F"));
    ASSERT_TRUE(input.Key("Return"));
    ASSERT_TRUE(input.Sync(top));
    auto keys = canvas->Of(wxEVT_KEY_DOWN);
    std::vector<Received> main;
    // Ctrl, Shift and Alt give key-down events of their own; only the main key of each chord is
    // kept.
    for (const Received& k : keys)
        if (k.key != WXK_CONTROL && k.key != WXK_SHIFT && k.key != WXK_ALT)
            main.push_back(k);
    ASSERT_EQ(main.size(), 3u);
    EXPECT_EQ(main[0].key, 'Z');
    EXPECT_TRUE(main[0].ctrl);
    EXPECT_TRUE(main[0].shift);
    EXPECT_FALSE(main[0].alt);
    // A key-down event carries the capital letter whether or not Shift is held, so F is expected
    // with shift false.
    EXPECT_EQ(main[1].key, 'F');
    EXPECT_TRUE(main[1].alt);
    EXPECT_FALSE(main[1].shift);
    EXPECT_FALSE(main[1].ctrl);
    EXPECT_EQ(main[2].key, WXK_RETURN);
    // A plain key after two chords shows that their modifiers were let go again.
    EXPECT_FALSE(main[2].ctrl || main[2].shift || main[2].alt);
    // A modifier or key name that is not known is refused with false.
    EXPECT_FALSE(input.Key("Hyper+Q"));
    EXPECT_FALSE(input.Key("NoSuchKey"));
}

TEST_F(XInputTest, TypedTextArrivesAsItsCharacters)
{
    // Mixes capitals, digits, a space and punctuation, so that some characters need Shift on
    // common layouts and others do not.
    ASSERT_TRUE(input.Type("Hi, 12'6\"!"));
    ASSERT_TRUE(input.Sync(top));
    std::u32string got;
    for (const Received& c : canvas->Of(wxEVT_CHAR))
        got += static_cast<char32_t>(c.key);
    EXPECT_EQ(got, U"Hi, 12'6\"!");
}

TEST_F(XInputTest, TheCloseButtonAsksTheFrame)
{
    ASSERT_TRUE(input.RequestClose(top));
    ASSERT_TRUE(input.Sync(top));
    EXPECT_EQ(closeRequests, 1);
}

TEST_F(XInputTest, ThePictureShowsWhatTheWindowPainted)
{
    // Counted before the exposure, so the repaint it causes cannot be missed.
    int before = canvas->paints;
    ASSERT_TRUE(input.ExposeAll(top)) << input.Error();
    ASSERT_TRUE(input.Sync(top));
    // Uncovered, the window paints itself again.
    EXPECT_TRUE(input.WaitFor([&] { return canvas->paints > before; }, 5000)) << "no paint after the exposure";
    // Canvas points turned into window points: two well inside the red and the blue, and one just
    // outside the blue square's top left corner.
    wxPoint red = InTop(10, 10), blue = InTop(120, 65), edge = InTop(99, 49);
    PfImage shot;
    // A repaint counted by the handler may not have reached the screen yet, so captures are
    // repeated until the blue shows.
    ASSERT_TRUE(input.WaitFor([&] {
        shot = input.Capture(top);
        return shot.Pixel(blue.x, blue.y) == PfRgba::Opaque(20, 40, 210);
    })) << "the blue square never showed";
    PfXRect r = input.Geometry(top);
    EXPECT_EQ(shot.Width(), r.width);
    EXPECT_EQ(shot.Height(), r.height);
    EXPECT_EQ(shot.Pixel(red.x, red.y), PfRgba::Opaque(200, 30, 40));
    EXPECT_EQ(shot.Pixel(edge.x, edge.y), PfRgba::Opaque(200, 30, 40));
    // One pixel further right and down is (100, 50), the square's first; with the red at (99, 49)
    // this catches a picture shifted by a single pixel.
    EXPECT_EQ(shot.Pixel(edge.x + 1, edge.y + 1), PfRgba::Opaque(20, 40, 210));
    // The file holds the same picture, as libpng reads it back.
    std::string path = testing::TempDir() + "pfxinput-shot.png";
    ASSERT_TRUE(input.Screenshot(top, path)) << input.Error();
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PfImage read;
    ASSERT_EQ(PfDecodePng(bytes.data(), bytes.size(), read), PfCodecStatus::Ok);
    EXPECT_EQ(read.Width(), r.width);
    EXPECT_EQ(read.Pixel(blue.x, blue.y), PfRgba::Opaque(20, 40, 210));
    EXPECT_EQ(read.Pixel(red.x, red.y), PfRgba::Opaque(200, 30, 40));
    std::remove(path.c_str());
}

} // namespace
