// The tables a view draws a drawing's entities with, as the drawing context
// asks for them: the line style a user row of the style table owns, the
// shape the marker table's row of a type owns, and the hatch table's rows
// with the variables that place built-in hatches; and a fill of the start-up
// cross hatch drawn through them into an image.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/render/KtDC.h"
#include "core/render/KtHatchPattern.h"
#include "core/render/KtView.h"
#include "core/render/KtMkrShape.h"
#include "core/tables/CAD_Marker.h"
#include "core/tables/KtMkrGeometry.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblCodedLists.h"
#include "core/tables/KtTblStyle.h"
#include "core/views/KtDwgViewDrawing.h"
#include "core/views/tests/KtDwgPlanPicture.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

class KtDwgViewDrawingTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        // The marker rows own their shapes as the drawing core's services
        // make them.
        m_makers = KtTblSetRowObjects(KtTblRowObjects());
        KtTblRowObjects makers = m_makers;
        makers.markerGeometry = &KtMkrGeometryMake;
        KtTblSetRowObjects(makers);
        m_tables = KtTablesInitTables();
        m_dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(m_dwg->Create());
    }
    void TearDown() override
    {
        m_dwg.reset();
        m_tables.reset();
        KtTblSetRowObjects(m_makers);
        KtUtilTest::TearDown();
    }
    KtTblRowObjects m_makers;
    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtDwg> m_dwg;
};

TEST_F(KtDwgViewDrawingTest, AUserStyleRowGivesItsOwnLineStyleAndOtherRowsNone)
{
    auto* styles = dynamic_cast<KtTbl_STYLE*>(m_dwg->GetTablePtr(kTblIdStyle));
    ASSERT_NE(styles, nullptr);
    auto* edge = new KtTblLineStyle;
    edge->setSegment(0, 1.5);
    edge->setSegment(1, -0.25);
    const int row = styles->AddUserRow("Edge", edge);
    ASSERT_EQ(row, 9);
    KtDwgViewDrawing view(*m_dwg);
    KtLineStyle* style = view.UserLineStyle(row);
    ASSERT_EQ(style, static_cast<KtLineStyle*>(edge));
    EXPECT_EQ(style->segmentCount(), 2);
    EXPECT_EQ(style->segment(0), 1.5);
    EXPECT_EQ(style->segment(1), -0.25);
    // Built-in rows draw from their records; past the table nothing.
    for (int32_t other : {0, 3, 8, 10, -1, 1 << 30})
        EXPECT_EQ(view.UserLineStyle(other), nullptr) << other;
}

TEST_F(KtDwgViewDrawingTest, EachMarkerTypeGivesTheShapeOfItsRowInsideItsBox)
{
    KtDwgViewDrawing view(*m_dwg);
    for (int type = 0; type < kMarkerShapeCount; ++type) {
        const KtMkrShape* shape = view.MarkerShape(type);
        ASSERT_NE(shape, nullptr) << type;
        EXPECT_EQ(shape->type, type);
        // Its corners lie in the type's box.
        KtGeBox2d box;
        CAD_MarkerBox(type, box);
        for (const KtGePoint2d& p : shape->points) {
            EXPECT_GE(p.x, box.Min().x - 1e-9) << type;
            EXPECT_LE(p.x, box.Max().x + 1e-9) << type;
            EXPECT_GE(p.y, box.Min().y - 1e-9) << type;
            EXPECT_LE(p.y, box.Max().y + 1e-9) << type;
        }
    }
    // The Hexagon is the closed polygon of six corners.
    const KtMkrShape* hexagon = view.MarkerShape(20);
    ASSERT_NE(hexagon, nullptr);
    EXPECT_EQ(hexagon->flags, KtMkrShape::kPolygon | KtMkrShape::kFilled);
    EXPECT_EQ(hexagon->outlineCount, 0);
    ASSERT_EQ(hexagon->points.size(), 6u);
    EXPECT_EQ(hexagon->points[0].x, 0.5);
    EXPECT_EQ(hexagon->points[0].y, 0.0);
    EXPECT_EQ(hexagon->points[2].x, -0.25);
    EXPECT_NEAR(hexagon->points[2].y, 0.4330127, 1e-12);
    // The No-plot Diamond is not printed.
    ASSERT_NE(view.MarkerShape(16), nullptr);
    EXPECT_EQ(view.MarkerShape(16)->flags, KtMkrShape::kNoPlot);
    for (int32_t other : {-1, kMarkerShapeCount, 1 << 30})
        EXPECT_EQ(view.MarkerShape(other), nullptr) << other;
}

TEST_F(KtDwgViewDrawingTest, TheHatchRowsAreTheApplicationsAndTheVariablesPlaceBuiltInHatches)
{
    KtDwgViewDrawing view(*m_dwg);
    // Rows 1 to 15 are the built-in hatches and own no pattern; row 16 is
    // the start-up cross hatch: one family along x, a unit apart.
    for (int32_t row = 1; row <= 15; ++row) {
        KtHatchPattern* pattern = reinterpret_cast<KtHatchPattern*>(&view);
        EXPECT_TRUE(view.HatchRow(row, pattern)) << row;
        EXPECT_EQ(pattern, nullptr) << row;
    }
    KtHatchPattern* cross = nullptr;
    ASSERT_TRUE(view.HatchRow(16, cross));
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->name(), "CrossHatch");
    ASSERT_EQ(cross->hatchLineCount(), 1);
    EXPECT_EQ(cross->hatchLinePtr(0)->delta(), KtGePoint2d(0, 1));
    EXPECT_EQ(double(cross->hatchLinePtr(0)->angle()), 0.0);
    for (int32_t other : {0, -5, 2147483647}) {
        KtHatchPattern* none = cross;
        EXPECT_FALSE(view.HatchRow(other, none)) << other;
        EXPECT_EQ(none, nullptr);
    }
    // A new drawing's hatch spacing and grid snap in inches.
    EXPECT_EQ(view.HatchSpacing(), 0.25);
    EXPECT_EQ(view.GridSnap(), KtGePoint2d(0.25, 0.25));
    m_dwg->SetHatchSpacing(0.5);
    EXPECT_EQ(view.HatchSpacing(), 0.5);
}

TEST_F(KtDwgViewDrawingTest, AFillInTheCrossHatchRowDrawsItsLinesThroughTheDrawingsTables)
{
    // A square (2, 2)-(8, 8) with an island (4, 4)-(6, 6) on 100 x 100
    // pixels showing (0, 0)-(10, 10): lines at every whole y, none across
    // the island.
    KtDwgViewDrawing drawing(*m_dwg);
    KtDwgPlanPicture picture(drawing, 100, 100, KtGeBox2d(0, 0, 10, 10));
    ASSERT_TRUE(picture.Attach());
    KtDC& dc = picture.dc;
    PfDrawTarget* image = picture.image.get();
    std::vector<KtGePoint3d> points = {{2, 2, 0}, {8, 2, 0}, {8, 8, 0}, {2, 8, 0}, {4, 4, 0}, {6, 4, 0}, {6, 6, 0},
        {4, 6, 0}};
    std::vector<KtGeVertex> vertices(points.size());
    vertices[4].flags = KtGeVertex::kLoopHeader;
    KtGePoly poly;
    poly.m_flags = KtGePoly::kClosed | KtGePoly::kHasVertexData;
    poly.m_count = uint32_t(points.size());
    poly.m_points = points.data();
    poly.m_vertices = vertices.data();
    dc.SetPen(1, 0, 0);
    dc.SetPattern(2, 16);
    EXPECT_EQ(dc.DrawPattern(poly, 0, 0), 0);
    auto at = [&](double x, double y) {
        CPoint d;
        EXPECT_TRUE(dc.MapXYZ_WCtoDC(KtGePoint3d(x, y, 0), d));
        return (image->GetPixel(d.x, d.y) & 0xFFFFFF) != 0xFFFFFF;
    };
    dc.Detach(0);
    image->Finish();
    for (int y = 3; y <= 7; ++y) {
        EXPECT_TRUE(at(2.5, y)) << y;
        EXPECT_TRUE(at(7.5, y)) << y;
        EXPECT_EQ(at(5, y), y != 5) << y;
        EXPECT_FALSE(at(2.5, y + 0.5)) << y;
    }
    EXPECT_FALSE(at(5, 5.5));
    EXPECT_FALSE(at(1, 5));
}

} // namespace
