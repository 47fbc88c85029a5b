#pragma once
// What the in-place text editor inserts from outside: the clipboard's plain
// text (UTF-8, as the window bridge hands it over) and one typed character.
// Both come out as text InsertText takes: UTF-8 whose "\r\n", "\r" and "\n"
// each end a paragraph.
#include <string>
#include <string_view>

// The text a paste inserts: the bytes up to the first NUL (the clipboard's
// text ends there). False, with text emptied, for bytes that are not UTF-8:
// nothing is pasted rather than a guess at their encoding.
bool KtTextFromClipboard(std::string_view bytes, std::string& text);

// One typed character as UTF-8: a code point, beyond the Basic Multilingual
// Plane too. Empty (nothing to insert) for NUL, surrogate halves, values past
// U+10FFFF and control characters other than tab, line feed and carriage
// return.
std::string KtTextTypedCharacter(char32_t c);
