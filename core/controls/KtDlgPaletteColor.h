#pragma once
// The palette colour dialog (dialog 122): 255 colour swatches laid out as
// the AutoCAD colour index palette, optional By-Layer and By-Symbol buttons,
// the index, name and RGB of the swatch under the mouse. It opens beside the
// control that asked for it, holds the mouse so that a click anywhere
// reaches it, and closes on the first click: on a swatch with that colour,
// elsewhere with none.
#include <cstdint>
#include <memory>

#include "core/controls/KtPaletteDlgState.h"
#include "core/dialogs/KtDlg.h"
#include "platform/PfGdiTypes.h"

class KtTbl_COLOR;
class wxDC;
class wxWindow;

class KtDlg_AcadPaletteColor : public KtDlg {
public:
    KtDlg_AcadPaletteColor(int dialogId, PfWindow* parent, const tagRECT& anchor, int start, bool byLayer,
        bool bySymbol, bool windowColors, uint32_t flags);
    ~KtDlg_AcadPaletteColor() override;

    // The colour chosen: a colour-table index, -1 By-Layer, -2 By-Symbol or
    // kPaletteNoColor.
    int GetColor() const { return m_state.Chosen(); }

    bool OnCommand(int id, int code) override;

    // For the swatch windows: the colour an id stands for, and painting.
    int StandsFor(int id) const;
    void PaintSwatch(wxDC& dc, int id, int width, int height) const;
    void PaintColorStatic(wxDC& dc, int id, int width, int height) const;
    bool Pressed() const { return m_state.Pressed(); }

protected:
    bool CreateControls(PfWindow* window) override;
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    // The RGB of colour c in the active drawing and its current layer.
    PfColorRef RgbOf(int color) const;
    PfColorRef Background() const;
    PfColorRef Panel() const;
    int ControlAt(int screenX, int screenY) const;
    void ShowLabels();
    void Finish(KtPaletteEnd end);
    void Shrink();
    void RefreshSwatches();
    // A swatch or button took the keyboard focus: it is the hot one now.
    void ControlFocused(int id);
    // The keyboard focus to the next (previous) control that takes it, in
    // the order the controls were made, round from the last to the first.
    void MoveFocus(bool forward);
    // The keyboard focus to the hot swatch's window.
    void FocusHot();

    tagRECT m_anchor;
    bool m_byLayer, m_bySymbol, m_windowColors;
    bool m_acadMode = false;
    KtTbl_COLOR* m_table = nullptr;
    KtPaletteDlgState m_state;
    bool m_finished = false;
    // The width of the raised edge around the face, 0 without one.
    int m_edge = 0;
};
