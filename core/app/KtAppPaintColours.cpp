#include "core/app/KtAppPaintColours.h"

#include "core/app/CAD_Get.h"
#include "core/app/KtAppResources.h"
#include "core/util/KtSysColors.h"

KtBitmap::PaintColours KtAppPaintColours()
{
    const KtBarMetrics& bars = KtAppBarMetrics();
    KtBitmap::PaintColours colours;
    colours.barFace = bars.faceColor;
    // The bars' two accents: their selection and their hot colour.
    colours.accent1 = bars.selectionColor;
    colours.accent2 = bars.hotColor;
    colours.flatBars = bars.flatControls;
    colours.tooltip = KtGetSysColor(kSysColorInfoBk);
    colours.window = KtGetSysColor(kSysColorWindow);
    colours.highlight = KtGetSysColor(kSysColorHighlight);
    colours.menu = KtGetSysColor(kSysColorMenu);
    colours.buttonShadow = bars.shadowColor;
    colours.buttonHighlight = bars.highlightColor;
    colours.buttonText = KtGetSysColor(kSysColorBtnText);
    colours.buttonFace = KtGetSysColor(kSysColorBtnFace);
    colours.sheet = CAD_GetSheetColor();
    return colours;
}

void KtAppInstallPaintColours()
{
    KtBitmap::SetPaintColours(KtAppPaintColours());
}
