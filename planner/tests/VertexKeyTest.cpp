// The vertex editor by a Ctrl+Shift key the settings name, through real
// input in the built planner: a rectangle drawn by its key and selected, the
// editor's key pressed, one corner dragged up and right, another clicked and
// removed with Delete, Escape; the saved outline is the triangle of the
// three corners kept, two where they were drawn, the dragged one moved up
// and right.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/polys/KtDbPoly.h"
#include "platform/PfImage.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

// The font cache the fonts of the tests' drawings fill is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace vozuruz_tests;
using namespace std::chrono_literals;

class VozuruzVertexKey : public VozuruzPlanner {
protected:
    VozuruzVertexKey() : VozuruzPlanner("vozuruz-vertex-key") {}

    void WriteSettings()
    {
        namespace fs = std::filesystem;
        fs::create_directories(fs::path(config) / "Halvern");
        std::ofstream(fs::path(config) / "Halvern" / "vozuruz.settings")
            << "# Verdigo settings\n[Software\\Halvern\\Vozuruz\\18.0\\Commands\\ShortCut]\nE=string:EditVertices\nR=string:PolygonRectangle\n";
    }
    static bool Pause()
    {
        std::this_thread::sleep_for(700ms);
        return true;
    }
    std::vector<const KtDbPoly*> SavedPolys(std::unique_ptr<KtDwg>& dwg)
    {
        std::vector<const KtDbPoly*> out;
        dwg = ReadDrawing(saved);
        if (!dwg)
            return out;
        for (KtDbEntity* e : Entities(*dwg))
            if (auto* p = dynamic_cast<const KtDbPoly*>(e))
                out.push_back(p);
        return out;
    }
    std::filesystem::path saved;
};

TEST_F(VozuruzVertexKey, TheKeyStartsTheEditorOnTheSelectedPolyline)
{
    WriteSettings();
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const Pixel a = At(0.25, 0.35), c = At(0.65, 0.75);
    const Pixel b{ c.x, a.y }, d{ a.x, c.y };
    ASSERT_TRUE(Click(At(0.9, 0.9)) && Away() && Keys({ "Escape" })) << input.Error();
    ASSERT_TRUE(input.MoveTo(main, At(0.9, 0.9).x, At(0.9, 0.9).y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.Key("Ctrl+Shift+r") && input.Sync(main) && StandsStill(main)) << input.Error();
    ASSERT_TRUE(Click(a) && Pause() && Click(c) && Away() && Keys({ "Escape" })) << input.Error();
    ASSERT_TRUE(Keys({ "Alt+F", "s" })) << input.Error();
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("vertices", saved));
    std::unique_ptr<KtDwg> first;
    const auto drawn = SavedPolys(first);
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0]->VertexCount(), 4u);
    const KtGePoint3d* corners = drawn[0]->Points();
    const std::vector<KtGePoint3d> was(corners, corners + 4);
    // Select it by a click on its top edge.
    const Pixel edge{ (a.x + b.x) / 2, a.y };
    ASSERT_TRUE(Pause() && Click(edge) && Pause() && Away()) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-vertex-key-selected.png")) << input.Error();
    ASSERT_TRUE(input.MoveTo(main, At(0.9, 0.9).x, At(0.9, 0.9).y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.Key("Ctrl+Shift+e") && input.Sync(main)) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-vertex-key-editing.png")) << input.Error();
    const Pixel drop = At(0.80, 0.20);
    ASSERT_TRUE(input.Drag(main, b.x, b.y, drop.x, drop.y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(Pause() && Away()) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-vertex-key-dragged.png")) << input.Error();
    ASSERT_TRUE(Click(d) && Pause() && Keys({ "Delete" }) && Pause() && Away()) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-vertex-key-deleted.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" }) && Pause() && Keys({ "Ctrl+s" })) << input.Error();
    std::unique_ptr<KtDwg> after;
    std::vector<const KtDbPoly*> polys;
    input.WaitFor([&] {
        polys = SavedPolys(after);
        return polys.size() == 1 && polys[0]->VertexCount() == 3;
    }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-vertex-key-end.png")) << input.Error();
    ASSERT_EQ(polys.size(), 1u);
    ASSERT_EQ(polys[0]->VertexCount(), 3u) << "the Delete key did not take one corner";
    // The rectangle's corners as drawn, the drawing's y running up the
    // screen: b the upper right (dragged), d the lower left (deleted), a and
    // c the two left alone.
    double left = was[0].x, right = was[0].x, low = was[0].y, high = was[0].y;
    for (const KtGePoint3d& p : was) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        low = std::min(low, p.y), high = std::max(high, p.y);
    }
    const KtGePoint3d* kept = polys[0]->Points();
    int unchanged = 0, moved = 0;
    for (std::uint32_t i = 0; i < 3; ++i) {
        const KtGePoint3d& p = kept[i];
        if ((p.x == left && p.y == high) || (p.x == right && p.y == low))
            ++unchanged;
        else if (p.x > right && p.y > high)
            ++moved;
        EXPECT_FALSE(p.x == left && p.y == low) << "the deleted corner stays";
    }
    EXPECT_EQ(unchanged, 2) << "the two corners left alone moved";
    EXPECT_EQ(moved, 1) << "the dragged corner is not up and right of where it was";
}

} // namespace
