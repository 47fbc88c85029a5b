#pragma once
// Character advances measured with Pango on a Cairo image surface, for the
// application's text services: metrics are unhinted and glyph positions
// unrounded, so widths do not depend on a screen's resolution.
#include <string>
#include <vector>

// One advance per code point of text in em units; stretch multiplies them
// (the font row's width factor). Tabs and line breaks measure as blanks: the
// caller puts tabs on its own stops. False for an empty family or when
// Pango cannot lay the text out.
bool KtTextPangoAdvances(const std::string& family, bool bold, bool italic, double stretch, const std::string& text,
                         std::vector<double>& advances);


// The line metrics of a font at pixelSize pixels per em, in whole pixels:
// height (ascent + descent) and the internal leading (height less the em).
// False for an empty family or a size outside 1 to 10000.
bool KtTextPangoFontMetrics(const std::string& family, bool bold, bool italic, int pixelSize, int& height,
                            int& internalLeading);
// The display has a font family of that name (case ignored), not only a
// substitute.
bool KtTextPangoHasFamily(const std::string& family);
