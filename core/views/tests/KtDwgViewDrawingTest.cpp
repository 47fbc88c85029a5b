// The tables a view draws a drawing's entities with, as the drawing context
// asks for them: the line style a user row of the style table owns, and the
// shape the marker table's row of a type owns.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/render/KtMkrShape.h"
#include "core/tables/CAD_Marker.h"
#include "core/tables/KtMkrGeometry.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblCodedLists.h"
#include "core/tables/KtTblStyle.h"
#include "core/views/KtDwgViewDrawing.h"
#include "geometry/primitives/KtGeBox.h"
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

} // namespace
