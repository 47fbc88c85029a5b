// The face-list entity: its codes and command filter, region tests by its
// edges, drawing, the undo brackets of its changes (a refused change leaves
// no record), stretches in place and as a copy, face materials, copies that
// own their polyhedron, and its record byte for byte against hand-written
// fixtures, read back in both 3D forms, with hostile counts refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/entities/KtDbHedron.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/entities/tests/KtAidsFakes.h"
#include "core/entities/tests/KtCurveFakes.h"
#include "core/render/KtView.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "tests/support/entities/KtEntityRecordFixture.h"
#include "tests/support/entities/KtFakeDrawing.h"
#include "tests/support/platform/PfHexFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A square face (0, 0)-(2, 2) at z, its four edges round it.
KtGeHedron* Square(double z = 0.0)
{
    // No test deletes the result: it goes straight into a KtDbHedron constructor. The corners are
    // inserted in the order v[0] to v[3], so an index into Points() names a corner, with 2 being
    // (2, 2, z).
    auto* h = new KtGeHedron;
    KtGeVertex3d* v[4];
    const AcGePoint3d p[4] = {{0, 0, z}, {2, 0, z}, {2, 2, z}, {0, 2, z}};
    for (int i = 0; i < 4; ++i)
        v[i] = h->InsertVertex(p[i]);
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. No plane is
    // passed; the corners run counter-clockwise seen from +z, and the in-place stretch test relies
    // on the face's normal being +z.
    EXPECT_NE(h->InsertFace({v[0], v[1], v[2], v[3]}, nullptr, nullptr), nullptr);
    return h;
}

// The triangle of the fixture, with the test material 7 on its face.
KtGeHedron* Triangle()
{
    auto* h = new KtGeHedron;
    // The flags are part of the record: the byte-for-byte test writes them and expects 0x8000 back
    // after reading.
    h->SetFlags(0x8000);
    KtGeVertex3d* a = h->InsertVertex(AcGePoint3d(0, 0, 0));
    KtGeVertex3d* b = h->InsertVertex(AcGePoint3d(2, 0, 0));
    KtGeVertex3d* c = h->InsertVertex(AcGePoint3d(0, 2, 0));
    const AcGePlane plane(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1));
    EXPECT_NE(h->InsertFace({a, b, c}, &plane, new KtFakeMaterial(7)), nullptr);
    h->UpdateVertexNormals();
    h->UpdateEdgeVisibilities();
    return h;
}

// One edge from a to b, and nothing else.
KtGeHedron* OneEdge(const AcGePoint3d& a, const AcGePoint3d& b)
{
    auto* h = new KtGeHedron;
    // InsertEdge requires this argument; its value is not looked at here.
    bool reversed = false;
    h->InsertEdge(h->InsertVertex(a), h->InsertVertex(b), reversed);
    return h;
}

// Copies the positions out in the order of the vertex list, so a test can compare them by value
// before and after a change. The entity must have a polyhedron, since the pointer is used
// unchecked.
std::vector<KtGePoint3d> Points(const KtDbHedron& e)
{
    std::vector<KtGePoint3d> out;
    for (const KtGeVertex3d* v : e.GetHedron()->Vertices())
        out.emplace_back(*v);
    return out;
}

// Answers -1 both for a face without a material and for a material of another type, since
// dynamic_cast gives null in either case. The tests use no material with the value -1, so a
// missing one shows up as a plain mismatch instead of a crash.
int FakeMaterialOf(const KtGeFace3d* f)
{
    auto* m = dynamic_cast<const KtFakeMaterial*>(f->Material());
    return m ? m->value : -1;
}

// ---- Identity -------------------------------------------------------------------------------

TEST(KtDbHedron, CodesAndTheCommandsItServes)
{
    KtDbHedron e(Square());
    EXPECT_EQ(e.GetTYPE(), 22);
    EXPECT_EQ(e.Class(), 10);
    EXPECT_EQ(e.Type(), -1) << "the base value";
    EXPECT_EQ(e.HasMaterial(), 1);
    // Compared with a fresh base entity instead of a number, so the expectation follows the base
    // class if its value changes.
    EXPECT_EQ(e.MPF(), KtDbEntity().MPF());
    EXPECT_EQ(std::string(e.GetRuntimeClass().name), "KtDbHedron");
    EXPECT_EQ(KtDbClassRegistry::FindByType(22), &KtDbHedron::GetThisClass()) << "records of type 22 are read";
    // The two lists pin the filter from both sides. It is a list and not a range: 420 and 424 are
    // taken while 422 and 423 between them are refused. The id is streamed into the message so
    // that a failing one names itself.
    for (int id : {185, 186, 187, 418, 419, 420, 424, 430, 1609, 1611, 1620, 1621, 1733})
        EXPECT_EQ(e.IsSelectable(id, 0), 1) << id;
    for (int id : {20, 21, 222, 256, 422, 423, 468})
        EXPECT_EQ(e.IsSelectable(id, 0), 0) << id;
}

// A default-constructed entity holds a null polyhedron, which is a different state from an empty
// one. Every call below has to cope with the null pointer itself.
TEST(KtDbHedron, WithoutAFaceListItAnswersNothingAndDrawsNothing)
{
    KtDbHedron e;
    EXPECT_EQ(e.GetHedron(), nullptr);
    KtGeExtent extent;
    EXPECT_FALSE(e.GetExtent(extent));
    KtGeMatrix3d move;
    move.setToTranslation(AcGeVector3d(1, 0, 0));
    EXPECT_EQ(e.TransformBy(move), 0);
    EXPECT_EQ(e.RegionTest3D(1, KtGeBox3d(), KtGePoly(), nullptr), 0);
    // In 2D the answer without a polyhedron is the base class's for the same arguments, whereas
    // the 3D test above answers 0.
    EXPECT_EQ(e.RegionTest2D(1, KtGeBox2d(-10, -10, 10, 10), KtGePoly(), nullptr),
              KtDbEntity().RegionTest2D(1, KtGeBox2d(-10, -10, 10, 10), KtGePoly(), nullptr));
    KtFakeMaterial m(3);
    e.SetFaceMaterial(0, &m); // nothing to change, no crash
    KtRecordingDC dc;
    // The status is the same one a drawn square returns, so only the recorded calls can tell that
    // nothing was drawn.
    EXPECT_EQ(e.Render(&dc, 0), KtStatus(0x0FFFFF0F));
    EXPECT_EQ(dc.Count("DrawHedron"), 0);
    KtSet out;
    EXPECT_EQ(e.Slice(AcGePlane(AcGePoint3d(1, 0, 0), AcGeVector3d(1, 0, 0)), out), 0);
    EXPECT_EQ(e.Explode(0), nullptr);
}

// ---- Region tests -------------------------------------------------------------------------------

TEST(KtDbHedron, RegionTest2DCombinesTheAnswersOfItsEdges)
{
    struct Row {
        const char* name;
        KtGeBox2d box;
        int expected;
    };
    // The answer is 1 when every edge is inside, 0 when every edge is outside and 2 for anything
    // mixed. In the fourth row the box ends at x = 1: the left edge at x = 0 is inside, the bottom
    // and top edges cross x = 1 and the right edge at x = 2 is outside, which gives 2. The last
    // row shows that the face's surface does not count, only its edges.
    const Row rows[] = {
        {"every edge inside", KtGeBox2d(-1, -1, 3, 3), 1},
        {"every edge outside", KtGeBox2d(10, 10, 11, 11), 0},
        {"two edges inside, two crossing", KtGeBox2d(-1, -1, 3, 1), 2},
        {"the left edge inside, the others outside or crossing", KtGeBox2d(-1, -1, 1, 3), 2},
        {"the box inside the face touches no edge", KtGeBox2d(0.5, 0.5, 1.5, 1.5), 0},
    };
    KtDbHedron e(Square());
    for (const Row& r : rows)
        EXPECT_EQ(e.RegionTest2D(1, r.box, KtGePoly(), nullptr), r.expected) << r.name;

    // One edge inside and one outside, neither crossing: still crossing.
    auto* two = new KtGeHedron;
    bool reversed = false;
    two->InsertEdge(two->InsertVertex(AcGePoint3d(0, 0, 0)), two->InsertVertex(AcGePoint3d(1, 0, 0)), reversed);
    two->InsertEdge(two->InsertVertex(AcGePoint3d(10, 0, 0)), two->InsertVertex(AcGePoint3d(11, 0, 0)), reversed);
    KtDbHedron split(two);
    // The box reaches to x = 2, so the edge from 0 to 1 answers 1 and the edge from 10 to 11
    // answers 0. Unequal answers combine to 2 even though no edge crosses the border.
    EXPECT_EQ(split.RegionTest2D(1, KtGeBox2d(-1, -1, 2, 1), KtGePoly(), nullptr), 2);

    KtDbHedron single(OneEdge(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0)));
    // With one edge there is nothing to combine, so its own answer must come through unchanged.
    // The edge runs from x = 0 to 4 and leaves this box at x = 2; the next box reaches to 5 and
    // holds all of it.
    EXPECT_EQ(single.RegionTest2D(1, KtGeBox2d(-1, -1, 2, 1), KtGePoly(), nullptr), 2) << "a single crossing edge";
    EXPECT_EQ(single.RegionTest2D(1, KtGeBox2d(-1, -1, 5, 1), KtGePoly(), nullptr), 1);

    // Here the polyhedron exists but has a vertex and no edge. That is a separate case from the
    // entity without a polyhedron, and its -1 keeps it apart from the 0 of edges that all lie
    // outside.
    KtGeVertex3dPtrList lone;
    lone.AddTail(new KtGeVertex3d(AcGePoint3d(0, 0, 0)));
    KtDbHedron noEdges(KtGeHedron::Create(lone, 0));
    EXPECT_EQ(noEdges.RegionTest2D(1, KtGeBox2d(-1, -1, 1, 1), KtGePoly(), nullptr), -1)
        << "no edges: an answer no selection mode takes";
}

// The 3D test places the edges where the view shows them: seen from the
// front, the square standing in the plane y = 0 keeps its height.
TEST(KtDbHedron, RegionTest3DTakesTheEdgesWhereTheViewShowsThem)
{
    // Eye and target share x and z, so the view looks along +y and world z becomes its vertical
    // direction. A test that used the world's x and y would see this square as a flat line.
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, nullptr);
    view.SetView(KtGePoint3d(1, -100, 1), KtGePoint3d(1, 0, 1));
    view.SetParallel();
    auto* h = new KtGeHedron;
    KtGeVertex3d* v[4];
    // Small enough to stand inside the view's window.
    const AcGePoint3d p[4] = {{0.9, 0, 0.9}, {1.1, 0, 0.9}, {1.1, 0, 1.1}, {0.9, 0, 1.1}};
    for (int i = 0; i < 4; ++i)
        v[i] = h->InsertVertex(p[i]);
    ASSERT_NE(h->InsertFace({v[0], v[1], v[2], v[3]}, nullptr, nullptr), nullptr);
    KtDbHedron e(h);
    KtGePoint3d lo, hi;
    // The test boxes are built from two opposite corners mapped through the view itself, so the
    // expectations do not depend on the scale of its normalised coordinates.
    view.MapXYZ_WCtoNC(KtGePoint3d(0.9, 0, 0.9), lo);
    view.MapXYZ_WCtoNC(KtGePoint3d(1.1, 0, 1.1), hi);
    // If the view flattened the height, y0 and y1 would coincide and the half-window case below
    // would prove nothing, so the test stops here.
    ASSERT_GT(std::fabs(hi.y - lo.y), 1e-9) << "the front view shows the height";
    // The mapping may turn an axis round, so the smaller and larger values are sorted out before
    // they serve as box corners.
    const double x0 = std::min(lo.x, hi.x), x1 = std::max(lo.x, hi.x);
    const double y0 = std::min(lo.y, hi.y), y1 = std::max(lo.y, hi.y);
    // A quarter of the projected width keeps the box sides well clear of the edges, so that
    // rounding cannot decide a case.
    const double m = (x1 - x0) / 4;
    // The depth range of plus and minus 1e9 takes depth out of the question, leaving x and y to
    // decide.
    EXPECT_EQ(e.RegionTest3D(1, KtGeBox3d(x0 - m, y0 - m, -1e9, x1 + m, y1 + m, 1e9), KtGePoly(), &view), 1);
    // The box stops halfway up: one horizontal edge is inside, the two upright ones cross and the
    // other horizontal one is outside.
    EXPECT_EQ(e.RegionTest3D(1, KtGeBox3d(x0 - m, y0 - m, -1e9, x1 + m, (y0 + y1) / 2, 1e9), KtGePoly(), &view), 2)
        << "the lower half of the window";
    EXPECT_EQ(e.RegionTest3D(1, KtGeBox3d(x1 + m, y1 + m, -1e9, x1 + 2 * m, y1 + 2 * m, 1e9), KtGePoly(), &view), 0);
    EXPECT_EQ(e.RegionTest3D(1, KtGeBox3d(), KtGePoly(), nullptr), 0) << "no view";

    // Beyond the view's window an edge counts as outside, whatever the box.
    KtDbHedron far(OneEdge(AcGePoint3d(50, 0, 50), AcGePoint3d(60, 0, 50)));
    // This box holds every mapped coordinate that could matter, so the 0 can only come from the
    // view's window. The edge starts at x = 50 while the view is centred on x = 1.
    EXPECT_EQ(far.RegionTest3D(1, KtGeBox3d(-1e9, -1e9, -1e9, 1e9, 1e9, 1e9), KtGePoly(), &view), 0);
}

// ---- Drawing ------------------------------------------------------------------------------------

TEST(KtDbHedron, DrawsItsFacesWithThePenAndTheHighlightOfItsMode)
{
    KtRecordingDC dc;
    KtDbHedron e(Square());
    EXPECT_EQ(e.Render(&dc, 0x1), KtStatus(0x0FFFFF0F));
    EXPECT_EQ(dc.Count("DrawHedron 0x1"), 1);
    EXPECT_EQ(dc.Count("SetMaterial"), 1);
    EXPECT_EQ(dc.Count("SetPen 0 0"), 1);

    KtRecordingDC lit;
    // Mode 0x2 changes two things: the pen's second number goes from 0 to 1, and 0x4 is added to
    // the flags passed in, so 0x1 becomes 0x5.
    e.SetMode(0x2);
    EXPECT_EQ(e.Render(&lit, 0x1), KtStatus(0x0FFFFF0F));
    EXPECT_EQ(lit.Count("SetPen 0 1"), 1);
    EXPECT_EQ(lit.Count("DrawHedron 0x5"), 1) << "a highlighted mode adds the highlight to the flags";

    KtFakeAidsHost host;
    host.in3d = false;
    KtRecordingDC flat;
    // The mode has to go back to 0 first, or the highlight would still be added and the flags
    // would read 0x4 instead of 0x0.
    e.SetMode(0);
    e.Render(&flat, 0);
    EXPECT_EQ(flat.Count("DrawHedron 0x0"), 1) << "drawn whatever the program's 3D mode";
}

// ---- Changes and their undo records -------------------------------------------------------------

class KtHedronChanges : public ::testing::Test {
protected:
    // Adds the square without an undo record and then empties the journal, so whatever a test
    // finds there was left by the change it made itself.
    KtHedronChanges()
    {
        e = new KtDbHedron(Square());
        e->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        dwg.journal.clear();
    }
    // A destructor's body runs before the members are destroyed, so the drawing's main set is
    // emptied while dwg is still whole.
    ~KtHedronChanges() override { dwg.main.Clear(); }

    // The change left exactly one record of the entity.
    void ExpectOneStep(const char* what)
    {
        // ASSERT leaves only this helper, not the calling test, but it keeps the lines below from
        // indexing an empty journal. Clearing at the end lets a test check several changes one
        // after the other.
        ASSERT_EQ(dwg.journal.size(), 1u) << what;
        EXPECT_EQ(dwg.journal[0].first, KtFakeDrawing::Undo::Change) << what;
        EXPECT_EQ(dwg.journal[0].second, e->GetUID()) << what;
        dwg.journal.clear();
    }

    KtFakeDrawing dwg;
    // Handed to dwg in the constructor; the fixture does not delete it itself.
    KtDbHedron* e = nullptr;
};

TEST_F(KtHedronChanges, ATransformMovesTheFacesInOneStep)
{
    KtGeMatrix3d move;
    move.setToTranslation(AcGeVector3d(10, 0, 1));
    EXPECT_EQ(e->TransformBy(move), 1);
    ExpectOneStep("transform");
    // Corner 2 starts at (2, 2, 0) and the move adds (10, 0, 1). The extent is asked for after the
    // move, so a stale one would show below.
    EXPECT_EQ(Points(*e)[2], KtGePoint3d(12, 2, 1));
    KtGeExtent extent;
    ASSERT_TRUE(e->GetExtent(extent));
    EXPECT_EQ(extent.Min(), KtGePoint3d(10, 0, 1));
    EXPECT_EQ(extent.Max(), KtGePoint3d(12, 2, 1));
}

TEST_F(KtHedronChanges, ARefusedTransformChangesNothingAndLeavesNoRecord)
{
    const std::vector<KtGePoint3d> before = Points(*e);
    // Scaling x by 0 makes the matrix singular: it would press the whole square onto the plane x =
    // 0.
    KtGeMatrix3d flat = KtGeMatrix3d::scaling(0.0, 1.0, 1.0, AcGePoint3d::kOrigin);
    EXPECT_EQ(e->TransformBy(flat), 0);
    EXPECT_TRUE(dwg.journal.empty()) << "the bracket opened is rolled back";
    // An empty journal alone would also fit a call that gave up before opening a bracket. The one
    // backup shows that the bracket was opened and then taken back.
    EXPECT_EQ(dwg.backups, 1);
    EXPECT_EQ(Points(*e), before);
}

TEST_F(KtHedronChanges, FaceMaterialsChangeOneFaceInOneStepAndTheEntityMaterialNever)
{
    KtFakeMaterial seven(7);
    e->SetFaceMaterial(0, &seven);
    ExpectOneStep("set a face material");
    const KtGeFace3d* face = e->GetHedron()->Face(0);
    EXPECT_EQ(FakeMaterialOf(face), 7);
    EXPECT_NE(face->Material(), &seven) << "the face holds its own copy";

    KtFakeMaterial other(9);
    // The entity itself takes no material: its pointer stays null, no record is left and the face
    // keeps the 7 it was given above.
    e->SetMaterial(&other);
    EXPECT_EQ(FakeMaterialOf(e->GetHedron()->Face(0)), 7) << "the faces keep theirs";
    EXPECT_EQ(e->GetMaterialPtr(), nullptr);
    EXPECT_TRUE(dwg.journal.empty());

    // The square has one face, so 0 is the only valid index. 1 is just past the end, -1 just below
    // the start and 1 << 30 far outside; each is ignored without a record.
    for (int index : {1, -1, 1 << 30}) {
        e->SetFaceMaterial(index, &other);
        EXPECT_TRUE(dwg.journal.empty()) << "no face " << index << ": no record";
    }
    EXPECT_EQ(FakeMaterialOf(e->GetHedron()->Face(0)), 7);

    // Null is a valid argument here, unlike a bad index: it removes the material and counts as a
    // change with its own record.
    e->SetFaceMaterial(0, nullptr);
    ExpectOneStep("clear a face material");
    EXPECT_EQ(e->GetHedron()->Face(0)->Material(), nullptr);
}

TEST_F(KtHedronChanges, ASliceCutsInOneStepAndAPlaneMissingItLeavesNoRecord)
{
    KtSet out;
    // Keeps what lies behind the plane: the whole square lies behind x = 5.
    EXPECT_EQ(e->Slice(AcGePlane(AcGePoint3d(5, 0, 0), AcGeVector3d(1, 0, 0)), out), 0);
    EXPECT_TRUE(dwg.journal.empty());
    // The normal points to +x, so the part with x up to 1 is kept and the part from 1 to 2 is cut
    // away.
    EXPECT_EQ(e->Slice(AcGePlane(AcGePoint3d(1, 0, 0), AcGeVector3d(1, 0, 0)), out), 1);
    ExpectOneStep("slice");
    KtGeExtent extent;
    ASSERT_TRUE(e->GetExtent(extent));
    // Asked of the polyhedron itself, so this checks the cut faces and not an extent the entity
    // might hold.
    EXPECT_NEAR(e->Hedron()->Extent(true).Max().x, 1.0, 1e-9);
    // The cut is made in place: no new entity is handed out, not even for the part removed.
    EXPECT_FALSE(out.IsAny());
}

// The stretch decides by the vertices' places in the view's normalised
// coordinates: a plan view over the square.
class KtHedronStretch : public KtHedronChanges {
protected:
    KtHedronStretch()
    {
        // The eye stands straight above the square's centre, so world x and y map to the view's x
        // and y and Around() can describe a window by a world rectangle.
        view.SetView(KtGePoint3d(1, 1, 100), KtGePoint3d(1, 1, 0));
        view.SetParallel();
        s.regionKind = 1;
        s.displacement = AcGeVector3d(3, 0, 0);
    }
    // A box round the world rectangle (x0, y0)-(x1, y1), as deep as the view.
    KtGeBox3d Around(double x0, double y0, double x1, double y1)
    {
        // Maps through the view as it stands at the call, so a box must be built after the view is
        // set. The corners are sorted because the mapping may turn an axis round.
        KtGePoint3d a, b;
        view.MapXYZ_WCtoNC(KtGePoint3d(x0, y0, 0), a);
        view.MapXYZ_WCtoNC(KtGePoint3d(x1, y1, 0), b);
        return KtGeBox3d(std::min(a.x, b.x), std::min(a.y, b.y), -1e9, std::max(a.x, b.x), std::max(a.y, b.y), 1e9);
    }

    KtView view{nullptr, KtView::k3D, nullptr, nullptr, nullptr};
    KtStretch s;
};

// Only vertices count for a stretch. This window lies wholly on the face, yet it holds none of the
// corners at 0 and 2.
TEST_F(KtHedronStretch, AWindowCatchingNoVertexAnswersNothingAndLeavesNoRecord)
{
    s.box3d = Around(0.5, 0.5, 1.5, 1.5); // inside the face, round no corner
    KtSet out;
    EXPECT_EQ(e->Stretch3D(&view, s, out), 0);
    EXPECT_TRUE(dwg.journal.empty());
    EXPECT_FALSE(out.IsAny());
    // A null view offers no coordinates to decide by, so the stretch answers 0 instead of using
    // the pointer.
    EXPECT_EQ(e->Stretch3D(nullptr, s, out), 0);
    EXPECT_EQ(e->Stretch2D(s, out), 0) << "there is no 2D stretch";
}

TEST_F(KtHedronStretch, InPlaceTheCaughtCornersMoveInOneStep)
{
    // The window spans x from 1.5 to 2.5 and catches corners 1 and 2 at x = 2. The fixture's
    // displacement of 3 takes them to x = 5, while corners 0 and 3 at x = 0 stay.
    s.box3d = Around(1.5, -0.5, 2.5, 2.5); // the right edge's two corners
    s.mode = KtStretch::kModeInPlace;
    KtSet out;
    ASSERT_EQ(e->Stretch3D(&view, s, out), 1);
    ExpectOneStep("stretch");
    EXPECT_FALSE(out.IsAny());
    const std::vector<KtGePoint3d> p = Points(*e);
    EXPECT_EQ(p[0], KtGePoint3d(0, 0, 0));
    EXPECT_EQ(p[1], KtGePoint3d(5, 0, 0));
    EXPECT_EQ(p[2], KtGePoint3d(5, 2, 0));
    EXPECT_EQ(p[3], KtGePoint3d(0, 2, 0));
    KtGeExtent extent;
    ASSERT_TRUE(e->GetExtent(extent));
    EXPECT_EQ(extent.Max(), KtGePoint3d(5, 2, 0)) << "the extent follows";
    EXPECT_NEAR(e->GetHedron()->Face(0)->Plane().normal().z, 1.0, 1e-12) << "the face stays in its plane";
}

TEST_F(KtHedronStretch, AsACopyTheNewEntityTakesThePropertyButNoMaterial)
{
    // Set before the stretch so that there is a property for the copy to take over.
    e->SetLayer(3);
    dwg.journal.clear();
    // The window spans y from 1.5 to 2.5 and catches corners 2 and 3 at y = 2. The displacement of
    // 4 puts them at y = 6, in the copy only.
    s.box3d = Around(-0.5, 1.5, 2.5, 2.5); // the top edge's two corners
    s.displacement = AcGeVector3d(0, 4, 0);
    s.mode = KtStretch::kModeCopy;
    KtSet out;
    ASSERT_EQ(e->Stretch3D(&view, s, out), 1);
    ASSERT_EQ(out.GetEntityCount(), 1);
    auto* copy = dynamic_cast<KtDbHedron*>(out.GetOneEntity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Layer(), 3);
    EXPECT_EQ(copy->GetMaterialPtr(), nullptr);
    EXPECT_EQ(Points(*copy)[2], KtGePoint3d(2, 6, 0));
    EXPECT_EQ(Points(*e)[2], KtGePoint3d(2, 2, 0)) << "the original stays";
    EXPECT_NE(copy->GetHedron(), e->GetHedron());
    // Comes last, because copy points to an entity the set holds.
    out.DeleteEntities(0);
}

// ---- Copies ------------------------------------------------------------------------------------------

TEST(KtDbHedron, ACopyOwnsItsOwnPolyhedron)
{
    KtDbHedron e(Triangle());
    std::unique_ptr<KtDbEntity> copy = e.Copy();
    auto* c = dynamic_cast<KtDbHedron*>(copy.get());
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->GetHedron(), e.GetHedron());
    KtGeMatrix3d move;
    move.setToTranslation(AcGeVector3d(5, 0, 0));
    // Moving the copy is what proves the separation: with a shared polyhedron the original's
    // points would move too.
    ASSERT_EQ(c->TransformBy(move), 1);
    EXPECT_EQ(Points(*c)[1], KtGePoint3d(7, 0, 0));
    EXPECT_EQ(Points(e)[1], KtGePoint3d(2, 0, 0)) << "the original stays";
    EXPECT_EQ(FakeMaterialOf(c->GetHedron()->Face(0)), 7);
    EXPECT_NE(c->GetHedron()->Face(0)->Material(), e.GetHedron()->Face(0)->Material());

    KtDbHedron target(Square());
    // The target already holds a square, so assignment has to replace four vertices with three and
    // not merely fill an empty entity.
    target = e;
    EXPECT_EQ(Points(target), Points(e));
    EXPECT_NE(target.GetHedron(), e.GetHedron());
    const KtGeHedron* own = target.GetHedron();
    KtDbHedron& same = target;
    // An assignment that dropped its own polyhedron before copying the source would read freed
    // memory here. The unchanged pointer shows that nothing was rebuilt either.
    target = same;
    EXPECT_EQ(target.GetHedron(), own) << "assigning itself changes nothing";

    KtDbHedron empty;
    // An empty source is copied as it is: the target gives up its faces and ends with a null
    // polyhedron.
    target = empty;
    EXPECT_EQ(target.GetHedron(), nullptr);
}

// ---- Conversion ------------------------------------------------------------------------------------------

class Landscape : public KtCurveServices {
public:
    bool InLandscape() override { return true; }
};

TEST(KtDbHedron, ExplodesOutsideLandscapeProgramsAndOnlyIntoPolys)
{
    KtDbHedron e(Square());
    EXPECT_EQ(e.CanExplode(), 1);
    {
        Landscape landscape;
        // The services are global and the previous ones are returned. They must be put back before
        // landscape goes out of scope, or the global pointer would dangle for later tests. That is
        // why the check in between is an EXPECT: a failing ASSERT would return and skip the
        // restore.
        KtCurveServices* before = KtSetCurveServices(&landscape);
        EXPECT_EQ(e.CanExplode(), 0);
        KtSetCurveServices(before);
    }
    // Neither the entity's own class nor a null class is a target it converts to; both give null.
    EXPECT_EQ(e.ConvertTo(&KtDbHedron::GetThisClass(), 2), nullptr);
    EXPECT_EQ(e.ConvertTo(nullptr, 2), nullptr);
}

TEST(KtDbHedron, InquiresOnlyTheCommonRows)
{
    KtRecordingInquiry d;
    KtDbHedron e(Square());
    e.Inquire(&d);
    EXPECT_TRUE(d.rows.empty());
    EXPECT_EQ(d.propertySelection, 0xDFu);
}

// ---- The record ---------------------------------------------------------------------------------------------

class KtHedronRecords : public KtEntityRecordFixture {};

TEST_F(KtHedronRecords, ATriangleWithAFaceMaterialByteForByte)
{
    auto* e = Add(new KtDbHedron(Triangle()));
    const Bytes fixture = PfReadHexFixture("data/hedron-triangle.hex");
    EXPECT_EQ(Write(*e), fixture);
    EXPECT_EQ(Write(*e, 409), fixture) << "the body never looks at the version";

    auto back = ReadAs<KtDbHedron, true>(fixture);
    ASSERT_TRUE(back);
    ASSERT_NE(back->GetHedron(), nullptr);
    EXPECT_EQ(back->GetHedron()->Flags(), 0x8000u);
    EXPECT_EQ(Points(*back), (std::vector<KtGePoint3d>{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}));
    ASSERT_EQ(back->GetHedron()->Faces().GetCount(), 1);
    EXPECT_EQ(FakeMaterialOf(back->GetHedron()->Face(0)), 7);
    EXPECT_EQ(back->GetHedron()->Edges().GetCount(), 3);
    // Add takes a raw pointer, so the unique_ptr has to release the entity first.
    auto* again = Add(back.release());
    EXPECT_EQ(Write(*again), fixture) << "read and written again, the same bytes";
}

// The body does not depend on the 3D record flag: a record with the flag
// clear reads the same polyhedron.
TEST_F(KtHedronRecords, TheRecordWithoutThe3DFlagReadsTheSameFaces)
{
    Bytes flat = PfReadHexFixture("data/hedron-triangle.hex");
    // Makes sure the offset still points at the flag byte. If the layout moved, the line below
    // would damage some other field and the test would mean nothing.
    ASSERT_EQ(flat[9], 0x10); // the record flags' second byte
    flat[9] = 0x00;
    auto back = ReadAs<KtDbHedron, true>(flat);
    ASSERT_TRUE(back);
    EXPECT_EQ(Points(*back), (std::vector<KtGePoint3d>{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}));
    EXPECT_EQ(FakeMaterialOf(back->GetHedron()->Face(0)), 7);
    auto* again = Add(back.release());
    // Writing sets the flag again, so a record read without it comes out identical to the
    // untouched fixture.
    EXPECT_EQ(Write(*again), PfReadHexFixture("data/hedron-triangle.hex")) << "written in its one form";
}

// A null polyhedron does not survive the round trip: it is written with zero counts and comes back
// as an object without vertices or faces. Both states write the same bytes, so the second write
// still matches.
TEST_F(KtHedronRecords, AnEntityWithoutAFaceListWritesAnEmptyPolyhedron)
{
    auto* e = Add(new KtDbHedron());
    const Bytes fixture = PfReadHexFixture("data/hedron-empty.hex");
    EXPECT_EQ(Write(*e), fixture);
    auto back = ReadAs<KtDbHedron, true>(fixture);
    ASSERT_TRUE(back);
    ASSERT_NE(back->GetHedron(), nullptr) << "read back as an empty polyhedron";
    EXPECT_EQ(back->GetHedron()->Vertices().GetCount(), 0);
    EXPECT_EQ(back->GetHedron()->Faces().GetCount(), 0);
    auto* again = Add(back.release());
    EXPECT_EQ(Write(*again), fixture);
}

TEST_F(KtHedronRecords, AMergedRecordIsPlacedByTheReadersTransform)
{
    PfMemFile file(PfReadHexFixture("data/hedron-triangle.hex"));
    KtGeMatrix3d move;
    move.setToTranslation(AcGeVector3d(0, 0, 4));
    // The transform is passed by address, so move has to outlive the reading. It adds 4 to z,
    // which takes corner 1 from (2, 0, 0) to (2, 0, 4).
    KtLoad load(&reader, &file, KtLoad::kLoadMerge, &move);
    load.SetVersion(415);
    std::unique_ptr<KtDbEntity> e = KtDbEntity::ReadEntity(load);
    auto* h = dynamic_cast<KtDbHedron*>(e.get());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Points(*h)[1], KtGePoint3d(2, 0, 4));
}

// Hostile bodies: each is refused as a damaged record, the reader left at
// the record's end where the next one begins, and nothing is allocated by
// a count the bytes cannot hold.
TEST_F(KtHedronRecords, HostileCountsAndPositionsAreRefusedAtTheRecordsEnd)
{
    const Bytes good = PfReadHexFixture("data/hedron-triangle.hex");
    constexpr std::size_t kBody = 8;                // after kind and length
    // The offsets build on each other. The vertex count stands at 8 + 14 = 22; its 4 bytes and
    // three vertices of 24 bytes put the edge count at 98; the edges take the same space, so the
    // face count stands at 174 and the co-edge count at 238.
    constexpr std::size_t kVertexCount = kBody + 14; // after flags, layer, UID and the polyhedron flags
    constexpr std::size_t kEdges = kVertexCount + 4 + 72;
    constexpr std::size_t kFaces = kEdges + 4 + 72;
    constexpr std::size_t kCoedges = kFaces + 4 + 24 + 24 + 4 + 8;
    // These four checks tie the offsets to the fixture: each reads the low byte of a count. If the
    // record's layout changed, the rows below would overwrite the wrong fields, so the test stops.
    ASSERT_EQ(good[kVertexCount], 3);
    ASSERT_EQ(good[kEdges], 3);
    ASSERT_EQ(good[kFaces], 1);
    ASSERT_EQ(good[kCoedges], 3);
    // Returns a changed copy, so each row differs from the good record in exactly one 32-bit
    // value. memcpy is used because the offsets are not aligned.
    auto with = [&](std::size_t at, std::uint32_t v) {
        Bytes b = good;
        std::memcpy(&b[at], &v, 4);
        return b;
    };
    struct Row {
        const char* name;
        Bytes bytes;
    };
    // 0x80000000 is negative when read as a signed 32-bit number, while 0x7FFFFFFF is the largest
    // positive one and passes a mere sign check. The index rows try the same edges: 3 is one past
    // the last of three, and 0xFFFFFFFF is -1.
    const Row rows[] = {
        {"2^31 vertices", with(kVertexCount, 0x80000000u)},
        {"2^31 - 1 vertices", with(kVertexCount, 0x7FFFFFFFu)},
        {"2^31 - 1 edges", with(kEdges, 0x7FFFFFFFu)},
        {"2^31 - 1 faces", with(kFaces, 0x7FFFFFFFu)},
        {"2^31 - 1 co-edges", with(kCoedges, 0x7FFFFFFFu)},
        {"an edge naming vertex 3 of three", with(kEdges + 4, 3u)},
        {"an edge naming vertex -1", with(kEdges + 4 + 4, 0xFFFFFFFFu)},
        {"a co-edge naming edge 3 of three", with(kCoedges + 4, 3u)},
        {"a co-edge naming edge 2^31", with(kCoedges + 4, 0x80000000u)},
    };
    for (const Row& r : rows) {
        PfMemFile file(r.bytes);
        KtLoad load(&reader, &file);
        load.SetVersion(415);
        std::unique_ptr<KtDbEntity> read;
        EXPECT_NO_THROW(read = KtDbEntity::ReadEntity(load)) << r.name;
        EXPECT_EQ(read, nullptr) << r.name << ": passed over";
        // Only the body's contents were changed, so the length word is still right and leads the
        // reader to the end, however far the body was read.
        EXPECT_EQ(load.BytesLeft(), 0u) << r.name << ": the reader stands at the record's end";
    }
    // A cut body, its length word still claiming the whole.
    Bytes cut(good.begin(), good.end() - 20);
    // Kept out of the table because the length claims 20 bytes more than the file has, so there is
    // no record's end for the reader to stand at.
    ExpectRefused(cut);
}

TEST_F(KtHedronRecords, ADamagedRecordInAListIsSkippedToItsEnd)
{
    // The damaged record followed by a good one: the reader stands where the
    // second begins, which reads whole.
    Bytes bad = PfReadHexFixture("data/hedron-triangle.hex");
    const std::uint32_t v = 0x7FFFFFFFu;
    // Offset 22 is the vertex count, the 8 + 14 worked out in the test above. The record keeps its
    // size, so its length word stays true.
    std::memcpy(&bad[22], &v, 4);
    Bytes both = bad;
    const Bytes good = PfReadHexFixture("data/hedron-triangle.hex");
    both.insert(both.end(), good.begin(), good.end());
    PfMemFile file(both);
    KtLoad load(&reader, &file);
    load.SetVersion(415);
    EXPECT_EQ(KtDbEntity::ReadEntity(load), nullptr);
    // The position must be exact. One byte off and the next call would take its kind and length
    // from the wrong place, and the good record would be lost as well.
    EXPECT_EQ(load.GetPosition(), bad.size());
    std::unique_ptr<KtDbEntity> next = KtDbEntity::ReadEntity(load);
    ASSERT_NE(dynamic_cast<KtDbHedron*>(next.get()), nullptr);
    EXPECT_EQ(load.BytesLeft(), 0u);
}

} // namespace
