/*
 * Sizes and paints an etched line of two columns, shadow then highlight, over the button face.
 * CalculateSize and OnPaint read the control height from Body and hand it to static helpers that
 * need no control.
 */
#include "core/controls/KtCtl_Divider.h"

#include <algorithm>

#include "core/app/KtCtlRegistry.h"
#include "core/util/KtSysColors.h"
#include "platform/PfDrawTarget.h"

namespace {

const KtCtlClassRegistrar kRegistration("KtCtl_Divider", [](int) -> KtCtl* { return new KtCtl_Divider; });

} // namespace

bool KtCtl_Divider::Init()
{
    Enable(false);
    return true;
}

// Disables again at each update, so a divider enabled in between does not stay so.
void KtCtl_Divider::UpdateState() { Enable(false); }

tagSIZE KtCtl_Divider::SizeFor(int controlHeight, int iconSize)
{
    tagSIZE size;
    size.cx = iconSize;
    // With icons of 16, controls 22 tall give max(24, 32) = 32, and controls 40 tall give 42.
    size.cy = std::max(controlHeight + 2, iconSize + 16);
    return size;
}

void KtCtl_Divider::CalculateSize()
{
    const int controlHeight = Body() ? Body()->ControlHeight() : 0;
    const tagSIZE size = SizeFor(controlHeight, GetIconSize());
    SetSize(size.cx, size.cy);
}

void KtCtl_Divider::Paint(PfDrawTarget& dc, const CRect& client, int controlHeight)
{
    // The face grown by a pixel on each side, without an outline.
    dc.FillRect({client.left - 1, client.top - 1, client.Width() + 2, client.Height() + 2},
        KtGetSysColor(kSysColorBtnFace));
    // A client from 0 to 16 puts the shadow at x = 9 and the highlight at 10.
    const int x = client.left + (client.right - client.left) / 2 + 1;
    const int bottom = controlHeight + 1;
    // A control height of zero or less leaves just the face.
    if (bottom <= 1)
        return;
    dc.FillRect({x, 1, 1, bottom - 1}, KtGetSysColor(kSysColorBtnShadow));
    dc.FillRect({x + 1, 1, 1, bottom - 1}, KtGetSysColor(kSysColorBtnHighlight));
}

void KtCtl_Divider::OnPaint(PfDrawTarget& dc)
{
    const CRect client = Body() ? Body()->ClientRect() : CRect(0, 0, GetControlRect().Width(), GetControlRect().Height());
    // Without a Body, the 2 pixels that SizeFor adds are taken off again.
    Paint(dc, client, Body() ? Body()->ControlHeight() : client.Height() - 2);
}
