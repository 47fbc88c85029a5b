#include "core/exchange/KtExchange.h"

#include "core/exchange/DwgExport.h"

void KtExchangeInstall()
{
    DwgExportInstall();
}

void KtExchangeRemove()
{
    DwgExportRemove();
}
