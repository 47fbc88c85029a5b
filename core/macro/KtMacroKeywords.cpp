/*
 * Fills a host's symbol list from two constant tables, keywords first and %-constants second, and
 * stops at the first row that fails, leaving the earlier rows installed. The lexer relies on both
 * tables: a keyword's token is stored as its symbol's kind and comes back as the token, and a
 * constant's kind tells the lexer whether to use the value as it stands or to renew it.
 */
#include "core/macro/KtMacroKeywords.h"

#include <cstring>

#include "core/macro/KtMacroHost.h"

namespace {

struct KeywordRow {
    const char* name;
    uint32_t token;
};
// Words that share a token are alike to the lexer: "NUMBER" and "BOOL" both give 279.
constexpr KeywordRow kKeywords[] = {
    { "procedure", 270 }, { "function", 269 }, { "return", 268 }, { "if", 264 }, { "else", 265 },
    { "while", 263 }, { "NUMBER", 279 }, { "BOOL", 279 }, { "HANDLE", 279 }, { "MSGID", 279 },
    { "SCALAR", 279 }, { "ANGLE", 330 }, { "AREA", 331 }, { "LENGTH", 329 }, { "SHEET", 332 },
    { "STRING", 280 }, { "XY", 281 }, { "XYZ", 281 }, { "continue", 295 }, { "break", 296 },
    { "switch", 297 }, { "case", 298 }, { "default", 299 }, { "mod", 300 }, { "to", 308 },
    { "by", 309 }, { "LIST", 310 }, { "BOX", 326 },
};

struct ConstantRow {
    const char* name;
    uint32_t kind;
    uint32_t dataClass;
    double value;
};
// The 0 of "%time", "%date" and "%memory" only fills the column; the lexer sets their values on
// reading.
constexpr ConstantRow kConstants[] = {
    { "%time", kSymKindTime, kDtcString, 0 },
    { "%date", kSymKindDate, kDtcString, 0 },
    { "%zero", kSymKindConstant, kDtcNumber, 0 },
    { "%true", kSymKindConstant, kDtcNumber, 1 },
    { "%false", kSymKindConstant, kDtcNumber, 0 },
    { "%pi", kSymKindConstant, kDtcNumber, 3.141592653589793 },
    { "%e", kSymKindConstant, kDtcNumber, 2.718281828459045 },
    { "%gamma", kSymKindConstant, kDtcNumber, 0.5772156649015329 },
    { "%deg", kSymKindConstant, kDtcNumber, 57.29577951308232 },
    { "%phi", kSymKindConstant, kDtcNumber, 1.618033988749895 },
    { "%null", kSymKindConstant, kDtcString, 0 },
    { "%memory", kSymKindMemory, kDtcNumber, 0 },
    { "%badtable", kSymKindConstant, kDtcNumber, -2147483648.0 },
    { "%ok", kSymKindConstant, kDtcNumber, 1 },
    { "%yes", kSymKindConstant, kDtcNumber, 6 },
    { "%cancel", kSymKindConstant, kDtcNumber, 2 },
    { "%retry", kSymKindConstant, kDtcNumber, 4 },
    { "%ignore", kSymKindConstant, kDtcNumber, 5 },
    { "%no", kSymKindConstant, kDtcNumber, 7 },
    { "%abort", kSymKindConstant, kDtcNumber, 3 },
    { "%close", kSymKindConstant, kDtcNumber, 8 },
    { "%help", kSymKindConstant, kDtcNumber, 9 },
    { "%user", kSymKindConstant, kDtcNumber, 10 },
};

// Answers false so that callers can report and return in one statement; either pointer may be
// null. Rows count from 0: a failure on "return" reports table 0, row 2.
bool Failed(unsigned* table, unsigned* row, unsigned t, unsigned r)
{
    if (table)
        *table = t;
    if (row)
        *row = r;
    return false;
}

} // namespace

bool KtMacroInstallKeywords(KtMacroHost& host, unsigned* table, unsigned* row)
{
    unsigned r = 0;
    for (const KeywordRow& k : kKeywords) {
        if (!host.Symbols().Install(k.name, k.token, 0))
            return Failed(table, row, 0, r);
        ++r;
    }
    r = 0;
    for (const ConstantRow& c : kConstants) {
        KtSTB* symbol = host.Symbols().Install(c.name, c.kind, c.dataClass, c.value, nullptr, kSymNoHelp);
        if (!symbol)
            return Failed(table, row, 1, r);
        // The lexer takes this symbol when a foot mark has no inches after it.
        if (std::strcmp(c.name, "%zero") == 0)
            host.SetZeroSymbol(symbol);
        ++r;
    }
    return true;
}
