#pragma once
// The session's request to end a program (SIGTERM, as a logout sends it),
// carried out as the user would end it: every open dialog and message box is
// answered as its close button would, and once the loops they ran have
// returned to the main loop, the program's close runs (it closes the main
// window). The code that waited on an answered box goes on first, and a box
// it opens then is answered in its turn.
#include <functional>

// Starts ending the program; a request while one is under way is ignored.
// close runs once, in the main loop, with no dialog or box left open (or
// after about five seconds of boxes that would not go).
void HvUIRequestEnd(std::function<void()> close);

// Ends the modal dialogs and boxes open now, as their close buttons would;
// true when there was one. The program's own dialogs end their modal loops;
// message boxes and file choosers are the toolkit's dialogs, each in a loop
// of its own that ending a modal dialog does not reach, and are answered.
bool HvUIEndOpenModals();
