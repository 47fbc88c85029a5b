#pragma once
// Text runs into the text editor's rich text control and back. A run's
// effects, font face and colour are the control's own character format, so
// the editor shows them and its commands change them; its exact height and
// vertical offset in twips and a colour that stands for "by layer" (-1) or
// "by block" (-2) ride along as the run's character style name, which the
// control keeps with the text and draws nothing for.
//
// factor is in twips per drawing unit of text height: a run of height h is
// h * factor twips (shown at the nearest whole point). Lines are the
// control's paragraphs; a line is read whole, run by run of the buffer, and
// runs of equal format are merged into one fragment.
#include <cstdint>
#include <string>

class KtDwg;
class KtTextFragment;
class KtTextFragmentArray;
class wxRichTextAttr;
class wxRichTextBuffer;
class wxRichTextCtrl;
class wxRichTextParagraph;

// The colour bits of the platform's colour value for the two "by" entries.
inline constexpr std::uint32_t kRichColorByLayer = 0x20000000;
inline constexpr std::uint32_t kRichColorByBlock = 0x10000000;

// The format the control holds for a run, as the mapping compares runs:
// effects (the fragment's four style bits), height and offset in twips,
// the colour value (0xBBGGRR with the "by" bits) and the face.
struct KtRichFormat {
    std::uint32_t effects = 0;
    long heightTwips = 240;
    long offsetTwips = 0;
    std::uint32_t color = 0;
    std::string face;
    bool operator==(const KtRichFormat&) const = default;
};

// A run's format as the control's character format with the full mask
// (effects, size, colour, face, offset) and back.
void KtRichFormatToAttr(const KtRichFormat& format, wxRichTextAttr& attr);
KtRichFormat KtRichFormatFromAttr(const wxRichTextAttr& attr);
// A fragment's format in the control (colour resolved against the drawing
// and layer) and the fragment a format reads back as.
KtRichFormat KtRichFormatOfFragment(const KtDwg* dwg, int layer, const KtTextFragment& run, double factor);
void KtRichFormatToFragment(const KtDwg* dwg, const KtRichFormat& format, double factor, KtTextFragment& run);
// Height or offset in twips, rounded half up and kept within a range the
// control can hold (0 for a value that is no number).
long KtRichTwips(double value, double factor);

// The buffer forms, which need no window.
void KtRichEditFill(wxRichTextBuffer& buffer, const KtDwg* dwg, int layer, const KtTextFragmentArray& runs,
                    double factor);
void KtRichEditRead(const KtDwg* dwg, const wxRichTextBuffer& buffer, KtTextFragmentArray& runs, double factor);

// Replaces the control's contents by the fragments; the drawing's text
// defaults become the control's basic format.
void CAD_RichEditFromFragments(wxRichTextCtrl* window, const KtDwg* dwg, int layer, const KtTextFragmentArray& runs,
                               double factor);
// Appends the control's contents to the fragments (callers pass an empty
// array); trailing empty lines are dropped. The selection is kept.
void CAD_RichEditToFragments(const KtDwg* dwg, wxRichTextCtrl* window, KtTextFragmentArray& runs, double factor);
// One line of the buffer: its runs, merged by format, as fragments; the last
// gets the line-end flag when the line has a break. An empty line gives one
// empty fragment.
void CAD_RichEditLineToFragments(const KtDwg* dwg, const wxRichTextParagraph& line, KtTextFragmentArray& runs,
                                 double factor, bool lineHasBreak);
