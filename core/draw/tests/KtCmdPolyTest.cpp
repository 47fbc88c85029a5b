// The vertex-by-vertex polyline base through a test command: the steps of
// one, two and MaxVertices points, Escape, Delete, refused points, the
// widths a vertex takes and the undo steps of what is added.
#include "core/draw/KtCmd_Poly.h"

#include <cmath>
#include <limits>

#include "core/draw/KtPolyControls.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/polys/KtDbPoly.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// The Windows virtual-key code of the Delete key.
constexpr unsigned kDeleteKey = 0x2E;

// A polyline command as the free polygon and single polyline commands make
// one: the command's polyline with the segment following the pointer.
class KtTestPolyCmd : public KtCmd_RubberbandPoly {
public:
    void Start() override
    {
        // The kind of rubber band is set before the base Start, so that the base starts with it in
        // place.
        SetRubberband(kRbPoly, kRbMovingPoint);
        KtCmd_RubberbandPoly::Start();
    }
    void End(unsigned flags, long argument) override
    {
        // Calls from within the base are counted as well. That is how a test sees the command
        // ending by itself, as after a right click with one point.
        ++ends;
        KtCmd_RubberbandPoly::End(flags, argument);
    }
    unsigned Max() const { return m_maxPoints; }
    int ends = 0;
};

class KtCmdPolyTest : public KtDrawTest {
protected:
    // The result is null for an index past the end and for an entity that is no polygon;
    // ExpectPoints reports that null as a failure.
    KtDbPoly* PolyAt(size_t index)
    {
        const std::vector<KtDbEntity*> all = Entities();
        return index < all.size() ? dynamic_cast<KtDbPoly*>(all[index]) : nullptr;
    }
    // Points are compared exactly and in order: a stored polyline must hold the clicked
    // coordinates without rounding, and the size check keeps the loop inside the polygon.
    void ExpectPoints(KtDbPoly* poly, const std::vector<KtGePoint3d>& points)
    {
        ASSERT_NE(poly, nullptr);
        ASSERT_EQ(poly->VertexCount(), points.size());
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(poly->Points()[i], points[i]) << i;
    }
};

TEST_F(KtCmdPolyTest, StepsOfOneTwoAndEscape)
{
    // One point is no polyline: nothing is added and the command ends either way. From two points
    // on the polyline is added, and then the right button leaves the command running for the next
    // one while Escape ends it.
    struct Case {
        const char* name;
        std::vector<KtGePoint3d> clicks;
        bool escape; // else the right button
        size_t added;
        int ended;
    } cases[] = {
        {"one point, right button", {{1, 1, 0}}, false, 0, 1},
        {"two points, right button", {{1, 1, 0}, {4, 1, 0}}, false, 1, 0},
        {"three points, right button", {{1, 1, 0}, {4, 1, 0}, {4, 5, 0}}, false, 1, 0},
        {"one point, Escape", {{1, 1, 0}}, true, 0, 1},
        {"two points, Escape", {{1, 1, 0}, {4, 1, 0}}, true, 1, 1},
        {"three points, Escape", {{1, 1, 0}, {4, 1, 0}, {4, 5, 0}}, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FreshDrawing());
        auto cmd = Begin<KtTestPolyCmd>(kCmdPolylineSingle);
        for (const KtGePoint3d& p : c.clicks)
            LeftClick(*cmd, p.x, p.y);
        // The vertex that follows the pointer is not part of m_count, so the number equals the
        // clicks.
        EXPECT_EQ(cmd->GetPoly().m_count, c.clicks.size());
        EXPECT_EQ(cmd->VertexCountText(), std::to_string(c.clicks.size()) + " vertices");
        if (c.escape) {
            cmd->End(0, 0);
        } else {
            KtEvent right = Click(0, 0);
            cmd->RBUp(&right);
        }
        ASSERT_EQ(Entities().size(), c.added);
        EXPECT_EQ(cmd->ends, c.ended);
        // The steps match the polylines added, so a case that adds nothing leaves nothing to undo.
        EXPECT_EQ(dwg->UndoIsValid(), int(c.added));
        if (c.added) {
            ExpectPoints(PolyAt(0), c.clicks);
        }
        if (c.added && !c.escape) {
            EXPECT_EQ(cmd->GetPoly().m_count, 0u); // restarted for the next one
        }
    }
}

TEST_F(KtCmdPolyTest, MaxVerticesPointsFinishAtOnceWithinTheBuffers)
{
    // The limit is read when the command begins, so it is set first; Max() then confirms that the
    // command took it.
    SetMaxVertices(5);
    auto cmd = Begin<KtTestPolyCmd>(kCmdPolylineSingle);
    EXPECT_EQ(cmd->Max(), 5u);
    std::vector<KtGePoint3d> clicks;
    // The points are (0, 0), (1, 1), (2, 4), (3, 9) and (4, 16), no two alike, so none is refused
    // as a repeat. No right button follows: the fifth click must finish the polyline.
    for (int i = 0; i < 5; ++i) {
        clicks.emplace_back(i, i * i, 0);
        LeftClick(*cmd, i, i * i);
        // The pointer vertex after the last one follows the pointer too.
        MoveTo(*cmd, i + 0.5, 7);
    }
    ASSERT_EQ(Entities().size(), 1u);
    // Exactly the five clicks are stored. The pointer positions in between, such as (0.5, 7), must
    // not slip in as a vertex.
    ExpectPoints(PolyAt(0), clicks);
    EXPECT_EQ(cmd->GetPoly().m_count, 0u);
    // Reaching the limit finishes the polyline but not the command, which is ready for another
    // one.
    EXPECT_EQ(cmd->ends, 0);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
}

TEST_F(KtCmdPolyTest, EachPolylineIsOneUndoStep)
{
    auto cmd = Begin<KtTestPolyCmd>(kCmdPolylineSingle);
    // Whatever undo flags the command's row gives, each entity is its own step.
    cmd->SetCommandFlags(0);
    for (int k = 0; k < 2; ++k) {
        LeftClick(*cmd, 0, k);
        LeftClick(*cmd, 5, k);
        KtEvent right = Click(0, 0);
        cmd->RBUp(&right);
    }
    LeftClick(*cmd, 0, 9);
    LeftClick(*cmd, 5, 9);
    cmd->End(0, 0); // Escape keeps the third
    ASSERT_EQ(Entities().size(), 3u);
    EXPECT_EQ(dwg->UndoIsValid(), 3);
    // Each undo removes one polyline, 3 to 2 to 1, including the one that Escape had kept.
    ASSERT_EQ(dwg->Undo(true), 1);
    ASSERT_EQ(Entities().size(), 2u);
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Entities().size(), 1u);
}

TEST_F(KtCmdPolyTest, RefusedPointsBeepAndChangeNothing)
{
    auto cmd = Begin<KtTestPolyCmd>(kCmdPolylineSingle);
    LeftClick(*cmd, 1, 1);
    LeftClick(*cmd, 1, 1); // the same place
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(cmd->GetPoly().m_count, 1u);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    LeftClick(*cmd, nan, 2);
    // An undefined coordinate is refused and the vertex count does not move.
    EXPECT_EQ(cmd->GetPoly().m_count, 1u);
    LeftClick(*cmd, 1e300, 1e300);
    // A huge but finite coordinate is accepted as the second vertex, unlike the undefined one. The
    // loop below requires that what is stored for it is still finite.
    EXPECT_EQ(cmd->GetPoly().m_count, 2u);
    for (uint32_t i = 0; i < cmd->GetPoly().m_count; ++i)
        EXPECT_TRUE(std::isfinite(cmd->GetPoly().m_points[i].x));
}

TEST_F(KtCmdPolyTest, DeleteTakesBackTheLastVertex)
{
    auto cmd = Begin<KtTestPolyCmd>(kCmdPolylineSingle);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 3, 0);
    LeftClick(*cmd, 3, 3);
    KtEvent del(view.get(), 0);
    del.SetKey(kDeleteKey, 1, 0, 0);
    // A return of 1 says that the command used the key itself, so Delete does not go on to the
    // selection while vertices exist.
    EXPECT_EQ(cmd->KeyUp(&del), 1);
    EXPECT_EQ(cmd->GetPoly().m_count, 2u);
    EXPECT_EQ(cmd->VertexCountText(), "2 vertices");
    // The points entered and the vertices are counted separately and must go down together, or the
    // next click would be taken for the wrong step.
    EXPECT_EQ(cmd->NumPointsEntered(), 2u);
    EXPECT_EQ(cmd->KeyUp(&del), 1);
    EXPECT_EQ(cmd->KeyUp(&del), 1); // one vertex: starts again
    EXPECT_EQ(cmd->GetPoly().m_count, 0u);
    // With no vertex left the text is empty and does not read "0 vertices".
    EXPECT_EQ(cmd->VertexCountText(), "");
    EXPECT_TRUE(Entities().empty());
}

TEST_F(KtCmdPolyTest, VerticesTakeTheSegmentWidths)
{
    dwg->SetSegmentStartWidth(0.5);
    dwg->SetSegmentEndWidth(0.25);
    // With the constraint off the two ends of a segment keep their own widths, 0.5 and 0.25.
    dwg->SetConstrainSegWidth(0);
    auto cmd = Begin<KtTestPolyCmd>(kCmdPolylineSingle);
    LeftClick(*cmd, 0, 0);
    EXPECT_DOUBLE_EQ(cmd->GetPoly().m_vertices[0].startWidth, 0.5);
    EXPECT_DOUBLE_EQ(cmd->GetPoly().m_vertices[0].endWidth, 0.25);
    EXPECT_TRUE(cmd->GetPoly().m_flags & KtGePoly::kHasVertexData);
    dwg->SetConstrainSegWidth(1);
    // The constraint was turned on between two clicks and takes effect at once: this vertex gets
    // the start width 0.5 at its end, although the drawing's end width is still 0.25.
    LeftClick(*cmd, 4, 0);
    EXPECT_DOUBLE_EQ(cmd->GetPoly().m_vertices[1].endWidth, 0.5);
}

TEST_F(KtCmdPolyTest, ThePolylinesPressFollowsTheDragRadiusSetting)
{
    // The vertex-by-vertex commands keep the command base's gesture.
    KtIni::SetIndex(kDragRadius, 7);
    // The offsets are judged axis by axis, not by distance. (6, 6) is about 8.5 away but neither
    // part reaches 7, so no point is entered; (7, 0) and (-2, -7) each have one part that does,
    // and the sign does not matter.
    struct Case {
        int dx, dy;
        unsigned entered;
    } cases[] = {{6, 6, 0}, {7, 0, 1}, {-2, -7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        auto cmd = Begin<KtTestPolyCmd>(kCmdPolylineSingle);
        PressAndDrag(*cmd, c.dx, c.dy);
        EXPECT_EQ(cmd->GetPoly().m_count, c.entered);
    }
}

TEST_F(KtCmdPolyTest, WithABulgeAPointThatMakesNoArcBeeps)
{
    // The second case lies straight above the first point, along the normal of the plane the arc
    // would be in, so no arc can join the two. A count of 1 means that the second point was
    // refused.
    struct Case {
        const char* name;
        double bulge;
        KtGePoint3d second;
        unsigned count;
    } cases[] = {
        {"half circle", 1, {4, 1, 0}, 2},
        {"straight up the bulge normal", 1, {1, 1, 5}, 1},
        {"a bulge spanning almost nothing of its circle", 1e7, {4, 1, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_out.sounds.clear();
        dwg->SetSegmentBulge(c.bulge);
        auto cmd = Begin<KtTestPolyCmd>(kCmdPolylineSingle);
        // The option must be set before the clicks, as it decides whether the drawing's bulge is
        // used; the end of this test does without it.
        cmd->SetPolyOptions(kPolyOptFreeShape);
        LeftClick(*cmd, 1, 1);
        // The click is built by hand because it needs a z, which the other clicks here leave out.
        KtEvent second = Click(c.second.x, c.second.y, c.second.z);
        cmd->LBUp(&second);
        EXPECT_EQ(cmd->GetPoly().m_count, c.count);
        EXPECT_EQ(Beeps(), c.count == 1 ? 1u : 0u);
        if (c.count == 2) {
            // A segment keeps its bulge in the vertex where it starts, so the arc from vertex 0 to
            // vertex 1 is found at index 0.
            EXPECT_DOUBLE_EQ(cmd->GetPoly().m_vertices[0].bulge, c.bulge);
            EXPECT_TRUE(cmd->GetPoly().m_flags & KtGePoly::kHasVertexData);
        }
    }
    // Without the option bit the bulge is not taken.
    dwg->SetSegmentBulge(1e7);
    auto cmd = Begin<KtTestPolyCmd>(kCmdPolylineSingle);
    LeftClick(*cmd, 1, 1);
    LeftClick(*cmd, 4, 1);
    // The bulge of 1e7 that was refused above now does no harm: the segment is straight and 0 is
    // stored.
    EXPECT_EQ(cmd->GetPoly().m_count, 2u);
    EXPECT_DOUBLE_EQ(cmd->GetPoly().m_vertices[0].bulge, 0);
}

TEST_F(KtCmdPolyTest, TheSegmentAtThePointerTakesTheBulgeAsItIsNow)
{
    dwg->SetSegmentBulge(1);
    auto cmd = Begin<KtTestPolyCmd>(kCmdPolylineSingle);
    cmd->SetPolyOptions(kPolyOptFreeShape);
    LeftClick(*cmd, 0, 0);
    MoveTo(*cmd, 4, 0);
    // One vertex is clicked, yet it already carries a bulge, since it is the start of the segment
    // that runs to the pointer.
    EXPECT_DOUBLE_EQ(cmd->GetPoly().m_vertices[0].bulge, 1);
    // The bulge goes back to 0 on the edit bar while the pointer moves.
    dwg->SetSegmentBulge(0);
    // The move takes the setting again and overwrites what the previous move stored, so the
    // preview and the stored segment agree with the edit bar.
    MoveTo(*cmd, 4, 1);
    EXPECT_EQ(cmd->GetPoly().m_vertices[0].bulge, 0.0);
    LeftClick(*cmd, 4, 1);
    KtEvent right = Click(0, 0);
    cmd->RBUp(&right);
    KtDbPoly* poly = PolyAt(0);
    ASSERT_NE(poly, nullptr);
    const KtPolyRecordRead record = ReadPolyRecord(*poly);
    ASSERT_TRUE(record.read);
    ASSERT_EQ(record.count, 2u);
    // A record without vertex data has straight segments, so both outcomes are right: no vertex
    // data at all, or vertex data with a bulge of 0.
    EXPECT_FALSE((record.flags & KtGePoly::kHasVertexData) && record.vertices[0].bulge != 0.0)
        << "the first segment kept the bulge " << record.vertices[0].bulge;
}

TEST_F(KtCmdPolyTest, PolyControlSetsByCommand)
{
    struct Case {
        int id;
        std::vector<int> controls;
    } cases[] = {
        {kCmdPolygonRotatedRectangle, {3689, 2345, 2386, 2374}},
        {kCmdPolygonRectangle, {3689, 2345, 3058, 2386, 2374}},
        {kCmdPolygonRectangle2, {3689, 2345, 3058, 2386, 2374}},
        {kCmdPolylineSingle, {3690, 2345, 2394, 2393, 2374}},
        {kCmdPolylineSketch, {3690, 2345, 2386, 2374}},
        {kCmdPolygonIrregular, {3689, 2345, 2394, 2393, 2374}},
        {kCmdCloudIrregular, {3689, 2345, 2394, 3003, 2374}},
        {kCmdCurveFitted, {3684, 2345, 2347, 2386, 2374}},
        {kCmdCurveSpline, {3684, 2345, 2347, 2386, 2374}},
        {kCmdEllipseAxes, {2374}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(InitPolyControls(c.id, 6), 1);
        EXPECT_EQ(bar.controls, c.controls);
        EXPECT_EQ(bar.messageStyle, 144u);
    }
    // The flag adds one control, 2363, in the middle of the rectangle's set; the others keep their
    // order.
    commands.appFlags = kPolyAppFlag3D;
    InitPolyControls(kCmdPolygonRectangle, 6);
    EXPECT_EQ(bar.controls, (std::vector<int>{3689, 2345, 3058, 2363, 2386, 2374}));
    bar.open = false;
    const int ends = bar.ends;
    // With the bar closed the call returns 0 and the bar's count of finished sets stays where it
    // was.
    EXPECT_EQ(InitPolyControls(kCmdPolygonRectangle, 6), 0);
    EXPECT_EQ(bar.ends, ends);
}

TEST_F(KtCmdPolyTest, OpenTypeRows)
{
    const int types[] = {0, 1, 3, 5, 7, 1, 1};
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(PolyTypeOpenRowToType(row), types[row]) << row;
    // A row outside the table falls back to type 1, the same as rows 1, 5 and 6.
    EXPECT_EQ(PolyTypeOpenRowToType(-1), 1);
}

// The free polygon's kind: a closed polyline.
class KtTestPolygonCmd : public KtTestPolyCmd {
public:
    // The closed flag is part of the rubber band's setting and is given before the base Start, as
    // in the class above.
    void Start() override
    {
        SetRubberband(kRbPoly, kRbMovingPoint | kRbClosed);
        KtCmd_RubberbandPoly::Start();
    }
};

TEST_F(KtCmdPolyTest, AClosedPolylineEndingOnItsFirstPointIsStoredWithoutTheRepeat)
{
    auto cmd = Begin<KtTestPolygonCmd>(kCmdPolygonIrregular);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 4, 0);
    LeftClick(*cmd, 4, 3);
    // This click equals the first vertex but not the previous one at (4, 3), so it is not refused
    // as a repeat and becomes a fourth vertex for now.
    LeftClick(*cmd, 0, 0);
    KtEvent right = Click(0, 0);
    cmd->RBUp(&right);
    // The closed flag already stands for the side back to the start. Keeping the fourth point
    // would add a side of no length, so three are stored.
    ExpectPoints(PolyAt(0), {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}});
    EXPECT_TRUE(PolyAt(0)->PolyFlags() & KtGePoly::kClosed);
}

TEST_F(KtCmdPolyTest, DeleteWithoutAVertexDeletesTheSelection)
{
    auto cmd = Begin<KtTestPolyCmd>(kCmdPolylineSingle);
    KtEvent del(view.get(), 0);
    del.SetKey(kDeleteKey, 1, 0, 0);
    cmd->KeyUp(&del);
    // With nothing drawn there is no vertex to take back, so the key is passed on to the host as a
    // deletion of the selection.
    EXPECT_EQ(host.deletions, 1);
}

TEST_F(KtCmdPolyTest, TheVertexCountIsShownOnTheEditBar)
{
    auto cmd = Begin<KtTestPolyCmd>(kCmdPolylineSingle);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 2, 0);
    // Messages are collected in order, so the last one must describe the state after the second
    // click; the size is tested first because back() needs an entry.
    EXPECT_EQ(bar.messages.size() > 0 ? bar.messages.back() : std::string(), "2 vertices");
}

TEST_F(KtCmdPolyTest, TheEscapeKeyKeepsThePolylineDrawnSoFar)
{
    constexpr unsigned kEscapeKey = 0x1B;
    auto cmd = Begin<KtTestPolyCmd>(kCmdPolylineSingle);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 3, 1);
    KtEvent escape(view.get(), 0);
    // Escape comes in as a character and not as a direct call of End. The command has to turn it
    // into one End, which then keeps the two vertices as a polyline.
    escape.SetCharacter(kEscapeKey, 0);
    EXPECT_EQ(cmd->Character(&escape), 1);
    EXPECT_EQ(cmd->ends, 1);
    ExpectPoints(PolyAt(0), {{0, 0, 0}, {3, 1, 0}});
    EXPECT_EQ(dwg->UndoIsValid(), 1);
}

} // namespace
