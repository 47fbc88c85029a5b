#pragma once
// The window layouts of the landscape layer's dialogs (91 "Greenhouse Save",
// 174 "Unlinked Objects", 175 "Symbol Mismatch"), installed by every landscape
// program at start-up.
void LvInstallDialogLayouts();
