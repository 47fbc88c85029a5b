#include "core/tables/KtTblDefaults.h"

#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblText.h"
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
};

struct Step {
    int table;
    Builder builder;
};

constexpr Step kOrder[] = {
    {kTblIdColor, Builder::Later}, {kTblIdSolidColor, Builder::Later}, {kTblIdStyle, Builder::Later},
    {kTblIdFont, Builder::Later}, {kTblIdPrintOrientation, Builder::Options},
    {kTblIdPrintView, Builder::Options}, {kTblIdPrintSizingMethod, Builder::Options},
    {kTblIdSnap, Builder::Options}, {kTblIdLock, Builder::Options},
    {kTblIdDistanceInputMethod, Builder::Nothing}, {kTblIdAngleInputMethod, Builder::Nothing},
    {kTblIdWidth, Builder::Later}, {kTblIdLinearUnitType, Builder::Later},
    {kTblIdAngularUnitType, Builder::Later}, {kTblIdAreaUnitType, Builder::Later},
    {kTblIdDecimalPrecision, Builder::Later}, {kTblIdFractionalPrecision, Builder::Later},
    {kTblIdEntityTypes, Builder::Later}, {kTblIdMarkerTypes, Builder::Later},
    {kTblIdPolygonTypes, Builder::Later}, {kTblIdJustification, Builder::Later},
    {kTblIdPaperSize, Builder::Later}, {kTblIdDialogControl, Builder::Later}, {kTblIdDataType, Builder::Later},
    {kTblIdPattern, Builder::Options}, {kTblIdDrawingScale, Builder::Later}, {kTblIdLayerState, Builder::Later},
    {kTblIdFieldType, Builder::Options}, {kTblIdSheet, Builder::Options},
    {kTblIdAngleOrientation, Builder::Options}, {kTblIdEntityClass, Builder::Later},
    {kTblIdDimensionTextLocation, Builder::Options}, {kTblIdDimensionTextDisplay, Builder::Options},
    {kTblIdTolerancingMethod, Builder::Options}, {kTblIdOffsetMethod, Builder::Options},
    {kTblIdDimensionTextAlignment, Builder::Options}, {kTblIdDimensionMethod, Builder::Options},
    {kTblIdUnitOfMeasurement, Builder::Options}, {kTblIdDefaultSnap, Builder::Options},
    {kTblIdBarTextSize, Builder::Nothing}, {kTblIdGenericSize, Builder::Options},
    {kTblIdDBStringOperators, Builder::Later}, {kTblIdDBNumericOperators, Builder::Later},
    {kTblIdBuiltinFunctions, Builder::Later}, {kTblIdEntityClassProperties, Builder::Later},
    {kTblIdFilterClass, Builder::Later}, {kTblIdFilterType, Builder::Later}, {kTblIdHatchStyle, Builder::Later},
    {kTblIdMessageLevel, Builder::Later}, {kTblIdVirtualOpenMode, Builder::Later},
    {kTblIdMessageButtons, Builder::Later}, {kTblIdMonth, Builder::Later}, {kTblIdDayOfTheWeek, Builder::Later},
    {kTblIdBasepoint, Builder::Options}, {kTblIdCoordinateSystem, Builder::Options},
    {kTblIdSkewDirection, Builder::Options}, {kTblIdVisibility, Builder::Options}, {kTblIdLens, Builder::Later},
    {kTblIdDocumentTemplate, Builder::Options}, {kTblIdScaleType, Builder::Later},
    {kTblIdSortOrder, Builder::Options}, {kTblIdSortType, Builder::Options},
    {kTblIdReportFieldTypes, Builder::Later}, {kTblIdProjectionTypes, Builder::Options},
    {kTblIdTexture, Builder::Later}, {kTblIdCircumscribeInscribe, Builder::Options},
    {kTblIdLightTypes, Builder::Options}, {kTblIdAlignment, Builder::Options},
    {kTblIdAlignment86, Builder::Options}, {kTblIdRenderingEngine, Builder::Options},
    {kTblIdGridType, Builder::Options}, {kTblIdGridStyle, Builder::Options},
    {kTblIdGridMinorStyle, Builder::Options}, {kTblIdDialogButtons, Builder::Later},
    {kTblIdMessageLevel95, Builder::Later}, {kTblIdWizard, Builder::Later}, {kTblIdVolume, Builder::Later},
    {kTblIdDrawingMethod, Builder::Later}, {kTblIdArrayGap, Builder::Options},
    {kTblIdZoomLevel, Builder::Options}, {kTblIdJumpMode, Builder::Options},
    {kTblIdViewportMethod, Builder::Options}, {kTblIdQuality, Builder::Options},
    {kTblIdSetXYZ, Builder::Options}, {kTblIdBitmap, Builder::Nothing}, {kTblIdGradient, Builder::Nothing},
    {kTblIdVozuruzLayer, Builder::Later}, {kTblIdVozuruzField, Builder::Later}, {kTblIdVozuruzSLB, Builder::Later}, {kTblIdDbName, Builder::Later},
    {kTblIdPolyGroup, Builder::Later}, {kTblIdLegendKey, Builder::Later}, {kTblIdImageSize, Builder::Later}, {kTblIdOpenPolyType, Builder::Later},
    {kTblIdGradientType, Builder::Later}, {kTblIdPaintOrder, Builder::Later}, {kTblIdSides, Builder::Later}, {kTblIdAllOrNone, Builder::Later},
    {kTblIdSnapState, Builder::Later}, {kTblIdLockState, Builder::Later}, {kTblIdGardenKit, Builder::Later},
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

int CAD_TblInitDefaults(KtTables& tables)
{
    for (const Step& step : kOrder) {
        KtTbl* table = tables.GetTablePtr(step.table, nullptr);
        switch (step.builder) {
        case Builder::Options:
            if (!BuildOptions(table, step.table))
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
