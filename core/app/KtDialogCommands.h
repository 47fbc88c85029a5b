#pragma once
// The dialog commands the folders above the application build: each
// registers the run of its dialog for its command ids when it is loaded,
// and the command road runs the registered dialog before it asks the road's
// host. A registered run answers the dialog's result (1 for a dialog that
// has none).
#include <cstdint>

#include "core/util/KtDialog.h"

using KtDialogCommandRun = int (*)(int id, KtDialog& request, uint32_t param);

// Registers (or, with null, removes) the run of id; answers the one before.
KtDialogCommandRun KtRegisterDialogCommand(int id, KtDialogCommandRun run);
// The run of id; null for an id nothing registered.
KtDialogCommandRun KtFindDialogCommand(int id);

// Registers a folder's run while its objects are loaded.
struct KtDialogCommandRegistrar {
    KtDialogCommandRegistrar(int id, KtDialogCommandRun run) { KtRegisterDialogCommand(id, run); }
};
