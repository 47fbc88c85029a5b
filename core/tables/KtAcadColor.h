#pragma once
// AutoCAD colour numbers and the drawing's colours. DWG and DXF files name a
// colour by its AutoCAD Color Index (ACI): 1-255 colours, 0 by block, 256 by
// layer. The drawing names colours by colour index (KtTbl_COLOR, -1 by layer,
// -2 by block) and palette row (KtTbl_PALETTE); these functions convert
// between the three by fixed tables, and the export finds the ACI of any
// other colour through a cache of nearest colours.
//
// Colours are Windows colour references (red in the low byte).
#include <cstdint>

#include "platform/PfGdiTypes.h"

class KtTblDrawing;

inline constexpr int kAcadByBlock = 0;
inline constexpr int kAcadByLayer = 256;

// The fixed tables by index, for 0-255 (other values answer 0).
int CAD_AcadPaletteToIndex(int palette);  // palette row -> ACI
int CAD_AcadTableA(int aci, PfColorRef* rgb);
int CAD_AcadTableB(int aci, PfColorRef* rgb);

// The palette row of ACI 1-255, ACI 255 row 7. Callers pass 1-255; other
// values answer 0 instead of reading outside the table.
int CAD_AcadIndexToPaletteRaw(int aci);
// The colour index of that row.
int CAD_AcadIndexToColorRaw(int aci);
// The palette row of ACI 1-255, else 0; the drawing is not used.
int CAD_AcadIndexToPalette(KtTblDrawing* dwg, int aci);
// 1-255 the colour index of its row; 256 -1 (by layer); 0 -2 (by block);
// negatives -1; above 256 0.
int CAD_AcadIndexToColor(KtTblDrawing* dwg, int aci);
// The colour of ACI 1-255 by the export's shades (table A) or the other
// common ones (table B); below 1 black, above 255 white.
PfColorRef CAD_AcadIndexToRGB(int aci);
PfColorRef CAD_AcadIndexToRGB2(int aci);
// The fixed ACI of colour index 0-255 (its palette row's); 0 (by block)
// for an index outside the colour table.
int CAD_ColorToAcadIndex(int color);

// Prepares the cache for one export: isAcad non-zero (the drawing's palette
// is an AutoCAD palette) takes the fixed mapping for indexes 16-255, zero
// leaves them to be found as the nearest colour. Index 0 becomes ACI 7 or
// 250 by the setting ExportBlackAsAutoCADWhite.
void CAD_InitAcadColorCache(int isAcad);
// The ACI of a colour index through the cache: -1 256, -2 and indexes
// outside 0-255 0. An index still open is filled with its nearest colour in
// dwg (null: the active drawing) and kept until the next
// CAD_InitAcadColorCache.
int CAD_DwgColorToAcadIndex(KtTblDrawing* dwg, int color);
// The same for a palette row.
int CAD_DwgPaletteToAcadIndex(KtTblDrawing* dwg, int palette);
// The ACI 1-255 whose table-A colour is nearest to colour index color in
// dwg's palette (squared distance, the first of equals); without a palette
// the fixed mapping.
int CAD_NearestAcadIndex(KtTblDrawing* dwg, int color);
// The cache's entry of colour index 0-255 (-1 still open), for tests and
// diagnostics; 0 outside.
int32_t CAD_AcadColorCacheEntry(int color);
