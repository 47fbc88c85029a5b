#pragma once
// The palette colour dialog as the controls and tables below the window layer
// open it: the dialog layer installs the product picker at start-up; until
// then no dialog opens and every caller keeps its colour.
#include <cstdint>

class KtPaletteColorPicker {
public:
    virtual ~KtPaletteColorPicker() = default;
    // Runs the dialog beside the window anchor (a control's window; null:
    // beside the mouse) starting at the colour-table index start. True with
    // *chosen set when the user chose a colour, false when cancelled.
    virtual bool Pick(void* anchor, int start, bool byLayer, bool bySymbol, bool windowColors, std::uint32_t dialogFlags,
        int* chosen) = 0;
    // A palette row as a colour-table index and back, in the active drawing's
    // numbering.
    virtual int PaletteToColor(int paletteRow) = 0;
    virtual int ColorToPalette(int color) = 0;
};

// Installs picker (null: none) and returns the one installed before.
KtPaletteColorPicker* KtSetPaletteColorPicker(KtPaletteColorPicker* picker);
// The installed picker, null when none is.
KtPaletteColorPicker* KtGetPaletteColorPicker();
