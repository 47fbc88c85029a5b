// The fixed segment as clicks place it: SegmentLength at SegmentAngle as a
// polyline (79) or a line (608), the CTRL direction click, the keyboard
// turn, bad lengths and one undo step per segment.
#include "core/draw/KtCmd_PolylineSegment.h"

#include <cmath>
#include <limits>

#include "core/app/KtCmdRegistry.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtDbLine.h"
#include "core/polys/KtDbPoly.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// Drives the segment command with presses, releases and key events, then checks the entities, the
// undo count and the beeps. The settings live in the drawing: the fixture gives a length of 10, an
// angle of 90 degrees and a turn step of 15 degrees, and single tests override them before the
// click that uses them. A segment needs both halves of a click, which is why PressRelease sends a
// press before its release.
constexpr double kDeg = M_PI / 180;
constexpr unsigned kVkAdd = 0x6B;

class KtCmdPolylineSegmentTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        KtDrawTest::SetUp();
        dwg->SetSegmentLength(10);
        dwg->SetSegmentAngle(KtGeAngle(90 * kDeg));
        dwg->SetPlusMinusAngle(KtGeAngle(15 * kDeg));
    }
    // A press and a release at (x, y).
    void PressRelease(KtCmd& cmd, double x, double y)
    {
        // Click only builds an event here; the command sees it when LBDown or LBUp is called. Each
        // half gets an event of its own.
        KtEvent down = Click(x, y);
        cmd.LBDown(&down);
        KtEvent up = Click(x, y);
        cmd.LBUp(&up);
    }
};

TEST_F(KtCmdPolylineSegmentTest, OneClassServesBothIds)
{
    KtCmdCreator create = KtFindCommandClass("KtCmd_PolylineSegment");
    ASSERT_NE(create, nullptr);
    // The creator hands back a raw pointer, so the test takes ownership and deletes the command.
    std::unique_ptr<KtCmd> made(create());
    EXPECT_NE(dynamic_cast<KtCmd_PolylineSegment*>(made.get()), nullptr);
}

TEST_F(KtCmdPolylineSegmentTest, ASegmentOfTenAtNinetyDegreesFromOneOne)
{
    auto cmd = Begin<KtCmd_PolylineSegment>(kCmdPolylineSegment);
    // The whole vector is compared, so a missing, extra or reordered control id fails the test.
    EXPECT_EQ(bar.controls, (std::vector<int>{3690, 2345, 2386, 2335, 2336}));
    MoveTo(*cmd, 1, 1);
    PressRelease(*cmd, 1, 1);
    const std::vector<KtDbEntity*> all = Entities();
    ASSERT_EQ(all.size(), 1u);
    auto* poly = dynamic_cast<KtDbPoly*>(all[0]);
    ASSERT_NE(poly, nullptr);
    ASSERT_EQ(poly->VertexCount(), 2u);
    EXPECT_NEAR(poly->Points()[0].x, 1.0, 1e-12);
    EXPECT_NEAR(poly->Points()[0].y, 1.0, 1e-12);
    EXPECT_NEAR(poly->Points()[1].x, 1.0, 1e-12);
    // The end is (1 + 10 cos 90, 1 + 10 sin 90) = (1, 11). The tolerance is needed because the
    // cosine of the rounded angle is not exactly zero.
    EXPECT_NEAR(poly->Points()[1].y, 11.0, 1e-12);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_TRUE(Entities().empty());
}

TEST_F(KtCmdPolylineSegmentTest, TheLineCommandAddsALine)
{
    auto cmd = Begin<KtCmd_PolylineSegment>(kCmdPolylineSegment2);
    EXPECT_EQ(bar.controls, (std::vector<int>{3687, 2345, 2335, 2336}));
    PressRelease(*cmd, 1, 1);
    const std::vector<KtDbEntity*> all = Entities();
    ASSERT_EQ(all.size(), 1u);
    auto* line = dynamic_cast<KtDbLine*>(all[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->startPoint().x, 1.0, 1e-12);
    EXPECT_NEAR(line->startPoint().y, 1.0, 1e-12);
    EXPECT_NEAR(line->endPoint().x, 1.0, 1e-12);
    EXPECT_NEAR(line->endPoint().y, 11.0, 1e-12);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
}

TEST_F(KtCmdPolylineSegmentTest, WithCtrlTheSecondClickGivesOnlyTheDirection)
{
    auto cmd = Begin<KtCmd_PolylineSegment>(kCmdPolylineSegment);
    host.ctrl = true;
    PressRelease(*cmd, 0, 0);
    EXPECT_TRUE(Entities().empty());
    // The direction (3, 4) has length 5; stretched to the segment length of 10 it ends at (6, 8),
    // not at the click. CTRL stays down for both clicks, and the first one alone must add nothing.
    PressRelease(*cmd, 3, 4);
    host.ctrl = false;
    const std::vector<KtDbEntity*> all = Entities();
    ASSERT_EQ(all.size(), 1u);
    auto* poly = dynamic_cast<KtDbPoly*>(all[0]);
    ASSERT_NE(poly, nullptr);
    EXPECT_NEAR(poly->Points()[1].x, 6.0, 1e-12);
    EXPECT_NEAR(poly->Points()[1].y, 8.0, 1e-12);
}

TEST_F(KtCmdPolylineSegmentTest, PlusTurnsTheAngle)
{
    auto cmd = Begin<KtCmd_PolylineSegment>(kCmdPolylineSegment);
    KtEvent key(view.get(), 0);
    key.SetKey(kVkAdd, 1, 0, 0);
    cmd->KeyUp(&key);
    EXPECT_NEAR(double(dwg->SegmentAngle()), 105 * kDeg, 1e-12);
    // Adding a NaN step would turn the stored angle into NaN and spoil later segments, so the
    // second key press must leave the 105 degrees (90 + 15) as they are.
    dwg->SetPlusMinusAngle(KtGeAngle(std::numeric_limits<double>::quiet_NaN()));
    cmd->KeyUp(&key);
    EXPECT_NEAR(double(dwg->SegmentAngle()), 105 * kDeg, 1e-12);
}

TEST_F(KtCmdPolylineSegmentTest, BadLengthsAddNothingOrAFiniteSegment)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double length : {0.0, 1e-9, nan, std::numeric_limits<double>::infinity(), 1e300, -5.0}) {
        SCOPED_TRACE(length);
        ASSERT_TRUE(FreshDrawing());
        dwg->SetSegmentLength(length);
        // Emptied for each length, so that the beep count below belongs to this case only.
        m_out.sounds.clear();
        auto cmd = Begin<KtCmd_PolylineSegment>(kCmdPolylineSegment);
        PressRelease(*cmd, 1, 1);
        // The shortest usable length is 1e-6 by absolute value: 1e-9 is refused, while -5 and
        // 1e300 pass. For a usable length the test asks only that whatever was added is finite.
        const bool usable = std::isfinite(length) && std::fabs(length) >= 1e-6;
        if (!usable) {
            EXPECT_TRUE(Entities().empty());
            EXPECT_EQ(Beeps(), 1u);
            EXPECT_EQ(dwg->UndoIsValid(), 0);
        }
        for (KtDbEntity* e : Entities()) {
            auto* poly = dynamic_cast<KtDbPoly*>(e);
            ASSERT_NE(poly, nullptr);
            for (uint32_t i = 0; i < poly->VertexCount(); ++i)
                EXPECT_TRUE(std::isfinite(poly->Points()[i].y)) << i;
        }
        // Refused or added, no point stays entered, so the next click starts a new segment.
        EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    }
}

TEST_F(KtCmdPolylineSegmentTest, AReleaseWithoutAPressHereAddsNothing)
{
    auto cmd = Begin<KtCmd_PolylineSegment>(kCmdPolylineSegment);
    KtEvent up(view.get(), 0); // a pointer release, not a typed point
    up.SetMouse(10, 10, 0);
    cmd->LBUp(&up);
    EXPECT_TRUE(Entities().empty());
    EXPECT_EQ(dwg->UndoIsValid(), 0);
}

} // namespace
