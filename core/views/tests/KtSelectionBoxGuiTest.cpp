// Selecting by a box in a drawing window of the harness, as a person drags
// it with the real pointer: dragged to the right the box selects what lies
// wholly inside it, dragged to the left also what it crosses, and with the
// real Shift key held it flips what it holds and keeps the rest. After each
// drag the harness logs the selection; the picture shows the selected lines
// drawn highlighted, the others in plain ink, and a grip handle at the
// empty corner of the selection's box.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/views/tests/KtHarnessLog.h"
#include "core/views/tests/KtHarnessPicture.h"
#include "core/views/tests/KtHarnessProgramFixture.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace std::chrono_literals;
using namespace kt_harness_picture;

// The drawing's frame of lines, (0, 0)-(16, 10) inches, places 0 to 3.
constexpr double kFrameRight = 16, kFrameTop = 10;
// The three lines after it, by place, and a point on each.
struct Line {
    int place;
    KtGePoint3d start, end;
    double probeX, probeY;
};
// (Off the line's middle, where the about handle's black centre sits
// while it is the one selected.)
const Line kInside{4, {2, 2, 0}, {4, 4, 0}, 2.5, 2.5}; // wholly in the first box
const Line kAcross{5, {3, 6, 0}, {9, 6, 0}, 4.5, 6};  // crossing the first box's right side
const Line kOutside{6, {12, 2, 0}, {14, 4, 0}, 13, 3}; // in the third box only

class KtSelectionBoxGuiTest : public KtHarnessProgramFixture {
protected:
    KtSelectionBoxGuiTest() : KtHarnessProgramFixture("selection-box") {}

    std::string WriteLines()
    {
        auto dwg = NewDrawing();
        AddFrame(*dwg, kFrameRight, kFrameTop);
        for (const Line& line : {kInside, kAcross, kOutside})
            dwg->GetListMain()->Add(new KtDbLine(line.start, line.end));
        return WriteDrawing(*dwg, "Lines.vdn");
    }
    // Opens the drawing and finds its frame on the screen.
    void ShowLines()
    {
        Start(WriteLines(), {"--select-boxes"});
        ASSERT_TRUE(WaitForLine(m_log, "opened Lines.vdn\n", 30s)) << ReadAll(m_log);
        m_window = x.WaitForWindow("Drawing harness - Lines.vdn", 10000);
        ASSERT_NE(m_window, 0u) << x.Error();
        ASSERT_TRUE(x.Focus(m_window)) << x.Error();
        const PfXRect g = x.Geometry(m_window);
        const auto found = [&] {
            m_shot = Shot("selection-before.png");
            const int midX = g.width / 2, midY = g.height / 2 + 20;
            const Pane pane = FindPane(m_shot, midX, midY);
            if (!FindFrame(m_shot, pane, midY, m_map))
                return false;
            return IsInk(At(kInside.probeX, kInside.probeY)) && IsInk(At(kOutside.probeX, kOutside.probeY));
        };
        ASSERT_TRUE(x.WaitFor(found, 15000)) << "frame " << m_map.left << "-" << m_map.right;
        const double perX = (m_map.right - m_map.left) / kFrameRight;
        ASSERT_GT(perX, 20.0) << "the frame fills the window";
    }
    int Column(double wx) const { return int(std::lround(m_map.Column(wx, kFrameRight))); }
    int Row(double wy) const { return int(std::lround(m_map.Row(wy, kFrameTop))); }
    PfRgba At(double wx, double wy) const { return m_shot.Pixel(Column(wx), Row(wy)); }
    // A line's probe point is drawn, and not in plain ink: highlighted.
    bool Highlighted(const Line& line) const
    {
        const PfRgba p = At(line.probeX, line.probeY);
        return !IsWhite(p) && !IsInk(p);
    }
    // Something is drawn within two pixels of the world point.
    bool MarkNear(double wx, double wy) const
    {
        for (int v = Row(wy) - 2; v <= Row(wy) + 2; ++v)
            for (int u = Column(wx) - 2; u <= Column(wx) + 2; ++u)
                if (!IsWhite(m_shot.Pixel(u, v)))
                    return true;
        return false;
    }
    // Drags from one world point to another and waits for the n-th
    // selection line of the log.
    bool DragBox(double x0, double y0, double x1, double y1, int n)
    {
        if (!x.Drag(m_window, Column(x0), Row(y0), Column(x1), Row(y1), 1, 12))
            return false;
        return x.WaitFor([&] { return Count("selected") >= n; }, 10000);
    }
    int Count(const std::string& text) const
    {
        const std::string all = ReadAll(m_log);
        int n = 0;
        for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
            ++n;
        return n;
    }
    std::string LastSelection() const
    {
        const std::string all = ReadAll(m_log);
        const std::size_t at = all.rfind("selected");
        return at == std::string::npos ? std::string() : all.substr(at, all.find('\n', at) - at);
    }

    PfImage m_shot;
    WorldMap m_map;
};

TEST_F(KtSelectionBoxGuiTest, ABoxSelectsInsideCrossingAndFlipsWithShift)
{
    ASSERT_NO_FATAL_FAILURE(ShowLines());
    EXPECT_FALSE(Highlighted(kInside) || Highlighted(kAcross) || Highlighted(kOutside));
    EXPECT_FALSE(MarkNear(4, 2) || MarkNear(9, 2) || MarkNear(14, 2)) << "the box corners' places are empty";

    // To the right over (1, 1)-(6, 7): the inside line only.
    ASSERT_TRUE(DragBox(1, 1, 6, 7, 1)) << x.Error() << ReadAll(m_log);
    EXPECT_EQ(LastSelection(), "selected 4");
    ASSERT_TRUE(x.WaitFor([&] { m_shot = Shot("selection-inside.png"); return Highlighted(kInside) && MarkNear(4, 2); }, 10000))
        << "the inside line highlighted, a handle at the box's corner (4, 2)";
    EXPECT_FALSE(Highlighted(kAcross));
    EXPECT_FALSE(Highlighted(kOutside));

    // The same box to the left: the crossing line too.
    ASSERT_TRUE(DragBox(6, 7, 1, 1, 2)) << x.Error() << ReadAll(m_log);
    EXPECT_EQ(LastSelection(), "selected 4 5");
    ASSERT_TRUE(x.WaitFor([&] { m_shot = Shot("selection-crossing.png"); return Highlighted(kAcross) && MarkNear(9, 2); }, 10000))
        << "the crossing line highlighted, a handle at the box's corner (9, 2)";
    EXPECT_TRUE(Highlighted(kInside));
    EXPECT_FALSE(Highlighted(kOutside));

    // With Shift, to the left over (8, 1)-(15, 7): the crossing line leaves,
    // the outside line joins, the inside line stays.
    ASSERT_TRUE(x.KeyDown("Shift_L")) << x.Error();
    const bool dragged = DragBox(15, 7, 8, 1, 3);
    ASSERT_TRUE(x.KeyUp("Shift_L")) << x.Error();
    ASSERT_TRUE(dragged) << x.Error() << ReadAll(m_log);
    EXPECT_EQ(LastSelection(), "selected 4 6");
    ASSERT_TRUE(x.WaitFor([&] { m_shot = Shot("selection-toggled.png"); return Highlighted(kOutside) && MarkNear(14, 2); }, 10000))
        << "the outside line highlighted, a handle at the box's corner (14, 2)";
    EXPECT_TRUE(Highlighted(kInside));
    EXPECT_FALSE(Highlighted(kAcross));
}

} // namespace
