#pragma once
// A drawing's printer values: the drawing's own printer settings made from
// its page variables, the page and printable area its printer reports, the
// printer's border and the margins beyond it, with the fallback of a 10 x 10
// inch landscape page at 300 pixels an inch when no printer answers.
#include <memory>

#include "core/print/KtPrinterDevice.h"

class KtDwg;

// CAD_PrintGetValues flags.
inline constexpr unsigned kPrintValuesRelease = 0x1;  // release the context after reading
inline constexpr unsigned kPrintValuesKeepMode = 0x2; // do not rebuild the drawing's settings
inline constexpr unsigned kPrintValuesNoFit = 0x4;    // skip the margin fit check

// The drawing's own settings with its page variables written into the fields
// the driver reports, checked by the driver; 1 with them in out, else 0 and
// the drawing keeps none.
int CAD_PrintGetDevMode(KtDwg& drawing, std::shared_ptr<KtDevMode>* out, int copies);
// Reads the drawing's printer values from the printer record's printer; 1 on
// success, else 0 with the fallback values (message 9166 when no context can
// be made, 9175 for a resolution of 0; none without a printer).
int CAD_PrintGetValues(KtDwg& drawing, unsigned flags, int copies);
// The fallback values: a 10 x 10 inch landscape page.
void CAD_PrintDefaultValues(KtDwg& drawing);
// The margins beyond the printer's border from the drawing's SheetMargin.
void CAD_SheetMargins(KtDwg& drawing);
// 1 when the margins leave an inch of room on the page and the sheet, else
// the drawing's margins are cleared and 0.
int CAD_PrintCheckMargins(KtDwg& drawing);
// KtDwg::UpdatePrinterValues: the values read again with settings rebuilt,
// and the sheet size of a sheet that follows the printer's page or pages.
void CAD_PrintUpdatePrinterValues(KtDwg& drawing);
