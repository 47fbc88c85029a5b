/*
 * Builds a fresh Pango description from the application's bar font on each call, so nothing is
 * cached here.
 */
#include "core/bars/KtBarFont.h"

#include <pango/pango.h>

#include "core/app/KtAppResources.h"

PangoFontDescription* KtBarPangoFont()
{
    const KtFontDescription& font = CAD_AppGetBarFont();
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, font.face.empty() ? "Sans" : font.face.c_str());
    // Pango counts sizes in 1024ths of a point: height 9 is stored as 9216, and negative heights
    // also become 9.
    pango_font_description_set_size(d, (font.height > 0 ? font.height : 9) * PANGO_SCALE);
    pango_font_description_set_weight(d, font.weight >= 700 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    if (font.italic)
        pango_font_description_set_style(d, PANGO_STYLE_ITALIC);
    return d;
}
