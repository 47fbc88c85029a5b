#pragma once
// Runs a dialog for a layer that holds only the dialog's logic: the layer
// fills a KtDialog (template id, procedure, user data) and hands it to the
// runner that the dialog toolkit (core/dialogs) installs at start-up.
#include "core/util/KtDialog.h"

class KtDlgRunner {
public:
    virtual ~KtDlgRunner() = default;
    // Runs the dialog modally; its end code.
    virtual int RunModal(KtDialog& request) = 0;
};

// Installs runner (null: none) and answers the one installed before.
KtDlgRunner* KtDlgSetRunner(KtDlgRunner* runner);
KtDlgRunner* KtDlgGetRunner();
// Runs request through the installed runner; kDlgFailed without one.
int KtDlgRun(KtDialog& request);
