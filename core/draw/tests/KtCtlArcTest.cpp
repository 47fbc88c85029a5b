// The arc and circle fields of the edit bar: the centre, start and included
// angle of a selected arc and the centre of a selected circle change the
// entity as one bracketed step; on the set of the arc by two points and an
// angle the included angle edits ArcAngle (a full turn refused, a negative
// angle stored by its size); the included angle shows only where it applies.
#include "core/draw/KtCtl_Arc.h"

#include <cmath>
#include <limits>
#include <memory>

#include "core/app/KtCtlRegistry.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/primitives/KtGeAngle.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

constexpr double kPi = KtGeAngle::kPi;
constexpr double kTwoPi = KtGeAngle::kTwoPi;
// It does two jobs here: a typed value that is no number, and in the first table the mark for a
// refused row. NaN compares unequal even to itself, so that mark is tested with std::isnan and not
// with ==.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Begin and end calls are only counted, nothing is opened or committed, so a test can tell one
// bracketed step from none or from two. Tests write command and entity directly.
class EntityBar : public KtControlBarFace {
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

class KtCtlArcTest : public KtDrawTest {
protected:
    // The control comes from the registry by C::kId, so a class that is not registered, or is
    // registered under another class's id, fails here as well. After a failed expectation the
    // result is null, which is why callers assert on it before use.
    template <class C> std::unique_ptr<C> Make()
    {
        const KtCtlCreator create = KtFindControlClass(C::kId);
        EXPECT_NE(create, nullptr);
        if (!create)
            return nullptr;
        std::unique_ptr<KtCtl> made(create(C::kId));
        auto* typed = dynamic_cast<C*>(made.get());
        EXPECT_NE(typed, nullptr);
        if (!typed)
            return nullptr;
        // Ownership moves only once the cast has succeeded. On the early return above, made still
        // owns the object and deletes it; from here typed is the sole pointer until the next line
        // adopts it.
        made.release();
        std::unique_ptr<C> control(typed);
        // The bar is set before Init because tests read the field straight after Make and expect
        // it to match the bar's command.
        control->SetBar(&entityBar);
        EXPECT_TRUE(control->Init());
        return control;
    }
    // Angles are in radians, on a circle of radius 2 about (3, 4). The caller gets a plain pointer
    // that it must not delete; it is null if the add gave no entity or one that is no arc.
    KtDbArc* AddArc(double start, double end)
    {
        KtDwgAddDrawing add(*dwg);
        KtGeCircArc2d arc(KtGePoint2d(3, 4), 2.0, KtGeAngle(start), KtGeAngle(end), AcGeVector2d(1, 0), false);
        KtDbEntity* out = nullptr;
        EXPECT_EQ(CAD_EntAddArc(&add, &arc, nullptr, nullptr, &out), KT_STATUS_OK);
        return dynamic_cast<KtDbArc*>(out);
    }
    KtDbCircle* AddCircle()
    {
        KtDwgAddDrawing add(*dwg);
        KtGeCircArc2d circle(KtGePoint2d(3, 4), 2);
        KtDbEntity* out = nullptr;
        EXPECT_EQ(CAD_EntAddCircle(&add, &circle, nullptr, nullptr, &out), KT_STATUS_OK);
        return dynamic_cast<KtDbCircle*>(out);
    }
    static double Sweep(const KtDbArc& arc)
    {
        // Full turns are added until the difference is above zero, so the result does not depend
        // on how the end angle is stored. With start 0.5 and end 0.5 - pi/2 the difference is
        // -pi/2, which becomes 3pi/2. Equal angles, or ones that differ by rounding alone, count
        // as a full turn and not as zero.
        double s = double(arc.endAngle()) - double(arc.startAngle());
        while (s <= 1e-12)
            s += kTwoPi;
        return s;
    }

    EntityBar entityBar;
};

TEST_F(KtCtlArcTest, OnTheAngleArcsSetTheIncludedAngleEditsArcAngle)
{
    // The size is what counts against the limit: -4pi has size 4pi and is refused, while -pi/2 is
    // stored as pi/2.
    const struct {
        const char* name;
        double typed;
        double stored; // NaN: refused, the old value stays
    } rows[] = {
        {"a quarter turn", kPi / 2, kPi / 2},
        {"a negative angle by its size", -kPi / 2, kPi / 2},
        {"just short of a full turn", kTwoPi - 0.0002, kTwoPi - 0.0002},
        {"a full turn", kTwoPi, kNaN},
        {"more than a full turn", -4 * kPi, kNaN},
        {"no number", kNaN, kNaN},
        {"huge", 1e300, kNaN},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Every row starts again from 1.0, a value that no row stores, so a refused entry can be
        // told from an accepted one.
        dwg->SetArcAngle(1.0);
        entityBar.command = kCmdArc2PointsAngle;
        entityBar.entity = nullptr;
        auto control = Make<KtCtl_ArcAngleDelta>();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetField().values[0], 1.0) << "shows ArcAngle";
        // Sounds pile up over the rows, so the check below compares with the count taken just
        // before the entry.
        const size_t before = Beeps();
        control->ApplyNumber(0, r.typed);
        const double expected = std::isnan(r.stored) ? 1.0 : r.stored;
        EXPECT_NEAR(double(dwg->ArcAngle()), expected, 1e-12);
        // After a refusal the field must show the old value again, not what was typed.
        EXPECT_NEAR(control->GetField().values[0], expected, 1e-12);
        EXPECT_EQ(Beeps(), before + (std::isnan(r.stored) ? 1 : 0));
        // The value goes into a drawing variable and no entity is edited, so no bracket is opened.
        EXPECT_EQ(entityBar.begins, 0);
    }
}

TEST_F(KtCtlArcTest, TheIncludedAngleShowsWhereItApplies)
{
    // The draw method decides only in the array rows: the symbol array shows the field with the
    // two-points-and-angle arc as its method and hides it with the single line.
    const struct {
        int command;
        int drawMethod;
        int shown;
    } rows[] = {
        {kCmdSelect, 0, 1},
        {kCmdArc2PointsAngle, 0, 1},
        {kCmdArc3Points, 0, 0},
        {kCmdArc2PointsCenter, 0, 0},
        {kCmdSymbolArray, kCmdArc2PointsAngle, 1},
        {kCmdSymbolArray, kCmdLineSingle, 0},
        {kCmdRubberStampArray, kCmdArc2PointsAngle, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.command);
        dwg->SetiDRAWMETHOD(r.drawMethod);
        entityBar.command = r.command;
        auto control = Make<KtCtl_ArcAngleDelta>();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->IsVisible(), r.shown);
    }
}

TEST_F(KtCtlArcTest, OnAnArcsBarTheIncludedAngleMovesItsEnd)
{
    // The new end is the start plus the typed angle, taken within one turn: -pi/2 leaves a sweep
    // of 3pi/2, 0 closes the arc to a full turn, and 5pi/2 comes out as pi/2. Unlike on the
    // command's set, nothing here is refused.
    const struct {
        double typed;
        double sweep;
    } rows[] = {{kPi / 2, kPi / 2}, {-kPi / 2, 3 * kPi / 2}, {0.0, kTwoPi}, {5 * kPi / 2, kPi / 2}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        // A new arc for each row keeps the sweep set by one row out of the next.
        KtDbArc* arc = AddArc(0.5, 1.5);
        ASSERT_NE(arc, nullptr);
        entityBar.command = kCmdSelect;
        entityBar.entity = arc;
        entityBar.begins = entityBar.endings = 0;
        auto control = Make<KtCtl_ArcAngleDelta>();
        ASSERT_NE(control, nullptr);
        control->ApplyNumber(0, r.typed);
        EXPECT_NEAR(double(arc->startAngle()), 0.5, 1e-12);
        EXPECT_NEAR(Sweep(*arc), r.sweep, 1e-9);
        EXPECT_EQ(entityBar.begins, 1);
        EXPECT_EQ(entityBar.endings, 1);
    }
}

TEST_F(KtCtlArcTest, TheStartAngleTurnsTheArcKeepingItsSweep)
{
    KtDbArc* arc = AddArc(0.5, 1.5);
    ASSERT_NE(arc, nullptr);
    entityBar.entity = arc;
    auto control = Make<KtCtl_ArcAngleStart>();
    ASSERT_NE(control, nullptr);
    control->UpdateOnChange();
    EXPECT_NEAR(control->GetField().values[0], 0.5, 1e-12);
    // The end has to follow from 1.5 to 3.0 for the sweep to stay 1.0.
    control->ApplyNumber(0, 2.0);
    EXPECT_NEAR(double(arc->startAngle()), 2.0, 1e-12);
    EXPECT_NEAR(Sweep(*arc), 1.0, 1e-12);
    EXPECT_EQ(entityBar.begins, 1);
    const size_t before = Beeps();
    control->ApplyNumber(0, kNaN);
    EXPECT_NEAR(double(arc->startAngle()), 2.0, 1e-12) << "no number changes nothing";
    EXPECT_EQ(Beeps(), before + 1);
}

TEST_F(KtCtlArcTest, TheCentresMoveTheirEntity)
{
    KtDbArc* arc = AddArc(0.5, 1.5);
    KtDbCircle* circle = AddCircle();
    ASSERT_NE(arc, nullptr);
    ASSERT_NE(circle, nullptr);
    entityBar.entity = arc;
    auto arcCentre = Make<KtCtl_ArcCenter>();
    ASSERT_NE(arcCentre, nullptr);
    arcCentre->ApplyXYZ(0, KtGePoint3d(-5, 6, 0));
    EXPECT_EQ(arc->center(), KtGePoint3d(-5, 6, 0));
    EXPECT_NEAR(arc->radius(), 2, 1e-12);
    // One bad coordinate refuses the whole point, so the good y is not applied alone.
    arcCentre->ApplyXYZ(0, KtGePoint3d(kNaN, 6, 0));
    EXPECT_EQ(arc->center(), KtGePoint3d(-5, 6, 0));
    // The arc's centre field leaves a circle alone, and the circle's an arc.
    entityBar.entity = circle;
    // The control still holds the same bar, so changing the bar's entity is enough to point it at
    // the circle.
    arcCentre->ApplyXYZ(0, KtGePoint3d(9, 9, 0));
    EXPECT_EQ(circle->center(), KtGePoint3d(3, 4, 0));
    auto circleCentre = Make<KtCtl_CirCenter>();
    ASSERT_NE(circleCentre, nullptr);
    circleCentre->ApplyXYZ(0, KtGePoint3d(7, 8, 0));
    EXPECT_EQ(circle->center(), KtGePoint3d(7, 8, 0));
    EXPECT_NEAR(circle->radius(), 2, 1e-12);
    circleCentre->UpdateOnChange();
    EXPECT_EQ(circleCentre->GetField().values[0], 7);
    EXPECT_EQ(circleCentre->GetField().values[1], 8);
    entityBar.entity = arc;
    // The arc must still be at (-5, 6), where its own control put it.
    circleCentre->ApplyXYZ(0, KtGePoint3d(1, 1, 0));
    EXPECT_EQ(arc->center(), KtGePoint3d(-5, 6, 0));
}

} // namespace
