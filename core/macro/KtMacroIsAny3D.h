#pragma once
// An export of the drawing core for macros: in a two-dimensional
// application, names each three-dimensional entity of the active drawing in
// the macro output window.
#include "core/util/KtStatus.h"

class KtMacro;

// Writes "3D=<type>(<n>)" for each such entity, n its place in the drawing's
// main list counted from 1; answers success.
extern "C" KtStatus IsAny3D(KtMacro* macro, int nargs);
