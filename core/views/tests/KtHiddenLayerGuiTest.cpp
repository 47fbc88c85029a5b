// A drawing window leaves out what lies on a hidden layer: the harness opens
// a drawing whose frame and one red line lie on shown layers and another red
// line on a hidden layer; the window shows the first red line and not the
// second.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPen.h"
#include "core/views/tests/KtHarnessLog.h"
#include "core/views/tests/KtHarnessProgramFixture.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace std::chrono_literals;

bool IsRed(const PfRgba& p) { return p.r > 150 && p.g < 100 && p.b < 100; }

class KtHiddenLayerGuiTest : public KtHarnessProgramFixture {
protected:
    KtHiddenLayerGuiTest() : KtHarnessProgramFixture("hidden-layer") {}
    static constexpr int kRed = 1; // colour row 1
    // A frame from (0, 0) to (16, 10), where the window first looks; red
    // lines across at y = 2 on a shown layer and at y = 8 on a hidden one.
    std::string WriteLayers()
    {
        auto dwg = NewDrawing();
        KtTbl_LAYER* layers = nullptr;
        KtTbl_PEN* pens = nullptr;
        if (!LayersAndPens(*dwg, layers, pens))
            return {};
        const int shown = layers->AddLAY("Beds", "", KtLayer::kEditable, 0, 0, 0, 0);
        const int hidden = layers->AddLAY("Paths", "", KtLayer::kMasked, 0, 0, 0, 0);
        const double corners[5][2] = {{0, 0}, {16, 0}, {16, 10}, {0, 10}, {0, 0}};
        for (int i = 0; i < 4; ++i) {
            auto* side = new KtDbLine(KtGePoint3d(corners[i][0], corners[i][1], 0),
                KtGePoint3d(corners[i + 1][0], corners[i + 1][1], 0));
            side->SetLayer(shown);
            dwg->GetListMain()->Add(side);
        }
        const int red = pens->Merge(kRed, 0, 0);
        for (const auto& [y, layer] : {std::pair{2.0, shown}, std::pair{8.0, hidden}}) {
            auto* line = new KtDbLine(KtGePoint3d(2, y, 0), KtGePoint3d(14, y, 0));
            line->SetPen(red, false);
            line->SetLayer(layer);
            dwg->GetListMain()->Add(line);
        }
        return WriteDrawing(*dwg, "Layers.vdn");
    }
};

TEST_F(KtHiddenLayerGuiTest, TheWindowLeavesOutTheLineOnTheHiddenLayer)
{
    const std::string path = WriteLayers();
    ASSERT_FALSE(path.empty());
    Start(path);
    ASSERT_TRUE(WaitForLine(m_log, "opened Layers.vdn\n", 30s)) << ReadAll(m_log);
    m_window = x.WaitForWindow("Drawing harness - Layers.vdn", 10000);
    ASSERT_NE(m_window, 0u) << x.Error();
    ASSERT_TRUE(x.Focus(m_window)) << x.Error();
    const PfXRect g = x.Geometry(m_window);
    // Red pixels of the window above and below the middle of its pane; the
    // bars over the pane (whose colour button shows red) are left out.
    const int midY = g.height / 2 + 20, paneTop = g.height / 4;
    int above = 0, below = 0;
    PfImage shot;
    const bool shown = x.WaitFor([&] {
        Settle();
        shot = x.Capture(m_window);
        above = below = 0;
        for (int y = paneTop; y < shot.Height(); ++y)
            for (int u = 0; u < shot.Width(); ++u)
                if (IsRed(shot.Pixel(u, y)))
                    ++(y < midY ? above : below);
        return below > 100;
    }, 15000);
    x.KeepScreenshot(m_window, "hidden-layer.png");
    ASSERT_TRUE(shown) << "the red line on the shown layer never appeared";
    EXPECT_EQ(above, 0) << "the line on the hidden layer is shown";
}

} // namespace
