// The monitor routines over the monitors the window bridge reports.
#include <gtest/gtest.h>

#include "core/app/CAD_AppMonitor.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

bool Same(const KtRect& a, const KtRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A primary 1920 x 1080 with a panel of 40 at its bottom, and a 1280 x 1024
// right of it whose top lies 100 lower, with a panel of 30 on its left.
std::vector<PfMonitor> TwoMonitors()
{
    return {
        { { 0, 0, 1920, 1080 }, { 0, 0, 1920, 1040 } },
        { { 1920, 100, 1280, 1024 }, { 1950, 100, 1250, 1024 } },
    };
}

TEST(CadMonitor, OneMonitorAnswersThePrimaryScreenForEveryPoint)
{
    PfTestUi ui;
    ui.monitors = { { { 0, 0, 1600, 900 }, { 0, 32, 1600, 868 } } };
    for (KtPointI p : { KtPointI{ 10, 10 }, KtPointI{ 5000, -300 } }) {
        EXPECT_TRUE(Same(CAD_GetMonitorRect(p), KtRect{ 0, 0, 1600, 900 }));
        EXPECT_TRUE(Same(CAD_GetMonitorWorkArea(p), KtRect{ 0, 32, 1600, 900 }));
    }
}

TEST(CadMonitor, SeveralMonitorsAnswerTheOneNearestThePoint)
{
    PfTestUi ui;
    ui.monitors = TwoMonitors();
    struct Row {
        KtPointI point;
        KtRect whole, work;
    };
    const KtRect first{ 0, 0, 1920, 1080 }, firstWork{ 0, 0, 1920, 1040 };
    const KtRect second{ 1920, 100, 3200, 1124 }, secondWork{ 1950, 100, 3200, 1124 };
    const Row rows[] = {
        { { 100, 100 }, first, firstWork },   // on the primary
        { { 2000, 500 }, second, secondWork }, // on the second
        { { 1919, 500 }, first, firstWork },  // the primary's last column
        { { 1920, 500 }, second, secondWork }, // the second's first column
        { { 3000, 1110 }, second, secondWork }, // below the primary's bottom, on the second
        { { 2500, 20 }, second, secondWork }, // above the second: 80 away from it, 581 from the primary
        { { 1930, 20 }, first, firstWork },   // 11 right of the primary, 80 above the second
        { { -500, -500 }, first, firstWork }, // far off the top left
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.point.x << "," << r.point.y);
        EXPECT_TRUE(Same(CAD_GetMonitorRect(r.point), r.whole));
        EXPECT_TRUE(Same(CAD_GetMonitorWorkArea(r.point), r.work));
    }
}

TEST(CadMonitor, RectanglesAreFittedIntoTheMonitorOfTheirTopLeftCorner)
{
    PfTestUi ui;
    ui.monitors = TwoMonitors();
    struct Row {
        KtRect in, out;
    };
    const Row rows[] = {
        // 100 wide, starting 50 left of the primary: against its left edge.
        { { -50, 200, 50, 300 }, { 0, 200, 100, 300 } },
        // Wider than the primary: its width.
        { { 10, 10, 2510, 400 }, { 0, 10, 1920, 400 } },
        // Top-left on the second, reaching past its bottom: moved up inside it.
        { { 2000, 1000, 2400, 1300 }, { 2000, 824, 2400, 1124 } },
        // Top-left on the second but above its top: moved down to it.
        { { 2500, 50, 2600, 150 }, { 2500, 100, 2600, 200 } },
        // Taller than the second: its height; the width stays.
        { { 2000, 200, 2100, 1500 }, { 2000, 100, 2100, 1124 } },
        // Top-left on the primary, reaching onto the second: back inside the primary.
        { { 1800, 100, 2000, 200 }, { 1720, 100, 1920, 200 } },
        // No positive extent on either axis: left alone.
        { { 5000, 5000, 4000, 5000 }, { 5000, 5000, 4000, 5000 } },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.in.left << "," << r.in.top << "," << r.in.right << "," << r.in.bottom);
        KtRect got{ -1, -1, -1, -1 };
        EXPECT_EQ(CAD_FitRectToMonitor(r.in, got), 1);
        EXPECT_TRUE(Same(got, r.out)) << got.left << "," << got.top << "," << got.right << "," << got.bottom;
    }
}

TEST(CadMonitor, WithoutADisplayNothingIsFitted)
{
    PfTestUi ui; // no monitors
    const KtRect in{ -50, -60, 5000, 70 };
    KtRect got;
    EXPECT_EQ(CAD_FitRectToMonitor(in, got), 1);
    EXPECT_TRUE(Same(got, in));
    EXPECT_TRUE(Same(CAD_GetMonitorRect({ 1, 1 }), KtRect{}));
    EXPECT_TRUE(Same(CAD_GetMonitorWorkArea({ 1, 1 }), KtRect{}));
}

} // namespace
