#pragma once
// Text conversion between UTF-8 (how every text is held in memory) and the
// encodings files use: Windows-1252 single-byte text and UTF-16 little-endian.
// Also the character rules that take the place of the Windows double-byte
// "lead byte" tests: a text is cut, measured and stepped through by whole
// UTF-8 characters, never inside one.
//
// Invalid input never stops a conversion and never causes a read past the
// input: a malformed UTF-8 sequence or an unpaired UTF-16 surrogate decodes to
// U+FFFD (one replacement per maximal invalid sequence), and a code point that
// Windows-1252 cannot hold is written as '?'.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace PfTextCodec {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the character at pos (pos < text.size()). Sets length to the bytes
// it occupies (1 to 4); an invalid sequence gives kReplacement and the length
// of its maximal invalid prefix, at least 1.
char32_t DecodeAt(std::string_view text, std::size_t pos, std::size_t& length);
// Appends the UTF-8 form of cp; surrogates and values above U+10FFFF append
// U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

bool IsValidUtf8(std::string_view text);
// The text with every invalid sequence replaced by U+FFFD.
std::string MakeValidUtf8(std::string_view text);
// Number of characters (code points); an invalid sequence counts as one.
std::size_t CodePointCount(std::string_view text);
// Bytes of the character that starts at pos: 1 to 4, 1 for a stray byte,
// 0 when pos is at or past the end.
std::size_t CharLength(std::string_view text, std::size_t pos);
// Bytes of the first n characters (fewer when the text is shorter).
std::size_t CharsToBytes(std::string_view text, std::size_t n);
// The longest prefix of at most maxBytes bytes that ends on a character
// boundary, so that no character is split.
std::string_view CutToBytes(std::string_view text, std::size_t maxBytes);

std::string Utf8ToWindows1252(std::string_view utf8, bool* lossy = nullptr);
std::string Windows1252ToUtf8(std::string_view bytes);
// One character: the Windows-1252 byte of cp, or '?' when it has none.
char ToWindows1252(char32_t cp, bool* lossy = nullptr);
char32_t FromWindows1252(unsigned char byte);

// Windows code pages: the single-byte pages 874 and 1250 to 1258 and the
// double-byte pages 932 (Japanese), 936 (simplified Chinese), 949 (Korean)
// and 950 (traditional Chinese). 1252, and any page not in that list, is
// Windows-1252 as above. Decoding gives one U+FFFD per byte that starts no
// character of the page (a lead byte without its trail byte among them);
// encoding writes '?' for a character the page cannot hold and sets lossy.
bool IsKnownCodePage(int codePage);
std::string CodePageToUtf8(int codePage, std::string_view bytes);
std::string Utf8ToCodePage(int codePage, std::string_view utf8, bool* lossy = nullptr);

std::u16string Utf8ToUtf16(std::string_view utf8);
// The code points, an invalid sequence as U+FFFD.
std::u32string Utf8ToUtf32(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
std::vector<std::uint8_t> Utf8ToUtf16LE(std::string_view utf8);
// An odd trailing byte decodes to U+FFFD.
std::string Utf16LEToUtf8(std::span<const std::uint8_t> bytes);

// Upper and lower case of a text: ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic letters; every other character (and any invalid byte) is kept.
// The German sharp s has no single upper-case letter and stays as it is.
std::string MakeUpper(std::string_view text);
std::string MakeLower(std::string_view text);
char32_t ToUpper(char32_t cp);
char32_t ToLower(char32_t cp);
// Compares by code point after lower-casing both texts: <0, 0 or >0. Stray
// bytes compare after every valid character, by their value.
int CompareNoCase(std::string_view a, std::string_view b);

// A text as searches compare it, by Unicode rules: compatibility
// decomposition, combining marks (accents) dropped, full case folding: a
// capital E with an acute accent folds to "e", a sharp s to "ss", the
// ligature fi to "fi". An invalid sequence reads as U+FFFD, a NUL byte as
// U+007F. Texts of ASCII alone are only lowered.
std::string FoldForSearch(std::string_view text);

} // namespace PfTextCodec
