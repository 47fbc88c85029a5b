#pragma once
// The application and printer services the main frame calls whose layers are
// not built yet; each says what it stands for. The frame frees the bitmap
// module's globals through the drawing core's bitmap.
#include "core/render/KtBitmap.h"

// The drawing's palette on 256-colour displays: true-colour displays have
// none, so there is nothing to create or delete.
void CAD_AppCreatePalette();
void CAD_AppDeletePalette();
// Recomputes the interface colours from the desktop's: the docking areas'
// flat look (the bars that use the rest are not built yet).
void CAD_AppUpdateUIColors();
// Reads the printer device into the printer record; false until the printer
// layer lands.
bool CAD_PrintReadDevice();
