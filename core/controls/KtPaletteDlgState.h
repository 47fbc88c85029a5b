#pragma once
// What the palette colour dialog does with the mouse and the keys, without
// its window: the swatch under the mouse becomes the hot one and its colour
// is shown in the labels; the first press chooses the hot swatch's colour
// (any other window chooses none) and its release closes the dialog;
// Enter or a swatch's command chooses at once; Escape and a lost capture
// cancel.
#include <functional>

#include "core/controls/KtPaletteDlgLayout.h"

enum class KtPaletteEnd { Open, Ok, Cancel };

// Which labels show, and for which colour.
struct KtPaletteLabels {
    bool index = false;  // "Index: " and the index text
    bool rgb = false;    // "RGB:" and the RGB text
    int color = kPaletteNoColor;
};

class KtPaletteDlgState {
public:
    // standsFor answers the colour a swatch or button id stands for,
    // kPaletteNoColor for a swatch without a colour in the drawing and for
    // anything that is no swatch (KtPaletteSwatchColor, then the drawing's
    // colour check); swatchOf the swatch of a colour.
    KtPaletteDlgState(int start, bool byLayer, bool bySymbol, std::function<int(int id)> standsFor,
        std::function<int(int color)> swatchOf);

    // The window under the mouse moved (its control id, 0 for none of the
    // dialog's); true when the labels changed.
    bool MouseMove(int id);
    // A left press on the window of id, and its release.
    void LeftDown(int id);
    KtPaletteEnd LeftUp();
    // A right or middle press: nothing is chosen; its release cancels.
    void OtherDown();
    KtPaletteEnd OtherUp();
    // The control of id took the keyboard focus (arrows, Tab): it becomes
    // the hot swatch and the labels show its colour, hidden when it stands
    // for none; true when it was not hot already.
    bool Focus(int id);
    // The mouse capture went to another window.
    KtPaletteEnd CaptureLost() { return KtPaletteEnd::Cancel; }
    // A command: Enter (1) stands for the hot swatch, a swatch or button
    // for itself, Escape (2) cancels; others keep the dialog open.
    KtPaletteEnd Command(int id);

    int Chosen() const { return m_chosen; }
    int Hot() const { return m_hot; }
    bool Pressed() const { return m_pressed; }
    const KtPaletteLabels& Labels() const { return m_labels; }

private:
    int ColorOf(int id) const;
    void ShowLabels(int color);

    int m_chosen;
    int m_hot = 0;
    bool m_pressed = false;
    bool m_byLayer, m_bySymbol;
    std::function<int(int)> m_standsFor;
    std::function<int(int)> m_swatchOf;
    KtPaletteLabels m_labels;
};
