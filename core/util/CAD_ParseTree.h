#pragma once
// Keyword trees: how a table finds a row from a phrase of up to four words.
// Each row's keyword pattern ("sho*rt dash|sho*rtdash|hid*den") adds its
// phrases; a tokenizer's words then walk the tree to the deepest entry that
// matches. The tree lives in memory only; its entries keep the order of the
// original file-free layout: pre-order (an entry, then the entries that
// continue its phrase), a longer word before a shorter sibling it begins
// with, so the longer is tried first.
#include <cstdint>
#include <string>
#include <vector>

#include "core/util/KtStatus.h"

class KtGrammar;

// The value of an entry that ends no phrase.
inline constexpr int32_t kParseNoRow = int32_t(0x80000000u);
inline constexpr int kParseMaxWords = 4;
inline constexpr int kParseMaxChars = 15; // characters of a stored word

struct KtParseEntry {
    uint8_t depth = 0;           // the word's place in its phrase, 0 to 3
    int32_t value = kParseNoRow; // the row id when a phrase ends here
    std::string word;            // the part of the pattern's word before its "*"
};

struct KtParseTree {
    std::vector<KtParseEntry> entries;
};

inline constexpr KtStatus kParseBadHandle = (9220u << 16) | 0x9820;   // "Bad handle."
inline constexpr KtStatus kParseOutOfMemory = (9257u << 16) | 0x9820;

// Adds a row's pattern to *tree (created when null); kParseBadHandle for a
// null tree pointer, kParseOutOfMemory when memory runs out.
KtStatus CAD_ParseTreeAdd(KtParseTree** tree, const char* pattern, int32_t rowId);
// Follows the tree with the tokenizer's words (numbers and quoted strings
// may match too); true with the row id of the deepest matching entry, false
// when nothing matches or that entry ends no phrase.
bool CAD_ParseTreeFind(const KtParseTree* tree, KtGrammar& grammar, int32_t* rowId);
// Writes the tree to the macro output as debugging text.
void CAD_ParseTreeDump(const KtParseTree* tree);
// Frees the tree and sets *tree to null.
void CAD_ParseTreeFree(KtParseTree** tree);
