// A new dimension's format from the drawing's dimension variables, by
// dimension type: the font, the number format (the angular one for angles),
// the lengths, the terminator, the label template and the format flags.
#include <gtest/gtest.h>

#include <string>

#include "core/tables/CAD_Dim.h"
#include "core/tables/KtVar.h"
#include "geometry/records/KtGeDimension.h"

namespace {

// Every variable the format reads, each with a value of its own.
KtVar variables()
{
    KtVar v;
    // The two heights differ so that the test can tell which one a format took: only the leader,
    // type 10, expects 0.25.
    v.DimTextHeight = 0.125;
    v.LeaderTextHeight = 0.25;
    v.TextAspect = 0.8;
    v.DimTextFont = 4;
    // Each linear setting differs from its angular counterpart here and in the tolerances below,
    // so a format that reads the wrong set fails.
    v.DimLinearUnitType = 2;
    v.DimLinearUnitPrec = 3;
    v.DimAngularUnitType = 1;
    v.DimAngularUnitPrec = 0;
    v.TolerancePlus = 0.01;
    v.ToleranceMinus = 0.02;
    v.AngleTolerancePlus = 0.001;
    v.AngleToleranceMinus = 0.002;
    v.DimToleranceTextHeight = 0.7;
    v.DimBreakLength = 0.0625;
    v.DimExtentOverrun = 0.1875;
    v.DimLeaderLength = 0.375;
    v.DimTerminatorSize = 0.15;
    v.DimLineTerminator = 12;
    v.DimCenterMarker = 5;
    // 33 is 0x21: cut to five bits it leaves 1. Uncut, its 0x20 bit would land on the flag for
    // text above the line.
    v.LeaderMarker = 33; // a row past the terminator's five bits
    // From here to DimNoExt2 each value is the one that adds no flag, so a plain linear format has
    // just its terminator, 12, in the flags.
    v.DimTextLocation = 1;
    v.DimTextDirection = 1;
    v.DimDisplayUnits = 0;
    v.ToleranceDisplay = 0;
    v.ToleranceMethod = 1;
    v.DimNoExt1 = 0;
    v.DimNoExt2 = 0;
    // The leading letter shows which template a label came from; a bare <> in a result came from
    // none of these five.
    KtVarSetText(v.DimFormatLinear, "L<>");
    KtVarSetText(v.DimFormatAngular, "A<>");
    KtVarSetText(v.DimFormatRadial, "R<>");
    KtVarSetText(v.DimFormatDiameter, "D<>");
    KtVarSetText(v.DimFormatOrdinate, "O<>");
    return v;
}

TEST(CAD_DimInitDMF, EachTypeTakesItsTerminatorLabelAndFlags)
{
    // Types 0 and 11 stand for numbers outside 1 to 10: they expect the bare label and the line
    // terminator.
    const struct {
        unsigned type;
        const char* label;
        uint32_t flags;
        double height;
    } cases[] = {
        {1, "L<>", 12, 0.125}, {2, "L<>", 12, 0.125}, {3, "L<>", 12, 0.125}, {9, "L<>", 12, 0.125},
        {4, "A<>", 12, 0.125}, {5, "R<>", 12 | 0x1800, 0.125}, {6, "D<>", 12 | 0x1800, 0.125},
        {7, "<>", 5, 0.125}, {8, "O<>", 12, 0.125}, {10, "", 33 & 0x1F, 0.25}, {0, "<>", 12, 0.125},
        {11, "<>", 12, 0.125},
    };
    const KtVar v = variables();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        KtGeDMF f;
        // Start with every bit set and an old label, so that flags merely added to, or a label
        // left alone for the leader's empty one, would show.
        f.m_flags = 0xFFFFFFFF;
        f.m_label = "old";
        EXPECT_EQ(CAD_DimInitDMF(v, f, c.type), 1);
        EXPECT_EQ(f.m_label, c.label);
        EXPECT_EQ(f.m_flags, c.flags);
        EXPECT_EQ(f.m_font.Height(), c.height);
        EXPECT_NEAR(f.m_font.WidthFactor(), 0.8, 1e-12);
        EXPECT_EQ(f.m_font.FaceRow(), 4);
        EXPECT_EQ(double(f.m_font.Rotation()), 0.0);
        EXPECT_EQ(f.m_font.Flags(), 0u);
        const bool angular = c.type == 4;
        EXPECT_EQ(f.m_units, angular ? 1 : 2);
        EXPECT_EQ(f.m_precision, angular ? 0 : 3);
        EXPECT_EQ(f.m_tolerancePlus, angular ? 0.001 : 0.01);
        EXPECT_EQ(f.m_toleranceMinus, angular ? 0.002 : 0.02);
        EXPECT_EQ(f.m_breakLength, 0.0625);
        EXPECT_EQ(f.m_overrun, 0.1875);
        EXPECT_EQ(f.m_leaderLength, 0.375);
        EXPECT_EQ(f.m_terminatorSize, 0.15);
        EXPECT_EQ(f.m_toleranceHeight, 0.7);
    }
}

TEST(CAD_DimInitDMF, TheTextAndToleranceVariablesSetTheirFlags)
{
    // Each case moves one variable off its neutral value and names the single bit that must
    // appear.
    const struct {
        const char* name;
        void (*set)(KtVar&);
        uint32_t added;
    } cases[] = {
        {"above", [](KtVar& v) { v.DimTextLocation = 0; }, 0x20},
        {"below", [](KtVar& v) { v.DimTextLocation = 2; }, 0x40},
        {"aligned", [](KtVar& v) { v.DimTextDirection = 0; }, 0x80},
        {"units", [](KtVar& v) { v.DimDisplayUnits = 1; }, 0x100},
        {"tolerance", [](KtVar& v) { v.ToleranceDisplay = 1; }, 0x200},
        {"stacked", [](KtVar& v) { v.ToleranceMethod = 0; }, 0x400},
        {"no line 1", [](KtVar& v) { v.DimNoExt1 = 1; }, 0x10000},
        {"no line 2", [](KtVar& v) { v.DimNoExt2 = 1; }, 0x20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record for each case keeps one case's change out of the next.
        KtVar v = variables();
        c.set(v);
        KtGeDMF f;
        CAD_DimInitDMF(v, f, 1);
        // Equality also rules out stray bits: the stacked case must give exactly 12 + 0x400 =
        // 0x40C.
        EXPECT_EQ(f.m_flags, 12u | c.added);
    }
}

} // namespace
