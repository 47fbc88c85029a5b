// A drawing's 3D window in the harness, driven by the real pointer and keys:
// it shows its main pane with the side, top and front views in a column on
// its left, each a third of the inside width less half the column gap; a
// double click on the bar between them takes the side panes away and a
// drag out of the left strip brings them back at the dragged width. Dynamic
// zoom (F6) in the main pane zooms the 3D view by the drag relative to the
// view at the press; a drag that reaches the top of the screen goes on from
// its bottom, and a drag whose pointer another window takes (the command's
// own context menu, from the right button) ends as its release would.
#include <gtest/gtest.h>

#include <algorithm>

#include <charconv>
#include <chrono>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/views/tests/KtHarnessLog.h"
#include "core/views/tests/KtHarnessPicture.h"
#include "core/views/tests/KtHarnessProgramFixture.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace std::chrono_literals;

// The splitter's sizes: its inside border and the column gap.
constexpr int kBorder = 2;
constexpr int kGap = 7;

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};
struct Side {
    std::string kind;
    Box box;
};
// A "3d layout ..." line: the splitter on the screen, the panes in it.
struct Layout {
    Box splitter;
    Box main;
    std::vector<Side> sides;
};
// A "3d zoom ..." line.
struct Zoom {
    double factor = 0;
    int dragged = 0, scenes = 0, clientWidth = 0, clientHeight = 0, command = 0;
};

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}
bool Int(const std::string& text, int& out)
{
    return std::from_chars(text.data(), text.data() + text.size(), out).ec == std::errc();
}
bool Boxed(const std::vector<std::string>& w, size_t at, Box& b)
{
    return at + 4 <= w.size() && Int(w[at], b.x) && Int(w[at + 1], b.y) && Int(w[at + 2], b.width)
        && Int(w[at + 3], b.height);
}

// The lines of the log that begin with prefix, oldest first.
std::vector<std::string> LinesOf(const std::string& log, const std::string& prefix)
{
    std::istringstream lines(log);
    std::vector<std::string> out;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

bool ParseLayout(const std::string& line, Layout& l)
{
    // 3d layout splitter x y w h main x y w h sides n (kind x y w h)*
    const std::vector<std::string> w = Words(line);
    int n = 0;
    if (w.size() < 14 || !Boxed(w, 3, l.splitter) || w[7] != "main" || !Boxed(w, 8, l.main) || w[12] != "sides"
        || !Int(w[13], n) || w.size() != 14 + 5 * size_t(n))
        return false;
    l.sides.clear();
    for (int i = 0; i < n; ++i) {
        Side s;
        s.kind = w[14 + 5 * i];
        if (!Boxed(w, 15 + 5 * i, s.box))
            return false;
        l.sides.push_back(s);
    }
    return true;
}

bool ParseZoom(const std::string& line, Zoom& z)
{
    // 3d zoom f dragged d scenes n client w h command id
    const std::vector<std::string> w = Words(line);
    return w.size() == 12 && w[3] == "dragged" && w[5] == "scenes" && w[7] == "client" && w[10] == "command"
        && std::from_chars(w[2].data(), w[2].data() + w[2].size(), z.factor).ec == std::errc()
        && Int(w[4], z.dragged) && Int(w[6], z.scenes) && Int(w[8], z.clientWidth) && Int(w[9], z.clientHeight)
        && Int(w[11], z.command);
}

class KtThreeDWindowGuiTest : public KtHarnessProgramFixture {
protected:
    KtThreeDWindowGuiTest() : KtHarnessProgramFixture("three-d-window") {}

    // The drawing's 3D window, brought up by the harness over its plan.
    void Open()
    {
        auto dwg = NewDrawing();
        AddFrame(*dwg, 16, 10);
        Start(WriteDrawing(*dwg, "Garden.vdn"), {"--three-d"});
        ASSERT_TRUE(WaitForLine(m_log, "3d window ", 30s)) << ReadAll(m_log);
        const std::vector<std::string> opened = LinesOf(ReadAll(m_log), "3d window ");
        ASSERT_FALSE(opened.empty());
        m_window = x.WaitForWindow(opened.back().substr(std::string("3d window ").size()), 10000);
        ASSERT_NE(m_window, 0u) << x.Error();
        ASSERT_TRUE(x.Focus(m_window)) << x.Error();
        ASSERT_TRUE(x.WaitFor([&] { return LastLayout(m_layout) && LastZoom(m_zoom); }, 15000)) << ReadAll(m_log);
        Settle();
    }
    bool LastLayout(Layout& l) const
    {
        const std::vector<std::string> lines = LinesOf(ReadAll(m_log), "3d layout ");
        return !lines.empty() && ParseLayout(lines.back(), l);
    }
    bool LastZoom(Zoom& z) const
    {
        const std::vector<std::string> lines = LinesOf(ReadAll(m_log), "3d zoom ");
        return !lines.empty() && ParseZoom(lines.back(), z);
    }
    // Waits for a layout or zoom line that holds.
    bool WaitLayout(const std::function<bool(const Layout&)>& holds)
    {
        return x.WaitFor([&] { return LastLayout(m_layout) && holds(m_layout); }, 15000);
    }
    bool WaitZoom(const std::function<bool(const Zoom&)>& holds)
    {
        return x.WaitFor([&] { return LastZoom(m_zoom) && holds(m_zoom); }, 15000);
    }
    // A splitter client point in the X window.
    PfXPoint InWindow(int sx, int sy) const
    {
        const PfXRect g = x.Geometry(m_window);
        return PfXPoint{m_layout.splitter.x + sx - g.x, m_layout.splitter.y + sy - g.y};
    }
    // The main pane's centre on the screen.
    PfXPoint MainCentre() const
    {
        return PfXPoint{m_layout.splitter.x + m_layout.main.x + m_layout.main.width / 2,
                        m_layout.splitter.y + m_layout.main.y + m_layout.main.height / 2};
    }
    // The pointer moved on the screen from one point to another in steps,
    // each waited for by the program.
    void MoveOnScreen(PfXPoint from, PfXPoint to, int steps)
    {
        for (int i = 1; i <= steps; ++i) {
            const int px = from.x + (to.x - from.x) * i / steps, py = from.y + (to.y - from.y) * i / steps;
            ASSERT_TRUE(x.MoveTo(x.Root(), px, py)) << x.Error();
            ASSERT_TRUE(x.Sync(m_window)) << x.Error();
        }
    }
    // Dynamic zoom started by its key over the main pane, focused by a
    // click away from the centre, where the drags press: a press there soon
    // after would be the click's double.
    void StartZoom()
    {
        const PfXRect g = x.Geometry(m_window);
        const PfXPoint centre = MainCentre();
        ASSERT_TRUE(x.Click(m_window, centre.x - g.x - 60, centre.y - g.y + 60)) << x.Error();
        ASSERT_TRUE(x.Key("F6")) << x.Error();
        ASSERT_TRUE(WaitZoom([](const Zoom& z) { return z.command == 699; })) << ReadAll(m_log);
    }
    // Each side pane of the last layout holds ink over at least half its
    // width: the drawing fitted to the pane, not a dot in its middle.
    void ExpectFittedSideViews(const PfImage& shot, const char* when) const
    {
        ASSERT_EQ(m_layout.sides.size(), 3u) << when;
        for (const Side& s : m_layout.sides) {
            int ink = 0;
            for (int sy = s.box.y + 1; sy < s.box.y + s.box.height - 1; ++sy)
                for (int sx = s.box.x + 1; sx < s.box.x + s.box.width - 1; ++sx) {
                    const PfXPoint at = InWindow(sx, sy);
                    ink += kt_harness_picture::IsInk(shot.Pixel(at.x, at.y));
                }
            EXPECT_GT(ink, s.box.width / 2) << s.kind << " view " << when;
        }
    }
    // The factor of a zoom drag by dy pixels up in a client h high.
    static double DragFactor(int dy, int clientHeight) { return double(dy) / (clientHeight / 2) + 1; }

    Layout m_layout;
    Zoom m_zoom;
};

} // namespace

TEST_F(KtThreeDWindowGuiTest, SidePanesAtAThirdGoByADoubleClickOnTheBarAndComeBackOutOfTheStrip)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(m_layout.sides.size(), 3u) << ReadAll(m_log);
    const char* kinds[] = {"side", "top", "front"};
    const int width = (m_layout.splitter.width - 2 * kBorder) / 3 - kGap / 2;
    int below = kBorder;
    for (int i = 0; i < 3; ++i) {
        const Side& s = m_layout.sides[size_t(i)];
        EXPECT_EQ(s.kind, kinds[i]) << i;
        EXPECT_EQ(s.box.x, kBorder) << i;
        EXPECT_EQ(s.box.width, width) << i;
        EXPECT_GT(s.box.y, below - 1) << i << ": stacked from the top";
        below = s.box.y + s.box.height;
    }
    EXPECT_EQ(m_layout.main.x, kBorder + width + kGap);
    // Each side view shows the drawing's frame fitted to it (a line seen
    // edge-on, a rectangle from the top, across most of its width), and the
    // bar between the column and the main pane is painted in the face
    // colour, not left the sheet's white.
    const PfImage shown = Shot("three-d-window-side-panes.png");
    ExpectFittedSideViews(shown, "at the start");
    // The main pane shows the drawing fitted to it too: its ink spans a
    // good part of the pane, not a few pixels in its middle.
    int x0 = m_layout.main.width, x1 = -1, y0 = m_layout.main.height, y1 = -1;
    for (int my = 1; my < m_layout.main.height - 1; ++my)
        for (int mx = 1; mx < m_layout.main.width - 1; ++mx) {
            const PfXPoint at = InWindow(m_layout.main.x + mx, m_layout.main.y + my);
            if (kt_harness_picture::IsInk(shown.Pixel(at.x, at.y))) {
                x0 = std::min(x0, mx), x1 = std::max(x1, mx);
                y0 = std::min(y0, my), y1 = std::max(y1, my);
            }
        }
    ASSERT_GE(x1, 0) << "the main pane shows no drawing";
    EXPECT_GT(std::max(double(x1 - x0) / m_layout.main.width, double(y1 - y0) / m_layout.main.height), 0.3)
        << "the main pane shows the drawing " << x1 - x0 << " x " << y1 - y0 << " in " << m_layout.main.width
        << " x " << m_layout.main.height;
    const PfXPoint barAt = InWindow(kBorder + width + kGap / 2, m_layout.splitter.height / 2);
    EXPECT_FALSE(kt_harness_picture::IsWhite(shown.Pixel(barAt.x, barAt.y))) << "the bar is not painted";

    // The bar between the side column and the main pane.
    const PfXPoint bar = InWindow(kBorder + width + kGap / 2, m_layout.splitter.height / 2);
    ASSERT_TRUE(x.DoubleClick(m_window, bar.x, bar.y)) << x.Error();
    ASSERT_TRUE(WaitLayout([](const Layout& l) { return l.sides.empty(); })) << ReadAll(m_log);
    EXPECT_EQ(m_layout.main.x, kBorder + kGap) << "the main pane leaves the strip";
    Settle();
    EXPECT_TRUE(x.KeepScreenshot(m_window, "three-d-window-one-pane.png"));

    // Dragged out of the strip: the column reaches from the inside edge to
    // the release.
    const PfXPoint from = InWindow(kBorder + 2, m_layout.splitter.height / 2);
    const PfXPoint to = InWindow(200, m_layout.splitter.height / 2);
    ASSERT_TRUE(x.Drag(m_window, from.x, from.y, to.x, to.y)) << x.Error();
    ASSERT_TRUE(WaitLayout([](const Layout& l) { return l.sides.size() == 3; })) << ReadAll(m_log);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_layout.sides[size_t(i)].kind, kinds[i]) << i;
        EXPECT_EQ(m_layout.sides[size_t(i)].box.width, 200 - kBorder) << i;
    }
    EXPECT_EQ(m_layout.main.x, 200 + kGap);
    ExpectFittedSideViews(Shot("three-d-window-dragged-out.png"), "dragged out");

    // The close box ends the program with the 3D window and its side panes.
    ASSERT_TRUE(x.RequestClose(m_window)) << x.Error();
    int status = -1;
    ASSERT_TRUE(WaitForEnd(status)) << ReadAll(m_log);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(KtThreeDWindowGuiTest, AZoomDragThatReachesTheTopOfTheScreenGoesOnFromTheBottom)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(StartZoom());
    const Zoom atPress = m_zoom;
    const PfXRect screen = x.Geometry(x.Root());
    const PfXPoint press = MainCentre();
    ASSERT_TRUE(x.MoveTo(x.Root(), press.x, press.y)) << x.Error();
    ASSERT_TRUE(x.Press(1)) << x.Error();
    ASSERT_TRUE(WaitZoom([](const Zoom& z) { return z.dragged == 1; })) << ReadAll(m_log);
    // Up to the top edge of the screen: the pointer comes back 4 pixels
    // inside its bottom edge.
    ASSERT_NO_FATAL_FAILURE(MoveOnScreen(press, PfXPoint{press.x, 1}, 8));
    PfXPoint at;
    ASSERT_TRUE(x.WaitFor([&] { return x.PointerOnScreen(at) && at.y > screen.height / 2; }))
        << "the pointer stayed at the top: " << at.y;
    EXPECT_EQ(at.y, screen.height - 1 - 4);
    EXPECT_EQ(at.x, press.x);
    // The press moved down by the screen's height with it: the drag has
    // gone press.y + 5 pixels up, relative to the view at the press.
    const int pressInPane = press.y - (m_layout.splitter.y + m_layout.main.y);
    const double wrapped = DragFactor(press.y + 5, atPress.clientHeight);
    ASSERT_TRUE(WaitZoom([&](const Zoom& z) {
        return std::fabs(z.factor - atPress.factor * wrapped) <= 1e-6 * atPress.factor * wrapped;
    })) << "zoom " << m_zoom.factor << " for " << atPress.factor * wrapped << ", press at " << pressInPane;
    // On from the bottom: 100 pixels further up zooms in further.
    ASSERT_NO_FATAL_FAILURE(MoveOnScreen(at, PfXPoint{at.x, at.y - 100}, 4));
    const double further = DragFactor(press.y + 105, atPress.clientHeight);
    ASSERT_TRUE(WaitZoom([&](const Zoom& z) {
        return std::fabs(z.factor - atPress.factor * further) <= 1e-6 * atPress.factor * further;
    })) << "zoom " << m_zoom.factor << " for " << atPress.factor * further;
    ASSERT_TRUE(x.Release(1)) << x.Error();
    ASSERT_TRUE(WaitZoom([&](const Zoom& z) { return z.dragged == 0 && z.scenes == atPress.scenes + 1; }))
        << ReadAll(m_log);
    Settle();
    EXPECT_TRUE(x.KeepScreenshot(m_window, "three-d-window-zoomed-on.png"));
}

TEST_F(KtThreeDWindowGuiTest, ADragWhosePointerAnotherWindowTakesEndsAsItsReleaseWould)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(StartZoom());
    const Zoom atPress = m_zoom;
    const PfXPoint press = MainCentre();
    ASSERT_TRUE(x.MoveTo(x.Root(), press.x, press.y)) << x.Error();
    ASSERT_TRUE(x.Press(1)) << x.Error();
    ASSERT_NO_FATAL_FAILURE(MoveOnScreen(press, PfXPoint{press.x, press.y - 40}, 4));
    const double dragged = atPress.factor * DragFactor(40, atPress.clientHeight);
    ASSERT_TRUE(WaitZoom([&](const Zoom& z) {
        return z.dragged == 1 && std::fabs(z.factor - dragged) <= 1e-6 * dragged;
    })) << ReadAll(m_log);

    // The right button, clicked with the left one still down, opens the
    // command's context menu, which takes the pointer: the drag ends there,
    // its view recorded once.
    const auto popups = [&] {
        int n = 0;
        for (PfXWindow w : x.TopLevels())
            n += x.IsPopup(w) && x.Geometry(w).height > 20;
        return n;
    };
    const int before = popups();
    ASSERT_TRUE(x.Press(3) && x.Release(3)) << x.Error();
    ASSERT_TRUE(x.WaitFor([&] { return popups() > before; }, 15000)) << "no context menu came up";
    ASSERT_TRUE(WaitZoom([&](const Zoom& z) { return z.dragged == 0 && z.scenes == atPress.scenes + 1; }))
        << "the drag went on without the pointer: " << ReadAll(m_log);
    EXPECT_NEAR(m_zoom.factor, dragged, 1e-6 * dragged) << "the zoom reached stays";
    EXPECT_TRUE(x.KeepScreenshot(x.Root(), "three-d-window-context-menu.png"));
    ASSERT_TRUE(x.Key("Escape")) << x.Error();
    ASSERT_TRUE(x.WaitFor([&] { return popups() == before; }, 15000)) << "the context menu stays";
    // The button still held moves nothing now; let go, it ends nothing.
    ASSERT_NO_FATAL_FAILURE(MoveOnScreen(PfXPoint{press.x, press.y - 40}, PfXPoint{press.x, press.y - 100}, 4));
    ASSERT_TRUE(x.Release(1)) << x.Error();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();

    // The command goes on: a new drag up by half the client height doubles
    // the zoom the lost drag left, which the held pointer did not change.
    // It is pressed away from the first press, which it would double.
    const PfXPoint again{press.x + 80, press.y + 60};
    ASSERT_TRUE(x.MoveTo(x.Root(), again.x, again.y)) << x.Error();
    ASSERT_TRUE(x.Press(1)) << x.Error();
    ASSERT_NO_FATAL_FAILURE(MoveOnScreen(again, PfXPoint{again.x, again.y - atPress.clientHeight / 2}, 6));
    ASSERT_TRUE(x.Release(1)) << x.Error();
    ASSERT_TRUE(WaitZoom([&](const Zoom& z) { return z.dragged == 0 && z.scenes == atPress.scenes + 2; }))
        << ReadAll(m_log);
    EXPECT_NEAR(m_zoom.factor, 2 * dragged, 1e-6 * dragged) << ReadAll(m_log);
    EXPECT_EQ(m_zoom.command, 699);
    Settle();
    EXPECT_TRUE(x.KeepScreenshot(m_window, "three-d-window-after-lost-capture.png"));
}
