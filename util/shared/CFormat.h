#pragma once
// Number formats of the user's locale.
#include <string>

class CFormat {
public:
    // The amount rounded to two decimals as a currency amount of the user's
    // locale; empty when the locale cannot format it.
    static std::string FormatCurrency(double amount);
};
