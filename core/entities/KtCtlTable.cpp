#include "core/entities/KtCtlTable.h"
#include "core/entities/KtPaletteColorPicker.h"
#include "core/util/KtDialog.h"

bool KtCtlTable::DropColor(bool paletteIndex, int color, bool byLayer, bool bySymbol)
{
    KtPaletteColorPicker* picker = KtGetPaletteColorPicker();
    if (!picker)
        return false;
    const int start = paletteIndex ? picker->PaletteToColor(color) : color;
    SetStateFlags(kCtlStateOpen | kCtlStateDropped, true);
    Repaint();
    int chosen = start;
    // The dialog runs inside the command that asked for it.
    const bool ok = picker->Pick(GetWindow(), start, byLayer, bySymbol, false, kDlgInsideCommand, &chosen);
    if (ok)
        DropRow(paletteIndex ? picker->ColorToPalette(chosen) : chosen);
    SetStateFlags(kCtlStateOpen | kCtlStateDropped, false);
    if (IsMouseOver())
        TrackHover();
    else
        SetStateFlags(kCtlStateHovering, false);
    Repaint();
    SetDropList(nullptr);
    return ok;
}
