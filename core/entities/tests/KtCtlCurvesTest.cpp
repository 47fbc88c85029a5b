// The ellipse's and the arc's bar controls, driven through an edit bar that
// records its transactions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/entities/KtCtlCurves.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbLine.h"

namespace {

constexpr double kPi = KtGeAngle::kPi;

// Logs "begin" and "end", adding " other" when the entity passed is not the bar's and " drawing"
// when a drawing is given. A plain "begin" therefore proves that the bar's own entity was
// bracketed and that no drawing was passed.
class FakeEditBar : public KtControlBarFace {
public:
    KtDbEntity* GetEntity() const override { return entity; }
    void BeginTransaction(KtDbEntity* e, KtDbDrawing* d) override
    {
        log.push_back(std::string("begin") + (e == entity ? "" : " other") + (d ? " drawing" : ""));
    }
    void EndTransaction(KtDbEntity* e, KtDbDrawing*) override
    {
        log.push_back(std::string("end") + (e == entity ? "" : " other"));
    }

    // Null stands for a bar with nothing to edit.
    KtDbEntity* entity = nullptr;
    std::vector<std::string> log;
};

// An elliptical arc about (1, 2) with a major radius of 10 along x. The ratio 0.5 gives a minor
// radius of 5, and the angles 1.0 to 2.5 include 1.5.
KtDbEllipse Arc() { return KtDbEllipse(KtGePoint3d(1, 2, 0), 0.5, AcGeVector3d(10, 0, 0), AcGeVector3d::kZAxis, 1.0, 2.5, 0); }

TEST(KtCtlCurves, FieldsAreMadeAsEachControlAsks)
{
    const struct {
        std::unique_ptr<KtCtlData> control;
        int id, count;
        std::int32_t type, icon;
    } cases[] = {
        {std::make_unique<KtCtl_EllipseCenter>(), 3619, 2, 0x00020508, 3214},
        {std::make_unique<KtCtl_EllipseRadius>(), 3622, 2, 0x04020103, 3237},
        {std::make_unique<KtCtl_EllipseMajorAngle>(), 3623, 1, 0x00030103, 3239},
        {std::make_unique<KtCtl_EllipseAngleStart>(), 3620, 1, 0x00030103, 3207},
        {std::make_unique<KtCtl_EllipseAngleDelta>(), 3621, 1, 0x04030103, 3212},
        {std::make_unique<KtCtl_ArcRadius>(), 2337, 1, 0x04020103, 3213},
    };
    // Taken by reference because the unique_ptr in each case can't be copied.
    for (const auto& c : cases) {
        EXPECT_EQ(c.control->GetControlId(), c.id);
        // Init comes before the field is read, and a failure stops the test here instead of
        // checking an unprepared field.
        ASSERT_TRUE(c.control->Init());
        const KtCtlData::Field& f = c.control->GetField();
        EXPECT_EQ(f.style, 0x2802u) << c.id;
        EXPECT_EQ(f.count, c.count) << c.id;
        EXPECT_EQ(f.numberType, c.type) << c.id;
        EXPECT_EQ(c.control->GetIcon(), c.icon) << c.id;
    }
    EXPECT_EQ(KtCtlDataCountOf(0x80), 3);
    EXPECT_EQ(KtCtlDataCountOf(0x20), 1);
}

TEST(KtCtlCurves, EllipseControlsShowAndChangeTheBarsEllipseInOneTransaction)
{
    KtDbEllipse e = Arc();
    FakeEditBar bar;
    bar.entity = &e;
    KtCtl_EllipseCenter centre;
    KtCtl_EllipseRadius radius;
    KtCtl_EllipseMajorAngle axis;
    KtCtl_EllipseAngleStart start;
    KtCtl_EllipseAngleDelta delta;
    // Filling the fields must not open a transaction: the log compared at the end holds the five
    // edits alone.
    for (KtCtlData* c : std::initializer_list<KtCtlData*>{&centre, &radius, &axis, &start, &delta}) {
        c->SetBar(&bar);
        c->UpdateOnChange();
    }
    EXPECT_EQ(centre.GetField().values[0], 1.0);
    EXPECT_EQ(centre.GetField().values[1], 2.0);
    EXPECT_EQ(radius.GetField().values[0], 10.0);
    EXPECT_EQ(radius.GetField().values[1], 5.0);
    EXPECT_DOUBLE_EQ(delta.GetField().values[0], 1.5);

    // The edits build on one another, so their order matters. Moving the start from 1.0 to 2.0
    // keeps the included 1.5 and puts the end at 3.5; the next edit then cuts the included angle
    // to 0.5, which brings the end to 2.5.
    start.ApplyNumber(0, 2.0);
    EXPECT_DOUBLE_EQ(double(e.startAngle()), 2.0);
    EXPECT_DOUBLE_EQ(double(e.includedAngle()), 1.5) << "the arc turns";
    delta.ApplyNumber(0, 0.5);
    EXPECT_DOUBLE_EQ(double(e.endAngle()), 2.5);
    axis.ApplyNumber(0, kPi / 2);
    // Checked with a tolerance since turning the axis by a quarter involves rounded trigonometry.
    EXPECT_NEAR(e.majorAxis().y, 10.0, 1e-12);
    // The point's x carries the major radius and its y the minor one.
    radius.ApplyXYZ(0, KtGePoint3d(20, 4, 0));
    EXPECT_DOUBLE_EQ(e.majorRadius(), 20.0);
    EXPECT_DOUBLE_EQ(e.minorRadius(), 4.0);
    centre.ApplyXYZ(0, KtGePoint3d(7, 8, 0));
    EXPECT_EQ(e.center(), KtGePoint3d(7, 8, 0));
    EXPECT_EQ(bar.log, (std::vector<std::string>{"begin", "end", "begin", "end", "begin", "end", "begin", "end",
                                                 "begin", "end"}));
}

TEST(KtCtlCurves, AZeroMajorRadiusFromTheBarIsRefused)
{
    KtDbEllipse e = Arc();
    FakeEditBar bar;
    bar.entity = &e;
    KtCtl_EllipseRadius radius;
    radius.SetBar(&bar);
    radius.Init();
    // The minor value 3 would be usable by itself, but the edit is refused as a whole, so both
    // radii stay.
    radius.ApplyXYZ(0, KtGePoint3d(0, 3, 0));
    EXPECT_EQ(e.majorRadius(), 10.0);
    EXPECT_EQ(e.minorRadius(), 5.0);
    EXPECT_EQ(radius.GetField().values[0], 10.0) << "the field shows the radii again";
}

TEST(KtCtlCurves, ControlsLeaveEntitiesOfOtherKindsAlone)
{
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    FakeEditBar bar;
    bar.entity = &line;
    KtCtl_EllipseAngleStart start;
    start.SetBar(&bar);
    start.Init();
    // With a line on the bar, the ellipse control stops before opening a transaction, and the
    // update leaves its field at 0.
    start.ApplyNumber(0, 1.0);
    start.UpdateOnChange();
    EXPECT_TRUE(bar.log.empty());
    EXPECT_EQ(start.GetField().values[0], 0.0);
    KtCtl_ArcRadius arcRadius;
    arcRadius.SetBar(&bar);
    // Unlike the ellipse control above, this one opens and closes the transaction even though the
    // entity isn't an arc.
    arcRadius.ApplyNumber(0, 4.0);
    EXPECT_EQ(bar.log, (std::vector<std::string>{"begin", "end"})) << "the bracket, but no change";
    // With no entity at all, the centre control must not open a transaction either.
    FakeEditBar none;
    KtCtl_EllipseCenter centre;
    centre.SetBar(&none);
    centre.ApplyXYZ(0, KtGePoint3d(1, 1, 0));
    EXPECT_TRUE(none.log.empty());
}

TEST(KtCtlCurves, TheArcRadiusControlShowsAndSetsTheRadius)
{
    KtDbArc arc(KtGePoint3d(0, 0, 0), 2.0, 0.0, 1.0);
    FakeEditBar bar;
    bar.entity = &arc;
    KtCtl_ArcRadius radius;
    radius.SetBar(&bar);
    radius.UpdateOnChange();
    EXPECT_EQ(radius.GetField().values[0], 2.0);
    radius.ApplyNumber(0, 3.5);
    EXPECT_EQ(arc.radius(), 3.5);
    // Follows a successful change to 3.5, so the check shows that zero keeps the latest radius and
    // not the initial 2.0.
    radius.ApplyNumber(0, 0.0);
    EXPECT_EQ(arc.radius(), 3.5) << "a zero radius is ignored";
}

} // namespace
