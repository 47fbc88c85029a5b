// What a drop-down list or the palette colour dialog hands back to the
// control that opened it: a chosen row or text is taken and applied once; the
// state flags of an open list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/entities/KtCtlData.h"
#include "core/entities/KtPaletteColorPicker.h"

namespace {

class RecordingTable : public KtCtlTable {
public:
    RecordingTable() : KtCtlTable(2401) {}
    bool Init() override { return true; }
    void ApplyRow(int row) override { applied.push_back({row, GetString()}); }
    void ApplyString(const char* text) override { applied.push_back({GetRow(), text}); }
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
    // The style given is added to the drop-down button every table control has.
    EXPECT_EQ(base.GetStyleWord(), kCtlStyleDialogLook | kCtlStyleDropDown);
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

struct ColorControl : public RecordingTable {
    bool IsMouseOver() override { return mouseOver; }
    void Repaint() override { ++repaints; }
    void TrackHover() override { ++tracked; }
    bool mouseOver = false;
    int repaints = 0;
    int tracked = 0;
};

// A picker that answers as a user would: a colour or a cancel, and records
// what the control showed while the dialog was open.
class FakePicker : public KtPaletteColorPicker {
public:
    bool Pick(void* anchor, int start, bool byLayer, bool bySymbol, bool windowColors, std::uint32_t flags,
        int* chosen) override
    {
        calls.push_back({anchor, start, byLayer, bySymbol, windowColors, flags, owner ? owner->GetState() : 0u,
            owner ? owner->repaints : 0});
        if (answer == kCancel)
            return false;
        *chosen = answer;
        return true;
    }
    // Not the drawing's numbering: a second mapping the test can tell apart.
    int PaletteToColor(int row) override { return row + 100; }
    int ColorToPalette(int color) override { return color - 1000; }

    static constexpr int kCancel = -999;
    struct Call {
        void* anchor;
        int start;
        bool byLayer, bySymbol, windowColors;
        std::uint32_t flags;
        std::uint32_t stateWhileOpen;
        int repaintsBefore;
    };
    int answer = kCancel;
    std::vector<Call> calls;
    ColorControl* owner = nullptr;
};

class KtCtlDropColor : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_before = KtSetPaletteColorPicker(&picker);
        picker.owner = &control;
        control.SetWindow(&windowToken);
        control.SetStateFlags(kCtlStateHovering, true);
    }
    void TearDown() override { KtSetPaletteColorPicker(m_before); }

    FakePicker picker;
    ColorControl control;
    int windowToken = 0;

private:
    KtPaletteColorPicker* m_before = nullptr;
};

TEST_F(KtCtlDropColor, AChosenPenColourIsAppliedAsItCameAndTheControlIsMarkedOpenMeanwhile)
{
    picker.answer = 42;
    EXPECT_TRUE(control.DropColor(false, 5, true, false));
    ASSERT_EQ(picker.calls.size(), 1u);
    const FakePicker::Call& call = picker.calls[0];
    EXPECT_EQ(call.anchor, &windowToken);
    EXPECT_EQ(call.start, 5);
    EXPECT_TRUE(call.byLayer);
    EXPECT_FALSE(call.bySymbol);
    EXPECT_FALSE(call.windowColors);
    EXPECT_EQ(call.flags, 0x4000u);
    EXPECT_EQ(call.stateWhileOpen, 0x806u);
    EXPECT_EQ(call.repaintsBefore, 1);
    ASSERT_EQ(control.applied.size(), 1u);
    EXPECT_EQ(control.applied[0].row, 42);
    EXPECT_EQ(control.GetRow(), 42);
    // The mouse left while the dialog was open: no longer hovering.
    EXPECT_EQ(control.GetState(), 0u);
    EXPECT_EQ(control.repaints, 3); // open, the new row shown, closed
    EXPECT_EQ(control.tracked, 0);
}

TEST_F(KtCtlDropColor, AFillColourGoesToTheDialogAsAColourIndexAndComesBackAsAPaletteRow)
{
    picker.answer = 1037;
    control.mouseOver = true;
    EXPECT_TRUE(control.DropColor(true, 9, false, false));
    ASSERT_EQ(picker.calls.size(), 1u);
    EXPECT_EQ(picker.calls[0].start, 109);
    ASSERT_EQ(control.applied.size(), 1u);
    EXPECT_EQ(control.applied[0].row, 37);
    // Still under the mouse: it keeps hovering and is tracked.
    EXPECT_EQ(control.GetState(), kCtlStateHovering);
    EXPECT_EQ(control.tracked, 1);
}

TEST_F(KtCtlDropColor, ACancelKeepsTheControlsColour)
{
    control.SetRow(3);
    EXPECT_FALSE(control.DropColor(false, 3, true, true));
    EXPECT_TRUE(control.applied.empty());
    EXPECT_EQ(control.GetRow(), 3);
    EXPECT_EQ(control.GetState() & (kCtlStateOpen | kCtlStateDropped), 0u);
    EXPECT_EQ(control.GetDropList(), nullptr);
}

TEST(KtCtlDropColorWithoutPicker, NothingOpensAndNothingIsApplied)
{
    KtPaletteColorPicker* before = KtSetPaletteColorPicker(nullptr);
    RecordingTable control;
    EXPECT_FALSE(control.DropColor(false, 3, true, false));
    EXPECT_TRUE(control.applied.empty());
    EXPECT_EQ(control.GetState(), 0u);
    KtSetPaletteColorPicker(before);
}
