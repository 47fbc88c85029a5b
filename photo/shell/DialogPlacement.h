#pragma once
// Where the dialogs that change the page live stand: beside the page, so the
// user sees the effect.
class wxWindow;

namespace pictavo {

// A dialog narrower than the main window moves sideways until its right edge
// lines up with the main window's; its top and size stay.
void PlaceAtMainWindowRight(wxWindow& dialog);

} // namespace pictavo
