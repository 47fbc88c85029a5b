// Dimension formats: defaults, deep copies and the format flag groups.
#include <gtest/gtest.h>

#include "geometry/records/KtGeDimension.h"

namespace {

// Compares default-built formats with their expected start values, changes copies to show that the
// source keeps its label, and presets flag words so that a setter must clear old bits and spare
// its neighbours.
TEST(KtGeDMF, Defaults)
{
    KtGeDMF d;
    EXPECT_EQ(d.m_units, -1);
    EXPECT_EQ(d.m_precision, -1);
    for (double v : {d.m_tolerancePlus, d.m_toleranceMinus, d.m_toleranceHeight, d.m_breakLength, d.m_overrun,
             d.m_leaderLength, d.m_terminatorSize})
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(d.m_flags, 0u);
    EXPECT_TRUE(d.m_label.empty());
    KtGeDML l;
    KtGeDMD r;
    EXPECT_TRUE(l.m_points[3].isEqualTo(AcGePoint3d::kOrigin));
    EXPECT_EQ(r.m_value, 0.0);
    EXPECT_EQ(r.m_format.m_units, -1);
}

TEST(KtGeDMF, AssignmentCopiesTheLabel)
{
    KtGeDMF a;
    a.m_label = "<> mm";
    KtGeDMF b;
    b = a;
    b.m_label = "changed";
    EXPECT_EQ(a.m_label, "<> mm");
    KtGeDMA angular;
    angular.m_format = a;
    KtGeDMA copy(angular);
    copy.m_format.m_label.clear();
    EXPECT_EQ(angular.m_format.m_label, "<> mm");
}

TEST(KtGeDMF, FormatFlagGroups)
{
    KtGeDMF d;
    d.SetTerminatorType(5).SetAlignment(3);
    d.m_flags |= KtGeDMF::kSuppressExtension1 | KtGeDMF::kSuppressExtension2;
    // Alignment 3 gives 0xC0, terminator type 5 goes into the low bits as it is, and the two
    // suppress bits add 0x30000: 0x300C5 in all.
    EXPECT_EQ(d.m_flags, 0x300C5u);
    EXPECT_EQ(d.TerminatorType(), 5);

    struct Row {
        int alignment;
        uint32_t bits;
    };
    // The stored bits do not follow the numbers: alignment 1 sets 0xA0, 2 sets 0x80. The 0x1F
    // beneath belongs to another group and must survive.
    for (Row r : {Row{0, 0x0}, Row{1, 0xA0}, Row{2, 0x80}, Row{3, 0xC0}}) {
        KtGeDMF f;
        // The whole group, 0x8000 too, is cleared first.
        f.m_flags = 0x80E0 | 0x1F;
        f.SetAlignment(r.alignment);
        EXPECT_EQ(f.m_flags, r.bits | 0x1F) << r.alignment;
        EXPECT_EQ(f.Alignment(), r.alignment);
    }
    for (Row r : {Row{0, 0x0}, Row{1, 0x600}, Row{2, 0x200}}) {
        KtGeDMF f;
        // Both bits start set, so method 2 passes only if 0x400 is cleared.
        f.m_flags = 0x600;
        f.SetToleranceMethod(r.alignment);
        EXPECT_EQ(f.m_flags, r.bits);
        EXPECT_EQ(f.ToleranceMethod(), r.alignment);
    }
}

} // namespace
