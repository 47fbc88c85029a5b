#pragma once
// The drawing tables as the table controls see them: the active drawing's
// table of an id, row names, images and visibility, the widest row in the
// bar font, and the detaching of an open list. Installed with the controls'
// window layer at the program's start.
#include "core/entities/KtCtlTable.h"

struct KtBarMetrics;

// The rows every table control reads (one for the program).
KtCtlTableRows& KtCtlTableRowsOfTables();
// Installs them for the table controls (KtCtlSetTableRows).
void KtCtlTableRowsInstall();
// Paints the flat combo look of control in the bar look's colours: the
// face, the text area (the selection colour when focused and highlighted),
// the arrow button hot (pressed) and framed in the selection colour while
// hovering in the flat-menu look, raised in the sunken field in the
// classic one, framed in the window colour otherwise, and the down arrow.
void KtCtlTablePaintFlatCombo(KtCtlTable& control, PfDrawTarget& dc, const KtBarMetrics& look);
