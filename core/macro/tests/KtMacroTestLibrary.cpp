// A procedure library of the tests, loaded by its plain name from the test
// program's folder: it registers "Twice" and offers "Triple" to
// CallProcedure.
#include <dlfcn.h>

#include <string>

#include "core/macro/KtMacro.h"
#include "core/macro/KtMacros.h"

namespace {

// Twice(n): 2n.
KtStatus Twice(KtMacro* macro, int nargs)
{
    double value = 0;
    for (int i = 0; i < nargs; ++i)
        macro->PopNumber(kDtcNumber, &value);
    return macro->PushNumber(kDtcNumber, 2 * value);
}

} // namespace

extern "C" {

// Reads what CallProcedure leaves it in source order and writes three times
// the last number to the output window.
KtStatus Triple(KtMacro* macro, int nargs)
{
    double value = 0;
    for (int i = 0; i < nargs; ++i)
        macro->PopNumber(kDtcNumber, &value);
    macro->Host()->Output("tripled " + std::to_string(int(3 * value)));
    return KT_STATUS_OK;
}

int RegisterProcedures(KtMacros* host)
{
    Dl_info info {};
    void* self = nullptr;
    if (dladdr(reinterpret_cast<void*>(&Triple), &info) && info.dli_fname)
        self = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    const bool ok = host->RegisterProcedure(self, &Twice, kDtcNumber, "Twice", "...", int(kSymNoHelp));
    if (self)
        dlclose(self);
    return ok ? 1 : 0;
}

} // extern "C"
