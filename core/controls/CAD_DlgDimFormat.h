#pragma once
// The dimension format sheet: the modal property sheet that edits a
// dimension's format record, or, given none, the current drawing's
// dimension defaults of one dimension type (a temporary record made from
// the drawing's variables, whose values reach the variables only while
// "Save As Default" is ticked). Its pages (terminators 2101, extension
// lines 2102, text 2103, tolerance 2104) follow the dimension type; their
// logic reaches the controls by id through the window bridge, and the
// window layer registers their layouts (KtDimFormatInstallLayouts).
//
// The sheet's state is kept for the one sheet open at a time: a second
// opening while one is open is refused, as is a type outside 1 to 10.
#include <cstdint>
#include <vector>

#include "core/util/KtDialog.h"
#include "resources/kt2/Kt2CommandIds.h"

class KtGeDMF;
class PfWindow;

// Pages (template ids; each page's title is the command text of its id).
inline constexpr int kDimPageTerminators = 2101;
inline constexpr int kDimPageExtension = 2102;
inline constexpr int kDimPageText = 2103;
inline constexpr int kDimPageTolerance = 2104;
// Controls of the pages.
inline constexpr int kDimSaveDefault = 2319;
inline constexpr int kDimDescription = 2681;
inline constexpr int kDimTerminatorType = 2321;
inline constexpr int kDimTerminatorSize = 2320;
inline constexpr int kDimLeaderLength = 2315;
inline constexpr int kDimBreakLength = 2310;
inline constexpr int kDimOverrun = 2312;
inline constexpr int kDimSuppress1 = 2316;
inline constexpr int kDimSuppress2 = 2317;
inline constexpr int kDimTextFont = 2313;
inline constexpr int kDimTextHeight = 2323;
inline constexpr int kDimTextAspect = 2322;
inline constexpr int kDimAlignment = 2309;
inline constexpr int kDimUnits = 2328;
inline constexpr int kDimPrecision = 2318;
inline constexpr int kDimDisplayUnits = 2311;
inline constexpr int kDimLabel = 2314;
inline constexpr int kDimToleranceMethod = 2324;
inline constexpr int kDimTolerancePlus = 2326;
inline constexpr int kDimToleranceMinus = 2325;
inline constexpr int kDimToleranceHeight = 2327;

// Runs the sheet on format (null: the current drawing's defaults of type):
// nonzero when the user confirmed with OK, 0 when cancelled, refused or
// when no drawing is open. The record changes only on OK.
extern "C" int CAD_DlgDimFormat(KtGeDMF* format, unsigned type);

// The pages of a type, in order (none outside 1 to 10), and the message id
// of its caption (0 outside).
std::vector<int> KtDimFormatPages(unsigned type);
int KtDimFormatCaptionId(unsigned type);

// A sheet is open.
bool KtDimFormatIsOpen();

// The procedure of every page.
intptr_t KtDimFormatPageProc(PfWindow* page, KtDlgMsg message, intptr_t wParam, intptr_t lParam);

// What the sheet asks of the dialog toolkit; a test plays the sheet
// without windows by installing its own. Returns those installed before.
struct KtDimFormatToolkit {
    int (*runSheet)(KtDialog* request, KtPropSheetHeader* header, unsigned centring) = nullptr;
    intptr_t (*subclass)(PfWindow* page, KtPropSheetPage* record, KtDlgMsg message, intptr_t wParam,
        intptr_t lParam) = nullptr;
};
KtDimFormatToolkit KtDimFormatSetToolkit(KtDimFormatToolkit calls);

// Registers the layouts of the four pages (the window layer).
void KtDimFormatInstallLayouts();
