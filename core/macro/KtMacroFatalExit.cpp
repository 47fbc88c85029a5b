#include "core/macro/KtMacroFatalExit.h"

#include <csignal>

extern "C" KtStatus FatalExitTest(KtMacro* /*macro*/, int /*nargs*/)
{
#ifndef NDEBUG
    // The signal an integer division by zero raises, without the undefined
    // behaviour of dividing.
    std::raise(SIGFPE);
#endif
    return KT_STATUS_OK;
}
