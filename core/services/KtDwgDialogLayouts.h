#pragma once
// The windows of the exchange's dialogs: Import Options (154), Export
// Options (155) and Import Errors (132), registered with the dialog toolkit
// under their template ids, so that the dialog runner opens them in the
// programs. Their procedures are the dialogs' own (KtDwgImportOptions.cpp,
// KtDwgExportOptions.cpp, KtDwgImportErrors.cpp); the controls carry the ids
// those procedures ask for.

// Registers the three layouts (once; later calls do nothing).
void KtDwgRegisterDialogLayouts();
