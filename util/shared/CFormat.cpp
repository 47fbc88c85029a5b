#include "util/shared/CFormat.h"

#include <locale.h>
#include <monetary.h>

#include <cmath>

std::string CFormat::FormatCurrency(double amount)
{
    if (!std::isfinite(amount))
        return {};
    locale_t loc = newlocale(LC_MONETARY_MASK | LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0))
        loc = newlocale(LC_MONETARY_MASK | LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0))
        return {};
    char buf[128];
    const ssize_t n = strfmon_l(buf, sizeof buf, loc, "%.2n", std::round(amount * 100.0) / 100.0);
    freelocale(loc);
    return n < 0 ? std::string() : std::string(buf, static_cast<size_t>(n));
}
