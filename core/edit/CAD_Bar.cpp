#include "core/edit/CAD_Bar.h"

#include "core/edit/KtEditHost.h"

void CAD_BarDisableControls() { KtGetEditHost().DisableBarControls(); }

void CAD_BarRestoreControls() { KtGetEditHost().RestoreBarControls(); }

