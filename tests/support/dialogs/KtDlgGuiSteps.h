#pragma once
// The steps of a dialog window's test script, as a person acts on the
// window: a step acts once through the real pointer and keys, then waits
// (tick by tick) until the window shows what the action did.
#include <wx/window.h>

#include <functional>
#include <string>

#include "tests/support/xinput/PfXInput.h"

namespace dlg_gui {

// One step of a script: true once it is done (a step may wait for what
// the one before did to show).
using Step = std::function<bool(wxWindow* dialog, PfXInput& input)>;
// What a step waits for of the dialog.
using Condition = std::function<bool(wxWindow* dialog)>;

// The text of edit field id of dialog; "(none)" when it has no such field.
std::string Text(wxWindow* dialog, int id);

// Control id of dialog is there and enabled.
bool Enabled(wxWindow* dialog, int id);

// Clicks into field id, selects its text (Ctrl+A) and types text over it,
// then waits until cond holds; without cond, until the field shows text.
Step TypeInto(int id, std::string text, Condition cond = nullptr);

// Waits until cond holds of the dialog.
Step Until(Condition cond);

} // namespace dlg_gui
