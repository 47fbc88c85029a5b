/*
 * Folds keyword texts and typed tokens to the same lower-case UTF-32 form and matches
 * abbreviations against them. Keyword text is cut into phrases and words when a row is added, so
 * matching compares only prepared words. The index keeps phrases in the order added, and that
 * order settles which row wins when two phrases match equally. Matching works on the tokenizer's
 * current token and advances it only after a match, so the first word that fits nothing is left
 * for the caller.
 */
#include "core/util/CAD_KeyIndex.h"

#include <new>

#include "core/util/KtGrammar.h"
#include "platform/PfTextCodec.h"

namespace {

constexpr KtStatus kKeyBadHandle = (9220u << 16) | 0x9820;
constexpr KtStatus kKeyOutOfMemory = (9257u << 16) | 0x9820;

} // namespace

char32_t CAD_KeyFold(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c < 0xC0)
        return c;
    // 0xD7 is the multiplication sign, which sits among the capitals but has no lower-case form.
    if (c <= 0xDE)
        return c == 0xD7 ? c : c + 32;
    if (c >= 0x100 && c <= 0x17F) {
        // These four have no one-step partner beside them and would break the odd/even pairing
        // below.
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149)
            return c;
        if (c == 0x178)
            return 0xFF;
        if (c == 0x17F)
            return 's';
        // In these two runs the capital is the odd code point (0x139 folds to 0x13A); in the rest
        // of the block it is the even one (0x100 folds to 0x101).
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper)
            return (c & 1) ? c + 1 : c;
        return (c & 1) ? c : c + 1;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        return c + 32;
    // The final sigma folds to the ordinary one, so a word compares equal whichever form ends it.
    if (c == 0x3C2)
        return 0x3C3;
    if (c >= 0x410 && c <= 0x42F)
        return c + 32;
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    return c;
}

namespace {

std::u32string Folded(const std::string& text)
{
    std::u32string out = PfTextCodec::Utf8ToUtf32(text);
    for (char32_t& c : out)
        c = CAD_KeyFold(c);
    return out;
}

KtKeyWord MakeWord(const std::u32string& raw)
{
    // The cut comes before the search for "*", so a star beyond the limit is lost and all the kept
    // text becomes mandatory.
    std::u32string word = raw.substr(0, kKeyIndexMaxChars);
    KtKeyWord w;
    const size_t star = word.find(U'*');
    if (star == std::u32string::npos) {
        w.mandatory = word;
        return w;
    }
    w.mandatory = word.substr(0, star);
    // Further stars are dropped; only the first divides the word.
    for (size_t i = star + 1; i < word.size(); ++i)
        if (word[i] != U'*')
            w.optional += word[i];
    return w;
}

// Both sides must already be folded. With "lay*er" the token may have 3 to 5 characters and must
// be a prefix of "layer": "laye" passes, "la" is too short and "lax" differs.
bool Matches(const KtKeyWord& w, const std::u32string& token)
{
    if (token.empty() || token.size() < w.mandatory.size())
        return false;
    if (token.size() > w.mandatory.size() + w.optional.size())
        return false;
    const std::u32string full = w.mandatory + w.optional;
    return full.compare(0, token.size(), token) == 0;
}

// The phrases of a keyword text, each of at most four words.
std::vector<std::vector<KtKeyWord>> ReadPhrases(const std::string& text)
{
    std::vector<std::vector<KtKeyWord>> phrases;
    std::vector<KtKeyWord> words;
    std::u32string word;
    auto endPhrase = [&]() {
        if (!word.empty())
            words.push_back(MakeWord(word));
        word.clear();
        // Empty alternatives, as in "a||b", add no phrase, so each stored phrase has at least one
        // word.
        if (!words.empty())
            phrases.push_back(std::move(words));
        // A moved-from vector has no guaranteed content; clearing it makes it ready for the next
        // phrase.
        words.clear();
    };
    for (char32_t c : Folded(text)) {
        if (c == U'|') {
            endPhrase();
        } else if (c == U' ' || c == U'\t') {
            if (!word.empty())
                words.push_back(MakeWord(word));
            word.clear();
            // "a b c d|e" gives two phrases, but "a b c d |e" stops at the space and gives only
            // the first.
            if (int(words.size()) == kKeyIndexMaxWords) {
                // A space after the fourth word ends the keyword text.
                endPhrase();
                return phrases;
            }
        } else {
            word += c;
        }
    }
    endPhrase();
    return phrases;
}

} // namespace

KtStatus CAD_KeyIndexAdd(KtKeyIndex** index, const char* keywords, int32_t row)
{
    if (!index)
        return kKeyBadHandle;
    try {
        if (!*index)
            *index = new KtKeyIndex;
        // Null keywords add no phrase, yet the index has been created by then. A row equal to
        // kKeyIndexNoRow could never be answered, as matching takes it for no result.
        for (auto& words : ReadPhrases(keywords ? keywords : ""))
            (*index)->phrases.push_back({row, std::move(words)});
    } catch (const std::bad_alloc&) {
        return kKeyOutOfMemory;
    }
    return KT_STATUS_OK;
}

bool CAD_KeyIndexMatch(const KtKeyIndex* index, KtGrammar& grammar, int32_t* row)
{
    if (!index)
        return false;
    // Pointers into the index's own vector: the index must not grow while a match runs.
    std::vector<const KtKeyIndex::Phrase*> candidates;
    candidates.reserve(index->phrases.size());
    for (const auto& p : index->phrases)
        candidates.push_back(&p);
    int32_t best = kKeyIndexNoRow;
    bool matchedAny = false;
    for (size_t depth = 0; depth < size_t(kKeyIndexMaxWords) && !grammar.IsEOL(); ++depth) {
        const std::u32string token = Folded(grammar.Token());
        const KtKeyIndex::Phrase* first = nullptr;
        for (const auto* p : candidates)
            if (p->words.size() > depth && Matches(p->words[depth], token)) {
                first = p;
                break;
            }
        if (!first)
            break;
        grammar.GetNextToken();
        matchedAny = true;
        std::vector<const KtKeyIndex::Phrase*> next;
        // The answer starts afresh at each depth. With "a" for row 1 and "a b c" for row 2, the
        // tokens "a b" first give row 1, then nothing, so the call fails with both tokens
        // consumed.
        best = kKeyIndexNoRow;
        for (const auto* p : candidates) {
            if (p->words.size() <= depth || !Matches(p->words[depth], token))
                continue;
            next.push_back(p);
            // Only a phrase ending at this depth can answer, and the first one added wins over
            // later duplicates.
            if (p->words.size() == depth + 1 && best == kKeyIndexNoRow)
                best = p->row;
        }
        candidates.swap(next);
    }
    if (!matchedAny || best == kKeyIndexNoRow)
        return false;
    if (row)
        *row = best;
    return true;
}

// The row is written only on success.
bool CAD_KeyWordMatches(const char* word, const char* token)
{
    if (!word || !token)
        return false;
    // The word is not split here: a space or "|" in it counts as an ordinary character.
    return Matches(MakeWord(Folded(word)), Folded(token));
}

void CAD_KeyIndexFree(KtKeyIndex** index)
{
    if (!index)
        return;
    delete *index;
    *index = nullptr;
}

bool CAD_StrIsParseKeyword(const char* text)
{
    if (!text)
        return false;
    // Byte by byte: every byte of a character beyond ASCII counts as a letter.
    bool alternativeStart = true;
    bool star = false;
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '|') {
            // Refuses an empty alternative at the start or in the middle, such as "|a" or "a||b".
            if (alternativeStart)
                return false;
            alternativeStart = true;
            star = false;
            continue;
        }
        if (c == '*') {
            if (alternativeStart || star)
                return false;
            star = true;
            continue;
        }
        const bool letter = c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter)
            return false;
        alternativeStart = false;
    }
    // An alternative left empty at the end begins with no letter either.
    return !alternativeStart || !*text;
}
