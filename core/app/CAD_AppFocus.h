#pragma once
// Giving the keyboard focus back after a box, a bar control or a command
// took it: to the active modeless tool window; else, with an active view, to
// the in-place window of its active embedded item, or nowhere while the
// command stack is busy, or to the view's window; else, unless every
// document is being closed, to the main window. A window that has the focus
// already is left alone.
void CAD_AppRestoreFocus();

class KtApp;
// The same for a given application (CAD_AppRestoreFocus uses KtGetApp()).
void KtAppRestoreFocus(KtApp& app);
