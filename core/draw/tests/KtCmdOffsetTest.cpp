// The offset and parallel commands: the copy of a line, arc, circle,
// polyline (whole or one segment), fitted curve and ellipse at the offset
// distance on the pointer's side, or through a click; refused picks and
// copies; distances from a file that give no copy; the picked entity found
// again at every event; and one undo step per copy. The view shows world
// -50..50 on 100 x 100 pixels, y up, pick radius 4 pixels.
#include "core/draw/KtCmd_DrawOffset.h"

#include <cmath>
#include <limits>

#include "core/draw/KtCtl_DrawOffset.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtDbLine.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// NaN is unequal to everything, itself included, so it serves here as an input and never as an
// expected value.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Sends the commands mouse events at chosen world points and builds the entities they pick from.
class KtCmdOffsetTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        KtDrawTest::SetUp();
        KtGeBox2d box(-50, -50, 50, 50);
        // The view covers 100 world units with 100 pixels, so the pick radius of 4 pixels set
        // below is 4 world units. That is why a pointer at (5, 3) still picks a line on y = 0,
        // while it is clearly on one side of it.
        ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0);
        KtIni::SetIndex(kPickRadius, 4);
        dwg->SetOffsetDistance(1);
    }
    // An event at world (x, y) whose pointer stands on that point.
    KtEvent At(double x, double y, bool ctrl = false)
    {
        KtEvent event(view.get(), kEvtWorldPoint);
        // World x of -50 is pixel 0, and pixel y runs downwards from world 50: the point (5, 3)
        // becomes pixel (55, 47). Rounding affects the pixel only, as the exact world point is set
        // separately below.
        event.SetMouse(static_cast<int>(std::lround(x + 50)), static_cast<int>(std::lround(50 - y)),
            ctrl ? kEvtKeyCtrl : 0);
        event.SetWorldPoint(KtGePoint3d(x, y, 0));
        return event;
    }
    void Hover(KtCmd& cmd, double x, double y, bool ctrl = false)
    {
        KtEvent event = At(x, y, ctrl);
        cmd.Move(&event);
    }
    // The offset command makes its copy when the button goes down, so its tests use this helper.
    void Press(KtCmd& cmd, double x, double y, bool ctrl = false)
    {
        KtEvent event = At(x, y, ctrl);
        cmd.LBDown(&event);
    }
    // The parallel command takes its pick and its through point when the button is released, so
    // its tests use this helper instead of Press().
    void Click(KtCmd& cmd, double x, double y, bool ctrl = false)
    {
        KtEvent event = At(x, y, ctrl);
        cmd.LBUp(&event);
    }
    // Opens an undo step of its own for the line, so a test can take the line away again with a
    // single Undo().
    KtDbEntity* AddLine(double x0, double y0, double x1, double y1)
    {
        KtDwgAddDrawing add(*dwg);
        dwg->UndoOpen("Line");
        AcGeLineSeg3d seg(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0));
        KtDbEntity* out = nullptr;
        EXPECT_EQ(CAD_EntAddLine(&add, &seg, nullptr, nullptr, &out), KT_STATUS_OK);
        return out;
    }
    KtDbEntity* AddCircle(double x, double y, double r)
    {
        KtDwgAddDrawing add(*dwg);
        dwg->UndoOpen("Circle");
        KtGeCircArc2d circle(KtGePoint2d(x, y), r);
        KtDbEntity* out = nullptr;
        EXPECT_EQ(CAD_EntAddCircle(&add, &circle, nullptr, nullptr, &out), KT_STATUS_OK);
        return out;
    }
    // The angles are in radians: from -M_PI / 2 to M_PI / 2 the arc is the right half of the
    // circle, which crosses the x axis at x + r.
    KtDbEntity* AddArc(double x, double y, double r, double a0, double a1)
    {
        KtDwgAddDrawing add(*dwg);
        dwg->UndoOpen("Arc");
        KtGeCircArc2d arc(KtGePoint2d(x, y), r);
        arc.SetAngles(KtGeAngle(a0), KtGeAngle(a1));
        KtDbEntity* out = nullptr;
        EXPECT_EQ(CAD_EntAddArc(&add, &arc, nullptr, nullptr, &out), KT_STATUS_OK);
        return out;
    }
    // Builds a polyline from points and optional bulges, where bulges[i] belongs to the segment
    // that starts at points[i]. The record merely points into the local vectors, so they must
    // outlive the add call. Returns null if the result is not a KtDbPoly.
    KtDbPoly* AddPoly(std::vector<KtGePoint3d> points, uint32_t flags, std::vector<double> bulges = {})
    {
        std::vector<KtGeVertex> vertices(points.size());
        // Fewer bulges than points is allowed, and the remaining vertices keep their default;
        // surplus bulges are ignored.
        for (size_t i = 0; i < bulges.size() && i < vertices.size(); ++i)
            vertices[i].bulge = bulges[i];
        KtGePoly record;
        record.m_points = points.data();
        record.m_vertices = vertices.data();
        record.m_count = static_cast<uint32_t>(points.size());
        // The vertex data is declared only when bulges were given, so a plain polyline is added
        // without it.
        record.m_flags = flags | (bulges.empty() ? 0u : KtGePoly::kHasVertexData);
        KtDwgAddDrawing add(*dwg);
        dwg->UndoOpen("Poly");
        KtDbEntity* out = nullptr;
        EXPECT_EQ(CAD_EntAddPoly(&add, &record, nullptr, nullptr, &out), KT_STATUS_OK);
        return dynamic_cast<KtDbPoly*>(out);
    }
    // Lists the drawing's own entities of type T in list order. Members of a group and lines
    // inside a symbol are not among them, which the group and insert tests rely on when they count
    // lines.
    template <class T> std::vector<T*> All() const
    {
        std::vector<T*> out;
        for (KtDbEntity* e : Entities())
            if (auto* typed = dynamic_cast<T*>(e))
                out.push_back(typed);
        return out;
    }
    // Takes the last entity of the type in the list as the newest. It is null when there is none,
    // so callers assert the count before they dereference it.
    template <class T> T* Newest() const
    {
        const std::vector<T*> all = All<T>();
        return all.empty() ? nullptr : all.back();
    }
    static void ExpectPoint(const AcGePoint3d& p, double x, double y, double tol = 1e-9)
    {
        EXPECT_NEAR(p.x, x, tol);
        EXPECT_NEAR(p.y, y, tol);
    }
};

TEST_F(KtCmdOffsetTest, EditBarSets)
{
    auto offset = Begin<KtCmd_DrawOffset>(kCmdDrawOffset);
    ASSERT_FALSE(bar.sets.empty());
    EXPECT_EQ(bar.sets.back(), kCmdDrawOffset);
    EXPECT_EQ(bar.controls, std::vector<int>{KtCtl_DrawOffset::kId});
    EXPECT_EQ(offset->GetPrompt(), kIdsSelectLinePolylineArcOrCircleCTRL);
    auto parallel = Begin<KtCmd_DrawParallel>(kCmdDrawParallel);
    // The parallel command gets its distance from a click, so it must clear the distance field
    // that the offset command put on the bar.
    EXPECT_EQ(bar.sets.back(), 0);
    EXPECT_TRUE(bar.controls.empty());
    EXPECT_EQ(parallel->GetPrompt(), kIdsSelectLinePolylineArcOrCircleCTRL);
}

TEST_F(KtCmdOffsetTest, LineOffsetFollowsThePointersSide)
{
    struct Case {
        const char* name;
        double x, y;  // the pointer
        double copyY; // of the preview and the copy
    } cases[] = {
        {"above", 5, 3, 1},
        {"below", 5, -3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FreshDrawing());
        // Each case starts on a new drawing, so the distance given in SetUp() has to be set again.
        dwg->SetOffsetDistance(1);
        AddLine(0, 0, 10, 0);
        auto cmd = Begin<KtCmd_DrawOffset>(kCmdDrawOffset);
        // The pointer is 3 from the line but the copy lies 1 from it: the pointer chooses the
        // side, and the drawing's distance says how far.
        Hover(*cmd, c.x, c.y);
        EXPECT_EQ(cmd->GetRubberbandKind(), kRbLine);
        ExpectPoint(cmd->RubberbandGeometry().line.startPoint(), 0, c.copyY);
        ExpectPoint(cmd->RubberbandGeometry().line.endPoint(), 10, c.copyY);
        EXPECT_EQ(All<KtDbLine>().size(), 1u); // a preview adds nothing
        Press(*cmd, c.x, c.y);
        ASSERT_EQ(All<KtDbLine>().size(), 2u);
        ExpectPoint(Newest<KtDbLine>()->startPoint(), 0, c.copyY);
        ExpectPoint(Newest<KtDbLine>()->endPoint(), 10, c.copyY);
        EXPECT_EQ(Beeps(), 0u);
    }
}

TEST_F(KtCmdOffsetTest, EachCopyIsOneUndoStep)
{
    AddLine(0, 0, 10, 0);
    // AddLine() opened a step for the line itself, which would otherwise be counted with the
    // copies.
    dwg->UndoClear();
    auto cmd = Begin<KtCmd_DrawOffset>(kCmdDrawOffset);
    Press(*cmd, 5, 3);
    Press(*cmd, 5, -3);
    ASSERT_EQ(All<KtDbLine>().size(), 3u);
    EXPECT_EQ(dwg->UndoIsValid(), 2);
    ASSERT_EQ(dwg->Undo(true), 1);
    ASSERT_EQ(All<KtDbLine>().size(), 2u);
    // The undo removed the second copy, so the newest line is the first copy again, at y = 1.
    ExpectPoint(Newest<KtDbLine>()->startPoint(), 0, 1);
}

// With the pointer outside, radius 1 and distance 1 give 2. Inside, 1 - 1 = 0 would leave nothing:
// the circle is then copied outwards at radius 2, whereas the arc is refused.
TEST_F(KtCmdOffsetTest, CircleAndArcOffsets)
{
    struct Case {
        const char* name;
        bool circle;
        double pointerX; // on the x axis through the centre (0, 0), radius 1
        bool built;
        double radius;
    } cases[] = {
        {"circle, pointer outside", true, 2, true, 2},
        {"circle, pointer inside: the distance equals the radius, the copy grows", true, 0.5, true, 2},
        {"arc, pointer outside", false, 2, true, 2},
        {"arc, pointer inside: it would vanish, refused", false, 0.5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FreshDrawing());
        dwg->SetOffsetDistance(1);
        // The recorded sounds belong to the fixture and not to the drawing, so a beep from one
        // case would be counted in the next.
        m_out.sounds.clear();
        if (c.circle)
            AddCircle(0, 0, 1);
        else
            AddArc(0, 0, 1, -M_PI / 2, M_PI / 2);
        // Counts entities of all types, so a refused copy cannot slip in as another type.
        const size_t before = Entities().size();
        auto cmd = Begin<KtCmd_DrawOffset>(kCmdDrawOffset);
        Hover(*cmd, c.pointerX, 0);
        Press(*cmd, c.pointerX, 0);
        if (!c.built) {
            EXPECT_EQ(Entities().size(), before);
            // One beep for the hover and the press together: only the press reports the refusal.
            EXPECT_EQ(Beeps(), 1u);
            continue;
        }
        ASSERT_EQ(Entities().size(), before + 1);
        EXPECT_EQ(Beeps(), 0u);
        if (c.circle) {
            KtDbCircle* copy = All<KtDbCircle>().back();
            EXPECT_NEAR(copy->radius(), c.radius, 1e-12);
            ExpectPoint(copy->center(), 0, 0);
        } else {
            KtDbArc* copy = All<KtDbArc>().back();
            EXPECT_NEAR(copy->radius(), c.radius, 1e-12);
            ExpectPoint(copy->center(), 0, 0);
        }
    }
}

TEST_F(KtCmdOffsetTest, DistancesThatGiveNoCopy)
{
    struct Case {
        const char* name;
        double distance;
        bool built;
        double copyY;
    } cases[] = {
        {"none", 0, false, 0},
        {"negative", -1, false, 0},
        {"not a number", kNaN, false, 0},
        {"huge but a number: built", 1e300, true, 1e300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FreshDrawing());
        AddLine(0, 0, 10, 0);
        // Sets the distance on the drawing directly, past the edit field, which refuses zero,
        // negative and NaN values. The command therefore has to refuse them itself.
        dwg->SetOffsetDistance(c.distance);
        m_out.sounds.clear();
        auto cmd = Begin<KtCmd_DrawOffset>(kCmdDrawOffset);
        Hover(*cmd, 5, 3);
        EXPECT_EQ(Beeps(), 0u); // a preview is silent
        // The preview is shown exactly when a press would build the copy, so the user sees
        // beforehand that nothing will come of it.
        EXPECT_EQ(cmd->IsRubberbandShown() != 0, c.built);
        Press(*cmd, 5, 3);
        if (!c.built) {
            EXPECT_EQ(All<KtDbLine>().size(), 1u);
            EXPECT_EQ(Beeps(), 1u);
            continue;
        }
        ASSERT_EQ(All<KtDbLine>().size(), 2u);
        // Compared exactly: moving y = 0 by the distance involves no rounding, even for 1e300.
        EXPECT_EQ(Newest<KtDbLine>()->startPoint().y, c.copyY);
        EXPECT_TRUE(std::isfinite(Newest<KtDbLine>()->endPoint().y));
    }
}

TEST_F(KtCmdOffsetTest, PolylineWholeOrOneSegmentWithCtrl)
{
    // The square (0,0) (20,0) (20,20) (0,20), counter-clockwise: the pointer
    // outside below its bottom edge offsets it outwards by 1.
    AddPoly({{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}}, KtGePoly::kClosed);
    auto cmd = Begin<KtCmd_DrawOffset>(kCmdDrawOffset);
    // The point is 2 below the bottom edge, within the pick radius, and outside the square.
    Press(*cmd, 10, -2);
    ASSERT_EQ(All<KtDbPoly>().size(), 2u);
    KtPolyRecordRead whole = ReadPolyRecord(*Newest<KtDbPoly>());
    ASSERT_TRUE(whole.read);
    ASSERT_EQ(whole.count, 4u);
    EXPECT_TRUE(whole.flags & KtGePoly::kClosed);
    // Each corner moves by 1 in both x and y, because the two edges that meet there both move
    // outwards. The square grows from 20 to 22 units a side.
    const double expected[4][2] = {{-1, -1}, {21, -1}, {21, 21}, {-1, 21}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ExpectPoint(whole.points[i], expected[i][0], expected[i][1]);
    }
    // With Ctrl only the bottom edge, as an open two-point poly, inwards
    // (the copy taken away first: the newer entity would be picked).
    ASSERT_EQ(dwg->Undo(true), 1);
    // The pointer at (10, 2) is inside the square, so the edge moves up to y = 1. It keeps its
    // full length from x = 0 to 20, as a single segment is not trimmed against its neighbours.
    Press(*cmd, 10, 2, true);
    ASSERT_EQ(All<KtDbPoly>().size(), 2u);
    KtPolyRecordRead edge = ReadPolyRecord(*Newest<KtDbPoly>());
    ASSERT_EQ(edge.count, 2u);
    EXPECT_FALSE(edge.flags & KtGePoly::kClosed);
    ExpectPoint(edge.points[0], 0, 1);
    ExpectPoint(edge.points[1], 20, 1);
}

TEST_F(KtCmdOffsetTest, PolylineOffsetThatCannotBeBuiltBeeps)
{
    // A half circle of radius 15 about (0, 0), from (-15, 0) to (15, 0)
    // below its chord: offset towards its centre by 20 it would reach
    // through it.
    AddPoly({{-15, 0, 0}, {15, 0, 0}}, 0, {1});
    // The radius would become 15 - 20 = -5, which is no arc.
    dwg->SetOffsetDistance(20);
    auto cmd = Begin<KtCmd_DrawOffset>(kCmdDrawOffset);
    // The pointer is 12 from the centre and the arc 15, so it picks the arc from the inner side.
    Hover(*cmd, 0, -12);
    EXPECT_EQ(Beeps(), 0u);
    Press(*cmd, 0, -12);
    EXPECT_EQ(All<KtDbPoly>().size(), 1u);
    EXPECT_EQ(Beeps(), 1u);
    // By 2 outwards it is the half circle of radius 17.
    dwg->SetOffsetDistance(2);
    // Now the pointer is 17 from the centre, outside the arc, and the new radius is 15 + 2 = 17.
    Press(*cmd, 0, -17);
    ASSERT_EQ(All<KtDbPoly>().size(), 2u);
    KtPolyRecordRead copy = ReadPolyRecord(*Newest<KtDbPoly>());
    ASSERT_EQ(copy.count, 2u);
    ExpectPoint(copy.points[0], -17, 0);
    ExpectPoint(copy.points[1], 17, 0);
    // The bulge is the tangent of a quarter of the arc's angle. The copy still spans 180 degrees,
    // so tan(45 degrees) = 1 stays as it was.
    EXPECT_NEAR(copy.vertices[0].bulge, 1, 1e-9);
}

TEST_F(KtCmdOffsetTest, MemberOfAGroupIsCopiedAsAnEntityOfItsOwn)
{
    KtDwgAddDrawing add(*dwg);
    KtDbGroup* group = nullptr;
    // Entities added between the begin and end calls become members of the group.
    ASSERT_EQ(CAD_EntBeginGroup(&add, &group), KT_STATUS_OK);
    AcGeLineSeg3d seg(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    KtDbEntity* member = nullptr;
    ASSERT_EQ(CAD_EntAddLine(&add, &seg, nullptr, nullptr, &member), KT_STATUS_OK);
    ASSERT_EQ(CAD_EntEndGroup(&add), KT_STATUS_OK);
    ASSERT_EQ(All<KtDbGroup>().size(), 1u);
    auto cmd = Begin<KtCmd_DrawOffset>(kCmdDrawOffset);
    Press(*cmd, 5, 3);
    // The member is not listed as an entity of the drawing, so the one line found must be the
    // copy. Had the copy joined the group, there would be none.
    ASSERT_EQ(All<KtDbLine>().size(), 1u) << "a line of the drawing beside the group";
    ExpectPoint(All<KtDbLine>().front()->startPoint(), 0, 1);
    ExpectPoint(All<KtDbLine>().front()->endPoint(), 10, 1);
}

// A symbol "Box" holding the line (0, 0) - (10, 0), inserted at (5, 5):
// the line lies at y = 5 from x = 5 to 15 in the drawing.
KtDbInsert* AddBoxInsert(KtDwg& dwg)
{
    auto* symbol = new KtDbSymbol;
    symbol->SetName("Box");
    // A negative result means the symbol was not added. The caller then gets null and asserts on
    // it.
    if (symbol->AddToDwg(dwg.EntityHost(), nullptr, 0) < 0)
        return nullptr;
    // The line goes into the symbol's own 2D list, so All<KtDbLine>() does not count it.
    symbol->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)));
    auto* insert = new KtDbInsert;
    insert->AddToDwg(dwg.EntityHost(), nullptr, 0);
    // The name is what links the insert to the symbol; the test confirms the link with
    // GetDefinition() before it picks.
    insert->setName("Box");
    insert->setPosition(KtGePoint3d(5, 5, 0));
    return insert;
}

TEST_F(KtCmdOffsetTest, LineOfAnInsertIsCopiedInDrawingCoordinates)
{
    KtDbInsert* insert = AddBoxInsert(*dwg);
    ASSERT_NE(insert, nullptr);
    ASSERT_NE(insert->GetDefinition(), nullptr);
    auto cmd = Begin<KtCmd_DrawOffset>(kCmdDrawOffset);
    // The pointer is 3 above the line as it appears at y = 5, so the copy belongs at 5 + 1 = 6.
    // Without the insert's shift by (5, 5) it would run from (0, 1) to (10, 1).
    Press(*cmd, 10, 8);
    ASSERT_EQ(All<KtDbLine>().size(), 1u) << "a line of the drawing of its own";
    ExpectPoint(All<KtDbLine>().front()->startPoint(), 5, 6);
    ExpectPoint(All<KtDbLine>().front()->endPoint(), 15, 6);
    // The parallel through (10, 9).
    auto parallel = Begin<KtCmd_DrawParallel>(kCmdDrawParallel);
    // Takes away the offset copy at y = 6. It is only 1 from the next click and might be picked
    // instead of the insert's line, and it would spoil the count below.
    ASSERT_EQ(dwg->Undo(true), 1);
    Click(*parallel, 10, 5);
    ASSERT_EQ(parallel->NumPointsEntered(), 1u);
    Click(*parallel, 10, 9);
    ASSERT_EQ(All<KtDbLine>().size(), 1u);
    ExpectPoint(All<KtDbLine>().front()->startPoint(), 5, 9);
    ExpectPoint(All<KtDbLine>().front()->endPoint(), 15, 9);
}

TEST_F(KtCmdOffsetTest, ParallelRefusesAnInsertWithoutALayer)
{
    KtDbInsert* insert = AddBoxInsert(*dwg);
    ASSERT_NE(insert, nullptr);
    // Kept so that the same insert can be made pickable again at the end, which shows that the
    // layer alone caused the refusal.
    const std::int32_t layer = insert->Layer();
    insert->SetLayer(kOffsetNoLayer);
    auto cmd = Begin<KtCmd_DrawParallel>(kCmdDrawParallel);
    Click(*cmd, 10, 5);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u) << "refused as a pick on another layer is";
    EXPECT_EQ(Beeps(), 0u);
    // Had the first click been accepted, this one would be its through point and add a line at y =
    // 9.
    Click(*cmd, 10, 9);
    EXPECT_TRUE(All<KtDbLine>().empty());
    // With its layer back it is picked.
    insert->SetLayer(layer);
    Click(*cmd, 10, 5);
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
}

TEST_F(KtCmdOffsetTest, EllipseCopyIsSampled)
{
    // The ellipse about (0, 0) with radii 20 and 10: the copy 1 outside it
    // is a closed poly of 36 x 8 / 3 = 96 samples, each 1 from the ellipse.
    auto* ellipse = new KtDbEllipse(KtGePoint3d(0, 0, 0), 0.5, AcGeVector3d(20, 0, 0), AcGeVector3d(0, 0, 1),
        KtGeAngle(0), KtGeAngle(2 * M_PI), 0);
    ellipse->SetUID(9101);
    ellipse->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    dwg->SetEllipseSegments(36);
    auto cmd = Begin<KtCmd_DrawOffset>(kCmdDrawOffset);
    // Two units to the right of the ellipse's end at (20, 0), so the copy goes outside.
    Press(*cmd, 22, 0);
    ASSERT_EQ(All<KtDbPoly>().size(), 1u);
    KtPolyRecordRead copy = ReadPolyRecord(*Newest<KtDbPoly>());
    // One sample more than the 96 is accepted as well.
    ASSERT_GE(copy.count, 96u);
    EXPECT_LE(copy.count, 97u);
    // A separate ellipse for measuring: the long radius is 20, and the ratio 0.5 given above makes
    // the short one 10.
    const AcGeEllipArc2d original(AcGePoint2d(0, 0), AcGeVector2d(1, 0), AcGeVector2d(0, 1), 20, 10);
    for (uint32_t i = 0; i < copy.count; ++i) {
        SCOPED_TRACE(i);
        const KtGePoint3d& p = copy.points[i];
        // The distance has no sign and would also be 1 for a copy on the inside, so the next check
        // settles the side. For example, (21, 0) gives 441 / 400 = 1.1025, which is more than 1.
        EXPECT_NEAR(original.distanceTo(AcGePoint2d(p.x, p.y)), 1, 1e-6);
        EXPECT_GT(p.x * p.x / 400 + p.y * p.y / 100, 1); // outside
    }
}

TEST_F(KtCmdOffsetTest, ParallelThroughAClick)
{
    AddLine(0, 0, 10, 0);
    auto cmd = Begin<KtCmd_DrawParallel>(kCmdDrawParallel);
    // The first click picks the line and the second one gives the point to pass through; the
    // prompt and the number of points show which of them is awaited.
    Click(*cmd, 5, 0);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterPoint);
    Hover(*cmd, 3, 7);
    // Only the pointer's distance from the line counts: x = 3 does not shift the preview along it,
    // so it still starts at x = 0.
    ExpectPoint(cmd->RubberbandGeometry().line.startPoint(), 0, 7);
    Click(*cmd, 4, 2);
    ASSERT_EQ(All<KtDbLine>().size(), 2u);
    ExpectPoint(Newest<KtDbLine>()->startPoint(), 0, 2);
    ExpectPoint(Newest<KtDbLine>()->endPoint(), 10, 2);
    // After the copy the command is back at the pick, ready for another entity.
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(cmd->GetPrompt(), kIdsSelectLinePolylineArcOrCircleCTRL);
}

// The segment moves at right angles to itself until its endless line meets p. In the diagonal case
// (0, 4) is 2.83 from the line through (0, 0) and (4, 4), so both ends move by (-2, 2). In the
// vertical case the point's y of 99 has no effect. A segment without length has no direction and
// comes back unchanged.
TEST_F(KtCmdOffsetTest, ParallelThroughOfASegment)
{
    struct Case {
        const char* name;
        KtGePoint3d s, e, p, s2, e2;
    } cases[] = {
        {"horizontal", {0, 0, 0}, {10, 0, 0}, {4, 2, 0}, {0, 2, 0}, {10, 2, 0}},
        {"vertical, to the left", {0, 0, 0}, {0, 10, 0}, {-3, 99, 0}, {-3, 0, 0}, {-3, 10, 0}},
        {"diagonal, ends keep their z", {0, 0, 1}, {4, 4, 2}, {0, 4, 0}, {-2, 2, 1}, {2, 6, 2}},
        {"degenerate: unmoved", {1, 1, 0}, {1, 1, 0}, {5, 5, 0}, {1, 1, 0}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcGeLineSeg3d out;
        ParallelThrough(AcGeLineSeg3d(c.s, c.e), c.p, out);
        EXPECT_NEAR(out.startPoint().x, c.s2.x, 1e-12);
        EXPECT_NEAR(out.startPoint().y, c.s2.y, 1e-12);
        // Compared exactly, since each end's z is passed on untouched and the point's z plays no
        // part.
        EXPECT_EQ(out.startPoint().z, c.s2.z);
        EXPECT_NEAR(out.endPoint().x, c.e2.x, 1e-12);
        EXPECT_NEAR(out.endPoint().y, c.e2.y, 1e-12);
        EXPECT_EQ(out.endPoint().z, c.e2.z);
    }
}

TEST_F(KtCmdOffsetTest, ParallelOfACircleAndAnArcPassesThroughTheClick)
{
    AddCircle(0, 0, 5);
    auto cmd = Begin<KtCmd_DrawParallel>(kCmdDrawParallel);
    Click(*cmd, 5, 0);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    // The new radius is the click's distance from the centre: the root of 36 + 64 is 10.
    Click(*cmd, 6, 8);
    ASSERT_EQ(All<KtDbCircle>().size(), 2u);
    EXPECT_NEAR(All<KtDbCircle>().back()->radius(), 10, 1e-12);
}

TEST_F(KtCmdOffsetTest, ParallelClickOnThePickedSegmentsLineIsRefused)
{
    AddPoly({{0, 0, 0}, {20, 0, 0}, {20, 20, 0}}, 0);
    auto cmd = Begin<KtCmd_DrawParallel>(kCmdDrawParallel);
    Click(*cmd, 10, 0);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    // Cleared so that the beep counted below can only come from the next click.
    m_out.sounds.clear();
    // The point is beyond the segment's end but on its line, so its distance is 0 and it has no
    // side. The command keeps the pick, so another click can follow without picking again.
    Click(*cmd, 30, 0); // on the line of the picked bottom segment
    EXPECT_EQ(All<KtDbPoly>().size(), 1u);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(cmd->NumPointsEntered(), 1u) << "still waiting for the through point";
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterPoint);
    // Through (10, 3), left of the segment: the whole poly 3 to its left.
    Click(*cmd, 10, 3);
    ASSERT_EQ(All<KtDbPoly>().size(), 2u);
    KtPolyRecordRead copy = ReadPolyRecord(*Newest<KtDbPoly>());
    ASSERT_EQ(copy.count, 3u);
    ExpectPoint(copy.points[0], 0, 3);
    // The corner (20, 0) goes to (17, 3): the bottom edge moves up by 3, and the right edge, which
    // runs upwards, moves 3 to its left.
    ExpectPoint(copy.points[1], 17, 3);
    ExpectPoint(copy.points[2], 17, 20);
}

TEST_F(KtCmdOffsetTest, ParallelOfOneSegmentWithCtrl)
{
    AddPoly({{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}}, KtGePoly::kClosed);
    auto cmd = Begin<KtCmd_DrawParallel>(kCmdDrawParallel);
    // Ctrl matters at the pick. The second click comes without it and still copies just the one
    // edge.
    Click(*cmd, 20, 10, true); // the right edge
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    Click(*cmd, 25, 4);
    ASSERT_EQ(All<KtDbPoly>().size(), 2u);
    KtPolyRecordRead copy = ReadPolyRecord(*Newest<KtDbPoly>());
    ASSERT_EQ(copy.count, 2u);
    EXPECT_FALSE(copy.flags & KtGePoly::kClosed);
    // The edge moves from x = 20 to x = 25 to pass through (25, 4) and keeps its own y range of 0
    // to 20.
    ExpectPoint(copy.points[0], 25, 0);
    ExpectPoint(copy.points[1], 25, 20);
}

TEST_F(KtCmdOffsetTest, ParallelPickGoneStartsOver)
{
    AddLine(0, 0, 10, 0);
    auto cmd = Begin<KtCmd_DrawParallel>(kCmdDrawParallel);
    Click(*cmd, 5, 0);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    // The undo happens between the two clicks, while the command still has its pick. It therefore
    // has to look the entity up again at the next event and not hold on to it.
    ASSERT_EQ(dwg->Undo(true), 1); // the picked line is taken away
    ASSERT_TRUE(All<KtDbLine>().empty());
    // A mere move is enough for the command to notice the loss and go back to the pick.
    Hover(*cmd, 4, 2);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    // This now counts as a pick and not as a through point, and in an empty drawing it finds
    // nothing.
    Click(*cmd, 4, 2);
    EXPECT_TRUE(All<KtDbLine>().empty());
    EXPECT_EQ(cmd->GetPrompt(), kIdsSelectLinePolylineArcOrCircleCTRL);
    // Redone, it is picked anew.
    ASSERT_EQ(dwg->Redo(true), 1);
    Click(*cmd, 5, 0);
    Click(*cmd, 4, 2);
    EXPECT_EQ(All<KtDbLine>().size(), 2u);
}

TEST_F(KtCmdOffsetTest, PickOfNothingLeavesNoTrace)
{
    AddLine(0, 0, 10, 0);
    auto parallel = Begin<KtCmd_DrawParallel>(kCmdDrawParallel);
    // The nearest point of the line is its end (10, 0), about 36 units away and far beyond the
    // pick radius.
    Click(*parallel, 30, 30);
    EXPECT_EQ(parallel->NumPointsEntered(), 0u);
    auto offset = Begin<KtCmd_DrawOffset>(kCmdDrawOffset);
    Press(*offset, 30, 30);
    EXPECT_EQ(All<KtDbLine>().size(), 1u);
    // A miss is silent, unlike a copy that was picked but could not be built.
    EXPECT_EQ(Beeps(), 0u);
}

// ---- The distance field ----

class KtCtlDrawOffsetTest : public KtDrawTest {};

TEST_F(KtCtlDrawOffsetTest, ShowsAndSetsTheDistance)
{
    dwg->SetOffsetDistance(0.25);
    KtCtl_DrawOffset control;
    // The control takes its value from the current drawing, so the distance is set before it is
    // initialised.
    ASSERT_TRUE(control.Init());
    double x = 0, y = 0, z = 0;
    control.GetNumber(&x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 0.25);
    struct Case {
        const char* name;
        double typed, stored;
        size_t beeps;
    } cases[] = {
        {"twelve", 12, 12, 0},
        {"zero refused", 0, 12, 1},
        {"negative refused", -1, 12, 1},
        {"not a number refused", kNaN, 12, 1},
        {"huge kept", 1e300, 1e300, 0},
    };
    // The cases run on one drawing and in this order: the 12 expected after each refusal is the
    // value stored by the first case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_out.sounds.clear();
        control.ApplyNumber(0, c.typed);
        EXPECT_EQ(dwg->OffsetDistance(), c.stored);
        EXPECT_EQ(Beeps(), c.beeps);
        // Reads the field back, so that after a refusal it shows the stored distance and not the
        // rejected input.
        control.GetNumber(&x, &y, &z);
        EXPECT_EQ(x, c.stored);
    }
}

} // namespace
