// The price windows' number texts under any bytes: the first two bytes give
// the lengths of a decimal and a thousands symbol taken from the rest, the
// remainder is a typed amount. A typed amount reads as a finite number or
// not at all; its two-decimal form is finite, shows as a text that reads
// back as itself, and the currency masks of any symbol stay within 80
// characters and show the amount.
#include "fuzz/support/FuzzSeeds.h"
#include "util/db/CHvDataset.h"
#include "util/pricing/PriceNumbers.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

size_t Characters(const std::string& s)
{
    size_t n = 0;
    for (char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::string Seed(char decimalLength, char thousandsLength, const std::string& rest)
{
    return std::string(1, decimalLength) + std::string(1, thousandsLength) + rest;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {Seed(1, 1, ".,12.3456"),    Seed(1, 1, ",.1.234,5"),   Seed(1, 1, ".,1.234,5"),
            Seed(1, 1, ".,abc"),        Seed(1, 1, ".,1e400"),     Seed(1, 1, ".,NaN"),
            Seed(1, 1, ".,-0.004"),     Seed(1, 1, ".,1,234,567.891"), Seed(0, 0, "12.5"),
            Seed(1, 0, "0 10.50"),      Seed(2, 1, ".,,1,2"),      Seed(2, 1, "aba12ab50"),
            Seed(1, 1, ".,1e308"),      Seed(1, 1, ".,   "),       Seed(1, 1, ".,+4"),
            Seed(3, 1, "\xc3\xa9x.99\xc3\xa9x5"), Seed(1, 1, ".," + std::string(5000, '9')),
            Seed(100, 0, std::string(100, '$') + "12")};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const std::string in(reinterpret_cast<const char*>(data), size);
    const size_t decimalLength = static_cast<unsigned char>(in[0]) % 8;
    const size_t thousandsLength = static_cast<unsigned char>(in[1]) % 8;
    std::string rest = in.substr(2);
    const std::string decimal = rest.substr(0, decimalLength);
    rest = rest.size() > decimalLength ? rest.substr(decimalLength) : std::string();
    const std::string thousands = rest.substr(0, thousandsLength);
    const std::string typed = rest.size() > thousandsLength ? rest.substr(thousandsLength) : std::string();

    const HvPriceSymbols symbols = HvPriceSymbols::From(decimal, thousands);
    Check(!symbols.decimal.empty());
    const std::optional<double> value = HvParsePriceText(typed, symbols);
    if (value) {
        Check(std::isfinite(*value));
        const std::optional<double> cents = HvPriceRound(*value);
        Check(cents.has_value() && std::isfinite(*cents));
        if (std::fabs(*cents) < 1e13) {
            Check(std::fabs(*cents - *value) <= 0.005 + 1e-9 * std::fabs(*value));
            const std::optional<double> again = HvParsePriceText(HvPriceText(*cents, symbols), symbols);
            Check(again.has_value() && *again == *cents);
        }
    }
    for (int indicator = -1; indicator < 5; ++indicator) {
        const std::string mask = HvPriceCurrencyMask(typed, indicator);
        Check(Characters(mask) <= 80);
        Check(mask.find(HvPricePlainMask()) != std::string::npos);
        HvFormatByMask(value.value_or(0.0), mask, symbols.decimal, symbols.thousands);
    }
    return 0;
}
