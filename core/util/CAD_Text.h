#pragma once
// The multi-line text editor of the text commands, as the dialogs open it.
class PfWindow;

extern "C" {
// Runs the plain text editor on the size bytes of text and answers its end
// code. The editor is a window of a folder above, installed at start-up;
// without one it says the editor is missing (message 9229) and answers 3,
// the text unchanged.
int CAD_TextEditDialog(PfWindow* owner, char* text, int size);
}

using KtPlainTextEditorRun = int (*)(PfWindow* owner, char* text, int size);
// Installs the plain text editor (null: none) and returns the one before.
KtPlainTextEditorRun KtSetPlainTextEditor(KtPlainTextEditorRun run);
