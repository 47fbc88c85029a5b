// The flat combo look of a table control: the face, the text area, the
// arrow button with its hover frames, and the down arrow.
#include <cstdint>

#include "core/app/KtAppResources.h"
#include "core/controls/KtCtlTableRows.h"
#include "core/util/KtSysColors.h"
#include "platform/PfDrawTarget.h"

namespace {

void HLine(PfDrawTarget& dc, int x0, int x1, int y, PfColorRef c)
{
    if (x1 > x0)
        dc.FillRect({x0, y, x1 - x0, 1}, c);
}

void VLine(PfDrawTarget& dc, int x, int y0, int y1, PfColorRef c)
{
    if (y1 > y0)
        dc.FillRect({x, y0, 1, y1 - y0}, c);
}

void Fill(PfDrawTarget& dc, const CRect& r, PfColorRef c)
{
    if (r.Width() > 0 && r.Height() > 0)
        dc.FillRect({r.left, r.top, r.Width(), r.Height()}, c);
}

// A one-pixel frame inside r: top and left in topLeft, bottom and right in
// bottomRight.
void Frame(PfDrawTarget& dc, const CRect& r, PfColorRef topLeft, PfColorRef bottomRight)
{
    HLine(dc, r.left, r.right, r.top, topLeft);
    VLine(dc, r.left, r.top, r.bottom, topLeft);
    HLine(dc, r.left, r.right, r.bottom - 1, bottomRight);
    VLine(dc, r.right - 1, r.top, r.bottom, bottomRight);
}

} // namespace

void KtCtlTablePaintFlatCombo(KtCtlTable& control, PfDrawTarget& dc, const KtBarMetrics& look)
{
    const CRect client = control.Body() ? control.Body()->ClientRect() : control.BaseRect();
    const CRect arrow = control.ArrowRect();
    const std::uint32_t style = control.GetControlStyle();
    const PfColorRef face = KtGetSysColor(kSysColorBtnFace), window = KtGetSysColor(kSysColorWindow);
    const PfColorRef shadow = KtGetSysColor(kSysColorBtnShadow), highlight = KtGetSysColor(kSysColorBtnHighlight);
    const bool focusHighlight = control.IsState(kCtlStateFocus) && !(style & kCtlStyleNoFocusHighlight);

    // The face, and the text area beside the arrow as high as the arrow and one more.
    Fill(dc, client, face);
    Fill(dc, CRect(client.left + 2, arrow.top, arrow.left - 1, arrow.bottom + 1),
         focusHighlight ? KtGetSysColor(kSysColorHighlight) : window);

    const CRect& button = arrow;
    if (control.IsState(kCtlStateHot)) {
        if (look.flatMenu) {
            Fill(dc, button, control.IsState(kCtlStatePressed) ? look.pressedColor : look.hotColor);
            Frame(dc, button, look.selectionColor, look.selectionColor);
            Frame(dc, client, look.selectionColor, look.selectionColor);
            HLine(dc, client.left + 1, client.right - 1, client.top + 1, window);
            VLine(dc, client.left + 1, client.top + 1, client.bottom - 1, window);
        } else {
            // The arrow raised out of the sunken field.
            Frame(dc, button, highlight, shadow);
            Frame(dc, client, shadow, highlight);
        }
    } else {
        Frame(dc, button, window, window);
        if (control.IsEnabled()) {
            VLine(dc, button.left - 1, button.top, button.bottom, window);
            VLine(dc, button.left - 2, button.top, button.bottom, window);
        }
    }
    const int shift = look.flatMenu ? 1 : 0;
    control.DrawDropDown(dc, CRect(button.left + shift, button.top, button.right + shift, button.bottom), 0);
}
