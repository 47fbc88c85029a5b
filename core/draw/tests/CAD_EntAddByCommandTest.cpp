// The add-by-command functions: an arc, circle, line or poly made from a
// source command's filled rubber-band record comes out as the ordinary draw
// command of its kind makes it: the geometry of the record, the drawing's
// thickness, one undo step, the drawing's last added entity.
#include "core/draw/CAD_EntAddByCommand.h"

#include <cmath>
#include <memory>
#include <vector>

#include "core/commands/KtCmd.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbLine.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGeAngle.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

constexpr double kPi = KtGeAngle::kPi;

// The source keeps the line command's id in every test, so the kind of entity must come from the
// function called, not from the id. The odd thickness of 1.25 shows that the drawing's value was
// taken.
class CAD_EntAddByCommandTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        // The base comes first because view and dwg, used just below, are set up there.
        KtDrawTest::SetUp();
        source.SetCommandID(kCmdLineSingle);
        source.SetView(view.get());
        source.SetDwg(dwg.get());
        dwg->SetdisExtrude(1.25);
    }
    KtEvent event = KtEvent(nullptr, 0);
    KtCmd source;
};

TEST_F(CAD_EntAddByCommandTest, AnArcFromTheFlatArcRecord)
{
    event = Click(0, 0);
    source.RubberbandGeometry().arc.Set(KtGePoint2d(1, 2), 3);
    source.RubberbandGeometry().arc.SetAngles(0, kPi / 2);
    KtDbEntity* made = CAD_EntAddByArcCommand(&source, &event);
    auto* arc = dynamic_cast<KtDbArc*>(made);
    ASSERT_NE(arc, nullptr);
    // The record's centre is two-dimensional, so z 0 comes from the plane it is placed in.
    EXPECT_EQ(arc->center(), KtGePoint3d(1, 2, 0));
    EXPECT_NEAR(arc->radius(), 3, 1e-12);
    EXPECT_NEAR(double(arc->startAngle()), 0, 1e-12);
    EXPECT_NEAR(double(arc->endAngle()), kPi / 2, 1e-12);
    EXPECT_EQ(arc->thickness(), 1.25);
    // The entity stored under the UID must be the very object that was returned.
    EXPECT_EQ(dwg->EntityHost()->FindEntityByUID(arc->GetUID()), arc);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    dwg->Undo(true);
    EXPECT_TRUE(Entities().empty()) << "one undo step";
}

TEST_F(CAD_EntAddByCommandTest, ACircleFromTheFlatArcsCentreAndRadius)
{
    event = Click(0, 0);
    source.RubberbandGeometry().arc.Set(KtGePoint2d(-4, 5), 6);
    source.RubberbandGeometry().arc.SetAngles(1, 2); // a circle has none
    auto* circle = dynamic_cast<KtDbCircle*>(CAD_EntAddByCircleCommand(&source, &event));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->center(), KtGePoint3d(-4, 5, 0));
    EXPECT_NEAR(circle->radius(), 6, 1e-12);
    EXPECT_EQ(circle->thickness(), 1.25);
    // A single undo must remove the circle, so its geometry and thickness belong to the same step.
    dwg->Undo(true);
    EXPECT_TRUE(Entities().empty());
}

TEST_F(CAD_EntAddByCommandTest, ALineAndAPolyAsRecorded)
{
    event = Click(0, 0);
    // Line and poly records sit in the same rubber band, so both entities are made from one source
    // without a reset between.
    source.RubberbandGeometry().line.set(KtGePoint3d(1, 1, 0), KtGePoint3d(4, 5, 0));
    auto* line = dynamic_cast<KtDbLine*>(CAD_EntAddByLineCommand(&source, &event));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->startPoint(), KtGePoint3d(1, 1, 0));
    EXPECT_EQ(line->endPoint(), KtGePoint3d(4, 5, 0));
    EXPECT_EQ(line->thickness(), 1.25);

    std::vector<KtGePoint3d> points{{0, 0, 0}, {3, 0, 0}, {3, 2, 0}};
    KtGePoly& poly = source.RubberbandGeometry().poly;
    // The record points into the local vector, so the vector must outlive the call below.
    poly.m_points = points.data();
    poly.m_count = 3;
    auto* made = dynamic_cast<KtDbPoly*>(CAD_EntAddByPolyCommand(&source, &event));
    ASSERT_NE(made, nullptr);
    const KtPolyRecordRead read = ReadPolyRecord(*made);
    ASSERT_TRUE(read.read);
    ASSERT_EQ(read.count, 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(read.points[i], points[i]);
    // Two, as the line from above is still there.
    EXPECT_EQ(Entities().size(), 2u);
    // Cut loose here because source is a fixture member and is destroyed after the vector.
    poly = KtGePoly(); // the points are the test's
}

TEST_F(CAD_EntAddByCommandTest, NothingWithoutASource)
{
    event = Click(0, 0);
    // The event is valid, so the null source alone causes the null result.
    EXPECT_EQ(CAD_EntAddByArcCommand(nullptr, &event), nullptr);
    EXPECT_EQ(CAD_EntAddByCircleCommand(nullptr, &event), nullptr);
    EXPECT_EQ(CAD_EntAddByLineCommand(nullptr, &event), nullptr);
    EXPECT_EQ(CAD_EntAddByPolyCommand(nullptr, &event), nullptr);
    // A flat arc of no radius makes no arc.
    source.RubberbandGeometry().arc.Set(KtGePoint2d(1, 2), 0);
    EXPECT_EQ(CAD_EntAddByArcCommand(&source, &event), nullptr);
    // Covers the five refused calls together: none may leave an entity behind.
    EXPECT_TRUE(Entities().empty());
}

} // namespace
