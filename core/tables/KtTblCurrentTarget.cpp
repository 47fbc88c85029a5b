#include "core/tables/KtTblCurrentTarget.h"

#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPen.h"
#include "core/tables/KtVar.h"

bool KtTblCurrentTarget::PenRows(KtTblDrawing* drawing, int pen, int& colour, int& width, int& style)
{
    KtTables* tables = KtTables::Active();
    auto* pens = drawing && tables ? dynamic_cast<KtTbl_PEN*>(tables->GetTablePtr(kTblIdPen, drawing)) : nullptr;
    return pens && pens->GetActuals(pen, &colour, &width, &style) != 0;
}

void KtTblCurrentTarget::Store(KtAppCurrent which, double value)
{
    KtTblDrawing* active = KtTblDrawing::Active();
    if (!active)
        return;
    KtVar& v = active->Variables();
    const auto row = static_cast<int32_t>(value);
    switch (which) {
    case KtAppCurrent::PenColor: v.PenColor = row; break;
    case KtAppCurrent::PenWidth: v.PenWidth = row; break;
    case KtAppCurrent::PenStyle: v.PenStyle = row; break;
    case KtAppCurrent::PatternMethod: v.PatternMethod = row; break;
    case KtAppCurrent::FillColor: v.FillColor = row; break;
    case KtAppCurrent::HatchStyle: v.HatchStyle = row; break;
    case KtAppCurrent::HatchScale: v.HatchEntityScale = value; break;
    case KtAppCurrent::FillGradient: v.FillGradient = row; break;
    case KtAppCurrent::GradientType: v.GradientType = row; break;
    }
}
