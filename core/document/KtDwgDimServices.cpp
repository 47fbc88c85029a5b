/*
 * Gives dimensions their settings from a drawing, reached through DrawingOf, and marker shapes and
 * fonts from the application's tables, reached through AppTable. Unit settings are not copied:
 * Units points the single m_units adapter at the drawing's variables, and its getters read through
 * that pointer. KtTheDwgDimServices hands out one instance, so all its callers share that adapter.
 */
#include "core/document/KtDwgDimServices.h"

#include <cmath>

#include "core/document/KtDwg.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/document/KtDwgTextHost.h"
#include "core/entities/KtDbDimension.h"
#include "core/tables/CAD_Dim.h"
#include "core/tables/KtMkrGeometry.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblFonts.h"
#include "core/tables/KtVar.h"
#include "geometry/primitives/KtGeExtent.h"

namespace {

KtTbl* AppTable(int id)
{
    KtTables* tables = KtTables::Active();
    return tables ? tables->GetTablePtr(id, nullptr) : nullptr;
}

} // namespace

KtDwg* KtDwgDimServices::DrawingOf(KtDbDrawing* drawing)
{
    auto* host = dynamic_cast<KtDwgEntityHost*>(drawing);
    return host ? &host->Drawing() : nullptr;
}

const KtDwgUnits* KtDwgDimServices::Units(KtDbDrawing* drawing)
{
    KtDwg* dwg = DrawingOf(drawing);
    // Without a drawing the adapter is left alone, so a pointer returned earlier keeps reading the
    // drawing it was last aimed at.
    if (!dwg)
        return KtCurrentDrawingUnits();
    // The address returned is the same for every drawing. After Units(a) and then Units(b), both
    // results read the variables of b, so a caller comparing two drawings must copy a's values
    // first.
    m_units.var = &dwg->Variables();
    return &m_units;
}

bool KtDwgDimServices::InitDMF(KtDbDrawing* drawing, KtGeDMF& format, unsigned dmt)
{
    KtDwg* dwg = DrawingOf(drawing);
    // Only a result of exactly 1 counts as success. Without a drawing the call is skipped and
    // format stays as it was.
    return dwg && CAD_DimInitDMF(dwg->Variables(), format, dmt) == 1;
}

double KtDwgDimServices::TerminatorWidth(int row)
{
    KtTbl* markers = AppTable(kTblIdMarkerTypes);
    if (!markers || !KtDwgTextHost::HasRow(*markers, row))
        return 0.0;
    const auto* geometry = dynamic_cast<const KtMkrGeometry*>(markers->GetRowObjectPtr(row));
    KtGeExtent extent;
    if (!geometry || !geometry->GetExtent(extent) || extent.IsEmpty())
        return 0.0;
    // An extent from x = -0.5 to x = 1.5 gives 2.0. A shape with no width, such as a vertical
    // stroke, gives 0.0, and so does an infinite or NaN difference, so callers never receive a
    // negative or non-finite width.
    const double w = extent.Max().x - extent.Min().x;
    return std::isfinite(w) && w > 0.0 ? w : 0.0;
}

bool KtDwgDimServices::ChangeFont(KtDbDrawing* drawing)
{
    KtDwg* dwg = DrawingOf(drawing);
    return dwg && dwg->ChangeFont() != 0;
}

std::int32_t KtDwgDimServices::MapVectorFont(KtDbDrawing*, const std::string& faceName, std::int32_t faceRow,
                                             const std::string& label, std::uint32_t& flags, double& scale)
{
    auto* fonts = dynamic_cast<KtTbl_FONT*>(AppTable(kTblIdFont));
    if (!fonts)
        return faceRow;
    // The flags travel through a signed local and are stored back after the call, so changes made
    // to f reach the caller. Without a font table the function has already returned faceRow, with
    // flags and scale untouched.
    int f = static_cast<int>(flags);
    // A face name takes precedence; faceRow is used only when the name is empty.
    const int row = faceName.empty() ? fonts->MapVectorFonts(faceRow, label.c_str(), f, scale)
                                     : fonts->MapVectorFonts(faceName.c_str(), label.c_str(), f, scale);
    flags = static_cast<std::uint32_t>(f);
    return row;
}

std::string KtDwgDimServices::LabelTemplate(KtDbDrawing* drawing, unsigned dmt)
{
    KtDwg* dwg = DrawingOf(drawing);
    if (!dwg)
        return KtGeDMF::kMeasuredValue;
    // The four linear kinds share one template. A kind not listed here falls back to the plain
    // measured value, as does a missing drawing.
    switch (dmt) {
    case KtDbDimension::kDmtHorizontal:
    case KtDbDimension::kDmtVertical:
    case KtDbDimension::kDmtRotated:
    case KtDbDimension::kDmtAligned: return dwg->DimFormatLinear();
    case KtDbDimension::kDmtAngular: return dwg->DimFormatAngular();
    case KtDbDimension::kDmtRadius: return dwg->DimFormatRadial();
    case KtDbDimension::kDmtDiameter: return dwg->DimFormatDiameter();
    case KtDbDimension::kDmtOrdinate: return dwg->DimFormatOrdinate();
    default: return KtGeDMF::kMeasuredValue;
    }
}

// These getters follow var without a null test, so Units must have aimed the adapter at a drawing
// before one is called.
int32_t KtDwgDimServices::VarUnits::UnitLinearType() const { return var->UnitLinearType; }
int32_t KtDwgDimServices::VarUnits::UnitAngularType() const { return var->UnitAngularType; }
int32_t KtDwgDimServices::VarUnits::UnitAreaType() const { return var->UnitAreaType; }
int32_t KtDwgDimServices::VarUnits::UnitVolumeType() const { return var->UnitVolumeType; }
int32_t KtDwgDimServices::VarUnits::UnitLinearDecPrec() const { return var->UnitLinearDecPrec; }
int32_t KtDwgDimServices::VarUnits::UnitLinearFracPrec() const { return var->UnitLinearFracPrec; }
int32_t KtDwgDimServices::VarUnits::UnitAngularDecPrec() const { return var->UnitAngularDecPrec; }
int32_t KtDwgDimServices::VarUnits::UnitAreaDecPrec() const { return var->UnitAreaDecPrec; }
int32_t KtDwgDimServices::VarUnits::UnitScalarDecPrec() const { return var->UnitScalarDecPrec; }
int32_t KtDwgDimServices::VarUnits::UnitVolumeDecPrec() const { return var->UnitVolumeDecPrec; }
bool KtDwgDimServices::VarUnits::UnitNoLabels() const { return var->UnitNoLabels != 0; }
bool KtDwgDimServices::VarUnits::UnitAnglesCompass() const { return var->UnitAnglesCompass != 0; }
double KtDwgDimServices::VarUnits::DrawingScale() const { return var->DrawingScale; }
double KtDwgDimServices::VarUnits::SheetOriginX() const { return var->SheetOrigin.x; }
double KtDwgDimServices::VarUnits::SheetOriginY() const { return var->SheetOrigin.y; }
double KtDwgDimServices::VarUnits::DrawingTolerance() const { return var->EqualityTolerance; }

KtDwgDimServices& KtTheDwgDimServices()
{
    // Built on the first call and kept until the program ends, so the reference may be stored.
    static KtDwgDimServices services;
    return services;
}
