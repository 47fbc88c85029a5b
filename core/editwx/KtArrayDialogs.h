#pragma once
// The Rectangular Array (2) and Circular Array (1) dialogs: their layouts,
// each control's window id its control id, and their procedures over the
// arrays' logic in core/edit.
#include <cstdint>

#include "core/util/KtDialog.h"

extern "C" {
intptr_t CAD_RectArrayDlgProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam);
intptr_t CAD_CircArrayDlgProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam);
}

// Registers both layouts and hands the procedures to the array commands,
// which lights commands 168 and 169.
void KtArrayDialogsInstall();
