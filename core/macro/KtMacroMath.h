#pragma once
// The math functions of the macro language that take or give angles: the
// argument (or the result) is in the active drawing's angle unit.
#include "core/util/KtStatus.h"

KtStatus KtMacroMathSin(double x, double* out);
KtStatus KtMacroMathCos(double x, double* out);
KtStatus KtMacroMathTan(double x, double* out);
KtStatus KtMacroMathSinh(double x, double* out);
KtStatus KtMacroMathCosh(double x, double* out);
KtStatus KtMacroMathTanh(double x, double* out);
KtStatus KtMacroMathAsin(double x, double* out);
KtStatus KtMacroMathAcos(double x, double* out);
KtStatus KtMacroMathAtan(double x, double* out);
