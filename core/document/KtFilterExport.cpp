/*
 * Keeps the installed export functions in a function-local static, built on first use, so static
 * initialisers elsewhere can already install them.
 */
#include "core/document/KtFilterExport.h"

#include <utility>

namespace {

KtExchangeExport& Installed()
{
    static KtExchangeExport code;
    return code;
}

} // namespace

KtExchangeExport KtFilterSetExport(KtExchangeExport exportCode)
{
    KtExchangeExport before = std::move(Installed());
    Installed() = std::move(exportCode);
    return before;
}

const KtExchangeExport& KtFilterGetExport()
{
    return Installed();
}
