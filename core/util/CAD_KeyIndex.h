#pragma once
// The keyword index of a table: each row's keyword text adds its phrases,
// and a tokenizer's next words are matched against them.
//
// Keyword text: "|" separates alternatives, a space the words of a phrase
// (at most four; a space after the fourth ends the whole text), and "*" ends
// the shortest accepted abbreviation of a word ("lay*er" accepts lay, laye and
// layer, not la or layers). A word without "*" must be given whole. A word
// keeps at most 15 characters, the "*" included. Words compare without regard
// to case.
#include <cstdint>
#include <string>
#include <vector>

#include "core/util/KtStatus.h"

class KtGrammar;

inline constexpr int32_t kKeyIndexNoRow = int32_t(0x80000000u);
inline constexpr int kKeyIndexMaxWords = 4;
inline constexpr size_t kKeyIndexMaxChars = 15;

struct KtKeyWord {
    std::u32string mandatory; // folded
    std::u32string optional;  // folded; the rest after the "*"
};

struct KtKeyIndex {
    struct Phrase {
        int32_t row = kKeyIndexNoRow;
        std::vector<KtKeyWord> words;
    };
    std::vector<Phrase> phrases; // in the order added
};

// Adds the phrases of keyword text for row to *index (created when null).
KtStatus CAD_KeyIndexAdd(KtKeyIndex** index, const char* keywords, int32_t row);
// Matches the tokenizer's next tokens, consuming those that matched: the
// first phrase whose first word matches is followed word by word, and the
// answer is the row of the longest matched sequence; a sequence that only
// begins longer phrases answers no row.
bool CAD_KeyIndexMatch(const KtKeyIndex* index, KtGrammar& grammar, int32_t* row);
// Whether token is accepted by one word of keyword syntax ("lay*er").
bool CAD_KeyWordMatches(const char* word, const char* token);
void CAD_KeyIndexFree(KtKeyIndex** index);
// The simple case folding of one code point (Latin, Greek and Cyrillic);
// other code points fold to themselves.
char32_t CAD_KeyFold(char32_t c);
// Whether text is a valid table keyword: letters (every character beyond
// ASCII counts as one), "|" and "*" only; every alternative between "|"
// begins with a letter and holds at most one "*". The empty text is valid.
bool CAD_StrIsParseKeyword(const char* text);
