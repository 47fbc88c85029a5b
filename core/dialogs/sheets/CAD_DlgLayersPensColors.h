#pragma once
// The layers, pens and colours sheet: Pen Settings, Layer Properties (when
// the property bar holds the layer control) and Palette, run through the
// dialog toolkit's property-sheet runner, one sheet at a time.
#include "core/util/KtDialog.h"

class KtLayerPage;
class KtPalettePage;

extern "C" {

// Runs the sheet on the active drawing, on the second page (the layers,
// else the palette) when secondPage is set, else on Pen Settings; the
// runner's result. A second opening while one is open is refused (0).
int CAD_DlgLayersPensColors(KtDialog* request, int secondPage, int layerPage);
}

// The sheet's pages while it runs (none otherwise), for the tests that
// drive it.
KtLayerPage* KtSheetLayerPage();
KtPalettePage* KtSheetPalettePage();

// Installs the sheet as the dialog of commands 215 and 353 (Pen Settings
// first) and 355 (the second page first).
void KtSheetsInstall();
