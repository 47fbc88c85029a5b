#pragma once
// The climate-zone picker the landscape programs show on a first start, as
// a person meets it: its caption over the settings of a first start (every
// zone), the face of its two pushbuttons, the buttons found on the screen by
// that face, and OK (the button of the shorter word) clicked.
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
