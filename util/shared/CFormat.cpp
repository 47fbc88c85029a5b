#include "util/shared/CFormat.h"

#include <cmath>

#include "base/hv/HvFormat.h"

std::string CFormat::FormatCurrency(double amount)
{
    // The base library's currency style keeps the plain digits of a number
    // the locale cannot format; this one promises the empty text then.
    if (!std::isfinite(amount))
        return {};
    return HvFormat(amount, HvFormat::kCurrency, 2).Text();
}
