#pragma once
// The application and printer services the main frame calls; each says what
// it stands for. The frame frees the bitmap module's globals through the
// drawing core's bitmap.
#include "core/render/KtBitmap.h"

// The drawing's palette on 256-colour displays: true-colour displays have
// none, so there is nothing to create or delete.
void CAD_AppCreatePalette();
void CAD_AppDeletePalette();
// Recomputes the interface colours from the desktop's: the docking areas'
// flat look (the bars that use the rest are not built yet).
void CAD_AppUpdateUIColors();
#include <string>

// What the frame asks of the printing layer, installed at start-up: reading
// the default printer into the application's printer record, and the
// record's device name.
struct KtFramePrintCalls {
    bool (*readDevice)() = nullptr;
    std::string (*deviceName)() = nullptr;
};
// Installs calls and returns those installed before.
KtFramePrintCalls KtFrameSetPrintCalls(const KtFramePrintCalls& calls);

// Reads the default printer into the printer record; false when no printer
// is known (or no printing layer is installed).
bool CAD_PrintReadDevice();
// The printer record's device name; empty without the printing layer.
std::string CAD_PrintDeviceName();
