#include "core/exchange/KtExchange.h"

void KtExchangeInstall()
{
}

void KtExchangeRemove()
{
}
