#pragma once
// The window system's paper codes with their sizes and the toolkit's names
// of the same papers (self-describing names of the printing standard, which
// the toolkit's paper sizes take), both ways.
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kPaperLetter = 1;
inline constexpr int kPaperA4 = 9;
inline constexpr int kPaperUser = 256;

struct KtPaperCode {
    int code;
    const char* gtkName; // the toolkit's name
    const char* display; // the name a list shows
    int width;           // tenths of a millimetre, the shorter side
    int length;          // tenths of a millimetre
};

// Every known paper code, by code.
const std::vector<KtPaperCode>& KtPaperCodes();
// The paper of a code; null for an unknown code and for 256.
const KtPaperCode* KtPaperCodeFind(int code);
// The toolkit's name of a code; empty when the code has none.
std::string KtPaperGtkName(int code);
// The code of a toolkit paper name (compared without case; the short names
// such as "iso_a4" and "na_letter" are taken too); 0 for any other text,
// however long or malformed.
int KtPaperCodeFromGtkName(std::string_view name);
