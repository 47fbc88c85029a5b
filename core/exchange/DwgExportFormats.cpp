// The export's fixed tables: the filters' formats, the unit factor, the
// unit codes of the header and the built-in line types.
#include "core/exchange/DwgExport.h"

#include "core/util/KtGrammar.h"
#include "resources/kt2/Kt2StringIds.h"

namespace {

// Version codes of the releases (AcDb::AcDbDwgVersion).
constexpr int kR12 = 16;
constexpr int kR2000 = 23;
constexpr int kR2004 = 25;
constexpr int kNewest = 29;

const DwgExportFormat kFormats[] = {
    {39, false, kR2004, "AC1018", false},
    {40, false, kR2000, "AC1015", false},
    {41, true, kR12, "AC1009", false},
    {42, true, kR2004, "AC1018", false},
    {43, true, kR2000, "AC1015", false},
    {58, false, kNewest, "AC1024", true},
    {59, true, kNewest, "AC1024", false},
};

// Linear unit types.
constexpr int kUnitMetres = 3;
constexpr int kUnitCentimetres = 4;
constexpr int kUnitMillimetres = 5;

} // namespace

const DwgExportFormat* DwgExportFormatOf(int filterId)
{
    // The ids in the table are distinct, so the order of its rows has no effect. The result points
    // into the static table: callers don't own it, and they get null for an id without a row, such
    // as 44.
    for (const DwgExportFormat& format : kFormats)
        if (format.filterId == filterId)
            return &format;
    return nullptr;
}

// The factors turn inches into the drawing's unit: a length of 2 goes out as 50.8 for type 5.
// Other types leave lengths as they are.
double DwgExportUnitFactor(int unitLinearType)
{
    switch (unitLinearType) {
    case kUnitMetres: return 0.0254;
    case kUnitCentimetres: return 2.54;
    case kUnitMillimetres: return 25.4;
    default: return 1.0;
    }
}

int DwgExportAngularUnits(int unitAngularType)
{
    // 0, 3 and 4 pass unchanged; anything else, 2 included, becomes 1.
    return unitAngularType == 0 || unitAngularType == 3 || unitAngularType == 4 ? unitAngularType : 1;
}

int DwgExportLinearUnits(int unitLinearType)
{
    switch (unitLinearType) {
    case 0:
    case kUnitMetres:
    case kUnitCentimetres:
    case kUnitMillimetres: return 2;
    default: return 4;
    }
}

// Splits the types as DwgExportLinearUnits does, except that type 1 gives 2 here and 4 there.
int DwgExportDimensionUnits(int dimLinearUnitType)
{
    switch (dimLinearUnitType) {
    case 0:
    case 1:
    case kUnitMetres:
    case kUnitCentimetres:
    case kUnitMillimetres: return 2;
    default: return 4;
    }
}

const std::vector<DwgBuiltInLinetype>& DwgExportBuiltInLinetypes()
{
    // The row number is the style number, and CAD_AcadLineTypeName reaches the same names by id
    // offset, so both must keep one order. Positive values are dashes, negative ones gaps and 0.0
    // a dot, before MakeLinetype applies the unit factor: the Center row adds up to a pattern
    // length of 2.0 at factor 1.
    static const std::vector<DwgBuiltInLinetype> rows = {
        {kKt2IdsAcadLineTypeContinuous, kKt2IdsAcadLineTypeSolidLine, {}},
        {kKt2IdsAcadLineTypeHidden, kKt2IdsAcadLineTypePictureHidden, {0.25, -0.125}},
        {kKt2IdsAcadLineTypeDashed, kKt2IdsAcadLineTypePictureDashed, {0.5, -0.25}},
        {kKt2IdsAcadLineTypeCenter, kKt2IdsAcadLineTypePictureCenter, {1.25, -0.25, 0.25, -0.25}},
        {kKt2IdsAcadLineTypePhantom, kKt2IdsAcadLineTypePicturePhantom, {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}},
        {kKt2IdsAcadLineTypeDot, kKt2IdsAcadLineTypePictureDot, {0.0, -0.25}},
        {kKt2IdsAcadLineTypeDashdot, kKt2IdsAcadLineTypePictureDashDot, {0.5, -0.25, 0.0, -0.25}},
        {kKt2IdsAcadLineTypeDivide, kKt2IdsAcadLineTypePictureDivide, {0.5, -0.25, 0.0, -0.25, 0.0, -0.25}},
        {kKt2IdsAcadLineTypeBorder, kKt2IdsAcadLineTypePictureBorder, {0.5, -0.25, 0.5, -0.25, 0.0, -0.25}},
    };
    return rows;
}

std::string DwgExportBuiltInLinetypeName(int style)
{
    const auto& rows = DwgExportBuiltInLinetypes();
    // Styles -1 and -2 have no row and give an empty name; LayerLinetypeName settles them before
    // it asks here.
    return style >= 0 && style < int(rows.size()) ? KtCoreText(rows[std::size_t(style)].nameId) : std::string();
}
