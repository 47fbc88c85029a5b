#pragma once
// The rules of the small controls, free of any window: the sizeable bar's
// thickness after an edge drag, the click button's press and release, the
// flat combo box's face as drawing steps, and where a thumbnail's drag image
// goes. The window classes read them from here.
#include <string>
#include <vector>

#include "platform/PfGdiTypes.h"

// The sides a bar docks at.
enum class HvDockSide { kFloating, kTop, kLeft, kRight, kBottom };

// The thickness after an edge drag: old plus the movement (counted outward
// from the frame's edge), at most old plus the frame's client extent across
// the bar, at least the minimum.
int HvBarThickness(int old, int movement, int minimum, int frameClient);
// The movement outward of a tracker centre from the drag start (x, y), for
// the side the bar docks at; 0 when floating.
int HvBarMovement(HvDockSide side, PfPoint start, PfPoint centre);
// Both components made positive.
PfPoint HvBarMinimumSize(PfPoint size);
// The bar's sizing edge of width 6 inside a bar of size (w, h); empty when floating.
PfRect HvBarEdge(HvDockSide side, PfPoint size);

// A button that clicks only when released over itself.
class CHvClickTracker {
public:
    // The press: pressed and tracking; true (repaint).
    bool press();
    // A move while tracking: pressed is whether it is inside; true when that changed.
    bool move(bool inside);
    // The release: true when it is a click.
    bool release();
    bool Pressed() const { return m_pressed; }
    bool Tracking() const { return m_tracking; }

private:
    bool m_pressed = false;
    bool m_tracking = false;
};

// The system colours a face is drawn in.
enum class HvSysColour { kWindow, kWindowText, kHighlight, kHighlightText, kButtonFace, kButtonHighlight, kButtonShadow };

struct HvFaceStep {
    enum class Kind { kFill, kLine, kFocus, kText, kArrowBitmap };
    Kind kind = Kind::kFill;
    PfRect rect;           // fill, focus, text and bitmap; a line from (x, y) to (Right(), Bottom())
    bool sysColour = true; // colour is a system colour, else rgb
    HvSysColour colour = HvSysColour::kWindow;
    PfColorRef rgb = 0;
};

// The flat combo box's face in client rectangle r, in drawing order: white
// field, grey lines at the left and top, the text (in highlight colours when
// the box itself has the focus), the 18 × 19 button face with its arrow and
// raised double frame at the top right.
std::vector<HvFaceStep> HvFlatComboFace(PfRect r, bool focused);
// The arrow button face of a box of client rectangle r.
PfRect HvFlatComboButton(PfRect r);

// Where a dragged thumbnail's picture goes for the cursor at (x, y): half
// the picture's width to the left and its whole height up, plus the hotspot.
PfPoint HvThumbnailDragPlace(PfPoint cursor, PfPoint imageSize, PfPoint hotspot);
// The text of item in a list of texts; "" at or past the end and below 0.
std::string HvItemText(const std::vector<std::string>& texts, int item);
