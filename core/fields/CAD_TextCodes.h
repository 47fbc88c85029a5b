#pragma once
// The codes in angle brackets that a text shows expanded: <%db(Name)> the
// entity's field value, <%date>, <%time>, <%scale> the drawing's scale name
// and <%getdata(Name)> a program setting, drawing variable or system value.
// "\<" is a literal "<"; any other code shows its content without the
// brackets. Expansion reads only what the program holds: it opens no file,
// starts nothing and follows no link, and a code's content is at most 255
// characters.
#include <cstddef>
#include <string>

class KtDbEntity;
class KtDwg;

// The characters a code may hold before its ">".
inline constexpr std::size_t kTextCodeChars = 255;

// Expands the codes of text into out (none: measure only), never beyond
// outSize bytes; an unknown code word is told (message 9323) when report is
// set. The length of the whole result plus one.
int CAD_TextExpandCodes(KtDwg* drawing, KtDbEntity* entity, const char* text, char* out, std::size_t outSize,
                        bool report);
// The whole result as a text.
std::string CAD_TextExpand(KtDwg* drawing, KtDbEntity* entity, const std::string& text, bool report = false);
// Whether every code of text that names a code word expands; 1 or 0.
int CAD_TextCheckCodes(KtDwg* drawing, const std::string& text);

// A program setting (by value name, case ignored), a drawing variable (by
// name) or a system value, as text. 1 when found. Settings that hold a
// secret (a password) are never given.
int CAD_GetDataValue(KtDwg* drawing, const char* name, char* out, std::size_t outSize);
// One of the system values: the limits, the program's title, its folder and
// the working folder. 1 when found.
int CAD_SystemValue(KtDwg* drawing, const char* name, char* out, std::size_t outSize);
