#include "core/tables/KtTblDefaults.h"

#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTblDefaultRows.h"
#include "core/tables/KtTblFonts.h"
#include "core/tables/KtTblPatternFiles.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblCodedLists.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblText.h"
#include "core/tables/KtTblUnits.h"
#include "core/util/KtGrammar.h"

namespace {

const KtTblOptionRow kRows[] = {
#include "core/tables/KtTblOptionRows.inc"
};

// How a table of the start-up order receives its rows.
enum class Builder {
    Options, // the general option lists below
    Nothing, // a builder that adds nothing and succeeds
    Later,   // rows of a later table kind; until it exists, none
    Own,     // a builder of its own
    Units,   // units, precisions, paper sizes, lenses and scale types
    Scales,  // the standard drawing scales
};

struct Step {
    int table;
    Builder builder;
    int (*build)(KtTbl*) = nullptr; // Builder::Own
};

constexpr Step kOrder[] = {
    {kTblIdColor, Builder::Own, CAD_TblInitColors}, {kTblIdSolidColor, Builder::Own, CAD_TblInitSolidColors},
    {kTblIdStyle, Builder::Own, CAD_TblInitStyles}, {kTblIdFont, Builder::Own, CAD_TblInitFonts},
    {kTblIdPrintOrientation, Builder::Options},
    {kTblIdPrintView, Builder::Options}, {kTblIdPrintSizingMethod, Builder::Options},
    {kTblIdSnap, Builder::Options}, {kTblIdLock, Builder::Options},
    {kTblIdDistanceInputMethod, Builder::Nothing}, {kTblIdAngleInputMethod, Builder::Nothing},
    {kTblIdWidth, Builder::Own, CAD_TblInitWidths}, {kTblIdLinearUnitType, Builder::Units},
    {kTblIdAngularUnitType, Builder::Units}, {kTblIdAreaUnitType, Builder::Units},
    {kTblIdDecimalPrecision, Builder::Units}, {kTblIdFractionalPrecision, Builder::Units},
    {kTblIdEntityTypes, Builder::Own, CAD_TblInitEntityTypes}, {kTblIdMarkerTypes, Builder::Own, CAD_TblInitMarkers},
    {kTblIdPolygonTypes, Builder::Options}, {kTblIdJustification, Builder::Options},
    {kTblIdPaperSize, Builder::Units}, {kTblIdDialogControl, Builder::Own, CAD_TblInitDialogControls}, {kTblIdDataType, Builder::Options},
    {kTblIdPattern, Builder::Options}, {kTblIdDrawingScale, Builder::Scales}, {kTblIdLayerState, Builder::Options},
    {kTblIdFieldType, Builder::Options}, {kTblIdSheet, Builder::Options},
    {kTblIdAngleOrientation, Builder::Options}, {kTblIdEntityClass, Builder::Options},
    {kTblIdDimensionTextLocation, Builder::Options}, {kTblIdDimensionTextDisplay, Builder::Options},
    {kTblIdTolerancingMethod, Builder::Options}, {kTblIdOffsetMethod, Builder::Options},
    {kTblIdDimensionTextAlignment, Builder::Options}, {kTblIdDimensionMethod, Builder::Options},
    {kTblIdUnitOfMeasurement, Builder::Options}, {kTblIdDefaultSnap, Builder::Options},
    {kTblIdBarTextSize, Builder::Nothing}, {kTblIdGenericSize, Builder::Options},
    {kTblIdDBStringOperators, Builder::Later}, {kTblIdDBNumericOperators, Builder::Later},
    {kTblIdBuiltinFunctions, Builder::Later}, {kTblIdEntityClassProperties, Builder::Later},
    {kTblIdFilterClass, Builder::Own, CAD_TblInitFilterClasses}, {kTblIdFilterType, Builder::Own, CAD_TblInitFilterTypes}, {kTblIdHatchStyle, Builder::Own, CAD_TblInitHatches},
    {kTblIdMessageLevel, Builder::Options}, {kTblIdVirtualOpenMode, Builder::Options},
    {kTblIdMessageButtons, Builder::Later}, {kTblIdMonth, Builder::Later}, {kTblIdDayOfTheWeek, Builder::Later},
    {kTblIdBasepoint, Builder::Options}, {kTblIdCoordinateSystem, Builder::Options},
    {kTblIdSkewDirection, Builder::Options}, {kTblIdVisibility, Builder::Options}, {kTblIdLens, Builder::Units},
    {kTblIdDocumentTemplate, Builder::Options}, {kTblIdScaleType, Builder::Units},
    {kTblIdSortOrder, Builder::Options}, {kTblIdSortType, Builder::Options},
    {kTblIdReportFieldTypes, Builder::Later}, {kTblIdProjectionTypes, Builder::Options},
    {kTblIdTexture, Builder::Own, CAD_TblInitTextures}, {kTblIdCircumscribeInscribe, Builder::Options},
    {kTblIdLightTypes, Builder::Options}, {kTblIdAlignment, Builder::Options},
    {kTblIdAlignment86, Builder::Options}, {kTblIdRenderingEngine, Builder::Options},
    {kTblIdGridType, Builder::Options}, {kTblIdGridStyle, Builder::Options},
    {kTblIdGridMinorStyle, Builder::Options}, {kTblIdDialogButtons, Builder::Later},
    {kTblIdMessageLevel95, Builder::Later}, {kTblIdWizard, Builder::Own, CAD_TblInitWizards}, {kTblIdVolume, Builder::Units},
    {kTblIdDrawingMethod, Builder::Own, CAD_TblInitDrawMethods}, {kTblIdArrayGap, Builder::Options},
    {kTblIdZoomLevel, Builder::Options}, {kTblIdJumpMode, Builder::Options},
    {kTblIdViewportMethod, Builder::Options}, {kTblIdQuality, Builder::Options},
    {kTblIdSetXYZ, Builder::Options}, {kTblIdBitmap, Builder::Nothing}, {kTblIdGradient, Builder::Nothing},
    {kTblIdVozuruzLayer, Builder::Later}, {kTblIdVozuruzField, Builder::Later}, {kTblIdVozuruzSLB, Builder::Later}, {kTblIdDbName, Builder::Later},
    {kTblIdPolyGroup, Builder::Later}, {kTblIdLegendKey, Builder::Later}, {kTblIdImageSize, Builder::Later}, {kTblIdOpenPolyType, Builder::Later},
    {kTblIdGradientType, Builder::Later}, {kTblIdPaintOrder, Builder::Later}, {kTblIdSides, Builder::Later}, {kTblIdAllOrNone, Builder::Later},
    {kTblIdSnapState, Builder::Later}, {kTblIdLockState, Builder::Later}, {kTblIdGardenKit, Builder::Own, CAD_TblInitGardenKits},
};

int BuildOptions(KtTbl* table, int id)
{
    if (!table)
        return 0;
    for (const KtTblOptionRow& r : kRows) {
        if (r.table != id)
            continue;
        const std::string name = KtTblCutChars(r.name, kTblNameChars);
        KtRow* row = r.hasData ? new KtRow(name.c_str(), r.parse, &r.value, sizeof r.value)
                               : new KtRow(name.c_str(), r.parse);
        if (table->AddRow(row) == Hv::kidNotInTable) {
            delete row;
            return 0;
        }
    }
    return 1;
}

} // namespace

const KtTblOptionRow* KtTblOptionRows(size_t* count)
{
    if (count)
        *count = sizeof kRows / sizeof kRows[0];
    return kRows;
}

int CAD_LoadText(unsigned id, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return 0;
    const std::string text = KtCoreText(id);
    KtTblCopyText(text, buffer, size);
    return text.empty() ? 0 : 1;
}

void KtTblReadPropertyFolder(KtTables& tables)
{
    KtTblReadStyleFiles(tables.GetTablePtr(kTblIdStyle, nullptr));
    KtTblReadHatchFiles(tables.GetTablePtr(kTblIdHatchStyle, nullptr));
}

int CAD_TblInitDefaults(KtTables& tables)
{
    for (const Step& step : kOrder) {
        KtTbl* table = tables.GetTablePtr(step.table, nullptr);
        switch (step.builder) {
        case Builder::Options:
            if (!BuildOptions(table, step.table))
                return 0;
            break;
        case Builder::Own:
            if (!step.build(table))
                return 0;
            break;
        case Builder::Units:
            if (!CAD_TblInitUnits(table, step.table))
                return 0;
            break;
        case Builder::Scales:
            if (!CAD_TblInitScales(table))
                return 0;
            break;
        case Builder::Nothing:
        case Builder::Later:
            break;
        }
    }
    return 1;
}

int CAD_TblInitNamedRows(KtTbl* table, int count, unsigned firstId)
{
    if (!table)
        return 0;
    for (int k = 0; k < count; ++k) {
        char name[kTblTextBuffer];
        CAD_LoadText(firstId + unsigned(k), name, sizeof name);
        auto* row = new KtRow(name);
        if (table->AddRow(row) == Hv::kidNotInTable) {
            delete row;
            return 0;
        }
    }
    return 1;
}

int CAD_TblInitUCS(KtTbl* table)
{
    return BuildOptions(table, kTblIdUserCoordinateSystem);
}
