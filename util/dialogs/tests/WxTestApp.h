#pragma once
// The toolkit started once for the whole test program, on the display that
// xvfb-run gives it; a dialog to put controls in; pending events run.
#include <wx/dialog.h>

// Runs the events waiting in the queue (paints, sizes, deferred calls).
void WxTestYield();
