// A zoom band's box as an overlay figure: drawn again, it takes its four
// sides away and leaves the figures inside and across it as they were.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/render/tests/KtDCTestPane.h"

namespace {

// The pane painted white with a black line along device row 10, in its back
// buffer.
struct Pane : KtDCTestPane<> {
    Pane() { Paint(); }
    void Box() { Figure({{2, 1, 0}, {18, 1, 0}, {18, 9, 0}, {2, 9, 0}}, true); }
    void Inside() { Figure({{6, 5, 0}, {14, 5, 0}}, false); }
    void Across() { Figure({{1, 3, 0}, {4, 3, 0}}, false); }
    std::vector<uint32_t> Pixels() const { return KtDCTestPane::Pixels(0xFFFFFF); }
};

TEST(KtDCBandBoxTest, ABoxDrawnAgainTakesItsSidesAwayAndLeavesTheFiguresInsideAndAcrossIt)
{
    Pane pane;
    const std::vector<uint32_t> clean = pane.Pixels();
    // The two figures alone, drawn by a context of their own.
    Pane alone;
    alone.Inside();
    alone.Across();
    const std::vector<uint32_t> figures = alone.Pixels();

    pane.Inside();
    pane.Box();
    pane.Across();
    EXPECT_EQ(pane.dc->FigureCount(), 3);
    // White on the white sheet inverts to black; the box's top side on the
    // black line inverts it to white; where the figure across the left side
    // crosses it, each inverts the other back.
    EXPECT_EQ(pane.front->GetPixel(100, 90) & 0xFFFFFF, 0u);
    EXPECT_EQ(pane.front->GetPixel(100, 10) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pane.front->GetPixel(20, 70) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pane.front->GetPixel(100, 50) & 0xFFFFFF, 0u);
    pane.Box();
    EXPECT_EQ(pane.dc->FigureCount(), 2);
    EXPECT_EQ(pane.Pixels(), figures);
    pane.Inside();
    pane.Across();
    EXPECT_EQ(pane.dc->FigureCount(), 0);
    EXPECT_EQ(pane.Pixels(), clean);
}

} // namespace
