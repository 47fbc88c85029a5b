#pragma once
// The multi-line text editor of the text commands, as the dialogs open it.
class PfWindow;

extern "C" {
// Runs the text editor on the size bytes of text and answers its result.
// The editor belongs to the editing commands, which this program does not
// have yet: it says so (message 9229) and answers 3, the text unchanged.
int CAD_TextEditDialog(PfWindow* owner, char* text, int size);
}
