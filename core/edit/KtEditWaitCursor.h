#pragma once
// The wait cursor for the length of a scope, through the window bridge.
#include "platform/PfUi.h"

class KtEditWaitCursor {
public:
    KtEditWaitCursor() { PfGetUi().SetWaitCursor(true); }
    ~KtEditWaitCursor() { PfGetUi().SetWaitCursor(false); }
    KtEditWaitCursor(const KtEditWaitCursor&) = delete;
    KtEditWaitCursor& operator=(const KtEditWaitCursor&) = delete;
};
