#pragma once
// Printing and the print preview of a drawing. The printing layer is not
// built yet: both say so and answer 0.
class KtDwg;
class PfWindow;

// The print command: mode 0 with the print dialog, 3 without it; 1 when a
// print ran.
int CAD_PrintCommand(int mode);
// Opens the print preview of drawing over the main window; 1 when it opened.
int CAD_PrintPreviewBegin(PfWindow* mainWindow, KtDwg* drawing);
