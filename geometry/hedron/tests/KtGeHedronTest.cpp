// The hedron model keeps its topology rules: faces on shared edges, the
// manifold and closure tests, removal, copy and transformation.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/hedron/tests/HedronFixtures.h"
#include "geometry/primitives/KtGe.h"

namespace {

// A row of the loop table: the points to build, whether InsertFace gets a plane, and whether a
// face is expected.
struct LoopCase {
    // Serves two purposes: it becomes the suffix of the test's name, so it must be unique and a
    // valid identifier part, and the body recognises the RepeatedVertex row by this exact text.
    const char* name;
    std::vector<AcGePoint3d> points;
    // True hands InsertFace the plane z = 0; false hands it null, so the plane has to be fitted to
    // the points.
    bool withPlane;
    bool accepted;
};

class InsertFaceTest : public ::testing::TestWithParam<LoopCase> {};

TEST_P(InsertFaceTest, AcceptsOnlyLoopsThatMakeAFace)
{
    const LoopCase& c = GetParam();
    KtGeHedron h;
    KtGeVertex3dPtrList loop;
    for (const AcGePoint3d& p : c.points)
        loop.AddTail(new KtGeVertex3d(p));
    // The repeated-vertex row names its first vertex twice.
    const bool repeated = std::string(c.name) == "RepeatedVertex";
    // The last fresh vertex is deleted before its slot is overwritten, as nothing else points to
    // it. The loop then still has four entries but three distinct vertices, the first one standing
    // at both ends.
    if (repeated) {
        delete loop.back();
        loop.back() = loop.front();
    }
    AcGePlane plane(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis);
    KtGeFace3d* f = h.InsertFace(loop, c.withPlane ? &plane : nullptr, nullptr);
    EXPECT_EQ(f != nullptr, c.accepted);
    if (c.accepted) {
        EXPECT_EQ(f->NumVertices(), static_cast<int>(loop.size()));
        EXPECT_EQ(h.Faces().GetCount(), 1);
        // One closed loop has as many edges as corners, because the last vertex joins back to the
        // first: the twelve-point row gives 12 edges and 12 vertices.
        EXPECT_EQ(h.Edges().GetCount(), static_cast<int>(loop.size()));
        EXPECT_EQ(h.Vertices().GetCount(), static_cast<int>(loop.size()));
    } else {
        // Nothing changed: the vertices were never taken over.
        EXPECT_TRUE(h.Faces().IsEmpty());
        EXPECT_TRUE(h.Edges().IsEmpty());
        EXPECT_TRUE(h.Vertices().IsEmpty());
        // On refusal the test still owns the vertices and must free them. In the repeated row
        // entry 3 is the same pointer as entry 0, so the last entry is skipped; deleting it too
        // would free one vertex twice.
        for (std::size_t i = 0; i < loop.size(); ++i)
            if (!repeated || i + 1 < loop.size())
                delete loop[i];
    }
}

const double kR = 2.0;
// Gives n points on the circle of radius kR about the origin, counter-clockwise seen from +Z and
// starting at (2, 0, 0). Only the last point takes zWobble as its height: polygon(5, 0.25) ends
// near (0.618, -1.902, 0.25) with the other four at z = 0.
std::vector<AcGePoint3d> polygon(int n, double zWobble)
{
    std::vector<AcGePoint3d> pts;
    for (int i = 0; i < n; ++i) {
        double a = 2.0 * KtGeAngle::kPi * i / n;
        pts.emplace_back(kR * std::cos(a), kR * std::sin(a), i == n - 1 ? zWobble : 0.0);
    }
    return pts;
}

// The rows pin down how strict the fitting is: a quad with one corner 0.3 off is accepted, five
// points with one 0.25 off are not, yet the same five pass when a plane is given. CoincidentQuad
// has four separate vertices at one place, unlike RepeatedVertex, which reuses one vertex object.
INSTANTIATE_TEST_SUITE_P(Loops, InsertFaceTest,
    ::testing::Values(LoopCase{"TwoVertices", {{0, 0, 0}, {1, 0, 0}}, false, false},
        LoopCase{"Triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, false, true},
        LoopCase{"Collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false, false},
        LoopCase{"CoincidentQuad", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, false, false},
        LoopCase{"RepeatedVertex", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, false, false},
        LoopCase{"NonPlanarQuadIsFitted", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.3}, {0, 1, 0}}, false, true},
        LoopCase{"FiveCoplanarFitted", polygon(5, 0.0), false, true},
        LoopCase{"FiveCoplanarWithPlane", polygon(5, 0.0), true, true},
        LoopCase{"TwelveCoplanarFitted", polygon(12, 0.0), false, true},
        LoopCase{"FiveOffThePlane", polygon(5, 0.25), false, false},
        LoopCase{"FiveOffThePlaneGivenAPlane", polygon(5, 0.25), true, true},
        LoopCase{"FiveWithNaN", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {NAN, 0.5, 0}}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KtGeHedron, FittedNormalFollowsTheLoopByTheRightHandRule)
{
    for (int n : {3, 4, 5, 8}) {
        KtGeHedron h;
        KtGeVertex3dPtrList ccw;
        for (const AcGePoint3d& p : polygon(n, 0.0))
            ccw.AddTail(h.InsertVertex(p));
        // Copies the pointers in reverse order, not the vertices, so both faces stand on the same
        // corners and differ only in direction.
        KtGeVertex3dPtrList cw(ccw.rbegin(), ccw.rend());
        KtGeFace3d* up = h.InsertFace(ccw, nullptr, nullptr);
        ASSERT_NE(up, nullptr) << n;
        EXPECT_TRUE(up->Plane().normal().isEqualTo(AcGeVector3d::kZAxis)) << n;
        KtGeFace3d* down = h.InsertFace(cw, nullptr, nullptr);
        ASSERT_NE(down, nullptr) << n;
        EXPECT_TRUE(down->Plane().normal().isEqualTo(-AcGeVector3d::kZAxis)) << n;
    }
}

TEST(KtGeHedron, FacesRunningOppositeWaysShareOneEdge)
{
    KtGeHedron h;
    KtGeVertex3dPtrList a = loopOf(h, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    ASSERT_NE(h.InsertFace(a, nullptr, nullptr), nullptr);
    // A lone triangle is manifold but open: an edge with a single face breaks no manifold rule,
    // but closure needs a second face on it.
    EXPECT_TRUE(h.IsManifold());
    EXPECT_FALSE(h.IsClosed());
    EXPECT_TRUE(h.IsLean());

    KtGeVertex3dPtrList b = loopOf(h, {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    ASSERT_NE(h.InsertFace(b, nullptr, nullptr), nullptr);
    // Two corners and the diagonal are shared, so the counts are 3 + 3 - 2 = 4 vertices and 3 + 3
    // - 1 = 5 edges.
    EXPECT_EQ(h.Vertices().GetCount(), 4);
    EXPECT_EQ(h.Edges().GetCount(), 5);
    // The first face closed its loop with the edge (1,1) -> (0,0).
    bool reversed = false;
    KtGeEdge3d* diagonal = h.FindEdge(h.Vertex(0), h.Vertex(2), reversed);
    ASSERT_NE(diagonal, nullptr);
    // The flag tells whether the edge is stored against the order asked for. It is stored from
    // vertex 2 to vertex 0, so asking for 0 to 2 gives true and asking for 2 to 0 gives false,
    // with the same edge both times.
    EXPECT_TRUE(reversed);
    EXPECT_EQ(h.FindEdge(h.Vertex(2), h.Vertex(0), reversed), diagonal);
    EXPECT_FALSE(reversed);
    EXPECT_EQ(h.FindEdge(h.Vertex(1), h.Vertex(3), reversed), nullptr);
    ASSERT_EQ(diagonal->Coedges().GetCount(), 2);
    EXPECT_TRUE(diagonal->IsShared());
    EXPECT_NE(diagonal->Coedges()[0]->IsReversed(), diagonal->Coedges()[1]->IsReversed());
    EXPECT_TRUE(h.IsManifold());
    EXPECT_FALSE(h.IsClosed());

    // A third face over the same edge in the same direction as the first
    // breaks the manifold rule.
    KtGeVertex3dPtrList c = loopOf(h, {{0, 0, 0}, {1, 1, 0}, {0.5, 0.5, 1}});
    // Swapping the first two vertices makes this loop run from (1,1,0) to (0,0,0), as the first
    // face does.
    KtGeVertex3dPtrList c2{c[1], c[0], c[2]};
    ASSERT_NE(h.InsertFace(c2, nullptr, nullptr), nullptr);
    EXPECT_FALSE(h.IsManifold());
}

TEST(KtGeHedron, CubeIsClosedManifoldAndLean)
{
    KtGeHedron cube = GeMakeCube();
    EXPECT_EQ(cube.Vertices().GetCount(), 8);
    // Six faces with four sides make 24 coedges, and in a closed cube two of them meet on each
    // edge, which leaves 12.
    EXPECT_EQ(cube.Edges().GetCount(), 12);
    EXPECT_EQ(cube.Faces().GetCount(), 6);
    EXPECT_TRUE(cube.IsClosed());
    EXPECT_TRUE(cube.IsManifold());
    EXPECT_TRUE(cube.IsLean());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(cube.Vertex(i)->NumFaces(), 3) << i;
    // Indexes past the end and negative ones give null, so callers can test the result instead of
    // the range.
    EXPECT_EQ(cube.Vertex(8), nullptr);
    EXPECT_EQ(cube.Edge(-1), nullptr);
    EXPECT_EQ(cube.Face(6), nullptr);
    // Every face normal points away from the centre.
    for (const KtGeFace3d* f : cube.Faces()) {
        AcGeVector3d out = f->Center() - AcGePoint3d(0.5, 0.5, 0.5);
        // The vector from the cube's centre to a face centre is 0.5 long, so twice that is the
        // unit outward normal. The top face gives (0, 0, 0.5) and so (0, 0, 1); an inward normal
        // would differ in sign and fail.
        EXPECT_TRUE(f->Plane().normal().isEqualTo(out * 2.0)) << f->Center().x << f->Center().y << f->Center().z;
    }
}

TEST(KtGeHedron, ExtentIsRecomputedWhenDirty)
{
    KtGeHedron empty;
    KtGeExtent none = empty.Extent();
    EXPECT_TRUE(none.Min().isEqualTo(AcGePoint3d::kOrigin));
    EXPECT_TRUE(none.Max().isEqualTo(AcGePoint3d::kOrigin));
    EXPECT_EQ(none.Flags(), 0u);

    KtGeHedron cube = GeMakeCube();
    // The extent is asked for before the move on purpose: if Transform left an already computed
    // box in force, the second query would still answer 0 to 1.
    KtGeExtent e = cube.Extent();
    EXPECT_TRUE(e.Min().isEqualTo(AcGePoint3d(0, 0, 0)));
    EXPECT_TRUE(e.Max().isEqualTo(AcGePoint3d(1, 1, 1)));
    ASSERT_TRUE(cube.Transform(AcGeMatrix3d::translation(AcGeVector3d(5, 3, 7))));
    e = cube.Extent();
    EXPECT_TRUE(e.Min().isEqualTo(AcGePoint3d(5, 3, 7)));
    EXPECT_TRUE(e.Max().isEqualTo(AcGePoint3d(6, 4, 8)));
}

TEST(KtGeHedron, TransformMovesPointsPlanesNormalsAndMaterials)
{
    KtGeHedron cube = GeMakeCube(true);
    for (KtGeFace3d* f : cube.Faces())
        for (KtGeCoedge3d* c : f->Coedges())
            c->SetVertexNormal(AcGeVector3d(1, 0, 0));
    AcGeMatrix3d rot = AcGeMatrix3d::rotation(KtGeAngle::kPi / 2, AcGeVector3d::kZAxis);
    // The right-hand factor acts first, so the cube turns and then moves. In the other order (1,
    // 0, 0) would go to (11, 0, 0) and end at (0, 11, 0).
    AcGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0)) * rot;
    ASSERT_TRUE(cube.Transform(m));
    // (1, 0, 0) turns to (0, 1, 0) and moves to (10, 1, 0).
    EXPECT_TRUE(cube.Vertex(1)->isEqualTo(AcGePoint3d(10, 1, 0)));
    // The front face (normal -Y) now faces +X.
    EXPECT_TRUE(cube.Face(2)->Plane().normal().isEqualTo(AcGeVector3d(1, 0, 0)));
    // The normal alone would not show a plane that turned but failed to move, so a point on the
    // moved face is measured against it.
    EXPECT_NEAR(cube.Face(2)->Plane().signedDistanceTo(AcGePoint3d(10, 0.5, 0.5)), 0.0, 1e-12);
    // Vertex normals turn as vectors: the translation does not reach them.
    EXPECT_TRUE(cube.Face(0)->Coedges()[0]->VertexNormal().isEqualTo(AcGeVector3d(0, 1, 0)));
    auto* mat = static_cast<GeTestMaterial*>(cube.Face(3)->Material());
    ASSERT_EQ(mat->m_moves.size(), 1u);
    EXPECT_DOUBLE_EQ(mat->m_moves[0], 10.0);

    KtGeHedron before = cube;
    // Scaling Y by zero flattens space and has no inverse. Transform must refuse it and leave the
    // model as the copy taken just before recorded it.
    AcGeMatrix3d singular = AcGeMatrix3d::scaling(AcGeScale3d(1, 0, 1));
    EXPECT_FALSE(cube.Transform(singular));
    EXPECT_EQ(GeTopologyOf(cube), GeTopologyOf(before));
}

TEST(KtGeHedron, CopyIsDeepAndCopiesMaterials)
{
    // The counter is static and shared, so the checks compare with its value at the start rather
    // than with zero. The inner block makes all three hedrons die before the last comparison.
    int live = GeTestMaterial::s_live;
    {
        KtGeHedron cube = GeMakeCube(true);
        cube.SetFlags(0x8000);
        cube.Edge(3)->SetColor(7);
        cube.Edge(3)->SetVisibility(false);
        cube.Face(1)->Coedges()[2]->SetVertexNormal(AcGeVector3d(0, 0, 2));
        EXPECT_EQ(GeTestMaterial::s_live, live + 6);
        KtGeHedron copy(cube);
        EXPECT_EQ(GeTestMaterial::s_live, live + 12);
        EXPECT_EQ(GeTopologyOf(copy), GeTopologyOf(cube));
        EXPECT_EQ(copy.Flags(), 0x8000u);
        EXPECT_EQ(copy.Edge(3)->Color(), 7);
        EXPECT_FALSE(copy.Edge(3)->IsVisible());
        EXPECT_TRUE(copy.Face(1)->Coedges()[2]->VertexNormal().isEqualTo(AcGeVector3d(0, 0, 2)));
        EXPECT_TRUE(copy.IsClosed());
        for (int i = 0; i < 6; ++i) {
            // A different pointer with the same value shows that the material was cloned, neither
            // shared nor made anew.
            EXPECT_NE(copy.Face(i)->Material(), cube.Face(i)->Material());
            EXPECT_EQ(static_cast<GeTestMaterial*>(copy.Face(i)->Material())->m_value, i);
        }
        // Nothing is shared: moving the copy leaves the source.
        ASSERT_TRUE(copy.Transform(AcGeMatrix3d::translation(AcGeVector3d(1, 1, 1))));
        EXPECT_TRUE(cube.Vertex(0)->isEqualTo(AcGePoint3d::kOrigin));
        for (int i = 0; i < 8; ++i)
            EXPECT_NE(copy.Vertex(i), cube.Vertex(i));
        KtGeHedron assigned;
        assigned = cube;
        EXPECT_EQ(GeTopologyOf(assigned), GeTopologyOf(cube));
    }
    // Faces destroy their materials.
    EXPECT_EQ(GeTestMaterial::s_live, live);
}

TEST(KtGeHedron, RemoveFaceDestroysWhatOnlyItUsed)
{
    KtGeHedron h;
    KtGeVertex3dPtrList a = loopOf(h, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    KtGeVertex3dPtrList b = loopOf(h, {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    KtGeFace3d* fa = h.InsertFace(a, nullptr, nullptr);
    KtGeFace3d* fb = h.InsertFace(b, nullptr, nullptr);
    ASSERT_TRUE(fa && fb);
    // RemoveFace takes the face out and leaves it to the caller, which is why fb can still be read
    // and is deleted below. DeleteFace also destroys the face, so fa must not be used after that
    // call.
    ASSERT_TRUE(h.RemoveFace(fb));
    EXPECT_FALSE(h.RemoveFace(fb));
    // The diagonal stays (the first face uses it); the two outer edges of
    // the second face and its lone corner go.
    EXPECT_EQ(h.Edges().GetCount(), 3);
    EXPECT_EQ(h.Vertices().GetCount(), 3);
    EXPECT_EQ(h.Faces().GetCount(), 1);
    EXPECT_TRUE(h.IsLean());
    // The removed face keeps its coedges, but their edge pointers are cleared: two of those edges
    // no longer exist, and a kept pointer would dangle.
    for (KtGeCoedge3d* c : fb->Coedges())
        EXPECT_EQ(c->Edge(), nullptr);
    delete fb;

    EXPECT_TRUE(h.DeleteFace(fa));
    EXPECT_TRUE(h.Edges().IsEmpty());
    EXPECT_TRUE(h.Vertices().IsEmpty());

    KtGeHedron cube = GeMakeCube(true);
    // Read after the cube is built, so its six materials are already in the count and must come
    // off again.
    int live = GeTestMaterial::s_live;
    cube.DeleteAllFaces();
    EXPECT_EQ(GeTestMaterial::s_live, live - 6);
    EXPECT_TRUE(cube.Faces().IsEmpty());
    EXPECT_TRUE(cube.Edges().IsEmpty());
    EXPECT_TRUE(cube.Vertices().IsEmpty());
}

TEST(KtGeHedron, MakeLeanDropsUnusedEdgesAndVertices)
{
    KtGeHedron h;
    KtGeVertex3dPtrList a = loopOf(h, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    ASSERT_NE(h.InsertFace(a, nullptr, nullptr), nullptr);
    KtGeVertex3d* lone = h.InsertVertex(AcGePoint3d(5, 5, 5));
    EXPECT_EQ(h.InsertVertex(lone), lone);
    // A point within tolerance of an existing vertex, here 1e-7 away, yields that vertex instead
    // of a near duplicate.
    EXPECT_EQ(h.InsertVertex(AcGePoint3d(5, 5, 5 + 1e-7)), lone);
    // Starts as true so that the check below proves InsertEdge writes the flag even when the
    // answer is false.
    bool reversed = true;
    KtGeEdge3d* bare = h.InsertEdge(a[0], lone, reversed);
    EXPECT_FALSE(reversed);
    EXPECT_EQ(h.InsertEdge(lone, a[0], reversed), bare);
    EXPECT_TRUE(reversed);
    EXPECT_FALSE(h.IsLean());
    h.MakeLean();
    EXPECT_TRUE(h.IsLean());
    // The lone vertex goes although the bare edge ended on it, so being used by a face is what
    // counts. Four vertices and four edges fall to three of each.
    EXPECT_EQ(h.Vertices().GetCount(), 3);
    EXPECT_EQ(h.Edges().GetCount(), 3);
}

TEST(KtGeFace3d, CoedgeLoopEditsAndFrame)
{
    KtGeHedron h;
    KtGeVertex3dPtrList a = loopOf(h, {{0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}});
    KtGeFace3d* f = h.InsertFace(a, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Center().isEqualTo(AcGePoint3d(1, 1, 2)));
    AcGeMatrix3d ecs = f->ECSMatrix();
    EXPECT_TRUE((ecs * AcGePoint3d::kOrigin).isEqualTo(AcGePoint3d(1, 1, 2)));
    // A vector takes only the rotation of the matrix. Treated as a point, (0, 0, 1) would come out
    // as (1, 1, 3).
    AcGeVector3d z = ecs * AcGeVector3d::kZAxis;
    EXPECT_TRUE(z.isEqualTo(AcGeVector3d::kZAxis));

    KtGeCoedge3d* second = f->Coedges()[1];
    // The coedge survives its removal with its face pointer cleared, so it can be put back. Until
    // then the loop has a gap between a[1] and a[2].
    ASSERT_TRUE(f->RemoveCoedge(second));
    EXPECT_EQ(second->Face(), nullptr);
    EXPECT_FALSE(f->RemoveCoedge(second));
    EXPECT_EQ(f->NumVertices(), 3);
    f->InsertCoedgeAfter(second, f->Coedges()[0]);
    EXPECT_EQ(f->Coedges()[1], second);
    EXPECT_EQ(second->Face(), f);
    KtGeCoedge3d* extra = KtGeCoedge3d::Create(second->Edge(), true);
    // A null position means append at the end of the loop.
    f->InsertCoedgeAfter(extra, nullptr);
    EXPECT_EQ(f->Coedges().back(), extra);
    // The extra coedge runs over an edge the loop already has, so it is taken out again; once
    // removed it is the caller's to delete.
    ASSERT_TRUE(f->RemoveCoedge(extra));
    delete extra;

    EXPECT_EQ(second->StartVertex(), a[1]);
    EXPECT_EQ(second->EndVertex(), a[2]);
    // Reversing swaps the start and end that the coedge reports and leaves the edge alone. It is
    // set back afterwards so that the loop stays connected head to tail.
    second->SetReversed(true);
    EXPECT_EQ(second->StartVertex(), a[2]);
    second->SetReversed(false);
    KtGeCoedge3d orphan(nullptr, false);
    EXPECT_EQ(orphan.StartVertex(), nullptr);
    EXPECT_EQ(orphan.EndVertex(), nullptr);
}

TEST(KtGeHedron, FlagsAndStretch)
{
    KtGeHedron h;
    h.SetFlags(0x8001);
    EXPECT_TRUE(h.FlagsAreSet(0x8000));
    // Every bit of the mask must be set: 0x8001 holds 0x8000 but not 0x2, so 0x8002 is not
    // satisfied.
    EXPECT_FALSE(h.FlagsAreSet(0x8002));
    h.AddFlags(0x2);
    EXPECT_TRUE(h.FlagsAreSet(0x8003));
    h.RemoveFlags(0x8000);
    EXPECT_EQ(h.Flags(), 0x3u);
    KtGeHedron cube = GeMakeCube();
    std::string before = GeTopologyOf(cube);
    // A null first argument makes Stretch return false, and the topology text taken before the
    // call shows that nothing was changed.
    EXPECT_FALSE(cube.Stretch(nullptr, AcGeMatrix3d::kIdentity));
    EXPECT_EQ(GeTopologyOf(cube), before);
}

} // namespace
