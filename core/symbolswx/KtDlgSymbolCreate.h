#pragma once
// The "Create Symbol Definition" wizard (pages 2013-2019, navigating by page
// id), its symbol preview window, and command 174 that runs it on the active
// drawing's selection.
#include <string>

class KtDwg;
class PfWindow;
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

// The symbol preview of the dialogs (the wizard's pages and others): one at
// a time, over a window of our own that paints the symbol.
extern "C" {
// Makes control a preview of the drawing's symbols, or with fromLibrary of
// the library at libraryPath (null: the one opened last).
void CAD_SymPreviewAttach(KtDwg* drawing, PfWindow* control, bool fromLibrary, const char* libraryPath);
// Shows symbol name in the preview controlId of dialog and its name,
// description and type in the three labels (0: none); flag 4 shows the 3D
// definition. An empty name clears the labels.
void CAD_SymPreviewShow(const char* name, PfWindow* dialog, int controlId, int nameLabel, int descriptionLabel,
    int typeLabel, unsigned flags);
// Closes the preview library and opens path (empty: only closes).
bool CAD_SymPreviewOpenLibrary(const char* path);
void CAD_SymPreviewCloseLibrary();
}
