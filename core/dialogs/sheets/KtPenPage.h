#pragma once
// The rules of the Pen Settings page of the layers, pens and colours sheet
// that need no window of their own: the checks made when the page is left,
// which pattern mode OK makes current, and the width unit a closed sheet
// leaves behind.
#include <cstdint>
#include <functional>

class KtTblDrawing;
class PfWindow;

// Pattern modes of the Pattern table that OK falls back on.
inline constexpr int kPatternModeSolid = 1;
inline constexpr int kPatternModeHatch = 2;
inline constexpr int kPatternModeGradient = 6;

// Number types of the page's fields.
inline constexpr uint32_t kPenScaleType = 0x10103;
inline constexpr uint32_t kPenLengthType = 0x24020103;
inline constexpr uint32_t kPenAngleType = 0x30103;

// Reads the page's number fields through the dialog routines: the style
// scales and hatch scales neither zero nor negative, the hatch spacing a
// length neither zero nor negative, the rotations angles. 0 to leave, else
// the control that was refused (the user told and the field selected).
// A field for which unchanged answers true still shows the drawing's value
// as it was written into it and is not read again: a value shown rounded
// to the drawing's precision (a hatch spacing of 1/4" in feet and inches)
// is not a value the user gave.
int KtPenPageCheck(PfWindow* page, const std::function<bool(int)>& unchanged = nullptr);

// The pattern mode OK makes current: a mode chosen in the list; else a
// changed solid colour gives solid, a changed gradient gradient, a changed
// hatch hatch; -1 when nothing of the fill changed.
int KtPenPageModeToApply(bool modeChanged, int chosenMode, bool solidChanged, bool gradientChanged,
    bool hatchChanged);

// The width unit setting as the page starts with it: 1 inches, 0
// millimetres (any other stored value).
int KtPenPageWidthUnit();

// The rows the page's lists show selected; kPenPageNoRow for a list
// without a selection.
inline constexpr int kPenPageNoRow = int(0x80000000u);
struct KtPenPageChoice {
    int color = kPenPageNoRow;        // Color table
    int style = kPenPageNoRow;        // Style table
    int width = kPenPageNoRow;        // Width table
    int mode = kPenPageNoRow;         // Pattern table: the fill method
    int solid = kPenPageNoRow;        // Solid Color table (palette rows)
    int gradient = kPenPageNoRow;     // Solid Color table
    int gradientType = kPenPageNoRow; // Gradient Types table
    int hatch = kPenPageNoRow;        // Hatch table
    bool fullPalette = false;         // "Show full palette"
};

// The tables the apply gives the selection a value of.
inline constexpr int kPenTableColor = 7;
inline constexpr int kPenTableStyle = 9;
inline constexpr int kPenTableWidth = 21;
inline constexpr int kPenTablePattern = 36;
inline constexpr int kPenTableGradientType = 123;

// OK's pen and fill: one undo step named after command, in which every
// list with a selection makes its row current; a pen colour, style or width
// or a gradient type that differs from the drawing's goes to the selected
// entities too, and so does the fill method chosen (or the one a changed
// solid colour, gradient or hatch implies). The "Show full palette" state
// is written to its setting when it changed. The drawing's own values are
// written where the application is not there to make them current. With
// stepOpen the changes go into the undo step already open (the sheet's
// other page opened it at the same OK) instead of one of their own.
void KtPenPageApply(KtTblDrawing& drawing, int command, const KtPenPageChoice& chosen, bool stepOpen = false);
