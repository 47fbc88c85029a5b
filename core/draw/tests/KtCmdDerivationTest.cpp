// The command and control classes an application derives its own from:
// each has a public constructor without arguments and a virtual
// destructor, and derives (directly or through a landed class between) from
// the base its family names; a derived command runs on the base operations
// it calls, and a derived leader replaces the proposed text and the input.
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/draw/KtCmd_CloudIrregular.h"
#include "core/draw/KtCmd_Curve.h"
#include "core/draw/KtCmd_DimensionLeader.h"
#include "core/draw/KtCmd_EditTextInplace.h"
#include "core/draw/KtCmd_Ellipse.h"
#include "core/draw/KtCmd_Line.h"
#include "core/draw/KtCmd_Poly.h"
#include "core/draw/KtCmd_PolyPath.h"
#include "core/draw/KtCmd_PolyReg.h"
#include "core/draw/KtCmd_PolygonIrregular.h"
#include "core/draw/KtCmd_PolygonRectangle.h"
#include "core/draw/KtCmd_PolylineSingle.h"
#include "core/draw/KtCtl_Poly.h"
#include "core/draw/KtCtl_Wall.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/edit/KtCmd_AecRoof.h"
#include "core/edit/KtCmd_SelectDirect.h"
#include "core/edit/KtCmd_Trim.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtProperty.h"

namespace {

// What every class of the table promises a deriving program.
template <class Class, class Base> constexpr bool kOpenToDerivation = std::is_base_of_v<Base, Class>
    && std::is_default_constructible_v<Class> && std::has_virtual_destructor_v<Class>
    && std::is_polymorphic_v<Class>;

// Class, the base its row names. Where a landed class sits between the
// two (the free polygon over the single polyline, the cloud over the free
// polygon, the chamfer over the fillet, the corner and the others over the
// pair trim), the named base is an ancestor.
static_assert(kOpenToDerivation<KtCmd_Poly, KtCmd>);
static_assert(kOpenToDerivation<KtCmd_RubberbandPoly, KtCmd_Poly>);
static_assert(kOpenToDerivation<KtCmd_PolylineSingle, KtCmd_RubberbandPoly>);
static_assert(kOpenToDerivation<KtCmd_PolygonIrregular, KtCmd_RubberbandPoly>);
static_assert(kOpenToDerivation<KtCmd_CloudIrregular, KtCmd_RubberbandPoly>);
static_assert(kOpenToDerivation<KtCmd_PolyPath, KtCmd_RubberbandPoly>);
static_assert(kOpenToDerivation<KtCmd_DimensionLeader, KtCmd_RubberbandPoly>);
static_assert(kOpenToDerivation<KtCmd_PolygonRectangular, KtCmd_Poly>);
// The regular polygon base, which no command id makes itself.
static_assert(std::is_base_of_v<KtCmd_Poly, KtCmd_PolyReg> && std::has_virtual_destructor_v<KtCmd_PolyReg>);
static_assert(kOpenToDerivation<KtCmd_PolygonRegCenterEdge, KtCmd_PolyReg>);
static_assert(kOpenToDerivation<KtCmd_PolygonRegEdgeOpposite, KtCmd_PolyReg>);
static_assert(kOpenToDerivation<KtCmd_PolygonRegEdgeAdjacent, KtCmd_PolyReg>);
static_assert(kOpenToDerivation<KtCmd_PolygonRegCenterRadius, KtCmd_PolyReg>);
static_assert(kOpenToDerivation<KtCmd_PolygonRectangle, KtCmd_PolygonRectangular>);
static_assert(kOpenToDerivation<KtCmd_PolygonRotatedRectangle, KtCmd_PolygonRectangular>);
static_assert(kOpenToDerivation<KtCmd_Curve, KtCmd_Poly>);
static_assert(kOpenToDerivation<KtCmd_CurveFitted, KtCmd_Curve>);
static_assert(kOpenToDerivation<KtCmd_CurveSpline, KtCmd_Curve>);
static_assert(kOpenToDerivation<KtCmd_Ellipse, KtCmd>);
static_assert(kOpenToDerivation<KtCmd_EllipseRectangle, KtCmd_Ellipse>);
static_assert(kOpenToDerivation<KtCmd_LineSingle, KtCmd_Line>);
static_assert(kOpenToDerivation<KtCmd_SelectDirect, KtCmd>);
static_assert(kOpenToDerivation<KtCmd_Trim, KtCmd>);
static_assert(kOpenToDerivation<KtCmd_TrimChamfer, KtCmd_Trim>);
static_assert(kOpenToDerivation<KtCmd_TrimCorner, KtCmd_Trim>);
static_assert(kOpenToDerivation<KtCmd_TrimFillet, KtCmd_Trim>);
static_assert(kOpenToDerivation<KtCmd_TrimJoin, KtCmd_Trim>);
static_assert(kOpenToDerivation<KtCmd_AecRoof, KtCmd>);
static_assert(kOpenToDerivation<KtCmd_EditTextInplace, KtCmd>);
static_assert(kOpenToDerivation<KtCtl_PolyWidth, KtCtlData>);
static_assert(kOpenToDerivation<KtCtl_WallWidth, KtCtlData>);
// The cloud's bulge setter and getter are public.
static_assert(std::is_same_v<decltype(&KtCmd_CloudIrregular::setOldBulge), void (KtCmd_CloudIrregular::*)(double)>);

// A program's command over Base: it counts the slots it reaches and calls
// the base's own operation in each.
struct Reached {
    int init = 0, start = 0, add = 0, end = 0, keyUp = 0, lbDown = 0, props = 0;
};

template <class Base> class Derived : public Base {
public:
    int Init(unsigned w, long l) override
    {
        ++reached.init;
        return Base::Init(w, l);
    }
    void Start() override
    {
        ++reached.start;
        Base::Start();
    }
    KtDbEntity* AddEntity(KtEvent* event, unsigned flags) override
    {
        ++reached.add;
        return Base::AddEntity(event, flags);
    }
    void End(unsigned w, long l) override
    {
        ++reached.end;
        Base::End(w, l);
    }
    int KeyUp(KtEvent* event) override
    {
        ++reached.keyUp;
        return Base::KeyUp(event);
    }
    void LBDown(KtEvent* event) override
    {
        ++reached.lbDown;
        Base::LBDown(event);
    }
    Reached reached;
};

// The poly family also lets a program give the new entity's properties.
template <class Base> class DerivedPoly : public Derived<Base> {
public:
    KtProperty* GetPolyProps(KtEvent* event, KtProperty* record) override
    {
        ++this->reached.props;
        return Base::GetPolyProps(event, record);
    }
};

class KtCmdDerivationTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        KtDrawTest::SetUp();
        UseGrid(-1);
    }
    // Clicks the points, then the right button.
    template <class C> void Draw(C& cmd, const std::vector<KtGePoint3d>& points)
    {
        for (const KtGePoint3d& p : points)
            MoveAndClick(cmd, p.x, p.y);
        KtEvent up = Click(points.back().x, points.back().y);
        cmd.RBUp(&up);
    }
};

void ExpectLifeCycle(const Reached& r, const char* name)
{
    EXPECT_EQ(r.init, 1) << name;
    EXPECT_GE(r.start, 1) << name;
}

TEST_F(KtCmdDerivationTest, DerivedPolylineCommandsDrawThroughTheirBases)
{
    // Each runs as its table row's command and adds one polyline.
    {
        auto cmd = Begin<DerivedPoly<KtCmd_PolylineSingle>>(224);
        Draw(*cmd, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
        ExpectLifeCycle(cmd->reached, "single polyline");
        EXPECT_EQ(cmd->reached.add, 1);
        EXPECT_EQ(cmd->reached.props, 1);
        EXPECT_EQ(Entities().size(), 1u);
        cmd->End(0, 0);
        EXPECT_EQ(cmd->reached.end, 1);
    }
    ASSERT_TRUE(FreshDrawing());
    {
        auto cmd = Begin<DerivedPoly<KtCmd_PolygonIrregular>>(246);
        Draw(*cmd, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
        EXPECT_EQ(cmd->reached.add, 1);
        ASSERT_EQ(Entities().size(), 1u);
        auto* poly = dynamic_cast<KtDbPoly*>(Entities()[0]);
        ASSERT_NE(poly, nullptr);
        EXPECT_TRUE(poly->IsClosed());
    }
    ASSERT_TRUE(FreshDrawing());
    {
        auto cmd = Begin<DerivedPoly<KtCmd_CurveFitted>>(249);
        Draw(*cmd, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
        EXPECT_EQ(cmd->reached.add, 1);
        EXPECT_EQ(Entities().size(), 1u);
    }
    ASSERT_TRUE(FreshDrawing());
    {
        // The poly family's vertex limit, set through the base.
        auto cmd = Begin<DerivedPoly<KtCmd_PolylineSingle>>(224);
        cmd->SetMaxSave(2);
        EXPECT_EQ(cmd->GetMaxSave(), 2u);
        MoveAndClick(*cmd, 0, 0);
        MoveAndClick(*cmd, 5, 0);
        // The second vertex reached the limit and finished the polyline.
        EXPECT_EQ(cmd->reached.add, 1);
        EXPECT_EQ(Entities().size(), 1u);
    }
}

TEST_F(KtCmdDerivationTest, DerivedShapeAndSelectionCommandsStartAndEndThroughTheirBases)
{
    auto rectangle = Begin<DerivedPoly<KtCmd_PolygonRectangle>>(245);
    auto rotated = Begin<DerivedPoly<KtCmd_PolygonRotatedRectangle>>(201);
    auto ellipse = Begin<Derived<KtCmd_EllipseRectangle>>(269);
    auto line = Begin<Derived<KtCmd_LineSingle>>(216);
    auto path = Begin<DerivedPoly<KtCmd_PolyPath>>(757);
    auto cloud = Begin<DerivedPoly<KtCmd_CloudIrregular>>(349);
    auto roof = Begin<Derived<KtCmd_AecRoof>>(286);
    auto select = Begin<Derived<KtCmd_SelectDirect>>(101);
    ExpectLifeCycle(select->reached, "selection");
    ExpectLifeCycle(rectangle->reached, "rectangle");
    ExpectLifeCycle(rotated->reached, "rotated rectangle");
    ExpectLifeCycle(ellipse->reached, "ellipse");
    ExpectLifeCycle(line->reached, "line");
    ExpectLifeCycle(path->reached, "path");
    ExpectLifeCycle(cloud->reached, "cloud");
    ExpectLifeCycle(roof->reached, "roof");
    cloud->setOldBulge(0.25);
    EXPECT_DOUBLE_EQ(cloud->oldBulge(), 0.25);
    // A key goes through the base's key handler.
    KtEvent key(view.get(), 0);
    key.SetKey(0x41, 1, 0, 0);
    line->KeyUp(&key);
    EXPECT_EQ(line->reached.keyUp, 1);
    // So does a press.
    KtEvent press = Click(1, 1);
    line->LBDown(&press);
    EXPECT_EQ(line->reached.lbDown, 1);
    // The destructor runs through the command base.
    std::unique_ptr<KtCmd> owned(std::move(rectangle));
    owned.reset();
    for (KtCmd* cmd : std::initializer_list<KtCmd*>{rotated.get(), ellipse.get(), line.get(), path.get(), cloud.get(),
             roof.get(), select.get()})
        cmd->End(0, 0);
    EXPECT_EQ(line->reached.end, 1);
    EXPECT_EQ(roof->reached.end, 1);
}

// A program's call-out: its own proposed text and its own input.
class CallOut : public KtCmd_DimensionLeader {
public:
    std::string InitialTextFromStartPoint(KtEvent*) override { return "Call-out"; }
    int EditLeaderText(PfWindow*, const char*, unsigned flags, const char*, char* buffer, int size) override
    {
        asked = true;
        askedFlags = flags;
        proposed = buffer;
        std::snprintf(buffer, size_t(size), "%s 1", proposed.c_str());
        return 1;
    }
    bool asked = false;
    unsigned askedFlags = 0;
    std::string proposed;
};

TEST_F(KtCmdDerivationTest, ADerivedLeaderReplacesTheProposedTextAndTheInput)
{
    auto cmd = Begin<CallOut>(265);
    Draw(*cmd, {{0, 0, 0}, {5, 5, 0}});
    EXPECT_TRUE(cmd->asked);
    EXPECT_EQ(cmd->proposed, "Call-out");
    EXPECT_EQ(cmd->askedFlags, 0x2000u);
    KtDbText* text = nullptr;
    for (KtDbEntity* e : Entities())
        if (auto* t = dynamic_cast<KtDbText*>(e))
            text = t;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->textString(), "Call-out 1");
}

} // namespace
