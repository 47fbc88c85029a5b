#pragma once
// The palette colour dialog as dialogs and controls open it.
#include "core/util/KtDialog.h"
#include "platform/PfGdiTypes.h"

extern "C" {

// Runs the palette colour dialog beside anchor (screen pixels); the chosen
// colour-table index (-1 By-Layer, -2 By-Symbol), or start when cancelled.
int CAD_DlgPaletteColor(PfWindow* parent, const tagRECT* anchor, int start, int byLayer, int bySymbol,
    int windowColors);
}

// Installs the palette colour dialog as the picker of the controls and
// tables (KtPaletteColorPicker); KtDlgRemovePaletteColor takes it out.
void KtDlgInstallPaletteColor();
void KtDlgRemovePaletteColor();
// Whether the picker installed is this dialog.
bool KtDlgPaletteColorInstalled();
