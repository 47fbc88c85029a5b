// Thin lines on a PDF page under a clip box: a line running out of the box
// is cut at its edge, and one ending just short of the edge stays whole,
// as a reader rasterising the page at a low resolution shows them
// (pdftoppm at 100 pixels an inch, without smoothing).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/PfDrawTarget.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfTestCommandOutput.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

// A letter page at 600 pixels an inch, six device pixels to a pixel of the
// rendering.
constexpr int kWidth = 5100, kHeight = 6600, kDpi = 600, kStep = 6;
// The clip box: half an inch in on the left and top, three quarters on the
// right, one inch at the bottom.
constexpr PfRect kClip{ 300, 300, 5100 - 300 - 450, 6600 - 300 - 600 };

bool IsInk(const PfRgba& c) { return c.r < 160 && c.g < 160 && c.b < 160; }

// The ink pixels of row y between x0 and x1 of the rendering.
int InkInRow(const PfImage& page, int y, int x0, int x1)
{
    int n = 0;
    for (int x = x0; x <= x1; ++x)
        for (int dy = -1; dy <= 1; ++dy)
            if (IsInk(page.Pixel(x, y + dy))) {
                ++n;
                break;
            }
    return n;
}
int InkInColumn(const PfImage& page, int x, int y0, int y1)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int dx = -1; dx <= 1; ++dx)
            if (IsInk(page.Pixel(x + dx, y))) {
                ++n;
                break;
            }
    return n;
}

TEST(PfDrawTargetPdfClip, ThinLinesRunningOutOfTheClipBoxAreCutAtItsEdgeNotLost)
{
    PfTestFolder folder("pf-pdf-clip");
    const std::string pdf = (folder.Path() / "clip.pdf").string();
    {
        auto target = PfDrawTarget::Pdf(pdf, kWidth, kHeight, kDpi);
        ASSERT_TRUE(target);
        target->SetPen(PfDrawTarget::kSolid, 1, 0x000000);
        target->SetClipRect(kClip);
        // Across, out of the right edge (4650), at row 1500 (250).
        target->MoveTo(750, 1500);
        target->LineTo(6000, 1500);
        // Down, out of the bottom edge (6300), at column 3750 (625).
        target->MoveTo(3750, 4800);
        target->LineTo(3750, 6590);
        // Across, ending 3 device pixels short of the right edge, at row
        // 3000 (500).
        target->MoveTo(1200, 3000);
        target->LineTo(4647, 3000);
        // Left of the clip box altogether, at row 4200 (700).
        target->MoveTo(10, 4200);
        target->LineTo(200, 4200);
        ASSERT_TRUE(target->Finish());
    }
    const std::string stem = (folder.Path() / "clip").string();
    const std::string out
        = PfTestCommandOutput("pdftoppm -r 100 -png -singlefile -aa no -aaVector no '" + pdf + "' '" + stem + "' 2>&1 && echo rendered");
    ASSERT_NE(out.find("rendered"), std::string::npos) << out;
    std::ifstream file(stem + ".png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    PfImage page;
    ASSERT_EQ(PfDecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), page), PfCodecStatus::Ok);
    ASSERT_EQ(page.Width(), kWidth / kStep);
    ASSERT_EQ(page.Height(), kHeight / kStep);

    const int clipRight = kClip.Right() / kStep, clipBottom = kClip.Bottom() / kStep;
    // The first line from 125 up to the clip's right edge, nothing beyond.
    EXPECT_GE(InkInRow(page, 250, 127, clipRight - 2), clipRight - 2 - 127 + 1 - 1);
    EXPECT_EQ(InkInRow(page, 250, clipRight + 2, page.Width() - 1), 0);
    // The second from 800 down to the clip's bottom edge, nothing below.
    EXPECT_GE(InkInColumn(page, 625, 802, clipBottom - 2), clipBottom - 2 - 802 + 1 - 1);
    EXPECT_EQ(InkInColumn(page, 625, clipBottom + 2, page.Height() - 1), 0);
    // The third whole, from 200 to 774.
    EXPECT_GE(InkInRow(page, 500, 202, 772), 772 - 202 + 1 - 1);
    // The fourth not at all.
    EXPECT_EQ(InkInRow(page, 700, 0, 60), 0);
}

} // namespace
