// The polyline builder: repeats dropped, vertex values cleaned, polys split
// at the vertex limit and joined, arcs, Bezier and elliptical arcs emitted
// as the builder promises, and every refusal keeping what was built.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/entities/KtDbEntity.h"
#include "core/entities/KtWalkDrawing.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/KtMakePoly.h"
#include "core/geomops/KtPolyEmitter.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// Drives the polyline builder and inspects what it hands over, with no real drawing behind it. A
// test opens a builder, adds points or curves and closes it; finished runs go as a KtGePoly header
// to the installed emitter, through EntAddPoly when there is a drawing and through NewPoly and the
// setters when there is none. RecordingEmitter copies each run into an Emission, which the test
// compares with the input, while the fake drawing supplies recognisable property values. The
// emitter and the settings are shared by the whole process, so the fixture sets them before a test
// and puts them back afterwards.
constexpr double kPi = KtGeAngle::kPi;

// Logs each drawing request with its flags, so the freehand test can tell a poly that was drawn
// from one that was merely made.
class KtTestPoly : public KtDbEntity {
public:
    void RenderAllPanes(unsigned flags) override { renders.push_back(flags); }
    std::vector<unsigned> renders;
};

// One emitted poly as the emitter saw it.
struct Emission {
    // True for a poly made through EntAddPoly, false for one from NewPoly.
    bool viaDrawing = false;
    uint32_t flags = 0;
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices; // empty without the vertex pointer
    double width = 0.0;
    KtProperty property;
    // Not owned here; it is the key by which later setter calls find this record.
    KtDbEntity* entity = nullptr;
    // This and the zero normal are values no test expects, so a missing SetThickness or SetNormal
    // call shows up as a failure.
    double thickness = -1.0;
    AcGeVector3d normal{0, 0, 0};
    // Only a mark: the entity itself stays alive in m_entities, so a test can still look at the
    // record after DeletePoly.
    bool deleted = false;
};

class RecordingEmitter : public KtPolyEmitter {
public:
    // An error status makes no entity and records nothing, while a warning still makes one and is
    // passed back with it. The builder has to tell the two apart.
    KtStatus EntAddPoly(KtPolyDrawing*, const KtGePoly& header, const KtProperty& property,
        KtDbEntity*& entity) override
    {
        entity = nullptr;
        if (KtStatusFlags(addStatus) & CADMSG_ERROR)
            return addStatus;
        entity = record(header, true);
        at(entity).property = property;
        return addStatus;
    }
    // Records the poly even when newStatus is a refusal, because the builder must then delete an
    // entity that already exists.
    KtStatus NewPoly(const KtGePoly& header, KtDbEntity*& entity) override
    {
        entity = record(header, false);
        return newStatus;
    }
    void SetProperty(KtDbEntity* poly, const KtProperty& property) override { at(poly).property = property; }
    void SetThickness(KtDbEntity* poly, double t) override { at(poly).thickness = t; }
    void SetNormal(KtDbEntity* poly, const AcGeVector3d& n) override { at(poly).normal = n; }
    void DeletePoly(KtDbEntity* poly) override { at(poly).deleted = true; }

    // Set by a test to make the next emissions fail or warn; they hold until changed.
    KtStatus addStatus = KT_STATUS_OK;
    KtStatus newStatus = KT_STATUS_OK;
    std::vector<Emission> emitted;

private:
    // The points and vertices are copied because the header holds only pointers to them, and the
    // builder goes on to other points before the test looks. The entity is held by a unique_ptr,
    // so its address stays valid however far the vectors grow.
    KtDbEntity* record(const KtGePoly& header, bool viaDrawing)
    {
        m_entities.push_back(std::make_unique<KtTestPoly>());
        Emission e;
        e.viaDrawing = viaDrawing;
        e.flags = header.m_flags;
        e.width = header.m_width;
        e.points.assign(header.m_points, header.m_points + header.m_count);
        // The pointer is null when the poly was opened without vertex data, and the record's
        // vertices then stay empty.
        if (header.m_vertices)
            e.vertices.assign(header.m_vertices, header.m_vertices + header.m_count);
        e.entity = m_entities.back().get();
        emitted.push_back(e);
        return e.entity;
    }
    // The reference holds only until the next record call, since adding to emitted can move its
    // elements.
    Emission& at(KtDbEntity* poly)
    {
        for (Emission& e : emitted)
            if (e.entity == poly)
                return e;
        ADD_FAILURE() << "unknown poly";
        return emitted.front();
    }
    std::vector<std::unique_ptr<KtDbEntity>> m_entities;
};

// The current pen values of the drawing; everything else answers nothing.
class FakeWalk : public KtWalkDrawing {
public:
    KtDbEntities* GetEntitiesObject() override { return nullptr; }
    KtMemHeap* SmallBlockHeap() override { return nullptr; }
    KtDbList* GetListMain() override { return nullptr; }
    std::int32_t SymbolFirstRow() const override { return 0; }
    std::int32_t SymbolRowCount() const override { return 0; }
    bool SymbolRow(std::int32_t, KtDbEntity*&) override { return false; }
    KtDbEntity* FindSymbol(const std::string&) override { return nullptr; }
    std::int32_t ListFirstRow() const override { return 0; }
    std::int32_t ListRowCount() const override { return 0; }
    bool ListRow(std::int32_t, KtDbList*&) override { return false; }
    void UndoClear() override {}
    void SetDrawingModifiedFlag(bool) override {}
    void CurrentPenValues(std::int32_t& c, std::int32_t& w, std::int32_t& s) const override
    {
        // Three different values, so that Merge gives 5 * 100 + 2 * 10 + 3 = 523 and swapped
        // arguments would show.
        c = 5, w = 2, s = 3;
    }
    // The pen row of a combination, made up so that the test can tell it.
    std::int32_t Merge(std::int32_t c, std::int32_t w, std::int32_t s) override { return c * 100 + w * 10 + s; }
    std::int32_t KeyboardInput() const override { return 4; }
    double CurrentStyleScale() const override { return 2.5; }
};

// The colour, hatch and gradient values all differ, so the pattern index of an emitted poly tells
// which of them was read.
class FakePolyDrawing : public KtPolyDrawing {
public:
    KtWalkDrawing* WalkDrawing() override { return &walk; }
    std::int32_t PatternMethod() const override { return patternMethod; }
    std::int32_t FillColor() const override { return 11; }
    std::int32_t HatchStyle() const override { return 22; }
    std::int32_t FillGradient() const override { return 66; }

    FakeWalk walk;
    // Decides which of the three values open should take; a test changes it before opening.
    std::int32_t patternMethod = 0;
};

class KtMakePolyTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
        // The emitter is a member of the fixture and is installed by address, so TearDown has to
        // take it out before the fixture is destroyed.
        KtPolyEmitterInstall(&emitter);
    }
    void TearDown() override
    {
        KtPolyEmitterInstall(nullptr);
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    // Called before open in the tests that use it. The value would outlast the test if the fixture
    // did not reset the settings.
    void setLimit(int32_t n) { ASSERT_EQ(KtIni::SetIndex(kMaxVertices, n), KT_STATUS_OK); }

    RecordingEmitter emitter;
    FakePolyDrawing drawing;
    // The 32 is no cap on the points: one test stores 4096 in this builder without an emission.
    KtMakePoly builder{32};
};

KtGePoint3d P(double x, double y = 0.0) { return {x, y, 0.0}; }

// The point at 1 + 1e-12 counts as a repeat of 1, so equality has a tolerance. A loop header at
// the same place is kept, because dropping it would lose the start of the loop.
TEST_F(KtMakePolyTest, RepeatsAreDroppedUnlessTheyStartALoop)
{
    builder.open(&drawing, KtGePoly::kHasVertexData, nullptr, 0);
    // add returns the poly it had to emit to make room, so null is the normal answer and not a
    // failure.
    EXPECT_EQ(builder.add(P(0)), nullptr);
    builder.add(P(0));
    builder.add(P(1));
    builder.add(P(1 + 1e-12));
    EXPECT_EQ(builder.getSize(), 2u);
    builder.add(P(1), KtGeVertex(0.0, 0.0, 0.0, KtGeVertex::kLoopHeader));
    EXPECT_EQ(builder.getSize(), 3u);
    EXPECT_TRUE(builder.getVertex(2).isLoopHeader());
}

// The limit is on the size without its sign, and a value of exactly 1e-6 is kept: 9e-7 and -9e-7
// become zero, while 1e-6 and -1e-6 stay as given.
TEST_F(KtMakePolyTest, TinyWidthsAndBulgesBecomeExactlyZero)
{
    builder.open(&drawing, KtGePoly::kHasVertexData, nullptr, 0);
    builder.add(P(0), KtGeVertex(9e-7, -9e-7, 5e-7, 0));
    builder.add(P(1), KtGeVertex(1e-6, -1e-6, 1e-6, 0));
    EXPECT_EQ(builder.getVertex(0).startWidth, 0.0);
    EXPECT_EQ(builder.getVertex(0).endWidth, 0.0);
    EXPECT_EQ(builder.getVertex(0).bulge, 0.0);
    EXPECT_EQ(builder.getVertex(1).startWidth, 1e-6);
    EXPECT_EQ(builder.getVertex(1).endWidth, -1e-6);
    EXPECT_EQ(builder.getVertex(1).bulge, 1e-6);
}

TEST_F(KtMakePolyTest, AnOpenRunSplitsAtTheLimitAndThePiecesShareAPoint)
{
    // The default limit, 4096.
    builder.open(&drawing, 0, nullptr, 0);
    // Set once for the whole run; the second piece must carry the thickness too, not just the
    // first.
    builder.setThickness(2.0);
    builder.setNormal(AcGeVector3d(0, 1, 0));
    // Reaching the limit does not emit. The poly goes out when one more point arrives, so a run of
    // exactly 4096 points stays a single poly.
    for (int i = 1; i <= 4096; ++i)
        ASSERT_EQ(builder.add(P(i)), nullptr) << i;
    KtDbEntity* first = builder.add(P(4097));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(emitter.emitted.size(), 1u);
    const Emission& e = emitter.emitted[0];
    EXPECT_TRUE(e.viaDrawing);
    EXPECT_EQ(e.entity, first);
    ASSERT_EQ(e.points.size(), 4096u);
    EXPECT_EQ(e.points.front().x, 1.0);
    EXPECT_EQ(e.points.back().x, 4096.0);
    EXPECT_TRUE(e.vertices.empty()); // no vertex data in the flag word
    EXPECT_EQ(e.thickness, 2.0);
    EXPECT_EQ(e.normal.y, 1.0);
    // The last emitted point is carried over ahead of the new one, since otherwise the stretch
    // from 4096 to 4097 would belong to neither piece.
    ASSERT_EQ(builder.getSize(), 2u);
    EXPECT_EQ(builder.getPoint(0).x, 4096.0);
    EXPECT_EQ(builder.getPoint(1).x, 4097.0);
    ASSERT_NE(builder.close(), nullptr);
    ASSERT_EQ(emitter.emitted.size(), 2u);
    EXPECT_EQ(emitter.emitted[1].points.size(), 2u);
    EXPECT_EQ(emitter.emitted[1].thickness, 2.0);
}

// Cutting a closed run into open pieces would lose its area, so each piece is closed and starts
// with the run's first point and the last point of the piece before.
TEST_F(KtMakePolyTest, AClosedRunBecomesAFanFromItsFirstPoint)
{
    setLimit(325);
    builder.open(&drawing, KtGePoly::kClosed | KtGePoly::kHasVertexData, nullptr, 0);
    const int n = 700;
    // The angles run to 6.99, past a full turn, so the last point does not fall on the first and
    // close has no repeat to drop.
    for (int i = 0; i < n; ++i)
        builder.add(P(std::cos(i * 0.01), std::sin(i * 0.01)), KtGeVertex(0.0, 0.0, 0.0, i == 0 ? 0u : 0u));
    builder.close();
    // 325, then 2 carried + 323 new, then the rest.
    ASSERT_EQ(emitter.emitted.size(), 3u);
    // Of 700 points the first poly takes 325 and the second 323 new ones, which leaves 52; with
    // the two carried points the last has 54.
    EXPECT_EQ(emitter.emitted[0].points.size(), 325u);
    EXPECT_EQ(emitter.emitted[1].points.size(), 325u);
    EXPECT_EQ(emitter.emitted[2].points.size(), size_t(n - 325 - 323 + 2));
    for (size_t k = 0; k < emitter.emitted.size(); ++k) {
        EXPECT_EQ(emitter.emitted[k].points.front().x, 1.0) << k;
        EXPECT_NE(emitter.emitted[k].flags & KtGePoly::kClosed, 0u);
        EXPECT_EQ(emitter.emitted[k].vertices.size(), emitter.emitted[k].points.size());
    }
    // Each blade continues from the last point of the one before.
    EXPECT_TRUE(emitter.emitted[1].points[1] == emitter.emitted[0].points.back());
    EXPECT_TRUE(emitter.emitted[2].points[1] == emitter.emitted[1].points.back());
}

// The repeat is left out of the emitted poly only, since the closed flag already draws that side:
// four points in the builder, three in the poly.
TEST_F(KtMakePolyTest, CloseStoresARepeatedClosingPointOnce)
{
    builder.open(&drawing, KtGePoly::kClosed, nullptr, 0);
    for (const KtGePoint3d& p : {P(0), P(1), P(1, 1), P(0)})
        builder.add(p);
    ASSERT_NE(builder.close(), nullptr);
    EXPECT_EQ(emitter.emitted.back().points.size(), 3u);
    EXPECT_EQ(builder.getSize(), 4u); // close keeps the builder's points

    // Two points: nothing is dropped even when closed.
    KtMakePoly two;
    two.open(&drawing, KtGePoly::kClosed, nullptr, 0);
    two.add(P(0));
    two.add(P(1));
    ASSERT_NE(two.close(), nullptr);
    EXPECT_EQ(emitter.emitted.back().points.size(), 2u);

    // A single point makes no poly. close answers null without calling the emitter and leaves the
    // point in the builder.
    KtMakePoly one;
    one.open(&drawing, 0, nullptr, 0);
    one.add(P(0));
    size_t before = emitter.emitted.size();
    EXPECT_EQ(one.close(), nullptr);
    EXPECT_EQ(emitter.emitted.size(), before);
    EXPECT_EQ(one.getSize(), 1u);
}

// A bulge is the tangent of a quarter of the arc's angle, so a quarter circle gives tan(pi/8),
// about 0.414. It sits on the vertex where the arc begins, which is why the second vertex has
// none.
TEST_F(KtMakePolyTest, ArcsBecomeBulgesForwardsOrBackwards)
{
    const KtGeCircArc2d quarter(KtGePoint2d(0, 0), 1.0, 0.0, kPi / 2, AcGeVector2d(1, 0), false);
    const double b = std::tan(kPi / 8);
    builder.open(&drawing, KtGePoly::kHasVertexData, nullptr, 0);
    builder.addArc(quarter, 8, 0.5, 1);
    ASSERT_EQ(builder.getSize(), 2u);
    EXPECT_NEAR(builder.getPoint(0).x, 1.0, 1e-12);
    EXPECT_NEAR(builder.getPoint(1).y, 1.0, 1e-12);
    EXPECT_NEAR(builder.getVertex(0).bulge, b, 1e-12);
    EXPECT_EQ(builder.getVertex(0).startWidth, 0.5);
    EXPECT_EQ(builder.getVertex(1).flags, 1u);
    EXPECT_EQ(builder.getVertex(1).bulge, 0.0);

    // From a point on the arc's end the arc runs backwards.
    KtMakePoly back;
    back.open(&drawing, KtGePoly::kHasVertexData, nullptr, 0);
    // (0, 1) is the end of the quarter, so it is walked to its start at (1, 0). That is clockwise,
    // and the bulge turns negative.
    back.add(P(0, 1));
    back.addArc(quarter, 8, 0.0, 0);
    ASSERT_EQ(back.getSize(), 2u);
    EXPECT_NEAR(back.getVertex(0).bulge, -b, 1e-12);
    EXPECT_NEAR(back.getPoint(1).x, 1.0, 1e-12);
    // From elsewhere it continues to the arc's end.
    KtMakePoly on;
    on.open(&drawing, KtGePoly::kHasVertexData, nullptr, 0);
    // (1, 0) is the arc's own start. It is not stored again; the existing vertex takes the bulge,
    // which leaves two points.
    on.add(P(1, 0));
    on.addArc(quarter, 8, 0.0, 0);
    ASSERT_EQ(on.getSize(), 2u);
    EXPECT_NEAR(on.getVertex(0).bulge, b, 1e-12);
}

// The start is already in the builder and is not part of the count: 4 new points divide the
// quarter into steps of pi/8, and the last lies on the arc's end.
TEST_F(KtMakePolyTest, ArcAsVerticesAddsCountPointsAfterTheStart)
{
    const KtGeCircArc2d quarter(KtGePoint2d(0, 0), 2.0, 0.0, kPi / 2, AcGeVector2d(1, 0), false);
    builder.open(&drawing, 0, nullptr, 0);
    builder.add(P(2, 0));
    EXPECT_EQ(builder.addArcAsVertices(quarter, 4, 0.0, 0), nullptr);
    ASSERT_EQ(builder.getSize(), 5u);
    for (unsigned k = 1; k <= 4; ++k) {
        EXPECT_NEAR(builder.getPoint(k).x, 2 * std::cos(k * kPi / 8), 1e-12);
        EXPECT_NEAR(builder.getPoint(k).y, 2 * std::sin(k * kPi / 8), 1e-12);
    }
    // More points than the vertex limit allows: nothing at all.
    builder.addArcAsVertices(quarter, 1u << 31, 0.0, 0);
    // A count of zero is refused like the huge one, so the size stays 5 after both calls.
    builder.addArcAsVertices(quarter, 0, 0.0, 0);
    EXPECT_EQ(builder.getSize(), 5u);
}

// The piece ends (even indices) lie on the ellipse; the joints and every
// arc of the chain, rebuilt from its bulge at its middle, lie close to it:
// an independent check of the biarcs (a wrong bulge sign lands far off).
constexpr double kBiarcClose = 1e-2;

// The ellipse is centred on the origin with semi-axis a along x. closedTo is the vertex the last
// one joins up with; an index past the end, such as 99, marks an open chain whose last vertex
// starts no arc.
void ExpectOnEllipse(const KtMakePoly& b, double a, double minor, unsigned closedTo)
{
    const unsigned n = b.getSize();
    for (unsigned k = 0; k < n; ++k) {
        KtGePoint3d p = b.getPoint(k);
        // Even vertices are ends of pieces and computed on the ellipse itself, so they get the
        // tight tolerance. The joint of a biarc lies merely near the curve.
        EXPECT_NEAR(p.x * p.x / (a * a) + p.y * p.y / (minor * minor), 1.0, k % 2 ? kBiarcClose : 1e-9) << k;
        unsigned next = k + 1 < n ? k + 1 : closedTo;
        if (next >= n)
            continue;
        KtGeCircArc2d arc;
        double bulge = b.getVertex(k).bulge;
        ASSERT_EQ(CAD_GeoBulgeToArc(p, b.getPoint(next), bulge, &arc), KT_STATUS_OK) << k;
        // The mean of the two angles is the middle of the arc as long as the end angle lies above
        // the start; with a wrapped end it would point to the opposite side.
        double mid = (double(arc.StartAng()) + double(arc.EndAng())) / 2;
        double mx = arc.Center().x + arc.Radius() * std::cos(mid);
        double my = arc.Center().y + arc.Radius() * std::sin(mid);
        EXPECT_NEAR(mx * mx / (a * a) + my * my / (minor * minor), 1.0, kBiarcClose) << k;
    }
}

// The second point is the major axis as a vector from the centre and 0.5 the ratio of the axes, so
// P(2) gives semi-axes 2 and 1. A piece covers pi/4 and takes two vertices, its start and its
// joint.
TEST_F(KtMakePolyTest, EllipticalArcsBecomeChainsOfBiarcs)
{
    builder.open(&drawing, KtGePoly::kHasVertexData, nullptr, 0);
    builder.addEllipticalArc(P(0), P(2), 0.5, 0.0, kPi, 20, 0.0, 0);
    // Four pieces: eight vertices and the end point.
    ASSERT_EQ(builder.getSize(), 9u);
    EXPECT_NEAR(builder.getPoint(0).x, 2.0, 1e-12);
    EXPECT_NEAR(builder.getPoint(8).x, -2.0, 1e-12);
    ExpectOnEllipse(builder, 2.0, 1.0, 99);
    // The arc runs counter-clockwise, so every bulge in the chain is positive; a biarc half turned
    // the wrong way would show here.
    for (unsigned k = 0; k < 8; ++k)
        EXPECT_GT(builder.getVertex(k).bulge, 0.0) << k;

    KtMakePoly full;
    full.open(&drawing, KtGePoly::kClosed | KtGePoly::kHasVertexData, nullptr, 0);
    // The end of a full turn coincides with its start. The closed flag draws that last arc, so no
    // seventeenth vertex is stored.
    full.addEllipticalArc(P(0), P(0, 3), 0.5, 0.0, 2 * kPi, 20, 0.0, 0);
    // Eight pieces: sixteen vertices, the closing left to the flag word.
    ASSERT_EQ(full.getSize(), 16u);
    // The major axis along y: x^2/1.5^2 + y^2/3^2.
    for (unsigned k = 0; k < 16; ++k) {
        KtGePoint3d p = full.getPoint(k);
        EXPECT_NEAR(p.x * p.x / 2.25 + p.y * p.y / 9.0, 1.0, k % 2 ? kBiarcClose : 1e-9) << k;
    }
}

// The arc begins at (2, 0), the last point already there, so its nine points add only eight. The
// first bulge must go onto that existing vertex, index 1, or the chain would start with a straight
// side.
TEST_F(KtMakePolyTest, AnEllipticalArcContinuingFromItsStartBulgesTheLastVertex)
{
    builder.open(&drawing, KtGePoly::kHasVertexData, nullptr, 0);
    builder.add(P(-1, 0));
    builder.add(P(2, 0));
    builder.addEllipticalArc(P(0), P(2), 0.5, 0.0, kPi, 20, 0.0, 0);
    ASSERT_EQ(builder.getSize(), 10u);
    EXPECT_GT(builder.getVertex(1).bulge, 0.0);
}

TEST_F(KtMakePolyTest, BezierPointsWithTheRepeatedFirstDropped)
{
    builder.open(&drawing, KtGePoly::kHasVertexData, nullptr, 0);
    builder.add(P(0));
    // Four points means t = 0, 1/3, 2/3 and 1 with both ends counted. The one at t = 0 repeats the
    // point already added, so three are new.
    builder.addBezier(P(0), P(1, 1), P(2, 1), P(3), 4, 0.25, 1);
    ASSERT_EQ(builder.getSize(), 4u);
    // The cubic at t = 1/3: (1, 2/3).
    EXPECT_NEAR(builder.getPoint(1).x, 1.0, 1e-12);
    EXPECT_NEAR(builder.getPoint(1).y, 2.0 / 3.0, 1e-12);
    EXPECT_EQ(builder.getVertex(1).startWidth, 0.25);
    EXPECT_EQ(builder.getVertex(1).flags, 1u);
    EXPECT_EQ(builder.getPoint(3).x, 3.0);
    // A count too large for the vertex limit and a count of zero both leave the builder as it was.
    builder.addBezier(P(3), P(4, 1), P(5, 1), P(6), 1u << 31, 0.0, 0);
    builder.addBezier(P(3), P(4, 1), P(5, 1), P(6), 0, 0.0, 0);
    EXPECT_EQ(builder.getSize(), 4u);
}

// A curve is not split when it would overflow: 320 points and 10 more pass 325, so the 320 go out
// first, although five places are free. The builder then holds the carried point at 319 and the
// nine new ones.
TEST_F(KtMakePolyTest, ACurveThatWouldCrossTheLimitStartsANewPolyFirst)
{
    setLimit(325);
    builder.open(&drawing, 0, nullptr, 0);
    for (int i = 0; i < 320; ++i)
        builder.add(P(i));
    KtDbEntity* emitted = builder.addBezier(P(319), P(320, 5), P(330, 5), P(340), 10, 0.0, 0);
    ASSERT_NE(emitted, nullptr);
    ASSERT_EQ(emitter.emitted.size(), 1u);
    EXPECT_EQ(emitter.emitted[0].points.size(), 320u);
    // The carried point, then the curve less its repeated first point.
    EXPECT_EQ(builder.getSize(), 10u);
}

// Without a drawing the poly comes from NewPoly and the builder has to set the property, the
// normal and the thickness itself. With none given, the normal is (0, 0, 1) and the thickness 0.
TEST_F(KtMakePolyTest, WithoutADrawingPolysAreTheCallers)
{
    KtProperty given;
    given.SetPen(7);
    given.SetPattern(2, 9);
    builder.open(nullptr, 0, &given, 1);
    builder.add(P(0));
    builder.add(P(1));
    ASSERT_NE(builder.close(), nullptr);
    const Emission& e = emitter.emitted.back();
    EXPECT_FALSE(e.viaDrawing);
    EXPECT_EQ(e.property.Pen(), 7);
    EXPECT_EQ(e.property.PatternMethod(), 2);
    EXPECT_EQ(e.property.PatternIndex(), 9);
    EXPECT_EQ(e.normal.z, 1.0);
    EXPECT_EQ(e.thickness, 0.0);

    // A poly the entity refuses is deleted and nothing comes back.
    emitter.newStatus = KtStatusMake(8648, kMsgWarning);
    EXPECT_EQ(builder.close(), nullptr);
    EXPECT_TRUE(emitter.emitted.back().deleted);
    EXPECT_EQ(builder.getSize(), 2u);
}

// A failed emission must not lose points, so the builder grows past its limit and tries again with
// the next add.
TEST_F(KtMakePolyTest, ARefusedEmissionKeepsThePointsAndIsTriedAgain)
{
    setLimit(325);
    emitter.addStatus = KtStatusMake(8662, kMsgErrorBox);
    builder.open(&drawing, 0, nullptr, 0);
    // From the 326th point on, each add tries to emit and is refused. It answers null but still
    // stores its point, which gives 330.
    for (int i = 0; i < 330; ++i)
        EXPECT_EQ(builder.add(P(i)), nullptr);
    EXPECT_EQ(builder.getSize(), 330u);
    emitter.addStatus = KT_STATUS_OK;
    // The waiting run goes out whole, 330 points in spite of the limit of 325. Left are the
    // carried point at 329 and the new one at 1000.
    ASSERT_NE(builder.add(P(1000)), nullptr);
    EXPECT_EQ(emitter.emitted.back().points.size(), 330u);
    EXPECT_EQ(builder.getSize(), 2u);
    // A drawing's warning status without an entity goes on all the same.
    emitter.addStatus = KtStatusMake(8648, kMsgWarning);
    builder.close();
    EXPECT_EQ(builder.getSize(), 2u);
}

TEST_F(KtMakePolyTest, TheRefusingEmitterMakesNothingAndLosesNothing)
{
    // Installing null does not leave the builder without an emitter: one that refuses takes over,
    // so close answers null with a drawing as well as without.
    KtPolyEmitterInstall(nullptr);
    builder.open(&drawing, 0, nullptr, 0);
    builder.add(P(0));
    builder.add(P(1));
    EXPECT_EQ(builder.close(), nullptr);
    EXPECT_EQ(builder.getSize(), 2u);
    KtMakePoly free;
    KtProperty given;
    free.open(nullptr, 0, &given, 1);
    free.add(P(0));
    free.add(P(1));
    EXPECT_EQ(free.close(), nullptr);
    EXPECT_EQ(free.getSize(), 2u);
}

TEST_F(KtMakePolyTest, OpenTakesTheDrawingsPropertiesAndPattern)
{
    struct Row {
        // The drawing's pattern method, followed by the method and index the emitted property
        // should have. Method 3 is not taken over and ends as no pattern, the same as 0.
        std::int32_t method;
        std::int32_t wantMethod;
        std::int32_t wantValue;
    };
    // A new builder is opened for each row, because the drawing's values are read at open and not
    // at close.
    for (Row row : {Row{1, 1, 11}, Row{2, 2, 22}, Row{6, 6, 66}, Row{3, 0, 0}, Row{0, 0, 0}}) {
        drawing.patternMethod = row.method;
        KtMakePoly b;
        b.open(&drawing, 0, nullptr, 0);
        b.add(P(0));
        b.add(P(1));
        ASSERT_NE(b.close(), nullptr);
        const KtProperty& p = emitter.emitted.back().property;
        EXPECT_EQ(p.PatternMethod(), row.wantMethod) << row.method;
        EXPECT_EQ(p.PatternIndex(), row.wantValue) << row.method;
        // The current pen of colour 5, width 2, style 3; keyboard input; scale.
        EXPECT_EQ(p.Pen(), 523);
        EXPECT_EQ(p.Mode(), 4u);
        EXPECT_EQ(p.StyleScale(), 2.5);
    }
    // A given property keeps its pattern with keep pattern set.
    drawing.patternMethod = 1;
    // The drawing offers method 1 with colour 11, but the last argument of open is 1, so the
    // property's own 2 and 5 must come through.
    KtProperty given;
    given.SetPattern(2, 5);
    KtMakePoly kept;
    kept.open(&drawing, 0, &given, 1);
    kept.add(P(0));
    kept.add(P(1));
    kept.close();
    EXPECT_EQ(emitter.emitted.back().property.PatternMethod(), 2);
    EXPECT_EQ(emitter.emitted.back().property.PatternIndex(), 5);
}

// A refused open leaves the builder shut: later adds are ignored and close has nothing to emit.
TEST_F(KtMakePolyTest, OpenWithNothingToTakePropertiesFromIsRefused)
{
    builder.open(nullptr, 0, nullptr, 1);
    builder.add(P(0));
    builder.add(P(1));
    EXPECT_EQ(builder.getSize(), 0u);
    EXPECT_EQ(builder.close(), nullptr);
    KtProperty given;
    // A property is given this time, but without keep pattern its pattern would have to come from
    // a drawing, and there is none.
    builder.open(nullptr, 0, &given, 0);
    builder.add(P(0));
    EXPECT_EQ(builder.getSize(), 0u);
    EXPECT_TRUE(emitter.emitted.empty());
}

// The elliptical arcs fail for different reasons: a ratio of zero, a ratio that is no number, a
// major axis of no length, and an axis of 1e300 whose square overflows to infinity. None may leave
// a part of its chain behind.
TEST_F(KtMakePolyTest, BadInputAddsNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    builder.open(&drawing, KtGePoly::kHasVertexData, nullptr, 0);
    builder.add(P(nan));
    builder.add(P(0, inf));
    EXPECT_EQ(builder.getSize(), 0u);
    builder.addEllipticalArc(P(0), P(2), 0.0, 0.0, kPi, 20, 0.0, 0);
    builder.addEllipticalArc(P(0), P(2), nan, 0.0, kPi, 20, 0.0, 0);
    builder.addEllipticalArc(P(0), P(0), 0.5, 0.0, kPi, 20, 0.0, 0);
    builder.addEllipticalArc(P(0), P(1e300), 0.5, 0.0, kPi, 20, 0.0, 0);
    EXPECT_EQ(builder.getSize(), 0u);
    EXPECT_EQ(builder.addFreehandBezier(nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(builder.getSize(), 0u);
}

// Reading past the end is allowed and gives the origin and a plain vertex. So a zero point from
// getPoint does not prove that a point is stored there; getSize does.
TEST_F(KtMakePolyTest, PointsVerticesAndTransformByIndex)
{
    builder.open(&drawing, KtGePoly::kHasVertexData, nullptr, 0);
    builder.add(P(1, 2), KtGeVertex(1.0, 2.0, 0.5, 1));
    builder.add(P(3, 4));
    EXPECT_TRUE(builder.getPoint(2) == P(0, 0));
    EXPECT_EQ(builder.getVertex(5).bulge, 0.0);
    EXPECT_EQ(builder.getVertex(5).flags, 0u);
    builder.setAt(1, P(5, 6), KtGeVertex(0.0, 0.0, 0.25, 0));
    // Index 9 is past the end, and the call must not disturb the two stored points.
    builder.setAt(9, P(7, 7));
    EXPECT_TRUE(builder.getPoint(1) == P(5, 6));
    EXPECT_EQ(builder.getVertex(1).bulge, 0.25);
    KtGeMatrix3d shift;
    shift.setToTranslation(AcGeVector3d(10, 0, 0));
    // The shift moves the points and leaves the bulge at 0.5, since a bulge depends on the arc's
    // angle and not on its place.
    EXPECT_EQ(builder.transformBy(shift), 1);
    EXPECT_TRUE(builder.getPoint(0) == P(11, 2));
    EXPECT_EQ(builder.getVertex(0).bulge, 0.5);
    builder.abort();
    EXPECT_EQ(builder.getSize(), 0u);
}

TEST_F(KtMakePolyTest, AFreehandFitReachingTheLimitDrawsEachEmittedPolyAtOnce)
{
    // A fitted segment adds seven points after its first, so one fits into a poly of 12 but two,
    // with 15, do not. That forces several emissions within one call.
    setLimit(12);
    KtView view(nullptr, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 400, 400);
    view.SetView2d(CRect(0, 0, 400, 400), box, nullptr);
    // A wave the fit needs many segments for: more points than the limit.
    std::vector<KtGePoint3d> stroke;
    for (int i = 0; i < 300; ++i)
        stroke.push_back(P(20 + i, 200 + 60 * std::sin(i / 12.0)));
    builder.open(&drawing, 0, nullptr, 0);
    // The answer is null although polys were emitted: one pointer could not name them all, and
    // they have been drawn by then.
    EXPECT_EQ(builder.addFreehandBezier(stroke.data(), static_cast<int>(stroke.size()), &view), nullptr);
    ASSERT_GE(emitter.emitted.size(), 2u);
    for (const Emission& e : emitter.emitted) {
        EXPECT_TRUE(e.viaDrawing);
        EXPECT_LE(e.points.size(), 12u);
        // The cast holds because record makes nothing but KtTestPoly. The vector must be a single
        // 0, which means drawn once and with no flags.
        EXPECT_EQ(static_cast<KtTestPoly*>(e.entity)->renders, std::vector<unsigned>{0});
    }
    // Each poly starts where the one before it ended; the rest waits in the
    // builder.
    for (size_t k = 1; k < emitter.emitted.size(); ++k)
        EXPECT_EQ(emitter.emitted[k].points.front(), emitter.emitted[k - 1].points.back()) << k;
    // After the last emission at least the carried point remains, so a following add or close
    // continues the line without a gap.
    ASSERT_GE(builder.getSize(), 1u);
    EXPECT_EQ(builder.getPoint(0), emitter.emitted.back().points.back());
    // Without a drawing the polys are the caller's and are not drawn.
    KtMakePoly free{32};
    KtProperty property;
    free.open(nullptr, 0, &property, 1);
    // Marks where the polys of the builder without a drawing begin, so the drawn ones from the
    // first half are not checked again.
    const size_t before = emitter.emitted.size();
    free.addFreehandBezier(stroke.data(), static_cast<int>(stroke.size()), &view);
    ASSERT_GT(emitter.emitted.size(), before);
    for (size_t k = before; k < emitter.emitted.size(); ++k)
        EXPECT_TRUE(static_cast<KtTestPoly*>(emitter.emitted[k].entity)->renders.empty()) << k;
}

} // namespace
