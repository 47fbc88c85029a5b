/*
 * Sends a press to the page current at that moment, chosen by the button's control id; without a
 * page nothing happens.
 */
#include "core/controls/KtCtl_ContentHatchPoint.h"

#include "core/bars/KtContentPage.h"
#include "core/controls/KtHatchPage.h"

void KtCtl_ContentHatchPoint::Apply()
{
    KtContentPage* page = CurrentPage();
    if (!page)
        return;
    if (GetControlID() == kCmdHatchFill) {
        // A page of another type ignores the fill id; it does not fall through to
        // StartDrawCommand.
        if (auto* hatch = dynamic_cast<KtHatchPage*>(page))
            hatch->DrawHatch(kCmdHatchFill);
        return;
    }
    page->StartDrawCommand();
}
