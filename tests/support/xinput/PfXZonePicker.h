#pragma once
// The climate-zone picker the landscape programs show on a first start, as
// a person meets it: its caption over the settings of a first start (every
// zone), the face of its two pushbuttons, the buttons found on the screen by
// that face, and OK (the button of the shorter word) clicked; under a window
// manager, whether a box stands over the window that opened it.
#include <string>
#include <vector>

#include "platform/PfImage.h"
#include "tests/support/xinput/PfXInput.h"

inline const char* const kPfXZonePickerTitle = "Select Landscape Zone(s) - Zone(s) selected: 1,2,3,4,5,6,7,8,9,10";
inline constexpr PfRgba kPfXZoneButtonFace = PfRgba::Opaque(60, 100, 60);

// The areas of exactly the colour face whose size is a pushbutton's, each
// flood-filled from its first pixel.
std::vector<PfXRect> PfXButtonFaces(const PfImage& shot, PfRgba face);

// How many columns of the area hold a pixel that is not the face: the width
// of the word on the button.
int PfXInkColumns(const PfImage& shot, const PfXRect& b, PfRgba face);

// Waits for the picker (timeoutMs for it to show and answer), keeps its
// picture as shot when given, clicks OK and waits until it has gone; false
// with what went wrong in error.
bool PfXPassZonePicker(PfXInput& input, int timeoutMs, const char* shot, std::string& error);

// The caption once zone 1 is taken out of every zone.
inline const char* const kPfXZonePickerTitleWithoutZone1 =
    "Select Landscape Zone(s) - Zone(s) selected: 2,3,4,5,6,7,8,9,10";
// Zone 1's check box in the picker's client area, as its layout places it.
inline constexpr PfXRect kPfXZone1Box{ 6, 335, 27, 40 };

// Whether box stands over owner as a box of it on a desktop with a window
// manager: the top-most window it manages (the root's children in X
// stacking order), named a box of owner by its WM_TRANSIENT_FOR, the window
// manager's active window, and its centre within tolerance pixels of
// owner's. When not, why says what was seen.
bool PfXStandsOver(PfXInput& input, PfXWindow box, PfXWindow owner, int tolerance, std::string& why);

// On the picker (found by window, under its first-start caption): a click on
// zone 1's box takes zone 1 out, as the caption shows, and OK then closes the
// picker. False with what went wrong in error.
bool PfXChooseZonesAndPass(PfXInput& input, PfXWindow picker, int timeoutMs, std::string& error);
