// The current-property record's operations that resolve through a drawing's
// tables; the record itself is the entities' (core/entities/KtProperty.h).
#include "core/entities/KtProperty.h"

#include <cmath>

#include "base/hv/Hv.h"
#include "core/app/KtApp.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblPen.h"
#include "core/tables/KtVar.h"

namespace {

constexpr std::int32_t kNone = std::int32_t(0x80000000u);
// Pattern methods whose value the pattern index repeats.
constexpr std::int32_t kMethodNone = 0, kMethodSolid = 1, kMethodHatch = 2, kMethodGradient = 6;

KtTbl_PEN* Pens(KtTblDrawing* dwg)
{
    KtTables* tables = KtTables::Active();
    return dwg && tables ? dynamic_cast<KtTbl_PEN*>(tables->GetTablePtr(kTblIdPen, dwg)) : nullptr;
}

KtTbl_COLOR* Colors()
{
    KtTables* tables = KtTables::Active();
    return tables ? dynamic_cast<KtTbl_COLOR*>(tables->GetTablePtr(kTblIdColor, nullptr)) : nullptr;
}

} // namespace

KtProperty::KtProperty(KtTblDrawing* dwg)
{
    SetToDefault(dwg);
}

void KtProperty::SetToDefault(KtTblDrawing* dwg)
{
    *this = KtProperty();
    if (dwg) {
        m_layer = dwg->CurrentLayer();
        GetFromCurrent(dwg);
    }
    m_mode = 0;
    m_flags = 0;
}

void KtProperty::GetFromCurrent(KtTblDrawing* dwg)
{
    if (!dwg)
        return;
    const KtVar& var = dwg->Variables();
    if (KtTbl_PEN* pens = Pens(dwg)) {
        const int pen = pens->Merge(var.PenColor, var.PenWidth, var.PenStyle);
        // A current row out of its table is reported by the table; the pen
        // the record had stays.
        if (pen != Hv::kidNotInTable)
            m_pen = pen;
    }
    m_styleScale = var.LineScaleFactor;
    m_patternMethod = var.PatternMethod;
    m_solid = var.FillColor;
    m_hatch = var.HatchStyle;
    m_gradient = var.FillGradient;
    switch (m_patternMethod) {
    case kMethodNone: m_patternIndex = 0; break;
    case kMethodSolid: m_patternIndex = m_solid; break;
    case kMethodHatch: m_patternIndex = m_hatch; break;
    case kMethodGradient: m_patternIndex = m_gradient; break;
    default: break;
    }
    m_hatchScale = var.HatchEntityScale;
    m_hatchAngle = var.HatchEntityAngle;
    m_gradientType = var.GradientType;
}

void KtProperty::SetToCurrent(KtApp* app, KtTblDrawing* dwg)
{
    if (!app)
        return;
    app->SetPen(dwg, m_pen);
    app->SetPattern(m_patternMethod);
    app->SetPatternColor(m_solid);
    app->SetPatternHatch(m_hatch);
    app->SetPatternHatchScale(m_hatchScale);
    app->SetPatternGradient(m_gradient);
    app->SetPatternGradientType(m_gradientType);
}

std::int32_t KtProperty::PenColor(KtTblDrawing* dwg) const
{
    int colour = kNone;
    KtTbl_PEN* pens = Pens(dwg);
    return pens && pens->GetActuals(m_pen, &colour, nullptr, nullptr) ? colour : kNone;
}

std::int32_t KtProperty::PenWidth(KtTblDrawing* dwg) const
{
    int width = kNone;
    KtTbl_PEN* pens = Pens(dwg);
    return pens && pens->GetActuals(m_pen, nullptr, &width, nullptr) ? width : kNone;
}

std::int32_t KtProperty::PenStyle(KtTblDrawing* dwg) const
{
    int style = kNone;
    KtTbl_PEN* pens = Pens(dwg);
    return pens && pens->GetActuals(m_pen, nullptr, nullptr, &style) ? style : kNone;
}

std::uint32_t KtProperty::PenRGB(KtTblDrawing* dwg) const
{
    const std::int32_t colour = PenColor(dwg);
    KtTbl_COLOR* colours = Colors();
    if (!dwg || colour == kNone || !colours)
        return 0;
    return colours->GetRGB(colour, dwg, m_layer);
}

std::uint32_t KtProperty::SolidRGB(KtTblDrawing* dwg) const
{
    KtTbl_PALETTE* palette = KtTblPaletteOf(dwg);
    return palette ? palette->GetRGB(m_solid, m_layer) : kColorNone;
}

std::uint32_t KtProperty::GradientRGB(KtTblDrawing* dwg) const
{
    KtTbl_PALETTE* palette = KtTblPaletteOf(dwg);
    return palette ? palette->GetRGB(m_gradient, m_layer) : kColorNone;
}

void KtProperty::SetPen(KtTblDrawing* dwg, std::int32_t colour, std::int32_t width, std::int32_t style)
{
    KtTbl_PEN* pens = Pens(dwg);
    if (!pens)
        return;
    const int pen = pens->Merge(colour, width, style);
    if (pen != Hv::kidNotInTable)
        m_pen = pen;
}

void KtProperty::SetPenColor(KtTblDrawing* dwg, std::int32_t colour)
{
    int oldColour = 0, width = 0, style = 0;
    if (KtTbl_PEN* pens = Pens(dwg); pens && pens->GetActuals(m_pen, &oldColour, &width, &style))
        SetPen(dwg, colour, width, style);
}

void KtProperty::SetPenWidth(KtTblDrawing* dwg, std::int32_t width)
{
    int colour = 0, oldWidth = 0, style = 0;
    if (KtTbl_PEN* pens = Pens(dwg); pens && pens->GetActuals(m_pen, &colour, &oldWidth, &style))
        SetPen(dwg, colour, width, style);
}

void KtProperty::SetPenStyle(KtTblDrawing* dwg, std::int32_t style)
{
    int colour = 0, width = 0, oldStyle = 0;
    if (KtTbl_PEN* pens = Pens(dwg); pens && pens->GetActuals(m_pen, &colour, &width, &oldStyle))
        SetPen(dwg, colour, width, style);
}

void KtProperty::SetPattern(KtTblDrawing* /*dwg*/, std::int32_t method, std::int32_t solid, std::int32_t hatch,
    double hatchScale, std::int32_t gradient)
{
    m_patternMethod = method;
    m_solid = solid;
    m_hatch = hatch;
    m_hatchScale = hatchScale;
    m_gradient = gradient;
}
