// The circle-radius field: on the sets of the commands that draw with
// CircleRadius (the centre-radius and tangent circles, the guides' bar) it
// edits that variable; on the edit bar of a selected circle it changes the
// circle as one bracketed step; radii that are no numbers or not above zero
// are refused with the warning sound.
#include "core/draw/KtCtl_CirRadius.h"

#include <cmath>
#include <limits>
#include <memory>

#include "core/app/KtCtlRegistry.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtDbCircle.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// An edit bar of a command's set or of one entity, counting the
// transactions around changes.
class RadiusBar : public KtControlBarFace {
public:
    int GetCommand() const override { return command; }
    KtDbEntity* GetEntity() const override { return entity; }
    void BeginTransaction(KtDbEntity*, KtDbDrawing*) override { ++begins; }
    void EndTransaction(KtDbEntity*, KtDbDrawing*) override { ++endings; }
    int command = 0;
    KtDbEntity* entity = nullptr;
    int begins = 0;
    int endings = 0;
};

class KtCtlCirRadiusTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        KtDrawTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it has to be
        // checked here before dwg is used.
        if (HasFatalFailure())
            return;
        host.drawing = dwg.get();
    }
    // The lookup by id also tests the registration. Set bar.command and bar.entity before calling,
    // since the field's style and first value depend on the bar it is made for. The result is null
    // after a failed lookup or cast.
    std::unique_ptr<KtCtl_CirRadius> Make()
    {
        const KtCtlCreator create = KtFindControlClass(KtCtl_CirRadius::kId);
        EXPECT_NE(create, nullptr);
        if (!create)
            return nullptr;
        std::unique_ptr<KtCtl> made(create(KtCtl_CirRadius::kId));
        auto* typed = dynamic_cast<KtCtl_CirRadius*>(made.get());
        EXPECT_NE(typed, nullptr);
        if (!typed)
            return nullptr;
        // Up to this point made would delete the control on an early return; now the typed pointer
        // takes it over, so that it has one owner throughout.
        made.release();
        std::unique_ptr<KtCtl_CirRadius> control(typed);
        control->SetBar(&bar);
        EXPECT_TRUE(control->Init());
        return control;
    }
    KtDbCircle* AddCircle(double r)
    {
        KtDwgAddDrawing add(*dwg);
        KtGeCircArc2d circle(KtGePoint2d(3, 4), r);
        KtDbEntity* out = nullptr;
        EXPECT_EQ(CAD_EntAddCircle(&add, &circle, nullptr, nullptr, &out), KT_STATUS_OK);
        return dynamic_cast<KtDbCircle*>(out);
    }

    RadiusBar bar;
};

TEST_F(KtCtlCirRadiusTest, TheFieldIsMadeForTheBarItStandsOn)
{
    dwg->SetCircleRadius(2.5);
    // The style column is compared under the mask 0x2802, so 0x2800 also demands that bit 0x2 is
    // clear. The bars that edit CircleRadius show 2.5 at once, while the others start at 0 until
    // they are updated from an entity.
    const struct {
        int command;
        uint32_t style;
        double shown;
    } rows[] = {
        {kCmdCircleCenterRadius, 0x2800, 2.5},
        {kCmdCircleTangent2, 0x2800, 2.5},
        {kCmdEditGuides, 0x2800, 2.5},
        // Another set, or a selected circle's bar: the entity's radius comes later.
        {kCmdCircleCenterSide, 0x2802, 0},
        {0, 0x2802, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.command);
        bar.command = r.command;
        auto control = Make();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetField().style & 0x2802u, r.style);
        EXPECT_EQ(control->GetField().count, 1);
        EXPECT_EQ(control->GetField().numberType, 0x4020103);
        EXPECT_EQ(control->GetIcon(), 3213);
        EXPECT_EQ(control->GetField().values[0], r.shown);
    }
}

TEST_F(KtCtlCirRadiusTest, OnTheGuidesBarATypedRadiusBecomesCircleRadius)
{
    for (int command : {kCmdEditGuides, kCmdCircleCenterRadius, kCmdCircleTangent2}) {
        SCOPED_TRACE(command);
        // Going back to 1 makes each command prove its own write; otherwise the 48 left by the
        // previous pass would satisfy the check.
        dwg->SetCircleRadius(1);
        bar.command = command;
        auto control = Make();
        ASSERT_NE(control, nullptr);
        control->ApplyNumber(0, 48);
        EXPECT_EQ(dwg->CircleRadius(), 48);
        EXPECT_EQ(control->GetField().values[0], 48);
        // A change of the variable touches no entity and so opens no bracket.
        EXPECT_EQ(bar.begins, 0);
    }
    // Another command's set leaves the variable.
    bar.command = kCmdCircleCenterSide;
    auto other = Make();
    ASSERT_NE(other, nullptr);
    // The 7 is dropped: the variable keeps the 48 from the loop above, and the field shows that 48
    // in place of the typed number.
    other->ApplyNumber(0, 7);
    EXPECT_EQ(dwg->CircleRadius(), 48);
    EXPECT_EQ(other->GetField().values[0], 48);
}

TEST_F(KtCtlCirRadiusTest, OnASelectedCirclesBarTheCircleChangesInOneStep)
{
    KtDbCircle* circle = AddCircle(2);
    ASSERT_NE(circle, nullptr);
    // The command stays 0, so it is the entity alone that makes the control edit the circle.
    bar.entity = circle;
    auto control = Make();
    ASSERT_NE(control, nullptr);
    // The field of a selected circle starts at 0 and takes the radius, here 2, on this call.
    control->UpdateOnChange();
    EXPECT_EQ(control->GetField().values[0], 2);
    control->ApplyNumber(0, 6.5);
    EXPECT_EQ(circle->radius(), 6.5);
    EXPECT_EQ(bar.begins, 1);
    EXPECT_EQ(bar.endings, 1);
    // The test never sets CircleRadius, so 1.0 is the value the drawing started with, and 6.5 here
    // would mean that the edit had leaked into it.
    EXPECT_EQ(dwg->CircleRadius(), 1.0) << "the variable is the guides' and centre-radius circles' only";
}

TEST_F(KtCtlCirRadiusTest, RadiiThatGiveNoCircleAreRefused)
{
    KtDbCircle* circle = AddCircle(2);
    ASSERT_NE(circle, nullptr);
    dwg->SetCircleRadius(3);
    // Each bad value goes through two controls, first one that edits the variable and then one
    // that edits the circle. Infinity needs a check of its own, because it passes a plain test for
    // being above zero.
    for (double bad : {0.0, -1.0, kNaN, kInf, -kInf}) {
        SCOPED_TRACE(bad);
        m_out.status.clear();
        const size_t before = Beeps();
        bar.command = kCmdEditGuides;
        // With no entity and the guides' command the first control works on CircleRadius, which
        // has to stay 3.
        bar.entity = nullptr;
        auto guides = Make();
        ASSERT_NE(guides, nullptr);
        guides->ApplyNumber(0, bad);
        EXPECT_EQ(dwg->CircleRadius(), 3);
        EXPECT_EQ(guides->GetField().values[0], 3);
        // The bar is switched before the second Make, so that this control is made for the
        // selected circle.
        bar.command = 0;
        bar.entity = circle;
        auto selected = Make();
        ASSERT_NE(selected, nullptr);
        selected->ApplyNumber(0, bad);
        EXPECT_EQ(circle->radius(), 2);
        // The counter is not reset between passes, so zero here covers every value tried so far.
        EXPECT_EQ(bar.begins, 0);
        // Two refusals, one from each control, give two sounds per pass.
        EXPECT_EQ(Beeps(), before + 2);
    }
}

} // namespace
