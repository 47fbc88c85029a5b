#pragma once
// The dialog commands that a folder above the application object runs (its
// sheets and dialogs), by command id: the road of a dialog command asks
// here before the frames' host. Ids that share a row of the dialog table
// (215 opens the layers, pens and colours sheet as 353 does) run what their
// row's first id runs, receiving their own id.
#include <cstdint>

#include "core/util/KtDialog.h"

// Runs the dialog of id: 1 when it ended with OK, another value otherwise.
using KtDialogPerformer = int (*)(int id, KtDialog& request, uint32_t param);

// Registers (or, with null, removes) what runs the dialog of id.
void KtRegisterDialogCommand(int id, KtDialogPerformer run);
// What runs the dialog of id, or of the first id of its row; null when no
// folder registered one.
KtDialogPerformer KtFindDialogCommand(int id);

struct KtDialogCommandRegistrar {
    KtDialogCommandRegistrar(int id, KtDialogPerformer run) { KtRegisterDialogCommand(id, run); }
};
