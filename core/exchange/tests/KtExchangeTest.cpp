/*
 * Passes when install and remove run twice in a row without crashing.
 */
#include "core/exchange/KtExchange.h"

#include <gtest/gtest.h>

TEST(KtExchange, InstallAndRemoveTwice)
{
    KtExchangeInstall();
    KtExchangeRemove();
    KtExchangeInstall();
    KtExchangeRemove();
}
