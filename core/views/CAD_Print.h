#pragma once
// Printing and the print preview of a drawing, as the drawing windows reach
// them: the printing layer installs the print command at start-up. The
// print preview is not part of this program yet and says so.
class KtDwg;
class PfWindow;

// What the drawing windows ask of the printing layer.
struct KtViewsPrintCalls {
    // The print command: mode 0 with the print dialog, 3 without it.
    int (*printCommand)(int mode) = nullptr;
};
// Installs calls and answers those installed before.
KtViewsPrintCalls KtViewsSetPrintCalls(const KtViewsPrintCalls& calls);

// The print command: mode 0 with the print dialog, 3 without it; 1 when a
// print ran. Without a printing layer installed it says it cannot print.
int CAD_PrintCommand(int mode);
// Opens the print preview of drawing over the main window; 1 when it opened.
int CAD_PrintPreviewBegin(PfWindow* mainWindow, KtDwg* drawing);
