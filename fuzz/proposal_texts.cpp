// The texts a proposal window reads from files and the database: a report
// template's first line, the record selection formula, header numbers
// written with the user's decimal symbol, and the rounding of what they give.
#include "fuzz/support/FuzzSeeds.h"
#include "proposal/shell/ProposalCalc.h"
#include "proposal/shell/ProposalReports.h"

#include <cmath>
#include <cstdlib>

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "VerdigoReport 1\nName: Quote_Standard\n",
        "VerdigoReport 1\r\n",
        "VerdigoReport 2\n",
        "{QuoteHeader.QuoteID} = 42",
        "{QuoteHeader.QuoteID} = -2147483648",
        "{QuoteHeader.QuoteID} = 99999999999999",
        "6,5000  ",
        "1e308",
        "-0.005",
        std::string("\0\xff\xfe", 3),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    const bool isReport = text.rfind("VerdigoReport 1", 0) == 0 &&
                          (size == 15 || text[15] == '\n' || (size > 16 && text[15] == '\r' && text[16] == '\n') ||
                           (size == 16 && text[15] == '\r'));
    if ((proposal::ReadReportDefinition(text, "fuzz.vdr") != nullptr) != isReport)
        std::abort();

    if (const std::optional<int> id = proposal::QuoteIDFromFormula(text); id && size <= 24)
        std::abort();

    for (const char* symbol : {".", ","}) {
        const double value = proposal::ReadHeaderNumber(text, symbol);
        if (!std::isfinite(value))
            std::abort();
        for (int mode = -1; mode <= 5; ++mode) {
            const double rounded = proposal::RoundAmount(mode, value);
            if (!std::isfinite(rounded) || (value < 0 && rounded > 0) || (value > 0 && rounded < 0))
                std::abort();
            // Rounding never moves an amount by more than half its step.
            const double step = mode == 2 ? 1 : mode == 1 ? 0.1 : mode == 3 ? 5 : mode == 4 ? 10 : 0.01;
            if (std::fabs(value) < 1e12 && std::fabs(rounded - value) > step / 2 + 0.0051)
                std::abort();
        }
        const std::string written = proposal::HeaderNumberText(value, 4, 8, symbol);
        const double back = proposal::ReadHeaderNumber(written, symbol);
        if (std::fabs(value) < 1e9 && std::fabs(back - value) > 0.00005 + std::fabs(value) * 1e-12)
            std::abort();
    }
    return 0;
}
