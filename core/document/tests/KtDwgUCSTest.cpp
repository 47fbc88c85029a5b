// The drawing's user coordinate system: setting it in both forms, the
// history of 16 settings, the grid's UCS by grid type and application, the
// world UCS again, and an opened drawing's UCS on its grid.
#include "core/document/KtDwg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/document/KtDwgHost.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtCmdFlags.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

// Keeps the ids of the view commands a drawing sends instead of running them, so a test can tell a
// change that asks for a redraw from one that does not.
class CommandsHost : public KtDwgHost {
public:
    void SendViewCommand(int id) override { viewCommands.push_back(id); }
    std::vector<int> viewCommands;
};

// Counts the grid updates every change of the current UCS asks for.
class CountingDwg : public KtDwg {
public:
    CountingDwg() : KtDwg(nullptr, 0) {}
    // Does not call the base, so a change of UCS leaves only a count here.
    void UpdateUCSGrid() override { ++updates; }
    int updates = 0;
};

// A UCS shifted along world X alone: each x gives a different matrix, so x identifies a setting in
// the history.
KtGeMatrix3d Moved(double x)
{
    return KtGeMatrix3d(AcGeMatrix3d::translation(AcGeVector3d(x, 0, 0)));
}

class KtDwgUCSTest : public KtDwgTestSettings<CommandsHost> {
protected:
    std::unique_ptr<CountingDwg> NewDrawing(bool threeD = false)
    {
        // The application flag is set before the drawing is made. The count is cleared after
        // Create, so the tests count only their own changes. EXPECT is used because a gtest ASSERT
        // cannot stand in a function that returns a value.
        m_flags.flags = threeD ? CAF_3D : 0;
        auto dwg = std::make_unique<CountingDwg>();
        EXPECT_TRUE(dwg->Create());
        dwg->updates = 0;
        return dwg;
    }
};

TEST_F(KtDwgUCSTest, TheHistoryKeepsTheLastSixteenSettings)
{
    // Twenty changes: the first keeps the world UCS before it, so 21
    // settings were made and the last 16 (x = 5 ... 20) are kept.
    auto dwg = NewDrawing();
    for (int i = 1; i <= 20; ++i)
        EXPECT_TRUE(dwg->SetUCS(Moved(i)));
    // One update per SetUCS, although the first call puts two settings into the history.
    EXPECT_EQ(dwg->updates, 20);
    // Sixteen kept settings allow fifteen steps back: from x = 20, back = 1 gives 19 and back = 15
    // gives 5.
    for (int back = 1; back <= 15; ++back) {
        ASSERT_TRUE(dwg->PreviousUCS()) << back;
        EXPECT_EQ(dwg->UCS(), Moved(20 - back));
    }
    EXPECT_FALSE(dwg->PreviousUCS());
    EXPECT_EQ(dwg->UCS(), Moved(5));
    // 20 settings and 15 successful steps; the step refused at the oldest setting neither changes
    // the UCS nor asks for an update.
    EXPECT_EQ(dwg->updates, 35);
    ASSERT_TRUE(dwg->NextUCS());
    EXPECT_EQ(dwg->UCS(), Moved(6));
    // A setting after stepping back forgets the settings after it.
    EXPECT_TRUE(dwg->SetUCS(Moved(99)));
    // Set while standing at x = 6, the new setting replaces 7 to 20, so the history now ends 5, 6,
    // 99.
    EXPECT_FALSE(dwg->NextUCS());
    ASSERT_TRUE(dwg->PreviousUCS());
    EXPECT_EQ(dwg->UCS(), Moved(6));
}

TEST_F(KtDwgUCSTest, TheFirstSettingKeepsTheOneBeforeAndTheWorldUCSIsSetAndRedrawn)
{
    auto dwg = NewDrawing();
    EXPECT_FALSE(dwg->PreviousUCS());
    EXPECT_FALSE(dwg->NextUCS());
    EXPECT_EQ(dwg->updates, 0);
    // Origin (5, 0, 0), X along world Y, Y along world -X, Z up: the
    // columns of the matrix, the origin its translation.
    EXPECT_TRUE(dwg->SetUCS(AcGePoint3d(5, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0), AcGeVector3d(0, 0, 1)));
    // Elements are given row by row: the first row 0, -1, 0, 5 holds the x parts of the X axis, Y
    // axis, Z axis and origin.
    const KtGeMatrix3d expect(0, -1, 0, 5, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(dwg->UCS(), expect);
    EXPECT_EQ(dwg->UCSNormal(), AcGeVector3d(0, 0, 1));
    EXPECT_TRUE(m_host.viewCommands.empty()) << "setting does not redraw";
    dwg->DeleteUCS();
    EXPECT_EQ(dwg->UCS(), KtGeMatrix3d());
    // Equality with a one-element list also proves that the command is sent just once.
    EXPECT_EQ(m_host.viewCommands, std::vector<int>{kViewCmdUCS});
    // The history is now world, the set UCS, world: two steps back succeed and the third fails.
    ASSERT_TRUE(dwg->PreviousUCS()) << "the world UCS came through the history";
    EXPECT_EQ(dwg->UCS(), expect);
    ASSERT_TRUE(dwg->PreviousUCS());
    EXPECT_EQ(dwg->UCS(), KtGeMatrix3d());
    EXPECT_FALSE(dwg->PreviousUCS());
}

TEST_F(KtDwgUCSTest, TheGridsUCSByGridTypeAndOnlyInTwoD)
{
    const double a = std::acos(-1.0) / 6; // 30 degrees
    const double c = std::cos(a), s = std::sin(a);
    const KtGeMatrix3d turned(c, -s, 0, 3, s, c, 0, 4, 0, 0, 1, 0, 0, 0, 0, 1);
    const KtGeMatrix3d moved(1, 0, 0, 3, 0, 1, 0, 4, 0, 0, 1, 0, 0, 0, 0, 1);
    struct Case {
        int type;
        KtGeMatrix3d expect;
    };
    // Types 0 and 1 take the grid's origin and angle, 2 to 4 the origin only; any other number
    // gives the world UCS.
    const Case cases[] = {{0, turned}, {1, turned}, {2, moved}, {3, moved}, {4, moved}, {5, KtGeMatrix3d()},
        {-1, KtGeMatrix3d()}, {0x7FFFFFFF, KtGeMatrix3d()}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        auto dwg = NewDrawing();
        // This differs from every expected result, so a call that did nothing would fail, even for
        // the types that give the world UCS.
        dwg->SetUCS(Moved(-8));
        dwg->Variables().GridType = k.type;
        dwg->Variables().GridOrigin = KtGePoint2d(3, 4);
        dwg->Variables().GridAngle = a;
        dwg->SetUCStoGrid();
        const KtGeMatrix3d got = dwg->UCS();
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col)
                EXPECT_NEAR(got(r, col), k.expect(r, col), 1e-15) << r << col;
        ASSERT_TRUE(dwg->PreviousUCS()) << "kept in the history";
        EXPECT_EQ(dwg->UCS(), Moved(-8));
    }
    auto solid = NewDrawing(true);
    solid->SetUCS(Moved(-8));
    solid->Variables().GridOrigin = KtGePoint2d(3, 4);
    solid->Variables().GridAngle = a;
    solid->SetUCStoGrid();
    EXPECT_EQ(solid->UCS(), Moved(-8));
    ASSERT_TRUE(solid->PreviousUCS());
    // Had SetUCStoGrid added a step, this first step back would give Moved(-8) instead of the
    // world UCS.
    EXPECT_EQ(solid->UCS(), KtGeMatrix3d()) << "nothing was kept";
}

TEST_F(KtDwgUCSTest, AGridOriginOrAngleThatIsNoNumberLeavesTheUCSAndItsHistory)
{
    const double nan = std::nan(""), inf = HUGE_VAL;
    struct Case {
        const char* what;
        int type;
        double x, y, angle;
    };
    // Each row spoils one value that its grid type uses; the other values stay finite, so that one
    // alone must cause the refusal.
    const Case cases[] = {
        {"angle NaN", 0, 3, 4, nan},
        {"angle infinite, circular", 1, 3, 4, -inf},
        {"origin x NaN", 0, nan, 4, 0.5},
        {"origin y infinite, isometric", 3, 3, inf, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto dwg = NewDrawing();
        dwg->SetUCS(Moved(-8));
        dwg->Variables().GridType = k.type;
        dwg->Variables().GridOrigin = KtGePoint2d(k.x, k.y);
        dwg->Variables().GridAngle = k.angle;
        // With such a grid the answer is the current UCS, not the world UCS.
        EXPECT_EQ(dwg->UCSOfGrid(), Moved(-8));
        dwg->SetUCStoGrid();
        EXPECT_EQ(dwg->UCS(), Moved(-8));
        ASSERT_TRUE(dwg->PreviousUCS());
        EXPECT_EQ(dwg->UCS(), KtGeMatrix3d()) << "no step was added";
        // Only the world UCS and Moved(-8) are in the history, so a second step back has nowhere
        // to go.
        EXPECT_FALSE(dwg->PreviousUCS());
    }
}

} // namespace

namespace {

class KtDwgUCSFileTest : public KtDwgFileFixture {};

TEST_F(KtDwgUCSFileTest, AnOpenedDrawingsUCSIsOnItsGridWithAnEmptyHistory)
{
    auto source = NewDrawing();
    // Only the grid is changed and no UCS is set on the source, so the translation (3, 4) expected
    // after loading must come from the grid's origin.
    source->Variables().GridType = 2;
    source->Variables().GridOrigin = KtGePoint2d(3, 4);
    const Bytes bytes = Save(*source);
    auto opened = NewDrawing();
    ASSERT_TRUE(Load(*opened, bytes));
    EXPECT_EQ(opened->UCS(), KtGeMatrix3d(1, 0, 0, 3, 0, 1, 0, 4, 0, 0, 1, 0, 0, 0, 0, 1));
    EXPECT_FALSE(opened->PreviousUCS()) << "the history starts empty";
    EXPECT_FALSE(opened->NextUCS());
}

} // namespace
