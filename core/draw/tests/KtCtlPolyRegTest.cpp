// The default fields of the polygon and corner commands: found by
// id, showing the drawing's value, taking a typed one into it and refusing
// values that are no numbers or out of range with the warning sound.
#include "core/draw/KtCtl_PolyReg.h"

#include <cmath>
#include <limits>
#include <memory>

#include "core/app/KtCtlRegistry.h"
#include "core/draw/KtCmd_PolyReg.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/polys/KtDbPoly.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

class KtCtlPolyRegTest : public KtDrawTest {
protected:
    // No bar is set, so a control made here edits the drawing's default. Tests that want to edit a
    // polygon call SetBar on the result afterwards. Null comes back when the id is unknown or the
    // control is not a KtCtlData.
    std::unique_ptr<KtCtlData> Make(int id)
    {
        const KtCtlCreator create = KtFindControlClass(id);
        EXPECT_NE(create, nullptr) << id;
        if (!create)
            return nullptr;
        std::unique_ptr<KtCtl> made(create(id));
        auto* data = dynamic_cast<KtCtlData*>(made.get());
        EXPECT_NE(data, nullptr) << id;
        if (!data)
            return nullptr;
        // The cast has succeeded, so ownership can pass to the typed pointer; before this, an
        // early return leaves the object to made.
        made.release();
        std::unique_ptr<KtCtlData> control(data);
        EXPECT_TRUE(control->Init());
        return control;
    }
};

TEST_F(KtCtlPolyRegTest, TheNumberOfSidesTakesWholeNumbersFromThreeToThirtyTwo)
{
    dwg->SetPolygonSides(6);
    auto control = Make(2391);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetField().values[0], 6);
    struct Case {
        // The rows build on each other: after 32 is accepted, each refused row expects 32 to
        // remain, so their order matters. 2147483648 is one more than a signed 32-bit integer
        // holds, and 4.5 is refused rather than rounded. The final 12 shows that the field still
        // accepts values after a run of refusals.
        double typed;
        unsigned after; // the drawing's sides afterwards
        bool beep;
    } cases[] = {{3, 3, false}, {32, 32, false}, {2, 32, true}, {33, 32, true}, {0, 32, true},
        {2147483648.0, 32, true}, {4.5, 32, true}, {kNaN, 32, true}, {kInf, 32, true}, {12, 12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_out.sounds.clear();
        control->ApplyNumber(0, c.typed);
        EXPECT_EQ(dwg->PolygonSides(), c.after);
        EXPECT_EQ(Beeps(), c.beep ? 1u : 0u);
        // A refused number must also leave the field, which goes back to the stored count.
        EXPECT_EQ(control->GetField().values[0], double(c.after));
    }
}

TEST_F(KtCtlPolyRegTest, CornerLengthsStoreTheSizeAndRefuseNonNumbers)
{
    for (int id : {3519, 3520}) {
        SCOPED_TRACE(id);
        dwg->SetCornerLength1(1);
        dwg->SetCornerLength2(1);
        auto control = Make(id);
        ASSERT_NE(control, nullptr);
        // Reads the variable that belongs to the id under test, 3519 for the first length and 3520
        // for the second.
        auto value = [&] { return id == 3519 ? dwg->CornerLength1() : dwg->CornerLength2(); };
        // The sign is dropped and not refused, so -5 is stored as 5.
        control->ApplyNumber(0, -5);
        EXPECT_EQ(value(), 5.0);
        m_out.sounds.clear();
        control->ApplyNumber(0, kNaN);
        EXPECT_EQ(value(), 5.0);
        EXPECT_EQ(Beeps(), 1u);
        control->ApplyNumber(0, kInf);
        EXPECT_EQ(value(), 5.0);
    }
}

TEST_F(KtCtlPolyRegTest, ThePolygonRadiusMustBeAboveZero)
{
    dwg->SetPolygonRadius(2);
    auto control = Make(2392);
    ASSERT_NE(control, nullptr);
    control->ApplyNumber(0, 7.5);
    EXPECT_EQ(dwg->PolygonRadius(), 7.5);
    // Refusals leave the 7.5 accepted above, so the same expectation serves for each bad value.
    for (double bad : {0.0, -1.0, kNaN, kInf}) {
        control->ApplyNumber(0, bad);
        EXPECT_EQ(dwg->PolygonRadius(), 7.5) << bad;
    }
}

} // namespace


namespace {

// An edit bar that edits one entity, counting its transaction brackets.
class PolygonBar : public KtControlBarFace {
public:
    KtDbEntity* GetEntity() const override { return entity; }
    void BeginTransaction(KtDbEntity*, KtDbDrawing*) override { ++begins; }
    void EndTransaction(KtDbEntity*, KtDbDrawing*) override { ++endings; }
    KtDbEntity* entity = nullptr;
    int begins = 0;
    int endings = 0;
};

// The fixture can be used here although the namespace was closed in between, because the unnamed
// namespaces of one source file are one and the same.
TEST_F(KtCtlPolyRegTest, ASelectedPolygonIsRebuiltKeepingItsCentreRadiusAndAngle)
{
    dwg->SetPolygonSides(6);
    dwg->SetPolygonRegMethod(2);
    auto cmd = Begin<KtCmd_PolygonRegCenterEdge>(kCmdPolygonRegCenterEdge);
    // The centre is (5, 5) and the second click at (6, 5) marks the middle of an edge, which gives
    // radius 1 at angle 0.
    LeftClick(*cmd, 5, 5);
    LeftClick(*cmd, 6, 5);
    ASSERT_EQ(Entities().size(), 1u);
    auto* poly = dynamic_cast<KtDbPoly*>(Entities()[0]);
    ASSERT_NE(poly, nullptr);
    PolygonBar polygonBar;
    polygonBar.entity = poly;
    // The circumscribed polygon's vertices lie at 1 / cos(pi / n).
    auto expectRegular = [&](unsigned n, double r, double a0) {
        // A fatal assertion inside a lambda leaves the lambda only. That is enough here, as it
        // keeps the loop from indexing points that do not exist.
        ASSERT_EQ(poly->VertexCount(), n);
        // For eight sides and radius 1 the vertices lie at 1 / cos(22.5 degrees), about 1.082 from
        // the centre.
        const double rv = r / std::cos(M_PI / n);
        for (unsigned k = 0; k < n; ++k) {
            // The first vertex stands half a step past a0 and the last one half a step before it,
            // so the closing edge has its middle at a0. With n = 8 and a0 = 0 they are at 22.5 and
            // -22.5 degrees.
            const double a = a0 + M_PI / n + k * 2 * M_PI / n;
            EXPECT_NEAR(poly->Points()[k].x, 5 + rv * std::cos(a), 1e-9) << k;
            EXPECT_NEAR(poly->Points()[k].y, 5 + rv * std::sin(a), 1e-9) << k;
        }
        EXPECT_TRUE(poly->PolyFlags() & 0x100u);
    };
    auto sides = Make(2391);
    ASSERT_NE(sides, nullptr);
    sides->SetBar(&polygonBar);
    sides->ApplyNumber(0, 8);
    expectRegular(8, 1, 0);
    EXPECT_EQ(polygonBar.begins, 1);
    EXPECT_EQ(polygonBar.endings, 1);
    auto radius = Make(2392);
    ASSERT_NE(radius, nullptr);
    radius->SetBar(&polygonBar);
    // Kept for comparison, because the radius typed on a polygon's bar must change the polygon and
    // not the default for new ones.
    const double before = dwg->PolygonRadius();
    radius->ApplyNumber(0, 2);
    expectRegular(8, 2, 0);
    EXPECT_EQ(dwg->PolygonRadius(), before); // the default stays
    auto angle = Make(2387);
    ASSERT_NE(angle, nullptr);
    angle->SetBar(&polygonBar);
    angle->ApplyNumber(0, M_PI / 2);
    expectRegular(8, 2, M_PI / 2);
    // The counters run on through the test: sides, radius and angle were accepted once each, which
    // makes three.
    EXPECT_EQ(polygonBar.begins, 3);
    EXPECT_EQ(polygonBar.endings, 3);
    // A refused value leaves the polygon.
    sides->ApplyNumber(0, 2);
    // Two sides are below the minimum of three, so the polygon keeps the eight sides, radius 2 and
    // quarter turn it had.
    expectRegular(8, 2, M_PI / 2);
}

} // namespace

namespace {

TEST_F(KtCtlPolyRegTest, InscribeToCircumscribeKeepsCentreAndRadiusAndGrowsByTheSecant)
{
    dwg->SetPolygonSides(6);
    // Method 1 is the inscribed polygon, with its vertices at the clicked radius of 2; method 2 is
    // the circumscribed one.
    dwg->SetPolygonRegMethod(1);
    auto cmd = Begin<KtCmd_PolygonRegCenterEdge>(kCmdPolygonRegCenterEdge);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 2, 0);
    ASSERT_EQ(Entities().size(), 1u);
    auto* poly = dynamic_cast<KtDbPoly*>(Entities()[0]);
    ASSERT_NE(poly, nullptr);
    PolygonBar polygonBar;
    polygonBar.entity = poly;
    const KtCtlCreator create = KtFindControlClass(2390);
    ASSERT_NE(create, nullptr);
    std::unique_ptr<KtCtl> made(create(2390));
    // Here made keeps ownership and table merely looks at the same object, so nothing is released.
    auto* table = dynamic_cast<KtCtl_PrgCircInsc*>(made.get());
    ASSERT_NE(table, nullptr);
    table->SetBar(&polygonBar);
    ASSERT_TRUE(table->Init());
    EXPECT_EQ(table->GetRow(), 1); // inscribed
    // Rows and methods are numbered differently: row 0 stands for method 2 and row 1 for method 1.
    // One call changes both the drawing's default and the selected polygon.
    table->ApplyRow(0);
    EXPECT_EQ(dwg->PolygonRegMethod(), 2);
    ASSERT_EQ(poly->VertexCount(), 6u);
    // The mask takes in both bits, so 0x100 must be set and 0x200 clear.
    EXPECT_EQ(poly->PolyFlags() & 0x300u, 0x100u);
    EXPECT_EQ(polygonBar.begins, 1);
    // The radius stays 2 but now reaches to the edges, so the vertices move out to 2 / cos(30
    // degrees), about 2.309.
    const double grown = 2 / std::cos(M_PI / 6);
    for (unsigned k = 0; k < 6; ++k) {
        EXPECT_NEAR(std::hypot(poly->Points()[k].x, poly->Points()[k].y), grown, 1e-9) << k;
    }
    // The middle of the closing edge is the old reference point.
    EXPECT_NEAR((poly->Points()[0].x + poly->Points()[5].x) / 2, 2, 1e-9);
    EXPECT_NEAR((poly->Points()[0].y + poly->Points()[5].y) / 2, 0, 1e-9);
    table->UpdateOnChange();
    EXPECT_EQ(table->GetRow(), 0);
    table->ApplyRow(5); // no such row
    EXPECT_EQ(dwg->PolygonRegMethod(), 2);

    // The centre field moves it.
    const KtCtlCreator makeCentre = KtFindControlClass(2388);
    ASSERT_NE(makeCentre, nullptr);
    std::unique_ptr<KtCtl> centreMade(makeCentre(2388));
    auto* centre = dynamic_cast<KtCtlData*>(centreMade.get());
    ASSERT_NE(centre, nullptr);
    centre->SetBar(&polygonBar);
    ASSERT_TRUE(centre->Init());
    centre->ApplyXYZ(0, KtGePoint3d(10, 20, 0));
    // The middle of the closing edge was at (2, 0) from a centre at the origin, so with the centre
    // at (10, 20) it must be at (12, 20).
    EXPECT_NEAR((poly->Points()[0].x + poly->Points()[5].x) / 2, 12, 1e-9);
    EXPECT_NEAR((poly->Points()[0].y + poly->Points()[5].y) / 2, 20, 1e-9);
    m_out.sounds.clear();
    centre->ApplyXYZ(0, KtGePoint3d(kNaN, 0, 0));
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_NEAR((poly->Points()[0].x + poly->Points()[5].x) / 2, 12, 1e-9);
}

} // namespace

namespace {

TEST_F(KtCtlPolyRegTest, TheSegmentLengthAndAngleFields)
{
    dwg->SetSegmentLength(10);
    auto length = Make(2335);
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length->GetField().values[0], 10);
    length->ApplyNumber(0, -4); // kept as typed
    EXPECT_EQ(dwg->SegmentLength(), -4);
    // No upper limit applies as long as the number is finite.
    length->ApplyNumber(0, 1e300);
    EXPECT_EQ(dwg->SegmentLength(), 1e300);
    // Zero is refused although negative lengths are taken, so the rule differs from that of the
    // polygon radius, which must be above zero.
    for (double bad : {0.0, kNaN, kInf}) {
        m_out.sounds.clear();
        length->ApplyNumber(0, bad);
        EXPECT_EQ(dwg->SegmentLength(), 1e300) << bad;
        EXPECT_EQ(Beeps(), 1u) << bad;
    }
    auto angle = Make(2336);
    ASSERT_NE(angle, nullptr);
    angle->ApplyNumber(0, -M_PI / 2);
    // A negative angle reads back within one turn: -pi/2 plus 2pi is 3pi/2.
    EXPECT_NEAR(double(dwg->SegmentAngle()), 1.5 * M_PI, 1e-12);
    angle->ApplyNumber(0, kNaN);
    EXPECT_NEAR(double(dwg->SegmentAngle()), 1.5 * M_PI, 1e-12);
}

} // namespace
