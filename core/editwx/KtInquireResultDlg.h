#pragma once
// The inquiry commands' result dialogs (46 to 51 and 121): a tool bar with
// Save, Print and Copy, up to four rows of a label and a drop-down that
// lists the value in every unit of its kind, "Inquire Again" and Close.
#include <cstdint>
#include <string>

#include "core/util/KtDialog.h"

// The procedure the result dialogs share: the rows filled from the
// KtInquireResult given as the dialog's user data, Copy, Close and Inquire
// Again.
intptr_t CAD_InquireDlgProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam);

// The tool tip of a dialog tool bar's button: the command's description,
// empty when it has none or when tool tips are off.
std::string CAD_DlgToolTipText(int commandId);

// Registers the result dialogs' layouts and procedure, and the inquiry ids
// as dialog commands of the road.
void KtInquireResultDlgInstall();
