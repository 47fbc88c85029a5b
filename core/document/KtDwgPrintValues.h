#pragma once
// What a drawing keeps of the printer it prints to, in memory only: the page
// and printable area in device pixels, the resolution, the printer's border
// and the margins beyond it in inches, the drawing's own printer settings and
// context, and the scale and area a print job sets. The printing layer fills
// it; this layer only holds it and asks the printing layer, through the
// calls it installs, to refresh it.
#include <memory>

#include "geometry/primitives/KtGeBox.h"

class KtDwg;
class KtPrinterContext;
struct KtDevMode;

// Sides of the margin arrays.
inline constexpr int kSideLeft = 0;
inline constexpr int kSideBottom = 1;
inline constexpr int kSideRight = 2;
inline constexpr int kSideTop = 3;

struct KtDwgPrintValues {
    double printedSize[2] = {0, 0};   // width and height of the print area on paper
    double pixelsPerUnit[2] = {0, 0}; // printer pixels per world unit across and down
    double printScale = 0;            // paper inches per world unit
    double extraMargins[4] = {0, 0, 0, 0}; // beyond the unprintable border, by side
    KtGeBox2d printArea;
    std::shared_ptr<KtPrinterContext> context;
    std::shared_ptr<KtDevMode> devMode;
    double unprintable[4] = {0, 0, 0, 0}; // the border the printer cannot print, by side
    int pageSize[2] = {0, 0};
    int printableOffset[2] = {0, 0};
    int printableSize[2] = {0, 0};
    int pixelsPerInch[2] = {0, 0};
    int scalingFactor[2] = {0, 0};
    int colourBits = 0;
};

// What the drawing asks of the printing layer, installed at start-up.
// Without it a drawing's printer values stay as they are.
struct KtDwgPrintCalls {
    // KtDwg::UpdatePrinterValues: the values read again and the sheet size
    // that follows the printer's page.
    void (*updatePrinterValues)(KtDwg& drawing) = nullptr;
};

// Installs calls and returns those installed before.
KtDwgPrintCalls KtDwgSetPrintCalls(const KtDwgPrintCalls& calls);
const KtDwgPrintCalls& KtDwgPrintCallsInstalled();
