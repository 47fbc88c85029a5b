#pragma once
// The numbers of the price windows: one rounding rule for every amount they
// store, the texts amounts are shown and typed in, and the grid's display
// masks for the currency settings.
#include <cstdint>
#include <optional>
#include <string>

// An amount at two decimals, a half going away from zero as the amount is
// written (12.345 gives 12.35, -12.345 gives -12.35, 12.3456 gives 12.35).
// None for a value that is not finite; an amount of 1e13 or more has no
// cents to round and comes back as it is.
std::optional<double> HvPriceRound(double amount);

// The same amount as a whole number of cents (none where HvPriceRound gives
// none or the amount has no cents to round).
std::optional<int64_t> HvPriceCents(double amount);

// Money computed from amounts: each amount taken at two decimals as it is
// written (HvPriceRound), a factor as it is written (1.35 is 135
// hundredths, not the binary fraction nearest to it), the product worked
// out on those decimal values exactly and rounded to cents, a half going
// away from zero. So 1.65 less 10 % is 1.485, which is 1.49, and 0.70 less
// 35 % is 0.455, which is 0.46. None for a value that is not finite; beyond
// the amounts that have cents the result is the floating-point one.
std::optional<double> HvPriceTimes(double amount, double factor);
// The net price: list less discount percent (list - list x discount / 100),
// the discount taken at two decimals as stored.
std::optional<double> HvNetPrice(double list, double discountPercent);

// The symbols amounts are shown and typed with. A decimal symbol that is
// empty, holds a digit, a sign or a blank, or holds a point beside other
// characters is read as "."; a thousands symbol that holds a digit, a sign
// or a blank, or lies inside the decimal symbol or it inside the thousands
// symbol, as none.
struct HvPriceSymbols {
    std::string decimal = ".";
    std::string thousands = ",";
    static HvPriceSymbols From(const std::string& decimal, const std::string& thousands);
};

// An amount as the windows show it: two decimals by HvPriceRound, no
// blanks, the decimal symbol in place of the point ("%12.2f" trimmed); a
// value that is not finite shows as "0.00".
std::string HvPriceText(double amount, const HvPriceSymbols& symbols);

// A typed amount: blanks around it and the thousands symbols removed, the
// decimal symbol read as the point, then the whole text must be one finite
// number ("12.5", "-3", "1e3"). None for anything else ("abc", "1e400",
// "NaN", "1.234,5" with a "." decimal symbol, an empty text).
std::optional<double> HvParsePriceText(const std::string& text, const HvPriceSymbols& symbols);

// The grid's masks: the currency mask places the symbol by the indicator
// (0 before, 1 after, 2 before with a blank, 3 after with a blank; any
// other value as 0) around "###,###,##0.00"; at most 80 characters, the
// symbol cut at a character boundary to fit.
std::string HvPriceCurrencyMask(const std::string& symbol, int indicator);
// Grouped digits and two decimals, no symbol.
std::string HvPricePlainMask();

// The first count characters (code points) of a UTF-8 text.
std::string HvFirstCharacters(const std::string& text, size_t count);
