/*
 * Measures a number text with two scans, without checking for digits.
 */
#include "core/util/CAD_Number.h"

#include <cstring>

void CAD_NumberTextDecimals(const char* text, int* length, int* decimals)
{
    const size_t n = text ? std::strlen(text) : 0;
    const size_t mark = text ? std::strcspn(text, ".,") : 0;
    if (length)
        *length = int(n);
    // With no separator, mark equals n; "12.50" gives 5 - 2 - 1 = 2.
    if (decimals)
        *decimals = mark < n ? int(n - mark - 1) : 0;
}
