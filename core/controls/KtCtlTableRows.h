#pragma once
// The drawing tables as the table controls see them: the active drawing's
// table of an id, row names, images and visibility, the widest row in the
// bar font, and the detaching of an open list. Installed with the controls'
// window layer at the program's start.
#include "core/entities/KtCtlTable.h"

// The rows every table control reads (one for the program).
KtCtlTableRows& KtCtlTableRowsOfTables();
// Installs them for the table controls (KtCtlSetTableRows).
void KtCtlTableRowsInstall();
