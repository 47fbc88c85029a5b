#pragma once
// A test entry of the drawing core that ends the program as a fault would,
// so that the crash path can be tried from a macro. Only debug builds carry
// the fault; elsewhere the entry does nothing.
#include "core/util/KtStatus.h"

class KtMacro;

extern "C" KtStatus FatalExitTest(KtMacro* macro, int nargs);
