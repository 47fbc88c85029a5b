// The catalogue search's reading of a stored height under any bytes: the
// inches are always a finite number; a text without a unit character is its
// leading number; a known unit after a plain number multiplies it by the
// unit's factor, compared in any case; a height beyond any double is 0.
#include "fuzz/support/FuzzSeeds.h"
#include "util/pricing/CSearch.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

bool hasUnitCharacter(const std::string& s)
{
    for (char c : s)
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '"' || c == '\'')
            return true;
    return false;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {"5'", "2 m", "6 feet 3 in", "3 ft", "36in", "1 yd", "91.44 cm", "3 FT", "3 ft.", "1e309 ft", "NaN in",
            "inf", "-2 ft", ".5", "12\"", "", "  7", std::string(400, '9') + " ft", "1.2.3 mm", "1" + std::string(308, '0') + " ft", "\xff\xfe ft",
            std::string("4\0 ft", 5)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double inches = CSearch::ParseLength(text);
    Check(std::isfinite(inches));
    Check(CSearch::ParseLength(text) == inches);
    if (!hasUnitCharacter(text)) {
        // The same number with a unit of factor 1 and of factor 12.
        Check(CSearch::ParseLength(text + " in") == inches);
        const double feet = CSearch::ParseLength(text + " FEET");
        Check(std::isfinite(12 * inches) ? std::fabs(feet - 12 * inches) <= 1e-9 * std::fabs(12 * inches) : feet == 0);
    }
    return 0;
}
