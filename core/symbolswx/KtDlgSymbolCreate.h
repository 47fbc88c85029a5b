#pragma once
// The "Create Symbol Definition" wizard (pages 2013-2019, navigating by page
// id), its symbol preview window, and command 174 that runs it on the active
// drawing's selection.
#include <string>

class KtDwg;
class wxWindow;

// Runs the wizard on the drawing's selection; true when it ended with
// Finish (the creation state then says how the symbol is to be made).
bool KtSymCreateRunWizard(wxWindow* owner, KtDwg& drawing);

// Command 174: refuses a selection that is one insert (9611), runs the
// wizard and makes the symbol. 0 when refused, 1 otherwise.
long KtSymCreateCommand(int id, int code, long value);

// Installs command 174's performer and what creation tells the
// application; Remove takes them out again.
void KtSymCreateInstallWx();
void KtSymCreateRemoveWx();
