#pragma once
// String and character functions of the C-callable layer. Texts are
// NUL-terminated UTF-8 in caller buffers whose size counts bytes including the
// terminator; nothing is ever written beyond size bytes, and a text that is cut
// is cut before a whole UTF-8 character, never inside one. Wide texts are
// UTF-16 (char16_t), terminated, their counts in 16-bit units.
//
// Character arguments are code points; a negative value (a plain char above
// 127 passed through a signed char) counts as its byte value.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/util/KtNumberSettings.h" // the setting numbers of kStrCmpMacroCase and _DATACASE
#include "core/util/KtStatus.h"

// Copy and append.
size_t CAD_StrLength(const char* text); // 0 for null
// A null or zero-size destination gives the status of message 9096; a null
// source copies the empty text. A source that does not fit is cut (OK).
KtStatus CAD_StrCopy(char* dst, const char* src, size_t size);
// A null destination gives 9095; a destination that is not terminated within
// size bytes gives 9108; one exactly size - 1 long gives OK and is unchanged.
KtStatus CAD_StrCat(char* dst, const char* src, size_t size);
// Appends one character when it and the terminator fit; statuses as CAD_StrCat.
KtStatus CAD_StrAppendChar(char* text, int32_t character, size_t size);
// At most count - 1 units, never half a surrogate pair; a null destination 9096.
KtStatus CAD_StrWideCopy(char16_t* dst, const char16_t* src, size_t count);

// Comparison tests (low 4 bits of flags) and case flags.
inline constexpr unsigned kStrCmpEq = 1, kStrCmpNe = 2, kStrCmpLt = 3, kStrCmpLe = 4,
                          kStrCmpGt = 5, kStrCmpGe = 6;
inline constexpr unsigned kStrCmpCase = 0x100;       // case-sensitive
inline constexpr unsigned kStrCmpMacroCase = 0x800;  // case as the setting MacroCaseSensitive
inline constexpr unsigned kStrCmpDataCase = 0x1000;  // case as the setting DataCaseSensitive

// Whether case counts under these flags: kStrCmpCase, or the setting
// that kStrCmpMacroCase or kStrCmpDataCase names.
bool CAD_StrCaseSensitive(unsigned flags);

// False when either text is null or the test is unknown. Texts compare by
// letters first, ignoring case, and then (when case-sensitive) lower case
// before upper case, as a dictionary orders words.
bool CAD_StrCompare(const char* first, unsigned flags, const char* second);
bool CAD_StrWideCompare(const char16_t* first, unsigned flags, const char16_t* second);

// Search and split.
// First byte position of byte at or after start; false when absent or start
// lies beyond the text.
bool CAD_StrFindChar(const char* text, int byte, size_t start, size_t* position);
// First and last occurrence of a character, stepping by whole characters.
const char* CAD_StrFindCharMB(const char* text, int32_t character);
const char* CAD_StrFindLastChar(const char* text, int32_t character);
// Ends the text at every occurrence of the character; returns the terminator of
// the whole.
char* CAD_StrSplitAt(char* text, int32_t character);
// One comma-separated field at position (see the source for the rules); the
// position after the field, or 0 when the default was copied.
size_t CAD_StrGetCsvField(const char* line, size_t position, const char* deflt, char* field, size_t size);
// Copies the first line of text into line; returns where the next line starts,
// or null when the text was used up.
const char* CAD_StrNextLine(const char* text, char* line, size_t size);

// Line ends and blanks.
bool CAD_StrLfToCrLf(char* text, size_t size);
bool CAD_StrExpandNewlines(char* text, size_t size);
void CAD_StrCrLfToLf(char* text);
void CAD_StrTrimRight(char* text);
inline constexpr unsigned kStrTrimLeft = 1, kStrTrimRight = 2;
void CAD_StrTrim(char* text, unsigned flags);

// Escapes.
// Control characters as \t \n \f \r or \xHH; returns bytes used with the terminator.
size_t CAD_StrEscape(const char* src, char* dst, size_t size);
// The reverse (\b \f \n \r \t, \xHH, \ddd decimal, \c any other c). The result
// is never longer than the source, so dst needs CAD_StrLength(src) + 1 bytes
// (dst may be src). Returns the source length.
size_t CAD_StrUnescape(const char* src, char* dst);
// Doubles every '&' (menu and control labels); returns bytes written.
size_t CAD_StrEscapeAmpersand(const char* src, char* dst, size_t size);

// Keeps letters and, after the first kept character, digits, lower-cased;
// returns the bytes of the result (0: empty).
size_t CAD_StrNormalizeName(const char* text, char* result, size_t size);

// Characters (code points of 128 and above count as letters).
bool CAD_IsExponentChar(int32_t c);
bool CAD_StrIsSpace(int32_t c);
bool CAD_IsLetter(int32_t c);
bool CAD_IsLetterOrDigit(int32_t c);
bool CAD_IsDigit(int32_t c);
bool CAD_IsIdentChar(int32_t c);
// Lower case of a code point below 256 (Latin-1); others unchanged.
int32_t CAD_CharLower(int32_t c);
// Lower-cases count units, or up to the terminator for count -1.
void CAD_StrWideLower(char16_t* text, int count);

// Conversions between UTF-16 and UTF-8; the result is terminated, cut before a
// whole character when it does not fit, and its length returned.
size_t CAD_StrFromWide(const char16_t* wide, char* text, size_t size);
size_t CAD_StrToWide(const char* text, char16_t* wide, size_t count);
size_t CAD_StrWideLength(const char16_t* wide);
// The characters (code points) of a text up to its terminator: texts are
// UTF-8 in memory whatever code page they came from, so the code page is
// not consulted; an invalid byte counts as one character. No text gives 0.
int CAD_StrCharCount(const char* text, int codePage);
// The Windows code page of a font character set (as stored in drawings).
int CAD_StrCharsetCodePage(int charset);

// Numbers and texts of fixed shapes: decimal and right-aligned numbers,
// fixed fields, identifier-safe names for exchange files, doubled quotes for
// comma-separated output, one-line previews.

// The decimal text of value; the status of CAD_StrCopy.
KtStatus CAD_StrFromLong(int32_t value, char* buffer, size_t size);
KtStatus CAD_StrFromInt(int value, char* buffer, size_t size);
// Right-aligned in width characters. A longer text is cut to width (status
// 9118); a buffer smaller than width writes nothing (status 9118).
KtStatus CAD_StrFromIntRight(int value, int width, char* buffer, size_t size);

// Text in a field of width characters, padded with blanks on the right (a
// longer text is cut, status 9118), or right-aligned (a longer text is kept
// whole, status 9118). A buffer too small for the field: status 9108.
KtStatus CAD_StrPadFixed(const char* text, int width, char* buffer, size_t size);
KtStatus CAD_StrPadLeftFixed(const char* text, int width, char* buffer, size_t size);

// The UTF-16 unit of the text's first character; 0 when it takes two units
// or there is none. Texts are UTF-8 whatever the code page.
char16_t CAD_StrCharToWide(const char* text, int codePage);
// The bytes of the first n characters of text; 0 for a null text.
size_t CAD_StrCharsToBytes(const char* text, size_t n, int codePage);

// Copies source without tabs, line ends, form feeds and blanks. target needs
// the source's length plus one bytes (may be source itself). Returns 1.
int CAD_StrRemoveSpace(const char* source, char* target);
// Flag 1: left-aligned in width (CAD_StrPadFixed); 4: right-aligned
// (CAD_StrPadLeftFixed); 0x10: blanks removed; 0x200: CAD_StrToIdentifier; 8:
// copied. With flag 8 trailing white space is then removed.
KtStatus CAD_StrConvert(uint32_t flags, int width, const char* source, char* target, size_t size);
// A name exchange formats accept: letters, digits, "$", "-" and "_", upper
// case ("Oak tree #2" gives "OAKTREE2"). A character beyond ASCII is kept
// with flag 0x400, else written as "\U+" and its code in hexadecimal.
bool CAD_StrToIdentifier(uint32_t flags, const char* source, char* target, size_t size);
// Every double quote of source twice.
bool CAD_StrDoubleQuotes(const char* source, char* target, size_t size);
// A one-line preview: cut to size - 5 bytes, "..." appended, tabs and line
// ends as blanks.
bool CAD_StrFlattenLines(const char* source, char* target, size_t size);

// Matches text against a keyword pattern; the case rule follows flags as in
// CAD_StrCompare, kGramKeyExact (KtGrammar.h) makes '*' ordinary and asks a whole match.
// Texts of up to 255 characters.
bool CAD_StrMatchKeyword(uint32_t flags, const char* text, const char* pattern);
// The same for a text of code points, without copies of either: a parser
// matches every word it tries.
bool CAD_StrMatchKeyword(uint32_t flags, std::u32string_view text, std::string_view pattern);
// Every alternative starts with a letter and holds only letters apart from at
// most one '*' (not first); alternatives are separated by single '|'. The
// empty text passes.
bool CAD_StrIsKeywordPattern(const char* text);
