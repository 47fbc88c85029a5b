#pragma once
// Number formats of the user's locale, and the written form of a number that
// every amount text here starts from.
#include <string>

class CFormat {
public:
    // text with every single quote mark doubled.
    static std::string FormatString(const std::string& text);
    // The amount as a currency amount of the user's locale, rounded to its
    // digits from the amount's written form (20.125 gives "$20.13"); empty
    // when the locale cannot format it.
    static std::string FormatCurrency(double amount);
    // The value written with decimals places, then as a number of the user's
    // locale with the locale's own number of decimals; empty when the locale
    // cannot format it.
    static std::string FormatNumber(double value, int decimals);
    // The integer as a number of the user's locale (the locale's decimals
    // appended); empty when the locale cannot format it.
    static std::string FormatNumber(int value);
    // The integer in decimal digits.
    static std::string FormatInteger(int value);

    // "[-]digits[.digits]": the shortest decimal form that reads back as
    // value, rounded to decimals places with a half going away from zero
    // (0 to 20 places; a negative count leaves the shortest form). A result
    // of zero has no sign. Not finite gives "nan", "inf" or "-inf".
    static std::string Written(double value, int decimals);
    static std::string Written(float value, int decimals);
    // A text of that form rounded the same way.
    static std::string RoundWritten(const std::string& written, int decimals);
};
