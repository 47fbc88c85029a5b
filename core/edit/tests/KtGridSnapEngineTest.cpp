// The product's snap engine snaps to the drawing's grid: Grid alone turns a
// click into the nearest grid point, with the grid's kind.
#include <gtest/gtest.h>

#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/commands/tests/KtGridViewTest.h"
#include "core/document/KtDwg.h"
#include "core/edit/KtSnapFindEngine.h"
#include "core/entities/KtSnap.h"
#include "geometry/records/KtGeGuides.h"

namespace {

using KtGridSnapEngineTest = KtGridViewTest;

TEST_F(KtGridSnapEngineTest, GridAloneTakesTheNearestGridPoint)
{
    dwg.Variables().SnapMode = 0x1;
    dwg.Variables().GridType = 0;
    dwg.Variables().GridSnap = KtGePoint2d(10, 5);
    KtSnapFindEngine engine;
    // Device (130, 876) is world (13, 12.4).
    KtSnap snap(130, 876);
    ASSERT_EQ(engine.SnapFind(view.get(), &snap, nullptr, 0x1000000), 1);
    EXPECT_EQ(snap.kind, KtSnap::kGrid);
    EXPECT_NEAR(snap.snapped.x, 10, 1e-9);
    EXPECT_NEAR(snap.snapped.y, 10, 1e-9);
    EXPECT_EQ(snap.device.x, 100);
    EXPECT_EQ(snap.device.y, 900);
}

// At a crossing of guides Grid alone gives the crossing, of the kind of
// the Intersection mode (bit 5 of the snap-mode word).
TEST_F(KtGridSnapEngineTest, GridAtACrossingOfGuidesTakesItAsAnIntersection)
{
    dwg.Variables().SnapMode = 0x1;
    dwg.Variables().GridType = 0;
    dwg.Variables().GridSnap = KtGePoint2d(10, 5);
    dwg.Guides()->AddLine(AcGePoint3d(13, 12, 0), AcGeVector3d(1, 0, 0));
    dwg.Guides()->AddLine(AcGePoint3d(13, 12, 0), AcGeVector3d(0, 1, 0));
    KtSnapFindEngine engine;
    // Device (132, 878) is world (13.2, 12.2), 0.28 from the crossing and
    // inside the aperture of 7 pixels (0.7).
    KtSnap snap(132, 878);
    ASSERT_EQ(engine.SnapFind(view.get(), &snap, nullptr, 0x1000000), 1);
    EXPECT_EQ(snap.kind, 5);
    EXPECT_NEAR(snap.snapped.x, 13, 1e-9);
    EXPECT_NEAR(snap.snapped.y, 12, 1e-9);
    EXPECT_EQ(snap.device.x, 130);
    EXPECT_EQ(snap.device.y, 880);
}

} // namespace
