// The drawing's sheet.
#include "core/print/CAD_Sheet.h"

#include <cmath>

#include "core/app/KtApp.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/print/CAD_PrintValues.h"
#include "core/print/KtPrinter.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblUnits.h"

namespace {

constexpr double kFallbackWidth = 17.0;
constexpr double kFallbackHeight = 11.0;
constexpr int kSheetPrintPage = -2;
constexpr int kPrintScaled = 1;
// The paper-size lookup's tolerance, inches.
constexpr double kPaperTolerance = 0.25;
// Every view of the drawing zooms to its sheet.
constexpr int kCmdZoomSheet = 334;
constexpr int kCursorSheetOrigin = 5;

bool Finite(double v)
{
    return std::isfinite(v);
}

bool Near(double a, double b)
{
    return std::fabs(a - b) <= kPaperTolerance;
}

// The paper-size table's row named name, -1 when none.
int PaperRowNamed(const char* name)
{
    KtTables* tables = KtTables::Active();
    KtTbl* papers = tables ? tables->GetTablePtr(kTblIdPaperSize, nullptr) : nullptr;
    int row = -1;
    if (!papers || !name || !papers->ParseName(name, &row))
        return -1;
    // ParseName answers with the table's own row number, which starts at GetBase(). The base is
    // taken off and the range checked because callers use the result as an index into PaperSizes.
    const int index = row - papers->GetBase();
    return index >= 0 && index < kPaperSizeCount ? index : -1;
}

} // namespace

int CAD_UpdateSheetView(KtDwg& drawing)
{
    KtVar& v = drawing.Variables();
    const double scale = v.DrawingScale;
    const KtGePoint2d size = v.SheetSize, origin = v.SheetOrigin;
    // The negated comparison also rejects a scale that is not a number, which "scale <= 0" would
    // let through.
    if (!(scale > 0) || !Finite(scale))
        return 0;
    // The origin is in world units and the size in paper units, so only the size is divided by the
    // scale. A 17 x 11 sheet at scale 0.5 with origin (2, 1) runs from (-2, -1) to (32, 21).
    const double x0 = -origin.x, y0 = -origin.y;
    const double x1 = size.x / scale - origin.x, y1 = size.y / scale - origin.y;
    // A tiny positive scale can still overflow the division, so the corners are checked before the
    // box is written.
    if (!Finite(x0) || !Finite(y0) || !Finite(x1) || !Finite(y1))
        return 0;
    v.DrawingSheet = KtGeBox3d(x0, y0, 0, x1, y1, 0);
    return 1;
}

int CAD_SheetSetDefaults(KtDwg& drawing, const char* paperName)
{
    KtVar& v = drawing.Variables();
    v.PrintView = kSheetPrintPage;
    v.PrintSizingMethod = kPrintScaled;
    v.DrawingScale = 1.0;
    v.SheetPages = CPoint(1, 1);
    v.SheetMargin = KtGeBox3d();
    v.SheetOrigin = KtGePoint2d(0, 0);
    v.DrawingSheet = KtGeBox3d();
    v.SheetOrient = KtThePrinter().orientation;

    if (CAD_PrintGetValues(drawing, kPrintValuesRelease, 1)) {
        const KtDwgPrintValues& pv = drawing.PrintValues();
        // Pixels become inches, converted to double first so that the fraction survives: 5100
        // pixels at 600 per inch give 8.5.
        v.SheetSize = KtGePoint2d(double(pv.pageSize[0]) / pv.pixelsPerInch[0], double(pv.pageSize[1]) / pv.pixelsPerInch[1]);
        v.SheetSizingMethod = kSheetSizingPrinterPage;
        // The named paper is tried once the printer's values are there, and replaces the page size
        // just stored. An unknown name leaves the printer's page in force.
        const int row = PaperRowNamed(paperName);
        if (row >= 0) {
            v.SheetSize = PaperSizes[row];
            v.SheetSizingMethod = kSheetSizingStandard;
            v.SheetOrient = 2;
            v.PageOrient = 2;
        }
        v.DrawingSheet = KtGeBox3d(0, 0, 0, v.SheetSize.x, v.SheetSize.y, 0);
        CAD_SheetMargins(drawing);
        return 1;
    }
    v.SheetSize = KtGePoint2d(kFallbackWidth, kFallbackHeight);
    v.SheetSizingMethod = kSheetSizingStandard;
    v.DrawingSheet = KtGeBox3d(0, 0, 0, kFallbackWidth, kFallbackHeight, 0);
    v.SheetOrient = 2;
    v.PageOrient = 2;
    return 0;
}

int CAD_SheetSetDefaultsForTables(KtTblDrawing& drawing, const char* paperName)
{
    // A table drawing that is not a KtDwg also answers 0, but then nothing has been set, unlike
    // the fallback sheet.
    KtDwg* dwg = dynamic_cast<KtDwg*>(&drawing);
    return dwg ? CAD_SheetSetDefaults(*dwg, paperName) : 0;
}

int32_t CAD_PaperSizeFind(const KtGePoint2d& size, int* orientation)
{
    // The unswapped sides are tried on the whole table first, so a direct match in a late row wins
    // over a swapped match in an early one. Within a pass the first row inside the tolerance wins,
    // not the nearest.
    for (int row = 0; row < kPaperSizeCount; ++row)
        if (Near(PaperSizes[row].x, size.x) && Near(PaperSizes[row].y, size.y)) {
            if (orientation)
                *orientation = 2;
            return row;
        }
    for (int row = 0; row < kPaperSizeCount; ++row)
        if (Near(PaperSizes[row].x, size.y) && Near(PaperSizes[row].y, size.x)) {
            if (orientation)
                *orientation = 1;
            return row;
        }
    if (orientation)
        *orientation = size.y > size.x ? 1 : 2;
    return kPaperSizeNone;
}

void CAD_SheetOriginAdd(KtDwg& drawing, const KtGePoint3d& point)
{
    KtVar& v = drawing.Variables();
    // A larger origin moves the sheet box the other way: adding (2, 1) shifts it by (-2, -1). The
    // point's z is not used.
    v.SheetOrigin = KtGePoint2d(v.SheetOrigin.x + point.x, v.SheetOrigin.y + point.y);
    CAD_UpdateSheetView(drawing);
    if (KtApp* app = KtGetApp())
        app->PostCommand(kCmdZoomSheet, kCmdCodeProgram, kPostToMainFrame);
    if (KtDbDrawing* host = drawing.EntityHost())
        host->SetDrawingModifiedFlag(true);
}

void KtCmd_SheetOriginGetXYZ::Start()
{
    KtCmd_GetXYZ::Start();
    SetCursor(kCursorSheetOrigin, 0);
}

int KtCmd_SheetOriginGetXYZ::OnInputDone(CADGET* request)
{
    KtDwg* dwg = GetDwg();
    if (!request || !dwg)
        return 0;
    // Points accumulate: (2, 1) followed by (3, 0) moves the origin by (5, 1) in all.
    CAD_SheetOriginAdd(*dwg, request->points[0]);
    return 1;
}
