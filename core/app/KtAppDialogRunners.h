#pragma once
// The dialogs of dialog command ids that folders above the application
// object make: each installs the run of its ids once at start-up, and the
// command dispatch runs it before it asks the program's window front.
#include <cstdint>

#include "core/util/KtDialog.h"

// Runs the dialog of id; the dialog's result (1 for OK).
using KtAppDialogRunner = int (*)(int id, KtDialog& request, uint32_t param);

// Installs run for id (null: takes it out).
void KtAppSetDialogRunner(int id, KtAppDialogRunner run);
// The run installed for id, null for none.
KtAppDialogRunner KtAppGetDialogRunner(int id);
