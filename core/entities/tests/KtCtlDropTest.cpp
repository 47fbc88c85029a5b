// What a drop-down list hands back to the control that opened it: a chosen
// row or text is taken and applied once; the state flags of an open list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/entities/KtCtlData.h"

namespace {

class RecordingTable : public KtCtlTable {
public:
    RecordingTable() : KtCtlTable(2401) {}
    bool Init() override { return true; }
    void Apply(unsigned long, int row, const std::string& text) override { applied.push_back({row, text}); }
    struct Applied {
        int row;
        std::string text;
    };
    std::vector<Applied> applied;
};

TEST(KtCtlDrop, AChosenRowIsTakenAndApplied)
{
    RecordingTable control;
    control.CreateTable(kCtlStyleDialogLook, 7, 3);
    KtCtl& base = control;
    base.DropRow(5);
    EXPECT_EQ(control.GetRow(), 5);
    ASSERT_EQ(control.applied.size(), 1u);
    EXPECT_EQ(control.applied[0].row, 5);
    base.DropString("Red");
    EXPECT_EQ(control.GetString(), "Red");
    ASSERT_EQ(control.applied.size(), 2u);
    EXPECT_EQ(control.applied[1].row, 5);
    EXPECT_EQ(control.applied[1].text, "Red");
    EXPECT_EQ(base.GetStyleWord(), kCtlStyleDialogLook);
}

TEST(KtCtlDrop, StateFlagsOfAnOpenList)
{
    RecordingTable control;
    EXPECT_EQ(control.GetState(), 0u);
    control.SetStateFlags(kCtlStateOpen | kCtlStateDropped, true);
    control.SetStateFlags(kCtlStateHovering, true);
    EXPECT_EQ(control.GetState(), 0x806u);
    control.SetStateFlags(kCtlStateOpen | kCtlStateDropped, false);
    EXPECT_EQ(control.GetState(), 0x800u);
    EXPECT_EQ(control.GetDropList(), nullptr);
    EXPECT_EQ(control.GetWindow(), nullptr);
    EXPECT_FALSE(control.IsMouseOver());
}

TEST(KtCtlDrop, AControlMadeWithoutAnIdHasTheNoIdValue)
{
    class Bare : public KtCtl {};
    Bare bare;
    EXPECT_EQ(bare.GetControlId(), static_cast<int>(0x80000000u));
}

} // namespace
