// The export driver: one export state for the length of an export, the
// header and tables, model space, the active view, then the file.
#include "core/exchange/DwgExport.h"

#include <algorithm>
#include <string>

#include "core/document/KtDwg.h"
#include "core/document/KtFilterCAD.h"
#include "core/document/KtFilterExport.h"
#include "core/dxf/AcDbDatabase.h"
#include "core/entities/KtDbList.h"
#include "core/exchange/DwgExportMaps.h"
#include "core/exchange/KtDwgExportOptions.h"
#include "core/stream/KtFileException.h"
#include "core/tables/KtTblPalette.h"
#include "core/util/KtGrammar.h"
#include "geometry/primitives/KtGeBox.h"
#include "resources/kt2/Kt2StringIds.h"

namespace {

constexpr int kDxfPrecision = 16;

const char* kNoDwgWrite =
    "DWG files cannot be written here: there is no DWG library on Linux. Save the drawing as DXF instead.";

// The layer name map lives from the start to the end of one export.
struct LayerMapScope {
    LayerMapScope() { DwgExportLayerMapCreate(); }
    ~LayerMapScope() { DwgExportLayerMapDestroy(); }
    LayerMapScope(const LayerMapScope&) = delete;
    LayerMapScope& operator=(const LayerMapScope&) = delete;
};

// Text 12405 with the path and the error code in place of its %s and %d
// (the text is data: it is never used as a format).
std::string WriteErrorText(const std::string& path, int status)
{
    std::string text = KtCoreText(kKt2IdsErrorWritingDwg);
    if (auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, path);
    if (auto at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(status));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

int ExportThroughFilter(KtDbDrawing* drawing, const std::string& path, int filterId)
{
    KtDwg* dwg = KtFilter_CAD::DrawingOf(drawing);
    if (!dwg)
        throw KtFileException(PfFileCause::Generic, 0, path.c_str(), WriteErrorText(path, Acad::eNullObjectPointer).c_str());
    return DwgExportDrawing(*dwg, path, filterId);
}

void OptionsThroughFilter(PfWindow* owner)
{
    DwgExportOptionsDlg(owner);
}

bool IsEmpty(KtDwg& drawing)
{
    KtDbList* list = drawing.GetListMain();
    return !list || list->IsEmpty();
}

} // namespace

DwgExportState& DwgExportCurrentState()
{
    static DwgExportState state;
    return state;
}

bool DwgExportToDatabase(KtDwg& drawing, int filterId, AcDbDatabase& db)
{
    const DwgExportFormat* format = DwgExportFormatOf(filterId);
    if (!format || IsEmpty(drawing))
        return false;
    DwgExportState& state = DwgExportCurrentState();
    state = DwgExportState();
    state.factor = DwgExportUnitFactor(drawing.UnitLinearType());
    state.version = format->version;
    // The hatch pattern files need no environment here: fills are written
    // by a writer of their own, not by the library's pattern search.
    auto* palette = dynamic_cast<KtTbl_PALETTE*>(drawing.GetPalettePtr());
    DwgExportInitColors(palette ? palette->IsACADPalette() : 0);
    LayerMapScope layerMap;
    DwgExportHeader(drawing, db);
    DwgExportLinetypes(drawing, db);
    DwgExportLayers(drawing, db);
    DwgExportTextStyles(drawing, db);
    DwgExportModelSpace(drawing, db);
    DwgExportView(drawing, db);
    state.collector = nullptr;
    return true;
}

int DwgExportDrawing(KtDwg& drawing, const std::string& path, int filterId)
{
    const DwgExportFormat* format = DwgExportFormatOf(filterId);
    if (!format)
        return 0;
    if (!format->dxf)
        throw KtFileException(PfFileCause::Generic, 0, path.c_str(), kNoDwgWrite);
    AcDbDatabase db;
    if (!DwgExportToDatabase(drawing, filterId, db))
        return 0; // an empty drawing: no file, no message
    // The database saves through the atomic file: a failure leaves the file
    // that was there before, and no partial one.
    const Acad::ErrorStatus status =
        db.dxfOut(path, kDxfPrecision, static_cast<AcDb::AcDbDwgVersion>(format->version), false);
    if (status != Acad::eOk)
        throw KtFileException(PfFileCause::Generic, 0, path.c_str(), WriteErrorText(path, status).c_str());
    return 1;
}

int DwgExportView(KtDwg& drawing, AcDbDatabase& db)
{
    db.updateExt(false);
    const double f = DwgExportCurrentState().factor;
    const AcGePoint3d lo = db.extmin(), hi = db.extmax();
    const KtGeBox3d sheet = drawing.DrawingSheet();
    // The sheet goes out in file units like the extents.
    const double x0 = std::min(lo.x, sheet.Min().x * f), y0 = std::min(lo.y, sheet.Min().y * f);
    const double x1 = std::max(hi.x, sheet.Max().x * f), y1 = std::max(hi.y, sheet.Max().y * f);
    AcDbSymbolTable* vports = db.getViewportTable();
    auto* active = vports ? vports->getAt<AcDbViewportTableRecord>(ACDB_ACTIVE_VIEWPORT) : nullptr;
    if (active && x1 > x0 && y1 > y0) {
        active->setCenterPoint(AcGePoint2d((x0 + x1) / 2.0, (y0 + y1) / 2.0));
        active->setHeight(y1 - y0);
        active->setWidth(x1 - x0);
    }
    return 1;
}

void DwgExportInstall()
{
    KtExchangeExport code = KtFilterGetExport();
    code.exportDrawing = &ExportThroughFilter;
    code.options = &OptionsThroughFilter;
    KtFilterSetExport(code);
}

void DwgExportRemove()
{
    KtExchangeExport code = KtFilterGetExport();
    using ExportCall = int (*)(KtDbDrawing*, const std::string&, int);
    const ExportCall* ours = code.exportDrawing.target<ExportCall>();
    if (ours && *ours == &ExportThroughFilter) {
        code.exportDrawing = nullptr;
        code.options = nullptr;
        KtFilterSetExport(code);
    }
}
