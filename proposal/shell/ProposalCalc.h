#pragma once
// The arithmetic and texts of a proposal window, free of any window: amount
// rounding by the company's rounding mode, the zero-amount texts and the grid
// display masks, the tax and deposit texts of the header, the colours of the
// item grid's cells, and the totals with their tax rule.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CPriceRecord;

namespace proposal {

// ---- Rounding ---------------------------------------------------------------
// The company's rounding modes.
enum eRounding : int { kRoundCents = 0, kRoundTenths = 1, kRoundUnits = 2, kRoundFives = 3, kRoundTens = 4 };

// An amount rounded by mode: to cents, tenths, whole units, multiples of 5 or
// multiples of 10. The magnitude is rounded and the sign kept; a half of the
// last kept place rounds up as the amount is written (1.005 gives 1.01, not
// the 1.00 of its binary value). A mode outside 0 to 4 rounds to cents. A
// value that is not finite gives 0; one beyond 1e15 has no cents to round
// and comes back as it is.
double RoundAmount(int mode, double amount);

// The decimals amounts show for a rounding mode: 2, 1, or none.
int RoundingDecimals(int rounding);

// ---- Texts ---------------------------------------------------------------
// A currency indicator as the texts use it: outside 0 to 3 it counts as 0.
int EffectiveCurrencyIndicator(int indicator);
// The zero amount the four totals show before the first totals: "$0.00",
// "0.0 $" and the like.
std::string ZeroAmountText(const std::string& symbol, int indicator, int rounding);
// The grid's money mask ("$###,###,##0.00") for that many decimals (0 to 2),
// and the number mask of quantity, discount and hours.
std::string MoneyMask(const std::string& symbol, int indicator, int decimals);
std::string NumberMask();
// A header amount as the header shows it: fixed decimals, left-justified in
// width characters, "." replaced by the user's decimal symbol. Tax rates take
// 4 decimals in 8 characters, the deposit 2 in 12.
std::string HeaderNumberText(double value, int decimals, int width, const std::string& decimalSymbol);
// A number the user typed or the header shows, read with the user's decimal
// symbol; a text without a leading number gives 0, as does a value that is
// not finite.
double ReadHeaderNumber(const std::string& text, const std::string& decimalSymbol);

// ---- Grid cells -------------------------------------------------------------
// Colours as the grid takes them: 0x00BBGGRR.
using Colour = uint32_t;
inline constexpr Colour kSelectedRowColour = 0xC8FFFF;
inline constexpr Colour kOddRowColour = 0xC9F1D2;
inline constexpr Colour kEvenRowColour = 0xEEF5FB;
inline constexpr Colour kNegativeColour = 0x0000FF;
inline constexpr Colour kComputedColour = 0x800000;

struct CellLook {
    Colour background = 0;
    // The text colour; unset means the system's window-text colour.
    std::optional<Colour> text;
    bool boldItalic = false;
};
// How a cell of the item grid is drawn: by row selection and index, by its
// column and its value text (read with the user's decimal symbol).
CellLook ItemCellLook(int column, int absoluteIndex, bool selected, const std::string& value,
                      const std::string& decimalSymbol);

// ---- Totals ---------------------------------------------------------------
// The four tax properties of the header: their texts and whether each is shown.
struct TaxProperties {
    std::string taxRate, hst, pst, gst;
    bool showTaxRate = true, showHst = false, showPst = false, showGst = false;
};

struct ProposalTotals {
    double taxable = 0, exempt = 0, taxes = 0, total = 0;
    double rate = 0; // percent
    // Some row amount was not a number or too large, and counted as 0.
    bool ignoredAmounts = false;
};

// The largest amount a row's figure may have to count in the totals.
inline constexpr double kLargestAmount = 1e12;

// The tax rate in percent that the shown properties choose.
double ChooseTaxRate(const TaxProperties& taxes, const std::string& decimalSymbol);
// The taxable and exempt amounts of the rows, the tax and the total; an
// override other than 0 stands for the whole amount before tax, all taxable.
ProposalTotals ComputeTotals(const std::vector<std::unique_ptr<CPriceRecord>>& rows, const TaxProperties& taxes,
                             double overrideTotal, const std::string& decimalSymbol);

// ---- Selection formula ---------------------------------------------------
// The QuoteID of a record selection formula "{QuoteHeader.QuoteID} = 42":
// the number after its first 24 characters; none when the text is shorter or
// holds no number there.
std::optional<int> QuoteIDFromFormula(const std::string& formula);

} // namespace proposal
