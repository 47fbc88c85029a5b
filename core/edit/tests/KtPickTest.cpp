// The pick under a device point until entities test hits themselves: the
// drawing's lines are asked for their nearest point (here the foot of the
// perpendicular on the segment, computed by the finder below), and the one
// within the pick radius is picked: the nearest, the newest of equally near
// ones; masked layers are passed over; collect mode lists all of them. Odd
// pick radius settings and device points far outside any window are safe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/edit/CAD_Find.h"
#include "core/edit/KtPick.h"
#include "core/edit/tests/KtEditDrawingTest.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtSnap.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblLayer.h"
#include "core/util/KtNumberSettings.h"
#include "tests/support/kt2/KtTestRecords.h"
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

constexpr int kLineType = 1;

// The nearest point of a line: the foot of the perpendicular from the
// cursor's world point, kept on the segment.
class NearestOnLines : public KtSnapFinders {
public:
    bool SnapToEntity(KtView* view, KtSnap& snap, KtDbEntity* entity, unsigned long) override
    {
        ++asked;
        auto* line = dynamic_cast<KtDbLine*>(entity);
        if (!line)
            return false;
        KtGePoint3d cursor;
        view->MapXYZ_DCtoWC(CPoint(snap.cursor.x, snap.cursor.y), cursor, 0);
        const KtGePoint3d a = line->startPoint(), b = line->endPoint();
        const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
        const double t = length2 > 0 ? std::clamp(((cursor.x - a.x) * dx + (cursor.y - a.y) * dy) / length2, 0.0, 1.0) : 0;
        snap.snapped = KtGePoint3d(a.x + t * dx, a.y + t * dy, 0);
        CPoint device;
        if (!view->MapXYZ_WCtoDC(static_cast<const AcGePoint3d&>(snap.snapped), device, 0))
            return false;
        snap.device = PfPoint{device.x, device.y};
        return true;
    }
    int asked = 0;
};

class KtPickTest : public KtEditDrawingTest {
protected:
    KtSnapFinders& Finders() override { return finders; }
    KtDbEntity* Picked(int x, int y, int* type = nullptr)
    {
        KtDbEntity* entity = reinterpret_cast<KtDbEntity*>(&finders); // never an answer
        const int got = CAD_FindEntity(view.get(), CPoint(x, y), &entity, 419, 0x2000, 0x10);
        if (type)
            *type = got;
        return entity;
    }

    NearestOnLines finders;
};

// Device (x, y) is world (x, 100 - y).
TEST_F(KtPickTest, TheNearestEntityWithinThePickRadiusIsPicked)
{
    KtDbLine* low = Line(10, 50, 90, 50);   // device row 50
    KtDbLine* high = Line(10, 54, 90, 54);  // device row 46
    KtDbLine* twin = Line(10, 54, 90, 54);  // the same, newer
    const struct {
        const char* name;
        int x, y;
        KtDbEntity* picked;
    } rows[] = {
        {"on the low line", 40, 50, low},
        {"three pixels below it", 40, 53, low},
        {"seven pixels below it, at the radius", 40, 57, low},
        {"eight pixels below: nothing", 40, 58, nullptr},
        {"nearer the high lines: the newer twin", 40, 47, twin},
        {"half way between: the newest of the nearest", 40, 48, twin},
        {"past the low line's end, within the radius of it", 95, 52, low},
        {"past the ends, too far", 98, 50, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        int type = 0;
        EXPECT_EQ(Picked(row.x, row.y, &type), row.picked);
        EXPECT_EQ(type, row.picked ? kLineType : kFindNone);
    }
    (void)high;
}

TEST_F(KtPickTest, OnlyTheEntitiesNearTheApertureAreAsked)
{
    for (int i = 0; i < 200; ++i)
        Line(i * 0.5, 0, i * 0.5, 1); // a comb along the bottom
    KtDbLine* target = Line(40, 80, 60, 80);
    EXPECT_EQ(Picked(50, 20), target);
    EXPECT_EQ(finders.asked, 1);
}

TEST_F(KtPickTest, MaskedLayersArePassedOver)
{
    auto* layers = static_cast<KtTbl_LAYER*>(dwg->GetLayerPtr());
    const int hidden = layers->AddLAY("Hidden", "", KtLayer::kMasked, 1, 1, 0, 2);
    KtDbLine* shown = Line(10, 50, 90, 50);
    KtDbLine* masked = Line(10, 51, 90, 51);
    masked->SetLayer(hidden);
    EXPECT_EQ(Picked(40, 49), shown);
}

TEST_F(KtPickTest, CollectModeGathersEveryEntityWithinTheRadiusNewestFirst)
{
    KtDbLine* a = Line(10, 50, 90, 50);
    KtDbLine* b = Line(10, 53, 90, 53);
    Line(10, 60, 90, 60); // ten pixels off
    KtDbLine* c = Line(10, 48, 90, 48);
    KtPickResult result;
    ASSERT_TRUE(KtPickEntities(view.get(), CPoint(40, 50), kPickCollect, result));
    EXPECT_EQ(result.all, (std::vector<KtDbEntity*>{c, b, a}));
    EXPECT_EQ(result.nearest, a);
    // Without collect mode only the nearest.
    ASSERT_TRUE(KtPickEntities(view.get(), CPoint(40, 50), 0, result));
    EXPECT_TRUE(result.all.empty());
    EXPECT_EQ(result.nearest, a);
}

TEST_F(KtPickTest, OddPickRadiiAndFarPointsAreSafe)
{
    KtDbLine* line = Line(10, 50, 90, 50);
    const struct {
        std::int32_t setting;
        int radius;
        KtDbEntity* atOnePixel;
        KtDbEntity* atFiftyPixels;
    } rows[] = {
        {7, 7, line, nullptr},
        {0, 0, nullptr, nullptr},
        {-7, 0, nullptr, nullptr},
        {INT32_MIN, 0, nullptr, nullptr},
        {INT32_MAX, 1 << 16, line, line},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.setting);
        KtIni::SetIndex(kPickRadius, row.setting);
        EXPECT_EQ(KtPickRadius(), row.radius);
        EXPECT_EQ(Picked(40, 50), line); // on the line: distance 0
        EXPECT_EQ(Picked(40, 51), row.atOnePixel);
        EXPECT_EQ(Picked(40, 100), row.atFiftyPixels);
        for (const CPoint far : {CPoint(INT32_MIN, 50), CPoint(INT32_MAX, 50), CPoint(40, INT32_MIN),
                                 CPoint(INT32_MAX, INT32_MAX)}) {
            int type = 0;
            EXPECT_EQ(Picked(far.x, far.y, &type), nullptr);
            EXPECT_EQ(type, kFindNone);
        }
    }
}

TEST_F(KtPickTest, NoDrawingNoPick)
{
    Line(10, 50, 90, 50);
    host.dwg = nullptr;
    EXPECT_EQ(Picked(40, 50), nullptr);
    EXPECT_EQ(finders.asked, 0);
}

} // namespace
