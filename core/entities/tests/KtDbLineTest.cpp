// The line entity: command filter, grips and their moves, the change
// brackets of its setters, transforms, stretches, fences, drawing, the edit
// dialog and the inquiry rows.
#include <gtest/gtest.h>

#include <cmath>

#include "core/entities/KtDbLine.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/render/KtView.h"
#include "core/entities/tests/KtAidsFakes.h"
#include "core/entities/tests/KtCurveFakes.h"
#include "core/entities/tests/KtCurveTestAids.h"
#include "geometry/primitives/KtTransform.h"
#include "tests/support/entities/KtFakeDrawing.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

std::vector<KtGripRow> Grips(const KtDbEntity& e) { return GripRows(e); }
KtEvent At(const KtGePoint3d& p) { return EventAt(p); }

TEST(KtDbLine, TakesTheCommandsOfItsListAndTheThickOnlyOnesWithAThickness)
{
    // (command, thin line, thick line)
    const struct {
        int id;
        int thin, thick;
    } cases[] = {
        {20, 1, 1},   {180, 1, 1},  {196, 1, 1},  {223, 1, 1},  {260, 1, 1},  {418, 1, 1}, {468, 1, 1},
        {597, 1, 1},  {1609, 1, 1}, {1649, 1, 1}, {424, 0, 1},  {430, 0, 1},  {1611, 0, 1}, {221, 0, 0},
        {261, 0, 0},  {425, 0, 0},  {1648, 0, 0}, {93, 1, 1} /* a base rule */, {12345, 0, 0},
    };
    // The thick line is a copy of the thin one with only the thickness changed, so where the two
    // columns differ, as for 424, 430 and 1611, the thickness alone is the cause.
    KtDbLine thin(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    KtDbLine thick(thin);
    thick.setThickness(2.0);
    for (const auto& c : cases) {
        EXPECT_EQ(thin.IsSelectable(c.id, 0), c.thin) << c.id;
        EXPECT_EQ(thick.IsSelectable(c.id, 0), c.thick) << c.id;
    }
}

TEST(KtDbLine, OffersItsTwoEndsAsPointGrips)
{
    KtDbLine line(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6));
    const std::vector<KtGripRow> g = Grips(line);
    // The ids are what gripMove goes by: 1 moves the start and 2 moves the end, as the next test
    // uses them.
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].id, 1);
    EXPECT_EQ(g[0].kind, 1);
    EXPECT_EQ(g[0].point, KtGePoint3d(1, 2, 3));
    EXPECT_EQ(g[1].id, 2);
    EXPECT_EQ(g[1].kind, 1);
    EXPECT_EQ(g[1].point, KtGePoint3d(4, 5, 6));
}

TEST(KtDbLine, GripMovesRefuseTheOtherEndAndUnknownGripsWithTheVertexMessage)
{
    PfTestUi ui;
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    // The first number is the grip's kind, 1 for a point, and the second its id. The line offers
    // no grip with the id 3.
    KtGrip start(1, 1, KtGePoint3d()), end(1, 2, KtGePoint3d()), other(1, 3, KtGePoint3d());
    KtEvent onEnd = At(KtGePoint3d(10, 0, 0)), onStart = At(KtGePoint3d(0, 0, 0)), free = At(KtGePoint3d(3, 4, 0));
    // Each end is dragged onto the other, which would leave a line without length. The third move
    // uses a good point but an unknown grip.
    EXPECT_EQ(line.gripMove(nullptr, start, onEnd), 0);
    EXPECT_EQ(line.gripMove(nullptr, end, onStart), 0);
    EXPECT_EQ(line.gripMove(nullptr, other, free), 0);
    // A warning: on the status pane, with the warning sound.
    ASSERT_EQ(ui.status.size(), 3u);
    EXPECT_EQ(ui.sounds.size(), 3u);
    EXPECT_EQ(line.startPoint(), KtGePoint3d(0, 0, 0));
    EXPECT_EQ(line.endPoint(), KtGePoint3d(10, 0, 0));
    EXPECT_EQ(line.gripMove(nullptr, end, free), 1);
    EXPECT_EQ(line.endPoint(), KtGePoint3d(3, 4, 0));
    // Still the three messages of the refused moves: the accepted one reports nothing.
    EXPECT_EQ(ui.status.size(), 3u);
}

TEST(KtDbLine, ASetterRefusingTheOtherEndOpensNoUndoRecord)
{
    KtFakeDrawing dwg;
    auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(5, 0, 0));
    line->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    dwg.journal.clear();
    // The new start equals the end at (5, 0, 0). The setter turns it down before a bracket is
    // opened, so there is nothing to roll back.
    line->setStartPoint(KtGePoint3d(5, 0, 0));
    EXPECT_TRUE(dwg.journal.empty());
    // Only the clash with the other end is checked, not whether the value differs from the present
    // one. Setting the start it already has therefore leaves a record.
    line->setStartPoint(KtGePoint3d(0, 0, 0));
    ASSERT_EQ(dwg.journal.size(), 1u) << "the same start still runs the bracket";
    EXPECT_EQ(dwg.journal[0].first, KtFakeDrawing::Undo::Change);
}

TEST(KtDbLine, IsValidByItsEndsInSpace)
{
    // A vertical line is a line; only ends that meet make it invalid.
    KtDbLine vertical(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 0, 5));
    EXPECT_TRUE(vertical.IsGeometryValid());
    KtDbLine point(KtGePoint3d(1, 1, 1), KtGePoint3d(1, 1, 1));
    EXPECT_FALSE(point.IsGeometryValid());
    KtDbLine tilted(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    tilted.setNormal(AcGeVector3d(0, 1, 0));
    EXPECT_TRUE(tilted.IsGeometryValid());
    EXPECT_EQ(tilted.normal(), AcGeVector3d(0, 1, 0)) << "validation rewrites nothing";
    // The ends are still apart, so the zero normal is the only thing that can make the line
    // invalid.
    tilted.setNormal(AcGeVector3d(0, 0, 0));
    EXPECT_FALSE(tilted.IsGeometryValid()) << "a zero normal";
}

TEST(KtDbLine, IsFlatOnlyWithoutZThicknessAndTilt)
{
    const struct {
        KtGePoint3d a, b;
        double thickness;
        AcGeVector3d normal;
        bool is3D;
    } cases[] = {
        {{0, 0, 5e-7}, {3, 4, 0}, 0.0, {0, 0, 1}, false},
        {{0, 0, 0.001}, {3, 4, 0}, 0.0, {0, 0, 1}, true},
        {{0, 0, 0}, {3, 4, 0}, 1e-7, {0, 0, 1}, false},
        {{0, 0, 0}, {3, 4, 0}, 1.0, {0, 0, 1}, true},
        {{0, 0, 0}, {3, 4, 0}, 0.0, {0, 1, 0}, true},
    };
    for (const auto& c : cases) {
        KtDbLine line(c.a, c.b);
        line.setThickness(c.thickness);
        line.setNormal(c.normal);
        EXPECT_EQ(line.Is3D(), c.is3D) << c.a.z << " " << c.thickness;
    }
}

TEST(KtDbLine, ATinyThicknessIsNoneAndTheSegmentIsDrawn)
{
    KtFakeAidsHost host;
    host.in3d = true;
    KtRecordingDC dc;
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 4, 0));
    line.setThickness(1e-7);
    EXPECT_EQ(line.Render(&dc, 0), KT_STATUS_OK);
    ASSERT_EQ(dc.lines.size(), 1u);
    EXPECT_EQ(dc.lines[0].second, KtGePoint3d(3, 4, 0));
    // Lighting is switched off once for the segment and must be on again afterwards, or whatever
    // is drawn next would be left unlit.
    EXPECT_EQ(dc.Count("EnableLighting 0"), 1);
    EXPECT_EQ(dc.lighting, 1) << "lighting is restored";
    KtGeExtent e;
    EXPECT_TRUE(line.GetExtent(e));
    // The extent ignores the tiny thickness too: its top stays at exactly z = 0.
    EXPECT_EQ(e.Max(), KtGePoint3d(3, 4, 0));
}

TEST(KtDbLine, AWallIsOneQuadFaceDrawnInItsMaterial)
{
    KtFakeAidsHost host;
    host.in3d = true;
    KtRecordingDC dc;
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0));
    line.setThickness(2.0);
    // The faces are built on the first call and kept, so the second call returns the same pointer.
    // The line keeps hold of them; the test deletes nothing.
    const KtGeHedron* faces = line.GetHedron();
    ASSERT_NE(faces, nullptr);
    EXPECT_EQ(faces, line.GetHedron()) << "built once";
    ASSERT_EQ(faces->Vertices().GetCount(), 4);
    // The wall rises by the thickness of 2 along the normal. Vertex 2 stands above the line's end
    // and vertex 3 above its start, so the quad runs round its border without crossing itself.
    EXPECT_EQ(KtGePoint3d(*faces->Vertex(2)), KtGePoint3d(4, 0, 2));
    EXPECT_EQ(KtGePoint3d(*faces->Vertex(3)), KtGePoint3d(0, 0, 2));
    EXPECT_EQ(faces->Faces().GetCount(), 1);
    EXPECT_EQ(line.Render(&dc, 0), KT_STATUS_OK);
    EXPECT_EQ(dc.Count("DrawHedron"), 1);
    EXPECT_EQ(dc.Count("SetMaterial"), 1);
    KtGeExtent e;
    ASSERT_TRUE(line.GetExtent(e));
    // The extent takes in the raised side, although both of the line's own ends lie at z = 0.
    EXPECT_NEAR(e.Max().z, 2.0, 1e-12);
}

TEST(KtDbLine, ADegenerateTransformKeepsThePoints)
{
    KtDbLine line(KtGePoint3d(1, 0, 0), KtGePoint3d(2, 0, 0));
    KtGeMatrix3d flat;
    flat = KtGeMatrix3d::scaling(0.0, 1.0, 1.0, AcGePoint3d::kOrigin);
    // The answer is 1 although nothing moved, so a caller cannot tell from it whether the points
    // changed.
    EXPECT_EQ(line.TransformBy(flat), 1);
    EXPECT_EQ(line.startPoint(), KtGePoint3d(1, 0, 0));
    EXPECT_EQ(line.endPoint(), KtGePoint3d(2, 0, 0));
    KtGeMatrix3d turn;
    // A quarter turn about y takes +x to -z and +z to +x. The end (2, 0, 0) therefore lands at z =
    // -2, and the default normal along z ends up along x.
    turn.setToRotation(KtGeAngle::kPi / 2, AcGeVector3d::kYAxis);
    EXPECT_EQ(line.TransformBy(turn), 1);
    EXPECT_NEAR(line.endPoint().z, -2.0, 1e-12);
    EXPECT_NEAR(line.normal().x, 1.0, 1e-12) << "the normal follows, of unit length";
}

TEST(KtDbLine, StretchesTheEndsInTheWindowInPlaceOrAsACopy)
{
    KtStretch s;
    s.displacement = AcGeVector3d(0, 10, 0);
    s.regionKind = 1;
    // The window holds the start at (0, 0) but not the end at (5, 0).
    s.box2d = KtGeBox2d(AcGePoint2d(-1, -1), AcGePoint2d(1, 1));
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(5, 0, 0));
    KtSet out;
    // The copy is tried first because the stretch in place below changes the line that both cases
    // start from.
    s.mode = KtStretch::kModeCopy;
    ASSERT_EQ(line.Stretch2D(s, out), 1);
    ASSERT_EQ(out.GetEntityCount(), 1);
    auto* copy = static_cast<KtDbLine*>(out.GetOneEntity());
    EXPECT_EQ(copy->startPoint(), KtGePoint3d(0, 10, 0));
    EXPECT_EQ(copy->endPoint(), KtGePoint3d(5, 0, 0));
    EXPECT_EQ(line.startPoint(), KtGePoint3d(0, 0, 0)) << "the original stays";
    // The set is emptied before it is used again, since the stretch in place is expected to leave
    // it empty.
    out.DeleteEntities(0);

    s.mode = KtStretch::kModeInPlace;
    EXPECT_EQ(line.Stretch2D(s, out), 1);
    EXPECT_EQ(line.startPoint(), KtGePoint3d(0, 10, 0));
    EXPECT_FALSE(out.IsAny());

    // The start now stands at (0, 10), so the window has to reach y = 11 to hold it together with
    // the end at (5, 0). Both then gain 10 in y.
    s.box2d = KtGeBox2d(AcGePoint2d(-1, -1), AcGePoint2d(6, 11));
    EXPECT_EQ(line.Stretch2D(s, out), 1);
    EXPECT_EQ(line.startPoint(), KtGePoint3d(0, 20, 0)) << "both ends: the whole line moves";
    EXPECT_EQ(line.endPoint(), KtGePoint3d(5, 10, 0));

    s.box2d = KtGeBox2d(AcGePoint2d(100, 100), AcGePoint2d(101, 101));
    EXPECT_EQ(line.Stretch2D(s, out), 0);
    EXPECT_EQ(line.endPoint(), KtGePoint3d(5, 10, 0));
}

// The 3D stretch decides by the ends' places in the view's normalised
// coordinates, as the window's box is given there: a view from the side sees
// the line's ends where the plan view does not.
TEST(KtDbLine, Stretch3DTakesTheEndsTheViewShowsInItsBox)
{
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, nullptr);
    // The target at z = 5 is the middle of the line, which runs from z = 0 to 10, so both ends lie
    // equally far from the view's centre.
    view.SetView(KtGePoint3d(0, -100, 5), KtGePoint3d(0, 0, 5)); // from the front, looking along +y
    view.SetParallel();
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 0, 10));
    KtGePoint3d bottom, top;
    view.MapXYZ_WCtoNC(line.startPoint(), bottom);
    view.MapXYZ_WCtoNC(line.endPoint(), top);
    // Guards the box below: if the view showed both ends at one place, half would be 0 and no
    // window could tell them apart.
    ASSERT_GT(std::fabs(top.y - bottom.y), 1e-9) << "the side view shows the line's length";

    KtStretch s;
    s.displacement = AcGeVector3d(0, 0, 4);
    s.regionKind = 1;
    // A box round the lower end only, as deep as the view.
    const double half = std::fabs(top.y - bottom.y) / 4;
    s.box3d = KtGeBox3d(bottom.x - half, bottom.y - half, -1e9, bottom.x + half, bottom.y + half, 1e9);
    KtSet out;
    s.mode = KtStretch::kModeInPlace;
    ASSERT_EQ(line.Stretch3D(&view, s, out), 1);
    EXPECT_EQ(line.startPoint(), KtGePoint3d(0, 0, 4));
    EXPECT_EQ(line.endPoint(), KtGePoint3d(0, 0, 10));
    EXPECT_FALSE(out.IsAny());

    // Neither end in the box, or no view: nothing moves.
    s.box3d = KtGeBox3d(1e6, 1e6, -1e9, 1e6 + 1, 1e6 + 1, 1e9);
    EXPECT_EQ(line.Stretch3D(&view, s, out), 0);
    // The null view must be caught before anything is mapped through it; like the missed window,
    // it answers 0.
    EXPECT_EQ(line.Stretch3D(nullptr, s, out), 0);
    EXPECT_EQ(line.startPoint(), KtGePoint3d(0, 0, 4));

    // As a copy, round where the lower end stands now; in a plan view both
    // ends would stand at one place, the side view keeps them apart.
    view.MapXYZ_WCtoNC(line.startPoint(), bottom);
    s.box3d = KtGeBox3d(bottom.x - half, bottom.y - half, -1e9, bottom.x + half, bottom.y + half, 1e9);
    s.mode = KtStretch::kModeCopy;
    ASSERT_EQ(line.Stretch3D(&view, s, out), 1);
    ASSERT_EQ(out.GetEntityCount(), 1);
    auto* copy = static_cast<KtDbLine*>(out.GetOneEntity());
    EXPECT_EQ(copy->startPoint(), KtGePoint3d(0, 0, 8));
    EXPECT_EQ(copy->endPoint(), KtGePoint3d(0, 0, 10));
    EXPECT_EQ(line.startPoint(), KtGePoint3d(0, 0, 4)) << "the original stays";
    out.DeleteEntities(0);
}

TEST(KtDbLine, AFenceLegTouchingAnEndCountsAndOnePointIsNoFence)
{
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    KtTransform t;
    const KtGePoint3d touching[] = {{10, -5, 0}, {10, 5, 0}};
    const KtGePoint3d beyond[] = {{10.01, -5, 0}, {10.01, 5, 0}};
    // The first leg runs at y = 9 and misses the line. The second goes from (4, 9) to (5, -9) and
    // crosses y = 0 at x = 4.5, so a check of the first leg alone would fail here.
    const KtGePoint3d crossing[] = {{-1, 9, 0}, {4, 9, 0}, {5, -9, 0}};
    EXPECT_EQ(line.IsOnFence(t, touching, 2, nullptr), 1);
    EXPECT_EQ(line.IsOnFence(t, beyond, 2, nullptr), 0);
    EXPECT_EQ(line.IsOnFence(t, crossing, 3, nullptr), 1);
    // The same points with a count of 1 form no leg, so nothing can be crossed.
    EXPECT_EQ(line.IsOnFence(t, crossing, 1, nullptr), 0);
}

TEST(KtDbLine, TheEditDialogFillsMarksDifferencesRefusesOnePointAndApplies)
{
    PfTestUi ui;
    KtDbLine a(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6));
    KtDbLine b(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 7, 6));
    // The rows are shared by the lines that fill them: b's values show up in the table fetched
    // through a. They have to be cleared before the first line is entered, or what was left in
    // them would mix with the new values.
    a.EditDlgDataClear();
    a.EditDlgSetData();
    b.EditDlgSetData();
    EDITDLGDATA* rows = a.EditDlgDataPtr();
    // Rows 0 to 2 hold the start's x, y and z and rows 3 to 5 the end's. The two lines differ only
    // in the end's y, 5 against 7, so row 4 alone carries the difference bit 0x2.
    const int ids[] = {3430, 3431, 3432, 3433, 3434, 3435};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[i].controlId, ids[i]);
        EXPECT_EQ(rows[i].kind, 17);
        EXPECT_EQ(rows[i].numberType, 0x04020103);
        EXPECT_EQ((rows[i].state & 0x2) != 0, i == 4) << i;
    }
    EXPECT_EQ(*static_cast<double*>(rows[4].value), 5.0) << "the first line's value";

    *static_cast<double*>(rows[3].value) = 1.0;
    *static_cast<double*>(rows[4].value) = 2.0;
    *static_cast<double*>(rows[5].value) = 3.0;
    // The check works on the values in the rows, not on the line. Rows 3 to 5 now read (1, 2, 3),
    // which is also the start, so they are refused with one message box.
    EXPECT_EQ(a.EditDlgDataValidate(nullptr, &rows[3]), 0);
    EXPECT_EQ(ui.boxes.size(), 1u) << "\"Points can't be the same.\"";

    *static_cast<double*>(rows[4].value) = 9.0;
    // With 9 in row 4 the end reads (1, 9, 3) and no longer meets the start.
    EXPECT_EQ(a.EditDlgDataValidate(nullptr, &rows[4]), 1);
    // Bit 0x4 marks a row as changed. Rows 3 and 5 still hold 1 and 3 but lack the bit, so the
    // line keeps its own x = 4 and z = 6 and only y becomes 9.
    rows[4].state |= 0x4;
    a.EditDlgApply();
    EXPECT_EQ(a.endPoint(), KtGePoint3d(4, 9, 6)) << "only the changed row is written";
    // Clears the shared rows again so that the next user does not find these values.
    a.EditDlgDataClear();
}

TEST(KtDbLine, InquiresItsEndsLengthAndDirection)
{
    KtRecordingInquiry d;
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 4, 0));
    line.Inquire(&d);
    ASSERT_EQ(d.rows.size(), 4u);
    EXPECT_EQ(d.rows[0][0], 8938);
    EXPECT_EQ(d.rows[1][0], 8889);
    // The ends are 3 and 4 apart in x and y, so the length is 5. The direction in the next row is
    // given in radians, as atan2 returns it.
    EXPECT_EQ(d.rows[2], (std::vector<double>{8905, 5.0}));
    EXPECT_EQ(d.rows[3][0], 8856);
    EXPECT_NEAR(d.rows[3][1], std::atan2(4.0, 3.0), 1e-12);
    EXPECT_EQ(d.propertySelection, 0xDFu);
    KtRecordingInquiry z;
    z.showsZ = true;
    line.setThickness(2.5);
    line.Inquire(&z);
    // With z shown and a thickness set, two rows follow the four above. The first of them carries
    // the thickness.
    ASSERT_EQ(z.rows.size(), 6u);
    EXPECT_EQ(z.rows[4], (std::vector<double>{9817, 2.5}));
    EXPECT_EQ(z.rows[5], (std::vector<double>{8952, 0.0}));
}

TEST(KtDbLine, FillsTheBarWithItsControlsFor2DAnd3D)
{
    KtFakeAidsHost host;
    KtRecordingBar bar;
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    line.AddControls(&bar, 0);
    // Only the first five calls are compared, so others may follow. The check also keeps begin() +
    // 5 within the recorded calls.
    ASSERT_GE(bar.calls.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(bar.calls.begin(), bar.calls.begin() + 5),
              (std::vector<std::string>{"control 2373 0 f", "control 2369 0 f", "control 2371 0 f",
                                        "control 2368 0 f", "command 157 128 f"}));
    // In 3D the order matters as well: 2363 comes first, the three controls 2373, 2369 and 2371
    // move down one place, and 2368 is no longer among the first five calls.
    host.in3d = true;
    KtRecordingBar bar3;
    line.AddControls(&bar3, 0);
    EXPECT_EQ(std::vector<std::string>(bar3.calls.begin(), bar3.calls.begin() + 5),
              (std::vector<std::string>{"control 2363 0 f", "control 2373 0 f", "control 2369 0 f",
                                        "control 2371 0 f", "command 157 128 f"}));
}

TEST(KtDbLine, FlattensOntoAPlaneAsALineWithTheZNormal)
{
    KtDbLine line(KtGePoint3d(0, 0, 5), KtGePoint3d(3, 4, 9));
    line.setNormal(AcGeVector3d(1, 0, 0));
    // The caller owns the returned set, hence the unique_ptr. Its entity is deleted separately at
    // the end of the check.
    std::unique_ptr<KtSet> flat(line.Flatten(AcGePlane::kXYPlane));
    ASSERT_TRUE(flat);
    ASSERT_EQ(flat->GetEntityCount(), 1);
    auto* l = static_cast<KtDbLine*>(flat->GetOneEntity());
    EXPECT_EQ(l->startPoint(), KtGePoint3d(0, 0, 0));
    EXPECT_EQ(l->endPoint(), KtGePoint3d(3, 4, 0));
    // The line's own normal was set along x, so the z normal is given afresh and not carried over.
    EXPECT_EQ(l->normal(), AcGeVector3d::kZAxis);
    flat->DeleteEntities(0);
    line.setThickness(1.0);
    EXPECT_EQ(line.Flatten(AcGePlane::kXYPlane), nullptr) << "a wall flattens through the face-list service";
}

TEST(KtDbLine, ExtrusionAndContextMenuGoThroughTheServices)
{
    // The fake records what reaches the services, so it has to stand before the line is asked for
    // its menu.
    KtFakeCurveServices services;
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    line.AppendContextMenu_Edit(0, nullptr);
    EXPECT_EQ(services.menu, (std::vector<std::pair<int, unsigned>>{{157, 0}, {199, 0}}));
    KtGeMatrix3d up;
    up.setToTranslation(AcGeVector3d(0, 0, 3));
    EXPECT_EQ(line.ExtrudeBy(up), nullptr) << "no polyline entity to make";
}

} // namespace
