// What a dimension reads of a real drawing: the drawing's own unit settings
// (not the active drawing's), so labels come out as the drawing shows
// numbers; its dimension defaults and label templates; the marker table's
// shape widths.
#include "core/document/KtDwgDimServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/document/KtDwg.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbDimension.h"
#include "core/entities/KtDimBuild.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "geometry/records/KtGeDimension.h"

namespace {

// Swaps the drawing-based dimension services in for each test and keeps the previous ones, since
// the setting outlives a single test.
class KtDwgDimServicesTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        m_before = KtSetDimServices(&KtTheDwgDimServices());
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the earlier services go back before the base class frees the
        // tables and restores the host.
        KtSetDimServices(m_before);
        KtDwgFileFixture::TearDown();
    }

    // Formats against the host of the drawing passed in, so no active drawing has to be set. Only
    // the first text line is returned; a failed status marks the test failed but does not stop it.
    std::string Label(KtDwg& dwg, const KtGeDMF& f, double value, unsigned dmt)
    {
        KtDimTextLines lines;
        int count = 0;
        EXPECT_EQ(CAD_DimFormatText(dwg.EntityHost(), f, value, dmt, lines, count), KT_STATUS_OK);
        return lines[0];
    }

    KtDimServices* m_before = nullptr;
};

TEST_F(KtDwgDimServicesTest, LabelsFollowTheirOwnDrawingsUnits)
{
    std::unique_ptr<KtDwg> us = NewDrawing();
    us->SetUnitLinearType(8);     // feet-inch/fraction
    us->SetUnitLinearFracPrec(3); // 1/4
    us->SetUnitAngularType(0);
    us->SetUnitAngularDecPrec(2);
    us->SetDimFormatRadial("R <>");
    std::unique_ptr<KtDwg> metric = NewDrawing();
    metric->SetUnitLinearType(5);
    metric->SetUnitLinearDecPrec(2);

    KtGeDMF linear;
    ASSERT_EQ(CAD_DimInitDMF(us->EntityHost(), linear, KtDbDimension::kDmtHorizontal), 1);
    // With -1 here and in the precision, the record names no format of its own, so the same record
    // reads as feet in one drawing and millimetres in the other.
    linear.m_units = -1;
    linear.m_precision = -1;
    linear.m_flags |= KtDbDimension::kShowUnits;
    linear.m_flags &= ~(KtDbDimension::kTolerance | KtDbDimension::kToleranceStacked);
    linear.m_label = "<>";
    EXPECT_EQ(Label(*us, linear, 720.0, 1), "60' 0\"");
    // Values are in inches: 150.25 is 12 feet (144) plus 6.25, and the quarter comes out as 1/4.
    EXPECT_EQ(Label(*us, linear, 150.25, 1), "12' 6-1/4\"");
    // The value is 18000 mm given in inches. The record was initialised from the feet-inch
    // drawing, yet the label follows the metric one.
    EXPECT_EQ(Label(*metric, linear, 18000.0 / 25.4, 1), "18000.00 mm");
    KtGeDMF radius = linear;
    ASSERT_EQ(CAD_DimInitDMF(us->EntityHost(), radius, KtDbDimension::kDmtRadius), 1);
    EXPECT_EQ(radius.m_label, "R <>");
    EXPECT_EQ(radius.m_flags & KtDbDimension::kTextUserPlaced, KtDbDimension::kTextUserPlaced);
    // Set again because the second initialising ran on this copy.
    radius.m_units = radius.m_precision = -1;
    radius.m_flags |= KtDbDimension::kShowUnits;
    radius.m_flags &= ~(KtDbDimension::kTolerance | KtDbDimension::kToleranceStacked);
    EXPECT_EQ(Label(*us, radius, 72.0, KtDbDimension::kDmtRadius), "R 6' 0\"");
    KtGeDMF angle = linear;
    // The angle is in radians; the two bytes are the UTF-8 degree sign.
    EXPECT_EQ(Label(*us, angle, KtGeAngle::kPi / 2, KtDbDimension::kDmtAngular), "90.00\xC2\xB0");
    // The drawings keep their settings.
    EXPECT_EQ(us->Variables().UnitLinearType, 8);
    EXPECT_EQ(metric->Variables().UnitLinearDecPrec, 2);
    EXPECT_EQ(KtTheDwgDimServices().LabelTemplate(us->EntityHost(), KtDbDimension::kDmtRadius), "R <>");
    // With no drawing to ask, the template is the bare value mark.
    EXPECT_EQ(KtTheDwgDimServices().LabelTemplate(nullptr, KtDbDimension::kDmtRadius), "<>");
    KtGeDMF untouched;
    EXPECT_EQ(CAD_DimInitDMF(nullptr, untouched, 1), 0);
    EXPECT_EQ(untouched.m_label, "");
}

TEST_F(KtDwgDimServicesTest, TerminatorsAreAsWideAsTheirShapes)
{
    KtTbl* markers = m_tables->GetTablePtr(kTblIdMarkerTypes, nullptr);
    ASSERT_NE(markers, nullptr);
    bool any = false;
    for (int row = 0; row < markers->GetCount() && row < 24; ++row) {
        const double w = KtTheDwgDimServices().TerminatorWidth(row);
        EXPECT_GE(w, 0.0) << row;
        EXPECT_LE(w, 2.0) << row; // unit shapes
        any = any || w > 0.0;
    }
    // Zero widths alone, or an empty table, would pass the loop's checks.
    EXPECT_TRUE(any);
    EXPECT_EQ(KtTheDwgDimServices().TerminatorWidth(-1), 0.0);
    EXPECT_EQ(KtTheDwgDimServices().TerminatorWidth(31), 0.0) << "a row without a shape";
    EXPECT_EQ(KtTheDwgDimServices().TerminatorWidth(4000), 0.0);
}

} // namespace
