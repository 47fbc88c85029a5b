#pragma once
// Texts of table rows: the one order in which every table sorts, searches and
// matches names, and the character-counted limits of names and keywords.
//
// Names are UTF-8. The case-sensitive order is plain byte order, which for
// valid UTF-8 is code-point order and does not depend on the user's locale,
// so a sorted table reads back in the same order on every machine. The
// case-insensitive order compares code points after simple case folding.
#include <cstddef>
#include <string>

// < 0, 0 or > 0 as a sorts before, with or after b; a null text is the empty
// text.
int KtTblCompare(const char* a, const char* b, bool caseSensitive);
// The simple case folding of one code point (the common European scripts:
// Latin, Greek, Cyrillic); other code points fold to themselves.
char32_t KtTblFold(char32_t c);
// text cut to at most maxChars characters; a cut never splits a character.
std::string KtTblCutChars(const char* text, size_t maxChars);
// Copies text into buffer (size bytes with the terminator), cut at a
// character boundary; false for a null or zero-size buffer.
bool KtTblCopyText(const std::string& text, char* buffer, size_t size);
