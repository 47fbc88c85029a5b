// Editing a line by its handle in a drawing window of the harness, as a
// person does it with the real pointer: a box selects the line and shows its
// handles, and a drag from its end handle moves that end to the grid point
// nearest to where the button is let go; Ctrl+Z takes the move back, and
// Ctrl+S saves the drawing for the test to read its ends. The pictures show
// the line before, selected, moved and undone.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/views/KtDoc.h"
#include "core/views/tests/KtHarnessLog.h"
#include "core/views/tests/KtHarnessPicture.h"
#include "core/views/tests/KtHarnessProgramFixture.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace std::chrono_literals;
using namespace kt_harness_picture;

// The frame of lines, (0, 0)-(16, 10) inches, places 0 to 3, then the line.
constexpr double kFrameRight = 16, kFrameTop = 10;
const KtGePoint3d kStart(3, 3, 0), kEnd(8, 5, 0);
// Where the end is let go, and the grid point of one inch it snaps to.
constexpr double kDropX = 11.3, kDropY = 7.8;
const KtGePoint3d kSnapped(11, 8, 0);

class KtGripEditGuiTest : public KtHarnessProgramFixture {
protected:
    KtGripEditGuiTest() : KtHarnessProgramFixture("grip-edit") {}

    std::string WriteLines()
    {
        auto dwg = NewDrawing();
        AddFrame(*dwg, kFrameRight, kFrameTop);
        dwg->GetListMain()->Add(new KtDbLine(kStart, kEnd));
        dwg->Variables().GridType = 0;
        dwg->Variables().GridSnap = KtGePoint2d(1, 1);
        return WriteDrawing(*dwg, "Edge.vdn");
    }
    void ShowLines()
    {
        m_path = WriteLines();
        Start(m_path, {"--edit-grips"});
        ASSERT_TRUE(WaitForLine(m_log, "opened Edge.vdn\n", 30s)) << ReadAll(m_log);
        m_window = x.WaitForWindow("Drawing harness - Edge.vdn", 10000);
        ASSERT_NE(m_window, 0u) << x.Error();
        ASSERT_TRUE(x.Focus(m_window)) << x.Error();
        const PfXRect g = x.Geometry(m_window);
        const auto found = [&] {
            m_shot = Shot("grip-edit-before.png");
            const int midX = g.width / 2, midY = g.height / 2 + 20;
            const Pane pane = FindPane(m_shot, midX, midY);
            if (!FindFrame(m_shot, pane, midY, m_map))
                return false;
            return OnOldLine();
        };
        ASSERT_TRUE(x.WaitFor(found, 15000)) << "frame " << m_map.left << "-" << m_map.right;
        ASSERT_GT((m_map.right - m_map.left) / kFrameRight, 20.0) << "the frame fills the window";
    }
    int Column(double wx) const { return int(std::lround(m_map.Column(wx, kFrameRight))); }
    int Row(double wy) const { return int(std::lround(m_map.Row(wy, kFrameTop))); }
    bool Drawn(double wx, double wy) const
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (!IsWhite(m_shot.Pixel(Column(wx) + dx, Row(wy) + dy)))
                    return true;
        return false;
    }
    // Points of the line as it was (x 5.5 on (3, 3)-(8, 5)) and as moved
    // (x 5.5 on (3, 3)-(11, 8)), 0.56 inches apart.
    bool OnOldLine() const { return Drawn(5.5, 4.0) && !Drawn(5.5, 4.5625); }
    bool OnNewLine() const { return Drawn(5.5, 4.5625) && !Drawn(5.5, 4.0); }
    // A pixel of the colour within four pixels of the world point.
    template <class Test>
    bool ColourNear(double wx, double wy, Test test) const
    {
        for (int v = Row(wy) - 4; v <= Row(wy) + 4; ++v)
            for (int u = Column(wx) - 4; u <= Column(wx) + 4; ++u)
                if (test(m_shot.Pixel(u, v)))
                    return true;
        return false;
    }
    static bool Green(const PfRgba& p) { return p.g > 200 && p.r < 80 && p.b < 80; }
    static bool Yellow(const PfRgba& p) { return p.r > 200 && p.g > 200 && p.b < 80; }
    // The line's own handles: green squares at its ends, and not the
    // selection box's yellow about point at its middle.
    bool OwnHandles(const KtGePoint3d& start, const KtGePoint3d& end) const
    {
        return ColourNear(start.x, start.y, Green) && ColourNear(end.x, end.y, Green) &&
               !ColourNear((start.x + end.x) / 2, (start.y + end.y) / 2, Yellow);
    }
    bool Logged(const std::string& text) const { return ReadAll(m_log).find(text) != std::string::npos; }
    // The ends of the line (place 4) in the drawing as last saved; false
    // while the file cannot be read.
    bool SavedLine(KtGePoint3d& start, KtGePoint3d& end) const
    {
        KtDoc saved(nullptr);
        if (!saved.OnOpenDocument(m_path.c_str(), 1) || !saved.GetDwg())
            return false;
        KtDbList* list = saved.GetDwg()->GetListMain();
        KtDbEntity* at = list ? list->Head() : nullptr;
        for (int place = 0; at && place < 4; ++place)
            at = list->Next(at);
        const auto* line = dynamic_cast<const KtDbLine*>(at);
        if (!line)
            return false;
        start = line->startPoint();
        end = line->endPoint();
        return true;
    }
    // Saves with Ctrl+S and waits until the file holds a line ending at end.
    bool SavedWithEnd(const KtGePoint3d& end)
    {
        if (!x.Focus(m_window) || !x.Key("Ctrl+s"))
            return false;
        return x.WaitFor(
            [&] {
                KtGePoint3d a, b;
                return SavedLine(a, b) && a == kStart && b == end;
            },
            10000);
    }

    PfImage m_shot;
    WorldMap m_map;
    std::string m_path;
};

TEST_F(KtGripEditGuiTest, DraggingAnEndHandleMovesTheEndToTheGridPoint)
{
    ASSERT_NO_FATAL_FAILURE(ShowLines());
    // A box around the line selects it and shows its handles.
    ASSERT_TRUE(x.Drag(m_window, Column(2), Row(2), Column(9), Row(6), 1, 12)) << x.Error();
    ASSERT_TRUE(x.WaitFor([&] { return Logged("selected 4\n"); }, 10000)) << ReadAll(m_log);
    ASSERT_TRUE(x.WaitFor([&] { m_shot = Shot("grip-edit-selected.png"); return OwnHandles(kStart, kEnd); }, 10000))
        << "the selected line shows its own end handles";

    // From the end handle to near (11, 8).
    ASSERT_TRUE(x.Drag(m_window, Column(kEnd.x), Row(kEnd.y), Column(kDropX), Row(kDropY), 1, 12)) << x.Error();
    ASSERT_TRUE(x.WaitFor([&] { return Logged("moved 4 grip 2 to 11 8\n"); }, 10000)) << ReadAll(m_log);
    ASSERT_TRUE(x.WaitFor([&] { m_shot = Shot("grip-edit-moved.png"); return OnNewLine(); }, 10000));
    EXPECT_TRUE(Drawn(kSnapped.x - 0.1, kSnapped.y - 0.0625)) << "the line reaches the grid point";
    EXPECT_FALSE(Drawn(kSnapped.x + 0.5, kSnapped.y + 0.3125)) << "and ends there";
    ASSERT_TRUE(SavedWithEnd(kSnapped)) << "Ctrl+S saves the moved end";

    // One Undo with its keys takes the end back to where it was, exactly.
    ASSERT_TRUE(x.Focus(m_window)) << x.Error();
    ASSERT_TRUE(x.Key("Ctrl+z")) << x.Error();
    ASSERT_TRUE(x.WaitFor([&] { m_shot = Shot("grip-edit-undone.png"); return OnOldLine(); }, 10000))
        << "the window shows the line as it was";
    EXPECT_FALSE(Drawn(kSnapped.x - 0.1, kSnapped.y - 0.0625)) << "nothing is left of the moved end";
    EXPECT_TRUE(SavedWithEnd(kEnd)) << "the saved drawing has the old end (8, 5) again";
}

} // namespace
