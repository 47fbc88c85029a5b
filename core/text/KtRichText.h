#pragma once
// Run lists to and from RTF, for the clipboard and the text dialogs. What a
// run carries goes both ways: fonts (by name and character set), sizes,
// colours, the four effects, vertical offsets and paragraph ends. Other RTF
// is read past: destinations such as style sheets and pictures are skipped
// whole, unknown control words ignored.
//
// scale is in twips per drawing unit: a run of height h is h * scale twips.
// Colour -1 (the drawing's pen colour) is RTF's automatic colour.
#include <string>

class KtDbDrawing;
class KtTextFragmentArray;

std::string KtRtfFromFragments(const KtDbDrawing* dwg, int layer, const KtTextFragmentArray& runs,
                                      double scale);
// Appends the runs of rtf. False, with nothing appended, for a text nested
// deeper than the reader follows or a scale that is not positive.
bool KtRtfToFragments(const KtDbDrawing* dwg, const std::string& rtf, KtTextFragmentArray& runs,
                             double scale);
