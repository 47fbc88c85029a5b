// The current-property record with a drawing: taken from the drawing's
// current values, pens merged in its pen table, colours resolved, and made
// current again.
#include "core/entities/KtProperty.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/app/KtApp.h"
#include "core/app/KtAppCurrent.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTblCurrentTarget.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPen.h"
#include "core/tables/KtTblStyle.h"
#include "core/tables/KtVar.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// Property records are filled from a drawing's current variables, changed through their setters
// and stored back. A record holds its pen as a single row number, which the drawing's pen table
// resolves to colour, width and style, so most calls need the drawing. Storing back goes through
// the application's current target, which has to be installed first and writes to the active
// drawing. The fixture gives the drawing its tables, stock pens, one added hatch and known current
// values.
class KtPropertyTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_tables = KtTablesInitTables();
        m_dwg = std::make_unique<KtTblDrawing>();
        m_tables->CreateDrawingTables(*m_dwg);
        m_pens = dynamic_cast<KtTbl_PEN*>(m_tables->GetTablePtr(kTblIdPen, m_dwg.get()));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use m_pens
        // and the tables unchecked.
        ASSERT_NE(m_pens, nullptr);
        m_pens->InitStock();
        // A user hatch after the built-in ones, row 18, as a pattern file
        // of the property folder would add it.
        auto* hatches = dynamic_cast<KtTbl_HATCH*>(m_tables->GetTablePtr(kTblIdHatchStyle, m_dwg.get()));
        ASSERT_NE(hatches, nullptr);
        auto* brick = new KtTblHatchPattern;
        brick->setName("Brick");
        ASSERT_EQ(hatches->AddUserRow("Brick", brick), 18);
        KtVar& v = m_dwg->Variables();
        v.PenColor = 3;
        v.PenWidth = 2;
        v.PenStyle = 4;
        v.LineScaleFactor = 2.5;
        // Fill colour 11, hatch 7 and gradient 21 differ on purpose of the checks: the pattern
        // index alone then tells which of them was picked.
        v.FillColor = 11;
        v.HatchStyle = 7;
        v.FillGradient = 21;
        v.HatchEntityScale = 3;
        v.HatchEntityAngle = KtGeAngle(0.5);
        v.GradientType = 4;
    }
    void TearDown() override
    {
        // Cleared for every test, so that one which leaves early cannot keep a destroyed drawing
        // active.
        KtTblDrawing::SetActive(nullptr);
        m_dwg.reset();
        m_tables.reset();
        KtUtilTest::TearDown();
    }
    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtTblDrawing> m_dwg;
    KtTbl_PEN* m_pens = nullptr;
};

TEST_F(KtPropertyTest, WithoutADrawingTheFixedDefaults)
{
    const KtProperty p(nullptr);
    EXPECT_EQ(p.Pen(), 0);
    EXPECT_EQ(p.Layer(), 0);
    EXPECT_DOUBLE_EQ(p.StyleScale(), 1.0);
    EXPECT_DOUBLE_EQ(p.HatchScale(), 15.0);
    EXPECT_EQ(p.PatternMethod(), 0);
    // Without a drawing the pen row cannot be resolved. The colour then answers 0x80000000, the
    // value that SetPatternColor ignores.
    EXPECT_EQ(p.PenColor(nullptr), int32_t(0x80000000u));
    EXPECT_EQ(p.PenRGB(nullptr), 0u);
}

TEST_F(KtPropertyTest, FromADrawingThePatternIndexFollowsTheMethod)
{
    const struct {
        int method;
        int index;
    } cases[] = {{0, 0}, {1, 11}, {2, 7}, {6, 21}};
    // Method 1 takes its index from the fill colour, 2 from the hatch style and 6 from the
    // gradient; 0 gives 0. The pen and the other values must come out the same whatever the
    // method.
    for (const auto& c : cases) {
        m_dwg->Variables().PatternMethod = c.method;
        const KtProperty p(m_dwg.get());
        EXPECT_EQ(p.PatternIndex(), c.index) << c.method;
        EXPECT_EQ(p.PenColor(m_dwg.get()), 3);
        EXPECT_EQ(p.PenWidth(m_dwg.get()), 2);
        EXPECT_EQ(p.PenStyle(m_dwg.get()), 4);
        EXPECT_DOUBLE_EQ(p.StyleScale(), 2.5);
        EXPECT_DOUBLE_EQ(p.HatchScale(), 3.0);
        EXPECT_DOUBLE_EQ(double(p.HatchAngle()), 0.5);
        EXPECT_EQ(p.GradientType(), 4);
        EXPECT_EQ(p.Solid(), 11);
        EXPECT_EQ(p.Hatch(), 7);
    }
}

TEST_F(KtPropertyTest, ReadingTheCurrentValuesKeepsLayerModeFlagsAndOtherIndexes)
{
    KtProperty p;
    p.SetLayer(5);
    p.SetMode(0x40);
    p.SetFlags(9);
    for (int method : {3, 4, 5}) {
        // Methods 3, 4 and 5 take no index from the drawing's variables, so the 77 set here has to
        // survive the read.
        p.SetPattern(method, 77);
        m_dwg->Variables().PatternMethod = method;
        p.GetFromCurrent(m_dwg.get());
        EXPECT_EQ(p.PatternIndex(), 77) << method;
    }
    EXPECT_EQ(p.Layer(), 5);
    EXPECT_EQ(p.Mode(), 0x40u);
    EXPECT_EQ(p.Flags(), 9);
}

TEST_F(KtPropertyTest, ChangingOnePenRowKeepsTheOthers)
{
    KtProperty p(m_dwg.get());
    const int before = p.Pen();
    // The pen goes from (3, 2, 4) to (5, 2, 4): another row of the pen table, with width and style
    // carried over from the old one.
    p.SetPenColor(m_dwg.get(), 5);
    EXPECT_NE(p.Pen(), before);
    EXPECT_EQ(p.PenColor(m_dwg.get()), 5);
    EXPECT_EQ(p.PenWidth(m_dwg.get()), 2);
    EXPECT_EQ(p.PenStyle(m_dwg.get()), 4);
    p.SetPenStyle(m_dwg.get(), 1);
    EXPECT_EQ(p.PenColor(m_dwg.get()), 5);
    EXPECT_EQ(p.PenStyle(m_dwg.get()), 1);
    // Back to the first rows: the pen made for them first.
    p.SetPen(m_dwg.get(), 3, 2, 4);
    // An equal pen is found again instead of being added twice, so the first row number returns.
    EXPECT_EQ(p.Pen(), before);
}

TEST_F(KtPropertyTest, ARowOutsideItsTableIsReportedAndThePenStays)
{
    KtProperty p(m_dwg.get());
    const int before = p.Pen();
    const size_t boxes = m_out.boxes.size();
    p.SetPen(m_dwg.get(), 999, 2, 4);
    EXPECT_EQ(p.Pen(), before);
    EXPECT_GT(m_out.boxes.size(), boxes) << "the pen table reports the row";
    p.SetPenWidth(m_dwg.get(), 5000);
    EXPECT_EQ(p.Pen(), before);
    // The same refusal has to hold when the bad row comes from the current variables and not from
    // a setter.
    m_dwg->Variables().PenStyle = 5000;
    p.GetFromCurrent(m_dwg.get());
    EXPECT_EQ(p.Pen(), before);
    EXPECT_GE(p.Pen(), 0);
}

TEST_F(KtPropertyTest, SettingThePatternValuesLeavesThePatternIndex)
{
    KtProperty p;
    p.SetPattern(2, 17);
    // This overload takes method, solid, hatch, scale and gradient but no index. The 17 stays
    // although the method changes from 2 to 1.
    p.SetPattern(m_dwg.get(), 1, 5, 19, 4.0, 30);
    EXPECT_EQ(p.PatternMethod(), 1);
    EXPECT_EQ(p.PatternIndex(), 17);
    EXPECT_EQ(p.Solid(), 5);
    EXPECT_EQ(p.Hatch(), 19);
    EXPECT_DOUBLE_EQ(p.HatchScale(), 4.0);
    EXPECT_EQ(p.Gradient(), 30);
}

TEST_F(KtPropertyTest, MakingTheRecordCurrentStoresItsPenAndPatternInTheActiveDrawing)
{
    KtProperty p(m_dwg.get());
    p.SetPenColor(m_dwg.get(), 6);
    p.SetPattern(m_dwg.get(), 2, 12, 18, 0.0, 40);
    p.SetGradientType(9);
    p.SetLayer(3);
    KtTblDrawing::SetActive(m_dwg.get());
    // Layer 1 differs from the record's 3, so a change of the current layer would show below.
    m_dwg->SetCurrentLayer(1);
    KtApp app;
    KtTblCurrentTarget target;
    // The target is a local object, so the former one is put back after use; otherwise the
    // application would keep a pointer to it beyond the test.
    KtAppCurrentTarget* before = KtAppSetCurrentTarget(&target);
    p.SetToCurrent(&app, m_dwg.get());
    KtAppSetCurrentTarget(before);
    // A reference to the live variables, so the checks after the later setter calls see their
    // effect too.
    const KtVar& v = m_dwg->Variables();
    EXPECT_EQ(v.PenColor, 6);
    EXPECT_EQ(v.PenWidth, 2);
    EXPECT_EQ(v.PenStyle, 4);
    EXPECT_EQ(v.PatternMethod, 2);
    EXPECT_EQ(v.FillColor, 12);
    EXPECT_EQ(v.HatchStyle, 18);
    EXPECT_EQ(v.FillGradient, 40);
    EXPECT_EQ(v.GradientType, 9);
    // A hatch scale of 0 is no scale; the layer is not made current.
    EXPECT_DOUBLE_EQ(v.HatchEntityScale, 3.0);
    EXPECT_EQ(m_dwg->CurrentLayer(), 1);
    // The setters ignore 0x80000000; without a target they store nothing.
    app.SetPatternColor(int(0x80000000u));
    EXPECT_EQ(v.FillColor, 12);
    app.SetPatternColor(3);
    EXPECT_EQ(v.FillColor, 12);
    KtAppSetCurrentTarget(&target);
    app.SetPatternColor(int(0x80000000u));
    EXPECT_EQ(v.FillColor, 12);
    app.SetPatternColor(3);
    EXPECT_EQ(v.FillColor, 3);
    // The gradient type is the exception: its setter stores 0x80000000 like any other value.
    app.SetPatternGradientType(int(0x80000000u));
    EXPECT_EQ(v.GradientType, int32_t(0x80000000u));
    KtAppSetCurrentTarget(before);
}

} // namespace
