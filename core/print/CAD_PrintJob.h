#pragma once
// Printing a drawing: the area to print, its scale and fit on the page, the
// pages it takes, the advice to turn the printer page, and the job that draws
// a 2D drawing tile by tile or a 3D view as one picture.
#include <functional>
#include <string>

#include "core/print/KtPrintLayout.h"

class KtDwg;
class KtView;
class PfWindow;

// Print flags of a 3D view's picture.
inline constexpr unsigned kPrintPictureDraft = 0x1;
inline constexpr unsigned kPrintPictureGrid = 0x4;
inline constexpr unsigned kPrintPictureCentre = 0x8;

// The views to print (option table 15) and the sizing methods (table 16).
inline constexpr int kPrintViewMarquee = -4;
inline constexpr int kPrintViewCurrent = -3;
inline constexpr int kPrintViewPage = -2;
inline constexpr int kPrintViewExtent = -1;
inline constexpr int kPrintFitPrinterPage = 0;
inline constexpr int kPrintScaled = 1;
inline constexpr int kPrintFitPage = 2;

// Answers of the orientation advice.
inline constexpr int kPrintAdviceCancel = 2;
inline constexpr int kPrintAdviceYes = 6;
inline constexpr int kPrintAdviceNo = 7;

// The world box to print of the drawing's PrintView, seen in view (none: the
// active view); 1, or 0 after message 9165 when it has no size.
int CAD_PrintGetArea(KtDwg& drawing, KtGeBox2d& area, KtView* view);
// Fits an area onto a page (see KtPrintFit); 1, or 0 with scale 1 for a page
// without width or height.
int CAD_PrintFitBox(const KtGePoint2d& area, const KtGePoint2d& page, KtPrintMargins& margins, double& scale);
// Sets the print values' area, printed size, scale and pixels per unit by
// the drawing's sizing method, and margins to the margin box (the margins
// beyond the printer's border plus the centring of a fit); 1, or 0 when the
// area is empty or the fit fails.
int CAD_PrintGetDrawingBox(KtDwg& drawing, KtPrintMargins& margins, KtView* view);
// The pages across and down the print takes; 1, or 0 when there is no print
// box, the scale is zero or the count is beyond 32 bits.
int CAD_PrintTileCount(KtDwg& drawing, int& across, int& down);
// Whether the printer page should be turned for this print: kPrintAdviceYes,
// kPrintAdviceNo or kPrintAdviceCancel.
int CAD_PrintAdviseOrient(KtDwg& drawing);
// Prints the drawing over as many pages as it needs; 1 when every page was
// printed, 0 when nothing or not all was.
int CAD_PrintDrawing(PfWindow* parent, KtDwg& drawing, int copies);
// Prints a 3D view (none: the active view) of the drawing as one picture.
void CAD_PrintView(KtDwg& drawing, KtView* view, int copies, unsigned flags);

// True while a print job runs.
bool CAD_PrintIsPrinting();

// What the job asks of the program around it; the defaults use the window
// bridge and the program's windows. Tests put their own in place.
struct KtPrintJobHost {
    // The file a job to a printer on "FILE:" writes (the "Print File"
    // chooser); empty when the user cancels.
    std::function<std::string(PfWindow* parent, const std::string& proposed)> askOutputFile;
    // The question of the orientation advice (a message id); the button.
    std::function<int(int messageId)> askOrientation;
};
// Installs a host (empty members keep the defaults); answers the one before.
KtPrintJobHost KtPrintSetJobHost(const KtPrintJobHost& host);
