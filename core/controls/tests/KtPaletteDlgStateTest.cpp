// The palette dialog's mouse and keys over a palette whose indexes 100-109
// have no colour: hovering shows a swatch's colour, the first press and its
// release choose or cancel, Enter and swatch commands choose at once.
#include <gtest/gtest.h>

#include "core/controls/KtPaletteDlgState.h"

namespace {

int StandsFor(int id)
{
    const int color = KtPaletteSwatchColor(id, false, nullptr);
    return color >= 100 && color <= 109 ? kPaletteNoColor : color;
}

int SwatchOf(int color)
{
    return KtPaletteSwatchOf(color, false, nullptr);
}

KtPaletteDlgState Dialog(int start, bool byLayer = true, bool bySymbol = false)
{
    return KtPaletteDlgState(start, byLayer, bySymbol, StandsFor, SwatchOf);
}

TEST(KtPaletteDlgState, StartingWithNoColourChoosesIndexZero)
{
    const KtPaletteDlgState dlg = Dialog(kPaletteNoColor);
    EXPECT_EQ(dlg.Chosen(), 0);
    EXPECT_EQ(dlg.Hot(), 5001);
    EXPECT_FALSE(dlg.Labels().index);
    EXPECT_EQ(Dialog(-1).Hot(), 5256);
}

TEST(KtPaletteDlgState, HoveringShowsTheSwatchsColour)
{
    KtPaletteDlgState dlg = Dialog(3);
    EXPECT_TRUE(dlg.MouseMove(5010));
    EXPECT_EQ(dlg.Hot(), 5010);
    EXPECT_EQ(dlg.Labels().color, 9);
    EXPECT_TRUE(dlg.Labels().index);
    EXPECT_TRUE(dlg.Labels().rgb);
    EXPECT_FALSE(dlg.MouseMove(5010));
    // A swatch without a colour never becomes hot: the labels hide and the
    // chosen colour's swatch is hot again.
    EXPECT_TRUE(dlg.MouseMove(5105));
    EXPECT_EQ(dlg.Hot(), 5004);
    EXPECT_FALSE(dlg.Labels().index);
    EXPECT_FALSE(dlg.Labels().rgb);
    dlg.MouseMove(kPaletteByLayer);
    EXPECT_EQ(dlg.Labels().color, -1);
    EXPECT_TRUE(dlg.Labels().rgb);
}

TEST(KtPaletteDlgState, BySymbolShowsNoRgbAndHiddenButtonsStandForNothing)
{
    KtPaletteDlgState dlg = Dialog(3, false, true);
    dlg.MouseMove(kPaletteBySymbol);
    EXPECT_EQ(dlg.Labels().color, -2);
    EXPECT_TRUE(dlg.Labels().index);
    EXPECT_FALSE(dlg.Labels().rgb);
    dlg.MouseMove(kPaletteByLayer);
    EXPECT_EQ(dlg.Labels().color, kPaletteNoColor);
    EXPECT_EQ(dlg.Command(kPaletteByLayer), KtPaletteEnd::Open);
}

TEST(KtPaletteDlgState, AClickOnTheHotSwatchChoosesItsColour)
{
    KtPaletteDlgState dlg = Dialog(3);
    EXPECT_EQ(dlg.LeftUp(), KtPaletteEnd::Open);  // no press yet
    dlg.MouseMove(5010);
    dlg.LeftDown(5010);
    EXPECT_TRUE(dlg.Pressed());
    EXPECT_EQ(dlg.LeftUp(), KtPaletteEnd::Ok);
    EXPECT_EQ(dlg.Chosen(), 9);
}

TEST(KtPaletteDlgState, AClickElsewhereOrOnAnEmptySwatchCancels)
{
    for (int id : {0, 5105, 3516}) {
        KtPaletteDlgState dlg = Dialog(3);
        dlg.MouseMove(id);
        dlg.LeftDown(id);
        EXPECT_EQ(dlg.Chosen(), kPaletteNoColor) << id;
        EXPECT_EQ(dlg.LeftUp(), KtPaletteEnd::Cancel) << id;
    }
    KtPaletteDlgState dlg = Dialog(3);
    dlg.OtherDown();
    EXPECT_EQ(dlg.OtherUp(), KtPaletteEnd::Cancel);
    EXPECT_EQ(dlg.CaptureLost(), KtPaletteEnd::Cancel);
}

TEST(KtPaletteDlgState, EnterAndSwatchCommandsChooseAtOnce)
{
    KtPaletteDlgState dlg = Dialog(3);
    dlg.MouseMove(5010);
    EXPECT_EQ(dlg.Command(1), KtPaletteEnd::Ok);
    EXPECT_EQ(dlg.Chosen(), 9);
    EXPECT_EQ(dlg.Command(5020), KtPaletteEnd::Ok);
    EXPECT_EQ(dlg.Chosen(), 19);
    EXPECT_EQ(dlg.Command(kPaletteByLayer), KtPaletteEnd::Ok);
    EXPECT_EQ(dlg.Chosen(), -1);
    EXPECT_EQ(dlg.Command(5105), KtPaletteEnd::Open);
    EXPECT_EQ(dlg.Command(kPaletteHotLarge), KtPaletteEnd::Open);
    EXPECT_EQ(dlg.Command(2), KtPaletteEnd::Cancel);
}

// Keys move the focus: the focused swatch is hot, the labels show its colour
// (hidden for a swatch without one) and Enter chooses it; the swatch that was
// hot already leaves the labels as they are.
TEST(KtPaletteDlgState, TheFocusedSwatchIsHotAndEnterChoosesIt)
{
    KtPaletteDlgState dlg = Dialog(3);
    EXPECT_FALSE(dlg.Focus(5004));
    EXPECT_FALSE(dlg.Labels().index);
    EXPECT_TRUE(dlg.Focus(5005));
    EXPECT_EQ(dlg.Hot(), 5005);
    EXPECT_EQ(dlg.Labels().color, 4);
    EXPECT_TRUE(dlg.Labels().rgb);
    EXPECT_TRUE(dlg.Focus(5105));
    EXPECT_EQ(dlg.Hot(), 5105);
    EXPECT_FALSE(dlg.Labels().index);
    EXPECT_EQ(dlg.Command(1), KtPaletteEnd::Open);
    EXPECT_TRUE(dlg.Focus(kPaletteByLayer));
    EXPECT_EQ(dlg.Labels().color, -1);
    EXPECT_EQ(dlg.Command(1), KtPaletteEnd::Ok);
    EXPECT_EQ(dlg.Chosen(), -1);
}

} // namespace
