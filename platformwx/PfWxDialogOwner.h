#pragma once
// A box belongs to the window that opened it, as an owned window does on
// Windows: the window manager keeps it above its owner, centred on it, and
// gives it the keyboard while it is up. The toolkit's own rule falls short
// on a desktop with a window manager in two places: a box opened with no
// window named (or named before that window is on the screen) floats free,
// and a box shown while its owner is still being mapped (a program's
// first-run questions) ends up beneath the owner once that appears, where
// the user cannot find it while the owner ignores every click.
class wxWindow;

// Installs the rule for every dialog and message box of the process, the
// toolkit's native boxes included (message, file and folder choosers):
// - a box shown without an owner belongs to the active window, else to the
//   program's main window;
// - a box the program did not place itself is centred on its owner;
// - a box asked for in the middle of its owner, or of the screen, keeps to
//   its owner's middle while the owner takes its place on the screen, until
//   the user first touches the box;
// - a box shown before its owner was on the screen is, once the owner
//   appears, named to the window manager as its owner's again, centred on
//   it, raised above it and activated.
// Once for the process; later calls do nothing.
void PfWxKeepDialogsOverOwners();

// The window a box opened from `opener` belongs to: opener's top-level
// window when it is on the screen or about to be, else the dialog that holds
// the keyboard focus, else mainWindow; nullptr when there is none.
wxWindow* PfWxDialogOwner(wxWindow* opener, wxWindow* mainWindow);
