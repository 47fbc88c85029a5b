// The remembered draw methods as the drawing commands keep them: each 2D
// drawing command stores its own id as its family's method when it starts
// (the ellipses as circles or arcs), and the family's generic command
// starts that method.
#include "core/draw/CAD_DrawMethodCommands.h"

#include <functional>
#include <memory>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/CAD_LastMethod.h"
#include "core/draw/KtCmd_Arc.h"
#include "core/draw/KtCmd_Circle.h"
#include "core/draw/KtCmd_EllipArc.h"
#include "core/draw/KtCmd_Ellipse.h"
#include "core/draw/KtCmd_Line.h"
#include "core/draw/KtCmd_LineDouble.h"
#include "core/draw/KtCmd_LineTangent.h"
#include "core/draw/KtCmd_PolygonIrregular.h"
#include "core/draw/KtCmd_PolygonRectangle.h"
#include "core/draw/KtCmd_PolylineSingle.h"
#include "core/draw/KtCmd_PolylineSketch.h"
#include "core/draw/KtCmd_Text.h"
#include "core/draw/tests/KtDrawTestSupport.h"

namespace {

class KtDrawMethodTest : public KtDrawTest {
protected:
    void TearDown() override
    {
        // The store lives for the program's run: the next test finds the
        // defaults again.
        CAD_SetLastLineMethod(216);
        CAD_SetLastPolylineMethod(224);
        CAD_SetLastArcMethod(228);
        CAD_SetLastCircleMethod(233);
        CAD_SetLastPolygonMethod(246);
        CAD_SetLastTextMethod(239);
        KtDrawTest::TearDown();
    }
    template <class C> std::function<std::unique_ptr<KtCmd>(int)> Starter()
    {
        return [this](int id) -> std::unique_ptr<KtCmd> { return Begin<C>(id); };
    }
};

struct Family {
    const char* name;
    int (*get)();
    void (*set)(int);
};
const Family kLine{"line", CAD_GetLastLineMethod, CAD_SetLastLineMethod};
const Family kPolyline{"polyline", CAD_GetLastPolylineMethod, CAD_SetLastPolylineMethod};
const Family kArc{"arc", CAD_GetLastArcMethod, CAD_SetLastArcMethod};
const Family kCircle{"circle", CAD_GetLastCircleMethod, CAD_SetLastCircleMethod};
const Family kPolygon{"polygon", CAD_GetLastPolygonMethod, CAD_SetLastPolygonMethod};
const Family kText{"text", CAD_GetLastTextMethod, CAD_SetLastTextMethod};
const Family kAll2D[] = {kLine, kPolyline, kArc, kCircle, kPolygon, kText};

constexpr int kUntouched = 7777;

TEST_F(KtDrawMethodTest, EachDrawingCommandStoresItsIdAsItsFamilysMethod)
{
    struct Case {
        int id;
        std::function<std::unique_ptr<KtCmd>(int)> start;
        Family family;
    };
    const Case cases[] = {
        {216, Starter<KtCmd_LineSingle>(), kLine},
        {217, Starter<KtCmd_LineMultiple>(), kLine},
        {218, Starter<KtCmd_LineDouble>(), kLine},
        {221, Starter<KtCmd_LineTangent>(), kLine},
        {222, Starter<KtCmd_LinePerpendicular>(), kLine},
        {223, Starter<KtCmd_LineAngle>(), kLine},
        {224, Starter<KtCmd_PolylineSingle>(), kPolyline},
        {227, Starter<KtCmd_PolylineSketch>(), kPolyline},
        {245, Starter<KtCmd_PolygonRectangle>(), kPolygon},
        {201, Starter<KtCmd_PolygonRotatedRectangle>(), kPolygon},
        {246, Starter<KtCmd_PolygonIrregular>(), kPolygon},
        {228, Starter<KtCmd_Arc3Points>(), kArc},
        {229, Starter<KtCmd_Arc2PointsCenter>(), kArc},
        {230, Starter<KtCmd_Arc2PointsAngle>(), kArc},
        {233, Starter<KtCmd_CircleCenterSide>(), kCircle},
        {234, Starter<KtCmd_CircleSideSide>(), kCircle},
        {235, Starter<KtCmd_Circle3Points>(), kCircle},
        {236, Starter<KtCmd_CircleCenterRadius>(), kCircle},
        // The closed ellipses are circle methods, the elliptical arcs arc
        // methods.
        {247, Starter<KtCmd_EllipseAxes>(), kCircle},
        {269, Starter<KtCmd_EllipseRectangle>(), kCircle},
        {412, Starter<KtCmd_EllipArcAxes>(), kArc},
        {406, Starter<KtCmd_EllipArcRectangle>(), kArc},
        {239, Starter<KtCmd_TextPoint>(), kText},
        {612, Starter<KtCmd_TextRectangle>(), kText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        for (const Family& f : kAll2D)
            f.set(kUntouched);
        auto cmd = c.start(c.id);
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(c.family.get(), c.id) << c.family.name;
        for (const Family& f : kAll2D)
            if (f.get != c.family.get) {
                EXPECT_EQ(f.get(), kUntouched) << f.name;
            }
        cmd.reset();
    }
}

TEST_F(KtDrawMethodTest, TheGenericCommandStartsTheFamilysLastMethod)
{
    KtInstallDrawMethodCommands();
    // At their defaults: each generic command sends its family's first
    // choice.
    const std::pair<int, int> defaults[] = {{203, 216}, {204, 224}, {205, 228}, {206, 233}, {208, 246},
        {209, 249}, {1623, 1625}, {1626, 1628}, {1631, 1633}, {1636, 1638}, {1641, 1643}};
    for (auto [generic, method] : defaults) {
        SCOPED_TRACE(generic);
        KtCmdPerformer perform = KtFindCommandPerformer(generic);
        ASSERT_NE(perform, nullptr);
        host.sent.clear();
        perform(generic, 0, 0);
        EXPECT_EQ(host.sent, std::vector<int>{method});
    }
    // Choosing the multiple line and starting it makes Lines start it.
    auto multiple = Begin<KtCmd_LineMultiple>(217);
    multiple.reset();
    host.sent.clear();
    KtFindCommandPerformer(203)(203, 0, 0);
    EXPECT_EQ(host.sent, std::vector<int>{217});
    // An ellipse by its axes makes Circles and Ellipses start it; Arcs stay.
    auto ellipse = Begin<KtCmd_EllipseAxes>(247);
    ellipse.reset();
    host.sent.clear();
    KtFindCommandPerformer(206)(206, 0, 0);
    KtFindCommandPerformer(205)(205, 0, 0);
    EXPECT_EQ(host.sent, (std::vector<int>{247, 228}));
    // 207 is Transform Clean, a command of its own, and dimensions, markers
    // and texts have no generic command.
    EXPECT_EQ(KtGenericDrawMethod(207), 0);
    EXPECT_EQ(KtGenericDrawMethod(0), 0);
    EXPECT_EQ(KtGenericDrawMethod(239), 0);
    KtRemoveDrawMethodCommands();
    for (auto [generic, method] : defaults)
        EXPECT_EQ(KtFindCommandPerformer(generic), nullptr) << generic;
}

} // namespace
