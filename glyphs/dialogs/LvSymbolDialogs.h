#pragma once
// The window layouts of the symbol editor's dialogs (190 "Save Symbol"),
// installed by the editor at start-up; the dialogs' logic lives in their
// classes (glyphs/app) and knows no window toolkit.
void LvSymbolInstallDialogs();
