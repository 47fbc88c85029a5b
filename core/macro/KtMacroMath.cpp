#include "core/macro/KtMacroMath.h"

#include "core/util/CAD_Mth.h"
#include "core/util/KtDwgUnits.h"

namespace {

// Radians per unit of the active drawing's angles (1 without a drawing).
double AngleFactor()
{
    const KtDwgUnits* units = KtCurrentDrawingUnits();
    return units ? units->GetAngleFactor() : 1.0;
}

using MathFunc = KtStatus (*)(double, double*);

KtStatus OfAngle(MathFunc f, double x, double* out) { return f(x * AngleFactor(), out); }

KtStatus ToAngle(MathFunc f, double x, double* out)
{
    const KtStatus status = f(x, out);
    const double factor = AngleFactor();
    if (factor != 0)
        *out /= factor;
    return status;
}

} // namespace

KtStatus KtMacroMathSin(double x, double* out) { return OfAngle(&CAD_MthSin, x, out); }
KtStatus KtMacroMathCos(double x, double* out) { return OfAngle(&CAD_MthCos, x, out); }
KtStatus KtMacroMathTan(double x, double* out) { return OfAngle(&CAD_MthTan, x, out); }
KtStatus KtMacroMathSinh(double x, double* out) { return OfAngle(&CAD_MthSinh, x, out); }
KtStatus KtMacroMathCosh(double x, double* out) { return OfAngle(&CAD_MthCosh, x, out); }
KtStatus KtMacroMathTanh(double x, double* out) { return OfAngle(&CAD_MthTanh, x, out); }
KtStatus KtMacroMathAsin(double x, double* out) { return ToAngle(&CAD_MthArcSin, x, out); }
KtStatus KtMacroMathAcos(double x, double* out) { return ToAngle(&CAD_MthArcCos, x, out); }
KtStatus KtMacroMathAtan(double x, double* out) { return ToAngle(&CAD_MthArcTan, x, out); }
