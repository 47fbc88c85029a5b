#pragma once
// The planner's edit bars on the screen as its window tests read and work
// them: the drop-down arrows and pictures of a bar, its wide white fields,
// a text typed into a field and the first row of a drop-down's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/entities/KtDbLine.h"
#include "platform/PfImage.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"

namespace vozuruz_tests {

inline bool IsDark(const PfRgba& p) { return p.r < 80 && p.g < 80 && p.b < 80; }

// The drop-down arrows in band, left to right: a dark run of 5 to 9
// pixels with a run 2 shorter centred under it.
inline std::vector<Pixel> DropArrows(const PfImage& shot, const Box& band)
{
    std::vector<Pixel> arrows;
    for (int y = band.y + 1; y + 1 < band.y + band.height; ++y)
        for (int x = band.x; x < band.x + band.width;) {
            int end = x;
            while (end < band.x + band.width && IsDark(shot.Pixel(end, y)))
                ++end;
            const int n = end - x;
            if (n >= 5 && n <= 9) {
                bool below = !IsDark(shot.Pixel(x, y + 1)) && !IsDark(shot.Pixel(end - 1, y + 1));
                for (int i = x + 1; i < end - 1; ++i)
                    below = below && IsDark(shot.Pixel(i, y + 1));
                bool above = true;
                for (int i = x; i < end; ++i)
                    above = above && !IsDark(shot.Pixel(i, y - 1));
                if (below && above)
                    arrows.push_back({ (x + end - 1) / 2, y + 1 });
            }
            x = std::max(end, x + 1);
        }
    std::sort(arrows.begin(), arrows.end(), [](const Pixel& a, const Pixel& b) { return a.x < b.x; });
    return arrows;
}

// The white runs of the bar's middle row at least 20 pixels wide, left to
// right: a table's drop-down and the editable fields.
inline std::vector<Box> WideWhiteRuns(const PfImage& shot, const Box& band)
{
    std::vector<Box> runs;
    const int row = band.y + band.height / 2;
    for (int x = band.x; x < band.x + band.width;) {
        int end = x;
        while (end < band.x + band.width && IsWhite(shot.Pixel(end, row)))
            ++end;
        if (end - x >= 20)
            runs.push_back({ x, row - 4, end - x, 9 });
        x = std::max(end, x + 1);
    }
    return runs;
}

// The white runs along the middle row of the bar, left to right, each as
// high as the white reaches up and down its middle column.
inline std::vector<Box> WhiteRuns(const PfImage& shot, const Box& band)
{
    const int row = band.y + band.height / 2;
    std::vector<Box> runs;
    for (int x = band.x; x < band.x + band.width;) {
        int end = x;
        while (end < band.x + band.width && IsWhite(shot.Pixel(end, row)))
            ++end;
        if (end - x >= 8) {
            const int middle = (x + end) / 2;
            int top = row, bottom = row;
            while (top > band.y && IsWhite(shot.Pixel(middle, top - 1)))
                --top;
            while (bottom + 1 < band.y + band.height && IsWhite(shot.Pixel(middle, bottom + 1)))
                ++bottom;
            runs.push_back({ x, top, end - x, bottom - top + 1 });
        }
        x = std::max(end, x + 1);
    }
    return runs;
}

// The empty check boxes of the bar, left to right: white squares 10 to 16
// pixels wide, white all over.
inline std::vector<Box> CheckBoxes(const PfImage& shot, const Box& band)
{
    std::vector<Box> boxes;
    for (const Box& r : WhiteRuns(shot, band)) {
        if (r.width < 10 || r.width > 16 || std::abs(r.height - r.width) > 2)
            continue;
        bool white = true;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                white = white && IsWhite(shot.Pixel(x, y));
        if (white)
            boxes.push_back(r);
    }
    return boxes;
}

// How far v is from the nearest multiple of step.
inline double OffGrid(double v, double step) { return std::fabs(v - step * std::round(v / step)); }

// The line's ends taken into the UCS turned by turn (radians) about the
// grid's origin lie on multiples of the grid snap.
inline void ExpectOnTurnedGrid(const KtDbLine& line, const KtGePoint2d& origin, const KtGePoint2d& snap, double turn)
{
    const double c = std::cos(turn), s = std::sin(turn);
    for (const KtGePoint3d& p : { line.startPoint(), line.endPoint() }) {
        const double dx = p.x - origin.x, dy = p.y - origin.y;
        const double u = c * dx + s * dy, v = -s * dx + c * dy;
        EXPECT_LT(OffGrid(u, snap.x), 1e-6) << "x in the UCS " << u << " of (" << p.x << ", " << p.y << ")";
        EXPECT_LT(OffGrid(v, snap.y), 1e-6) << "y in the UCS " << v << " of (" << p.x << ", " << p.y << ")";
    }
}

// A planner test that works the edit bars' fields and drop-downs.
class VozuruzBarsPlanner : public VozuruzPlanner {
protected:
    using VozuruzPlanner::VozuruzPlanner;
    using VozuruzPlanner::TypeInto;

    // text typed over the whole of field, and Enter, once the window has
    // settled after it.
    void TypeInto(const Box& field, const std::string& text)
    {
        ASSERT_TRUE(ClickIntoField(field)) << "the field does not take the keyboard";
        ASSERT_TRUE(Keys({ "Home", "Shift+End" })) << input.Error();
        ASSERT_TRUE(input.Type(text) && input.Sync(main)) << input.Error();
        ASSERT_TRUE(Keys({ "Return" })) << input.Error();
        ASSERT_TRUE(StandsStill(main)) << "the window does not settle after Enter: " << input.Error();
    }
    // The drop-down's list by a click on its arrow and a click on its first
    // row, of rows rows.
    void PickFirstRow(const Pixel& arrow, const char* shot, int rows = 8)
    {
        const std::vector<PfXWindow> before = input.TopLevels();
        ASSERT_TRUE(Click(arrow)) << input.Error();
        const PfXWindow list = NewWindowSince(before);
        ASSERT_NE(list, 0u) << "the drop-down opened no list";
        ASSERT_TRUE(input.Sync(list)) << input.Error();
        ASSERT_TRUE(StillGeometry(list).width > 0 && StandsStill(list)) << "the drop-down's list does not settle";
        EXPECT_TRUE(input.KeepScreenshot(input.Root(), shot)) << input.Error();
        const PfXRect box = input.Geometry(list);
        ASSERT_TRUE(input.Click(list, box.width / 2, std::max(4, box.height / (2 * rows))) && input.Sync(main) && Away())
            << input.Error();
    }
};

} // namespace vozuruz_tests
