#pragma once
// The Symbol Explorer's window: dialog 93 run through the dialog toolkit,
// presenting the explorer's rules (core/symbols/KtSymExp.h), its symbol list
// and its library tree.
#include <cstdint>

#include "core/util/KtDialog.h"

class KtDwg;

// What the explorer tells the application, which this folder cannot reach;
// the program installs it at start-up. Not installed: nothing is told.
struct KtSymExpAppCalls {
    // A library became current or changed (KtApp::SymbolLibraryChanged).
    bool (*symbolLibraryChanged)(const char* path) = nullptr;
};
// Installs calls and returns those installed before.
KtSymExpAppCalls KtSymExpSetAppCalls(KtSymExpAppCalls calls);

extern "C" {
// Runs the explorer modally on the Symbol tab: true when it ended with
// Close. done, when given, is set to 1 whatever the result. A start while
// a run is open is refused (false).
bool CAD_SymExpRun(KtDwg* drawing, int* done);
// Edits the fields of symbol index of the current library in "Symbol
// Fields"; false when nothing was done.
bool CAD_SymExpEditFields(PfWindow* owner, int index);
}

// The dialog procedure of dialog 93.
intptr_t SymExpDlgProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam);

// Registers dialog 93's layout with the toolkit (once).
void KtSymExpRegisterLayout();

// The explorer as the drawings' host runs it (KtDwgHost::RunSymbolExplorer).
bool KtSymExpRunForDrawing(KtDwg& drawing);
