// The jump snap bar's controls: the method shows and writes the drawing's
// JumpType and turns the value field on the jump snap bar into a length or
// a percentage; a percentage from 1.000000000001 on (or no number) is
// refused and the field shows the kept one again; without a drawing both
// are greyed.
#include "core/controls/KtCtl_JumpSnap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "core/app/KtApp.h"
#include "core/app/KtAppBars.h"
#include "core/bars/KtBar_Tool.h"
#include "core/bars/KtBars.h"
#include "core/bars/KtBarsInstall.h"
#include "core/document/KtDwg.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtVar.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestControls.h"

namespace {

// NaN compares false with everything, so a check that only asks whether a number is past the limit
// would let it through; hence the cases below list it beside the infinities.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The application's collection without windows.
class CollectionLayer : public KtAppBarLayer {
public:
    std::shared_ptr<KtBars> NewBars() override { return std::make_shared<KtBars>(); }
};

// SetUp builds in the order layer, app, tables, drawing, and TearDown takes them down in reverse.
// The layer is in place before KtApp is constructed and goes back only after the app is gone, so
// the app lives with one layer throughout. A test starts with an active drawing whose three jump
// variables have known values.
class KtCtlJumpSnapTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        // The setter returns the layer it replaces, which TearDown puts back.
        m_layerBefore = KtSetAppBarLayer(&layer);
        app = std::make_unique<KtApp>();
        m_tables = KtTablesInitTables();
        dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(dwg->Create());
        KtTblDrawing::SetActive(dwg.get());
        // The length 6.0 and the fraction 0.25 differ, so a field that read the wrong variable
        // would show the wrong number.
        Var().JumpType = kJumpTypeDistance;
        Var().JumpDistance = 6.0;
        Var().JumpPercent = 0.25;
        ASSERT_TRUE(method.Init());
        ASSERT_TRUE(value.Init());
    }
    void TearDown() override
    {
        // SetActive holds a bare pointer taken from dwg.get(), so it is cleared before the drawing
        // is destroyed.
        KtTblDrawing::SetActive(nullptr);
        dwg.reset();
        m_tables.reset();
        app.reset();
        KtSetAppBarLayer(m_layerBefore);
        KtUtilTest::TearDown();
    }
    // This goes to the fixture's drawing directly, not through the active one, so a test can still
    // read the variables after SetActive(nullptr).
    KtVar& Var() { return dwg->Variables(); }
    // The value field set into bar 14 as its second set, as the bar's
    // definition places it (the bar is no window here).
    void PutValueOnJumpBar(KtBar_Tool& bar, std::unique_ptr<KtCtl_JumpSnapValue> field)
    {
        // A failed ASSERT here leaves only this helper, not the test that called it; the caller
        // therefore checks with FindControl that the field really arrived.
        ASSERT_EQ(app->GetBars()->Register(&bar, kBarSlotJumpSnap), kBarSlotJumpSnap);
        KtToolSet set;
        set.flags |= kSetControl;
        // Ownership passes from the parameter to the set's control and moves with the set into the
        // bar, so the caller keeps no more than a raw pointer.
        set.control.reset(field.release());
        KtTool tool;
        tool.id = kCtlIdJumpSnapValue;
        set.tools.push_back(std::move(tool));
        bar.GetToolBarPtr()->sets.push_back(std::move(set));
    }

    CollectionLayer layer;
    std::unique_ptr<KtApp> app;
    std::unique_ptr<KtDwg> dwg;
    KtCtl_JumpSnapMethod method;
    KtCtl_JumpSnapValue value;

private:
    KtAppBarLayer* m_layerBefore = nullptr;
    std::unique_ptr<KtTables> m_tables;
};

TEST(KtJumpSnap, TheFactoryMakesBothControls)
{
    KtExpectFactoryMakes({3097, 3098});
    // The first call looks up the maker for the id and the second, with the id again, makes the
    // object, which the unique_ptr then owns.
    const std::unique_ptr<KtCtl> m(KtFindControlClass(3097)(3097));
    const std::unique_ptr<KtCtl> v(KtFindControlClass(3098)(3098));
    EXPECT_NE(dynamic_cast<KtCtl_JumpSnapMethod*>(m.get()), nullptr);
    EXPECT_NE(dynamic_cast<KtCtl_JumpSnapValue*>(v.get()), nullptr);
    // The jump snap bar places both as its controls.
    EXPECT_NE(dynamic_cast<KtToolControl*>(m.get()), nullptr);
    EXPECT_NE(dynamic_cast<KtToolControl*>(v.get()), nullptr);
}

TEST(KtJumpSnap, PercentagesFromTheLimitOnAreRefused)
{
    struct Case {
        double fraction;
        bool accepted;
    };
    // The limit itself is refused: 1 + 9e-13 is still accepted, 1 + 1e-12 is not. At the lower end
    // 0.0 is accepted and -0.01 refused.
    const Case cases[] = {
        {0.0, true}, {0.25, true}, {1.0, true}, {1.0000000000009, true},
        {1.000000000001, false}, {1.5, false}, {-0.01, false}, {kNaN, false}, {kInf, false}, {-kInf, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KtJumpPercentAccepted(c.fraction), c.accepted) << c.fraction;
}

TEST(KtJumpSnap, TheBarsDefinitionHoldsTheMethodThenTheValue)
{
    // The definition is an array closed by an entry of id 0, so a reader walks it without a
    // length. The two set numbers put each control into a set of its own.
    const KtToolBarDef* def = KtJumpSnapBarDefinition();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def[0].id, 3097);
    EXPECT_EQ(def[0].set, 0);
    EXPECT_TRUE(def[0].flags & kToolControl);
    EXPECT_EQ(def[1].id, 3098);
    EXPECT_EQ(def[1].set, 1);
    EXPECT_TRUE(def[1].flags & kToolControl);
    EXPECT_EQ(def[2].id, 0) << "the list ends after the two controls";
}

TEST(KtJumpSnap, TheBarShowsWhenJumpSnapComesOnAndHidesWhenItGoesOff)
{
    KtBar_Tool bar("JumpSnap", kBarSlotJumpSnap, nullptr);
    // The follow function keeps the last state it saw in this variable, which the test itself
    // never assigns again. It acts on a change of state only, so the same variable has to be
    // passed to each call.
    bool wasOn = false;
    bar.ShowHide(false, 0);
    EXPECT_EQ(KtJumpSnapBarFollow(&bar, false, wasOn), KtJumpBarChange::None);
    EXPECT_EQ(KtJumpSnapBarFollow(&bar, true, wasOn), KtJumpBarChange::Shown);
    EXPECT_TRUE(bar.IsVisible());
    // Hidden by the user while on: it stays hidden until the next change.
    bar.ShowHide(false, 0);
    EXPECT_EQ(KtJumpSnapBarFollow(&bar, true, wasOn), KtJumpBarChange::None);
    EXPECT_FALSE(bar.IsVisible());
    // The result tells of the bar's visibility, not of the state: nothing is hidden here, yet the
    // off state is recorded, or the next call with true would be no change and would not show the
    // bar.
    EXPECT_EQ(KtJumpSnapBarFollow(&bar, false, wasOn), KtJumpBarChange::None) << "already hidden";
    EXPECT_EQ(KtJumpSnapBarFollow(&bar, true, wasOn), KtJumpBarChange::Shown);
    EXPECT_EQ(KtJumpSnapBarFollow(&bar, false, wasOn), KtJumpBarChange::Hidden);
    EXPECT_FALSE(bar.IsVisible());
    // The state goes from off to on here, so a bar would be shown; a null bar is accepted and
    // reports no change.
    EXPECT_EQ(KtJumpSnapBarFollow(nullptr, true, wasOn), KtJumpBarChange::None);
}

TEST_F(KtCtlJumpSnapTest, TheMethodOpensOnTheJumpModeTableAndShowsJumpType)
{
    EXPECT_EQ(method.GetTable(), kTblIdJumpMode);
    method.UpdateState();
    EXPECT_TRUE(method.IsEnabled());
    // The row number is the JumpType value itself, with no mapping between table and variable.
    EXPECT_EQ(method.GetRow(), kJumpTypeDistance);
    Var().JumpType = kJumpTypePercent;
    method.UpdateState();
    EXPECT_EQ(method.GetRow(), kJumpTypePercent);
}

TEST_F(KtCtlJumpSnapTest, ADistanceIsALengthFieldShowingJumpDistance)
{
    value.UpdateState();
    EXPECT_TRUE(value.IsEnabled());
    EXPECT_EQ(value.GetDataClass(), kJumpValueLengthType);
    // GetNumber fills up to three numbers; this field's value is the first, and the other two are
    // not checked.
    double x = 0, y = 0, z = 0;
    value.GetNumber(&x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 6.0);
    // Any length from 0 is kept; no number is not.
    value.ApplyNumber(kJumpValueLengthType, 42.5);
    EXPECT_DOUBLE_EQ(Var().JumpDistance, 42.5);
    value.ApplyNumber(kJumpValueLengthType, kNaN);
    EXPECT_DOUBLE_EQ(Var().JumpDistance, 42.5);
    EXPECT_DOUBLE_EQ(Var().JumpPercent, 0.25) << "the percentage is untouched";
}

TEST_F(KtCtlJumpSnapTest, ChoosingPercentageTurnsTheBarsValueFieldIntoAPercentage)
{
    KtBar_Tool bar("JumpSnap", kBarSlotJumpSnap, nullptr);
    auto owned = std::make_unique<KtCtl_JumpSnapValue>();
    ASSERT_TRUE(owned->Init());
    // The raw pointer stays good after the move below, because only the ownership changes hands
    // and the object stays where it is.
    KtCtl_JumpSnapValue* onBar = owned.get();
    PutValueOnJumpBar(bar, std::move(owned));
    ASSERT_EQ(bar.FindControl(kCtlIdJumpSnapValue), onBar);
    onBar->UpdateState();
    ASSERT_EQ(onBar->GetDataClass(), kJumpValueLengthType);

    // The fixture's method control is on no bar. It reaches the field through the bar registered
    // in the jump snap slot, and the field changes its class and number without an UpdateState
    // call from the test.
    method.ApplyRow(kJumpTypePercent);
    EXPECT_EQ(Var().JumpType, kJumpTypePercent);
    EXPECT_EQ(onBar->GetDataClass(), kJumpValuePercentType);
    double x = 0, y = 0, z = 0;
    onBar->GetNumber(&x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 0.25);

    method.ApplyRow(kJumpTypeDistance);
    EXPECT_EQ(Var().JumpType, kJumpTypeDistance);
    EXPECT_EQ(onBar->GetDataClass(), kJumpValueLengthType);
    onBar->GetNumber(&x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 6.0);
    // A row that is no jump method changes nothing.
    method.ApplyRow(7);
    EXPECT_EQ(Var().JumpType, kJumpTypeDistance);
    // The bar is a local and ends before TearDown resets the app, so it has to leave the
    // collection here or the collection would keep a pointer to a dead bar.
    app->GetBars()->Unregister(kBarSlotJumpSnap, &bar);
}

TEST_F(KtCtlJumpSnapTest, APercentageOfOnePointFiveIsRefusedAndTheKeptOneShowsAgain)
{
    Var().JumpType = kJumpTypePercent;
    value.UpdateState();
    value.ApplyNumber(kJumpValuePercentType, 0.5);
    EXPECT_DOUBLE_EQ(Var().JumpPercent, 0.5);
    // The field is read again after each refusal, since keeping the variable at 0.5 is not enough:
    // the typed number must also disappear from the field.
    for (double refused : {1.5, 1.000000000001, kNaN, kInf, -0.5}) {
        value.ApplyNumber(kJumpValuePercentType, refused);
        EXPECT_DOUBLE_EQ(Var().JumpPercent, 0.5) << refused;
        double x = 0, y = 0, z = 0;
        value.GetNumber(&x, &y, &z);
        EXPECT_DOUBLE_EQ(x, 0.5) << "the field shows the kept percentage after " << refused;
    }
    // Refusals leave the field usable: 1.0 is accepted afterwards, and writing the percentage
    // leaves the distance alone.
    value.ApplyNumber(kJumpValuePercentType, 1.0);
    EXPECT_DOUBLE_EQ(Var().JumpPercent, 1.0);
    EXPECT_DOUBLE_EQ(Var().JumpDistance, 6.0);
}

TEST_F(KtCtlJumpSnapTest, WithoutADrawingBothAreGreyedAndChangeNothing)
{
    // Only the active pointer is cleared; the drawing lives on, so the checks below can prove that
    // nothing was written to it.
    KtTblDrawing::SetActive(nullptr);
    method.UpdateState();
    value.UpdateState();
    EXPECT_FALSE(method.IsEnabled());
    EXPECT_FALSE(value.IsEnabled());
    // Both the row and the length 99 would be accepted with a drawing, so only its absence can
    // stop them.
    method.ApplyRow(kJumpTypePercent);
    value.ApplyNumber(kJumpValueLengthType, 99);
    EXPECT_EQ(Var().JumpType, kJumpTypeDistance);
    EXPECT_DOUBLE_EQ(Var().JumpDistance, 6.0);
    KtTblDrawing::SetActive(dwg.get());
    method.UpdateState();
    EXPECT_TRUE(method.IsEnabled());
}

} // namespace
