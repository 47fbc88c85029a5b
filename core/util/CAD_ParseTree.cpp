#include "core/util/CAD_ParseTree.h"

#include <new>

#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtGrammar.h"
#include "platform/PfTextCodec.h"

namespace {

// Debugging text to the macro output, with a line end.
constexpr unsigned kDumpFlags = CADMSG_MACRO | (KtMsgKind_Debug << 8);
static_assert(kDumpFlags == 0x1400);

using Phrase = std::vector<std::string>;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The phrases of a pattern: "|" separates them, blanks separate words; a
// word keeps its first 15 characters before any "*"; a blank after a fourth
// word ends the whole pattern. A phrase with a word that keeps nothing
// ("*x") would match every token and is dropped.
std::vector<Phrase> readPattern(const std::string& pattern)
{
    std::vector<Phrase> phrases;
    Phrase phrase;
    std::string word;
    bool inWord = false, starred = false, emptyWord = false;
    size_t chars = 0;
    auto endWord = [&]() {
        if (inWord) {
            emptyWord = emptyWord || word.empty();
            phrase.push_back(word);
        }
        word.clear();
        inWord = starred = false;
        chars = 0;
    };
    auto endPhrase = [&]() {
        endWord();
        if (!phrase.empty() && !emptyWord)
            phrases.push_back(phrase);
        phrase.clear();
        emptyWord = false;
    };
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '|') {
            endPhrase();
            ++i;
            continue;
        }
        if (isBlank(c)) {
            endWord();
            if (phrase.size() == size_t(kParseMaxWords)) {
                endPhrase();
                return phrases;
            }
            ++i;
            continue;
        }
        const size_t length = PfTextCodec::CharLength(pattern, i);
        inWord = true;
        if (c == '*')
            starred = true;
        else if (!starred && chars < size_t(kParseMaxChars)) {
            word.append(pattern, i, length);
            ++chars;
        }
        i += length;
    }
    endPhrase();
    return phrases;
}

// The end of the siblings at depth that start at begin: the first entry of
// a smaller depth.
size_t siblingsEnd(const std::vector<KtParseEntry>& e, size_t begin, size_t depth)
{
    size_t i = begin;
    while (i < e.size() && e[i].depth >= depth)
        ++i;
    return i;
}

bool startsWithIgnoringCase(const std::string& text, const std::string& start)
{
    if (start.size() > text.size())
        return false;
    return CAD_StrCompare(text.substr(0, start.size()).c_str(), kStrCmpEq, start.c_str());
}

void addPhrase(std::vector<KtParseEntry>& e, const Phrase& phrase, int32_t rowId)
{
    size_t begin = 0; // first sibling of the current depth
    size_t depth = 0;
    size_t matched = SIZE_MAX;
    while (depth < phrase.size()) {
        const size_t end = siblingsEnd(e, begin, depth);
        size_t found = SIZE_MAX;
        for (size_t i = begin; i < end; ++i)
            if (e[i].depth == depth && CAD_StrCompare(e[i].word.c_str(), kStrCmpEq, phrase[depth].c_str())) {
                found = i;
                break;
            }
        if (found == SIZE_MAX)
            break;
        matched = found;
        begin = found + 1;
        ++depth;
    }
    if (depth == phrase.size()) {
        e[matched].value = rowId;
        return;
    }
    // Among the siblings of the first new word: before the same word, or
    // before a shorter one it begins with; else after the last of them.
    const size_t end = siblingsEnd(e, begin, depth);
    size_t at = end;
    for (size_t i = begin; i < end; ++i) {
        if (e[i].depth != depth)
            continue;
        const std::string& sibling = e[i].word;
        if (CAD_StrCompare(sibling.c_str(), kStrCmpEq | kStrCmpDataCase, phrase[depth].c_str()) ||
            (PfTextCodec::CodePointCount(sibling) < PfTextCodec::CodePointCount(phrase[depth]) &&
                startsWithIgnoringCase(phrase[depth], sibling))) {
            at = i;
            break;
        }
    }
    std::vector<KtParseEntry> added;
    for (size_t d = depth; d < phrase.size(); ++d)
        added.push_back({uint8_t(d), d + 1 == phrase.size() ? rowId : kParseNoRow, phrase[d]});
    e.insert(e.begin() + std::ptrdiff_t(at), added.begin(), added.end());
}

} // namespace

KtStatus CAD_ParseTreeAdd(KtParseTree** tree, const char* pattern, int32_t rowId)
{
    if (!tree)
        return kParseBadHandle;
    try {
        if (!*tree)
            *tree = new KtParseTree;
        for (const Phrase& phrase : readPattern(pattern ? pattern : ""))
            addPhrase((*tree)->entries, phrase, rowId);
    } catch (const std::bad_alloc&) {
        return kParseOutOfMemory;
    }
    return KT_STATUS_OK;
}

bool CAD_ParseTreeFind(const KtParseTree* tree, KtGrammar& grammar, int32_t* rowId)
{
    if (!tree)
        return false;
    const std::vector<KtParseEntry>& e = tree->entries;
    size_t depth = 0;
    size_t last = SIZE_MAX;
    for (size_t i = 0; i < e.size(); ++i) {
        if (e[i].depth < depth)
            break;
        if (e[i].depth > depth)
            continue; // below a sibling that did not match
        if (grammar.IsKeyword(e[i].word.c_str(), kGramKeyNumber | kGramKeyString)) {
            last = i;
            ++depth;
        }
    }
    if (last == SIZE_MAX || e[last].value == kParseNoRow)
        return false;
    if (rowId)
        *rowId = e[last].value;
    return true;
}

void CAD_ParseTreeDump(const KtParseTree* tree)
{
    if (!tree) {
        CAD_MsgDispatchFormat(kDumpFlags, "Parse tree not defined.");
        return;
    }
    CAD_MsgDispatchFormat(kDumpFlags, "Parse has %u entries.", unsigned(tree->entries.size()));
    CAD_MsgDispatchFormat(kDumpFlags, "    i   hRow l Token");
    for (size_t i = 0; i < tree->entries.size(); ++i) {
        const KtParseEntry& e = tree->entries[i];
        const std::string indent(size_t(e.depth) * 2, ' ');
        CAD_MsgDispatchFormat(kDumpFlags, "%5u%7d%2u %s%s", unsigned(i), e.value, unsigned(e.depth), indent.c_str(), e.word.c_str());
    }
}

void CAD_ParseTreeFree(KtParseTree** tree)
{
    if (!tree)
        return;
    delete *tree;
    *tree = nullptr;
}
