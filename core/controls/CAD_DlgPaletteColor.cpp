/*
 * Runs the palette colour dialog modally and reports the chosen colour-table index, either
 * straight to a caller of the C function or through one static picker object that code below the
 * window layer reaches by a registered pointer. Both ways end in RunPaletteDialog, which settles
 * whether there is a choice to report. The picker holds no data of its own, so the single instance
 * can be registered and taken out repeatedly.
 */
#include "core/controls/CAD_DlgPaletteColor.h"

#include <wx/gdicmn.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "core/controls/KtPaletteDlgLayout.h"
#include "core/controls/KtDlgPaletteColor.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/entities/KtPaletteColorPicker.h"
#include "core/tables/KtTblPalette.h"

namespace {

// OK without a picked colour counts as a cancel. *chosen is written only when kDlgIdOk is
// returned, so a caller may preload it with a fallback.
int RunPaletteDialog(PfWindow* parent, const tagRECT& anchor, int start, bool byLayer, bool bySymbol,
    bool windowColors, uint32_t flags, int* chosen)
{
    KtDlg_AcadPaletteColor dialog(kPaletteDlgId, parent, anchor, start, byLayer, bySymbol, windowColors, flags);
    const int result = dialog.DoModal();
    if (result == kDlgIdOk && dialog.GetColor() != kPaletteNoColor) {
        *chosen = dialog.GetColor();
        return kDlgIdOk;
    }
    return kDlgIdCancel;
}

} // namespace

// The picker the controls and tables reach below the window layer.
class KtDlgPalettePicker : public KtPaletteColorPicker {
public:
    bool Pick(void* anchorWindow, int start, bool byLayer, bool bySymbol, bool windowColors, uint32_t flags,
        int* chosen) override
    {
        auto* window = static_cast<wxWindow*>(anchorWindow);
        wxRect r;
        if (window)
            r = window->GetScreenRect();
        else
            r = wxRect(wxGetMousePosition(), wxSize(1, 1));
        // Right and bottom are exclusive: with no window and the mouse at (300, 200) the anchor is
        // 300, 200, 301, 201, a single pixel.
        tagRECT anchor;
        anchor.left = r.x;
        anchor.top = r.y;
        anchor.right = r.x + r.width;
        anchor.bottom = r.y + r.height;
        wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
        return RunPaletteDialog(top ? KtPf(top) : nullptr, anchor, start, byLayer, bySymbol, windowColors, flags,
                   chosen)
            == kDlgIdOk;
    }
    int PaletteToColor(int paletteRow) override { return KtTbl_PALETTE::PALtoCOLOR(paletteRow); }
    int ColorToPalette(int color) override { return KtTbl_COLOR::COLORtoPAL(color); }
};

namespace {

KtDlgPalettePicker g_picker;

} // namespace

extern "C" int CAD_DlgPaletteColor(PfWindow* parent, const tagRECT* anchor, int start, int byLayer, int bySymbol,
    int windowColors)
{
    const tagRECT at = anchor ? *anchor : tagRECT{};
    int chosen = start;
    if (RunPaletteDialog(parent, at, start, byLayer != 0, bySymbol != 0, windowColors != 0, 0, &chosen) == kDlgIdOk)
        return chosen;
    return start;
}

void KtDlgInstallPaletteColor()
{
    KtSetPaletteColorPicker(&g_picker);
}

void KtDlgRemovePaletteColor()
{
    // Setting null hands back the picker that was held. If that was a different one it is put
    // back, so removal leaves another picker in place.
    if (KtPaletteColorPicker* held = KtSetPaletteColorPicker(nullptr); held != &g_picker)
        KtSetPaletteColorPicker(held);
}

bool KtDlgPaletteColorInstalled()
{
    return KtGetPaletteColorPicker() == &g_picker;
}
