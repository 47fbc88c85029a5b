#pragma once
// The text rules of DXF files: code pages named by $DWGCODEPAGE, and the
// escapes "\U+XXXX" (a Unicode character) and "\M+nXXXX" (a double-byte
// character of code page n: 1 932, 2 950, 3 949, 4 1361 (read as 949),
// 5 936).
#include <string>
#include <string_view>

namespace DxfText {

// The Windows code page of a $DWGCODEPAGE value ("ANSI_1252" -> 1252,
// "ANSI_932", "DOS850" -> 850 ...); 1252 for an unknown name or one the
// platform's encodings do not hold.
int CodePageOfName(std::string_view name);
// "ANSI_1252" for 1252 ...
std::string NameOfCodePage(int codePage);

// Bytes of the file (in codePage) to UTF-8, the escapes decoded. An escape
// naming no character ("\U+D800", "\U+110000", too few digits) stays as
// written; an invalid byte becomes U+FFFD.
std::string Decode(std::string_view bytes, int codePage);
// Decodes only the escapes in UTF-8 text (an R2007-on file is UTF-8).
std::string DecodeEscapes(std::string_view utf8);

// UTF-8 to Windows-1252 bytes, each character that has no byte there as
// "\U+XXXX" (four or more upper-case hex digits); invalid UTF-8 as U+FFFD.
// Control characters below 32 are dropped: a DXF value is one line.
std::string EncodeWindows1252(std::string_view utf8);
// UTF-8 for an R2007-on file: invalid sequences replaced, control
// characters dropped.
std::string EncodeUtf8(std::string_view utf8);

} // namespace DxfText
