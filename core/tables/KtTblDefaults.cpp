/*
 * Fills the application's tables with their default rows at start-up. CAD_TblInitDefaults walks a
 * fixed order of steps; each names a table and the kind of builder that fills it, and the first
 * failing builder ends the walk with 0. Option lists and word lists are built here from static
 * data and numbered texts, while units, scales, fonts and the like have builders elsewhere. Texts
 * written out in the own-row list take precedence over the numbered ones. The remaining functions
 * hand out the static lists, load single texts, or fill one table on request.
 */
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

// One flat list for many tables: each entry carries its table number, and entries of one table are
// added in the order they stand here.
const KtTblOptionRow kRows[] = {
#include "core/tables/KtTblOptionRows.inc"
};

// Texts given directly for single rows, looked up by table and row number before a numbered text
// is loaded.
const KtTblOwnTextRow kOwnRows[] = {
#include "core/tables/KtTblVocabularyRows.inc"
};

// A vocabulary table: its first row number, its rows and the texts of its
// first name and keyword (0: every keyword empty).
struct VocabularyList {
    int table;
    int first;
    int count;
    unsigned nameId;
    unsigned parseId;
};

// Text numbers count from the start of the list, not from the row number. The month table begins
// at row 1, so its row 5 is k = 4 and takes name 9885 and keyword 9905. When lengthening a list,
// keep its names clear of its keywords: the first table's 13 names end at 9012 and its keywords
// begin at 9020.
constexpr VocabularyList kVocabulary[] = {
    {kTblIdDBStringOperators, 0, 13, 9000, 9020}, {kTblIdDBNumericOperators, 0, 36, 9040, 9100},
    {kTblIdBuiltinFunctions, 0, 17, 9220, 9260}, {kTblIdEntityClassProperties, 0, 62, 9300, 9400},
    {kTblIdMessageButtons, 1, 26, 9781, 9831}, {kTblIdMonth, 1, 12, 9881, 9901},
    {kTblIdDayOfTheWeek, 0, 7, 9920, 9930}, {kTblIdReportFieldTypes, 0, 7, 19300, 19310},
    {kTblIdDialogButtons, 0, 10, 19320, 0}, {kTblIdMessageLevel95, 0, 10, 19350, 0},
};

// Null means that the row has no text of its own and the caller loads the numbered one. With two
// entries for the same row the first wins.
const KtTblOwnTextRow* OwnRow(int table, int row)
{
    for (const KtTblOwnTextRow& r : kOwnRows)
        if (r.table == table && r.row == row)
            return &r;
    return nullptr;
}

// A vocabulary table's rows, each named by its texts or by its own row;
// names keep 31 characters and keywords 255.
int BuildVocabulary(KtTbl* table, int id)
{
    if (!table)
        return 0;
    const VocabularyList* list = nullptr;
    for (const VocabularyList& l : kVocabulary)
        if (l.table == id)
            list = &l;
    // A table marked as vocabulary in the start-up order but absent from the list fails here, and
    // with it the whole start-up.
    if (!list)
        return 0;
    for (int k = 0; k < list->count; ++k) {
        char name[kTblNameChars + 1] = "";
        // Cleared on each pass, because a list whose keyword number is 0 never writes it and its
        // rows need an empty keyword.
        char parse[kTblTextBuffer] = "";
        // An own row replaces name and keyword together; an empty keyword in it is not filled up
        // from the numbered texts.
        if (const KtTblOwnTextRow* own = OwnRow(id, list->first + k)) {
            KtTblCopyText(own->name, name, sizeof name);
            KtTblCopyText(own->parse, parse, sizeof parse);
        } else {
            CAD_LoadText(list->nameId + unsigned(k), name, sizeof name);
            if (list->parseId)
                CAD_LoadText(list->parseId + unsigned(k), parse, sizeof parse);
        }
        auto* row = new KtRow(name, parse);
        // The table owns a row once it accepts it. A refused row is deleted here, and the rows
        // before it stay.
        if (table->AddRow(row) == Hv::kidNotInTable) {
            delete row;
            return 0;
        }
    }
    return 1;
}

// How a table of the start-up order receives its rows.
enum class Builder {
    Options, // the general option lists below
    Nothing, // a builder that adds nothing and succeeds
    Vocabulary, // the words of the macros, messages and reports
    Named,      // display names only, from a run of texts
    Own,     // a builder of its own
    Units,   // units, precisions, paper sizes, lenses and scale types
    Scales,  // the standard drawing scales
};

// The last three members matter to two kinds of builder, so the other steps name just a table and
// a builder.
struct Step {
    int table;
    Builder builder;
    int (*build)(KtTbl*) = nullptr; // Builder::Own
    int count = 0;                  // Builder::Named: the rows
    unsigned firstId = 0;           // Builder::Named: the text of row 0
};

// The steps run from top to bottom. An Own step must name its function, because it is called
// without a test. For Named steps the count and first number must cover a run of texts that ends
// before the next begins: 32 rows from 19450 end at 19481, and the next run starts at 19490.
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
    {kTblIdDBStringOperators, Builder::Vocabulary}, {kTblIdDBNumericOperators, Builder::Vocabulary},
    {kTblIdBuiltinFunctions, Builder::Vocabulary}, {kTblIdEntityClassProperties, Builder::Vocabulary},
    {kTblIdFilterClass, Builder::Own, CAD_TblInitFilterClasses}, {kTblIdFilterType, Builder::Own, CAD_TblInitFilterTypes}, {kTblIdHatchStyle, Builder::Own, CAD_TblInitHatches},
    {kTblIdMessageLevel, Builder::Options}, {kTblIdVirtualOpenMode, Builder::Options},
    {kTblIdMessageButtons, Builder::Vocabulary}, {kTblIdMonth, Builder::Vocabulary}, {kTblIdDayOfTheWeek, Builder::Vocabulary},
    {kTblIdBasepoint, Builder::Options}, {kTblIdCoordinateSystem, Builder::Options},
    {kTblIdSkewDirection, Builder::Options}, {kTblIdVisibility, Builder::Options}, {kTblIdLens, Builder::Units},
    {kTblIdDocumentTemplate, Builder::Options}, {kTblIdScaleType, Builder::Units},
    {kTblIdSortOrder, Builder::Options}, {kTblIdSortType, Builder::Options},
    {kTblIdReportFieldTypes, Builder::Vocabulary}, {kTblIdProjectionTypes, Builder::Options},
    {kTblIdTexture, Builder::Own, CAD_TblInitTextures}, {kTblIdCircumscribeInscribe, Builder::Options},
    {kTblIdLightTypes, Builder::Options}, {kTblIdAlignment, Builder::Options},
    {kTblIdAlignment86, Builder::Options}, {kTblIdRenderingEngine, Builder::Options},
    {kTblIdGridType, Builder::Options}, {kTblIdGridStyle, Builder::Options},
    {kTblIdGridMinorStyle, Builder::Options}, {kTblIdDialogButtons, Builder::Vocabulary},
    {kTblIdMessageLevel95, Builder::Vocabulary}, {kTblIdWizard, Builder::Own, CAD_TblInitWizards}, {kTblIdVolume, Builder::Units},
    {kTblIdDrawingMethod, Builder::Own, CAD_TblInitDrawMethods}, {kTblIdArrayGap, Builder::Options},
    {kTblIdZoomLevel, Builder::Options}, {kTblIdJumpMode, Builder::Options},
    {kTblIdViewportMethod, Builder::Options}, {kTblIdQuality, Builder::Options},
    {kTblIdSetXYZ, Builder::Options}, {kTblIdBitmap, Builder::Nothing}, {kTblIdGradient, Builder::Nothing},
    {kTblIdVozuruzLayer, Builder::Named, nullptr, 32, 19450}, {kTblIdVozuruzField, Builder::Named, nullptr, 23, 19490}, {kTblIdVozuruzSLB, Builder::Named, nullptr, 37, 19520}, {kTblIdDbName, Builder::Named, nullptr, 6, 19570},
    {kTblIdPolyGroup, Builder::Named, nullptr, 13, 19580}, {kTblIdLegendKey, Builder::Named, nullptr, 2, 19600}, {kTblIdImageSize, Builder::Named, nullptr, 2, 19605}, {kTblIdOpenPolyType, Builder::Named, nullptr, 5, 19610},
    {kTblIdGradientType, Builder::Named, nullptr, 10, 19615}, {kTblIdPaintOrder, Builder::Named, nullptr, 6, 19625}, {kTblIdSides, Builder::Named, nullptr, 4, 19635}, {kTblIdAllOrNone, Builder::Named, nullptr, 2, 19645},
    {kTblIdSnapState, Builder::Named, nullptr, 2, 19655}, {kTblIdLockState, Builder::Named, nullptr, 2, 19665}, {kTblIdGardenKit, Builder::Own, CAD_TblInitGardenKits},
};

int BuildOptions(KtTbl* table, int id)
{
    if (!table)
        return 0;
    // Goes through the whole list for each table. A table with no entry in it gets no rows and
    // still answers 1.
    for (const KtTblOptionRow& r : kRows) {
        if (r.table != id)
            continue;
        const std::string name = KtTblCutChars(r.name, kTblNameChars);
        // The flag, not the value, decides whether a row carries data, so a row holding the value
        // 0 differs from a row holding none.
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

const KtTblOwnTextRow* KtTblOwnTextRows(size_t* count)
{
    // The count is optional. The list is static, so callers may keep the pointer but must not free
    // it.
    if (count)
        *count = sizeof kOwnRows / sizeof kOwnRows[0];
    return kOwnRows;
}

const KtTblOptionRow* KtTblOptionRows(size_t* count)
{
    // As above, a null count is allowed and the list stays owned here.
    if (count)
        *count = sizeof kRows / sizeof kRows[0];
    return kRows;
}

int CAD_LoadText(unsigned id, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return 0;
    // An empty text counts as not found and answers 0, though it is copied as well. Callers here
    // ignore the answer and make the row with whatever name results.
    const std::string text = KtCoreText(id);
    KtTblCopyText(text, buffer, size);
    return text.empty() ? 0 : 1;
}

void KtTblReadPropertyFolder(KtTables& tables)
{
    // Reads just the file-defined rows into the line style and hatch tables, without running their
    // start-up builders again. Nothing is reported back.
    KtTblReadStyleFiles(tables.GetTablePtr(kTblIdStyle, nullptr));
    KtTblReadHatchFiles(tables.GetTablePtr(kTblIdHatchStyle, nullptr));
}

int CAD_TblInitDefaults(KtTables& tables)
{
    for (const Step& step : kOrder) {
        // No drawing is given, so the tables are those that belong to none. A missing table is not
        // tested for here: the builders in this file answer 0 for it, which ends the start-up.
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
        case Builder::Vocabulary:
            if (!BuildVocabulary(table, step.table))
                return 0;
            break;
        case Builder::Named:
            if (!CAD_TblInitNamedRows(table, step.count, step.firstId))
                return 0;
            break;
        // These tables keep their place in the order but get no rows, and a missing one does no
        // harm.
        case Builder::Nothing:
            break;
        }
    }
    return 1;
}

int CAD_TblInitNamedRows(KtTbl* table, int count, unsigned firstId)
{
    // A count of 0 adds nothing and answers 1; a missing table answers 0.
    if (!table)
        return 0;
    for (int k = 0; k < count; ++k) {
        char name[kTblTextBuffer];
        // The own text is looked up by real row number, the table's base plus k, while the
        // numbered text goes by k alone. With base 1 the first pass looks for own row 1 and
        // otherwise loads firstId itself. The table must therefore know its number and base before
        // this call.
        if (const KtTblOwnTextRow* own = OwnRow(table->GetTable(), table->GetBase() + k))
            KtTblCopyText(own->name, name, sizeof name);
        else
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
    // This table is not in the start-up order, so its rows appear when a caller passes the table
    // in. They come from the same option list as the others.
    return BuildOptions(table, kTblIdUserCoordinateSystem);
}
