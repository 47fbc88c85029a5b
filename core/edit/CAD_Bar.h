#pragma once
// The edit bar's controls while an input command runs: disabled, and then
// exactly those re-enabled.
void CAD_BarDisableControls();
void CAD_BarRestoreControls();
