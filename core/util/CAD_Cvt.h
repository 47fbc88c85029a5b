#pragma once
// Numbers, the clock and texts as texts of fixed shapes: decimal numbers,
// right-aligned numbers, the time and date of day, identifier-safe names for
// exchange files, texts with doubled quotes for comma-separated output and
// one-line previews. Buffers are UTF-8 with their size in bytes; characters
// are never split.
#include <cstddef>
#include <cstdint>

#include "core/util/KtStatus.h"

// The decimal text of value; the status of CAD_StrCopy.
KtStatus CAD_StrFromLong(int32_t value, char* buffer, size_t size);
KtStatus CAD_StrFromInt(int value, char* buffer, size_t size);
// Right-aligned in width characters. A longer text is cut to width (status
// 9118); a buffer smaller than width writes nothing (status 9118).
KtStatus CAD_StrFromIntRight(int value, int width, char* buffer, size_t size);

// The local time of day in seconds since midnight.
int32_t CAD_TimeOfDaySeconds();
// The current local time in the user's format; seconds when withSeconds.
bool CAD_TimeText(char* buffer, int withSeconds, size_t size);
// Today's local date in the user's short format.
bool CAD_DateText(char* buffer, size_t size);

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
