// The paper codes and the toolkit's paper names.
#include "core/print/KtPaperCodes.h"

#include <algorithm>
#include <cctype>

namespace {

// Codes, names and sizes as the window system's device modes number them;
// where the window system has two codes for one paper (a small or note
// variant), both give the toolkit the same paper.
const std::vector<KtPaperCode> kCodes = {
    {1, "na_letter_8.5x11in", "Letter", 2159, 2794},
    {2, "na_letter_8.5x11in", "Letter Small", 2159, 2794},
    {3, "na_ledger_11x17in", "Tabloid", 2794, 4318},
    {4, "na_ledger_11x17in", "Ledger", 2794, 4318},
    {5, "na_legal_8.5x14in", "Legal", 2159, 3556},
    {6, "na_invoice_5.5x8.5in", "Statement", 1397, 2159},
    {7, "na_executive_7.25x10.5in", "Executive", 1842, 2667},
    {8, "iso_a3_297x420mm", "A3", 2970, 4200},
    {9, "iso_a4_210x297mm", "A4", 2100, 2970},
    {10, "iso_a4_210x297mm", "A4 Small", 2100, 2970},
    {11, "iso_a5_148x210mm", "A5", 1480, 2100},
    {12, "jis_b4_257x364mm", "B4 (JIS)", 2570, 3640},
    {13, "jis_b5_182x257mm", "B5 (JIS)", 1820, 2570},
    {14, "na_foolscap_8.5x13in", "Folio", 2159, 3302},
    {15, "na_quarto_8.5x10.83in", "Quarto", 2150, 2750},
    {16, "na_10x14_10x14in", "10x14", 2540, 3556},
    {17, "na_ledger_11x17in", "11x17", 2794, 4318},
    {18, "na_letter_8.5x11in", "Note", 2159, 2794},
    {20, "na_number-10_4.125x9.5in", "Envelope #10", 1048, 2413},
    {24, "na_c_17x22in", "C Sheet", 4318, 5588},
    {25, "na_d_22x34in", "D Sheet", 5588, 8636},
    {26, "na_e_34x44in", "E Sheet", 8636, 11176},
    {27, "iso_dl_110x220mm", "Envelope DL", 1100, 2200},
    {28, "iso_c5_162x229mm", "Envelope C5", 1620, 2290},
    {34, "iso_b5_176x250mm", "Envelope B5", 1760, 2500},
    {37, "na_monarch_3.875x7.5in", "Envelope Monarch", 984, 1905},
    {66, "iso_a2_420x594mm", "A2", 4200, 5940},
    {70, "iso_a6_105x148mm", "A6", 1050, 1480},
};

bool SameNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

const std::vector<KtPaperCode>& KtPaperCodes()
{
    return kCodes;
}

const KtPaperCode* KtPaperCodeFind(int code)
{
    for (const KtPaperCode& p : kCodes)
        if (p.code == code)
            return &p;
    return nullptr;
}

std::string KtPaperGtkName(int code)
{
    const KtPaperCode* p = KtPaperCodeFind(code);
    return p ? p->gtkName : std::string();
}

int KtPaperCodeFromGtkName(std::string_view name)
{
    // No paper name is long; anything longer is no paper.
    if (name.empty() || name.size() > 64)
        return 0;
    for (const KtPaperCode& p : kCodes) {
        const std::string_view full = p.gtkName;
        if (SameNoCase(name, full))
            return p.code;
        // The short name is the full one up to its size: "iso_a4" of "iso_a4_210x297mm".
        const size_t cut = full.rfind('_');
        if (cut != std::string_view::npos && SameNoCase(name, full.substr(0, cut)))
            return p.code;
    }
    return 0;
}
