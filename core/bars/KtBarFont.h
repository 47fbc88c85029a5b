// The bar font (the application's resources) as the text library takes it,
// for the bars and controls that lay out their own text.
#pragma once

typedef struct _PangoFontDescription PangoFontDescription;

// A new description the caller frees (pango_font_description_free): the
// bar font's face, or "Sans" without one; its height in points, or 9; bold
// from weight 700; italic when the font is.
PangoFontDescription* KtBarPangoFont();
