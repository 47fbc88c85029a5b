#pragma once
// A drawing's sheet: the rectangle of paper the drawing is laid out on at the
// drawing scale. Its world box from size, origin and scale, the default sheet
// of a new drawing (the printer's page, or a paper of the paper-size table),
// the lookup of a size in that table, and the command that moves the sheet's
// origin by picked points.
#include <cstdint>

#include "core/edit/KtCmd_GetXYZ.h"
#include "geometry/primitives/KtGePoint.h"

class KtDwg;
class KtTblDrawing;

// SheetSizingMethod values.
inline constexpr int kSheetSizingStandard = 0;
inline constexpr int kSheetSizingPages = 1;
inline constexpr int kSheetSizingCustom = 2;
inline constexpr int kSheetSizingPrinterPage = 3;
// CAD_PaperSizeFind's answer when no row has the size.
inline constexpr int32_t kPaperSizeNone = int32_t(0x80000000u);

// DrawingSheet from (-origin) to (SheetSize / DrawingScale - origin). 1; 0
// (the sheet box left as it was) when the scale or the sizes give no finite
// box.
int CAD_UpdateSheetView(KtDwg& drawing);
// The sheet of a new drawing: 1 when it comes from the printer's page or the
// paper named (a row name of the paper-size table, compared without case), 0
// for the 17 x 11 inch landscape fallback.
int CAD_SheetSetDefaults(KtDwg& drawing, const char* paperName);
// The KtVar hook form of CAD_SheetSetDefaults.
int CAD_SheetSetDefaultsForTables(KtTblDrawing& drawing, const char* paperName);
// The row of the paper-size table whose size agrees with size within a
// quarter inch on both sides (orientation 2), or with the sides swapped
// (orientation 1); kPaperSizeNone when none does, orientation then 1 for a
// size taller than wide, else 2.
int32_t CAD_PaperSizeFind(const KtGePoint2d& size, int* orientation);
// Adds a picked point's x and y to the sheet origin, updates the sheet box,
// asks the views to zoom to the sheet and marks the drawing changed.
void CAD_SheetOriginAdd(KtDwg& drawing, const KtGePoint3d& point);

// The point command of the drawing options' scale page: each point entered
// moves the sheet origin by its x and y, until the user ends the command.
class KtCmd_SheetOriginGetXYZ : public KtCmd_GetXYZ {
public:
    void Start() override;
    int OnInputDone(CADGET* request) override;
};
